// The monster bosses' stage map and shadow.
#include "bos/bos_map.h"

#include <cstdint>

#include "asset_addresses.h"
#include "bg.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "card/prize_assets.h"

namespace {

constexpr s32 kHalfScreenX = 0x7800, kHalfScreenY = 0x5000;  // 120 and 80 px
constexpr s32 kMaxStepX = 0x500;                             // 5 px a frame
// 0xB3 is 179 of 256 and is reached at height 0x2680 (38.5 px): 0x2680 >> 7 is 77, and 256 - 77 is
// 179.
constexpr s32 kMinShadowScale = 0xB3;

// A stage map made without a config: no picture, the default view.
constexpr BosMapConfig kNoPicture{};

// The stage map's four screen blocks as the background engine keeps them.
BgMapBlock sBosMapBlocks[4] = {};

const void* RomPtr(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }

void MapInit(void* work, const void* arg) {
    static_cast<BosMapWork*>(work)->unused = 0;
    const BosMapConfig* c = static_cast<const BosMapConfig*>(arg);
    BtlWork* b = gBtlWork;
    if (c) {
        LoadBgTiles(0, RomPtr(c->tiles), c->tilesSize);
        LoadBgPalette(0, RomPtr(c->palette), c->paletteSize);
        for (int i = 0; i < 4; i++) sBosMapBlocks[i] = static_cast<const u16*>(RomPtr(c->maps[i]));
        SetBgMapBlocks(0, sBosMapBlocks, 2, 2);
    }
    const BosMapConfig& view = c ? *c : kNoPicture;
    BosMapStartCamera(view.cameraX, view.cameraY);
    // The arena is a map of blocks: scrolling it streams the window.
    ScrollBgMapTo(0, b->viewX / 256, b->viewY / 256);
}

u8 MapUpdate(void*, Task*) {
    s32 sx, sy;
    BosMapStepCamera(&sx, &sy);
    ScrollBgMapTo(0, sx, sy);
    return 1;
}

void ShadowInit(void* work, const void* arg) {
    BosShadowWork* w = static_cast<BosShadowWork*>(work);
    // The work keeps a pointer, not a copy, and ShadowDraw rereads the position from it, so the
    // body has to stay valid while the shadow runs.
    w->actor = const_cast<BtlObj*>(static_cast<const BtlObj*>(arg));
    w->tiles = LoadObjTiles(RomPtr(AssetAddr(ASSET_BTL_SHADOW_TILES)), 256);
    w->palette = LoadObjPalette(RomPtr(AssetAddr(ASSET_BSTATES_PALETTE)), 32);
}

u8 ShadowUpdate(void*, Task*) { return 1; }

void ShadowDraw(void* work) {
    BosShadowWork* w = static_cast<BosShadowWork*>(work);
    const BtlObj* a = w->actor;
    if (!a) return;
    u16 flags = GetBattleSpritePriorityFlags(a->y);
    bool large = a->flags & BTLOBJ_FLAG_LARGE_SHADOW;
    // z grows downward, so groundZ - z is how far the body is above the ground. The sprite is
    // placed at groundZ, so a jump lowers the scale without lifting the shadow.
    s32 scale = BosShadowScale(a->groundZ - a->z, large);
    ObjAffine* affine = AllocObjAffine(0, scale, scale, large);
    s16 sx, sy;
    WorldToScreen(&sx, &sy, a->x, a->y, a->groundZ);
    DrawSprite(sx, sy, PrizeFrame(ASSET_BTL_SHADOW_FRAMES, 0), w->tiles, w->palette, affine, flags, 0xFFF0);
}

void ShadowDestroy(void* work) {
    BosShadowWork* w = static_cast<BosShadowWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

}  // namespace

void BosMapStartCamera(s32 x, s32 y) {
    BtlWork* b = gBtlWork;
    b->scale = b->zoomScale = 0x100;
    // Position, target and view start equal, so the first camera step has no distance to ease
    // over.
    b->x = b->viewX = b->x2 = b->zoomX = x;
    b->y = b->viewY = b->y2 = b->zoomY = y;
    b->zoomSteps = 15;
    b->rotation = 0;
    BtlMapResetShake();
}

BosCameraBounds BosArenaCameraBounds(s32 rightSlack) {
    const BtlWork* b = gBtlWork;
    // The limits are for the view's centre, hence the half-screen inset: xMin 0 and xMax 512
    // without slack give 0x7800 to 0x18800.
    return {s32(b->xMin) * 256 + kHalfScreenX, s32(b->xMax) * 256 + rightSlack - kHalfScreenX,
            s32(b->yMin) * 256 - kHalfScreenY, s32(b->yMax) * 256 - kHalfScreenY};
}

static s32 Clamp(s32 v, s32 lo, s32 hi) { return v < lo ? lo : v > hi ? hi : v; }

void BosStepCamera(const BosCameraBounds& bounds, bool clampStepY) {
    BtlWork* b = gBtlWork;
    BtlMapUpdateShake();
    // The shift rounds down: coming from above the target the last units are closed, from below
    // the camera stops up to 7 units short. A gap of 0x4000 would give a step of 0x800 and is cut
    // to 0x500.
    b->x += Clamp((b->x2 - b->x) >> 3, -kMaxStepX, kMaxStepX);
    const s32 dy = (b->y2 - b->y) >> 3;
    b->y += clampStepY ? Clamp(dy, -kMaxStepX, kMaxStepX) : dy;
    // The limits apply to the view and not to b->x and b->y, which go on easing to their target.
    // The shake is added after the clamp, so it still shows when the view rests on a limit.
    b->viewX = Clamp(b->x, bounds.xLo, bounds.xHi);
    b->viewY = Clamp(b->y, bounds.yLo, bounds.yHi) + BtlMapGetShake();
}

void BosMapStepCamera(s32* scrollX, s32* scrollY, s32 rightSlack) {
    BosStepCamera(BosArenaCameraBounds(rightSlack));
    const BtlWork* b = gBtlWork;
    *scrollX = s16(b->viewX / 256 + 8);
    *scrollY = s16(b->viewY / 256 + 40);
}

s32 BosShadowScale(s32 height, bool large) {
    // Height 0x1000 gives 256 - 32 = 224, or 480 for a large shadow. A body below its ground has a
    // negative height and gets a scale above 256.
    s32 scale = 256 - (height >> 7);
    if (scale < kMinShadowScale) scale = kMinShadowScale;
    return large ? scale + 256 : scale;
}

extern const TaskDesc gTaskDescBosMap = {"task_bos_map", MapInit, MapUpdate, nullptr, nullptr, sizeof(BosMapWork)};
extern const TaskDesc gTaskDescBosShadow = {"task_bos_shadow", ShadowInit,    ShadowUpdate,
                                            ShadowDraw,        ShadowDestroy, sizeof(BosShadowWork)};
