// Event characters and the boss actors of cut-scenes.
#include "evt/evt_chara.h"

#include <initializer_list>

#include "asset_addresses.h"
#include "bg.h"
#include "bos/bos.h"
#include "bos/bos_pc.h"
#include "bos/lst.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "evt/evt_effect.h"
#include "evt/evt_routine.h"
#include "evt/evt_sound.h"
#include "gba/memory.h"
#include "heap.h"
#include "main.h"
#include "pallet.h"
#include "random.h"
#include "story_trace.h"

// Runs one cut-scene character track per task: each update steps through the track's keyframes by
// the event clock, then applies the current keyframe's motion, animation, palette and flags.
// event_chara_0 decides what the track drives, either an object of its own or a boss body that
// runs on the shared gBtlWork. For some bosses SyncBoss passes positions between gBtlWork and
// gEventState once the track's tasks have run. Object tracks publish their EvtObj in
// gEventState->charaObjs by track index, and event_chara_3 withdraws that pointer before it
// destroys the tasks and frees the battle work.
#define SILHOUETTE_PALETTE_BYTES 32
// On the GBA, 0x40 selects alpha blending and 0x0F00 makes BG0 to BG3 the layers blended against.
// No first target is named, because semi-transparent sprites count as one by themselves.
#define TRANSLUCENT_BLDCNT 0x0F40
#define BOSS_POOL_SIZE 32
#define BOSS_POOL2_SIZE 1
#define STANDARD_VIEW_Y 0x5400
#define EVENT_CHARA_FAIRY 37

const TaskDesc sTaskDescEventChara = {"event_chara", event_chara_0, event_chara_1,
                                      event_chara_2, event_chara_3, sizeof(EventCharaWork)};

static EventCharaWork* Work(void* w) { return static_cast<EventCharaWork*>(w); }
static const EventCharaKeyframe& Current(const EventCharaWork* w) { return w->keyframes[w->keyframe]; }
static u32 Motion(const EventCharaKeyframe& k) { return k.flags & CHARA_MOTION_MASK; }
// Without an event state the clock reads 0, so only keyframes with frame 0 can be passed.
static u16 Clock() { return gEventState ? gEventState->frame : 0; }

// The two numbers before the arena are storesBossTask and hasArena; the arena is read only when
// hasArena is set. SyncBoss and event_chara_2 test some of these chara numbers literally, so
// renumbering a row means changing them too.
static constexpr EventBossTrack kBossTracks[] = {
    {95, &gTaskDescBosJg, BOSS_ARG_OBJ, BOSS_LAYERS_UNCHANGED, BOSS_VIEW_JG, 0, 0, {0, 0, 0, 0}},
    {96, &gTaskDescBosPc, BOSS_ARG_ZERO, BOSS_LAYERS_PC, BOSS_VIEW_STANDARD, 1, 1, {128, 424, 294, 384}},
    {97, &gTaskDescBosPc, BOSS_ARG_POOL, BOSS_LAYERS_PC, BOSS_VIEW_PC_CAMERA, 1, 1, {128, 424, 294, 384}},
    {98, &gTaskDescBosGrubwell, BOSS_ARG_ZERO, BOSS_LAYERS_GRUBWELL, BOSS_VIEW_FADE, 0, 0, {0, 0, 0, 0}},
    {99, &gTaskDescBosNethra, BOSS_ARG_ZERO, BOSS_LAYERS_GRUBWELL, BOSS_VIEW_FADE, 0, 0, {0, 0, 0, 0}},
    {100, &gTaskDescBosLst, BOSS_ARG_POOL, BOSS_LAYERS_LST, BOSS_VIEW_STANDARD, 1, 1, {128, 368, 480, 512}},
    {101, &gTaskDescBosZq, BOSS_ARG_OBJ, BOSS_LAYERS_ZQ, BOSS_VIEW_ZQ, 0, 1, {420, 612, 328, 384}},
    {103, &gTaskDescBosGcs, BOSS_ARG_OBJ, BOSS_LAYERS_ZQ, BOSS_VIEW_GCS, 0, 1, {0, 256, 328, 424}},
    {104, &gTaskDescBosGa, BOSS_ARG_ONE, BOSS_LAYERS_GRUBWELL, BOSS_VIEW_FADE, 0, 0, {0, 0, 0, 0}},
};

