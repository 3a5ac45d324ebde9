// The humanoid opponents' records.
//
// PLACEHOLDER DATA: the opponents' own art, sizes and speeds are content the
// program does not carry here. The two tutorial opponents draw with the
// enemies' placeholder animation set; the rival, fire, darkness, swordsman and
// arena villain opponents have tables of their own roles over placeholder
// cartridge rows. Each row has a placeholder palette of its own, after the
// monster bosses' rows. The kinds keep the stated rule: humanoids 41-45 and
// 48-53 in task order. The two tutorial opponents carry their stated records.
// Hit points come from the kinds' statistics (InitEnemyBtlObj: floor-scaled
// for 41-44, fixed by battle id for 45 and 48-53).
#include "asset_addresses.h"
#include "bos_defs.h"

namespace {
// The shared placeholder set's addresses are held as integers because a constexpr value may not
// contain an integer-to-pointer reinterpret_cast. The casts to typed pointers happen where
// BOS_ANIM fills an entry.
constexpr uintptr_t kGfx = AssetAddr(ASSET_EMY_ANIM_GFX);
constexpr uintptr_t kAnims = AssetAddr(ASSET_EMY_ANIM_TABLE);
constexpr uintptr_t kTiles = AssetAddr(ASSET_EMY_ANIM_TILES);
}  // namespace

// Entry fields go in the order frame graphics, animation table, tiles, id. The casts to pointers
// are unchecked, so swapping two addresses here would still compile and give the entry the wrong
// tables. The id is cut to u8, so a value of 256 would silently become 0.
#define BOS_ANIM(id)                                                                                \
    {reinterpret_cast<const AnimGfxEntry*>(kGfx), reinterpret_cast<const AnimTableEntry*>(kAnims), \
     reinterpret_cast<const void*>(kTiles), u8(id)}

// The enemies' placeholder set: 0 idle, 1 hurt, 2 move, 3 swing.
const AnimDef gHumArdwynAnimDefs[5] = {BOS_ANIM(0), BOS_ANIM(3), BOS_ANIM(2), BOS_ANIM(3), BOS_ANIM(1)};
// The position is the role and the id is the animation it borrows, and here the two differ: react
// is entry 1 but plays animation 3, the swing, since id 1 would be the hurt pose. The blade
// opponent's table works the same way, with its hurt role at entry 4 playing id 1. This opponent's
// record has no states of its own, so its count of 0 and its null name table belong together.
const AnimDef gHumRobeAnimDefs[2] = {BOS_ANIM(0), BOS_ANIM(3)};

// The rival's set: one entry per role, in the order of HumDorranAnim.
#define DORRAN_ANIM(id) OWN_ANIM(ASSET_HUM_DORRAN_ANIMS, ASSET_HUM_DORRAN_ANIM_GFX, ASSET_HUM_DORRAN_ANIM_TILES, id)
// Entry n carries id n, so a HumDorranAnim value selects the animation with the same number:
// DORRAN_ANIM_DIVE is 11 and finds DORRAN_ANIM(11). A new role needs its enum value and its entry
// at the same position. An entry too many fails to compile, but a missing one is zero-filled
// without an error, leaving null tables and id 0.
const AnimDef gHumDorranAnimDefs[HUM_DORRAN_ANIM_COUNT] = {
    DORRAN_ANIM(0),  DORRAN_ANIM(1),  DORRAN_ANIM(2),  DORRAN_ANIM(3),  DORRAN_ANIM(4),  DORRAN_ANIM(5),
    DORRAN_ANIM(6),  DORRAN_ANIM(7),  DORRAN_ANIM(8),  DORRAN_ANIM(9),  DORRAN_ANIM(10), DORRAN_ANIM(11),
    DORRAN_ANIM(12), DORRAN_ANIM(13), DORRAN_ANIM(14), DORRAN_ANIM(15), DORRAN_ANIM(16), DORRAN_ANIM(17),
    DORRAN_ANIM(18), DORRAN_ANIM(19), DORRAN_ANIM(20),
};

