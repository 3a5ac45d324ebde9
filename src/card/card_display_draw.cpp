// Drawing the player's card displays, the reload card and its gauge, and the
// card graphics shared through the card battle state (card backs, the three
// digit sets, the two palettes and the premium overlays).
#include <cstring>
#include <initializer_list>

#include "card/btl_hud_art.h"
#include "card/card_battle.h"
#include "card/card_display.h"
#include "card/card_hud.h"
#include "card/card_play.h"
#include "engine_math.h"
#include "fade.h"
#include "game_state.h"
#include "heap.h"
#include "lib/m4a.h"
#include "msg/msgwin.h"
#include "port/hd_hud.h"
#include "port/wideview.h"
#include "records/battle_work.h"

// Loads, animates, draws and frees the sprite graphics of the player's cards, and runs the reload
// charge for either side. The battle state holds what the displays share: card back tiles, digit
// sets, palettes and premium frames, which must be loaded before a card is drawn and stepped for
// the premium overlays to move. Each display adds its own tiles, position and flags, and the draw
// callbacks turn these into layered sprites. The reload gauge takes the opposite path: its update
// writes the side's gauge, counter and full mark into the battle state, and the draw callback
// reads them back from there.
#define CARD_DRAW_FLAGS 0x410
#define RELOAD_CARD_BACK 3
#define RELOAD_STRIP_FRAME 3
#define RELOAD_COUNTER_MAX 18
#define RELOAD_GAUGE_FULL 256
#define RELOAD_FULL_FRAME_START 4
#define RELOAD_FULL_FRAME_STEP 22
#define RELOAD_GAUGE_ANIM_START 2
#define CARD_DIGIT_TILES 320
#define CARD_BACK_TILES 640

#define CARD_BACK_COUNT 5

// HudRom decides whether the catalog address has art; a null result falls back to the placeholder,
// so a card whose row lacks art still gets something to draw.
const void* CardBattleArt(u32 addr) {
    if (const void* p = HudRom(addr)) return p;
    return HudAsset(ASSET_CARD_ART_PLACEHOLDER);
}

// Treats the table as an array of 32-bit words and reads words 0, 1, 3 and 4 of the colour's
// record; word 2 is skipped. A missing table or a colour of 5 or more gives a record of null
// pointers, so callers have to cope with null art.
CardBackArt GetCardBackArt(u32 colour) {
    const void* table = HudAsset(ASSET_CARD_BACKS);
    if (!table || colour >= CARD_BACK_COUNT) return {};
    const u32 at = colour * (sizeof(CardBackRecord) / 4);
    return {HudTableFrame(table, at), HudTableFrame(table, at + 1), HudTablePtr(table, at + 3),
            HudTablePtr(table, at + 4)};
}

// ---- The state's shared graphics ------------------------------------------------------

