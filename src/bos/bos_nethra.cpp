// The sea-witch boss of battle 151: the boss task, the body animation that
// runs her attacks, the sea background with its water-line window and the
// border sprites.
#include "bos/bos_nethra.h"

#include <cstdint>

#include "asset_addresses.h"
#include "bg.h"
#include "bos/bos.h"
#include "bos/bos_map.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_phase.h"
#include "btl/btl_prize.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl/prize_card.h"
#include "engine_data.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "fade.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"

u8 gBosNethraActive;
// The height her bob is added to. UpdateGimmick rewrites it on each update, and BosNethraUpdateBob
// carries it into obj.z.
s32 gBosNethraBaseZ = -0x5000;

namespace {

constexpr EmyKind kKind = {BOS_NETHRA_KIND, 0, 32, 24, 0, 0, 0};
constexpr s32 kBaseZ = -0x5000;
constexpr s32 kStartX = 0x10000, kBodyY = 0x19800;
// The turning points lie outside the 0 to 512 px arena, at -152 px and 640 px, so a move can carry
// her past either edge before she comes back.
constexpr s32 kMoveMinX = -0x9800, kMoveMaxX = 0x28000;
// StepMove compares x with these by equality. That works because her start, the turning points and
// these two are multiples of the 0x100 step.
constexpr s32 kRestLeftX = 0x19800, kRestRightX = 0x6800;
constexpr s32 kFarDx = 0x6801;
constexpr s32 kSinkDepth = 0x3800;
constexpr u16 kGimmickFrames = 300;
constexpr s32 kViewYMaxLow = 0x1E000, kViewYMaxHigh = 0x22000;
constexpr u16 kWindupSound = 273;
constexpr s32 kBeamAttack = 243;
constexpr u32 kTileOffset = 0xC00;

const char* const kStateNames[] = {"IDLE", "ATTACK", "CANCEL", "HURT", "DEFEATED", "MOVE"};
const char* const kAttackNames[] = {"NONE", "BUBBLE", "CHARGE", "THUNDER", "BUSY"};

NethraWork* sNethraWork = nullptr;
NethraMapanimeWork* sNethraMapanimeWork = nullptr;

const void* Rom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }

void Trace(const char* what, const char* name) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_nethra %s %s", unsigned(gFrameCounter), what, name);
}

void TraceHp(NethraWork* w) {
    // Remembering the last reported value gives one log line per change instead of one per frame.
    if (w->obj.hp == w->tracedHp) return;
    w->tracedHp = w->obj.hp;
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_nethra hp %d", unsigned(gFrameCounter), int(w->obj.hp));
}

void SetState(NethraWork* w, u32 state) {
    // The state value indexes kStateNames, so the names must keep the order of the state values. A
    // value past the table is stored but not traced.
    if (w->state != state && state < sizeof kStateNames / sizeof kStateNames[0]) Trace("state", kStateNames[state]);
    w->state = state;
}

const BtlObj* Player() { return gBtlWork ? gBtlWork->actor.get() : nullptr; }

// --- constant records ------------------------------------------------------------

const BosMapanimeFrame kIdleSteps[] = {{60, 0}, {4, 1}, {6, 2}, {20, 0}, {4, 1}, {6, 2}};
const BosMapanimeFrame kWindupSteps[] = {{5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 2}, {5, 1},
                                         {5, 2}, {5, 3}, {5, 2}, {5, 1}, {5, 2}, {5, 3}};
const BosMapanimeFrame kBubbleSteps[] = {{10, 0}, {10, 1}, {10, 2}, {10, 3}, {10, 4}};
// Step 2 is the beam: it stays for 121 updates, and BosNethraIsCharging and MapanimeUpdate both
// test for index 2. Moving it in the list means changing both tests.
const BosMapanimeFrame kChargeSteps[] = {{10, 0}, {10, 1}, {120, 2}, {10, 3}, {10, 4}};
// Duration 0 makes this step reach its end on its first update, so recover passes to idle right
// after its one upload.
const BosMapanimeFrame kRecoverSteps[] = {{0, 0}};

template <size_t N>
BosMapanimeDef BodyAnim(const BosMapanimeFrame (&steps)[N], u32 tiles, u16 copy, u16 frame) {
    BosMapanimeDef d{};
    d.frames = steps;
    d.frameCount = u16(N);
    d.tiles = GbaPtr<const u8>::FromAddress(tiles);
    d.destOffset = u16(kTileOffset);
    d.copySize = copy;
    d.frameSize = frame;
    d.bg = 0;
    return d;
}

struct BodyAnims {
    BosMapanimeDef idle, windup, bubble, charge, recover;
};
// Built on first use (no global constructor); the running state keeps 32-bit pointers to these.
const BodyAnims& Anims() {
    // One static copy matters beyond cost: AnimIs and MapanimeUpdate tell the animations apart by
    // the address of their definition. The recover entry reads the sea tile set at kTileOffset,
    // the same offset its copy is written to.
    static const BodyAnims a = {
        BodyAnim(kIdleSteps, AssetAddr(ASSET_BOS_NETHRA_MAPANIME_IDLE_TILES), 0x300, 0x400),
        BodyAnim(kWindupSteps, AssetAddr(ASSET_BOS_NETHRA_MAPANIME_WINDUP_TILES), 0x860, 0xC00),
        BodyAnim(kBubbleSteps, AssetAddr(ASSET_BOS_NETHRA_MAPANIME_BUBBLE_TILES), 0x860, 0xC00),
        BodyAnim(kChargeSteps, AssetAddr(ASSET_BOS_NETHRA_MAPANIME_CHARGE_TILES), 0x860, 0xC00),
        BodyAnim(kRecoverSteps, AssetAddr(ASSET_BOS_NETHRA_BG_TILES) + kTileOffset, 0x860, 0xC00),
    };
    return a;
}

// The four poses: a 4 x 3 grid of screen blocks with the pose at column 1, row 1.
enum Pose : u32 { POSE_LEFT = 0, POSE_RIGHT = 1, POSE_HURT_LEFT = 2, POSE_HURT_RIGHT = 3 };
// These lists also serve as identity: w->mapBlocks points at one of them, and comparing that
// pointer tells which pose is up.
BgMapBlock sPoseBlocks[4][12] = {};
const AssetId kPoseMaps[4] = {ASSET_BOS_NETHRA_LEFT_MAP, ASSET_BOS_NETHRA_RIGHT_MAP, ASSET_BOS_NETHRA_HURT_LEFT_MAP,
                              ASSET_BOS_NETHRA_HURT_RIGHT_MAP};
