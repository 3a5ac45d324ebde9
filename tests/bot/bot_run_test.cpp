// The automatic player in the whole program, headless on make_test_cart's
// cartridge: from power-on through the menus, a new game's story and its
// lesson battle into the field, and on through the first floor's story doors
// into its boss battle; and from a floor fixture through a door opened with a
// map card into a new room, there into a battle and back to the story door.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "../screens/save_fixture.h"
#include "btl_run.h"
#include "door_cart.h"
#include "field_cart.h"
#include "field_run.h"
#include "floor_fixture.h"
#include "fld_player_cart.h"
#include "msg/msgwin.h"
#include "rom_tables_cart.h"
#include "shot_checks.h"
#include "story_cart.h"
#include "test_cart.h"

namespace {

struct BotRun : testing::Test {
    TempDir dir;
    void SetUp() override {
        SyntheticCart cart = MakeTestCart();
        ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    }
    ChildResult Run(const std::string& modes, const std::string& shots, int quit, bool battleTrace = false,
                    int seed = -1, std::function<bool(const std::string&)> stopWhen = nullptr,
                    const std::map<std::string, std::string>& env = {}) {
        ChildOptions o = HeadlessGameOptions(dir.path);
        o.args.push_back("--rom");
        o.args.push_back(dir.File("baserom.gba"));
        o.env["TAVRO_BOT"] = "1";
        o.env["TAVRO_TRACE_MODES"] = "1";
        o.env["TAVRO_TRACE_FIELD"] = "1";
        o.env["TAVRO_TRACE_STORY"] = "1";
        if (battleTrace) o.env["TAVRO_TRACE_BATTLE"] = "1";
        if (!modes.empty()) o.env["TAVRO_MODE"] = modes;
        if (!shots.empty()) o.env["TAVRO_SHOTS"] = shots;
        if (seed >= 0) o.env["TAVRO_SEED"] = std::to_string(seed);
        o.env["TAVRO_QUIT"] = std::to_string(quit);
        o.terminateWhenLog = stopWhen;
        for (const auto& [name, value] : env) o.env[name] = value;
        o.timeoutSeconds = 300;
        return RunChild(TavroPath(), o);
    }
};

int Count(const std::string& log, const std::string& s) {
    int n = 0;
    for (size_t at = log.find(s); at != std::string::npos; at = log.find(s, at + 1)) n++;
    return n;
}

// The frame of the first mode change the harness logs after `marker`, or -1.
int ModeFrameAfter(const std::string& log, const std::string& marker) {
    const size_t at = log.find(marker);
    const size_t mode = at == std::string::npos ? at : log.find("harness: frame ", at);
    return mode == std::string::npos ? -1 : atoi(log.c_str() + mode + 15);
}

// The nearest shot frame (every 20 frames) at or after `frame`.
int ShotAtOrAfter(int frame) { return (frame + 19) / 20 * 20; }

// The mode of the last "harness: frame N mode M" line at or before `frame`.
std::string ModeAtFrame(const std::string& log, int frame) {
    std::string mode;
    for (size_t at = log.find("harness: frame "); at != std::string::npos; at = log.find("harness: frame ", at + 1)) {
        if (atoi(log.c_str() + at + 15) > frame) break;
        const size_t name = log.find(" mode ", at) + 6;
        mode = log.substr(name, log.find('\n', name) - name);
    }
    return mode;
}

// The frame of the first status line whose tail (after the mode) holds `part`, or -1.
int StatusFrame(const std::string& log, const std::string& part) {
    for (size_t at = log.find("bot: frame "); at != std::string::npos; at = log.find("bot: frame ", at + 1)) {
        const size_t end = log.find('\n', at);
        if (log.substr(at, end - at).find(part) != std::string::npos) return atoi(log.c_str() + at + 11);
    }
    return -1;
}

TEST_F(BotRun, PlaysARoomAndABattle) {
    ChildResult r = Run("5:nosuchcommand,10:room:10101", "40," + ShotFrames(60, 3100, 20), 3100);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused"});
    EXPECT_EQ(Count(log, "harness: no mode nosuchcommand\n"), 1);
    // The bot strikes the room's door, pays a map card and walks into the
    // room made behind it; there it walks for the story door, an enemy meets
    // it on the way, it fights and wins, and back in the room it strikes the
    // story door.
    ExpectInOrder(log, {
                           "harness: room fixture actor=keldan mode=1 world=2 floor=1 room=0",
                           "mode: Mode_MapFld arg 0",
                           "bot: room 0 side 0 link ",
                           "trace: field door struck: side 0 room 1 ",
                           "trace: field map card chosen: ",
                           "trace: field roomcreate entered the door ",
                           "trace: field exit through side 0 to room 1\n",
                           "trace: field room built: floor 1 room 1 ",
                           "bot: room 1 side 0 link ",
                           "bot: path cell ",
                           " mode mode_battle\n",
                           "bot: frame ",
                           " mode Mode_MapFld\n",
                           "trace: field door struck: side 2 room 4 ",
                       });
    const int battle = ModeFrame(log, "mode_battle");
    const int back = ModeFrame(log, "Mode_MapFld", 1);
    ASSERT_GT(battle, 11);
    ASSERT_GT(back, battle);
    EXPECT_NE(log.find("mode mode_battle cards "), std::string::npos) << "a status line in the battle";
    EXPECT_NE(log.find("mode Mode_MapFld cards ", log.find("harness: frame " + std::to_string(back))),
              std::string::npos)
        << "the field again";
    const int inRoom0 = StatusFrame(log, " mode Mode_MapFld cards 0 floor 1 room 0 ");
    const int inRoom1 = StatusFrame(log, " mode Mode_MapFld cards 0 floor 1 room 1 ");
    ASSERT_GT(inRoom0, 0);
    ASSERT_GT(inRoom1, inRoom0) << "the card paid, the new room in the status line";
    // Pictures in the first room (at frame 40, while the player walks to its
    // door: the door's scene covers it from the first status line on), in the
    // new room and in the battle.
    Shot room = ReadShot(dir.path, 40);
    Shot room1 = ReadShot(dir.path, inRoom1);
    Shot fight = ReadShot(dir.path, ShotAtOrAfter(battle + 200));
    ASSERT_GT(room.w, 0);
    ASSERT_GT(fight.w, 0);
    ASSERT_GT(room1.w, 0);
    ExpectRoomShows(room, "the first room");
    ExpectBattleShows(fight, "the battle");
    // The cartridge's own catalogue was found and its art is what the ring shows.
    EXPECT_NE(log.find("data: card catalogue at 0x08"), std::string::npos) << log;
    EXPECT_NE(log.find("data: fixed messages at 0x08"), std::string::npos) << log;
    EXPECT_NE(log.find("data: formations at 0x08"), std::string::npos) << "the battle's wave is the cartridge's";
    EXPECT_NE(log.find("data: 29 of 29 tables from the dump; placeholders: none\n"), std::string::npos) << log;
    long moved = 0;
    for (int f = ShotAtOrAfter(battle); f < 3100 && moved <= 256; f += 20) {  // in either battle
        moved = 0;
        for (uint32_t px : ReadShot(dir.path, f).px) moved += (px & 0xFFFFFF) == kMovedCardRgb;
    }
    EXPECT_GT(moved, 256) << "a card of the moved catalogue in the ring";
    ExpectRoomShows(room1, "the new room");
}

// Once the first story is finished its save says so, and the title offers
// the second story's new game: the automatic player takes it, and the second
// story starts as a new game does, from the title. Its two opening events
// show their picture with nothing over it but the character: none of the
// title's or the file screen's tiles stay in the message window's layer.
TEST_F(BotRun, OnceTheFirstStoryIsFinishedTheTitleLeadsIntoTheSecond) {
    BuildSave({.keldanClear = true});
    dir.Write("tavro.sav", std::string(GBA_PTR(const char, SRAM_START), SRAM_SIZE));
    const auto worldSelect = [](const std::string& log) {
        return log.find(" mode mode_worldselect\n") != std::string::npos;
    };
    ChildResult r = Run("", ShotFrames(600, 2400, 20), 3000, false, -1, worldSelect);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {});
    ExpectInOrder(log, {"mode: mode_title arg 0", "mode: Mode_MenuNew arg 0", "story: event 147 start",
                        "story: event 147 requests Event 148", "story: event 148 start",
                        "story: event 148 requests mode_worldselect 0"});
    EXPECT_EQ(Count(log, "mode: mode_movie arg 1"), 0) << "the first story's new game";

