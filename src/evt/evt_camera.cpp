// The event camera task.
#include "evt/evt_camera.h"

#include "bg.h"
#include "btl/btl_work.h"
#include "engine_math.h"
#include "evt/evt_obj.h"
#include "fade.h"
#include "fade_wave.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "intr.h"
#include "lib/m4a.h"
#include "port/port.h"
#include "random.h"

// Moves an event's view along its list of camera keyframes. Each update either turns to the
// speaker or advances the keyframe when its time has come, aims at a fixed point or a character,
// runs the keyframe's fades, wave and shake, and then moves the camera and scrolls the layers.
// Positions are 8.8 fixed point and live in gEventState: cameraX and cameraY are the smooth
// position, x and y the same with shake added. Once the player has control, a simpler update
// follows character 0 instead. The wave is computed per screen line in the work and read by the
// HBlank handler, so it must stop before the work goes away.
#define SCREEN_LINES_TOTAL 228
#define OBJ_PALETTE_SLOT_FIRST 16
#define CAMERA_SHAKE_FLAGS \
    (CAMERA_KEYFRAME_FLAG_SHAKE_SMALL | CAMERA_KEYFRAME_FLAG_SHAKE_MEDIUM | CAMERA_KEYFRAME_FLAG_SHAKE_LARGE)

static void view_3(void* work);
const TaskDesc gTaskDescView = {"view", view_0, view_1, nullptr, view_3, sizeof(EventCameraWork)};

// Points into the running camera's work for the HBlank handler; view_0 sets it and view_3 clears
// it.
EventScanlineScroll* gEventScanlineScroll;

// Speakers above a top window are looked at from below their head.
static const s8 sSpeakerFocusYOffsets[EVENT_TRACK_MAX] = {-32, -32, -32, -48, -32, -32, -32, -48,
                                                          -32, -32, -32, -48, -32, -32, -32, -48};

static EventCameraWork* W(void* work) { return static_cast<EventCameraWork*>(work); }

// Needs a keyframe list; the updates return before calling it when there is none.
static const EventCameraKeyframe& Current(const EventCameraWork* w) { return w->keyframes.get()[w->keyframe]; }

// The low four bits are the movement mode, the bits above them the effects.
static u32 ModeOf(const EventCameraKeyframe& k) { return k.flags & 0xF; }

u8 FindEventCharaTrack(EventCameraWork* w, u8 chara) {
    const EventSequenceDef* seq = EventSequenceAt(w->eventId);
    if (!seq) return EVENT_CAMERA_NO_TRACK;
    // Capped because the index found here is used on arrays of EVENT_TRACK_MAX entries. If a
    // character appears twice, the first track wins.
    u32 n = seq->charaCount < EVENT_TRACK_MAX ? seq->charaCount : EVENT_TRACK_MAX;
    for (u32 i = 0; i < n; i++)
        if (seq->charaTracks[i].chara == chara) return u8(i);
    return EVENT_CAMERA_NO_TRACK;
}

u8 FindEventCameraTarget(EventCameraWork* w) {
    const EventCameraKeyframe& k = Current(w);
    if (k.target == EVENT_CHARA_NONE) return EVENT_CAMERA_NO_TRACK;
    return FindEventCharaTrack(w, k.target);
}

// The object of a track, or null when the track has none (not spawned or ended).
static const EvtObj* TrackObj(u8 track) {
    if (track >= EVENT_TRACK_MAX || !gEventState) return nullptr;
    return gEventState->charaObjs[track].get();
}

// Recomputes the target from the current keyframe; a chara without a live
// track leaves the previous target.
static void AimAtKeyframe(EventCameraWork* w) {
    const EventCameraKeyframe& k = Current(w);
    if (k.target == EVENT_CHARA_NONE) {
        w->targetX = k.x;
        w->targetY = k.y;
        return;
    }
    if (const EvtObj* o = TrackObj(FindEventCameraTarget(w))) {
        w->targetX = o->x;
        // Height is added to y so that the camera follows a jump, and the keyframe's own offset
        // shifts the aim up or down.
        w->targetY = o->y + o->z + k.yOffset;
    }
}

