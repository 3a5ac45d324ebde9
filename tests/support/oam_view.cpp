/*
 * Reads the sprite entries and sprite palettes straight from the emulated memory, so the result is
 * whatever stands there at the call.
 */
#include "oam_view.h"

#include "gba/memory.h"

std::vector<OamPiece> ShownOamPieces() {
    std::vector<OamPiece> pieces;
    for (u32 i = 0; i < 128; i++) {
        const u16* o = GBA_PTR(const u16, OAM_START + 8u * i);
        if ((o[0] & 0x300) == 0x200) continue;  // hidden
        // x is a signed 9-bit value: 496 becomes -16. y stays 0-255.
        const int x = o[1] & 0x1FF, y = o[0] & 0xFF;
        pieces.push_back({x >= 256 ? x - 512 : x, y, uint16_t(o[2] & 0x3FF), uint8_t(o[2] >> 12), uint8_t(o[0] >> 14),
                          uint8_t(o[1] >> 14)});
    }
    return pieces;
}

bool ObjBankHolds(uint8_t bank, const std::vector<uint16_t>& colours) {
    const u16* pal = GBA_PTR(const u16, OBJ_PLTT + 32u * bank);
    // Starts at colour 1, as colour 0 is transparent; a bank has room for 15 more.
    for (size_t c = 0; c < colours.size(); c++)
        if (pal[c + 1] != colours[c]) return false;
    return true;
}
