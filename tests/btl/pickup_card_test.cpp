// Cards dropped on the battle floor: the friend, gimmick and enemy cards'
// limits, timeouts, pickup reach and what a picked-up card hands over.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "asset_addresses.h"
#include "btl/btl_work.h"
#include "btl/pickup_card.h"
#include "btl_recorders.h"
#include "btl_cards.h"
#include "btl_fixture.h"
#include "card/card_battle.h"
#include "card/card_back.h"
#include "card/card_collection.h"
#include "card/deck_menu.h"

namespace {

// Runs real battles through BattleStepper and watches the dropped-card tasks in the actor pool. A
// test calls Fight to get a running card battle, drops a card, and then either keeps the player
// off it with StepAway or walks the player onto it with Touch. Cards looks the tasks up by
// descriptor, and a card that is no longer found has ended. The counts in gCardBattleState and
// gBtlWork are checked beside the tasks, because they decide whether another card may drop.
const std::vector<u16> kDeck = {0x0003, 0x000C, 0x01C2, 0x0015, 0x0020, 0x00B4, 0x01D0};

struct Pickups : testing::Test {
    BattleStepper battle;

    // A running fight, so that the card battle exists.
    void Fight(const GameStateBuilder& state = {}) {
        battle.withFades = true;
        battle.Begin(0, state);
        // Deck and seed are set after Begin and before the first step, so the whole opening runs
        // with this deck and a repeatable random sequence.
        SetEquippedDeck(kDeck);
        SeedBattleRandom(3);
        // The cap keeps a battle that never turns idle from hanging the test.
        for (int i = 0; i < 200 && gBtlWork->phase != BTL_PHASE_IDLE; i++) battle.Step();
        ASSERT_TRUE(gCardBattleState);
    }
    void TearDown() override {
        // A test may have ended its last battle itself, so End is called only while a battle is
        // still up, for example after a failed assert.
        if (gBtlWork) battle.End();
    }
    // The work is cast without a check, so pass only descriptors whose tasks use PickupCardWork.
    // The pointers belong to live tasks: fetch them again after a step that may end a card.
    std::vector<PickupCardWork*> Cards(const TaskDesc* desc) const {
        std::vector<PickupCardWork*> out;
        const TaskPool* p = BtlPool(BTL_POOL_ACTORS);
        for (Task* t = static_cast<Task*>(ListPoolFirst(&p->head)); t; t = static_cast<Task*>(ListPoolNext(&t->node)))
            if (t->desc.get() == desc) out.push_back(static_cast<PickupCardWork*>(t->work.get()));
        return out;
    }
    // Keeps the player away from every card.
    void PlayerAway() {
        BtlObj* p = gBtlWork->actor;
        // Positions have 8 fraction bits and negative z is up, so this is 2000 units above the
        // floor; x and y stay as they are.
        p->z = -(2000 << 8);
    }
    // Steps with the player held away (the real body would fall back onto the cards).
    void StepAway(int frames) {
        for (int f = 0; f < frames; f++) {
            PlayerAway();
            battle.Step();
        }
    }
    // Steps with the player standing on the first card of the kind until it is taken.
    bool Touch(const TaskDesc* desc, int limit = 120) {
        for (int f = 0; f < limit; f++) {
            auto cards = Cards(desc);
            // A card in screen space has been taken and is flying. An empty list counts as taken
            // only after at least one step (f > 0), so a card that was never there gives false.
            if (cards.empty() || cards[0]->screenSpace) return !cards.empty() || f > 0;
            BtlObj* p = gBtlWork->actor;
            // Read again every frame, so the player follows a card that is still moving.
            p->x = cards[0]->posX;
            p->y = cards[0]->posY;
            p->z = cards[0]->posZ;
            battle.Step();
        }
        return false;
    }
};

TEST_F(Pickups, OneFriendCardAtATimeAndFiveABattle) {
    Fight();
    CardBattleState* s = gCardBattleState;
    CreateFriendCardTask(BtlPool(BTL_POOL_ACTORS), 256, 380, 0, 2);
    // This second drop is refused: both counts stay at one, and the card found below is friend
    // 2's, not friend 3's.
    CreateFriendCardTask(BtlPool(BTL_POOL_ACTORS), 256, 380, 0, 3);
    auto cards = Cards(&gTaskDescFriendCard);
    ASSERT_EQ(cards.size(), 1u) << "a second one while the first is on the floor";
    EXPECT_GE(cards[0]->cardId, 330);
    EXPECT_LE(cards[0]->cardId, 338) << "friend 2's card of value 0-8";
    EXPECT_EQ(s->friendCardCount, 1);
    EXPECT_EQ(gBtlWork->prizeCount, 1);

    // A new battle clears the floor, so the card dropped above cannot be what blocks the next
    // drop.
    battle.End();
    Fight();
    gCardBattleState->addedFriendCards[0] = 5;
    CreateFriendCardTask(BtlPool(BTL_POOL_ACTORS), 256, 380, 0, 0);
    EXPECT_TRUE(Cards(&gTaskDescFriendCard).empty()) << "five friend cards were already added";
}

TEST_F(Pickups, AFriendCardBlinksFromItsLast80FramesAndTimesOutOutsideTutorials) {
    Fight();
    PlayerAway();
    CreateFriendCardTask(BtlPool(BTL_POOL_ACTORS), 256, 380, 0, 0);
    int firstHidden = -1, goneAt = -1;
    for (int f = 0; f < 400 && goneAt < 0; f++) {
        StepAway(1);
        auto cards = Cards(&gTaskDescFriendCard);
        if (cards.empty()) {
            goneAt = f;
        } else if (!cards[0]->visible && firstHidden < 0) {
            firstHidden = f;
        }
    }
    // f starts at 0 and is read after the step, so 279 means 280 steps: 360 - 80 = 280. The card
    // is gone after step 361.
    EXPECT_EQ(firstHidden, 279);
    EXPECT_EQ(goneAt, 360);
    // A card that times out takes itself out of both counts.
    EXPECT_EQ(gCardBattleState->friendCardCount, 0);
    EXPECT_EQ(gBtlWork->prizeCount, 0);

    gBtlWork->flags |= BTL_FLAG_TUTORIAL;
    CreateFriendCardTask(BtlPool(BTL_POOL_ACTORS), 256, 380, 0, 0);
    // Well past the 361 steps after which the card above was gone.
    StepAway(500);
    EXPECT_EQ(Cards(&gTaskDescFriendCard).size(), 1u) << "no timeout in a tutorial";
}

TEST_F(Pickups, OneGimmickCardUntilItTimesOut) {
    Fight();
    PlayerAway();
    CreateGimmickCardTask(BtlPool(BTL_POOL_ACTORS), 256, 380, 0, 656);
    CreateGimmickCardTask(BtlPool(BTL_POOL_ACTORS), 256, 380, 0, 657);
    ASSERT_EQ(Cards(&gTaskDescGimmickCard).size(), 1u);
    EXPECT_EQ(gCardBattleState->gimmickCardCount, 1);
    StepAway(362);
    EXPECT_TRUE(Cards(&gTaskDescGimmickCard).empty());
    EXPECT_EQ(gCardBattleState->gimmickCardCount, 0);
    // While the picked card waits in the deck the count stays up: no new drop.
    gCardBattleState->gimmickCardCount = 1;
    CreateGimmickCardTask(BtlPool(BTL_POOL_ACTORS), 256, 380, 0, 655);
    EXPECT_TRUE(Cards(&gTaskDescGimmickCard).empty());
}

// The battle's dropped card and the deck screen's preview read the same
// six-word back record: the category's frame is drawn, never its tiles.
TEST_F(Pickups, ADroppedCardAndTheDeckPreviewDrawTheSameBackRecord) {
    Fight();
    PlayerAway();
    CreateGimmickCardTask(BtlPool(BTL_POOL_ACTORS), 256, 380, 0, 656);
    auto cards = Cards(&gTaskDescGimmickCard);
    ASSERT_EQ(cards.size(), 1u);
    const u8 category = cards[0]->backCategory;
    // A record is six 32-bit words, 24 bytes, so category 2 starts at offset 48.
    const auto* back = GBA_PTR(const CardBackRecord, AssetAddr(ASSET_CARD_BACKS) + 24 * category);
    // Capture and recorder both start after the drop and before the four steps, so they hold only
    // what those frames log and draw.
    testing::internal::CaptureStderr();
    SpriteDrawRecorder draws;
    StepAway(4);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log.find("sprite: frame at"), std::string::npos) << log;
    auto drawn = [&](u32 addr) {
        return std::any_of(draws.draws.begin(), draws.draws.end(),
                           [&](const SpriteDraw& d) { return GbaAddr(d.frame) == addr; });
    };
    EXPECT_TRUE(drawn(back->gfx)) << "the back's frame";
    EXPECT_FALSE(drawn(back->tiles)) << "tiles drawn as a frame";

