// The sea-witch's sub-objects: the two front tentacles that guard her and can
// be stood on, the swaying back tentacles, the homing bubble volley and the
// thunder strike.
#include <cstdint>

#include "asset_addresses.h"
#include "bos/bos.h"
#include "bos/bos_nethra.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "card/boss_card.h"
#include "engine_data.h"
#include "engine_math.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/port.h"
#include "random.h"

namespace {

constexpr EmyKind kTakoKind = {BOS_NETHRA_KIND, 0, 48, 16, 24, 0, EMY_KIND_FLAG_NO_COLLIDER};
constexpr EmyKind kBubbleKind = {BOS_NETHRA_KIND, 0, 1, 1, 0, 0, 0};
// Animations come in two sets of four: ids 0 to 3 for a left tentacle and 4 to 7 for a right one,
// reached as animBase + 4 to animBase + 7. The count also bounds the ids that Start and Change
// accept.
constexpr u16 kTakoAnimCount = 8, kTakoFrameCount = 16;
// VolleyInit sizes its tile buffer over all six frames, which works only while the count stays
// within the eight that MaxTileBytes can hold.
constexpr u16 kBubbleAnimCount = 2, kBubbleFrameCount = 6;
constexpr s32 kTakoAttack = 241, kBubbleAttack = 242, kThunderAttack = 244;
// World values have eight fraction bits, so this is 520 whole units.
constexpr s32 kArenaLimit = 0x20800;

// The volley whose animation its bubbles share. VolleyInit sets it, VolleyDestroy clears it, and
// the BosNethraBubbleAnim functions work through it, falling back to fixed answers while it is
// null.
NethraBubbleWork* sNethraBubbleWork = nullptr;

const void* Rom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }
// Packs a small number into a task's argument pointer. The Init0 wrappers read it back as a u8, so
// only the low eight bits arrive.
const void* Arg(uintptr_t v) { return reinterpret_cast<const void*>(v); }

// The largest of the first n frames' tiles (n at most 8).
u32 MaxTileBytes(u32 gfx, u16 n) {
    const AnimGfxEntry* g = static_cast<const AnimGfxEntry*>(Rom(gfx));
    const u16* frames[8];
    // Keeps the loop inside the eight-entry array when a caller asks for more.
    if (n > 8) n = 8;
    for (u16 i = 0; i < n; i++) frames[i] = g[i].get();
    return GetMaxSpriteTileBytes(frames, n);
}

// The tentacle animations on an AnimState; false (left without frames) when refused.
bool TakoAnimInit(AnimState* anim, GbaPtr<ObjTiles>* tiles, u16 largestOf) {
    // Cleared before the tables are checked, so a refusal leaves no frames and no tiles. The
    // callers don't look at the result: they test HasFrames and the tiles pointer instead.
    AnimInit(anim, nullptr, nullptr);
    *tiles = nullptr;
    const u32 anims = AssetAddr(ASSET_BOS_NETHRA_TAKO_ANIMS), gfx = AssetAddr(ASSET_BOS_NETHRA_TAKO_FRAMES);
    const AnimTableEntry* a = static_cast<const AnimTableEntry*>(Rom(anims));
    const AnimGfxEntry* g = static_cast<const AnimGfxEntry*>(Rom(gfx));
    if (!AnimTablesValid(a, kTakoAnimCount, g, kTakoFrameCount)) {
        PortLog("battle: sea-witch tentacle animation tables refused");
        return false;
    }
    *tiles = AllocObjTiles(MaxTileBytes(gfx, largestOf), Rom(AssetAddr(ASSET_BOS_NETHRA_TAKO_TILES)));
    AnimInit(anim, a, g);
    return true;
}

bool HasFrames(const AnimState* a) { return a->frames.get() != nullptr; }
// An animation without frames counts as finished, so no state waits on it.
bool Finished(const AnimState* a) { return !HasFrames(a) || AnimIsFinished(a); }
// Ignores the request when the tables were refused or the id is out of range, so callers may pass
// animBase + n unchecked.
void Start(AnimState* a, s32 id, u16 flags) {
    if (a->anims.get() && id >= 0 && id < kTakoAnimCount) AnimStart(a, u16(id), flags);
}
// Has the same guards as Start. TakoStep uses it in the idle and attack states, which name their
// animation on each update, and uses Start at transitions.
void Change(AnimState* a, s32 id, u16 flags) {
    if (a->anims.get() && id >= 0 && id < kTakoAnimCount) AnimChange(a, u16(id), flags);
}

const BtlObj* Player() { return gBtlWork ? gBtlWork->actor.get() : nullptr; }
// With no player this gives 0, which meets neither height test in TakoUpdate, so both tentacle
// platforms stay disabled.
s32 PlayerZ() {
    const BtlObj* p = Player();
    return p ? p->z : 0;
}

