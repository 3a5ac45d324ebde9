// The player's card displays, the reload card and the card battle's counters
// and banners, each run as tasks of a small pool of their own on the battle
// cartridge (the card battle itself only steers them through their records),
// and the ring of a running battle as the sprite recorder sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "btl/btl_work.h"
#include "btl_cards.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "card/btl_hud_art.h"
#include "card/card_battle.h"
#include "card/card_battle_dorran.h"
#include "card/card_display.h"
#include "card/card_hud.h"
#include "card/card_play.h"
#include "card/card_request.h"
#include "card/deck.h"
#include "fade.h"
#include "game_state.h"
#include "heap.h"
#include "main.h"
#include "mode.h"

namespace {

constexpr s32 kSwingRest = 8192;
// Below the flag bits an id is a catalog index, and the index's last decimal digit is the card's
// value: 0x0003 shows 3, 0x017F is 383 and also shows 3, 0x00B4 is 180 and shows 0.
constexpr u16 kAttack = 0x0003, kPremium = 0x8015, kMagic = 0x00B4, kItem = 0x017F, kEnemyA = 0x01C2;

// What the displays and counters point into: it lives in EWRAM like the card battle's records.
struct Arena {
    TaskPool tasks;
    ListPool ring;
    CardSlot slots[8];
    // The counter and banner tasks keep the addresses of the fields from here on, so a test steers
    // a running task by writing to them. The arena must therefore outlive its tasks.
    s8 shownList;
    s16 count;
    u8 visible;
    u8 reloadShown;
};

// Begins a battle for its cartridge and globals but does not step it. Frame updates the pool in
// the arena alone, so nothing but the test and the tasks themselves changes the displays.
struct CardHud : testing::Test {
    BattleStepper battle;
    Arena* a = nullptr;
    // The next slot and index to hand out. It is never taken back, and with eight slots a test can
    // make eight cards at most.
    int made = 0;

