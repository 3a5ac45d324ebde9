#pragma once
// The monster bosses' numbering (their palette rows and test colours) and the
// humanoid opponents' frame records, one per task.
#include "asset_addresses.h"
#include "bos/hum_common.h"

enum BosDefId : u8 {
    BOS_DEF_GA,
    BOS_DEF_ZQ,
    BOS_DEF_JG,
    BOS_DEF_NETHRA,
    BOS_DEF_PC,
    BOS_DEF_GH,
    BOS_DEF_GCS,
    BOS_DEF_GRUBWELL,
    BOS_DEF_LST,
    BOS_DEF_COUNT
};

enum HumDefId : u8 {
    HUM_DEF_ARDWYN,
    HUM_DEF_SKARROW,
    HUM_DEF_RAVIK,
    HUM_DEF_MORVATH,
    HUM_DEF_DORRAN,
    HUM_DEF_BRANNOCH,
    HUM_DEF_YSOLDE,
    HUM_DEF_CALDER,
    HUM_DEF_TESSALY,
    HUM_DEF_VEYRAD,
    HUM_DEF_GRUMMOND,
    HUM_DEF_ROBE,
    HUM_DEF_COUNT
};

extern const HumDef gHumDefs[HUM_DEF_COUNT];

// Each record's palette: the monster bosses first, then the humanoids.
#define BOS_PALETTE_COUNT (u32(BOS_DEF_COUNT) + u32(HUM_DEF_COUNT))
constexpr u32 BosPaletteAddr(u32 n) { return AssetAddr(ASSET_BOS_PALETTE) + 32u * n; }
constexpr u32 HumPaletteAddr(u32 def) { return BosPaletteAddr(u32(BOS_DEF_COUNT) + def); }

