// Save states in every mode of the game: each run reaches its modes through
// the developer switches or scripted keys, saves a state in each, plays on a
// few frames, loads it back and compares the picture the loaded state shows
// with the one the saved state showed. The link screens that need a partner
// (versus battle, result, link error) do the same in the link match of two
// units on the simulated cable (sio/vsbattle_match_test.cpp).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "child_process.h"
#include "gba/memory.h"
#include "../screens/save_fixture.h"
#include "sio_cart.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

// A state saved at `frame` (the game in `mode` then) and loaded kLoadAfter
// frames later.
struct Stop {
    int frame;
    const char* mode;
};
const int kLoadAfter = 20;

struct Group {
    const char* name;
    std::function<void(const TempDir&)> setUp;  // writes baserom.gba (and a save)
    std::vector<std::pair<std::string, std::string>> env;
    std::vector<Stop> stops;
    int quit;
};

std::string Frame(const char* prefix, int frame) {
    char name[32];
    snprintf(name, sizeof name, "%s%05d.bmp", prefix, frame);
    return name;
}

// The mode the harness last named at or before `frame`.
std::string ModeAt(const std::string& log, int frame) {
    std::string mode;
    for (size_t at = log.find("harness: frame "); at != std::string::npos; at = log.find("harness: frame ", at + 1)) {
        char name[96];
        int f;
        if (sscanf(log.c_str() + at, "harness: frame %d mode %95s", &f, name) == 2 && f <= frame) mode = name;
    }
    return mode;
}

// The harness's mode lines, for a failure's message.
std::string ModeLines(const std::string& log) {
    std::string out;
    for (size_t at = log.find("harness: frame "); at != std::string::npos; at = log.find("harness: frame ", at + 1))
        out += log.substr(at, log.find('\n', at) + 1 - at);
    return out;
}

// The test cartridge, built once for every run that uses it.
void WriteTestCart(const TempDir& dir) {
    static std::string sBytes;
    if (sBytes.empty()) {
        ASSERT_TRUE(MakeTestCart().WriteFile(dir.File("baserom.gba")));
        sBytes = dir.Read("baserom.gba");
    } else {
        dir.Write("baserom.gba", sBytes);
    }
}

// Keys every 8 frames: A through the screens from power-on.
std::string APresses(int first, int last) {
    std::string keys;
    for (int f = first; f < last; f += 8) keys += std::to_string(f) + ":A,";
    return keys + "0";
}

std::string Key(int frame, const char* key) {
    return std::to_string(frame) + "-" + std::to_string(frame + 1) + ":" + key + ",";
}

// A mode request, keys a number of frames after it, and the mode the game
// is in when the state is saved `save` frames after the request.
struct ChainStep {
    const char* request;
    const char* mode;
    std::vector<std::pair<int, const char*>> keys = {};
    int save = 60;
};

// The steps one after another, each one's request 30 frames after the load
// of the one before.
struct Chain {
    std::string requests, keys;
    std::vector<Stop> stops;
};

Chain ModeChain(const std::vector<ChainStep>& steps) {
    Chain c;
    int frame = 10;
    for (const ChainStep& s : steps) {
        c.requests += (c.requests.empty() ? "" : ",") + std::to_string(frame) + ":" + s.request;
        for (auto& [after, key] : s.keys) c.keys += std::to_string(frame + after) + ":" + key + ",";
        c.stops.push_back({frame + s.save, s.mode});
        frame += s.save + kLoadAfter + 10;
    }
    c.keys += "0";
    return c;
}

// A row of the developer menu: Right to its page, Down to the row, then A.
std::vector<std::pair<int, const char*>> DebugRow(int page, int down) {
    std::vector<std::pair<int, const char*>> keys;
    int at = 30;
    for (int i = 0; i < page; i++, at += 5) keys.push_back({at, "RIGHT"});
    for (int i = 0; i < down; i++, at += 5) keys.push_back({at, "DOWN"});
    keys.push_back({at + 5, "A"});
    return keys;
}