bool sPosesValid = false;

// Fills the pose lists; false (nothing shown) when a map lies outside the cartridge.
bool BuildPoses() {
    const u16* empty = static_cast<const u16*>(Rom(AssetAddr(ASSET_DEFAULT_BG_MAP)));
    if (!IsGameDataRange(empty, 2048, 2)) return false;
    for (u32 p = 0; p < 4; p++) {
        const u16* map = static_cast<const u16*>(Rom(AssetAddr(kPoseMaps[p])));
        if (!IsGameDataRange(map, 2048, 2)) return false;
        // Index 4 + 1 is row 1 of four columns plus column 1. The other eleven blocks share the
        // empty map, so nothing of her repeats around the picture.
        for (u32 i = 0; i < 12; i++) sPoseBlocks[p][i] = i == 4 + 1 ? map : empty;
    }
    return true;
}

bool IsFacingLeft(const NethraWork* w) { return w->obj.flags & BTLOBJ_FLAG_FACING_LEFT; }
// The mask is inverted at 64 bits, so clearing this flag leaves higher flag bits alone.
void SetFacingLeft(NethraWork* w, bool left) {
    if (left)
        w->obj.flags |= BTLOBJ_FLAG_FACING_LEFT;
    else
        w->obj.flags &= ~u64(BTLOBJ_FLAG_FACING_LEFT);
}

bool AnimIs(const NethraMapanimeWork* m, const BosMapanimeDef* d) { return m && m->anim.def.get() == d; }
// m->task is not cleared when the attack task ends by itself, so the pointer alone proves nothing
// and the task has to be asked.
bool AttackTaskActive(const NethraMapanimeWork* m) { return m && m->task && IsTaskActive(m->task); }

// Front tentacles standing: none busy (a missing one counts as standing aside).
bool TakosStanding(NethraWork* w) { return !BosNethraTakoIsBusy(w->tako) && !BosNethraTakoIsBusy(w->tako2); }

bool GimmickRuns(const NethraWork* w) { return w->gimmickTimer != 0; }

s32 Abs(s32 v) { return v < 0 ? -v : v; }

}  // namespace

NethraWork* BosNethraWork() { return sNethraWork; }
NethraMapanimeWork* BosNethraMapanimeWork() { return sNethraMapanimeWork; }

// --- queries ---------------------------------------------------------------------

u32 BosNethraHpPhaseOf(s32 hp, s32 maxHp) {
    // The division drops the remainder: a maximum of 1000 gives a third of 333, so HIGH is above
    // 666, MID is 334 to 666 and LOW is 333 and below.
    s32 third = maxHp / 3;
    if (hp > 2 * third) return BOS_NETHRA_HP_PHASE_HIGH;
    if (hp > third) return BOS_NETHRA_HP_PHASE_MID;
    return BOS_NETHRA_HP_PHASE_LOW;
}

u32 BosNethraGetHpPhase() {
    const NethraWork* w = sNethraWork;
    return w ? BosNethraHpPhaseOf(w->obj.hp, w->obj.maxHp) : BOS_NETHRA_HP_PHASE_HIGH;
}

u16 BosNethraGetCardInterval() {
    // Indexed by the HP phase. StepIdle draws one chance in this number per update, so 150 means a
    // card about every 150 updates on average and lower HP means more cards.
    static constexpr u16 kIntervals[3] = {150, 120, 100};
    return kIntervals[BosNethraGetHpPhase()];
}

bool BosNethraIsFacingLeft() { return sNethraWork && IsFacingLeft(sNethraWork); }
bool BosNethraIsDefeated() { return sNethraWork && sNethraWork->state == BOS_NETHRA_STATE_DEFEATED; }
bool BosNethraIsGimmickActive() { return sNethraWork && GimmickRuns(sNethraWork); }
bool BosNethraIsGimmickInProgress() {
    const NethraWork* w = sNethraWork;
    return w && w->gimmickTimer && (w->sinkSteps || w->riseSteps || w->holdSteps);
}
// True during the short delay between using the gimmick and the first sinking step. MapUpdate
// holds the camera still for that time.
bool BosNethraIsGimmickStarting() {
    const NethraWork* w = sNethraWork;
    return w && !BosNethraObjectsGone() && w->gimmickTimer && w->gimmickDelay;
}
// Searches the battle's object pool instead of relying on sNethraWork, so it answers for bodies of
// her kind whichever task owns them. Without a battle the answer is that they are gone.
bool BosNethraObjectsGone() {
    BtlWork* b = gBtlWork;
    if (!b) return true;
    for (void* p = ListPoolFirst(&b->pool); p; p = ListPoolNext(&static_cast<BtlObj*>(p)->node))
        if (static_cast<BtlObj*>(p)->kind == BOS_NETHRA_KIND) return false;
    return true;
}
// Both front tentacles must be up to guard her: one in a state past HURT is enough to open her,
// and so is a running gimmick. Update turns the answer into the unhittable flag.
bool BosNethraIsGuarded(NethraWork* w) {
    if (GimmickRuns(w)) return false;
    // A tentacle that could not be made does not guard.
    const NethraTakoWork* a = BosNethraTako(w->tako);
    const NethraTakoWork* b = BosNethraTako(w->tako2);
    return a && b && a->state <= BOS_NETHRA_TAKO_STATE_HURT && b->state <= BOS_NETHRA_TAKO_STATE_HURT;
}
// Thunder has no body animation of its own, so the attack task has to be checked as well.
// StepAttack leaves the attack state when this turns false; recover and idle do not count as
// attacking.
bool BosNethraIsAttacking() {
    const NethraMapanimeWork* m = sNethraMapanimeWork;
    return AnimIs(m, &Anims().windup) || AnimIs(m, &Anims().bubble) || AnimIs(m, &Anims().charge) ||
           AttackTaskActive(m);
}
bool BosNethraIsCharging() {
    const NethraMapanimeWork* m = sNethraMapanimeWork;
    return AnimIs(m, &Anims().charge) && BosMapanimeGetFrameIndex(&m->anim) == 2;
}

// --- tentacle rules ----------------------------------------------------------------

