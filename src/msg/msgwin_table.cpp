// The fixed messages as the cartridge holds them: their shape, for finding
// the user's own table, and the rows the window tasks read once it is found.
#include <cstddef>
#include <iterator>

#include "gba/memory.h"
#include "msg/msgwin.h"
#include "msg/text.h"
#include "rom_table.h"

namespace {

// One row in the cartridge: the text is a cartridge address of five text addresses.
struct CardMessageRomDef {
    s32 portraitId;
    u32 positionIndex;
    u16 expressionId;
    u8 charDelay;
    u32 text;
    u16 flags;
};
static_assert(offsetof(CardMessageRomDef, charDelay) == 10);
static_assert(offsetof(CardMessageRomDef, text) == 12);
static_assert(offsetof(CardMessageRomDef, flags) == 16);
static_assert(sizeof(CardMessageRomDef) == 20);

constexpr u32 kStride = sizeof(CardMessageRomDef);
constexpr u32 kLanguages = 5;
constexpr u8 kCharDelay = 3;
constexpr u16 kAllFlags = CARD_MSG_FLAG_CHOICE_AT_END | CARD_MSG_FLAG_CHOICE_WINDOW | CARD_MSG_FLAG_ALT_HIGHLIGHT;
// How many rows of the game's table have no portrait, ask yes/no at the end, use the cyan highlight.
constexpr u32 kNoPortraitRows = 80, kChoiceAtEndRows = 3, kCyanRows = 26;

bool MessageRowOk(const RomView& rom, u32, u32 row, u32 index) {
    const s32 portrait = s32(rom.Word(row + offsetof(CardMessageRomDef, portraitId)));
    const u32 position = rom.Word(row + offsetof(CardMessageRomDef, positionIndex));
    const u16 flags = rom.Half(row + offsetof(CardMessageRomDef, flags));
    if (portrait < 0 || portrait > PORTRAIT_NONE || (position != 0 && position != 1 && position != 3)) return false;
    if (rom.Byte(row + offsetof(CardMessageRomDef, charDelay)) != kCharDelay || (flags & ~kAllFlags)) return false;
    // Only the picture-book question is shown by the choice window.
    const bool choiceWindow = (flags & CARD_MSG_FLAG_CHOICE_WINDOW) != 0;
    return choiceWindow == (index == CARD_MSG_LEAVE_PICTURE_BOOK);
}

bool MessageTableOk(const RomView& rom, u32 table) {
    u32 noPortrait = 0, choiceAtEnd = 0, cyan = 0;
    for (u32 i = 0; i < CARD_MSG_COUNT; i++) {
        const u32 row = table + i * kStride;
        const u16 flags = rom.Half(row + offsetof(CardMessageRomDef, flags));
        noPortrait += rom.Word(row + offsetof(CardMessageRomDef, portraitId)) == PORTRAIT_NONE;
        choiceAtEnd += (flags & CARD_MSG_FLAG_CHOICE_AT_END) != 0;
        cyan += (flags & CARD_MSG_FLAG_ALT_HIGHLIGHT) != 0;
    }
    return noPortrait == kNoPortraitRows && choiceAtEnd == kChoiceAtEndRows && cyan == kCyanRows;
}

constexpr u32 kDelay = offsetof(CardMessageRomDef, charDelay);
constexpr RomAnchor kAnchors[] = {
    ROM_ANCHOR_U8(kDelay, kCharDelay),
    ROM_ANCHOR_U8(kStride + kDelay, kCharDelay),
    ROM_ANCHOR_U8(2 * kStride + kDelay, kCharDelay),
    ROM_ANCHOR_U8(3 * kStride + kDelay, kCharDelay),
    ROM_ANCHOR_U32(CARD_MSG_LEAVE_PICTURE_BOOK* kStride + offsetof(CardMessageRomDef, portraitId), PORTRAIT_NONE),
};
// A text in each language.
constexpr RomPointerField kTexts[kLanguages] = {
    {0, 1, 0, 1, nullptr, 0},  {4, 1, 0, 1, nullptr, 0},  {8, 1, 0, 1, nullptr, 0},
    {12, 1, 0, 1, nullptr, 0}, {16, 1, 0, 1, nullptr, 0},
};
constexpr RomPointerField kPointers[] = {
    {offsetof(CardMessageRomDef, text), 4, 0, 4 * kLanguages, kTexts, kLanguages},
};

// The found table's rows in the form the window tasks read.
CardMessageDef sFoundDefs[CARD_MSG_COUNT];
LocalizedText sFoundTexts[CARD_MSG_COUNT];
u32 sFoundFrom;

void ReadFoundTable(u32 table) {
    const auto* rows = GBA_PTR(const CardMessageRomDef, table);
    for (u32 i = 0; i < CARD_MSG_COUNT; i++) {
        const CardMessageRomDef& r = rows[i];
        const u32* texts = GBA_PTR(const u32, r.text);
        for (u32 l = 0; l < kLanguages; l++) sFoundTexts[i].strings[l] = GBA_PTR(const char, texts[l]);
        sFoundDefs[i] = {r.portraitId, r.positionIndex, r.expressionId, r.charDelay, &sFoundTexts[i], r.flags};
    }
    sFoundFrom = table;
}

}  // namespace

// clang-format off
const RomTableShape gCardMessageTableShape = {
    "fixed messages", kStride, CARD_MSG_COUNT, kAnchors, std::size(kAnchors), kPointers, std::size(kPointers),
    MessageRowOk, MessageTableOk, nullptr,
};
// clang-format on

const CardMessageDef* CardMessageDefInCartridge(u32 table, u16 id) {
    if (sFoundFrom != table) ReadFoundTable(table);
    return &sFoundDefs[id];
}