// OWN_ANIM takes the animation table first and the graphics second, though the entry it builds
// stores graphics first. Keep this argument order when copying the line for another opponent. The
// three asset names become template arguments, so they must be compile-time constants.
#define BRANNOCH_ANIM(id) OWN_ANIM(ASSET_HUM_BRANNOCH_ANIMS, ASSET_HUM_BRANNOCH_ANIM_GFX, ASSET_HUM_BRANNOCH_ANIM_TILES, id)
// The weapons have three cartridge tables of their own, so weapon id 0 and body id 0 are different
// animations.
#define BRANNOCH_WEAPON(id) \
    OWN_ANIM(ASSET_HUM_BRANNOCH_WEAPON_ANIMS, ASSET_HUM_BRANNOCH_WEAPON_GFX, ASSET_HUM_BRANNOCH_WEAPON_TILES, id)
const AnimDef gHumBrannochAnimDefs[HUM_BRANNOCH_ANIM_COUNT] = {
    BRANNOCH_ANIM(0), BRANNOCH_ANIM(1), BRANNOCH_ANIM(2),  BRANNOCH_ANIM(3),  BRANNOCH_ANIM(4),
    BRANNOCH_ANIM(5), BRANNOCH_ANIM(6), BRANNOCH_ANIM(7),  BRANNOCH_ANIM(8),  BRANNOCH_ANIM(9),
    BRANNOCH_ANIM(10), BRANNOCH_ANIM(11), BRANNOCH_ANIM(12), BRANNOCH_ANIM(13),
};
// No enum names these roles. The size comes from HUM_BRANNOCH_WEAPON_ANIM_COUNT, which has to be
// changed by hand together with this list.
const AnimDef gHumBrannochWeaponAnimDefs[HUM_BRANNOCH_WEAPON_ANIM_COUNT] = {
    BRANNOCH_WEAPON(0), BRANNOCH_WEAPON(1), BRANNOCH_WEAPON(2), BRANNOCH_WEAPON(3), BRANNOCH_WEAPON(4),
    BRANNOCH_WEAPON(5), BRANNOCH_WEAPON(6), BRANNOCH_WEAPON(7), BRANNOCH_WEAPON(8), BRANNOCH_WEAPON(9),
};

#define VEYRAD_ANIM(id) OWN_ANIM(ASSET_HUM_VEYRAD_ANIMS, ASSET_HUM_VEYRAD_ANIM_GFX, ASSET_HUM_VEYRAD_ANIM_TILES, id)
#define VEYRAD_BACK(id) OWN_ANIM(ASSET_HUM_VEYRAD_BACK_ANIMS, ASSET_HUM_VEYRAD_BACK_GFX, ASSET_HUM_VEYRAD_BACK_TILES, id)
// This set has no walk role, so hurt is entry 1 here, where the rival's table has it at 2. Role
// numbers do not carry over from one opponent to another.
const AnimDef gHumVeyradAnimDefs[HUM_VEYRAD_ANIM_COUNT] = {
    VEYRAD_ANIM(0), VEYRAD_ANIM(1), VEYRAD_ANIM(2), VEYRAD_ANIM(3), VEYRAD_ANIM(4), VEYRAD_ANIM(5), VEYRAD_ANIM(6),
};
// The guardian's roles are numbered apart from the body's, even where the names match: summon is 3
// here and 2 in the body table, wave is 6 here and 3 there. Index this table with
// HumVeyradBackAnim values. Erupt (4) also comes before ascend (5), the reverse of their order in
// the state names.
const AnimDef gHumVeyradBackAnimDefs[HUM_VEYRAD_BACK_ANIM_COUNT] = {
    VEYRAD_BACK(0), VEYRAD_BACK(1), VEYRAD_BACK(2), VEYRAD_BACK(3), VEYRAD_BACK(4),
    VEYRAD_BACK(5), VEYRAD_BACK(6), VEYRAD_BACK(7), VEYRAD_BACK(8), VEYRAD_BACK(9),
};

