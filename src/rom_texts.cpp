// The texts looked for in the cartridge by their English, and the records found.
#include "rom_texts.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "card/deck_menu.h"
#include "engine_data.h"
#include "gba/memory.h"
#include "menu/ms_charge.h"
#include "msg/msgwin.h"
#include "msg/text.h"
#include "rom_table.h"
#include "rom_tables.h"
#include "sio/sio_screens.h"

// The order is that of RomTextRow: the index here is also the shape's member number, the argument
// of RecordOk and LoadRecord, and the offset from ROM_TABLE_TEXT_FIRST.
const LocalizedText* const gRomTextRows[ROM_TEXT_COUNT] = {
    &gSioErrorTextByLanguage,       &gSioBtlConnectTextByLanguage,     &gSioBtlWaitingTextByLanguage,
    &gSioBtlReadyTextByLanguage,    &gSioBtlSendingDeckTextByLanguage, &gMsChargeConfirmTextByLanguage,
    &gMsChargeNoticeTextByLanguage, &gDeleteCardConfirmTextByLanguage, &gDeckErrorLastAttackCardTextByLanguage,
    &gYesChoiceTextByLanguage,      &gNoChoiceTextByLanguage,
};

namespace {

// The limit counts the closing zero, so the longest text accepted has 255 bytes before it.
constexpr u32 kLanguages = 5, kLongestText = 256;

// Text ends within kLongestText bytes of the cartridge (an empty one too:
// some texts exist in English only).
bool IsText(const RomView& rom, u32 s) {
    // Each byte is checked to be inside the view before it is read, so a text running off the end
    // of the cartridge yields false.
    for (u32 i = 0; i < kLongestText && rom.Holds(s + i, 1); i++)
        if (rom.Byte(s + i) == 0) return true;
    return false;
}

// The closing zero is part of the comparison: a text of 3 letters compares 4 bytes, so a longer
// cartridge text that merely begins with the same letters does not match.
bool EnglishIs(const RomView& rom, u32 at, const char* english) {
    const u32 size = u32(strlen(english)) + 1;
    return rom.Holds(at, size) && memcmp(rom.bytes + (at - rom.base), english, size) == 0;
}

// The row whose English the record's English entry holds; one read of the
// text's first byte turns nearly every other record of five addresses away.
s32 RowAt(const RomView& rom, u32 table) {
    // Entry 0 of the record is the English text. The result is the first matching row, so if two
    // rows had the same English, only the lower one could ever be named.
    const u32 english = rom.Word(table);
    if (!rom.Holds(english, 1)) return -1;
    const char first = char(rom.Byte(english));
    for (u32 row = 0; row < ROM_TEXT_COUNT; row++) {
        const char* text = gRomTextRows[row]->strings[0];
        if (text[0] == first && EnglishIs(rom, english, text)) return s32(row);
    }
    return -1;
}

// Compares the English with this row's own text and does not rely on RowAt having chosen it. The
// other four entries, at offsets 4 to 16, only need to end in time, as there is nothing to compare
// them with.
template <u32 Row>
bool RecordOk(const RomView& rom, u32, u32 record, u32) {
    if (!EnglishIs(rom, rom.Word(record), gRomTextRows[Row]->strings[0])) return false;
    for (u32 l = 1; l < kLanguages; l++)
        if (!IsText(rom, rom.Word(record + 4 * l))) return false;
    return true;
}

// Pointers into the cartridge's data, not copies of the texts. An entry counts only while
// gRomTableAddr holds the address noted in sFoundFrom; CartridgeText checks this.
LocalizedText sFound[ROM_TEXT_COUNT];
u32 sFoundFrom[ROM_TEXT_COUNT];

// Each language's text must end inside the cartridge data.
template <u32 Row>
bool LoadRecord(u32 record, char* why, u32 whySize) {
    const u32* words = GBA_PTR(const u32, record);
    // Built in a local first, so that a refusal at a later language leaves sFound and sFoundFrom
    // as they were.
    LocalizedText found;
    for (u32 l = 0; l < kLanguages; l++) {
        const char* s = GBA_PTR(const char, words[l]);
        bool ended = false;
        for (u32 i = 0; i < kLongestText && !ended; i++) {
            // Asked for one byte at a time, before that byte is read; leaving the loop here keeps
            // `ended` false and refuses the record.
            if (!IsGameDataRange(reinterpret_cast<const u8*>(s) + i, 1)) break;
            ended = s[i] == 0;
        }
        if (!ended) {
            snprintf(why, whySize, "language %u's text (0x%08X) does not end in the cartridge", l, words[l]);
            return false;
        }
        found.strings[l] = s;
    }
    sFound[Row] = found;
    sFoundFrom[Row] = record;
    return true;
}

// Alignment 1, null not allowed, at least one byte behind: texts may start at any address, and
// every language must have one.
constexpr RomPointerField kPointers[] = {
    {0, 1, 0, 1, nullptr, 0},  {4, 1, 0, 1, nullptr, 0},  {8, 1, 0, 1, nullptr, 0},
    {12, 1, 0, 1, nullptr, 0}, {16, 1, 0, 1, nullptr, 0},
};
// The mask lets through 0x08000000 to 0x09FFFFFF. Unlike ROM_ANCHOR_ROM_WORD it leaves the low two
// bits free: 0x08123457 passes, 0x0A000000 does not.
constexpr RomAnchor kAnchors[] = {
    {0, 0xFE000000u, 0x08000000u},  {4, 0xFE000000u, 0x08000000u},  {8, 0xFE000000u, 0x08000000u},
    {12, 0xFE000000u, 0x08000000u}, {16, 0xFE000000u, 0x08000000u},
};
constexpr RomTableKind kTextKind = {RowAt};

// One row of 20 bytes. `row` must be a constant, since it picks the template instances, and it is
// also the member number that RowAt returns. The null is tableOk; wordsOk keeps its default of
// null.
#define ROM_TEXT_SHAPE(row, name)                                                                               \
    {                                                                                                           \
        name, 4 * kLanguages, 1, kAnchors, std::size(kAnchors), kPointers, std::size(kPointers), RecordOk<row>, \
            nullptr, LoadRecord<row>, &kTextKind, row                                                           \
    }

}  // namespace