std::vector<std::pair<int, const char*>> Then(std::vector<std::pair<int, const char*>> keys,
                                              std::pair<int, const char*> key) {
    keys.push_back(key);
    return keys;
}

std::vector<Group> Groups() {
    std::vector<Group> groups;
    groups.push_back({"power-on",
                      WriteTestCart,
                      {{"TAVRO_KEYS", APresses(20, 1030)}, {"TAVRO_WIZARD_KEYS", "10:3,20:1,30:1,40:3"}},
                      {{30, "mode_lang"},
                       {300, "mode_copyright1"},
                       {600, "mode_copyright2"},
                       {800, "mode_title"},
                       {1000, "Mode_MenuNew"}},
                      1030});
    const Chain chain = ModeChain({{"room:10101", "Mode_MapFld"},
                                   {"mapsave", "Mode_MapFld"},
                                   {"mode_status", "mode_status"},
                                   {"Mode_Deck", "Mode_Deck"},
                                   {"mode_pipwick", "mode_pipwick"},
                                   {"mode_allmap", "mode_allmap"},
                                   {"mode_mapinspect", "mode_mapinspect"},
                                   {"mode_worldinspect", "mode_worldinspect"},
                                   {"mode_worldwarp", "mode_worldwarp"},
                                   {"mode_ms_top", "mode_ms_top"},
                                   // The shop's screens from its top menu.
                                   {"mode_ms_top:2", "mode_ms_shop", {{50, "A"}}, 100},
                                   {"mode_ms_top:2", "mode_ms_charge", {{50, "RIGHT"}, {60, "A"}}, 110},
                                   {"room:20101", "Mode_MapFix"},
                                   {"mode_worldselect", "mode_worldselect"},
                                   {"mode_bramble", "mode_bramble"},
                                   {"mode_battle:0", "mode_battle"},
                                   {"mode_battle:149", "mode_battle"},
                                   // The first tutorial battle with its lesson's message up.
                                   {"mode_battle:178", "mode_battle", {}, 160},
                                   {"Mode_Premire", "Mode_Premire"},
                                   {"mode_sio_btl_option", "mode_sio_btl_option"},
                                   // The second story's deck lesson, from the field menu.
                                   {"roomdorran:10101", "Mode_dorran_deckTutorial", {{90, "START"}, {150, "A"}}, 220},
                                   // The developer screens.
                                   {"mode_debug", "mode_debug"},
                                   {"mode_debug", "mode_chkobj", DebugRow(0, 1), 80},
                                   {"mode_debug", "mode_chkeff", DebugRow(0, 3), 80},
                                   {"mode_debug", "mode_chksnd", DebugRow(0, 4), 80},
                                   {"mode_debug", "mode_eventselect", DebugRow(0, 5), 90},
                                   {"mode_debug", "Event", Then(DebugRow(0, 5), {110, "A"}), 150},
                                   {"mode_debug", "mode_chkbtl", DebugRow(0, 7), 100},
                                   {"mode_debug", "mode_debflag", {{30, "SELECT"}}, 60},
                                   {"mode_debug", "mode_backupstat", DebugRow(1, 3), 90},
                                   {"mode_debug", "mode_chkmov", DebugRow(1, 4), 90},
                                   {"mode_debug", "Continue", {{30, "UP"}, {40, "A"}}, 80},
                                   {"WORLDSELECT", "WORLDSELECT"},
                                   {"Mode_MapChk", "Mode_MapChk"},
                                   {"Mode_MapChk", "Mode_MapDbg", {{60, "A"}}, 110},
                                   {"mode_wLogo", "mode_wLogo"}});
    groups.push_back({"modes by switch",
                      WriteTestCart,
                      {{"TAVRO_MODE", chain.requests}, {"TAVRO_KEYS", chain.keys}},
                      chain.stops,
                      chain.stops.back().frame + kLoadAfter + 10});
    // The ending event, its movie and the staff roll.
    groups.push_back({"event and staff roll",
                      WriteTestCart,
                      {{"TAVRO_STORY", "73"}},
                      {{100, "Event"}, {600, "mode_StaffRoll"}},
                      630});
    // The title's link choice with a file: the link menu, the file screen
    // that picks the file and the connect screen.
    std::string link = APresses(20, 760);
    link.pop_back();
    link += Key(900, "DOWN") + Key(910, "A") + Key(1150, "A") + Key(1380, "A") + Key(1600, "A") + "0";
    groups.push_back(
        {"link",
         [](const TempDir& dir) {
             SyntheticCart cart;
             PutLinkScreenText(cart);
             PutLinkScreenArt(cart);
             ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
             BuildSave({.keldanClear = true, .largeFileWorld = {4, -1}});
             dir.Write("tavro.sav", std::string(GBA_PTR(const char, SRAM_START), SRAM_SIZE));
         },
         {{"TAVRO_KEYS", link}},
         {{880, "mode_title"}, {1060, "mode_sio_battle"}, {1300, "Mode_MenuLoad"}, {1780, "mode_sio_btl_connect"}},
         1810});
    // A damaged save: the notice that records were cleared.
    groups.push_back({"damaged save",
                      [](const TempDir& dir) {
                          WriteTestCart(dir);
                          BuildSave({.largeFileWorld = {4, 6}, .damageLarge0 = true});
                          dir.Write("tavro.sav", std::string(GBA_PTR(const char, SRAM_START), SRAM_SIZE));
                      },
                      {{"TAVRO_KEYS", APresses(20, 60)}},
                      {{300, "Mode_MenuMsg"}},
                      330});
    return groups;
}

