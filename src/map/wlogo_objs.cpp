// The world logos' sprites and sub-objects: the ghosts, the picture-book
// friends, memory town's sparkle line, the lamp world's smoke and flashes,
// and the castle's letters.
#include "engine_data.h"
#include "engine_math.h"
#include "gba/memory.h"
#include "map/wlogo.h"
#include "port/port.h"
#include "sprite.h"

// ---- Sprites ----------------------------------------------------------------------

void WlogoSpriteTiles(WlogoSprite* s, u32 tiles, u32 size) {
    // An address outside the game data leaves the tiles null; WlogoSpriteDraw then returns early,
    // so the logo runs on without this sprite.
    const void* src = GBA_PTR(const void, tiles);
    s->tiles = IsGameDataRange(src, size) ? LoadObjTiles(src, size) : nullptr;
}

// Reserves `maxFrame` bytes once and loads nothing yet; WlogoSpriteDraw fills them with the
// current frame's tiles. `maxFrame` has to cover the largest frame the sprite will show.
void WlogoSpriteStreamed(WlogoSprite* s, u32 source, u32 maxFrame) {
    s->source = GBA_PTR(const u8, source);
    s->tiles = AllocSpriteFrameTiles(maxFrame);
}

void WlogoSpriteOwnPalette(WlogoSprite* s, u32 palette) {
    const void* src = GBA_PTR(const void, palette);
    s->palette = IsGameDataRange(src, 32) ? LoadObjPalette(src, 32) : nullptr;
    // Set even when the palette failed to load, since WlogoSpriteRelease tests the pointer first.
    // An owner that shares its palette stores the pointer itself and leaves this flag 0.
    s->ownsPalette = 1;
}

void WlogoSpriteAnim(WlogoSprite* s, u32 anims, u32 gfx, u16 id, u16 flags) {
    AnimInit(&s->anim, GBA_PTR(const AnimTableEntry, anims), GBA_PTR(const AnimGfxEntry, gfx));
    AnimStart(&s->anim, id, flags);
}

// `framePointer` is the address of a pointer, not of the frame. Both the pointer and the frame it
// leads to are checked before use; if either check fails, `still` stays null and WlogoSpriteDraw
// turns to the animation.
void WlogoSpriteStill(WlogoSprite* s, u32 framePointer) {
    s->still = nullptr;
    if (!IsGameDataRange(GBA_PTR(const void, framePointer), 4, 4)) return;
    const u16* frame = GBA_PTR(const u16, *GBA_PTR(const u32, framePointer));
    if (IsGameDataRange(frame, 8, 2)) s->still = frame;
}

// Missing frames count as done, so a task that lives as long as its animation ends at once instead
// of waiting for one that cannot play.
bool WlogoSpriteAnimDone(const WlogoSprite* s) { return !s->anim.frames || AnimIsFinished(&s->anim); }

void WlogoSpriteDraw(WlogoSprite* s, s32 x, s32 y, ObjAffine* affine, u16 flags, u16 priority) {
    if (!s->visible || !s->tiles || !s->palette) return;
    // A still frame takes precedence over the animation.
    const u16* frame = s->still ? s->still.get() : AnimGetGfx(&s->anim);
    if (!frame) return;
    // Streamed sprites hold one frame's tiles at a time, so the tiles must be brought in line with
    // `frame` before it is drawn.
    if (s->source) UpdateSpriteFrameTiles(s->tiles, frame, s->source);
    DrawSprite(s16(x), s16(y), frame, s->tiles, s->palette, affine, flags, priority);
}

// A shared palette is only forgotten here; its owner releases it. Both pointers are cleared, so a
// second call releases nothing and a later draw returns early.
void WlogoSpriteRelease(WlogoSprite* s) {
    if (s->tiles) ReleaseObjTiles(s->tiles);
    if (s->palette && s->ownsPalette) ReleaseObjPalette(s->palette);
    s->tiles = nullptr;
    s->palette = nullptr;
}

