// The sorcerer boss of battle 149: the boss task that owns the lamp (the hit
// points) and the giant, the pillar stage with its geometry (the battle's
// bounds callback and the ground query), the lamp and its shadow.
#include "bos/bos_zq.h"

#include <cstdint>
#include <cstring>

#include "asset_addresses.h"
#include "bg.h"
#include "bos/bos.h"
#include "bos/bos_map.h"
#include "bos/bos_zq_internal.h"
#include "btl/btl_phase.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "card/prize_assets.h"
#include "engine_data.h"
#include "engine_math.h"
#include "game_state.h"
#include "gba/memory.h"
#include "heap.h"
#include "lib/m4a.h"
#include "main.h"
#include "pallet.h"
#include "port/harness.h"
#include "port/port.h"
#include "random.h"
#include "bos/chara.h"
#include "vtrans.h"

// Runs a boss fight split between a hittable lamp and a body parented to it, on a stage of three
// pillars of variable height. BossInit sets the pillar levels and starts the child tasks;
// BossUpdate then turns the lamp's hit reactions into boss states, which the child tasks read
// through the shared ZqWork. The pillar levels are globals that feed the map drawing, the bounds
// clamp and the ground query, so all three agree on the terrain. The bounds clamp also stores the
// pillar shape from which the lamp picks its flight target. Positions are fixed point with 256
// units to a pixel, and negative z is up.
s16 gBosZqLeftPillarLevel, gBosZqMiddlePillarLevel, gBosZqRightPillarLevel;
s16 gBosZqPillarShape;
// The player's position in whole pixels, refreshed at the end of each battle update; it keeps its
// last value while there is no player object.
s16 gBosZqActorX, gBosZqActorY, gBosZqActorZ;
s8 gBosZqShakeActive;
// Timer and step both count updates, but only the step selects the phase of the shake.
s16 gBosZqShakeTimer, gBosZqShakeDuration, gBosZqShakeStep;
s32 gBosZqShakeOffset;

namespace {

constexpr EmyKind kKind = {33, 100, 16, 16, 24, 0, 0};
constexpr s32 kLampX = 0x29600, kLampY = 0x15400, kLampZ = -0xB400;
constexpr u64 kLampFlags = 0x400ull | BTLOBJ_FLAG_NO_BREAK_POP;
constexpr u32 kPillarColumns[3] = {6, 13, 20};
// Each pillar is 7 map columns, or 56 pixels (0x3800 units), wide, which matches the boundaries
// 0x1B200, 0x1EA00, 0x22200 and 0x25A00 in the ground query. Rows 9 to 31 run to the bottom of the
// 32-row block.
constexpr u32 kPillarFirstRow = 9, kPillarRows = 23, kPillarWidth = 7;
// One screen block: 32 by 32 map entries of 2 bytes.
constexpr u32 kBlockBytes = 2048;
constexpr u16 kObjTileBytes = 10240, kBirdFrameBytes = 512;
constexpr u32 kLampFrame = 12, kBirdFrame = 14;

// Indexed by the boss state number, so the order must follow the BOS_ZQ_STATE values.
const char* const kStateNames[] = {"IDLE",          "SWITCH_SIDE", "ROCK_THROW", "SLAM",     "BEAM",       "SWEEP_BEAM",
                                   "SHIFT_PILLARS", "CARD_BROKEN", "UNUSED",     "DEFEATED", "EVENT_IDLE", "GIMMICK"};
const char* const kPhaseNames[] = {"START", "STAIRS", "GIMMICK", "FLAT"};

// Set by BossInit and cleared by BossDestroy only if it still points at the work being destroyed.
ZqWork* sZq = nullptr;
u16* sMapBuffer = nullptr;  // the screen block holding the pillars (EWRAM)
BgMapBlock sMapBlocks[4] = {};

BtlObj* Player() { return gBtlWork ? gBtlWork->actor.get() : nullptr; }
s32 TopOf(s16 level) { return BosZqPillarTop(level); }

}  // namespace

// --- shared -------------------------------------------------------------------

const void* BosZqRom(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }

// Reads entry `index` of a table of 32-bit words, or 0 when the entry lies outside the game's
// records. Callers that use the word as an address still range-check the data behind it.
u32 BosZqRomWord(AssetId table, u32 index) {
    const u32* p = static_cast<const u32*>(BosZqRom(AssetAddr(table) + 4 * index));
    return IsGameRecord(p) ? *p : 0;
}

void BosZqTrace(const char* what) {
    if (PortHarnessTraceBattle()) PortLog("trace: frame %u boss task_bos_zq %s", unsigned(gFrameCounter), what);
}