// The tentacle on the side she faces stands closer.
s32 SideOffset(bool isLeft, s32 nearOffset, s32 farOffset) {
    // With 0x2200 near and 0x3600 far, facing left gives -0x2200 for the left tentacle and +0x3600
    // for the right. Facing right gives -0x3600 and +0x2200.
    bool facingLeft = BosNethraIsFacingLeft();
    if (isLeft) return facingLeft ? -nearOffset : -farOffset;
    return facingLeft ? farOffset : nearOffset;
}

// --- front tentacles -------------------------------------------------------------------

void TakoPlace(NethraTakoWork* t) { BosNethraTakoGetPosition(&t->obj.x, &t->obj.y, &t->obj.z, t); }

void TakoInit(NethraTakoWork* t, u8 isLeft) {
    t->isLeft = isLeft;
    // The side and the offsets must be set before BosNethraTakoGetPosition, which reads both to
    // find where the body starts.
    t->offsetX = t->offsetZ = 0;
    s32 x, y, z;
    BosNethraTakoGetPosition(&x, &y, &z, t);
    InitEnemyBtlObj(&t->obj, &kTakoKind, x, y, z);
    // This is the platform for a fallen tentacle, 0x2800 out to its own side. It starts disabled,
    // and TakoUpdate switches it on only in the DOWN state.
    ColliderInit(&t->collider2, COLLIDER_TYPE_PLATFORM, 40, 32);
    ColliderSetDisabled(&t->collider2, 1);
    if (isLeft) {
        t->obj.flags |= BTLOBJ_FLAG_FACING_LEFT;
        // Makes animBase + 4 equal 0, the first of the left set.
        t->animBase = -4;
        t->collider2OffsetX = -0x2800;
    } else {
        t->animBase = 0;
        t->collider2OffsetX = 0x2800;
    }
    TakoAnimInit(&t->anim, &t->tiles, 6);
    t->palette = LoadObjPalette(Rom(AssetAddr(ASSET_BOS_NETHRA_TAKO_PALETTE)), 32);
    t->palette2 = LoadObjPalette(Rom(AssetAddr(ASSET_HIT_FLASH_PALETTE)), 32);
    Start(&t->anim, t->animBase + 4, ANIM_FLAG_LOOP);
    t->state = BOS_NETHRA_TAKO_STATE_IDLE;
    t->timer = 0;
    // The radius is chosen once, from the way she faces at this moment, and isn't changed here
    // when she turns later.
    ColliderInit(&t->collider, COLLIDER_TYPE_PLATFORM, BosNethraGetTakoPlatformRadius(isLeft), 1);
    ColliderSetPosition(&t->collider, x, y + 0x1000, -0x3800);
    ColliderSetDisabled(&t->collider, 1);
    SetEnemyHpFromStats(&t->obj, BOS_NETHRA_KIND, 51);
}

// The hit box follows the swing by animation frame. For a right tentacle it goes from x -0x1800 on
// frame 0, through the high point z -0x6000 on frame 1, to x +0x1800 on later frames. A left
// tentacle mirrors x. TakoStep calls this on each update of an unfinished attack, and the sound
// plays only when the box reports a hit.
void TakoAttackBox(NethraTakoWork* t) {
    s32 dx, dz;
    u16 frame = HasFrames(&t->anim) ? AnimGetFrame(&t->anim) : 0;
    if (frame == 1)
        dx = 0x800, dz = -0x6000;
    else if (frame == 0)
        dx = -0x1800, dz = -0x3800;
    else
        dx = 0x1800, dz = -0x3800;
    if (t->isLeft) dx = -dx;
    if (ApplyAttackBox(kTakoAttack, t->obj.x + dx, t->obj.y + 0x1000, t->obj.z + dz, 24, 16, 8)) m4aSongNumStart(578);
}