NethraTakoWork* BosNethraTako(Task* tako) {
    // An ended task counts as no tentacle. The other tentacle rules go through here, so they
    // accept a null or finished task.
    return tako && IsTaskActive(tako) ? static_cast<NethraTakoWork*>(tako->work.get()) : nullptr;
}
bool BosNethraTakoIsBusy(Task* tako) {
    const NethraTakoWork* t = BosNethraTako(tako);
    return t && t->state > BOS_NETHRA_TAKO_STATE_HURT;
}
bool BosNethraTakoIsStoodOn(Task* tako) {
    const NethraTakoWork* t = BosNethraTako(tako);
    return t && (t->collider.standFlags & COLLIDER_STAND_STOOD_ON);
}
void BosNethraTakoEndDown(Task* tako) {
    NethraTakoWork* t = BosNethraTako(tako);
    // A standing or hurt tentacle is left alone. One that is already submerged has its timer set
    // back to 180.
    if (!t || (t->state != BOS_NETHRA_TAKO_STATE_DOWN && t->state != BOS_NETHRA_TAKO_STATE_SUBMERGED)) return;
    t->state = BOS_NETHRA_TAKO_STATE_SUBMERGED;
    t->timer = 180;
}
// Works across two hurt reactions: the first sets the mark, and a later one that finds it set
// sends both tentacles on to SUBMERGED. The player standing on a tentacle, or a running gimmick,
// clears the mark and the count starts over.
void BosNethraUpdateTakoRecovery(NethraWork* w) {
    if (GimmickRuns(w) || BosNethraTakoIsStoodOn(w->tako) || BosNethraTakoIsStoodOn(w->tako2)) {
        w->takoRecoverPending = 0;
        return;
    }
    if (w->takoRecoverPending) {
        BosNethraTakoEndDown(w->tako);
        BosNethraTakoEndDown(w->tako2);
    }
    w->takoRecoverPending = 1;
}
void BosNethraRecoverPendingTakos(NethraWork* w) {
    // Clearing the mark below makes a second call do nothing until another hurt sets it again.
    if (!w->takoRecoverPending) return;
    BosNethraTakoEndDown(w->tako);
    BosNethraTakoEndDown(w->tako2);
    w->takoRecoverPending = 0;
}

// --- attacks -----------------------------------------------------------------------

u32 BosNethraChooseAttackPhase0(s32 dx) {
    // Both ends belong to the thunder range: 0x5000 (80 px) is thunder, 0x5001 is bubble.
    return dx >= -0x5000 && dx <= 0x5000 ? BOS_NETHRA_ATTACK_THUNDER : BOS_NETHRA_ATTACK_BUBBLE;
}
u32 BosNethraChooseAttackPhase1(s32 dx) {
    // The side does not matter here: under 56 px is thunder, under 104 px is charge, and anything
    // farther is bubble.
    dx = Abs(dx);
    if (dx < 0x3800) return BOS_NETHRA_ATTACK_THUNDER;
    if (dx < 0x6800) return BOS_NETHRA_ATTACK_CHARGE;
    return BOS_NETHRA_ATTACK_BUBBLE;
}
u32 BosNethraChooseAttackPhase2(s32 dx, s32 playerZ) {
    // Up is negative z, so this catches a player 80 px or more above the ground, whatever the
    // distance.
    if (playerZ < -0x4FFF) return BOS_NETHRA_ATTACK_THUNDER;
    dx = Abs(dx);
    if (dx < 0x3800) return GetRandom() % 100 < 50 ? BOS_NETHRA_ATTACK_THUNDER : BOS_NETHRA_ATTACK_BUBBLE;
    if (dx < 0x8000) return BOS_NETHRA_ATTACK_CHARGE;
    return BOS_NETHRA_ATTACK_BUBBLE;
}
u32 BosNethraChooseAttack(NethraWork* w) {
    const BtlObj* p = Player();
    // Without a player she aims at her own x and at ground level, so dx is 0: thunder in the two
    // upper phases, an even draw between thunder and bubble in the lowest.
    s32 px = p ? p->x : w->obj.x, pz = p ? p->z : 0;
    s32 dx = px - w->obj.x;
    switch (BosNethraHpPhaseOf(w->obj.hp, w->obj.maxHp)) {
        case BOS_NETHRA_HP_PHASE_HIGH: return BosNethraChooseAttackPhase0(dx);
        case BOS_NETHRA_HP_PHASE_MID: return BosNethraChooseAttackPhase1(dx);
        default: return BosNethraChooseAttackPhase2(dx, pz);
    }
}

// Ends the running attack first, because the pool has room for one task, then starts the new one.
// Bubble and charge only begin their windup here; MapanimeUpdate starts the strike when the windup
// ends. Thunder creates its task at once and leaves the animation and m->attack as they are.
void BosNethraStartAttack(u32 attack) {
    NethraMapanimeWork* m = sNethraMapanimeWork;
    if (!m) return;
    if (AttackTaskActive(m)) {
        Task* t = m->task;
        // Bubbles are popped through their own routine instead of having their task killed from
        // outside.
        if (t->desc.get() == &gTaskDescBosNethraBubble)
            BosNethraPopBubbles(static_cast<NethraBubbleWork*>(t->work.get()));
        else
            TaskKill(&m->tasks, t);
    }
    if (attack == BOS_NETHRA_ATTACK_THUNDER) {
        // A full pool leaves the previous task remembered.
        if (Task* t = TaskCreate(&m->tasks, &gTaskDescBosNethraThunder, nullptr)) m->task = t;
        Trace("state", "THUNDER");
        return;
    }
    // Stops a repeated request from restarting the windup. It comes after the old task is ended,
    // so asking for NONE again still stops a thunder attack.
    if (attack == m->attack) return;
    m->attack = attack;
    if (attack == BOS_NETHRA_ATTACK_BUBBLE || attack == BOS_NETHRA_ATTACK_CHARGE) {
        BosMapanimeInit(&m->anim, &Anims().windup);
        m->attackSpawned = 0;
        m4aSongNumStart(kWindupSound);
        Trace("state", "WINDUP");
    } else if (attack == BOS_NETHRA_ATTACK_NONE) {
        BosMapanimeInit(&m->anim, &Anims().recover);
        // Marks the strike as already made, so a cancelled attack cannot start its beam or bubbles
        // afterwards.
        m->attackSpawned = 1;
    }
}

// --- pose, bob and moves -------------------------------------------------------------

