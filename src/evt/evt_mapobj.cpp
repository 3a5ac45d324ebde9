// Map objects of an event background.
#include "evt/evt_mapobj.h"

#include "evt/evt_obj.h"
#include "fade.h"
#include "port/port.h"

// Draws the fixed sprites that an event background places on its map. Setup checks the
// definition's lists in the cartridge, then loads tiles and a palette for each sprite that a
// placement uses. The draw function walks the placements again, subtracts the event's scroll
// position and skips those whose graphics did not load. The work struct holds the graphics handles
// by sprite index, and the end function gives them back.
const TaskDesc gTaskDescEvMapObj = {"Ev_mapObj", Ev_mapObj_0, Ev_mapObj_1,
                                    Ev_mapObj_2, Ev_mapObj_3, sizeof(EventMapObjectWork)};

// The key falls by 4 for each pixel down the map and wraps into 16 bits: y 0 gives 61436, y 100
// gives 61036.
u16 EventMapObjectSortKey(s32 y) { return u16(-4100 - 4 * y); }

template <typename T>
static const T* RomRecords(u32 addr, u32 count) {
    // The address must also be a multiple of 4, since the records are read in place.
    return IsEventRomRange(addr, count * u32(sizeof(T))) && !(addr & 3) ? GbaPtrFrom<const T>(addr) : nullptr;
}

// The placements a definition lists, or null when any of its lists lies
// outside the cartridge.
static const EventMapObjectPlacement* Placements(const EventMapObjectDef* d) {
    if (!RomRecords<EventMapObjectRes>(d->tileResources.addr, EVENT_MAP_OBJECT_SPRITES) ||
        !RomRecords<EventMapObjectRes>(d->paletteResources.addr, EVENT_MAP_OBJECT_SPRITES) ||
        !RomRecords<u32>(d->sprites.addr, EVENT_MAP_OBJECT_SPRITES))
        return nullptr;
    return RomRecords<EventMapObjectPlacement>(d->placements.addr, d->placementCount);
}

// Fills the handles for the sprites in use. When a list is unreadable, definition stays null and
// Ev_mapObj_2 draws nothing.
void LoadEventMapObjectGfx(EventMapObjectWork* w, const EventBackgroundDef* bg) {
    const EventMapObjectDef* d = bg ? RomRecords<EventMapObjectDef>(bg->mapObjects.addr, 1) : nullptr;
    const EventMapObjectPlacement* places = d ? Placements(d) : nullptr;
    if (!places) {
        PortLog("event: map objects of event %u lie outside the cartridge", unsigned(w->background));
        return;
    }
    w->definition = d;
    for (u32 i = 0; i < d->placementCount; i++) {
        u32 s = places[i].spriteIndex;
        if (s >= EVENT_MAP_OBJECT_SPRITES) {
            PortLog("event: map object %u of event %u names sprite %u", unsigned(i), unsigned(w->background),
                    unsigned(s));
            continue;
        }
        // Placements may share a sprite, so one that is already loaded is not loaded again.
        if (w->tiles[s]) continue;
        const EventMapObjectRes& t = d->tileResources[s];
        const EventMapObjectRes& p = d->paletteResources[s];
        // 512 bytes are 256 colours of two bytes, the whole object palette memory.
        if (!IsEventRomRange(t.data.addr, t.size) || !IsEventRomRange(p.data.addr, p.size) || p.size > 512) {
            PortLog("event: sprite %u of the map objects of event %u lies outside the cartridge", unsigned(s),
                    unsigned(w->background));
            continue;
        }
        w->tiles[s] = LoadObjTiles(t.data, t.size);
        w->palettes[s] = LoadObjPalette(p.data, p.size);
    }
}

void ReleaseEventMapObjectGfx(EventMapObjectWork* w) {
    for (u32 s = 0; s < EVENT_MAP_OBJECT_SPRITES; s++) {
        ReleaseObjGfx(&w->tiles[s], &w->palettes[s]);
    }
}

void Ev_mapObj_0(void* work, const void* arg) {
    EventMapObjectWork* w = static_cast<EventMapObjectWork*>(work);
    *w = EventMapObjectWork{};
    // The argument points at a 16-bit event id, of which the low byte is kept.
    w->background = u8(*static_cast<const u16*>(arg));
    LoadEventMapObjectGfx(w, GetEventBackground(w->background));
}

u8 Ev_mapObj_1(void* work, Task*) {
    EventMapObjectWork* w = static_cast<EventMapObjectWork*>(work);
    // Map objects fade with the scene.
    for (const GbaPtr<ObjPalette>& p : w->palettes)
        if (p) FadeSetPaletteExcluded(16u + p->index, 0);
    return 1;
}

void Ev_mapObj_2(void* work) {
    EventMapObjectWork* w = static_cast<EventMapObjectWork*>(work);
    const EventMapObjectDef* d = w->definition;
    if (!d) return;
    const EventMapObjectPlacement* places = d->placements;
    // The event's position has 8 fraction bits, so 2560 means 10 pixels.
    s32 vx = gEventState ? gEventState->x >> 8 : 0;
    s32 vy = gEventState ? gEventState->y >> 8 : 0;
    for (u32 i = 0; i < d->placementCount; i++) {
        u32 s = places[i].spriteIndex;
        if (s >= EVENT_MAP_OBJECT_SPRITES || !w->tiles[s] || !w->palettes[s]) continue;
        const u16* frame = GbaPtrFrom<const u16>(d->sprites[s]);
        if (!IsEventRomRange(GbaAddr(frame), 2)) continue;
        // The sort key takes the map's y, not the screen's, so scrolling does not change the order
        // among map objects.
        DrawSprite(s16(places[i].x - vx), s16(places[i].y - vy), frame, w->tiles[s], w->palettes[s], nullptr,
                   EVTOBJ_DRAW_DEFAULT, EventMapObjectSortKey(places[i].y));
    }
}

void Ev_mapObj_3(void* work) { ReleaseEventMapObjectGfx(static_cast<EventMapObjectWork*>(work)); }
