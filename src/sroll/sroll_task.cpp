// The staff roll's sprite tasks.
#include "asset_addresses.h"
#include "sroll/sroll_task.h"

#include "engine_math.h"
#include "engine_regs.h"
#include "fade.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "key.h"
#include "main.h"
#include "port/port.h"
#include "random.h"

#define LABEL_PALETTE_ADDR 0x09DDCCA0u
// Successive 32-byte banks of 16 colours, one for each animation frame. Frame 3, for example, is
// read from 0x09DDCCC0 + 96 = 0x09DDCD20.
#define LABEL_GLOW_PALETTES_ADDR 0x09DDCCC0u
#define LABEL_SLIDE_FRAMES 30
// Three frames for each of 16 blend levels, since the level is timer / 3.
#define LABEL_GLOW_FRAMES 48
#define EFFECT_PALETTE_ADDR AssetAddr(ASSET_COMMON_OBJ_PALETTE)
#define SCREEN_TOP_LIMIT (-31)
#define HEADING_X (120 * 256)

// Indexed by the heading's index argument; SROLL_SECN_CLOSING is not in here and takes its own
// addresses in task_sroll_b_secn_0. The byte counts are whole 32-byte tiles: 864 is 27 tiles.
const SrollSecnSprite gSrollSecnSprites[SROLL_SECN_COUNT] = {
    {0x09CBAA32, 864, 0x09F86CCC, 0x09F86CAC},  {0x09CBAE56, 768, 0x09F86CF4, 0x09F86CD4},
    {0x09CBB26E, 1184, 0x09F86D1C, 0x09F86CFC}, {0x09CBB7F6, 864, 0x09F86D44, 0x09F86D24},
    {0x09CBBC6E, 1248, 0x09F86D6C, 0x09F86D4C}, {0x09CBC23C, 1120, 0x09F86D94, 0x09F86D74},
    {0x09CBC788, 1312, 0x09F86DBC, 0x09F86D9C}, {0x09CBCD64, 672, 0x09F86DE4, 0x09F86DC4},
    {0x09CBD11A, 1248, 0x09F86E0C, 0x09F86DEC}, {0x09CBD772, 1952, 0x09F86E34, 0x09F86E14},
    {0x09CBE030, 1504, 0x09F86E5C, 0x09F86E3C}, {0x09CE57D2, 1952, 0x09F87594, 0x09F87574},
    {0x09CBE786, 1952, 0x09F86E84, 0x09F86E64}, {0x09CBF6AC, 1600, 0x09F86ED4, 0x09F86EB4},
    {0x09CBFDD8, 1120, 0x09F86EFC, 0x09F86EDC}, {0x09CC0354, 1504, 0x09F86F24, 0x09F86F04},
    {0x09CE3122, 2528, 0x09F874CC, 0x09F874AC}, {0x09CE3C26, 1536, 0x09F874F4, 0x09F874D4},
    {0x09CE4344, 1408, 0x09F8751C, 0x09F874FC}, {0x09CE49B0, 1312, 0x09F87544, 0x09F87524},
    {0x09CE501C, 1600, 0x09F8756C, 0x09F8754C},
};

// Heights in pixels, negative being up. They are absolute offsets written to z, so the table may
// begin at -1 and only has to come back to 0.
const s32 gSrollBCharHopOffsets[16] = {-1, -2, -3, -4, -5, -6, -7, -8, -7, -6, -5, -4, -3, -2, -1, 0};
// These are steps added to x, not positions. The two halves sum to -16 and +16; a table that did
// not sum to zero would make the character drift away over repeated cycles.
const s32 gSrollBCharSwayOffsets[16] = {-1, -2, -3, -4, -3, -2, -1, 0, 1, 2, 3, 4, 3, 2, 1, 0};

// In each descriptor the four functions are, in order: fill the work from the argument, advance
// one frame, draw, and release. The advance function returns 1 to go on and 0 when the task is
// finished.
const TaskDesc gTaskDescSrollAName = {"task_sroll_a_name", task_sroll_a_name_0, task_sroll_a_name_1,
                                      task_sroll_a_name_2, task_sroll_a_name_3, 56};
