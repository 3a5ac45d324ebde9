// The shop's points, pack flags, their save slice and the digit-tile writer.
#include <gtest/gtest.h>

#include <cstring>

#include "engine_reset.h"
#include "gba/memory.h"
#include "main.h"
#include "gamestate_fixture.h"
#include "lib/agb_sram.h"
#include "map/map_floor.h"
#include "menu/pomkin_shop.h"
#include "port/sram.h"
#include "save.h"
#include "save_slices.h"
#include "vtrans.h"

namespace {

struct PomkinShopTest : GameStateTest {
    void SetUp() override {
        GameStateTest::SetUp();
        // Starts every test with no pack marked as bought or taken, so the flag words can be
        // compared whole.
        ClearPomkinShopFlags();
    }
};

TEST_F(PomkinShopTest, AddingAndSpendingPoints) {
    struct Case {
        const char* name;
        u32 held;
        bool add;  // else spend
        u32 points;
        // 1 when the full amount was added or spent. 0 means the sum was cut to 99999, or the
        // spending was refused and the points left as they were.
        u8 result;
        u32 after;
    };
    const Case cases[] = {
        {"sum exactly 99999", 99990, true, 9, 1, 99999},
        {"sum 100000 is capped", 99990, true, 10, 0, 99999},
        {"huge addition is capped, not wrapped", 5, true, 0xFFFFFFFF, 0, 99999},
        {"plain addition", 0, true, 250, 1, 250},
        {"spend all", 300, false, 300, 1, 0},
        {"spend part", 300, false, 1, 1, 299},
        {"spend too much", 300, false, 301, 0, 300},
    };
    for (const Case& c : cases) {
        SetPomkinPoints(c.held);
        EXPECT_EQ(c.add ? AddPomkinPoints(c.points) : SpendPomkinPoints(c.points), c.result) << c.name;
        EXPECT_EQ(GetPomkinPoints(), c.after) << c.name;
        EXPECT_EQ(gGameState.progression.pomkinPoints, c.after) << c.name;
    }
}

TEST_F(PomkinShopTest, PackFlagBitsAndRoomBounds) {
    SavePomkinShop s{};
    // The bit number is room * 16 + category * 4 + pack. Here 31 * 16 + 3 * 4 + 3 = 511, the top
    // bit of word 31, and the next line gives 6, bit 6 of word 0.
    SetPomkinPackBought(31, 3, 3);
    SetPomkinPackBought(0, 1, 2);
    SetPomkinPackBought(32, 0, 0);  // past the 512 bits: ignored
    SetPomkinFreePackFlag(17);
    SetPomkinFreePackFlag(32);
    SavePomkinShopFlags(&s);
    for (u32 w = 0; w < 32; w++) {
        // The whole word is compared, so a stray bit from room 32 would show up in any of the 32
        // words.
        const u16 expect = w == 31 ? 0x8000 : w == 0 ? 1u << 6 : 0;
        EXPECT_EQ(s.packBoughtFlags[w], expect) << "word " << w;
    }
    EXPECT_EQ(s.freePackFlags[0], 0);
    // Free pack flags take one bit per room, 16 to a word: room 17 is bit 1 of word 1.
    EXPECT_EQ(s.freePackFlags[1], 1u << 1);
    EXPECT_EQ(IsPomkinPackBought(31, 3, 3), 1);
    EXPECT_EQ(IsPomkinPackBought(32, 0, 0), 0);
    EXPECT_EQ(IsPomkinPackBought(31, 3, 2), 0);
    // Category and pack run into the next room's word as one bit string.
    EXPECT_EQ(IsPomkinPackBought(30, 4, 0), 0);
    // 30 * 16 + 4 * 4 = 496, which is also room 31, category 0, pack 0. The limit applies to the
    // whole bit number and not to the category.
    SetPomkinPackBought(30, 4, 0);
    EXPECT_EQ(IsPomkinPackBought(31, 0, 0), 1);
    EXPECT_EQ(GetPomkinFreePackFlag(17), 1);
    EXPECT_EQ(GetPomkinFreePackFlag(32), 0);
    ClearPomkinPackBought(31, 3, 3);
    ClearPomkinFreePackFlag(17);
    EXPECT_EQ(IsPomkinPackBought(31, 3, 3), 0);
    EXPECT_EQ(GetPomkinFreePackFlag(17), 0);
}

TEST_F(PomkinShopTest, ClearingTheCurrentRoomOnly) {
    for (u16 room : {4, 5}) {
        // k / 4 and k % 4 run through all 16 category and pack pairs of the room.
        for (u16 k = 0; k < 16; k++) SetPomkinPackBought(room, k / 4, k % 4);
        SetPomkinFreePackFlag(room);
    }
    gMapFloorState.room = 4;
    ClearPomkinRoomFlags();
    gMapFloorState.room = MAP_ROOM_TUTORIAL;  // a hall or fixed room: nothing to clear
    ClearPomkinRoomFlags();
    for (u16 k = 0; k < 16; k++) {
        EXPECT_EQ(IsPomkinPackBought(4, k / 4, k % 4), 0) << k;
        // Room 5 is the neighbour in the next flag word. It has to stay full after both clears,
        // the one for room 4 and the one that finds no shop room.
        EXPECT_EQ(IsPomkinPackBought(5, k / 4, k % 4), 1) << k;
    }
    EXPECT_EQ(GetPomkinFreePackFlag(4), 0);
    EXPECT_EQ(GetPomkinFreePackFlag(5), 1);
}

TEST_F(PomkinShopTest, TheSliceSurvivesTheGamesSaveAndLoad) {
    // Fills the save memory with 0xFF first, so the load below can only succeed on what this test
    // writes.
    memset(SramBase(), 0xFF, SRAM_SIZE);
    SetSramFastFunc();
    // Gives each room one bought pack, and neighbouring rooms different ones, so words stored in
    // the wrong order would not compare equal.
    for (u16 room = 0; room < 32; room++) SetPomkinPackBought(room, room % 4, (room * 7) % 4);
    for (u16 room = 0; room < 32; room += 3) SetPomkinFreePackFlag(room);
    SavePomkinShop before{};
    SavePomkinShopFlags(&before);

    SaveWriteFileLarge(1);
    SaveFileLarge stored{};
    MakeSaveFileLarge(&stored);
    // Pins the place of the shop's flags in the large save: 68 bytes, 32 words for the packs and 2
    // for the free packs. Moving them would make existing saves load wrong flags.
    EXPECT_EQ(memcmp(reinterpret_cast<const u8*>(&stored) + 3764, &before, 68), 0);

    // Wipes the live flags, so the comparison at the end can only succeed if the load restores
    // them.
    ClearPomkinShopFlags();
    ASSERT_EQ(SaveLoadFileLarge(1), SAVE_STATUS_VALID);
    SavePomkinShop after{};
    SavePomkinShopFlags(&after);
    EXPECT_EQ(memcmp(&before, &after, sizeof before), 0);
}

struct DigitTileTest : testing::Test {
    void SetUp() override { ResetDisplayEngineForTest(); }
};

TEST_F(DigitTileTest, EachDestinationGetsItsDigitsGlyph) {
    struct Case {
        u32 value, count, stride;
        const char* digits;  // left to right
    };
    // clang-format off
    const Case cases[] = {
        {12345, 5, 32, "12345"},
        {7, 3, 64, "007"},
        {99999, 5, 32, "99999"},
        {1234, 2, 32, "34"},  // higher digits do not fit
        {0, 1, 32, "0"},
    };
    // clang-format on
    gSystemFlags |= SYSTEM_FLAG_DMA3_IMMEDIATE;
    for (const Case& c : cases) {
        // Glyph d is `stride` bytes of the value d + 1, in work RAM.
        u8* glyphs = GbaMem(EWRAM_START + 0x30000);
        // The added 1 keeps the glyph of digit 0 apart from memory that is simply zero.
        for (u32 d = 0; d < 10; d++) memset(glyphs + d * c.stride, int(d + 1), c.stride);
        u8* dst = GbaMem(VRAM_START + 0x10000);
        // One tile more than the digits need is filled, as a guard for the check after the last
        // digit.
        memset(dst, 0xEE, c.stride * (c.count + 1));
        LoadDecimalDigitTiles(c.value, glyphs, dst, c.stride, c.count);
        for (u32 i = 0; i < c.count; i++) {
            // With fewer places than digits the lowest ones are kept, so 1234 in two places gives
            // 34. With more, zeros fill the left: 7 in three places gives 007.
            const u8 want = u8(c.digits[i] - '0' + 1);
            for (u32 b = 0; b < c.stride; b++) ASSERT_EQ(dst[i * c.stride + b], want) << c.value << " pos " << i;
        }
        EXPECT_EQ(dst[c.count * c.stride], 0xEE) << c.value << ": nothing past the units digit";
    }
}

}  // namespace
