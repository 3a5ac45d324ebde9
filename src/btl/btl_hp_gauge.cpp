// The HP gauges: the enemy gauge in the top right corner (layers of 560 HP,
// draining 5 HP a frame), the player's gauge in the top left corner (portrait,
// a frame that grows with max HP, a two-part bar above 280 HP and the low-HP
// alarm) and its mirrored twin for the versus opponent.
#include <cstring>

#include "btl/btl_hud.h"
#include "btl/btl_work.h"
#include "card/btl_hud_art.h"
#include "game_state.h"
#include "gba/divide.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/hd_hud.h"
#include "port/wideview.h"

// ---- Enemy gauge ---------------------------------------------------------------------

#define HPENM_X 236
#define HPENM_Y 2
#define HPENM_FILL_X 217
#define HPENM_FILL_Y 6
#define HPENM_CAP_FRAME 13

// Frames by language group: English and French, German, Italian, Spanish.
static constexpr u8 kHpenmLayerFrames[4][3] = {{10, 11, 12}, {38, 39, 40}, {29, 30, 31}, {20, 21, 22}};
// Rows are language groups and columns gauge sizes 0 to 7; the two smallest sizes share a frame,
// as do the two largest.
static constexpr u8 kHpenmGreenFrames[4][8] = {{1, 1, 2, 3, 4, 5, 6, 6},
                                               {32, 32, 33, 34, 35, 36, 37, 37},
                                               {23, 23, 24, 25, 26, 27, 28, 28},
                                               {14, 14, 15, 16, 17, 18, 19, 19}};
// Indexed by gauge layer: green, blue, yellow, red.
static constexpr u8 kHpenmFillFrames[4] = {0, 7, 8, 9};
// Fill factors of gauge sizes 0-5; larger gauges are 256 long.
static constexpr u8 kFillFactors[6] = {72, 72, 109, 146, 182, 219};

// Turns a language number into the row used by the two frame tables above, so the case results
// must match their row order.
static u32 LanguageGroup(u32 language) {
    switch (language) {
        case 0:
        case 1: return 0;
        case 3: return 2;
        case 4: return 3;
        default: return 1;  // German, and any language past the table
    }
}

// The upper layers have one frame per language whatever the gauge size, since they appear on
// gauges of the largest size. The green layer picks by size, clamped to the table.
u16 GetBtlHpenmFrame(u32 layer, s16 gaugeSize, u32 language) {
    u32 g = LanguageGroup(language);
    if (layer != BTL_HPENM_GAUGE_LAYER_GREEN) return kHpenmLayerFrames[g][(layer - 1) % 3];
    return kHpenmGreenFrames[g][gaugeSize < 0 ? 0 : gaugeSize > 7 ? 7 : gaugeSize];
}

// Shortens the fill to suit a smaller frame. A half-full gauge of size 2 gives 128 * 109 / 256 =
// 54, while sizes 6 and 7 keep the ratio as it is.
s32 GetBtlHpenmFillLength(s32 hpRatio, s16 gaugeSize) {
    if (gaugeSize >= 0 && gaugeSize < 6) return hpRatio * kFillFactors[gaugeSize] / 256;
    return hpRatio;
}

// Finds the smallest size whose 80 HP steps hold the maximum: 200 HP gives size 2, 560 gives 6,
// and anything above gives 7.
static s16 HpenmGaugeSize(s16 maxHp) {
    for (s16 size = 0; size < 7; size++)
        if (maxHp <= 80 * (size + 1)) return size;
    return 7;
}

void task_btl_hpenm_0(void* w, const void*) {
    BtlHpenmWork* g = static_cast<BtlHpenmWork*>(w);
    // Clearing leaves actor null, so the first body found counts as new and its HP is shown at
    // once instead of being counted up.
    memset(g, 0, sizeof *g);
    const void* tiles = HudAsset(ASSET_BTL_HPENM_TILES);
    g->tiles = AllocObjTiles(320, tiles);
    g->tiles2 = AllocObjTiles(128, tiles);
    g->tiles3 = AllocObjTiles(32, tiles);
    g->palette = LoadObjPalette(HudAsset(ASSET_BSTATES_PALETTE), 32);
    g->hpRatio = 256;
    g->gaugeLayer = BTL_HPENM_GAUGE_LAYER_GREEN;
}

