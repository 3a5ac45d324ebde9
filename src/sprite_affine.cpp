// Per-frame sprite affine matrices.
#include "engine_math.h"
#include "gba/divide.h"
#include "sprite.h"

// Hands out up to 32 matrices a frame from the sprite work, in order, so a matrix's position is
// also its OAM number. Angle and scale are kept beside the matrix because BuildEntry moves piece
// centres with them. UpdateSpriteOam resets the count, after which the same records are handed out
// again.
static ObjAffine* NextAffine(u8 angle, s32 sx, s32 sy, u8 doubleSize) {
    SpriteWork* w = gSpriteWork;
    if (!w || w->affineCount >= OBJ_AFFINE_MAX) return nullptr;
    ObjAffine* a = &w->affine[w->affineCount];
    a->index = w->affineCount++;
    a->angle = angle;
    a->sx = sx;
    a->sy = sy;
    a->doubleSize = doubleSize;
    return a;
}

static s32 Sin(u8 angle) { return gSineTable[angle]; }
static s32 Cos(u8 angle) { return gSineTable[angle + 64]; }

ObjAffine* AllocObjAffineAngle(u8 angle, u8 doubleSize) {
    // Null also stands for "no change": the draw calls take a null affine as a plain sprite, and
    // no matrix is spent.
    if (angle == 0) return nullptr;
    ObjAffine* a = NextAffine(angle, 256, 256, doubleSize);
    if (!a) return nullptr;
    a->pa = a->pd = s16(Cos(angle));
    a->pb = s16(Sin(angle));
    a->pc = s16(-Sin(angle));
    return a;
}

static ObjAffine* AllocScaled(u8 angle, s32 sx, s32 sy, u8 doubleSize, bool scaleFirst) {
    if (angle == 0 && sx == 256 && sy == 256) return nullptr;
    ObjAffine* a = NextAffine(angle, sx, sy, doubleSize);
    if (!a) return nullptr;
    // A matrix maps screen to tile pixels, so scales divide: sx 512 halves pa and draws twice as
    // wide.
    const s32 c = Cos(angle) * 256, s = Sin(angle) * 256;
    a->pa = s16(DivS32(c, sx));
    a->pb = s16(DivS32(s, scaleFirst ? sx : sy));
    a->pc = s16(DivS32(-s, scaleFirst ? sy : sx));
    a->pd = s16(DivS32(c, sy));
    return a;
}

ObjAffine* AllocObjAffine(u8 angle, s32 sx, s32 sy, u8 doubleSize) {
    return AllocScaled(angle, sx, sy, doubleSize, false);
}

ObjAffine* AllocObjAffineScaleFirst(u8 angle, s32 sx, s32 sy, u8 doubleSize) {
    return AllocScaled(angle, sx, sy, doubleSize, true);
}

ObjAffine* AllocObjAffineMatrix(s16 pa, s16 pb, s16 pc, s16 pd, u8 doubleSize) {
    // Angle 0 and scale 256 keep piece centres where the frame puts them, whatever the matrix
    // does.
    ObjAffine* a = NextAffine(0, 256, 256, doubleSize);
    if (!a) return nullptr;
    a->pa = pa;
    a->pb = pb;
    a->pc = pc;
    a->pd = pd;
    return a;
}
