// The floor in the whole program, headless on the synthetic cartridge with
// the field trace on: a new game sets up floor 0, a file saved in the layout
// saves have always had loads back into its floor and room, and the map
// launcher moves to the floor and world it is given.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "btl_run.h"
#include "child_process.h"
#include "field_cart.h"
#include "floor_fixture.h"
#include "game_state.h"
#include "gba/memory.h"
#include "heap.h"
#include "map/map_grid.h"
#include "main.h"
#include "story_cart.h"
#include "save.h"
#include "temp_dir.h"

namespace {

// A pressed for two frames in every eight, from frame 20 on.
std::string PulseA(int lastFrame) {
    std::string script;
    for (int f = 20; f < lastFrame; f += 8) script += std::to_string(f) + "-" + std::to_string(f + 1) + ":A,";
    return script + "0";
}

struct FloorRun : testing::Test {
    TempDir dir;
    void SetUp() override {
        SyntheticCart cart = MakeStoryCart();  // the cartridge make_test_cart writes
        PutFieldCart(cart);
        PutFloorRecords(cart);
        // Room forms the launcher loads: layout 1, 12-16 columns.
        for (u8 form = 0; form < MAP_FORM_COUNT; form++) {
            const u8 def[8] = {1, 12, 16, 2, 4, 3, 6, 0};
            cart.PutBytes(MAP_FORM_DEFS_ADDR + 8u * form, def, 8);
        }
        ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    }
    ChildResult Run(const std::string& until) {
        ChildOptions o = HeadlessGameOptions(dir.path);
        o.env["TAVRO_TRACE_FIELD"] = "1";
        o.env["TAVRO_QUIT"] = "4000";
        o.env["TAVRO_KEYS"] = PulseA(4000);
        o.terminateWhenSeen = until;
        o.timeoutSeconds = 90;
        return RunChild(TavroPath(), o);
    }
};

TEST_F(FloorRun, ANewGameStartsOnFloorZeroOfTheTutorialWorld) {
    ChildResult r = Run("mode: mode_movie arg 1");
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    ExpectInOrder(r.stderrText,
                  {"trace: floor reset: floor 0 world 0 room 254 side 0 step 0 progress 0 flags 0x0100\n",
                   "mode: Mode_MenuNew arg 0\n",
                   "trace: floor start: floor 0 world 10 room 254 side 0 step 0 progress 0 flags 0x0000\n",
                   "mode: mode_movie arg 1"});
    ExpectNoErrorLine(r.stderrText, {"floor: ", "refused"});
}

TEST_F(FloorRun, AFileSavedInTodaysLayoutLoadsIntoItsFloor) {
    // Written by this process's save code, then its field slice replaced by
    // bytes laid out by hand: floor 3, world 6, in room 5 entered by side 1.
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    gFrameCounter = 0;
    memset(GBA_PTR(u8, SRAM_START), 0xFF, SRAM_SIZE);
    ResetGameState();
    gLanguage = 0;
    const SavedFloorSlice s;
    gGameState.world = s.world;
    gGameState.floor = s8(s.floor);
    SaveWriteFileLarge(0);
    PatchSaveFileLargeSlice(0, SavedFloorSliceBytes(s));
    dir.Write("tavro.sav", std::string(GBA_PTR(const char, SRAM_START), SRAM_SIZE));
    ResetGameState();

    ChildResult r = Run("mode: Mode_MapFld");
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    ExpectInOrder(r.stderrText, {"title: menu layout 0 on choice 1\n", "mode: Mode_MenuLoad arg 0\n",
                                 "trace: floor load: floor 3 world 6 room 5 side 1 step 2 progress 7 flags 0x0030\n",
                                 "mode: Mode_MapFld"});
    ExpectNoErrorLine(r.stderrText, {"floor: ", "refused", "save: "});
}

TEST_F(FloorRun, TheMapLauncherEntersTheChosenFloorAndWorld) {
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_TRACE_FIELD"] = "1";
    o.env["TAVRO_MODE"] = "10:mode_debug:0";
    // Debug menu: the map launcher (third row). Launcher: mode FIELD, world
    // row 2 (world 3), floor row 3 (the fourth floor), A.
    o.env["TAVRO_KEYS"] =
        "30:DOWN,40:DOWN,50:A,100:RIGHT,110:DOWN,120:RIGHT,130:RIGHT,140:DOWN,150:RIGHT,160:RIGHT,170:A,0";
    o.env["TAVRO_QUIT"] = "400";
    o.terminateWhenSeen = "mode: Mode_MapFld";
    o.timeoutSeconds = 90;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    ExpectInOrder(r.stderrText, {"mode: Mode_MapChk arg 0\n",
                                 "trace: floor go to: floor 3 world 3 room 254 side 0 step 0 progress 6 flags 0x0100\n",
                                 "mode: Mode_MapFld"});
    ExpectNoErrorLine(r.stderrText, {"floor: ", "refused", "mapchk: "});
}

}  // namespace