    const int from = ModeFrameAfter(log, "story: event 147 start");
    const int to = ModeFrameAfter(log, "story: event 148 requests mode_worldselect");
    ASSERT_GT(from, 0);
    ASSERT_GT(to, from);
    int openings = 0;
    bool shown = false;
    for (int f = ShotAtOrAfter(from); f < to; f += 20) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const Shot s = ReadShot(dir.path, f);
        ASSERT_GT(s.w, 0);
        // The character and its shadow, at most 32 pixels each way: five cells.
        const TiledPictureView v = ViewTiledPicture(s);
        EXPECT_LE(v.over.w(), 40) << "drawn over the picture in " << Describe(v.over);
        EXPECT_LE(v.over.h(), 40) << "drawn over the picture in " << Describe(v.over);
        const bool now = v.colours >= 6;
        openings += now && !shown;
        shown = now;
    }
    EXPECT_EQ(openings, 2) << "each event's picture shown, one after the other";
}

// The first floor's road with seed 12345, from power-on through the menus, the
// opening movie, the first events and world select into the first story's
// lesson battle (the friend called in the lesson fights for the player, the
// lesson is won); after the story's event the hall's stair leads into the
// first room of the floor's world, where the first door is opened with a map
// card and walked through; on through the story doors of the floor: the
// second lesson battle behind the first, the event behind the second, up the
// boss room's platforms to its door and the boss battle, won; then through
// the exit room into the exit hall and on to the next floor's entrance hall;
// the game is saved at the first save point met. The run stops 600 frames
// after that hall is entered.
TEST_F(BotRun, PlaysTheFirstFloorFromPowerOnToTheNextFloor) {
    const auto inTheNextFloor = [](const std::string& log) {
        const int hall = ModeFrameAfter(log, "trace: field hall built: floor 1 room 254 ");
        return hall >= 0 && LastLoggedFrame(log) >= hall + 600;
    };
    ChildResult r = Run("",
                        "40,200,400,550,700,800,950," + ShotFrames(1000, 1400, 20) + ShotFrames(11000, 11400, 20) +
                            ShotFrames(11600, 13000, 20) + ShotFrames(13050, 23000, 50) +
                            ShotFrames(24000, 32000, 200) + ShotFrames(44000, 64000, 100),
                        80000, true, 12345, inTheNextFloor);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {});
    ExpectInOrder(log, {
                           "mode: mode_lang arg 0",
                           "mode: mode_copyright1 arg 0",
                           "mode: mode_copyright2 arg",
                           "mode: mode_title arg 0",
                           "mode: Mode_MenuNew arg 0",
                           "mode: mode_movie arg 1",  // a new game's first mode
                           "mode: mode_worldselect arg 0",
                           "mode: mode_battle arg 178",
                           " tutorial step 14\n",  // the friend card
                           " keldan state 18\n",
                           " effect gBgAnimDefFire01 ",
                           " keldan state 1\n",  // the friend gone, the player unhurt
                           " tutorial step 42\n",
                           " battle phase 4\n",  // won
                           " mode Event\n",
                           "mode: Mode_MapFix arg 0",
                           "trace: field into the floor's world from room 252",
                           "mode: Mode_MapFld arg 0",
                           "trace: field room built: floor 0 room 0 world 10 ",
                           "bot: room 0 side 0 link ",
                           // The first door: its tutorial, a map card, and through it.
                           "trace: field map select opened: ",
                           "trace: field map select tutorial message 98 ",
                           "trace: field map select tutorial message 99 ",
                           "trace: field map card chosen: ",
                           "trace: field map select closed: card delivered",
                           "trace: field roomcreate entered the door",
                           "trace: field exit through side 0 to room 1",
                           "trace: field room built: floor 0 room 1 ",
                           // The first story door, its event and the second
                           // lesson battle won, and the room again.
                           "trace: field door struck: side 2 room 4 flags 0x11",
                           "trace: field story door kind 1: event 4",
                           " mode Event\n",
                           "mode: mode_battle arg 179",
                           " mode Event\n",
                           "trace: story advance: floor 0 world 10 room 1 side 2 step 1 ",
                           "mode: Mode_MapFld arg 0",
                           "trace: field room built: floor 0 room 1 ",
                           // The second story door's event, then the boss room.
                           "trace: field story door kind 3: event 6",
                           "trace: story advance: floor 0 world 10 room 2 side 0 step 2 ",
                           "trace: field room built: floor 0 room 5 ",
                           "trace: field player walks into the door to room 10 side 1",
                           "trace: field story door kind 4: boss battle 148",
                           "mode: mode_battle arg 148",
                           // Won: its event, the exit and the next floor.
                           " mode Event\n",
                           "trace: story advance: floor 0 world 10 room 5 side 1 step 3 ",
                           "trace: field player walks into the door to room 253 side 0",
                           "trace: story advance: floor 0 world 10 room 253 side 5 step 3 ",
                           "trace: story advance: floor 1 world 0 room 254 ",
                           "trace: field hall built: floor 1 room 254 ",
                       });
    // The first save point met (the hall's or a room's on the way) opens its
    // menu by itself, and the menu saves (YES, then A).
    EXPECT_NE(log.find("trace: field save written: file slot 0 floor "), std::string::npos) << log;
    EXPECT_NE(log.find("bot: frame 300 mode mode_copyright"), std::string::npos) << log;
    EXPECT_EQ(log.find(" given up: "), std::string::npos) << "no target given up on this road";
    EXPECT_EQ(Count(log, "mode: mode_battle arg 148"), 1) << "the boss won at the first try";
    EXPECT_EQ(log.find("(a try lost: "), std::string::npos) << "the lesson battles are no tries at a boss";
    // Battle state 14 is a defeat (the field player's 14 is a jump pad's flight).
    for (size_t at = log.find(" keldan state 14\n"); at != std::string::npos;
         at = log.find(" keldan state 14\n", at + 1))
        EXPECT_EQ(log.compare(log.rfind('\n', at) + 1, 20, "trace: field player "), 0) << "never defeated";
    EXPECT_EQ(Count(log, "mode: mode_battle arg 178"), 1) << "one first lesson, no continue";
    EXPECT_EQ(Count(log, "mode: mode_battle arg 179"), 1) << "one second lesson, no continue";
    // Every screen before the field has more than a handful of colours: the
    // language screen, both notices' pages, the title before and with its
    // menu, the file menu and the hall.
    const int hall0 = ModeFrame(log, "Mode_MapFix");
    ASSERT_GT(hall0, 11000);
    const std::pair<int, const char*> screens[] = {
        {40, "mode_lang"},        {200, "mode_copyright1"},
        {400, "mode_copyright1"}, {550, "mode_copyright2"},
        {700, "mode_title"},      {800, "mode_title"},
        {950, "Mode_MenuNew"},    {ShotAtOrAfter(hall0 + 40), "Mode_MapFix"},
    };
    for (const auto& [frame, mode] : screens) {
        EXPECT_EQ(ModeAtFrame(log, frame), mode) << "frame " << frame;
        const Shot shot = ReadShot(dir.path, frame);
        EXPECT_GE(DistinctColours(shot, 0, shot.w), 16u) << mode << " at frame " << frame;
    }
    EXPECT_NE(ReadShot(dir.path, 200).px, ReadShot(dir.path, 400).px) << "the first notice's two pages";
    EXPECT_GE(HallStairLandings(ReadShot(dir.path, ShotAtOrAfter(hall0 + 40)), kWholeShot), 1)
        << "the tutorial hall's stair";
    const int field = ModeFrame(log, "Mode_MapFld");
    ASSERT_GT(field, 0);
    ASSERT_LE(field, 11300) << "the room's picture is among the shots";
    Shot room = ReadShot(dir.path, ShotAtOrAfter(field + 20));  // before the world's logo darkens it
    ASSERT_GT(room.w, 0);
    ExpectRoomShows(room, "the first field room");
    // The panel under its tutorial message is in the shot (in the wide view
    // it has a layer of its own above the darkened room).
    const int message = atoi(After(After(log, "tutorial message 96 "), "(frame ").c_str());
    // The events' backgrounds are the records the cartridge's own table
    // names, moved away from the data layer's addresses.
    EXPECT_NE(log.find("story: event 0 background at 0x08"), std::string::npos) << log;
    EXPECT_EQ(log.find(" background at 0x09"), std::string::npos) << log;
    const int event0 = ModeFrame(log, "Event");
    ASSERT_GT(event0, 900);
    ASSERT_LE(event0, 1280) << "the first event's picture is among the shots";
    Shot scene = ReadShot(dir.path, ShotAtOrAfter(event0 + 100));
    ASSERT_GT(scene.w, 0);
    long black = 0;
    for (uint32_t px : scene.px) black += (px & 0xFFFFFF) == 0;
    EXPECT_LT(black, long(scene.px.size()) / 2) << "the moved background fills the scene";
    // The tutorial's words come from the cartridge's own message table
    // (which holds the data layer's texts: the table is what was found).
    EXPECT_NE(log.find("data: fixed messages at 0x08"), std::string::npos) << log;
    const std::string words = gCardMessageDefs[96].text->strings[0];
    EXPECT_NE(log.find("): " + words.substr(0, words.find('\x1f')) + "\n"), std::string::npos) << log;
    ASSERT_GT(message, 11600);
    ASSERT_LE(message, 12980) << "the panel is among the shots";
    Shot panel = ReadShot(dir.path, ShotAtOrAfter(message + 1));
    ASSERT_GT(panel.w, 0);
    ExpectMapSelectPanelShows(panel, "the map-card panel under the tutorial message");
    // The room behind the first door while the player walks it (a status
    // line every 300 frames; a card menu over it dims it in some).
    int inRoom1 = -1, roomShown = -1;
    for (size_t at = log.find("bot: frame "); at != std::string::npos && roomShown < 0;
         at = log.find("bot: frame ", at + 1)) {
        const std::string line = log.substr(at, log.find('\n', at) - at);
        if (line.find(" mode Mode_MapFld ") == std::string::npos || line.find(" floor 0 room 1 ") == std::string::npos)
            continue;
        const int frame = atoi(line.c_str() + 11);
        if (frame > 19000) break;
        if (inRoom1 < 0) inRoom1 = frame;
        const Shot next = ReadShot(dir.path, frame);
        if (next.w > 0 && RoomArtPixels(next, kWholeShot) >= long(next.px.size()) / 2) roomShown = frame;
    }
    ASSERT_GE(inRoom1, 11600) << "the room is among the shots";
    EXPECT_GE(roomShown, 0) << "the room behind the door in none of its shots from frame " << inRoom1;
    const int back = ModeFrameAfter(log, "trace: story advance: floor 0 world 10 room 1 side 2 step 1 ");
    ASSERT_GT(back, 13000);
    ASSERT_LE(back, 22900) << "the room is among the shots";
    Shot again = ReadShot(dir.path, (back + 50 + 49) / 50 * 50);
    ASSERT_GT(again.w, 0);
    ExpectRoomShows(again, "the room again after the story's battle");
    // The boss battle's picture, 200 frames in, and the next floor's hall.
    const int boss = ModeFrameAfter(log, "boss battle 148\n");
    ASSERT_GT(boss, 24000);
    ASSERT_LE(boss, 31600) << "the battle is among the shots";
    Shot fight = ReadShot(dir.path, (boss + 200 + 199) / 200 * 200);
    ASSERT_GT(fight.w, 0);
    ExpectArmourBossBattleShows(fight, "the boss battle");
    const int hall = ModeFrameAfter(log, "trace: field hall built: floor 1 room 254 ");
    ASSERT_GT(hall, 44000);
    ASSERT_LE(hall, 63500) << "the hall is among the shots";
    Shot floorHall = ReadShot(dir.path, (hall + 100 + 99) / 100 * 100);
    ASSERT_GT(floorHall.w, 0);
    ExpectHallShows(floorHall, "the next floor's entrance hall");
    // The stair in one of the hall's shots before the player leaves it (the
    // save menu or the walk out can hide it in others).
    int stairShown = -1;
    for (int f = (hall + 99) / 100 * 100; f < hall + 800 && stairShown < 0; f += 100)
        if (ModeAtFrame(log, f) == "Mode_MapFix" && HallStairLandings(ReadShot(dir.path, f), kWholeShot) >= 1)
            stairShown = f;
    EXPECT_GE(stairShown, 0) << "the entrance hall's stair in a shot after frame " << hall;
}

