// The story's step lists in the whole program, on make_test_cart's cartridge:
// the game placed at a floor's step (TAVRO_STORY=EVENT:FLOOR:WORLD) plays the
// step's events and battles on to the floor's exit hall, up its stair and
// into the next floor; both stories' last floors reach their staff rolls.
#include <gtest/gtest.h>

#include <string>

#include "floor_fixture.h"
#include "map/map_harness.h"
#include "story_steps_cart.h"
#include "story_steps_run.h"
#include "temp_dir.h"

namespace {

const char* StoryName(bool dorran) { return dorran ? "dorran" : "keldan"; }

std::string Floor(int floor, int world) { return "floor " + std::to_string(floor) + " world " + std::to_string(world); }

// Lines of a story that is not playing as its steps say, or of the
// cartridge's art or songs missing on the way.
void ExpectNoStoryError(const std::string& log) {
    ExpectNoErrorLine(log, {"refused", "story: world", "story: floor", "event: ", "field: ", "is past",
                            "anim: ", "sprite: ", "song table not found", "m4a: "});
}

constexpr int kNoExitEvent = 255;

struct FloorExit {
    bool dorran;
    int floor;
    int event;  // the floor's exit-hall event, or kNoExitEvent
    // Without one: TAVRO_STORY's event of the floor's last step (255 its
    // boss door) and the frame the field is back after it.
    int lastStep = 0, fieldFrame = 0;
};

// Keys from the floor's last step, through the exit room's door into the
// exit hall, to the hall's upward stair: A every 10 frames and RIGHT in
// between until the field is back at `field`; the walk into the door the
// player is posed before; in the hall (entered by its second stair) up to
// the first stair's row, then right to it.
std::string NoExitEventKeys(int field) {
    std::string keys;
    auto walk = [&keys](int from, int to) {
        for (int f = from; f + 10 <= to; f += 10)
            keys += std::to_string(f) + ":A," + std::to_string(f + 1) + "-" + std::to_string(f + 9) + ":RIGHT,";
    };
    walk(20, field);
    keys += std::to_string(field + 55) + "-" + std::to_string(field + 95) + ":UP+RIGHT,";
    keys += std::to_string(field + 275) + "-" + std::to_string(field + 305) + ":UP,";
    walk(field + 315, field + 1200);
    keys.pop_back();
    return keys;
}

// Every floor but each story's last: from the exit room at the list's end
// step, the exit-hall event's chain (battles ended by the harness) moves the
// story into the exit hall; on a floor without one, the last step's event or
// boss battle unlocks the exit room, whose door the player is posed before
// (from the step's room the way there is taken first) and walks into. The
// hall's upward stair leads to the next floor's entrance hall.
class StoryFloorExitRun : public testing::TestWithParam<FloorExit> {};

TEST_P(StoryFloorExitRun, TheFloorsLastStepLeadsUpToTheNextFloor) {
    const FloorExit& c = GetParam();
    const int world = StoryRoadWorld(c.dorran, c.floor);
    const std::string floor = Floor(c.floor, world);
    const std::string next = Floor(c.floor + 1, 0) + " room 254";
    const std::string place = ":" + std::to_string(c.floor) + ":" + std::to_string(world);
    TempDir dir;
    if (c.event == kNoExitEvent) {
        const int f = c.fieldFrame;
        const std::string modes = BattleEnds(300, f - 10) + "," + std::to_string(f + 5) +
                                  ":roomgoto:" + std::to_string(FLOOR_FIXTURE_DORRAN_EXIT_ROOM) + "," +
                                  std::to_string(f + 40) + ":fieldfreeze," + std::to_string(f + 45) +
                                  ":doorpose:" + std::to_string(HARNESS_DOOR_POSE_EXIT_HALL);
        ChildResult r = RunChild(TavroPath(), StoryStepRunOptions(dir.path, std::to_string(c.lastStep) + place,
                                                                  f + 1300, next, NoExitEventKeys(f), modes));
        EXPECT_FALSE(r.timedOut);
        ExpectInOrder(
            r.stderrText,
            {"harness: story placed: dorran " + floor + " step 0 room", "trace: story advance: " + floor + " room",
             "harness: door pose side=0 event=2 room=253", "trace: story exit hall: " + floor + " room 253 side 1",
             "mode: Mode_MapFix arg 0", "trace: field stair stepped on: next floor", next});
        ExpectNoStoryError(r.stderrText);
        return;
    }
    const int exitRoom = c.dorran ? FLOOR_FIXTURE_DORRAN_EXIT_ROOM : FLOOR_FIXTURE_EXIT_ROOM;
    ChildResult r = RunChild(TavroPath(), StoryStepRunOptions(dir.path, std::to_string(c.event) + place, 3000, next, "",
                                                              BattleEnds(300, 3000)));
    EXPECT_FALSE(r.timedOut);
    const std::string& log = r.stderrText;
    const int end = int(StorySteps(c.dorran, world).count) - 1;
    ExpectInOrder(log, {std::string("harness: story placed: ") + StoryName(c.dorran) + " " + floor + " step " +
                            std::to_string(end) + " room " + std::to_string(exitRoom),
                        "story: event " + std::to_string(c.event) + " start",
                        "trace: story advance: " + floor + " room 253 side 5", "mode: Mode_MapFix arg 0",
                        "trace: field stair stepped on: next floor", next});
    ExpectNoStoryError(log);
}

INSTANTIATE_TEST_SUITE_P(Floors, StoryFloorExitRun,
                         testing::Values(FloorExit{false, 0, 10}, FloorExit{false, 1, 13}, FloorExit{false, 2, 16},
                                         FloorExit{false, 3, 19}, FloorExit{false, 4, 22}, FloorExit{false, 5, 25},
                                         FloorExit{false, 6, 30}, FloorExit{false, 7, 33}, FloorExit{false, 8, 37},
                                         FloorExit{false, 9, 40}, FloorExit{false, 10, 47}, FloorExit{false, 11, 58},
                                         FloorExit{true, 0, 153}, FloorExit{true, 1, kNoExitEvent, 255, 321},
                                         FloorExit{true, 2, 158}, FloorExit{true, 3, kNoExitEvent, 255, 321},
                                         FloorExit{true, 4, 161}, FloorExit{true, 5, kNoExitEvent, 255, 321},
                                         FloorExit{true, 6, kNoExitEvent, 255, 321},
                                         FloorExit{true, 7, kNoExitEvent, 255, 321}, FloorExit{true, 8, 169},
                                         FloorExit{true, 9, kNoExitEvent, 176, 1585}, FloorExit{true, 10, 188}),
                         [](const testing::TestParamInfo<FloorExit>& i) {
                             return std::string(StoryName(i.param.dorran)) + "_floor" + std::to_string(i.param.floor);
                         });

// A world's last door: its event or battle brings the story to the end
// step, which unlocks the exit (0x20), or, in world 9, leads into the exit
// hall itself.
struct LastDoor {
    const char* story;  // EVENT:FLOOR:WORLD
    const char* placed;
    const char* advanced;
};

class StoryLastDoorRun : public testing::TestWithParam<LastDoor> {};

TEST_P(StoryLastDoorRun, TheLastDoorsStepEndsTheFloorsStory) {
    const LastDoor& c = GetParam();
    TempDir dir;
    ChildResult r = RunChild(TavroPath(),
                             StoryStepRunOptions(dir.path, c.story, 2500, c.advanced, "", BattleEnds(300, 2500)));
    EXPECT_FALSE(r.timedOut);
    ExpectInOrder(r.stderrText, {c.placed, c.advanced});
    ExpectNoStoryError(r.stderrText);
}

INSTANTIATE_TEST_SUITE_P(
    Worlds, StoryLastDoorRun,
    testing::Values(
        // The boss door: the world's boss battle, then its event.
        LastDoor{"112:3:1", "story placed: keldan floor 3 world 1 step 2 room 5, event 112",
                 "trace: story advance: floor 3 world 1 room 5 side 1 step 3 progress 6 flags 0x0132"},
        // A walk-in event whose chain leads into the exit hall.
        LastDoor{"59:11:9", "story placed: keldan floor 11 world 9 step 2 room 2, event 59",
                 "trace: story to exit hall: floor 11 world 9 room 253"},
        // An event room's chain of three events around a battle.
        LastDoor{"176:9:9", "story placed: dorran floor 9 world 9 step 0 room 1, event 176",
                 "trace: story advance: floor 9 world 9 room 1 side 2 step 1 progress 18 flags 0x0132"},
        // An event room's single event.
        LastDoor{"187:11:12", "story placed: dorran floor 11 world 12 step 0 room 1, event 187",
                 "trace: story advance: floor 11 world 12 room 1 side 2 step 1"}),
    [](const testing::TestParamInfo<LastDoor>& i) {
        const std::string story = i.param.story;
        return "event" + story.substr(0, story.find(':'));
    });

// The last floors: the first story's exit-hall event, its stair and the
// floor-leaving question answered yes lead through the last battle to event
// 73, movie 4 and the staff roll; the second story's exit-hall event through
// its last battle to event 193, movie 5 and its staff roll.
TEST(StoryEndingRun, TheFirstStorysLastFloorReachesItsStaffRoll) {
    TempDir dir;
    std::string keys;
    for (int f = 20; f < 4000; f += 10)
        keys += (keys.empty() ? "" : ",") + std::to_string(f) + ":A," +
                (f < 840 ? std::to_string(f + 1) + "-" + std::to_string(f + 9) + ":RIGHT"
                         : std::to_string(f + 5) + ":UP");
    ChildResult r = RunChild(TavroPath(), StoryStepRunOptions(dir.path, "66:12:12", 4000, "story: staff roll starts",
                                                              keys, BattleEnds(300, 4000)));
    EXPECT_FALSE(r.timedOut);
    ExpectInOrder(
        r.stderrText,
        {"harness: story placed: keldan floor 12 world 12 step 3 room 3, event 66",
         "story: event 66 requests mode_battle 165", "trace: story advance: floor 12 world 12 room 253 side 5",
         "story: event 67 requests the map (story advanced)", "trace: field stair stepped on: next floor",
         "trace: field floor-leaving event 68", "story: event 68 answer yes",
         "story: event 70 requests mode_battle 156", "story: event 71 start", "story: event 73 start",
         "story: event 73 requests mode_movie 4", "story: movie 4 requests mode_StaffRoll 0",
         "story: staff roll starts (first story)"});
    ExpectNoStoryError(r.stderrText);
}

// This run also hears the cartridge's songs: the table is found and the
// music and sounds on the way reach the mixed output.
TEST(StoryEndingRun, TheSecondStorysLastFloorReachesItsStaffRoll) {
    TempDir dir;
    ChildOptions o = StoryStepRunOptions(dir.path, "191:11:12", 2500, "story: staff roll starts", "",
                                         BattleEnds(300, 2500));
    o.env["TAVRO_WAVDUMP"] = dir.File("out.raw");
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_FALSE(r.timedOut);
    EXPECT_NE(r.stderrText.find("Sound: song table at 0x"), std::string::npos);
    const std::string raw = dir.Read("out.raw");
    const float* samples = reinterpret_cast<const float*>(raw.data());
    size_t loud = 0;
    for (size_t i = 0; i < raw.size() / sizeof(float); i++) loud += samples[i] > 0.01f || samples[i] < -0.01f;
    EXPECT_GT(loud, raw.size() / sizeof(float) / 20) << "not silent";
    ExpectInOrder(r.stderrText,
                  {"harness: story placed: dorran floor 11 world 12 step 1 room " +
                       std::to_string(FLOOR_FIXTURE_DORRAN_EXIT_ROOM) + ", event 191",
                   "story: event 191 requests mode_battle 177", "story: event 192 start", "story: event 193 start",
                   "story: event 193 requests mode_movie 5", "story: movie 5 requests mode_StaffRoll 0",
                   "story: staff roll starts (second story)"});
    ExpectNoStoryError(r.stderrText);
}

}  // namespace