const TaskDesc gTaskDescSrollBChar = {"task_sroll_b_char", task_sroll_b_char_0, task_sroll_b_char_1,
                                      task_sroll_b_char_2, task_sroll_b_char_3, 64};
const TaskDesc gTaskDescSrollBCrtn = {"task_sroll_b_crtn", task_sroll_b_crtn_0, task_sroll_b_crtn_1,
                                      task_sroll_b_crtn_2, task_sroll_b_crtn_3, 48};
const TaskDesc gTaskDescSrollBLogo = {"task_sroll_b_logo", task_sroll_b_logo_0, task_sroll_b_logo_1,
                                      task_sroll_b_logo_2, task_sroll_b_logo_3, 48};
const TaskDesc gTaskDescSrollBSecn = {"task_sroll_b_secn", task_sroll_b_secn_0, task_sroll_b_secn_1,
                                      task_sroll_b_secn_2, task_sroll_b_secn_3, 76};
const TaskDesc gTaskDescSrollCChar = {"task_sroll_c_char", task_sroll_c_char_0, task_sroll_c_char_1,
                                      task_sroll_c_char_2, task_sroll_c_char_3, 152};
const TaskDesc gTaskDescSrollTmr = {"task_sroll_tmr", task_sroll_tmr_0, task_sroll_tmr_1,
                                    task_sroll_tmr_2, task_sroll_tmr_3, 16};

static const void* Rom(u32 addr) { return GbaPtrFrom<const void>(addr); }

static ObjTiles* LoadTiles(u32 addr, u32 size) { return LoadObjTiles(Rom(addr), size); }
static ObjPalette* LoadPalette(u32 addr, u32 size) { return LoadObjPalette(Rom(addr), size); }

static void InitAnim(AnimState* anim, u32 anims, u32 frames, u16 id) {
    AnimInit(anim, GbaPtrFrom<const AnimTableEntry>(anims), GbaPtrFrom<const AnimGfxEntry>(frames));
    AnimStart(anim, id, ANIM_FLAG_LOOP);
}

// Draws nothing when the frame, tiles or palette is null. The tasks rely on this: a refused name
// block or effect kind leaves null pointers behind and simply stays invisible.
static void Draw(s32 x, s32 y, const AnimState* anim, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine,
                 u16 flags, u16 priority) {
    const u16* gfx = AnimGetGfx(anim);
    if (gfx && tiles && palette) DrawSprite(s16(x), s16(y), gfx, tiles, palette, affine, flags, priority);
}

// Fade slots 0x00 to 0x0F belong to the background banks, so object bank n is slot 0x10 + n: index
// 3 with two banks marks 0x13 and 0x14. The loop stops at the last object bank, and a null palette
// is ignored.
static void SetPaletteExcluded(const ObjPalette* palette, u32 banks, u8 on) {
    if (!palette) return;
    for (u32 i = 0; i < banks && palette->index + i < OBJ_PALETTE_SLOTS; i++)
        FadeSetPaletteExcluded(0x10 + palette->index + i, on);
}

// ---- Scene labels --------------------------------------------------------------------

// The tiles of a name: the name block table's entry, checked.
static ObjTiles* LoadNameTiles(u32 nameIndex) {
    const u8* entry = GbaPtrFrom<const u8>(SROLL_NAME_BLOCKS_ADDR + 8 * nameIndex);
    // Put together byte by byte in little-endian order, so the entry needs no alignment and the
    // result does not depend on the host's byte order.
    u32 addr = u32(entry[0] | entry[1] << 8 | entry[2] << 16 | u32(entry[3]) << 24);
    u32 size = u32(entry[4] | entry[5] << 8);
    // The size is compared with ROM_END - addr instead of adding addr + size, which could wrap
    // around. The subtraction cannot go below zero because addr >= ROM_END is tested before it.
    if (nameIndex >= SROLL_NAME_COUNT || addr < ROM_START || addr >= ROM_END || size > ROM_END - addr || !size) {
        PortLog("sroll: name block %u refused", unsigned(nameIndex));
        return nullptr;
    }
    return LoadTiles(addr, size);
}