void BosNethraUpdateMapBlocks(NethraWork* w) {
    const BtlObj* p = Player();
    u32 pose;
    if (w->state == BOS_NETHRA_STATE_HURT || w->state == BOS_NETHRA_STATE_DEFEATED) {
        // The hurt pose goes by the side the player is on, not by her facing, so the two can
        // disagree. ScrollBody corrects the picture's position for that.
        pose = p && w->obj.x > p->x ? POSE_HURT_LEFT : POSE_HURT_RIGHT;
        // On the first hurt update the pose still differs and is changed below; from the next one
        // on this branch runs. Later calls are cheap, since StartAttack ignores a repeated NONE.
        if (w->mapBlocks.get() == sPoseBlocks[pose]) {
            BosNethraStartAttack(BOS_NETHRA_ATTACK_NONE);  // a hurt boss drops her attack
            return;
        }
    } else {
        pose = IsFacingLeft(w) ? POSE_LEFT : POSE_RIGHT;
    }
    // Sets the map again only on a change. Init leaves mapBlocks null, so the first call gets
    // through.
    if (w->mapBlocks.get() == sPoseBlocks[pose]) return;
    w->mapBlocks = sPoseBlocks[pose];
    if (sPosesValid) SetBgMapBlocks(0, sPoseBlocks[pose], 4, 3);
}

void BosNethraUpdateBob(NethraWork* w) {
    // Each half of the bob takes 32 updates, first up to -0x400 (4 px) and then back to 0, so a
    // full cycle is 64.
    if (w->bobTimer == 0) {
        w->bobTimer = 32;
        w->bobTarget = w->bobTarget == 0 ? -0x400 : 0;
    }
    ApproachValue(&w->bobZ, w->bobTarget, w->bobTimer);
    // The gimmick's sinking reaches her body through this line, so she changes height only in
    // states that bob; a hurt boss keeps the height she had.
    w->obj.z = w->bobZ + gBosNethraBaseZ;
    w->bobTimer--;
}

// Bobs first, so she keeps moving up and down even where a limit stops her. At the limit x is set
// exactly to it and the result is false.
bool BosNethraMoveForward(NethraWork* w) {
    BosNethraUpdateBob(w);
    if (IsFacingLeft(w)) {
        if (w->obj.x - 0x100 < kMoveMinX) {
            w->obj.x = kMoveMinX;
            return false;
        }
        w->obj.x -= 0x100;
    } else {
        if (w->obj.x + 0x100 > kMoveMaxX) {
            w->obj.x = kMoveMaxX;
            return false;
        }
        w->obj.x += 0x100;
    }
    return true;
}

namespace {

// --- the boss task -------------------------------------------------------------------

void Publish(const NethraWork* w) {
    BtlWork* b = gBtlWork;
    // The beam, its attack box and its effect position read these copies. Update refreshes them
    // before it runs the child tasks, so those work with this update's position.
    b->bossX = w->obj.x;
    b->bossY = w->obj.y;
    b->bossZ = w->obj.z;
}

void ScrollBody(const NethraWork* w) {
    const BtlWork* b = gBtlWork;
    // With her at the view's centre the scroll is 288 px, which is 32 px into the 256 px block at
    // column 1 where the picture lies. A hurt pose turned against her facing shifts it by 16 px
    // either way.
    s32 h = 0x12000;
    if (!IsFacingLeft(w) && w->mapBlocks.get() == sPoseBlocks[POSE_HURT_LEFT]) h = 0x13000;
    if (IsFacingLeft(w) && w->mapBlocks.get() == sPoseBlocks[POSE_HURT_RIGHT]) h = 0x11000;
    ScrollBgMapTo(0, (b->viewX - w->obj.x + h) >> 8, (b->viewY - (w->obj.y + w->obj.z) + 0x12000) >> 8);
}

void Init(NethraWork* w) {
    BtlWork* b = gBtlWork;
    // Set before the other tasks are made, because the queries they use answer as if there were no
    // boss while this is null.
    sNethraWork = w;
    gBosNethraActive = 1;
    // The sea and the border go into the battle's pools, not into w->tasks, so destroying her does
    // not take them away.
    TaskCreate(&b->taskPools[1], &sTaskDescBosNethraMap, nullptr);
    TaskCreate(&b->taskPools[0], &sTaskDescBosNethraBorder, nullptr);
    w->state = BOS_NETHRA_STATE_IDLE;
    w->timer = 0;
    w->takoRecoverPending = 0;
    w->mapBlocks = nullptr;
    w->bobZ = w->bobTarget = 0;
    w->bobTimer = 0;
    w->gimmickTimer = 0;
    w->sinkZ = 0;
    w->sinkSteps = w->riseSteps = w->holdSteps = 0;
    w->tako = w->tako2 = nullptr;
    SetBattleBounds(0, 512, 424, 480);  // also aims the used gimmick card at the sea's centre
    SetBattleActorPosition(0x10000, 0x1A800, 0);
    b->bossPriorityOffset = -256;
    // A global keeps its value between battles, so it is reset before her first bob uses it.
    gBosNethraBaseZ = kBaseZ;
    InitEnemyBtlObj(&w->obj, &kKind, kStartX, kBodyY, kBaseZ);
    w->obj.groundZ = 0;
    SetFacingLeft(w, true);
    SetBtlObjUnhittable(&w->obj, 1);
    w->tracedHp = w->obj.hp;
    // Has to run before the first BosNethraUpdateMapBlocks, which shows a pose only if this
    // succeeded. If it failed the battle goes on without her picture.
    sPosesValid = BuildPoses();
    if (!sPosesValid) PortLog("battle: sea-witch pose maps refused");
    BosNethraUpdateMapBlocks(w);
    RedrawBgMapAt(0, (b->viewX - w->obj.x + 0x12000) >> 8, (b->viewY - (w->obj.y + w->obj.z) + 0x12000) >> 8);
    SetBtlPaletteFadeExcluded(0, 1);
    SetBtlPaletteFadeExcluded(1, 1);
    // The position is published before the tentacles and the body animation are created.
    Publish(w);
    TaskPoolInit(&w->tasks, 5);
    // The argument is a plain number, 1 or 0, carried in the pointer to tell the two tentacles
    // apart; it must not be dereferenced.
    w->tako = TaskCreate(&w->tasks, &sTaskDescBosNethraTako, reinterpret_cast<const void*>(uintptr_t(1)));
    w->tako2 = TaskCreate(&w->tasks, &sTaskDescBosNethraTako, reinterpret_cast<const void*>(uintptr_t(0)));
    TaskCreate(&w->tasks, &sTaskDescBosNethraMapanime, nullptr);
    TaskCreate(&w->tasks, &sTaskDescBosNethraBacktako, reinterpret_cast<const void*>(uintptr_t(1)));
    w->gimmickDelay = 0;
    Trace("state", "IDLE");
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_nethra hp %d", unsigned(gFrameCounter), int(w->obj.hp));
}

// Turns hits and card events into states. DEFEATED is final: each case checks for it, so a late
// hit or card cannot pull her out of the death sequence.
void UpdateReaction(NethraWork* w) {
    switch (UpdateBtlObjReaction(&w->obj)) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_GRAVITY:
            if (w->state == BOS_NETHRA_STATE_DEFEATED) break;
            BosNethraUpdateTakoRecovery(w);
            SetState(w, BOS_NETHRA_STATE_HURT);
            // The timer is shared: HURT counts updates with it, ATTACK uses it as a started flag
            // and DEFEATED as its stage. Entering one of them with an old value would skip its
            // beginning.
            w->timer = 0;
            break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED:
            if (w->state == BOS_NETHRA_STATE_DEFEATED) break;
            SetState(w, BOS_NETHRA_STATE_DEFEATED);
            w->timer = 0;
            break;
        case BTL_REACTION_CARD_BROKEN:
            if (w->state != BOS_NETHRA_STATE_DEFEATED) SetState(w, BOS_NETHRA_STATE_CANCEL);
            break;
        // This is where a card asked for with RequestEnemyCardUse becomes an attack; the request
        // itself does not change her state.
        case BTL_REACTION_CARD_ACTION:
            if (w->state == BOS_NETHRA_STATE_DEFEATED) break;
            SetState(w, BOS_NETHRA_STATE_ATTACK);
            w->timer = 0;
            break;
        default: break;
    }
    TraceHp(w);
}