// Picks whose HP to show: the other player's body in a HUM battle, otherwise actor2. It also sets
// visible, which the draw step relies on.
static BtlObj* HpenmBody(BtlHpenmWork* g) {
    BtlObj* body;
    if (gBtlWork->flags & BTL_FLAG_HUM_BATTLE) {
        body = gDorranBtlWork ? gDorranBtlWork->actor.get() : nullptr;
        g->visible = body != nullptr;
    } else {
        body = gBtlWork->actor2;
        g->visible = body != nullptr;
    }
    // A body with a parent stands in for it, so the gauge shows the parent's HP. This goes one
    // level up.
    if (body && body->parent) body = body->parent;
    return body;
}

u8 task_btl_hpenm_1(void* w, Task*) {
    BtlHpenmWork* g = static_cast<BtlHpenmWork*>(w);
    if (gBtlWork->phase == BTL_PHASE_END) return 0;
    BtlObj* body = HpenmBody(g);
    // With no body the record keeps its last values and the task lives on, hidden, until a body
    // appears.
    if (!body) return 1;
    // A change of body snaps the shown HP and picks the size from its maximum; afterwards the size
    // stays fixed for that body.
    if (body != g->actor.get()) {
        g->actor = body;
        g->displayHp = body->hp;
        g->gaugeSize = HpenmGaugeSize(body->maxHp);
    } else if (g->displayHp < body->hp) {
        // The step is cut at the real HP so that the bar cannot overshoot and swing back: from 8
        // toward 10 it lands on 10, not 13.
        g->displayHp = s16(g->displayHp + BTL_HPENM_DRAIN > body->hp ? body->hp : g->displayHp + BTL_HPENM_DRAIN);
    } else if (g->displayHp > body->hp) {
        g->displayHp = s16(g->displayHp - BTL_HPENM_DRAIN < body->hp ? body->hp : g->displayHp - BTL_HPENM_DRAIN);
    }
    const u32 d = u32(s32(g->displayHp));
    if (d <= BTL_HPENM_LAYER_HP) {
        g->gaugeLayer = BTL_HPENM_GAUGE_LAYER_GREEN;
        // Size 7 means more than 560 HP in all, so its bottom layer is measured against 560.
        // Smaller gauges use the body's own maximum: 50 of 200 HP gives 64.
        g->hpRatio = g->gaugeSize == 7 ? s32(d * 256 / BTL_HPENM_LAYER_HP) : DivS32(s32(d) * 256, body->maxHp);
    } else {
        // Above 560 HP the bar shows just the topmost layer. For 1400 HP that is layer 2, with
        // (1400 - 1120) * 256 / 560 = 128, half full. The four layers together hold 2240 HP.
        u32 layer = d <= 2 * BTL_HPENM_LAYER_HP ? 1 : d <= 3 * BTL_HPENM_LAYER_HP ? 2 : 3;
        g->gaugeLayer = layer;
        g->hpRatio = s32((d - layer * BTL_HPENM_LAYER_HP) * 256 / BTL_HPENM_LAYER_HP);
    }
    return 1;
}

