// The three-body boss of battle 154 and of its cut-scene: the boss task with
// its three bodies, the frame task that draws the giant on background 1 and
// runs the attack steps, the stage map, and the summon circle, energy balls,
// energy rain, platform and rocks.
#include "bos/bos_gcs.h"

#include <cstdint>

#include "acgtrans.h"
#include "asset_addresses.h"
#include "bg.h"
#include "bos/bos.h"
#include "bos/bos_map.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_form.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "card/boss_card.h"
#include "card/prize_assets.h"
#include "engine_data.h"
#include "engine_math.h"
#include "fade.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"
#include "sio/chara.h"

namespace {

constexpr EmyKind kKind = {38, 100, 16, 16, 8, 100, EMY_KIND_FLAG_NO_COLLIDER};
constexpr u64 kMainBodyFlag = 0x400;
constexpr u64 kHandFlags = 0x3Cull << 48;
constexpr s32 kAnchorX = 0xDC00, kBodyY = 0x16800, kAnchorZ = -0x6400, kHeadZ = -0x8C00;
constexpr u32 kVramBg = 0x06000000;
constexpr u16 kIdleTiles = 96, kLoopTiles = 128, kDefeatTiles = 224;
constexpr u16 kOverlayTileBytes = 1024, kCircleTileBytes = 1024, kItaTileBytes = 1024, kMarkerTileBytes = 256;
constexpr u16 kOverlayAnimCount = 1, kOverlaySprites = 1;

constexpr s8 kIdleBob[10] = {-1, 1, 1, 1, 1, -1, -1, -1, 0, 0};
constexpr s8 kCircleOffsetsX[7] = {-97, -98, -98, -94, -92, -88, -82};
constexpr s8 kCircleOffsetsY[7] = {2, 2, 2, 0, 0, 0, -1};
constexpr s16 kCirclePaletteDurations[8] = {6, 12, 10, 9, 7, 8, 9, 10};
constexpr u32 kCycle[4] = {BOS_GCS_STATE_SUMMON, BOS_GCS_STATE_ENERGY_HOMING, BOS_GCS_STATE_SHOCKWAVE,
                           BOS_GCS_STATE_ENERGY_RAIN};

const char* const kStateNames[] = {"RETURN",        "IDLE",        "ATTACK_START", "APPROACH",
                                   "SHOCKWAVE",     "SUMMON",      "ENERGY_HOMING", "ENERGY_RAIN",
                                   "CARD_BROKEN",   "EVENT_IDLE",  "UNUSED",        "DEFEATED"};
const char* const kDefeatSteps[] = {"WARP_SHADOWS", "BEGIN_DEFEAT", "HIDE", "LOAD_FRAME", "END_TRANSITION",
                                    "DELAY",        "START_DISSOLVE", "DISSOLVE", "END"};
const char* const kItaStates[] = {"ENTER", "WAIT", "CARRY", "FALL", "LEAVE", "END"};

// Transfer tile sets: the pose reset, then one per attack state 4-7.
enum TransferSet : u32 { SET_RETURN = 0, SET_SHOCKWAVE = 1, SET_SUMMON = 2, SET_HOMING = 3, SET_RAIN = 4 };
constexpr u16 kTransferCounts[5] = {288, 712, 712, 640, 512};

void Trace(const char* fmt, const char* what) {
    if (PortHarnessTraceBattle()) PortLog(fmt, unsigned(gFrameCounter), what);
}
void TraceState(u32 state) {
    if (state < sizeof kStateNames / sizeof kStateNames[0])
        Trace("trace: frame %u boss task_bos_gcs state %s", kStateNames[state]);
}

const void* Rom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }
// Word `index` of a cartridge address table, or 0 outside the cartridge.
u32 RomWord(AssetId table, u32 index) {
    const u32* p = static_cast<const u32*>(Rom(AssetAddr(table) + 4 * index));
    return IsGameRecord(p) ? *p : 0;
}

s32 Sin(u8 a) { return gSineTable[a]; }
s32 Cos(u8 a) { return gSineTable[u32(a) + 64]; }

BtlObj* Anchor(GcsWork* w) { return &w->body[BOS_GCS_BODY_ANCHOR]; }
BtlObj* Head(GcsWork* w) { return &w->body[BOS_GCS_BODY_HEAD]; }
BtlObj* Hand(GcsWork* w) { return &w->body[BOS_GCS_BODY_HAND]; }
BtlObj* Player() { return gBtlWork->actor.get(); }

bool InEvent(const GcsWork* w) { return w->flags & GCS_FLAG_IN_EVENT; }
bool Defeated(const GcsWork* w) { return w->state == BOS_GCS_STATE_DEFEATED; }

void SetState(GcsWork* w, u32 state) {
    if (Defeated(w)) return;  // nothing replaces the defeat
    w->state = state;
    w->stateStep = 0;
    w->stepTimer = 0;
    TraceState(state);
}

// Every listed enemy of kind 0 warps away.
void WarpShadows() {
    BtlWork* b = gBtlWork;
    for (void* p = ListPoolFirst(&b->pool); p;) {
        BtlObj* o = static_cast<BtlObj*>(p);
        p = ListPoolNext(&o->node);
        if (o->kind != 0) continue;
        o->flags |= BTLOBJ_FLAG_WARP_PENDING;
        m4aSongNumStart(551);
    }
}

void Exclude(u8 on) {
    SetBtlPaletteFadeExcluded(0, on);
    SetBtlPaletteFadeExcluded(19, on);
}

void BeginTransition(GcsWork* w, s32 x, s32 y, s32 z) {
    Exclude(0);
    FadeToAmount(0, 20, 8);
    BgFxStartGcsTransition(x - 5120, y, z - 2560, 256);
    m4aSongNumStart(721);
    SetBtlObjUnhittable(Head(w), 1);
}

void EndTransition(GcsWork* w) {
    FadeToOriginal(0, 8);
    Exclude(1);
    SetBtlObjUnhittable(Head(w), 0);
}

void StopBgFx() { gBtlWork->flags |= BTL_FLAG_STOP_BGFX; }

void ReloadBodyPalette() { LoadBgPalette(1, Rom(AssetAddr(ASSET_BOS_GCS_BODY_PALETTE)), 32); }

BgMapBlock sFrameBlocks[4] = {};

// The 2 x 2 map of a frame, each block checked.
bool SetBgMap(s32 frame) {
    if (frame < 0 || frame >= BOS_GCS_FRAME_COUNT) return false;
    for (u32 i = 0; i < 4; i++) {
        const u16* block = static_cast<const u16*>(Rom(RomWord(ASSET_BOS_GCS_FRAME_MAPS, u32(frame) * 4 + i)));
        if (!IsGameDataRange(block, 2048, 2)) return false;
        sFrameBlocks[i] = block;
    }
    SetBgMapBlocks(1, sFrameBlocks, 2, 2);
    EnableBg(1);
    return true;
}

void ScrollBody(GcsWork* w) {
    const BtlWork* b = gBtlWork;
    const BtlObj* a = Anchor(w);
    ScrollBgMapTo(1, ((b->viewX - a->x) >> 8) + 100, ((b->viewY - a->y - a->z) >> 8) + 280);
}

}  // namespace

const s16 gBosGcsFrameDurations[BOS_GCS_FRAME_COUNT] = {
    10, 10, 10, 10, 10, 10, 10, 10, 4,  2,  2,  10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 4,  4, 4,
    4,  4,  4,  4,  10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 0,
};

bool BosGcsSetBgFrame(s32 frame, u16 tileCount) {
    if (frame < 0 || frame >= BOS_GCS_FRAME_COUNT || tileCount > BOS_GCS_BODY_TILE_SLOT) return false;
    const void* tiles = nullptr;
    if (tileCount) {
        tiles = Rom(RomWord(ASSET_BOS_GCS_FRAME_TILES, u32(frame)));
        if (!IsGameDataRange(tiles, 32u * tileCount, 4)) return false;
    }
    if (!SetBgMap(frame)) return false;
    if (tiles) LoadBgTiles(1, tiles, 32u * tileCount);
    return true;
}

bool BosGcsStartTileTransfer(TaskPool* pool, u16 count, u16 frames, u32 src) {
    if (count > BOS_GCS_BODY_TILE_SLOT || !IsGameDataRange(Rom(src), 32u * count, 4)) {
        PortLog("battle: three-body tile transfer of %u tiles refused", unsigned(count));
        return false;
    }
    return CreateBgTileTransferTask(pool, 1, 0, count, frames, Rom(src)) != nullptr;
}