void UpdateGimmick(NethraWork* w) {
    BtlWork* b = gBtlWork;
    bool consumed = ConsumeGimmickFlag(0);
    if (consumed) {
        // Using the gimmick again while it runs refills the 300 count but does not restart the
        // sinking or move the remembered camera.
        if (w->gimmickTimer == 0) {
            w->gimmickCameraX = b->viewX;
            w->gimmickViewY = w->gimmickCameraY = b->viewY;
            w->sinkZ = 0;
            w->sinkSteps = 40;
            w->riseSteps = 40;
            w->holdSteps = 20;
            w->gimmickDelay = 9;
            Trace("gimmick", "SINK");
        }
        w->gimmickTimer = kGimmickFrames;
        // Runs before the state switch in Update, so the cancel is carried out in the same update.
        if (w->state == BOS_NETHRA_STATE_ATTACK) SetState(w, BOS_NETHRA_STATE_CANCEL);
    }
    if (w->gimmickTimer == 0) {
        gBosNethraBaseZ = kBaseZ;
        return;
    }
    // One undisturbed use takes 9 updates of delay, 40 of sinking, 299 of waiting, 40 of rising
    // and one to end, 389 in total.
    if (w->gimmickDelay > 0) {
        w->gimmickDelay--;
    } else if (w->sinkSteps > 0) {
        ApproachValue(&w->sinkZ, kSinkDepth, w->sinkSteps);
        ApproachValue(&w->gimmickCameraY, w->gimmickViewY + kSinkDepth, w->sinkSteps >> 1);
        b->x2 = w->gimmickCameraX;
        b->y2 = w->gimmickCameraY;
        w->sinkSteps--;
    } else {
        // The count still being full marks the first update after the sinking, so the shake starts
        // as she reaches the bottom.
        if (w->gimmickTimer == kGimmickFrames) BtlMapStartShake();
        w->gimmickTimer--;
        // Holds the camera target for the first 19 counts, 299 down to 281, and then lets it go.
        if (w->gimmickTimer >= 281) {
            b->x2 = w->gimmickCameraX;
            b->y2 = w->gimmickCameraY;
        }
        if (w->gimmickTimer == 0) {
            if (w->state == BOS_NETHRA_STATE_DEFEATED) {
                w->gimmickTimer = 1;  // she stays sunk
            } else if (w->riseSteps > 0) {
                // Rising: the timer holds at 1 until the step after the last.
                if (w->riseSteps == 40) Trace("gimmick", "RISE");
                w->gimmickTimer = 1;
                ApproachValue(&w->sinkZ, 0, w->riseSteps);
                w->riseSteps--;
            } else {
                Trace("gimmick", "END");
            }
        }
    }
    // Fully sunk this is 0x3800 - 0x5000 = -0x1800, 56 px lower than normal.
    gBosNethraBaseZ = w->sinkZ + kBaseZ;
}

void StepIdle(NethraWork* w) {
    const BtlObj* p = Player();
    // Facing is refreshed on each idle update, so a move that starts from here heads toward the
    // player's side.
    if (p) SetFacingLeft(w, p->x < w->obj.x);
    if (!GimmickRuns(w)) {
        if (TakosStanding(w) && GetRandom() % BosNethraGetCardInterval() == 0) RequestEnemyCardUse(&w->obj);
        // The unsigned cast makes a negative x huge, so one test catches both sides of the arena:
        // below 0 and above 0x20000 (512 px).
        if (u32(w->obj.x) > 0x20000) {
            SetState(w, BOS_NETHRA_STATE_MOVE);
        } else if (BosNethraGetHpPhase() == BOS_NETHRA_HP_PHASE_LOW && p && Abs(w->obj.x - p->x) >= kFarDx) {
            SetState(w, BOS_NETHRA_STATE_MOVE);
        }
    }
    BosNethraUpdateBob(w);
}

void StepAttack(NethraWork* w) {
    if (w->timer == 0) {
        u32 attack = BosNethraChooseAttack(w);
        // Thunder is left out because BosNethraStartAttack traces it itself.
        if (attack != BOS_NETHRA_ATTACK_THUNDER) Trace("state", kAttackNames[attack]);
        BosNethraStartAttack(attack);
        w->timer = 1;
        // The check for the end of the attack waits until the next update, when the chosen attack
        // has been started.
        return;
    }
    // Only the beam step of a charge carries her forward, 1 px per update.
    if (BosNethraIsCharging()) BosNethraMoveForward(w);
    if (!BosNethraIsAttacking()) {
        ClearBtlObjActionFlags(&w->obj);
        SetState(w, BOS_NETHRA_STATE_IDLE);
    }
}