void task_btl_hpenm_2(void* w) {
    BtlHpenmWork* g = static_cast<BtlHpenmWork*>(w);
    PortHudBegin(1, -1);
    const bool hdGauge = PortHdHudEnemy(g->visible, g->hpRatio, s32(g->gaugeLayer));
    // This global tags the sprites drawn next, so it is changed before each piece and cleared at
    // the end, or later sprites would carry the tag.
    gPortHdHudPart = hdGauge ? PORT_HUD_PART_ENEMY_FRAME : PORT_HUD_PART_NONE;
    if (g->visible) {
        const u16 frame = GetBtlHpenmFrame(g->gaugeLayer, g->gaugeSize, gLanguage);
        DrawSprite(HPENM_X, HPENM_Y, HudAssetFrame(ASSET_BTL_HPENM_FRAMES, frame), g->tiles, g->palette, nullptr, 0x410,
                   3);
        if (gPortHdHudPart) gPortHdHudPart = PORT_HUD_PART_ENEMY_CAP;
        DrawSprite(HPENM_X, HPENM_Y, HudAssetFrame(ASSET_BTL_HPENM_FRAMES, HPENM_CAP_FRAME), g->tiles3, g->palette,
                   nullptr, 0x410, 1);
        if (g->displayHp > 0) {
            // A full ratio of 256 stretches the fill to twice its natural width. The floor of 10
            // keeps a sliver in view while any HP is left; at zero the fill is skipped altogether.
            s32 sx = 2 * GetBtlHpenmFillLength(g->hpRatio, g->gaugeSize);
            if (sx < 10) sx = 10;
            ObjAffine* affine = AllocObjAffine(0, sx, 256, sx > 256);
            if (gPortHdHudPart) gPortHdHudPart = PORT_HUD_PART_ENEMY_FILL;
            DrawSprite(HPENM_FILL_X, HPENM_FILL_Y,
                       HudAssetFrame(ASSET_BTL_HPENM_FRAMES, kHpenmFillFrames[g->gaugeLayer & 3]), g->tiles2,
                       g->palette, affine, 0x410, 2);
        }
    }
    gPortHdHudPart = PORT_HUD_PART_NONE;
    PortHudEnd();
}

void task_btl_hpenm_3(void* w) {
    BtlHpenmWork* g = static_cast<BtlHpenmWork*>(w);
    ReleaseObjTiles(g->tiles3);
    ReleaseObjTiles(g->tiles2);
    ReleaseObjGfx(&g->tiles, &g->palette);
    g->tiles = g->tiles2 = g->tiles3 = nullptr;
    g->palette = nullptr;
}

const TaskDesc gTaskDescBtlHpenm = {"task_btl_hpenm", task_btl_hpenm_0, task_btl_hpenm_1,
                                    task_btl_hpenm_2, task_btl_hpenm_3, sizeof(BtlHpenmWork)};

// ---- Player and opponent gauges ------------------------------------------------------

// A portrait set in the cartridge: {tiles, graphics table, animation table,
// palette}; entry 0 the first character's, 1 the second's.
#define PORTRAIT_WORDS 4
// Frames 19 to 24 belong to extra bar sizes 0 to 5, and 25 to size 6.
#define HPPLY_EXTRA_FRAME_FIRST 19
#define HPPLY_EXTRA_FRAME_LAST 25
#define HPPLY_MAIN_BAR_FRAME 27
#define HPPLY_FILL_FRAME 0
#define HPPLY_EXTRA_FILL_FRAME 26
#define HPOTH_FILL_FRAME 28
#define HPOTH_EXTRA_FILL_FRAME 29

enum PortraitAnim : u16 { PORTRAIT_NORMAL = 0, PORTRAIT_HURT = 1, PORTRAIT_LOW_HP = 2 };

// Differs from the enemy factors in the first entry, where the smallest extra bar is half as long.
static constexpr u8 kExtraFillFactors[6] = {36, 72, 109, 146, 182, 219};

// The main bar of a two-part gauge has a fixed full length, so its ratio passes unchanged. A
// single bar shares the enemy gauge's factors, though its sizes step by 40 HP instead of 80.
s32 GetBtlHpplyFillLength(s32 hpRatio, u32 gaugeMode, s16 gaugeSize) {
    switch (gaugeMode) {
        case BTL_HPPLY_GAUGE_MODE_EXTRA_BAR:
            return gaugeSize >= 0 && gaugeSize < 6 ? hpRatio * kExtraFillFactors[gaugeSize] / 256 : hpRatio;
        case BTL_HPPLY_GAUGE_MODE_MAIN_BAR: return hpRatio;
        default: return GetBtlHpenmFillLength(hpRatio, gaugeSize);
    }
}

