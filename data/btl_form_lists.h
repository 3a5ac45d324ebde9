#pragma once
// Wave formations of battle ids 0-146: each list is a sequence of entries, each
// entry a group of enemies that come out one per frame.
#include <cstdint>

struct BtlFormStep {
    uint32_t id;          // EnemyKind
    int16_t x, y, z;      // offsets from the wave origin, px
    int16_t delay;        // frame of the entry at which this step spawns
};

struct BtlFormEntry {
    int16_t count;
    const BtlFormStep* steps;
    uint16_t delay;  // frames before the entry starts
};

struct BtlFormList {
    int16_t count;
    const BtlFormEntry* const* entries;
    int16_t threshold;  // tile budget
};

#define BTL_FORM_LIST_COUNT 147
extern const BtlFormList* const gBtlFormListByBattleId[BTL_FORM_LIST_COUNT];