// Kind 0 uses one fixed tile set, while kinds 1 and 2 take their tiles from the name block table.
// Kind 2 also takes over the blend registers for its fade-in.
void task_sroll_a_name_0(void* work, const void* arg) {
    SrollANameWork* w = static_cast<SrollANameWork*>(work);
    const SrollANameArg* a = static_cast<const SrollANameArg*>(arg);
    *w = SrollANameWork{};
    w->kind = a->kind;
    w->x = a->x;
    w->y = a->y;
    w->targetX = a->targetX;
    w->targetY = a->targetY;
    if (w->kind == 0) {
        w->tiles = LoadTiles(0x09CC09CE, 0x460);
        InitAnim(&w->anim, 0x09F86F34, 0x09F86F2C, a->animId);
    } else if (w->kind == 1) {
        w->tiles = LoadNameTiles(a->nameIndex);
        InitAnim(&w->anim, 0x09F86F78, 0x09F86F3C, a->animId);
    } else {
        w->tiles = LoadNameTiles(a->nameIndex);
        // For kind 2 the animation id chooses between two table pairs; the animation started is
        // number 2 in either case.
        if (a->animId == 1)
            InitAnim(&w->anim, 0x09F87320, 0x09F872E4, 2);
        else
            InitAnim(&w->anim, 0x09F86F78, 0x09F86F3C, 2);
        // As a BLDCNT value, 0x140 is alpha blending with BG0 as second target and no first-target
        // layer, so only semi-transparent sprites blend. Level 0 makes the label start invisible.
        gBldCnt = 0x140;
        gBldAlpha = 0;
    }
    // 64 bytes are two banks: the label's own colours and, directly behind them at 0x09DDCCC0, the
    // first glow palette. Kind 2 later overwrites the second bank.
    w->palette = LoadPalette(LABEL_PALETTE_ADDR, 64);
}

u8 task_sroll_a_name_1(void* work, Task*) {
    SrollANameWork* w = static_cast<SrollANameWork*>(work);
    w->timer++;
    // The early return holds the animation on its first frame during the fade. The timer has
    // already been raised, so the level runs from 0 at timer 1 to 15 at timer 47.
    if (w->kind == 2 && w->timer < LABEL_GLOW_FRAMES) {
        gBldAlpha = u16(w->timer / 3);
        return 1;
    }
    // Tested for equality so that the registers are cleared once. With >= the label would go on
    // wiping blends that other code sets up afterwards.
    if (w->kind == 2 && w->timer == LABEL_GLOW_FRAMES) {
        gBldCnt = 0;
        gBldAlpha = 0;
    }
    AnimUpdate(&w->anim);
    return 1;
}

// A label's position on one axis at its timer.
static s32 SlidePos(s32 from, s32 to, s32 timer) {
    // Linear, and exact at the end because the target itself is returned from frame 30 on. The
    // product comes before the division to keep precision: from 0 to 61440 at timer 15 gives
    // 30720, halfway.
    return timer < LABEL_SLIDE_FRAMES ? from + (to - from) * timer / LABEL_SLIDE_FRAMES : to;
}

void task_sroll_a_name_2(void* work) {
    SrollANameWork* w = static_cast<SrollANameWork*>(work);
    s32 x = SlidePos(w->x, w->targetX, w->timer) >> 8;
    s32 y = SlidePos(w->y, w->targetY, w->timer) >> 8;
    u16 flags = 0;
    if (w->kind == 2) {
        // Rewrites the second bank with the colours of the current animation frame on every draw.
        // The check skips this when the palette sits in the last object slot and has no bank after
        // it.
        if (w->palette && w->palette->index + 1 < OBJ_PALETTE_SLOTS)
            LoadObjPaletteBank(u16(w->palette->index + 1), Rom(LABEL_GLOW_PALETTES_ADDR + 32 * AnimGetFrame(&w->anim)));
        flags = 4;
    }
    Draw(x, y, &w->anim, w->tiles, w->palette, nullptr, flags, u16(0xFF0 - w->kind));
}

