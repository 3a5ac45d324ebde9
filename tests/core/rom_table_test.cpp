// Finding the game's constant tables in the cartridge by their shape.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_form.h"
#include "btl/emy_common.h"
#include "emy_defs.h"
#include "fld_player_anims.h"
#include "map/fld_player.h"
#include "menu/pipwick.h"
#include "card/card_def.h"
#include "card/enemy_card.h"
#include "menu/mode_worldselect.h"
#include "worldselect_art.h"
#include "evt/evt_data.h"
#include "gba/memory.h"
#include "map/map_gmk.h"
#include "map/map_grid.h"
#include "msg/engine_calls.h"
#include "msg/msgwin.h"
#include "rom_table.h"
#include "rom_tables.h"
#include "rom_tables_cart.h"
#include "rom_texts.h"
#include "sio/sio_screens.h"
#include "sroll/sroll_mode.h"
#include "main.h"
#include "sroll_cart.h"
#include "sroll_data.h"
#include "port/port.h"
#include "temp_dir.h"
#include "test_cart.h"
#include "anim.h"
#include "engine_data.h"
#include "system/files.h"

namespace {

// Searches the bytes of the test cartridge directly, as a view that begins at ROM_START, so
// nothing has to be loaded and the addresses found are handheld addresses.
RomTableFind Search(const RomTableShape& shape, const SyntheticCart& cart) {
    return RomTableSearch(shape, RomView{cart.bytes.data(), ROM_START, uint32_t(cart.bytes.size())});
}

// Writes `value` over the field of `width` bytes (1, 2 or 4) at `at`.
void PutField(SyntheticCart& cart, uint32_t at, uint32_t width, uint32_t value) {
    // Each width is tested by itself, so a width of 0 writes nothing. Case tables rely on that for
    // rows whose change is made elsewhere.
    if (width == 1) cart.Put8(at, uint8_t(value));
    if (width == 2) cart.Put16(at, uint16_t(value));
    if (width == 4) cart.Put32(at, value);
}

// Runs the start-up search over a cartridge and returns what it logged. The image is loaded before
// the search, and the results of an earlier one are dropped first, since a test may call this
// several times with different cartridges.
std::string Locate(const SyntheticCart& cart) {
    cart.LoadIntoRom();
    RomTablesForget();
    testing::internal::CaptureStderr();
    RomTablesLocate();
    return testing::internal::GetCapturedStderr();
}

// The addresses found are global, so each test drops them at its end; otherwise the next one could
// read tables of a cartridge that is gone.
struct RomTablesTest : testing::Test {
    void TearDown() override { RomTablesForget(); }
};

TEST_F(RomTablesTest, EveryTableIsFoundWhereverItWasPut) {
    // The seed moves the tables about, so an address that was right by chance in one layout fails
    // in another.
    for (uint32_t seed : {1u, 7u, 1234u}) {
        SyntheticCart cart;
        RomTablesPlaced placed = PutRomTables(cart, seed);
        for (uint32_t id = 0; id < ROM_TABLE_COUNT; id++) {
            const RomTableShape& shape = RomTableShapeOf(RomTableId(id));
            RomTableFind found = Search(shape, cart);
            EXPECT_EQ(found.addr, PlacedTableAddr(placed, id)) << shape.name << ", seed " << seed;
            // Exactly one candidate also means that none of the other tables in the same cartridge
            // passes for this one.
            EXPECT_EQ(found.candidates, 1u) << shape.name << ", seed " << seed;
        }
    }
}

// Each case writes a full table and changes one thing in it. The rows are 20 bytes. Several limits
// hold for the table as a whole: a flag or portrait value that is fine in one row is refused when
// it occurs once too often, as with the 27th cyan row.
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
        // Zeroes row 178, the last one, which leaves the table one row short with all earlier rows
        // intact.
        if (c.width == 0)
            for (uint32_t b = 0; b < 20; b++) cart.Put8(at + 20 * c.row + b, 0);
        const uint32_t field = at + 20 * c.row + c.offset;
        if (c.width == 1) cart.Put8(field, uint8_t(c.value));
        // Flags are added to those the row has, so the row differs by the given bit alone. The
        // cast keeps the low half of the 32-bit word read.
        if (c.width == 2) cart.Put16(field, uint16_t(cart.Get32(field) | c.value));
        if (c.width == 4) cart.Put32(field, c.value);
        EXPECT_EQ(Search(gCardMessageTableShape, cart).candidates, 0u) << c.what;
    }
    // A language's text outside the cartridge.
    SyntheticCart cart;
    CartSpace space(12);
    PutCardMessageTable(cart, 0x08300000u, space);
    // Row 33's word at +12 leads to its table of language pointers, and +16 in that is the fifth
    // pointer. 0x0A000010 is just past the cartridge's last address, 0x09FFFFFF, so a check that
    // stopped at the earlier languages would let it through.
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
    // Several cases break a relation between rows or fields, such as the cost a group shares, and
    // not the range of a single value. In the last case 0x09FFFFF0 is itself inside the cartridge,
    // but 16 bytes remain before the end at 0x0A000000, too few for the palette.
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
        // Both tables written below share this art, so the decoy and the true table differ in
        // nothing but the change and the address.
        CardTableArt art = PutCardTableArt(cart, space);
        const uint32_t at = 0x08300000u;
        PutCardDefTable(cart, at, art);
        // Clears from the first missing row to the end of the table. The width of such a case is
        // 0, so PutField then changes nothing more.
        if (c.rows < CARD_DEF_COUNT)
            for (uint32_t b = c.rows * kStride; b < CARD_DEF_COUNT * kStride; b++) cart.Put8(at + b, 0);
        const uint32_t field = at + c.row * kStride + c.offset;
        PutField(cart, field, c.width, c.value);
        EXPECT_EQ(Search(gCardDefTableShape, cart).candidates, 0u) << c.what;
        // The true table beside the decoy is still found.
        PutCardDefTable(cart, 0x08600004u, art);
        // 0x08600004 is a multiple of 4 but not of 8, so the search may not step by a larger
        // alignment, and the decoy at the lower address must not stop it either.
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
        // The view ends near the table's end. With a cut of 4 the table's last word is missing and
        // nothing may be found; with 0 the view ends exactly with the table's last byte, which has
        // to be accepted.
        const RomView view{cart.bytes.data(), ROM_START, at + tableBytes - cut - ROM_START};
        EXPECT_EQ(RomTableSearch(gCardDefTableShape, view).candidates, cut ? 0u : 1u) << cut;
    }
}

TEST_F(RomTablesTest, BackgroundDecoysAreRefused) {
    struct Case {
        const char* what;
        uint32_t event, offset, value;  // offset 0xFF: the table word itself, else a field of the record
    };
    // Which events have a background is part of the shape: a pointer for event 8 is refused just
    // as a null for event 9 is. Event 194 is the last row, so a zero there makes the table one
    // short.
    const Case cases[] = {
        {"one record short", 194, 0xFF, 0},
        {"a background for event 8", 8, 0xFF, 0x08200000u},
        {"no background for event 9", 9, 0xFF, 0},
        {"a record outside the cartridge", 10, 0xFF, 0x0A000000u},
        {"a record not aligned", 11, 0xFF, 0x08200002u},
        {"a map animation past none", 12, offsetof(EventBackgroundDef, mapAnim), 6},
        {"a ground type of 4", 13, offsetof(EventBackgroundDef, groundType), 4},
        {"map blocks outside the cartridge", 14, offsetof(EventBackgroundDef, maps2), 0x03000000u},
    };
    for (const Case& c : cases) {
        SyntheticCart cart;
        CartSpace space(21);
        const uint32_t at = 0x08300000u;
        PutEventBackgroundTable(cart, at, space);
        // There are two levels: 0xFF changes the pointer in the table, another offset goes through
        // the pointer into the record. groundType is one byte, so it is written alone to leave its
        // neighbours as they are.
        if (c.offset == 0xFF)
            cart.Put32(at + 4 * c.event, c.value);
        else if (c.offset == offsetof(EventBackgroundDef, groundType))
            cart.Put8(cart.Get32(at + 4 * c.event) + c.offset, uint8_t(c.value));
        else
            cart.Put32(cart.Get32(at + 4 * c.event) + c.offset, c.value);
        EXPECT_EQ(Search(gEventBackgroundTableShape, cart).candidates, 0u) << c.what;
    }
}

TEST_F(RomTablesTest, CreditsLineDecoysAreRefused) {
    struct Case {
        const char* what;
        uint32_t row, value;  // the row's word; ~0u: its string loses its end
    };
    // clang-format off
    const Case cases[] = {
        {"one record short (686 lines)", 686, 0},
        {"a row without text before the last", 300, 0},
        {"a line outside the cartridge", 301, 0x0A000000u},
        {"a line without its end", 302, ~0u},
        {"a line with a control byte", 303, 0x109u},  // 0x1NN: the line's first byte becomes NN
    };
    // clang-format on
    for (const Case& c : cases) {
        SyntheticCart cart;
        CartSpace space(31);
        const uint32_t at = 0x08300000u;
        PutStaffRollLineTable(cart, at, space);
        // 200 bytes of X run over the line and its terminator, so no end comes within a length the
        // search accepts.
        if (c.value == ~0u) {
            const uint32_t line = cart.Get32(at + 4 * c.row);
            for (uint32_t i = 0; i < 200; i++) cart.Put8(line + i, 'X');
        } else if ((c.value & ~0xFFu) == 0x100) {
            // Row 303 carries 0x109: the high part selects this branch, and the low byte 0x09
            // replaces the line's first character.
            cart.Put8(cart.Get32(at + 4 * c.row), uint8_t(c.value));
        } else {
            cart.Put32(at + 4 * c.row, c.value);
        }
        EXPECT_EQ(Search(gStaffRollLineTableShape, cart).candidates, 0u) << c.what;
    }
}