// Advances the state machine by one update. TakoUpdate applies the body's reaction first, so a
// state set there with timer 0 takes its first step here in the same update.
void TakoStep(NethraTakoWork* t) {
    AnimState* a = &t->anim;
    BtlObj* o = &t->obj;
    const s32 base = t->animBase;
    switch (t->state) {
        case BOS_NETHRA_TAKO_STATE_IDLE: Change(a, base + 4, ANIM_FLAG_LOOP); break;
        case BOS_NETHRA_TAKO_STATE_HURT:
            // Timer 0 marks the first update of a hurt. A new hit puts the timer back to 0 and so
            // restarts the animation.
            if (t->timer == 0) Start(a, base + 7, 0);
            t->timer++;
            if (Finished(a)) {
                ClearBtlObjActionFlags(o);
                t->state = BOS_NETHRA_TAKO_STATE_IDLE;
            }
            break;
        case BOS_NETHRA_TAKO_STATE_COLLAPSE: {
            // Without frames the tentacle counts as idling, so the collapse still goes ahead.
            s32 id = HasFrames(a) ? AnimGetId(a) : base + 4;
            if (id == base + 4) {
                // The fall begins only as the idle animation's frame 0 is ending, so the two
                // animations join at a fixed picture.
                if (HasFrames(a) && !(AnimGetFrame(a) == 0 && AnimIsFrameEnding(a))) break;
                Start(a, base + 5, ANIM_FLAG_LOOP);
                SetBtlObjUnhittable(o, 1);
                // Values 0 to 19 out of 100 drop a card. The roll is made once per collapse, as
                // the animation has just left the idle id that leads here.
                if (GetRandom() % 100 < 20) DropGimmickCard(0, o->x, o->y, o->z);
                // With no animation to wait for, the next test must pass in this same update, or
                // the collapse would never reach DOWN.
                if (!HasFrames(a)) id = base + 5;
            }
            if (id == base + 5) {
                if (Finished(a)) {
                    ClearBtlObjActionFlags(o);
                    t->state = BOS_NETHRA_TAKO_STATE_DOWN;
                    t->timer = 0;
                }
            } else if (id != base + 4) {
                // The collapse began during another animation, such as hurt or attack. Go back to
                // idle first, and the branch above then waits for its frame 0.
                Start(a, base + 4, ANIM_FLAG_LOOP);
            }
            break;
        }
        case BOS_NETHRA_TAKO_STATE_DOWN:
        case BOS_NETHRA_TAKO_STATE_SUBMERGED:
            // DOWN and SUBMERGED share this wait. The timer climbs from 0 to 181 and the next
            // update moves on, so each state lasts 182 updates.
            if (t->timer < 181) {
                t->timer++;
            } else if (t->state == BOS_NETHRA_TAKO_STATE_DOWN) {
                t->state = BOS_NETHRA_TAKO_STATE_SUBMERGED;
                t->timer = 0;
            } else {
                Start(a, base + 6, 0);
                t->state = BOS_NETHRA_TAKO_STATE_RESURFACE;
                // Starts the rise 0x800 lower and 0x2AA further out on its own side. RESURFACE
                // brings both offsets back to 0 while the timer runs down from 30.
                t->offsetZ = 0x800;
                t->offsetX = t->isLeft ? -0x2AA : 0x2AA;
                t->timer = 30;
            }
            break;
        case BOS_NETHRA_TAKO_STATE_RESURFACE:
            // Resetting on each update holds the rise animation at its start while the tentacle
            // moves into place.
            if (HasFrames(a)) AnimReset(a);
            if (t->timer == 5) {
                // A fresh body with fewer hit points.
                ReleaseEnemyBtlObj(o);
                InitEnemyBtlObj(o, &kTakoKind, o->x, o->y, o->z);
                o->flags |= 0x400;
                SetEnemyHpFromStats(o, BOS_NETHRA_KIND, 25);
            }
            if (t->timer > 0) {
                ApproachValue(&t->offsetZ, 0, t->timer);
                ApproachValue(&t->offsetX, 0, t->timer);
                t->timer--;
            } else {
                // The offsets are home once the timer has run out. A card is requested only when
                // no gimmick is active.
                if (!BosNethraIsGimmickActive()) RequestEnemyCardUse(o);
                t->state = BOS_NETHRA_TAKO_STATE_RESURFACE_WAIT;
                t->timer = 0;
            }
            break;
        case BOS_NETHRA_TAKO_STATE_RESURFACE_WAIT:
            if (t->timer < 31)
                t->timer++;
            else
                t->state = BOS_NETHRA_TAKO_STATE_IDLE;
            break;
        case BOS_NETHRA_TAKO_STATE_ATTACK:
            Change(a, base + 6, 0);
            // A gimmick cuts the attack short. Either way out must clear the action flags and
            // restore the idle loop.
            if (Finished(a) || BosNethraIsGimmickActive()) {
                t->state = BOS_NETHRA_TAKO_STATE_IDLE;
                Start(a, base + 4, ANIM_FLAG_LOOP);
                ClearBtlObjActionFlags(o);
            } else {
                TakoAttackBox(t);
            }
            break;
        default: break;
    }
}

