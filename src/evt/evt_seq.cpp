// The event sequence task and the event backgrounds.
#include "evt/evt_seq.h"

#include "bg.h"
#include "brm/brm_tasks.h"
#include "btl/btl_work.h"
#include "engine_regs.h"
#include "evt/evt_bgeffect.h"
#include "evt/evt_camera.h"
#include "evt/evt_chara.h"
#include "evt/evt_mapobj.h"
#include "evt/evt_msgwin.h"
#include "evt/evt_sound.h"
#include "fade.h"
#include "gba/io_reg.h"
#include "key.h"
#include "lib/m4a.h"
#include "evt/evt_map_anim.h"
#include "story_trace.h"
#include "vtrans.h"

// Room in the pool beyond the character tracks; event_seq_1 fills at most six of these places.
#define EVENT_EXTRA_TASKS 8
#define AFFINE_MAP_BYTES 4096
#define BG_PALETTE_BYTES 512
// Blends layer 2 over layer 3 and the sprites.
#define EVENT_BLDCNT_BLEND 0x1844
// Blends layer 1 over the other backgrounds and the sprites; it is stored in the event state, not
// set at load time.
#define EVENT_BLDCNT_KEPT 0x1D42
// Weights of 14/16 for the upper layer and 5/16 for the lower one.
#define EVENT_BLDALPHA_BLEND 0x050E

const TaskDesc gTaskDescEventSeq = {"event_seq", event_seq_0, event_seq_1,
                                    event_seq_2, event_seq_3, sizeof(EventSeqWork)};

static EventSeqWork* Work(void* w) { return static_cast<EventSeqWork*>(w); }

static const EventBackgroundDef* Background(const EventSeqWork* w) { return GetEventBackground(w->eventId); }

// ---- Checked cartridge reads --------------------------------------------------

static const void* RomData(u32 addr, u32 size, const char* what, u32 eventId) {
    // An address of 0 means the event has no such data and gives null without a log line; only a
    // bad range is logged.
    if (!addr) return nullptr;
    if (IsEventRomRange(addr, size)) return GbaPtrFrom<const void>(addr);
    PortLog("event: %s of event %u at 0x%08X is outside the cartridge, skipped", what, unsigned(eventId),
            unsigned(addr));
    return nullptr;
}

// Room for `size` bytes from the layer's character base up to sprite VRAM.
static bool FitsCharBase(s32 bg, u32 size) { return size <= OBJ_VRAM0 - GbaAddr(GetBgCharBase(bg)); }

static void LoadTiles(s32 bg, u32 addr, u32 size, bool lz77, const char* what, u32 eventId) {
    // The packed length isn't known, so for LZ77 data only the 4-byte header is range-checked
    // here. The unpacked size is then read from it.
    const void* src = RomData(addr, lz77 ? 4 : size, what, eventId);
    if (!src) return;
    u32 bytes = lz77 ? Lz77GetUncompSize(src) : size;
    // Tested with the unpacked size, because that is what gets written to VRAM. Too large a set
    // would run on into the sprite tiles.
    if (!FitsCharBase(bg, bytes)) {
        PortLog("event: %s of event %u (%u bytes) does not fit its layer, skipped", what, unsigned(eventId),
                unsigned(bytes));
        return;
    }
    if (lz77)
        LoadBgTilesLz77(bg, src);
    else
        LoadBgTiles(bg, src, size);
}

static void LoadPaletteOf(s32 bg, const EventBackgroundDef* def, u32 eventId) {
    u32 size = def->paletteSize;
    // A bank is 32 bytes, so a layer on bank 14 has 64 bytes left. The bank must be at most 15, or
    // the unsigned subtraction would wrap.
    if (size > BG_PALETTE_BYTES - 32u * gBgPaletteBank[bg]) {
        PortLog("event: palette of event %u (%u bytes) is larger than the palette, skipped", unsigned(eventId),
                unsigned(size));
        return;
    }
    if (const void* src = RomData(def->palette.addr, size, "palette", eventId)) LoadBgPalette(bg, src, size);
}

