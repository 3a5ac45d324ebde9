// The all-map and the map-card inspect screen in the whole program, headless on make_test_cart's cartridge:
// opened over a room of floor 1, the cursor steps onto the next room (two
// directions at once do nothing), A opens its door panel with the card of the
// visited room beside it, B closes the panel, B again slides the map out and
// reopens the pause menu; START instead fades straight back to the field.
// The journal is browsed in the same resumed game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "btl_cart.h"
#include "card/map_card.h"
#include "btl_run.h"
#include "door_cart.h"
#include "field_cart.h"
#include "field_run.h"
#include "floor_fixture.h"
#include "fld_player_cart.h"
#include "gba/memory.h"
#include "hall_cart.h"
#include "heap.h"
#include "main.h"
#include "menu_cart.h"
#include "menus2_cart.h"
#include "pipwick_cart.h"
#include "player_progression.h"
#include "save.h"
#include "shot_checks.h"
#include "typeface_font.h"

namespace {

struct AllmapRun : FieldRun {
    ChildResult RunMap(const std::string& keys, const std::string& shots, int quit) {
        return Run("480x320", "10:room:10101,100:mode_allmap:0", keys, shots, quit,
                   {{"TAVRO_TRACE_MENUS", "1"}, {"TAVRO_TRACE_MODES", "1"}});
    }
};

TEST_F(AllmapRun, CursorPanelAndTwoBsBackToThePauseMenu) {
    ChildResult r = RunMap("195:UP+LEFT,200:UP,215:A,240:B,260:B,", "150,230", 330);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "allmap: "});
    // clang-format off
    ExpectInOrder(log, {"trace: menus: allmap rooms 0x000006FF cursor 0", "trace: menus: allmap open arg 0",
                        "trace: menus: allmap state barslide", "trace: menus: allmap state intro",
                        "trace: menus: allmap state active", "trace: menus: allmap cursor room 0\n",
                        "trace: menus: allmap sound 101", "trace: menus: allmap cursor room 1\n",
                        "trace: menus: allmap prompt", "trace: menus: allmap sound 102",
                        "trace: menus: allmap panel open room 1 doors",
                        "trace: menus: allmap panel card dir 0 room 0 face 1", "trace: menus: allmap sound 104",
                        "trace: menus: allmap panel closed", "trace: menus: allmap sound 104",
                        "trace: menus: allmap bar titleout", "trace: menus: allmap bar barsout",
                        "trace: menus: allmap state fade", "trace: menus: allmap ReturnToMap 1",
                        "mode: Mode_MapFld arg 0"});
    // clang-format on
    EXPECT_EQ(log.find("allmap sound 101"), log.rfind("allmap sound 101")) << "one move only";
    // The highlight cycle: 40, 8, 8, 8, 15, 8, 8, 8 frames.
    EXPECT_NE(log.find("allmap highlight step 4"), std::string::npos);
    const Shot map = ReadShot(dir.path, 150), panel = ReadShot(dir.path, 230);
    ASSERT_TRUE(map.w && panel.w);
    EXPECT_GE(PixelsOf(map, WholeShot(map), {Shown(kAllmapCursorColour)}), 16 * 16) << "the cursor on the map";
    EXPECT_EQ(DoorCardPixels(map, WholeShot(map)), 0) << "no door panel yet";
    EXPECT_GE(DoorCardPixels(panel, WholeShot(panel)), 32 * 32) << "the visited room's card on the door panel";
    EXPECT_GE(PixelsOf(panel, WholeShot(panel), {Shown(kAllmapCursorColour)}), 8 * 8) << "the door's arrow";
}

TEST_F(AllmapRun, StartFadesStraightBackToTheField) {
    ChildResult r = RunMap("200:START,", "", 280);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "allmap: "});
    ExpectInOrder(
        log, {"trace: menus: allmap state active", "trace: menus: allmap sound 104", "trace: menus: allmap state fade",
              "trace: menus: allmap ReturnToMap 0", "mode: Mode_MapFld arg 0"});
    EXPECT_EQ(log.find("allmap bar titleout"), std::string::npos) << "no slide-out";
}