#define RAVIK_ANIM(id) OWN_ANIM(ASSET_HUM_RAVIK_ANIMS, ASSET_HUM_RAVIK_ANIM_GFX, ASSET_HUM_RAVIK_ANIM_TILES, id)
// Twenty entries, ids 0 to 19, matching HumRavikAnim. The hundred-cut and cross-slash states have
// no roles of the same name; the enum has flight, strike, opener and finisher roles instead.
const AnimDef gHumRavikAnimDefs[HUM_RAVIK_ANIM_COUNT] = {
    RAVIK_ANIM(0),  RAVIK_ANIM(1),  RAVIK_ANIM(2),  RAVIK_ANIM(3),  RAVIK_ANIM(4),  RAVIK_ANIM(5),  RAVIK_ANIM(6),
    RAVIK_ANIM(7),  RAVIK_ANIM(8),  RAVIK_ANIM(9),  RAVIK_ANIM(10), RAVIK_ANIM(11), RAVIK_ANIM(12), RAVIK_ANIM(13),
    RAVIK_ANIM(14), RAVIK_ANIM(15), RAVIK_ANIM(16), RAVIK_ANIM(17), RAVIK_ANIM(18), RAVIK_ANIM(19),
};
// Names of this opponent's own states, in state order. The tables below that begin with OWN_19
// show the numbering: index 0 is state 19, so on that count DIVE, at index 4, is state 23. The
// array reaches gHumDefs as a bare pointer without its length, so the 16 written in that record
// must be changed whenever a name is added or removed.
static const char* const kRavikStates[] = {
    "SLASH_LONG", "SLASH_SHORT", "AIR_FOLLOW", "AIR_HANG", "DIVE", "LANDING_SLASH", "JUMP_CROUCH", "JUMP_AIR",
    "JUMP_LAND", "HUNDREDCUT_RISE", "HUNDREDCUT_FLY", "HUNDREDCUT_STRIKE", "CROSS_SLASH_START", "CROSS_SLASH",
    "LEAP_RISE", "LEAP_FLY",
};

#define MORVATH_ANIM(id) OWN_ANIM(ASSET_HUM_MORVATH_ANIMS, ASSET_HUM_MORVATH_ANIM_GFX, ASSET_HUM_MORVATH_ANIM_TILES, id)
// These effect layers draw from the SUB assets, separate from both the body's and the flame
// columns' tables.
#define MORVATH_FX(id) OWN_ANIM(ASSET_HUM_MORVATH_SUB_ANIMS, ASSET_HUM_MORVATH_SUB_GFX, ASSET_HUM_MORVATH_SUB_TILES, id)
#define MORVATH_FLAME(id) \
    OWN_ANIM(ASSET_HUM_MORVATH_FLAME_ANIMS, ASSET_HUM_MORVATH_FLAME_GFX, ASSET_HUM_MORVATH_FLAME_TILES, id)
const AnimDef gHumMorvathAnimDefs[HUM_MORVATH_ANIM_COUNT] = {
    MORVATH_ANIM(0), MORVATH_ANIM(1), MORVATH_ANIM(2), MORVATH_ANIM(3), MORVATH_ANIM(4),
    MORVATH_ANIM(5), MORVATH_ANIM(6), MORVATH_ANIM(7), MORVATH_ANIM(8), MORVATH_ANIM(9),
};
// The same move has different numbers in the body and effect tables: enrage is 6 in HumMorvathAnim
// but 0 in HumMorvathEffectAnim, and the shot is 3 against 4. Passing a body role here would pick
// another effect or, from 5 up, run past the end.
const AnimDef gHumMorvathEffectAnimDefs[HUM_MORVATH_EFFECT_ANIM_COUNT] = {
    MORVATH_FX(0), MORVATH_FX(1), MORVATH_FX(2), MORVATH_FX(3), MORVATH_FX(4),
};
const AnimDef gHumMorvathFlameAnimDefs[HUM_MORVATH_FLAME_ANIM_COUNT] = {MORVATH_FLAME(0), MORVATH_FLAME(1), MORVATH_FLAME(2)};
// Eight names, matching the 8 in the record. That record also differs in its palette, which comes
// from an asset of its own instead of HumPaletteAddr; the opponent's row in the shared palette
// block is still counted, so later rows keep their positions.
static const char* const kMorvathStates[] = {
    "ENRAGE", "FLAMERISE_SHOT", "NAIL_OF_FLAME", "FLAMEPEAK_BALL_START", "FLAMEPEAK_BALL", "FLAME_SPREAD_START",
    "FLAME_SPREAD", "FLAME_SPREAD_END",
};