TEST_F(RomTablesTest, EnemyCardListDecoysAreRefused) {
    struct Case {
        const char* what;
        uint32_t kind, index, value;  // index ~0u: the table's word, else an id of the kind's list
    };
    // Lists are judged by which kinds share them as well as by their ids. Kinds 7 and 8 must be on
    // one list, while the bosses 33 and 34 need a run each, so both a split and a merge are
    // refused.
    const Case cases[] = {
        {"kinds 7 and 8 on two lists", 8, ~0u, 0x08200000u},
        {"an ordinary enemy holding a player card", 3, 1, 12},
        {"a boss run with a gap", 33, 4, 600},
        {"two bosses on one run", 34, ~0u, 0},  // kind 34 takes kind 33's list below
        {"a humanoid card outside its run", 44, 2, 605},
        {"a list outside the cartridge", 20, ~0u, 0x0A000000u},
    };
    for (const Case& c : cases) {
        SyntheticCart cart;
        CartSpace space(41);
        const uint32_t at = 0x08300000u;
        PutEnemyCardListTable(cart, at, space);
        // The unchanged table is found first; the zero expected below is then due to the one
        // change.
        EXPECT_EQ(Search(gEnemyCardListTableShape, cart).candidates, 1u) << c.what;
        // Kind 34 gets a good list, just not its own, so a check of addresses alone would pass it.
        if (c.kind == 34)
            cart.Put32(at + 4 * 34, cart.Get32(at + 4 * 33));
        else if (c.index == ~0u)
            cart.Put32(at + 4 * c.kind, c.value);
        else
            cart.Put32(cart.Get32(at + 4 * c.kind) + 4 * c.index, c.value);
        EXPECT_EQ(Search(gEnemyCardListTableShape, cart).candidates, 0u) << c.what;
    }
}

TEST_F(RomTablesTest, FormationDecoysAreRefused) {
    // Offsets inside a list, an entry and a step.
    enum Where : uint8_t { TABLE, LIST, ENTRY, STEP };
    struct Case {
        const char* what;
        uint32_t id;
        Where where;
        uint32_t offset, width, value;  // width 0: battle id's word becomes battle `value`'s
    };
    // A true table has 144 distinct lists, so one more and one fewer are both refused. The two
    // counting cases use their width and value as signals: width 0 makes two battles share a list,
    // and width 2 with value 0 adds a list.
    const Case cases[] = {
        {"one list short", 146, TABLE, 0, 4, 0},
        {"a list outside the cartridge", 50, TABLE, 0, 4, 0x0A000000u},
        {"an entry delay of 59", 7, ENTRY, 8, 2, 59},
        {"a step out of its frame order", 121, STEP, 10, 2, 3},
        {"a kind past the last", 9, STEP, 0, 4, 54},
        {"a budget the game does not use", 20, LIST, 8, 2, 100},
        {"a sixth list of budget 64", 30, LIST, 8, 2, 64},
        {"145 distinct lists", 40, LIST, 8, 2, 0},  // battle 144 gets a list of its own below
        {"143 distinct lists", 41, TABLE, 0, 0, 42},
        {"battle 0 with a third kind", 0, STEP, 0, 4, 3},
        {"battle 121 one enemy short", 121, ENTRY, 0, 2, 3},
    };
    for (const Case& c : cases) {
        SyntheticCart cart;
        CartSpace space(51);
        const uint32_t at = 0x08300000u;
        PutBtlFormTable(cart, at, space);
        ASSERT_EQ(Search(gBtlFormTableShape, cart).candidates, 1u) << c.what;
        // Follows the pointers: the table gives the list, the list's +4 an array of entry
        // pointers, and the first of those the entry that may be changed below.
        const uint32_t list = cart.Get32(at + 4 * c.id), entry = cart.Get32(cart.Get32(list + 4));
        uint32_t field = 0;
        switch (c.where) {
            case TABLE: field = at + 4 * c.id; break;
            case LIST: field = list + c.offset; break;
            case ENTRY: field = entry + c.offset; break;
            // Steps are 12 bytes and are reached through the entry's +4. Battle 121's case changes
            // the third step, at 2 * 12 + 10 = 34 bytes from the first; the other cases use the
            // first step.
            case STEP: field = cart.Get32(entry + 4) + 12 * (c.id == 121 ? 2 : 0) + c.offset; break;
        }
        if (c.width == 0) {
            // Battle 41 takes battle 42's list, which leaves 143 different lists where 144 belong.
            cart.Put32(field, cart.Get32(at + 4 * c.value));
        } else if (c.width == 2 && c.value == 0) {
            // A copy of battle 143's list for battle 144: one list more.
            const uint32_t copy = space.Take(cart, 12);
            // The 12-byte list head is copied and its entries stay shared, so the new list is
            // sound in itself and the number of distinct addresses gives it away.
            for (uint32_t b = 0; b < 12; b += 4) cart.Put32(copy + b, cart.Get32(cart.Get32(at + 4 * 143) + b));
            cart.Put32(at + 4 * 144, copy);
        } else if (c.width == 2) {
            cart.Put16(field, uint16_t(c.value));
        } else {
            cart.Put32(field, c.value);
        }
        EXPECT_EQ(Search(gBtlFormTableShape, cart).candidates, 0u) << c.what;
    }
}

TEST_F(RomTablesTest, WorldRoomDecoysAreRefused) {
    struct Case {
        const char* what;
        uint32_t world, offset, width, value;  // offset ~0u: the table's word, else a field of the record
    };
    // A palette bank is 16 colours of 2 bytes, 32 bytes in all: 16 bytes are half a bank, and 544
    // = 17 * 32 goes past the 512 bytes of 256 colours.
    const Case cases[] = {
        {"world 13 on a record of its own", 13, ~0u, 4, 0},  // a copy of world 0's record below
        {"two worlds on one record", 5, ~0u, 4, 6},          // world 6's record
        {"a palette of half a bank", 2, offsetof(MapRoomDef, paletteSize), 2, 16},
        {"a palette past 256 colours", 3, offsetof(MapRoomDef, paletteSize), 2, 544},
        {"no tiles", 4, offsetof(MapRoomDef, tilesSize), 2, 0},
        {"a piece sheet outside the cartridge", 7, offsetof(MapRoomDef, map2), 4, 0x0A000000u},
        {"no piece sheet", 8, offsetof(MapRoomDef, map), 4, 0},
        {"a step list outside the cartridge", 9, offsetof(MapRoomDef, keldanEvents), 4, 0x03000000u},
    };
    for (const Case& c : cases) {
        SyntheticCart cart;
        CartSpace space(61);
        const uint32_t at = 0x08300000u;
        PutMapRoomDefTable(cart, at, space);
        ASSERT_EQ(Search(gMapRoomDefTableShape, cart).candidates, 1u) << c.what;
        const uint32_t record = cart.Get32(at + 4 * c.world);
        if (c.world == 13) {
            // World 13 shares world 0's record in a true table. The copy holds the same bytes at
            // another address, so nothing but the sharing is broken.
            const uint32_t copy = space.Take(cart, sizeof(MapRoomDef));
            for (uint32_t b = 0; b < sizeof(MapRoomDef); b += 4) cart.Put32(copy + b, cart.Get32(record + b));
            cart.Put32(at + 4 * 13, copy);
        } else if (c.offset == ~0u) {
            // World 5 is given world 6's pointer, the opposite case: two worlds that need records
            // of their own now share one.
            cart.Put32(at + 4 * c.world, cart.Get32(at + 4 * c.value));
        } else if (c.width == 2) {
            cart.Put16(record + c.offset, uint16_t(c.value));
        } else {
            cart.Put32(record + c.offset, c.value);
        }
        EXPECT_EQ(Search(gMapRoomDefTableShape, cart).candidates, 0u) << c.what;
    }
}