// Frame animation of a size class: healthy 1, 1, 3, 5, 7, 9, 11; low HP one more.
static u16 FrameAnim(const BtlHpplyWork* g, bool healthy) {
    // Odd numbers are healthy frames and the even one after each is its low-HP twin: size 3 gives
    // 5 or 6. Both two-part modes use the longest frame, 11 or 12.
    u16 a = g->gaugeMode != BTL_HPPLY_GAUGE_MODE_SINGLE ? 11 : g->gaugeSize <= 1 ? 1 : u16(2 * g->gaugeSize - 1);
    return healthy ? a : u16(a + 1);
}

// Builds either gauge. Size and starting mode come from the maximum HP here and the size is not
// worked out again, so a later change of maximum does not resize the gauge. ASSET_COUNT as the
// palette means the one in the portrait record.
static void GaugeInit(BtlHpplyWork* g, BtlObj* body, u32 portraitSet, AssetId portraitPalette) {
    memset(g, 0, sizeof *g);
    const void* set = HudAsset(ASSET_BTL_PORTRAIT_SETS);
    // A record is four 4-byte words, so set 1 starts at byte 16. If the asset is missing, the
    // record stays null instead of becoming a bad offset.
    const u8* rec = set ? static_cast<const u8*>(set) + 4 * PORTRAIT_WORDS * portraitSet : nullptr;
    const void* pal = portraitPalette == ASSET_COUNT ? HudTablePtr(rec, 3) : HudAsset(portraitPalette);
    g->palette = LoadObjPalette(pal, 32);
    g->tiles = AllocObjTiles(640, HudTablePtr(rec, 0));
    HudAnimInit(&g->anim, HudTablePtr(rec, 2), HudTablePtr(rec, 1), PORTRAIT_NORMAL, ANIM_FLAG_LOOP);
    g->gfx = AnimGetGfx(&g->anim);
    const void* tiles = HudAsset(ASSET_BTL_HPPLY_GAUGE_TILES);
    g->tiles2 = AllocObjTiles(640, tiles);
    g->tiles3 = AllocObjTiles(288, tiles);
    g->tiles4 = AllocObjTiles(128, tiles);
    g->palette2 = LoadObjPalette(HudAsset(ASSET_BSTATES_PALETTE), 32);
    const s16 maxHp = body ? body->maxHp : 0;
    u16 anim;
    if (maxHp <= BTL_HPPLY_MAIN_BAR_HP) {
        // Sizes step by 40 HP: up to 40 is 0, 41 to 80 is 1, and 280 gives 279 / 40 = 6.
        g->gaugeSize = maxHp <= 40 ? 0 : s16((maxHp - 1) / 40);
        g->gaugeMode = BTL_HPPLY_GAUGE_MODE_SINGLE;
        anim = FrameAnim(g, true);
    } else {
        // Starts on the extra bar whatever the current HP; the first GaugeUpdate moves to the main
        // bar if the HP is 280 or less.
        g->gaugeMode = BTL_HPPLY_GAUGE_MODE_EXTRA_BAR;
        anim = 11;
        // Counts the HP beyond 280 in steps of 40: a maximum of 281 to 320 is size 0, 520 is size
        // 5, and more is size 6.
        g->gaugeSize = maxHp > 520 ? 6 : s16((maxHp - BTL_HPPLY_MAIN_BAR_HP - 1) / 40);
        g->gfx3 = HudAssetFrame(ASSET_BTL_HPPLY_GAUGE_FRAMES,
                                g->gaugeSize < 6 ? HPPLY_EXTRA_FRAME_FIRST + g->gaugeSize : HPPLY_EXTRA_FRAME_LAST);
    }
    HudAnimInit(&g->anim2, HudAsset(ASSET_BTL_HPPLY_GAUGE_ANIMS), HudAsset(ASSET_BTL_HPPLY_GAUGE_FRAMES), anim,
                ANIM_FLAG_LOOP);
    g->gfx2 = AnimGetGfx(&g->anim2);
    g->unk = 1;
    g->hpRatio = 256;
    // Makes the first update take over the current HP instead of counting up from the cleared 0.
    g->firstUpdate = 1;
}