    // The preview's record is worked out from the card definition, where the low two bits give a
    // category of 0 to 3, and not from the dropped card's own field.
    const u8 shown = GetCardDef(cards[0]->cardId)->category & 3;
    const auto* shownBack = GBA_PTR(const CardBackRecord, AssetAddr(ASSET_CARD_BACKS) + 24 * shown);
    static DeckMenuWork preview;
    // Cleared first, so the pointers checked below can only come from LoadCardPreview.
    memset(&preview, 0, sizeof preview);
    LoadCardPreview(&preview, cards[0]->cardId, false, 0);
    EXPECT_EQ(GbaAddr(preview.gfx4.get()), shownBack->gfx);
    ASSERT_TRUE(preview.tiles7);
    EXPECT_EQ(preview.tiles7->src.addr, shownBack->tiles);
    ReleaseCardPreview(&preview);
}

TEST_F(Pickups, APickedCardFliesToTheDeckCornerAndIsHandedOver) {
    struct Case {
        u16 cardId;
        bool gimmick;
    };
    for (const Case& c : {Case{658, true}, Case{250, false}}) {
        Fight();
        if (c.gimmick)
            CreateGimmickCardTask(BtlPool(BTL_POOL_ACTORS), 256, 380, 0, c.cardId);
        else
            CreateFriendCardTask(BtlPool(BTL_POOL_ACTORS), 256, 380, 0, 1);
        const TaskDesc* desc = c.gimmick ? &gTaskDescGimmickCard : &gTaskDescFriendCard;
        // A friend drop chooses its value itself, so the id is read from the task. This has to
        // come before Touch and the flight, after which the task is gone.
        const s32 id = Cards(desc).at(0)->cardId;
        ASSERT_TRUE(Touch(desc));
        StepAway(120);
        EXPECT_TRUE(Cards(desc).empty());
        // The card side takes the handed-over card into its main list at once.
        EXPECT_EQ(gCardBattleState->pickedGimmickCardId, u32(PICKED_CARD_NONE));
        EXPECT_EQ(gCardBattleState->pickedFriendCardId, u32(PICKED_CARD_NONE));
        const CardBattleWork* side = FindKeldanCardSide();
        ASSERT_TRUE(side);
        int copies = 0;
        for (s16 i = 0; i < side->slotCounts[CARD_LIST_MAIN]; i++)
            copies += (side->slots[CARD_LIST_MAIN][i].cardId & CARD_INDEX_MASK) == u32(id);
        // Exactly one: the card is neither lost nor handed over twice. Slot ids are masked first
        // because a slot's cardId can carry other bits beside the index.
        EXPECT_EQ(copies, 1) << "card " << id;
        battle.End();
    }
}