// Runs in a fixed order: hittable state, reaction, state step, animation, position, then
// platforms. The platforms come last because they use the position and state worked out in this
// update. It returns 1 on each path, so the task doesn't end itself.
u8 TakoUpdate(NethraTakoWork* t) {
    BtlObj* o = &t->obj;
    if (BosNethraIsGimmickActive())
        SetBtlObjUnhittable(o, 1);
    else if (t->state <= BOS_NETHRA_TAKO_STATE_HURT)
        SetBtlObjUnhittable(o, 0);
    // Once she is defeated the tentacle stays frozen, with its colliders as they were last set.
    if (BosNethraIsDefeated()) return 1;
    switch (UpdateBtlObjReaction(o)) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_GRAVITY:
            t->state = BOS_NETHRA_TAKO_STATE_HURT;
            t->timer = 0;
            break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED:
            t->state = BOS_NETHRA_TAKO_STATE_COLLAPSE;
            t->timer = 0;
            break;
        case BTL_REACTION_CARD_BROKEN:
            ClearBtlObjActionFlags(o);
            t->state = BOS_NETHRA_TAKO_STATE_IDLE;
            RequestBossCardRandom();
            break;
        case BTL_REACTION_CARD_ACTION:
            t->state = BOS_NETHRA_TAKO_STATE_ATTACK;
            t->timer = 0;
            RequestBossCardRandom();
            break;
        default: break;
    }
    TakoStep(t);
    if (HasFrames(&t->anim)) AnimUpdate(&t->anim);
    TakoPlace(t);
    const bool gimmick = BosNethraIsGimmickActive();
    const s32 pz = PlayerZ();
    // Negative z is up, so the upper platform exists only while the player is above -0x5000, and
    // the tentacle can be landed on but doesn't block from below. The state test is a range over
    // the enum, so a state added between DOWN and ATTACK would count too.
    bool top = t->state >= BOS_NETHRA_TAKO_STATE_DOWN && t->state <= BOS_NETHRA_TAKO_STATE_ATTACK && pz < -0x5000 &&
               !gimmick;
    if (top) ColliderSetPosition(&t->collider, o->x, o->y + 0x1000, -0x5000);
    ColliderSetDisabled(&t->collider, top ? 0 : 1);
    // The fallen tentacle carries the player only in a narrow band of heights: z -0x2800 enables
    // the platform, while z 0 on the ground doesn't.
    bool fallen = t->state == BOS_NETHRA_TAKO_STATE_DOWN && pz >= -0x2FFF && pz <= -0x2000;
    if (fallen) ColliderSetPosition(&t->collider2, o->x + t->collider2OffsetX, o->y + 0x1000, 0);
    ColliderSetDisabled(&t->collider2, fallen ? 0 : 1);
    return 1;
}

void TakoDraw(NethraTakoWork* t) {
    if (t->state == BOS_NETHRA_TAKO_STATE_SUBMERGED || BosNethraIsGimmickActive()) return;
    if (!HasFrames(&t->anim) || !t->tiles.get()) return;
    ObjPalette* pal = StepHitFlash(&t->obj) ? t->palette2.get() : t->palette.get();
    s16 sx, sy;
    WorldToScreen(&sx, &sy, t->obj.x, t->obj.y, t->obj.z);
    DrawSprite(sx, sy, AnimGetGfx(&t->anim), t->tiles, pal, nullptr, 0x800, 0xFC00);
}

void TakoDestroy(NethraTakoWork* t) {
    ReleaseEnemyBtlObj(&t->obj);
    ColliderUnregister(&t->collider);
    ColliderUnregister(&t->collider2);
    ReleaseObjGfx(&t->tiles, &t->palette);
    // The hit-flash palette was loaded apart from the tiles and main palette, so it needs its own
    // release.
    ReleaseObjPalette(t->palette2);
    t->tiles = nullptr;
    t->palette = t->palette2 = nullptr;
}

// --- back tentacles --------------------------------------------------------------------

void BacktakoPlace(NethraBacktakoWork* t) {
    // One task stands for two tentacles. The second place is worked out with the side flipped.
    BosNethraBacktakoGetPosition(&t->x, &t->y, &t->z, t, false);
    BosNethraBacktakoGetPosition(&t->x2, &t->y2, &t->z2, t, true);
}

void BacktakoInit(NethraBacktakoWork* t, u8 isLeft) {
    t->isLeft = isLeft;
    t->offsetX = t->offsetZ = 0;
    // Both sides use the same base here, so the animation is always id 0. For back tentacles
    // isLeft affects only the position.
    t->animBase = -4;
    TakoAnimInit(&t->anim, &t->tiles, 8);
    t->palette = LoadObjPalette(Rom(AssetAddr(ASSET_BOS_NETHRA_TAKO_PALETTE)), 32);
    Start(&t->anim, t->animBase + 4, ANIM_FLAG_LOOP);
    // A random starting frame lets the separate back tentacles sway out of step with one another.
    if (HasFrames(&t->anim)) AnimSetFrame(&t->anim, u16(GetRandom() % t->anim.frameCount + 1));
    BacktakoPlace(t);
}

u8 BacktakoUpdate(NethraBacktakoWork* t) {
    if (BosNethraIsDefeated()) return 1;
    BacktakoPlace(t);
    if (HasFrames(&t->anim)) AnimUpdate(&t->anim);
    return 1;
}