// Start-up: one line per table and the summary; the game reads the table
// found and keeps the data layer's rows otherwise.
TEST_F(RomTablesTest, TheFoundCatalogueIsTheOneTheGameReads) {
    // One cartridge with all tables serves most of this test. The reads go through the game's own
    // access functions and compare the address where the cartridge is read in place, or the values
    // where a row is rebuilt in the game's form and its address just has to differ from the data
    // layer's.
    SyntheticCart cart;
    RomTablesPlaced placed = PutRomTables(cart, 3);
    std::string log = Locate(cart);
    char line[64];
    snprintf(line, sizeof line, "data: card catalogue at 0x%08X", placed.cardDefs);
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_NE(log.find("data: 29 of 29 tables from the dump; placeholders: none"), std::string::npos) << log;
    EXPECT_STREQ(RomTablesSummary(), "data: 29 of 29 tables from the dump; placeholders: none");
    // The top bit of the id is not part of the index: 0x8245 gives row 0x245.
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
    // Its text reads as the data layer's, but is the cartridge's own copy.
    const uint8_t* text = GetCardMessageText(message);
    // Row 100 starts at 20 * 100; its +12 leads to the language table, whose first word is the
    // English text.
    EXPECT_EQ(text, GBA_PTR(const uint8_t, cart.Get32(cart.Get32(placed.cardMessages + 20 * 100 + 12))));
    EXPECT_NE(text, GetCardMessageText(&gCardMessageDefs[100]));
    EXPECT_STREQ(reinterpret_cast<const char*>(text),
                 reinterpret_cast<const char*>(GetCardMessageText(&gCardMessageDefs[100])));
    EXPECT_EQ(GetCardMessageDef(CARD_MSG_LEAVE_PICTURE_BOOK)->flags & CARD_MSG_FLAG_CHOICE_WINDOW,
              CARD_MSG_FLAG_CHOICE_WINDOW);
    // An event's background is the record the cartridge's table names.
    EXPECT_EQ(GetEventBackground(9), GBA_PTR(const EventBackgroundDef, cart.Get32(placed.eventBackgrounds + 36)));
    EXPECT_EQ(GetEventBackground(8), nullptr);
    // The credits read the cartridge's own lines.
    EXPECT_EQ(StaffRollLineAddr(12), cart.Get32(placed.staffRollLines + 4 * 12));
    EXPECT_NE(StaffRollLineAddr(12), sStaffRollLines.rows[12]);
    EXPECT_EQ(GBA_PTR(const char, StaffRollLineAddr(12)), CreditLine(12));
    EXPECT_EQ(StaffRollLineAddr(687), 0u);
    // An enemy plays the cards of the cartridge's own lists.
    EXPECT_EQ(EnemyCardIdsOf(32), GBA_PTR(const s32, cart.Get32(placed.enemyCardLists + 4 * 32)));
    EXPECT_EQ(EnemyCardIdsOf(53), nullptr);
    // The formation task gets the cartridge's lists in the data layer's shape.
    const BtlFormList* first = GetBtlFormList(0);
    ASSERT_NE(first, nullptr);
    // The list is converted, so the pointer differs while counts, ids and positions agree with the
    // data layer's.
    EXPECT_NE(first, gBtlFormListByBattleId[0]);
    ASSERT_EQ(first->count, gBtlFormListByBattleId[0]->count);
    EXPECT_EQ(first->entries[3]->steps[0].id, gBtlFormListByBattleId[0]->entries[3]->steps[0].id);
    EXPECT_EQ(first->entries[0]->steps[1].x, gBtlFormListByBattleId[0]->entries[0]->steps[1].x);
    EXPECT_EQ(first->entries[0]->delay, 60);
    EXPECT_EQ(GetBtlFormList(kBtlFormBudgetFirst)->threshold, kBtlFormBudgets[0]);
    // Lists shared in the table stay shared after the conversion: both ids give the same pointer.
    // Id 147 is past the table.
    EXPECT_EQ(GetBtlFormList(146), GetBtlFormList(kBtlFormSharedWith));
    EXPECT_EQ(GetBtlFormList(121)->count, 14);
    EXPECT_EQ(GetBtlFormList(147), nullptr);
    // The field builds each world's rooms from the cartridge's records.
    EXPECT_EQ(MapRoomDefAddr(4), cart.Get32(placed.worldRooms + 16));
    // World 13 keeps world 0's record, and 14 is past the end, which is reported as address 0.
    EXPECT_EQ(MapRoomDefAddr(13), MapRoomDefAddr(0));
    EXPECT_EQ(MapRoomDefAddr(14), 0u);
    // Every enemy kind's common animations are the cartridge's, the first kind's idle its own.
    const EmyDef* burrower = EmyDefInCartridge(&sEmy00Def);
    ASSERT_NE(burrower, &sEmy00Def);
    // The first kind's idle animation is recognised by its exact address, so this number does not
    // move with the seed that places the tables.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(burrower->animDef[0].gfxTable), 0x09F5A48Cu);
    EXPECT_EQ(burrower->speed, sEmy00Def.speed);
    const EmyDef* soldier = EmyDefInCartridge(&sEmyTrumpHDef);
    EXPECT_NE(soldier, &sEmyTrumpHDef);
    EXPECT_EQ(soldier->animDef[2].animId, sEmyTrumpHDef.animDef[2].animId);
    EXPECT_EQ(soldier->kind.maxHp, 200);
    // The field players animate from the cartridge's tables.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(FldPlayerAnimRows(&gFldKeldanDef)), placed.fieldPlayer);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(FldPlayerAnimRows(&gFldDorranDef)), placed.fieldPlayer2);
    EXPECT_EQ(FldPlayerAnimRows(&gFldKeldanDef)[5][2].animId, 2);
    EXPECT_NE(FldPlayerAnimRows(&gFldDorranDef)[0][1].anims, FldPlayerAnimRows(&gFldDorranDef)[0][2].anims);
    // An event object's animation is the cartridge's row and definition.
    const EvtObjAnim* anim = GetEvtObjAnim(930);
    ASSERT_NE(anim, nullptr);
    EXPECT_NE(anim, &gEvtObjAnims[930]);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(anim->animDef), cart.Get32(placed.eventObjAnims + 8 * 930));
    EXPECT_EQ(anim->animId, gEvtObjAnims[930].animId);
    // The index has to be found from a row of the cartridge too, not just from a row of
    // gEvtObjAnims.
    EXPECT_EQ(EvtObjAnimIndex(anim), 930u);
    EXPECT_EQ(GetEvtObjAnim(931), nullptr);
    // A portrait's expression is the record of the cartridge's list.
    const MsgFaceAnim* face = MsgFaceExpression(61, 1);
    ASSERT_NE(face, nullptr);
    // Expressions are 20 bytes each, so expression 1 is at +20 of the list that the table's word
    // 61 names.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(face), cart.Get32(placed.portraits + 4 * 61) + 20);
    EXPECT_EQ(face->animCount, gMsgFaceAnims[61][1].animCount);
    // The count in gMsgFaceExpressionCounts bounds the index: an expression equal to it gives
    // null, as does portrait 62.
    EXPECT_EQ(MsgFaceExpression(61, gMsgFaceExpressionCounts[61]), nullptr);
    EXPECT_EQ(MsgFaceExpression(62, 0), nullptr);
    // World select shows each world's card and name from the cartridge's rows.
    const WorldselectArt art = WorldselectWorldArt(12);
    EXPECT_EQ(art.tiles, cart.Get32(placed.worldSelect + 28 * 12 + 12));
    EXPECT_EQ(art.gfx, WORLDSELECT_WORLD_FRAME(12));
    // The first row's +20 leads to the name table, and 16 = 4 * 4 is its fifth word.
    EXPECT_EQ(WorldselectNameTiles(4), cart.Get32(cart.Get32(placed.worldSelect + 20) + 16));
    // The journal's lists show the cartridge's maps and names.
    const PipwickEntry& cards = PipwickEntryOf(8);
    EXPECT_EQ(cards.map, cart.Get32(placed.journalTree + 24 * 8));
    EXPECT_EQ(cards.count, 49);
    // Three steps down: the entry's +4 gives the names array, 4 * 48 the last of its 49 items, and
    // +12 in that record the fourth language.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(cards.names[48]->strings[3]),
              cart.Get32(cart.Get32(cart.Get32(placed.journalTree + 24 * 8 + 4) + 4 * 48) + 12));
    EXPECT_STREQ(cards.names[48]->strings[3], sPipwickEntries[8].names[48]->strings[3]);
    EXPECT_EQ(PipwickEntryOf(17).names, PipwickEntryOf(3).names);
    EXPECT_EQ(PipwickEntryOf(20).flags, sPipwickEntries[20].flags);
    // An event plays the cartridge's sequence, read into the game's form.
    const EventSequenceDef* seq = EventSequenceAt(0);
    ASSERT_NE(seq, nullptr);
    EXPECT_NE(seq, gEventSequenceDefs[0]);
    EXPECT_EQ(seq->script[2].text, gEventSequenceDefs[0]->script[2].text);
    EXPECT_EQ(seq->script[2].flags, MSG_SCRIPT_FLAG_END);
    EXPECT_EQ(seq->soundCues[1].song, 302);
    EXPECT_EQ(seq->charaTracks[0].keyframes[1].x, gEventSequenceDefs[0]->charaTracks[0].keyframes[1].x);
    EXPECT_EQ(seq->exitCode, 1);
    EXPECT_EQ(EventSequenceAt(77)->charaTracks[1].chara, 96);
    // Event 194 has no sound cues, and the null must survive the conversion; 195 is past the last
    // event.
    EXPECT_EQ(EventSequenceAt(194)->soundCues, nullptr);
    EXPECT_EQ(EventSequenceAt(195), nullptr);
    // A background effect is the cartridge's record, leading to the moved picture.
    const EventBgEffectDef* effect = EventBgEffectDefOf(6);
    ASSERT_NE(effect, nullptr);
    EXPECT_NE(effect, gEventBgEffectDefs[6]);
    // The record's first word is the map address. Taking it from the cartridge shows that the
    // picture is looked for where this cartridge has it.
    EXPECT_EQ(effect->maps, cart.Get32(cart.Get32(placed.eventBgEffects + 4 * 6)));
    EXPECT_EQ(effect->frameCount, 6);
    EXPECT_EQ(effect->loopFrame, 2);
    EXPECT_EQ(effect->frames[5].tilesOffset, gEventBgEffectDefs[6]->frames[5].tilesOffset);
    EXPECT_EQ(EventBgEffectDefOf(0)->frames, nullptr);
    EXPECT_EQ(EventBgEffectDefOf(7), nullptr);
    // A gimmick kind is the cartridge's row, run by the data layer's task of its group.
    const MapGmkDef* kind = MapGmkKindDef(4);
    ASSERT_NE(kind, nullptr);
    EXPECT_NE(kind, &gMapGmkDefs[4]);
    EXPECT_EQ(kind->desc, &gTaskDescMapGmkGP00);
    // Rows are 40 bytes with the graphics table at +12. The task word of the row is a handheld
    // address, so desc above comes from the data layer instead.
    EXPECT_EQ(kind->gfxTable, cart.Get32(placed.gimmickKinds + 40 * 4 + 12));
    EXPECT_NE(kind->gfxTable, gMapGmkDefs[4].gfxTable);
    EXPECT_EQ(kind->radius, 28);
    EXPECT_EQ(MapGmkKindOf(kind), 4);
    EXPECT_EQ(MapGmkKindDef(67), nullptr);
    // Each text found by its English speaks each language of the cartridge's record.
    for (u32 row = 0; row < ROM_TEXT_COUNT; row++)
        for (u32 language = 0; language < 5; language++) {
            // The text is picked by gLanguage, so the loop sets it for each of the five languages.
            // It goes back to 0 afterwards, or the last language would stay set for what follows.
            gLanguage = language;
            const char* text = reinterpret_cast<const char*>(GetLocalizedString(&CartridgeText(*gRomTextRows[row])));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(text), cart.Get32(placed.texts[row] + 4 * language))
                << row << " " << language;
            EXPECT_EQ(text, RomTextInCart(row, language)) << row << " " << language;
        }
    gLanguage = 0;
    // A record past the cartridge's end is never read.
    cart.Put32(placed.portraits + 4 * 3, 0x09FFFFF0u);
    cart.LoadIntoRom();
    testing::internal::CaptureStderr();
    EXPECT_EQ(MsgFaceExpression(3, 0), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "data: portrait 3 expression 0 at 0x09FFFFF0 is not cartridge data"),
              std::string::npos);

    struct Case {
        const char* what;
        int copies;
        const char* line;
    };
    // Two full copies are no better than none: nothing tells them apart, so the search takes
    // neither and reports how many it saw.
    const Case fallbacks[] = {
        {"a zero dump", 0,
         "data: card catalogue not found in the cartridge (0 candidates); using the data layer's rows"},
        {"two full copies", 2, "data: card catalogue not found in the cartridge (2 candidates)"},
    };
    for (const Case& c : fallbacks) {
        SyntheticCart other;
        CartSpace space(9);
        CardTableArt art = PutCardTableArt(other, space);
        // A row is 52 bytes. The copies share the art, so each is complete and passes by itself.
        for (int i = 0; i < c.copies; i++) PutCardDefTable(other, space.Take(other, CARD_DEF_COUNT * 52), art);
        log = Locate(other);
        EXPECT_NE(log.find(c.line), std::string::npos) << c.what << "\n" << log;
        EXPECT_NE(
            log.find("data: 0 of 29 tables from the dump; placeholders: card catalogue, fixed messages, event "
                     "backgrounds, attack table, credits lines, enemy card lists, formations, world rooms, enemy "
                     "definitions, first field player, second field player, event object animations, portraits, world "
                     "select, journal tree, event sequences, event background effects, gimmick kinds, 11 of 11 texts"),
            std::string::npos)
            << c.what << "\n"
            << log;
        // With nothing taken, the access functions below have to give the data layer's own rows,
        // the same address and not a converted copy.
        EXPECT_EQ(GetCardDef(0x245), &gCardDefs[0x245]) << c.what;
        EXPECT_EQ(GetBtlFormList(0), gBtlFormListByBattleId[0]) << c.what;
        EXPECT_EQ(MapRoomDefAddr(4), gMapRoomDefs[4]) << c.what;
        EXPECT_EQ(GetCardMessageDef(100), &gCardMessageDefs[100]) << c.what;
        EXPECT_EQ(GetEventBackground(9), GBA_PTR(const EventBackgroundDef, gEventBackgroundDefs[9])) << c.what;
        EXPECT_EQ(EmyDefInCartridge(&sEmy00Def), &sEmy00Def) << c.what;
        EXPECT_EQ(FldPlayerAnimRows(&gFldDorranDef), gFldDorranDef.anims) << c.what;
        EXPECT_EQ(GetEvtObjAnim(5), &gEvtObjAnims[5]) << c.what;
        EXPECT_EQ(MsgFaceExpression(7, 1), &gMsgFaceAnims[7][1]) << c.what;
        EXPECT_EQ(WorldselectWorldArt(3).tiles, WORLDSELECT_WORLD_TILES(3)) << c.what;
        EXPECT_EQ(WorldselectNameTiles(2), WORLDSELECT_NAME_TILES(2)) << c.what;
        EXPECT_EQ(&PipwickEntryOf(5), &sPipwickEntries[5]) << c.what;
        EXPECT_EQ(EventSequenceAt(12), gEventSequenceDefs[12]) << c.what;
        EXPECT_EQ(EventBgEffectDefOf(3), gEventBgEffectDefs[3]) << c.what;
        EXPECT_EQ(MapGmkKindDef(9), &gMapGmkDefs[9]) << c.what;
        EXPECT_EQ(&CartridgeText(gSioErrorTextByLanguage), &gSioErrorTextByLanguage) << c.what;
        EXPECT_EQ(&CartridgeText(gNoChoiceTextByLanguage), &gNoChoiceTextByLanguage) << c.what;
    }
}

