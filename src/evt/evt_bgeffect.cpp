// The event background effect on BG0.
#include "evt/evt_bgeffect.h"

#include "asset_addresses.h"
#include "bg.h"
#include "engine_regs.h"
#include "fade.h"
#include "gba/memory.h"
#include "port/port.h"
#include "vtrans.h"

// Runs an event's list of overlay entries on background 0. The normal update watches the event's
// frame counter and carries out one due entry at a time: load a picture, fade out, fade in or
// clear. Loading an animated picture hands the task to UpdateEventBgEffectAnim, which steps the
// frames and gives the task back when the animation ends. The work keeps the list position and
// animation state, while gEventState supplies the view position, the frame counter and the blend
// values to restore.
#define EFFECT_MAP_BYTES 2048
#define EFFECT_PALETTE_BYTES 32
#define MSGWIN_TILE_BYTES 1280

const TaskDesc gTaskDescEVBGEFFECT = {"EV_BG_EFFECT", EV_BG_EFFECT_0, EV_BG_EFFECT_1,
                                      EV_BG_EFFECT_2, EV_BG_EFFECT_3, sizeof(EventBgEffectWork)};

static EventBgEffectWork* Work(void* w) { return static_cast<EventBgEffectWork*>(w); }

// An address range outside the event's cartridge data becomes null, which the callers test before
// loading or copying.
static const void* Rom(u32 addr, u32 size) {
    return IsEventRomRange(addr, size) ? GbaPtrFrom<const void>(addr) : nullptr;
}

static const EventBgEffectDef* EffectDef(const EventBgEffectWork* w) { return EventBgEffectDefOf(w->effect); }

static void ScrollToEntry(const EventBgEffectEntry* e) {
    // Both positions are cut to whole pixels before subtracting, so the picture stays fixed in the
    // scene as the view moves: view x 0x1280 and entry x 0x800 give a scroll of 18 - 8 = 10.
    s32 vx = gEventState ? gEventState->x : 0, vy = gEventState ? gEventState->y : 0;
    SetBgScroll(0, (vx >> 8) - (e->x >> 8), (vy >> 8) - (e->y >> 8));
}

// Fade entries hold their length in x, the field a load entry uses as its position: 40 means 40
// frames.
static u16 FadeFrames(const EventBgEffectEntry* e) { return e->x <= 0 ? EVENT_BG_EFFECT_FADE_FRAMES : u16(e->x); }

Task* CreateEVBGEFFECTTask(TaskPool* pool, const u16* eventId) {
    return TaskCreate(pool, &gTaskDescEVBGEFFECT, eventId);
}

void EV_BG_EFFECT_0(void* work, const void* arg) {
    EventBgEffectWork* w = Work(work);
    *w = EventBgEffectWork{};
    w->eventId = u8(*static_cast<const u16*>(arg));
    const EventSequenceDef* seq = EventSequenceAt(w->eventId);
    // Without a sequence the entries stay null, and both updates then return 0 at once.
    if (seq) w->entries = seq->bgEffects;
}

void LoadEventBgEffect(EventBgEffectWork* w, const EventBgEffectEntry* e) {
    w->effect = u8(e->effect);
    const EventBgEffectDef* d = EffectDef(w);
    const void* tiles = d ? Rom(d->tiles, d->tilesSize) : nullptr;
    const void* palette = d ? Rom(d->palette, EFFECT_PALETTE_BYTES) : nullptr;
    const void* map = d ? Rom(d->maps, EFFECT_MAP_BYTES) : nullptr;
    // Everything is checked before the first load, so a rejected effect leaves the picture on
    // screen as it was. The size limit keeps the tiles from running past background 0's area into
    // the object tiles.
    if (!tiles || !palette || !map || d->tilesSize > OBJ_VRAM0 - GbaAddr(GetBgCharBase(0))) {
        PortLog("event: background effect %u of event %u is missing or outside the cartridge", unsigned(e->effect),
                unsigned(w->eventId));
        w->animating = 0;
        return;
    }
    LoadBgTiles(0, tiles, d->tilesSize);
    LoadBgPalette(0, palette, EFFECT_PALETTE_BYTES);
    LoadBgMap(0, map, EFFECT_MAP_BYTES);
    ScrollToEntry(e);
    SetBgBlend(0, 16, 16);
    if (gEventState) gEventState->bgEffectActive = 1;
    w->frame = 0;
    w->frameTimer = 0;
    w->fadingIn = 0;
    w->animating = d->frames && d->frameCount ? 1 : 0;
}

void StartEventBgEffectFadeOut(EventBgEffectWork*, const EventBgEffectEntry* e) {
    // Slots 16 to 31 are the object palettes; they and the overlay's own bank stay out of the
    // fade, so only the rest of the scene darkens.
    for (u32 i = 16; i < 32; i++) FadeSetPaletteExcluded(i, 1);
    FadeSetPaletteExcluded(EVENT_BG_EFFECT_PALETTE_BANK, 1);
    if (e->flags & EVENT_BG_EFFECT_FLAG_FULL_FADE)
        FadeStartOut(FADE_MODE_BLACK, FadeFrames(e));
    else
        FadeToAmount(FADE_MODE_BLACK, 16, FadeFrames(e));  // half dark
}