void StepMove(NethraWork* w) {
    BosNethraUpdateBob(w);
    if (GimmickRuns(w)) return;
    BtlObj* o = &w->obj;
    // She goes out past an edge, turns and stops after coming back in. From x 0x10000 facing left
    // that is 408 updates to -0x9800, then 256 to the right until 0x6800.
    if (IsFacingLeft(w)) {
        o->x -= 0x100;
        if (o->x <= kMoveMinX) o->x = kMoveMinX, SetFacingLeft(w, false);
    } else {
        o->x += 0x100;
        if (o->x >= kMoveMaxX) o->x = kMoveMaxX, SetFacingLeft(w, true);
    }
    const BtlObj* p = Player();
    // In the lowest phase she may break off early: strictly between the two rest points and less
    // than 0x6800 from the player, she asks for a card and stops. The test waits for standing
    // tentacles, as StepIdle does.
    if (BosNethraGetHpPhase() == BOS_NETHRA_HP_PHASE_LOW && p && o->x >= 0x6801 && o->x <= 0x197FF &&
        Abs(o->x - p->x) <= 0x67FF && TakosStanding(w)) {
        RequestEnemyCardUse(o);
        SetState(w, BOS_NETHRA_STATE_IDLE);
        return;
    }
    if ((IsFacingLeft(w) && o->x == kRestLeftX) || (!IsFacingLeft(w) && o->x == kRestRightX))
        SetState(w, BOS_NETHRA_STATE_IDLE);
}

// Returns 0 when she has gone.
u8 StepDefeated(NethraWork* w) {
    BtlWork* b = gBtlWork;
    BtlObj* o = &w->obj;
    // The timer is the stage here. Stages 0 to 3 start the defeat, wait one update, start burst
    // and fade, and wait for the fade; 4 to 124 count 120 updates up to the flash, and then the
    // effect has to finish.
    switch (w->timer) {
        case 0:
            BeginBossDefeat(o);
            // Update stops choosing poses once she is defeated, so this one call has to put up the
            // hurt pose; the player changing sides later does not turn it.
            BosNethraUpdateMapBlocks(w);
            w->timer = 1;
            Trace("state", "BEGIN_DEFEAT");
            break;
        case 1: w->timer = 2; break;
        case 2:
            BgFxStartBossDeath(IsFacingLeft(w) ? o->x + 0x1400 : o->x - 0x1C00, o->y + o->z + 0x1C00);
            FadeToAmount(0, b->fadeAmount, 8);
            w->timer = 3;
            Trace("state", "DEATH_BURST");
            break;
        case 3:
            if (!FadeIsActive()) w->timer = 4;
            break;
        default:
            if (w->timer < 124) {
                if (++w->timer == 124) {
                    BgFxStartBossDeathFlash();
                    Trace("state", "FLASH");
                }
                break;
            }
            if (BgFxIsActive()) break;
            {
                // She can be defeated outside the arena, so the card is held between 32 px and 480
                // px: from x -0x9800 it appears at 0x2000.
                s32 x = o->x < 0x2000 ? 0x2000 : o->x > 0x1E000 ? 0x1E000 : o->x;
                const s32 at[3] = {x, 0x1A800, o->z};
                CreateBossPrizeCardTask(&b->taskPools[0], at);
            }
            EndBossDefeat();
            DropBossPrizes(o);
            DisableBg(0);
            // Tells the sea background to switch its water-line window off on its next update.
            gBosNethraActive = 0;
            Trace("state", "GONE");
            return 0;
    }
    return 1;
}

u8 Update(NethraWork* w) {
    // Reactions and the gimmick come first because both can change the state that the switch below
    // runs, and the gimmick also sets the base height that the bob reads.
    UpdateReaction(w);
    UpdateGimmick(w);
    if (GimmickRuns(w))
        SetBtlObjUnhittable(&w->obj, 0);
    else
        SetBtlObjUnhittable(&w->obj, BosNethraIsGuarded(w) ? 1 : 0);
    switch (w->state) {
        case BOS_NETHRA_STATE_IDLE: StepIdle(w); break;
        case BOS_NETHRA_STATE_ATTACK: StepAttack(w); break;
        case BOS_NETHRA_STATE_CANCEL:
            // Lasts one update: the card action is closed, she goes idle and the body animation is
            // sent to recover.
            ClearBtlObjActionFlags(&w->obj);
            SetState(w, BOS_NETHRA_STATE_IDLE);
            BosNethraStartAttack(BOS_NETHRA_ATTACK_NONE);
            break;
        case BOS_NETHRA_STATE_HURT:
            // Entered with the timer at 0, so she stays hurt for 21 updates. In the middle phase a
            // hit then makes her move, unless the gimmick is running.
            if (++w->timer > 20) {
                ClearBtlObjActionFlags(&w->obj);
                bool move = BosNethraGetHpPhase() == BOS_NETHRA_HP_PHASE_MID && !GimmickRuns(w);
                SetState(w, move ? BOS_NETHRA_STATE_MOVE : BOS_NETHRA_STATE_IDLE);
                w->timer = 0;
            }
            break;
        case BOS_NETHRA_STATE_MOVE: StepMove(w); break;
        case BOS_NETHRA_STATE_DEFEATED:
            if (!StepDefeated(w)) return 0;
            break;
        default: break;
    }
    if (w->state != BOS_NETHRA_STATE_DEFEATED) BosNethraUpdateMapBlocks(w);
    BtlObj* o = &w->obj;
    // While she is open the collider moves 16 px along y and 16 px up. Screen height follows y +
    // z, so it stays at the same place on the screen and only its depth changes.
    if (GimmickRuns(w) || TakosStanding(w) == false)
        ColliderSetPosition(&o->collider, o->x, o->y + 0x1000, o->z - 0x1000);
    else
        ColliderSetPosition(&o->collider, o->x, o->y, o->z);
    Publish(w);
    // The child tasks run last, after the new state, pose and published position are in place.
    TaskPoolUpdate(&w->tasks);
    return 1;
}

void Draw(NethraWork* w) {
    ScrollBody(w);
    TaskPoolDraw(&w->tasks);
}