void BacktakoDraw(NethraBacktakoWork* t) {
    if (BosNethraIsGimmickActive() || !HasFrames(&t->anim) || !t->tiles.get()) return;
    // Both places draw the same picture, so the pair in one task moves in step.
    const u16* gfx = AnimGetGfx(&t->anim);
    s16 sx, sy;
    WorldToScreen(&sx, &sy, t->x, t->y, t->z);
    DrawSprite(sx, sy, gfx, t->tiles, t->palette, nullptr, 0xC00, 0xFE00);
    WorldToScreen(&sx, &sy, t->x2, t->y2, t->z2);
    DrawSprite(sx, sy, gfx, t->tiles, t->palette, nullptr, 0xC01, 0xFE00);
}

void BacktakoDestroy(NethraBacktakoWork* t) { ReleaseObjGfx(&t->tiles, &t->palette); }

// --- bubbles -----------------------------------------------------------------------------

constexpr u8 kThree[3] = {96, 32, 64};
// Angles are in 256ths of a turn for a boss facing right: 0 is straight up, 64 straight ahead and
// 128 straight down. These six fan out in steps of 20.
constexpr u8 kSix[6] = {14, 34, 54, 74, 94, 114};
// The steps are 16 here, and 240 is the same as -16, so the fan begins slightly behind her.
constexpr u8 kTen[10] = {240, 0, 16, 32, 48, 64, 80, 96, 112, 128};

// Launches one bubble per angle and returns how many started. The handles are packed at the front
// of the array, so the returned count covers exactly the filled entries.
u16 Spawn(NethraBubbleWork* v, const u8* angles, u16 n) {
    u16 spawned = 0;
    const bool left = BosNethraIsFacingLeft();
    for (u16 i = 0; i < n; i++) {
        // Mirrors the fan when she faces left: 96 becomes 160, and 0 gives 256, which wraps back
        // to 0.
        u8 a = left ? u8(256 - angles[i]) : angles[i];
        Task* t = TaskCreate(&v->tasks, &sTaskDescBosNethraBubbleSingle, Arg(a));
        if (!t) continue;  // a full pool: one bubble fewer
        v->bubbles[spawned++] = t;
    }
    return spawned;
}

// The order matters: the global pointer, animation and tiles must be ready before any bubble is
// spawned, because BubbleInit changes the animation through the pointer and copies tiles3. The
// pool must also exist before Spawn creates tasks in it.
void VolleyInit(NethraBubbleWork* v) {
    BtlWork* b = gBtlWork;
    sNethraBubbleWork = v;
    for (auto& t : v->bubbles) t = nullptr;
    v->bubbleCount = 0;
    AnimInit(&v->anim, nullptr, nullptr);
    const u32 anims = AssetAddr(ASSET_BOS_NETHRA_BUBBLE_ANIMS), gfx = AssetAddr(ASSET_BOS_NETHRA_BUBBLE_FRAMES);
    const AnimTableEntry* a = static_cast<const AnimTableEntry*>(Rom(anims));
    const AnimGfxEntry* g = static_cast<const AnimGfxEntry*>(Rom(gfx));
    if (AnimTablesValid(a, kBubbleAnimCount, g, kBubbleFrameCount)) {
        AnimInit(&v->anim, a, g);
        AnimStart(&v->anim, 0, ANIM_FLAG_LOOP);
        b->tiles3 = AllocObjTiles(MaxTileBytes(gfx, kBubbleFrameCount), Rom(AssetAddr(ASSET_BOS_NETHRA_BUBBLE_TILES)));
    } else {
        PortLog("battle: sea-witch bubble animation tables refused");
    }
    TaskPoolInit(&v->tasks, BOS_NETHRA_BUBBLES_MAX);
    // The lower her health phase, the larger the volley: three, six, then ten bubbles.
    switch (BosNethraGetHpPhase()) {
        case BOS_NETHRA_HP_PHASE_HIGH: v->bubbleCount = BosNethraSpawnThreeBubbles(v); break;
        case BOS_NETHRA_HP_PHASE_MID: v->bubbleCount = BosNethraSpawnSixBubbles(v); break;
        default: v->bubbleCount = BosNethraSpawnTenBubbles(v); break;
    }
    m4aSongNumStart(640);
}

// Moves the bubbles, then steps their shared animation once for the whole volley. It returns 0,
// ending the task, when no recorded bubble is active.
u8 VolleyUpdate(NethraBubbleWork* v) {
    TaskPoolUpdate(&v->tasks);
    if (HasFrames(&v->anim)) AnimUpdate(&v->anim);
    if (v->bubbleCount == 0) return 0;
    for (u16 i = 0; i < v->bubbleCount; i++)
        if (IsTaskActive(v->bubbles[i])) return 1;
    return 0;
}

void VolleyDestroy(NethraBubbleWork* v) {
    // Bubbles go first, since each one still points at the shared tiles released next.
    TaskPoolDestroy(&v->tasks);
    ReleaseObjTiles(gBtlWork->tiles3);
    gBtlWork->tiles3 = nullptr;
    // A later volley may already have set the pointer, and this one must not clear it.
    if (sNethraBubbleWork == v) sNethraBubbleWork = nullptr;
}

