// Background-animation definitions of the battle effects and their chunk table.
#include "btl_effect_defs.h"

#include <cstdint>

namespace {
// Builds one table row at compile time. The value-initialisation with {} zeroes whatever the two
// assignments leave alone, and a constexpr function before C++20 may not leave a local
// uninitialised. The address is stored as a plain number, so nothing is read from the cartridge
// here. The size is a u16, so a row can describe at most 65535 bytes.
constexpr BgAnimationChunk Chunk(u32 address, u16 size) {
    BgAnimationChunk c{};
    c.data.addr = address;
    c.size = size;
    return c;
}
}  // namespace

// The index of a row is its identity: the DEF lines below and firstChunk in gBgFxDefTable both
// refer to it, so inserting or moving a row means renumbering both. Rows do not follow address
// order; chunk 5, for example, lies below chunk 0 in the cartridge. Sizes are in bytes and are
// multiples of 64, one 8x8 tile at one byte per pixel. An animation too long for one row continues
// in the next index, so the rows of one animation must stay adjacent and in playing order.
const BgAnimationChunk sBgAnimationChunks[BGFX_CHUNK_COUNT] = {
    Chunk(0x08CFC1FC, 29696),  // 0
    Chunk(0x08D1AB7C, 31168),  // 1
    Chunk(0x08D2253C, 3008),  // 2
    Chunk(0x08D230FC, 17408),  // 3
    Chunk(0x08D274FC, 21312),  // 4
    Chunk(0x08CD0BFC, 16640),  // 5
    Chunk(0x08CD4CFC, 4416),  // 6
    Chunk(0x08CDF97C, 9472),  // 7
    Chunk(0x08CD5E3C, 16064),  // 8
    Chunk(0x08CD9CFC, 23680),  // 9
    Chunk(0x08CE1E7C, 9152),  // 10
    Chunk(0x08CF5B7C, 26240),  // 11
    Chunk(0x08D35EBC, 29568),  // 12
    Chunk(0x08D3D23C, 11840),  // 13
    Chunk(0x08D4007C, 11648),  // 14
    Chunk(0x08D42DFC, 18368),  // 15
    Chunk(0x08D475BC, 31040),  // 16
    Chunk(0x08D4EEFC, 24832),  // 17
    Chunk(0x08D54FFC, 29056),  // 18
    Chunk(0x08D5C17C, 11200),  // 19
    Chunk(0x08D5ED3C, 28160),  // 20
    Chunk(0x08D65B3C, 28416),  // 21
    Chunk(0x08D6CA3C, 7104),  // 22
    Chunk(0x08D6E5FC, 29504),  // 23
    Chunk(0x08D7593C, 29952),  // 24
    Chunk(0x08D7CE3C, 28928),  // 25
    Chunk(0x08DA9C7C, 10752),  // 26
    Chunk(0x08DAC67C, 19904),  // 27
    Chunk(0x08DB143C, 20160),  // 28
    Chunk(0x08D0E7BC, 30336),  // 29
    Chunk(0x08D15E3C, 19776),  // 30
    Chunk(0x08D035FC, 30656),  // 31
    Chunk(0x08D0ADBC, 14848),  // 32
    Chunk(0x08D2C83C, 30464),  // 33
    Chunk(0x08D33F3C, 8064),  // 34
    Chunk(0x08CE423C, 19520),  // 35
    Chunk(0x08D83F3C, 12224),  // 36
    Chunk(0x08D86EFC, 19712),  // 37
    Chunk(0x08D8BBFC, 28416),  // 38
    Chunk(0x08D92AFC, 17280),  // 39
    Chunk(0x08DB62FC, 31104),  // 40
    Chunk(0x08DBDC7C, 9920),  // 41
    Chunk(0x08CECB7C, 32256),  // 42
    Chunk(0x08CF497C, 4608),  // 43
    Chunk(0x08DC033C, 22656),  // 44
    Chunk(0x08DC5BBC, 22656),  // 45
    Chunk(0x08DCB43C, 22656),  // 46
    Chunk(0x08DD0CBC, 22656),  // 47
    Chunk(0x08DD653C, 22656),  // 48
    Chunk(0x08DDBDBC, 11328),  // 49
    Chunk(0x08CE8E7C, 15616),  // 50
    Chunk(0x08DDE9FC, 30848),  // 51
    Chunk(0x08DE627C, 17664),  // 52
    Chunk(0x08DEA77C, 32640),  // 53
    Chunk(0x08DF26FC, 21184),  // 54
    Chunk(0x08D96E7C, 23616),  // 55
    Chunk(0x08D9CABC, 31936),  // 56
    Chunk(0x08DA477C, 21760),  // 57
    Chunk(0x08DF79BC, 30720),  // 58
    Chunk(0x08DFF1BC, 24256),  // 59
    Chunk(0x08E0507C, 18688),  // 60
    Chunk(0x08E0997C, 11776),  // 61
    Chunk(0x08E0C77C, 8640),  // 62
    Chunk(0x08E0E93C, 9216),  // 63
    Chunk(0x08E1903C, 7808),  // 64
    Chunk(0x08E10D3C, 29632),  // 65
    Chunk(0x08E180FC, 3904),  // 66
    Chunk(0x08E1AEBC, 19392),  // 67
    Chunk(0x08E1FA7C, 6720),  // 68
    Chunk(0x08E214BC, 31104),  // 69
    Chunk(0x08E28E3C, 31104),  // 70
    Chunk(0x08E307BC, 7232),  // 71
    Chunk(0x08E323FC, 12288),  // 72
    Chunk(0x08E353FC, 30400),  // 73
    Chunk(0x08E3CABC, 11392),  // 74
    Chunk(0x08E3F73C, 31232),  // 75
    Chunk(0x08E4BBFC, 15744),  // 76
    Chunk(0x08E4713C, 4736),  // 77
    Chunk(0x08E483BC, 14400),  // 78
    Chunk(0x08E4F97C, 18176),  // 79
    Chunk(0x08E5407C, 11520),  // 80
    Chunk(0x08E56D7C, 32448),  // 81
    Chunk(0x08E5EC3C, 29760),  // 82
    Chunk(0x08E6607C, 29760),  // 83
    Chunk(0x08E6D4BC, 32640),  // 84
    Chunk(0x08E7543C, 8064),  // 85
    Chunk(0x08E773BC, 7360),  // 86
    Chunk(0x08E7907C, 15168),  // 87
    Chunk(0x08E7CBBC, 27648),  // 88
    Chunk(0x08E837BC, 9216),  // 89
    Chunk(0x08E85BBC, 28224),  // 90
    Chunk(0x08E8C9FC, 8896),  // 91
    Chunk(0x08E8FD7C, 3776),  // 92
    Chunk(0x08E8ECBC, 4288),  // 93
    Chunk(0x08E90C3C, 30016),  // 94
    Chunk(0x08E9817C, 12032),  // 95
    Chunk(0x08E9B07C, 28928),  // 96
    Chunk(0x08EA217C, 13952),  // 97
    Chunk(0x08EA57FC, 29824),  // 98
    Chunk(0x08EACC7C, 12032),  // 99
    Chunk(0x08EAFB7C, 28416),  // 100
    Chunk(0x08EB6A7C, 4736),  // 101
    Chunk(0x08EBDCBC, 27648),  // 102
    Chunk(0x08EC48BC, 26496),  // 103
    Chunk(0x08ECB03C, 26944),  // 104
    Chunk(0x08ED197C, 32448),  // 105
    Chunk(0x08EB7CFC, 24512),  // 106
    Chunk(0x08ED983C, 20160),  // 107
};

