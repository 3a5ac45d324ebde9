// Finding the game's constant tables in the cartridge by their shape.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "card/card_def.h"
#include "gba/memory.h"
#include "msg/msgwin.h"
#include "rom_table.h"
#include "rom_tables.h"
#include "rom_tables_cart.h"

namespace {

RomTableFind Search(const RomTableShape& shape, const SyntheticCart& cart) {
    return RomTableSearch(shape, RomView{cart.bytes.data(), ROM_START, uint32_t(cart.bytes.size())});
}

std::string Locate(const SyntheticCart& cart) {
    cart.LoadIntoRom();
    RomTablesForget();
    testing::internal::CaptureStderr();
    RomTablesLocate();
    return testing::internal::GetCapturedStderr();
}

struct RomTablesTest : testing::Test {
    void TearDown() override { RomTablesForget(); }
};

TEST_F(RomTablesTest, TheCatalogueIsFoundWhereverItWasPut) {
    for (uint32_t seed : {1u, 7u, 1234u}) {
        SyntheticCart cart;
        RomTablesPlaced placed = PutRomTables(cart, seed);
        RomTableFind found = Search(gCardDefTableShape, cart);
        EXPECT_EQ(found.addr, placed.cardDefs) << "seed " << seed;
        EXPECT_EQ(found.candidates, 1u) << "seed " << seed;
        found = Search(gCardMessageTableShape, cart);
        EXPECT_EQ(found.addr, placed.cardMessages) << "seed " << seed;
        EXPECT_EQ(found.candidates, 1u) << "seed " << seed;
    }
}

TEST_F(RomTablesTest, MessageDecoysAreRefused) {
    struct Case {
        const char* what;
        uint32_t row, offset, width, value;  // one field changed; width 0 cuts the last row instead
    };
    const Case cases[] = {
        {"one record short", 178, 0, 0, 0},
        {"a typing delay of 2", 100, 10, 1, 2},
        {"a second choice-window row", 70, 16, 2, CARD_MSG_FLAG_CHOICE_WINDOW},
        {"a 27th cyan row", 5, 16, 2, CARD_MSG_FLAG_ALT_HIGHLIGHT},
        {"a 4th closing question", 6, 16, 2, CARD_MSG_FLAG_CHOICE_AT_END},
        {"an 81st row without portrait", 7, 0, 4, PORTRAIT_NONE},
        {"window position 2", 8, 4, 4, 2},
        {"portrait 63", 9, 0, 4, 63},
        {"a text table outside the cartridge", 10, 12, 4, 0x02000000u},
    };
    for (const Case& c : cases) {
        SyntheticCart cart;
        CartSpace space(11);
        const uint32_t at = 0x08300000u;
        PutCardMessageTable(cart, at, space);
        if (c.width == 0)
            for (uint32_t b = 0; b < 20; b++) cart.Put8(at + 20 * c.row + b, 0);
        const uint32_t field = at + 20 * c.row + c.offset;
        if (c.width == 1) cart.Put8(field, uint8_t(c.value));
        if (c.width == 2) cart.Put16(field, uint16_t(cart.Get32(field) | c.value));
        if (c.width == 4) cart.Put32(field, c.value);
        EXPECT_EQ(Search(gCardMessageTableShape, cart).candidates, 0u) << c.what;
    }
    // A language's text outside the cartridge.
    SyntheticCart cart;
    CartSpace space(12);
    PutCardMessageTable(cart, 0x08300000u, space);
    const uint32_t languages = cart.Get32(0x08300000u + 20 * 33 + 12);
    cart.Put32(languages + 16, 0x0A000010u);
    EXPECT_EQ(Search(gCardMessageTableShape, cart).candidates, 0u);
}

TEST_F(RomTablesTest, DecoysAreRefused) {
    constexpr uint32_t kStride = sizeof(CardDef);
    struct Case {
        const char* what;
        uint32_t row, offset, width, value;  // one field changed; width 0 leaves the copy whole
        uint32_t rows;                       // rows written
    };
    const Case cases[] = {
        {"one record short", 0, 0, 0, 0, CARD_DEF_COUNT - 1},
        {"a value out of its group order", 123, offsetof(CardDef, value), 1, 4, CARD_DEF_COUNT},
        {"a catalog number off by one", 449, offsetof(CardDef, catalogNumber), 2, 442, CARD_DEF_COUNT},
        {"a cost unlike its group's", 57, offsetof(CardDef, cpCost), 2, 99, CARD_DEF_COUNT},
        {"an enemy card of the attack category", 500, offsetof(CardDef, category), 1, 0, CARD_DEF_COUNT},
        {"a friend card without its flag", 245, offsetof(CardDef, flags), 2, 0, CARD_DEF_COUNT},
        {"a kind past its range", 949, offsetof(CardDef, kind), 2, 142, CARD_DEF_COUNT},
        {"tiles outside the cartridge", 300, offsetof(CardDef, tiles), 4, 0x0A000000u, CARD_DEF_COUNT},
        {"tiles not aligned", 0, offsetof(CardDef, tiles2), 4, 0x08200002u, CARD_DEF_COUNT},
        {"a palette running past the end", 10, offsetof(CardDef, palette), 4, 0x09FFFFF0u, CARD_DEF_COUNT},
    };
    for (const Case& c : cases) {
        SyntheticCart cart;
        CartSpace space(5);
        CardTableArt art = PutCardTableArt(cart, space);
        const uint32_t at = 0x08300000u;
        PutCardDefTable(cart, at, art);
        if (c.rows < CARD_DEF_COUNT)
            for (uint32_t b = c.rows * kStride; b < CARD_DEF_COUNT * kStride; b++) cart.Put8(at + b, 0);
        const uint32_t field = at + c.row * kStride + c.offset;
        if (c.width == 1) cart.Put8(field, uint8_t(c.value));
        if (c.width == 2) cart.Put16(field, uint16_t(c.value));
        if (c.width == 4) cart.Put32(field, c.value);
        EXPECT_EQ(Search(gCardDefTableShape, cart).candidates, 0u) << c.what;
        // The true table beside the decoy is still found.
        PutCardDefTable(cart, 0x08600004u, art);
        EXPECT_EQ(Search(gCardDefTableShape, cart).addr, 0x08600004u) << c.what;
    }
}

TEST_F(RomTablesTest, ATableCutByTheEndOfTheImageIsRefused) {
    SyntheticCart cart;
    CartSpace space(2);
    CardTableArt art = PutCardTableArt(cart, space);
    const uint32_t at = 0x09000000u, tableBytes = CARD_DEF_COUNT * sizeof(CardDef);
    PutCardDefTable(cart, at, art);
    for (uint32_t cut : {4u, 0u}) {
        const RomView view{cart.bytes.data(), ROM_START, at + tableBytes - cut - ROM_START};
        EXPECT_EQ(RomTableSearch(gCardDefTableShape, view).candidates, cut ? 0u : 1u) << cut;
    }
}

// Start-up: one line per table and the summary; the game reads the table
// found and keeps the data layer's rows otherwise.
TEST_F(RomTablesTest, TheFoundCatalogueIsTheOneTheGameReads) {
    SyntheticCart cart;
    RomTablesPlaced placed = PutRomTables(cart, 3);
    std::string log = Locate(cart);
    char line[64];
    snprintf(line, sizeof line, "data: card catalogue at 0x%08X", placed.cardDefs);
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_NE(log.find("data: 2 of 2 tables from the dump; placeholders: none"), std::string::npos) << log;
    EXPECT_STREQ(RomTablesSummary(), "data: 2 of 2 tables from the dump; placeholders: none");
    const CardDef* def = GetCardDef(0x8245);
    EXPECT_EQ(def, GBA_PTR(const CardDef, placed.cardDefs) + 0x245);
    EXPECT_EQ(def->tiles, placed.cardArt.tiles);
    EXPECT_EQ(def->name, placed.cardArt.name);
    EXPECT_EQ(GetCardCpCost(0x0005), 14);  // the rows' numbers are the cartridge's
    EXPECT_EQ(GetCardDef(CARD_DEF_COUNT), nullptr);
    // The messages' rows and texts are the cartridge's.
    const CardMessageDef* message = GetCardMessageDef(100);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->portraitId, PORTRAIT_NONE);
    EXPECT_EQ(message->charDelay, 3);
    EXPECT_STREQ(reinterpret_cast<const char*>(GetCardMessageText(message)), "DUMP MESSAGE 100");
    EXPECT_EQ(GetCardMessageDef(CARD_MSG_LEAVE_PICTURE_BOOK)->flags & CARD_MSG_FLAG_CHOICE_WINDOW,
              CARD_MSG_FLAG_CHOICE_WINDOW);