u8 BosGcsChooseCardValue(GcsWork* w, s32 hp, s32 maxHp) {
    s32 third = maxHp / 3;
    if (hp < third) {
        w->hpPhase = BOS_GCS_HP_PHASE_LOW;
        if (GetRandom() % 100 < 10) return 1;
        if (GetRandom() % 90 >= 50) return u8(GetRandom() % 3 + 5);
        return u8((GetRandom() & 1) | 8);
    }
    if (hp >= 2 * third) {
        w->hpPhase = BOS_GCS_HP_PHASE_HIGH;
        if (GetRandom() % 100 < 60) return u8(GetRandom() % 3 + 7);
        return u8((GetRandom() & 3) + 3);
    }
    w->hpPhase = BOS_GCS_HP_PHASE_MID;
    if (GetRandom() % 100 < 70) return u8(GetRandom() % 3 + 4);
    return u8((GetRandom() & 1) | 8);
}

s32 BosGcsDriftFor(s32 difference, s32 driftX) {
    if (difference > 0) return difference >= 15 ? 0x180 : difference * 256 / 10;
    if (difference < 0) return difference * 512 / 10;
    return driftX;
}

// --- frame task ---------------------------------------------------------------

namespace {

GcsWork* sGcs = nullptr;
GcsMainWork* sMain = nullptr;

bool OverlayTablesValid(u32 anims, u32 gfx) {
    const AnimTableEntry* a = static_cast<const AnimTableEntry*>(Rom(anims));
    const AnimGfxEntry* g = static_cast<const AnimGfxEntry*>(Rom(gfx));
    if (!IsGameRecord(a, kOverlayAnimCount) || !IsGameRecord(g, kOverlaySprites)) return false;
    return AnimHeaderValid(a[0].get(), kOverlaySprites) && IsGameRecord(g[0].get());
}

void OverlayInit(AnimState* anim, GbaPtr<ObjTiles>* tiles, GbaPtr<const u16>* gfx, AssetId anims, AssetId table,
                 AssetId owner) {
    AnimInit(anim, nullptr, nullptr);
    *tiles = nullptr;
    *gfx = nullptr;
    if (!OverlayTablesValid(AssetAddr(anims), AssetAddr(table))) {
        PortLog("battle: three-body overlay animation tables refused");
        return;
    }
    *tiles = AllocObjTiles(kOverlayTileBytes, Rom(AssetAddr(owner)));
    AnimInit(anim, static_cast<const AnimTableEntry*>(Rom(AssetAddr(anims))),
             static_cast<const AnimGfxEntry*>(Rom(AssetAddr(table))));
    AnimStart(anim, 0, 1);
    *gfx = AnimGetGfx(anim);
}

void RestartOverlays(GcsMainWork* m) {
    m->spriteVisible = 1;
    if (m->anim.anims.get()) AnimStart(&m->anim, 0, 1);
    if (m->anim2.anims.get()) AnimStart(&m->anim2, 0, 1);
}

void ShowFrame(GcsWork* w, s32 frame, u16 tiles) {
    w->bgFrame = s16(frame);
    w->bgFrameTimer = 0;
    BosGcsSetBgFrame(frame, tiles);
}

// Advances within base..base+n; true on a frame change.
bool LoopFrames(GcsWork* w, s32 base, s32 n, u16 tiles) {
    if (++w->bgFrameTimer < gBosGcsFrameDurations[w->bgFrame]) return false;
    s32 next = w->bgFrame + 1;
    if (next > base + n || next < base) next = base;
    ShowFrame(w, next, tiles);
    return true;
}

void UpdateIdleFrames(GcsWork* w) {
    if (w->bgFrame > 7) ShowFrame(w, 0, kIdleTiles);
    if (!LoopFrames(w, 0, 7, kIdleTiles)) return;
    s32 bob = kIdleBob[w->bgFrame] * 256;
    Anchor(w)->z += bob;
    Head(w)->z += bob;
}

void CameraOn(s32 x, s32 y) {
    gBtlWork->x2 = x;
    gBtlWork->y2 = y;
}

void SetBodyCollider(GcsMainWork* m, s32 x, s32 y, s32 z) {
    m->body.x = x;
    m->body.y = y;
    m->body.z = z;
}

void HandOn(GcsWork* w, s32 x) {
    BtlObj* h = Hand(w);
    h->x = x;
    h->y = kBodyY;
    h->z = 0;
    ColliderSetPosition(&h->collider, x, kBodyY, 0);
    ColliderSetDisabled(&h->collider, 0);
    SetBtlObjUnhittable(h, 0);
}
void HandOff(GcsWork* w) {
    SetBtlObjUnhittable(Hand(w), 1);
    ColliderSetDisabled(&Hand(w)->collider, 1);
}

bool Wait(GcsWork* w, s16 frames) {
    if (++w->stepTimer < frames) return false;
    w->stepTimer = 0;
    return true;
}
void Next(GcsWork* w) {
    w->stateStep++;
    w->stepTimer = 0;
}

void StepReturn(GcsMainWork* m, GcsWork* w) {
    BtlObj* a = Anchor(w);
    switch (w->stateStep) {
        case 0:
            BeginTransition(w, a->x, a->y, a->z);
            Next(w);
            break;
        case 1:
            if (Wait(w, 5)) DisableBg(1), Next(w);
            break;
        case 2:
            BosGcsStartTileTransfer(&m->tasks, kTransferCounts[SET_RETURN], 3, RomWord(ASSET_BOS_GCS_TRANSFER_TILES, 0));
            Next(w);
            break;
        case 3:
            if (!Wait(w, 5)) break;
            ShowFrame(w, 0, kIdleTiles);
            RestartOverlays(m);
            a->x = Head(w)->x = kAnchorX;
            a->z = kAnchorZ;
            Head(w)->z = kHeadZ;
            SetBodyCollider(m, kAnchorX, kBodyY, 0);
            Next(w);
            break;
        default:
            if (BgFxIsActive()) break;
            EndTransition(w);
            SetState(w, BOS_GCS_STATE_IDLE);
            break;
    }
}

u32 TransferSetOf(u32 attack) {
    switch (attack) {
        case BOS_GCS_STATE_SHOCKWAVE: return SET_SHOCKWAVE;
        case BOS_GCS_STATE_SUMMON: return SET_SUMMON;
        case BOS_GCS_STATE_ENERGY_HOMING: return SET_HOMING;
        default: return SET_RAIN;
    }
}

void StepAttackStart(GcsMainWork* m, GcsWork* w) {
    BtlObj* a = Anchor(w);
    switch (w->stateStep) {
        case 0:
            BeginTransition(w, a->x, a->y, a->z);
            Next(w);
            break;
        case 1:
            if (!Wait(w, 12)) break;
            DisableBg(1);
            m->spriteVisible = 0;
            Next(w);
            break;
        case 2: {
            u32 set = TransferSetOf(w->attackState);
            BosGcsStartTileTransfer(&m->tasks, kTransferCounts[set], 8, RomWord(ASSET_BOS_GCS_TRANSFER_TILES, set));
            Next(w);
            break;
        }
        case 3:
            if (Wait(w, 10)) Next(w);
            break;
        default: {
            static constexpr s32 kX[4] = {0xDC00, 0xDC00, 0xBC00, 0xDC00}, kZ[4] = {-0x4000, -0x4000, 0, 0};
            u32 i = w->attackState - BOS_GCS_STATE_SHOCKWAVE;
            if (i < 4) SetBodyCollider(m, kX[i], kBodyY, kZ[i]);
            SetBtlObjUnhittable(Head(w), 0);
            bool approach = w->attackState == BOS_GCS_STATE_SHOCKWAVE || w->attackState == BOS_GCS_STATE_SUMMON;
            SetState(w, approach ? BOS_GCS_STATE_APPROACH : w->attackState);
            break;
        }
    }
}

void StepApproach(GcsMainWork* m, GcsWork* w) {
    BtlObj* a = Anchor(w);
    BtlObj* h = Head(w);
    switch (w->stateStep) {
        case 0:
            ShowFrame(w, 8, kLoopTiles);
            EnableBg(1);
            a->x = 0x13C00, a->y = kBodyY, a->z = -0xAC00;
            h->x = 0x13C00, h->z = -0xD400;
            m->moveSteps = 30;
            Next(w);
            break;
        case 1:
            if (BgFxIsActive()) break;
            EndTransition(w);
            Next(w);
            break;
        case 2:
            ApproachValue(&a->x, kAnchorX, m->moveSteps);
            ApproachValue(&a->z, -0x9400, m->moveSteps);
            ApproachValue(&h->x, kAnchorX, m->moveSteps);
            ApproachValue(&h->z, -0xBC00, m->moveSteps);
            CameraOn(a->x, a->y + a->z);
            if (m->moveSteps > 0) m->moveSteps--;
            if (m->moveSteps > 0) break;
            ShowFrame(w, 9, kLoopTiles);
            h->x = 0xEC00, h->z = -0x9400;
            Next(w);
            break;
        case 3:
            if (!Wait(w, 4)) break;
            ShowFrame(w, 10, kLoopTiles);
            h->x = 0xFC00, h->z = -0x9400;
            Next(w);
            break;
        case 4:
            if (!Wait(w, 2)) break;
            a->x += 256, a->z -= 256;
            Next(w);
            break;
        case 5:
            if (!Wait(w, 2)) break;
            a->x -= 256, a->z += 256;
            ShowFrame(w, 11, kLoopTiles);
            h->x = 0xEC00, h->z = -0x9400;
            Next(w);
            break;
        case 6:
            if (!Wait(w, 26)) break;
            ShowFrame(w, 12, kLoopTiles);
            h->x = 0xB400, h->z = -0x8400;
            Next(w);
            break;
        case 7:
            if (Wait(w, 4)) Next(w);
            break;
        default:
            if (Wait(w, 4)) SetState(w, w->attackState);
            break;
    }
}

void StepShockwave(GcsMainWork*, GcsWork* w) {
    BtlObj* a = Anchor(w);
    if (w->stateStep > 0 && w->stateStep < 5) LoopFrames(w, 13, 7, kLoopTiles);
    switch (w->stateStep) {
        case 0:
            ShowFrame(w, 13, kLoopTiles);
            HandOn(w, 0x7600);
            BtlMapStartShake();
            m4aSongNumStart(697);
            BgFxStartGrummondGround(0x7800, kBodyY, 0, 256);
            Next(w);
            break;
        case 1:
            if (Wait(w, 2)) a->x -= 256, a->z += 256, Next(w);
            break;
        case 2:
            if (Wait(w, 2)) a->x += 256, a->z -= 256, Next(w);
            break;
        case 3:
            if (BgFxIsActive()) break;
            ClearBtlObjActionFlags(Head(w));
            Next(w);
            break;
        case 4:
            if (Wait(w, 180)) Next(w);
            break;
        default:
            ShowFrame(w, 8, kLoopTiles);
            HandOff(w);
            SetState(w, BOS_GCS_STATE_RETURN);
            break;
    }
}

void StepSummon(GcsMainWork* m, GcsWork* w) {
    BtlObj* h = Head(w);
    switch (w->stateStep) {
        case 0:
            ShowFrame(w, 21, kLoopTiles);
            if (!TaskCreate(&m->tasks, &gTaskDescBosGcsCircle, w)) PortLog("battle: three-body circle not created");
            BgFxStartGroundImpact(0x8000, 0x15400);
            ApplyAttackBox(257, 0x8000, kBodyY, -0x1400, 16, 16, 16);
            m4aSongNumStart(700);
            Next(w);
            break;
        case 1:
            h->z += 1536;
            if (++w->bgFrameTimer >= gBosGcsFrameDurations[w->bgFrame]) {
                if (w->bgFrame >= 27) Next(w);
                else ShowFrame(w, w->bgFrame + 1, kLoopTiles);
            }
            break;
        case 2:
            ShowFrame(w, 28, kLoopTiles);
            ClearBtlObjActionFlags(h);
            HandOn(w, 0x9000);
            Next(w);
            break;
        case 3:
            LoopFrames(w, 28, 6, kLoopTiles);
            if (Wait(w, 300)) Next(w);
            break;
        case 4:
            ShowFrame(w, 27, kLoopTiles);
            SetBtlObjUnhittable(Hand(w), 1);
            Next(w);
            break;
        case 5:
            h->z -= 1536;
            if (++w->bgFrameTimer < gBosGcsFrameDurations[w->bgFrame]) break;
            if (w->bgFrame > 21) {
                ShowFrame(w, w->bgFrame - 1, kLoopTiles);
                break;
            }
            if (gBtlWork->enemyTileCount == 0 && !(w->flags & GCS_FLAG_PLATFORM_ACTIVE)) {
                const BtlObj* a = Anchor(w);
                DropGimmickCard(0, a->x, a->y, a->z);
            }
            Next(w);
            break;
        default:
            ShowFrame(w, 8, kLoopTiles);
            WarpShadows();
            SetState(w, BOS_GCS_STATE_RETURN);
            break;
    }
}

Task* LaunchBall(GcsMainWork* m, GcsWork* w) {
    Task* t = TaskCreate(&m->tasks, &gTaskDescBosGcsEnergy1, w);
    if (!t) PortLog("battle: three-body energy ball not created");
    return t;
}
// A slot may be reused: the task is ours only while it runs our description.
bool Runs(const Task* t, const TaskDesc* desc) { return t && IsTaskActive(t) && t->desc.get() == desc; }
bool Gone(const GbaPtr<Task>& t) { return !Runs(t.get(), &gTaskDescBosGcsEnergy1); }

void StepHoming(GcsMainWork* m, GcsWork* w) {
    if (w->stateStep >= 2) LoopFrames(w, 36, 4, 0);
    switch (w->stateStep) {
        case 0:
            ShowFrame(w, 36, 0);
            m->spriteVisible = 0;
            Head(w)->x = kAnchorX, Head(w)->z = -0x6000;
            Next(w);
            break;
        case 1:
            if (BgFxIsActive()) break;
            EndTransition(w);
            Next(w);
            break;
        case 2:
            m->energy1Task = LaunchBall(m, w);
            m->energy1Task2 = m->energy1Task3 = nullptr;
            Next(w);
            break;
        case 3:
            if (!Gone(m->energy1Task)) break;
            if (w->hpPhase == BOS_GCS_HP_PHASE_HIGH) {
                w->stateStep = 6;
            } else if (Wait(w, 5)) {
                m->energy1Task2 = LaunchBall(m, w);
                Next(w);
            }
            break;
        case 4:
            if (!Gone(m->energy1Task2)) break;
            if (w->hpPhase == BOS_GCS_HP_PHASE_MID) {
                w->stateStep = 6;
            } else if (Wait(w, 5)) {
                m->energy1Task3 = LaunchBall(m, w);
                Next(w);
            }
            break;
        case 5:
            if (Gone(m->energy1Task3)) Next(w);
            break;
        default:
            ClearBtlObjActionFlags(Head(w));
            SetState(w, BOS_GCS_STATE_RETURN);
            break;
    }
}

void StepRain(GcsMainWork* m, GcsWork* w) {
    if (w->stateStep >= 2) LoopFrames(w, 41, 4, 0);
    switch (w->stateStep) {
        case 0:
            ShowFrame(w, 41, 0);
            m->spriteVisible = 0;
            Head(w)->x = 0xE400, Head(w)->z = -0x5C00;
            Next(w);
            break;
        case 1:
            if (BgFxIsActive()) break;
            EndTransition(w);
            Next(w);
            break;
        case 2:
            ReloadBodyPalette();
            m->energy2Task = TaskCreate(&m->tasks, &gTaskDescBosGcsEnergy2, w);
            if (!m->energy2Task.get()) PortLog("battle: three-body energy rain not created");
            Next(w);
            break;
        case 3:
            if (!Runs(m->energy2Task.get(), &gTaskDescBosGcsEnergy2)) Next(w);
            break;
        default:
            ClearBtlObjActionFlags(Head(w));
            SetState(w, BOS_GCS_STATE_RETURN);
            break;
    }
}

void StepCardBroken(GcsMainWork*, GcsWork* w) {
    bool stagger = w->lastState != BOS_GCS_STATE_ATTACK_START && w->lastState != BOS_GCS_STATE_APPROACH;
    if (stagger && ++w->stepTimer < 61) return;
    ClearBtlObjActionFlags(Head(w));
    HandOff(w);
    SetState(w, BOS_GCS_STATE_RETURN);
}

void DefeatCamera(GcsWork* w, s32 dx) {
    const BtlObj* a = Anchor(w);
    CameraOn(a->x - dx, a->y + a->z + 0x3000);
}

// Returns 0 once the show is over.
void StepDefeat(GcsMainWork* m, GcsWork* w) {
    BtlObj* a = Anchor(w);
    BtlObj* h = Head(w);
    s16 before = w->stateStep;
    switch (w->stateStep) {
        case 0:
            WarpShadows();
            Next(w);
            break;
        case 1:
            BeginBossDefeat(h);
            ColliderSetDisabled(&Hand(w)->collider, 1);
            ColliderSetDisabled(&m->body.collider, 1);
            BeginTransition(w, h->x, h->y, h->z);
            DefeatCamera(w, 5120);
            Next(w);
            break;
        case 2:
            DefeatCamera(w, 5120);
            if (!Wait(w, 12)) break;
            DisableBg(1);
            m->spriteVisible = 0;
            Next(w);
            break;
        case 3:
            ShowFrame(w, 36, kDefeatTiles);
            EnableBg(1);
            Next(w);
            break;
        case 4:
            DefeatCamera(w, 5120);
            if (BgFxIsActive()) break;
            FadeToOriginal(0, 8);
            Exclude(1);
            Next(w);
            break;
        case 5:
            DefeatCamera(w, 5120);
            Next(w);
            break;
        case 6: {
            CharaObjParam p = {};
            // The picture's tiles, when they fit background 1's slot.
            if (kDefeatTiles <= BOS_GCS_BODY_TILE_SLOT) p.tilesAddr4 = kVramBg, p.tileCount4 = kDefeatTiles;
            p.paletteAddr2 = 0x05000000;
            p.paletteSize2 = 32;
            p.x = u32(a->x - 5120);
            p.y = u32(a->y);
            p.z = u32(a->z + 0x3000);
            p.callback = nullptr;
            p.prizeObj = h;
            p.flags = CHARA_FLAG_NO_LIGHT;
            CharaObjInitDefeat(&p);
            Next(w);
            break;
        }
        case 7:
            DefeatCamera(w, 6144);
            if (CharaObjUpdateDefeat()) break;
            a->x = 300, a->y = 0, a->z = 0;
            ScrollBody(w);
            EndBossDefeat();
            Next(w);
            break;
        default:
            w->flags |= GCS_FLAG_DEFEAT_DONE;
            break;
    }
    if (w->stateStep != before && w->stateStep < 9 && PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_gcs state %s", unsigned(gFrameCounter), kDefeatSteps[w->stateStep]);
}

void UpdateDrift(GcsMainWork* m, GcsWork* w) {
    BtlWork* b = gBtlWork;
    if (GetRandom() % 30 == 0 && !TaskCreate(&m->tasks, &gTaskDescBosGcsRock, w))
        PortLog("battle: three-body rock not created");
    BtlObj* p = Player();
    if (p && !(w->flags & GCS_FLAG_PLAYER_ON_PLATFORM)) p->x += w->driftX;
    s32 d = b->breakDifference;
    if (d != m->lastBreakDifference) {
        if (d != 0) {
            w->flags |= GCS_FLAG_DRIFT_CHANGED;
            w->driftX = BosGcsDriftFor(d, w->driftX);
        } else {
            w->flags &= ~GCS_FLAG_DRIFT_CHANGED;
        }
    } else {
        w->flags &= ~GCS_FLAG_DRIFT_CHANGED;
    }
}

void MainInit(void* work, const void* arg) {
    GcsMainWork* m = static_cast<GcsMainWork*>(work);
    GcsWork* w = const_cast<GcsWork*>(static_cast<const GcsWork*>(arg));
    sMain = m;
    m->gcs = w;
    m->moveSteps = 0;
    m->stepTimer = 0;
    m->step = 0;
    m->baseFrame = 0;
    m->energy2Task = m->energy1Task = m->energy1Task2 = m->energy1Task3 = nullptr;
    m->lastBreakDifference = gBtlWork->breakDifference;
    SetBgPriority(1, 1);
    SetBgPriority(0, 3);
    OverlayInit(&m->anim, &m->tiles, &m->gfx, ASSET_BOS_GCS_OVERLAY_ANIMS, ASSET_BOS_GCS_OVERLAY_GFX,
                ASSET_BOS_GCS_OVERLAY_TILES);
    OverlayInit(&m->anim2, &m->tiles2, &m->gfx2, ASSET_BOS_GCS_OVERLAY2_ANIMS, ASSET_BOS_GCS_OVERLAY2_GFX,
                ASSET_BOS_GCS_OVERLAY2_TILES);
    m->palette = LoadObjPalette(Rom(AssetAddr(ASSET_BOS_GCS_OVERLAY_PALETTE)), 32);
    m->palette2 = LoadObjPalette(Rom(AssetAddr(ASSET_BOS_GCS_FLASH_PALETTE)), 32);
    m->spriteVisible = 1;
    w->tiles = LoadObjTiles(Rom(AssetAddr(ASSET_BOS_GCS_CIRCLE_TILES)), kCircleTileBytes);
    w->palette = LoadObjPalette(Rom(AssetAddr(ASSET_BOS_GCS_CIRCLE_PALETTES)), 32);
    w->tiles2 = LoadObjTiles(Rom(AssetAddr(ASSET_BOS_GCS_ITA_TILES)), kItaTileBytes);
    w->palette2 = LoadObjPalette(Rom(AssetAddr(ASSET_BOS_GCS_ITA_PALETTE)), 32);
    w->palette3 = LoadObjPalette(Rom(AssetAddr(ASSET_BOS_GCS_ITA_SHADOW_PALETTE)), 32);
    w->tiles3 = LoadObjTiles(Rom(AssetAddr(ASSET_BOS_GCS_MARKER_TILES)), kMarkerTileBytes);
    w->palette4 = LoadObjPalette(Rom(AssetAddr(ASSET_BOS_GCS_MARKER_PALETTE)), 32);
    m->body = BtlObj{};
    ColliderInit(&m->body.collider, COLLIDER_TYPE_BOSS, 24, 100);
    SetBodyCollider(m, kAnchorX, kBodyY, 0);
    ColliderSetPosition(&m->body.collider, kAnchorX, kBodyY, 0);
    ScrollBody(w);
    TaskPoolInit(&m->tasks, 10);
    ShowFrame(w, 0, kIdleTiles);
    ReloadBodyPalette();
    Anchor(w)->z = kAnchorZ;
    Head(w)->z = kHeadZ;
}

void ChooseAttack(GcsWork* w) {
    BtlObj* h = Head(w);
    RequestBossCardValue(BosGcsChooseCardValue(w, h->hp, h->maxHp));
    w->attackState = kCycle[w->attackCycle & 3];
    w->attackCycle = s16((w->attackCycle + 1) & 3);
    RequestEnemyCardUse(h);
}

u8 MainUpdate(void* work, Task*) {
    GcsMainWork* m = static_cast<GcsMainWork*>(work);
    GcsWork* w = m->gcs;
    if (Head(w)->hp > 0 && !InEvent(w)) UpdateDrift(m, w);
    switch (w->state) {
        case BOS_GCS_STATE_RETURN: StepReturn(m, w); break;
        case BOS_GCS_STATE_IDLE:
            UpdateIdleFrames(w);
            if (gBtlWork->phase != BTL_PHASE_START && GetRandom() % 80 == 0) ChooseAttack(w);
            break;
        case BOS_GCS_STATE_ATTACK_START: StepAttackStart(m, w); break;
        case BOS_GCS_STATE_APPROACH: StepApproach(m, w); break;
        case BOS_GCS_STATE_SHOCKWAVE: StepShockwave(m, w); break;
        case BOS_GCS_STATE_SUMMON: StepSummon(m, w); break;
        case BOS_GCS_STATE_ENERGY_HOMING: StepHoming(m, w); break;
        case BOS_GCS_STATE_ENERGY_RAIN: StepRain(m, w); break;
        case BOS_GCS_STATE_CARD_BROKEN: StepCardBroken(m, w); break;
        case BOS_GCS_STATE_EVENT_IDLE: UpdateIdleFrames(w); break;
        case BOS_GCS_STATE_DEFEATED: StepDefeat(m, w); break;
        default: break;
    }
    if (w->state <= BOS_GCS_STATE_ENERGY_RAIN) w->lastState = w->state;
    if (m->anim.anims.get()) m->gfx = AnimUpdate(&m->anim);
    if (m->anim2.anims.get()) m->gfx2 = AnimUpdate(&m->anim2);
    ColliderSetPosition(&m->body.collider, m->body.x, m->body.y, m->body.z);
    TaskPoolUpdate(&m->tasks);
    m->lastBreakDifference = gBtlWork->breakDifference;
    return 1;
}

void MainDraw(void* work) {
    GcsMainWork* m = static_cast<GcsMainWork*>(work);
    GcsWork* w = m->gcs;
    BtlWork* b = gBtlWork;
    bool flash = (w->flags & GCS_FLAG_HURT) && (gFrameCounter & 1);
    if (b->paused) {
        ReloadBodyPalette();
    } else if (w->flags & GCS_FLAG_HURT) {
        LoadBgPalette(1, Rom(AssetAddr(flash ? ASSET_BOS_GCS_FLASH_PALETTE : ASSET_BOS_GCS_BODY_PALETTE)), 32);
    }
    ScrollBody(w);
    if (m->spriteVisible) {
        const BtlObj* a = Anchor(w);
        s16 sx, sy;
        WorldToScreen(&sx, &sy, a->x, a->y, kAnchorZ);
        sx = s16(sx - 96);
        sy = s16(sy + 20);
        ObjPalette* pal = flash ? m->palette2.get() : m->palette.get();
        s32 key = -((a->y >> 6) & 0xFFFC);
        if (m->gfx.get() && m->tiles.get()) DrawSprite(sx, sy, m->gfx, m->tiles, pal, nullptr, 1024, u16(key - 4101));
        if (m->gfx2.get() && m->tiles2.get())
            DrawSprite(sx, sy, m->gfx2, m->tiles2, pal, nullptr, 2048, u16(key - 4099));
    }
    TaskPoolDraw(&m->tasks);
}

void MainDestroy(void* work) {
    GcsMainWork* m = static_cast<GcsMainWork*>(work);
    GcsWork* w = m->gcs;
    TaskPoolDestroy(&m->tasks);
    ReleaseObjTiles(m->tiles);
    ReleaseObjGfx(&m->tiles2, &m->palette);
    ReleaseObjPalette(m->palette2);
    m->tiles = m->tiles2 = nullptr;
    m->palette = m->palette2 = nullptr;
    if (w) {
        ReleaseObjTiles(w->tiles);
        ReleaseObjTiles(w->tiles2);
        ReleaseObjGfx(&w->tiles3, &w->palette);
        ReleaseObjPalette(w->palette2);
        ReleaseObjPalette(w->palette3);
        ReleaseObjPalette(w->palette4);
        w->tiles = w->tiles2 = w->tiles3 = nullptr;
        w->palette = w->palette2 = w->palette3 = w->palette4 = nullptr;
    }
    ColliderUnregister(&m->body.collider);
    if (sMain == m) sMain = nullptr;
}

// --- stage map ------------------------------------------------------------------

BgMapBlock sStageBlocks[4] = {};

void MapInit(void*, const void*) {
    BtlWork* b = gBtlWork;
    LoadBgTiles(0, Rom(AssetAddr(ASSET_BOS_GCS_STAGE_TILES)), 0x8000);
    LoadBgPalette(0, Rom(AssetAddr(ASSET_BOS_GCS_STAGE_PALETTE)), 288);
    bool ok = true;
    for (u32 i = 0; i < 4; i++) {
        const u16* block = static_cast<const u16*>(Rom(RomWord(ASSET_BOS_GCS_MAP_BLOCKS, i)));
        ok = ok && IsGameDataRange(block, 2048, 2);
        sStageBlocks[i] = block;
    }
    if (ok)
        SetBgMapBlocks(0, sStageBlocks, 2, 2);
    else
        PortLog("battle: three-body stage map refused");
    BosMapStartCamera(0xA000, 0x13600);
    ScrollBgMapTo(0, b->viewX / 256, b->viewY / 256);
}

u8 MapUpdate(void*, Task*) {
    BtlWork* b = gBtlWork;
    BosCameraBounds bounds = BosArenaCameraBounds();
    bounds.yLo = 0x5000;
    BosStepCamera(bounds);
    ScrollBgMapTo(0, b->viewX / 256 - 120, b->viewY / 256 - 40);
    return 1;
}

// --- summon circle --------------------------------------------------------------

bool BossEnded(const GcsWork* w) { return w->state == BOS_GCS_STATE_DEFEATED || w->state == BOS_GCS_STATE_CARD_BROKEN; }

void CircleInit(void* work, const void* arg) {
    GcsCircleWork* c = static_cast<GcsCircleWork*>(work);
    c->gcs = const_cast<GcsWork*>(static_cast<const GcsWork*>(arg));
    c->x = 0x7B00, c->y = 0x16A00, c->z = 0;
    c->frame = 0;
    c->gfx = PrizeFrame(ASSET_BOS_GCS_CIRCLE_FRAMES, 0);
    c->paletteTimer = c->paletteFrame = c->endTimer = c->summonTimer = 0;
}

void CirclePalette(GcsWork* w, u32 index) {
    if (ObjPalette* p = w->palette.get())
        LoadObjPaletteBank(p->index, Rom(AssetAddr(ASSET_BOS_GCS_CIRCLE_PALETTES) + 32 * index));
}

u8 CircleUpdate(void* work, Task*) {
    GcsCircleWork* c = static_cast<GcsCircleWork*>(work);
    GcsWork* w = c->gcs;
    if (w->state == BOS_GCS_STATE_DEFEATED) {
        StopBgFx();
        return 0;
    }
    if (w->state == BOS_GCS_STATE_RETURN || w->state == BOS_GCS_STATE_CARD_BROKEN) return ++c->endTimer < 67;
    if (w->state != BOS_GCS_STATE_SUMMON) return 0;
    switch (w->stateStep) {
        case 1:
        case 5: {
            s32 f = w->bgFrame - 21;
            if (f < 0 || f > 6) break;
            c->frame = s8(f);
            c->gfx = PrizeFrame(ASSET_BOS_GCS_CIRCLE_FRAMES, u32(f));
            c->x = 0xDC00 + kCircleOffsetsX[f] * 256;
            c->y = kBodyY + kCircleOffsetsY[f] * 256;
            break;
        }
        case 3:
            if (++c->paletteTimer >= kCirclePaletteDurations[c->paletteFrame]) {
                c->paletteTimer = 0;
                c->paletteFrame = s16((c->paletteFrame + 1) & 7);
                CirclePalette(w, u32(c->paletteFrame));
            }
            c->summonTimer++;
            if (c->summonTimer == 60 || c->summonTimer == 110) {
                s32 x = c->x + s32(GetRandom() % 101) * 256 - 50 * 256;
                s32 y = c->y + s32(GetRandom() % 17) * 256 - 8 * 256;
                if (!SpawnEnemy(0, x, y, 0)) PortLog("battle: three-body summon found no room");
            }
            break;
        case 4: CirclePalette(w, 0); break;
        case 6:
            c->frame = 0;
            c->gfx = PrizeFrame(ASSET_BOS_GCS_CIRCLE_FRAMES, 0);
            c->x = 0x7B00, c->y = 0x16A00;
            break;
        default: break;
    }
    return 1;
}

void CircleDraw(void* work) {
    GcsCircleWork* c = static_cast<GcsCircleWork*>(work);
    GcsWork* w = c->gcs;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, c->x, c->y, c->z);
    if (c->gfx.get() && w->tiles.get()) DrawSprite(sx, sy, c->gfx, w->tiles, w->palette, nullptr, 3072, 0xFFFF);
}

// --- energy balls ---------------------------------------------------------------

void DrawMarker(GcsWork* w, s32 x, s32 y, s32 z) {
    const u16* gfx = PrizeFrame(ASSET_BOS_GCS_MARKER_FRAMES, 0);
    if (!gfx || !w->tiles3.get()) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, x, y, 0);
    ObjAffine* affine = nullptr;
    if (z < 0 || gBtlWork->zoomScale != 0x100) {
        s32 up = -z / 128;
        s32 scale = up >= 384 ? 128 : 512 - up;
        affine = AllocObjAffine(0, scale, scale, -z < 0x8000);
    }
    DrawSprite(sx, sy, gfx, w->tiles3, w->palette4, affine, 3072, 0xFFF0);
}