void Destroy(NethraWork* w) {
    ReleaseEnemyBtlObj(&w->obj);
    TaskPoolDestroy(&w->tasks);
    // 0x2000 enables window 0; clearing it keeps the water-line cut from staying on after her.
    gDispCnt &= u16(~0x2000);
    // The sea background outlives her: its queries see no boss from now on.
    if (sNethraWork == w) sNethraWork = nullptr;
    gBosNethraActive = 0;
}

// --- body animation ----------------------------------------------------------------

void MapanimeInit(NethraMapanimeWork* m) {
    sNethraMapanimeWork = m;
    TaskPoolInit(&m->tasks, 1);
    m->task = nullptr;
    m->anim = BosMapanimeState{};
    // BUSY matches none of the requests, so the NONE below is not dropped as a repeat and the
    // recover animation really starts.
    m->attack = BOS_NETHRA_ATTACK_BUSY;
    BosNethraStartAttack(BOS_NETHRA_ATTACK_NONE);
}

u8 MapanimeUpdate(NethraMapanimeWork* m) {
    // Steps the body animation and chains it: windup, then bubble or charge, then recover, then
    // idle. Idle has no follow-up below and simply loops.
    BosMapanimeUpdate(&m->anim, m->anim.def, 0);
    if (BosMapanimeIsAtEnd(&m->anim)) {
        const BosMapanimeDef* d = m->anim.def;
        if (d == &Anims().windup) {
            // The windup is shared, so m->attack decides what follows; it has to be read before
            // BUSY replaces it.
            bool charge = m->attack == BOS_NETHRA_ATTACK_CHARGE;
            BosMapanimeInit(&m->anim, charge ? &Anims().charge : &Anims().bubble);
            m->attack = BOS_NETHRA_ATTACK_BUSY;
        } else if (d == &Anims().bubble || d == &Anims().charge) {
            BosMapanimeInit(&m->anim, &Anims().recover);
            m->attack = BOS_NETHRA_ATTACK_BUSY;
        } else if (d == &Anims().recover) {
            BosMapanimeInit(&m->anim, &Anims().idle);
            m->attack = BOS_NETHRA_ATTACK_NONE;
        }
    }
    const BtlWork* b = gBtlWork;
    u16 step = BosMapanimeGetFrameIndex(&m->anim);
    // The effect is started once and then moved along with her, while the attack box is placed
    // anew on each update of this step, 80 px in front of her.
    if (m->anim.def.get() == &Anims().charge && step == 2) {
        bool left = BosNethraIsFacingLeft();
        if (!m->attackSpawned) {
            BgFxStartNethraBeam(b->bossX, b->bossY + 0xC00, b->bossZ, left ? 1 : 0, 614, 120);
            m->attackSpawned = 1;
        } else {
            BgFxSetPosition(b->bossX, b->bossY + 0xC00, b->bossZ);
        }
        ApplyAttackBox(kBeamAttack, left ? b->bossX - 0x5000 : b->bossX + 0x5000, 0x1C400, 0, 24, 56, 80);
    }
    if (m->anim.def.get() == &Anims().bubble && step == 2 && !m->attackSpawned) {
        // There is one try per attack: attackSpawned is set even when no task could be made, and
        // the animation plays on without bubbles.
        if (Task* t = TaskCreate(&m->tasks, &gTaskDescBosNethraBubble, nullptr)) m->task = t;
        m->attackSpawned = 1;
    }
    TaskPoolUpdate(&m->tasks);
    return 1;
}

void MapanimeDestroy(NethraMapanimeWork* m) {
    TaskPoolDestroy(&m->tasks);
    m->task = nullptr;
    if (sNethraMapanimeWork == m) sNethraMapanimeWork = nullptr;
}

// --- sea background ----------------------------------------------------------------

BgMapBlock sSeaBlocks[4] = {};

void MapInit(NethraMapWork* w) {
    BtlWork* b = gBtlWork;
    SetupBg(0, 0, 26, 0);
    SetupBg(1, 0, 24, 0);
    // A lower number is drawn in front, so her body on background 0 covers the sea on background
    // 1.
    SetBgPriority(1, 3);
    SetBgPriority(0, 2);
    const void* tiles = Rom(AssetAddr(ASSET_BOS_NETHRA_BG_TILES));
    const void* palette = Rom(AssetAddr(ASSET_BOS_NETHRA_BG_PALETTES));
    bool ok = IsGameDataRange(tiles, 0x7000, 4) && IsGameDataRange(palette, 0xE0, 2);
    static constexpr AssetId kMaps[4] = {ASSET_BOS_NETHRA_BG_MAP0, ASSET_BOS_NETHRA_BG_MAP1, ASSET_BOS_NETHRA_BG_MAP2,
                                         ASSET_BOS_NETHRA_BG_MAP3};
    // Stops at the first map that fails the check. Tiles, palette and maps are loaded together or
    // not at all.
    for (u32 i = 0; i < 4 && ok; i++) {
        const u16* m = static_cast<const u16*>(Rom(AssetAddr(kMaps[i])));
        ok = IsGameDataRange(m, 2048, 2);
        sSeaBlocks[i] = m;
    }
    if (ok) {
        LoadBgTiles(1, tiles, 0x7000);
        LoadBgPalette(1, palette, 0xE0);
        SetBgMapBlocks(1, sSeaBlocks, 2, 2);
    } else {
        PortLog("battle: sea background refused");
    }
    BosMapStartCamera(0x10000, 0x17100);
    ScrollBgMapTo(1, b->viewX >> 8, b->viewY >> 8);
    gDispCnt |= 0x2000;
    gWin0H = 240;
    gWin0V = (80 << 8) | 160;
    gWinIn = 0x3E;
    gWinOut = 0x3F;
    w->viewYMax = w->viewYMaxTarget = kViewYMaxLow;
    w->viewYMaxSteps = 0;
}