// The dragon's story door (a walk-in door whose second event starts his
// battle) with a new game's level-1 player and the dragon uncapped: the
// battle is lost, the game continued, and back in the room before the door
// the player hunts the room's enemies for levels before walking in again.
TEST_F(BotRun, ALostTryAtTheDragonIsHuntedForBeforeHisStoryDoor) {
    const std::string hunt = " hunts field enemies in room 2 before the boss's door";
    // The hunt starts on the room's first frame, in its fade-in: the room is
    // looked at 80 frames on.
    const auto huntFrame = [&hunt](const std::string& log) {
        const size_t at = log.find(hunt);
        return at == std::string::npos ? -1 : atoi(log.c_str() + log.rfind('\n', at) + 1 + strlen("bot: frame "));
    };
    const auto huntSeen = [&huntFrame](const std::string& log) {
        return huntFrame(log) >= 0 && LastLoggedFrame(log) >= huntFrame(log) + 100;
    };
    ChildResult r = Run("", ShotFrames(4900, 6000, 20), 9000, false, 11, huntSeen, {{"TAVRO_STORY", "130:8:8"}});
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {});
    ExpectInOrder(log, {
                           "harness: story placed: keldan floor 8 world 8 step 2 room 2, event 130",
                           "story: event 130 start",
                           "mode: mode_battle arg 153",
                           "mode: Continue arg 0",
                           "mode: Mode_MapFld arg 0",
                           hunt + " (level below the floor's mark: level 1, mark 25, lost 1, hunt 1 of 8)\n",
                       });
    const int hunted = huntFrame(log);
    ASSERT_GT(hunted, 4900);
    ASSERT_LE(hunted, 5900) << "the room is among the shots";
    EXPECT_EQ(Count(log.substr(0, log.find(hunt)), "story: event 130 start"), 1) << "the door not walked into first";
    ExpectRoomShows(ReadShot(dir.path, ShotAtOrAfter(hunted + 80)), "the room the player hunts in");
}