    struct Case {
        const char* what;
        int copies;
        const char* line;
    };
    const Case fallbacks[] = {
        {"a zero dump", 0, "data: card catalogue not found in the cartridge (0 candidates); using the data layer's rows"},
        {"two full copies", 2, "data: card catalogue not found in the cartridge (2 candidates)"},
    };
    for (const Case& c : fallbacks) {
        SyntheticCart other;
        CartSpace space(9);
        CardTableArt art = PutCardTableArt(other, space);
        for (int i = 0; i < c.copies; i++) PutCardDefTable(other, space.Take(other, CARD_DEF_COUNT * 52), art);
        log = Locate(other);
        EXPECT_NE(log.find(c.line), std::string::npos) << c.what << "\n" << log;
        EXPECT_NE(log.find("data: 0 of 2 tables from the dump; placeholders: card catalogue, fixed messages"), std::string::npos)
            << c.what << "\n" << log;
        EXPECT_EQ(GetCardDef(0x245), &gCardDefs[0x245]) << c.what;
        EXPECT_EQ(GetCardMessageDef(100), &gCardMessageDefs[100]) << c.what;
    }
}

TEST_F(RomTablesTest, TheSearchWaitsForItsFirstUseAndRunsOnce) {
    SyntheticCart cart;
    RomTablesPlaced placed = PutRomTables(cart, 4);
    cart.LoadIntoRom();
    RomTablesDeferSearch();
    EXPECT_TRUE(gRomTablesPending);
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetCardDef(1), GBA_PTR(const CardDef, placed.cardDefs) + 1);
    EXPECT_FALSE(gRomTablesPending);
    RomTablesDeferSearch();  // a soft reset keeps what was found
    EXPECT_FALSE(gRomTablesPending);
    testing::internal::GetCapturedStderr();
}