    void SetUp() override {
        battle.Begin(0);
        a = static_cast<Arena*>(EwramAlloc(sizeof(Arena)));
        memset(a, 0, sizeof *a);
        TaskPoolInit(&a->tasks, 16);
        ListPoolInit(&a->ring);
        CreateCardBattleState();
    }
    void TearDown() override {
        // The tasks go first because their records point into the arena and use the card battle
        // state. The state then follows with its own tasks, graphics and record in that order, and
        // the battle comes last since the blocks were allocated within it.
        TaskPoolDestroy(&a->tasks);
        if (CardBattleState* s = gCardBattleState) {
            TaskPoolDestroy(&s->tasks);
            FreeCardBattleStateGfx(s);
            EwramFree(s);
            gCardBattleState = nullptr;
        }
        EwramFree(a);
        gLanguage = 0;
        gGameState.roomEffect = 0;
        battle.End();
    }
    CardDisplayWork* Make(u32 cardId, const TaskDesc& desc = gTaskDescCardKeldan) {
        CardSlot* slot = &a->slots[made];
        slot->cardId = cardId;
        slot->index = u16(made);
        CardDisplayArgs args = {&a->ring, slot, 0, u16(made), 0, 0};
        made++;
        Task* t = TaskCreate(&a->tasks, &desc, &args);
        if (!t) return nullptr;
        CardDisplayWork* d = static_cast<CardDisplayWork*>(t->work.get());
        // Angle and target are set alike so that no swing is left to run; the ring that would
        // place the card is not part of this fixture.
        d->swingAngle = d->swingAngleTarget = kSwingRest;  // as the ring places its cards
        return d;
    }
    // A ring card that has dealt in and settled in front.
    CardDisplayWork* Settled(u32 cardId, const TaskDesc& desc = gTaskDescCardKeldan) {
        CardDisplayWork* d = Make(cardId, desc);
        d->flags |= CARD_DISP_FLAG_VISIBLE | CARD_DISP_FLAG_SELECTED;
        d->priority = 50;
        Frame(6);
        return d;
    }
    void Frame(int n = 1) {
        for (int i = 0; i < n; i++) {
            ModeFlushDisplay();
            TaskPoolUpdate(&a->tasks);
        }
    }
    int Tasks() const {
        int n = 0;
        for (auto* t = ListPoolFirst(&a->tasks.head); t; t = ListPoolNext(&static_cast<Task*>(t)->node)) n++;
        return n;
    }
    std::vector<SpriteDraw> Draw() {
        ModeFlushDisplay();
        // The recorder is made just before the pool draws, so the list holds the sprites of this
        // one pass. The pool is not updated here, and a field set by a test right before Draw is
        // drawn as it was set.
        SpriteDrawRecorder rec;
        TaskPoolDraw(&a->tasks);
        return rec.draws;
    }
};

// ---- Ring cards ---------------------------------------------------------------------------

TEST_F(CardHud, ACardDealsInAndLoadsItsGraphicsOnlyOnceSettled) {
    CardDisplayWork* d = Make(kAttack);
    d->flags |= CARD_DISP_FLAG_VISIBLE;
    // Positions have 8 fraction bits. A card starts at (-20, 184), beyond the lower left corner,
    // and is dealt to about (23, 131).
    EXPECT_EQ(d->x, -20 << 8);
    EXPECT_EQ(d->y, 184 << 8);
    for (int f = 0; f < 4; f++) {
        Frame();
        EXPECT_FALSE(d->flags & (CARD_DISP_FLAG_GFX_LOADED | CARD_DISP_FLAG_SETTLED)) << "frame " << f;
    }
    Frame();
    EXPECT_TRUE(d->flags & CARD_DISP_FLAG_GFX_LOADED);
    EXPECT_TRUE(d->flags & CARD_DISP_FLAG_SETTLED);
    EXPECT_NEAR(d->x >> 8, 23, 1);
    EXPECT_NEAR(d->y >> 8, 131, 1);
    // One whose place is behind the ring (off screen) ends on its first settled frame.
    CardDisplayWork* back = Make(kMagic);
    // A full circle is 65536, so 32768 is half a turn from the front. It is set before the first
    // frame, and the card is still dealt for four frames before it ends.
    back->ringAngle = back->ringAngleTarget = 32768;
    Frame(4);
    EXPECT_EQ(Tasks(), 2);
    Frame();
    EXPECT_EQ(Tasks(), 1);
    EXPECT_EQ(ListPoolFirst(&a->ring), d) << "it left the list";
}

TEST_F(CardHud, ClosingCollapsesTowardTheDeckCornerAndReopeningReturnsWithoutADeal) {
    CardDisplayWork* d = Settled(kAttack);
    d->flags &= ~CARD_DISP_FLAG_OPEN;
    Frame();  // the tick that finds the cards closed
    for (int i = 0; i < 4; i++) {
        // Each frame halves what is left to the corner: about 43 pixels across is 11008 in these
        // units, then 5504, then 2752. The tolerance of 1 covers the bit lost when an odd distance
        // is halved.
        const s32 dx = d->x - (-20 << 8), dy = d->y - (184 << 8);
        Frame();
        EXPECT_NEAR(d->x - (-20 << 8), dx / 2, 1);
        EXPECT_NEAR(d->y - (184 << 8), dy / 2, 1);
    }
    d->flags |= CARD_DISP_FLAG_OPEN;
    Frame(8);
    EXPECT_FALSE(d->flags & CARD_DISP_FLAG_DEALING);
    EXPECT_TRUE(d->flags & CARD_DISP_FLAG_SETTLED);
    EXPECT_NEAR(d->x >> 8, 23, 1);
    EXPECT_NEAR(d->y >> 8, 131, 1);
}

TEST_F(CardHud, ShownValuesUnderEffectsAndRoomEffects) {
    // Room effects 9, 8 and 7 add 2 to attack, item and magic cards in turn, and stop at 9: an
    // attack 3 becomes 5, an 8 becomes 9, and an item card under room effect 9 keeps its 3
    // unmarked. Effect 31 turns 9 into 1; a 0 stays 0 but still counts as modified.
    struct Row {
        u16 card;
        s32 effect;
        u32 room;
        bool selected;
        u8 value, modified;
    } rows[] = {
        {0x0000, 31, 0, false, 0, 1}, {0x0009, 31, 0, false, 1, 1}, {0x0003, 17, 0, false, 0, 1},
        {0x0008, 0, 9, false, 9, 1},  {0x0003, 0, 9, false, 5, 1},  {kItem, 0, 9, false, 3, 0},
        {kItem, 0, 8, false, 5, 1},   {kMagic, 0, 7, false, 2, 1},  {0x0003, 16, 0, false, 3, 0},
    };
    for (const Row& r : rows) {
        CardDisplayWork d = {};
        d.cardDef = GetCardDef(r.card);
        d.flags = r.selected ? u32(CARD_DISP_FLAG_SELECTED) : 0u;
        gBtlWork->ucEffect = r.effect;
        gGameState.roomEffect = r.room;
        UpdateKeldanCardValue(&d);
        EXPECT_EQ(d.value, r.value) << r.card << " effect " << r.effect << " room " << r.room;
        EXPECT_EQ(d.valueModified, r.modified) << r.card << " effect " << r.effect << " room " << r.room;
    }
    // Under effect 16 the selected card shows a random value, anew each frame.
    CardDisplayWork d = {};
    d.cardDef = GetCardDef(kAttack);
    d.flags = CARD_DISP_FLAG_SELECTED;
    gBtlWork->ucEffect = 16;
    std::vector<u8> seen;
    for (int i = 0; i < 20; i++) {
        UpdateKeldanCardValue(&d);
        EXPECT_EQ(d.valueModified, 1);
        EXPECT_LT(d.value, 10);
        seen.push_back(d.value);
    }
    EXPECT_GT(std::count_if(seen.begin(), seen.end(), [&](u8 v) { return v != seen[0]; }), 0);
    gBtlWork->ucEffect = 0;
}

TEST_F(CardHud, ACardPlayedAgainstOneInPlayIsThrownOffAfterSevenFrames) {
    CardDisplayWork* item = Settled(kItem);
    a->slots[0].held = 1;
    // A card is already in play and the new one lacks CARD_DISP_FLAG_IN_PLAY, which makes its play
    // command end in being thrown off. The next test sets that flag and its card goes to the play
    // spot.
    gBtlWork->flags |= BTL_FLAG_CARD_ACTIVE;
    item->command = CARD_DISP_COMMAND_PLAY;
    SoundRecorder sounds;
    Frame(8);  // the command, then seven frames toward the play spot
    EXPECT_TRUE(sounds.songs.empty());
    Frame();
    EXPECT_EQ(sounds.songs, std::vector<u16>{CARD_SOUND_THROWN});
    EXPECT_EQ(a->slots[0].held, 0) << "the thrown item card frees its slot";
    Frame();
    EXPECT_EQ(item->command, CARD_DISP_COMMAND_NONE);
    for (int i = 0; i < 200 && Tasks(); i++) Frame();
    EXPECT_EQ(Tasks(), 0) << "it flies off the screen and ends";
    gBtlWork->flags &= ~BTL_FLAG_CARD_ACTIVE;
}

TEST_F(CardHud, APlayedCardMovesToItsSpotShrinksAwayOrFallsWhenBroken) {
    for (bool broken : {false, true}) {
        CardDisplayWork* d = Settled(kAttack);
        // The battle's side of a play is set by hand, since no battle is stepped: a card in play,
        // the player's card busy, and effect 2 with a count of 3 to see which ending uses one up.
        gBtlWork->flags |= BTL_FLAG_CARD_ACTIVE | BTL_FLAG_PLAYER_CARD_BUSY;
        gBtlWork->ucEffect = 2;
        gBtlWork->ucEffectCount = 3;
        d->flags |= CARD_DISP_FLAG_IN_PLAY;
        d->command = CARD_DISP_COMMAND_PLAY;
        Frame(11);
        EXPECT_EQ(d->x, 120 << 8);
        EXPECT_EQ(d->y, 132 << 8);
        EXPECT_EQ(d->priority, 46) << "four in front of the priority it was played with";
        Frame(5);
        EXPECT_EQ(Tasks(), 1) << "waits for the play to end";
        if (broken) {
            d->flags |= CARD_DISP_FLAG_BROKEN;
            Frame();
            const s32 x = d->x;
            Frame();
            EXPECT_EQ(d->x, x - (2 << 8));
            // Full width is 256 and a negative scale mirrors the card, so a minimum below 0 shows
            // that it turned over.
            s32 narrowest = 256;
            for (int i = 0; i < 300 && Tasks(); i++) {
                narrowest = std::min(narrowest, d->scaleX);
                Frame();
            }
            EXPECT_LT(narrowest, 0) << "the card flips over as it falls";
            EXPECT_EQ(gBtlWork->ucEffectCount, 3);
        } else {
            gBtlWork->flags |= BTL_FLAG_CARD_PLAY_ENDED;
            Frame();
            EXPECT_FALSE(gBtlWork->flags & (BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_CARD_ACTIVE));
            EXPECT_EQ(gBtlWork->ucEffectCount, 2) << "an attack card under effect 2 counts down";
            int frames = 0;
            while (Tasks() && frames < 100) Frame(), frames++;
            EXPECT_EQ(d->y, 130 << 8);
            EXPECT_EQ(frames, 7 + 10) << "seven frames down to 130, ten of shrinking";
        }
        EXPECT_EQ(Tasks(), 0);
        EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_PLAYER_CARD_BUSY);
        gBtlWork->flags &= ~(BTL_FLAG_CARD_ACTIVE | BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_PLAYER_CARD_BUSY);
        gBtlWork->ucEffect = 0;
    }
}