// The room drawn, its door whole and the player's shadow at the door's foot.
void ExpectShadowAtTheHighDoor(const Shot& shot) {
    ExpectRoomShows(shot, "the room at its high door");
    const PixelBox door = InkBounds(shot, kWholeShot, ColourNear(Shown(kDoorCartClosedColour), 8));
    const PixelBox shadow = InkBounds(shot, kWholeShot, ColourNear(Shown(kFieldCartShadowColour), 0));
    EXPECT_GE(door.h(), 48) << Describe(door);
    EXPECT_NEAR(shadow.y1, door.y1 + 16, 24) << "the shadow " << Describe(shadow) << ", the door " << Describe(door);
    EXPECT_LT(shadow.x0, door.x1 + 8) << Describe(shadow) << " " << Describe(door);
    EXPECT_GT(shadow.x1, door.x0 - 40) << Describe(shadow) << " " << Describe(door);
}

// The strike line at `at` (the text `struck` and its tail): the player on
// the floor at z 0, in the door's column or one beside it, at a row from
// `row0` to `row1`.
void ExpectStruckAtTheDoor(const std::string& log, size_t at, const std::string& struck, int column, int row0,
                           int row1) {
    int x = 0, y = 0, z = -1;
    ASSERT_EQ(sscanf(log.c_str() + at + struck.size(), "flags 0x1, player at (%d, %d, %d)", &x, &y, &z), 3);
    EXPECT_EQ(z, 0);
    EXPECT_NEAR(x / 32, column, 1) << x;
    EXPECT_GE((y + z) / 16, row0) << y;
    EXPECT_LE((y + z) / 16, row1) << y;
}