void Energy1Init(void* work, const void* arg) {
    GcsEnergy1Work* e = static_cast<GcsEnergy1Work*>(work);
    e->gcs = const_cast<GcsWork*>(static_cast<const GcsWork*>(arg));
    e->x = 0xBC00, e->y = kBodyY, e->z = -0x2400;
    e->angle = e->targetAngle = 0xF4;
    e->speed = 2048;
    e->vx = Sin(e->angle) * e->speed >> 8;
    e->vy = 0;
    e->vz = -(Cos(e->angle) * e->speed) >> 8;
    e->state = BOS_GCS_ENERGY1_SPAWN;
    e->chargeTime = 15;
    e->timer = e->retargetTimer = 0;
    e->gfx = nullptr;
    e->visible = 0;
}

void Energy1Move(GcsEnergy1Work* e) {
    e->x += e->vx;
    e->y += e->vy;
    e->z += e->vz;
    BgFxSetPosition(e->x, e->y, e->z);
}

// The turn toward the target by at most 10, between plain 0-255 values.
u8 TurnToward(u8 angle, u8 target) {
    s32 d = s32(target) - s32(angle);
    if (d > 10) d = 10;
    if (d < -10) d = -10;
    return u8(angle + d);
}

u8 Energy1Update(void* work, Task*) {
    GcsEnergy1Work* e = static_cast<GcsEnergy1Work*>(work);
    GcsWork* w = e->gcs;
    BtlWork* b = gBtlWork;
    switch (e->state) {
        case BOS_GCS_ENERGY1_SPAWN:
            BgFxStartEnemySpawn(e->x, e->y, e->z, 256);
            e->state = BOS_GCS_ENERGY1_FORM;
            return 1;
        case BOS_GCS_ENERGY1_FORM:
            if (BgFxIsActive()) return 1;
            BgFxStartGcsEnergy(e->x, e->y, e->z, 256, 15, 0);
            m4aSongNumStart(701);
            e->state = BOS_GCS_ENERGY1_CHARGE;
            return 1;
        case BOS_GCS_ENERGY1_CHARGE:
            if (++e->timer < e->chargeTime) return 1;
            e->visible = 1;
            e->vy = (b->targetY - e->y) / 15;
            e->timer = 0;
            e->state = BOS_GCS_ENERGY1_ARC;
            break;
        case BOS_GCS_ENERGY1_ARC:
            e->vx = Sin(e->angle) * e->speed >> 8;
            e->vz = -(Cos(e->angle) * e->speed) >> 8;
            e->speed -= 76;
            e->angle = u8(e->angle - 3);
            Energy1Move(e);
            if (++e->timer >= 17) e->state = BOS_GCS_ENERGY1_HOMING, e->timer = 0;
            break;
        case BOS_GCS_ENERGY1_HOMING:
            if (e->timer++ > 0) {
                e->targetAngle = GetAngle(e->x, e->z, b->targetX, b->targetZ);
                e->angle = TurnToward(e->angle, e->targetAngle);
                e->vx = Sin(e->angle) * e->speed >> 8;
                e->vy = 0;
                e->vz = -(Cos(e->angle) * e->speed) >> 8;
                e->speed += 25;
            }
            Energy1Move(e);
            break;
        default: Energy1Move(e); break;
    }
    if (ApplyAttackBox(258, e->x, e->y, e->z, 16, 16, 16)) {
        StopBgFx();
        m4aSongNumStart(673);
        return 0;
    }
    if (e->z >= -2048 || e->x < -0x2000 || e->x > 0x12000 || BossEnded(w)) {
        StopBgFx();
        return 0;
    }
    return 1;
}

