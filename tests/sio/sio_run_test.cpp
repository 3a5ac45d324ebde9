// The whole game headless on the synthetic cartridge with a save whose first
// story is cleared and one file: scripted keys take the title's link choice
// to the link menu, the load screen and back with the file, then VERSUS
// BATTLE to the connect screen, which waits 600 frames in the handshake
// until B returns to the menu and B again to the title.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "child_process.h"
#include "gba/memory.h"
#include "../screens/save_fixture.h"
#include "sio_cart.h"
#include "temp_dir.h"

namespace {

std::string Key(int frame, const char* key) {
    return std::to_string(frame) + "-" + std::to_string(frame + 1) + ":" + key + ",";
}

TEST(SioRun, TitleLinkChoiceToTheConnectScreenAndBack) {
    TempDir dir;
    SyntheticCart cart;
    PutLinkScreenText(cart);
    PutLinkScreenArt(cart);
    ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    BuildSave({.keldanClear = true, .largeFileWorld = {4, -1}});
    dir.Write("tavro.sav", std::string(GBA_PTR(const char, SRAM_START), SRAM_SIZE));

    ChildOptions o = HeadlessGameOptions(dir.path);
    std::string keys;
    for (int f = 20; f < 760; f += 8) keys += Key(f, "A");  // to the title's menu
    keys += Key(900, "DOWN") + Key(910, "A");
    keys += Key(1050, "A") + Key(1130, "A");
    keys += Key(1225, "A") + Key(1830, "B") + Key(1960, "B");
    keys += "0";
    o.env["TAVRO_KEYS"] = keys;
    o.env["TAVRO_TRACE_LINK"] = "1";
    o.env["TAVRO_TRACE_MODES"] = "1";
    o.env["TAVRO_SHOTS"] = "1500";
    o.env["TAVRO_QUIT"] = "2100";
    o.timeoutSeconds = 60;
    ChildResult r = RunChild(TavroPath(), o);
    const std::string& log = r.stderrText;
    EXPECT_EQ(r.signal, 0) << log;

    size_t at = 0;
    for (const char* line :
         {"mode: mode_title arg 0\n", "mode: mode_sio_battle arg 0\n", "link menu cursor 1 file 0\n",
          "mode: Mode_MenuLoad arg 1\n", "mode: mode_sio_battle arg 1\n", "link menu cursor 0 file 1\n",
          "mode: mode_sio_btl_connect arg 0\n", "link driver state 1\n", "link driver state 2\n",
          "link connect cancelled\n", "mode: mode_sio_battle arg 2\n", "link menu cursor 0 file 1\n",
          "mode: mode_title arg 0\n"}) {
        size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << line << "\n" << log;
        at = found;
    }
    // The connect screen ran 600 frames without a mode change; the B read on
    // game frame 1831 (script frame 1830) cancels 9 frames later.
    unsigned connectFrame = 0, cancelFrame = 0, menuFrame = 0;
    size_t c = log.find("mode mode_sio_btl_connect");
    ASSERT_NE(c, std::string::npos);
    sscanf(log.c_str() + log.rfind("harness: frame ", c), "harness: frame %u", &connectFrame);
    size_t x = log.find("link connect cancelled");
    sscanf(log.c_str() + log.rfind("trace: frame ", x), "trace: frame %u", &cancelFrame);
    size_t m = log.find("mode mode_sio_battle", x);
    ASSERT_NE(m, std::string::npos);
    sscanf(log.c_str() + log.rfind("harness: frame ", m), "harness: frame %u", &menuFrame);
    EXPECT_GE(cancelFrame - connectFrame, 600u);
    EXPECT_EQ(cancelFrame, 1831u + 9u);
    EXPECT_EQ(menuFrame, cancelFrame + 1);
    EXPECT_EQ(log.find("harness: frame", c), log.rfind("harness: frame ", m)) << "no other mode in between";
    // Without a partner the driver never reports a connection.
    EXPECT_EQ(log.find("link connected"), std::string::npos);
    EXPECT_EQ(log.find("link status"), std::string::npos);
    for (const char* bad : {"error", "fault", "sio: "})
        EXPECT_EQ(log.find(bad), std::string::npos) << bad << "\n" << log;

    // The connect screen's picture shows its text.
    std::string shot = dir.Read("shot_01500.bmp");
    ASSERT_GT(shot.size(), 54u);
    uint32_t offset = 0;
    memcpy(&offset, shot.data() + 10, 4);
    size_t lit = 0;
    for (size_t i = offset; i + 4 <= shot.size(); i += 4)
        if ((shot[i] | shot[i + 1] | shot[i + 2]) != 0) lit++;
    EXPECT_GT(lit, 200u);
}

}  // namespace