// The last of the shots from `from` to `to` that shows the door and the
// player's shadow: the door whole, the shadow at its foot.
void ExpectTheLastDoorShotShowsTheShadowAtIt(const std::string& dir, int from, int to) {
    Shot shot;
    int frame = from;
    for (int f = ShotAtOrAfter(from); f <= to; f += 20) {
        Shot s = ReadShot(dir, f);
        if (s.w && DoorPixels(s, kWholeShot) >= 1024 && FieldShadowPixels(s, kWholeShot) >= 40) shot = s, frame = f;
    }
    ASSERT_GT(shot.w, 0) << "no shot shows the door with the shadow";
    SCOPED_TRACE("the shot of frame " + std::to_string(frame));
    ExpectShadowAtTheHighDoor(shot);
}

// The second story's first floor with its room 5 built as on a road that
// once stopped there (TAVRO_MAPGEN=8:4:2900894201): the door on side 0 (to
// room 8, cell 13,11) is in the back wall of the highest platform, 368 px
// above the door from room 1 the player comes in by, and is reached by
// climbing two walls at their stairs (columns 12 and 14). The automatic
// player climbs there and strikes it; the shot before its card menu shows
// the player's shadow at the door's foot.
TEST_F(BotRun, ClimbsToTheHighDoorOfTheRoomARoadStoppedIn) {
    const std::string struck = "trace: field door struck: side 0 room 8 ";
    const auto menuAfterStrike = [&struck](const std::string& log) {
        const size_t at = log.find(struck);
        return at != std::string::npos && log.find("trace: field map select opened", at) != std::string::npos;
    };
    ChildResult r = Run("", ShotFrames(21000, 30000, 20), 40000, false, 1, menuAfterStrike,
                        {{"TAVRO_STORY", "147"}, {"TAVRO_BOSS_HP", "10"}, {"TAVRO_ROOM_SEED", "0:5:4:2900894201"}});
    EXPECT_FALSE(r.timedOut);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {});
    ExpectInOrder(log, {
                           "harness: floor 0 room 5 made of type 4 from seed 2900894201 (TAVRO_ROOM_SEED)",
                           "trace: field exit through side 3 to room 5",
                           "trace: field room built: floor 0 room 5 world 8 seed 0xACE821F9 type 4 form layout 4 "
                           "cols 23",
                           "trace: field player dorran at (548, 354, 368) ",
                           struck,
                       });
    const size_t at = log.find(struck);
    ASSERT_NE(at, std::string::npos) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    EXPECT_EQ(log.find(" stuck: "), std::string::npos);
    EXPECT_EQ(log.find("trace: field exit through", log.find("trace: field exit through side 3 to room 5") + 1),
              std::string::npos)
        << "no other door taken first";
    // Struck on the highest platform (its ground at z 0), at the door's cell
    // or just in front of it (within the strike's reach of the door's foot).
    ExpectStruckAtTheDoor(log, at, struck, 13, 11, 12);
    // The last shot in the room before the strike (the shots stop with the
    // run, at the menu): the door, and the shadow at its foot.
    const int entered = ModeFrameAfter(log, "trace: field exit through side 3 to room 5");
    ASSERT_GT(entered, 21000);
    ExpectTheLastDoorShotShowsTheShadowAtIt(dir.path, entered, 30000);
}