const EventBossTrack* GetEventBossTrack(u32 chara) {
    for (const EventBossTrack& b : kBossTracks)
        if (b.chara == chara) return &b;
    return nullptr;
}

// ---- Object, palette, shadow -----------------------------------------------------

static void RegisterObj(EventCharaWork* w) {
    // The index is checked because charaObjs has a fixed number of slots; a track beyond them
    // still works but is not published.
    if (gEventState && EventCharaTrackIndex(w) < EVENT_TRACK_MAX)
        gEventState->charaObjs[EventCharaTrackIndex(w)] = &w->obj;
}

// On failure hasObj stays 0, and the update then skips motion, palette and drawing flags for the
// track instead of touching an object that was never set up.
static bool CreateObj(EventCharaWork* w, const EventCharaKeyframe& k) {
    if (!CreateEvtObjTask(&w->tasks, &w->obj, EventCharaChara(w), k.anim, k.x, k.y, k.z)) {
        PortLog("event: chara %u of event %u has no sprite", unsigned(EventCharaChara(w)),
                unsigned(EventCharaEventId(w)));
        return false;
    }
    w->hasObj = 1;
    RegisterObj(w);
    EVT_TRACE("story: event %u spawn chara %u track %u", unsigned(EventCharaEventId(w)), unsigned(EventCharaChara(w)),
              unsigned(EventCharaTrackIndex(w)));
    return true;
}

static bool CharaIn(u32 chara, std::initializer_list<u8> list) {
    for (u8 c : list)
        if (c == chara) return true;
    return false;
}

// Both callers run this only after CreateObj has succeeded, since it adds to the flags of the
// created object. A chara in neither list, other than the fairy, keeps the shadow flags it was
// created with.
void SetupEventCharaShadow(EventCharaWork* w) {
    u32 chara = EventCharaChara(w);
    if (CharaIn(chara, {6, 16, 20, 21, 22, 32})) w->obj.flags |= EVTOBJ_FLAG_SHADOW_WIDE;
    if (CharaIn(chara, {8, 10, 33, 38, 39, 70, 71, 72, 73, 74})) w->obj.flags |= EVTOBJ_FLAG_SHADOW_SMALL;
    if (chara == EVENT_CHARA_FAIRY) {
        CreateFizzleTask(w);  // the fairy's sparkles
        w->obj.flags |= EVTOBJ_FLAG_SHADOW_SMALL;
    }
}

// Rebuilds flip and priority from the current keyframe and leaves the other draw flags, such as
// blending, as they are. With both priority flags set, PRIORITY_1 wins; with neither, the object
// gets 0x800, which is priority 2 in the GBA sprite attributes.
void ApplyEventCharaDrawFlags(EventCharaWork* w) {
    u32 f = Current(w).flags;
    u16 d = u16(w->obj.drawFlags & ~(EVTOBJ_DRAW_HFLIP | EVTOBJ_DRAW_PRIORITY_MASK));
    if (f & CHARA_KEYFRAME_FLAG_HFLIP) d |= EVTOBJ_DRAW_HFLIP;
    if (f & CHARA_KEYFRAME_FLAG_PRIORITY_1)
        d |= 0x400;
    else if (!(f & CHARA_KEYFRAME_FLAG_PRIORITY_0))
        d |= 0x800;
    EvtObjSetDrawFlags(&w->obj, d);
}

// For a MOVE_TO keyframe motionArg holds the animation to show on arrival; for a WALK keyframe the
// same field holds the direction.
void SetEventCharaEndAnim(EventCharaWork* w) { EvtObjSetAnim(&w->obj, Current(w).motionArg); }

