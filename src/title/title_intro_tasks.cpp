// The title's logo task (six pieces; the second story's emblem unfolds
// vertically) and its object task (the developer line and the press-start
// sprite that slides in once the intro is done).
#include <cstring>

#include "engine_math.h"
#include "main.h"
#include "screens_common.h"
#include "title.h"

// Supplies two tasks that draw the sprites over the title's backgrounds. Each loads tiles and
// palettes into a zeroed work area, advances it, draws it and releases the graphics at the end.
// The logo task grows the emblem's scale once IsTitleLogoShown holds, and the object task slides
// in the press-start sprite once IsTitleIntroDone holds. They report through sTitleLogoScaleDone
// and sTitleObjSlideDone, and the title mode waits for the second before it accepts Start or A. A
// sprite without tiles or a frame is skipped when drawing.
struct TitleSprite {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
};

struct TitleLogoWork {
    TitleSprite pieces[6];
    // Vertical scale of the emblem; 256 is full size.
    s32 scale;
};
// Six sprites of three 4-byte pointers make 72 bytes, and the scale adds 4.
static_assert(sizeof(TitleLogoWork) == 76);

struct TitleObjSprite {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<const u16> gfx;
    s16 y;
    s32 x, targetX;  // 8.8
};

struct TitleObjWork {
    TitleObjSprite sprites[3];
    AnimState anim;
    u16 slideTimer;
    u16 slideDelay;
};
static_assert(sizeof(TitleObjWork) == 100);

struct LogoPiece {
    u32 tiles, size, palette, frame;
};
// The order is also the index into TitleLogoWork::pieces, and drawing gives slots 0 and 1
// positions of their own, so entries cannot be reordered freely.
static constexpr LogoPiece LOGO_PIECES[6] = {
    {0x0973C8A4u, 576, 0x0981ED60u, 0x09F819A4u},    // publisher line
    {0x0975228Au, 17344, 0x0981F0C0u, 0x09F81C84u},  // the second story's emblem
    {0x0973CC0Au, 896, 0x0981EDA0u, 0x09F819B4u},    // subtitle
    {0x0973CFA6u, 192, 0x0981EDA0u, 0x09F819BCu},    // crown
    {0x0973D0A0u, 2752, 0x0981EDC0u, 0x09F819C4u},   // title lettering
    {0x0973DC46u, 4416, 0x0981EDE0u, 0x09F819CCu},   // heart emblem
};
#define LOGO_EMBLEM 1

static void task_title_logo_0(void* work, const void*) {
    auto* w = static_cast<TitleLogoWork*>(work);
    memset(w, 0, sizeof *w);
    bool second = IsTitleSecondArt();
    for (int i = 0; i < 6; i++) {
        // The slot keeps the nulls from the memset, and the draw step leaves the emblem out on the
        // same condition.
        if (i == LOGO_EMBLEM && !second) continue;
        const LogoPiece& p = LOGO_PIECES[i];
        w->pieces[i].tiles = LoadObjTiles(RomPtr(p.tiles), p.size);
        w->pieces[i].palette = LoadObjPalette(RomPtr(p.palette), 32);
        w->pieces[i].gfx = RomSprite(p.frame);
    }
}

static u8 task_title_logo_1(void* work, Task*) {
    auto* w = static_cast<TitleLogoWork*>(work);
    // Grows by 6 a call: 252 after 42 calls, then 258 on the 43rd, which is cut to 256. It runs
    // for either art, although only the second shows the emblem.
    if (IsTitleLogoShown() && !sTitleLogoScaleDone) {
        w->scale += 6;
        if (w->scale >= 256) {
            w->scale = 256;
            sTitleLogoScaleDone = 1;
        }
    }
    return 1;
}

static void DrawPiece(const TitleSprite& s, s16 x, s16 y, ObjAffine* affine, u16 priority) {
    if (s.tiles && s.gfx) DrawSprite(x, y, s.gfx, s.tiles, s.palette, affine, 0, priority);
}

static void task_title_logo_2(void* work) {
    auto* w = static_cast<TitleLogoWork*>(work);
    bool second = IsTitleSecondArt();
    DrawPiece(w->pieces[0], second ? 165 : 81, 70, nullptr, 20);
    // Nothing is drawn while the scale is 0, so no affine slot is taken then. The horizontal scale
    // stays at 256.
    if (second && w->scale != 0) DrawPiece(w->pieces[LOGO_EMBLEM], 163, 86, AllocObjAffine(0, 256, w->scale, 0), 21);
    // Starts at 2 because the first two slots are drawn above. The priorities 22 to 25 follow on
    // from 20 and 21, so the six pieces have distinct values.
    for (int i = 2; i < 6; i++) DrawPiece(w->pieces[i], second ? 164 : 80, 70, nullptr, u16(20 + i));
}

static void task_title_logo_3(void* work) {
    auto* w = static_cast<TitleLogoWork*>(work);
    for (TitleSprite& s : w->pieces) {
        ReleaseObjGfx(&s.tiles, &s.palette);
    }
}

const TaskDesc gTaskDescTitleLogo = {"task_title_logo", task_title_logo_0, task_title_logo_1,
                                     task_title_logo_2, task_title_logo_3, sizeof(TitleLogoWork)};

