#pragma once
// A counter of GetRandom calls for tests (tavro_tests wraps GetRandom; other
// programs must not link random_draws.cpp).
#include <cstddef>
#include <cstdint>
#include <vector>

struct RandomDrawCounter {
    RandomDrawCounter();
    ~RandomDrawCounter();
    uint32_t Count() const;
};

// Scripted draws: while alive, GetRandom returns these values in order, then
// the generator's own.
struct RandomScript {
    explicit RandomScript(std::vector<uint16_t> values);
    ~RandomScript();
    size_t Left() const;
};