// A tiny shape with a routine field: the search takes only known routines,
// and the last check refuses pointers the engine would not read.
constexpr uint32_t kRoutines[] = {0x08001235u, 0x08004001u};
constexpr RomCodeField kCode[] = {{4, kRoutines, 2}};
constexpr RomPointerField kPointer[] = {{0, 4, 0, 16, nullptr, 0}};
constexpr RomAnchor kAnchor[] = {ROM_ANCHOR_U32(4, 0x08001235u)};
const RomTableShape kTiny = {"tiny", 8, 3, kAnchor, 1, kPointer, 1, kCode, 1, nullptr, nullptr};

TEST_F(RomTablesTest, RoutinesAreTakenOnlyFromTheMapAndPointersOnlyIntoData) {
    struct Case {
        const char* what;
        uint32_t row2Routine, row1Pointer;
        uint32_t candidates;
    };
    const Case cases[] = {
        {"known routines", 0x08004001u, 0x08200000u, 1},
        {"an unknown routine", 0x08004003u, 0x08200000u, 0},
        {"a pointer outside the cartridge", 0x08004001u, 0x03000000u, 0},
    };
    for (const Case& c : cases) {
        SyntheticCart cart;
        const uint32_t at = 0x08400000u;
        const uint32_t words[] = {0x08200000u, 0x08001235u, c.row1Pointer, 0x08004001u, 0x08200010u, c.row2Routine};
        for (uint32_t i = 0; i < 6; i++) cart.Put32(at + 4 * i, words[i]);
        RomTableFind found = Search(kTiny, cart);
        EXPECT_EQ(found.candidates, c.candidates) << c.what;
        if (c.candidates) {
            EXPECT_EQ(found.addr, at) << c.what;
        }
    }
    // Data in handheld memory a search would never accept is refused again
    // when the table is taken, as are unmapped addresses and unknown routines.
    SyntheticCart cart;
    const uint32_t at = 0x08400000u;
    const uint32_t words[] = {0x08200000u, 0x08001235u, 0x0C000000u, 0x08004001u, 0x08200010u, 0x08004001u};
    for (uint32_t i = 0; i < 6; i++) cart.Put32(at + 4 * i, words[i]);
    cart.LoadIntoRom();
    char why[128];
    EXPECT_FALSE(RomTableAccept(kTiny, at, why, sizeof why));
    EXPECT_STREQ(why, "row 1's field at +0 (0x0C000000) is not cartridge data");
    cart.Put32(at + 8, 0x08200008u);
    cart.Put32(at + 20, 0x08000000u);
    cart.LoadIntoRom();
    EXPECT_FALSE(RomTableAccept(kTiny, at, why, sizeof why));
    EXPECT_STREQ(why, "row 2's routine at +4 (0x08000000) is not one of ours");
    cart.Put32(at + 20, 0x08004001u);
    cart.LoadIntoRom();
    EXPECT_TRUE(RomTableAccept(kTiny, at, why, sizeof why));
}

}  // namespace