TEST_F(CardHud, StockedCardsTakeTheirSlotHopWhileNamedAndVanish) {
    CardDisplayWork* d = Settled(kAttack);
    d->stockIndex = 1;
    d->command = CARD_DISP_COMMAND_STOCK;
    Frame();
    EXPECT_TRUE(d->flags & CARD_DISP_FLAG_STOCKED);
    EXPECT_EQ(ListPoolFirst(&a->ring), nullptr) << "it left the ring";
    Frame(9);
    EXPECT_EQ(d->x, 52 << 8);
    EXPECT_EQ(d->y, 24 << 8);
    EXPECT_EQ(d->scaleX, 256);
    EXPECT_TRUE(d->flags & CARD_DISP_FLAG_SETTLED);
    d->flags |= CARD_DISP_FLAG_STOCK_NAMED;
    // One frame sees the name flag, then the wait of 8 x 1 = 8 frames passes. The wait grows with
    // stockIndex, so named cards hop one after another.
    Frame();
    Frame(8);  // 8 x stockIndex frames before the first hop
    EXPECT_EQ(d->y, 24 << 8);
    std::vector<s32> ys;
    for (int i = 0; i < 6; i++) {
        Frame();
        // Doubling before the division keeps half pixels visible: 128 units above the slot give
        // -128 x 2 / 256 = -1. The hop rises 2 pixels in four steps, then rests for two frames.
        ys.push_back((d->y - (24 << 8)) * 2 / 256);  // half pixels above the slot, negative up
    }
    EXPECT_EQ(ys, (std::vector<s32>{-1, -2, -3, -4, 0, 0}));
    d->flags |= CARD_DISP_FLAG_VANISH;
    a->slots[0].stocked = 1;
    int frames = 0;
    while (Tasks() && frames < 100) Frame(), frames++;
    EXPECT_EQ(frames, 1 + 20) << "the frame that sees the mark, then 12 narrower a frame";
    EXPECT_EQ(a->slots[0].stocked, 0);
}