// The first story's floor 2 with its room 2 built as on a road that once
// stopped there (TAVRO_MAPGEN=3:4:3216001513), entered from a floor fixture
// by the door from room 0 (side 3) onto a middle floor (z 80). The door on
// side 0 (cell 12,13) stands on the highest floor, reached up the stairs of
// column 12 from a lower floor (z 208). The middle floor's jump pad throws
// the player down onto a gimmick's cell of the lowest floor (z 256), and
// the way from there climbs back to the pad, round and round, until the
// door is given up. Once it was, no leap lands on a body's cell while
// bodies are walked round: back in the room, the automatic player walks
// the lowest floor round to the stairs and strikes the door from its floor,
// without giving it up again.
TEST_F(BotRun, ClimbsToTheDoorOfTheRoomARoadStoppedInOnceTheLoopOverThePadWasGivenUp) {
    const std::string struck = "trace: field door struck: side 0 room 9 ";
    const auto menuAfterStrike = [&struck](const std::string& log) {
        const size_t at = log.find(struck);
        return at != std::string::npos && log.find("trace: field map select opened", at) != std::string::npos;
    };
    ChildResult r = Run("10:room:10202,12:fieldfreeze,30:roomgoto:2", ShotFrames(3000, 8000, 20), 10000, false, -1,
                        menuAfterStrike, {{"TAVRO_BOSS_HP", "10"}, {"TAVRO_ROOM_SEED", "2:2:4:3216001513"}});
    EXPECT_FALSE(r.timedOut);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {});
    ExpectInOrder(log, {
                           "harness: floor 2 room 2 made of type 4 from seed 3216001513 (TAVRO_ROOM_SEED)",
                           "trace: field room built: floor 2 room 2 world 3 seed 0xBFB049E9 type 4 ",
                           "trace: field player keldan at (92, 274, 80) ",
                           " room 2 door side 0 given up: ",
                           "trace: field exit through side 2 to room 2",
                           "trace: field player keldan at (92, 274, 80) ",
                           struck,
                       });
    const size_t at = log.find(struck);
    ASSERT_NE(at, std::string::npos) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    EXPECT_EQ(Count(log.substr(0, at), " room 2 door side 0 given up: "), 1);
    EXPECT_EQ(log.find(" stuck: "), std::string::npos);
    // Struck on the highest floor (its ground at z 0), at the door's cell
    // or just in front of it.
    ExpectStruckAtTheDoor(log, at, struck, 12, 13, 15);
    // The last shot in the room before the strike's card menu: the door,
    // and the player's shadow at its foot.
    const size_t back = log.rfind("bot: frame ", at);
    ASSERT_NE(back, std::string::npos);
    const int before = atoi(log.c_str() + back + 11);
    ASSERT_GT(before, 3000);
    ASSERT_LT(before, 7600) << "the strike is among the shots";
    ExpectTheLastDoorShotShowsTheShadowAtIt(dir.path, before, before + 400);
}