// Enters a state from its first step. Setting the current state again restarts it, except for
// DEFEATED, which cannot be left or restarted.
void BosZqSetState(ZqWork* w, u32 state) {
    if (w->state == BOS_ZQ_STATE_DEFEATED) return;  // nothing replaces or restarts the defeat
    w->state = state;
    w->stateStep = 0;
    w->stepTimer = 0;
    if (state < sizeof kStateNames / sizeof kStateNames[0] && PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_zq state %s", unsigned(gFrameCounter), kStateNames[state]);
}

void BosZqSetPillarPhase(ZqWork* w, s16 phase) {
    w->pillarPhase = phase;
    // The unsigned cast turns a negative phase into a large number, so one comparison guards both
    // ends of the name table.
    if (u32(phase) < 4 && PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_zq pillars %s", unsigned(gFrameCounter), kPhaseNames[phase]);
}

// Rewrites background palette 0 (the first 32 bytes); BossUpdate calls it when the hurt period
// ends.
void BosZqLoadMajinPalette() {
    LoadPaletteWithEffect(BosZqRom(AssetAddr(ASSET_BOS_ZQ_MAJIN_PALETTE)), GbaPtrFrom<void>(BG_PLTT), 32);
}

// Changes only the numbers that collision and ground queries use. The picture follows when
// BosZqDrawPillars is called.
void BosZqSetPillarLevels(s16 left, s16 middle, s16 right) {
    gBosZqLeftPillarLevel = left;
    gBosZqMiddlePillarLevel = middle;
    gBosZqRightPillarLevel = right;
}

// Reduces three levels to one of nine shapes by comparing left with middle, then middle with
// right; left is never compared with right. The starting levels 7, 0, 0 give left above middle and
// middle equal to right, hence LEFT_HIGH.
s16 BosZqClassifyPillars(s16 l, s16 m, s16 r) {
    if (l > m) {
        if (m > r) return BOS_ZQ_PILLAR_SHAPE_DESCENDING;
        if (m < r) return BOS_ZQ_PILLAR_SHAPE_VALLEY;
        return BOS_ZQ_PILLAR_SHAPE_LEFT_HIGH;
    }
    if (l < m) {
        if (m > r) return BOS_ZQ_PILLAR_SHAPE_PEAK;
        if (m < r) return BOS_ZQ_PILLAR_SHAPE_ASCENDING;
        return BOS_ZQ_PILLAR_SHAPE_LEFT_LOW;
    }
    if (m > r) return BOS_ZQ_PILLAR_SHAPE_RIGHT_LOW;
    if (m < r) return BOS_ZQ_PILLAR_SHAPE_RIGHT_HIGH;
    return BOS_ZQ_PILLAR_SHAPE_FLAT;
}

// --- bounds and ground ------------------------------------------------------------

namespace {

// One bounds query: pointers to the caller's coordinates plus the three pillar tops. The High
// helpers each handle one raised edge. An object lower than the raised top is pushed out to the
// neighbour's side, while one at or above it stands on that top.
struct Clamp {
    s32 *x, *z, *floor;
    s32 zL, zM, zR;
    BtlObj* player;
    // Up is negative, so a larger z is lower. An object exactly at the top counts as standing on
    // it.
    bool Below(s32 top) const { return *z > top; }
    // Reports the lower neighbour's top as the floor and moves x to the edge limit; the 1 tells
    // the caller that x was changed.
    u8 Push(s32 floor, s32 to) {
        *this->floor = floor;
        *x = to;
        return 1;
    }
    // Accepts the position unchanged. At an edge it also hides the player's shadow, which would
    // otherwise hang over the drop.
    u8 Floor(s32 floor, bool edge) {
        *this->floor = floor;
        if (edge && player) player->flags |= BTLOBJ_FLAG_HIDE_SHADOW;
        return 0;
    }
    // The left pillar's reach when it stands above the middle one.
    u8 HighLeft() {
        // The limit 0x1F600 is 12 pixels past the pillar boundary at 0x1EA00. It still belongs to
        // the left range in ClampBosZqBounds, so an object held there gets the same answer on the
        // next call rather than jittering.
        if (Below(zL)) return Push(zM, 0x1F600);
        return Floor(zL, *x >= 0x1E601);
    }
    u8 HighMiddleToRight() {
        if (Below(zM)) return Push(zR, 0x22E00);
        return Floor(zM, *x >= 0x21E01);
    }
    u8 HighRight() {
        // From the right pillar an object is pushed 16 pixels left of the boundary at 0x22200, to
        // 0x21200.
        if (Below(zR)) return Push(zM, 0x21200);
        return Floor(zR, *x <= 0x221FF);
    }
    u8 HighMiddleToLeft() {
        if (Below(zM)) return Push(zL, 0x1DA00);
        return Floor(zM, *x <= 0x1E9FF);
    }
};

}  // namespace

// Resolves x against the raised pillars and returns 1 when it had to move it. The floor of the
// matching pillar goes to floorZ, while y is only checked for null. Example with levels 7, 0, 0:
// at x 0x1F000, an object below the left top is moved to 0x1F600 with the middle floor; one above
// that top keeps its x and gets the left floor.
u8 ClampBosZqBounds(s32* x, s32* y, s32* z, s32* floorZ) {
    s32 floorStore = 0, zStore = 0;
    // Missing floorZ or z pointers are replaced by local stores, so a caller may leave them out; a
    // missing z counts as height 0.
    if (!floorZ) floorZ = &floorStore;
    if (!z) z = &zStore;
    if (!x || !y) return 0;
    BtlObj* player = Player();
    // Cleared on each query and set again by Floor only near an edge, so the flag reflects the
    // latest query.
    if (player) player->flags &= ~BTLOBJ_FLAG_HIDE_SHADOW;
    s16 l = gBosZqLeftPillarLevel, m = gBosZqMiddlePillarLevel, r = gBosZqRightPillarLevel;
    gBosZqPillarShape = BosZqClassifyPillars(l, m, r);
    Clamp c{x, z, floorZ, TopOf(l), TopOf(m), TopOf(r), player};
    // Ranges are chosen from the x passed in, before a push can alter it.
    const s32 px = *x;
    switch (gBosZqPillarShape) {
        case BOS_ZQ_PILLAR_SHAPE_DESCENDING:
            if (px >= 0x22E01) return c.Floor(c.zR, false);
            if (px <= 0x1F600) return c.HighLeft();
            return c.HighMiddleToRight();
        case BOS_ZQ_PILLAR_SHAPE_VALLEY:
            if (px <= 0x1F600) return c.HighLeft();
            if (px <= 0x211FF) return c.Floor(c.zM, false);
            return c.HighRight();
        case BOS_ZQ_PILLAR_SHAPE_LEFT_HIGH:
            if (px >= 0x1F601) return c.Floor(c.zM, false);
            return c.HighLeft();
        case BOS_ZQ_PILLAR_SHAPE_PEAK:
            if (px <= 0x1D9FF) return c.Floor(c.zL, false);
            if (px >= 0x22E01) return c.Floor(c.zR, false);
            // An object below a middle peak leaves by the nearer side; the split at 0x20600 is the
            // centre of the middle pillar, halfway between 0x1EA00 and 0x22200.
            if (c.Below(c.zM)) return px > 0x205FF ? c.Push(c.zR, 0x22E00) : c.Push(c.zL, 0x1DA00);
            return c.Floor(c.zM, px <= 0x1E9FF || px >= 0x21E01);
        case BOS_ZQ_PILLAR_SHAPE_ASCENDING:
            if (px <= 0x1D9FF) return c.Floor(c.zL, false);
            if (px >= 0x21200) return c.HighRight();
            return c.HighMiddleToLeft();
        case BOS_ZQ_PILLAR_SHAPE_LEFT_LOW:
            if (px <= 0x1D9FF) return c.Floor(c.zL, false);
            return c.HighMiddleToLeft();
        case BOS_ZQ_PILLAR_SHAPE_RIGHT_LOW:
            if (px >= 0x22E01) return c.Floor(c.zR, false);
            return c.HighMiddleToRight();
        case BOS_ZQ_PILLAR_SHAPE_RIGHT_HIGH:
            if (px <= 0x211FF) return c.Floor(c.zM, false);
            return c.HighRight();
        default: return c.Floor(c.zM, false);
    }
}

// Gives the height of the ground under x, and returns nonzero only when a shadow there lies wholly
// on one level. Within 4 pixels (0x400) of a boundary it returns 0, unless the pillars on both
// sides are equally high. At x 0x1EC00, for instance, the middle top is reported, but the result
// is 1 only if left and middle match. px and groundZ must not be null.
u8 BosZqGetGroundZ(s32* px, s32*, s32*, s32* groundZ) {
    const s32 x = *px;
    const s32 zL = TopOf(gBosZqLeftPillarLevel), zM = TopOf(gBosZqMiddlePillarLevel),
              zR = TopOf(gBosZqRightPillarLevel);
    if (x > 0x259FF) {
        *groundZ = 0;
        // Outside the pillars the ground is 0, and the margin here is 4 pixels beyond the pillar's
        // outer edge.
        return x >= 0x25E00;
    }
    if (x >= 0x22200) {
        *groundZ = zR;
        return x <= 0x25600 && (x >= 0x22600 || zR == zM);
    }
    if (x >= 0x1EA00) {
        *groundZ = zM;
        return (x >= 0x1EE00 || zM == zL) && (x < 0x21E01 || zR == zM);
    }
    if (x >= 0x1B200) {
        *groundZ = zL;
        return x >= 0x1B600 && (x < 0x1E601 || zM == zL);
    }
    *groundZ = 0;
    return x <= 0x1AE00;
}

u8 BosZqGetActorPillar() {
    const BtlObj* p = Player();
    // Without a player, x counts as 0 and the answer is the left pillar.
    s32 x = p ? p->x : 0;
    if (x < 0x1EA00) return BOS_ZQ_PILLAR_LEFT;
    if (x < 0x22200) return BOS_ZQ_PILLAR_MIDDLE;
    return BOS_ZQ_PILLAR_RIGHT;
}

// --- pillar stage -------------------------------------------------------------------

namespace {

// Limits the refusal message to one per run, as pillars may be redrawn many times.
bool sLoggedPillarMap = false;

// The screen block of a pillar at `level`: side pillars (row 0) or the middle one.
const u16* PillarMap(u32 row, s16 level) {
    if (level < 0 || level > BOS_ZQ_MAX_LEVEL) return nullptr;
    // The table holds 15 maps per row: level 3 of the middle pillar is entry 1 * 15 + 3 = 18.
    const u16* block = static_cast<const u16*>(BosZqRom(BosZqRomWord(ASSET_BOS_ZQ_PILLAR_MAPS, row * 15 + u32(level))));
    if (IsGameDataRange(block, kBlockBytes, 2)) return block;
    if (!sLoggedPillarMap) {
        sLoggedPillarMap = true;
        PortLog("battle: sorcerer pillar map of level %d refused", int(level));
    }
    return nullptr;
}

void RequestColumn(u32 column, const u16* map) {
    // A missing map leaves the old column on screen; a missing buffer makes this a no-op.
    if (!map || !sMapBuffer) return;
    // The source is a full screen block laid out like the buffer, so one offset serves both.
    // Column 13 gives 2 * (9 * 32 + 13) = 602 bytes. This is also why the left and right pillars
    // can share one map: each copies its own columns from it.
    const u32 offset = 2 * (kPillarFirstRow * 32 + column);
    RequestMapRowsCopy(GbaAddr(map) + offset, GbaAddr(sMapBuffer) + offset, kPillarWidth, kPillarRows);
}

// Rebuilds the 2 by 2 layout. Block 2 is the writable copy with the pillars; the others come
// straight from game data, and any that fails the range check becomes null.
void SendStageBlocks() {
    for (u32 i = 0; i < 4; i++) {
        const u32 src = i == 2 ? 0 : BosZqRomWord(ASSET_BOS_ZQ_BG_MAPS, i);
        const u16* block = i == 2 ? sMapBuffer : static_cast<const u16*>(BosZqRom(src));
        sMapBlocks[i] = (block && (i == 2 || IsGameDataRange(block, kBlockBytes, 2))) ? block : nullptr;
    }
    SetBgMapBlocks(0, sMapBlocks, 2, 2);
}

void ScrollStage() {
    const BtlWork* b = gBtlWork;
    ScrollBgMapTo(0, (b->viewX >> 8) + 8, (b->viewY >> 8) + 40);
}

}  // namespace


// Must be called after the pillar levels change, since it reads them to choose the maps.
void BosZqDrawPillars() {
    RequestColumn(kPillarColumns[0], PillarMap(0, gBosZqLeftPillarLevel));
    RequestColumn(kPillarColumns[1], PillarMap(1, gBosZqMiddlePillarLevel));
    RequestColumn(kPillarColumns[2], PillarMap(0, gBosZqRightPillarLevel));
    SendStageBlocks();
}

void BosZqStartShake(s16 duration) {
    gBosZqShakeActive = 1;
    gBosZqShakeDuration = duration;
    gBosZqShakeTimer = gBosZqShakeStep = 0;
    gBosZqShakeOffset = 0;
}

// Advances the shake by one update and returns the vertical offset. The offset follows a four-step
// cycle: steps 0 and 1 give +2 pixels (0x200), steps 2 and 3 give -2. Odd steps fall through both
// tests and keep the previous value.
s32 BosZqUpdateShake() {
    if (!gBosZqShakeActive) return gBosZqShakeOffset;
    if (gBosZqShakeTimer < gBosZqShakeDuration) {
        if (gBosZqShakeStep % 4 == 0)
            gBosZqShakeOffset = 0x200;
        else if (gBosZqShakeStep % 4 == 2)
            gBosZqShakeOffset = -0x200;
        gBosZqShakeStep++;
    }
    if (++gBosZqShakeTimer >= gBosZqShakeDuration) gBosZqShakeActive = 0;
    return gBosZqShakeOffset;
}

namespace {

void MapInit(void* work, const void*) {
    ZqMapWork* w = static_cast<ZqMapWork*>(work);
    BtlWork* b = gBtlWork;
    if (!sMapBuffer) sMapBuffer = static_cast<u16*>(EwramAlloc(kBlockBytes));
    // Block 2 is copied to EWRAM because the pillar columns are written over it during the battle.
    // The copy must come before BosZqDrawPillars, or it would wipe out the columns.
    const u16* base = static_cast<const u16*>(BosZqRom(BosZqRomWord(ASSET_BOS_ZQ_BG_MAPS, 2)));
    if (sMapBuffer) {
        if (IsGameDataRange(base, kBlockBytes, 2))
            std::memcpy(sMapBuffer, base, kBlockBytes);
        else
            std::memset(sMapBuffer, 0, kBlockBytes), PortLog("battle: sorcerer stage block refused");
    } else {
        // The battle goes on without the buffer: RequestColumn does nothing and block 2 stays
        // null.
        PortLog("battle: no memory for the sorcerer's pillars");
    }
    BosZqDrawPillars();
    LoadBgTiles(0, BosZqRom(AssetAddr(ASSET_BOS_ZQ_BG_TILES)), 0x8000);
    LoadBgPalette(0, BosZqRom(AssetAddr(ASSET_BOS_ZQ_BG_PALETTE)), 0x80);
    BosMapStartCamera(0x23E00, 0x12800);
    ScrollBgMapTo(0, b->viewX >> 8, b->viewY >> 8);
    w->paletteTimer = w->paletteFrame = 0;
    gBosZqShakeActive = 0;
    gBosZqShakeTimer = gBosZqShakeDuration = gBosZqShakeStep = 0;
    gBosZqShakeOffset = 0;
}

u8 MapUpdate(void* work, Task*) {
    ZqMapWork* w = static_cast<ZqMapWork*>(work);
    BtlWork* b = gBtlWork;
    // A new palette every 15 updates, with 8 in the cycle, repeats after 120 updates. The mask
    // keeps the frame within 0 to 7, and frame 3 reads from byte 96.
    if (++w->paletteTimer >= 15) {
        w->paletteTimer = 0;
        w->paletteFrame = s16((w->paletteFrame + 1) & 7);
        LoadPalette(BosZqRom(AssetAddr(ASSET_BOS_ZQ_BG_CYCLE_PALETTES) + 32 * u32(w->paletteFrame)),
                    GbaPtrFrom<void>(BG_PLTT + 32), 32);
    }
    // The battle bounds are in pixels, so they are scaled by 256 before the camera margins are
    // applied.
    BosStepCamera({s32(b->xMin) * 256 + 0x1400, s32(b->xMax) * 256 - 0x1C00, s32(b->yMin) * 256 - 0x9000,
                   s32(b->yMax) * 256 - 0x4800});
    // Added after the camera step and before scrolling, so the shake reaches the screen in the
    // same update.
    b->viewY += BosZqUpdateShake();
    ScrollStage();
    return 1;
}

// The pillar block is ours: the layer lets go of it before it is freed.
void MapDestroy(void*) {
    if (!sMapBuffer) return;
    SetBgMapBlocks(0, nullptr, 0, 0);
    EwramFree(sMapBuffer);
    sMapBuffer = nullptr;
}

// --- shadow -----------------------------------------------------------------------

void ShadowInit(void* work, const void* arg) {
    ZqShadowWork* s = static_cast<ZqShadowWork*>(work);
    // Borrowed, not owned: the object must outlive this task, which is why the task pools are
    // destroyed before the objects.
    s->actor = const_cast<BtlObj*>(static_cast<const BtlObj*>(arg));
    s->tiles = LoadObjTiles(BosZqRom(AssetAddr(ASSET_BTL_SHADOW_LARGE_TILES)), 320);
    s->gfx = PrizeFrame(ASSET_BTL_SHADOW_LARGE_FRAMES, 0);
    s->palette = LoadObjPalette(BosZqRom(AssetAddr(ASSET_BSTATES_PALETTE)), 32);
}

u8 ShadowUpdate(void*, Task*) { return 1; }

void ShadowDraw(void* work) {
    ZqShadowWork* s = static_cast<ZqShadowWork*>(work);
    const BtlObj* a = s->actor;
    if (!a || !s->gfx.get() || !s->tiles.get()) return;
    if (a->shadowPriority == 0 || (a->flags & (BTLOBJ_FLAG_HIDE_SHADOW | BTLOBJ_FLAG_HIDE_SHADOW_2))) return;
    ObjAffine* affine = nullptr;
    const s32 height = a->groundZ - a->z;
    if (a->z < 0 || gBtlWork->scale != 256) {
        // The shadow shrinks with height: 512 on the ground, 256 at 128 pixels up (0x8000), and
        // the floor of 128 from 192 pixels on. The last argument to AllocObjAffine is true exactly
        // while the scale is above 256.
        s32 scale = 512 - height / 128;
        if (scale < 128) scale = 128;
        affine = AllocObjAffine(0, scale, scale, height < 0x8000);
    }
    s16 sx, sy;
    // Projected at the ground height rather than the object's z, so the shadow lies on the pillar
    // top beneath the lamp.
    WorldToScreen(&sx, &sy, a->x, a->y, a->groundZ);
    DrawSprite(sx, sy, s->gfx, s->tiles, s->palette, affine, 3072, a->shadowPriority);
}

void ShadowDestroy(void* work) {
    ZqShadowWork* s = static_cast<ZqShadowWork*>(work);
    ReleaseObjGfx(&s->tiles, &s->palette);
}

}  // namespace

// --- lamp ---------------------------------------------------------------------------

s32 BosZqLampChooseTargetX(ZqLampWork* lamp) {
    const ZqWork* w = lamp->zq;
    const bool left = w->body.flags & BTLOBJ_FLAG_FACING_LEFT;
    const s16 shape = gBosZqPillarShape;
    if (shape < 0 || shape > BOS_ZQ_PILLAR_SHAPE_FLAT) return 0;
    if (left) {
        switch (shape) {
            case BOS_ZQ_PILLAR_SHAPE_VALLEY:
            case BOS_ZQ_PILLAR_SHAPE_ASCENDING:
            case BOS_ZQ_PILLAR_SHAPE_RIGHT_HIGH: return 0x21800;
            case BOS_ZQ_PILLAR_SHAPE_LEFT_LOW:
            case BOS_ZQ_PILLAR_SHAPE_RIGHT_LOW: return 0x27800;
            case BOS_ZQ_PILLAR_SHAPE_FLAT: {
                static constexpr s32 kX[3] = {0x27800, 0x24600, 0x21800};
                return kX[GetRandom() % 3];
            }
            default: return 0x24600;
        }
    }
    switch (shape) {
        case BOS_ZQ_PILLAR_SHAPE_DESCENDING:
        case BOS_ZQ_PILLAR_SHAPE_LEFT_HIGH: return 0x1F400;
        case BOS_ZQ_PILLAR_SHAPE_PEAK:
        case BOS_ZQ_PILLAR_SHAPE_LEFT_LOW:
        case BOS_ZQ_PILLAR_SHAPE_RIGHT_HIGH: return 0x19400;
        case BOS_ZQ_PILLAR_SHAPE_FLAT: {
            static constexpr s32 kX[3] = {0x19400, 0x1CE00, 0x1F400};
            return kX[GetRandom() % 3];
        }
        default: return 0x1CE00;
    }
}

namespace {

void Face(BtlObj* o, s32 x) {
    if (x < o->x)
        o->flags |= BTLOBJ_FLAG_FACING_LEFT;
    else
        o->flags &= ~BTLOBJ_FLAG_FACING_LEFT;
}

// A zero timer is what makes the next LampUpdate run the state's entry code, so states that need
// it must be entered through here.
void LampTo(ZqLampWork* l, u8 state) {
    l->state = state;
    l->stateTimer = 0;
}

void LampInit(void* work, const void* arg) {
    ZqLampWork* l = static_cast<ZqLampWork*>(work);
    l->zq = const_cast<ZqWork*>(static_cast<const ZqWork*>(arg));
    l->vx = 128;
    const void* tiles = BosZqRom(AssetAddr(ASSET_BOS_ZQ_OBJ_TILES));
    l->tiles = LoadObjTiles(tiles, kObjTileBytes);
    l->gfx = PrizeFrame(ASSET_BOS_ZQ_OBJ_FRAMES, kLampFrame);
    // The sheet is loaded a second time because LampBird overwrites the start of this set while
    // the lamp keeps using its own.
    l->tiles2 = LoadObjTiles(tiles, kObjTileBytes);
    l->gfx2 = PrizeFrame(ASSET_BOS_ZQ_OBJ_FRAMES, kBirdFrame);
    l->palette = LoadObjPalette(BosZqRom(AssetAddr(ASSET_BOS_ZQ_OBJ_PALETTE)), 96);
    // Its three sprite palettes stay out of the battle's fades (sprite slots follow the 16 backgrounds).
    if (ObjPalette* p = l->palette.get())
        for (u16 i = 0; i < p->count; i++) SetBtlPaletteFadeExcluded(u8(16 + p->index + i), 1);
    l->palette2 = LoadObjPalette(BosZqRom(AssetAddr(ASSET_HIT_FLASH_PALETTE)), 32);
    l->tiles2Frame = l->tiles2Timer = 0;
    // 480 to 600 updates between sounds.
    l->voiceInterval = s16(GetRandom() % 121 + 480);
    l->voiceTimer = 0;
    l->onFlatGround = 1;
    l->moveSteps = 0;
    l->targetX = 0;
    l->angle = 0;
    LampTo(l, BOS_ZQ_LAMP_FLY_OUT);
    TaskPoolInit(&l->tasks, 1);
    if (!TaskCreate(&l->tasks, &gTaskDescBosZqShadow, &l->zq->sub)) PortLog("battle: sorcerer lamp shadow not created");
}

// Sets z outright from the sine table around kLampZ. The angle advances 2 of 256 steps per update,
// so one bob takes 128 updates.
void LampBob(ZqLampWork* l, BtlObj* o) {
    o->z = gSineTable[u8(l->angle)] * 20 + kLampZ;
    l->angle = u16(l->angle + 2);
}

// One frame of a flight to targetX; true on arrival.
bool LampFly(ZqLampWork* l, BtlObj* o) {
    // Passing the steps still left lets the final one land on the target. A count of 200 arrives
    // on the 200th call.
    if (l->moveSteps > 0) ApproachValue(&o->x, l->targetX, l->moveSteps);
    return --l->moveSteps <= 0;
}

void LampBird(ZqLampWork* l) {
    // Six frames of 4 updates each, a 24-update loop.
    if (++l->tiles2Timer < 4) return;
    l->tiles2Timer = 0;
    l->tiles2Frame = s16((l->tiles2Frame + 1) % 6);
    const ObjTiles* t = l->tiles2.get();
    const void* src = BosZqRom(AssetAddr(ASSET_BOS_ZQ_BIRD_TILES) + kBirdFrameBytes * u32(l->tiles2Frame));
    // Copies over the tiles already allocated in object VRAM, at 32 bytes per tile; index 10 lands
    // at 0x06010140. A source outside the game data is skipped and the previous frame stays.
    if (t && IsGameDataRange(src, kBirdFrameBytes, 4))
        RequestDma3Copy(src, GbaPtrFrom<void>(0x06010000u + 32u * t->index), kBirdFrameBytes);
}

// Moves the lamp object held in the boss work, then refreshes what depends on its position. In
// normal play it loops through fly out, hover, fly back and hover; the gimmick phase replaces that
// loop with the low patrol, and defeat freezes it.
u8 LampUpdate(void* work, Task*) {
    ZqLampWork* l = static_cast<ZqLampWork*>(work);
    ZqWork* w = l->zq;
    BtlObj* o = &w->sub;
    // The timer advances only in the states up to SLAM; in later ones the test stops before the
    // increment.
    if (w->state <= BOS_ZQ_STATE_SLAM && ++l->voiceTimer > l->voiceInterval) {
        m4aSongNumStart(274);
        l->voiceTimer = 0;
        l->voiceInterval = s16(GetRandom() % 121 + 480);
    }
    if (w->pillarPhase == BOS_ZQ_PILLAR_PHASE_GIMMICK && l->state != BOS_ZQ_LAMP_DEFEATED) {
        LampTo(l, BOS_ZQ_LAMP_LOW_PATROL);  // held at the patrol's entry
    }
    if (w->state == BOS_ZQ_STATE_DEFEATED) {
        // Written after the patrol override, so defeat wins when both apply in one update.
        // Skipping the switch leaves the lamp where it is.
        l->state = BOS_ZQ_LAMP_DEFEATED;
    } else {
        // The increment must come before the switch: a LampTo inside it then resets the timer to 0
        // for the next update's entry.
        const bool entry = l->stateTimer++ == 0;
        switch (l->state) {
            case BOS_ZQ_LAMP_FLY_OUT:
            case BOS_ZQ_LAMP_FLY_BACK:
                if (entry) {
                    if (l->state == BOS_ZQ_LAMP_FLY_OUT)
                        l->targetX = BosZqLampChooseTargetX(l);
                    else
                        l->targetX = (w->body.flags & BTLOBJ_FLAG_FACING_LEFT) ? 0x27800 : 0x19400;
                    Face(o, l->targetX);
                    l->moveSteps = 200;
                }
                if (LampFly(l, o))
                    LampTo(l, l->state == BOS_ZQ_LAMP_FLY_OUT ? BOS_ZQ_LAMP_HOVER_OUT : BOS_ZQ_LAMP_HOVER_BACK);
                LampBob(l, o);
                break;
            case BOS_ZQ_LAMP_HOVER_OUT:
            case BOS_ZQ_LAMP_HOVER_BACK:
                if (entry) {
                    if (const BtlObj* p = Player()) Face(o, p->x);
                }
                // The entry update counts as 1, so the hover lasts 61 updates.
                if (l->stateTimer > 60)
                    LampTo(l, l->state == BOS_ZQ_LAMP_HOVER_OUT ? BOS_ZQ_LAMP_FLY_BACK : BOS_ZQ_LAMP_FLY_OUT);
                LampBob(l, o);
                break;
            case BOS_ZQ_LAMP_LOW_PATROL:
                if (entry) {
                    l->moveSteps = 20;
                    o->flags |= BTLOBJ_FLAG_FACING_LEFT;
                    l->vx = -204;
                }
                // First descends to -0xA000 over 20 updates, and only then starts moving sideways.
                if (l->moveSteps > 0) {
                    ApproachValue(&o->z, -0xA000, l->moveSteps);
                    l->moveSteps--;
                    break;
                }
                // Turning is decided before the move, so a lamp at or past a limit heads inward at
                // once. At 204 units per update, the 0xE400 between the limits takes about 287
                // updates.
                if (o->x <= 0x19400)
                    o->flags &= ~BTLOBJ_FLAG_FACING_LEFT, l->vx = 204;
                else if (o->x >= 0x27800)
                    o->flags |= BTLOBJ_FLAG_FACING_LEFT, l->vx = -204;
                o->x += l->vx;
                if (w->gimmickTimer == 0 && w->pillarPhase != BOS_ZQ_PILLAR_PHASE_GIMMICK)
                    LampTo(l, BOS_ZQ_LAMP_FLY_BACK);
                break;
            default: break;
        }
    }
    // Runs in all states, defeat included, as do the ground, collider and shadow updates below.
    LampBird(l);
    s32 y = o->y, z = o->z, ground = 0;
    // The query runs after the movement, so the shadow and collider use this update's position.
    l->onFlatGround = BosZqGetGroundZ(&o->x, &y, &z, &ground);
    o->groundZ = ground;
    ColliderSetPosition(&o->collider, o->x, o->y, o->z);
    TaskPoolUpdate(&l->tasks);
    return 1;
}

void LampDraw(void* work) {
    ZqLampWork* l = static_cast<ZqLampWork*>(work);
    const ZqWork* w = l->zq;
    const BtlObj* o = &w->sub;
    // The flash palette shows on odd frames only, which makes the lamp blink while hurt; pausing
    // stops the blink.
    const bool flash = (w->flags & ZQ_FLAG_HURT) && !gBtlWork->paused && (gFrameCounter & 1);
    const u16 flags = u16(GetBattleSpritePriorityFlags(o->y) | ((o->flags & BTLOBJ_FLAG_FACING_LEFT) ? 0 : 1));
    // Each pixel of y lowers the value by 4: y 0x15400 is 340 pixels, giving 0xEFFC - 1360 =
    // 0xEAAC. The step of 4 leaves room for the second sprite at priority - 1.
    const u16 priority = u16(0xEFFC - ((o->y >> 6) & 0xFFFC));
    s16 sx, sy;
    WorldToScreen(&sx, &sy, o->x, o->y, o->z);
    if (l->gfx.get() && l->tiles.get())
        DrawSprite(sx, sy, l->gfx, l->tiles, flash ? l->palette2.get() : l->palette.get(), nullptr, flags, priority);
    if (l->gfx2.get() && l->tiles2.get())
        DrawSprite(sx, s16(sy - 14), l->gfx2, l->tiles2, l->palette, nullptr, flags, u16(priority - 1));
    // No shadow is drawn while the lamp straddles two levels, where a single height would not fit.
    if (l->onFlatGround) TaskPoolDraw(&l->tasks);
}

void LampDestroy(void* work) {
    ZqLampWork* l = static_cast<ZqLampWork*>(work);
    // The shadow task goes first, then each tile set and palette is released once; palette serves
    // both sprites.
    TaskPoolDestroy(&l->tasks);
    ReleaseObjTiles(l->tiles);
    ReleaseObjGfx(&l->tiles2, &l->palette);
    ReleaseObjPalette(l->palette2);
    l->tiles = l->tiles2 = nullptr;
    l->palette = l->palette2 = nullptr;
}

// --- boss task ----------------------------------------------------------------------

bool InEvent(const ZqWork* w) { return w->flags & ZQ_FLAG_IN_EVENT; }
bool SecondStory() { return gGameState.flags & GAME_FLAG_DORRAN; }
// True from the gimmick's start until both its state and pillar phase are over and its timer has
// run out; it blocks further card drops.
bool GimmickRuns(const ZqWork* w) {
    return w->gimmickTimer > 0 || w->state == BOS_ZQ_STATE_GIMMICK || w->pillarPhase == BOS_ZQ_PILLAR_PHASE_GIMMICK;
}

void TraceHp(const ZqWork* w) {
    if (PortHarnessTraceBattle())
        PortLog("trace: frame %u boss task_bos_zq hp %d", unsigned(gFrameCounter), int(w->sub.hp));
}

// Sets up either the battle or, when arg is not null, an event scene. The event version has no
// lamp task: it places the lamp object unhittable, starts only the body and returns early.
void BossInit(void* work, const void* arg) {
    ZqWork* w = static_cast<ZqWork*>(work);
    BtlWork* b = gBtlWork;
    sZq = w;
    const bool event = arg != nullptr;
    w->flags = event ? ZQ_FLAG_IN_EVENT : 0;
    gBosZqActorX = gBosZqActorY = gBosZqActorZ = 0;
    // Levels must be set before the map task is created, because MapInit draws the pillars from
    // them.
    BosZqSetPillarLevels(7, 0, 0);
    gBosZqPillarShape = BosZqClassifyPillars(7, 0, 0);
    TaskPoolInit(&w->tasks, 4);
    // In battle the stage task lives in a pool of the battle work, not in the boss's own, so
    // destroying the boss's pool does not end it.
    TaskPool* mapPool = event ? &w->tasks : &b->taskPools[1];
    if (!TaskCreate(mapPool, &gTaskDescBosZqMap, nullptr)) PortLog("battle: sorcerer stage not created");
    // Assigned directly, because BosZqSetState tests the old state before replacing it.
    w->state = w->attackState = event ? BOS_ZQ_STATE_EVENT_IDLE : BOS_ZQ_STATE_IDLE;
    w->stateStep = w->stepTimer = 0;
    w->hitCount = 0;
    w->hurtTimer = 0;
    w->bgFrame = 8;
    w->bgFrameTimer = 12;
    w->pillarPhase = BOS_ZQ_PILLAR_PHASE_START;
    w->gimmickTimer = 0;
    w->bodyX = 0x2A200, w->bodyY = 0x15E00, w->bodyZ = -0x3800;
    w->subX = kLampX, w->subY = kLampY, w->subZ = kLampZ;
    InitEnemyBtlObj(&w->body, &kKind, w->bodyX, w->bodyY, w->bodyZ);
    w->body.flags |= BTLOBJ_FLAG_FACING_LEFT;
    if (event) {
        InitEnemyBtlObj(&w->sub, &kKind, w->subX, w->subY, w->subZ);
        SetBtlObjUnhittable(&w->sub, 1);
        if (!TaskCreate(&w->tasks, &gTaskDescBosZqMajin, w)) PortLog("battle: sorcerer body not created");
        return;
    }
    BtlObj* lamp = &w->sub;
    InitEnemyBtlObj(lamp, &kKind, w->subX, w->subY, w->subZ);
    lamp->flags = (lamp->flags & ~BTLOBJ_FLAG_FACING_LEFT) | kLampFlags;
    lamp->hitFlags = 0;
    lamp->centerHeight = 4;
    BtlObj* body = &w->body;
    body->flags |= BTLOBJ_FLAG_FACING_LEFT | BTLOBJ_FLAG_GUARD_PHYSICAL | BTLOBJ_FLAG_NO_DAMAGE;
    body->height = 28, body->radiusX = 32, body->radiusY = 40;
    // The lamp is the parent. Its hit points are the ones traced and tested, while the body is
    // flagged to take no damage.
    SetBtlObjParent(body, lamp);
    b->bossPriorityOffset = -256;
    SetBtlPaletteFadeExcluded(0, 1);
    SetBattleActorPosition(0x23E00, 0x16800, -0x4000);
    SetGimmickTarget(0x20600, 0x16800, -0x800);
    if (!TaskCreate(&w->tasks, &gTaskDescBosZqLamp, w)) PortLog("battle: sorcerer lamp not created");
    if (!TaskCreate(&w->tasks, &gTaskDescBosZqMajin, w)) PortLog("battle: sorcerer body not created");
    b->bossX = lamp->x, b->bossY = lamp->y, b->bossZ = lamp->z;
    BosZqSetState(w, w->state);
    TraceHp(w);
}

void DropCard(const ZqWork* w) { DropGimmickCard(0, w->sub.x, w->sub.y, w->sub.z); }

// One update of the fight. The order matters: reactions come first and may change the state, the
// hurt timer and gimmick checks follow, and the child tasks then run on the settled state. Events
// run only the child tasks.
u8 BossUpdate(void* work, Task*) {
    ZqWork* w = static_cast<ZqWork*>(work);
    BtlWork* b = gBtlWork;
    if (InEvent(w)) {
        TaskPoolUpdate(&w->tasks);
        return 1;
    }
    BtlObj* lamp = &w->sub;
    const s32 hpBefore = lamp->hp;
    switch (UpdateBtlObjReaction(lamp)) {
        case BTL_REACTION_HURT:
        case BTL_REACTION_STUNNED:
        case BTL_REACTION_GRAVITY:
            w->flags |= ZQ_FLAG_HURT;
            // Each new hit restarts the 20 updates. The countdown below already runs in this
            // update, so the hurt period covers it and the next 19.
            w->hurtTimer = 20;
            break;
        case BTL_REACTION_DEFEATED:
        case BTL_REACTION_GRAVITY_DEFEATED: BosZqSetState(w, BOS_ZQ_STATE_DEFEATED); break;
        case BTL_REACTION_CARD_BROKEN:
            // In the second story, a broken card drops a gimmick card one time in five (0 to 19 of
            // 100), but not while a gimmick runs.
            if (SecondStory() && !GimmickRuns(w) && GetRandom() % 100 <= 19) DropCard(w);
            BosZqSetState(w, BOS_ZQ_STATE_CARD_BROKEN);
            break;
        // Starts, or restarts from its first step, the attack held in attackState.
        case BTL_REACTION_CARD_ACTION: BosZqSetState(w, w->attackState); break;
        default: break;
    }
    if (lamp->hp != hpBefore) TraceHp(w);
    if (w->flags & ZQ_FLAG_HURT) {
        if (--w->hurtTimer <= 0) {
            w->hitCount = 0;
            w->flags &= ~ZQ_FLAG_HURT;
            BosZqLoadMajinPalette();
            ClearBtlObjActionFlags(lamp);
            const u32 s = w->state;
            // The listed states are left to finish by themselves, and IDLE is not restarted.
            if (lamp->hp > 0 && s != BOS_ZQ_STATE_SWITCH_SIDE && s != BOS_ZQ_STATE_SHIFT_PILLARS &&
                s != BOS_ZQ_STATE_CARD_BROKEN && s != BOS_ZQ_STATE_GIMMICK && s != BOS_ZQ_STATE_DEFEATED &&
                s != BOS_ZQ_STATE_IDLE)
                BosZqSetState(w, BOS_ZQ_STATE_IDLE);  // a hit ends an attack
        }
    }
    if (!SecondStory() && (lamp->hitFlags & 0x20000000)) {
        // Cleared whether or not a card drops, so a request made while the lamp is hurt or a
        // gimmick runs is lost, not postponed.
        lamp->hitFlags &= ~0x20000000;
        if (!(w->flags & ZQ_FLAG_HURT) && !GimmickRuns(w)) DropCard(w);
    }
    // The flag is consumed first, even after defeat, so it cannot linger.
    if (ConsumeGimmickFlag(0) && w->state != BOS_ZQ_STATE_DEFEATED) {
        BosZqSetState(w, BOS_ZQ_STATE_GIMMICK);
        w->flags |= ZQ_FLAG_GIMMICK_PENDING;
        if (b->flags & BTL_FLAG_OPPONENT_CARD_ACTION) b->flags |= BTL_FLAG_STOP_BGFX;
    }
    if (w->gimmickTimer > 0) w->gimmickTimer--;
    TaskPoolUpdate(&w->tasks);
    // Copied after the tasks have run, so the battle sees the lamp's new position.
    b->bossX = lamp->x, b->bossY = lamp->y, b->bossZ = lamp->z;
    if (w->flags & ZQ_FLAG_DEFEAT_DONE) {
        BosZqTrace("gone");
        // Returning 0 ends the task; DEFEAT_DONE must be set for that, not just the DEFEATED
        // state.
        return 0;
    }
    if (const BtlObj* p = Player()) {
        gBosZqActorX = s16(p->x >> 8);
        gBosZqActorY = s16(p->y >> 8);
        gBosZqActorZ = s16(p->z >> 8);
    }
    return 1;
}

void BossDraw(void* work) { TaskPoolDraw(&static_cast<ZqWork*>(work)->tasks); }

void BossDestroy(void* work) {
    ZqWork* w = static_cast<ZqWork*>(work);
    // Child tasks hold pointers to the two objects, so they are destroyed before the objects are
    // released.
    TaskPoolDestroy(&w->tasks);
    if (!InEvent(w)) {
        ReleaseEnemyBtlObj(&w->body);
        ReleaseEnemyBtlObj(&w->sub);
    }
    if (sZq == w) sZq = nullptr;
}

}  // namespace

extern const TaskDesc gTaskDescBosZq = {"task_bos_zq", BossInit, BossUpdate, BossDraw, BossDestroy, sizeof(ZqWork)};
extern const TaskDesc gTaskDescBosZqMap = {"task_bos_zq_map", MapInit,    MapUpdate,
                                           nullptr,           MapDestroy, sizeof(ZqMapWork)};
extern const TaskDesc gTaskDescBosZqLamp = {"task_bos_zq_lamp", LampInit,    LampUpdate,
                                            LampDraw,           LampDestroy, sizeof(ZqLampWork)};
extern const TaskDesc gTaskDescBosZqShadow = {"task_bos_zq_shadow", ShadowInit,    ShadowUpdate,
                                              ShadowDraw,           ShadowDestroy, sizeof(ZqShadowWork)};
