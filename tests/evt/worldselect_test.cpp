// World select: the list and the carousel's slots, turns, card geometry, the
// name banner, the first visit, cancel and confirm, the alternate picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "brm/brm_state.h"
#include "btl_recorders.h"
#include "card/map_card.h"
#include "menu/mode_worldselect.h"
#include "map/map_grid.h"
#include "map/map_story.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "mode_table.h"
#include "msg/msgwin_internal.h"
#include "sprite.h"
#include "story_fixture.h"
#include "worldselect_art.h"


namespace {

struct WorldselectTest : testing::Test {
    StoryStepper stepper;
    void SetUp() override { stepper.mode = &gModeWorldselect; }
    void TearDown() override {
        stepper.End();
        ClearBrmFlag(BRM_FLAG_LEFT_FINISHED);
    }
    // Opens the screen with these worlds, on a visit after the first unless asked.
    void Open(u16 worlds, bool firstVisit = false, bool dorran = false, bool altPicture = false) {
        stepper.prepare = [=] {
            gGameState.availableWorlds = worlds;
            // The mini-game's alternate picture shows once its left end is finished.
            if (altPicture) SetBrmFlag(BRM_FLAG_LEFT_FINISHED);
            if (!firstVisit) gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_WORLDSELECT;
            gMapFloorState.world = 0;
        };
        stepper.Begin(0, GameStateBuilder().Dorran(dorran));
    }
    // Steps to the carousel's input step.
    void ToSelect() {
        for (int i = 0; i < 100 && GetWorldselectView().step != WORLDSELECT_STEP_SELECT; i++) stepper.Step(1, 0);
        ASSERT_EQ(GetWorldselectView().step, WORLDSELECT_STEP_SELECT);
    }
    static WorldselectView V() { return GetWorldselectView(); }
    static s16 FrontRow() { return V().worlds[V().slots[V().cursor].listIndex]; }
};

TEST_F(WorldselectTest, ListInTableOrderAndSlotLayouts) {
    const struct {
        u16 worlds;
        std::vector<s16> rows;
        std::vector<u8> angles;
        std::vector<s16> listIndexes;
    } kCases[] = {
        {0x0200, {9}, {128}, {0}},
        {0x0201, {0, 9}, {128, 0}, {0, 1}},
        {0x0603, {0, 1, 9, 12}, {128, 192, 0, 64}, {0, 1, 2, 3}},
        {0x0407, {0, 1, 2, 12}, {128, 192, 0, 64}, {0, 1, 2, 3}},
        {0x0007, {0, 1, 2}, {128, 213, 42}, {0, 1, 2}},
        {0x001F, {0, 1, 2, 3, 4}, {128, 179, 230, 25, 76}, {0, 1, 2, 3, 4}},
        {0x1FFF, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {128, 179, 230, 25, 76}, {0, 1, 2, 3, 12}},
        {0x1C00, {10, 11, 12}, {128, 213, 42}, {0, 1, 2}},  // the picture-book world last
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.worlds);
        Open(c.worlds);
        WorldselectView v = V();
        ASSERT_EQ(v.worldCount, s16(c.rows.size()));
        for (size_t i = 0; i < c.rows.size(); i++) EXPECT_EQ(v.worlds[i], c.rows[i]) << i;
        ASSERT_EQ(v.slotCount, s16(c.angles.size()));
        for (size_t k = 0; k < c.angles.size(); k++) {
            EXPECT_EQ(v.slots[k].angle, c.angles[k]) << k;
            EXPECT_EQ(v.slots[k].listIndex, c.listIndexes[k]) << k;
            EXPECT_EQ(v.slots[k].gfx, GBA_PTR(const u16, WORLDSELECT_WORLD_FRAME(v.worlds[c.listIndexes[k]])));
        }
        EXPECT_EQ(v.nameWorld, c.rows[0]);
        stepper.End();
    }
}