void EventCameraSnap(EventCameraWork* w) {
    // The camera is the view's top left corner, so half a screen is taken off to centre the
    // target.
    gEventState->cameraX = w->targetX - EVENT_HALF_SCREEN_X;
    gEventState->cameraY = w->targetY - EVENT_HALF_SCREEN_Y;
}

void EventCameraFollow(EventCameraWork* w) {
    EventState* s = gEventState;
    // Closes an eighth of the gap each frame. The shift rounds down, so a gap of 800 moves by 100,
    // 7 by 0 and -1 by -1.
    s->cameraX += (w->targetX - EVENT_HALF_SCREEN_X - s->cameraX) >> 3;
    s->cameraY += (w->targetY - EVENT_HALF_SCREEN_Y - s->cameraY) >> 3;
}

void EventCameraApproach(EventCameraWork* w) {
    if (w->steps == 0) {
        EventCameraSnap(w);
        return;
    }
    EventState* s = gEventState;
    // Dividing by the steps left gives an even pace and still meets a target that moves: a gap of
    // 100 over 3 steps moves 33, 33 and 34. When the count reaches 0 the camera snaps, and stays
    // locked to the target on later calls.
    s->cameraX += (w->targetX - EVENT_HALF_SCREEN_X - s->cameraX) / s32(w->steps);
    s->cameraY += (w->targetY - EVENT_HALF_SCREEN_Y - s->cameraY) / s32(w->steps);
    if (--w->steps == 0) EventCameraSnap(w);
}

static void ScrollLayer(s32 bg, s32 x, s32 y) {
    if (gBgWork && gBgWork->entries[bg].map)
        ScrollBgMapTo(bg, x, y);
    else
        SetBgScroll(bg, x, y);
}

static void SetBattleView(s32 x, s32 y) {
    if (!gBtlWork) return;
    gBtlWork->viewX = gBtlWork->x = gBtlWork->x2 = x;
    gBtlWork->viewY = gBtlWork->y = gBtlWork->y2 = y;
}

// Scrolls the background (or the battle view of a boss event) to the view.
static void ScrollToView(EventCameraWork* w) {
    EventState* s = gEventState;
    s32 px = s->x >> 8, py = s->y >> 8;
    const EventBackgroundDef* d = GetEventBackground(w->eventId);
    if (d && d->isAffine) {
        // An affine background is placed by the centre point, not by x and y, so
        // SetEventCameraCenter has to run before this.
        SetBgAffine(2, 0, 256, 256, s->centerX, s->centerY);
    } else if (d) {
        ScrollLayer(3, px, py);
        if (s->hasBg2Map) ScrollLayer(2, px, py);
        if (s->hasBg1Map) ScrollLayer(1, px, py);
    } else if (w->eventId == 77 || w->eventId == 78) {
        SetBattleView(s->x, s->y);
        ScrollLayer(0, px + 8, py + 40);
        ScrollLayer(1, px, py);
    } else if (w->eventId != 178) {
        SetBattleView(s->x, s->y);
        ScrollLayer(0, px, py);
        if (w->eventId != 105) ScrollLayer(1, px, py);
    }
}

void SetEventCameraCenter(EventCameraWork* w) {
    EventState* s = gEventState;
    s->centerX = w->targetX;
    s->centerY = w->targetY;
}

static void PlaceView(EventCameraWork* w) {
    EventState* s = gEventState;
    // Shake is in whole pixels, so 3 becomes 768. It is added to the view only, so that it never
    // feeds back into the smoothed camera position.
    s->x = s->cameraX + s->shakeX * 256;
    s->y = s->cameraY + s->shakeY * 256;
    ScrollToView(w);
}

void ClearEventObjPaletteExclusions() {
    for (u32 i = OBJ_PALETTE_SLOT_FIRST; i < FADE_SLOT_COUNT; i++) FadeSetPaletteExcluded(i, 0);
}

static void StopWave(EventCameraWork* w) {
    // Cleared first, so that a handler call arriving before the interrupt is off writes no scroll
    // values.
    w->scanline.enabled = 0;
    ResetHBlankCallback();
    DisableHBlankIntr();
}

