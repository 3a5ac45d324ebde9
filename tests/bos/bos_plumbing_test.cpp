// The boss test plumbing of the platform: the switches' readers.
#include <gtest/gtest.h>

#include <vector>

#include "frame/dev_switches.h"

namespace {

// Feeds the parsers of counts and frame lists good and malformed text, and checks the result flag
// first and the parsed value just for accepted text.
TEST(BossSwitches, ReadersAcceptWellFormedValuesOnly) {
    struct CountCase {
        const char* text;
        int ok, value;
    };
    // 32767 is the largest count accepted; a sign, a leading space, trailing letters and empty
    // text are each refused.
    const CountCase counts[] = {{"40", 1, 40}, {"0", 1, 0},  {"32767", 1, 32767}, {"32768", 0, 0},
                                {"-3", 0, 0},  {"4x", 0, 0}, {"", 0, 0},          {" 4", 0, 0}};
    for (const CountCase& c : counts) {
        int v = 0;
        EXPECT_EQ(PortParseCount(c.text, &v), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(v, c.value) << c.text;
    }
    struct ListCase {
        const char* text;
        int ok;
        std::vector<unsigned> frames;
    };
    // Order is kept as written, not sorted, and an empty item at either end refuses the whole
    // list.
    const ListCase lists[] = {{"300", 1, {300}}, {"300,420,9", 1, {300, 420, 9}},
                              {"300,", 0, {}},   {",300", 0, {}},
                              {"3a", 0, {}},     {"", 0, {}},
                              {"1;2", 0, {}}};
    for (const ListCase& c : lists) {
        std::vector<unsigned> f;
        EXPECT_EQ(PortParseFrameList(c.text, &f), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(f, c.frames) << c.text;
    }
}

}  // namespace