TEST_F(CardHud, StockedCardsCircleIntoPlayAndShrinkWhenThePlayEnds) {
    CardDisplayWork* d = Settled(kAttack);
    d->stockIndex = 1;
    d->command = CARD_DISP_COMMAND_STOCK;
    Frame(10);
    gBtlWork->flags |= BTL_FLAG_CARD_ACTIVE;
    // Set by hand to stand for this card; the display takes it back down to 0 when it sees the
    // play end.
    gCardBattleState->activeCardCount = 1;
    d->flags |= CARD_DISP_FLAG_IN_PLAY;
    d->command = CARD_DISP_COMMAND_PLAY;
    Frame(16);
    EXPECT_FALSE(d->flags & CARD_DISP_FLAG_STOCKED);
    EXPECT_EQ(d->ringCenterX, 120 << 8);
    EXPECT_EQ(d->ringCenterY, 140 << 8);
    EXPECT_EQ(d->priority, 40);
    gBtlWork->flags |= BTL_FLAG_CARD_PLAY_ENDED;
    Frame();
    EXPECT_EQ(gCardBattleState->activeCardCount, 0);
    EXPECT_FALSE(gBtlWork->flags & (BTL_FLAG_CARD_PLAY_ENDED | BTL_FLAG_CARD_ACTIVE));
    for (int i = 0; i < 100 && Tasks(); i++) Frame();
    EXPECT_EQ(Tasks(), 0);
}

// ---- The reload card ---------------------------------------------------------------------

struct Charge {
    // Frame numbers counted from 1, so that 0 can mean not seen yet. The loop below starts at 1
    // for the same reason.
    int fullAt = 0, stepAt = 0;
};

TEST_F(CardHud, TheReloadGaugeChargesInTicksAndCompletesOnce) {
    // Effect 43 halves the charging speed: the first tick shows 12 instead of 25 and the gauge
    // takes 22 ticks instead of 11.
    for (s32 effect : {0, 43}) {
        gBtlWork->ucEffect = effect;
        CardBattleState* s = gCardBattleState;
        s->keldanReloadCounter = 0;
        CardDisplayWork* r = Make(CARD_ID_RELOAD, gTaskDescCardReload);
        r->flags |= CARD_DISP_FLAG_VISIBLE | CARD_DISP_FLAG_SELECTED;
        for (int i = 0; i < 4; i++) {  // still moving: holding does nothing
            // The mark has to be set again for every frame; a frame without it counts as letting
            // go.
            s->keldanReloadCharging = 1;
            Frame();
        }
        EXPECT_EQ(s->keldanReloadGauge, 0u);
        Frame(2);
        // Any earlier fade is ended first, so that an active fade after the loop can only come
        // from the completed reload.
        FadeReset();
        ASSERT_FALSE(FadeIsActive());
        SoundRecorder sounds;
        Charge c;
        std::vector<u32> gauge;
        // With effect 43 the step comes at 1 + 2 x 28 = 57, so 80 frames leave time in which the
        // card is still held. The charge must not complete a second time in them.
        for (int f = 1; f <= 80; f++) {
            s->keldanReloadCharging = 1;
            Frame();
            // Each new value is noted once and 0 is passed over, so gauge[0] is the first gain and
            // the reset at the end is not listed.
            if (s->keldanReloadGauge && (gauge.empty() || gauge.back() != s->keldanReloadGauge))
                gauge.push_back(s->keldanReloadGauge);
            if (!c.fullAt && s->reloadGaugeFull[0]) c.fullAt = f;
            if (!c.stepAt && std::count(sounds.songs.begin(), sounds.songs.end(), CARD_SOUND_RELOAD_STEP)) c.stepAt = f;
        }
        const int ticks = effect == 43 ? 22 : 11;
        // The first held frame is followed by a tick every second frame: 1 + 2 x 11 = 23 without
        // an effect and 1 + 2 x 22 = 45 under effect 43.
        EXPECT_EQ(c.fullAt, 1 + 2 * ticks) << "a tick every second frame, effect " << effect;
        EXPECT_EQ(gauge[0], effect == 43 ? 12u : 25u);
        EXPECT_EQ(c.stepAt, 1 + 2 * (ticks + 6)) << "six ticks of the full mark";
        EXPECT_EQ(std::count(sounds.songs.begin(), sounds.songs.end(), CARD_SOUND_RELOAD_DONE), 1)
            << "counter 0 completes after one step, once";
        const auto done = std::find(sounds.songs.begin(), sounds.songs.end(), CARD_SOUND_RELOAD_DONE);
        EXPECT_EQ(std::count(sounds.songs.begin(), done, CARD_SOUND_RELOAD_CHARGE), 1) << "one charge sound per hold";
        EXPECT_TRUE(r->flags & CARD_DISP_FLAG_RELOAD_DONE);
        EXPECT_TRUE(FadeIsActive()) << "the flash back from a bright screen";
        // Completing takes the counter from 0 to -1; the cast reads its low 16 bits as a signed
        // number.
        EXPECT_EQ(s16(s->keldanReloadCounter), -1);
        EXPECT_EQ(s->keldanReloadGauge, 0u);
        r->command = CARD_DISP_COMMAND_REMOVE;
        Frame();
        EXPECT_EQ(Tasks(), 0);
        EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_RELOAD_CHARGING);
    }
    gBtlWork->ucEffect = 0;
}