static void LoadObjPaletteFrom(EventCharaWork* w, u32 addr) {
    // An address outside the ROM range leaves the present palette in place. One sprite palette is
    // 16 colours of 2 bytes, hence 32 bytes here and 32 per palette index below.
    if (!IsEventRomRange(addr, SILHOUETTE_PALETTE_BYTES)) return;
    LoadPalette(GbaPtrFrom<const void>(addr), GbaPtrFrom(OBJ_PLTT + 32u * w->obj.paletteIndex),
                SILHOUETTE_PALETTE_BYTES);
}

// ---- Boss tracks ------------------------------------------------------------------------

static void SetupBossLayers(u8 layers) {
    switch (layers) {
        case BOSS_LAYERS_PC:
            SetBgPriority(0, 2);
            SetBgPriority(1, 1);
            SetBgPriority(2, 0);
            break;
        case BOSS_LAYERS_GRUBWELL:
        case BOSS_LAYERS_ZQ: {
            bool zq = layers == BOSS_LAYERS_ZQ;
            SetupBg(0, 0, 24, 0);
            SetupBg(1, 0, 26, 0);
            SetupBg(2, 2, 28, zq ? 14 : 10);
            SetBgPriority(0, zq ? 2 : 3);
            SetBgPriority(1, zq ? 1 : 2);
            SetBgPriority(2, zq ? 0 : 1);
            break;
        }
        case BOSS_LAYERS_LST:
            SetBgSize(1, 0x4000);
            SetBgPriority(0, 2);
            SetBgPriority(1, 1);
            SetBgPriority(2, 0);
            break;
        default: break;
    }
}

static void SetBtlView(BtlWork* b, s32 x, s32 y) {
    b->viewX = b->x = b->x2 = x;
    b->viewY = b->y = b->y2 = y;
}

// Runs before the boss task is created, so the boss starts with this view already in gBtlWork. The
// JG and GCS cases clear b->actor, which StartBossTrack has just set; that turns off the copying
// of chara 0's position in event_chara_1.
static void SetupBossView(EventCharaWork* w, const EventBossTrack& t) {
    BtlWork* b = gBtlWork;
    EventState* s = gEventState;
    const EventCharaKeyframe& k0 = w->keyframes[0];
    switch (t.view) {
        case BOSS_VIEW_STANDARD:
        case BOSS_VIEW_PC_CAMERA:
            b->viewY = STANDARD_VIEW_Y;
            b->scale = 256;
            b->rotation = 0;
            break;
        case BOSS_VIEW_JG:
            b->flags = 0;
            b->actor = nullptr;
            b->viewX = b->x = s->cameraX;
            b->viewY = b->y = s->cameraY;
            b->scale = b->zoomScale = 256;
            b->rotation = 0;
            b->x2 = b->zoomX = 0x10000;
            b->y2 = b->zoomY = 0x14000;
            b->zoomSteps = 15;
            EvtObjSetPos(&w->obj, k0.x, k0.y, k0.z);
            break;
        case BOSS_VIEW_FADE: b->fadeAmount = 5; break;
        case BOSS_VIEW_ZQ:
            SetBtlView(b, 0x26600, 0x12800);
            EvtObjSetPos(&w->obj, 0x2A200, 0x15E00, -0x3800);
            break;
        case BOSS_VIEW_GCS:
            b->flags = 0;
            b->actor = nullptr;
            SetBtlView(b, 0x12C00, 0x16800);
            // The event camera is the top left corner of the view and the centre lies half a
            // screen further on, so both are set from the same point to keep them in agreement.
            s->cameraX = 0x12C00 - EVENT_HALF_SCREEN_X;
            s->cameraY = 0x16800 - EVENT_HALF_SCREEN_Y;
            s->centerX = 0x12C00;
            s->centerY = 0x16800;
            s->shakeX = s->shakeY = 0;
            EvtObjSetPos(&w->obj, k0.x, k0.y, k0.z);
            break;
        default: break;
    }
}

static const void* BossArg(EventCharaWork* w, u8 arg) {
    switch (arg) {
        case BOSS_ARG_OBJ: return &w->obj;
        case BOSS_ARG_POOL: return &w->tasks;
        // The number 1 itself is passed in place of a pointer, so the receiver must not
        // dereference it.
        case BOSS_ARG_ONE: return reinterpret_cast<const void*>(uintptr_t(1));
        default: return nullptr;
    }
}

