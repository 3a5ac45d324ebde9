// The link-failure message as the cartridge holds it: five addresses of text,
// one per language, the English one leading to the message word for word.
// A found record gives the other four languages.
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine_data.h"
#include "gba/memory.h"
#include "msg/text.h"
#include "rom_table.h"
#include "rom_tables.h"
#include "sio/sio_screens.h"

namespace {

constexpr u32 kLanguages = 5, kLongestText = 256;

// Text ends within kLongestText bytes of the cartridge and holds some.
bool IsText(const RomView& rom, u32 s) {
    for (u32 i = 0; i < kLongestText && rom.Holds(s + i, 1); i++)
        if (rom.Byte(s + i) == 0) return i > 0;
    return false;
}

bool RecordOk(const RomView& rom, u32, u32 row, u32) {
    const char* english = gSioErrorTextByLanguage.strings[0];
    const u32 size = u32(strlen(english)) + 1;
    const u32 at = rom.Word(row);
    if (!rom.Holds(at, size) || memcmp(rom.bytes + (at - rom.base), english, size) != 0) return false;
    for (u32 l = 1; l < kLanguages; l++)
        if (!IsText(rom, rom.Word(row + 4 * l))) return false;
    return true;
}

constexpr RomPointerField kPointers[] = {
    {0, 1, 0, 1, nullptr, 0},  {4, 1, 0, 1, nullptr, 0},  {8, 1, 0, 1, nullptr, 0},
    {12, 1, 0, 1, nullptr, 0}, {16, 1, 0, 1, nullptr, 0},
};
constexpr RomAnchor kAnchors[] = {
    {0, 0xFE000000u, 0x08000000u},  {4, 0xFE000000u, 0x08000000u},  {8, 0xFE000000u, 0x08000000u},
    {12, 0xFE000000u, 0x08000000u}, {16, 0xFE000000u, 0x08000000u},
};

LocalizedText sFound;
u32 sFoundFrom;

// Each language's text must end inside the cartridge data.
bool LoadRecord(u32 table, char* why, u32 whySize) {
    const u32* words = GBA_PTR(const u32, table);
    for (u32 l = 0; l < kLanguages; l++) {
        const char* s = GBA_PTR(const char, words[l]);
        bool ended = false;
        for (u32 i = 0; i < kLongestText && !ended; i++) {
            if (!IsGameDataRange(reinterpret_cast<const u8*>(s) + i, 1)) break;
            ended = s[i] == 0;
        }
        if (!ended) {
            snprintf(why, whySize, "language %u's text (0x%08X) does not end in the cartridge", l, words[l]);
            return false;
        }
        sFound.strings[l] = s;
    }
    sFoundFrom = table;
    return true;
}

}  // namespace

const RomTableShape gSioErrorTextTableShape = {
    "link failure text", 4 * kLanguages, 1, kAnchors, std::size(kAnchors), kPointers, std::size(kPointers),
    RecordOk, nullptr, LoadRecord,
};

const LocalizedText& SioErrorText() {
    const u32 found = RomTableAddr(ROM_TABLE_LINK_FAILURE_TEXT);
    return found && found == sFoundFrom ? sFound : gSioErrorTextByLanguage;
}