void LoadCardBattleStateGfx(CardBattleState* s) {
    for (u32 i = 0; i < CARD_LIST_COUNT; i++) s->tiles[i] = LoadObjTiles(GetCardBackArt(i).tiles, CARD_BACK_TILES);
    s->tiles5 = LoadObjTiles(HudAsset(ASSET_CARD_VALUE_DIGIT_TILES), CARD_DIGIT_TILES);
    s->tiles6 = LoadObjTiles(HudAsset(ASSET_CARD_PREMIUM_VALUE_DIGIT_TILES), CARD_DIGIT_TILES);
    s->tiles7 = LoadObjTiles(HudAsset(ASSET_CARD_MODIFIED_VALUE_DIGIT_TILES), CARD_DIGIT_TILES);
    s->palette = LoadObjPalette(HudAsset(ASSET_CARD00_PALETTE), 32);
    s->palette2 = LoadObjPalette(HudAsset(ASSET_BSTATES_PALETTE), 32);
    // Fade palette numbers count the 16 background palettes first, so object palette 3 is number
    // 19. The card palette is kept out of fades here, and FreeCardBattleStateGfx has to lift that
    // again.
    if (s->palette) FadeSetPaletteExcluded(s->palette->index + 16, 1);
    // The premium overlays: a large and a small animated frame.
    s->premiumTiles = AllocObjTiles(640, HudAsset(ASSET_CARD_PREMIUM_TILES));
    s->premiumTiles2 = AllocObjTiles(256, HudAsset(ASSET_CARD_PREMIUM_SMALL_TILES));
    // Both overlay animations share one allocation, with anim2 pointing into its middle, so only
    // anim may ever be freed. If the allocation fails the animation pointers are not assigned, and
    // the tiles and palettes stay loaded.
    AnimState* anims = static_cast<AnimState*>(EwramAlloc(2 * sizeof(AnimState)));
    if (!anims) return;
    memset(anims, 0, 2 * sizeof(AnimState));
    s->anim = &anims[0];
    s->anim2 = &anims[1];
    HudAnimInit(&anims[0], HudAsset(ASSET_CARD_PREMIUM_ANIMS), HudAsset(ASSET_CARD_PREMIUM_FRAMES), 0, ANIM_FLAG_LOOP);
    HudAnimInit(&anims[1], HudAsset(ASSET_CARD_PREMIUM_SMALL_ANIMS), HudAsset(ASSET_CARD_PREMIUM_SMALL_FRAMES), 0,
                ANIM_FLAG_LOOP);
    s->gfx = AnimGetGfx(&anims[0]);
    s->gfx2 = AnimGetGfx(&anims[1]);
}

void FreeCardBattleStateGfx(CardBattleState* s) {
    for (GbaPtr<ObjTiles>& t : s->tiles) {
        ReleaseObjTiles(t);
        t = nullptr;
    }
    for (GbaPtr<ObjTiles>* t : {&s->tiles5, &s->tiles6, &s->tiles7, &s->premiumTiles, &s->premiumTiles2}) {
        ReleaseObjTiles(t->get());
        *t = nullptr;
    }
    // Must come before the palette is released, because the index is read from it. Otherwise the
    // slot would stay excluded from fades for its next user.
    if (s->palette) FadeSetPaletteExcluded(s->palette->index + 16, 0);
    ReleaseObjPalette(s->palette);
    ReleaseObjPalette(s->palette2);
    s->palette = s->palette2 = nullptr;
    if (s->anim) EwramFree(s->anim);  // both animations in one block
    s->anim = s->anim2 = nullptr;
    s->gfx = s->gfx2 = nullptr;
}

// The null tests cover a state whose animation block could not be allocated or is already freed.
// The frames are shared, so every premium card shows the same step of the animation.
void StepCardBattleStateGfx(CardBattleState* s) {
    if (s->anim) s->gfx = AnimUpdate(s->anim);
    if (s->anim2) s->gfx2 = AnimUpdate(s->anim2);
}

// ---- Drawing ------------------------------------------------------------------------------

static s16 DrawnY(const CardDisplayWork* d) {
    s32 y = d->y >> 8;
    if (!gMessageWindowOpen) y += gSineTable[d->bobAngle] >> 8;
    return s16(y);
}

static void DrawDigit(s16 x, s16 y, const u16* frame, ObjTiles* tiles, ObjPalette* palette, ObjAffine* affine,
                      u16 priority, u8 value) {
    // The port's digit marker keeps 0 for "no digit", so the value goes in plus one and a card
    // value of 0 is passed as 1. It is reset right after the one sprite, so that later sprites do
    // not carry it.
    gPortHudDigit = PortHdHudEnemy(1, 0, 0) ? value + 1 : 0;
    DrawSprite(x, y, frame, tiles, palette, affine, CARD_DRAW_FLAGS, priority);
    gPortHudDigit = 0;
}

