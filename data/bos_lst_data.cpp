// The final boss's tables and its battlefield's.
//
// PLACEHOLDER DATA: the final boss's art (upper body, scythes, lower body,
// sub-objects, the space pictures and their maps) is content the program does
// not carry; its rows in asset_addresses.h are placeholders. The horizontal
// offset table of the tunnel is SYNTHESISED from its stated shape (eight
// half-waves around 8 with the stated peaks), and the vertical offset table's
// entries past 415 (which nothing reads) are 0.
#include <cstdint>

#include "asset_addresses.h"
#include "bos/lst.h"

namespace {

constexpr s32 kHalfWavePeak[8] = {10, -15, 20, -29, 24, -10, 12, -5};
constexpr s32 kHalfWaveAt[8] = {64, 67, 64, 67, 49, 41, 49, 30};

// One hump from 0 to the peak at `at` and back to 0 at 128, a parabola on each side.
constexpr s32 HalfWave(s32 wave, s32 j) {
    s32 at = kHalfWaveAt[wave], span = j <= at ? at : 128 - at, d = j - at;
    return kHalfWavePeak[wave] * (span * span - d * d) / (span * span);
}

struct HofsTable {
    u16 v[BOS_LST_FLD_HOFS_ENTRIES];
};
constexpr HofsTable MakeHofs() {
    HofsTable t{};
    for (s32 i = 0; i < 1024; i++) t.v[i] = u16((8 + HalfWave(i / 128, i % 128)) & 0x1FF);
    for (s32 i = 1024; i < BOS_LST_FLD_HOFS_ENTRIES; i++) t.v[i] = t.v[i - 1024];
    return t;
}
constexpr HofsTable kHofs = MakeHofs();

}  // namespace

#define LST_ROM(id) AssetAddr(ASSET_BOS_LST_##id)

const LstFldArg sBosLstBattleBackgroundDef = {LST_ROM(FLD_TILES), 4096, LST_ROM(BG_PALETTES), 320};

extern const u16 sBosLstFldHofsTable[BOS_LST_FLD_HOFS_ENTRIES];
constexpr u16 HofsAt(s32 i) { return kHofs.v[i]; }
#define H8(i) HofsAt(i), HofsAt(i + 1), HofsAt(i + 2), HofsAt(i + 3), HofsAt(i + 4), HofsAt(i + 5), HofsAt(i + 6), HofsAt(i + 7)
#define H64(i) H8(i), H8(i + 8), H8(i + 16), H8(i + 24), H8(i + 32), H8(i + 40), H8(i + 48), H8(i + 56)
#define H512(i) H64(i), H64(i + 64), H64(i + 128), H64(i + 192), H64(i + 256), H64(i + 320), H64(i + 384), H64(i + 448)
const u16 sBosLstFldHofsTable[BOS_LST_FLD_HOFS_ENTRIES] = {H512(0), H512(512), H64(1024), H64(1088), H8(1152),
                                                            H8(1160), H8(1168), H8(1176)};
#undef H8
#undef H64
#undef H512

const u16 sBosLstFldVofsTable[BOS_LST_FLD_VOFS_ENTRIES] = {};

const s32 sBosLstFldFadeLevels[64] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                      17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32,
                                      31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                                      15, 14, 13, 12, 11, 10, 9,  8,  7,  6,  5,  4,  3,  2,  1,  0};

const s32 sBosLstBitTanTable[32] = {6,   12,  18,  25,  31,  37,  44,  50,  57,  64,  70,  77,  84,  91,  98,  106,
                                    113, 121, 128, 136, 145, 153, 162, 171, 180, 189, 199, 210, 220, 232, 243, 256};

const u32 sBosLstCtrAngles[6][5] = {
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}, {0, 128, 0, 0, 0}, {0, 86, 171, 0, 0}, {0, 64, 128, 192, 0}, {0, 51, 102, 153, 204},
};