// All entries have the same stride, count, anchors and pointers, as members of one kind must; they
// differ only in name, row rule, loader and member number.
const RomTableShape gRomTextShapes[ROM_TEXT_COUNT] = {
    ROM_TEXT_SHAPE(ROM_TEXT_LINK_FAILURE, "link failure text"),
    ROM_TEXT_SHAPE(ROM_TEXT_LINK_INVITATION, "link invitation text"),
    ROM_TEXT_SHAPE(ROM_TEXT_LINK_WAITING, "link waiting text"),
    ROM_TEXT_SHAPE(ROM_TEXT_LINK_READY, "link ready text"),
    ROM_TEXT_SHAPE(ROM_TEXT_LINK_SENDING_DECK, "link deck sending text"),
    ROM_TEXT_SHAPE(ROM_TEXT_TRADE_IN_QUESTION, "trade-in question"),
    ROM_TEXT_SHAPE(ROM_TEXT_TRADE_IN_REFUSAL, "trade-in refusal"),
    ROM_TEXT_SHAPE(ROM_TEXT_DELETE_CARD_QUESTION, "card deletion question"),
    ROM_TEXT_SHAPE(ROM_TEXT_DELETE_CARD_REFUSAL, "card deletion refusal"),
    ROM_TEXT_SHAPE(ROM_TEXT_YES, "yes word"),
    ROM_TEXT_SHAPE(ROM_TEXT_NO, "no word"),
};

// Rows are recognised by the address of the object, not by its content, so a copy of a row's texts
// comes back unchanged.
const LocalizedText& CartridgeText(const LocalizedText& rows) {
    for (u32 row = 0; row < ROM_TEXT_COUNT; row++) {
        if (gRomTextRows[row] != &rows) continue;
        // This may run the pending search, which fills sFound and sFoundFrom, so it has to come
        // before they are read. ROM_TEXT_YES is row 9, and 18 + 9 = 27 is ROM_TABLE_YES_TEXT.
        const u32 found = RomTableAddr(RomTableId(ROM_TABLE_TEXT_FIRST + row));
        return found && found == sFoundFrom[row] ? sFound[row] : rows;
    }
    return rows;
}