TEST(StateModesRun, EveryModeLoadsBackToThePictureItSaved) {
    for (const Group& g : Groups()) {
        SCOPED_TRACE(g.name);
        TempDir dir;
        g.setUp(dir);
        ChildOptions o = HeadlessGameOptions(dir.path);
        for (auto& [name, value] : g.env) o.env[name] = value;
        std::string saves, loads, shots;
        for (size_t i = 0; i < g.stops.size(); i++) {
            const int f = g.stops[i].frame, l = f + kLoadAfter;
            const std::string file = "s" + std::to_string(i) + ".vlst";
            saves += (i ? "," : "") + std::to_string(f) + ":" + file;
            loads += (i ? "," : "") + std::to_string(l) + ":" + file;
            shots += (i ? "," : "") + std::to_string(f + 1) + "," + std::to_string(l + 1);
        }
        o.env["TAVRO_SAVESTATE"] = saves;
        o.env["TAVRO_LOADSTATE"] = loads;
        o.env["TAVRO_SHOTS"] = shots;
        o.env["TAVRO_TRACE_MODES"] = "1";
        o.env["TAVRO_QUIT"] = std::to_string(g.quit);
        o.timeoutSeconds = 120;
        ChildResult r = RunChild(TavroPath(), o);
        const std::string& log = r.stderrText;
        ASSERT_EQ(r.exitStatus, 0) << log;
        EXPECT_EQ(log.find("CRASH"), std::string::npos) << log;
        EXPECT_EQ(log.find("refused"), std::string::npos) << log;
        EXPECT_EQ(log.find("harness: no mode"), std::string::npos) << log;
        for (size_t i = 0; i < g.stops.size(); i++) {
            const Stop& s = g.stops[i];
            const std::string file = dir.File("s" + std::to_string(i) + ".vlst");
            EXPECT_EQ(ModeAt(log, s.frame), s.mode) << "frame " << s.frame << "\n" << ModeLines(log);
            EXPECT_NE(log.find("state: save " + file + " -> ok"), std::string::npos) << s.mode;
            EXPECT_NE(log.find("state: load " + file + " -> 1"), std::string::npos) << s.mode;
            // The frame after the save shows the saved machine, as does the
            // frame after the load.
            const std::string saved = Frame("shot_", s.frame + 1), loaded = Frame("shot_", s.frame + kLoadAfter + 1);
            ASSERT_TRUE(dir.Exists(saved) && dir.Exists(loaded)) << s.mode;
            EXPECT_TRUE(dir.Read(saved) == dir.Read(loaded)) << s.mode << " at frame " << s.frame;
        }
    }
}

}  // namespace