static void StartBossTrack(EventCharaWork* w, const EventBossTrack& t) {
    u32 id = EventCharaEventId(w);
    if (gBtlWork) {
        // One battle work per event: a second boss track would leak the first.
        PortLog("event: event %u has a second boss track (chara %u), refused", unsigned(id), unsigned(t.chara));
        return;
    }
    gBtlWork = static_cast<BtlWork*>(EwramAlloc(sizeof(BtlWork)));
    if (!gBtlWork) {
        PortLog("event: no memory for the battle work of chara %u in event %u", unsigned(t.chara), unsigned(id));
        return;
    }
    // The fields set below must follow this initialisation, and SetupBossView must follow the
    // flags and actor, because some views replace them.
    BtlWorkInit();
    TaskPoolInit(&gBtlWork->taskPools[0], BOSS_POOL_SIZE);
    TaskPoolInit(&gBtlWork->taskPools[1], BOSS_POOL2_SIZE);
    // Marks this track as the owner of gBtlWork before the boss is created, so event_chara_3 frees
    // the work even if TaskCreate fails. A refused second track keeps 0 here and so cannot free
    // the first one's work.
    w->usesBtlWork = 1;
    gBtlWork->flags = BTL_FLAG_BOSS_BATTLE;
    gBtlWork->actor = &w->actor;
    SetupBossLayers(t.layers);
    SetupBossView(w, t);
    if (t.hasArena) SetBattleBounds(t.arena[0], t.arena[1], t.arena[2], t.arena[3]);
    Task* boss = TaskCreate(&w->tasks, t.desc, BossArg(w, t.arg));
    if (!boss) PortLog("event: could not create the boss of chara %u in event %u", unsigned(t.chara), unsigned(id));
    if (t.storesBossTask && gEventState) gEventState->bossTask = boss;
    // Copied after TaskCreate, so the event camera starts from the battle position as it stands
    // once the boss exists.
    if (t.view == BOSS_VIEW_PC_CAMERA && gEventState) {
        EventState* s = gEventState;
        s->cameraX = gBtlWork->x;
        s->cameraY = gBtlWork->y;
        s->centerX = gBtlWork->x + EVENT_HALF_SCREEN_X;
        s->centerY = gBtlWork->y + EVENT_HALF_SCREEN_Y;
        s->x = gBtlWork->viewX;
        s->y = gBtlWork->viewY;
        w->hasObj = 0;
    }
    EVT_TRACE("story: event %u boss chara %u body %s", unsigned(id), unsigned(t.chara), t.desc->name);
}

static void FreeBossWork(EventCharaWork* w) {
    if (!w->usesBtlWork || !gBtlWork) return;
    TaskPoolDestroy(&gBtlWork->taskPools[0]);
    TaskPoolDestroy(&gBtlWork->taskPools[1]);
    EwramFree(gBtlWork);
    gBtlWork = nullptr;
    w->usesBtlWork = 0;
}

// The direction of the copy depends on the boss. For 97 the event's centre drives the battle
// position, and for 99 the event camera does; for 98 and 101 the battle work drives the event
// camera. The battle pools are updated only for 98 and 99, and after the copy, so their tasks see
// the new values.
static void SyncBoss(EventCharaWork* w) {
    BtlWork* b = gBtlWork;
    EventState* s = gEventState;
    if (!w->usesBtlWork || !b || !s) return;
    switch (EventCharaChara(w)) {
        case 97:
            b->x2 = s->centerX;
            b->y2 = s->centerY;
            break;
        case 98:
            s->cameraX = s->x = b->x2;
            s->cameraY = s->y = b->y2;
            TaskPoolUpdate(&b->taskPools[1]);
            break;
        case 99:
            b->viewY = b->y;
            b->x2 = s->cameraX;
            b->y2 = s->cameraY;
            s->x = s->cameraX;
            s->y = s->cameraY;
            TaskPoolUpdate(&b->taskPools[0]);
            TaskPoolUpdate(&b->taskPools[1]);
            break;
        case 101:
            s->cameraX = b->viewX;
            s->cameraY = b->viewY;
            s->centerX = b->x;
            s->centerY = b->y;
            s->x = b->viewX;
            s->y = b->viewY;
            break;
        default: break;
    }
}