void task_sroll_a_name_3(void* work) {
    SrollANameWork* w = static_cast<SrollANameWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

// ---- Script characters ---------------------------------------------------------------

s32 SrollBCharOffset(const s32* table, s32 timer) { return table[(timer & 0x3C) >> 2]; }

// The flag is cleared before the data is checked. An animation without cartridge data is thus
// logged once for each change, not on every frame, and the character keeps its previous animation.
void SrollBCharChangeAnim(SrollBCharWork* w) {
    EvtObj* obj = w->obj;
    obj->flags &= u16(~EVTOBJ_FLAG_ANIM_CHANGED);
    const EvtObjAnim* entry = obj->animEntry;
    const EvtAnimDef* def = entry ? entry->animDef : nullptr;
    if (!def || def->anims < ROM_START || def->gfxTable < ROM_START || def->tiles < ROM_START) {
        PortLog("sroll: character animation has no cartridge data");
        return;
    }
    AnimChangeWithTables(&w->anim, entry->animId, entry->flags, GbaPtrFrom<const AnimTableEntry>(def->anims),
                         GbaPtrFrom<const AnimGfxEntry>(def->gfxTable));
    if (w->tiles) SetObjTileSource(w->tiles, GbaPtrFrom<const void>(def->tiles));
}

// The name is checked because the work is cast to SrollBCharWork, which holds only for an active
// task of this kind. motionTimer is not reset, so a new motion starts at the point of the cycle
// the last one reached.
void SrollBCharSetMotion(Task* task, s32 motion) {
    if (!IsTaskActiveNamed(task, gTaskDescSrollBChar.name)) {
        PortLog("sroll: motion %d for no character", int(motion));
        return;
    }
    static_cast<SrollBCharWork*>(task->work.get())->motion = motion;
}

void task_sroll_b_char_0(void* work, const void* arg) {
    SrollBCharWork* w = static_cast<SrollBCharWork*>(work);
    const EvtObjParam* p = static_cast<const EvtObjParam*>(arg);
    *w = SrollBCharWork{};
    w->obj = p->obj;
    // The buffer is sized once, 32 bytes a tile, and has no source yet; SrollBCharChangeAnim
    // points it at the tiles of each animation. A masked count of 64 reserves 2048 bytes.
    w->tiles = AllocObjTiles(u32(p->res->tileCount & 0x7FF) * 32, nullptr);
    if (p->res->palette >= ROM_START && p->res->palette < ROM_END - 32) w->palette = LoadPalette(p->res->palette, 32);
    AnimInit(&w->anim, nullptr, nullptr);
    p->obj->anim = &w->anim;
    p->obj->paletteIndex = w->palette ? w->palette->index : 0;
    // Has to come after obj, tiles and AnimInit are set, because it reads the object and changes
    // both the animation state and the tile source.
    SrollBCharChangeAnim(w);
    TaskPoolInit(&w->tasks, 4);
}

u8 task_sroll_b_char_1(void* work, Task*) {
    SrollBCharWork* w = static_cast<SrollBCharWork*>(work);
    EvtObj* obj = w->obj;
    if (obj->flags & EVTOBJ_FLAG_ANIM_CHANGED) SrollBCharChangeAnim(w);
    // While the object is drawn with blending its bank is kept out of palette fades, so the two
    // effects do not add up. The mark follows the draw flag from frame to frame.
    SetPaletteExcluded(w->palette, 1, obj->drawFlags & EVTOBJ_DRAW_BLEND ? 1 : 0);
    AnimUpdate(&w->anim);
    if (w->tasks.tasks) TaskPoolUpdate(&w->tasks);
    switch (w->motion) {
        case SROLL_B_CHAR_MOTION_SLIDE_DOWN_LEFT:
            // 128 is half a pixel in 8.8, so the slide moves one pixel every two frames on both
            // axes. It changes the object itself, and the new position remains when the motion
            // stops.
            obj->x -= 128;
            obj->y += 128;
            break;
        case SROLL_B_CHAR_MOTION_SLIDE_UP_RIGHT:
            obj->x += 128;
            obj->y -= 128;
            break;
        case SROLL_B_CHAR_MOTION_HOP:
            // The hop goes into z and leaves y as the ground position. The highest point is 8
            // pixels up.
            obj->z = SrollBCharOffset(gSrollBCharHopOffsets, w->motionTimer) * 256;
            w->motionTimer++;
            break;
        case SROLL_B_CHAR_MOTION_BOB_SPARKLE:
            // A kind 2 effect appears every fourth frame at the object's x and y, without the bob
            // in z. The bob below is a quarter of the hop: 8 * 64 = 512, or 2 pixels.
            if (w->motionTimer % 4 == 0 && w->tasks.tasks) {
                SrollBCrtnArg a = {2, obj->x, obj->y};
                TaskCreate(&w->tasks, &gTaskDescSrollBCrtn, &a);
            }
            obj->z = SrollBCharOffset(gSrollBCharHopOffsets, w->motionTimer) * 64;
            w->motionTimer++;
            break;
        case SROLL_B_CHAR_MOTION_SWAY:
            // A step of v is applied for 4 frames at v * 64, which makes v whole pixels. The
            // character moves 16 pixels left in 32 frames and is back where it began after 64.
            obj->x += SrollBCharOffset(gSrollBCharSwayOffsets, w->motionTimer) * 64;
            w->motionTimer++;
            break;
        default: break;
    }
    return 1;
}

void task_sroll_b_char_2(void* work) {
    SrollBCharWork* w = static_cast<SrollBCharWork*>(work);
    const EvtObj* o = w->obj;
    if (!(o->flags & EVTOBJ_FLAG_HIDDEN)) {
        ObjAffine* affine = AllocObjAffine(o->angle, o->scaleX, o->scaleY, 1);
        // y and z are added before the shift so that their fractions combine. With y = 25728
        // (100.5) and z = -64 the row is 100; shifting each one first would give 99.
        Draw(o->x >> 8, (o->y + o->z) >> 8, &w->anim, w->tiles, w->palette, affine, o->drawFlags, 0xFF0);
    }
    // Outside the hidden test, so sparkles already spawned stay on screen when the character is
    // hidden.
    if (w->tasks.tasks) TaskPoolDraw(&w->tasks);
}

void task_sroll_b_char_3(void* work) {
    SrollBCharWork* w = static_cast<SrollBCharWork*>(work);
    if (w->tasks.tasks) TaskPoolDestroy(&w->tasks);
    // Must run before the release, since the bank number is read from the palette. A mark left
    // behind would also keep the bank's next user out of fades.
    SetPaletteExcluded(w->palette, 1, 0);
    ReleaseObjGfx(&w->tiles, &w->palette);
    // The animation state lives inside this task's work, so the object must not keep pointing at
    // it once the task is gone.
    if (w->obj) w->obj->anim = nullptr;
}

// ---- Effects ---------------------------------------------------------------------------

// Life in frames by kind; 0 for a kind that does not exist.
static s32 EffectLife(u32 kind) {
    switch (kind) {
        case 0:
        case 3:
        case 5: return 50;
        case 1: return 120;
        case 2: return 20;
        default: return 0;
    }
}

void task_sroll_b_crtn_0(void* work, const void* arg) {
    SrollBCrtnWork* w = static_cast<SrollBCrtnWork*>(work);
    const SrollBCrtnArg* a = static_cast<const SrollBCrtnArg*>(arg);
    *w = SrollBCrtnWork{};
    w->kind = a->kind;
    w->x = a->x;
    w->y = a->y;
    if (!EffectLife(w->kind)) {
        PortLog("sroll: effect kind %u refused", unsigned(w->kind));
        return;
    }
    w->palette = LoadPalette(EFFECT_PALETTE_ADDR, 32);
    w->tiles = AllocObjTiles(0x80, nullptr);
    if (w->kind == 2) {
        // Scatters the sparkle by -4 to +4 whole pixels on each axis. The cast keeps the
        // subtraction signed when the remainder is below 4.
        w->x += (s32(GetRandom() % 9) - 4) * 256;
        w->y += (s32(GetRandom() % 9) - 4) * 256;
        if (w->tiles) SetObjTileSource(w->tiles, Rom(0x088D169E));
        InitAnim(&w->anim, 0x09F5943C, 0x09F5940C, 2);
        return;
    }
    w->y -= (w->kind == 3 ? 48 : 32) * 256;
    if (w->tiles) SetObjTileSource(w->tiles, Rom(0x093EFE1E));
    // Kind 3 shares animation 0 with kind 0 and differs in sitting 48 instead of 32 pixels above
    // the given point. Kinds 1 and 5 use the animation of their own number.
    InitAnim(&w->anim, 0x09F7AF1C, 0x09F7AE90, w->kind == 3 ? 0 : w->kind);
}

u8 task_sroll_b_crtn_1(void* work, Task*) {
    SrollBCrtnWork* w = static_cast<SrollBCrtnWork*>(work);
    if (w->timer >= EffectLife(w->kind)) return 0;
    SetPaletteExcluded(w->palette, 1, 0);
    // Kind 5 changes over to animation 6 after 12 frames, this time without the loop flag that
    // InitAnim passes.
    if (w->kind == 5 && w->timer == 12) AnimChange(&w->anim, 6, 0);
    // One pixel down a frame, 20 pixels over the sparkle's life.
    if (w->kind == 2) w->y += 256;
    AnimUpdate(&w->anim);
    w->timer++;
    return 1;
}

void task_sroll_b_crtn_2(void* work) {
    SrollBCrtnWork* w = static_cast<SrollBCrtnWork*>(work);
    Draw(w->x >> 8, w->y >> 8, &w->anim, w->tiles, w->palette, nullptr, 0x400, 0xFE0);
}

void task_sroll_b_crtn_3(void* work) {
    SrollBCrtnWork* w = static_cast<SrollBCrtnWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

// ---- Logos and headings ---------------------------------------------------------------

static s32 ScreenY(s32 y, const s32* scrollY) { return (y >> 8) - ((scrollY ? *scrollY : 0) >> 8); }

void task_sroll_b_logo_0(void* work, const void* arg) {
    SrollBLogoWork* w = static_cast<SrollBLogoWork*>(work);
    const StaffRollLogoArg* a = static_cast<const StaffRollLogoArg*>(arg);
    *w = SrollBLogoWork{};
    w->x = a->x;
    w->y = a->y;
    // Keeps the pointer, not the value, so the logo follows the scroll without moving itself. The
    // value pointed at has to outlive the task.
    w->scrollY = a->scrollY;
    w->scrollSpeed = a->scrollSpeed;
    w->palette = LoadPalette(0x09DDBD60, 64);
    SetPaletteExcluded(w->palette, 2, 1);
    w->tiles = LoadTiles(0x09CE23B0, 3008);
    InitAnim(&w->anim, 0x09F874A0, 0x09F87494, a->animId);
}

u8 task_sroll_b_logo_1(void* work, Task*) {
    SrollBLogoWork* w = static_cast<SrollBLogoWork*>(work);
    AnimUpdate(&w->anim);
    // Ends the task once its row is -32 or less, above the top edge.
    return ScreenY(w->y, w->scrollY) < SCREEN_TOP_LIMIT ? 0 : 1;
}

void task_sroll_b_logo_2(void* work) {
    SrollBLogoWork* w = static_cast<SrollBLogoWork*>(work);
    Draw(w->x >> 8, ScreenY(w->y, w->scrollY), &w->anim, w->tiles, w->palette, nullptr, 0, 0xFF0);
}

void task_sroll_b_logo_3(void* work) {
    SrollBLogoWork* w = static_cast<SrollBLogoWork*>(work);
    SetPaletteExcluded(w->palette, 2, 0);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

void task_sroll_b_secn_0(void* work, const void* arg) {
    SrollBSecnWork* w = static_cast<SrollBSecnWork*>(work);
    const StaffRollSecnArg* a = static_cast<const StaffRollSecnArg*>(arg);
    *w = SrollBSecnWork{};
    w->x = a->x;
    w->y = a->y;
    w->scrollY = a->scrollY;
    w->scrollSpeed = a->scrollSpeed;
    if (a->index == SROLL_SECN_CLOSING) {
        w->tiles = LoadTiles(0x09CE6070, 19392);
        w->palette = LoadPalette(0x09DDCE60, 32);
        // The closing picture has a single animation, so both layers run the same one. The other
        // headings use animation 1 and animation 0 as two separate layers.
        InitAnim(&w->anim, 0x09F875A8, 0x09F8759C, 0);
        InitAnim(&w->anim2, 0x09F875A8, 0x09F8759C, 0);
    } else if (a->index >= 0 && a->index < SROLL_SECN_COUNT) {
        const SrollSecnSprite& s = gSrollSecnSprites[a->index];
        w->tiles = LoadTiles(s.tiles, s.tileBytes);
        w->palette = LoadPalette(SROLL_SECN_PALETTES_ADDR, SROLL_SECN_PALETTES_SIZE);
        InitAnim(&w->anim, s.anims, s.frames, 1);
        InitAnim(&w->anim2, s.anims, s.frames, 0);
    } else {
        PortLog("sroll: heading %d refused", int(a->index));
        AnimInit(&w->anim, nullptr, nullptr);
        AnimInit(&w->anim2, nullptr, nullptr);
    }
    SetPaletteExcluded(w->palette, 8, 1);
}

u8 task_sroll_b_secn_1(void* work, Task*) {
    SrollBSecnWork* w = static_cast<SrollBSecnWork*>(work);
    // Division rounds toward zero, unlike the shift in ScreenY, so the two differ for negative
    // fractions: -128 gives 0 here and -1 there.
    s32 screenY = w->y / 256 - (w->scrollY ? *w->scrollY : 0) / 256;
    // Timer 0 means the heading has not arrived yet. Nothing moves until its row is within the 160
    // screen lines; then x closes in on the centre.
    if (screenY < 160 && !w->timer) {
        ApproachValueHalfSteps(&w->x, HEADING_X, 20);
        s32 d = w->x - HEADING_X;
        // Within one pixel x is snapped to the centre, so the start does not depend on the
        // approach landing there exactly. The animations then begin in this same update, as the
        // next block sees timer 1.
        if (d >= -256 && d <= 256) {
            w->x = HEADING_X;
            w->timer = 1;
        }
    }
    if (w->timer) {
        AnimUpdate(&w->anim);
        AnimUpdate(&w->anim2);
        w->timer++;
    }
    return screenY < SCREEN_TOP_LIMIT ? 0 : 1;
}

void task_sroll_b_secn_2(void* work) {
    SrollBSecnWork* w = static_cast<SrollBSecnWork*>(work);
    s32 screenY = w->y / 256 - (w->scrollY ? *w->scrollY : 0) / 256;
    // Both layers are drawn at column 120 whatever w->x holds; w->x only decides when the
    // animations start.
    Draw(120, screenY, &w->anim, w->tiles, w->palette, nullptr, 0, 0xEF0);
    Draw(120, screenY, &w->anim2, w->tiles, w->palette, nullptr, 0, 0xEE0);
}

void task_sroll_b_secn_3(void* work) {
    SrollBSecnWork* w = static_cast<SrollBSecnWork*>(work);
    SetPaletteExcluded(w->palette, 8, 0);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

// ---- The character picture ---------------------------------------------------------------

struct CCharSet {
    u32 tiles, size, anims, frames;
};

// By language (English, French, German, Italian, Spanish), then story.
static const CCharSet kCCharSets[5][2] = {
    {{0x09CEBADA, 4928, 0x09F8772C, 0x09F875B4}, {0x09CED85A, 4672, 0x09F87848, 0x09F87740}},
    {{0x09CEF9E8, 5376, 0x09F879D4, 0x09F8785C}, {0x09CF1B7E, 5056, 0x09F87AF0, 0x09F879E8}},
    {{0x09CFCB38, 6016, 0x09F881CC, 0x09F88054}, {0x09CFEFA8, 6080, 0x09F882E8, 0x09F881E0}},
    {{0x09CF86A2, 4544, 0x09F87F24, 0x09F87DAC}, {0x09CFA56C, 5184, 0x09F88040, 0x09F87F38}},
    {{0x09CF3FEE, 5344, 0x09F87C7C, 0x09F87B04}, {0x09CF6334, 5952, 0x09F87D98, 0x09F87C90}},
};

void task_sroll_c_char_0(void* work, const void* arg) {
    SrollCCharWork* w = static_cast<SrollCCharWork*>(work);
    u32 story = arg && *static_cast<const s32*>(arg) == 1 ? 1 : 0;
    *w = SrollCCharWork{};
    // A language above 4 falls back to row 2, German, as StaffRollEndScreenMap does. A null
    // argument selects story 0.
    const CCharSet& s = kCCharSets[gLanguage <= 4 ? gLanguage : 2][story];
    w->tiles = LoadTiles(s.tiles, s.size);
    w->palette = LoadPalette(story ? 0x09DDCF60 : 0x09DDCE80, 224);
    // Five animations share one tile set and palette. They are all drawn at the screen centre
    // (120, 80), so where each part sits comes from its own frame data.
    for (u16 i = 0; i < 5; i++) InitAnim(&w->anim[i], s.anims, s.frames, i);
}

u8 task_sroll_c_char_1(void* work, Task*) {
    SrollCCharWork* w = static_cast<SrollCCharWork*>(work);
    for (AnimState& a : w->anim) AnimUpdate(&a);
    return 1;
}

void task_sroll_c_char_2(void* work) {
    SrollCCharWork* w = static_cast<SrollCCharWork*>(work);
    for (const AnimState& a : w->anim) Draw(120, 80, &a, w->tiles, w->palette, nullptr, 0, 0xFF0);
}

void task_sroll_c_char_3(void* work) {
    SrollCCharWork* w = static_cast<SrollCCharWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

// ---- The elapsed-time overlay -------------------------------------------------------------

#define TMR_DIGITS_ADDR 0x09F882FCu
#define TMR_COLON_ADDR 0x09F88324u

void task_sroll_tmr_0(void* work, const void*) {
    SrollTmrWork* w = static_cast<SrollTmrWork*>(work);
    *w = SrollTmrWork{};
    w->tiles = LoadTiles(0x09D007E0, 352);
    w->palette = LoadPalette(0x09DDD040, 32);
}

u8 task_sroll_tmr_1(void* work, Task*) {
    SrollTmrWork* w = static_cast<SrollTmrWork*>(work);
    SetPaletteExcluded(w->palette, 1, 1);
    if (GetKeysPressed() & SELECT_BUTTON) w->visible ^= 1;
    // Counts while hidden too, so Select reveals the time since the task began, not since it was
    // shown.
    w->frameCount++;
    return 1;
}

static void DrawTmrFrame(const SrollTmrWork* w, s32 x, u32 ptrAddr) {
    // The table entry is itself an address, so it is checked against the cartridge range before it
    // is used as a pointer.
    u32 frame = *GbaPtrFrom<const u32>(ptrAddr);
    if (frame < ROM_START || frame >= ROM_END) return;
    DrawSprite(s16(x), 8, GbaPtrFrom<const u16>(frame), w->tiles, w->palette, nullptr, 0, 0);
}

// The sprite-frame addresses the overlay draws, left to right (for tests too).
void SrollTmrLayout(s32 frames, u32 out[8]) {
    // Counts 60 frames to a second, and minutes wrap after 99. 17180 frames give 4 minutes, 46
    // seconds and 20 frames, shown as 04:46:20.
    s32 minutes = frames / 3600 % 100, seconds = frames / 60 % 60, frame = frames % 60;
    const s32 values[3] = {minutes, seconds, frame};
    for (int i = 0; i < 3; i++) {
        out[3 * i] = TMR_DIGITS_ADDR + 4 * u32(values[i] / 10);
        out[3 * i + 1] = TMR_DIGITS_ADDR + 4 * u32(values[i] % 10);
        // The last pair has no colon behind it, which is why 3 * 3 - 1 = 8 entries fill the array
        // exactly.
        if (i < 2) out[3 * i + 2] = TMR_COLON_ADDR;
    }
}

void task_sroll_tmr_2(void* work) {
    SrollTmrWork* w = static_cast<SrollTmrWork*>(work);
    // DrawTmrFrame passes tiles and palette on unchecked, unlike Draw, so null ones have to be
    // stopped here.
    if (!w->visible || !w->tiles || !w->palette) return;
    u32 layout[8];
    SrollTmrLayout(w->frameCount, layout);
    for (int i = 0; i < 8; i++) DrawTmrFrame(w, 8 + 8 * i, layout[i]);
}

void task_sroll_tmr_3(void* work) {
    SrollTmrWork* w = static_cast<SrollTmrWork*>(work);
    SetPaletteExcluded(w->palette, 1, 0);
    ReleaseObjGfx(&w->tiles, &w->palette);
}
