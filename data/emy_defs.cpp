// The ordinary enemy kinds' definitions and tile needs.
#include "emy_defs.h"

// Indexed by kind id, not by position in gEmyDefs. Kind 26 (sEmy39Def) needs the most tiles of the
// first 32, 110, and kind 7 the fewest, 24. The two 80s in the second row are kinds 46 and 47, the
// Trump kinds.
const u16 gEnemyTileCounts[ENEMY_KIND_COUNT] = {
    32, 32, 32, 32, 32, 34, 28, 24, 32, 44, 50, 44, 52, 46, 72, 80, 88, 74, 76, 43, 86, 86, 88, 72, 74, 106, 110, 89, 100, 50, 50, 33,  // 0-31
    128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 128, 80, 80, 128, 128, 128, 128, 128, 128,  // 32-53
};

// palette, common animations, speed, moveInterval, turnInterval, hitStunFrames,
// attackOffset, attackRangeX, attackRangeY, cardInterval, def flags,
// kind {id, maxHp, height, radius, centerHeight, spare, kind flags}
constexpr EmyDef sEmy00Def = {0x08F65CFC, sEmy00CommonAnimDefs, 384, 130, 10, 20, 64, 32, 16, 10, 3,
    {0, 12, 32, 12, 16, 100, 0}};
constexpr EmyDef sEmy01Def = {0x08F65D5C, sEmy01CommonAnimDefs, 384, 130, 20, 20, 64, 32, 32, 10, 0,
    {1, 33, 24, 12, 4, 100, 8}};
constexpr EmyDef sEmy02Def = {0x08F65D7C, sEmy02CommonAnimDefs, 460, 130, 20, 20, 64, 32, 32, 10, 0,
    {2, 34, 24, 12, 4, 100, 8}};
constexpr EmyDef sEmy03Def = {0x08F65D9C, sEmy03CommonAnimDefs, 512, 130, 20, 20, 64, 32, 32, 10, 0,
    {3, 36, 24, 12, 4, 100, 8}};
constexpr EmyDef sEmy04Def = {0x08F65DBC, sEmy04CommonAnimDefs, 332, 130, 20, 20, 0, 0, 0, 200, 0,
    {4, 27, 24, 12, 4, 100, 8}};
// From here the id no longer follows the name: sEmy06Def is kind 5.
constexpr EmyDef sEmy06Def = {0x08F65E7C, sEmy06CommonAnimDefs, 230, 130, 20, 20, 70, 32, 48, 10, 0,
    {5, 42, 32, 8, 16, 100, 0}};
// Speed, attack offset and both attack ranges are 0, while cardInterval is 1.
constexpr EmyDef sEmy07Def = {0x08F65DFC, sEmy07CommonAnimDefs, 0, 130, 20, 20, 0, 0, 0, 1, 0,
    {6, 40, 32, 12, 16, 100, 0}};
constexpr EmyDef sEmy08Def = {0x08F65E3C, sEmy08CommonAnimDefs, 179, 130, 20, 20, 24, 24, 16, 5, 0,
    {7, 999, 32, 12, 16, 100, 0}};
// Id 8 is skipped, so from here to sEmy44Def the id is one more than the position in gEmyDefs.
constexpr EmyDef sEmy14Def = {0x08F65D3C, sEmy14CommonAnimDefs, 307, 130, 10, 20, 64, 32, 16, 10, 0,
    {9, 32, 35, 12, 16, 100, 0}};
// At rest it turns on 1 draw in 2 but moves on only 1 in 200.
constexpr EmyDef sEmy15Def = {0x08F65E9C, sEmy15CommonAnimDefs, 192, 200, 2, 20, 64, 32, 32, 10, 0,
    {10, 41, 35, 12, 16, 100, 0}};
constexpr EmyDef sEmy16Def = {0x08F65F1C, sEmy16CommonAnimDefs, 307, 130, 20, 20, 99, 32, 32, 10, 0,
    {11, 29, 16, 8, 16, 100, 0}};
constexpr EmyDef sEmy18Def = {0x08F6607C, sEmy18CommonAnimDefs, 768, 150, 4, 20, 40, 24, 16, 10, 0,
    {12, 45, 40, 8, 16, 100, 0}};