// Two worlds: a turn moves every slot 2 steps a frame and lasts 64 frames;
// one world does not turn; the name hides and shows again.
TEST_F(WorldselectTest, TurnsTakeTwoStepsAFrame) {
    Open(0x0200);
    ToSelect();
    stepper.Step(1, DPAD_RIGHT);
    EXPECT_EQ(V().rotation, WORLDSELECT_ROTATION_NONE) << "one world does not turn";
    stepper.End();

    Open(0x0201);
    ToSelect();
    stepper.Step(1, DPAD_RIGHT);
    EXPECT_EQ(V().rotation, WORLDSELECT_ROTATION_RIGHT);
    EXPECT_EQ(V().nameMode, WORLDSELECT_NAME_MODE_HIDE);
    EXPECT_EQ(V().cursor, 1);
    int frames = 1;
    while (V().rotation != WORLDSELECT_ROTATION_NONE && frames < 200) {
        u8 before = V().slots[0].angle;
        stepper.Step(1, 0);
        frames++;
        if (V().rotation != WORLDSELECT_ROTATION_NONE) {
            EXPECT_EQ(u8(before - V().slots[0].angle), 2);
        }
    }
    EXPECT_EQ(frames, 65) << "the key frame, then 64 frames of turning";
    EXPECT_EQ(V().slots[1].angle, 128);
    EXPECT_EQ(V().slots[0].angle, 0);
    EXPECT_EQ(FrontRow(), 9);
    EXPECT_EQ(V().nameMode, WORLDSELECT_NAME_MODE_SHOW);
    EXPECT_EQ(V().nameWorld, 9);
}

// Five slots of thirteen worlds: a held Right keeps turning, loading the next
// world into the slot at the back; Left mid-turn reverses from where it is.
TEST_F(WorldselectTest, HeldKeysTurnOnAndTheOppositeKeyReverses) {
    Open(0x1FFF);
    ToSelect();
    int turns = 0;
    s16 cursor = V().cursor;
    for (int frame = 0; frame < 7 * 26 + 1; frame++) {
        s16 front = V().slots[cursor].listIndex;
        stepper.Step(1, DPAD_RIGHT);
        if (V().cursor == cursor) continue;
        turns++;
        s32 back = (cursor + 2) % 5;
        EXPECT_EQ(V().slots[back].listIndex, (front + 2) % 13) << "turn " << turns;
        EXPECT_EQ(V().slots[back].gfx, GBA_PTR(const u16, WORLDSELECT_WORLD_FRAME(V().worlds[(front + 2) % 13])));
        cursor = V().cursor;
        EXPECT_EQ(V().slots[cursor].listIndex, (front + 1) % 13) << "turn " << turns;
    }
    EXPECT_EQ(turns, 8) << "a turn of 51 steps takes 26 frames";
    stepper.Step(30, 0);
    ASSERT_EQ(V().rotation, WORLDSELECT_ROTATION_NONE);
    EXPECT_EQ(V().slots[V().cursor].angle, 128) << "snapped";

    s16 front = V().cursor;
    stepper.Step(1, DPAD_RIGHT);
    stepper.Step(9, 0);
    u8 oldFront = V().slots[front].angle;
    EXPECT_EQ(oldFront, 128 - 18) << "the key frame starts the turn, nine frames move it";
    stepper.Step(1, DPAD_LEFT);
    EXPECT_EQ(V().rotation, WORLDSELECT_ROTATION_LEFT);
    EXPECT_EQ(V().cursor, front);
    EXPECT_EQ(V().slots[front].angle, oldFront) << "the reversing frame does not move";
    int frames = 0;
    while (V().rotation != WORLDSELECT_ROTATION_NONE && frames < 100) stepper.Step(1, 0), frames++;
    EXPECT_EQ(frames, 9);
    EXPECT_EQ(V().slots[front].angle, 128);
    EXPECT_EQ(V().slots[(front + 1) % 5].angle, 179);
}

