// Tavro and Olvane read and write one settings file: each must keep every
// key the other wrote, so their key tables cannot drift apart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "child_process.h"
#include "port/config.h"
#include "temp_dir.h"

namespace {

#ifdef VL_OLVANE_TESTS
struct SharedSettings : testing::Test {
    TempDir dir;
    void SetUp() override {
        PortConfigSetDataPath(dir.path.c_str());
        PortConfigReset();
        // The two developer looks are read only while their switches are set.
        setenv("TAVRO_HD_HUD_DEV", "1", 1);
        setenv("TAVRO_DIORAMA_DEV", "1", 1);
    }
    void TearDown() override {
        unsetenv("TAVRO_HD_HUD_DEV");
        unsetenv("TAVRO_DIORAMA_DEV");
    }
    std::string TavroFile() { return dir.Read(PORT_CONFIG_FILE); }
    // Olvane loads the folder's settings and saves them again.
    void OlvaneRoundTrip() {
        ChildOptions o = SelfTestOptions("OlvaneSettingsChild.LoadAndSave");
        o.env = {{"VL_CHILD_DIR", dir.path}};
        ChildResult r = RunChild(VL_OLVANE_TESTS, o);
        ASSERT_EQ(r.exitStatus, 0) << "Olvane could not read and write " << dir.path;
    }
    void TavroRoundTrip() {
        PortConfigReset();
        PortConfigLoad();
        PortConfigSave();
    }
};

// Every key away from its default, each within both programs' ranges.
std::string ChangedSettings() {
    const char* general =
        "config_version=11\nview_mode=2\nzoom=12\nscale_mode=1\nfilter=2\nfullscreen=1\nvsync=0\nhud_size=2\n"
        "narrow_fit=0\nscanlines=30\ncolor_correction=1\nshow_fps=1\nwindow_scale=3\nfullscreen_width=1280\n"
        "fullscreen_height=720\nmaster_volume=40\nmusic_volume=50\nsfx_volume=60\ndodge_button=0\n"
        "stock_button=0\nhd_text=1\ncard_hud_raise=4\nunstock_button=0\nsave_bank=3\ndiorama=1\n"
        "smooth_audio=1\nremake_mode=1\nremake_difficulty=2\nremake_fast_text=1\nhd_hud=1\naspect=2\n";
    std::string text = general;
    const char* actions[] = {"a",    "b",    "l",     "r",     "start", "select", "up",
                             "down", "left", "right", "stock", "dodge", "unstock"};
    int i = 0;
    for (const char* a : actions) {
        text += std::string("kb_") + a + "=" + std::to_string(1000 + i) + "\n";
        text += std::string("kb_") + a + "_2=" + std::to_string(2000 + i) + "\n";
        text += std::string("pad_") + a + "=" + std::to_string(15 + i % 10) + "\n";
        i++;
    }
    return text;
}

TEST_F(SharedSettings, TavroKeepsWhatOlvaneWroteAndBack) {
    dir.Write(PORT_CONFIG_FILE, ChangedSettings());
    TavroRoundTrip();
    const std::string tavroWrote = TavroFile();
    std::istringstream changed(ChangedSettings());
    for (std::string line; std::getline(changed, line);)
        ASSERT_NE(tavroWrote.find(line + "\n"), std::string::npos) << "Tavro did not keep " << line;
    OlvaneRoundTrip();
    TavroRoundTrip();
    EXPECT_EQ(TavroFile(), tavroWrote);
}

TEST_F(SharedSettings, OlvaneDefaultsAreTavroDefaults) {
    OlvaneRoundTrip();  // no file yet: Olvane writes its defaults
    TavroRoundTrip();
    const std::string fromOlvane = TavroFile();
    PortConfigReset();
    PortConfigSave();
    EXPECT_EQ(fromOlvane, TavroFile());
}
#endif

}  // namespace