// Moves by speed along the angle, with sine for x and cosine for height. Cosine is read as sine a
// quarter turn on, up to index 319, so the table has to reach past one full turn of 256.
void BubbleMove(NethraBubbleSingleWork* s) {
    u8 a = u8(s->angle);
    s->obj.x += (s->speed * gSineTable[a]) >> 8;
    s->obj.z -= (s->speed * gSineTable[a + 64]) >> 8;
}

void BubbleTurnHoming(NethraBubbleSingleWork* s) {
    s->state = BOS_NETHRA_BUBBLE_SINGLE_STATE_HOMING;
    // Homing lasts at most 180 updates before the bubble pops.
    s->timer = 180;
}

void BubbleInit(NethraBubbleSingleWork* s, u8 angle) {
    const BtlWork* b = gBtlWork;
    // BubbleUpdate takes 12 off per update down to 0x166. From 0x333 that floor is reached on the
    // 39th update, within the 60 updates of the launch.
    s->speed = 0x333;
    InitEnemyBtlObj(&s->obj, &kBubbleKind, b->bossX, b->bossY + 0x1000, b->bossZ);
    SetBtlObjUnhittable(&s->obj, 1);
    // Borrowed from the volley, which owns and releases them. BubbleDestroy therefore frees only
    // the palettes.
    s->tiles = b->tiles3;
    s->palette = LoadObjPalette(Rom(AssetAddr(ASSET_BOS_NETHRA_TAKO_PALETTE)), 32);
    s->palette2 = LoadObjPalette(Rom(AssetAddr(ASSET_HIT_FLASH_PALETTE)), 32);
    BosNethraBubbleAnimChange(0, ANIM_FLAG_LOOP);
    s->state = BOS_NETHRA_BUBBLE_SINGLE_STATE_LAUNCH;
    s->timer = 60;
    s->angle = s->targetAngle = angle;
}

// Returns 0 when the bubble ends.
u8 BubbleUpdate(NethraBubbleSingleWork* s) {
    BtlObj* o = &s->obj;
    s->speed -= 12;
    if (s->speed < 0x166) s->speed = 0x166;
    if (s->state == BOS_NETHRA_BUBBLE_SINGLE_STATE_LAUNCH) {
        BubbleMove(s);
        if (s->timer) s->timer--;
        // z 0 is the ground. A bubble sent downwards stops there and starts homing early, without
        // waiting for its launch timer.
        if (o->z >= 0) {
            o->z = 0;
            BubbleTurnHoming(s);
        } else if (s->timer == 0) {
            BubbleTurnHoming(s);
        }
    }
    // A bubble that has just left LAUNCH also enters this block in the same update.
    if (s->state == BOS_NETHRA_BUBBLE_SINGLE_STATE_HOMING && s->timer > 0) {
        const BtlObj* p = Player();
        if (p) {
            s->targetAngle = GetAngle(o->x, o->z, p->x, p->z);
            ApproachAngle(&s->angle, s->targetAngle, 4);
            // Keeps the angle within one turn after the approach.
            s->angle &= 0xFF;
        }
        BubbleMove(s);
        // Depth is followed only from timer 169 on, so the first 11 homing updates change x and
        // height alone.
        if (p && s->timer <= 169) ApproachValue(&o->y, p->y, 30);
        // As unsigned, a negative x becomes huge, so the one comparison catches both sides of the
        // arena.
        if (u32(o->x) > u32(kArenaLimit) || o->y > kArenaLimit) return 0;
        if (--s->timer == 0) {
            // The animation belongs to the whole volley, so when one bubble times out the others
            // also see id 1, stop hitting and end with it.
            BosNethraBubbleAnimChange(1, 0);
            SetBtlObjUnhittable(o, 1);
        }
    }
    // Id 0 is the whole bubble, which can hit and bursts on a hit. Any other id is the pop, which
    // does no harm and ends the task when its animation is over.
    if (BosNethraBubbleAnimGetId() == 0) {
        if (ApplyAttackBox(kBubbleAttack, o->x, o->y, o->z, 1, 1, 1)) {
            m4aSongNumStart(641);
            return 0;
        }
    } else if (BosNethraBubbleAnimIsFinished()) {
        return 0;
    }
    ColliderSetPosition(&o->collider, o->x, o->y, o->z);
    return 1;
}

void BubbleDraw(NethraBubbleSingleWork* s) {
    const u16* gfx = BosNethraBubbleAnimGetGfx();
    if (!gfx || !s->tiles.get()) return;
    ObjPalette* pal = StepHitFlash(&s->obj) ? s->palette2.get() : s->palette.get();
    s16 sx, sy;
    WorldToScreen(&sx, &sy, s->obj.x, s->obj.y, s->obj.z);
    // The last argument falls by 4 for each whole unit of y, so it orders bubbles by depth.
    DrawSprite(sx, sy, gfx, s->tiles, pal, nullptr, GetBattleSpritePriorityFlags(s->obj.y),
               u16(0xEFFC - ((s->obj.y >> 6) & 0xFFFC)));
}