// A game suspended on floor 2 by the game's own save code, resumed through
// the title's RESUME: in room 1, beside the event room 4 whose story door
// still asks for key list 0's two keys; rooms 0, 1 and 2 visited. The journal
// holds chapters 1, 2 and 5, the last two marked new.
struct AllmapResumeRun : FieldRun {
    void SetUp() override {
        SyntheticCart cart = MakeBattleCart();
        PutFieldCart(cart);
        PutFloorRecords(cart);
        PutFldPlayerAnims(cart);
        PutFieldSprites(cart);
        PutDoorCart(cart);
        PutHallRecords(cart);
        PutFieldMenuScreensArt(cart);
        PutPipwickArt(cart);
        PutMenus2Art(cart);
        PutTypefaceFont(cart);
        // 254 - 0 - 1 = 4 (event room, key list 0) - 6 = 7 (hidden chamber)
        //         \- 2 - 3 (exit room) - 253
        FloorGraph g;
        for (auto& room : g.links) room.fill(MAP_ROOM_NONE);
        auto connect = [&](u8 a, u8 side, u8 b) { g.links[a][side] = b, g.links[b][side ^ 1] = a; };
        g.links[0][MAP_DOOR_SIDE_DOWN_LEFT] = MAP_ROOM_ENTRANCE_HALL;
        connect(0, MAP_DOOR_SIDE_UP_RIGHT, 1);
        connect(1, MAP_DOOR_SIDE_DOWN_RIGHT, 4);
        connect(4, MAP_DOOR_SIDE_UP_RIGHT, 6);
        connect(6, MAP_DOOR_SIDE_DOWN_RIGHT, 7);
        connect(0, MAP_DOOR_SIDE_DOWN_RIGHT, 2);
        connect(2, MAP_DOOR_SIDE_DOWN_RIGHT, 3);
        g.links[3][MAP_DOOR_SIDE_UP_RIGHT] = MAP_ROOM_EXIT_HALL;
        g.eventDoors = {{EVENT_DOOR_EVENT_ROOM, 0, 4, MAP_DOOR_SIDE_DOWN_RIGHT, 1, MAP_DOOR_SIDE_DOWN_RIGHT, {}},
                        {EVENT_DOOR_HIDDEN_CHAMBER, 255, 7, MAP_DOOR_SIDE_DOWN_RIGHT, 6, MAP_DOOR_SIDE_DOWN_RIGHT, {}}};
        PutFloorGraph(cart, false, 2, g);
        ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));

        EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
        gFrameCounter = 0;
        memset(GBA_PTR(u8, SRAM_START), 0xFF, SRAM_SIZE);
        ResetGameState();
        gLanguage = 0;
        FloorStateBuilder floor;
        for (u8 room : {0, 1, 2}) floor.Created(room, FLOOR_ROOM_FLAG_VISITED);
        floor.state.rooms[1].nameId = 3;
        floor.state.rooms[1].cardValue = 4;
        floor.Floor(2).World(3).At(1, MAP_DOOR_SIDE_UP_RIGHT).Apply();
        for (u32 chapter : {0u, 1u, 4u}) SetPipwickFlag(chapter);
        ClearPipwickFlagNew(0);
        // 21 map cards besides the gold ones: red (ids 3, 5), green, blue, gold.
        ClearMapCardInventory();
        for (auto [id, n] : {std::pair<u16, u8>{3, 1}, {5, 9}, {94, 9}, {163, 2}, {221, 1}}) gMapCardCounts[id] = n;
        SaveWriteSystem();
        dir.Write("tavro.sav", std::string(GBA_PTR(const char, SRAM_START), SRAM_SIZE));
        ResetGameState();
    }
};

