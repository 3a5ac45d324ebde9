// The object viewer: every animation of every object definition, category by
// category, over a backdrop whose colour turns with the angle.
#include <cstdlib>

#include "asset_addresses.h"
#include "bg.h"
#include "debug/chk_viewers.h"
#include "debug/debug_text.h"
#include "debug/print_layer.h"
#include "engine_math.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "key.h"
#include "menu/menu_trace.h"
#include "mode_table.h"
#include "port/port.h"

// Walks a cursor of category, definition and animation over the object tables and plays what it
// points at. ChkObjStep works out the next position, Step stores it, LoadDef loads graphics when
// the definition changed, and StartAnim restarts the animation. Each frame handles keys, advances
// the animation, prints its state and draws the sprite from the last graphics pointer AnimUpdate
// returned. The handlers share gChkObjWork, allocated on entry and freed on exit.
#define CHKOBJ_TEXT_BG 1
#define CHKOBJ_TEXT_PALETTE_BANK 15
#define CHKOBJ_SPRITE_X 120
#define CHKOBJ_SPRITE_Y 96

ChkObjWork* gChkObjWork;

// An index outside the category counts as 0 animations, so ChkObjStep needs no separate test for
// an empty category.
static u16 AnimCount(const ChkObjEntry* entries, s16 category, s16 def) {
    const ChkObjEntry& e = entries[category];
    return def >= 0 && def < e.count ? e.defs[def].animCount : 0;
}

// Carries like an odometer, from animation to definition to category. If definitions 0 and 1 have
// 3 and 2 animations, a step forward from definition 0, animation 2 gives definition 1, animation
// 0, and a step back returns to definition 0, animation 2. A definition without animations is
// still visited, at animation 0. The category passed in must be a valid row of `entries`.
void ChkObjStep(ChkObjCursor* c, s32 dir, const ChkObjEntry* entries, u32 categories) {
    s32 n = s32(categories);
    if (n <= 0) return;
    if (dir > 0) {
        if (++c->animId < AnimCount(entries, c->category, c->defIndex)) return;
        c->animId = 0;
        if (++c->defIndex < entries[c->category].count) return;
        c->defIndex = 0;
        // Empty categories are passed over.
        for (s32 i = 0; i < n; i++) {
            // At most n tries, so a table of empty categories ends the search back where it began.
            c->category = s16((c->category + 1) % n);
            if (entries[c->category].count) return;
        }
        return;
    }
    if (--c->animId >= 0) return;
    if (--c->defIndex < 0) {
        for (s32 i = 0; i < n; i++) {
            // Adding n before the subtraction keeps the left side from going negative: with 10
            // categories, 0 becomes 9.
            c->category = s16((c->category + n - 1) % n);
            if (entries[c->category].count) break;
        }
        // Going back lands on the last definition. If every category is empty this gives -1, which
        // is raised to 0.
        c->defIndex = s16(entries[c->category].count - 1);
        if (c->defIndex < 0) c->defIndex = 0;
    }
    s32 last = AnimCount(entries, c->category, c->defIndex) - 1;
    c->animId = s16(last > 0 ? last : 0);
}

// Null when the category has no such definition, as in an empty one, so callers must test the
// result.
static const ObjDef* CurrentDef(const ChkObjWork* w) {
    const ChkObjEntry& e = sChkObjEntries[w->category];
    return w->defIndex >= 0 && w->defIndex < e.count ? &e.defs[w->defIndex] : nullptr;
}

// Clearing the pointer makes a second call harmless; both LoadDef and the exit handler come
// through here.
static void ReleaseDef(ChkObjWork* w) {
    if (w->palette) ReleaseObjPalette(w->palette);
    w->palette = nullptr;
}

