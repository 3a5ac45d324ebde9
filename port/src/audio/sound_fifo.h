#pragma once
// The direct-sound part of a frame: the engine's mix, or the FIFOs fed by
// DMA 1 and 2 at their timers' rates.
#include <cstddef>
#include <cstdint>

struct Fifo {
    uint32_t lastSad;
    uint32_t pos;
    double frac;
};
static_assert(sizeof(Fifo) == 16);

struct DirectSoundFrame {
    int count;
    int rate;
    int bPresent;
    int fromEngine;
};

// Fills a and b (FIFO A and B) for this frame and clears the mix's ready flag.
DirectSoundFrame PortDirectSoundFrame(float* a, float* b, float volA, float volB);
void PortDirectSoundReset();
void PortDirectSoundVisitState(void (*visit)(void* bytes, size_t count));
