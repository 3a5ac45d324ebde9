// The talking portraits as the cartridge holds them: 62 addresses, each of a
// list of expressions {tiles, palette, frame table, animation table, count of
// animations, start flags}. A found list's expression is read only when its
// record and what it leads to pass the engine's checks.
#include <cstddef>
#include <iterator>

#include "anim.h"
#include "engine_data.h"
#include "gba/memory.h"
#include "msg/engine_calls.h"
#include "port/port.h"
#include "rom_table.h"
#include "rom_tables.h"

// Describes the cartridge's portrait table so that it can be recognised there, and looks up one
// expression record in it. The shape joins the pointer rules, the anchors and FaceRowOk's test of
// a row. MsgFaceExpression then reads through the address found under ROM_TABLE_PORTRAITS, or
// falls back to gMsgFaceAnims when there is none. The size and offsets asserted here matter to
// both, since the records are read in place.
static_assert(sizeof(MsgFaceAnim) == 20 && offsetof(MsgFaceAnim, animCount) == 16,
              "a record as the cartridge holds it");

namespace {

constexpr u32 kMaxAnims = 8;
constexpr u32 kStartFlags = ANIM_FLAG_LOOP | ANIM_FLAG_RANDOM_START | ANIM_FLAG_KEEP_FRAME;

// Tests the first expression of a portrait's list: 1 to 8 animations, no start flag beyond the
// three known ones, and zero in the record's last two bytes.
bool FaceRowOk(const RomView& rom, u32, u32 row, u32) {
    const u32 face = rom.Word(row);
    const u8 count = rom.Byte(face + offsetof(MsgFaceAnim, animCount));
    return count >= 1 && count <= kMaxAnims && !(rom.Byte(face + offsetof(MsgFaceAnim, animFlags)) & ~kStartFlags) &&
           rom.Half(face + 18) == 0;
}

constexpr RomPointerField kFace[] = {
    {offsetof(MsgFaceAnim, tiles), 4, 0, MSG_FACE_TILES_SIZE, nullptr, 0},
    {offsetof(MsgFaceAnim, palette), 2, 0, 32, nullptr, 0},
    {offsetof(MsgFaceAnim, gfxTable), 4, 0, 4, nullptr, 0},
    {offsetof(MsgFaceAnim, anims), 4, 0, 4, nullptr, 0},
};
constexpr RomPointerField kPointers[] = {{0, 4, 0, sizeof(MsgFaceAnim), kFace, u32(std::size(kFace))}};
constexpr RomAnchor kAnchors[] = {
    ROM_ANCHOR_ROM_WORD(0),
    ROM_ANCHOR_ROM_WORD(4),
    ROM_ANCHOR_ROM_WORD(8),
    ROM_ANCHOR_ROM_WORD(4 * 61),
};

bool IsData(u32 addr, u32 size, u32 align) { return IsGameDataRange(GBA_PTR(const u8, addr), size, align); }

}  // namespace

// clang-format off
const RomTableShape gMsgFaceTableShape = {
    "portraits", 4, MSG_FACE_PORTRAIT_COUNT, kAnchors, std::size(kAnchors), kPointers, std::size(kPointers), FaceRowOk,
    nullptr, nullptr,
};
// clang-format on

const MsgFaceAnim* MsgFaceExpression(u32 portrait, u32 expression) {
    // The portrait is tested first because it indexes the counts.
    if (portrait >= MSG_FACE_PORTRAIT_COUNT || expression >= gMsgFaceExpressionCounts[portrait]) return nullptr;
    const u32 found = RomTableAddr(ROM_TABLE_PORTRAITS);
    if (!found) {
        const MsgFaceAnim* list = gMsgFaceAnims[portrait];
        return list ? &list[expression] : nullptr;
    }
    // Lists are packed at 20 bytes a record, so expression 2 lies 40 bytes after the list's
    // address.
    const u32 at = GBA_PTR(const u32, found)[portrait] + expression * sizeof(MsgFaceAnim);
    const MsgFaceAnim* face = GBA_PTR(const MsgFaceAnim, at);
    // The record's own range comes first: its fields may be read once that has passed.
    if (!IsData(at, sizeof(MsgFaceAnim), 4) || !IsData(face->tiles, MSG_FACE_TILES_SIZE, 4) ||
        !IsData(face->palette, 32, 2) || !IsData(face->gfxTable, 4, 4) || !IsData(face->anims, 4, 4)) {
        // Holds the last bad address, so a window that asks again each frame logs it once.
        static u32 sLogged;
        if (sLogged != at)
            PortLog("data: portrait %u expression %u at 0x%08X is not cartridge data", portrait, expression, at);
        sLogged = at;
        return nullptr;
    }
    return face;
}