#define SKARROW_ANIM(id) OWN_ANIM(ASSET_HUM_SKARROW_ANIMS, ASSET_HUM_SKARROW_ANIM_GFX, ASSET_HUM_SKARROW_ANIM_TILES, id)
const AnimDef gHumSkarrowAnimDefs[HUM_SKARROW_ANIM_COUNT] = {
    SKARROW_ANIM(0), SKARROW_ANIM(1), SKARROW_ANIM(2),  SKARROW_ANIM(3),  SKARROW_ANIM(4),
    SKARROW_ANIM(5), SKARROW_ANIM(6), SKARROW_ANIM(7),  SKARROW_ANIM(8),  SKARROW_ANIM(9),
    SKARROW_ANIM(10), SKARROW_ANIM(11), SKARROW_ANIM(12), SKARROW_ANIM(13), SKARROW_ANIM(14),
};
// State order is not animation order: FLURRY is index 7 here, while SKARROW_ANIM_FLURRY is 11. The
// jump has three states against five roles, from crouch to landing.
static const char* const kSkarrowStates[] = {
    "LUNGE", "SLASH", "DASH_SLASH", "JUMP_CROUCH", "JUMP_AIR", "JUMP_LAND", "BOMB_THROW", "FLURRY",
    "FLURRY_FINISH", "BOMB_SCATTER", "BOMB_BARRAGE",
};

#define YSOLDE_ANIM(id) OWN_ANIM(ASSET_HUM_YSOLDE_ANIMS, ASSET_HUM_YSOLDE_ANIM_GFX, ASSET_HUM_YSOLDE_ANIM_TILES, id)
// Gliding takes two roles, a start and a loop position, which moves hurt to entry 3.
const AnimDef gHumYsoldeAnimDefs[HUM_YSOLDE_ANIM_COUNT] = {
    YSOLDE_ANIM(0), YSOLDE_ANIM(1), YSOLDE_ANIM(2),  YSOLDE_ANIM(3),  YSOLDE_ANIM(4),
    YSOLDE_ANIM(5), YSOLDE_ANIM(6), YSOLDE_ANIM(7),  YSOLDE_ANIM(8),  YSOLDE_ANIM(9),
    YSOLDE_ANIM(10), YSOLDE_ANIM(11), YSOLDE_ANIM(12), YSOLDE_ANIM(13), YSOLDE_ANIM(14),
};
// States 19 and 20 are not the lightning boss's.
static const char* const kYsoldeStates[] = {
    "OWN_19", "OWN_20", "COMBO", "THUNDER_WINDUP", "THUNDER", "THUNDER_END", "BEAM_WINDUP", "BEAM_CHARGE",
    "BEAM_AIM", "BEAM", "BEAM_END", "KNIFE_THROW", "THUNDER_COMBO", "WARP_SLASH", "WARP_THROW",
};

#define GRUMMOND_ANIM(id) \
    OWN_ANIM(ASSET_HUM_GRUMMOND_ANIMS, ASSET_HUM_GRUMMOND_ANIM_GFX, ASSET_HUM_GRUMMOND_ANIM_TILES, id)
// Ten roles against nine state names, two of which only fill places: COMBO is animation 3 but
// state index 2.
const AnimDef gHumGrummondAnimDefs[HUM_GRUMMOND_ANIM_COUNT] = {
    GRUMMOND_ANIM(0), GRUMMOND_ANIM(1), GRUMMOND_ANIM(2), GRUMMOND_ANIM(3), GRUMMOND_ANIM(4),
    GRUMMOND_ANIM(5), GRUMMOND_ANIM(6), GRUMMOND_ANIM(7), GRUMMOND_ANIM(8), GRUMMOND_ANIM(9),
};
// States 19 and 20 are not the rock boss's.
static const char* const kGrummondStates[] = {
    "OWN_19", "OWN_20", "COMBO", "COMBO_FINISH", "AXE_THROW", "AXE_RECALL", "ROCK_RAISE", "ROCK_SMASH", "QUAKE",
};