TEST_F(CardHud, ReleasingTheReloadKeepsTheGaugeAndDrawsItsStrip) {
    CardBattleState* s = gCardBattleState;
    s->keldanReloadCounter = 3;
    CardDisplayWork* r = Settled(CARD_ID_RELOAD, gTaskDescCardReload);
    // Ticks fall on frames 3, 5 and 7, so seven frames give 3 x 25 = 75.
    for (int f = 0; f < 7; f++) {
        s->keldanReloadCharging = 1;
        Frame();
    }
    EXPECT_EQ(s->keldanReloadGauge, 75u);
    EXPECT_TRUE(gBtlWork->flags & BTL_FLAG_RELOAD_CHARGING);
    Frame();
    EXPECT_EQ(s->keldanReloadGauge, 75u) << "released: the value stays";
    EXPECT_EQ(r->reloadGauge->chargeTick, 0);
    EXPECT_FALSE(gBtlWork->flags & BTL_FLAG_RELOAD_CHARGING);
    std::vector<SpriteDraw> d = Draw();
    ASSERT_EQ(d.size(), 3u) << "card, counter digit, strip";
    EXPECT_EQ(d[0].frame, GetCardBackArt(3).gfx2);
    EXPECT_EQ(d[0].priority, 50);
    EXPECT_EQ(d[1].priority, 48);
    EXPECT_EQ(d[2].y, d[0].y + 17);
    EXPECT_EQ(d[2].scaleY, 75) << "the strip grows with the gauge";
    EXPECT_EQ(d[2].flags, 0x400);
}

// ---- Drawing in a running battle -------------------------------------------------------------

struct RingDraw : testing::Test {
    BattleStepper battle;
    void TearDown() override {
        if (gBtlWork) battle.End();
    }
};

TEST_F(RingDraw, RingCardsDrawFrameFaceDigitAndPremiumOverlayUnderTheCornerAnchor) {
    battle.withFades = true;
    battle.Begin(0);
    SetEquippedDeck({kAttack, 0x000C, kPremium, 0x0020, kMagic, kEnemyA});
    for (int i = 0; i < 200 && gBtlWork->phase != BTL_PHASE_IDLE; i++) battle.Step();
    battle.Step(8);
    RequestKeldanNextCard();  // the premium card comes in beside the selected one
    battle.Step(8);
    CardBattleWork* side = FindKeldanCardSide();
    ASSERT_NE(side, nullptr);
    const CardBattleState* s = gCardBattleState;
    HdHudAnswer hd(1, 0);
    // The recorder has to be alive during the Step that follows, and is made after the earlier
    // ones so that it holds one frame's sprites.
    SpriteDrawRecorder rec;
    battle.Step();
    int cards = 0;
    for (auto* d = static_cast<CardDisplayWork*>(ListPoolFirst(&side->cardDisplays[0])); d;
         d = static_cast<CardDisplayWork*>(ListPoolNext(&d->node))) {
        if (!d->cardDef) continue;
        cards++;
        std::vector<SpriteDraw> mine;
        // A recorded sprite does not say which card it belongs to, so the card's sprites are
        // picked by its x and by the four priorities it uses, from d->priority - 3 to d->priority.
        for (const SpriteDraw& r : rec.draws)
            if (r.priority >= d->priority - 3 && r.priority <= d->priority && r.x == (d->x >> 8)) mine.push_back(r);
        const u8 cat = d->cardDef->category;
        const bool premium = d->args.slot->cardId & CARD_FLAG_PREMIUM;
        ASSERT_EQ(mine.size(), premium ? 4u : 3u) << "card " << d->args.index;
        // The lower a priority, the further in front a sprite lies. The face at d->priority is
        // thus under its frame, and the digit and the premium overlay are above both, one step
        // apart.
        EXPECT_EQ(mine[0].frame, GetCardBackArt(cat).gfx);
        EXPECT_EQ(mine[0].priority, d->priority - 1);
        EXPECT_EQ(mine[1].priority, d->priority);
        EXPECT_EQ(mine[2].priority, d->priority - 2);
        EXPECT_EQ(
            mine[2].frame,
            HudAssetFrame(premium ? ASSET_CARD_PREMIUM_VALUE_DIGIT_FRAMES : ASSET_CARD_VALUE_DIGIT_FRAMES, d->value));
        // The tag is the value plus 1, which leaves 0 free to mean that a sprite is no digit, as
        // on the face below.
        EXPECT_EQ(mine[2].hudDigit, d->value + 1) << "the digit is tagged for the redrawn HUD";
        EXPECT_EQ(mine[1].hudDigit, 0);
        if (premium) {
            EXPECT_EQ(mine[3].priority, d->priority - 3);
            EXPECT_EQ(mine[3].frame, s->gfx.get());
        }
        for (const SpriteDraw& r : mine) {
            EXPECT_EQ(r.flags, 0x410);
            EXPECT_TRUE(r.hud && r.hudX == -1 && r.hudY == 1) << "lower left corner";
        }
    }
    EXPECT_EQ(cards, 3);
}

