#pragma once
// A counter of GetRandom calls for tests (tavro_tests wraps GetRandom; other
// programs must not link random_draws.cpp).
#include <cstdint>

struct RandomDrawCounter {
    RandomDrawCounter();
    ~RandomDrawCounter();
    uint32_t Count() const;
};