// Attaches a streamed map; returns 1 when its blocks were unpacked into the heap.
static u8 AttachMap(s32 bg, u32 table, const EventBackgroundDef* def, bool lz77, u32 eventId) {
    // The table holds one 4-byte address per block, so width times height gives its length. An
    // empty map leaves the layer untouched.
    u32 count = u32(def->mapWidth) * def->mapHeight;
    const void* blocks = RomData(table, count * 4, "map", eventId);
    if (!blocks || !count) return 0;
    u8 unpacked = 0;
    if (lz77) {
        // The result is kept in the event's work, because event_seq_3 must free exactly the maps
        // that were unpacked to the heap.
        unpacked = SetBgMapBlocksLz77(bg, static_cast<const BgMapBlock*>(blocks), def->mapWidth, def->mapHeight);
        if (!unpacked) PortLog("event: map of layer %d of event %u could not be unpacked", int(bg), unsigned(eventId));
    } else {
        SetBgMapBlocks(bg, static_cast<const BgMapBlock*>(blocks), def->mapWidth, def->mapHeight);
    }
    // The map is drawn before the layer is switched on, so no old screen contents show.
    RedrawBgMapAt(bg, 0, 0);
    EnableBg(bg);
    return unpacked;
}

static bool TilesLz77(const EventBackgroundDef* d) {
    return d->compression == EVENT_BG_COMPRESSION_TILES || d->compression == EVENT_BG_COMPRESSION_TILES_AND_MAPS;
}
static bool MapsLz77(const EventBackgroundDef* d) {
    return d->compression == EVENT_BG_COMPRESSION_MAPS || d->compression == EVENT_BG_COMPRESSION_TILES_AND_MAPS;
}

// ---- Text-mode layers -------------------------------------------------------------

u8 LoadEventBg3(EventSeqWork* w) {
    const EventBackgroundDef* d = Background(w);
    LoadTiles(3, d->tiles.addr, d->tilesSize, TilesLz77(d), "tiles", w->eventId);
    LoadPaletteOf(3, d, w->eventId);
    // Tiles and palette load even for an event without this map; only the attaching depends on it.
    if (d->maps) w->bg3MapUnpacked = AttachMap(3, d->maps.addr, d, MapsLz77(d), w->eventId);
    return 1;
}

u8 LoadEventBg2Map(EventSeqWork* w) {
    const EventBackgroundDef* d = Background(w);
    if (!d->maps2) {
        // A layer without a map is switched off, so it doesn't show what was there before.
        DisableBg(2);
        return 1;
    }
    w->bg2MapUnpacked = AttachMap(2, d->maps2.addr, d, MapsLz77(d), w->eventId);
    gEventState->hasBg2Map = 1;
    return 1;
}

u8 LoadEventBg1(EventSeqWork* w) {
    const EventBackgroundDef* d = Background(w);
    // The bramble map takes its second tile set into layer 2's character base and always as plain
    // data, whatever the compression setting says.
    if (d->flags & EVENT_BG_FLAG_BRAMBLE_MAP)
        LoadTiles(2, d->tiles2.addr, d->tilesSize2, false, "second tiles", w->eventId);
    else
        LoadTiles(1, d->tiles2.addr, d->tilesSize2, TilesLz77(d), "second tiles", w->eventId);
    if (!d->maps3) {
        // Leaving here keeps the stored blend values at the 0 that event_seq_0 gave them.
        DisableBg(1);
        return 1;
    }
    if (d->flags & EVENT_BG_FLAG_ALPHA_BLEND) {
        gBldCnt = EVENT_BLDCNT_BLEND;
        gBldAlpha = EVENT_BLDALPHA_BLEND;
        SetBgPriority(2, 1);
        // What the background effects restore afterwards.
        gEventState->bldCnt = EVENT_BLDCNT_KEPT;
        gEventState->bldAlpha = EVENT_BLDALPHA_BLEND;
    } else {
        gEventState->bldCnt = 0;
        gEventState->bldAlpha = 0;
    }
    w->bg1MapUnpacked = AttachMap(1, d->maps3.addr, d, MapsLz77(d), w->eventId);
    gEventState->hasBg1Map = 1;
    return 1;
}

// Loads an event whose picture is one rotatable 256-colour layer. It replaces all three text-layer
// loads.
static void LoadAffineBg(EventSeqWork* w, const EventBackgroundDef* d) {
    LoadTiles(2, d->tiles.addr, d->tilesSize, TilesLz77(d), "tiles", w->eventId);
    LoadPaletteOf(2, d, w->eventId);
    SetBgColorMode(2, BGCNT_256COLOR);
    // As an affine size this is 64 by 64 tiles of one byte each, which is where AFFINE_MAP_BYTES
    // comes from.
    SetBgSize(2, 0x8000);
    // The first block of the map table is the whole affine screen.
    if (const void* table = RomData(d->maps.addr, 4, "map", w->eventId)) {
        u32 first = *static_cast<const u32*>(table);
        bool lz77 = MapsLz77(d);
        // Two reads are checked in turn: the table entry, then the map it points to. A packed map
        // must also unpack to no more than the screen holds.
        if (const void* map = RomData(first, lz77 ? 4 : AFFINE_MAP_BYTES, "map", w->eventId)) {
            if (!lz77)
                LoadBgMap(2, map, AFFINE_MAP_BYTES);
            else if (Lz77GetUncompSize(map) <= AFFINE_MAP_BYTES)
                LoadBgMapLz77(2, map);
            else
                PortLog("event: affine map of event %u is larger than its screen, skipped", unsigned(w->eventId));
        }
    }
    SetBgAffine(2, 0, 256, 256, 0, 0);
}