// Tiles, palette and animation tables of the current definition.
static void LoadDef(ChkObjWork* w) {
    // Released before the early return, so a missing definition does not keep the previous
    // palette.
    ReleaseDef(w);
    const ObjDef* d = CurrentDef(w);
    if (!d) return;
    if (w->tiles && IsRomAddress(d->tiles, 32)) SetObjTileSource(w->tiles, GBA_PTR(const void, d->tiles));
    if (d->paletteSize && IsRomAddress(d->palette, d->paletteSize))
        w->palette = LoadObjPalette(GBA_PTR(const void, d->palette), d->paletteSize);
    // Both tables are passed or neither: one bad address or a count of 0 makes both null, and
    // StartAnim then starts nothing.
    bool tables = IsRomAddress(d->anims, 4 * d->animCount, 4) && IsRomAddress(d->gfxTable, 4, 4) && d->animCount;
    AnimInit(&w->anim, tables ? GBA_PTR(const AnimTableEntry, d->anims) : nullptr,
             tables ? GBA_PTR(const AnimGfxEntry, d->gfxTable) : nullptr);
}

static void StartAnim(ChkObjWork* w) {
    if (w->anim.anims) AnimStart(&w->anim, u16(w->animId), 0);
    // The old graphics belong to the previous animation, so nothing is drawn until AnimUpdate
    // supplies new ones.
    w->gfx = nullptr;
}

static void PrintCategory(const ChkObjWork* w) {
    DebugTextPrint(166, 0, DEBUG_TEXT_FONT_FULL_WIDTH, sChkObjEntries[w->category].name);
}

static void Step(ChkObjWork* w, const ChkObjCursor& to) {
    // Must be worked out before the fields are overwritten. A step within one definition then
    // keeps its tiles and palette and only restarts the animation.
    bool newDef = to.category != w->category || to.defIndex != w->defIndex;
    w->category = to.category;
    w->defIndex = to.defIndex;
    w->animId = to.animId;
    w->paused = 0;
    w->maxTiles = 0;
    if (newDef) LoadDef(w);
    StartAnim(w);
    MenuTrace("chkobj category %d def %d anim %d", int(w->category), int(w->defIndex), int(w->animId));
}

static void mode_chkobj_0(s32 arg) {
    PortLog("mode: mode_chkobj arg %d", int(arg));
    ChkObjWork* w = static_cast<ChkObjWork*>(EwramAlloc(sizeof(ChkObjWork)));
    gChkObjWork = w;
    if (!w) {
        PortLog("chkobj: no memory for the viewer; back to the menu");
        ModeRequest(&gModeDebug, 0);
        return;
    }
    *w = ChkObjWork{};
    SetBgMode0();
    TaskPoolInit(&w->pool, 1);
    TaskCreate(&w->pool, &gTaskDescPrint, nullptr);
    w->tiles = AllocObjTiles(CHKOBJ_TILE_BYTES, nullptr);
    // The viewer goes on without tiles: the text still works, and both LoadDef and the sprite
    // drawing test the pointer.
    if (!w->tiles) PortLog("chkobj: no room for the object tiles; nothing is drawn");
    w->angle = CHKOBJ_ANGLE_START;
    SetupBg(CHKOBJ_TEXT_BG, 2, 29, CHKOBJ_TEXT_PALETTE_BANK);
    DebugTextInit(CHKOBJ_TEXT_BG, DEBUG_TEXT_CHAR_BYTES, DEBUG_TEXT_SCREEN_BYTES);
    DebugTextLoadPalette(CHKOBJ_TEXT_BG, GBA_PTR(const void, AssetAddr(ASSET_DEBUG_FONT_PALETTE)), 32,
                         CHKOBJ_TEXT_PALETTE_BANK);
    LoadDef(w);
    StartAnim(w);
}