void Energy1Draw(void* work) {
    GcsEnergy1Work* e = static_cast<GcsEnergy1Work*>(work);
    if (e->visible) DrawMarker(e->gcs, e->x, e->y, e->z);
}

void Energy2Init(void* work, const void* arg) {
    GcsEnergy2Work* e = static_cast<GcsEnergy2Work*>(work);
    GcsWork* w = const_cast<GcsWork*>(static_cast<const GcsWork*>(arg));
    e->gcs = w;
    e->x = 0xBC00, e->y = kBodyY, e->z = -0x2C00;
    e->scaleX = e->scaleY = 128;
    e->vx = e->vy = e->vz = 0;
    BgFxStartGcsEnergy(e->x, e->y, e->z, 128, 15, 0);
    m4aSongNumStart(704);
    e->state = BOS_GCS_ENERGY2_CHARGE;
    e->timer = 0;
    e->chargeTime = 15;
    e->dropCount = 0;
    e->dropTotal = s16(w->hpPhase == BOS_GCS_HP_PHASE_LOW ? 7 : w->hpPhase == BOS_GCS_HP_PHASE_MID ? 5 : 3);
    e->gfx = nullptr;
    e->visible = 0;
}

void FadeBack() {
    FadeToOriginal(0, 8);
}

u8 Energy2Update(void* work, Task*) {
    GcsEnergy2Work* e = static_cast<GcsEnergy2Work*>(work);
    GcsWork* w = e->gcs;
    BtlWork* b = gBtlWork;
    u8 alive = 1;
    switch (e->state) {
        case BOS_GCS_ENERGY2_CHARGE:
            e->scaleX += 25, e->scaleY += 25;
            BgFxSetScale(e->scaleX, e->scaleY);
            if (++e->timer >= e->chargeTime) e->state = BOS_GCS_ENERGY2_RISE, e->timer = 0;
            break;
        case BOS_GCS_ENERGY2_RISE:
            e->z -= 1280;
            BgFxSetPosition(e->x, e->y, e->z);
            CameraOn(e->x, e->y + e->z);
            if (e->z < -0xF000) e->state = BOS_GCS_ENERGY2_BURST;
            break;
        case BOS_GCS_ENERGY2_BURST:
            StopBgFx();
            BgFxStartTessalyGround(e->x, e->y, e->z, 259);
            m4aSongNumStart(705);
            e->state = BOS_GCS_ENERGY2_WAIT_BURST;
            break;
        case BOS_GCS_ENERGY2_WAIT_BURST:
            if (!BgFxIsActive()) e->state = BOS_GCS_ENERGY2_FADE_OUT;
            break;
        case BOS_GCS_ENERGY2_FADE_OUT:
            FadeToAmount(0, b->fadeAmount, 8);
            e->state = BOS_GCS_ENERGY2_SPAWN_DROP;
            break;
        case BOS_GCS_ENERGY2_SPAWN_DROP: {
            const BtlObj* p = Player();
            s32 px = p ? p->x : 0x8000, py = p ? p->y : kBodyY;
            s32 r = GetRandom() & 0x7FFF;
            e->x = (px + r < 0x3001 || px + r > 0x14FFF) ? px : px + r - 0x4000;
            e->y = py + s32(GetRandom() % 16385) - 0x2400;
            e->z = -0xF000;
            e->vz = 1536;
            BgFxStartGcsEnergy(e->x, e->y, e->z, 256, 15, 0);
            e->visible = 1;
            e->state = BOS_GCS_ENERGY2_FALL;
            break;
        }
        case BOS_GCS_ENERGY2_FALL: {
            e->z += e->vz;
            BgFxSetPosition(e->x, e->y, e->z);
            bool hit = ApplyAttackBox(260, e->x, e->y, e->z, 16, 16, 16);
            if (hit) m4aSongNumStart(670);
            else if (e->z >= -2048) m4aSongNumStart(703);
            if (hit || e->z >= -2048) {
                StopBgFx();
                e->visible = 0;
                e->dropCount++;
                e->timer = 0;
                e->state = BOS_GCS_ENERGY2_NEXT_DROP;
            }
            break;
        }
        case BOS_GCS_ENERGY2_NEXT_DROP:
            if (e->dropCount < e->dropTotal) {
                if (++e->timer >= 50) e->state = BOS_GCS_ENERGY2_SPAWN_DROP;
            } else if (!BgFxIsActive()) {
                StopBgFx();
                FadeBack();
                e->state = BOS_GCS_ENERGY2_END;
            }
            break;
        default: alive = 0; break;
    }
    if (BossEnded(w)) {
        if (BgFxIsActive()) {
            StopBgFx();
            FadeBack();
        }
        e->visible = 0;
        return 0;
    }
    return alive;
}