// Layers one card by priority number: the art at p, the frame at p - 1, the digit at p - 2 and the
// premium overlay at p - 3. The priority must be at least 3, since the u16 casts would wrap a
// smaller one to a value near 65535.
void DrawRingCard(const CardDisplayWork* d, const CardBattleState* s, s16 x, s16 y) {
    const CardDef* def = d->cardDef;
    if (!def) return;
    const u8 cat = def->category & 3;
    // One affine slot serves all layers, so frame, art, digit and overlay turn and scale as one
    // card.
    ObjAffine* affine = AllocObjAffine(d->angle, d->scaleX, d->scaleY, (d->flags & CARD_DISP_FLAG_DOUBLE_SIZE) != 0);
    const u16 p = d->priority;
    DrawSprite(x, y, GetCardBackArt(cat).gfx, s->tiles[cat], s->palette, affine, CARD_DRAW_FLAGS, u16(p - 1));
    DrawSprite(x, y, static_cast<const u16*>(CardBattleArt(def->gfx)), d->tiles, d->palette, affine, CARD_DRAW_FLAGS,
               p);
    // Enemy cards end here, which leaves out the premium overlay as well as the digit.
    if (cat == CARD_CATEGORY_ENEMY) return;
    // A modified value wins over premium for the choice of digit set, but the premium overlay
    // below is still drawn, so a modified premium card shows both marks.
    if (d->valueModified)
        DrawDigit(x, y, HudAssetFrame(ASSET_CARD_MODIFIED_VALUE_DIGIT_FRAMES, d->value), s->tiles7, s->palette2, affine,
                  u16(p - 2), d->value);
    else if (d->premium)
        DrawDigit(x, y, HudAssetFrame(ASSET_CARD_PREMIUM_VALUE_DIGIT_FRAMES, d->value), s->tiles6, s->palette2, affine,
                  u16(p - 2), d->value);
    else
        DrawDigit(x, y, HudAssetFrame(ASSET_CARD_VALUE_DIGIT_FRAMES, d->value), s->tiles5, s->palette, affine,
                  u16(p - 2), d->value);
    if (d->premium) DrawSprite(x, y, s->gfx, s->premiumTiles, s->palette2, affine, CARD_DRAW_FLAGS, u16(p - 3));
}

// The stocked card uses the small art with no separate frame and is never rotated. Its digit and
// overlay sit at p - 10 and p - 11, so the priority must be at least 11 to avoid wrapping.
void DrawStockedCard(const CardDisplayWork* d, const CardBattleState* s, s16 x, s16 y) {
    const CardDef* def = d->cardDef;
    if (!def) return;
    ObjAffine* affine = AllocObjAffine(0, d->scaleX, d->scaleY, 0);
    const u16 p = d->priority;
    DrawSprite(x, y, static_cast<const u16*>(CardBattleArt(def->gfx2)), d->tiles, d->palette, affine, CARD_DRAW_FLAGS,
               p);
    if ((def->category & 3) == CARD_CATEGORY_ENEMY) return;
    // All three digit sets use the same frames here, unlike on a ring card; only the tiles and the
    // palette tell modified, premium and plain apart. The offset puts the digit of a card at (100,
    // 80) at (97, 76).
    const u16* digit = HudAssetFrame(ASSET_CARD_VALUE_DIGIT_FRAMES, d->value);
    const s16 dx = s16(x - 3), dy = s16(y - 4);
    if (d->valueModified)
        DrawDigit(dx, dy, digit, s->tiles7, s->palette2, affine, u16(p - 10), d->value);
    else if (d->premium)
        DrawDigit(dx, dy, digit, s->tiles6, s->palette2, affine, u16(p - 10), d->value);
    else
        DrawDigit(dx, dy, digit, s->tiles5, s->palette, affine, u16(p - 10), d->value);
    if (d->premium) DrawSprite(x, y, s->gfx2, s->premiumTiles2, s->palette2, affine, CARD_DRAW_FLAGS, u16(p - 11));
}

void card_2(void* w) {
    const CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    const CardBattleState* s = gCardBattleState;
    // Without GFX_LOADED the display's tiles and palette are not ready to be drawn. Returning
    // before PortHudBegin also keeps the begin and end calls paired.
    if (!s || !(d->flags & CARD_DISP_FLAG_VISIBLE) || !(d->flags & CARD_DISP_FLAG_GFX_LOADED)) return;
    PortHudBegin(-1, 1);
    const s16 x = s16(d->x >> 8), y = DrawnY(d);
    if (d->flags & CARD_DISP_FLAG_STOCKED)
        DrawStockedCard(d, s, x, y);
    else
        DrawRingCard(d, s, x, y);
    PortHudEnd();
}