static const char* BackgroundKind(const EventBackgroundDef* d) {
    if (!d) return "none";
    return d->isAffine ? "affine" : "text";
}

static void LoadBackground(EventSeqWork* w, const EventBackgroundDef* d) {
    // The layers are arranged before anything loads, since the loaders ask for each layer's
    // character base and palette bank.
    if (d->tiles2) {
        SetupBg(0, 3, 31, 14);
        if (d->flags & EVENT_BG_FLAG_BRAMBLE_MAP) {
            SetupBg(1, 0, 29, 0);
            SetupBg(2, 2, 30, 0);
            SetupBg(3, 0, 28, 0);
        } else {
            SetupBg(1, 2, 30, 0);
            SetupBg(2, 0, 22, 0);
            SetupBg(3, 0, 23, 0);
        }
    }
    if (d->isAffine) {
        LoadAffineBg(w, d);
    } else {
        LoadEventBg3(w);
        LoadEventBg2Map(w);
        LoadEventBg1(w);
    }
}

// The fade-in of the first camera keyframe: white alone fades in from white,
// no effect bit from black; any other bit leaves it to the camera.
static void StartEventFadeIn(const EventSequenceDef* seq) {
    // Compared as a whole, not bit by bit, so white combined with another effect starts no fade
    // here.
    u32 f = seq->keyframes[0].flags & 0xFF0;
    if (f == CAMERA_KEYFRAME_FLAG_FADE_IN_WHITE)
        FadeStartIn(FADE_MODE_WHITE, 120);
    else if (f == 0)
        FadeStartIn(FADE_MODE_BLACK, 64);
}

// Puts the view on the first camera keyframe. A keyframe gives the centre of the screen, while
// cameraX and cameraY are its top left corner, hence the half-screen offsets.
void InitEventState(EventSeqWork* w) {
    EventState* s = gEventState;
    const EventCameraKeyframe& k = w->seqDef->keyframes[0];
    s->centerX = k.x;
    s->centerY = k.y;
    s->cameraX = k.x - EVENT_HALF_SCREEN_X;
    s->cameraY = k.y - EVENT_HALF_SCREEN_Y;
    // The view the camera task refines from its first update on.
    s->x = s->cameraX;
    s->y = s->cameraY;
    s->flags = 0;
    s->frame = 0;
    s->focusSpeaker = s->msgWaitActive = s->msgWinOpen = s->msgWinPosition = s->speaker = s->focusSteps = 0;
    s->bossChara = 0;
    // Forgets the objects of the previous event, which the characters of this one must not find.
    for (GbaPtr<EvtObj>& o : s->charaObjs) o = nullptr;
}