TEST_F(Pickups, ThePickupMagnetWidensTheReachToFifty) {
    for (s32 effect : {0, 6}) {
        Fight();
        PlayerAway();
        // Set after Fight, since each round begins a new battle, and before the card exists. The
        // radius has 8 fraction bits: 10 is 2560 and 50 is 12800.
        gBtlWork->ucEffect = effect;
        CreateFriendCardTask(BtlPool(BTL_POOL_ACTORS), 256, 380, 0, 0);
        battle.Step();
        EXPECT_EQ(Cards(&gTaskDescFriendCard).at(0)->collider.radius, (effect == 6 ? 50 : 10) << 8);
        battle.End();
    }
}

TEST_F(Pickups, TheEnemyCardIsObtainedOnTouchAndOutlastsTheBattleEnd) {
    Fight();
    PlayerAway();
    const u16 id = 0x1C2;
    // This id is also in kDeck, so the test compares against a count taken beforehand instead of
    // assuming zero.
    const u16 before = CountCardsById(id);
    // This task is created directly, so the position is shifted to fixed point here; the Create
    // functions above are given plain 256 and 380.
    const GimmickCardArgs args = {256 << 8, 380 << 8, 0, id};
    ASSERT_TRUE(TaskCreate(BtlPool(BTL_POOL_ACTORS), &gTaskDescUmbralsCard, &args));
    // The phase is forced before any step, so the card spends its whole time on the floor in an
    // ended battle.
    gBtlWork->phase = BTL_PHASE_END;
    StepAway(400);
    ASSERT_EQ(Cards(&gTaskDescUmbralsCard).size(), 1u) << "no timeout, not ended by the battle's end";
    ASSERT_TRUE(Touch(&gTaskDescUmbralsCard));
    EXPECT_EQ(CountCardsById(id), before + 1) << "obtained at the touch, before the flight";
    PlayerAway();
    battle.Step(300);
    EXPECT_TRUE(Cards(&gTaskDescUmbralsCard).empty()) << "shown, then shrunk into the player";
}

}  // namespace
