#pragma once
// The player's stats, learned stocks, obtained card kinds and journal flags,
// and the operations that change them.
#include <cstddef>

#include "gba/types.h"

// The stored record keeps its 64-bit words at 4-byte offsets. They are packed
// members, so the compiler copies them rather than bind a misaligned
// reference, and refuses a non-const reference or pointer to them.
#define PACKED_U64 __attribute__((packed))

#define STOCK_ALL 72
#define CARD_KIND_OBTAINED_ALL 58
#define PIPWICK_FLAG_ALL 250
#define PIPWICK_FLAG_COUNT 256

#define PROGRESSION_MAX_HP_CAP 560
#define PROGRESSION_CP_CAP 9999
#define PROGRESSION_DP_CAP 999
#define PROGRESSION_AP_CAP 999
#define PROGRESSION_LEVEL_LIMIT 98

// Bits of PlayerProgression::tutorialFlags: the tutorials already shown.
enum TutorialSeenFlag : u16 {
    TUTORIAL_FLAG_SAVE_POINT = 0x10,
    TUTORIAL_FLAG_MAP = 0x20,
    TUTORIAL_FLAG_WARP_POINT = 0x100,
    TUTORIAL_FLAG_ROOM_CREATE = 0x200,
    TUTORIAL_FLAG_MAP_STAIR = 0x400,  // the exit hall's stair message was shown
    TUTORIAL_FLAG_DORRAN_DECK = 0x800,
    TUTORIAL_FLAG_DORRAN_BATTLE = 0x1000,
    TUTORIAL_FLAG_MAP_BARREL = 0x2000,  // the field tutorial's barrel lesson is done
};

struct PlayerProgression {
    s16 maxHp;
    s16 cp;
    s16 dp;
    s16 ap;
    u32 exp;
    u32 nextExp;
    u8 level;
    u8 pad_11[3];
    u64 learnedStocks PACKED_U64;   // stocks 0-30
    u64 learnedStocks2 PACKED_U64;  // stocks 31-94 at bit stock - 31
    u64 newStocks PACKED_U64;
    u64 newStocks2 PACKED_U64;
    u64 obtainedCardKinds PACKED_U64;  // obtained-card kinds 0-63
    u64 pipwickFlags[8] PACKED_U64;    // words 0-3 flags, words 4-7 their "new" marks
    u32 pomkinPoints;
    u16 levelMilestone;
    u16 tutorialFlags;
    u16 friendFlags;
    u16 savedFriendFlags;
};
static_assert(sizeof(PlayerProgression) == 136);
static_assert(alignof(PlayerProgression) == 4);
static_assert(offsetof(PlayerProgression, exp) == 8);
static_assert(offsetof(PlayerProgression, level) == 16);
static_assert(offsetof(PlayerProgression, learnedStocks) == 20);
static_assert(offsetof(PlayerProgression, learnedStocks2) == 28);
static_assert(offsetof(PlayerProgression, newStocks) == 36);
static_assert(offsetof(PlayerProgression, newStocks2) == 44);
static_assert(offsetof(PlayerProgression, obtainedCardKinds) == 52);
static_assert(offsetof(PlayerProgression, pipwickFlags) == 60);
static_assert(offsetof(PlayerProgression, pomkinPoints) == 124);
static_assert(offsetof(PlayerProgression, levelMilestone) == 128);
static_assert(offsetof(PlayerProgression, tutorialFlags) == 130);
static_assert(offsetof(PlayerProgression, friendFlags) == 132);
static_assert(offsetof(PlayerProgression, savedFriendFlags) == 134);

struct EnemyBaseStats {
    s16 hp;
    s16 attack;
    s16 exp;
    s16 unk_06;
};
#define ENEMY_BASE_STATS_COUNT 54

void InitPlayerProgression();
u8 LevelUp();
s32 LevelUpMaxHp();
s32 LevelUpCp();
s32 LevelUpDp();
s32 LevelUpAp();
void AddExp(u16 exp);
u8 CanLevelUp();
void AdvanceLevelExpThreshold(PlayerProgression* progression);
const EnemyBaseStats* GetEnemyBaseStats(u16 i);

void LearnStock(u32 stock);
u8 IsStockLearned(u32 stock);
u8 IsStockNew(u32 stock);
void ClearStockNew(u32 stock);
u8 IsLinkStockLearned(u32 stock);
u8 IsLinkPartnerStockLearned(u32 stock);

void SetCardKindObtained(s32 kind);
u8 IsCardKindObtained(s32 kind);

void SetPipwickFlag(u32 flag);
u8 IsPipwickFlagSet(u32 flag);
u8 IsPipwickFlagNew(u32 flag);
void ClearPipwickFlagNew(u32 flag);