TEST_F(AllmapResumeRun, TheKeyPanelOfAnEventRoomInAResumedGame) {
    // A pulses through the title's RESUME; the map opens over the room at frame 1000.
    std::string keys;
    for (int f = 20; f < 900; f += 8) keys += std::to_string(f) + "-" + std::to_string(f + 1) + ":A,";
    keys += "1100:RIGHT,1120:A,1145:B,1165:B,";
    ChildResult r = Run("480x320", "1000:mode_allmap:0", keys, "1140", 1240,
                        {{"TAVRO_TRACE_MENUS", "1"}, {"TAVRO_TRACE_MODES", "1"}});
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "allmap: ", "save: "});
    ExpectInOrder(
        log,
        {"trace: floor load: floor 2 world 3 room 1", "mode: Mode_MapFld", "trace: menus: allmap open arg 0",
         "trace: menus: allmap state active", "trace: menus: allmap cursor room 1\n", "trace: menus: allmap name 3",
         "trace: menus: allmap sound 101", "trace: menus: allmap cursor room 4\n", "trace: menus: allmap prompt",
         "trace: menus: allmap sound 102", "trace: menus: allmap panel open room 4 keys",
         "trace: menus: allmap panel keys 2 through side 2 of room 1", "trace: menus: allmap sound 104",
         "trace: menus: allmap panel closed", "trace: menus: allmap bar titleout",
         "trace: menus: allmap ReturnToMap 1"});
    // The two keys on the panel: the total's plate and the card of kind 22 (its back).
    const Shot s = ReadShot(dir.path, 1140);
    ASSERT_GT(s.w, 0);
    EXPECT_GE(DoorCardPixels(s, WholeShot(s)), 32 * 32) << "the total's key";
    EXPECT_GE(MapCardBackPixels(s, WholeShot(s)), 32 * 32) << "the key card";
}

TEST_F(AllmapResumeRun, TheJournalInAResumedGame) {
    // The story list, chapter 2's page, R to chapter 5, B to the list, B to
    // the root, B out to the pause menu.
    std::string keys;
    for (int f = 20; f < 900; f += 8) keys += std::to_string(f) + "-" + std::to_string(f + 1) + ":A,";
    keys += "1060:A,1075:DOWN,1085:A,1105:R,1125:B,1140:B,1155:B,";
    ChildResult r = Run("480x320", "1000:mode_pipwick:0", keys, "1070,1100,1120", 1240,
                        {{"TAVRO_TRACE_MENUS", "1"}, {"TAVRO_TRACE_MODES", "1"}});
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "pipwick: ", "save: "});
    // clang-format off
    ExpectInOrder(log, {"trace: floor load: floor 2 world 3 room 1", "mode: Mode_MapFld",
                        "trace: menus: pipwick open arg 0 root 0", "trace: menus: pipwick state titlein",
                        "trace: menus: pipwick open entry 0 cursor 0 row 0 state 1", "trace: menus: pipwick sound 102",
                        "trace: menus: pipwick open entry 1 cursor 0 row 0 state 1", "trace: menus: pipwick sound 101",
                        "trace: menus: pipwick sound 102", "trace: menus: pipwick state opendetail",
                        "trace: menus: pipwick detail table 1 record 1 page 2 of 3 prev 0 next 4 lines 3",
                        "trace: menus: pipwick sound 103",
                        "trace: menus: pipwick detail table 1 record 4 page 3 of 3 prev 1 next 0 lines 6",
                        "trace: menus: pipwick sound 104", "trace: menus: pipwick open entry 1 cursor 1 row 1 state 0",
                        "trace: menus: pipwick sound 104", "trace: menus: pipwick open entry 0 cursor 0 row 0 state 1",
                        "trace: menus: pipwick sound 104", "trace: menus: pipwick state titleout",
                        "trace: menus: pipwick state barsout", "trace: menus: pipwick state exittomenu",
                        "trace: menus: pipwick ReturnToMap 1", "mode: Mode_MapFld arg 0"});
    // clang-format on
    // The story list's four rows (two chapters locked), then chapter 2's three
    // lines and chapter 5's first four of six, in the journal's text.
    const Shot list = ReadShot(dir.path, 1070), chapter2 = ReadShot(dir.path, 1100),
               chapter5 = ReadShot(dir.path, 1120);
    ASSERT_TRUE(list.w && chapter2.w && chapter5.w);
    const std::string locked = "? ? ? ? ? ? ? ? ?";  // the font's question marks stand apart
    EXPECT_EQ(JournalLinesInked(list, {104, 50, 216, 124}, {{"Chapter 1"}, {"Chapter 2"}, {locked}, {locked}}), "");
    const PixelBox lines{0, 50, 240, 124};
    auto chapter = [](const std::string& n, int count) {
        std::vector<TextLine> out;
        for (int i = 1; i <= std::min(count, 4); i++)
            out.push_back({"Chapter " + n + ": line " + std::to_string(i) + " of " + std::to_string(count) + "."});
        return out;
    };
    EXPECT_EQ(JournalLinesInked(chapter2, lines, chapter("2", 3)), "");
    EXPECT_EQ(JournalLinesInked(chapter5, lines, chapter("5", 6)), "");
    const uint32_t text = Shown(kPipwickTextColour);
    EXPECT_EQ(GlyphsMissing(chapter2, {'2'}, text), "") << "chapter 2's page";
    EXPECT_EQ(GlyphsMissing(chapter5, {'5', '6'}, text), "") << "chapter 5's page";
}