void card_not_have_2(void* w) {
    const CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    const CardBattleState* s = gCardBattleState;
    if (!s || !(d->flags & CARD_DISP_FLAG_GFX_LOADED)) return;
    PortHudBegin(-1, 1);
    // The list index picks the colour of the full back. The tiles are the display's own, while the
    // palette is the shared one from the battle state.
    DrawSprite(s16(d->x >> 8), DrawnY(d), GetCardBackArt(d->args.listIndex).gfx2, d->tiles2, s->palette, nullptr,
               CARD_DRAW_FLAGS, u16(d->priority - 1));
    PortHudEnd();
}

// ---- The reload card ---------------------------------------------------------------------------

const u16* ReloadCounterDigit(ReloadGauge* g, s16 count) {
    if (count < 0 || count > RELOAD_COUNTER_MAX) return nullptr;
    AnimStart(&g->anim, u16(count), ANIM_FLAG_LOOP);
    return AnimGetGfx(&g->anim);
}

const u16* ReloadGaugeFrame(s32 index) {
    // The sign is tested before the cast, as -1 would otherwise become a huge unsigned frame
    // index.
    return index >= 0 ? HudAssetFrame(ASSET_RELOAD_GAUGE_FRAMES, u32(index)) : nullptr;
}

// One side's reload fields in the card battle state and its battle work. The
// second side charges in silence.
struct ReloadSide {
    u8* charging;
    u32* gauge;
    u16* counter;
    s16* fullFrame;
    s16* gaugeAnim;
    u8* full;
    BtlWork* work;
    bool sounds;
};

// Any side other than CARD_SIDE_DORRAN gets Keldan's fields. The state must not be null, and the
// work pointer is passed on unchecked.
static ReloadSide GetReloadSide(CardBattleState* s, u8 side) {
    if (side == CARD_SIDE_DORRAN)
        return {&s->dorranReloadCharging, &s->dorranReloadGauge,  &s->dorranReloadCounter, &s->dorranGaugeFullFrame,
                &s->dorranGaugeAnim,      &s->reloadGaugeFull[1], gDorranBtlWork,          false};
    return {&s->keldanReloadCharging,
            &s->keldanReloadGauge,
            &s->keldanReloadCounter,
            &s->keldanGaugeFullFrame,
            &s->keldanGaugeAnim,
            &s->reloadGaugeFull[0],
            gBtlWork,
            true};
}

void LoadReloadCardGfx(CardDisplayWork* d, u8 side) {
    ReloadGauge* g = d->reloadGauge;
    CardBattleState* s = gCardBattleState;
    if (!g || !s) return;
    const ReloadSide r = GetReloadSide(s, side);
    d->tiles = AllocObjTiles(128, HudAsset(ASSET_RELOAD_COUNTER_TILES));
    HudAnimInit(&g->anim, HudAsset(ASSET_RELOAD_COUNTER_ANIMS), HudAsset(ASSET_RELOAD_COUNTER_FRAMES), 0,
                ANIM_FLAG_LOOP);
    const s16 counter = s16(*r.counter);
    // A counter already below 0 is shown as 0 when the graphics load.
    g->gfx3 = ReloadCounterDigit(g, counter > 0 ? counter : 0);
    d->tiles2 = LoadObjTiles(HudAsset(ASSET_RELOAD_CARD_TILES), 640);
    const void* strip = HudAsset(ASSET_RELOAD_GAUGE_TILES);
    d->tiles3 = AllocObjTiles(512, strip);
    d->tiles4 = AllocObjTiles(128, strip);
    const void* anims = HudAsset(ASSET_RELOAD_GAUGE_ANIMS);
    const void* frames = HudAsset(ASSET_RELOAD_GAUGE_FRAMES);
    HudAnimInit(&g->anim2, anims, frames, 1, ANIM_FLAG_LOOP);
    g->gfx = ReloadGaugeFrame(RELOAD_STRIP_FRAME);
    HudAnimInit(&g->anim3, anims, frames, u16(*r.gaugeAnim), ANIM_FLAG_LOOP);
    // The full mark's frame comes from the stored progress, so graphics loaded again in the middle
    // of a charge match it; the starting value 4 gives frame 6.
    g->gfx2 = ReloadGaugeFrame(*r.fullFrame + 2);
}

