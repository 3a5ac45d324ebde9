/*
 * Turns a run of battle frames into a list of events by comparing what the recorders and the
 * background effect show before and after each frame. TraceKeldanMove fills the trace; Describe
 * prints it and Find searches it. Within a frame the order is sounds, boxes, effect, requests.
 */
#include "btl_keldan_trace.h"

#include <sstream>

#include "btl/btl_effect.h"
#include "btl_effect_trace.h"
#include "btl_recorders.h"
#include "card/card_request.h"

std::string KeldanTrace::Describe() const {
    std::ostringstream s;
    // Sound 12 in state 3 at timer 0 prints as "S12@3:0 "; an effect with attack 5 and tier 2 as
    // "E5/2@3:0 ".
    for (const KeldanEvent& e : events)
        s << e.kind << e.a << (e.kind == 'E' ? "/" + std::to_string(e.b) : "") << "@" << e.state << ":" << e.timer
          << ' ';
    return s.str();
}

// The pointer refers into `events`, so it lasts only as long as the trace and its unchanged
// vector.
const KeldanEvent* KeldanTrace::Find(char kind, s32 a) const {
    for (const KeldanEvent& e : events)
        if (e.kind == kind && e.a == a) return &e;
    return nullptr;
}

KeldanTrace TraceKeldanMove(KeldanBattle& b, s32 move, int frames, u16 keys) {
    KeldanTrace t;
    SoundRecorder sounds;
    EffectBoxRecorder boxes;
    if (move != kNoMove) b.Play(move);
    bool wasActive = BgFxIsActive();
    s32 lastAttack = BgFxGet() ? BgFxGet()->attack : 0;
    for (int f = 0; f < frames; f++) {
        const u32 state = b.k->state;
        const u16 timer = b.k->stateTimer;
        // Sizes taken before the frame mark where its own entries begin; what Play itself set off
        // lies before the first mark and makes no event.
        const size_t songs = sounds.songs.size(), calls = boxes.calls.size();
        b.Frame(keys);
        for (size_t i = songs; i < sounds.songs.size(); i++)
            t.events.push_back({'S', state, timer, sounds.songs[i], 0, f});
        for (size_t i = calls; i < boxes.calls.size(); i++)
            if (boxes.calls[i].kind == 'A') t.events.push_back({'B', state, timer, boxes.calls[i].attack, 0, f});
        const BgFx* fx = BgFxGet();
        const bool active = BgFxIsActive();
        // An effect starts when it turns active or when its attack changes while active.
        if (fx && active && (!wasActive || fx->attack != lastAttack))
            t.events.push_back({'E', state, timer, fx->attack, fx->state, f});
        wasActive = active;
        lastAttack = fx ? fx->attack : 0;
        // Read after the frame, so a request that stays set is logged again for each frame.
        if (sKeldanCardRequest) t.events.push_back({'R', state, timer, s32(sKeldanCardRequest), 0, f});
        if (sKeldanCardReloadRequest) t.events.push_back({'R', state, timer, s32(sKeldanCardReloadRequest), 0, f});
        t.states.push_back(b.k->state);
    }
    return t;
}
