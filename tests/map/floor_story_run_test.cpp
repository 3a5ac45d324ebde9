// The floor's story in the whole program, headless on make_test_cart's
// cartridge with the field trace on: a story battle won from the field moves
// the story on and returns the player to the step's return room.
#include <gtest/gtest.h>

#include <string>

#include "btl_cart.h"
#include "btl_run.h"
#include "field_cart.h"
#include "field_run.h"
#include "floor_fixture.h"
#include "fld_player_cart.h"
#include "map/map_grid.h"
#include "map_tables.h"

namespace {

// Every world's story: step 0 leads through the boss door (room 10, back to
// room 5 by its side 1), step 1 has no door.
constexpr u32 kStepsAddr = 0x09ED0200u;
constexpr u8 kSteps[] = {3, 43, 0, 0, 255, 44, 0, 0};

struct FloorStoryRun : testing::Test {
    TempDir dir;
    void SetUp() override {
        SyntheticCart cart = MakeBattleCart();
        PutFieldCart(cart);
        PutFloorRecords(cart);
        PutFldPlayerAnims(cart);
        PutFieldSprites(cart);
        cart.PutBytes(kStepsAddr, kSteps, sizeof kSteps);
        for (u32 def : gMapRoomDefs) {
            cart.Put32(def + offsetof(MapRoomDef, keldanEvents), kStepsAddr);
            cart.Put32(def + offsetof(MapRoomDef, dorranEvents), kStepsAddr);
        }
        ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    }
    ChildResult Run(const std::string& modes, const std::string& keys, int quit) {
        ChildOptions o = HeadlessGameOptions(dir.path);
        o.args.push_back("--rom");
        o.args.push_back(dir.File("baserom.gba"));
        o.env["TAVRO_TRACE_FIELD"] = "1";
        o.env["TAVRO_TRACE_MODES"] = "1";
        o.env["TAVRO_MODE"] = modes;
        o.env["TAVRO_KEYS"] = keys + "0";
        o.env["TAVRO_QUIT"] = std::to_string(quit);
        o.timeoutSeconds = 120;
        return RunChild(TavroPath(), o);
    }
};

TEST_F(FloorStoryRun, AStoryBattleWonReturnsToTheStepsReturnRoom) {
    // A boss battle of the second story moves the story on when it is left
    // (field enemies frozen first).
    // Ended at once, its prizes taken (the boss's own defeat show and orbs
    // are its own tests'), and A runs through the result screens.
    ChildResult r = Run("10:roomdorran:10101,20:fieldfreeze,300:mode_battle:149,600:battleend", APresses(700, 2400),
                        2500);
    ExpectCleanExit(r);
    const std::string& log = r.stderrText;
    ExpectNoErrorLine(log, {"refused", "harness: no mode", "story: "});
    ExpectInOrder(log, {
                           "trace: story enter world: floor 1 world 2 room 0 side 1 step 0",
                           "mode: Mode_MapFld arg 0",
                           "trace: field room built: floor 1 room 0 world 2",
                           "mode: mode_battle arg 149",
                           "trace: floor room 5 made",
                           // Room 5 entered by its side 0, step 1 next; step 1 has no
                           // door, so the exit is unlocked (0x20).
                           "trace: story advance: floor 1 world 2 room 5 side 1 step 1 progress 2 flags 0x0130",
                           "mode: Mode_MapFld arg 0",
                           "trace: field room built: floor 1 room 5 world 2",
                       });
}

}  // namespace