static void HandleKeys(ChkObjWork* w) {
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed(), held = GetKeysHeld();
    if (trg & START_BUTTON) w->paused ^= 1;
    if (w->anim.frames && AnimIsFinished(&w->anim) && (held & A_BUTTON)) StartAnim(w);
    // A copy, so that Step can still compare the new position with the old one in the work.
    ChkObjCursor c = {w->category, w->defIndex, w->animId};
    if (rep & (DPAD_LEFT | DPAD_RIGHT)) {
        ChkObjStep(&c, rep & DPAD_RIGHT ? 1 : -1, sChkObjEntries, CHKOBJ_CATEGORY_COUNT);
        Step(w, c);
    }
    // With Select held, L and R turn the angle by one each frame instead of changing category.
    if (held & SELECT_BUTTON) {
        if (held & L_BUTTON) w->angle--;
        if (held & R_BUTTON) w->angle++;
    } else if (rep & (L_BUTTON | R_BUTTON)) {
        s32 n = CHKOBJ_CATEGORY_COUNT;
        // Goes to the first animation of the next or previous category. Empty categories are not
        // passed over here, unlike in ChkObjStep.
        Step(w, {s16((c.category + (rep & R_BUTTON ? 1 : n - 1)) % n), 0, 0});
    }
    if (held & DPAD_UP) w->y--;
    if (held & DPAD_DOWN) w->y++;
}

// Only the low eight bits pick the table entry. An entry of 256 or -256 gives 1280 >> 6 = 20,
// which fits a 5-bit colour channel.
static u32 Channel(u32 index) { return u32(abs(gSineTable[index & 0xFF] * 5)) >> 6; }

static void PrintState(ChkObjWork* w) {
    const ObjDef* d = CurrentDef(w);
    PrintString(0, 1, 0, w->paused ? "PAUSE" : "     ");
    for (u8 row = 12; row < 20; row++) PrintString(0, row, 0, "                    ");
    PrintNumber(0, 0, 0, w->defIndex);
    if (d) PrintString(0, 12, 0, d->aobName);
    PrintString(0, 13, 0, "aob");
    PrintNumber(6, 13, 0, w->anim.frames ? AnimGetGfxIndex(&w->anim) : 0);
    if (d) PrintString(0, 14, 0, d->aclName);
    static const char* const kLabels[] = {"anime", "pic", "frame", "chara", "maxChr"};
    s32 chara = w->gfx ? s32(GetSpriteTileBytes(w->gfx) / 32) : 0;
    // Keeps the largest tile count seen since Step last set it to 0, so it covers one animation.
    if (chara > w->maxTiles) w->maxTiles = s16(chara);
    const s32 values[] = {w->animId, w->anim.frame, w->anim.timer, chara, w->maxTiles};
    for (u8 i = 0; i < 5; i++) {
        PrintString(0, u8(15 + i), 0, kLabels[i]);
        PrintNumber(7, u8(15 + i), 0, values[i]);
    }
}

static void mode_chkobj_1() {
    ChkObjWork* w = gChkObjWork;
    if (!w) return;
    if (GetKeysPressed() & B_BUTTON) {
        ModeRequest(&gModeDebug, 0);
        return;
    }
    HandleKeys(w);
    // The three channels follow the angle at full, half and quarter speed, so their mix keeps
    // shifting.
    SetBackdropColor(Channel(w->angle), Channel(w->angle / 2u), Channel(w->angle / 4u));
    // Runs before PrintState, so the printed frame and timer belong to the sprite drawn below.
    // While paused, each A repeat gives one update.
    if (w->anim.frames && (!w->paused || (GetKeysRepeat() & A_BUTTON))) w->gfx = AnimUpdate(&w->anim);
    TaskPoolUpdate(&w->pool);
    TaskPoolDraw(&w->pool);
    PrintState(w);
    PrintCategory(w);
    DebugTextDraw(CHKOBJ_TEXT_BG);
    // The category name is printed again every frame, so the text is cleared once drawn.
    DebugTextClear();
    if (w->gfx && w->tiles)
        DrawSprite(CHKOBJ_SPRITE_X, s16(w->y + CHKOBJ_SPRITE_Y), w->gfx, w->tiles, w->palette, nullptr, 0, 0);
}

static void mode_chkobj_2() {
    ChkObjWork* w = gChkObjWork;
    DebugTextDestroy();
    if (!w) return;
    ReleaseDef(w);
    if (w->tiles) ReleaseAllocatedObjTiles(w->tiles);
    TaskPoolDestroy(&w->pool);
    EwramFree(w);
    gChkObjWork = nullptr;
}

const Mode gModeChkobj = {"mode_chkobj", mode_chkobj_0, mode_chkobj_1, mode_chkobj_2};