void BubbleDestroy(NethraBubbleSingleWork* s) {
    ReleaseEnemyBtlObj(&s->obj);
    ReleaseObjPalette(s->palette);
    ReleaseObjPalette(s->palette2);
    s->palette = s->palette2 = nullptr;
}

// --- thunder -------------------------------------------------------------------------------

void ThunderInit(NethraThunderWork* t) {
    // The place is fixed here, so the strike lands where the player stood at the start, even after
    // a move. With no player it uses the boss's x and y.
    const BtlObj* p = Player();
    t->x = p ? p->x : gBtlWork->bossX;
    t->y = p ? p->y : gBtlWork->bossY;
    t->z = (p ? p->z : 0) - 0x6000;
    BgFxStartNethraThunder(t->x, t->y, t->z);
    t->strikeStarted = 0;
}

// Runs two effects one after the other: it waits for the opening one to end, starts the damaging
// strike once, waits again, then returns 0 to end the task.
u8 ThunderUpdate(NethraThunderWork* t) {
    if (BgFxIsActive()) return 1;
    if (t->strikeStarted) return 0;
    BgFxStartThunderStrike(t->x, t->y, 0, kThunderAttack);
    t->strikeStarted = 1;
    return 1;
}

}  // namespace

NethraBubbleWork* BosNethraBubbleWork() { return sNethraBubbleWork; }

void BosNethraTakoGetPosition(s32* x, s32* y, s32* z, const NethraTakoWork* tako) {
    const BtlWork* b = gBtlWork;
    *x = b->bossX + tako->offsetX + SideOffset(tako->isLeft, 0x2200, 0x3600);
    *y = b->bossY;
    *z = b->bossZ + tako->offsetZ + 0x5000;
}

// Places a back tentacle further out than the front ones: 0x4A00 on the side she faces and 0x5E00
// on the other. With mirrored set it gives the opposite side of the same pair.
void BosNethraBacktakoGetPosition(s32* x, s32* y, s32* z, const NethraBacktakoWork* backtako, bool mirrored) {
    const BtlWork* b = gBtlWork;
    bool left = mirrored ? !backtako->isLeft : backtako->isLeft;
    *x = b->bossX + backtako->offsetX + SideOffset(left, 0x4A00, 0x5E00);
    *y = b->bossY + 0x800;
    *z = b->bossZ + backtako->offsetZ + 0x5000;
}

u16 BosNethraGetTakoPlatformRadius(u8 isLeft) {
    // The side is coded as 4 for left and 0 for right, so a left tentacle gets the wide radius
    // only if its isLeft is exactly 4. Facing left with isLeft 4 gives 12, and with isLeft 0 gives
    // 6.
    u8 facing = BosNethraIsFacingLeft() ? 4 : 0;
    return facing == isLeft ? 12 : 6;
}

u16 BosNethraSpawnThreeBubbles(NethraBubbleWork* volley) { return Spawn(volley, kThree, 3); }
u16 BosNethraSpawnSixBubbles(NethraBubbleWork* volley) { return Spawn(volley, kSix, 6); }
u16 BosNethraSpawnTenBubbles(NethraBubbleWork* volley) { return Spawn(volley, kTen, 10); }

const u8* BosNethraBubbleAngles(u16 count) {
    return count == 3 ? kThree : count == 6 ? kSix : count == 10 ? kTen : nullptr;
}

void BosNethraBubblePop(NethraBubbleSingleWork* bubble) {
    // Timer 0 and the POP state keep BubbleUpdate out of both movement blocks. The bubble then
    // stays in place until the pop animation finishes.
    bubble->timer = 0;
    BosNethraBubbleAnimChange(1, 0);
    SetBtlObjUnhittable(&bubble->obj, 1);
    bubble->state = BOS_NETHRA_BUBBLE_SINGLE_STATE_POP;
}

void BosNethraPopBubbles(NethraBubbleWork* volley) {
    for (u16 i = 0; i < volley->bubbleCount; i++) {
        Task* t = volley->bubbles[i];
        if (!IsTaskActive(t)) continue;
        // Popping the first live bubble changes the shared animation, so the loop stops at the
        // next one. The rest end through BubbleUpdate when that animation finishes.
        if (BosNethraBubbleAnimGetId() != 0) return;
        BosNethraBubblePop(static_cast<NethraBubbleSingleWork*>(t->work.get()));
    }
}