// One update of either gauge; `alarm` only for the player's.
static void GaugeUpdate(BtlHpplyWork* g, BtlObj* body, bool alarm) {
    // Uses the mode and ratio left by the previous update, so alarm, portrait and frame follow the
    // drained bar one update later. Low means under a quarter of the current bar; on a main bar 70
    // HP gives 64 and is still healthy, 69 is not.
    const bool healthy = g->gaugeMode == BTL_HPPLY_GAUGE_MODE_EXTRA_BAR || g->hpRatio >= 64;
    // A fresh loss restarts the 44-update hurt face, which takes precedence over the low-HP one.
    // prevHp starts at 0, so the first update cannot pass for a hit.
    if (body->hp < g->prevHp) {
        g->timer = BTL_HPPLY_HURT_FRAMES;
        AnimChange(&g->anim, PORTRAIT_HURT, ANIM_FLAG_LOOP);
    } else if (g->timer > 0) {
        AnimChange(&g->anim, PORTRAIT_HURT, ANIM_FLAG_LOOP);
        g->timer--;
    } else {
        AnimChange(&g->anim, healthy ? PORTRAIT_NORMAL : PORTRAIT_LOW_HP, ANIM_FLAG_LOOP);
    }
    if (g->firstUpdate) {
        g->displayHp = body->hp;
        g->firstUpdate = 0;
    } else if (g->displayHp < body->hp) {
        g->displayHp = s16(g->displayHp + BTL_HPPLY_DRAIN > body->hp ? body->hp : g->displayHp + BTL_HPPLY_DRAIN);
    } else if (g->displayHp > body->hp) {
        g->displayHp = s16(g->displayHp - BTL_HPPLY_DRAIN < body->hp ? body->hp : g->displayHp - BTL_HPPLY_DRAIN);
    }
    const s32 d = g->displayHp, m = body->maxHp, main = BTL_HPPLY_MAIN_BAR_HP;
    switch (g->gaugeMode) {
        case BTL_HPPLY_GAUGE_MODE_SINGLE: g->hpRatio = DivS32(d * 256, m); break;
        // The two modes hand over at 280 HP in both directions: 281 goes to the extra bar, 280
        // back to the main bar. With a maximum of 400, 340 HP gives 60 * 256 / 120 = 128 on the
        // extra bar. A SINGLE gauge stays in its mode.
        case BTL_HPPLY_GAUGE_MODE_MAIN_BAR:
            if (d >= main + 1) {
                g->gaugeMode = BTL_HPPLY_GAUGE_MODE_EXTRA_BAR;
                g->hpRatio = DivS32((d - main) * 256, m - main);
            } else {
                g->hpRatio = d * 256 / main;
            }
            break;
        default:
            if (d > main) {
                g->hpRatio = DivS32((d - main) * 256, m - main);
            } else {
                g->gaugeMode = BTL_HPPLY_GAUGE_MODE_MAIN_BAR;
                g->hpRatio = d * 256 / main;
            }
            break;
    }
    if (healthy) {
        // alarmPlaying makes the song start or stop once per change instead of on each update.
        if (alarm && g->alarmPlaying) {
            m4aSongNumStop(BTL_SONG_LOW_HP_ALARM);
            g->alarmPlaying = 0;
        }
    } else if (alarm && !g->alarmPlaying) {
        m4aSongNumStart(BTL_SONG_LOW_HP_ALARM);
        g->alarmPlaying = 1;
    }
    AnimChange(&g->anim2, FrameAnim(g, healthy), ANIM_FLAG_LOOP);
    g->gfx = AnimUpdate(&g->anim);
    g->gfx2 = AnimUpdate(&g->anim2);
    // Stored last, because the hurt test above needs the HP of the previous update.
    g->prevHp = body->hp;
}

