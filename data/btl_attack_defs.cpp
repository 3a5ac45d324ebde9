// The attack table: 330 rows indexed by attack id.
//
// PLACEHOLDER DATA: only the rows marked `given` below are the game's own.
// Every other row is a placeholder that keeps its group's stated rules (weapon
// swings in threes with their knock-back and hit-stop, the spell grades and
// their elements, summon, friend, enemy and boss rows with their hit effects,
// 112 rows without a hit effect); a complete data set replaces the rows
// without touching the code that reads them.
#include <array>

#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "port/port.h"
#include "rom_tables.h"

namespace {

// The values index kEffects, so both must keep the same order. FX_NONE must stay 0: it selects the
// null entry and is also what a zeroed row holds.
enum HitFx : u8 { FX_NONE, FX_DORRAN, FX_KELDAN, FX_FRIEND, FX_ENEMY, FX_FIRE, FX_BLIZZARD, FX_THUNDER, FX_FLASH };

// Working form of an attack row. It names its effect by number, and ToDef swaps that for the
// function pointer.
struct Row {
    s32 power, knockbackSpeed, knockbackLift, hitStop;
    HitFx fx;
    u32 flags;
};

constexpr u32 W = ATTACK_FLAG_KIND_WEAPON, M = ATTACK_FLAG_KIND_MAGIC, SUMMON = ATTACK_FLAG_KIND_SUMMON,
              FRIEND = ATTACK_FLAG_KIND_FRIEND, SLEIGHT = ATTACK_FLAG_IS_SLEIGHT, SINGLE = ATTACK_FLAG_SINGLE_TARGET,
              RADIAL = ATTACK_FLAG_RADIAL_KNOCKBACK, PHYS = ATTACK_FLAG_ELEMENT_PHYSICAL,
              NEUTRAL = ATTACK_FLAG_ELEMENT_NEUTRAL, FIRE = ATTACK_FLAG_ELEMENT_FIRE,
              BLIZZARD = ATTACK_FLAG_ELEMENT_BLIZZARD, THUNDER = ATTACK_FLAG_ELEMENT_THUNDER;

// Fills the table at compile time in two passes: group loops first, then single given rows that
// overwrite them. The order matters, since the last write to a row wins.
constexpr std::array<Row, BATTLE_ATTACK_COUNT> BuildRows() {
    std::array<Row, BATTLE_ATTACK_COUNT> r{};
    // Placeholder rows by group.
    for (int i = 0; i <= 7; i++) r[i] = i == 7 ? Row{384, 384, 384, 16, FX_DORRAN, W | PHYS} : Row{256, 204, 0, 3, FX_DORRAN, W | PHYS};
    for (int i = 8; i <= 11; i++) r[i] = {1024, 256, 256, 15, FX_NONE, W | SLEIGHT | PHYS};
    // Eighteen swing sets of three rows. Row 12 is a first swing, row 13 adds lift, and row 14 is
    // the strong finisher with the long hit-stop.
    for (int i = 12; i <= 65; i++) {
        switch ((i - 12) % 3) {
            case 0: r[i] = {256, 204, 0, 3, FX_KELDAN, W | PHYS}; break;
            case 1: r[i] = {256, 204, 204, 3, FX_KELDAN, W | PHYS}; break;
            default: r[i] = {384, 384, 384, 16, FX_KELDAN, W | PHYS}; break;
        }
    }
    constexpr u32 kSpellFlags[6] = {SINGLE | M | FIRE, M | BLIZZARD, RADIAL | M | THUNDER,
                                    ATTACK_FLAG_INFLICT_GRAVITY | M, ATTACK_FLAG_INFLICT_STOP | SINGLE | M,
                                    RADIAL | M | NEUTRAL};
    // Six spells of three grades fill rows 66 to 83. Spell 4 at grade 2 lands on row 66 + 12 + 2 =
    // 80, with power 512 + 512 = 1024, no knock-back and hit-stop 15 + 4 = 19.
    for (int s = 0; s < 6; s++) {
        for (int g = 0; g < 3; g++) {
            s32 power = 1280 * (g + 1), kb = 51 + 38 * g, stop = 15 + 2 * g;
            // The commas make all three assignments one statement, so the condition governs each
            // of them.
            if (s == 3) power = 51 + 26 * g, kb = 0, stop = 0;  // gravity: a share of the hit points
            if (s == 4) power = 512 + 256 * g, kb = 0;           // stop: the base of the stop length
            r[66 + 3 * s + g] = {power, kb, kb, stop, FX_NONE, kSpellFlags[s]};
        }
    }
    for (int i = 84; i <= 115; i++) r[i] = {2048, 256, 256, 15, FX_NONE, M | SLEIGHT | NEUTRAL};
    for (int i = 116; i <= 139; i++) r[i] = {1024, 256, 256, 15, FX_NONE, SUMMON | NEUTRAL};
    for (int i = 140; i <= 163; i++) r[i] = {512, 204, 204, 8, FX_FRIEND, FRIEND | PHYS};
    for (int i = 165; i <= 256; i++) r[i] = {384, 256, 256, 8, FX_ENEMY, W | PHYS};
    for (int i = 257; i <= 289; i++) r[i] = {512, 256, 256, 8, FX_NONE, M | NEUTRAL};
    for (int i = 290; i <= 297; i++) r[i] = {256, 204, 0, 3, FX_DORRAN, W | PHYS};
    for (int i = 298; i <= 308; i++) r[i] = {512, 256, 256, 8, FX_FIRE, M | FIRE};
    for (int i = 309; i <= 319; i++) r[i] = {512, 256, 256, 8, FX_THUNDER, M | THUNDER};
    for (int i = 320; i <= 328; i++) r[i] = {512, 256, 256, 8, FX_BLIZZARD, M | BLIZZARD};
    r[329] = {512, 256, 256, 8, FX_FLASH, M | NEUTRAL};

    // given
    r[12] = {256, 204, 0, 3, FX_KELDAN, W | PHYS};
    r[14] = {384, 384, 384, 16, FX_KELDAN, W | PHYS};
    r[66] = {1280, 51, 51, 15, FX_NONE, SINGLE | M | FIRE};
    // Replaces the formula's result for this row, which would be knock-back 127 and hit-stop 19.
    r[68] = {3840, 128, 128, 20, FX_NONE, SINGLE | M | FIRE};
    r[72] = {768, 256, 256, 15, FX_NONE, RADIAL | M | THUNDER};
    r[75] = {51, 0, 0, 0, FX_NONE, ATTACK_FLAG_INFLICT_GRAVITY | M};
    r[78] = {512, 0, 0, 15, FX_NONE, ATTACK_FLAG_INFLICT_STOP | SINGLE | M};
    r[87] = {6400, 384, 0, 0, FX_NONE, RADIAL | M | ATTACK_FLAG_NO_DEATH_EFFECT | NEUTRAL};
    r[98] = {0, 0, 0, 20, FX_NONE, W | ATTACK_FLAG_WARP_AWAY | ATTACK_FLAG_NO_EXP | SLEIGHT};
    r[110] = {0, 0, 0, 0, FX_NONE, W | ATTACK_FLAG_INFLICT_TERROR | SLEIGHT};
    r[115] = {256, 0, 0, 8, FX_NONE, RADIAL | M | ATTACK_FLAG_INFLICT_BIND};
    // No loop above covers row 164, so without this line it would stay all zero.
    r[164] = {1536, 0, 0, 0, FX_NONE, ATTACK_FLAG_WARP_AWAY};
    r[165] = {384, 256, 256, 8, FX_ENEMY, W | PHYS};
    r[254] = {384, 819, 435, 0, FX_ENEMY, W | ATTACK_FLAG_FORWARD_KNOCKBACK};
    return r;
}

constexpr std::array<Row, BATTLE_ATTACK_COUNT> kRows = BuildRows();

constexpr int CountRowsWithoutEffect() {
    int n = 0;
    for (const Row& row : kRows) n += row.fx == FX_NONE;
    return n;
}
// The total is 4 sleights (8-11), 18 spells (66-83), 32 magic sleights (84-115), 24 summons
// (116-139), row 164 and 33 rows from 257 to 289. Giving one of these rows an effect, or taking
// one from another row, stops the build.
static_assert(CountRowsWithoutEffect() == 112, "112 rows have no hit effect");

// Indexed by HitFx. A row whose number has no entry here fails to compile, because the table is
// built as a constant.
constexpr BtlHitEffectFunc* kEffects[] = {nullptr,           BgFxStartDorranHit,   BgFxStartKeldanHit,
                                          BgFxStartFriendHit, BgFxStartEnemyHit,   BgFxStartFireHit,
                                          BgFxStartBlizzardHit, BgFxStartThunderHit, BgFxStartFlashHit};

constexpr BattleAttackDef ToDef(const Row& r) {
    return {r.power, r.knockbackSpeed, r.knockbackLift, r.hitStop, kEffects[r.fx], r.flags};
}

// Expands the indices 0 to BATTLE_ATTACK_COUNT - 1 into one braced list, so each definition is
// built in place from the row with the same id.
template <size_t... I>
constexpr std::array<BattleAttackDef, BATTLE_ATTACK_COUNT> ToDefs(std::index_sequence<I...>) {
    return {ToDef(kRows[I])...};
}

}  // namespace

