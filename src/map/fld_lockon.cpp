// The field lock-on task and the 2D vector helpers.
#include "map/fld_lockon.h"

#include "asset_addresses.h"
#include "engine_math.h"
#include "gba/bios.h"
#include "gba/memory.h"
#include "heap.h"
#include "map/fld_scene.h"
#include "msg/text.h"
#include "port/port.h"

// Chooses one object in front of the player each frame, publishes it through gFieldState and draws
// a cursor over it. An update empties the target list, gathers nearby objects on the same floor,
// then picks among those the player faces; the draw step relies on that result. While the hold
// flag is set, the old list and choice stay and are published again. The door position is a
// separate heap block owned by the task, written while gathering, so it can outlast the object's
// place in the list.
s32* gLockonDoorPosition;

// The squares wrap in 32 bits as on the handheld; callers keep the axes small.
static u16 Length(s32 x, s32 y) { return u16(Sqrt(u32(x) * u32(x) + u32(y) * u32(y))); }

s32 VectorLength2D(s32 x, s32 y) { return Length(x, y); }

// Scales the vector to a length of 256 and returns the old length: (3, 4) becomes (153, 204) and
// returns 5. A zero vector stays as it is and returns 0, which avoids the division.
s32 NormalizeVector2D8(s32* x, s32* y) {
    s32 len = Length(*x, *y);
    if (len != 0) {
        *x = *x * 256 / len;
        *y = *y * 256 / len;
    }
    return len;
}

static u16 FloorDistance(s32 px, s32 py, const FldObj* o) {
    return Length(o->fieldPosition.x - px, o->fieldPosition.y - py);
}

// The hold flag turns this into a no-op whoever calls it, so a held selection keeps its slot.
void LockonClearTargets(LockonWork* w) {
    if (gFieldState && (gFieldState->flags & FIELD_FLAG_HOLD_LOCKON)) return;
    for (GbaPtr<FldObj>& t : w->targets) t = nullptr;
    w->targetCount = 0;
    w->selected = -1;
}

// Compares the direction to the object with the facing vector (sin, -cos), both in 1/256. A larger
// dot product means a narrower cone: 20 allows about 85 degrees either side, 100 for fixtures
// about 67. An object exactly on the player's spot gives 0 and is refused.
u8 LockonIsInFront(u8 angle, s32 px, s32 py, const FldObj* o) {
    if (!o) return 0;
    s32 ux = o->fieldPosition.x - px;
    s32 uy = o->fieldPosition.y - py;
    NormalizeVector2D8(&ux, &uy);
    s32 s = gSineTable[angle];
    s32 c = gSineTable[angle + 64];
    s32 dot = ((ux * s) >> 8) + ((-(uy * c)) >> 8);
    return dot >= (o->kind == FLDOBJ_KIND_FIXTURE ? LOCKON_FIXTURE_FRONT_DOT : LOCKON_FRONT_DOT);
}

// Out-of-range and empty slots are skipped, a tie keeps the earlier entry, and -1 means that
// nothing usable was listed.
s8 LockonPickNearest(s32 px, s32 py, const LockonWork* w, s32 n, const s8* list) {
    s8 best = -1;
    u32 bestDistance = 0;
    for (s32 i = 0; i < n; i++) {
        s8 slot = list[i];
        if (slot < 0 || slot >= LOCKON_SLOTS || !w->targets[slot]) continue;
        u32 d = FloorDistance(px, py, w->targets[slot]);
        if (best < 0 || d < bestDistance) {
            best = slot;
            bestDistance = d;
        }
    }
    return best;
}

void LockonGetDoorScreenPos(s32* x, s32* y) {
    *x = *y = 0;
    if (!gLockonDoorPosition || !gFieldState) return;
    const s32* p = gLockonDoorPosition;
    *x = (p[0] >> 8) - (gFieldState->x >> 8);
    *y = (p[1] >> 8) + (p[2] >> 8) - (gFieldState->y >> 8) - 24;
}

// Objects on the player's floor level within range, in list order, at most seven.
static void GatherCandidates(LockonWork* w, const FldPos& me) {
    for (FldObj* o = static_cast<FldObj*>(ListPoolFirst(&gFieldState->actor.pool)); o;
         o = static_cast<FldObj*>(ListPoolNext(&o->node))) {
        const FldPos& p = o->fieldPosition;
        s32 dx = me.x - p.x, dy = me.y - p.y;
        // The axis test must come before the distance. With both axes within 0x7FFF the squares
        // add up below 2^32 and the root still fits the 16 bits Length returns.
        if (dx < -LOCKON_AXIS_LIMIT || dx > LOCKON_AXIS_LIMIT || dy < -LOCKON_AXIS_LIMIT || dy > LOCKON_AXIS_LIMIT)
            continue;
        if (FloorDistance(me.x, me.y, o) > LOCKON_RANGE || p.ground != me.ground) continue;
        // The position is stored for a fixture in range even if the player does not face it; with
        // several, the last one gathered stays.
        if (o->kind == FLDOBJ_KIND_FIXTURE && gLockonDoorPosition) {
            gLockonDoorPosition[0] = p.x;
            gLockonDoorPosition[1] = p.y;
            gLockonDoorPosition[2] = p.z;
        }
        w->targets[w->targetCount++] = o;
        if (w->targetCount >= LOCKON_MAX_CANDIDATES) return;
    }
}

