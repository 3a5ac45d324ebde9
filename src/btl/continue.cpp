/*
 * Runs the continue screen as a mode that owns one task, for Keldan or Dorran by the game flags.
 * The task's start function loads the graphics and begins a white fade-in; its update then steps a
 * state machine from fade-in through choosing and fade-out to done. The mode updates and draws the
 * task pool, then reads the task's work through GetContinueWork and leaves only in the done state,
 * so the black fade has ended before the mode changes. The cursor chosen in the task is the one
 * value that decides between the field and a soft reset.
 */
#include "btl/continue.h"

#include "bg.h"
#include "bg_anim.h"
#include "btl_effect_defs.h"
#include "card/btl_art.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "msg/engine_calls.h"
#include "port/port.h"
#include "sprite.h"

#define CONTINUE_POOL_SIZE 2
#define CONTINUE_MENU_TILE_BYTES 4096
#define CONTINUE_MAP_BYTES 2048
#define CONTINUE_MENU_PALETTE_BYTES 64
#define CONTINUE_SPRITE_TILE_BYTES 1024
#define CONTINUE_FIGURE_TILE_BYTES 2560
#define CONTINUE_CURSOR_Y_CONTINUE (64 << 8)
#define CONTINUE_CURSOR_Y_QUIT (86 << 8)
#define CONTINUE_BLEND 0x0B54
// The low byte is the part that moves: 0x1000 to 0x1010 is 16 steps of one per frame. The leave
// value 0x1002 is two steps above the start, so the cursor is gone two frames into the fade-out.
#define CONTINUE_ALPHA_START 0x1000
#define CONTINUE_ALPHA_FULL 0x1010
#define CONTINUE_ALPHA_LEAVE 0x1002
#define CONTINUE_SOUND_MOVE 101
#define CONTINUE_SOUND_CHOOSE 102
#define CONTINUE_FIGURE_X 120
#define CONTINUE_FIGURE_Y 120
#define CONTINUE_DEPTH 100
#define CONTINUE_FADE_SLOTS 5

// Cursor x by language: English, French, German, Italian, Spanish and two more.
static constexpr s16 kContinueCursorX[7] = {188, 188, 192, 192, 188, 188, 188};
// Indexed by cursor, so the order must match ContinueCursor: 0 continue, 1 quit.
static constexpr s32 sContinueCursorY[2] = {CONTINUE_CURSOR_Y_CONTINUE, CONTINUE_CURSOR_Y_QUIT};

static TaskPool sContinuePool;
// Points into sContinuePool, so it must be cleared whenever the pool is destroyed.
static GbaPtr<Task> sContinueTask;

void LoadContinueCursorPalette(s32 cursor) {
    // The asset holds two 64-byte palette sets back to back; any nonzero cursor picks the second,
    // which is how the highlighted entry changes without new tiles.
    const u8* palettes = static_cast<const u8*>(BtlAsset(ASSET_CONTINUE_MENU_PALETTES));
    LoadBgPalette(0, palettes + (cursor ? CONTINUE_MENU_PALETTE_BYTES : 0), CONTINUE_MENU_PALETTE_BYTES);
}

ContinueWork* GetContinueWork() {
    Task* t = sContinueTask;
    // The active check keeps a task that has ended from handing out its work.
    return t && IsTaskActive(t) ? static_cast<ContinueWork*>(t->work.get()) : nullptr;
}

// ---- The task ----------------------------------------------------------------------------

static void ClearMenuLayers() {
    const void* blank = BtlAsset(ASSET_DEFAULT_BG_MAP);
    LoadBgMap(0, blank, CONTINUE_MAP_BYTES);
    LoadBgMap(2, blank, CONTINUE_MAP_BYTES);
    DisableBg(0);
    DisableBg(2);
}