// constinit forces the table to be built at compile time, so it is ready before any start-up code
// runs.
static constinit const std::array<BattleAttackDef, BATTLE_ATTACK_COUNT> sBattleAttackDefs =
    ToDefs(std::make_index_sequence<BATTLE_ATTACK_COUNT>());

// Returns null for an id outside the table, so callers must check; only the first bad id is
// logged. A valid id reads the cartridge's table when RomTableAddr gives a nonzero address,
// otherwise the built-in one.
const BattleAttackDef* GetBattleAttackDef(s32 attack) {
    static u8 sLoggedBadId;
    if (attack < 0 || attack >= BATTLE_ATTACK_COUNT) {
        if (!sLoggedBadId) {
            sLoggedBadId = 1;
            PortLog("battle: attack id %d is outside the attack table", int(attack));
        }
        return nullptr;
    }
    if (const u32 found = RomTableAddr(ROM_TABLE_ATTACKS)) return BattleAttackDefInCartridge(found, attack);
    return &sBattleAttackDefs[size_t(attack)];
}

// Reads the built-in table even when a cartridge table is found. There is no range check, so the
// id must already be within 0 to 329.
const BattleAttackDef* GetDataLayerAttackDef(s32 attack) { return &sBattleAttackDefs[size_t(attack)]; }