void Energy2Draw(void* work) {
    GcsEnergy2Work* e = static_cast<GcsEnergy2Work*>(work);
    if (e->visible) DrawMarker(e->gcs, e->x + 256, e->y, e->z);
}

// --- platform -------------------------------------------------------------------

void TraceIta(u8 state) {
    if (state < sizeof kItaStates / sizeof kItaStates[0])
        Trace("trace: frame %u boss task_bos_gcs platform %s", kItaStates[state]);
}

void ItaInit(void* work, const void* arg) {
    GcsItaWork* p = static_cast<GcsItaWork*>(work);
    p->gcs = const_cast<GcsWork*>(static_cast<const GcsWork*>(arg));
    p->x = 0x12C00, p->y = 0x17C00, p->z = -0x7800;
    p->vz = 0x100;
    p->gravity = 25;
    p->moveSteps = 30;
    p->lifeTimer = p->offTimer = 0;
    p->state = BOS_GCS_ITA_ENTER;
    p->gfx = PrizeFrame(ASSET_BOS_GCS_ITA_FRAMES, 0);
    p->gfx2 = PrizeFrame(ASSET_BOS_GCS_ITA_FRAMES, 1);
    ColliderInit(&p->collider, COLLIDER_TYPE_PLATFORM, 32, 3);
    ColliderSetPosition(&p->collider, p->x, p->y, p->z);
    TraceIta(p->state);
}