static void ContinueInit(ContinueWork* w, AssetId figureTiles, AssetId figurePalette, AssetId figureAnims,
                         AssetId figureFrames) {
    *w = {};
    SetBgMode1();
    gBackdropColor = 0;
    SetupBg(0, 0, 31, 0);
    LoadBgTiles(0, BtlAssetByLanguage(ASSET_CONTINUE_MENU_TILES_BY_LANGUAGE), CONTINUE_MENU_TILE_BYTES);
    LoadBgMap(0, BtlAsset(ASSET_CONTINUE_BG_MAP), CONTINUE_MAP_BYTES);
    SetupBg(2, 2, 28, 10);
    BgAnimInit(2, 0x4000, 128);
    BgAnimStart(&gBgAnimDefCharaDefeatEnd, 120, 46);
    BgAnimSetLoopStartFrame(0);
    SetBgPriority(2, 0);
    SetBgPriority(0, 1);
    SetBgPriority(1, 2);

    w->tiles3 = LoadObjTiles(BtlAsset(ASSET_CONTINUE_LINE_TILES), CONTINUE_SPRITE_TILE_BYTES);
    w->palette3 = LoadObjPalette(BtlAsset(ASSET_CONTINUE_LINE_PALETTE), 32);
    w->tiles = LoadObjTiles(BtlAsset(ASSET_CONTINUE_CURSOR_TILES), CONTINUE_SPRITE_TILE_BYTES);
    w->palette = LoadObjPalette(BtlAsset(ASSET_CONTINUE_CURSOR_PALETTE), 32);
    BtlAnimInit(&w->anim, ASSET_CONTINUE_CURSOR_ANIMS, ASSET_CONTINUE_CURSOR_FRAMES);
    AnimStart(&w->anim, 0, ANIM_FLAG_LOOP);
    w->tiles2 = AllocObjTiles(CONTINUE_FIGURE_TILE_BYTES, BtlAsset(figureTiles));
    w->palette2 = LoadObjPalette(BtlAsset(figurePalette), 32);
    BtlAnimInit(&w->anim2, figureAnims, figureFrames);
    AnimStart(&w->anim2, 0, ANIM_FLAG_LOOP);

    w->cursor = CONTINUE_CURSOR_CONTINUE;
    LoadContinueCursorPalette(w->cursor);
    // Stored as 24.8 fixed point, so 188 becomes 48128. A language outside the table falls back to
    // entry 0 instead of reading past its end.
    w->x = s32(kContinueCursorX[gLanguage < 7 ? gLanguage : 0]) << 8;
    w->y = CONTINUE_CURSOR_Y_CONTINUE;
    w->blendAlpha = CONTINUE_ALPHA_START;
    FadeStartIn(FADE_MODE_WHITE, 24);
    // Lets the cursor's palette and the four sprite palettes after it take part in the fade.
    // Sprite palettes follow the 16 background ones, hence the 16, and the loop stops at the last
    // fade slot when the cursor's palette lies near the end.
    if (ObjPalette* p = w->palette)
        for (u32 i = 0; i < CONTINUE_FADE_SLOTS && 16 + p->index + i < FADE_SLOT_COUNT; i++)
            FadeSetPaletteExcluded(16 + p->index + i, 0);
    w->state = CONTINUE_STATE_FADE_IN;
}

static void ContinueKeldan_0(void* work, const void*) {
    ContinueInit(static_cast<ContinueWork*>(work), ASSET_CONTINUE_KELDAN_TILES, ASSET_KELDAN_PALETTE,
                 ASSET_CONTINUE_KELDAN_ANIMS, ASSET_CONTINUE_KELDAN_FRAMES);
}

static void ContinueDorran_0(void* work, const void*) {
    ContinueInit(static_cast<ContinueWork*>(work), ASSET_CONTINUE_DORRAN_TILES, ASSET_DORRAN_PALETTE,
                 ASSET_CONTINUE_DORRAN_ANIMS, ASSET_CONTINUE_DORRAN_FRAMES);
}

static void Choose(ContinueWork* w) {
    // Climbs one step per frame and holds at the full value, so the cursor fades in over 16
    // frames.
    if (w->blendAlpha < CONTINUE_ALPHA_FULL) w->blendAlpha++;
    u16 pressed = GetKeysPressed();
    // The cursor test keeps the move sound quiet at either end of the list; the choice does not
    // wrap round.
    if ((pressed & DPAD_UP) && w->cursor == CONTINUE_CURSOR_QUIT) {
        w->cursor = CONTINUE_CURSOR_CONTINUE;
        m4aSongNumStart(CONTINUE_SOUND_MOVE);
    } else if ((pressed & DPAD_DOWN) && w->cursor == CONTINUE_CURSOR_CONTINUE) {
        w->cursor = CONTINUE_CURSOR_QUIT;
        m4aSongNumStart(CONTINUE_SOUND_MOVE);
    }
    // A is read held: the first frame of the choice with A down chooses.
    if (GetKeysHeld() & A_BUTTON) {
        FadeStartOut(FADE_MODE_BLACK, 96);
        m4aSongNumStart(CONTINUE_SOUND_CHOOSE);
        w->blendAlpha = CONTINUE_ALPHA_LEAVE;
        w->state = CONTINUE_STATE_FADE_OUT;
    }
}

