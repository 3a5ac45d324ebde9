// The whole program on the synthetic cartridge, headless: TAVRO_MAPGEN builds
// every golden room (and one refused world) at start-up, logging each room's
// digest and draw count and writing its text picture into the data folder;
// the same run then opens the map launcher, which reads its forms through the
// generator's LoadMapForm, and shoots it.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "btl_cart.h"
#include "btl_run.h"
#include "field_cart.h"
#include "map/map_dump.h"
#include "map_fixture.h"
#include "map_golden.h"
#include "temp_dir.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(MapRun, TheRunningGameBuildsTheGoldenRoomsAndShowsTheMapLauncher) {
    TempDir dir;
    SyntheticCart cart = MakeBattleCart();
    PutFieldCart(cart);
    PutGeneratorFloor(cart, kMapTestLinks);
    PutMapLauncherArt(cart);
    ASSERT_TRUE(cart.WriteFile(dir.File("baserom.gba")));
    std::string list;
    for (const MapGoldenRoom& r : kMapGoldenRooms)
        list += std::to_string(r.world) + ":" + std::to_string(r.roomType) + ":" + std::to_string(r.seed) + ",";
    list += "14:0:1";

    ChildOptions o = HeadlessGameOptions(dir.path);
    o.env["TAVRO_MAPGEN"] = list;
    o.env["TAVRO_MODE"] = "5:Mode_MapChk";
    // Down to the form row, then one form on: the random form 16.
    o.env["TAVRO_KEYS"] = "30:DOWN,34:DOWN,38:DOWN,42:DOWN,46:RIGHT,0";
    o.env["TAVRO_SHOTS"] = "70";
    o.env["TAVRO_QUIT"] = "75";
    o.timeoutSeconds = 60;
    ChildResult r = RunChild(TavroPath(), o);
    ExpectCleanExit(r);
    ExpectNoErrorLine(r.stderrText);

    for (const MapGoldenRoom& room : kMapGoldenRooms) {
        const std::string name = MapGoldenName(room);
        const std::string golden = ReadFile(std::string(VL_TEST_SOURCE_DIR) + "/map/golden/" + name);
        ASSERT_FALSE(golden.empty()) << name;
        EXPECT_EQ(dir.Read(name), golden) << name;
        unsigned draws = 0;
        ASSERT_EQ(sscanf(golden.c_str(), "world %*d type %*d seed %*u form %*d layout %*d draws %u", &draws), 1);
        char line[160];
        snprintf(line, sizeof line, "mapgen: world %d type %d seed %u digest %016llx draws %u\n", room.world,
                 room.roomType, room.seed,
                 static_cast<unsigned long long>(MapDumpDigest(golden.data(), u32(golden.size()))), draws);
        EXPECT_NE(r.stderrText.find(line), std::string::npos) << line << r.stderrText;
    }
    ExpectInOrder(r.stderrText, {"map: world 14 has no room definition; room not built",
                                 "mapgen: world 14 type 0 seed 1 not built", "mode: Mode_MapChk"});

    // The launcher's screen: its labels and values in the debug font.
    const long lit = CountShotPixels(dir.File("shot_00070.bmp"),
                                     [](uint32_t r, uint32_t g, uint32_t b) { return r + g + b > 0; });
    EXPECT_GT(lit, 2000) << "the map launcher's picture is blank";
}

}  // namespace
