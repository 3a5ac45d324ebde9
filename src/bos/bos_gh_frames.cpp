// The dragon's poses and pose animations.
#include "asset_addresses.h"
#include "bos/bos_gh.h"

namespace {

// Holds the dragon's pose and animation data as constant tables. An animation is a list of pose
// numbers with durations, and each pose number indexes sGhFrameDefs, which gives the background
// picture, its scroll offset, two sprites and the hit object's offset. Row fills in what the poses
// share, and Def pairs a list with its length. Both tables are addressed by position, so inserting
// or reordering an entry changes what the later numbers mean.
constexpr u32 kEmptyBlock = AssetAddr(ASSET_DEFAULT_BG_MAP);
// Every pose takes its second sprite from this one tile block, so there the poses differ in frame
// record, x and z alone.
constexpr u32 kSprite1Src = 0x099E2280, kSprite1Size = 4768;

// Takes eighteen arguments against seventeen for the other overload, and the count alone picks
// between them. They are all plain integers, so two swapped values still compile.
constexpr GhFrameDef Row(s16 ox, s16 oy, u32 tiles, u16 size, u32 block3, u32 block4, s16 x0, s16 y0, s16 z0, u32 src0,
                         u32 size0, u32 frame0, s16 x1, s16 z1, u32 frame1, s16 px, s16 py, s16 pz) {
    // The first two background blocks are empty in every pose, the second sprite's y is fixed at
    // 56, and the reserved fourth position value is 0.
    return GhFrameDef{ox,
                      oy,
                      tiles,
                      size,
                      {kEmptyBlock, kEmptyBlock, block3, block4},
                      {{x0, y0, z0, src0, size0, frame0}, {x1, 56, z1, kSprite1Src, kSprite1Size, frame1}},
                      {{px, py, pz, 0}}};
}
// For poses with a single filled block: block3 becomes the empty block too. Poses 36 and 37 alone
// use the longer form.
constexpr GhFrameDef Row(s16 ox, s16 oy, u32 tiles, u16 size, u32 block4, s16 x0, s16 y0, s16 z0, u32 src0, u32 size0,
                         u32 frame0, s16 x1, s16 z1, u32 frame1, s16 px, s16 py, s16 pz) {
    return Row(ox, oy, tiles, size, kEmptyBlock, block4, x0, y0, z0, src0, size0, frame0, x1, z1, frame1, px, py, pz);
}

// Runs 1, 2, 3, 2, so a repeat returns to pose 1 without a jump; the durations add up to 66.
constexpr GhAnimFrame kIdle[] = {{1, 18}, {2, 12}, {3, 24}, {2, 12}};
// Same four durations as kIdle, but the hit object lies further out: x -131 to -145 against -100
// to -103.
constexpr GhAnimFrame kIdleNear[] = {{4, 18}, {5, 12}, {6, 24}, {5, 12}};
constexpr GhAnimFrame kFireBreathStart[] = {{7, 12}, {8, 30}, {9, 3}, {10, 6}};
// Separate from the lists before and after it, so this 30-unit pair can repeat without the wind-up
// (51) or the ending (12).
constexpr GhAnimFrame kFireBreath[] = {{11, 24}, {12, 6}};
constexpr GhAnimFrame kFireBreathEnd[] = {{13, 6}, {14, 6}};
// Two halves of 42 units each, poses 15 to 18 and 19 to 22, both returning to pose 1 for 6.
constexpr GhAnimFrame kQuakeDouble[] = {{15, 6}, {16, 3}, {17, 3}, {18, 24}, {1, 6},
                                        {19, 6}, {20, 3}, {21, 3}, {22, 24}, {1, 6}};
// Pose 26 is held longest, 30 of 69 units, with the hit object at z -168, the highest in the pose
// table (negative z is up).
constexpr GhAnimFrame kQuakeHeavy[] = {{23, 6}, {24, 6}, {25, 6}, {26, 30}, {27, 3}, {28, 6}, {29, 6}, {30, 6}};
// All three bites open with poses 39, 31 and 32 for 30 units, so the wind-up does not tell them
// apart. Here poses 33 and 34 then put the hit object at x -149 and -140.
constexpr GhAnimFrame kBiteNear[] = {{39, 3}, {31, 24}, {32, 3}, {33, 3}, {34, 24}, {40, 3}};
// Reaches further than the near bite: poses 36 and 37 put the hit object at x -190 and -181.
constexpr GhAnimFrame kBiteFar[] = {{39, 3}, {31, 24}, {32, 3}, {35, 3}, {36, 3}, {37, 24}, {34, 6}, {40, 6}};
// The near lunge (33, 34) comes first, then the far one (36, 37); the passage through 35 and 32
// between them lasts 18 of the 114 units.
constexpr GhAnimFrame kBiteDouble[] = {{39, 3},  {31, 24}, {32, 3},  {33, 3}, {34, 24}, {35, 6},
                                       {32, 12}, {36, 3},  {37, 24}, {34, 6}, {38, 6}};
// One pose held for 32767, the largest value a signed 16-bit counter such as GhAnim::timer can
// hold.
constexpr GhAnimFrame kDefeat[] = {{1, 32767}};

template <size_t N>
constexpr GhAnimDef Def(const GhAnimFrame (&f)[N]) {
    // N is deduced from the array, so the count follows the list when frames are added. The
    // definition keeps a pointer, which stays valid because the lists have static storage.
    return GhAnimDef{f, u16(N)};
}

}  // namespace

