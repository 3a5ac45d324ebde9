// The event's sound cue task, positional sound, animation sounds and footsteps.
#include "evt/evt_sound.h"

#include "evt/evt_chara.h"
#include "heap.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "story_trace.h"

// A track mask with one bit per track, so the pan and volume calls below reach the whole player.
#define ALL_TRACKS 0xFFFF

static void EV_SOUND_3(void* work);
const TaskDesc gTaskDescEvSound = {"EV_SOUND", EV_SOUND_0, EV_SOUND_1, nullptr, EV_SOUND_3, sizeof(EvSoundWork)};

// One pan and volume pair per music player, indexed by player number. EV_SOUND_0 allocates it and
// EV_SOUND_3 frees it; it is null outside that span or when the allocation failed, so its users
// test it first.
EventSoundMix* gEventSoundMix;

static EvSoundWork* W(void* work) { return static_cast<EvSoundWork*>(work); }

static EvSoundWork* sEventSound;
EvSoundWork* GetEventSoundWork() { return sEventSound; }

// The music player index of a song's row, or -1 for a song without one.
static s32 SongPlayer(u16 song) {
    // Both tests come before the table is read: a cue's song number may lie outside it, and the
    // table's address may be zero.
    if (song >= NUM_SONGS || !M4A_SONG_TABLE_ADDR) return -1;
    u32 ms = gSongTable[song].ms;
    return ms < NUM_MUSIC_PLAYERS ? s32(ms) : -1;
}

// Turns SongPlayer's -1 into null, so its result can be passed in unchecked.
static MusicPlayerInfo* PlayerInfo(s32 p) { return p >= 0 ? gMPlayTable[p].info : nullptr; }

static void ResetMix(s32 p) {
    if (gEventSoundMix && p >= 0 && p < EVENT_SOUND_MIX_COUNT) gEventSoundMix[p] = {0, EVENT_SOUND_FULL_VOLUME};
}

void EV_SOUND_0(void* work, const void* arg) {
    EvSoundWork* w = W(work);
    *w = EvSoundWork{};
    sEventSound = w;
    w->eventId = u8(*static_cast<const u16*>(arg));
    w->volume = EVENT_SOUND_FULL_VOLUME;
    const EventSequenceDef* seq = EventSequenceAt(w->eventId);
    // The cues are not copied. They may lie in the slot EventSequenceAt refills when asked for
    // another event, so the pointer holds only while this event is the last one read into it.
    w->soundCues = seq ? seq->soundCues : nullptr;
    gEventSoundMix = static_cast<EventSoundMix*>(EwramAlloc(sizeof(EventSoundMix) * EVENT_SOUND_MIX_COUNT));
    // The task still runs without the mix: cues and fades work, but sounds get no position.
    if (!gEventSoundMix) {
        PortLog("event: no memory for the sound mix of event %u", unsigned(w->eventId));
        return;
    }
    for (s32 p = 0; p < EVENT_SOUND_MIX_COUNT; p++) ResetMix(p);
}

// Stops or starts the cue's song first, then applies the fades, which are tested separately and so
// can accompany either.
static void TakeCue(EvSoundWork* w, const EvSoundCue& c) {
    s32 p = SongPlayer(c.song);
    EVT_TRACE("story: event %u cue song %u frame %u", unsigned(w->eventId), unsigned(c.song), unsigned(c.frame));
    if (c.song == EVENT_SOUND_STOP_ALL) {
        m4aMPlayAllStop();
    } else if (c.flags & EV_SOUND_FLAG_STOP) {
        m4aSongNumStop(c.song);
    } else {
        m4aSongNumStartOrContinue(c.song);
        // Sets up the new song's tracks at once. Left to the driver's next tick, that setup would
        // overwrite a volume written in the meantime, such as the fade-in's starting volume below.
        if (MusicPlayerInfo* mp = PlayerInfo(p)) m4aMPlayImmInit(mp);
        // Drops the position left by the player's previous sound.
        ResetMix(p);
    }
    MusicPlayerInfo* mp = c.song == EVENT_SOUND_STOP_ALL ? nullptr : PlayerInfo(p);
    if (c.flags & EV_SOUND_FLAG_FADE_OUT) {
        if (mp) m4aMPlayFadeOut(mp, EVENT_SOUND_FADE_OUT_SPEED);
        // The driver carries out the fade-out itself; this mode makes EvSoundUpdateFadeIn return
        // early, so a fade-in still under way stops raising the volume against it.
        w->fadeMode = EV_SOUND_FADE_MODE_OUT;
    }
    // Tested after the fade-out, so a cue with both flags ends in fade-in mode.
    if (c.flags & EV_SOUND_FLAG_FADE_IN) {
        if (mp) m4aMPlayVolumeControl(mp, ALL_TRACKS, EVENT_SOUND_FADE_IN_START);
        w->volume = EVENT_SOUND_FADE_IN_START;
        w->fadeMode = EV_SOUND_FADE_MODE_IN;
    }
}

