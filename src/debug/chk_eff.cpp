// The effect viewer: one background effect animation on the affine layer over
// a scrolling checker backdrop, with its number, scale, blend and frame.
#include "asset_addresses.h"
#include "bg.h"
#include "debug/chk_viewers.h"
#include "debug/print_layer.h"
#include "fade.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "key.h"
#include "main.h"
#include "menu/menu_trace.h"
#include "mode_table.h"
#include "port/port.h"

// Plays one entry of the effect table on layer 2 over a tiled backdrop on layer 1, with its
// settings printed as text. The init handler allocates the work, sets up both layers and starts
// effect 0. Each frame then reads the pad, prints the state, applies scale and blend, and only
// after that advances the animation and the backdrop. The handlers share gChkEffWork, which is
// null after a failed allocation, so the other two test it.
#define CHKEFF_BACKDROP_TILE_BYTES 2048
#define CHKEFF_BACKDROP_MAP_BYTES 2048
#define CHKEFF_LABEL_COLUMN 6
#define CHKEFF_FIRST_LABEL_ROW 14
#define CHKEFF_BACKDROP_PALETTE_BANK 4

ChkEffWork* gChkEffWork;

// Gives null unless all `size` bytes lie in the cartridge, so a missing asset just leaves its part
// of the backdrop unloaded.
static const void* Asset(AssetId id, u32 size) {
    u32 a = AssetAddr(id);
    return IsRomAddress(a, size) ? GBA_PTR(const void, a) : nullptr;
}

// Clears the pause too, so a newly chosen or restarted effect runs at once. A null table entry
// starts nothing.
static void StartEffect(ChkEffWork* w) {
    w->paused = 0;
    const BgAnimationDef* def = gChkEffBgAnimations[w->effectIndex];
    MenuTrace("chkeff effect %d", int(w->effectIndex));
    if (def) BgAnimStart(def, 120, 80);
}

static void mode_chkeff_0(s32 arg) {
    PortLog("mode: mode_chkeff arg %d", int(arg));
    ChkEffWork* w = static_cast<ChkEffWork*>(EwramAlloc(sizeof(ChkEffWork)));
    gChkEffWork = w;
    if (!w) {
        PortLog("chkeff: no memory for the viewer; back to the menu");
        ModeRequest(&gModeDebug, 0);
        return;
    }
    SetBgMode1();
    // Banks 0-3 are the print layer's.
    SetupBg(1, 1, 29, CHKEFF_BACKDROP_PALETTE_BANK);
    SetBgPriority(1, 2);
    if (const void* t = Asset(ASSET_CHKEFF_BACKDROP_TILES, CHKEFF_BACKDROP_TILE_BYTES))
        LoadBgTiles(1, t, CHKEFF_BACKDROP_TILE_BYTES);
    if (const void* m = Asset(ASSET_CHKEFF_BACKDROP_MAP, CHKEFF_BACKDROP_MAP_BYTES))
        LoadBgMap(1, m, CHKEFF_BACKDROP_MAP_BYTES);
    if (const void* p = Asset(ASSET_CHKEFF_BACKDROP_PALETTE, 32)) LoadBgPalette(1, p, 32);
    SetBgPriority(2, 0);
    SetBgBlend(2, 16, 16);
    // Palette slots 8-15 stay out of fades while the viewer runs; mode_chkeff_2 must give back the
    // same range.
    for (u32 slot = 8; slot < 16; slot++) FadeSetPaletteExcluded(slot, 1);
    BgAnimInit(2, 0x8000, 128);
    TaskPoolInit(&w->pool, 1);
    TaskCreate(&w->pool, &gTaskDescPrint, nullptr);
    w->effectIndex = 0;
    w->scale = CHKEFF_SCALE_START;
    w->rotation = 0;
    w->alphaA = w->alphaB = CHKEFF_ALPHA_MAX;
    w->scrollX = w->scrollY = 0;
    StartEffect(w);
}