// The front card is drawn unscaled with its picture one priority above; the
// card at the back shows a flip frame; an edge-on card is not drawn.
TEST_F(WorldselectTest, CardsByFacing) {
    Open(0x0201);
    ToSelect();
    SpriteDrawRecorder rec;
    stepper.Step(1, 0);
    const u16* card = GBA_PTR(const u16, WORLDSELECT_CARD_FRAME);
    const u16* picture = GBA_PTR(const u16, WORLDSELECT_WORLD_FRAME(0));
    const SpriteDraw *front = nullptr, *pic = nullptr, *flip = nullptr;
    for (const SpriteDraw& d : rec.draws) {
        if (d.frame == card) front = &d;
        if (d.frame == picture) pic = &d;
        for (u32 n = 0; n < 5; n++)
            if (d.frame == GBA_PTR(const u16, WORLDSELECT_FLIP_FRAME(n))) flip = &d;
    }
    ASSERT_TRUE(front && pic && flip);
    EXPECT_EQ(front->x, 120);
    EXPECT_EQ(front->scaleX, 0) << "no affine at the front";
    EXPECT_EQ(front->priority, 2257 - 256);
    EXPECT_EQ(pic->priority, 2257 - 257);
    EXPECT_EQ(flip->frame, GBA_PTR(const u16, WORLDSELECT_FLIP_FRAME(4)));
    EXPECT_EQ(flip->x, 120);
    EXPECT_LT(flip->y, front->y) << "the back card stands higher";

    // Part-way through a turn the cards narrow under an affine matrix.
    stepper.Step(1, DPAD_RIGHT);
    stepper.Step(10, 0);
    rec.draws.clear();
    stepper.Step(1, 0);
    bool narrowed = false;
    for (const SpriteDraw& d : rec.draws) {
        if (d.frame == card && d.scaleX != 0) {
            narrowed = true;
            EXPECT_LT(std::abs(d.scaleX), d.scaleY);
        }
    }
    EXPECT_TRUE(narrowed);
}

TEST_F(WorldselectTest, NameBannerSlidesOutFromTheCentre) {
    Open(0x0001);
    const WorldselectView v = V();
    WorldselectDrawName(0, 3);
    const u8* strip = GBA_PTR(const u8, WORLDSELECT_NAME_TILES(0) + 8192);
    for (u32 r = 0; r < 3; r++) {
        const u8* row = v.nameBuffer + 576 * r;
        for (u32 t = 0; t < 18; t++) {
            const u8* want = nullptr;
            if (t >= 6 && t <= 8) want = strip + 576 * r + 32 * (t - 6);
            if (t >= 9 && t <= 11) want = strip + 576 * r + 32 * (15 + t - 9);
            if (want) {
                EXPECT_EQ(memcmp(row + 32 * t, want, 32), 0) << r << " " << t;
            } else {
                EXPECT_EQ(row[32 * t], 0) << r << " " << t;
            }
        }
    }
}

// The first visit: messages 70 and 71 in a window with its panel, B does
// nothing, the flag is set and the animated layout follows.
TEST_F(WorldselectTest, FirstVisitShowsTwoMessagesAndCannotBeCancelled) {
    Open(0x0200, true);
    EXPECT_EQ(V().firstVisit, 1);
    for (int i = 0; i < 40 && V().step != WORLDSELECT_STEP_TUTORIAL; i++) stepper.Step(1, 0);
    ASSERT_EQ(V().step, WORLDSELECT_STEP_TUTORIAL);
    // The open window: its panel on BG2 in the layer's bank 14, which holds the window's palette.
    stepper.Step(12, 0);
    const u16* screen = GetBgScreenBase(2);
    int panel = 0;
    for (int n = 0; n < 32 * 32; n++) panel += (screen[n] >> 12) == 14 && (screen[n] & 0x3FF) != 0;
    EXPECT_GE(panel, 30 * 7) << "the panel's rows";
    EXPECT_EQ(memcmp(GBA_PTR(const u8, BG_PLTT + 32 * 14), GBA_PTR(const u8, ROM_MSGWIN_PALETTE), 32), 0);
    for (int i = 0; i < 600 && V().step == WORLDSELECT_STEP_TUTORIAL; i++) stepper.Step(1, i % 8 == 0 ? A_BUTTON : 0);
    ASSERT_EQ(V().step, WORLDSELECT_STEP_SELECT);
    EXPECT_NE(gGameState.progression.tutorialFlags & TUTORIAL_FLAG_WORLDSELECT, 0);
    EXPECT_EQ(gBldCnt, 0x344);
    stepper.Step(1, B_BUTTON);
    stepper.Step(1, 0);
    EXPECT_EQ(V().step, WORLDSELECT_STEP_SELECT) << "B ignored";
    EXPECT_EQ(V().cancelled, 0);
}

