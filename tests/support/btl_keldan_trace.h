#pragma once
// Traces of the player actor's moves: a move played as a card action and the
// battle run frame by frame, recording per frame the actor's state and what
// it started: sounds, background effects (with attack id and tier), attack
// boxes and card requests, each tagged with the state and stateTimer of the
// frame that caused it.
#include <string>
#include <vector>

#include "btl_keldan_fixture.h"

struct KeldanEvent {
    char kind;  // 'S' sound, 'E' effect started (a attack, b tier), 'B' attack box (a attack), 'R' card request
    u32 state;  // the actor's state when the frame began
    u16 timer;  // its stateTimer then
    s32 a, b;
    int frame;  // of the trace, from 0
};

struct KeldanTrace {
    std::vector<KeldanEvent> events;
    std::vector<u32> states;  // the actor's state after each frame
    std::string Describe() const;
    // The first event of this kind and value, or null.
    const KeldanEvent* Find(char kind, s32 a) const;
};

// Plays `move` (unless it is kNoMove) and runs `frames` frames with `keys` held.
constexpr s32 kNoMove = -0x7FFFFFFF - 1;
KeldanTrace TraceKeldanMove(KeldanBattle& b, s32 move, int frames, u16 keys = 0);