TEST_F(RomTablesTest, TheSearchWaitsForItsFirstUseAndRunsOnce) {
    SyntheticCart cart;
    RomTablesPlaced placed = PutRomTables(cart, 4);
    cart.LoadIntoRom();
    RomTablesDeferSearch();
    EXPECT_TRUE(gRomTablesPending);
    // The search logs when it runs. The capture keeps that out of the test output and has to be
    // closed at the end, since only one stderr capture may be open at a time.
    testing::internal::CaptureStderr();
    EXPECT_EQ(GetCardDef(1), GBA_PTR(const CardDef, placed.cardDefs) + 1);
    EXPECT_FALSE(gRomTablesPending);
    RomTablesDeferSearch();  // a soft reset keeps what was found
    EXPECT_FALSE(gRomTablesPending);
    testing::internal::GetCapturedStderr();
}

// The result kept beside the dump serves the next start of the same dump
// only; a changed dump, a foreign file or a result the dump no longer
// matches makes the search run again.
TEST_F(RomTablesTest, TheKeptResultServesOnlyItsOwnDump) {
    TempDir dir;
    const std::string cache = dir.File("baserom.gba.tables");
    // While this global path is set, the search keeps its result in the file and looks there
    // first. The test empties the path at its end, so that later tests do not use a file in a
    // directory that is gone.
    snprintf(gPortRomTableCachePath, sizeof gPortRomTableCachePath, "%s", cache.c_str());
    SyntheticCart cart;
    RomTablesPlaced placed = PutRomTables(cart, 5);
    // No file exists yet, so this run searches in full and leaves one.
    std::string log = Locate(cart);
    EXPECT_EQ(log.find("kept"), std::string::npos) << log;
    std::vector<unsigned char> kept;
    PortFileCheck check;
    // These bytes are the good file. Each case starts from them, because a run that searches again
    // may leave a new file behind.
    ASSERT_TRUE(PortFileReadWhole(cache.c_str(), &kept, 4096, &check));
    log = Locate(cart);
    EXPECT_NE(log.find("data: the search result kept beside the dump is used\n"), std::string::npos) << log;
    EXPECT_NE(log.find("data: 29 of 29 tables from the dump; placeholders: none"), std::string::npos) << log;
    EXPECT_EQ(RomTableAddr(ROM_TABLE_JOURNAL_TREE), placed.journalTree);

    struct Case {
        const char* what;
        uint32_t cut;        // bytes of the kept file left; 0 keeps it whole
        uint32_t at, value;  // a word of the file changed, or of the dump when `dump`
        bool dump;
        const char* line;  // what the log says, or null for nothing
    };
    // The entries begin at byte 24 with 8 bytes per table, so the last case changes the attack
    // table's word. That file still looks like this dump's own, and it takes a check of the table
    // at the given address to refuse it.
    const Case cases[] = {
        {"a changed dump", 0, 0x09F00000u, 1, true, "data: the kept search result is not this dump's; searching again"},
        {"another program's file", 0, 0, 0x41414141u, false, "data: the kept search result is not this dump's"},
        {"a cut file", 40, 0, 0, false, nullptr},
        {"a table moved in the file", 0, 24 + 8 * ROM_TABLE_ATTACKS, 0x08300000u, false,
         "data: the kept search result does not match the dump; searching again"},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> file = kept;
        // The dump is copied so that a change made for one case does not reach the next.
        SyntheticCart other = cart;
        if (c.dump)
            other.Put32(c.at, c.value);
        else if (c.cut)
            file.resize(c.cut);
        else
            memcpy(file.data() + c.at, &c.value, 4);
        ASSERT_TRUE(PortFileWriteWhole(cache.c_str(), file.data(), file.size()));
        log = Locate(other);
        // For the cut file no particular log line is demanded; what counts is that it is not used
        // and that the search still finds all tables.
        if (c.line) {
            EXPECT_NE(log.find(c.line), std::string::npos) << c.what << "\n" << log;
        }
        EXPECT_EQ(log.find("kept beside the dump is used"), std::string::npos) << c.what << "\n" << log;
        EXPECT_NE(log.find("data: 29 of 29 tables from the dump; placeholders: none"), std::string::npos) << c.what;
        EXPECT_EQ(RomTableAddr(ROM_TABLE_ATTACKS), placed.attacks) << c.what;
    }
    gPortRomTableCachePath[0] = 0;
}