namespace {

// The argument must point to a full u32; a null argument selects object 0.
u32 ArgNumber(const void* arg) { return arg ? *static_cast<const u32*>(arg) : 0; }

// Replaces velocity and acceleration but leaves the position alone, so each step continues from
// where the previous one ended.
void LoadStep(WlogoObjWork* w, const WlogoMotionStep& s) {
    w->vx = s.vx;
    w->vy = s.vy;
    w->ax = s.ax;
    w->ay = s.ay;
}

// The position takes the old velocity before the acceleration changes it. Ghost 0 starts with vy
// -1536 and ay 51: it rises 1536 (6 pixels) in the first frame and 1485 in the second.
void Move(WlogoObjWork* w) {
    w->x += w->vx;
    w->y += w->vy;
    w->vx += w->ax;
    w->vy += w->ay;
}

// Serves both the ghosts and the friends, whose work is the same struct.
void ObjDestroy(void* work) { WlogoSpriteRelease(&static_cast<WlogoObjWork*>(work)->sprite); }

// ---- Ghosts ----------------------------------------------------------------------

#define GLT_TILES 0x095DC552u
#define GLT_ANIMS 0x09F7E7B8u
#define GLT_ANIM_GFX 0x09F7E794u
#define GLT_PALETTE 0x096C828Cu

void GltObjInit(void* work, const void* arg) {
    WlogoObjWork* w = static_cast<WlogoObjWork*>(work);
    *w = WlogoObjWork{};
    u32 n = ArgNumber(arg);
    // A number past the tables is logged and played as ghost 0, so the stored index is always
    // valid for the step lookups in GltObjUpdate.
    if (n >= WLOGO_GLT_OBJS) {
        PortLog("wlogo: ghost %u does not exist", unsigned(n));
        n = 0;
    }
    w->index = u8(n);
    const WlogoGltObjA& s = gWlogoGltObjStarts[n];
    w->x = s.x;
    w->y = s.y;
    LoadStep(w, gWlogoGltObjSteps[n][0]);
    WlogoSpriteStreamed(&w->sprite, GLT_TILES, 2048);
    WlogoSpriteOwnPalette(&w->sprite, GLT_PALETTE);
    WlogoSpriteAnim(&w->sprite, GLT_ANIMS, GLT_ANIM_GFX, u16(s.anim), ANIM_FLAG_LOOP);
    w->sprite.visible = 1;
}

u8 GltObjUpdate(void* work, Task*) {
    WlogoObjWork* w = static_cast<WlogoObjWork*>(work);
    AnimUpdate(&w->sprite.anim);
    Move(w);
    const WlogoMotionStep& s = gWlogoGltObjSteps[w->index][w->step];
    // The move above has already happened, so a duration of 40 gives exactly 40 moves. Ghost 0
    // runs 40 + 40 + 30 frames and ends on its 110th update.
    if (++w->timer < s.duration) return 1;
    // Returning 0 ends the task. The flag normally stops the motion; the step count keeps the
    // index inside the table if no row carries the flag.
    if (s.isLast || w->step + 1 >= WLOGO_GLT_OBJ_STEPS) return 0;
    w->timer = 0;
    LoadStep(w, gWlogoGltObjSteps[w->index][++w->step]);
    return 1;
}

void GltObjDraw(void* work) {
    WlogoObjWork* w = static_cast<WlogoObjWork*>(work);
    WlogoSpriteDraw(&w->sprite, w->x >> 8, w->y >> 8, nullptr, 0x400, 10);
}

// ---- The picture-book friends ----------------------------------------------------

#define BRM_TILES 0x095E5ED4u
#define BRM_TILES_SIZE 896
#define BRM_ANIMS 0x09F7E9B8u
#define BRM_ANIM_GFX 0x09F7E980u
#define BRM_PALETTE 0x096C838Cu

void BrmObjInit(void* work, const void* arg) {
    WlogoObjWork* w = static_cast<WlogoObjWork*>(work);
    *w = WlogoObjWork{};
    u32 n = ArgNumber(arg);
    if (n >= WLOGO_BRM_OBJS) {
        PortLog("wlogo: friend %u does not exist", unsigned(n));
        n = 0;
    }
    w->index = u8(n);
    w->x = 130 * 256;
    w->y = 64 * 256;
    // Only vx and ay come from the first step; vy and ax stay 0 from the cleared work until
    // BrmObjUpdate loads the whole row.
    w->vx = gWlogoBrmObjSteps[n][0].vx;
    w->ay = gWlogoBrmObjSteps[n][0].ay;
    WlogoSpriteTiles(&w->sprite, BRM_TILES, BRM_TILES_SIZE);
    WlogoSpriteOwnPalette(&w->sprite, BRM_PALETTE);
    WlogoSpriteAnim(&w->sprite, BRM_ANIMS, BRM_ANIM_GFX, gWlogoBrmObjAnimIds[n], ANIM_FLAG_LOOP);
    w->sprite.visible = 1;
}

// A row's duration is the wait before its velocity is loaded, not the time it is used. Row 0's
// duration runs on the values from BrmObjInit, then row 0's velocity lasts for row 1's duration,
// and so on; the last row's velocity carries the coast.
u8 BrmObjUpdate(void* work, Task*) {
    WlogoObjWork* w = static_cast<WlogoObjWork*>(work);
    AnimUpdate(&w->sprite.anim);
    Move(w);
    w->timer++;
    // Must come before the table lookup: while coasting, `step` equals WLOGO_BRM_OBJ_STEPS and
    // lies past the last row. The timer restarted at 0 when the coast began, so the task ends on
    // the 150th coasting frame.
    if (w->coasting) return w->timer < WLOGO_BRM_OBJ_COAST;
    const WlogoMotionStep& s = gWlogoBrmObjSteps[w->index][w->step];
    // Tests for equality after the increment, so durations must be at least 1; a 0 would match
    // only once the u16 timer had wrapped round.
    if (w->timer != u16(s.duration)) return 1;
    w->timer = 0;
    w->vx = s.vx;
    w->vy = s.vy;
    w->ay = s.ay;
    w->ax = 0;
    if (++w->step >= WLOGO_BRM_OBJ_STEPS) w->coasting = 1;
    return 1;
}

void BrmObjDraw(void* work) {
    WlogoObjWork* w = static_cast<WlogoObjWork*>(work);
    WlogoSpriteDraw(&w->sprite, w->x >> 8, w->y >> 8, nullptr, 0, 10);
}

// ---- Memory town's sparkle line ----------------------------------------------------

#define DHB_SPARKLE_TILES 0x095E996Au
#define DHB_SPARKLE_TILES_SIZE 1984
#define DHB_SPARKLE_ANIMS 0x09F7EA50u
#define DHB_SPARKLE_ANIM_GFX 0x09F7EA40u
#define DHB_PALETTE 0x096C83ACu
#define DHB_LINE_EVERY 6
#define DHB_LINE_TAIL 30

void DhbObjInit(void* work, const void* arg) {
    WlogoDhbObjWork* w = static_cast<WlogoDhbObjWork*>(work);
    *w = WlogoDhbObjWork{};
    const WlogoDhbObjArgs* a = static_cast<const WlogoDhbObjArgs*>(arg);
    if (a) w->x = a->x, w->y = a->y;
    WlogoSpriteTiles(&w->sprite, DHB_SPARKLE_TILES, DHB_SPARKLE_TILES_SIZE);
    WlogoSpriteOwnPalette(&w->sprite, DHB_PALETTE);
    // Started without the loop flag, because DhbObjUpdate ends the sparkle when the animation is
    // over.
    WlogoSpriteAnim(&w->sprite, DHB_SPARKLE_ANIMS, DHB_SPARKLE_ANIM_GFX, 1, 0);
    w->sprite.visible = 1;
}

u8 DhbObjUpdate(void* work, Task*) {
    WlogoDhbObjWork* w = static_cast<WlogoDhbObjWork*>(work);
    AnimUpdate(&w->sprite.anim);
    // 256 is one pixel in 8.8, so the sparkle drifts right by a pixel each frame.
    w->x += 256;
    return !WlogoSpriteAnimDone(&w->sprite);
}

void DhbObjDraw(void* work) {
    WlogoDhbObjWork* w = static_cast<WlogoDhbObjWork*>(work);
    WlogoSpriteDraw(&w->sprite, w->x >> 8, w->y >> 8, nullptr, 0, 16);
}

void DhbObjDestroy(void* work) { WlogoSpriteRelease(&static_cast<WlogoDhbObjWork*>(work)->sprite); }

void DhbLineInit(void* work, const void*) {
    WlogoDhbLineWork* w = static_cast<WlogoDhbLineWork*>(work);
    *w = WlogoDhbLineWork{};
    // Room for as many sparkles as there are points, more than the 31 used, so creation never
    // depends on earlier sparkles having ended.
    TaskPoolInit(&w->tasks, WLOGO_DHB_LINE_POINTS);
}

u8 DhbLineUpdate(void* work, Task*) {
    WlogoDhbLineWork* w = static_cast<WlogoDhbLineWork*>(work);
    if (w->next < WLOGO_DHB_LINE_USED) {
        // The timer is tested before it is incremented, so the first sparkle appears on the first
        // update and sparkle n at timer 6n. The last, number 30, comes at timer 180, the 181st
        // update.
        if (w->timer++ % DHB_LINE_EVERY == 0) {
            const s16* p = gWlogoDhbLinePoints[w->next++];
            WlogoDhbObjArgs a = {p[0] * 256, p[1] * 256};
            TaskCreate(&w->tasks, &gTaskDescWlogoDhbObj, &a);
        }
    } else if (++w->doneTimer >= DHB_LINE_TAIL) {
        return 0;
    }
    TaskPoolUpdate(&w->tasks);
    return 1;
}

void DhbLineDraw(void* work) { TaskPoolDraw(&static_cast<WlogoDhbLineWork*>(work)->tasks); }
// Sparkles still playing when the line ends go with its pool.
void DhbLineDestroy(void* work) { TaskPoolDestroy(&static_cast<WlogoDhbLineWork*>(work)->tasks); }

// ---- The lamp world's smoke and flashes --------------------------------------------

#define SDM_TILES 0x095DF0EEu
#define SDM_TILES_SIZE 7648
#define SDM_ANIMS 0x09F7E8F8u
#define SDM_ANIM_GFX 0x09F7E860u
#define SDM_PALETTE 0x096C830Cu

// `priority` also selects the half of the entry to read: 1 takes the smoke's position and
// animation, any other value the flash's. Without an entry the sprite plays animation 0 at 0,0.
void SdmObjInit(WlogoSdmObjWork* w, const void* arg, u16 priority) {
    *w = WlogoSdmObjWork{};
    const WlogoSdmEntry* e = static_cast<const WlogoSdmEntry*>(arg);
    w->priority = priority;
    WlogoSpriteTiles(&w->sprite, SDM_TILES, SDM_TILES_SIZE);
    WlogoSpriteOwnPalette(&w->sprite, SDM_PALETTE);
    u16 anim = 0;
    if (e && priority == 1) w->x = e->smokeX, w->y = e->smokeY, anim = e->smokeAnimId;
    if (e && priority != 1) w->x = e->flashX, w->y = e->flashY, anim = e->flashAnimId;
    WlogoSpriteAnim(&w->sprite, SDM_ANIMS, SDM_ANIM_GFX, anim, 0);
    w->sprite.visible = 1;
}

void SdmSmokeInit(void* work, const void* arg) { SdmObjInit(static_cast<WlogoSdmObjWork*>(work), arg, 1); }
void SdmFlash0Init(void* work, const void* arg) { SdmObjInit(static_cast<WlogoSdmObjWork*>(work), arg, 2); }
void SdmFlash1Init(void* work, const void* arg) { SdmObjInit(static_cast<WlogoSdmObjWork*>(work), arg, 2); }

u8 SdmObjUpdate(void* work, Task*) {
    WlogoSdmObjWork* w = static_cast<WlogoSdmObjWork*>(work);
    AnimUpdate(&w->sprite.anim);
    return !WlogoSpriteAnimDone(&w->sprite);
}

void SdmObjDraw(void* work) {
    WlogoSdmObjWork* w = static_cast<WlogoSdmObjWork*>(work);
    // Smoke and flash positions are whole pixels, unlike the 8.8 positions of the other objects
    // here, so there is no shift.
    WlogoSpriteDraw(&w->sprite, w->x, w->y, nullptr, 0, w->priority);
}

void SdmObjDestroy(void* work) { WlogoSpriteRelease(&static_cast<WlogoSdmObjWork*>(work)->sprite); }

// ---- The castle's letters ----------------------------------------------------------

#define FDK_TILES 0x095EA2A0u
#define FDK_TILES_SIZE 2048
#define FDK_FRAMES 0x09F7EA58u
#define FDK_PALETTE 0x096C85CCu
#define FDK_FLY_FRAMES 30

void FdkObjInit(void* work, const void* arg) {
    WlogoFdkObjWork* w = static_cast<WlogoFdkObjWork*>(work);
    *w = WlogoFdkObjWork{};
    u32 n = ArgNumber(arg);
    if (n >= WLOGO_FDK_LETTERS) {
        PortLog("wlogo: letter %u does not exist", unsigned(n));
        n = 0;
    }
    w->letter = u8(n);
    w->x = gWlogoFdkObjStarts[n][0] * 256;
    w->y = gWlogoFdkObjStarts[n][1] * 256;
    // Halfway through the 20 flip scales; FdkObjUpdate counts on from here.
    w->scaleIndex = 10;
    WlogoSpriteTiles(&w->sprite, FDK_TILES, FDK_TILES_SIZE);
    WlogoSpriteOwnPalette(&w->sprite, FDK_PALETTE);
    // The table holds 4-byte pointers, so frame 4 is read at FDK_FRAMES + 16. Repeated letters
    // share a frame: letters 4 and 8 both use frame 4, letters 9 and 11 frame 8.
    WlogoSpriteStill(&w->sprite, FDK_FRAMES + 4u * gWlogoFdkObjFrames[n]);
    w->sprite.visible = 1;
}

u8 FdkObjUpdate(void* work, Task*) {
    WlogoFdkObjWork* w = static_cast<WlogoFdkObjWork*>(work);
    w->timer++;
    if (w->timer <= FDK_FLY_FRAMES) {
        // Frames left to reach the target, this one included: 30 on the first update, 1 on the
        // thirtieth. It never reaches 0 inside this branch.
        u16 left = u16(FDK_FLY_FRAMES + 1 - w->timer);
        ApproachValue(&w->x, gWlogoFdkObjTargets[w->letter][0] * 256, left);
        ApproachValue(&w->y, gWlogoFdkObjTargets[w->letter][1] * 256, left);
        // Goes one and a half times round the table during the flight: timer 1 gives index 11,
        // timer 10 wraps to 0, and timer 30 gives 0 again.
        w->scaleIndex = u8((10 + w->timer) % WLOGO_FLIP_SCALES);
        return 1;
    }
    // The hold is counted on the same timer after the flight. Letter 0 holds for 80 frames, so it
    // lives through timer 110 and ends on the 111th update.
    return w->timer <= FDK_FLY_FRAMES + gWlogoFdkObjHoldTimes[w->letter];
}

void FdkObjDraw(void* work) {
    WlogoFdkObjWork* w = static_cast<WlogoFdkObjWork*>(work);
    // Only the x scale changes, so the letter seems to turn about its upright axis. From timer 30
    // on it is drawn at 256, full width, whatever the index says.
    s32 sx = w->timer < FDK_FLY_FRAMES ? gWlogoFlipScales[w->scaleIndex] : 256;
    WlogoSpriteDraw(&w->sprite, w->x >> 8, w->y >> 8, AllocObjAffine(0, sx, 256, 0), 0,
                    gWlogoFdkObjPriorities[w->letter]);
}

void FdkObjDestroy(void* work) { WlogoSpriteRelease(&static_cast<WlogoFdkObjWork*>(work)->sprite); }

}  // namespace