constexpr EmyDef sEmy19Def = {0x08F65EBC, sEmy19CommonAnimDefs, 256, 130, 20, 20, 80, 80, 32, 10, 0,
    {13, 53, 32, 13, 16, 100, 0}};
constexpr EmyDef sEmy21Def = {0x08F65DDC, sEmy21CommonAnimDefs, 396, 130, 20, 20, 80, 80, 16, 5, 0,
    {14, 40, 32, 16, 16, 100, 0}};
constexpr EmyDef sEmy22Def = {0x08F65F3C, sEmy22CommonAnimDefs, 192, 130, 20, 20, 64, 32, 32, 5, 0,
    {15, 61, 40, 12, 24, 15, 8}};
constexpr EmyDef sEmy23Def = {0x08F65EDC, sEmy23CommonAnimDefs, 192, 30, 2, 20, 64, 40, 32, 25, 0,
    {16, 66, 36, 10, 16, 100, 0}};
constexpr EmyDef sEmy25Def = {0x08F6603C, sEmy25CommonAnimDefs, 253, 130, 20, 20, 24, 16, 16, 3, 0,
    {17, 79, 40, 12, 32, 100, 0}};
constexpr EmyDef sEmy26Def = {0x08F65F5C, sEmy26CommonAnimDefs, 192, 130, 20, 20, 64, 32, 32, 10, 0,
    {18, 89, 36, 20, 16, 100, 4}};
constexpr EmyDef sEmy27Def = {0x08F65F7C, sEmy27CommonAnimDefs, 192, 130, 20, 20, 64, 32, 64, 10, 0,
    {19, 125, 32, 12, 16, 100, 0}};
constexpr EmyDef sEmy28Def = {0x08F65F9C, sEmy28CommonAnimDefs, 1024, 150, 4, 20, 40, 24, 16, 25, 0,
    {20, 45, 48, 8, 16, 100, 4}};
constexpr EmyDef sEmy29Def = {0x08F65FBC, sEmy29CommonAnimDefs, 192, 300, 20, 20, 64, 64, 32, 30, 0,
    {21, 80, 56, 22, 32, 100, 4}};
constexpr EmyDef sEmy30Def = {0x08F6601C, sEmy30CommonAnimDefs, 1024, 150, 4, 20, 60, 32, 32, 30, 0,
    {22, 45, 34, 30, 16, 100, 4}};
constexpr EmyDef sEmy31Def = {0x08F65E5C, sEmy31CommonAnimDefs, 256, 100, 10, 20, 64, 32, 32, 10, 0,
    {23, 95, 32, 12, 24, 100, 0}};
// Only this definition and sEmy00Def set the def flags, both to 3.
constexpr EmyDef sEmy37Def = {0x08F65FDC, sEmy37CommonAnimDefs, 409, 130, 20, 20, 64, 32, 32, 10, 3,
    {24, 110, 38, 12, 20, 100, 0}};
constexpr EmyDef sEmy38Def = {0x08F65D1C, sEmy38CommonAnimDefs, 76, 130, 80, 22, 64, 32, 32, 10, 0,
    {25, 112, 56, 25, 32, 100, 4}};
constexpr EmyDef sEmy39Def = {0x08F65FFC, sEmy39CommonAnimDefs, 102, 130, 100, 22, 64, 32, 32, 10, 0,
    {26, 134, 56, 25, 32, 100, 4}};
// The longest moveInterval, 400: on average one move in 400 draws.
constexpr EmyDef sEmy41Def = {0x08F65EFC, sEmy41CommonAnimDefs, 192, 400, 50, 20, 64, 32, 32, 10, 0,
    {27, 108, 56, 32, 20, 100, 4}};
constexpr EmyDef sEmy44Def = {0x08F6605C, sEmy44CommonAnimDefs, 192, 130, 90, 20, 60, 60, 16, 10, 0,
    {28, 260, 48, 25, 32, 100, 4}};
// Shares id 28 and 260 HP with sEmy44Def, so a lookup by id, such as the tile count of 100, cannot
// tell the two apart. Only the position in gEmyDefs does, 27 against 28.
constexpr EmyDef sEmyTestDef = {0x08F6A29C, sEmyTestCommonAnimDefs, 0, 130, 20, 60, 64, 32, 32, 10, 0,
    {28, 260, 16, 8, 16, 100, 0}};
