// Level-ups, experience, stocks, obtained card kinds and journal flags.
#include "player_progression.h"

#include "game_state.h"
#include "game_state_services.h"
#include "save_slices.h"

// Changes and queries the player's record in the global game state, and reads two further sets of
// stocks kept for the link. Stocks, card kinds and journal flags are single bits in 64-bit words;
// helpers turn a stock or flag number into word and bit and refuse one out of range, while card
// kinds are masked instead. Experience is a running total held against a rising threshold. AddExp
// only adds, LevelUp does not ask CanLevelUp itself, and the stat gains are separate calls.
#define STOCK_SPLIT 31  // stocks below live in the first word
#define STOCK_COUNT 95  // stocks 0-94

static PlayerProgression* Progression() { return &gGameState.progression; }

void InitPlayerProgression() {
    PlayerProgression* p = Progression();
    p->maxHp = 80;
    p->cp = 275;
    p->dp = 8;
    p->ap = 10;
    p->exp = 0;
    p->level = 1;
    p->nextExp = 25;
    p->learnedStocks = p->learnedStocks2 = 0;
    p->newStocks = p->newStocks2 = 0;
    p->obtainedCardKinds = 0;
    for (int i = 0; i < 8; i++) p->pipwickFlags[i] = 0;
    p->pomkinPoints = 0;
    p->levelMilestone = 0;
    p->tutorialFlags = 0;
    p->friendFlags = 0;  // savedFriendFlags is kept
    ResetSaveSliceE6C();
    ResetBrmState();
    ClearPomkinShopFlags();
}

// Expects the level to be raised already: going from 1 to 2 adds 3 * 3 * 3 = 27, so 25 becomes 52,
// and the next level makes it 100.
void AdvanceLevelExpThreshold(PlayerProgression* p) {
    u32 next = p->level + 1u;
    p->nextExp += 3 * next * next;
}

u8 LevelUp() {
    PlayerProgression* p = Progression();
    u8* pending = BtlPendingLevelUps();
    u32 waiting = pending ? *pending : 0;
    // Level-ups still waiting count on top of the level. With none waiting, 98 can still rise to
    // 99; at 97 with two waiting the call is refused.
    if (p->level + waiting > PROGRESSION_LEVEL_LIMIT) return 0;
    if (pending) ++*pending;
    p->level++;
    AdvanceLevelExpThreshold(p);
    return 1;
}

// The sum is taken as a signed 16-bit value before it meets the cap.
static s32 RaiseStat(s16* stat, s16 gain, s16 cap) {
    s16 sum = s16(*stat + gain);
    *stat = sum < cap ? sum : cap;
    // This is the nominal gain even when the cap cut it: a max HP of 550 becomes 560, yet 15 is
    // returned.
    return gain;
}

s32 LevelUpMaxHp() { return RaiseStat(&Progression()->maxHp, 15, PROGRESSION_MAX_HP_CAP); }
s32 LevelUpCp() { return RaiseStat(&Progression()->cp, 25, PROGRESSION_CP_CAP); }
s32 LevelUpDp() { return RaiseStat(&Progression()->dp, 2, PROGRESSION_DP_CAP); }
s32 LevelUpAp() { return RaiseStat(&Progression()->ap, 1, PROGRESSION_AP_CAP); }

void AddExp(u16 exp) { Progression()->exp += exp; }
// A level-up does not use up experience, so a total of 100 at level 1 allows three in a row, at
// 25, 52 and 100.
u8 CanLevelUp() { return Progression()->exp >= Progression()->nextExp; }

static constexpr EnemyBaseStats sEnemyBaseStats[ENEMY_BASE_STATS_COUNT] = {
    {33, 2, 3, 0},    {35, 3, 3, 0},    {35, 3, 3, 0},    {35, 3, 3, 0},    {40, 2, 3, 0},    {50, 4, 4, 0},
    {198, 0, 3, 0},   {74, 5, 1, 0},    {40, 1, 3, 0},    {60, 3, 5, 0},    {70, 3, 5, 0},    {50, 4, 5, 0},
    {80, 3, 5, 0},    {80, 5, 5, 0},    {60, 5, 5, 0},    {60, 3, 5, 0},    {80, 5, 8, 0},    {70, 4, 8, 0},
    {80, 4, 5, 0},    {70, 4, 8, 0},    {60, 4, 8, 0},    {70, 3, 10, 0},   {70, 4, 10, 0},   {50, 3, 10, 0},
    {74, 3, 10, 0},   {100, 4, 10, 0},  {120, 5, 10, 0},  {130, 5, 10, 0},  {90, 4, 13, 0},   {70, 3, 8, 0},
    {70, 3, 8, 0},    {60, 3, 8, 0},    {200, 5, 48, 0},  {500, 5, 93, 0},  {500, 5, 93, 0},  {400, 5, 173, 0},
    {550, 4, 93, 0},  {600, 5, 173, 0}, {600, 6, 195, 0}, {500, 5, 93, 0},  {660, 6, 313, 0}, {500, 3, 133, 0},
    {400, 3, 173, 0}, {250, 3, 77, 0},  {400, 4, 93, 0},  {500, 2, 75, 0},  {80, 3, 5, 0},    {100, 4, 7, 0},
    {313, 2, 75, 0},  {500, 3, 75, 0},  {500, 3, 75, 0},  {500, 3, 113, 0}, {500, 3, 133, 0}, {500, 3, 133, 0},
};