#define TESSALY_ANIM(id) OWN_ANIM(ASSET_HUM_TESSALY_ANIMS, ASSET_HUM_TESSALY_ANIM_GFX, ASSET_HUM_TESSALY_ANIM_TILES, id)
const AnimDef gHumTessalyAnimDefs[HUM_TESSALY_ANIM_COUNT] = {
    TESSALY_ANIM(0), TESSALY_ANIM(1), TESSALY_ANIM(2),  TESSALY_ANIM(3),  TESSALY_ANIM(4),  TESSALY_ANIM(5),
    TESSALY_ANIM(6), TESSALY_ANIM(7), TESSALY_ANIM(8),  TESSALY_ANIM(9),  TESSALY_ANIM(10), TESSALY_ANIM(11),
    TESSALY_ANIM(12),
};
// A single entry with id 0. It is still an array, so it is declared and indexed like the larger
// tables.
const AnimDef gHumTessalyWaveAnimDefs[1] = {
    OWN_ANIM(ASSET_HUM_TESSALY_WAVE_ANIMS, ASSET_HUM_TESSALY_WAVE_GFX, ASSET_HUM_TESSALY_WAVE_TILES, 0),
};
// Twelve names, the count given in this opponent's record. The hooded tutorial opponent's record
// shares kind id 51 but does not use these names, so the kind id alone does not tell which table
// applies.
static const char* const kTessalyStates[] = {
    "SWING", "RETREAT", "SCYTHE_WAVE", "KAMA_WINDUP", "KAMA_CHARGE", "KAMA_RELEASE", "KAMA_SLASH", "PETAL_STORM",
    "STAMP", "DASH_WINDUP", "DASH_SLASH", "DASH_END",
};

#define CALDER_ANIM(id) OWN_ANIM(ASSET_HUM_CALDER_ANIMS, ASSET_HUM_CALDER_ANIM_GFX, ASSET_HUM_CALDER_ANIM_TILES, id)
const AnimDef gHumCalderAnimDefs[HUM_CALDER_ANIM_COUNT] = {
    CALDER_ANIM(0), CALDER_ANIM(1), CALDER_ANIM(2),  CALDER_ANIM(3),  CALDER_ANIM(4),  CALDER_ANIM(5),  CALDER_ANIM(6),
    CALDER_ANIM(7), CALDER_ANIM(8), CALDER_ANIM(9), CALDER_ANIM(10), CALDER_ANIM(11), CALDER_ANIM(12), CALDER_ANIM(13),
    CALDER_ANIM(14),
};
#define CALDER_FRZ_ANIM(id) OWN_ANIM(ASSET_HUM_CALDER_FRZ_ANIMS, ASSET_HUM_CALDER_FRZ_GFX, ASSET_HUM_CALDER_FRZ_TILES, id)
// The freeze has its own cartridge tables and plain ids 0 to 12, with no role enum.
// HUM_CALDER_FRZ_ANIM_COUNT has to follow this list by hand.
const AnimDef gHumCalderFrzAnimDefs[HUM_CALDER_FRZ_ANIM_COUNT] = {
    CALDER_FRZ_ANIM(0), CALDER_FRZ_ANIM(1), CALDER_FRZ_ANIM(2), CALDER_FRZ_ANIM(3),  CALDER_FRZ_ANIM(4),
    CALDER_FRZ_ANIM(5), CALDER_FRZ_ANIM(6), CALDER_FRZ_ANIM(7), CALDER_FRZ_ANIM(8),  CALDER_FRZ_ANIM(9),
    CALDER_FRZ_ANIM(10), CALDER_FRZ_ANIM(11), CALDER_FRZ_ANIM(12),
};
// States 19 and 20 are not the ice boss's.
static const char* const kCalderStates[] = {
    "OWN_19", "OWN_20", "LUNGE", "BLIZZARD", "NEEDLE_WINDUP", "NEEDLE_CHARGE", "NEEDLE_RELEASE", "NEEDLE_TRAIL",
    "NEEDLE_END", "ICE_FALL", "GROUND_ICE_WINDUP", "GROUND_ICE_CHARGE", "GROUND_ICE_RELEASE", "GROUND_ICE",
    "FREEZE_WINDUP", "FREEZE_CHARGE", "FREEZE_RELEASE", "FREEZE", "REVIVE",
};