// Raises the volume by one step per call up to full. The mode stays set after that, so full volume
// is written again on each call until a fade-out cue changes it.
void EvSoundUpdateFadeIn(EvSoundWork* w) {
    if (w->fadeMode != EV_SOUND_FADE_MODE_IN) return;
    w->volume += EVENT_SOUND_FADE_IN_STEP;
    if (w->volume > EVENT_SOUND_FULL_VOLUME) w->volume = EVENT_SOUND_FULL_VOLUME;
    // The ramp goes to player 0, whichever player the cue's song runs on.
    MusicPlayerInfo* bgm = gMPlayTable[0].info;
    m4aMPlayImmInit(bgm);
    m4aMPlayVolumeControl(bgm, ALL_TRACKS, u16(w->volume));
}

u8 EV_SOUND_1(void* work, Task*) {
    EvSoundWork* w = W(work);
    const EvSoundCue* cues = w->soundCues;
    if (!cues || !gEventState) return 0;
    const EvSoundCue& c = cues[w->cue];
    // The match is exact and one cue at most is taken per call, so cues must be in rising frame
    // order. A cue whose frame has already gone by holds up those after it.
    if (gEventState->frame == c.frame) {
        TakeCue(w, c);
        // The index stays on the end cue, which keeps it from running past the list.
        if (!(c.flags & EV_SOUND_FLAG_END)) w->cue++;
    }
    EvSoundUpdateFadeIn(w);
    if (gEventSoundMix) {
        // Written again on each call, which is how a position set by SetEventSoundPosition reaches
        // the player. It runs after the cue, so on these players the mix replaces a fade-in's
        // starting volume.
        for (s32 p = EVENT_SOUND_SE_PLAYER_FIRST; p <= EVENT_SOUND_SE_PLAYER_LAST; p++) {
            MusicPlayerInfo* mp = gMPlayTable[p].info;
            m4aMPlayPanpotControl(mp, ALL_TRACKS, s8(gEventSoundMix[p].pan & 0xFF));
            m4aMPlayVolumeControl(mp, ALL_TRACKS, gEventSoundMix[p].volume);
        }
    }
    return 1;
}

static void EV_SOUND_3(void* work) {
    // Cleared only if it is still this task's work, so a newer task's pointer survives.
    if (sEventSound == work) sEventSound = nullptr;
    if (gEventSoundMix) EwramFree(gEventSoundMix);
    gEventSoundMix = nullptr;
}

// Takes screen pixels and only stores the result; EV_SOUND_1 applies it. The point (120, 40) is
// centred and loudest. At (180, 60) the pan is 60 and the distance 60 + 20 = 80, so the volume is
// 80 below full, or the minimum if that is higher.
void SetEventSoundPosition(u16 song, s16 x, s16 y) {
    if (!gEventSoundMix) return;
    s32 p = SongPlayer(song);
    if (p < 0) return;
    m4aMPlayImmInit(PlayerInfo(p));
    s32 pan = x - 120;
    // Keeps the pan within the signed byte EV_SOUND_1 passes on: x = 300 gives 180, cut to 127.
    if (pan < -128) pan = -128;
    if (pan > 127) pan = 127;
    s16 dx = s16(x - 120), dy = s16(y - 40);
    u16 d = u16((dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy));
    // The distance is capped at full volume, so the difference cannot go negative before the
    // minimum is applied.
    s32 volume = EVENT_SOUND_FULL_VOLUME - (d < EVENT_SOUND_FULL_VOLUME ? d : EVENT_SOUND_FULL_VOLUME);
    if (volume < EVENT_SOUND_MIN_VOLUME) volume = EVENT_SOUND_MIN_VOLUME;
    gEventSoundMix[p] = {s16(pan), u16(volume)};
}