static void GaugeRelease(BtlHpplyWork* g) {
    ReleaseObjTiles(g->tiles);
    ReleaseObjTiles(g->tiles2);
    ReleaseObjTiles(g->tiles3);
    ReleaseObjGfx(&g->tiles4, &g->palette);
    ReleaseObjPalette(g->palette2);
    g->tiles = g->tiles2 = g->tiles3 = g->tiles4 = nullptr;
    g->palette = g->palette2 = nullptr;
}

void task_btl_hpply_0(void* w, const void*) {
    const bool dorran = (gGameState.flags & GAME_FLAG_DORRAN) != 0;
    // The story flag picks the second portrait set, and ASSET_COUNT takes the palette from that
    // set.
    GaugeInit(static_cast<BtlHpplyWork*>(w), gBtlWork->actor, dorran ? 1 : 0, ASSET_COUNT);
}

u8 task_btl_hpply_1(void* w, Task*) {
    BtlObj* body = gBtlWork->actor;
    // GaugeUpdate reads the body without a check, so a missing one must return here first.
    if (!body || (gBtlWork->flags & BTL_FLAG_FIELD_HIDDEN)) return 0;
    GaugeUpdate(static_cast<BtlHpplyWork*>(w), body, true);
    return 1;
}

// Draws the fill of either gauge with tiles4; the caller picks position and art to match the mode.
// It keeps the enemy gauge's minimum scale of 10.
static void DrawFill(BtlHpplyWork* g, s16 x, s16 y, u16 frame, u16 flags) {
    s32 sx = 2 * GetBtlHpplyFillLength(g->hpRatio, g->gaugeMode, g->gaugeSize);
    if (sx < 10) sx = 10;
    ObjAffine* affine = AllocObjAffine(0, sx, 256, sx > 256);
    DrawSprite(x, y, HudAssetFrame(ASSET_BTL_HPPLY_GAUGE_FRAMES, frame), g->tiles4, g->palette2, affine, flags, 2);
}

void task_btl_hpply_2(void* w) {
    BtlHpplyWork* g = static_cast<BtlHpplyWork*>(w);
    PortHudBegin(-1, -1);
    DrawSprite(4, 2, g->gfx, g->tiles, g->palette, nullptr, 0x410, 1);
    gPortHdHudPart = PortHdHudPlayerFrameReady() ? PORT_HUD_PART_PLAYER_FRAME : PORT_HUD_PART_NONE;
    switch (g->gaugeMode) {
        case BTL_HPPLY_GAUGE_MODE_SINGLE: DrawSprite(4, 2, g->gfx2, g->tiles2, g->palette2, nullptr, 0x410, 4); break;
        case BTL_HPPLY_GAUGE_MODE_MAIN_BAR:
            DrawSprite(4, 2, g->gfx2, g->tiles2, g->palette2, nullptr, 0x410, 4);
            DrawSprite(4, 2, g->gfx3, g->tiles3, g->palette2, nullptr, 0x410, 5);
            break;
        // While the extra bar is in use, the main bar is a still picture and the animated gfx2 is
        // not drawn. The extra frame gets order value 3 here, against 5 once the main bar is
        // draining.
        default:
            DrawSprite(4, 2, HudAssetFrame(ASSET_BTL_HPPLY_GAUGE_FRAMES, HPPLY_MAIN_BAR_FRAME), g->tiles2, g->palette2,
                       nullptr, 0x410, 4);
            DrawSprite(4, 2, g->gfx3, g->tiles3, g->palette2, nullptr, 0x410, 3);
            break;
    }
    gPortHdHudPart = PORT_HUD_PART_NONE;
    if (g->displayHp > 0) {
        const BtlObj* body = gBtlWork->actor;
        // Called here just for its answer on whether to tag the fill. A missing body gets the same
        // tag as full HP.
        if (PortHdHudEnemy(1, 0, 0))
            gPortHdHudPart = body && g->displayHp < body->maxHp ? PORT_HUD_PART_PLAYER_FILL
                                                                : PORT_HUD_PART_PLAYER_FILL_FULL;
        if (g->gaugeMode == BTL_HPPLY_GAUGE_MODE_EXTRA_BAR)
            DrawFill(g, 31, 9, HPPLY_EXTRA_FILL_FRAME, 0x410);
        else
            DrawFill(g, 31, 6, HPPLY_FILL_FRAME, 0x410);
        gPortHdHudPart = PORT_HUD_PART_NONE;
    }
    PortHudEnd();
}

