/*
 * Builds event sequences from short calls and steps the event mode over them frame by frame.
 * StorySequenceBuilder gathers tracks, camera keys, cues and script, and Build copies them into a
 * static arena and links them into one definition. StoryTables points the game at copies of its
 * tables, so that a test can replace entries, and points it back when it dies. StoryStepper loads
 * a cartridge, starts the mode with Begin, advances it with Step or RunToRequest and closes it
 * with End.
 */
#include "story_fixture.h"

#include <cstring>
#include <stdexcept>
#include <utility>

#include "engine_reset.h"
#include "evt/evt_seq.h"
#include "fade.h"
#include "fade_mosaic.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "intr.h"
#include "key.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "story_cart.h"

namespace {

// Records the game keeps pointers to must lie below 4 GiB, as the program's
// own data does: a static arena, not the process heap.
alignas(16) u8 sArena[256 * 1024];
size_t sArenaUsed;

template <typename T>
T* ArenaCopy(const std::vector<T>& v) {
    size_t bytes = v.size() * sizeof(T);
    // Rounds up to the arena's 16-byte alignment: 20 bytes used puts the next copy at 32.
    size_t at = (sArenaUsed + 15) & ~size_t(15);
    // Asks for one element more than is copied, so even an empty vector gets a pointer with room
    // for an element behind it.
    if (at + bytes + sizeof(T) > sizeof sArena) throw std::runtime_error("story fixture arena full");
    sArenaUsed = at + bytes;
    T* p = reinterpret_cast<T*>(sArena + at);
    if (bytes) memcpy(static_cast<void*>(p), v.data(), bytes);
    return p;
}

const EventSequenceDef* sSeqs[EVENT_COUNT];
u32 sBgs[EVENT_COUNT];

}  // namespace

EventCharaKeyframe Kf(u16 frame, u32 flags, s32 xPx, s32 yPx, s32 zPx, u32 anim, u16 motionArg) {
    // Positions carry eight fraction bits: 10 pixels become 2560.
    return EventCharaKeyframe{anim, frame, xPx << 8, yPx << 8, zPx << 8, motionArg, flags, nullptr, nullptr};
}

EventCameraKeyframe CamKf(u16 frame, u32 flags, s32 xPx, s32 yPx, u16 duration) {
    // The frame sits in the low half under a high half of all ones: frame 5 is stored as
    // 0xFFFF0005.
    return EventCameraKeyframe{s32(0xFFFF0000u | frame), xPx << 8, yPx << 8, 0,
                               EVENT_CHARA_NONE,         flags,    duration, nullptr};
}

EventBgEffectEntry FxEntry(u16 frame, u16 effect, u16 flags, s32 x, s32 y) {
    return EventBgEffectEntry{frame, effect, x, y, flags};
}

StorySequenceBuilder::StorySequenceBuilder() {
    def.endFrame = 120;
    def.nextEvent = EVENT_ID_NONE;
    def.exitCode = EVENT_EXIT_NONE;
    def.world = 255;
    def.brambleLevel = 255;
    // A lone end key that keeps the camera as it is, so a sequence is complete without a call to
    // Camera.
    camera_ = {CamKf(0xFFFF, u32(CAMERA_MODE_KEEP) | CAMERA_KEYFRAME_FLAG_END)};
}

StorySequenceBuilder& StorySequenceBuilder::Track(u8 chara, std::initializer_list<EventCharaKeyframe> k) {
    tracks_.emplace_back(k);
    charas_.push_back(chara);
    return *this;
}
StorySequenceBuilder& StorySequenceBuilder::Camera(std::initializer_list<EventCameraKeyframe> k) {
    camera_ = k;
    return *this;
}
StorySequenceBuilder& StorySequenceBuilder::Cues(std::initializer_list<EvSoundCue> c) {
    cues_ = c;
    return *this;
}
StorySequenceBuilder& StorySequenceBuilder::Script(std::vector<MessageScriptEntry> entries) {
    script_ = std::move(entries);
    return *this;
}
StorySequenceBuilder& StorySequenceBuilder::NoCues() {
    noCues_ = true;
    return *this;
}
StorySequenceBuilder& StorySequenceBuilder::Effects(std::initializer_list<EventBgEffectEntry> e) {
    effects_ = e;
    return *this;
}
StorySequenceBuilder& StorySequenceBuilder::EndFrame(u16 f) {
    def.endFrame = f;
    return *this;
}
StorySequenceBuilder& StorySequenceBuilder::Next(u16 e) {
    def.nextEvent = e;
    return *this;
}
StorySequenceBuilder& StorySequenceBuilder::Battle(u16 b) {
    def.startsBattle = 1;
    def.battleId = b;
    return *this;
}
StorySequenceBuilder& StorySequenceBuilder::ExitCode(u16 c) {
    def.exitCode = c;
    return *this;
}