// Five ghosts start at y 180, below the 160-line screen, and rise into view; the one at index 4
// starts on screen at 75.
const WlogoGltObjA gWlogoGltObjStarts[WLOGO_GLT_OBJS] = {
    {70 * 256, 180 * 256, 384, 1},  {170 * 256, 180 * 256, 384, 0}, {130 * 256, 180 * 256, 384, 1},
    {120 * 256, 180 * 256, 384, 0}, {140 * 256, 75 * 256, 384, 1},  {100 * 256, 180 * 256, 384, 0},
};

// Rows a ghost does not fill are zero, so its last real row must carry the final 1. The last ghost
// has it on its first row and ends after 120 frames without reaching the two rows below.
const WlogoGltObjB gWlogoGltObjSteps[WLOGO_GLT_OBJS][WLOGO_GLT_OBJ_STEPS] = {
    {{40, 102, -1536, -2, 51, 0}, {40, 51, 128, 2, 0, 0}, {30, 102, -768, -2, -25, 1}},
    {{30, -102, -1536, 2, 76, 0}, {40, -51, 128, -2, 0, 0}, {40, -102, -768, 2, -25, 1}},
    {{30, 102, -1536, 0, 51, 0}, {40, 25, 128, 2, 0, 0}, {40, 102, -768, 25, -51, 1}},
    {{40, -102, -1484, 0, 38, 0}, {40, -25, 128, -2, 0, 0}, {30, -102, -768, -25, -51, 1}},
    {{30, 51, -512, 0, 25, 0}, {40, 25, 76, 2, 0, 0}, {30, 51, -384, 5, -51, 1}},
    {{120, 0, -384, 0, -25, 1}, {40, -25, 128, -2, 0, 0}, {40, -51, -358, -25, -51, 1}},
};