// ---- Character sounds -----------------------------------------------------------

static void PlayAt(EventCharaWork* w, u16 song, bool positioned) {
    // The song starts before it is positioned, so that SetEventSoundPosition sets up the new
    // song's tracks. An unpositioned sound leaves its player's mix entry as it was.
    m4aSongNumStart(song);
    if (!positioned || !gEventState) return;
    const EvtObj& o = w->obj;
    // Positions have eight fraction bits. An object at 0x9C00 with the view at 0x2400 gives 156 -
    // 36 = 120, the centre.
    s16 x = s16((o.x >> 8) - (gEventState->x >> 8));
    s16 y = s16((o.y >> 8) + (o.z >> 8) - (gEventState->y >> 8));
    SetEventSoundPosition(song, x, y);
}

enum AnimSoundFlag : u8 {
    ANIM_SOUND_UNPOSITIONED = 1,
    ANIM_SOUND_EVENT_97 = 2,    // 942, 943 in event 97
    ANIM_SOUND_EVENTS_175 = 4,  // 900, 901 in events 175 and 176
    ANIM_SOUND_EXCEPT_156 = 8,  // silent in event 156
};

// Each frame number goes with the song of the same number, not with playing order: animation 271
// plays 927 at frame 2 and 926 at frame 6.
struct AnimSoundRow {
    u16 first, last;    // animations
    u8 frame1, frame2;  // 0xFF: one sound
    u16 song1, song2;
    // The timer value needed along with the frame, so a frame held over several values sounds at
    // just one of them.
    u8 timer;
    u8 flags;
};