const EventSequenceDef* StorySequenceBuilder::Build() {
    std::vector<EventCharaTrack> tracks;
    // The keyframes are copied before the track list, since each track holds the arena address of
    // its own.
    for (size_t i = 0; i < tracks_.size(); i++) tracks.push_back({ArenaCopy(tracks_[i]), charas_[i]});
    EventSequenceDef d = def;
    d.charaCount = u8(tracks.size());
    d.charaTracks = ArenaCopy(tracks);
    d.keyframes = ArenaCopy(camera_);
    static const MessageScriptEntry kScript[] = {{62, 0, 0, 1, 0, MSG_SCRIPT_FLAG_END, 0xFFFF}};
    d.script = script_.empty() ? kScript : ArenaCopy(script_);
    // NoCues gives a null pointer, while a builder with no cues set gets a list holding just an
    // end cue; the two are different cases for the game.
    if (noCues_) {
        d.soundCues = nullptr;
    } else {
        std::vector<EvSoundCue> cues = cues_.empty() ? std::vector<EvSoundCue>{{0, 0xFFFF, EV_SOUND_FLAG_END, 0}}
                                                     : cues_;
        d.soundCues = ArenaCopy(cues);
    }
    d.bgEffects = effects_.empty() ? nullptr : ArenaCopy(effects_);
    return ArenaCopy(std::vector<EventSequenceDef>{d});
}

StoryTables::StoryTables() {
    // Empties the arena, so sequences built earlier get overwritten. Create the tables first, then
    // call Build.
    sArenaUsed = 0;
    memcpy(sSeqs, gEventSequenceDefs, sizeof sSeqs);
    memcpy(sBgs, gEventBackgroundDefs, sizeof sBgs);
    gEventSequenceTable = sSeqs;
    gEventBackgroundTable = sBgs;
}
StoryTables::~StoryTables() {
    gEventSequenceTable = gEventSequenceDefs;
    gEventBackgroundTable = gEventBackgroundDefs;
}
void StoryTables::SetSequence(u16 id, const EventSequenceDef* seq) { sSeqs[id] = seq; }
void StoryTables::SetBackground(u16 id, u32 addr) { sBgs[id] = addr; }

void StoryStepper::BeginOn(const SyntheticCart& cart, u32 modeArg, const GameStateBuilder& state) {
    ResetDisplayEngineForTest();
    InitIntrTable();  // the camera's wave installs an HBlank handler
    cart.LoadIntoRom();
    gModeFlags = 0;
    gDebugFlags = 0;
    gPendingMode = nullptr;
    gPendingModeArg = 0;
    state.Apply();
    gBtlWork = nullptr;
    gEventState = nullptr;
    // Runs after the game state is applied but before the free EWRAM is noted, so memory it
    // allocates is not counted as the mode's.
    if (prepare) prepare();
    ewramBaseline = EwramGetFreeTotal();
    Run().init(s32(modeArg));
}

void StoryStepper::Begin(u32 modeArg, const GameStateBuilder& state) { BeginOn(StoryCart(), modeArg, state); }

void StoryStepper::Step(int frames, u16 keys) {
    for (int i = 0; i < frames; i++) {
        // KEYINPUT is low for pressed keys, so the mask is inverted; it must be set before
        // UpdateKeyState reads it.
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        UpdateKeyState();
        Run().update();
        FadeUpdate();
        ModeFlushDisplay();
        gFrameCounter++;
    }
}

int StoryStepper::RunToRequest(int limit, u16 keys) {
    int n = 0;
    // Returns 0 if a request is already waiting, and limit if none came by then, unless it came on
    // the very last frame; gPendingMode tells which.
    while (!gPendingMode && n < limit) {
        Step(1, keys);
        n++;
    }
    return n;
}

void StoryStepper::End() { Run().exit(); }

// An explicit mode wins over the debug flag.
const Mode& StoryStepper::Run() const { return mode ? *mode : debug ? gModeEventDebug : gModeEvent; }