// Scales in units of 1/256: 128 is 0.5 and 256 is 1.0.
const WlogoDhbMotion gWlogoDhbMotion = {{128, 25, 128, 204, 256, 0}, {76, 179, 256, 0, 0, 0}};

const u8 gWlogoFdkObjFrames[WLOGO_FDK_LETTERS] = {0, 1, 2, 3, 4, 5, 6, 7, 4, 8, 9, 8, 10, 11};
// The first six letters start below the screen and the other eight above it; they meet in two
// lines of text, near y 80 and y 90.
const s16 gWlogoFdkObjStarts[WLOGO_FDK_LETTERS][2] = {
    {250, 190}, {200, 190}, {150, 190}, {100, 190}, {50, 190}, {0, 190},  {245, -30},
    {210, -30}, {175, -30}, {140, -30}, {105, -30}, {70, -30}, {35, -30}, {0, -30},
};
const s16 gWlogoFdkObjTargets[WLOGO_FDK_LETTERS][2] = {
    {90, 80},  {99, 81},  {107, 81}, {114, 81}, {121, 81}, {127, 81}, {98, 91},
    {113, 90}, {121, 90}, {125, 90}, {131, 90}, {136, 90}, {143, 90}, {150, 90},
};
// The flights are equally long, so these times set the order in which the letters vanish: letter 6
// goes first after 20 frames, its neighbours 5 and 7 after 30, and letter 13 last after 90.
const u8 gWlogoFdkObjHoldTimes[WLOGO_FDK_LETTERS] = {80, 70, 60, 50, 40, 30, 20, 30, 40, 50, 60, 70, 80, 90};
// No two letters share a priority, so the order between overlapping letters is fixed.
const u8 gWlogoFdkObjPriorities[WLOGO_FDK_LETTERS] = {11, 9, 7, 5, 3, 1, 2, 4, 6, 8, 10, 12, 13, 14};

