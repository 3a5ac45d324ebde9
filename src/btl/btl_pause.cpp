// The pause overlay: Start stops the battle frame, holds the screen fade,
// halves the music and slides the two halves of the pause banner together.
#include "btl/btl_hud_tasks.h"
#include "btl/btl_work.h"
#include "card/btl_art.h"
#include "engine_math.h"
#include "fade.h"
#include "gba/io_reg.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/wideview.h"
#include "sprite.h"

// The task waits for Start during the whole battle and flips the shared paused state; its own
// record holds only the banner's position and art. Init blocks pausing until the fight is set up,
// update handles the key and moves both halves, draw shows them, and release gives back the art.
// Whatever pausing changes outside the task, unpausing has to restore.
#define PAUSE_TILE_BYTES 384
#define PAUSE_STEPS 14
#define PAUSE_LEFT_START (-64 << 8)
#define PAUSE_RIGHT_START (304 << 8)
#define PAUSE_Y (80 << 8)
#define PAUSE_CENTER_X (120 << 8)
#define PAUSE_VOLUME 128
#define FULL_VOLUME 256
#define ALL_TRACKS 0xFFFF
#define LANGUAGE_ITALIAN 3

static void SetMusicVolume(u16 volume) {
    // Entries without player information are skipped.
    for (u16 i = 0; i < gNumMusicPlayers; i++)
        if (MusicPlayerInfo* mp = gMPlayTable[i].info) m4aMPlayVolumeControl(mp, ALL_TRACKS, volume);
}

static void task_btl_pause_0(void* work, const void*) {
    BtlPauseWork* w = static_cast<BtlPauseWork*>(work);
    *w = {};
    // One banner for English, French and German, another for Italian and Spanish.
    u32 set = gLanguage >= LANGUAGE_ITALIAN && gLanguage < BTL_LANGUAGE_FALLBACK ? 1 : 0;
    w->tiles = LoadObjTiles(BtlAssetWord(ASSET_BTL_PAUSE_TILES_BY_LANGUAGE, set), PAUSE_TILE_BYTES);
    w->palette = LoadObjPalette(BtlAsset(ASSET_BSTATES_PALETTE), 32);
    w->gfx = BtlAssetFrame(ASSET_BTL_PAUSE_FRAMES, 0);
    w->gfx2 = BtlAssetFrame(ASSET_BTL_PAUSE_FRAMES, 1);
    // SetUpFight clears this flag again, so Start has no effect during the intro.
    gBtlWork->flags |= BTL_FLAG_PAUSE_DISABLED;
}

static void Pause(BtlPauseWork* w) {
    FadeSetPaused(1);
    // Positions and step count are reset at each pause, so the banner slides in from outside
    // again.
    w->x = PAUSE_LEFT_START;
    w->x2 = PAUSE_RIGHT_START;
    w->y = w->y2 = PAUSE_Y;
    w->steps = PAUSE_STEPS;
    w->visible = 1;
    SetMusicVolume(PAUSE_VOLUME);
}

static void Unpause(BtlPauseWork* w) {
    SetMusicVolume(FULL_VOLUME);
    w->visible = 0;
    FadeSetPaused(0);
}

static u8 task_btl_pause_1(void* work, Task*) {
    BtlPauseWork* w = static_cast<BtlPauseWork*>(work);
    BtlWork* b = gBtlWork;
    // The same test guards both directions, so a pause can be neither started nor ended while the
    // flag is set.
    if ((GetKeysPressed() & START_BUTTON) && !(b->flags & BTL_FLAG_PAUSE_DISABLED)) {
        b->paused = !b->paused;
        if (b->paused)
            Pause(w);
        else
            Unpause(w);
    }
    if (b->paused) {
        ApproachValue(&w->x, PAUSE_CENTER_X, w->steps);
        ApproachValue(&w->x2, PAUSE_CENTER_X, w->steps);
        // The count runs from 14 down to 1 and stays there, so ApproachValue is never given zero
        // steps.
        if (w->steps > 1) w->steps--;
    }
    return 1;
}

static void task_btl_pause_2(void* work) {
    const BtlPauseWork* w = static_cast<BtlPauseWork*>(work);
    if (!w->visible) return;
    PortHudBeginAt(w->x >> 8, w->y >> 8);
    DrawSprite(s16(w->x >> 8), s16(w->y >> 8), w->gfx, w->tiles, w->palette, nullptr, SPRITE_FLAG_NO_MOSAIC, 0);
    PortHudEnd();
    PortHudBeginAt(w->x2 >> 8, w->y2 >> 8);
    DrawSprite(s16(w->x2 >> 8), s16(w->y2 >> 8), w->gfx2, w->tiles, w->palette, nullptr, SPRITE_FLAG_NO_MOSAIC, 0);
    PortHudEnd();
}

static void task_btl_pause_3(void* work) {
    BtlPauseWork* w = static_cast<BtlPauseWork*>(work);
    // If the task ends during a pause, the fade would otherwise stay held.
    FadeSetPaused(0);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

const TaskDesc gTaskDescBtlPause = {"task_btl_pause", task_btl_pause_0, task_btl_pause_1,
                                    task_btl_pause_2, task_btl_pause_3, sizeof(BtlPauseWork)};