// A tiny shape whose pointer leads to a record of two pointers: the search
// takes only pointers into the cartridge, and the last check refuses what the
// engine would not read.
constexpr RomPointerField kInner[] = {{0, 1, 0, 1, nullptr, 0}, {4, 1, 1, 1, nullptr, 0}};
// A row's pointer at +0 leads to an 8-byte record, whose own two pointers are listed in kInner.
// The one at +0 has to be set, the one at +4 may be null.
constexpr RomPointerField kPointer[] = {{0, 4, 0, 8, kInner, 2}};
constexpr RomAnchor kAnchor[] = {ROM_ANCHOR_U32(4, 0x1234u)};
// Three rows of 8 bytes. The anchor asks for 0x1234 at byte 4 of the table, which is the second
// word of row 0; the other rows have 0 there.
const RomTableShape kTiny = {"tiny", 8, 3, kAnchor, 1, kPointer, 1, nullptr, nullptr, nullptr};

TEST_F(RomTablesTest, PointersAreTakenOnlyIntoTheCartridge) {
    struct Case {
        const char* what;
        uint32_t row1Pointer, innerFirst, innerSecond;
        uint32_t candidates;
    };
    const Case cases[] = {
        {"all inside", 0x08200000u, 0x08300000u, 0x08300010u, 1},
        {"a null the record allows", 0x08200000u, 0x08300000u, 0, 1},
        {"a null it does not", 0x08200000u, 0, 0x08300010u, 0},
        {"a record outside the cartridge", 0x03000000u, 0x08300000u, 0x08300010u, 0},
        {"what the record leads to outside", 0x08200000u, 0x0A000000u, 0x08300010u, 0},
    };
    for (const Case& c : cases) {
        SyntheticCart cart;
        const uint32_t at = 0x08400000u;
        // Two words make a row. Rows 0 and 2 lead to the record at 0x08200000 in every case, and
        // row 1 is the one that varies.
        const uint32_t words[] = {0x08200000u, 0x1234u, c.row1Pointer, 0, 0x08200000u, 0};
        for (uint32_t i = 0; i < 6; i++) cart.Put32(at + 4 * i, words[i]);
        cart.Put32(0x08200000u, c.innerFirst);
        cart.Put32(0x08200004u, c.innerSecond);
        RomTableFind found = Search(kTiny, cart);
        EXPECT_EQ(found.candidates, c.candidates) << c.what;
        if (c.candidates) {
            EXPECT_EQ(found.addr, at) << c.what;
        }
    }
    // Handheld memory a search never takes is refused again when the table
    // is taken, as is an unmapped address behind a record.
    SyntheticCart cart;
    const uint32_t at = 0x08400000u;
    // 0x0C000000 lies beyond the range the search takes, which ends at 0x0A000000. RomTableAccept
    // reads the loaded image and not the cart object, so the cartridge is loaded again after each
    // change.
    const uint32_t words[] = {0x08200000u, 0x1234u, 0x0C000000u, 0, 0x08200000u, 0};
    for (uint32_t i = 0; i < 6; i++) cart.Put32(at + 4 * i, words[i]);
    cart.Put32(0x08200000u, 0x08300000u);
    cart.LoadIntoRom();
    char why[128];
    EXPECT_FALSE(RomTableAccept(kTiny, at, why, sizeof why));
    EXPECT_STREQ(why, "row 1's field at +0 (0x0C000000) is not cartridge data");
    // Row 1 is mended and the record's second pointer spoiled instead. All three rows share that
    // record, so the message names row 0, the first to reach it, together with the address found
    // inside the record.
    cart.Put32(at + 8, 0x08200000u);
    cart.Put32(0x08200004u, 0x0C000000u);
    cart.LoadIntoRom();
    EXPECT_FALSE(RomTableAccept(kTiny, at, why, sizeof why));
    EXPECT_STREQ(why, "row 0's field at +0 (0x0C000000) is not cartridge data");
    // Null is allowed at +4 of the record, so nothing is left to refuse.
    cart.Put32(0x08200004u, 0);
    cart.LoadIntoRom();
    EXPECT_TRUE(RomTableAccept(kTiny, at, why, sizeof why));
}

TEST_F(RomTablesTest, FieldPlayerDecoysAreRefused) {
    struct Case {
        const char* what;
        uint32_t row, column, word, value;  // ~0u: the cell's word becomes another cell's (column + 1's)
    };
    // A cell is 16 bytes, four words, and a row has five cells, so cell + 16 is the next column
    // or, from column 4, the first column of the next row. That is how ~0u gives a cell a word
    // that is good elsewhere in the table but belongs to another family.
    const Case cases[] = {
        {"one row short", 14, 0, 0, 0},
        {"a jump phase with a family of its own", 5, 2, 1, ~0u},
        {"a ledge hang with the climb's id", 10, 3, 3, 2},
        {"a climb column of another family", 8, 4, 0, ~0u},
        {"a card pose's back columns apart", 12, 4, 1, ~0u},
        {"two actions on one family", 13, 1, 1, ~0u},
        {"padding after an id", 0, 3, 3, 0x100},
        {"tiles outside the cartridge", 2, 1, 2, 0x0A000000u},
        {"a frame table not aligned", 1, 0, 0, 0x08200002u},
    };
    // The two characters' tables have the same layout, so each shape is also tried on the other's
    // table and must refuse it.
    for (bool second : {false, true}) {
        const RomTableShape& shape = second ? gFldDorranAnimTableShape : gFldKeldanAnimTableShape;
        const RomTableShape& other = second ? gFldKeldanAnimTableShape : gFldDorranAnimTableShape;
        for (const Case& c : cases) {
            SyntheticCart cart;
            CartSpace space(71);
            const uint32_t at = 0x08300000u;
            PutFldPlayerTable(cart, at, space, second);
            ASSERT_EQ(Search(shape, cart).candidates, 1u) << c.what;
            EXPECT_EQ(Search(other, cart).candidates, 0u) << c.what;  // one character's table is not the other's
            const uint32_t cell = at + 80 * c.row + 16 * c.column;
            if (c.row == 14 && c.value == 0)
                for (uint32_t b = 0; b < 80; b++) cart.Put8(at + 80 * 14 + b, 0);
            else
                cart.Put32(cell + 4 * c.word, c.value == ~0u ? cart.Get32(cell + 16 + 4 * c.word) : c.value);
            // The case has changed word 1 alone. Copying word 0 as well makes the two columns one
            // family, so the refusal is for the sharing and not for a mismatched pair.
            if (c.row == 13) cart.Put32(cell + 4 * 0, cart.Get32(cell + 16));  // the whole family, frames too
            EXPECT_EQ(Search(shape, cart).candidates, 0u) << c.what << (second ? ", second" : ", first");
        }
    }
    // The first character's standing family is the cartridge's own.
    SyntheticCart cart;
    CartSpace space(72);
    PutFldPlayerTable(cart, 0x08300000u, space, false);
    // Word 2 of the first cell is set to another aligned address inside the cartridge. It is
    // refused all the same, since this family is told by its exact addresses.
    cart.Put32(0x08300008u, 0x08907680u);
    EXPECT_EQ(Search(gFldKeldanAnimTableShape, cart).candidates, 0u);
}

TEST_F(RomTablesTest, EnemyDefinitionsAreTakenKindByKind) {
    // The first kind's record decides the table; a kind of which no record, or
    // two, has the numbers keeps the data layer's.
    struct Case {
        const char* what;
        uint32_t def, offset, value;  // a word of definition `def`'s record (its index in gEmyDefs)
        bool found;                   // the table taken
        uint32_t kinds;               // kinds taken
    };
    // Offsets 100, 101, 200 and ~0u are signals and not byte offsets. A change to the first kind's
    // record loses the whole table, while a change to another kind loses that kind alone, which
    // leaves 33 of 34.
    const Case cases[] = {
        {"every record", 0, ~0u, 0, true, EMY_DEF_COUNT},
        {"the first kind's idle off by one", 0, 100, 0x09F5A48Du, false, 0},  // 100: its idle animation's first word
        {"the first kind's speed", 0, 8, 385, false, 0},
        {"the first kind's animations outside", 0, 4, 0x0A000000u, false, 0},
        {"another kind's hit points", 5, 32, 43 | 32u << 16, true, EMY_DEF_COUNT - 1},
        {"another kind's hurt animation outside", 7, 101, 0x03000000u, true, EMY_DEF_COUNT - 1},  // 101: hurt's tiles
        {"a second record of a kind", 9, 200, 0, true, EMY_DEF_COUNT - 1},  // 200: a copy of the record
    };
    for (const Case& c : cases) {
        SyntheticCart cart;
        CartSpace space(81);
        const uint32_t first = PutEmyDefTable(cart, space);
        // Where the records went: the search finds each by its palette.
        uint32_t record = first;
        // Looks for the record of the changed kind by its palette at +0 and its speed at +8,
        // because the table's address gives the place of the first kind only. For kind 0 the loop
        // does not run and the record stays the first.
        for (uint32_t a = 0x08140000u; c.def && a < 0x088A0000u; a += 4)
            if (cart.Get32(a) == gEmyDefs[c.def]->palette && cart.Get32(a + 8) == uint32_t(gEmyDefs[c.def]->speed)) {
                record = a;
                break;
            }
        // The record's +4 leads to its animation rows: byte 0 is the first word of idle, and byte
        // 24 the tiles word of the hurt animation.
        if (c.offset == 100 || c.offset == 101)
            cart.Put32(cart.Get32(record + 4) + (c.offset == 100 ? 0 : 24), c.value);
        else if (c.offset == 200) {
            // With two records that fit, neither can be preferred, so the kind is not taken.
            const uint32_t copy = space.Take(cart, kEmyDefBytes);
            for (uint32_t b = 0; b < kEmyDefBytes; b += 4) cart.Put32(copy + b, cart.Get32(record + b));
        } else if (c.offset != ~0u)
            cart.Put32(record + c.offset, c.value);
        RomTableFind found = Search(gEmyDefTableShape, cart);
        EXPECT_EQ(found.addr, c.found ? first : 0u) << c.what;
        if (!c.found) continue;
        cart.LoadIntoRom();
        testing::internal::CaptureStderr();
        EXPECT_TRUE(ReadFoundTable(ROM_TABLE_ENEMY_DEFS, first, 1, [](const char* what) { ADD_FAILURE() << what; }));
        // The address is set by hand so that EmyDefInCartridge reads through it, and it is cleared
        // again once the kinds are counted.
        gRomTableAddr[ROM_TABLE_ENEMY_DEFS] = first;
        uint32_t kinds = 0;
        // A kind counts as taken when the pointer returned is not the one passed in.
        for (const EmyDef* d : gEmyDefs) kinds += EmyDefInCartridge(d) != d;
        const bool kept = EmyDefInCartridge(gEmyDefs[c.def]) == gEmyDefs[c.def];
        gRomTableAddr[ROM_TABLE_ENEMY_DEFS] = 0;
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(kinds, c.kinds) << c.what;
        EXPECT_EQ(kept, c.kinds < EMY_DEF_COUNT) << c.what;
        EXPECT_EQ(log.find("33 of 34 kinds found") != std::string::npos, c.kinds < EMY_DEF_COUNT) << c.what << log;
    }
}

