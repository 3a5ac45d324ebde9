// Event objects and their shadows.
#include "evt/evt_obj.h"

#include "asset_addresses.h"
#include "btl_shadow_art.h"
#include "story_trace.h"

// Runs an event object as a task that owns its tiles, palette and animation, and runs its shadow
// as a child task in a one-slot pool. The caller owns the EvtObj and moves it through the setters.
// Both tasks keep a pointer to it and read it afresh when they draw, so it must outlive them. An
// animation change is only flagged by the setter and takes effect at the object's next update.
// Cartridge addresses pass a range check before use, and a missing graphic means nothing is drawn
// for it.
#define EVT_PALETTE_BYTES 32
// Lies above 0xEFFE, the highest key EvtObjSortKey gives for y of 0 or more, so shadows share one
// layer apart from those objects.
#define SHADOW_SORT_KEY 0xFFF0
#define SHADOW_MIN_SCALE 25

const TaskDesc sTaskDescEvtObj = {"task_evt_obj", task_evt_obj_0, task_evt_obj_1,
                                  task_evt_obj_2, task_evt_obj_3, sizeof(EvtObjWork)};
const TaskDesc gTaskDescEvtShadow = {"task_evt_shadow", task_evt_shadow_0, task_evt_shadow_1,
                                     task_evt_shadow_2, task_evt_shadow_3, sizeof(EvtShadowWork)};

// Checks just the given size, so passing 4 for a table vouches for its first word and not its full
// length.
static const void* Rom(u32 addr, u32 size) {
    return IsEventRomRange(addr, size) ? GbaPtrFrom<const void>(addr) : nullptr;
}

static s32 ViewX() { return gEventState ? gEventState->x : 0; }
static s32 ViewY() { return gEventState ? gEventState->y : 0; }

// y has 8 fraction bits, so each whole pixel down lowers the key by 4. At pixel 100, y is 25600,
// the shift gives 400 and the key is 0xEE6E.
u16 EvtObjSortKey(s32 y) { return u16(0xEFFE - ((y >> 6) & 0xFFFC)); }

// Height is negative z. An object 50 pixels up has z -12800 over ground 0: 12800 / 128 is 100,
// giving scale 156. Past 230 the result stays at 25, so it never reaches zero or below.
s32 EvtShadowScale(s32 z, s32 groundZ) {
    if (z >= groundZ) return 256;
    s32 s = (groundZ - z) / 128;
    return s > 230 ? SHADOW_MIN_SCALE : 256 - s;
}

// On a bad chara or animation index it returns null before touching obj. The fields are filled
// first because the task's init reads animEntry.
Task* CreateEvtObjTaskWithDesc(TaskPool* pool, const TaskDesc* desc, EvtObj* obj, u32 chara, u32 anim, s32 x, s32 y,
                               s32 z) {
    if (!IsEventCharaObject(chara)) {
        PortLog("event: chara %u has no event object", unsigned(chara));
        return nullptr;
    }
    const EvtObjAnim* entry = GetEvtObjAnim(anim);
    if (!entry) return nullptr;
    obj->animEntry = entry;
    obj->x = x;
    obj->y = y;
    obj->z = z;
    obj->flags = 0;
    obj->drawFlags = EVTOBJ_DRAW_DEFAULT;
    obj->groundZ = 0;
    obj->anim = nullptr;
    obj->paletteIndex = 0;
    obj->scaleX = obj->scaleY = 256;
    obj->angle = 0;
    // param is a local, so the init copies obj out of it and keeps no pointer to param itself.
    EvtObjParam param = {&gEvtObjResources[chara].res, obj};
    return TaskCreate(pool, desc, &param);
}

Task* CreateEvtObjTask(TaskPool* pool, EvtObj* obj, u32 chara, u32 anim, s32 x, s32 y, s32 z) {
    return CreateEvtObjTaskWithDesc(pool, &sTaskDescEvtObj, obj, chara, anim, x, y, z);
}