void event_seq_0(void* work, const void* arg) {
    EventSeqWork* w = Work(work);
    // The argument is a packed number, not a pointer: the event id in the low byte and fromGame
    // above it. 0x0144 is event 68 with fromGame 1.
    u32 a = u32(reinterpret_cast<uintptr_t>(arg));
    *w = EventSeqWork{};
    gEventSoundMix = nullptr;
    gBtlWork = nullptr;
    w->eventId = u16(a & 0xFF);
    w->fromGame = u8(a >> 8);
    const EventSequenceDef* seq = GetEventSequence(w->eventId);
    EventState* s = gEventState;
    // seqDef is still null at this point, which makes event_seq_1 end the task on its first
    // update.
    if (!seq || !s) return;
    w->seqDef = seq;
    s->skipHoldTime = 0;
    s->running = 1;
    s->hasBg2Map = s->hasBg1Map = s->talking = 0;
    s->fadedOut = s->bgEffectActive = 0;
    s->shakeX = s->shakeY = 0;
    s->ending = s->endRequest = s->answerYes = s->askedYesNo = 0;
    s->bldCnt = s->bldAlpha = 0;
    // Tests the white bit even when others are set. If white stands alone, StartEventFadeIn below
    // starts the fade again with 120.
    if (seq->keyframes[0].flags & CAMERA_KEYFRAME_FLAG_FADE_IN_WHITE) {
        SetBackdropColor(31, 31, 31);
        FadeStartIn(FADE_MODE_WHITE, 64);
    }
    const EventBackgroundDef* d = Background(w);
    if (d) LoadBackground(w, d);
    StartEventFadeIn(seq);
    w->timer = 0;
    InitEventState(w);
    if (d && d->mapAnim != EVENT_MAP_ANIM_NONE) {
        if (d->mapAnim >= 0 && d->mapAnim < EVENT_MAP_ANIM_NONE) {
            s->mapAnim = d->mapAnim;
            w->hasMapAnim = 1;
        } else {
            PortLog("event: map animation %d of event %u does not exist", int(d->mapAnim), unsigned(w->eventId));
        }
    }
    EVT_TRACE("story: event %u start background %s tracks %u", unsigned(w->eventId), BackgroundKind(d),
              unsigned(seq->charaCount));
}

// The tasks get a pointer into this work, so it must outlive them; event_seq_3 destroys their
// pools first.
static const void* EventIdArg(EventSeqWork* w) { return &w->eventId; }

// Runs for one update only: it creates the pools and all tasks of the event, then hands the task
// to UpdateEventSeq.
u8 event_seq_1(void* work, Task* task) {
    EventSeqWork* w = Work(work);
    const EventSequenceDef* seq = w->seqDef;
    if (!seq || !gEventState) return 0;
    u32 count = seq->charaCount;
    // The pool is sized from the limited count, so the loop below can't create more tracks than
    // there is room for.
    if (count > EVENT_TRACK_MAX) {
        PortLog("event: event %u has %u tracks; the first %d play", unsigned(w->eventId), unsigned(count),
                EVENT_TRACK_MAX);
        count = EVENT_TRACK_MAX;
    }
    TaskPoolInit(&w->tasks, s32(count) + EVENT_EXTRA_TASKS);
    TaskPoolInit(&w->tasks2, 1);
    if (!w->tasks.tasks || !w->tasks2.tasks) {
        // Not played: the mode routes as for an ended event.
        PortLog("event: no memory for the tasks of event %u", unsigned(w->eventId));
        gEventState->running = 0;
        // One pool may exist already; event_seq_3 checks each before destroying it.
        return 0;
    }
    // The message window has its own pool, which is updated after the other tasks and drawn before
    // them.
    w->task = TaskCreate(&w->tasks2, &gTaskDescEvtMsgwin, EventIdArg(w));
    for (u32 j = 0; j < count; j++) {
        const EventCharaTrack& t = seq->charaTracks[j];
        // Characters from 95 up count as bosses. With several of them, the last track's character
        // is kept.
        if (t.chara >= 95) {
            w->hasBoss = 1;
            gEventState->bossChara = t.chara;
        }
        // Event, character and track number travel packed in the pointer value itself, so nothing
        // has to stay in memory for it.
        TaskCreate(&w->tasks, &sTaskDescEventChara,
                   reinterpret_cast<const void*>(uintptr_t(MakeEventSeqArg(w->eventId, t.chara, u8(j)))));
    }
    TaskCreate(&w->tasks, &gTaskDescView, EventIdArg(w));
    TaskCreate(&w->tasks, &gTaskDescEvSound, EventIdArg(w));
    TaskCreate(&w->tasks, &gTaskDescEVBGEFFECT, EventIdArg(w));
    if (w->hasMapAnim) TaskCreate(&w->tasks, &gTaskDescMapAnim, &gEventState->mapAnim);
    if (const EventBackgroundDef* d = Background(w)) {
        if (d->mapObjects) TaskCreate(&w->tasks, &gTaskDescEvMapObj, EventIdArg(w));
        if (d->flags & EVENT_BG_FLAG_BRAMBLE_MAP) TaskCreate(&w->tasks, &gTaskDescBrmMapanime, EventIdArg(w));
    }
    SetTaskUpdate(task, UpdateEventSeq);
    return 1;
}

// In these three events START has no effect; an endRequest still ends them.
static bool SkipAllowed(u16 eventId) { return eventId != 68 && eventId != 83 && eventId != 84; }