// ---- Counters ---------------------------------------------------------------------------

TEST_F(CardHud, CounterFramesAndRanges) {
    // List 0 counts the reload card too and list 1 does not: 2 on list 0 and 1 on list 1 both give
    // frame 0, the picture for one card. Out of range, list 0 holds frame 98 at 101, while list 1
    // falls back to 0 at 100, so the range has to be asked separately.
    struct Row {
        u8 list;
        s32 count;
        u16 frame;
        bool inRange;
    } rows[] = {{0, 1, 0, false}, {0, 2, 0, true}, {0, 100, 98, true}, {0, 101, 98, false},
                {1, 0, 0, false}, {1, 1, 0, true}, {1, 99, 98, true},  {1, 100, 0, false}};
    for (const Row& r : rows) {
        EXPECT_EQ(GetRevCountFrame(r.list, r.count), r.frame) << int(r.list) << ":" << r.count;
        EXPECT_EQ(IsRevCountInRange(r.list, r.count), r.inRange) << int(r.list) << ":" << r.count;
    }
}

TEST_F(CardHud, TheCardsLeftCounterSlidesInAndAwayWhenItsCountRunsOut) {
    a->shownList = 0;
    a->count = 6;
    Task* t = CreateREVCOUNTTask(&a->tasks, &a->shownList, &a->count, &a->visible, CARD_SIDE_KELDAN);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(a->visible, 1);
    RevCountWork* c = static_cast<RevCountWork*>(t->work.get());
    EXPECT_EQ(c->x, -32 << 8);
    EXPECT_EQ(c->gfx.get(), HudAssetFrame(ASSET_REV_COUNT_FRAMES, 4));
    Frame(8);
    EXPECT_EQ(c->x, 0);
    std::vector<SpriteDraw> d = Draw();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].y, 152);
    EXPECT_EQ(d[0].priority, 15);
    a->count = 5;
    Frame();
    EXPECT_EQ(c->gfx.get(), HudAssetFrame(ASSET_REV_COUNT_FRAMES, 3));
    a->count = 1;  // the reload card alone
    // One frame to see that the count is out of range and eight to slide. The task stays alive
    // here; clearing the visible byte, further down, ends it.
    Frame(9);
    EXPECT_EQ(c->x, -32 << 8) << "slid away while the reload is pending";
    a->count = 7;
    Frame(9);
    EXPECT_EQ(c->x, 0) << "back with the reloaded list";
    a->visible = 0;
    Frame(8);
    EXPECT_EQ(Tasks(), 1);
    Frame();
    EXPECT_EQ(Tasks(), 0) << "hidden: slides out in 8 frames and ends";
}

TEST_F(CardHud, TheSecondSidesReloadBannerEntersFromFarRight) {
    a->reloadShown = 1;
    ReloadArgs args = {0, CARD_SIDE_DORRAN, &a->reloadShown};
    Task* t = TaskCreate(&a->tasks, &gTaskDescRELOAD, &args);
    ReloadWork* r = static_cast<ReloadWork*>(t->work.get());
    EXPECT_EQ(r->x, 739 << 8);
    Frame(6);
    EXPECT_EQ(r->x, 216 << 8);
    a->reloadShown = 0;
    Frame();
    Frame(8);
    EXPECT_EQ(Tasks(), 0);
}

TEST_F(CardHud, DarkPointsPlaceTheirDigits) {
    struct Row {
        s16 points;
        // Digits are 6 pixels apart and the first one moves left as more are needed: 17 for one
        // digit, 15 for two, 11 for three. Zero still draws one digit.
        std::vector<s16> xs;  // label, then digits
    } rows[] = {{5, {0, 17}}, {45, {0, 15, 21}}, {345, {0, 11, 17, 23}}, {0, {0, 17}}};
    Task* t = TaskCreate(&a->tasks, &gTaskDescDarkPoint, nullptr);
    ASSERT_NE(t, nullptr);
    Frame(8);
    for (const Row& r : rows) {
        gBtlWork->darkPoints = r.points;
        Frame();
        std::vector<SpriteDraw> d = Draw();
        std::vector<s16> xs;
        for (const SpriteDraw& s : d) xs.push_back(s.x);
        EXPECT_EQ(xs, r.xs) << r.points;
        EXPECT_EQ(d.back().frame, HudAssetFrame(ASSET_DARK_POINT_FRAMES, 1 + r.points % 10));
        EXPECT_FALSE(d[0].hud) << "no HUD anchor";
    }
}

// ---- Banners -----------------------------------------------------------------------------