void BosNethraBubbleAnimChange(u16 id, u16 flags) {
    NethraBubbleWork* v = sNethraBubbleWork;
    if (v && v->anim.anims.get() && id < kBubbleAnimCount) AnimChange(&v->anim, id, flags);
}
u16 BosNethraBubbleAnimGetId() {
    const NethraBubbleWork* v = sNethraBubbleWork;
    // Without frames the answer is 0, the whole bubble, so bubbles still fly and hit although
    // BubbleDraw shows nothing.
    return v && HasFrames(&v->anim) ? AnimGetId(&v->anim) : 0;
}
u8 BosNethraBubbleAnimIsFinished() {
    const NethraBubbleWork* v = sNethraBubbleWork;
    // Without frames it counts as finished, so no bubble waits for a pop that can't play.
    return v && HasFrames(&v->anim) ? AnimIsFinished(&v->anim) : 1;
}
const u16* BosNethraBubbleAnimGetGfx() {
    const NethraBubbleWork* v = sNethraBubbleWork;
    return v && HasFrames(&v->anim) ? AnimGetGfx(&v->anim) : nullptr;
}

// The argument is the side number itself, not a pointer to data.
static void TakoInit0(void* w, const void* arg) {
    TakoInit(static_cast<NethraTakoWork*>(w), u8(reinterpret_cast<uintptr_t>(arg)));
}
static u8 TakoUpdate1(void* w, Task*) { return TakoUpdate(static_cast<NethraTakoWork*>(w)); }
static void TakoDraw2(void* w) { TakoDraw(static_cast<NethraTakoWork*>(w)); }
static void TakoDestroy3(void* w) { TakoDestroy(static_cast<NethraTakoWork*>(w)); }
// The extern is needed because a const at namespace scope is otherwise private to its source file.
extern const TaskDesc sTaskDescBosNethraTako = {"task_bos_nethra_tako", TakoInit0, TakoUpdate1, TakoDraw2, TakoDestroy3,
                                                sizeof(NethraTakoWork)};

static void BacktakoInit0(void* w, const void* arg) {
    BacktakoInit(static_cast<NethraBacktakoWork*>(w), u8(reinterpret_cast<uintptr_t>(arg)));
}
static u8 BacktakoUpdate1(void* w, Task*) { return BacktakoUpdate(static_cast<NethraBacktakoWork*>(w)); }
static void BacktakoDraw2(void* w) { BacktakoDraw(static_cast<NethraBacktakoWork*>(w)); }
static void BacktakoDestroy3(void* w) { BacktakoDestroy(static_cast<NethraBacktakoWork*>(w)); }
extern const TaskDesc sTaskDescBosNethraBacktako = {
    "task_bos_nethra_backtako", BacktakoInit0, BacktakoUpdate1, BacktakoDraw2, BacktakoDestroy3,
    sizeof(NethraBacktakoWork)};

static void VolleyInit0(void* w, const void*) { VolleyInit(static_cast<NethraBubbleWork*>(w)); }
static u8 VolleyUpdate1(void* w, Task*) { return VolleyUpdate(static_cast<NethraBubbleWork*>(w)); }
// The bubbles live in the volley's own pool, so drawing the volley means drawing that pool.
static void VolleyDraw2(void* w) { TaskPoolDraw(&static_cast<NethraBubbleWork*>(w)->tasks); }
static void VolleyDestroy3(void* w) { VolleyDestroy(static_cast<NethraBubbleWork*>(w)); }
extern const TaskDesc gTaskDescBosNethraBubble = {
    "task_bos_nethra_bubble", VolleyInit0, VolleyUpdate1, VolleyDraw2, VolleyDestroy3, sizeof(NethraBubbleWork)};

static void BubbleInit0(void* w, const void* arg) {
    BubbleInit(static_cast<NethraBubbleSingleWork*>(w), u8(reinterpret_cast<uintptr_t>(arg)));
}
static u8 BubbleUpdate1(void* w, Task*) { return BubbleUpdate(static_cast<NethraBubbleSingleWork*>(w)); }
static void BubbleDraw2(void* w) { BubbleDraw(static_cast<NethraBubbleSingleWork*>(w)); }
static void BubbleDestroy3(void* w) { BubbleDestroy(static_cast<NethraBubbleSingleWork*>(w)); }
extern const TaskDesc sTaskDescBosNethraBubbleSingle = {
    "task_bos_nethra_bubble_single", BubbleInit0, BubbleUpdate1, BubbleDraw2, BubbleDestroy3,
    sizeof(NethraBubbleSingleWork)};

static void ThunderInit0(void* w, const void*) { ThunderInit(static_cast<NethraThunderWork*>(w)); }
static u8 ThunderUpdate1(void* w, Task*) { return ThunderUpdate(static_cast<NethraThunderWork*>(w)); }
// Needs no draw or destroy step: the BgFx calls do the drawing, and the work holds only a position
// and a flag.
extern const TaskDesc gTaskDescBosNethraThunder = {
    "task_bos_nethra_thunder", ThunderInit0, ThunderUpdate1, nullptr, nullptr, sizeof(NethraThunderWork)};
