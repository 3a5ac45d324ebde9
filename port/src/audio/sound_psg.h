#pragma once
// Emulation of the four PSG channels and their frame sequencer.
#include <cstdint>

struct PsgChannel {
    int32_t on;
    int32_t length;
    int32_t lengthEnable;
    int32_t volume;
    int32_t envDir;
    int32_t envPeriod;
    int32_t envTimer;
    int32_t pad;
    double phase;
    uint16_t freq;
    uint16_t lastRegFreq;
    int32_t sweepTimer;
    int32_t sweepEnabled;
    uint16_t sweepShadow;
    uint16_t lfsr;
};
static_assert(sizeof(PsgChannel) == 56);

// Takes the register state: triggers, length enables, frequencies.
void PortPsgLatch();
// Produces n samples per side at the given rate; gains are per channel.
void PortPsgRender(int n, int rate, const float gains[4], float* left, float* right);
// Writes the channels' on flags into NR52 bits 0-3.
void PortPsgWriteStatus();
// Clears the channels and the frame sequencer.
void PortPsgReset();
PsgChannel* PortPsgChannels();
void PortPsgVisitState(void (*visit)(void* bytes, size_t count));