TEST_F(AllmapResumeRun, MapCardsThrownAwayDownToTwentyInAResumedGame) {
    // The screen opens over the room at frame 1000; A on the first cell,
    // A asks, LEFT and A throw a card away; A again is refused at 20 cards,
    // B closes the notice, B the values, RIGHT, B slides out to the pause menu.
    std::string keys;
    for (int f = 20; f < 900; f += 8) keys += std::to_string(f) + "-" + std::to_string(f + 1) + ":A,";
    keys += "1060:A,1070:A,1080:LEFT,1090:A,1100:A,1110:B,1120:B,1130:RIGHT,1140:B,";
    ChildResult r = Run("480x320", "1000:mode_mapinspect:0", keys, "1085", 1240,
                        {{"TAVRO_TRACE_MENUS", "1"}, {"TAVRO_TRACE_MODES", "1"}});
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "mapinspect: ", "save: "});
    // clang-format off
    ExpectInOrder(log, {"trace: floor load: floor 2 world 3 room 1", "mode: Mode_MapFld",
                        "mode: mode_mapinspect arg 0",
                        "trace: menus: mapinspect open arg 0 total 21 entries 1 1 1 1 menu grid",
                        "trace: menus: mapinspect state titlein", "trace: menus: mapinspect state menu",
                        "trace: menus: mapinspect menu value", "trace: menus: mapinspect sound 102",
                        "trace: menus: mapinspect sound 103", "trace: menus: mapinspect menu confirm",
                        "trace: menus: mapinspect sound 101", "trace: menus: mapinspect removed card 3 total 20",
                        "trace: menus: mapinspect sound 138", "trace: menus: mapinspect menu value",
                        "trace: menus: mapinspect sound 105", "trace: menus: mapinspect menu notice",
                        "trace: menus: mapinspect sound 104", "trace: menus: mapinspect menu value",
                        "trace: menus: mapinspect sound 104", "trace: menus: mapinspect menu grid",
                        "trace: menus: mapinspect cursor entry 1", "trace: menus: mapinspect sound 121",
                        "trace: menus: mapinspect sound 104", "trace: menus: mapinspect state titleout",
                        "trace: menus: mapinspect state barsout", "trace: menus: mapinspect state exit",
                        "trace: menus: mapinspect ReturnToMap 1", "mode: Mode_MapFld"});
    // clang-format on
    ExpectMenus2ScreenShows(
        ReadShot(dir.path, 1085),
        {kMapInspectPalettes, kMapInspectSpritePalette, kMapInspectCategoryPalettes, kCategoryBgPalettes},
        "the map-card inspect screen");
}

}  // namespace