// {chunks, tilemap, palette, palette bytes, tiles per frame, origin x, y, frames, frame duration}
#define DEF(name, chunk, map, pal, palSize, tiles, ox, oy, frames, dur) \
    const BgAnimationDef name = {&sBgAnimationChunks[chunk], reinterpret_cast<const void*>(map), reinterpret_cast<const void*>(pal), palSize, tiles, ox, oy, frames, dur}

// The frame data can be checked against the chunk size as tiles per frame * frames * 64 bytes: 58
// * 8 * 64 = 29696, exactly chunk 0. The initialisers are positional, so their order must match
// the fields of BgAnimationDef. The palette is 192 bytes, which is 96 colours of two bytes.
DEF(gBgAnimDefCure00, 0, 0x08F088DC, 0x08F66D7C, 192, 58, 16, 16, 8, 6);
// Ten frames do not fit in the first chunk, so the data runs on into chunk 2. A frame is 56 * 64 =
// 3584 bytes; chunk 1 has 31168, eight full frames and a shorter ninth, and chunk 2 has 3008 for
// the tenth. The last frame in a chunk may therefore be shorter than the tile count suggests.
DEF(gBgAnimDefFire00, 1, 0x08F0B8DC, 0x08F66FBC, 192, 56, 21, 16, 10, 3);
// A recolour: it shares chunks, tilemap and timing with gBgAnimDefFire00 and differs only in the
// palette address. A change to chunk 1 or 2 or to the tilemap shows in both.
DEF(gBgAnimDefDorranFire00, 1, 0x08F0B8DC, 0x08F6653C, 192, 56, 21, 16, 10, 3);
// Reuses the start of the gBgAnimDefFire00 data with another origin and a slower step. Three
// frames need 3 * 56 * 64 = 10752 bytes, which chunk 1 covers alone, so chunk 2 is not needed
// here.
DEF(gBgAnimDefFlame, 1, 0x08F0B8DC, 0x08F66FBC, 192, 56, 12, 16, 3, 4);
DEF(gBgAnimDefFire01, 3, 0x08F0C8DC, 0x08F6707C, 192, 41, 16, 16, 7, 4);
DEF(gBgAnimDefFire02, 4, 0x08F0D8DC, 0x08F6713C, 192, 48, 16, 16, 7, 4);
DEF(gBgAnimDefExplosion, 5, 0x08EFE8DC, 0x08F665FC, 192, 33, 16, 16, 8, 6);
// One frame of 69 tiles, 69 * 64 = 4416 bytes, which is all of chunk 6. With a single frame there
// is no next picture to time, and the duration is the largest 16-bit value; the other one-frame
// definitions below use the same pair of 1 and 65535.
DEF(gBgAnimDefFlash, 6, 0x08EFF8DC, 0x08F666BC, 192, 69, 16, 16, 1, 65535);
DEF(gBgAnimDefKeldanHit, 7, 0x08F028DC, 0x08F668FC, 192, 37, 16, 16, 4, 3);
DEF(gBgAnimDefLimit, 8, 0x08F008DC, 0x08F6677C, 192, 42, 16, 16, 6, 3);
DEF(gBgAnimDefDashRing, 9, 0x08F018DC, 0x08F6683C, 192, 74, 16, 16, 5, 3);
DEF(gBgAnimDefEnemyHit, 10, 0x08F038DC, 0x08F669BC, 192, 36, 16, 16, 4, 4);
// This and the red variant below reuse the tiles, tilemap and timing of gBgAnimDefEnemyHit; just
// the palette address changes. Keep the remaining arguments of the three lines equal when one is
// edited.
DEF(gBgAnimDefEnemyHitGreen, 10, 0x08F038DC, 0x08F662FC, 192, 36, 16, 16, 4, 4);
DEF(gBgAnimDefEnemyHitRed, 10, 0x08F038DC, 0x08F663BC, 192, 36, 16, 16, 4, 4);
DEF(gBgAnimDefPotion, 11, 0x08F078DC, 0x08F66CBC, 192, 46, 16, 16, 9, 5);
// Chunk 12 holds seven frames of 66 tiles, 7 * 66 * 64 = 29568 bytes, and chunk 13 the other
// three, the last of them shortened. Chunk 13 is named by no DEF line; it is reached only as the
// follower of chunk 12.
DEF(gBgAnimDefBlizzard00, 12, 0x08F0F8DC, 0x08F672BC, 192, 66, 21, 16, 10, 3);
// The first three frames of the gBgAnimDefBlizzard00 data, 3 * 66 * 64 = 12672 bytes, so it stays
// inside chunk 12. The tile count has to equal that of the longer animation, because it sets where
// each frame begins in the shared data.
DEF(gBgAnimDefFrost, 12, 0x08F0F8DC, 0x08F672BC, 192, 66, 12, 16, 3, 4);
DEF(gBgAnimDefBlizzard01, 14, 0x08F108DC, 0x08F6737C, 192, 37, 16, 16, 5, 7);
DEF(gBgAnimDefBlizzard02, 15, 0x08F118DC, 0x08F6743C, 192, 48, 16, 16, 6, 8);
DEF(gBgAnimDefBlizzard03, 16, 0x08F128DC, 0x08F674FC, 192, 97, 16, 16, 9, 7);
DEF(gBgAnimDefThunder00, 18, 0x08F138DC, 0x08F675BC, 192, 57, 16, 16, 8, 4);
DEF(gBgAnimDefThunder01, 19, 0x08F148DC, 0x08F6767C, 192, 36, 16, 21, 5, 5);
// Spans three chunks, 20 to 22, holding four, four and one frames of 111 tiles. The last is 111 *
// 64 = 7104 bytes, the whole of chunk 22.
DEF(gBgAnimDefThunder02, 20, 0x08F158DC, 0x08F6773C, 192, 111, 16, 19, 9, 5);
DEF(gBgAnimDefThunder03, 23, 0x08F168DC, 0x08F677FC, 192, 117, 16, 19, 12, 6);
DEF(gBgAnimDefCharaDefeatEnd, 26, 0x08F1C8DC, 0x08F67C7C, 192, 21, 16, 16, 8, 8);
DEF(gBgAnimDefEnemyDeath, 27, 0x08F1D8DC, 0x08F67D3C, 192, 61, 16, 21, 5, 2);
// The one definition with a 64-byte palette, 32 colours instead of 96. The palette of
// gBgAnimDefSummon starts right after it, 0x08F67DFC + 64 = 0x08F67E3C, so a size of 192 here
// would take in colours that belong to the next effect.
DEF(gBgAnimDefDarkDeath, 28, 0x08F1E8DC, 0x08F67DFC, 64, 64, 8, 8, 5, 3);
DEF(gBgAnimDefCure02, 29, 0x08F0A8DC, 0x08F66EFC, 192, 79, 16, 16, 10, 6);
DEF(gBgAnimDefCure01, 31, 0x08F098DC, 0x08F66E3C, 192, 80, 16, 16, 9, 6);
DEF(gBgAnimDefFire03, 33, 0x08F0E8DC, 0x08F671FC, 192, 68, 16, 16, 9, 6);
// Pairs with gBgAnimDefFire03 in the way the two Fire00 lines pair: same nine frames from chunks
// 33 and 34, seven and two, under another palette.
DEF(gBgAnimDefDorranFire03, 33, 0x08F0E8DC, 0x08F6647C, 192, 68, 16, 16, 9, 6);
DEF(gBgAnimDefFriendHit, 35, 0x08F048DC, 0x08F66A7C, 192, 61, 16, 16, 5, 3);
DEF(gBgAnimDefStop00, 36, 0x08F178DC, 0x08F678BC, 192, 33, 16, 16, 6, 5);
DEF(gBgAnimDefStop01, 37, 0x08F188DC, 0x08F6797C, 192, 52, 16, 16, 6, 5);
DEF(gBgAnimDefStop02, 38, 0x08F198DC, 0x08F67A3C, 192, 90, 16, 16, 8, 5);
DEF(gBgAnimDefSummon, 40, 0x08F1F8DC, 0x08F67E3C, 192, 81, 16, 16, 8, 3);
DEF(gBgAnimDefGroundImpact, 42, 0x08F068DC, 0x08F66BFC, 192, 72, 16, 16, 8, 3);
// The longest run of chunks, 44 to 49. A frame is 177 * 64 = 11328 bytes, so five chunks of 22656
// bytes hold two frames each and chunk 49 holds one: 5 * 2 + 1 = 11 frames.
DEF(gBgAnimDefBtlStart, 44, 0x08F208DC, 0x08F67EFC, 192, 177, 16, 11, 11, 4);
DEF(gBgAnimDefGuard, 50, 0x08F058DC, 0x08F66B3C, 192, 41, 16, 16, 6, 3);
DEF(gBgAnimDefCharaDefeat, 51, 0x08F218DC, 0x08F67FBC, 192, 69, 16, 16, 11, 5);
DEF(gBgAnimDefHumDefeat, 53, 0x08F228DC, 0x08F6807C, 192, 85, 16, 16, 10, 5);
DEF(gBgAnimDefGravity00, 55, 0x08F1A8DC, 0x08F67AFC, 192, 41, 16, 16, 9, 2);
DEF(gBgAnimDefGravity01, 56, 0x08F1B8DC, 0x08F67BBC, 192, 85, 16, 22, 10, 6);
DEF(gBgAnimDefPremireChance, 58, 0x08F238DC, 0x08F6813C, 192, 96, 12, 14, 9, 5);
DEF(gBgAnimDefGas, 60, 0x08F248DC, 0x08F681FC, 192, 73, 16, 16, 4, 5);
DEF(gBgAnimDefEnemySpawn, 61, 0x08F258DC, 0x08F682BC, 192, 46, 16, 16, 4, 2);
DEF(gBgAnimDefGrubwellKaihuku, 62, 0x08F268DC, 0x08F6837C, 192, 45, 16, 9, 3, 6);
DEF(gBgAnimDefPcShot, 63, 0x08F278DC, 0x08F6843C, 192, 48, 16, 16, 3, 8);
DEF(gBgAnimDefGlow, 64, 0x08F298DC, 0x08F6867C, 192, 122, 16, 16, 1, 65535);
DEF(gBgAnimDefBossDeath, 65, 0x08F288DC, 0x08F684FC, 192, 67, 16, 16, 8, 5);
DEF(gBgAnimDefFlapwingSplash, 67, 0x08F2A8DC, 0x08F6873C, 192, 77, 26, 16, 4, 4);
DEF(gBgAnimDefTriadLimit, 68, 0x08F2B8DC, 0x08F687FC, 192, 105, 16, 15, 1, 65535);
DEF(gBgAnimDefTriadLimitCharge, 69, 0x08F2C8DC, 0x08F688BC, 192, 122, 16, 22, 8, 4);
DEF(gBgAnimDefTriadLimitBlast, 71, 0x08F2D8DC, 0x08F6897C, 192, 113, 15, 15, 1, 65535);
DEF(gBgAnimDefRagnarokCharge, 72, 0x08F2E8DC, 0x08F68AFC, 192, 64, 10, 16, 3, 8);
DEF(gBgAnimDefRagnarokShot, 73, 0x08F2F8DC, 0x08F68BBC, 192, 95, 10, 16, 7, 3);
DEF(gBgAnimDefNethraBeam, 75, 0x08F308DC, 0x08F68C7C, 192, 122, 24, 8, 4, 8);
DEF(gBgAnimDefZqMajinBeam, 76, 0x08F338DC, 0x08F68EBC, 192, 82, 16, 27, 3, 8);
DEF(gBgAnimDefVeyradRush, 77, 0x08F318DC, 0x08F68D3C, 192, 74, 17, 16, 1, 65535);
DEF(gBgAnimDefVeyradWave, 78, 0x08F328DC, 0x08F68DFC, 192, 75, 16, 26, 3, 3);
DEF(gBgAnimDefStunImpact, 79, 0x08F348DC, 0x08F68F7C, 192, 74, 16, 18, 4, 5);
DEF(gBgAnimDefNethraThunder, 80, 0x08F358DC, 0x08F6903C, 192, 45, 16, 16, 4, 5);
DEF(gBgAnimDefWorldSelect, 81, 0x08F368DC, 0x08F690FC, 192, 64, 20, 7, 8, 6);
DEF(gBgAnimDefWorldStart, 82, 0x08F378DC, 0x08F691BC, 192, 155, 16, 16, 6, 4);
DEF(gBgAnimDefXmas, 84, 0x08F388DC, 0x08F6927C, 192, 64, 32, 32, 10, 8);
// Identical to gBgAnimDefXmas except for the frame duration, 2 instead of 8, so the same ten
// frames pass four times as fast.
DEF(gBgAnimDefCalderIceFall, 84, 0x08F388DC, 0x08F6927C, 192, 64, 32, 32, 10, 2);
DEF(gBgAnimDefLightPillar, 86, 0x08F398DC, 0x08F6933C, 192, 115, 16, 27, 1, 65535);
DEF(gBgAnimDefTornado, 87, 0x08F3A8DC, 0x08F693FC, 192, 79, 16, 23, 3, 6);
// Recolours of gBgAnimDefLimit and, on the next line, gBgAnimDefDashRing. They sit here in
// definition order, not chunk order, so chunk numbers do not rise steadily down this list.
DEF(gBgAnimDefLimitGreen, 8, 0x08F008DC, 0x08F6617C, 192, 42, 16, 16, 6, 3);
DEF(gBgAnimDefDashRingPurple, 9, 0x08F018DC, 0x08F6623C, 192, 74, 16, 16, 5, 3);
DEF(gBgAnimDefBrannochFireWall, 88, 0x08F3B8DC, 0x08F694BC, 192, 144, 20, 30, 4, 6);
DEF(gBgAnimDefTessalyGround, 90, 0x08F3C8DC, 0x08F6963C, 192, 74, 16, 16, 8, 6);
DEF(gBgAnimDefHanabira, 92, 0x08F3E8DC, 0x08F697BC, 192, 64, 32, 32, 1, 65535);
DEF(gBgAnimDefKama, 93, 0x08F3D8DC, 0x08F696FC, 192, 67, 16, 16, 1, 65535);
DEF(gBgAnimDefDragonFire, 94, 0x08F3F8DC, 0x08F6987C, 192, 96, 13, 24, 5, 6);
DEF(gBgAnimDefYsoldeBeam, 96, 0x08F408DC, 0x08F6993C, 192, 117, 8, 16, 6, 5);
DEF(gBgAnimDefAero, 98, 0x08F418DC, 0x08F699FC, 192, 81, 16, 22, 6, 6);
DEF(gBgAnimDefDorranHit, 99, 0x08F428DC, 0x08F69ABC, 192, 48, 16, 16, 4, 4);
DEF(gBgAnimDefDorranDarkModeFlash, 100, 0x08F438DC, 0x08F69B7C, 192, 74, 16, 21, 7, 5);
// Twelve frames over chunks 102 to 104, four in each. A full set of four is 4 * 108 * 64 = 27648
// bytes, the size of chunk 102; the other two are smaller because their last frame is cut short.
DEF(gBgAnimDefLstCtr, 102, 0x08F458DC, 0x08F69CFC, 192, 108, 16, 16, 12, 7);
DEF(gBgAnimDefGcsTransition, 105, 0x08F468DC, 0x08F69DBC, 192, 64, 16, 16, 8, 6);
DEF(gBgAnimDefDorranLimitFinish, 106, 0x08F448DC, 0x08F69C3C, 192, 64, 30, 30, 6, 7);
DEF(gBgAnimDefDorranDiveHit, 107, 0x08F478DC, 0x08F69E7C, 192, 64, 16, 16, 5, 5);
// This and the next two lines replay the Fire01, Blizzard01 and Thunder00 data with shorter
// durations. Here seven frames last 7 * 2 = 14 duration units instead of 7 * 4 = 28.
DEF(sBgAnimDefFireHit, 3, 0x08F0C8DC, 0x08F6707C, 192, 41, 16, 16, 7, 2);
DEF(sBgAnimDefBlizzardHit, 14, 0x08F108DC, 0x08F6737C, 192, 37, 16, 16, 5, 3);
DEF(sBgAnimDefThunderHit, 18, 0x08F138DC, 0x08F675BC, 192, 57, 16, 16, 8, 2);
DEF(sBgAnimDefRagnarokChargePurple, 72, 0x08F2E8DC, 0x08F68A3C, 192, 86, 10, 16, 6, 3);
// gBgAnimDefGlow with another palette; it is still one frame of 122 tiles that fills chunk 64.
DEF(sBgAnimDefDarkGlow, 64, 0x08F298DC, 0x08F685BC, 192, 122, 16, 16, 1, 65535);
DEF(sBgAnimDefGrummondGround, 90, 0x08F3C8DC, 0x08F6957C, 192, 74, 16, 16, 8, 4);
// Shares even the palette with gBgAnimDefTessalyGround and halves its frame duration from 6 to 3.
// gBgAnimDefGrummondGround's counterpart above, sBgAnimDefGrummondGround, has its own palette and
// a duration of 4.
DEF(sBgAnimDefDorranLimit, 90, 0x08F3C8DC, 0x08F6963C, 192, 74, 16, 16, 8, 3);
#undef DEF