// The first story's third floor with its room 1 built as on a road that
// once stopped there (TAVRO_MAPGEN=3:11:1714059385): the story door's event
// leaves the player on a small middle floor whose only way on to the high
// door on side 3 (cell 4,14, 224 px up) runs over the story door's cell,
// left open: onto it, up onto the jump pad beside it and up the pad's
// flight. The automatic player crosses that cell without walking out
// through the story door, strikes the high door and leaves the room by it.
TEST_F(BotRun, CrossesAnOpenStoryDoorsCellInTheRoomARoadStoppedIn) {
    const std::string event = "story: event 121 start";
    const std::string left = "trace: field exit through side 3 to room 5";
    const auto leftAfterEvent = [&](const std::string& log) {
        const size_t at = log.find(event);
        return at != std::string::npos && log.find(left, at) != std::string::npos;
    };
    ChildResult r = Run("", ShotFrames(72000, 77000, 20), 80000, false, 14, leftAfterEvent,
                        {{"TAVRO_BOSS_HP", "10"}, {"TAVRO_ROOM_SEED", "2:1:11:1714059385"}});
    EXPECT_FALSE(r.timedOut);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {});
    const std::string struck = "trace: field door struck: side 3 room 5 ";
    ExpectInOrder(log, {
                           "harness: floor 2 room 1 made of type 11 from seed 1714059385 (TAVRO_ROOM_SEED)",
                           "trace: field door struck: side 2 room 4 ",
                           event,
                           "trace: field room built: floor 2 room 1 world 3 seed 0x662A7879 type 11 ",
                           "trace: field player keldan at (228, 306, 224) ",
                           "in room 1 but over an open door's cell\n",
                           struck,
                           left,
                       });
    const size_t after = log.find(event);
    const size_t at = log.find(struck, after == std::string::npos ? 0 : after);
    ASSERT_NE(at, std::string::npos) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    EXPECT_EQ(log.find(" stuck: "), std::string::npos);
    EXPECT_EQ(log.find("trace: field exit through", after), log.find(left, after)) << "no other door taken first";
    // Struck on the high floor (its ground at z 0), at the door's cell or
    // just in front of it.
    ExpectStruckAtTheDoor(log, at, struck, 4, 14, 16);
    // The last shot of the room before the strike's card menu: the door,
    // and the player's shadow at its foot.
    const size_t back = log.rfind("harness: frame ", at);
    ASSERT_NE(back, std::string::npos);
    const int resumed = atoi(log.c_str() + back + 15);
    ASSERT_GT(resumed, 72000);
    ASSERT_LT(resumed, 76400) << "the strike is among the shots";
    ExpectTheLastDoorShotShowsTheShadowAtIt(dir.path, resumed, resumed + 600);
}