// The work size must be that of the struct the four functions cast their `work` to; change them
// together.
const TaskDesc gTaskDescWlogoGltObj = {"task_wlogo_glt_obj", GltObjInit, GltObjUpdate,
                                       GltObjDraw,           ObjDestroy, sizeof(WlogoObjWork)};
const TaskDesc gTaskDescWlogoBrmObj = {"task_wlogo_brm_obj", BrmObjInit, BrmObjUpdate,
                                       BrmObjDraw,           ObjDestroy, sizeof(WlogoObjWork)};
const TaskDesc gTaskDescWlogoDhbObj = {"task_wlogo_dhb_obj", DhbObjInit,    DhbObjUpdate,
                                       DhbObjDraw,           DhbObjDestroy, sizeof(WlogoDhbObjWork)};
const TaskDesc gTaskDescWlogoDhbLine = {"task_wlogo_dhb_line", DhbLineInit,    DhbLineUpdate,
                                        DhbLineDraw,           DhbLineDestroy, sizeof(WlogoDhbLineWork)};
const TaskDesc gTaskDescWlogoSdmSmoke = {"task_wlogo_sdm_smoke", SdmSmokeInit,           SdmObjUpdate, SdmObjDraw,
                                         SdmObjDestroy,          sizeof(WlogoSdmObjWork)};
const TaskDesc gTaskDescWlogoSdmFlash0 = {"task_wlogo_sdm_flash0", SdmFlash0Init,          SdmObjUpdate, SdmObjDraw,
                                          SdmObjDestroy,           sizeof(WlogoSdmObjWork)};
const TaskDesc gTaskDescWlogoSdmFlash1 = {"task_wlogo_sdm_flash1", SdmFlash1Init,          SdmObjUpdate, SdmObjDraw,
                                          SdmObjDestroy,           sizeof(WlogoSdmObjWork)};
const TaskDesc gTaskDescWlogoFdkObj = {"task_wlogo_fdk_obj", FdkObjInit,    FdkObjUpdate,
                                       FdkObjDraw,           FdkObjDestroy, sizeof(WlogoFdkObjWork)};

// Fills the smoke and flash halves alike, so the same call works with any of the three lamp world
// descriptors. The entry is a local: SdmObjInit copies what it needs and must not keep the
// pointer.
Task* CreateWlogoSdmObj(TaskPool* pool, const TaskDesc* desc, s16 x, s16 y, u8 anim) {
    WlogoSdmEntry e = {x, y, 0, anim, 0, x, y, anim};
    return TaskCreate(pool, desc, &e);
}