// The keyframe's one fade or flash, its wave and its shake or sway.
static void RunEffects(EventCameraWork* w) {
    EventState* s = gEventState;
    const EventCameraKeyframe& k = Current(w);
    u32 f = k.flags;
    bool sound = !(f & CAMERA_KEYFRAME_FLAG_NO_FLASH_SOUND);
    // This runs every frame of a keyframe; the flag keeps a fade or its sound from restarting each
    // time. If several effect bits are set, the first in this chain wins.
    if (!w->effectStarted) {
        if (f & CAMERA_KEYFRAME_FLAG_FLASH) {
            ClearEventObjPaletteExclusions();
            FadeStartIn(FADE_MODE_ADD_WHITE, k.duration);
            if (sound) m4aSongNumStart(SE_EVENT_FLASH);
            s->fadedOut = 0;
            w->effectStarted = 1;
        } else if (f & CAMERA_KEYFRAME_FLAG_FADE_OUT_WHITE) {
            ClearEventObjPaletteExclusions();
            FadeStartOut(FADE_MODE_WHITE, k.duration);
            s->fadedOut = 1;
            // The sound belongs to a white-out on the final keyframe; elsewhere the fade is
            // silent.
            if (f & CAMERA_KEYFRAME_FLAG_END) m4aSongNumStart(SE_EVENT_FADE_OUT_WHITE);
            w->effectStarted = 1;
        } else if (f & CAMERA_KEYFRAME_FLAG_FADE_OUT_BLACK) {
            ClearEventObjPaletteExclusions();
            FadeStartOut(FADE_MODE_BLACK, k.duration);
            s->fadedOut = 1;
            w->effectStarted = 1;
        } else if (f & CAMERA_KEYFRAME_FLAG_FADE_IN_WHITE) {
            FadeStartIn(FADE_MODE_WHITE, k.duration);
            s->fadedOut = 0;
            w->effectStarted = 1;
        } else if (f & CAMERA_KEYFRAME_FLAG_FADE_IN_BLACK) {
            ClearEventObjPaletteExclusions();
            FadeStartIn(FADE_MODE_BLACK, k.duration);
            s->fadedOut = 0;
            w->effectStarted = 1;
        } else if (f & CAMERA_KEYFRAME_FLAG_HALF_FLASH) {
            ClearEventObjPaletteExclusions();
            FadeFromAmount(FADE_MODE_ADD_WHITE, 16, k.duration);
            if (sound) m4aSongNumStart(SE_EVENT_HALF_FLASH);
            w->effectStarted = 1;
        }
    }
    // The wave is guarded by its own enabled flag instead of effectStarted, so it can run beside a
    // fade. A stop bit wins over a start bit.
    if (f & CAMERA_KEYFRAME_FLAG_WAVE_STOP) {
        if (w->scanline.enabled) StopWave(w);
    } else if ((f & CAMERA_KEYFRAME_FLAG_WAVE_START) && !w->scanline.enabled) {
        StartBgWave(HBlankIntrEventBgWave);
        w->scanline.enabled = 1;
    }
    if ((f & CAMERA_KEYFRAME_FLAG_FADE_IN_WHITE_LINEAR) && !w->effectStarted) {
        FadeStartIn(FADE_MODE_WHITE_BLEND, k.duration);
        w->effectStarted = 1;
    }
    u16 mask = (f & CAMERA_KEYFRAME_FLAG_SHAKE_SMALL)    ? 3
               : (f & CAMERA_KEYFRAME_FLAG_SHAKE_MEDIUM) ? 7
               : (f & CAMERA_KEYFRAME_FLAG_SHAKE_LARGE)  ? 15
                                                         : 0;
    // The masks give offsets of 0 to 3, 0 to 7 or 0 to 15 pixels, so the view is only ever pushed
    // right and down. The smallest size wins if several are set.
    if (mask) {
        s->shakeX = s16(GetRandom() & mask);
        s->shakeY = s16(GetRandom() & mask);
    } else {
        s->shakeX = 0;
        if (f & CAMERA_KEYFRAME_FLAG_SWAY) {
            s->shakeY = s16(gSineTable[w->angle >> 3] >> 5);
            w->angle = u16(w->angle + 4);
        } else {
            s->shakeY = 0;
        }
    }
}