static void HandleKeys(ChkEffWork* w) {
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed(), held = GetKeysHeld();
    if (trg & START_BUTTON) w->paused ^= 1;
    if (rep & (DPAD_LEFT | DPAD_RIGHT)) {
        // Wraps at both ends: 82 + 1 = 83 becomes 0, and 0 - 1 becomes 82. Right wins if both
        // directions are down.
        w->effectIndex = s16(w->effectIndex + (rep & DPAD_RIGHT ? 1 : -1));
        if (w->effectIndex >= CHKEFF_EFFECT_COUNT) w->effectIndex = 0;
        if (w->effectIndex < 0) w->effectIndex = CHKEFF_EFFECT_COUNT - 1;
        StartEffect(w);
    }
    // May leave the range here and is clamped below, before anything uses it. In 8.8, 256 is 1.0
    // and a step of 8 is 1/32. Going down, 16 - 8 = 8 is raised to 10, so the next step up gives
    // 18.
    if (rep & DPAD_UP) w->scale += CHKEFF_SCALE_STEP;
    if (rep & DPAD_DOWN) w->scale -= CHKEFF_SCALE_STEP;
    if (trg & SELECT_BUTTON) {
        w->scale = CHKEFF_SCALE_START;
        w->rotation = 0;
    }
    // Modulo 17 keeps the value in 0-16: after 16 comes 0.
    if (rep & L_BUTTON) w->alphaA = u16((w->alphaA + 1) % (CHKEFF_ALPHA_MAX + 1));
    if (rep & R_BUTTON) w->alphaB = u16((w->alphaB + 1) % (CHKEFF_ALPHA_MAX + 1));
    if (w->scale < CHKEFF_SCALE_MIN) w->scale = CHKEFF_SCALE_MIN;
    if (w->scale > CHKEFF_SCALE_MAX) w->scale = CHKEFF_SCALE_MAX;
    if (BgAnimIsStopped() && (held & A_BUTTON)) StartEffect(w);
}

static void PrintState(const ChkEffWork* w) {
    PrintString(0, 0, 0, w->paused ? "PAUSE" : "     ");
    u16 frame = 0, timer = 0;
    BgAnimGetFrameState(&frame, &timer);
    static const char* const kLabels[] = {"alp A", "alp B", "scale", "num", "pic", "frame"};
    const s32 values[] = {w->alphaA, w->alphaB, w->scale, w->effectIndex, frame, timer};
    for (u32 i = 0; i < 6; i++) {
        u8 row = u8(CHKEFF_FIRST_LABEL_ROW + i);
        // Twelve blanks clear the row first; otherwise going from 2560 to 256 would leave the last
        // digit standing.
        PrintString(0, row, 0, "            ");
        PrintString(0, row, 0, kLabels[i]);
        PrintNumber(CHKEFF_LABEL_COLUMN, row, 0, values[i]);
    }
}

static void mode_chkeff_1() {
    ChkEffWork* w = gChkEffWork;
    if (!w) return;
    if (GetKeysPressed() & B_BUTTON) {
        ModeRequest(&gModeDebug, 0);
        return;
    }
    HandleKeys(w);
    TaskPoolUpdate(&w->pool);
    TaskPoolDraw(&w->pool);
    PrintState(w);
    BgAnimSetTransform(w->rotation, u32(w->scale), u32(w->scale));
    SetBlendAlpha(w->alphaB, w->alphaA);
    // While paused, each A repeat advances the animation by one update.
    if (!w->paused || (GetKeysRepeat() & A_BUTTON)) BgAnimUpdate();
    // Moves one pixel every fourth frame. The unsigned wrap from 0 to 65535 does not show, because
    // the map repeats every 256 pixels.
    if ((gFrameCounter & 3) == 0) w->scrollY--;
    SetBgScroll(1, w->scrollX, w->scrollY);
}

static void mode_chkeff_2() {
    ChkEffWork* w = gChkEffWork;
    // Comes before the null check, so it also runs when the allocation failed.
    for (u32 slot = 8; slot < 16; slot++) FadeSetPaletteExcluded(slot, 0);
    BgAnimStop();
    if (!w) return;
    // The pool lies inside the work block, so it has to be destroyed before the block is freed.
    TaskPoolDestroy(&w->pool);
    EwramFree(w);
    gChkEffWork = nullptr;
}

const Mode gModeChkeff = {"mode_chkeff", mode_chkeff_0, mode_chkeff_1, mode_chkeff_2};