TEST_F(WorldselectTest, CancelFadesToBlackAndChangesNothing) {
    Open(0x0300);
    ToSelect();
    stepper.Step(1, B_BUTTON);
    EXPECT_EQ(V().step, WORLDSELECT_STEP_TITLE_OUT);
    stepper.RunToRequest(200);
    EXPECT_EQ(V().cancelled, 1);
    EXPECT_TRUE(IsMapMode(gPendingMode));
    EXPECT_EQ(gGameState.availableWorlds, 0x0300);
    EXPECT_EQ(gMapFloorState.world, 0);
}

// Confirm by row and story: the world's bit goes, the floor takes the world,
// and its event starts, or (second story, no event) map card 221 and the floor.
TEST_F(WorldselectTest, ConfirmSetsTheWorldAndStartsItsEventOrTheFloor) {
    const struct {
        u16 worlds;
        bool dorran;
        u8 world;
        const Mode* mode;
        s32 arg;
        bool card;
    } kCases[] = {{0x0200, false, 10, &gModeEvent, 1, false},
                  {0x0080, false, 8, &gModeEvent, 127, false},
                  {0x0080, true, 8, &gModeEvent, 149, false},
                  {0x0001, true, 1, &gModeMapFld, 0, true},
                  {0x0401, false, 1, &gModeEvent, 107, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.world);
        Open(c.worlds, false, c.dorran);
        ToSelect();
        bool hadCard = HasMapCard(WORLDSELECT_MAP_CARD);
        stepper.Step(1, A_BUTTON);
        EXPECT_EQ(V().step, WORLDSELECT_STEP_START_ANIM);
        int n = stepper.RunToRequest(2000);
        EXPECT_LT(n, 2000);
        EXPECT_EQ(gPendingMode, c.mode);
        EXPECT_EQ(gPendingModeArg, c.arg);
        EXPECT_EQ(gMapFloorState.world, c.world);
        EXPECT_EQ(gGameState.availableWorlds, u16(c.worlds & ~(1u << (c.world == 13 ? 10 : c.world - 1))));
        EXPECT_EQ(HasMapCard(WORLDSELECT_MAP_CARD) && !hadCard, c.card);
        stepper.End();
    }
}

TEST_F(WorldselectTest, AlternatePictureUsesItsSixtyFourBytePalette) {
    for (u8 alt : {0, 1}) {
        Open(0x0400, false, false, alt);
        const WorldselectSlot& s = V().slots[0];
        ASSERT_NE(s.palette, nullptr);
        EXPECT_EQ(s.palette->count, alt ? 2 : 1);
        EXPECT_EQ(s.gfx, GBA_PTR(const u16, alt ? WORLDSELECT_ALT_FRAME : WORLDSELECT_WORLD_FRAME(12)));
        stepper.End();
    }
}

TEST_F(WorldselectTest, NoWorldReturnsToTheField) {
    Open(0xE000);
    EXPECT_EQ(V().slotCount, 0);
    EXPECT_TRUE(IsMapMode(gPendingMode));
    stepper.Step(3, A_BUTTON);
}

}  // namespace
