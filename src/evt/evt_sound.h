#pragma once
// Event sound: the cue task plays the event's sound cues on their exact
// frames and applies the positional mix to the sound-effect players every
// frame; characters start their animation sounds and footsteps, panned and
// attenuated by where they stand on the screen.
#include "evt/evt_data.h"
#include "gba/ptr.h"
#include "taskpool.h"

#define EVENT_SOUND_MIX_COUNT 64
#define EVENT_SOUND_STOP_ALL 0xFFFF
#define EVENT_SOUND_FADE_OUT_SPEED 5
#define EVENT_SOUND_FADE_IN_START 3
#define EVENT_SOUND_FADE_IN_STEP 2
#define EVENT_SOUND_FULL_VOLUME 256
#define EVENT_SOUND_MIN_VOLUME 12
#define EVENT_SOUND_SE_PLAYER_FIRST 16
#define EVENT_SOUND_SE_PLAYER_LAST 24

enum EvSoundFadeMode : u8 {
    EV_SOUND_FADE_MODE_NONE = 0,
    EV_SOUND_FADE_MODE_IN = 1,
    EV_SOUND_FADE_MODE_OUT = 2,
};

struct EvSoundWork {
    GbaPtr<const EvSoundCue> soundCues;
    u8 eventId;
    u8 cue;
    u8 fadeMode;
    s32 volume;
};

struct EventSoundMix {
    s16 pan;
    u16 volume;
};

struct EventCharaWork;

extern const TaskDesc gTaskDescEvSound;
extern EventSoundMix* gEventSoundMix;

void EV_SOUND_0(void* work, const void* arg);
u8 EV_SOUND_1(void* work, Task* task);
void EvSoundUpdateFadeIn(EvSoundWork* work);
// The running cue task's work, or null.
EvSoundWork* GetEventSoundWork();

// Sets the mix of the song's player from a screen position (pixels).
void SetEventSoundPosition(u16 song, s16 x, s16 y);
// The animation sounds and footsteps of a character this frame.
void PlayEventCharaAnimSounds(EventCharaWork* work);
void PlayKeldanFootstep(EventCharaWork* work, u8 ground, u8 first);
void PlayQuillanFootstep(EventCharaWork* work, u8 ground, u8 first);
void PlayTumbrelFootstep(EventCharaWork* work, u8 ground, u8 first);