void LoadKeldanReloadCardGfx(CardDisplayWork* d) { LoadReloadCardGfx(d, CARD_SIDE_KELDAN); }

static void CompleteReload(CardDisplayWork* d, const ReloadSide& r) {
    *r.gauge = 0;
    *r.fullFrame = RELOAD_FULL_FRAME_START;
    *r.gaugeAnim = RELOAD_GAUGE_ANIM_START;
    *r.full = 0;
    // The counter is not reset here, so this function runs again on later updates. The flag limits
    // the sound to the first one.
    if (!(d->flags & CARD_DISP_FLAG_RELOAD_DONE)) {
        d->flags |= CARD_DISP_FLAG_RELOAD_DONE;
        if (r.sounds) m4aSongNumStart(CARD_SOUND_RELOAD_DONE);
    }
    // Flashes again on every frame no fade runs while the counter stays below 0.
    FlashReloadDone();
    r.work->flags &= ~BTL_FLAG_RELOAD_CHARGING;
}

void FlashReloadDone() {
    if (!FadeIsActive()) FadeFromAmount(2, 16, 20);
}

void StartReloadCharge(BtlWork* b, bool sounds) {
    // ChargeTick calls this on each tick, and the flag keeps the sound to the first. Once a pause
    // clears the flag, the next tick starts the sound again.
    if (b->flags & BTL_FLAG_RELOAD_CHARGING) return;
    if (sounds) m4aSongNumStart(CARD_SOUND_RELOAD_CHARGE);
    b->flags |= BTL_FLAG_RELOAD_CHARGING;
}

// One counter step has two stages: the gauge fills, then the full mark plays out. From an empty
// gauge that takes 11 + 6 = 17 ticks, or 22 + 6 = 28 with the slow reload effect.
static void ChargeTick(CardDisplayWork* d, const ReloadSide& r, ReloadGauge* g) {
    BtlWork* b = r.work;
    StartReloadCharge(b, r.sounds);
    if (!*r.full) {
        *r.gauge += b->ucEffect == UC_EFFECT_SLOW_RELOAD ? 12 : 25;
        // The test is strictly greater, so a gauge of exactly 256 is not yet full. At 25 a tick it
        // stands at 250 after ten ticks and reaches 275 on the eleventh, which is cut to 256; at
        // 12 a tick, 252 after 21 ticks becomes 264 on the 22nd.
        if (*r.gauge > RELOAD_GAUGE_FULL) {
            *r.gauge = RELOAD_GAUGE_FULL;
            *r.full = 1;
        }
        return;
    }
    *r.fullFrame = s16(*r.fullFrame + 3);
    if (*r.gaugeAnim <= 7) ++*r.gaugeAnim;
    AnimStart(&g->anim3, u16(*r.gaugeAnim), ANIM_FLAG_LOOP);
    // The frame runs 4, 7, 10, 13, 16, 19, 22, so the sixth tick passes this test and finishes the
    // step. Over the same ticks the animation number climbs from 2 to 8.
    if (*r.fullFrame < RELOAD_FULL_FRAME_STEP) return;
    *r.fullFrame = RELOAD_FULL_FRAME_START;
    *r.gauge = 0;
    *r.full = 0;
    // The counter is unsigned, so going below 0 stores 65535, which the s16 casts read as -1. A
    // counter of 2 therefore needs three steps to complete the reload.
    --*r.counter;
    d->phase = 1;
    *r.gaugeAnim = RELOAD_GAUGE_ANIM_START;
    AnimStart(&g->anim3, RELOAD_GAUGE_ANIM_START, ANIM_FLAG_LOOP);
    if (r.sounds) m4aSongNumStart(CARD_SOUND_RELOAD_STEP);
    g->gfx3 = ReloadCounterDigit(g, s16(*r.counter));
}