static void Choose(LockonWork* w, const FldActor& me) {
    s8 front[LOCKON_SLOTS];
    s32 n = 0;
    for (s8 i = 0; i < w->targetCount; i++) {
        if (!LockonIsInFront(me.angle, me.fieldPosition.x, me.fieldPosition.y, w->targets[i])) continue;
        w->selected = i;
        front[n++] = i;
    }
    // A single object in front was already selected in the loop. With two or more, the nearest
    // replaces the loop's last hit; with none, selected keeps the -1 from the clearing.
    if (n >= 2) w->selected = LockonPickNearest(me.fieldPosition.x, me.fieldPosition.y, w, n, front);
}

static void Task_Lockon_0(void* work, const void*) {
    LockonWork* w = static_cast<LockonWork*>(work);
    gLockonDoorPosition = static_cast<s32*>(EwramAlloc(12));
    if (gLockonDoorPosition) gLockonDoorPosition[0] = gLockonDoorPosition[1] = gLockonDoorPosition[2] = 0;
    w->tiles = AllocObjTiles(LOCKON_CURSOR_TILE_BYTES, nullptr);
    if (w->tiles && IsRomAddress(LOCKON_CURSOR_TILES, LOCKON_CURSOR_TILE_BYTES))
        SetObjTileSource(w->tiles, GBA_PTR(const void, LOCKON_CURSOR_TILES));
    const u32 palette = AssetAddr(ASSET_COMMON_OBJ_PALETTE);
    if (IsRomAddress(palette, 32)) w->palette = LoadObjPalette(GBA_PTR(const void, palette), 32);
    // A cartridge without the cursor's animation draws no cursor.
    bool art = IsRomAddress(LOCKON_CURSOR_ANIMS, 4, 4) && IsRomAddress(LOCKON_CURSOR_FRAMES, 4, 4) &&
               IsRomAddress(*GBA_PTR(const u32, LOCKON_CURSOR_ANIMS), 6, 2);
    AnimInit(&w->anim, art ? GBA_PTR(const AnimTableEntry, LOCKON_CURSOR_ANIMS) : nullptr,
             art ? GBA_PTR(const AnimGfxEntry, LOCKON_CURSOR_FRAMES) : nullptr);
    if (art) AnimStart(&w->anim, 0, ANIM_FLAG_LOOP);
    w->gfx = AnimGetGfx(&w->anim);
    for (GbaPtr<FldObj>& t : w->targets) t = nullptr;
    w->targetCount = 0;
    w->selected = w->prevSelected = -1;
}

static u8 Task_Lockon_1(void* work, Task*) {
    LockonWork* w = static_cast<LockonWork*>(work);
    FieldState* f = gFieldState;
    // The list and selection stay as they were; the null target alone keeps the draw step from
    // showing the cursor.
    if (f->flags & FIELD_FLAG_NO_LOCKON) {
        f->lockonTarget = nullptr;
        return 1;
    }
    if (!(f->flags & FIELD_FLAG_HOLD_LOCKON)) {
        LockonClearTargets(w);
        GatherCandidates(w, f->actor.fieldPosition);
        Choose(w, f->actor);
    }
    // Published on held frames too, because the player's handlers reset this pointer as they run.
    f->lockonTarget = w->selected >= 0 ? w->targets[w->selected].get() : nullptr;
    w->prevSelected = w->selected;
    w->gfx = AnimUpdate(&w->anim);
    return 1;
}

static void Task_Lockon_2(void* work) {
    LockonWork* w = static_cast<LockonWork*>(work);
    FieldState* f = gFieldState;
    if ((f->flags & FIELD_FLAG_ROOM_CREATE) || w->selected < 0 || !f->lockonTarget || !w->gfx) return;
    const FldObj* o = f->lockonTarget;
    if (o->kind == FLDOBJ_KIND_NPC) return;  // characters show their own talk bubble
    const FldPos& p = o->fieldPosition;
    s32 sy = (p.y >> 8) + (p.z >> 8) - (f->y >> 8);
    DrawSprite(s16((p.x >> 8) - (f->x >> 8)), s16(sy - o->height + 40), w->gfx, w->tiles, w->palette, nullptr, 0x400,
               u16(0xEFF2 - ((sy >> 6) & 0xFFFC)));
}

static void Task_Lockon_3(void* work) {
    LockonWork* w = static_cast<LockonWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
    if (gFieldState) gFieldState->lockonTarget = nullptr;
    if (gLockonDoorPosition) EwramFree(gLockonDoorPosition);
    // Null again after the free, so LockonGetDoorScreenPos answers (0, 0) once the task is gone.
    gLockonDoorPosition = nullptr;
}

const TaskDesc gTaskDescLockon = {"Task_Lockon", Task_Lockon_0, Task_Lockon_1,
                                  Task_Lockon_2, Task_Lockon_3, sizeof(LockonWork)};