// An index past the table gives null, so callers must test the result.
const EnemyBaseStats* GetEnemyBaseStats(u16 i) { return i < ENEMY_BASE_STATS_COUNT ? &sEnemyBaseStats[i] : nullptr; }

// The bit of a stock within its word: stocks below 31 live in the first word
// of a pair, the others in the second. False past stock 94.
static bool StockBit(u32 stock, bool* second, u64* bit) {
    // Stock 94 is bit 63 of the second word; 95 would shift by 64, which is undefined. On false
    // the outputs stay unset.
    if (stock >= STOCK_COUNT) return false;
    *second = stock >= STOCK_SPLIT;
    *bit = u64(1) << (*second ? stock - STOCK_SPLIT : stock);
    return true;
}

static u8 TestStock(u64 first, u64 second, u32 stock) {
    bool inSecond;
    u64 bit;
    if (!StockBit(stock, &inSecond, &bit)) return 0;
    return ((inSecond ? second : first) & bit) ? 1 : 0;
}

void LearnStock(u32 stock) {
    PlayerProgression* p = Progression();
    // Tested first because 72 is also a valid stock number, bit 41 of the second word; that stock
    // therefore cannot be learned alone. The "new" marks are left as they are.
    if (stock == STOCK_ALL) {
        p->learnedStocks = ~u64(0);
        p->learnedStocks2 = ~u64(0);
        return;
    }
    bool second;
    u64 bit;
    if (!StockBit(stock, &second, &bit)) return;
    if (second) {
        // Learning a known stock again must not bring back a mark that ClearStockNew removed.
        if (p->learnedStocks2 & bit) return;
        p->learnedStocks2 |= bit;
        p->newStocks2 |= bit;
    } else {
        if (p->learnedStocks & bit) return;
        p->learnedStocks |= bit;
        p->newStocks |= bit;
    }
}

u8 IsStockLearned(u32 stock) { return TestStock(Progression()->learnedStocks, Progression()->learnedStocks2, stock); }

u8 IsStockNew(u32 stock) { return TestStock(Progression()->newStocks, Progression()->newStocks2, stock); }

void ClearStockNew(u32 stock) {
    PlayerProgression* p = Progression();
    if (stock == STOCK_ALL) {
        p->newStocks = 0;
        p->newStocks2 = 0;
        return;
    }
    bool second;
    u64 bit;
    if (!StockBit(stock, &second, &bit)) return;
    if (second)
        p->newStocks2 &= ~bit;
    else
        p->newStocks &= ~bit;
}

u8 IsLinkStockLearned(u32 stock) {
    return TestStock(gGameState.linkLearnedStocks, gGameState.linkLearnedStocks2, stock);
}

u8 IsLinkPartnerStockLearned(u32 stock) {
    return TestStock(gGameState.linkPartnerLearnedStocks, gGameState.linkPartnerLearnedStocks2, stock);
}

void SetCardKindObtained(s32 kind) {
    PlayerProgression* p = Progression();
    // 58 means all kinds, so it cannot be set alone. Other numbers keep their low six bits, which
    // keeps the shift in range: 64 would set kind 0.
    if (kind == CARD_KIND_OBTAINED_ALL)
        p->obtainedCardKinds = ~u64(0);
    else
        p->obtainedCardKinds |= u64(1) << (u32(kind) & 63);
}

u8 IsCardKindObtained(s32 kind) { return (Progression()->obtainedCardKinds >> (u32(kind) & 63)) & 1; }

// Flags past 255 would reach the "new" words; they name nothing.
static bool PipwickBit(u32 flag, u32* word, u64* bit) {
    if (flag >= PIPWICK_FLAG_COUNT) return false;
    *word = flag / 64;
    *bit = u64(1) << (flag % 64);
    return true;
}

void SetPipwickFlag(u32 flag) {
    PlayerProgression* p = Progression();
    // 250 is itself below the flag count, so it has to be caught before PipwickBit. Unlike
    // LearnStock, this fills all eight words, so every flag also becomes new.
    if (flag == PIPWICK_FLAG_ALL) {
        for (int i = 0; i < 8; i++) p->pipwickFlags[i] = ~u64(0);
        return;
    }
    u32 word;
    u64 bit;
    if (!PipwickBit(flag, &word, &bit) || (p->pipwickFlags[word] & bit)) return;
    // Flag 70 is bit 6 of word 1, and its "new" mark is the same bit of word 5.
    p->pipwickFlags[word] |= bit;
    p->pipwickFlags[word + 4] |= bit;
}

u8 IsPipwickFlagSet(u32 flag) {
    u32 word;
    u64 bit;
    return PipwickBit(flag, &word, &bit) && (Progression()->pipwickFlags[word] & bit) ? 1 : 0;
}

u8 IsPipwickFlagNew(u32 flag) {
    u32 word;
    u64 bit;
    return PipwickBit(flag, &word, &bit) && (Progression()->pipwickFlags[word + 4] & bit) ? 1 : 0;
}

void ClearPipwickFlagNew(u32 flag) {
    PlayerProgression* p = Progression();
    if (flag == PIPWICK_FLAG_ALL) {
        // Starting at word 4 drops the marks and keeps the flags themselves.
        for (int i = 4; i < 8; i++) p->pipwickFlags[i] = 0;
        return;
    }
    u32 word;
    u64 bit;
    if (PipwickBit(flag, &word, &bit)) p->pipwickFlags[word + 4] &= ~bit;
}