TEST_F(CardHud, TheTwoSleightBannersAlternateAndTheSecondHidesUnderEffect28) {
    CardBattleState* s = gCardBattleState;
    s->keldanStockName = 12;
    s->dorranStockName = 40;
    s->keldanStockNameShown = s->dorranStockNameShown = 1;
    // Stands in for the second side's battle work. It lives on the stack, so the global pointer to
    // it is cleared before the test returns.
    BtlWork other = {};
    gDorranBtlWork = &other;
    TaskCreate(&a->tasks, &gTaskDescStockNameKeldan, nullptr);
    TaskCreate(&a->tasks, &gTaskDescStockNameDorran, nullptr);
    for (u32 f = 0; f < 96; f += 8) {
        // The counter is set by hand to walk through three spans of 32 frames: bit 32 is clear for
        // 0 to 24, set for 32 to 56 and clear again for 64 to 88, and one banner is drawn in each.
        gFrameCounter = f;
        Frame();
        std::vector<SpriteDraw> d = Draw();
        ASSERT_EQ(d.size(), 1u) << "frame " << f;
        EXPECT_EQ(d[0].x, (f & 32) ? 64 : 120) << "frame " << f;
    }
    other.ucEffect = UC_EFFECT_HIDE_SLEIGHTS;
    // At 0 it is the turn of the banner at 120; an empty list also means that the other one does
    // not fill the gap.
    gFrameCounter = 0;
    Frame();
    EXPECT_TRUE(Draw().empty());
    s->keldanStockName = 13;  // the stock changed
    s->dorranStockNameShown = 0;
    // Other values than 0x100 are put in first, so the checks below prove that the ending banners
    // wrote it. One ends because its stock changed, the other because its shown mark was cleared.
    s->bannerWords[0] = s->bannerWords[1] = 7;
    Frame();
    EXPECT_EQ(Tasks(), 0);
    EXPECT_EQ(s->bannerWords[0], 0x100);
    EXPECT_EQ(s->bannerWords[1], 0x100);
    gDorranBtlWork = nullptr;
}

TEST_F(CardHud, TheEffectBannerBlinksFasterAsItsCountRunsOutAndClearsASpentEffect) {
    const s32 effect = 9;
    const u16 start = gUcEffectDefs[effect].count;
    // The interval follows the count in proportion: the full count blinks every 32 frames and four
    // times that count every 128.
    EXPECT_EQ(GetUcEffectBlinkInterval(start, effect), 32);
    EXPECT_EQ(GetUcEffectBlinkInterval(u16(start * 4), effect), 128);
    EXPECT_EQ(GetUcEffectBlinkInterval(1, 0), 0) << "no effect in force";
    EXPECT_EQ(GetUcEffectCountUnit(nullptr, 15), UC_EFFECT_COUNT_UNIT_SLEIGHTS);
    EXPECT_EQ(GetUcEffectCountUnit(nullptr, 54), 0);
    CardBattleState* s = gCardBattleState;
    s->keldanUcEffect = effect;
    gBtlWork->ucEffect = effect;
    gBtlWork->ucEffectCount = start;
    const u8 side = CARD_SIDE_KELDAN;
    Task* t = TaskCreate(&a->tasks, &gTaskDescUCEffectName, &side);
    UcEffectNameWork* b = static_cast<UcEffectNameWork*>(t->work.get());
    std::vector<int> toggles;
    for (int f = 1; f <= 70; f++) {
        const u8 v = b->visible;
        Frame();
        if (b->visible != v) toggles.push_back(f);
    }
    EXPECT_EQ(toggles, (std::vector<int>{32, 64}));
    gBtlWork->ucEffectCount = 1;  // the last of the count: faster, but never faster than every 2 frames
    const int fast = std::max<int>(GetUcEffectBlinkInterval(1, effect), 2);
    ASSERT_LT(fast, 32);
    toggles.clear();
    // The first flip depends on where the blink timer stood when the count changed, so the gap
    // between the first two flips is compared instead.
    for (int f = 1; f <= 3 * fast; f++) {
        const u8 v = b->visible;
        Frame();
        if (b->visible != v) toggles.push_back(f);
    }
    ASSERT_GE(toggles.size(), 2u);
    EXPECT_EQ(toggles[1] - toggles[0], fast);
    gBtlWork->ucEffectCount = 123;  // only the last two digits show
    Frame();
    b->visible = 1;
    std::vector<SpriteDraw> d = Draw();
    ASSERT_EQ(d.size(), 6u);
    EXPECT_EQ(d[2].frame, HudAssetFrame(ASSET_BTL_EXP_NEXT_FRAMES, 4 + 2));
    EXPECT_EQ(d[3].frame, HudAssetFrame(ASSET_BTL_EXP_NEXT_FRAMES, 4 + 3));
    EXPECT_EQ(d[0].y, 144);
    EXPECT_EQ(d[5].x, 48 + 32);
    gBtlWork->ucEffectCount = 0;
    Frame();
    EXPECT_EQ(Tasks(), 0);
    EXPECT_EQ(s->keldanUcEffect, 0);
    EXPECT_EQ(gBtlWork->ucEffect, 0);
}