// The second story's floor 4 with its room 9 built as on a road that
// once stopped there (TAVRO_MAPGEN=10:17:3554786721), entered from a floor
// fixture: the one way between its door (cell 0,28) and the rest of its low
// floor runs past a thing of the world that breaks on one strike, whose body
// fills the pass between a wall and a pit. Once it is broken its body is no
// more in the way: the automatic player walks through where it stood and
// leaves by the door soon after the strike.
TEST_F(BotRun, LeavesTheRoomARoadStoppedInPastTheThingItBroke) {
    const std::string entered = "trace: field exit through side 0 to room 9";
    const std::string left = "trace: field exit through side 1 to room 2";
    const auto leftAfterEntering = [&](const std::string& log) {
        const size_t at = log.find(entered);
        return at != std::string::npos && log.find(left, at) != std::string::npos;
    };
    ChildResult r = Run("10:roomdorran:10904,1300:roomgoto:9", ShotFrames(21000, 30000, 20), 40000, false, -1,
                        leftAfterEntering, {{"TAVRO_BOSS_HP", "10"}, {"TAVRO_ROOM_SEED", "4:9:17:3554786721"}});
    EXPECT_FALSE(r.timedOut);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {});
    const std::string struck = " strikes the thing at 128,320 in the way to room 9 door side 1";
    ExpectInOrder(log, {
                           "harness: floor 4 room 9 made of type 17 from seed 3554786721 (TAVRO_ROOM_SEED)",
                           entered,
                           "trace: field room built: floor 4 room 9 world 10 seed 0xD3E1BDA1 type 17 ",
                           struck,
                           left,
                       });
    EXPECT_EQ(log.find(" stuck: "), std::string::npos);
    const size_t at = log.find(struck, log.find(entered) == std::string::npos ? 0 : log.find(entered));
    ASSERT_NE(at, std::string::npos) << log.substr(log.size() > 4000 ? log.size() - 4000 : 0);
    const int strikeFrame = atoi(log.c_str() + log.rfind("bot: frame ", at) + 11);
    ASSERT_GT(strikeFrame, 21000);
    ASSERT_LT(strikeFrame, 29000) << "the strike is among the shots";
    // The shots from the strike on: the room until the hand-over's black
    // frame; the last one in the room shows the player's shadow at the door,
    // at the room's left end (the view at its left edge).
    Shot last;
    int lastFrame = -1, gone = -1;
    for (int f = ShotAtOrAfter(strikeFrame); f <= 30000 && gone < 0; f += 20) {
        Shot s = ReadShot(dir.path, f);
        if (!s.w) break;
        if (RoomArtPixels(s, kWholeShot) < 1000)
            gone = f;
        else if (FieldShadowPixels(s, kWholeShot) >= 40)
            last = s, lastFrame = f;
    }
    ASSERT_GT(gone, 0) << "no shot after the strike shows the room left";
    EXPECT_LE(gone - strikeFrame, 600) << "the room is left soon after the thing breaks";
    ASSERT_GT(last.w, 0) << "no shot shows the player in the room after the strike";
    SCOPED_TRACE("the shot of frame " + std::to_string(lastFrame));
    ExpectRoomShows(last, "the room at its door");
    const PixelBox shadow = InkBounds(last, kWholeShot, ColourNear(Shown(kFieldCartShadowColour), 0));
    EXPECT_LT(shadow.x1, 64) << Describe(shadow);
}

}  // namespace