// ---- Task ----------------------------------------------------------------------------------

void event_chara_0(void* work, const void* arg) {
    EventCharaWork* w = Work(work);
    *w = EventCharaWork{};
    // The argument is a number carried in a pointer, not an address.
    w->arg = u32(reinterpret_cast<uintptr_t>(arg));
    TaskPoolInit(&w->tasks, EVENT_CHARA_POOL_SIZE);
    w->visible = 1;
    u32 chara = EventCharaChara(w);
    const EventSequenceDef* seq = EventSequenceAt(EventCharaEventId(w));
    // A missing event or a track index past its count ends the track here with keyframes still
    // null, which event_chara_1 and EventCharaBobOffset both check for.
    if (!seq || EventCharaTrackIndex(w) >= seq->charaCount) {
        w->finished = 1;
        return;
    }
    w->keyframes = seq->charaTracks[EventCharaTrackIndex(w)].keyframes;
    const EventCharaKeyframe& k0 = w->keyframes[0];
    w->steps = s32(k0.frame);
    w->animId = s32(k0.anim);
    if (IsEventCharaObject(chara)) {
        // A deferred chara has no object yet; a later keyframe with the SPAWN flag creates it in
        // AdvanceEventCharaKeyframe.
        if (!(k0.flags & CHARA_KEYFRAME_FLAG_DEFER_SPAWN) && CreateObj(w, k0)) SetupEventCharaShadow(w);
    } else if (const EventBossTrack* t = GetEventBossTrack(chara)) {
        StartBossTrack(w, *t);
    } else {
        PortLog("event: chara %u of event %u names nothing; the track spawns nothing", unsigned(chara),
                unsigned(EventCharaEventId(w)));
        w->finished = 1;
        return;
    }
    if (w->hasObj) ApplyEventCharaDrawFlags(w);
}

// A keyframe's frame is the time at which it ends, so the next one begins when the clock reaches
// it. At most one keyframe is passed per call, and the END keyframe is never left. Returns 1 only
// when a keyframe was entered and the track has an object, so boss tracks never run a keyframe's
// update or callback.
u8 AdvanceEventCharaKeyframe(EventCharaWork* w) {
    const EventCharaKeyframe& cur = Current(w);
    u16 clock = Clock();
    if (clock < cur.frame || (cur.flags & CHARA_KEYFRAME_FLAG_END)) return 0;
    bool wasSilhouette = cur.flags & CHARA_KEYFRAME_FLAG_SILHOUETTE;
    w->keyframe++;
    const EventCharaKeyframe& k = Current(w);
    // The frames left until the new keyframe ends: with clock 60 and k.frame 90, steps is 30. If
    // the clock is already late, at 62, steps is 28 and a move still ends on time.
    w->steps = s32(k.frame) - s32(clock);
    w->animId = s32(k.anim);
    if ((k.flags & CHARA_KEYFRAME_FLAG_SPAWN) && !w->hasObj && IsEventCharaObject(EventCharaChara(w))) {
        if (CreateObj(w, k)) SetupEventCharaShadow(w);
    }
    if (k.flags & CHARA_KEYFRAME_FLAG_DESPAWN) {
        // Only marks the track; the rest of this update still runs, and event_chara_1 returns 0
        // near its end.
        w->finished = 1;
        EVT_TRACE("story: event %u despawn chara %u track %u", unsigned(EventCharaEventId(w)),
                  unsigned(EventCharaChara(w)), unsigned(EventCharaTrackIndex(w)));
    }
    if (w->hasObj) {
        // The silhouette palette overwrites the object's own palette slot, so the first keyframe
        // without the flag has to reload the chara's normal colours.
        if (k.flags & CHARA_KEYFRAME_FLAG_SILHOUETTE)
            LoadObjPaletteFrom(w, AssetAddr(ASSET_EVT_SILHOUETTE_PALETTE));
        else if (wasSilhouette)
            LoadObjPaletteFrom(w, gEvtObjResources[EventCharaChara(w)].res.palette);
        if (k.flags & CHARA_KEYFRAME_FLAG_TRANSLUCENT) {
            gBldCnt = TRANSLUCENT_BLDCNT;
            w->obj.drawFlags |= EVTOBJ_DRAW_BLEND;
        } else {
            w->obj.drawFlags &= u16(~EVTOBJ_DRAW_BLEND);
        }
        if (Motion(k) == CHARA_MOTION_SET_POSITION) EvtObjSetPos(&w->obj, k.x, k.y, k.z);
        EvtObjSetAnim(&w->obj, u32(w->animId));
        ApplyEventCharaDrawFlags(w);
        return 1;
    }
    if (w->usesBtlWork && gEventState) {
        // Boss tracks have no sprite animation here, so these two anim values serve as one-time
        // signals to the stored boss task when the keyframe is entered.
        if (k.anim == EVENT_CHARA_ANIM_PC_SIGNAL) BosPcStartEventAnim(gEventState->bossTask);
        if (k.anim == EVENT_CHARA_ANIM_LST_SIGNAL) BosLstAdvanceEventStep(gEventState->bossTask);
    }
    return 0;
}