// Moves over the steps left toward (x, z); true when there.
bool ItaMoveToward(GcsItaWork* p, s32 x, s32 z) {
    if (p->moveSteps <= 0) return true;
    ApproachValue(&p->x, x, p->moveSteps);
    ApproachValue(&p->z, z, p->moveSteps);
    return --p->moveSteps <= 0;
}

void ItaSetState(GcsItaWork* p, u8 state) {
    p->state = state;
    TraceIta(state);
}

void ItaUpdateLifetime(GcsItaWork* p) {
    if (++p->lifeTimer < 600) return;
    p->moveSteps = 30;
    ItaSetState(p, BOS_GCS_ITA_LEAVE);
}

void ItaUpdateRider(GcsItaWork* p) {
    GcsWork* w = p->gcs;
    if (gBtlWork->platform.get() == &p->collider)
        w->flags |= GCS_FLAG_PLAYER_ON_PLATFORM;
    else
        w->flags &= ~GCS_FLAG_PLAYER_ON_PLATFORM;
}

s32 Toward(s32 from, s32 to) {
    s32 d = (to - from) / 2;
    if (d > 0x500) d = 0x500;
    if (d < -0x500) d = -0x500;
    return from + d;
}

u8 ItaUpdate(void* work, Task*) {
    GcsItaWork* p = static_cast<GcsItaWork*>(work);
    GcsWork* w = p->gcs;
    ItaUpdateRider(p);
    bool riding = w->flags & GCS_FLAG_PLAYER_ON_PLATFORM;
    if (Defeated(w) && p->state < BOS_GCS_ITA_LEAVE) ItaSetState(p, BOS_GCS_ITA_LEAVE);
    switch (p->state) {
        case BOS_GCS_ITA_ENTER:
            if (ItaMoveToward(p, 0x1400, -0x1400)) ItaSetState(p, BOS_GCS_ITA_WAIT);
            break;
        case BOS_GCS_ITA_WAIT:
            if (riding) ItaSetState(p, BOS_GCS_ITA_CARRY);
            ItaUpdateLifetime(p);
            break;
        case BOS_GCS_ITA_CARRY:
            if (riding) {
                const BtlObj* h = Head(w);
                p->x = Toward(p->x, h->x - 0x3200);
                p->y = Toward(p->y, h->y);
                p->z = Toward(p->z, h->z + 0x500);
            } else if (++p->offTimer >= 50) {
                ItaSetState(p, BOS_GCS_ITA_FALL);
            }
            ItaUpdateLifetime(p);
            break;
        case BOS_GCS_ITA_FALL:
            if (riding) {
                p->offTimer = 0;
                ItaSetState(p, BOS_GCS_ITA_CARRY);
            } else if (p->z < 0) {
                p->z += p->vz;
                p->vz += p->gravity;
                if (p->z > 0) p->z = 0;
            }
            ItaUpdateLifetime(p);
            break;
        case BOS_GCS_ITA_LEAVE:
            if (ItaMoveToward(p, -0x5000, -0x1400)) ItaSetState(p, BOS_GCS_ITA_END);
            break;
        default:
            w->flags &= ~GCS_FLAG_PLATFORM_ACTIVE;
            return 0;
    }
    ColliderSetPosition(&p->collider, p->x, p->y, p->z);
    return 1;
}