// By language: English, French, German, Italian, Spanish.
static constexpr u32 DEV_LINE_TILES[5] = {0x09750AF8u, 0x09750EE4u, 0x09751ADEu, 0x097516F8u, 0x097512CAu};
// The tables from here on are parallel by language index; a size must change together with its
// tiles.
static constexpr u32 DEV_LINE_SIZES[5] = {960, 960, 1024, 960, 1024};
static constexpr u32 DEV_LINE_FRAMES[5] = {0x09F81C54u, 0x09F81C5Cu, 0x09F81C74u, 0x09F81C6Cu, 0x09F81C64u};
static constexpr u32 DEV_LINE_PALETTE = 0x0981EDC0u;
static constexpr u32 PRESS_START_TILES[5] = {0x0973F402u, 0x0973FC6Au, 0x097415E8u, 0x09740D62u, 0x09740536u};
static constexpr u32 PRESS_START_SIZES[5] = {1792, 1952, 2048, 1792, 1792};
static constexpr u32 PRESS_START_ANIMS[5] = {0x09F81A1Cu, 0x09F81A34u, 0x09F81A7Cu, 0x09F81A64u, 0x09F81A4Cu};
static constexpr u32 PRESS_START_FRAMES[5] = {0x09F81A08u, 0x09F81A20u, 0x09F81A68u, 0x09F81A50u, 0x09F81A38u};
static constexpr u32 PRESS_START_PALETTE[2] = {0x0981EE20u, 0x0981EE40u};
#define LANGUAGE_GERMAN 2
#define LANGUAGE_SPANISH 4
#define PRESS_START_SLIDE_FRAMES 30

// A language of 5 or more falls back to 0, English, which keeps the index inside the five-entry
// tables.
static u32 Lang() { return gLanguage < 5 ? gLanguage : 0; }

static void task_title_obj_0(void* work, const void*) {
    auto* w = static_cast<TitleObjWork*>(work);
    memset(w, 0, sizeof *w);
    u32 lang = Lang();
    bool second = IsTitleSecondArt();
    TitleObjSprite& dev = w->sprites[0];
    dev.tiles = LoadObjTiles(RomPtr(DEV_LINE_TILES[lang]), DEV_LINE_SIZES[lang]);
    dev.palette = LoadObjPalette(RomPtr(DEV_LINE_PALETTE), 32);
    dev.gfx = RomTableEntry(DEV_LINE_FRAMES[lang], 0);
    // With the second art the German and Spanish lines sit 5 pixels further left than the others,
    // at 181 instead of 186. The factor 256 turns pixels into 8.8.
    dev.x = (second ? (lang == LANGUAGE_GERMAN || lang == LANGUAGE_SPANISH ? 181 : 186) : 61) * 256;
    dev.y = second ? 118 : 119;
    TitleObjSprite& press = w->sprites[1];
    press.tiles = LoadObjTiles(RomPtr(PRESS_START_TILES[lang]), PRESS_START_SIZES[lang]);
    press.palette = LoadObjPalette(RomPtr(PRESS_START_PALETTE[second ? 1 : 0]), 32);
    // Starts beyond the left edge and travels 244 pixels, from -120 to 124, in 30 calls.
    press.x = -120 * 256;
    press.targetX = 124 * 256;
    press.y = 160;
    AnimInit(&w->anim, static_cast<const AnimTableEntry*>(RomPtr(PRESS_START_ANIMS[lang])),
             static_cast<const AnimGfxEntry*>(RomPtr(PRESS_START_FRAMES[lang])));
    AnimStart(&w->anim, 0, ANIM_FLAG_LOOP);
    w->slideTimer = PRESS_START_SLIDE_FRAMES;
}

static u8 task_title_obj_1(void* work, Task*) {
    auto* w = static_cast<TitleObjWork*>(work);
    // Must stop once the slide is done: slideTimer is then 0, and another decrement would wrap the
    // u16 to 65535.
    if (!IsTitleIntroDone() || sTitleObjSlideDone) return 1;
    TitleObjSprite& press = w->sprites[1];
    // Gets the steps still left, from 30 down to 1, so the timer is decremented only afterwards.
    ApproachValue(&press.x, press.targetX, w->slideTimer);
    if (--w->slideTimer == 0) sTitleObjSlideDone = 1;
    return 1;
}

static void task_title_obj_2(void* work) {
    auto* w = static_cast<TitleObjWork*>(work);
    const TitleObjSprite& dev = w->sprites[0];
    if (dev.tiles && dev.gfx) DrawSprite(s16(dev.x / 256), dev.y, dev.gfx, dev.tiles, dev.palette, nullptr, 0, 0);
    TitleObjSprite& press = w->sprites[1];
    // The animation advances in the draw step, so it keeps running while the title mode holds back
    // task updates during a fade.
    const u16* gfx = AnimUpdate(&w->anim);
    if (press.tiles && gfx) DrawSprite(s16(press.x / 256), press.y, gfx, press.tiles, press.palette, nullptr, 0, 1);
}

static void task_title_obj_3(void* work) {
    auto* w = static_cast<TitleObjWork*>(work);
    // Goes over all three slots, though only 0 and 1 are loaded above; slot 2 still has the nulls
    // from the memset.
    for (TitleObjSprite& s : w->sprites) {
        ReleaseObjGfx(&s.tiles, &s.palette);
    }
}

const TaskDesc gTaskDescTitleObj = {"task_title_obj", task_title_obj_0, task_title_obj_1,
                                    task_title_obj_2, task_title_obj_3, sizeof(TitleObjWork)};
