// The picture-book world in the whole game, headless on the synthetic
// cartridge: entered by the developer mode switch, traced.
#include <gtest/gtest.h>

#include <string>

#include "child_process.h"
#include "synthetic_cart.h"
#include "temp_dir.h"

namespace {

TEST(BrmRun, EntersWithTheLogoAndRunsWithoutErrors) {
    TempDir dir;
    ASSERT_TRUE(SyntheticCart().WriteFile(dir.File("baserom.gba")));
    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_MOVIE"] = "0";
    o.env["TAVRO_MODE"] = "30:mode_bramble:0";
    o.env["TAVRO_TRACE_BRAMBLE"] = "1";
    o.env["TAVRO_QUIT"] = "200";
    o.timeoutSeconds = 60;
    ChildResult r = RunChild(TavroPath(), o);
    EXPECT_EQ(r.signal, 0) << r.stderrText;
    const std::string& log = r.stderrText;
    size_t enter = log.find("trace: bramble enter 0\n");
    size_t logo = log.find("trace: bramble logo\n");
    ASSERT_NE(enter, std::string::npos) << log;
    ASSERT_NE(logo, std::string::npos) << log;
    EXPECT_LT(enter, logo);
    EXPECT_EQ(log.find("bramble: ", enter), std::string::npos) << "no error line\n" << log;
}

}  // namespace