void ItaDraw(void* work) {
    GcsItaWork* p = static_cast<GcsItaWork*>(work);
    GcsWork* w = p->gcs;
    if (!w->tiles2.get()) return;
    s16 sx, sy;
    bool ridden = w->flags & GCS_FLAG_PLAYER_ON_PLATFORM;
    if (p->gfx.get()) {
        WorldToScreen(&sx, &sy, p->x, p->y, p->z);
        u16 flags = ridden ? 2048 : GetBattleSpritePriorityFlags(p->y);
        DrawSprite(sx, sy, p->gfx, w->tiles2, w->palette2, nullptr, flags, u16(-((p->y >> 6) & 0xFFFC) - 0x1000));
    }
    if (p->gfx2.get()) {
        s32 scale = 256 - (-p->z / 128);
        if (scale < 128) scale = 128;
        WorldToScreen(&sx, &sy, p->x, p->y, 0);
        DrawSprite(sx, sy, p->gfx2, w->tiles2, w->palette3, AllocObjAffine(0, scale, scale, 0), 3072, 0xFFF0);
    }
}

void ItaDestroy(void* work) { ColliderUnregister(&static_cast<GcsItaWork*>(work)->collider); }

// --- rocks ----------------------------------------------------------------------

void RockInit(void* work, const void* arg) {
    GcsRockWork* r = static_cast<GcsRockWork*>(work);
    GcsWork* w = const_cast<GcsWork*>(static_cast<const GcsWork*>(arg));
    const BtlWork* b = gBtlWork;
    r->gcs = w;
    r->front = u8(GetRandom() & 1);
    r->gfx = PrizeFrame(ASSET_BOS_GCS_ITA_FRAMES, 2 + GetRandom() % 3);
    // A front rock comes from the right while the drift blows left; a back rock the other way.
    bool fromRight = (w->driftX <= 0) == bool(r->front);
    r->x = b->viewX + (fromRight ? 0x8800 : -0x8800);
    r->y = (r->front ? b->yMax : b->yMin) * 256 - 0x8C00;
    r->z = s32(GetRandom() % 101) * 256;
    u32 d = GetRandom() % 13;
    u8 angle = u8(fromRight ? 198 - d : 58 + d);
    s32 speed = r->front ? 1792 + s32(GetRandom() % 769) : s32((GetRandom() % 513) | 0x400);
    r->vx = speed * Sin(angle) >> 8;
    r->vz = -(speed * Cos(angle)) >> 8;
}

u8 RockUpdate(void* work, Task*) {
    GcsRockWork* r = static_cast<GcsRockWork*>(work);
    const BtlWork* b = gBtlWork;
    if (r->gcs->flags & GCS_FLAG_DRIFT_CHANGED) {
        r->vx = -r->vx;
        r->vz = -r->vz;
    } else {
        r->x += r->vx;
        r->z += r->vz;
    }
    return r->x >= b->viewX - 0x8800 && r->x <= b->viewX + 0x8800;
}

void RockDraw(void* work) {
    GcsRockWork* r = static_cast<GcsRockWork*>(work);
    GcsWork* w = r->gcs;
    if (!r->gfx.get() || !w->tiles2.get()) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, r->x, r->y, r->z);
    if (r->front)
        DrawSprite(sx, sy, r->gfx, w->tiles2, w->palette2, nullptr, 1024, 10);
    else
        DrawSprite(sx, sy, r->gfx, w->tiles2, w->palette2, AllocObjAffine(0, 89, 89, 0), 3072, 245);
}