constexpr EmyDef sEmy81Def = {0x08F6609C, sEmy81CommonAnimDefs, 128, 130, 20, 15, 64, 32, 32, 10, 0,
    {29, 66, 27, 13, 16, 100, 0}};
// The shortest moveInterval, 3, so a resting one moves on about every third draw.
constexpr EmyDef sEmy82Def = {0x08F660BC, sEmy82CommonAnimDefs, 204, 3, 20, 20, 48, 32, 32, 1, 0,
    {30, 66, 32, 10, 16, 100, 0}};
constexpr EmyDef sEmy83Def = {0x08F660DC, sEmy83CommonAnimDefs, 192, 130, 20, 20, 50, 50, 50, 10, 0,
    {31, 66, 35, 12, 24, 100, 0}};
// Ids jump from 31 to 46 here.
constexpr EmyDef sEmyTrumpSDef = {0x0954ABA4, sEmyTrumpSCommonAnimDefs, 307, 130, 20, 20, 64, 32, 32, 10, 0,
    {46, 200, 40, 16, 16, 100, 0}};
constexpr EmyDef sEmyTrumpHDef = {0x0954AB84, sEmyTrumpHCommonAnimDefs, 409, 130, 20, 20, 90, 32, 32, 10, 0,
    {47, 200, 40, 16, 16, 100, 0}};

// Position is not the kind id. They agree at 0-7 and 28-31, but sEmy14Def is at 8 with id 9, and
// the Trump kinds are at 32 and 33 with ids 46 and 47. Reordering changes what an index selects.
const EmyDef* const gEmyDefs[EMY_DEF_COUNT] = {
    &sEmy00Def, &sEmy01Def, &sEmy02Def, &sEmy03Def, &sEmy04Def, &sEmy06Def, &sEmy07Def, &sEmy08Def, &sEmy14Def, &sEmy15Def, &sEmy16Def, &sEmy18Def, &sEmy19Def, &sEmy21Def, &sEmy22Def, &sEmy23Def, &sEmy25Def, &sEmy26Def, &sEmy27Def, &sEmy28Def, &sEmy29Def, &sEmy30Def, &sEmy31Def, &sEmy37Def, &sEmy38Def, &sEmy39Def, &sEmy41Def, &sEmy44Def, &sEmyTestDef, &sEmy81Def, &sEmy82Def, &sEmy83Def, &sEmyTrumpSDef, &sEmyTrumpHDef};

// A resting enemy draws 1 in moveInterval and 1 in turnInterval: neither may be 0.
static constexpr bool EmyIntervalsValid() {
    // Written out again because gEmyDefs is not constexpr and its elements cannot be read at
    // compile time. A definition added there must be added here too, or it goes unchecked.
    constexpr const EmyDef* defs[] = {&sEmy00Def, &sEmy01Def, &sEmy02Def, &sEmy03Def, &sEmy04Def, &sEmy06Def, &sEmy07Def, &sEmy08Def, &sEmy14Def, &sEmy15Def, &sEmy16Def, &sEmy18Def, &sEmy19Def, &sEmy21Def, &sEmy22Def, &sEmy23Def, &sEmy25Def, &sEmy26Def, &sEmy27Def, &sEmy28Def, &sEmy29Def, &sEmy30Def, &sEmy31Def, &sEmy37Def, &sEmy38Def, &sEmy39Def, &sEmy41Def, &sEmy44Def, &sEmyTestDef, &sEmy81Def, &sEmy82Def, &sEmy83Def, &sEmyTrumpSDef, &sEmyTrumpHDef};
    // The id test keeps kind.id inside gEnemyTileCounts, which has ENEMY_KIND_COUNT entries.
    for (const EmyDef* d : defs)
        if (d->moveInterval == 0 || d->turnInterval == 0 || d->kind.id >= ENEMY_KIND_COUNT) return false;
    return true;
}
// An id out of range stops the build here as well, though the message speaks of intervals.
static_assert(EmyIntervalsValid(), "every enemy definition has non-zero intervals");