// The tutorial opponents' tables, in the order of their roles (blade: stand,
// raise, lower, held, hurt; hooded: stand, react).
extern const AnimDef gHumArdwynAnimDefs[5];
extern const AnimDef gHumRobeAnimDefs[2];
// The rival's table (placeholder art of the stated 21 roles).
enum HumDorranAnim : u8 {
    DORRAN_ANIM_STAND, DORRAN_ANIM_WALK, DORRAN_ANIM_HURT, DORRAN_ANIM_CROUCH, DORRAN_ANIM_RISING,
    DORRAN_ANIM_APEX, DORRAN_ANIM_FALLING, DORRAN_ANIM_LANDING, DORRAN_ANIM_DASH_SLASH, DORRAN_ANIM_SWEEP,
    DORRAN_ANIM_VERTICAL_SLASH, DORRAN_ANIM_DIVE, DORRAN_ANIM_DIVE_RECOIL, DORRAN_ANIM_DARK_FIRE,
    DORRAN_ANIM_GATHER, DORRAN_ANIM_LEAP, DORRAN_ANIM_EXIT_RUN, DORRAN_ANIM_DASH_LEVEL, DORRAN_ANIM_DASH_UP,
    DORRAN_ANIM_DASH_DOWN, DORRAN_ANIM_FINAL_POSE, HUM_DORRAN_ANIM_COUNT
};
extern const AnimDef gHumDorranAnimDefs[HUM_DORRAN_ANIM_COUNT];
// The fire opponent's body and weapon tables and its sparks' set (placeholder art).
enum HumBrannochAnim : u8 {
    BRANNOCH_ANIM_FLOAT, BRANNOCH_ANIM_WALK, BRANNOCH_ANIM_HURT, BRANNOCH_ANIM_SLASH, BRANNOCH_ANIM_FOLLOWUP,
    BRANNOCH_ANIM_THROW_WINDUP, BRANNOCH_ANIM_THROW, BRANNOCH_ANIM_CATCH, BRANNOCH_ANIM_IGNITE,
    BRANNOCH_ANIM_WEAPONS_OUT, BRANNOCH_ANIM_WEAPONS_BACK, BRANNOCH_ANIM_FIRE_WALL_WINDUP,
    BRANNOCH_ANIM_FIRE_WALL, BRANNOCH_ANIM_FIRE_WALL_END, HUM_BRANNOCH_ANIM_COUNT
};
#define HUM_BRANNOCH_WEAPON_ANIM_COUNT 10
#define HUM_BRANNOCH_PTC_ANIM_COUNT 3
extern const AnimDef gHumBrannochAnimDefs[HUM_BRANNOCH_ANIM_COUNT];
extern const AnimDef gHumBrannochWeaponAnimDefs[HUM_BRANNOCH_WEAPON_ANIM_COUNT];
// The darkness opponent's body and guardian tables (placeholder art).
enum HumVeyradAnim : u8 {
    VEYRAD_ANIM_FLOAT, VEYRAD_ANIM_HURT, VEYRAD_ANIM_SUMMON, VEYRAD_ANIM_WAVE, VEYRAD_ANIM_RUSH_START,
    VEYRAD_ANIM_RUSH, VEYRAD_ANIM_RUSH_END, HUM_VEYRAD_ANIM_COUNT
};
enum HumVeyradBackAnim : u8 {
    VEYRAD_BACK_IDLE, VEYRAD_BACK_HURT, VEYRAD_BACK_STRIKE, VEYRAD_BACK_SUMMON, VEYRAD_BACK_ERUPT,
    VEYRAD_BACK_ASCEND, VEYRAD_BACK_WAVE, VEYRAD_BACK_GUARD, VEYRAD_BACK_RUSH, VEYRAD_BACK_RUSH_END,
    HUM_VEYRAD_BACK_ANIM_COUNT
};
extern const AnimDef gHumVeyradAnimDefs[HUM_VEYRAD_ANIM_COUNT];
extern const AnimDef gHumVeyradBackAnimDefs[HUM_VEYRAD_BACK_ANIM_COUNT];
// The swordsman's table (placeholder art).
enum HumRavikAnim : u8 {
    RAVIK_ANIM_STAND, RAVIK_ANIM_WALK, RAVIK_ANIM_HURT, RAVIK_ANIM_CROUCH, RAVIK_ANIM_RISING, RAVIK_ANIM_APEX,
    RAVIK_ANIM_FALLING, RAVIK_ANIM_LANDING, RAVIK_ANIM_SLASH_LONG, RAVIK_ANIM_SLASH_SHORT, RAVIK_ANIM_AIR_FOLLOW,
    RAVIK_ANIM_AIR_HANG, RAVIK_ANIM_DIVE, RAVIK_ANIM_LANDING_SLASH, RAVIK_ANIM_FLIGHT, RAVIK_ANIM_STRIKE_1,
    RAVIK_ANIM_STRIKE_2, RAVIK_ANIM_STRIKE_3, RAVIK_ANIM_OPENER, RAVIK_ANIM_FINISHER, HUM_RAVIK_ANIM_COUNT
};
extern const AnimDef gHumRavikAnimDefs[HUM_RAVIK_ANIM_COUNT];
// The arena villain's body, flame-layer and flame-column tables (placeholder art).
enum HumMorvathAnim : u8 {
    MORVATH_ANIM_DRIFT, MORVATH_ANIM_DRIFT_BACK, MORVATH_ANIM_HURT, MORVATH_ANIM_SHOT, MORVATH_ANIM_BALL_CAST,
    MORVATH_ANIM_NAIL, MORVATH_ANIM_ENRAGE, MORVATH_ANIM_SPREAD_START, MORVATH_ANIM_SPREAD, MORVATH_ANIM_SPREAD_END,
    HUM_MORVATH_ANIM_COUNT
};
enum HumMorvathEffectAnim : u8 {
    MORVATH_FX_ENRAGE, MORVATH_FX_NAIL, MORVATH_FX_BALL_CAST, MORVATH_FX_BALL, MORVATH_FX_SHOT,
    HUM_MORVATH_EFFECT_ANIM_COUNT
};
#define HUM_MORVATH_FLAME_ANIM_COUNT 3
extern const AnimDef gHumMorvathAnimDefs[HUM_MORVATH_ANIM_COUNT];
extern const AnimDef gHumMorvathEffectAnimDefs[HUM_MORVATH_EFFECT_ANIM_COUNT];
extern const AnimDef gHumMorvathFlameAnimDefs[HUM_MORVATH_FLAME_ANIM_COUNT];
// The pirate's table (placeholder art).
enum HumSkarrowAnim : u8 {
    SKARROW_ANIM_STAND, SKARROW_ANIM_WALK, SKARROW_ANIM_HURT, SKARROW_ANIM_CROUCH, SKARROW_ANIM_RISING,
    SKARROW_ANIM_APEX, SKARROW_ANIM_FALLING, SKARROW_ANIM_LANDING, SKARROW_ANIM_LUNGE, SKARROW_ANIM_SLASH,
    SKARROW_ANIM_DASH_SLASH, SKARROW_ANIM_FLURRY, SKARROW_ANIM_THROW, SKARROW_ANIM_AFTER_THROW,
    SKARROW_ANIM_AFTER_THROW_LOOP, HUM_SKARROW_ANIM_COUNT
};
#define HUM_SKARROW_BOMB_ANIM_COUNT 2
extern const AnimDef gHumSkarrowAnimDefs[HUM_SKARROW_ANIM_COUNT];
// The lightning boss's table (placeholder art).
enum HumYsoldeAnim : u8 {
    YSOLDE_ANIM_FLOAT, YSOLDE_ANIM_GLIDE_START, YSOLDE_ANIM_GLIDE, YSOLDE_ANIM_HURT, YSOLDE_ANIM_SWING_1,
    YSOLDE_ANIM_SWING_2, YSOLDE_ANIM_CAST_WINDUP, YSOLDE_ANIM_CAST, YSOLDE_ANIM_CAST_END, YSOLDE_ANIM_BEAM_AIM,
    YSOLDE_ANIM_BEAM, YSOLDE_ANIM_BEAM_END, YSOLDE_ANIM_KNIFE_THROW, YSOLDE_ANIM_CHAIN_1, YSOLDE_ANIM_CHAIN_2,
    HUM_YSOLDE_ANIM_COUNT
};
#define HUM_YSOLDE_KNIFE_ANIM_COUNT 2
extern const AnimDef gHumYsoldeAnimDefs[HUM_YSOLDE_ANIM_COUNT];
// The rock boss's table and his sub-objects' one set (weapon 0-2, boulder 3-4,
// pieces 5-9; placeholder art).
enum HumGrummondAnim : u8 {
    GRUMMOND_ANIM_STAND, GRUMMOND_ANIM_WALK, GRUMMOND_ANIM_HURT, GRUMMOND_ANIM_COMBO, GRUMMOND_ANIM_COMBO_FINISH,
    GRUMMOND_ANIM_THROW, GRUMMOND_ANIM_RECALL, GRUMMOND_ANIM_RAISE, GRUMMOND_ANIM_SMASH, GRUMMOND_ANIM_QUAKE,
    HUM_GRUMMOND_ANIM_COUNT
};
#define HUM_GRUMMOND_SUB_ANIM_COUNT 10
extern const AnimDef gHumGrummondAnimDefs[HUM_GRUMMOND_ANIM_COUNT];
// The scythe boss's table and her wave's (placeholder art).
enum HumTessalyAnim : u8 {
    TESSALY_ANIM_FLOAT, TESSALY_ANIM_GLIDE, TESSALY_ANIM_HURT, TESSALY_ANIM_WAVE_SWING, TESSALY_ANIM_CHARGE_START,
    TESSALY_ANIM_CHARGE, TESSALY_ANIM_RELEASE, TESSALY_ANIM_SWEEP, TESSALY_ANIM_PETAL_STORM, TESSALY_ANIM_STAMP,
    TESSALY_ANIM_DASH_WINDUP, TESSALY_ANIM_DASH, TESSALY_ANIM_DASH_END, HUM_TESSALY_ANIM_COUNT
};
#define HUM_TESSALY_PETAL_ANIM_COUNT 2
extern const AnimDef gHumTessalyAnimDefs[HUM_TESSALY_ANIM_COUNT];
extern const AnimDef gHumTessalyWaveAnimDefs[1];
// The ice boss's table and his freeze's (placeholder art).
enum HumCalderAnim : u8 {
    CALDER_ANIM_FLOAT, CALDER_ANIM_SLIDE, CALDER_ANIM_HURT, CALDER_ANIM_LUNGE, CALDER_ANIM_CAST,
    CALDER_ANIM_NEEDLE_WINDUP, CALDER_ANIM_NEEDLE_CHARGE, CALDER_ANIM_NEEDLE_RELEASE, CALDER_ANIM_ICE_FALL,
    CALDER_ANIM_GROUND_WINDUP, CALDER_ANIM_GROUND_CHARGE, CALDER_ANIM_GROUND_RELEASE, CALDER_ANIM_FREEZE_WINDUP,
    CALDER_ANIM_FREEZE_CHARGE, CALDER_ANIM_FREEZE_RELEASE, HUM_CALDER_ANIM_COUNT
};
#define HUM_CALDER_FRZ_ANIM_COUNT 13
#define HUM_CALDER_NDL_ANIM_COUNT 1
#define HUM_CALDER_ICE_ANIM_COUNT 2
#define HUM_CALDER_FRG_FRAME_COUNT 6
extern const AnimDef gHumCalderAnimDefs[HUM_CALDER_ANIM_COUNT];
extern const AnimDef gHumCalderFrzAnimDefs[HUM_CALDER_FRZ_ANIM_COUNT];
// An asset's address as a constant: tables built from it are filled at
// compile time, with no constructor, at every optimisation level.
template <AssetId id>
inline constexpr uintptr_t kAssetAt = AssetAddr(id);
// A rival-style table entry over three cartridge tables.
#define OWN_ANIM(anims, gfx, tiles, id)                                                                   \
    {reinterpret_cast<const AnimGfxEntry*>(kAssetAt<gfx>), reinterpret_cast<const AnimTableEntry*>(kAssetAt<anims>), \
     reinterpret_cast<const void*>(kAssetAt<tiles>), u8(id)}