TEST_F(CardHud, TheRandomEffectShufflesNamesUntilTheRealEffectIsSet) {
    CardBattleState* s = gCardBattleState;
    s->keldanUcEffect = UC_EFFECT_RANDOM;
    gBtlWork->ucEffect = UC_EFFECT_RANDOM;
    gBtlWork->ucEffectCount = 5;
    const u8 side = CARD_SIDE_KELDAN;
    Task* t = TaskCreate(&a->tasks, &gTaskDescUCEffectName, &side);
    UcEffectNameWork* b = static_cast<UcEffectNameWork*>(t->work.get());
    EXPECT_TRUE(IsUcEffectNameShuffling(b));
    std::vector<const u16*> names;
    for (int f = 0; f < 4; f++) {
        Frame();
        names.push_back(b->tiles2->sprite);
    }
    EXPECT_NE(names[2], names[3]) << "a new name every frame";
    s->keldanUcEffect = 9;
    gBtlWork->ucEffect = 9;
    Frame();
    EXPECT_EQ(b->effect, 9);
    Frame();
    EXPECT_EQ(Tasks(), 1) << "back to the normal banner";
}

TEST_F(CardHud, TheValuePopupRisesTwentyPixelsInSixteenFrames) {
    NumberPlusArgs args = {GetCardDef(kAttack), 100 << 8, 120 << 8, 256, 256, {0, 0}};
    Task* t = TaskCreate(&a->tasks, &gTaskDescNumberPlus, &args);
    NumberPlusWork* n = static_cast<NumberPlusWork*>(t->work.get());
    // The popup starts 20 pixels above the y it is given, 120, and keeps whole pixels here while
    // its arguments carry 8 fraction bits.
    EXPECT_EQ(n->y, 100);
    Frame(16);
    EXPECT_EQ(n->y, 80);
    EXPECT_EQ(Tasks(), 1);
    Frame();
    EXPECT_EQ(Tasks(), 0) << "ends on the 17th";
}

// ---- The second side's shown card ------------------------------------------------------

// Its one card draws as the player's ring and stock cards do: the digit of a
// changed or premium value from its own table, a premium card's overlay; its
// no-card card is the list's back in the shared card palette.
TEST_F(CardHud, TheSecondSidesCardDrawsThePlayersDigitsAndOverlays) {
    const CardBattleState* s = gCardBattleState;
    // A premium card in its ring form adds an overlay to frame, face and digit, 3 + 1 = 4. A
    // stocked one has no separate frame, so the overlay is its third sprite, and its digit comes
    // from the ordinary table.
    const struct {
        u16 cardId;
        bool modified, stocked;
        AssetId digits;
        u32 count;  // sprites drawn
    } kCases[] = {
        {kAttack, false, false, ASSET_CARD_VALUE_DIGIT_FRAMES, 3},
        {kAttack, true, false, ASSET_CARD_MODIFIED_VALUE_DIGIT_FRAMES, 3},
        {kPremium, false, false, ASSET_CARD_PREMIUM_VALUE_DIGIT_FRAMES, 4},
        {kPremium, false, true, ASSET_CARD_VALUE_DIGIT_FRAMES, 3},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "card " << c.cardId << (c.modified ? " changed" : "")
                                        << (c.stocked ? " stocked" : ""));
        CardDisplayWork* d = Make(c.cardId, gTaskDescCardDorran);
        ASSERT_NE(d, nullptr);
        Frame(6);
        ASSERT_TRUE(d->flags & CARD_DISP_FLAG_GFX_LOADED);
        if (c.modified) d->valueModified = 1;
        if (c.stocked) d->flags |= CARD_DISP_FLAG_STOCKED;
        const std::vector<SpriteDraw> draws = Draw();
        const u16 p = d->priority;
        ASSERT_EQ(draws.size(), c.count);
        const u16* digit = HudAssetFrame(c.digits, d->value);
        ASSERT_NE(digit, nullptr);
        if (c.stocked) {
            EXPECT_EQ(draws[0].priority, p);
            EXPECT_EQ(draws[1].frame, digit);
            EXPECT_EQ(draws[1].priority, p - 10);
            EXPECT_EQ(draws[2].frame, s->gfx2.get()) << "the small overlay";
            EXPECT_EQ(draws[2].priority, p - 11);
        } else {
            EXPECT_EQ(draws[0].frame, GetCardBackArt(d->cardDef->category & 3).gfx);
            EXPECT_EQ(draws[2].frame, digit);
            EXPECT_EQ(draws[2].priority, p - 2);
            if (c.count == 4) {
                EXPECT_EQ(draws[3].frame, s->gfx.get()) << "the large overlay";
                EXPECT_EQ(draws[3].priority, p - 3);
            }
        }
        // A new pool for each round leaves one card to draw, so the sprites can be told apart by
        // their order alone.
        TaskPoolDestroy(&a->tasks);
        TaskPoolInit(&a->tasks, 16);
    }
    CardDisplayWork* none = Make(CARD_ID_NONE, gTaskDescNOCard);
    ASSERT_NE(none, nullptr);
    Frame(6);
    const std::vector<SpriteDraw> draws = Draw();
    ASSERT_EQ(draws.size(), 1u) << "the no-card card";
    EXPECT_EQ(draws[0].frame, GetCardBackArt(0).gfx2);
    EXPECT_EQ(draws[0].priority, none->priority - 1);
}

}  // namespace