// An index with no entry leaves the current animation running. Of several calls before an update,
// the last one wins.
void EvtObjSetAnim(EvtObj* obj, u32 anim) {
    if (const EvtObjAnim* entry = GetEvtObjAnim(anim)) {
        obj->animEntry = entry;
        obj->flags |= EVTOBJ_FLAG_ANIM_CHANGED;
    }
}

void EvtObjSetPos(EvtObj* obj, s32 x, s32 y, s32 z) {
    obj->x = x;
    obj->y = y;
    obj->z = z;
}

void EvtObjSetGroundZ(EvtObj* obj, s32 z) { obj->groundZ = z; }

void EvtObjSetDrawFlags(EvtObj* obj, u16 flags) { obj->drawFlags = flags; }

void EvtObjChangeAnim(EvtObjWork* w) {
    EvtObj* obj = w->obj;
    // Cleared before the checks, so an unreadable animation is logged once per request instead of
    // every frame, and the old one stays.
    obj->flags &= u16(~EVTOBJ_FLAG_ANIM_CHANGED);
    const EvtObjAnim* entry = obj->animEntry;
    const EvtAnimDef* def = entry ? entry->animDef : nullptr;
    if (!def || !Rom(def->anims, 4) || !Rom(def->gfxTable, 4) || !Rom(def->tiles, 32)) {
        PortLog("event: object animation %u has no cartridge data", unsigned(EvtObjAnimIndex(entry)));
        return;
    }
    AnimChangeWithTables(&w->anim, entry->animId, entry->flags, GbaPtrFrom<const AnimTableEntry>(def->anims),
                         GbaPtrFrom<const AnimGfxEntry>(def->gfxTable));
    if (w->tiles) SetObjTileSource(w->tiles, GbaPtrFrom<const void>(def->tiles));
}

void task_evt_obj_0(void* work, const void* arg) {
    EvtObjWork* w = static_cast<EvtObjWork*>(work);
    const EvtObjParam* p = static_cast<const EvtObjParam*>(arg);
    *w = EvtObjWork{};
    w->obj = p->obj;
    const void* palette = Rom(p->res->palette, EVT_PALETTE_BYTES);
    // Allocated without a source; EvtObjChangeAnim below supplies it, so the allocation and
    // AnimInit must come first.
    w->tiles = AllocObjTiles(u32(p->res->tileCount) * 32, nullptr);
    w->palette = palette ? LoadObjPalette(palette, EVT_PALETTE_BYTES) : nullptr;
    if (!w->tiles || !w->palette) PortLog("event: no sprite room for an event object");
    AnimInit(&w->anim, nullptr, nullptr);
    p->obj->anim = &w->anim;
    p->obj->paletteIndex = w->palette ? w->palette->index : 0;
    EvtObjChangeAnim(w);
    TaskPoolInit(&w->tasks, 1);
    if (w->tasks.tasks) TaskCreate(&w->tasks, &gTaskDescEvtShadow, p->obj);
}

u8 task_evt_obj_1(void* work, Task*) {
    EvtObjWork* w = static_cast<EvtObjWork*>(work);
    // Handled before AnimUpdate, so a new animation is already in place for this frame's step.
    if (w->obj->flags & EVTOBJ_FLAG_ANIM_CHANGED) EvtObjChangeAnim(w);
    AnimUpdate(&w->anim);
    TaskPoolUpdate(&w->tasks);
    return 1;
}

void task_evt_obj_2(void* work) {
    EvtObjWork* w = static_cast<EvtObjWork*>(work);
    const EvtObj* o = w->obj;
    // Returning here also skips the child pool, so a hidden object loses its shadow too.
    if (o->flags & EVTOBJ_FLAG_HIDDEN) return;
    s32 x = (o->x >> 8) - (ViewX() >> 8);
    // Negative z raises the sprite on screen, while the sort key uses y alone, so a jump does not
    // change its depth.
    s32 y = (o->y >> 8) + (o->z >> 8) - (ViewY() >> 8);
    // No free affine slot, or no transform: drawn plainly.
    ObjAffine* affine = AllocObjAffine(o->angle, o->scaleX, o->scaleY, 0);
    const u16* gfx = AnimGetGfx(&w->anim);
    if (gfx && w->tiles && w->palette)
        DrawSprite(s16(x), s16(y), gfx, w->tiles, w->palette, affine, o->drawFlags, EvtObjSortKey(o->y));
    TaskPoolDraw(&w->tasks);
}