static void EndEventNow(EventSeqWork* w, EventState* s) {
    w->ending = 1;
    s->ending = 1;
    // Lifts every exclusion, so the closing fade reaches all palettes.
    for (u32 i = 0; i < FADE_SLOT_COUNT; i++) FadeSetPaletteExcluded(i, 0);
}

u8 UpdateEventSeq(void* work, Task* task) {
    EventSeqWork* w = Work(work);
    EventState* s = gEventState;
    if (!s) return 0;
    if (SkipAllowed(w->eventId)) {
        // Only an unbroken hold counts, as letting go sets the time back to 0. The count stops at
        // 255 so that it can't wrap around.
        if (GetKeysHeld() & START_BUTTON)
            s->skipHoldTime = u8(s->skipHoldTime < 255 ? s->skipHoldTime + 1 : 255);
        else
            s->skipHoldTime = 0;
    }
    if (s->skipHoldTime > EVENT_SKIP_HOLD_FRAMES || s->endRequest == 1) {
        s->skipHoldTime = EVENT_SKIP_HOLD_FRAMES;
        FadeStartOut(FADE_MODE_BLACK, 64);
        EndEventNow(w, s);
        EVT_TRACE("story: event %u skipped at frame %u", unsigned(w->eventId), unsigned(s->frame));
        // From here on the event's tasks are no longer updated; the picture stands still while it
        // fades.
        SetTaskUpdate(task, UpdateEventSeqSkip);
        return 1;
    }
    // Until the delay has passed, the opening fade is started anew each frame, so it only gets
    // going afterwards. The tasks below already run during that time.
    if (w->timer == w->seqDef->startDelay) {
        s->flags |= EVENT_FLAG_STARTED;
    } else {
        StartEventFadeIn(w->seqDef);
        w->timer++;
    }
    TaskPoolUpdate(&w->tasks);
    TaskPoolUpdate(&w->tasks2);
    if (w->hasBoss && gBtlWork) {
        // Boss characters are drawn through the battle work, so its view has to follow the event
        // camera.
        gBtlWork->viewX = s->cameraX;
        gBtlWork->viewY = s->cameraY;
    }
    // The event clock stands still during the start delay and while the event is paused, for
    // instance to hold later keyframes back.
    if ((s->flags & (EVENT_FLAG_PAUSED | EVENT_FLAG_STARTED)) == EVENT_FLAG_STARTED) s->frame++;
    if (s->frame >= w->seqDef->endFrame && !w->ending) {
        // A fade still running at the end frame is allowed to finish before the closing one
        // starts. If the event has already faded out, no second fade is started.
        if (FadeIsActive()) return 1;
        if (!s->fadedOut) FadeStartOut(FADE_MODE_BLACK, 64);
        w->ending = 1;
        s->ending = 1;
        EVT_TRACE("story: event %u ends at frame %u", unsigned(w->eventId), unsigned(s->frame));
    }
    if (w->ending) {
        // Repeated each frame of the ending, because the tasks still run and could exclude a
        // palette again.
        for (u32 i = 0; i < FADE_SLOT_COUNT; i++) FadeSetPaletteExcluded(i, 0);
        if (!FadeIsActive()) {
            // Clearing `running` tells the rest of the game that the event is over, so it waits
            // until the screen has finished fading.
            s->running = 0;
            return 0;
        }
    }
    return 1;
}

u8 UpdateEventSeqSkip(void* work, Task*) {
    (void)work;
    if (FadeIsActive()) return 1;
    if (gEventState) gEventState->running = 0;
    // Only a skipped event stops all music and sounds; one that plays to its end leaves them
    // running.
    m4aMPlayAllStop();
    return 0;
}

// Boss objects live in a battle task pool, not in the event's own, so they are drawn from here
// between the message window and the rest.
void event_seq_2(void* work) {
    EventSeqWork* w = Work(work);
    TaskPoolDraw(&w->tasks2);
    if (w->hasBoss && gBtlWork) TaskPoolDraw(&gBtlWork->taskPools[0]);
    TaskPoolDraw(&w->tasks);
}

// Also runs after a start that failed halfway, so each pool and each unpacked map is released only
// if it was really made.
void event_seq_3(void* work) {
    EventSeqWork* w = Work(work);
    if (w->tasks.tasks) TaskPoolDestroy(&w->tasks);
    if (w->tasks2.tasks) TaskPoolDestroy(&w->tasks2);
    if (w->bg3MapUnpacked) FreeBgDecompressedMap(3);
    if (w->bg2MapUnpacked) FreeBgDecompressedMap(2);
    if (w->bg1MapUnpacked) FreeBgDecompressedMap(1);
}