void task_btl_hpply_3(void* w) {
    BtlHpplyWork* g = static_cast<BtlHpplyWork*>(w);
    // Stopped here because no further update will run to silence it.
    m4aSongNumStop(BTL_SONG_LOW_HP_ALARM);
    g->alarmPlaying = 0;
    GaugeRelease(g);
}

const TaskDesc gTaskDescBtlHpply = {"task_btl_hpply", task_btl_hpply_0, task_btl_hpply_1,
                                    task_btl_hpply_2, task_btl_hpply_3, sizeof(BtlHpplyWork)};

void task_btl_hpoth_0(void* w, const void*) {
    // The opponent uses portrait set 0 with a palette of its own. Without a body the maximum
    // counts as 0, which gives the smallest single gauge.
    GaugeInit(static_cast<BtlHpothWork*>(w), gDorranBtlWork ? gDorranBtlWork->actor.get() : nullptr, 0,
              ASSET_BTL_HPOTH_PALETTE);
}

u8 task_btl_hpoth_1(void* w, Task*) {
    BtlObj* body = gDorranBtlWork ? gDorranBtlWork->actor.get() : nullptr;
    // The HP comes from the opponent's battle record, but the hidden flag from the local one.
    if (!body || (gBtlWork->flags & BTL_FLAG_FIELD_HIDDEN)) return 0;
    GaugeUpdate(static_cast<BtlHpothWork*>(w), body, false);
    return 1;
}

// Mirrors the player's layout from x 236. Portrait and frames use flags 0x411, while the stretched
// fills keep 0x410 and have art of their own, frames 28 and 29.
void task_btl_hpoth_2(void* w) {
    BtlHpothWork* g = static_cast<BtlHpothWork*>(w);
    DrawSprite(236, 2, g->gfx, g->tiles, g->palette, nullptr, 0x411, 1);
    switch (g->gaugeMode) {
        case BTL_HPOTH_GAUGE_MODE_SINGLE: DrawSprite(236, 2, g->gfx2, g->tiles2, g->palette2, nullptr, 0x411, 4); break;
        case BTL_HPOTH_GAUGE_MODE_MAIN_BAR:
            DrawSprite(236, 2, g->gfx2, g->tiles2, g->palette2, nullptr, 0x411, 4);
            DrawSprite(236, 2, g->gfx3, g->tiles3, g->palette2, nullptr, 0x411, 5);
            break;
        default:
            DrawSprite(236, 2, HudAssetFrame(ASSET_BTL_HPPLY_GAUGE_FRAMES, HPPLY_MAIN_BAR_FRAME), g->tiles2,
                       g->palette2, nullptr, 0x411, 4);
            DrawSprite(236, 2, g->gfx3, g->tiles3, g->palette2, nullptr, 0x411, 3);
            break;
    }
    if (g->displayHp > 0) {
        if (g->gaugeMode == BTL_HPOTH_GAUGE_MODE_EXTRA_BAR)
            DrawFill(g, 209, 9, HPOTH_EXTRA_FILL_FRAME, 0x410);
        else
            DrawFill(g, 209, 6, HPOTH_FILL_FRAME, 0x410);
    }
}

// No song to stop here, since this gauge updates with the alarm off.
void task_btl_hpoth_3(void* w) { GaugeRelease(static_cast<BtlHpothWork*>(w)); }

const TaskDesc gTaskDescBtlHpoth = {"task_btl_hpoth", task_btl_hpoth_0, task_btl_hpoth_1,
                                    task_btl_hpoth_2, task_btl_hpoth_3, sizeof(BtlHpothWork)};