TEST_F(RomTablesTest, EventAnimationDecoysAreRefused) {
    enum Change : uint8_t { CUT, ROW_BITS, DEF_TILES, DEF_AT };
    struct Case {
        const char* what;
        uint32_t row;
        Change change;
        uint32_t value;  // DEF_AT: the row's definition this far from the first record
    };
    // Definitions are 12 bytes: +4 lands inside the first record, and 500 * 12 = 6000 is where a
    // 501st would begin, after the 500 of a true table.
    const Case cases[] = {
        {"one row short", 930, CUT, 0},
        {"an id past 255", 5, ROW_BITS, 0x100u},
        {"flags beyond the start flags", 6, ROW_BITS, 0x00080000u},
        {"a definition between two records", 7, DEF_AT, 4},
        {"a 501st definition", 8, DEF_AT, 500 * 12},
        {"a definition's tiles outside the cartridge", 9, DEF_TILES, 0x0A000000u},
    };
    for (const Case& c : cases) {
        SyntheticCart cart;
        CartSpace space(91);
        const uint32_t at = 0x08300000u;
        PutEvtObjAnimTable(cart, at, space);
        ASSERT_EQ(Search(gEvtObjAnimTableShape, cart).candidates, 1u) << c.what;
        const uint32_t row = at + 8 * c.row, first = cart.Get32(at);  // row 0 leads to the first record
        switch (c.change) {
            case CUT: cart.Put32(row, 0); break;
            case ROW_BITS: cart.Put32(row + 4, cart.Get32(row + 4) | c.value); break;
            case DEF_TILES: cart.Put32(cart.Get32(row) + 8, c.value); break;
            case DEF_AT:
                cart.Put32(row, first + c.value);
                // A whole record is copied in where the word is still zero. The 501st definition
                // is then good in itself, and the number of definitions is what refuses it.
                if (c.value % 4 == 0 && !cart.Get32(first + c.value))  // a whole record there
                    for (uint32_t b = 0; b < 12; b += 4) cart.Put32(first + c.value + b, cart.Get32(first + b));
                break;
        }
        EXPECT_EQ(Search(gEvtObjAnimTableShape, cart).candidates, 0u) << c.what;
    }
}

TEST_F(RomTablesTest, PortraitDecoysAreRefused) {
    struct Case {
        const char* what;
        uint32_t portrait, offset, width, value;  // offset ~0u: the table's word, else a field of expression 0
    };
    // An expression record has the animation count at byte 16, the flags at 17 and two bytes of
    // padding, which must be zero, at 18. 0x09FFF000 is inside the cartridge but leaves 4096 bytes
    // to its end, fewer than the tiles need.
    const Case cases[] = {
        {"one portrait short", 61, ~0u, 4, 0},
        {"a list outside the cartridge", 10, ~0u, 4, 0x0A000000u},
        {"no animation", 11, 16, 1, 0},
        {"nine animations", 12, 16, 1, 9},
        {"flags beyond the start flags", 13, 17, 1, 8},
        {"padding after the flags", 14, 18, 2, 1},
        {"tiles running past the end", 15, 0, 4, 0x09FFF000u},
    };
    for (const Case& c : cases) {
        SyntheticCart cart;
        CartSpace space(95);
        const uint32_t at = 0x08300000u;
        PutMsgFaceTable(cart, at, space);
        ASSERT_EQ(Search(gMsgFaceTableShape, cart).candidates, 1u) << c.what;
        const uint32_t list = cart.Get32(at + 4 * c.portrait);
        if (c.offset == ~0u)
            cart.Put32(at + 4 * c.portrait, c.value);
        else if (c.width == 1)
            cart.Put8(list + c.offset, uint8_t(c.value));
        else if (c.width == 2)
            cart.Put16(list + c.offset, uint16_t(c.value));
        else
            cart.Put32(list + c.offset, c.value);
        EXPECT_EQ(Search(gMsgFaceTableShape, cart).candidates, 0u) << c.what;
    }
}

TEST_F(RomTablesTest, WorldSelectDecoysAreRefused) {
    struct Case {
        const char* what;
        uint32_t row, offset, width, value;
    };
    // The rows fix more than ranges: the world bit, the opening event and the name strip's offset
    // have to be the game's values for that very world, so a near miss such as event 75 is refused
    // too.
    const Case cases[] = {
        {"one row short", 12, 0, 4, 0},
        {"a world bit of another world", 10, 0, 2, 0x0400},
        {"an opening event off by one", 4, 4, 2, 75},
        {"a second story's event where there is none", 2, 6, 2, 120},
        {"a name strip at another offset", 5, 24, 2, 14338},
        {"a row with its own name table", 6, 20, 4, 0x08200000u},
        {"tiles running past the end", 9, 12, 4, 0x09FFF800u},
        {"a language's strips outside the cartridge", ~0u, 0, 4, 0x03000000u},  // the name table's third entry
    };
    for (const Case& c : cases) {
        SyntheticCart cart;
        CartSpace space(97);
        const uint32_t at = 0x08300000u;
        PutWorldselectTable(cart, at, space);
        ASSERT_EQ(Search(gWorldselectTableShape, cart).candidates, 1u) << c.what;
        // Row ~0u stands for the shared name table: the first row's +20 leads to it, and +8 is its
        // third pointer. Other rows are 28 bytes apart.
        const uint32_t field = c.row == ~0u ? cart.Get32(at + 20) + 8 : at + 28 * c.row + c.offset;
        if (c.width == 2)
            cart.Put16(field, uint16_t(c.value));
        else if (c.row == 12 && c.value == 0)
            for (uint32_t b = 0; b < 28; b += 4) cart.Put32(at + 28 * 12 + b, 0);
        else
            cart.Put32(field, c.value);
        EXPECT_EQ(Search(gWorldselectTableShape, cart).candidates, 0u) << c.what;
    }
}

// The English text is compared byte for byte; the other languages need only
// be text that ends inside the cartridge. A long text and the shortest word.
TEST_F(RomTablesTest, TextDecoysAreRefused) {
    enum Change : uint8_t { ENGLISH_BYTE, ENGLISH_END, POINTER, PAST_END, UNENDED, COPY };
    struct Case {
        const char* what;
        Change change;
        uint32_t language, value;
        uint32_t candidates;
    };
    const Case cases[] = {
        {"one letter of the English changed", ENGLISH_BYTE, 0, 'l', 0},
        {"the English one letter longer", ENGLISH_END, 0, '!', 0},
        {"German outside the cartridge", POINTER, 2, 0x0A000000u, 0},
        {"Spanish in work memory", POINTER, 4, 0x02000000u, 0},
        {"Italian running past the cartridge's end", PAST_END, 3, 0x09FFFFFEu, 0},
        {"French without its end", UNENDED, 1, 'X', 0},
        {"two copies", COPY, 0, 0, 2},
    };
    for (uint32_t row : {uint32_t(ROM_TEXT_LINK_FAILURE), uint32_t(ROM_TEXT_NO)})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "row " << row << ": " << c.what);
            const RomTableShape& shape = gRomTextShapes[row];
            SyntheticCart cart;
            CartSpace space(41);
            const uint32_t at = 0x08300000u;
            PutRomText(cart, row, at, space);
            ASSERT_EQ(Search(shape, cart).addr, at);
            const uint32_t english = cart.Get32(at), text = cart.Get32(at + 4 * c.language);
            switch (c.change) {
                case ENGLISH_BYTE: cart.Put8(english + 1, uint8_t(c.value)); break;
                case ENGLISH_END:
                    // Overwrites the terminator, so the text goes on after the last expected
                    // letter; a comparison of the letters alone would still match.
                    cart.Put8(english + uint32_t(strlen(gRomTextRows[row]->strings[0])), uint8_t(c.value));
                    break;
                case POINTER: cart.Put32(at + 4 * c.language, c.value); break;
                case PAST_END:
                    cart.Put32(at + 4 * c.language, c.value);
                    // The last two bytes of the cartridge become 0x58, so the text reaches
                    // 0x09FFFFFF without a terminator, and following it would read past the image.
                    cart.Put16(c.value, 0x5858);
                    break;
                case UNENDED:
                    for (uint32_t i = 0; i < 300; i++) cart.Put8(text + i, uint8_t(c.value));
                    break;
                case COPY:
                    // Five pointers make a record. The second one leads to the same texts, so both
                    // are good and the search must take neither.
                    for (uint32_t l = 0; l < 5; l++) cart.Put32(0x08310000u + 4 * l, cart.Get32(at + 4 * l));
                    break;
            }
            const RomTableFind found = Search(shape, cart);
            EXPECT_EQ(found.addr, 0u);
            EXPECT_EQ(found.candidates, c.candidates);
        }
}