void UpdateEventScanlineWave(EventCameraWork* w) {
    if (!w->scanline.enabled) return;
    s32 x = gEventState->x >> 8;
    // The ripple repeats every 128 lines and the final mask keeps it within 0 to 7 pixels:
    // position 16 reads sine entry 32, 181, which gives 5.
    for (u32 l = 0; l < EVENT_SCANLINES; l++)
        w->scanline.scrollX[l] = u16(x + ((gSineTable[((w->wavePhase + l) & 127) * 2] >> 5) & 7));
    // The same offset is found one line higher on the next frame, so the ripple travels upwards.
    w->wavePhase++;
}

void view_0(void* work, const void* arg) {
    EventCameraWork* w = W(work);
    *w = EventCameraWork{};
    gEventScanlineScroll = &w->scanline;
    w->eventId = u8(*static_cast<const u16*>(arg));
    const EventSequenceDef* seq = EventSequenceAt(w->eventId);
    EventState* s = gEventState;
    // The keyframes stay null here, and the updates then leave the view alone.
    if (!seq || !s) return;
    w->keyframes = seq->keyframes;
    const EventCameraKeyframe& k = Current(w);
    // The keyframe's own point is the fallback when its character has no object yet.
    w->targetX = k.x;
    w->targetY = k.y;
    if (k.target != EVENT_CHARA_NONE) {
        u8 track = FindEventCameraTarget(w);
        if (const EvtObj* o = TrackObj(track)) {
            w->targetX = o->x;
            w->targetY = o->y;
        } else if (track == EVENT_CAMERA_NO_TRACK) {
            PortLog("event: camera of event %u looks at chara %u, which has no track", unsigned(w->eventId),
                    unsigned(k.target));
        }
    }
    EventCameraSnap(w);
    // Set before the first scroll, since an affine background is placed by it.
    SetEventCameraCenter(w);
    s->shakeX = s->shakeY = 0;
    s->x = s->cameraX;
    s->y = s->cameraY;
    // The battle view of a boss event stays as the boss set it up.
    if (GetEventBackground(w->eventId)) ScrollToView(w);
    // A first keyframe with the white fade-in alone leaves it to the driver's
    // longer fade; any other effect bit is the camera's own.
    if ((k.flags & 0xFF0) == CAMERA_KEYFRAME_FLAG_FADE_IN_WHITE) w->effectStarted = 1;
}

// Speaker focus; false when the speaker has no object (the focus is skipped).
static bool FocusSpeaker(EventCameraWork* w) {
    EventState* s = gEventState;
    u8 track = FindEventCharaTrack(w, s->speaker);
    const EvtObj* o = TrackObj(track);
    if (!o) return false;
    w->targetX = o->x;
    w->targetY = o->y + o->z;
    // Raising the aim puts the speaker lower on the screen. The track is a valid index here
    // because an object was found for it.
    if (s->msgWinPosition == 0 || s->msgWinPosition == 2) w->targetY += sSpeakerFocusYOffsets[track] * 256;
    SetEventCameraCenter(w);
    if (s->focusSteps == 0) {
        EventCameraSnap(w);
    } else {
        // focusSteps is not counted down here, so an unchanged count covers the same fraction of a
        // shrinking gap and the camera slows as it nears.
        ApproachValue(&s->cameraX, w->targetX - EVENT_HALF_SCREEN_X, s->focusSteps);
        ApproachValue(&s->cameraY, w->targetY - EVENT_HALF_SCREEN_Y, s->focusSteps);
    }
    PlaceView(w);
    return true;
}