void UpdateEventCharaMotion(EventCharaWork* w) {
    const EventCharaKeyframe& k = Current(w);
    EvtObj* o = &w->obj;
    switch (Motion(k)) {
        case CHARA_MOTION_WALK: {
            u32 chara = EventCharaChara(w);
            const EventCharaParams& p = gEventCharaParams[chara < EVENT_CHARA_OBJ_COUNT ? chara : 0];
            w->speed = (k.flags & CHARA_KEYFRAME_FLAG_FAST) ? p.fastSpeed : p.slowSpeed;
            // Values 1 and 2 mean movement along z, so they cannot be used as walking angles; any
            // other value is an angle of 256 steps to the circle.
            if (k.motionArg == 1) {
                o->z -= w->speed;
            } else if (k.motionArg == 2) {
                o->z += w->speed;
            } else {
                u8 a = u8(k.motionArg);
                o->x += (w->speed * gSineTable[a]) >> 8;
                // Adding 64, a quarter circle, turns the sine into a cosine. The index is not
                // wrapped and can reach 255 + 64 = 319, so the table must extend that far. Angle 0
                // gives no x movement and moves towards smaller y.
                o->y += (-(w->speed * gSineTable[a + 64])) >> 8;
            }
            break;
        }
        case CHARA_MOTION_MOVE_TO:
            // Steps of zero or less move nothing and set no end animation, as happens when a
            // keyframe is entered at or after its own end.
            if (w->steps > 0) {
                ApproachValue(&o->x, k.x, w->steps);
                ApproachValue(&o->y, k.y, w->steps);
                ApproachValue(&o->z, k.z, w->steps);
                w->steps--;
                if (w->steps == 0 && !(k.flags & CHARA_KEYFRAME_FLAG_KEEP_ANIM)) SetEventCharaEndAnim(w);
            }
            break;
        case CHARA_MOTION_SET_POSITION: EvtObjSetPos(o, k.x, k.y, k.z); break;
        default: break;
    }
    if (k.flags & (CHARA_KEYFRAME_FLAG_BOB | CHARA_KEYFRAME_FLAG_BOB_LARGE))
        w->bobPhase = u8(w->bobPhase + 4);
    else
        w->bobPhase = 0;
    // Blinking flips visibility on every update, so the object is drawn on every second one.
    w->visible = (k.flags & CHARA_KEYFRAME_FLAG_BLINK) ? u8(!w->visible) : 1;
}

