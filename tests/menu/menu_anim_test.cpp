// Menu animations over cartridge tables: an animation starts, or changes,
// only when its header and the frame-table entries it names lie whole on the
// cartridge; otherwise the sprite keeps its still frame or its animation.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "gba/memory.h"
#include "menu/menu_anim.h"
#include "synthetic_cart.h"

namespace {

constexpr u32 kEnd = 0x0A000000u;        // the cartridge's end
constexpr u32 kFrames = 0x09000000u;     // a frame table of two entries
constexpr u32 kEndFrames = kEnd - 0x10;  // the same two, four entries from the end
constexpr u32 kAnims = 0x09000100u;      // the animation table
constexpr u32 kHeaders = 0x09000200u;    // its headers, 0x10 apart
constexpr u32 kStill = 0x09000400u;      // a still frame record
constexpr u16 kStep = 2;                 // display frames a frame lasts

enum : u16 {
    ANIM_GOOD,     // frames 0 and 1
    ANIM_SWAPPED,  // frames 1 and 0
    ANIM_BEYOND,   // frames 0 and 2
    ANIM_NOWHERE,  // its table entry points off the cartridge
    ANIM_CUT,      // its header runs past the cartridge's end
    ANIM_FAR,      // frames 0 and 0x1000
};

struct MenuAnimTest : testing::Test {
    SyntheticCart cart;
    AnimState anim{};

    void Header(u16 id, std::initializer_list<u16> frames) {
        const u32 at = kHeaders + 0x10 * id;
        cart.Put16(at + 4, u16(frames.size()));
        u32 f = at + 6;
        for (u16 g : frames) cart.Put16(f, g), cart.Put16(f + 2, kStep), f += 4;
        cart.Put32(kAnims + 4 * id, at);
    }
    void SetUp() override {
        for (u32 i = 0; i < 2; i++) {
            cart.Put32(kFrames + 4 * i, 0x09000800u + 0x10 * i);
            cart.Put32(kEndFrames + 4 * i, 0x09000800u + 0x10 * i);
        }
        Header(ANIM_GOOD, {0, 1});
        Header(ANIM_SWAPPED, {1, 0});
        Header(ANIM_BEYOND, {0, 2});
        Header(ANIM_FAR, {0, 0x1000});
        cart.Put32(kAnims + 4 * ANIM_NOWHERE, 0x0F000000u);
        cart.Put16(kEnd - 6, 0);
        cart.Put16(kEnd - 4, 0);
        cart.Put16(kEnd - 2, 3);  // three frames, none of them on the cartridge
        cart.Put32(kAnims + 4 * ANIM_CUT, kEnd - 6);
        cart.LoadIntoRom();
    }
    static const u16* Still() { return GbaPtrFrom<const u16>(kStill); }
    static const u16* Frame(u32 i) { return GbaPtrFrom<const u16>(0x09000800u + 0x10 * i); }
    // The frames drawn over `n` display frames, as entries 0/1 or 9 for the still one.
    std::vector<int> Drawn(int n) {
        std::vector<int> out;
        for (int f = 0; f < n; f++) {
            const u16* g = MenuAnimStep(&anim, Still());
            out.push_back(g == Still() ? 9 : g == Frame(0) ? 0 : g == Frame(1) ? 1 : -1);
        }
        return out;
    }
};

TEST_F(MenuAnimTest, StartsOnlyOverWholeTables) {
    struct Case {
        const char* what;
        u16 id;
        u32 frames;
        u16 frameCount;
        bool started;
    } cases[] = {
        {"two frames of a table of two", ANIM_GOOD, kFrames, 2, true},
        {"a frame beyond the table's size", ANIM_BEYOND, kFrames, 2, false},
        {"a table entry off the cartridge", ANIM_NOWHERE, kFrames, 2, false},
        {"a header cut by the cartridge's end", ANIM_CUT, kFrames, MENU_ANIM_NAMED_FRAMES, false},
        {"a table of a size running off the cartridge", ANIM_GOOD, kEndFrames, 5, false},
        {"no size: the named entries on the cartridge", ANIM_GOOD, kEndFrames, MENU_ANIM_NAMED_FRAMES, true},
        {"no size: a named entry off the cartridge", ANIM_FAR, kEndFrames, MENU_ANIM_NAMED_FRAMES, false},
        {"no frame table", ANIM_GOOD, 0, MENU_ANIM_NAMED_FRAMES, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MenuAnimStartAt(&anim, kAnims, c.id, c.frames, c.frameCount), c.started) << c.what;
        const std::vector<int> expected = c.started ? std::vector<int>{0, 0, 1, 1, 0} : std::vector<int>(5, 9);
        EXPECT_EQ(Drawn(5), expected) << c.what;
        EXPECT_EQ(MenuAnimFrame(&anim, Still()), c.started ? Frame(0) : Still()) << c.what;
    }
}

TEST_F(MenuAnimTest, ChangesOnlyToAWholeAnimation) {
    for (u16 frameCount : {u16(2), u16(MENU_ANIM_NAMED_FRAMES)}) {
        ASSERT_TRUE(MenuAnimStartAt(&anim, kAnims, ANIM_GOOD, kFrames, frameCount));
        Drawn(1);
        MenuAnimChange(&anim, ANIM_BEYOND, 2);
        MenuAnimChange(&anim, ANIM_NOWHERE, frameCount);
        MenuAnimChange(&anim, ANIM_CUT, frameCount);
        EXPECT_EQ(Drawn(4), (std::vector<int>{0, 1, 1, 0})) << "a broken animation leaves the running one on";
        MenuAnimChange(&anim, ANIM_GOOD, frameCount);
        EXPECT_EQ(Drawn(2), (std::vector<int>{0, 1})) << "the running one is not restarted";
        MenuAnimChange(&anim, ANIM_SWAPPED, frameCount);
        EXPECT_EQ(Drawn(3), (std::vector<int>{1, 1, 0})) << "a whole one starts at its first frame";
    }
    EXPECT_FALSE(MenuAnimStartAt(&anim, kAnims, ANIM_CUT, kFrames, 2));
    MenuAnimChange(&anim, ANIM_GOOD, 2);
    EXPECT_EQ(Drawn(2), (std::vector<int>{9, 9})) << "nothing to change without a started animation";
}

}  // namespace
