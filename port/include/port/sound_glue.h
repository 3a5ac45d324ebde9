#pragma once
// What the platform's audio output, harness and diagnostics ask of the game's
// sound engine. The game defines these (src/lib/m4a_port.cpp).
#include <cstdint>

// The engine's per-frame stereo mix, handed to the audio output.
#define PORT_MIX_MAX_SAMPLES 1200

struct PortMixBuffer {
    int32_t right[PORT_MIX_MAX_SAMPLES];
    int32_t left[PORT_MIX_MAX_SAMPLES];
    int count;       // samples in this frame
    int rate;        // their rate in Hz
    int ready;       // 1 once the engine mixed this frame
    int oversample;  // output-rate multiple of the engine's rate
    float musicGain;
    float sfxGain;
};

// Lives in the platform layer, so a soft reset keeps the output's settings.
extern PortMixBuffer gPortMix;

// 1 when PSG voice `voice` (0-3) plays for a track of the music player.
int m4aPsgVoiceIsBgm(int voice);
// The engine's PCM ring as GBA addresses [*start, *end); 0 before the engine
// is set up.
int m4aPcmRing(uint32_t* start, uint32_t* end);

// The music player and engine fields of the timing report.
struct M4aTiming {
    uint32_t song;  // the music player's song header address
    uint32_t clock, status, playerIdent;
    uint16_t tempoD, tempoI;
    uint32_t engineIdent;
    int32_t pcmFreq, samplesPerVBlank;
};
// Fills *out (zeros where the engine or the player is not set up).
void m4aTimingRead(M4aTiming* out);

void m4aSongNumStart(uint16_t song);