// State 19 is not one of the darkness opponent's.
static const char* const kVeyradStates[] = {
    "OWN_19", "GUARDIAN_STRIKE", "GUARDIAN_SUMMON", "GUARDIAN_ASCEND", "GUARDIAN_ERUPT", "GUARDIAN_RETURN",
    "WAVE", "RUSH_START", "RUSH", "RUSH_END", "GUARD",
};
// The name tables may stand in any order in the source, because records point to them by name. The
// rows of gHumDefs may not: they must follow HumDefId, which also picks the palette row.
static const char* const kBrannochStates[] = {
    "WARP", "SLASH", "SLASH_FOLLOWUP", "THROW_APPROACH", "THROW_WINDUP", "THROW", "CATCH", "CHAKRAM_IGNITE",
    "CHAKRAM_SWEEP", "CHAKRAM_END", "CHAKRAM_ORBIT", "CHAKRAM_EXIT", "CHAKRAM_BOUNCE", "FIRE_WALL_WINDUP",
    "FIRE_WALL", "FIRE_WALL_END",
};
static const char* const kArdwynStates[] = {"CARD_ACTION", "COUNTER"};
// Seventeen names, matching the record. The aura move is split into six consecutive states, from
// DARK_AURA_START at index 11 to DARK_AURA_END at 16, so inserting a name before them shifts the
// whole run.
static const char* const kDorranStates[] = {
    "JUMP_CROUCH", "JUMP_AIR",      "JUMP_LAND",  "DASH_SLASH",     "SWEEP",           "VERTICAL_SLASH",
    "DIVE_CROUCH", "DIVE_RISE",     "DIVE",       "DIVE_RECOIL",    "DARK_FLAMEPEAK",  "DARK_AURA_START",
    "DARK_AURA_LEAP", "DARK_AURA_EXIT", "DARK_AURA_AIM", "DARK_AURA_DASH", "DARK_AURA_END",
};

// tiles, own state count, palette, kind {id, maxHp, height, radius, centerHeight, spare, kind flags}, own states
const HumDef gHumDefs[HUM_DEF_COUNT] = {
    {128, 2, HumPaletteAddr(HUM_DEF_ARDWYN), {41, 99, 64, 14, 40, 0, 0}, kArdwynStates},
    {128, 11, HumPaletteAddr(HUM_DEF_SKARROW), {42, 99, 38, 14, 24, 100, 0}, kSkarrowStates},
    {128, 16, HumPaletteAddr(HUM_DEF_RAVIK), {43, 99, 38, 14, 24, 100, 0}, kRavikStates},
    {100, 8, AssetAddr(ASSET_HUM_MORVATH_PALETTES), {44, 99, 90, 14, 52, 100, 4}, kMorvathStates},
    {64, 17, HumPaletteAddr(HUM_DEF_DORRAN), {45, 99, 38, 14, 24, 100, 0}, kDorranStates},
    {102, 16, HumPaletteAddr(HUM_DEF_BRANNOCH), {48, 99, 60, 14, 32, 100, 0}, kBrannochStates},
    {128, 15, HumPaletteAddr(HUM_DEF_YSOLDE), {49, 99, 60, 14, 46, 100, 0}, kYsoldeStates},
    {83, 19, HumPaletteAddr(HUM_DEF_CALDER), {50, 99, 80, 14, 48, 100, 0}, kCalderStates},
    {90, 12, HumPaletteAddr(HUM_DEF_TESSALY), {51, 99, 60, 14, 40, 100, 0}, kTessalyStates},
    {80, 11, HumPaletteAddr(HUM_DEF_VEYRAD), {52, 99, 65, 14, 42, 100, 0}, kVeyradStates},
    {128, 9, HumPaletteAddr(HUM_DEF_GRUMMOND), {53, 99, 70, 24, 52, 100, 4}, kGrummondStates},
    {128, 0, HumPaletteAddr(HUM_DEF_ROBE), {51, 99, 64, 14, 32, 0, 0}, nullptr},
};