void UpdateReloadCardGauge(CardDisplayWork* d, u8 side) {
    CardBattleState* s = gCardBattleState;
    ReloadGauge* g = d->reloadGauge;
    if (!s || !g) return;
    const ReloadSide r = GetReloadSide(s, side);
    if (!r.work) return;
    BtlWork* b = r.work;
    // The request is used up by each update, so it must be set again before the next one for the
    // charge to go on. The early returns above leave it standing.
    const bool charging = *r.charging != 0;
    *r.charging = 0;
    const u32 both = CARD_DISP_FLAG_SELECTED | CARD_DISP_FLAG_SETTLED;
    // Both flags are required; a card that is selected but still moving does not charge. The gauge
    // and counter keep their values, so an interrupted charge resumes where it stopped.
    if ((d->flags & both) != both) {
        b->flags &= ~BTL_FLAG_RELOAD_CHARGING;
    } else if (!charging) {
        g->gfx = ReloadGaugeFrame(RELOAD_STRIP_FRAME);
        g->gfx2 = ReloadGaugeFrame(*r.fullFrame + 2);
        g->chargeTick = 0;
        m4aSongNumStop(CARD_SOUND_RELOAD_CHARGE);
        b->flags &= ~BTL_FLAG_RELOAD_CHARGING;
    } else {
        // From 0, the first tick falls on the third charging update and later ones on every second
        // update, because the count is reset to 0 and then raised to 1 within the same update.
        if (g->chargeTick == 2) {
            ChargeTick(d, r, g);
            g->chargeTick = 0;
        }
        // A null result keeps the last frame on screen. These run after ChargeTick, so an
        // animation it has just restarted is stepped in the same update.
        if (const u16* f = AnimUpdate(&g->anim2)) g->gfx = f;
        if (const u16* f = AnimUpdate(&g->anim3)) g->gfx2 = f;
        g->chargeTick++;
    }
    // Checked in every branch, so completion does not depend on charging in this update. The cast
    // is essential, as an unsigned counter could never compare below 0.
    if (s16(*r.counter) < 0) CompleteReload(d, r);
}

void UpdateKeldanReloadGauge(CardDisplayWork* d) { UpdateReloadCardGauge(d, CARD_SIDE_KELDAN); }

void card_reload_2(void* w) {
    const CardDisplayWork* d = static_cast<CardDisplayWork*>(w);
    const CardBattleState* s = gCardBattleState;
    const ReloadGauge* g = d->reloadGauge;
    if (!s || !g || !(d->flags & CARD_DISP_FLAG_GFX_LOADED)) return;
    PortHudBegin(-1, 1);
    const s16 x = s16(d->x >> 8), y = DrawnY(d);
    DrawSprite(x, y, GetCardBackArt(RELOAD_CARD_BACK).gfx2, d->tiles2, s->palette, nullptr, CARD_DRAW_FLAGS,
               d->priority);
    if (!(gGameState.flags & GAME_FLAG_DORRAN) && g->gfx3)
        DrawSprite(x, y, g->gfx3, d->tiles, s->palette2, nullptr, CARD_DRAW_FLAGS, u16(d->priority - 2));
    // The gauge value itself is the strip's vertical scale: five ticks at 25 pass 125, and the cap
    // of 256 sets the largest scale. An empty gauge is skipped, so a scale of 0 is never
    // requested.
    if (s->keldanReloadGauge > 0) {
        ObjAffine* affine = AllocObjAffine(0, d->scaleX, s32(s->keldanReloadGauge), 0);
        DrawSprite(x, s16(y + 17), g->gfx, d->tiles3, s->palette2, affine, 0x400, u16(d->priority - 1));
    }
    // The full mark sits at the same spot and priority as the strip but unscaled, and shows only
    // between the gauge filling up and the counter step that clears it.
    if (s->reloadGaugeFull[0] == 1)
        DrawSprite(x, s16(y + 17), g->gfx2, d->tiles4, s->palette2, nullptr, 0x400, u16(d->priority - 1));
    PortHudEnd();
}
