/*
 * Checks the readers of the developer switches by handing them short literal values and comparing
 * the answers, without running the game. The key script, frame list, random player and recorded
 * movie are asked frame by frame and answer with a key mask or a yes or no. The random player and
 * the movie are first loaded into an object, which the later calls read. The two seed readers take
 * one whole value instead and refuse it if any part is malformed or out of range.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/dev_switches.h"
#include "port/harness.h"
#include "temp_dir.h"

namespace {

TEST(KeyScript, FramesAndNames) {
    const char* script = "100-110:A+RIGHT,200:START";
    struct Case {
        unsigned frame;
        uint16_t keys;
    };
    // Both ends of a range count: frame 110 still gives 0x11 (A 0x01 with RIGHT 0x10), and 111
    // gives nothing.
    const Case cases[] = {{99, 0}, {100, 0x11}, {110, 0x11}, {111, 0}, {200, 0x08}, {201, 0}};
    for (const Case& c : cases) EXPECT_EQ(PortKeyScriptKeys(script, c.frame), c.keys) << c.frame;
    EXPECT_EQ(PortKeyScriptKeys("100:L", 100), 0x200);
    // A name must match whole: neither the L nor the LEFT it begins with is pressed.
    EXPECT_EQ(PortKeyScriptKeys("100:LEFTX", 100), 0);
    // These three names take bits 10 to 12, above the ten GBA buttons in 0x3FF.
    EXPECT_EQ(PortKeyScriptKeys("5:DODGE+UNSTOCK+STOCK", 5), 0x1C00);
    // An entry without a colon ends the script.
    EXPECT_EQ(PortKeyScriptKeys("1:A,oops,1:B", 1), 0x01);
    EXPECT_EQ(PortKeyScriptKeys(nullptr, 1), 0);
}

TEST(FrameList, Membership) {
    EXPECT_TRUE(PortFrameListed("10,20,30", 20));
    EXPECT_FALSE(PortFrameListed("10,20,30", 25));
    EXPECT_FALSE(PortFrameListed(nullptr, 0));
    // The entry that is no number keeps the 5 behind it from being found.
    EXPECT_FALSE(PortFrameListed("x,5", 5));
}

TEST(Monkey, SameSeedSameKeys) {
    PortMonkey a, b, c;
    PortMonkeyInit(&a, "7");
    PortMonkeyInit(&b, "7");
    PortMonkeyInit(&c, "8");
    int differences = 0, pressed = 0;
    for (unsigned f = 0; f < 3000; f++) {
        uint16_t ka = PortMonkeyKeys(&a, f);
        ASSERT_EQ(ka, PortMonkeyKeys(&b, f)) << f;
        differences += ka != PortMonkeyKeys(&c, f);
        pressed += ka != 0;
    }
    EXPECT_GT(differences, 0);
    EXPECT_GT(pressed, 0);

    PortMonkey late;
    // The number after the colon delays the start, so frames 0 to 99 have no keys.
    PortMonkeyInit(&late, "7:100");
    for (unsigned f = 0; f < 100; f++) ASSERT_EQ(PortMonkeyKeys(&late, f), 0) << f;
}

TEST(Vbm, AcceptanceAndOffsets) {
    TempDir dir;
    // 4 + 251 bytes make 255, one less than the header of the accepted movie below, so it loads as
    // a movie of no frames.
    dir.Write("short.vbm", "VBM\x1A" + std::string(251, '\0'));
    PortVbm vbm;
    PortVbmLoad(&vbm, dir.File("short.vbm").c_str());
    EXPECT_EQ(vbm.frames, 0u);
    EXPECT_EQ(PortVbmKeys(&vbm, 0), 0);

    std::string movie = "VBM\x1A" + std::string(252, '\0');
    movie[0x3C] = char(0x00);
    movie[0x3D] = char(0x01);  // input data at 256
    // The explicit length keeps the zero byte, which would otherwise end the literal. Each frame
    // is two bytes, low byte first: 10 02 gives 0x210, and FF FF is cut to the ten buttons, 0x3FF.
    movie += std::string("\x01\x00\x10\x02\xFF\xFF", 6);
    dir.Write("ok.vbm", movie);
    PortVbmLoad(&vbm, dir.File("ok.vbm").c_str());
    ASSERT_EQ(vbm.frames, 3u);
    EXPECT_EQ(PortVbmKeys(&vbm, 0), 0x001);
    EXPECT_EQ(PortVbmKeys(&vbm, 1), 0x210);
    EXPECT_EQ(PortVbmKeys(&vbm, 2), 0x3FF);
    EXPECT_EQ(PortVbmKeys(&vbm, 3), 0);
    EXPECT_EQ(PortVbmKeys(&vbm, -10), 0);  // offset -10: frames 0-9 have no keys
}

TEST(SeedSwitch, TakesADecimalNumberOnly) {
    struct Case {
        const char* value;
        int seed;
    } const kCases[] = {
        {"0", 0},
        {"6", 6},
        {"2147483647", 2147483647},
        {"2147483648", -1},
        {"99999999999999999999", -1},
        {"", -1},
        {"-1", -1},
        {"12x", -1},
        {"x12", -1},
        {" 7", -1},
        {"7 ", -1},
        {"0x10", -1},
        {"+5", -1},
    };
    // 2147483647 is the largest int, so one more is refused with -1 and does not wrap.
    for (const Case& c : kCases) EXPECT_EQ(PortParseSeedSwitch(c.value), c.seed) << c.value;
}

TEST(RoomSeedSwitch, FourNumbersInTheirRangesAndNothingElse) {
    struct Case {
        const char* value;
        int ok, floor, room, type;
        uint32_t seed;
    } const kCases[] = {
        {"0:5:4:2900894201", 1, 0, 5, 4, 2900894201u},
        {"12:31:23:4294967295", 1, 12, 31, 23, 4294967295u},
        {"13:5:4:1", 0, 0, 0, 0, 0u},
        {"0:32:4:1", 0, 0, 0, 0, 0u},
        {"0:5:24:1", 0, 0, 0, 0, 0u},
        {"0:5:4:4294967296", 0, 0, 0, 0, 0u},
        {"0:5:4", 0, 0, 0, 0, 0u},
        {"0:5:4:1x", 0, 0, 0, 0, 0u},
        {"0:5:4:-1", 0, 0, 0, 0, 0u},
        {"-1:5:4:1", 0, 0, 0, 0, 0u},
        {"0:5:4: 1", 0, 0, 0, 0, 0u},
        {"", 0, 0, 0, 0, 0u},
    };
    for (const Case& c : kCases) {
        // These start at -1, outside the accepted ranges, so an accepted value passes only if the
        // outputs are really written. After a refusal they are not looked at.
        int floor = -1, room = -1, type = -1;
        uint32_t seed = 0;
        ASSERT_EQ(PortParseRoomSeedSwitch(c.value, &floor, &room, &type, &seed), c.ok) << c.value;
        if (!c.ok) continue;
        EXPECT_EQ(floor, c.floor);
        EXPECT_EQ(room, c.room);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(seed, c.seed);
    }
}

}  // namespace