#define NONE 0xFF
// clang-format off
static const AnimSoundRow sAnimSounds[] = {
    {18, 19, 1, NONE, 302, 0, 0, 0}, {102, 102, 1, NONE, 302, 0, 0, 0},
    {94, 94, 3, NONE, 302, 0, 9, ANIM_SOUND_UNPOSITIONED},
    {131, 131, 3, NONE, 304, 0, 0, 0}, {136, 136, 3, NONE, 304, 0, 0, 0},
    {184, 184, 2, 6, 948, 949, 0, 0}, {186, 186, 2, 6, 948, 949, 0, 0}, {412, 413, 2, 6, 948, 949, 0, 0},
    {187, 187, 0, NONE, 320, 0, 0, 0},
    {193, 193, 0, NONE, 334, 0, 0, 0}, {350, 350, 0, NONE, 334, 0, 0, 0},
    {202, 203, 1, 4, 954, 955, 0, 0},
    {211, 212, 1, 4, 956, 957, 0, 0},
    {214, 214, 1, 5, 944, 945, 0, 0}, {217, 217, 1, 5, 944, 945, 0, 0},
    {223, 226, 1, 5, 946, 947, 0, ANIM_SOUND_EVENT_97},
    {233, 234, 1, NONE, 324, 0, 0, 0},
    {242, 244, 1, 5, 925, 924, 0, 0}, {248, 250, 1, 5, 925, 924, 0, 0},
    {245, 247, 1, 4, 924, 925, 0, 0}, {251, 253, 1, 4, 924, 925, 0, 0},
    {266, 267, 1, 4, 926, 927, 0, 0},
    {271, 271, 6, 2, 926, 927, 0, 0}, {283, 283, 6, 2, 926, 927, 0, 0},
    {272, 272, 5, 2, 926, 927, 0, 0}, {284, 284, 5, 2, 926, 927, 0, 0},
    {280, 280, 0, NONE, 342, 0, 1, 0},
    {290, 291, 2, 6, 930, 931, 0, 0}, {296, 297, 2, 6, 930, 931, 0, 0},
    {330, 331, 0, 4, 950, 951, 0, 0},
    {343, 343, 0, 4, 934, 935, 0, 0},
    {345, 345, 6, 2, 944, 945, 0, 0}, {349, 349, 6, 2, 944, 945, 0, 0},
    {364, 364, 1, 5, 928, 929, 0, 0}, {366, 366, 1, 5, 928, 929, 0, 0},
    {376, 377, 2, 6, 944, 945, 0, 0},
    {378, 378, 2, 5, 944, 945, 0, 0},
    {389, 390, 6, 2, 930, 931, 0, 0}, {397, 398, 6, 2, 930, 931, 0, 0},
    {391, 391, 7, 3, 930, 931, 0, 0},
    {399, 399, 4, NONE, 619, 0, 0, ANIM_SOUND_UNPOSITIONED},
    {448, 450, 1, 5, 940, 941, 0, 0},
    {453, 454, 6, 2, 940, 941, 0, 0}, {686, 687, 6, 2, 940, 941, 0, 0},
    {478, 478, 0, NONE, 551, 0, 1, 0},
    {494, 494, 1, 4, 930, 931, 0, 0}, {502, 502, 1, 4, 930, 931, 0, 0},
    {516, 516, 3, 7, 946, 947, 0, ANIM_SOUND_EVENTS_175}, {518, 523, 3, 7, 946, 947, 0, ANIM_SOUND_EVENTS_175},
    {711, 712, 3, 7, 946, 947, 0, ANIM_SOUND_EVENTS_175},
    {574, 574, 1, 5, 946, 947, 0, 0},
    {577, 577, 1, 4, 936, 937, 0, 0},
    {625, 625, 1, 5, 930, 931, 0, 0},
    {629, 630, 1, 5, 942, 943, 0, 0},
    {631, 631, 3, 7, 942, 943, 0, 0},
    {634, 634, 6, 2, 948, 949, 0, 0}, {637, 637, 6, 2, 948, 949, 0, 0},
    {640, 641, 7, 2, 944, 945, 0, 0},
    {670, 670, 3, NONE, 197, 0, 0, 0},
    {674, 674, 1, NONE, 343, 0, 0, ANIM_SOUND_UNPOSITIONED},
    {677, 677, 3, 7, 938, 939, 0, 0},
    {680, 680, 2, 6, 928, 929, 0, 0},
    {690, 690, 0, 4, 948, 949, 1, 0}, {843, 844, 0, 4, 948, 949, 1, 0}, {885, 885, 0, 4, 948, 949, 1, 0},
    {709, 710, 2, 5, 946, 947, 0, ANIM_SOUND_EVENTS_175},
    {742, 742, 2, 6, 940, 941, 0, 0},
    {743, 744, 0, NONE, 341, 0, 1, 0},
    {747, 747, 2, 6, 958, 959, 0, ANIM_SOUND_EXCEPT_156}, {753, 754, 2, 6, 958, 959, 0, ANIM_SOUND_EXCEPT_156},
    {780, 784, 3, 9, 926, 927, 0, 0}, {833, 833, 3, 9, 926, 927, 0, 0},
    {836, 836, 2, 5, 926, 927, 0, 0},
    {837, 837, 0, 4, 926, 927, 1, 0},
    {881, 882, 3, 7, 944, 945, 0, 0},
    {920, 920, 2, NONE, 373, 0, 0, 0},
    {921, 921, 2, NONE, 374, 0, 0, 0},
};
// clang-format on

enum FootstepWho : u8 { STEP_KELDAN, STEP_QUILLAN, STEP_TUMBREL };
struct FootstepRow {
    u16 first, last;
    u8 who;
    u8 frame1, frame2;
};
static const FootstepRow sFootsteps[] = {
    {5, 9, STEP_KELDAN, 1, 5},      {10, 14, STEP_KELDAN, 3, 7},    {117, 117, STEP_QUILLAN, 2, 6},
    {119, 119, STEP_QUILLAN, 2, 6}, {648, 648, STEP_QUILLAN, 2, 6}, {652, 652, STEP_QUILLAN, 2, 6},
    {120, 121, STEP_QUILLAN, 3, 7}, {649, 649, STEP_QUILLAN, 3, 7}, {653, 653, STEP_QUILLAN, 3, 7},
    {149, 149, STEP_TUMBREL, 3, 7}, {151, 153, STEP_TUMBREL, 3, 7}, {613, 615, STEP_TUMBREL, 3, 7},
};