// --- boss task ------------------------------------------------------------------

void BossInit(void* work, const void* arg) {
    GcsWork* w = static_cast<GcsWork*>(work);
    BtlWork* b = gBtlWork;
    sGcs = w;
    bool event = arg != nullptr;
    w->flags = event ? GCS_FLAG_IN_EVENT : 0;
    TaskPoolInit(&w->tasks, 4);
    TaskPool* mapPool = event ? &w->tasks : &b->taskPools[1];
    if (!TaskCreate(mapPool, &gTaskDescBosGcsMap, nullptr)) PortLog("battle: three-body stage not created");
    w->state = event ? BOS_GCS_STATE_EVENT_IDLE : BOS_GCS_STATE_IDLE;
    w->attackState = w->lastState = 1;
    w->attackCycle = 0;
    w->hitCount = w->timer = 0;
    w->stateStep = w->stepTimer = w->bgFrame = w->bgFrameTimer = 0;
    w->hpPhase = BOS_GCS_HP_PHASE_HIGH;
    w->driftX = -51;
    w->bodyX = u32(kAnchorX), w->bodyY = u32(kBodyY), w->bodyZ = u32(kAnchorZ);
    w->tiles = w->tiles2 = w->tiles3 = nullptr;
    w->palette = w->palette2 = w->palette3 = w->palette4 = nullptr;
    InitEnemyBtlObj(Anchor(w), &kKind, kAnchorX, kBodyY, kAnchorZ);
    InitEnemyBtlObj(Head(w), &kKind, kAnchorX, kBodyY, kHeadZ);
    InitEnemyBtlObj(Hand(w), &kKind, 0x9000, kBodyY, 0);
    if (!event) {
        BtlObj* a = Anchor(w);
        BtlObj* h = Head(w);
        BtlObj* hand = Hand(w);
        SetBtlObjUnhittable(a, 1);
        a->flags |= BTLOBJ_FLAG_FACING_LEFT | BTLOBJ_FLAG_NEVER_USES_CARDS;
        h->flags |= BTLOBJ_FLAG_FACING_LEFT | kMainBodyFlag;
        h->height = 16, h->radiusX = 16, h->radiusY = 16;
        SetBtlObjUnhittable(hand, 1);
        hand->flags |= BTLOBJ_FLAG_FACING_LEFT | kHandFlags | BTLOBJ_FLAG_NEVER_USES_CARDS;
        hand->height = 32, hand->radiusX = 16, hand->radiusY = 16;
        SetBtlObjParent(hand, h);
    }
    ColliderInit(&Hand(w)->collider, COLLIDER_TYPE_PLATFORM, 16, 32);
    ColliderSetDisabled(&Hand(w)->collider, 1);
    b->bossPriorityOffset = 0;
    SetBtlPaletteFadeExcluded(16, 1);
    if (!event) {
        SetBattleActorPosition(0x6400, kBodyY, 0);
        b->gimmickX = 0x2800, b->gimmickY = kBodyY, b->gimmickZ = 0;
    }
    if (!TaskCreate(&w->tasks, &gTaskDescBosGcsMain, w)) PortLog("battle: three-body body task not created");
    b->bossX = Anchor(w)->x, b->bossY = Anchor(w)->y, b->bossZ = Anchor(w)->z;
    TraceState(w->state);
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_gcs hp %d", unsigned(gFrameCounter), int(Head(w)->hp));
}

u8 BossUpdate(void* work, Task*) {
    GcsWork* w = static_cast<GcsWork*>(work);
    BtlWork* b = gBtlWork;
    if (InEvent(w)) {
        TaskPoolUpdate(&w->tasks);
        return 1;
    }
    BtlObj* h = Head(w);
    s32 hpBefore = h->hp;
    switch (UpdateBtlObjReaction(h)) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_GRAVITY:
            w->flags |= GCS_FLAG_HURT;
            w->timer = 20;
            break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED: SetState(w, BOS_GCS_STATE_DEFEATED); break;
        case BTL_REACTION_CARD_BROKEN: SetState(w, BOS_GCS_STATE_CARD_BROKEN); break;
        case BTL_REACTION_CARD_ACTION:
            SetState(w, BOS_GCS_STATE_ATTACK_START);
            SetBtlObjUnhittable(h, 1);
            break;
        default: break;
    }
    if (h->hp != hpBefore && PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_gcs hp %d", unsigned(gFrameCounter), int(h->hp));
    if (w->flags & GCS_FLAG_HURT) {
        if (w->timer > 0) w->timer--;
        if (w->timer <= 1) {
            w->hitCount = 0;
            w->flags &= ~GCS_FLAG_HURT;
            ReloadBodyPalette();
            ClearBtlObjActionFlags(h);
            u32 s = w->state;
            if (h->hp > 0 && s != BOS_GCS_STATE_RETURN && s != BOS_GCS_STATE_IDLE && s != BOS_GCS_STATE_SHOCKWAVE &&
                s != BOS_GCS_STATE_SUMMON && s != BOS_GCS_STATE_CARD_BROKEN && s != BOS_GCS_STATE_DEFEATED)
                SetState(w, BOS_GCS_STATE_RETURN);
        }
    }
    if (ConsumeGimmickFlag(0) && !Defeated(w)) {
        if (TaskCreate(&w->tasks, &gTaskDescBosGcsIta, w))
            w->flags |= GCS_FLAG_PLATFORM_ACTIVE;
        else
            PortLog("battle: three-body platform not created");
    }
    const BtlObj* p = Player();
    b->bossPriorityOffset = s16(w->state == BOS_GCS_STATE_SHOCKWAVE && p && p->z < -0x1000 ? -30 : 0);
    TaskPoolUpdate(&w->tasks);
    b->bossX = Anchor(w)->x, b->bossY = Anchor(w)->y, b->bossZ = Anchor(w)->z;
    if (w->flags & GCS_FLAG_DEFEAT_DONE) {
        Trace("trace: frame %u boss task_bos_gcs %s", "gone");
        return 0;
    }
    return 1;
}

void BossDraw(void* work) { TaskPoolDraw(&static_cast<GcsWork*>(work)->tasks); }

void BossDestroy(void* work) {
    GcsWork* w = static_cast<GcsWork*>(work);
    TaskPoolDestroy(&w->tasks);
    ColliderUnregister(&Hand(w)->collider);
    for (BtlObj& o : w->body) ReleaseEnemyBtlObj(&o);
    if (sGcs == w) sGcs = nullptr;
}

}  // namespace

GcsMainWork* BosGcsMainWork(GcsWork* w) { return sMain && sMain->gcs.get() == w ? sMain : nullptr; }

extern const TaskDesc gTaskDescBosGcs = {"task_bos_gcs", BossInit, BossUpdate, BossDraw, BossDestroy, sizeof(GcsWork)};
extern const TaskDesc gTaskDescBosGcsMain = {"task_bos_gcs_main", MainInit, MainUpdate, MainDraw, MainDestroy,
                                             sizeof(GcsMainWork)};
extern const TaskDesc gTaskDescBosGcsMap = {"task_bos_gcs_map", MapInit, MapUpdate, nullptr, nullptr, 4};
extern const TaskDesc gTaskDescBosGcsCircle = {"task_bos_gcs_circle", CircleInit, CircleUpdate, CircleDraw, nullptr,
                                               sizeof(GcsCircleWork)};
extern const TaskDesc gTaskDescBosGcsEnergy1 = {"task_bos_gcs_energy1", Energy1Init, Energy1Update, Energy1Draw,
                                                nullptr, sizeof(GcsEnergy1Work)};
extern const TaskDesc gTaskDescBosGcsEnergy2 = {"task_bos_gcs_energy2", Energy2Init, Energy2Update, Energy2Draw,
                                                nullptr, sizeof(GcsEnergy2Work)};
extern const TaskDesc gTaskDescBosGcsIta = {"task_bos_gcs_ita", ItaInit, ItaUpdate, ItaDraw, ItaDestroy,
                                            sizeof(GcsItaWork)};
extern const TaskDesc gTaskDescBosGcsRock = {"task_bos_gcs_rock", RockInit, RockUpdate, RockDraw, nullptr,
                                             sizeof(GcsRockWork)};
