// The automatic player's deck in the whole program: a new game's entrance
// hall, saved as a state, given stronger weapon cards and the CP for them;
// loaded with the player on, the pause menu's deck entry is opened and the
// editor driven until the swaps are made and the hall is back.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "child_process.h"
#include "frame/state.h"
#include "game_state.h"
#include "gba/memory.h"
#include "player_progression.h"
#include "port/config.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

TEST(BotDeckRun, TheEditorIsDrivenToSwapWeakCardsForStrongerOnes) {
    TempDir dir;
    ASSERT_TRUE(MakeTestCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions save = HeadlessGameOptions(dir.path);
    save.args.push_back("--rom");
    save.args.push_back(dir.File("baserom.gba"));
    save.env["TAVRO_MODE"] = "10:castle";
    save.env["TAVRO_SAVESTATE"] = "200:hall.vlst";
    save.env["TAVRO_QUIT"] = "210";
    ChildResult first = RunChild(TavroPath(), save);
    ASSERT_EQ(first.exitStatus, 0) << first.stderrText;
    std::string file = dir.Read("hall.vlst");
    ASSERT_FALSE(file.empty()) << first.stderrText;

    std::map<std::string, uint64_t> sym = ProgramSymbols(TavroPath());
    for (const char* name :
         {"vl_data_start", "vl_data_end", "vl_bss_start", "gCardCollection", "gCardCount", "gGameState"})
        ASSERT_TRUE(sym.count(name)) << name;
    const size_t regions = EWRAM_SIZE + IWRAM_SIZE + IO_SIZE + PLTT_SIZE + VRAM_SIZE + OAM_SIZE;
    const uint64_t dataSize = sym["vl_data_end"] - sym["vl_data_start"];
    auto at = [&](const char* name, size_t within) -> char* {
        const uint64_t a = sym[name];
        return &file[PORT_STATE_HEADER_SIZE + regions +
                     (a < sym["vl_data_end"] ? a - sym["vl_data_start"] : dataSize + a - sym["vl_bss_start"]) + within];
    };
    // Held beside the starter deck: a value-5 and a value-2 card of kind 2,
    // and one of kind 1 of a value the deck lacks (8).
    u16 count;
    memcpy(&count, at("gCardCount", 0), 2);
    const u16 given[] = {25, 22, 18};
    u16* collection = reinterpret_cast<u16*>(at("gCardCollection", 0));
    int placed = 0;
    for (u16 s = 0; s < count && placed < 3; s++) {
        u16 c;
        memcpy(&c, &collection[s], 2);
        if (c != 0x0FFF) continue;  // an empty slot
        memcpy(&collection[s], &given[placed++], 2);
    }
    ASSERT_EQ(placed, 3) << "free collection slots";
    const s16 cp = 999;
    memcpy(at("gGameState", offsetof(GameState, progression) + offsetof(PlayerProgression, cp)), &cp, 2);
    u16 tutorial;
    char* flags = at("gGameState", offsetof(GameState, progression) + offsetof(PlayerProgression, tutorialFlags));
    memcpy(&tutorial, flags, 2);
    tutorial |= TUTORIAL_FLAG_ROOM_CREATE;  // the pause menu is offered
    memcpy(flags, &tutorial, 2);
    PortConfigSetDataPath(dir.path.c_str());
    ASSERT_TRUE(PortStateSeal(file.data(), file.size()));
    dir.Write("cards.vlst", file);

    ChildOptions load = HeadlessGameOptions(dir.path);
    load.args.push_back("--rom");
    load.args.push_back(dir.File("baserom.gba"));
    load.env["TAVRO_LOADSTATE"] = "cards.vlst";
    load.env["TAVRO_BOT"] = "1";
    load.env["TAVRO_TRACE_MODES"] = "1";
    load.env["TAVRO_QUIT"] = "1400";
    load.terminateWhenLog = [](const std::string& log) {
        return log.find("bot: frame ") != std::string::npos && log.find(" deck: ") != std::string::npos;
    };
    ChildResult r = RunChild(TavroPath(), load);
    const std::string& log = r.stderrText;
    EXPECT_NE(log.find("state: load " + dir.File("cards.vlst") + " -> 1"), std::string::npos) << log;
    const size_t deck = log.find("mode: Mode_Deck");
    EXPECT_NE(deck, std::string::npos) << log;
    EXPECT_NE(log.find("deck: 2 weak cards out and 2 stronger in of 2 planned, CP 271 -> 2", deck), std::string::npos)
        << log;
    EXPECT_EQ(log.find(" given up"), std::string::npos) << log;
    EXPECT_EQ(log.find("CRASH"), std::string::npos) << log;
}

}  // namespace