// Lists the definitions in the order of the DEF lines. The last number repeats by hand the chunk
// argument of the matching DEF, so def->chunks should equal &sBgAnimationChunks[firstChunk];
// change both together. Too many rows fail to compile, but too few leave trailing entries with
// null name and def pointers, so BGFX_DEF_COUNT must be kept exact. Only addresses of definitions
// are stored, so the table does not depend on their being initialised first.
const BgFxDefEntry gBgFxDefTable[BGFX_DEF_COUNT] = {
    {"gBgAnimDefCure00", &gBgAnimDefCure00, 0},
    {"gBgAnimDefFire00", &gBgAnimDefFire00, 1},
    {"gBgAnimDefDorranFire00", &gBgAnimDefDorranFire00, 1},
    {"gBgAnimDefFlame", &gBgAnimDefFlame, 1},
    {"gBgAnimDefFire01", &gBgAnimDefFire01, 3},
    {"gBgAnimDefFire02", &gBgAnimDefFire02, 4},
    {"gBgAnimDefExplosion", &gBgAnimDefExplosion, 5},
    {"gBgAnimDefFlash", &gBgAnimDefFlash, 6},
    {"gBgAnimDefKeldanHit", &gBgAnimDefKeldanHit, 7},
    {"gBgAnimDefLimit", &gBgAnimDefLimit, 8},
    {"gBgAnimDefDashRing", &gBgAnimDefDashRing, 9},
    {"gBgAnimDefEnemyHit", &gBgAnimDefEnemyHit, 10},
    {"gBgAnimDefEnemyHitGreen", &gBgAnimDefEnemyHitGreen, 10},
    {"gBgAnimDefEnemyHitRed", &gBgAnimDefEnemyHitRed, 10},
    {"gBgAnimDefPotion", &gBgAnimDefPotion, 11},
    {"gBgAnimDefBlizzard00", &gBgAnimDefBlizzard00, 12},
    {"gBgAnimDefFrost", &gBgAnimDefFrost, 12},
    {"gBgAnimDefBlizzard01", &gBgAnimDefBlizzard01, 14},
    {"gBgAnimDefBlizzard02", &gBgAnimDefBlizzard02, 15},
    {"gBgAnimDefBlizzard03", &gBgAnimDefBlizzard03, 16},
    {"gBgAnimDefThunder00", &gBgAnimDefThunder00, 18},
    {"gBgAnimDefThunder01", &gBgAnimDefThunder01, 19},
    {"gBgAnimDefThunder02", &gBgAnimDefThunder02, 20},
    {"gBgAnimDefThunder03", &gBgAnimDefThunder03, 23},
    {"gBgAnimDefCharaDefeatEnd", &gBgAnimDefCharaDefeatEnd, 26},
    {"gBgAnimDefEnemyDeath", &gBgAnimDefEnemyDeath, 27},
    {"gBgAnimDefDarkDeath", &gBgAnimDefDarkDeath, 28},
    {"gBgAnimDefCure02", &gBgAnimDefCure02, 29},
    {"gBgAnimDefCure01", &gBgAnimDefCure01, 31},
    {"gBgAnimDefFire03", &gBgAnimDefFire03, 33},
    {"gBgAnimDefDorranFire03", &gBgAnimDefDorranFire03, 33},
    {"gBgAnimDefFriendHit", &gBgAnimDefFriendHit, 35},
    {"gBgAnimDefStop00", &gBgAnimDefStop00, 36},
    {"gBgAnimDefStop01", &gBgAnimDefStop01, 37},
    {"gBgAnimDefStop02", &gBgAnimDefStop02, 38},
    {"gBgAnimDefSummon", &gBgAnimDefSummon, 40},
    {"gBgAnimDefGroundImpact", &gBgAnimDefGroundImpact, 42},
    {"gBgAnimDefBtlStart", &gBgAnimDefBtlStart, 44},
    {"gBgAnimDefGuard", &gBgAnimDefGuard, 50},
    {"gBgAnimDefCharaDefeat", &gBgAnimDefCharaDefeat, 51},
    {"gBgAnimDefHumDefeat", &gBgAnimDefHumDefeat, 53},
    {"gBgAnimDefGravity00", &gBgAnimDefGravity00, 55},
    {"gBgAnimDefGravity01", &gBgAnimDefGravity01, 56},
    {"gBgAnimDefPremireChance", &gBgAnimDefPremireChance, 58},
    {"gBgAnimDefGas", &gBgAnimDefGas, 60},
    {"gBgAnimDefEnemySpawn", &gBgAnimDefEnemySpawn, 61},
    {"gBgAnimDefGrubwellKaihuku", &gBgAnimDefGrubwellKaihuku, 62},
    {"gBgAnimDefPcShot", &gBgAnimDefPcShot, 63},
    {"gBgAnimDefGlow", &gBgAnimDefGlow, 64},
    {"gBgAnimDefBossDeath", &gBgAnimDefBossDeath, 65},
    {"gBgAnimDefFlapwingSplash", &gBgAnimDefFlapwingSplash, 67},
    {"gBgAnimDefTriadLimit", &gBgAnimDefTriadLimit, 68},
    {"gBgAnimDefTriadLimitCharge", &gBgAnimDefTriadLimitCharge, 69},
    {"gBgAnimDefTriadLimitBlast", &gBgAnimDefTriadLimitBlast, 71},
    {"gBgAnimDefRagnarokCharge", &gBgAnimDefRagnarokCharge, 72},
    {"gBgAnimDefRagnarokShot", &gBgAnimDefRagnarokShot, 73},
    {"gBgAnimDefNethraBeam", &gBgAnimDefNethraBeam, 75},
    {"gBgAnimDefZqMajinBeam", &gBgAnimDefZqMajinBeam, 76},
    {"gBgAnimDefVeyradRush", &gBgAnimDefVeyradRush, 77},
    {"gBgAnimDefVeyradWave", &gBgAnimDefVeyradWave, 78},
    {"gBgAnimDefStunImpact", &gBgAnimDefStunImpact, 79},
    {"gBgAnimDefNethraThunder", &gBgAnimDefNethraThunder, 80},
    {"gBgAnimDefWorldSelect", &gBgAnimDefWorldSelect, 81},
    {"gBgAnimDefWorldStart", &gBgAnimDefWorldStart, 82},
    {"gBgAnimDefXmas", &gBgAnimDefXmas, 84},
    {"gBgAnimDefCalderIceFall", &gBgAnimDefCalderIceFall, 84},
    {"gBgAnimDefLightPillar", &gBgAnimDefLightPillar, 86},
    {"gBgAnimDefTornado", &gBgAnimDefTornado, 87},
    {"gBgAnimDefLimitGreen", &gBgAnimDefLimitGreen, 8},
    {"gBgAnimDefDashRingPurple", &gBgAnimDefDashRingPurple, 9},
    {"gBgAnimDefBrannochFireWall", &gBgAnimDefBrannochFireWall, 88},
    {"gBgAnimDefTessalyGround", &gBgAnimDefTessalyGround, 90},
    {"gBgAnimDefHanabira", &gBgAnimDefHanabira, 92},
    {"gBgAnimDefKama", &gBgAnimDefKama, 93},
    {"gBgAnimDefDragonFire", &gBgAnimDefDragonFire, 94},
    {"gBgAnimDefYsoldeBeam", &gBgAnimDefYsoldeBeam, 96},
    {"gBgAnimDefAero", &gBgAnimDefAero, 98},
    {"gBgAnimDefDorranHit", &gBgAnimDefDorranHit, 99},
    {"gBgAnimDefDorranDarkModeFlash", &gBgAnimDefDorranDarkModeFlash, 100},
    {"gBgAnimDefLstCtr", &gBgAnimDefLstCtr, 102},
    {"gBgAnimDefGcsTransition", &gBgAnimDefGcsTransition, 105},
    {"gBgAnimDefDorranLimitFinish", &gBgAnimDefDorranLimitFinish, 106},
    {"gBgAnimDefDorranDiveHit", &gBgAnimDefDorranDiveHit, 107},
    {"sBgAnimDefFireHit", &sBgAnimDefFireHit, 3},
    {"sBgAnimDefBlizzardHit", &sBgAnimDefBlizzardHit, 14},
    {"sBgAnimDefThunderHit", &sBgAnimDefThunderHit, 18},
    {"sBgAnimDefRagnarokChargePurple", &sBgAnimDefRagnarokChargePurple, 72},
    {"sBgAnimDefDarkGlow", &sBgAnimDefDarkGlow, 64},
    {"sBgAnimDefGrummondGround", &sBgAnimDefGrummondGround, 90},
    {"sBgAnimDefDorranLimit", &sBgAnimDefDorranLimit, 90},
};