// First-step songs by ground 0-3 (the second step is one more).
static const u16 sFootstepSongs[3][4] = {
    {900, 904, 908, 904},  // the player character
    {916, 912, 920, 912},  // the first companion
    {918, 914, 922, 914},  // the second companion
};

// Swaps ground 2 for ground 1 in two scenes. In event 54 the player's first step is song 904 up to
// frame 79 and 908 from frame 80.
static u8 FootstepGround(u8 ground, bool player) {
    if (ground != 2 || !gEventState) return ground;
    if (gEventState->eventId == 75 && gEventState->frame > 700) return 1;
    if (player && gEventState->eventId == 54 && gEventState->frame <= 79) return 1;
    return ground;
}

static void PlayFootstep(EventCharaWork* w, u8 who, u8 ground, u8 first) {
    ground = FootstepGround(ground, who == STEP_KELDAN);
    // The song table has four grounds; a higher number is silent.
    if (ground > 3) return;
    PlayAt(w, u16(sFootstepSongs[who][ground] + (first ? 0 : 1)), true);
}

void PlayKeldanFootstep(EventCharaWork* w, u8 ground, u8 first) { PlayFootstep(w, STEP_KELDAN, ground, first); }
void PlayQuillanFootstep(EventCharaWork* w, u8 ground, u8 first) { PlayFootstep(w, STEP_QUILLAN, ground, first); }
void PlayTumbrelFootstep(EventCharaWork* w, u8 ground, u8 first) { PlayFootstep(w, STEP_TUMBREL, ground, first); }

// The event's own pair replaces both songs of a flagged row: animation 516 plays 900 and 901 in
// event 176, but 946 and 947 elsewhere.
static u16 RowSong(const AnimSoundRow& r, bool second, u32 eventId) {
    if ((r.flags & ANIM_SOUND_EVENT_97) && eventId == 97) return second ? 943 : 942;
    if ((r.flags & ANIM_SOUND_EVENTS_175) && (eventId == 175 || eventId == 176)) return second ? 901 : 900;
    return second ? r.song2 : r.song1;
}

// Looks the current animation up in two tables, first for its own sounds, then for footsteps. It
// keeps no record of what has played, so a second call on the same frame and timer starts the
// sound again.
void PlayEventCharaAnimSounds(EventCharaWork* w) {
    if (!w->keyframes || !w->hasObj || !w->obj.anim || !gEventState) return;
    u32 anim = w->keyframes.get()[w->keyframe].anim;
    // These are the lowest and highest animations in the two tables; a row outside them needs the
    // limits widened.
    if (anim < 5 || anim > 921) return;
    const AnimState* a = w->obj.anim;
    u32 eventId = u32(gEventState->eventId);
    for (const AnimSoundRow& r : sAnimSounds) {
        if (anim < r.first || anim > r.last) continue;
        // Leaving the loop silences only this table; the footstep lookup below still runs.
        if ((r.flags & ANIM_SOUND_EXCEPT_156) && eventId == 156) break;
        if (a->timer != r.timer) break;
        bool positioned = !(r.flags & ANIM_SOUND_UNPOSITIONED);
        if (a->frame == r.frame1)
            PlayAt(w, RowSong(r, false, eventId), positioned);
        else if (r.frame2 != NONE && a->frame == r.frame2)
            PlayAt(w, RowSong(r, true, eventId), positioned);
        // The first row covering the animation settles it, so ranges must not overlap.
        break;
    }
    const EventBackgroundDef* bg = GetEventBackground(eventId);
    // Footsteps need the background for its ground type and sound only at timer 0.
    if (!bg || a->timer != 0) return;
    for (const FootstepRow& r : sFootsteps) {
        if (anim < r.first || anim > r.last) continue;
        if (a->frame == r.frame1 || a->frame == r.frame2) PlayFootstep(w, r.who, bg->groundType, a->frame == r.frame1);
        break;
    }
}