void task_evt_obj_3(void* work) {
    EvtObjWork* w = static_cast<EvtObjWork*>(work);
    if (w->tasks.tasks) TaskPoolDestroy(&w->tasks);
    ReleaseObjGfx(&w->tiles, &w->palette);
    // The pointer leads into this task's work, which ends with the task.
    if (w->obj) w->obj->anim = nullptr;
}

// ---- Shadow -------------------------------------------------------------------------

static const u16* ShadowFrame(u32 set) {
    const void* table = Rom(AssetAddr(kBtlShadowArt[set].frames), 4);
    if (!table) return nullptr;
    return static_cast<const u16*>(Rom(*static_cast<const u32*>(table), 2));
}

void task_evt_shadow_0(void* work, const void* arg) {
    EvtShadowWork* w = static_cast<EvtShadowWork*>(work);
    *w = EvtShadowWork{};
    w->obj = const_cast<EvtObj*>(static_cast<const EvtObj*>(arg));
    // All three sizes are loaded up front because the object's flags may pick another one on any
    // frame.
    for (u32 i = 0; i < 3; i++)
        if (const void* t = Rom(AssetAddr(kBtlShadowArt[i].tiles), kBtlShadowArt[i].bytes))
            w->tiles[i] = LoadObjTiles(t, kBtlShadowArt[i].bytes);
    if (const void* p = Rom(AssetAddr(ASSET_COMMON_OBJ_PALETTE), EVT_PALETTE_BYTES))
        w->palette = LoadObjPalette(p, EVT_PALETTE_BYTES);
}

u8 task_evt_shadow_1(void*, Task*) { return 1; }

void task_evt_shadow_2(void* work) {
    EvtShadowWork* w = static_cast<EvtShadowWork*>(work);
    const EvtObj* o = w->obj;
    if (o->flags & EVTOBJ_FLAG_NO_SHADOW) return;
    // Wide wins when both size flags are set.
    u32 set = (o->flags & EVTOBJ_FLAG_SHADOW_WIDE)    ? BTL_SHADOW_LARGE
              : (o->flags & EVTOBJ_FLAG_SHADOW_SMALL) ? BTL_SHADOW_SMALL
                                                      : BTL_SHADOW_NORMAL;
    const u16* frame = ShadowFrame(set);
    if (!frame || !w->tiles[set] || !w->palette) return;
    s32 x = (o->x >> 8) - (ViewX() >> 8);
    // Uses groundZ instead of z, so the shadow stays on the ground while the object rises.
    s32 y = ((o->y + o->groundZ) >> 8) - (ViewY() >> 8);
    ObjAffine* affine = nullptr;
    // An object on or below the ground needs no scaling and so takes no affine slot.
    if (o->z < o->groundZ) {
        s32 scale = EvtShadowScale(o->z, o->groundZ);
        affine = AllocObjAffine(0, scale, scale, 0);
    }
    DrawSprite(s16(x), s16(y), frame, w->tiles[set], w->palette, affine, EVTOBJ_DRAW_DEFAULT, SHADOW_SORT_KEY);
}

void task_evt_shadow_3(void* work) {
    EvtShadowWork* w = static_cast<EvtShadowWork*>(work);
    for (GbaPtr<ObjTiles>& t : w->tiles)
        if (t) ReleaseObjTiles(t), t = nullptr;
    if (w->palette) ReleaseObjPalette(w->palette);
    w->palette = nullptr;
}