void StartEventBgEffectFadeIn(EventBgEffectWork* w, const EventBgEffectEntry* e) {
    FadeSetPaletteExcluded(EVENT_BG_EFFECT_PALETTE_BANK, 1);
    if (e->flags & EVENT_BG_EFFECT_FLAG_FULL_FADE)
        FadeStartIn(FADE_MODE_BLACK, FadeFrames(e));
    else
        FadeToOriginal(FADE_MODE_BLACK, FadeFrames(e));
    // Tells EV_BG_EFFECT_1 to let the object palettes take part in fades again once this fade is
    // over.
    w->fadingIn = 1;
}

// Puts the message window's tiles and palette and the default map back on background 0, skipping
// whichever has no valid address.
void ClearEventBgEffect(EventBgEffectWork*) {
    if (const void* t = Rom(AssetAddr(ASSET_MSGWIN_TILES), MSGWIN_TILE_BYTES)) LoadBgTiles(0, t, MSGWIN_TILE_BYTES);
    if (const void* p = Rom(AssetAddr(ASSET_MSGWIN_PALETTE), EFFECT_PALETTE_BYTES))
        LoadBgPalette(0, p, EFFECT_PALETTE_BYTES);
    if (const void* m = Rom(AssetAddr(ASSET_DEFAULT_BG_MAP), EFFECT_MAP_BYTES)) LoadBgMap(0, m, EFFECT_MAP_BYTES);
    if (gEventState) {
        gEventState->bgEffectActive = 0;
        gBldCnt = gEventState->bldCnt;
        gBldAlpha = gEventState->bldAlpha;
    }
}

u8 EV_BG_EFFECT_1(void* work, Task* task) {
    EventBgEffectWork* w = Work(work);
    if (!w->entries || !gEventState) return 0;
    const EventBgEffectEntry* cur = &w->entries[w->entry];
    // The current entry holds the time, the next one the action: if entry 0 has frame 100, entry 1
    // is carried out at frame 100. At most one entry runs per update, and an END entry is never
    // left.
    if (gEventState->frame >= cur->frame && !(cur->flags & EVENT_BG_EFFECT_FLAG_END)) {
        // The first entry only gives the first trigger frame.
        const EventBgEffectEntry* e = &w->entries[++w->entry];
        if (e->flags & EVENT_BG_EFFECT_FLAG_LOAD) LoadEventBgEffect(w, e);
        if (e->flags & EVENT_BG_EFFECT_FLAG_FADE_OUT) StartEventBgEffectFadeOut(w, e);
        if (e->flags & EVENT_BG_EFFECT_FLAG_FADE_IN) StartEventBgEffectFadeIn(w, e);
        if (e->flags & EVENT_BG_EFFECT_FLAG_CLEAR) ClearEventBgEffect(w);
        // While the animation has the task, later entries and the end of a fade-in wait.
        if ((e->flags & EVENT_BG_EFFECT_FLAG_LOAD) && w->animating) SetTaskUpdate(task, UpdateEventBgEffectAnim);
    }
    // Releasing the object palettes earlier would pull them into a fade already under way.
    if (w->fadingIn && !FadeIsActive()) {
        w->fadingIn = 0;
        for (u32 i = 16; i < 32; i++) FadeSetPaletteExcluded(i, 0);
    }
    return 1;
}

u8 StepEventBgEffectAnim(EventBgEffectWork* w) {
    const EventBgEffectDef* d = EffectDef(w);
    if (!d || !d->frames || w->frame >= d->frameCount) {
        w->animating = 0;
        return 0;
    }
    // A frame lasts its duration + 1 game frames.
    if (w->frameTimer < d->frames[w->frame].duration) {
        // With duration 6 the timer counts 0 to 6 and the seventh call changes the frame.
        w->frameTimer++;
        return 0;
    }
    w->frameTimer = 0;
    u16 next = u16(w->frame + 1);
    if (next >= d->frameCount) {
        // With no usable loop frame the last picture stays up. With 6 frames and loop frame 2 the
        // order is 0 to 5, then 2 to 5 again.
        if (d->loopFrame < 0 || d->loopFrame >= d->frameCount) {
            w->animating = 0;
            return 0;
        }
        next = u16(d->loopFrame);
    }
    w->frame = next;
    const EventBgEffectFrame& f = d->frames[next];
    if (const void* src = Rom(d->tiles + f.tilesOffset, d->tilesSize))
        RequestDma3Copy(src, GetBgCharBase(0), d->tilesSize);
    return 1;
}

u8 UpdateEventBgEffectAnim(void* work, Task* task) {
    EventBgEffectWork* w = Work(work);
    if (!w->entries) return 0;
    // Repeated every frame because the view can move while the animation plays.
    ScrollToEntry(&w->entries[w->entry]);
    StepEventBgEffectAnim(w);
    if (!w->animating) SetTaskUpdate(task, EV_BG_EFFECT_1);
    return 1;
}

void EV_BG_EFFECT_2(void*) {}

void EV_BG_EFFECT_3(void*) {}