// Records of one layout searched together: each is its own row's, none
// another's, and a text whose English only begins like a row's is none.
TEST_F(RomTablesTest, TextsOfOneKindAreToldApart) {
    SyntheticCart cart;
    CartSpace space(3);
    const uint32_t yes = 0x08300000u, no = 0x08300100u, nope = 0x08300200u;
    PutRomText(cart, ROM_TEXT_YES, yes, space);
    PutRomText(cart, ROM_TEXT_NO, no, space);
    PutRomText(cart, ROM_TEXT_NO, nope, space);
    // The third record is a copy of No except that its English becomes Nope, which begins with the
    // same two letters. A comparison that stopped after them would count two candidates for
    // ROM_TEXT_NO.
    const uint32_t longer = space.Take(cart, 4);
    cart.PutBytes(longer, "Nope", 5);
    cart.Put32(nope, longer);
    const RomView rom{cart.bytes.data(), ROM_START, uint32_t(cart.bytes.size())};
    const RomTableShape* shapes[ROM_TEXT_COUNT];
    RomTableFind found[ROM_TEXT_COUNT];
    for (uint32_t row = 0; row < ROM_TEXT_COUNT; row++) shapes[row] = &gRomTextShapes[row];
    // All shapes are searched in one call, and each result belongs to the shape at the same index.
    // Rows other than the two written must come back empty.
    RomTableSearchAll(shapes, ROM_TEXT_COUNT, rom, found);
    for (uint32_t row = 0; row < ROM_TEXT_COUNT; row++) {
        const uint32_t want = row == ROM_TEXT_YES ? yes : row == ROM_TEXT_NO ? no : 0;
        EXPECT_EQ(found[row].addr, want) << gRomTextShapes[row].name;
        EXPECT_EQ(found[row].candidates, want ? 1u : 0u) << gRomTextShapes[row].name;
    }
}