static u8 Continue_1(void* work, Task*) {
    ContinueWork* w = static_cast<ContinueWork*>(work);
    BgAnimUpdate();
    w->gfx = AnimUpdate(&w->anim);
    w->gfx2 = AnimUpdate(&w->anim2);
    // Written every frame before the state runs, so a change that Choose makes to blendAlpha shows
    // on the next frame.
    gBldCnt = CONTINUE_BLEND;
    gBldAlpha = w->blendAlpha;
    switch (w->state) {
        case CONTINUE_STATE_FADE_IN:
            if (!FadeIsActive()) w->state = CONTINUE_STATE_CHOOSE;
            break;
        case CONTINUE_STATE_CHOOSE: Choose(w); break;
        case CONTINUE_STATE_FADE_OUT:
            if (w->blendAlpha > CONTINUE_ALPHA_START) w->blendAlpha--;
            if (!FadeIsActive()) {
                // The layers are blanked here, before the done state is seen, so nothing of the
                // menu remains while the next mode takes over.
                ClearMenuLayers();
                w->state = CONTINUE_STATE_DONE;
            }
            break;
        default: break;
    }
    LoadContinueCursorPalette(w->cursor);
    // Eases the cursor by an eighth of the remaining distance. From 64 to 86 px the gap is 5632,
    // so the first step is 704, or 2.75 px. The division truncates, so motion ends once the gap is
    // below 8 units.
    w->y += (sContinueCursorY[w->cursor ? 1 : 0] - w->y) / 8;
    return 1;
}

static void Continue_2(void* work) {
    ContinueWork* w = static_cast<ContinueWork*>(work);
    DrawSprite(s16(w->x >> 8), s16(w->y >> 8), w->gfx, w->tiles, w->palette, nullptr, SPRITE_FLAG_BLEND,
               CONTINUE_DEPTH);
    DrawSprite(CONTINUE_FIGURE_X, CONTINUE_FIGURE_Y, w->gfx2, w->tiles2, w->palette2, nullptr, 0, CONTINUE_DEPTH);
}

static void Continue_3(void* work) {
    ContinueWork* w = static_cast<ContinueWork*>(work);
    // Clears the layers again, because the pool can be destroyed before the fade-out has reached
    // its own clearing.
    ClearMenuLayers();
    ReleaseObjGfx(&w->tiles, &w->palette);
    ReleaseObjGfx(&w->tiles2, &w->palette2);
    ReleaseObjGfx(&w->tiles3, &w->palette3);
    gBldCnt = 0;
}

const TaskDesc gTaskDescContinueKeldan = {"ContinueKeldan", ContinueKeldan_0, Continue_1,
                                          Continue_2,       Continue_3,       sizeof(ContinueWork)};
const TaskDesc gTaskDescContinueDorran = {"ContinueDorran", ContinueDorran_0, Continue_1,
                                          Continue_2,       Continue_3,       sizeof(ContinueWork)};

// ---- The mode ----------------------------------------------------------------------------

static void Continue_0(s32 arg) {
    PortLog("mode: %s arg %d", gModeContinue.name, int(arg));
    TaskPoolInit(&sContinuePool, CONTINUE_POOL_SIZE);
    const TaskDesc* desc = (gGameState.flags & GAME_FLAG_DORRAN) ? &gTaskDescContinueDorran : &gTaskDescContinueKeldan;
    sContinueTask = TaskCreate(&sContinuePool, desc, nullptr);
    if (!sContinueTask) {
        // Without the screen the only sound way on is the field.
        PortLog("continue: could not create %s; back to the field", desc->name);
        RequestMapMode();
    }
}

static void ContinueModeUpdate() {
    TaskPoolUpdate(&sContinuePool);
    TaskPoolDraw(&sContinuePool);
    const ContinueWork* w = GetContinueWork();
    // A null work covers both a task that could not be created and one that has ended.
    if (!w || w->state != CONTINUE_STATE_DONE) return;
    if (w->cursor == CONTINUE_CURSOR_CONTINUE)
        RequestMapMode();
    else
        DoSoftReset();
}

// Shares its name with the task's draw function; the parameter list tells them apart, and the
// tables pick the overload by the pointer type they hold.
static void Continue_2() {
    TaskPoolDestroy(&sContinuePool);
    sContinueTask = nullptr;
}

const Mode gModeContinue = {"Continue", Continue_0, ContinueModeUpdate, Continue_2};
