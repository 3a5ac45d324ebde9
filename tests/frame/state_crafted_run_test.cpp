// Crafted state files in the whole program: a state the game saved, one
// global set to a hostile value and resealed, is refused at start-up and the
// game runs on to its scripted quit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "btl_cart.h"
#include "btl_run.h"
#include "child_process.h"
#include "frame/state.h"
#include "gba/memory.h"
#include "port/config.h"
#include "synthetic_cart.h"
#include "temp_dir.h"

namespace {

// Each test runs the game as child processes over a temporary folder: one run writes a state at a
// chosen frame, a later run is told through its environment to load it, and the exit status and
// stderr text decide the outcome. The first test patches the saved file in this process between
// the runs, finding the bytes from the program's symbol addresses, and seals it again. The second
// hands the file over unchanged, so that a genuine state is shown to be accepted.
TEST(CraftedStateRun, HostileGlobalsAreRefusedAndTheGameRunsOn) {
    TempDir dir;
    ASSERT_TRUE(SyntheticCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions save = HeadlessGameOptions(dir.path);
    save.env["TAVRO_SAVESTATE"] = "40:a.vlst";
    save.env["TAVRO_QUIT"] = "60";
    ChildResult first = RunChild(TavroPath(), save);
    ASSERT_EQ(first.exitStatus, 0) << first.stderrText;
    const std::string good = dir.Read("a.vlst");

    std::map<std::string, uint64_t> sym = ProgramSymbols(TavroPath());
    // Looking up a missing name with sym[] would quietly give address 0 and a wrong file offset,
    // so the names are checked first.
    for (const char* name : {"vl_data_start", "vl_data_end", "vl_bss_start", "gModeVBlankCallback", "gCurrentMode"})
        ASSERT_TRUE(sym.count(name)) << name;
    const size_t regions = EWRAM_SIZE + IWRAM_SIZE + IO_SIZE + PLTT_SIZE + VRAM_SIZE + OAM_SIZE;
    const uint64_t dataSize = sym["vl_data_end"] - sym["vl_data_start"];
    // A state holds the header, the handheld memory regions, the data section, then bss. With a
    // dataSize of 0x1000, a global 0x20 past vl_bss_start lies 0x1020 after the regions.
    auto offset = [&](const char* name) {
        uint64_t a = sym[name];
        return PORT_STATE_HEADER_SIZE + regions +
               (a < sym["vl_data_end"] ? a - sym["vl_data_start"] : dataSize + a - sym["vl_bss_start"]);
    };
    struct Case {
        const char* global;
        uint64_t value;
        const char* refusal;
    } cases[] = {
        {"gModeVBlankCallback", 0x41414141, "refused: bad mode VBlank callback"},
        {"gCurrentMode", sym["vl_data_start"], "refused: bad current mode record"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that one hostile value is in the file at a time.
        std::string file = good;
        memcpy(&file[offset(c.global)], &c.value, 8);
        // The seal uses the key of the data folder set here, so this must come before
        // PortStateSeal and name the folder the child runs in.
        PortConfigSetDataPath(dir.path.c_str());
        ASSERT_TRUE(PortStateSeal(file.data(), file.size())) << "with the game's own key";
        dir.Write("b.vlst", file);
        ChildOptions load = HeadlessGameOptions(dir.path);
        load.env["TAVRO_LOADSTATE"] = "b.vlst";
        load.env["TAVRO_QUIT"] = "30";
        ChildResult r = RunChild(TavroPath(), load);
        EXPECT_EQ(r.exitStatus, 0) << c.global << "\n" << r.stderrText;
        EXPECT_NE(r.stderrText.find(c.refusal), std::string::npos) << c.global << "\n" << r.stderrText;
        EXPECT_NE(r.stderrText.find("state: load " + dir.File("b.vlst") + " -> 0"), std::string::npos) << c.global;
        EXPECT_EQ(r.stderrText.find("CRASH"), std::string::npos) << c.global << "\n" << r.stderrText;
    }

    // Sealed with another data folder's key, a hostile word or a function of
    // the program as the callback never reaches the checks.
    TempDir other;
    // Only this process moves to the other folder; the child below still runs in the first one, so
    // the keys differ.
    PortConfigSetDataPath(other.path.c_str());
    const std::string clearHeader = "_Z15SaveClearHeaderv";
    ASSERT_TRUE(sym.count(clearHeader));
    // The second value is a real function's address, so the refusal has to come from the seal and
    // not from the pointer's value.
    for (uint64_t value : {uint64_t(0x41414141), sym[clearHeader]}) {
        std::string file = good;
        memcpy(&file[offset("gModeVBlankCallback")], &value, 8);
        ASSERT_TRUE(PortStateSeal(file.data(), file.size()));
        dir.Write("c.vlst", file);
        ChildOptions load = HeadlessGameOptions(dir.path);
        load.env["TAVRO_LOADSTATE"] = "c.vlst";
        load.env["TAVRO_QUIT"] = "30";
        ChildResult r = RunChild(TavroPath(), load);
        EXPECT_EQ(r.exitStatus, 0) << r.stderrText;
        EXPECT_NE(r.stderrText.find("made by another installation of the game"), std::string::npos) << r.stderrText;
        EXPECT_EQ(r.stderrText.find("refused: bad"), std::string::npos) << r.stderrText;
        EXPECT_NE(r.stderrText.find("state: load " + dir.File("c.vlst") + " -> 0"), std::string::npos);
    }
}

// The checks refuse nothing the game wrote: a state taken mid-battle, with
// its task pools, enemies and callbacks, loads in the next run and plays on.
TEST(CraftedStateRun, AStateTakenInBattleLoadsWhole) {
    TempDir dir;
    ASSERT_TRUE(MakeBattleCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions save = BattleRunOptions(dir.path, "", "", 500);
    // The battle is requested at frame 10 and saved at 400, leaving 390 frames for it to fill its
    // pools.
    save.env["TAVRO_MODE"] = "10:mode_battle:0";
    save.env["TAVRO_SAVESTATE"] = "400:b.vlst";
    ChildResult first = RunChild(TavroPath(), save);
    ASSERT_EQ(first.exitStatus, 0) << first.stderrText;
    ASSERT_NE(first.stderrText.find(" enemy kind 0 spawned"), std::string::npos) << first.stderrText;

    ChildOptions load = BattleRunOptions(dir.path, "", "", 200);
    load.env["TAVRO_LOADSTATE"] = "b.vlst";
    ChildResult second = RunChild(TavroPath(), load);
    EXPECT_EQ(second.exitStatus, 0) << second.stderrText;
    // An accepted load reports 1, where the refused files above report 0.
    EXPECT_NE(second.stderrText.find("state: load " + dir.File("b.vlst") + " -> 1"), std::string::npos)
        << second.stderrText;
    EXPECT_EQ(second.stderrText.find("refused"), std::string::npos) << second.stderrText;
}

}  // namespace