// The table is told by the routing fields of every event's record.
TEST_F(RomTablesTest, EventSequenceDecoysAreRefused) {
    enum Change : uint8_t { SHORT, BYTE, HALF, WORD, COPY };
    struct Case {
        const char* what;
        Change change;
        uint32_t event, offset, value;
        uint32_t candidates;
    };
    // The offsets are those of the event's record, which is reached through its word in the table.
    // Most cases give a field a value that this event does not have: event 0 has no start delay,
    // for example, so 5 at +36 is refused.
    const Case cases[] = {
        {"one record short", SHORT, 194, 0, 0, 0},
        {"event 8 starting battle 149", HALF, 8, 32, 149, 0},
        {"event 12 not going to the map", BYTE, 12, 26, 0, 0},
        {"event 132 at mini-game level 1", BYTE, 132, 44, 1, 0},
        {"event 193 without cues", WORD, 193, 16, 0, 0},
        {"event 0 with a start delay", HALF, 0, 36, 5, 0},
        {"a camera track outside the cartridge", WORD, 40, 8, 0x0A000000u, 0},
        {"seventeen tracks", BYTE, 3, 0, 17, 0},
        {"two copies", COPY, 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyntheticCart cart;
        CartSpace space(21);
        const uint32_t at = 0x08300000u;
        PutEventSequenceTable(cart, at, space);
        ASSERT_EQ(Search(gEventSequenceTableShape, cart).addr, at);
        const uint32_t rec = cart.Get32(at + 4 * c.event);
        switch (c.change) {
            case SHORT: cart.Put32(at + 4 * c.event, 0); break;
            case BYTE: cart.Put8(rec + c.offset, uint8_t(c.value)); break;
            case HALF: cart.Put16(rec + c.offset, uint16_t(c.value)); break;
            case WORD: cart.Put32(rec + c.offset, c.value); break;
            case COPY:
                // Copies just the pointers, one per event, so the second table leads to the same
                // records and is as good as the first.
                for (uint32_t e = 0; e < EVENT_COUNT; e++) cart.Put32(0x08310000u + 4 * e, cart.Get32(at + 4 * e));
                break;
        }
        const RomTableFind found = Search(gEventSequenceTableShape, cart);
        EXPECT_EQ(found.addr, 0u);
        EXPECT_EQ(found.candidates, c.candidates);
    }
}

TEST_F(RomTablesTest, EventBgEffectDecoysAreRefused) {
    enum Where : uint8_t { TABLE, RECORD, FRAME };  // the table's word, the effect's record, its fourth frame
    struct Case {
        const char* what;
        Where where;
        uint32_t effect, offset, width, value;
    };
    // Seven effects are followed by a word that must stay empty, hence the case at index 7.
    // Whether an effect loops, or has frames at all, is fixed for each: effect 0 has none, so a
    // pointer there is refused.
    const Case cases[] = {
        {"an eighth effect", TABLE, 7, 0, 4, 0x08300400u},
        {"effect 5 missing", TABLE, 5, 0, 4, 0},
        {"effect 3 with 9 frames", RECORD, 3, 20, 1, 9},
        {"effect 6 not looping", RECORD, 6, 21, 1, 0xFF},
        {"effect 0 with frames", RECORD, 0, 16, 4, 0x08300402u},
        {"a map outside the cartridge", RECORD, 4, 0, 4, 0x0A000000u},
        {"a frame of duration 5", FRAME, 2, 0, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyntheticCart cart;
        CartSpace space(31);
        const uint32_t at = 0x08300000u;
        PutEventBgEffectTable(cart, at, space);
        ASSERT_EQ(Search(gEventBgEffectTableShape, cart).addr, at);
        const uint32_t record = cart.Get32(at + 4 * c.effect);
        // For a frame, the record's +16 leads to the frame list; frames are 4 bytes, so 4 * 3 is
        // the fourth.
        const uint32_t field = c.where == TABLE    ? at + 4 * c.effect
                               : c.where == RECORD ? record + c.offset
                                                   : cart.Get32(record + 16) + 4 * 3 + c.offset;
        PutField(cart, field, c.width, c.value);
        EXPECT_EQ(Search(gEventBgEffectTableShape, cart).candidates, 0u);
    }
}

// Every number of every kind is the game's, and the palettes and task
// addresses are shared exactly as the kinds' groups are.
TEST_F(RomTablesTest, GimmickKindDecoysAreRefused) {
    struct Case {
        const char* what;
        uint32_t kind, offset, width, value;  // width 0: the kind takes kind `value`'s word at `offset`
    };
    // The radius is the data layer's plus one, so the case stays off by one whatever that row
    // holds. Sharing is tested both ways: kind 0 takes a palette that is not its group's, and kind
    // 3 loses the one it has in common with kind 2.
    const Case cases[] = {
        {"the last kind without its tiles size", 66, 8, 2, 0},
        {"kind 20's radius one more", 20, 28, 2, gMapGmkDefs[20].radius + 1u},
        {"kind 8's x offset the other way", 8, 22, 2, uint16_t(-16)},
        {"kind 40 with its own tiles", 40, 20, 1, 1},
        {"kind 0 with kind 1's palette", 0, 0, 0, 1},
        {"kind 4 run by kind 0's task", 4, 36, 0, 0},
        {"kind 3 not sharing kind 2's palette", 3, 0, 4, 0x08300800u},
        {"a task outside the cartridge", 10, 36, 4, 0x03000000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyntheticCart cart;
        CartSpace space(51);
        const uint32_t at = 0x08300000u;
        PutMapGmkKindTable(cart, at, space);
        ASSERT_EQ(Search(gMapGmkKindTableShape, cart).addr, at);
        const uint32_t field = at + 40 * c.kind + c.offset;
        // Width 0 copies the other kind's word at the same offset; PutField then does nothing for
        // that width.
        if (c.width == 0) cart.Put32(field, cart.Get32(at + 40 * c.value + c.offset));
        PutField(cart, field, c.width, c.value);
        EXPECT_EQ(Search(gMapGmkKindTableShape, cart).candidates, 0u);
    }
}

// An event whose record names a routine of the handheld's program, or whose
// lists do not end, keeps the data layer's sequence; the others play the
// cartridge's.
TEST_F(RomTablesTest, EventSequencesAreTakenEventByEvent) {
    struct Case {
        const char* what;
        uint32_t event, list, offset, value;  // list: the record's field leading to the list changed
        const char* line;
    };
    // The offsets count through the rows of a list. Keyframes are 36 bytes, so 36 + 32 is the word
    // at +32 of the second one. Script rows are 24 bytes, so 2 * 24 + 20 is the flags word of the
    // third, which carries the end mark; writing 0 there takes the end away.
    const Case cases[] = {
        {"a keyframe's update routine", 5, 4, 28, 0x08051235u,
         "track 0's keyframe 0 names a routine of the handheld's program"},
        {"a keyframe's entry routine", 6, 4, 36 + 32, 0x08051001u, "track 0's keyframe 1 names a routine"},
        {"a camera routine", 7, 8, 28, 0x08052001u, "its camera keyframe 0 names a routine"},
        {"a script without its end", 0, 12, 2 * 24 + 20, 0, "its script do not end in the cartridge data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SyntheticCart cart;
        RomTablesPlaced placed = PutRomTables(cart, 8);
        // The event's own copy of the list, changed.
        const uint32_t rec = cart.Get32(placed.eventSequences + 4 * c.event);
        uint32_t list = cart.Get32(rec + c.list);
        // The character tracks are one level deeper: the record's +4 leads to the tracks, and the
        // first track's first word to its keyframes. The other lists hang on the record itself.
        if (c.list == 4) list = cart.Get32(list);
        CartSpace space(99);
        // Room past the list's 128 bytes stays zero, so a list without its end runs on unended.
        const uint32_t copy = space.Take(cart, 8192);
        // Changing the list in place would also reach any other event that uses it, and more than
        // one event would then fall back.
        for (uint32_t b = 0; b < 128; b += 4) cart.Put32(copy + b, cart.Get32(list + b));
        cart.Put32(copy + c.offset, c.value);
        if (c.list == 4)
            cart.Put32(cart.Get32(rec + 4), copy);
        else
            cart.Put32(rec + c.list, copy);
        const std::string log = Locate(cart);
        EXPECT_NE(log.find("data: event sequences at 0x08"), std::string::npos) << log;
        EXPECT_NE(
            log.find(
                "data: event sequences: 194 of 195 events from the dump; the others keep the data layer's (event " +
                std::to_string(c.event) + ": "),
            std::string::npos)
            << log;
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        // The named event alone falls back; the one after it still comes from the cartridge.
        EXPECT_EQ(EventSequenceAt(c.event), gEventSequenceDefs[c.event]);
        EXPECT_NE(EventSequenceAt(c.event + 1), gEventSequenceDefs[c.event + 1]);
    }
}

TEST_F(RomTablesTest, JournalTreeDecoysAreRefused) {
    enum Where : uint8_t { ROW, FLAGS, NAME };
    struct Case {
        const char* what;
        uint32_t entry;
        Where where;
        uint32_t offset, width, value;
    };
    // Some cases are signals: width 0 for a name overwrites it whole, and entry 14's value of 0 is
    // not written. 0x0A is a line break, one of the control bytes a name may not hold.
    const Case cases[] = {
        {"one entry short", 20, ROW, 20, 4, 0},  // its detail number gone
        {"a list one item longer", 6, ROW, 8, 2, 8},
        {"another parent", 12, ROW, 10, 2, 2},
        {"a flag list in another order", 7, FLAGS, 6, 2, 160},
        {"a menu with a flag list", 2, ROW, 16, 4, 0x08200000u},
        {"the second root with names of its own", 14, ROW, 4, 4, 0},  // entry 1's names below
        {"a name without its end", 9, NAME, 0, 0, 'X'},
        {"a name with a control byte", 10, NAME, 0, 1, 0x0A},
        {"a map outside the cartridge", 11, ROW, 0, 4, 0x0A000000u},
    };
    for (const Case& c : cases) {
        SyntheticCart cart;
        CartSpace space(98);
        const uint32_t at = 0x08300000u;
        PutPipwickEntryTable(cart, at, space);
        ASSERT_EQ(Search(gPipwickEntryTableShape, cart).candidates, 1u) << c.what;
        const uint32_t row = at + 24 * c.entry;
        // Three steps: the row's +4 gives the names array, the array's first word item 0's record,
        // and that record's first word the English text.
        const uint32_t name = cart.Get32(cart.Get32(cart.Get32(row + 4)));  // item 0's English
        switch (c.where) {
            case ROW:
                if (c.width == 2)
                    cart.Put16(row + c.offset, uint16_t(c.value));
                else
                    cart.Put32(row + c.offset, c.entry == 14 ? cart.Get32(at + 24 + 4) : c.value);
                break;
            case FLAGS: cart.Put16(cart.Get32(row + 16) + c.offset, uint16_t(c.value)); break;
            case NAME:
                if (c.width == 0)
                    for (uint32_t i = 0; i < 80; i++) cart.Put8(name + i, uint8_t(c.value));
                else
                    cart.Put8(name, uint8_t(c.value));
                break;
        }
        EXPECT_EQ(Search(gPipwickEntryTableShape, cart).candidates, 0u) << c.what;
    }
}

// The attack table's hit effects are routines of the handheld's program: a
// row is taken with the routine its known rows identify, else the row stays
// the data layer's.
TEST_F(RomTablesTest, AttackRowsTakeOnlyIdentifiedRoutines) {
    SyntheticCart cart;
    RomTablesPlaced placed = PutRomTables(cart, 6);
    cart.Put32(placed.attacks + 24 * 200, 999);  // an enemy hit of the cartridge's own power
    cart.Put32(placed.attacks + 24 * 300, 999);  // a fire hit: its routine is not identified
    cart.Put32(placed.attacks + 24 * 30, 777);   // a player swing
    std::string log = Locate(cart);
    EXPECT_NE(log.find("data: attack table at 0x"), std::string::npos) << log;
    struct Case {
        s32 id;
        s32 power;
        BtlHitEffectFunc* effect;
    };
    // Row 300 was given power 999 in the cartridge, but its routine is not identified, so the
    // whole row comes from the data layer and the 999 is not seen. Row 200 had the same change and
    // keeps it, as its routine is known. Row 66 has no hit effect, so there is nothing to
    // identify.
    const Case cases[] = {
        {3, GetDataLayerAttackDef(3)->power, BgFxStartDorranHit},
        {30, 777, BgFxStartKeldanHit},
        {200, 999, BgFxStartEnemyHit},
        {66, 1280, nullptr},
        {300, GetDataLayerAttackDef(300)->power, BgFxStartFireHit},
    };
    // The rows are taken on first use and not during Locate, so the number of rows left out is
    // logged in this second capture.
    testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        const BattleAttackDef* def = GetBattleAttackDef(c.id);
        ASSERT_NE(def, nullptr) << c.id;
        EXPECT_EQ(def->power, c.power) << c.id;
        EXPECT_EQ(def->hitEffect, c.effect) << c.id;
    }
    log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("data: attack table: 56 rows keep the data layer's (their hit effect is not identified)"),
              std::string::npos)
        << log;
}

TEST_F(RomTablesTest, AttackDecoysAreRefused) {
    struct Case {
        const char* what;
        uint32_t id, word, value;
    };
    // Word 0 is the power and word 4, at +16, the routine. A true table has 112 rows without a
    // routine and eight different routines in the others, so one more of either is refused, even
    // when the changed word would be possible in some row.
    const Case cases[] = {
        {"a known row's power off by one", 87, 0, 6401},
        {"a second character's swing with another routine", 3, 4, kAttackRoutines[2]},
        {"a weapon swing without its routine", 40, 4, 0},
        {"a 113th row without a hit effect", 300, 4, 0},
        {"a ninth routine", 301, 4, 0x08041801u},
        {"a routine outside the cartridge", 302, 4, 0x0A000001u},
        {"the player's swings on the enemies' routine", 12, 4, kAttackRoutines[3]},
    };
    for (const Case& c : cases) {
        SyntheticCart cart;
        const uint32_t at = 0x08300000u;
        PutAttackTable(cart, at);
        EXPECT_EQ(Search(gAttackTableShape, cart).candidates, 1u) << c.what;
        cart.Put32(at + 24 * c.id + 4 * c.word, c.value);
        EXPECT_EQ(Search(gAttackTableShape, cart).candidates, 0u) << c.what;
    }
}

// Whatever else the test cartridge holds, each kind's common animations
// (the first kind's idle at its own fixed addresses) lead to whole records:
// a header per animation and graphics for each of its frames.
TEST_F(RomTablesTest, EveryEnemyAnimationOfTheTestCartridgeHasItsGraphics) {
    const SyntheticCart cart = MakeTestCart();
    Locate(cart);
    for (uint32_t i = 0; i < EMY_DEF_COUNT; i++) {
        const EmyDef* def = EmyDefInCartridge(gEmyDefs[i]);
        for (uint32_t k = 0; k < 3; k++) {
            const AnimDef& d = def->animDef[k];
            // Each pointer is checked before it is followed: the slot in the animation list, then
            // the header, then its frames. ASSERT is needed here, since the frame loop below would
            // read through a bad header.
            ASSERT_TRUE(IsGameRecord(d.anims + d.animId)) << "kind " << i << " animation " << k;
            const AnimHeader* h = d.anims[d.animId];
            ASSERT_TRUE(h && IsGameRecord(h) && IsGameRecord(h->frames, h->frameCount))
                << "kind " << i << " animation " << k;
            for (uint32_t f = 0; f < h->frameCount; f++) {
                // gfxIndex picks the entry of the graphics table, and the entry itself is checked
                // before get() follows it to the picture. EXPECT lets the loop go on and name each
                // frame that does not hold.
                const u16 g = h->frames[f].gfxIndex;
                EXPECT_TRUE(IsGameRecord(d.gfxTable + g) && IsGameRecord(d.gfxTable[g].get()))
                    << "kind " << i << " animation " << k << " frame " << f << " graphics " << g;
            }
        }
    }
}

}  // namespace