u8 MapUpdate(NethraMapWork* w) {
    BtlWork* b = gBtlWork;
    // During the delay before she sinks the camera, the scroll and the window are all left as they
    // were.
    if (!BosNethraObjectsGone() && BosNethraIsGimmickStarting()) return 1;
    s32 target = w->viewYMaxTarget;
    if (BosNethraIsGimmickInProgress()) {
        if (target == kViewYMaxLow) target = kViewYMaxHigh;
    } else if (target == kViewYMaxHigh) {
        target = kViewYMaxLow;
    }
    // The 20 steps are set only when the target changes; setting them on each update would keep
    // the move from finishing.
    if (target != w->viewYMaxTarget) {
        w->viewYMaxTarget = target;
        w->viewYMaxSteps = 20;
    }
    if (w->viewYMaxSteps) {
        ApproachValue(&w->viewYMax, w->viewYMaxTarget, w->viewYMaxSteps);
        w->viewYMaxSteps--;
    }
    BosCameraBounds bounds = BosArenaCameraBounds();
    bounds.yLo = 0xD800;
    // The lower limit of the view goes from 0x19000 to 0x1D000 while the gimmick is in progress,
    // which lets the camera follow her 64 px further down.
    bounds.yHi = w->viewYMax - 0x5000;
    BosStepCamera(bounds, true);
    // The view is kept as a centre, the scroll as the top left corner, hence minus half a screen.
    ScrollBgMapTo(1, s16((b->viewX >> 8) - 120), s16((b->viewY >> 8) - 80));
    // Finds the screen line of her body's y, 408 px, and relies on the 8-bit wrap: a view at 369
    // px gives 232 - 369 = -137, which becomes 119, and 408 - (369 - 80) is also 119.
    u8 top = u8(232 - (b->viewY >> 8));
    // The window is on only while the water line is on the screen and she is active; otherwise
    // background 0 is shown whole.
    if (top <= 160 && gBosNethraActive) {
        gDispCnt |= 0x2000;
        gWin0V = u16((top << 8) | 160);
    } else {
        gDispCnt &= u16(~0x2000);
    }
    return 1;
}

// --- border ----------------------------------------------------------------------------

void BorderInit(NethraBorderWork* w) {
    w->tiles = LoadObjTiles(Rom(AssetAddr(ASSET_BOS_NETHRA_BORDER_TILES)), 0x800);
    w->palette = LoadObjPalette(Rom(AssetAddr(ASSET_BOS_NETHRA_BORDER_PALETTE)), 32);
    // Object palettes follow the 16 background palettes, hence + 16. Loading may give no palette,
    // and then there is nothing to register.
    if (const ObjPalette* p = w->palette.get()) SetBtlPaletteFadeExcluded(u8(p->index + 16), 0);
}

void BorderDraw(NethraBorderWork* w) {
    const u32 table = AssetAddr(ASSET_BOS_NETHRA_BORDER_FRAMES);
    const u32* frames = static_cast<const u32*>(Rom(table));
    // The table is checked before its two entries are read, and each frame again before it is
    // drawn, so one bad frame drops one sprite and not both.
    if (!IsGameRecord(frames, 2) || !w->tiles.get()) return;
    static constexpr s32 kX[2] = {0x8000, 0x18000};
    for (u32 i = 0; i < 2; i++) {
        const u16* frame = static_cast<const u16*>(Rom(frames[i]));
        if (!IsGameDataRange(frame, 2, 2)) continue;
        s16 sx, sy;
        WorldToScreen(&sx, &sy, kX[i], kBodyY, -0x800);
        DrawSprite(sx, sy, frame, w->tiles, w->palette, nullptr, 0x800, 0xFB00);
    }
}

void BorderDestroy(NethraBorderWork* w) { ReleaseObjGfx(&w->tiles, &w->palette); }

}  // namespace

// These adapters give the typed functions the untyped signatures a task descriptor needs. The size
// in the descriptor must belong to the same type as the cast.
static void task_bos_nethra_0(void* work, const void*) { Init(static_cast<NethraWork*>(work)); }
static u8 task_bos_nethra_1(void* work, Task*) { return Update(static_cast<NethraWork*>(work)); }
static void task_bos_nethra_2(void* work) { Draw(static_cast<NethraWork*>(work)); }
static void task_bos_nethra_3(void* work) { Destroy(static_cast<NethraWork*>(work)); }
extern const TaskDesc gTaskDescBosNethra = {"task_bos_nethra", task_bos_nethra_0, task_bos_nethra_1,
                                            task_bos_nethra_2, task_bos_nethra_3, sizeof(NethraWork)};

static void task_bos_nethra_mapanime_0(void* work, const void*) {
    MapanimeInit(static_cast<NethraMapanimeWork*>(work));
}
static u8 task_bos_nethra_mapanime_1(void* work, Task*) {
    return MapanimeUpdate(static_cast<NethraMapanimeWork*>(work));
}
static void task_bos_nethra_mapanime_2(void* work) { TaskPoolDraw(&static_cast<NethraMapanimeWork*>(work)->tasks); }
static void task_bos_nethra_mapanime_3(void* work) { MapanimeDestroy(static_cast<NethraMapanimeWork*>(work)); }
extern const TaskDesc sTaskDescBosNethraMapanime = {"task_bos_nethra_mapanime", task_bos_nethra_mapanime_0,
                                                    task_bos_nethra_mapanime_1, task_bos_nethra_mapanime_2,
                                                    task_bos_nethra_mapanime_3, sizeof(NethraMapanimeWork)};

static void task_bos_nethra_map_0(void* work, const void*) { MapInit(static_cast<NethraMapWork*>(work)); }
static u8 task_bos_nethra_map_1(void* work, Task*) { return MapUpdate(static_cast<NethraMapWork*>(work)); }
// It has no draw or destroy step: its update scrolls the background itself, and its work holds
// nothing that needs releasing.
extern const TaskDesc sTaskDescBosNethraMap = {
    "task_bos_nethra_map", task_bos_nethra_map_0, task_bos_nethra_map_1, nullptr, nullptr, sizeof(NethraMapWork)};

static void task_bos_nethra_border_0(void* work, const void*) { BorderInit(static_cast<NethraBorderWork*>(work)); }
// The border does not change over time; returning 1 just keeps the task alive so that it goes on
// being drawn.
static u8 task_bos_nethra_border_1(void*, Task*) { return 1; }
static void task_bos_nethra_border_2(void* work) { BorderDraw(static_cast<NethraBorderWork*>(work)); }
static void task_bos_nethra_border_3(void* work) { BorderDestroy(static_cast<NethraBorderWork*>(work)); }
extern const TaskDesc sTaskDescBosNethraBorder = {"task_bos_nethra_border", task_bos_nethra_border_0,
                                                  task_bos_nethra_border_1, task_bos_nethra_border_2,
                                                  task_bos_nethra_border_3, sizeof(NethraBorderWork)};