static void EnterKeyframe(EventCameraWork* w) {
    // Advanced first, so that the callback and the mode below belong to the new keyframe.
    w->keyframe++;
    w->effectStarted = 0;
    const EventCameraKeyframe& k = Current(w);
    if (k.target != EVENT_CHARA_NONE && FindEventCameraTarget(w) == EVENT_CAMERA_NO_TRACK)
        PortLog("event: camera of event %u looks at chara %u, which has no track", unsigned(w->eventId),
                unsigned(k.target));
    if (k.callback) k.callback(w);
    // Other modes keep the previous movement style and remaining steps. For an approach, duration
    // is both the travel time and the length of any fade.
    switch (ModeOf(k)) {
        case CAMERA_MODE_APPROACH:
            w->approachMode = 1;
            w->steps = k.duration;
            break;
        case CAMERA_MODE_FOLLOW: w->approachMode = 0; break;
        default: break;
    }
}

u8 view_1(void* work, Task* task) {
    EventCameraWork* w = W(work);
    EventState* s = gEventState;
    if (!s || !w->keyframes) return 1;
    if (s->bossChara == 98 || s->bossChara == 101) return 1;
    // While a speaker is in focus the keyframes and their effects wait. If the speaker has no
    // object, the keyframes carry on as usual.
    if (!(s->focusSpeaker && FocusSpeaker(w))) {
        const EventCameraKeyframe& k = Current(w);
        // The frame in a keyframe is when it gives way to the next, not when it starts. One is
        // passed per update, so several overdue ones take several frames; an END keyframe stays
        // current.
        if (s->frame >= u16(k.frame) && !(k.flags & CAMERA_KEYFRAME_FLAG_END)) EnterKeyframe(w);
        const EventCameraKeyframe& cur = Current(w);
        // Aimed again every frame so that a moving character is tracked; KEEP holds the last
        // target.
        if (ModeOf(cur) != CAMERA_MODE_KEEP) AimAtKeyframe(w);
        RunEffects(w);
        SetEventCameraCenter(w);
        if (w->approachMode)
            EventCameraApproach(w);
        else if (cur.flags & CAMERA_SHAKE_FLAGS)
            EventCameraSnap(w);
        else
            EventCameraFollow(w);
        PlaceView(w);
    }
    // Takes over from the next update; the player update does not switch back, so no further
    // keyframes are entered.
    if (s->flags & EVENT_FLAG_PLAYER_CONTROL) SetTaskUpdate(task, UpdateEventCameraFollowPlayer);
    UpdateEventScanlineWave(w);
    return 1;
}

u8 UpdateEventCameraFollowPlayer(void* work, Task*) {
    EventCameraWork* w = W(work);
    EventState* s = gEventState;
    if (!s || !w->keyframes) return 1;
    if (const EvtObj* o = TrackObj(FindEventCharaTrack(w, 0))) {
        w->targetX = o->x;
        w->targetY = o->y + o->z;
    }
    SetEventCameraCenter(w);
    const EventBackgroundDef* d = GetEventBackground(w->eventId);
    // Affine views and shaking keyframes lock to the target, other views trail it smoothly.
    if ((d && d->isAffine) || (Current(w).flags & CAMERA_SHAKE_FLAGS))
        EventCameraSnap(w);
    else
        EventCameraFollow(w);
    PlaceView(w);
    UpdateEventScanlineWave(w);
    return 1;
}

void HBlankIntrEventScanlineScroll() {
    u32 line = (REG_VCOUNT + 1u) % SCREEN_LINES_TOTAL;
    const EventScanlineScroll* sc = gEventScanlineScroll;
    if (line >= EVENT_SCANLINES || !sc || !sc->enabled) return;
    REG_BGHOFS(2) = sc->scrollX[line];
    REG_BGHOFS(3) = sc->scrollX[line];
}

void HBlankIntrEventBgWave() {
    *GBA_PTR(vu16, INTR_CHECK_ADDR) |= INTR_FLAG_HBLANK;
    HBlankIntrEventScanlineScroll();
}

// The wave's handler reads this work: it stops with the camera.
static void view_3(void* work) {
    EventCameraWork* w = W(work);
    if (w->scanline.enabled) StopWave(w);
    // Cleared only if it still points here, so a camera created since keeps its own wave.
    if (gEventScanlineScroll == &w->scanline) gEventScanlineScroll = nullptr;
}