// The position is the animation id: 0 is kIdle, and 7, 8 and 9 are the bites BosGhBiteAnimFor
// returns. An extra entry fails to compile, but a missing one leaves a null list with count 0 at
// the end.
const GhAnimDef sGhAnimDefs[BOS_GH_ANIM_COUNT] = {
    Def(kIdle),       Def(kIdleNear), Def(kFireBreathStart), Def(kFireBreath), Def(kFireBreathEnd), Def(kQuakeDouble),
    Def(kQuakeHeavy), Def(kBiteNear), Def(kBiteFar),         Def(kBiteDouble), Def(kDefeat),
};

// Indexed by GhAnimFrame::gfxIndex. A first-sprite size must stay within BOS_GH_SPRITE_SLOT_BYTES;
// the largest here, 2432 in poses such as 6 and 12, fills it exactly. Some rows are equal, such as
// 13 and 29 or 14 and 30, so a change to one does not reach the other. Pose 0 starts at the same
// tiles as pose 1 but takes 16864 bytes instead of 4480.
const GhFrameDef sGhFrameDefs[BOS_GH_FRAME_DEF_COUNT] = {
    Row(32, 0, 0x099C2900, 16864, 0x09A744A0, 0, 112, -112, 0x099E3520, 1952, 0x099B5D88, 0, -18, 0x099B5C8A, -100, 0,
        -45),
    Row(32, 0, 0x099C2900, 4480, 0x09A744A0, 0, 112, -112, 0x099E3520, 1952, 0x099B5D88, 0, -18, 0x099B5C8A, -100, 0,
        -45),
    Row(32, 0, 0x099C6AE0, 3872, 0x09A74CA0, 0, 112, -112, 0x099E3CC0, 2176, 0x099B5DD8, 0, -18, 0x099B5CB8, -101, 0,
        -34),
    Row(32, 0, 0x099C7A00, 4064, 0x09A754A0, 0, 112, -112, 0x099E4540, 2048, 0x099B5E24, 0, -18, 0x099B5C56, -103, 0,
        -28),
    Row(0, -15, 0x099D0DC0, 4448, 0x09A79CA0, -8, 112, -112, 0x099ECD20, 2368, 0x099B6384, 0, -18, 0x099B5C56, -131, 0,
        -108),
    Row(3, -12, 0x099D1F20, 4448, 0x09A7A4A0, 0, 112, -112, 0x099ED660, 2400, 0x099B63EC, 0, -18, 0x099B5CB8, -142, 0,
        -105),
    Row(4, -7, 0x099D3080, 4480, 0x09A7ACA0, 0, 112, -113, 0x099EDFC0, 2432, 0x099B6448, 0, -18, 0x099B5C8A, -145, 0,
        -94),
    Row(43, -32, 0x099C89E0, 3712, 0x09A75CA0, 0, 112, -112, 0x099E4D40, 2368, 0x099B5E7C, 11, -32, 0x099B5C1C, -67, 0,
        -126),
    Row(43, -8, 0x099C9860, 3712, 0x09A764A0, 0, 112, -112, 0x099E5680, 1952, 0x099B5ECC, 24, -30, 0x099B5CF2, -46, 0,
        -154),
    Row(31, 0, 0x099CA6E0, 4160, 0x09A76CA0, 0, 112, -112, 0x099E5E20, 2112, 0x099B5F30, 2, -14, 0x099B5D42, -105, 0,
        -135),
    Row(29, -5, 0x099CB720, 4480, 0x09A774A0, 0, 112, -112, 0x099E6660, 2080, 0x099B5F88, 0, -18, 0x099B5C8A, -123, 0,
        -42),
    Row(25, -9, 0x099CC8A0, 4480, 0x09A77CA0, 0, 112, -111, 0x099E6E80, 2368, 0x099B5FE0, 0, -18, 0x099B5C56, -123, 0,
        -30),
    Row(22, -17, 0x099CDA20, 4448, 0x09A784A0, -1, 112, -112, 0x099E77C0, 2432, 0x099B6054, 0, -18, 0x099B5C56, -129, 0,
        -36),
    Row(36, -18, 0x099CEB80, 4384, 0x09A78CA0, 0, 112, -112, 0x099E8140, 2208, 0x099B60B8, 0, -18, 0x099B5C56, -115, 0,
        -31),
    Row(35, -3, 0x099CFCA0, 4384, 0x09A794A0, 0, 112, -112, 0x099E89E0, 2016, 0x099B6114, 0, -18, 0x099B5C56, -98, 0,
        -49),
    Row(35, -6, 0x099D0DC0, 4448, 0x09A79CA0, 0, 112, -112, 0x099E91C0, 2336, 0x099B6164, 20, -49, 0x099B5CF2, -94, 0,
        -100),
    Row(45, -1, 0x099D1F20, 4448, 0x09A7A4A0, 0, 112, -112, 0x099E9AE0, 1920, 0x099B619C, 19, -19, 0x099B5D14, -104, 0,
        -94),
    Row(48, 6, 0x099D3080, 4480, 0x09A7ACA0, 0, 112, -112, 0x099EA260, 1632, 0x099B61F4, 17, -13, 0x099B5D42, -105, 0,
        -79),
    Row(56, 11, 0x099D4200, 4448, 0x09A7B4A0, 0, 112, -112, 0x099EA8C0, 1408, 0x099B6234, 23, -8, 0x099B5C56, -103, 0,
        -57),
    Row(35, -3, 0x099D5360, 4448, 0x09A7BCA0, 0, 112, -102, 0x099EAE40, 2176, 0x099B6268, 0, -18, 0x099B5C56, -98, 0,
        -78),
    Row(36, -1, 0x099D64C0, 4480, 0x09A7C4A0, 0, 112, -110, 0x099EB6C0, 1920, 0x099B62AC, 0, -18, 0x099B5CB8, -102, 0,
        -59),
    Row(38, 0, 0x099D7640, 4480, 0x09A7CCA0, 0, 112, -119, 0x099EBE40, 1824, 0x099B62EC, 0, -18, 0x099B5CB8, -102, 0,
        -52),
    Row(37, 0, 0x099D87C0, 4448, 0x09A7D4A0, 0, 112, -115, 0x099EC560, 1984, 0x099B6338, 0, -18, 0x099B5C8A, -100, 0,
        -50),
    Row(5, 5, 0x099C7A00, 4064, 0x09A754A0, -1, 112, -112, 0x099F0560, 2336, 0x099B65E0, 0, -18, 0x099B5C56, -128, 0,
        -22),
    Row(41, -32, 0x099DBB60, 4480, 0x09A7ECA0, 0, 112, -112, 0x099E4D40, 2368, 0x099B5E7C, 13, -33, 0x099B5C1C, -108, 0,
        -88),
    Row(46, -37, 0x099C89E0, 3712, 0x09A75CA0, 11, 112, -123, 0x099EAE40, 2176, 0x099B6268, 29, -70, 0x099B5CF2, -62, 0,
        -126),
    Row(60, -45, 0x099D9920, 4320, 0x09A7DCA0, 21, 112, -144, 0x099EB6C0, 1920, 0x099B62AC, 40, -60, 0x099B5D14, -3, 0,
        -168),
    Row(36, -9, 0x099CA6E0, 4160, 0x09A76CA0, 0, 112, -119, 0x099EBE40, 1824, 0x099B62EC, 17, -13, 0x099B5D42, -103, 0,
        -142),
    Row(1, -6, 0x099D4200, 4448, 0x09A7B4A0, 0, 112, -113, 0x099EDFC0, 2432, 0x099B6448, 0, -18, 0x099B5C56, -158, 0,
        -75),
    Row(36, -18, 0x099CEB80, 4384, 0x09A78CA0, 0, 112, -112, 0x099E8140, 2208, 0x099B60B8, 0, -18, 0x099B5C56, -115, 0,
        -31),
    Row(35, -3, 0x099CFCA0, 4384, 0x09A794A0, 0, 112, -112, 0x099E89E0, 2016, 0x099B6114, 0, -18, 0x099B5C56, -98, 0,
        -49),
    Row(0, -11, 0x099D9920, 4320, 0x09A7DCA0, -8, 112, -112, 0x099ECD20, 2368, 0x099B6384, 0, -18, 0x099B5C56, -62, 0,
        -136),
    Row(0, -6, 0x099DAA00, 4448, 0x09A7E4A0, 0, 112, -112, 0x099ED660, 2400, 0x099B63EC, 0, -18, 0x099B5C56, -98, 0,
        -135),
    Row(0, -1, 0x099DBB60, 4480, 0x09A7ECA0, 0, 112, -113, 0x099EDFC0, 2432, 0x099B6448, 0, -18, 0x099B5C56, -149, -20,
        -38),
    Row(0, -1, 0x099DCCE0, 4256, 0x09A7F4A0, 0, 112, -112, 0x099EE940, 2432, 0x099B64BC, 0, -18, 0x099B5C56, -140, 17,
        -24),
    Row(0, -4, 0x099DDD80, 4480, 0x09A7FCA0, 0, 112, -112, 0x099EF2C0, 2400, 0x099B6514, 0, -18, 0x099B5C56, -171, 0,
        -78),
    Row(0, 14, 0x099DEF00, 4480, 0x09A80CA0, 0x09A804A0, 0, 112, -112, 0x099EFC20, 2368, 0x099B6584, 0, -18, 0x099B5C56,
        -190, -20, -33),
    Row(3, 12, 0x099E0080, 4480, 0x09A81CA0, 0x09A814A0, 0, 112, -112, 0x099F0560, 2336, 0x099B65E0, 0, -18, 0x099B5C56,
        -181, 17, -25),
    Row(31, 2, 0x099E1200, 4224, 0x09A824A0, 0, 112, -112, 0x099F0E80, 1920, 0x099B6644, 0, -18, 0x099B5C8A, -86, 0,
        -26),
    Row(32, -6, 0x099C89E0, 3712, 0x09A75CA0, 0, 112, -112, 0x099E3520, 1952, 0x099B5D88, 0, -18, 0x099B5C56, -79, 0,
        -98),
    Row(32, 4, 0x099CEB80, 4384, 0x09A78CA0, 0, 112, -112, 0x099F0E80, 1920, 0x099B6644, 0, -18, 0x099B5C56, -119, 19,
        -27),
};