u8 event_chara_1(void* work, Task* task) {
    EventCharaWork* w = Work(work);
    if (w->finished || !w->keyframes) return 0;
    u8 entered = AdvanceEventCharaKeyframe(w);
    // Boss tracks have no object of their own: the hit is theirs, so it is
    // applied whether or not the track draws an object.
    if (Current(w).anim == EVENT_CHARA_ANIM_BOSS_HIT && gBtlWork) {
        if (BtlObj* first = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)))
            first->flags |= BTLOBJ_FLAG_DAMAGE_PENDING;
    }
    if (w->hasObj) UpdateEventCharaMotion(w);
    PlayEventCharaAnimSounds(w);
    const EventCharaKeyframe& k = Current(w);
    if (entered) {
        // The new update function is called at once so that it also acts on the frame of entry;
        // the rest of this function still runs afterwards for that frame.
        if (k.update) {
            SetTaskUpdate(task, k.update);
            k.update(work, task);
        }
        if (k.callback) {
            k.callback(w);
            w->callbackActive = 1;
        } else {
            w->callbackActive = 0;
        }
    }
    if (k.flags & CHARA_KEYFRAME_FLAG_NO_SHADOW)
        w->obj.flags |= EVTOBJ_FLAG_NO_SHADOW;
    else
        w->obj.flags &= u16(~EVTOBJ_FLAG_NO_SHADOW);
    // Tested after k.update so that player control takes over the task even when the keyframe
    // names its own update function.
    if ((k.flags & CHARA_KEYFRAME_FLAG_PLAYER_CONTROL) && gEventState) {
        gEventState->flags |= EVENT_FLAG_PAUSED | EVENT_FLAG_PLAYER_CONTROL;
        w->speed = 0;
        SetTaskUpdate(task, UpdateEventCharaControl);
    }
    TaskPoolUpdate(&w->tasks);
    SyncBoss(w);
    // Gives the battle code chara 0's place as its actor, shifted by half a screen to match the
    // camera's top left corner.
    if (EventCharaChara(w) == 0 && gBtlWork && gBtlWork->actor) {
        BtlObj* a = gBtlWork->actor;
        a->x = w->obj.x - EVENT_HALF_SCREEN_X;
        a->y = w->obj.y - EVENT_HALF_SCREEN_Y;
        a->z = 0;
    }
    if (w->finished) return 0;
    if ((k.flags & CHARA_KEYFRAME_FLAG_TRANSLUCENT) && gFrameCounter % 6 == 0) {
        // Every sixth frame picks m from 0 to 6 and sets the two blend weights to 4 + m and 12 -
        // m, which always add up to 16. With m = 3 they are 7 and 9, giving 0x0907; the changing
        // share makes the object flicker.
        u16 m = u16(GetRandom() % 7);
        gBldAlpha = u16((4 + m) | (12 - m) << 8);
    }
    return 1;
}

s32 EventCharaBobOffset(const EventCharaWork* w) {
    if (!w->keyframes) return 0;
    u32 f = Current(w).flags;
    s32 amp = (f & CHARA_KEYFRAME_FLAG_BOB_LARGE) ? 3 : (f & CHARA_KEYFRAME_FLAG_BOB) ? 2 : 0;
    return gSineTable[w->bobPhase] * amp;
}

void event_chara_2(void* work) {
    EventCharaWork* w = Work(work);
    // Floating moves the picture only; the stored height stays for the camera.
    s32 bob = EventCharaBobOffset(w);
    w->obj.z += bob;
    if (w->visible) TaskPoolDraw(&w->tasks);
    w->obj.z -= bob;
    if (EventCharaChara(w) == 99 && w->usesBtlWork && gBtlWork) TaskPoolDraw(&gBtlWork->taskPools[0]);
}

void event_chara_3(void* work) {
    EventCharaWork* w = Work(work);
    // Clears the slot only if it still points at this object, so a pointer stored there by another
    // owner survives.
    if (gEventState && EventCharaTrackIndex(w) < EVENT_TRACK_MAX &&
        gEventState->charaObjs[EventCharaTrackIndex(w)].get() == &w->obj)
        gEventState->charaObjs[EventCharaTrackIndex(w)] = nullptr;
    // The boss task lives in this pool, so the pool is destroyed while gBtlWork still exists.
    if (w->tasks.tasks) TaskPoolDestroy(&w->tasks);
    FreeBossWork(w);
}
