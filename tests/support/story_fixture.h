#pragma once
// Story fixtures: a sequence builder that writes event records as compact
// literals into memory the game may point at, a table that swaps chosen
// events' sequences and backgrounds in for a test, and a frame stepper that
// runs the event mode on the story cartridge.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "btl_fixture.h"
#include "evt/evt_data.h"
#include "mode.h"
#include "mode_table.h"
#include "synthetic_cart.h"

// Keyframe literals: position in pixels, frame, motion and flags.
EventCharaKeyframe Kf(u16 frame, u32 flags, s32 xPx = 0, s32 yPx = 0, s32 zPx = 0, u32 anim = 0, u16 motionArg = 0);
EventCameraKeyframe CamKf(u16 frame, u32 flags, s32 xPx = 128, s32 yPx = 112, u16 duration = 0);
EventBgEffectEntry FxEntry(u16 frame, u16 effect, u16 flags, s32 x = 0, s32 y = 0);

struct StorySequenceBuilder {
    EventSequenceDef def{};
    StorySequenceBuilder();
    StorySequenceBuilder& Track(u8 chara, std::initializer_list<EventCharaKeyframe> keyframes);
    StorySequenceBuilder& Camera(std::initializer_list<EventCameraKeyframe> keyframes);
    StorySequenceBuilder& Cues(std::initializer_list<EvSoundCue> cues);
    StorySequenceBuilder& Script(std::vector<MessageScriptEntry> entries);  // default: one entry that never shows
    StorySequenceBuilder& NoCues();
    StorySequenceBuilder& Effects(std::initializer_list<EventBgEffectEntry> entries);
    StorySequenceBuilder& EndFrame(u16 frame);
    StorySequenceBuilder& Next(u16 event);
    StorySequenceBuilder& Battle(u16 battleId);
    StorySequenceBuilder& ExitCode(u16 code);
    // Copies the record and its lists into the fixture arena.
    const EventSequenceDef* Build();

private:
    std::vector<std::vector<EventCharaKeyframe>> tracks_;
    std::vector<u8> charas_;
    std::vector<EventCameraKeyframe> camera_;
    std::vector<EvSoundCue> cues_;
    std::vector<MessageScriptEntry> script_;
    std::vector<EventBgEffectEntry> effects_;
    bool noCues_ = false;
};

// While alive, the event player reads a copy of the game's tables in which a
// test replaces chosen rows; the arena is cleared at construction.
struct StoryTables {
    StoryTables();
    ~StoryTables();
    void SetSequence(u16 id, const EventSequenceDef* seq);
    void SetBackground(u16 id, u32 addr);
};

// Where "back to the map" leads depends on the floor's room: the generated-room
// field mode, or the fixed-hall mode in the halls.
inline bool IsMapMode(const Mode* m) { return m == &gModeMapFld || m == &gModeMapFix; }

// A story mode (the event mode unless `mode` is set) run frame by frame on
// the story cartridge, as the main loop would.
struct StoryStepper {
    u32 ewramBaseline = 0;
    // Fresh display engine and heaps, the cartridge in ROM, the game state,
    // then the mode's init with the argument.
    void Begin(u32 modeArg, const GameStateBuilder& state = {});
    // Same, on a cartridge the test changed.
    void BeginOn(const SyntheticCart& cart, u32 modeArg, const GameStateBuilder& state = {});
    // One frame each with these keys held: keys, the mode's update, fades, the display flush.
    void Step(int frames = 1, u16 keys = 0);
    // Steps until the mode requests another mode (or `limit` frames); the frames stepped.
    int RunToRequest(int limit = 2000, u16 keys = 0);
    void End();
    bool debug = false;             // run the developer variant
    const Mode* mode = nullptr;     // another story mode instead of the event mode
    std::function<void()> prepare;  // run after the game state is applied, before the init

private:
    const Mode& Run() const;
};
