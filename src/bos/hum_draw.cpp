// The humanoid frame's draw pass: the body with its scale, flip and flash
// palettes, then its two layers and its sub-tasks.
#include <cstdint>

#include "asset_addresses.h"
#include "bos/hum_common.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"

namespace {

// Turns 24.8 world positions into screen sprites, with a plain flip at unit scale and otherwise an
// affine matrix whose negative x scale does the mirroring. HumDraw settles the palette before it
// draws: the reload cycle is tried first, then the hit flash, and a flag remembers that the own
// palette has to be put back. Layers go through HumDrawSub, which uses their own positions but
// takes the facing from the body and, unless a layer has its own depth, the body's sort key
// shifted by one.
const void* RomPtr(u32 address) { return reinterpret_cast<const void*>(uintptr_t(address)); }

bool FacingLeft(const HumWork* w) { return w->actor.flags & BTLOBJ_FLAG_FACING_LEFT; }

// The sort key of a depth: y / 64 with the low two bits cleared.
u16 DepthKey(s32 y) { return u16((y / 64) & ~3); }

}  // namespace

const u8 sHumReloadPaletteCycle[8] = {0, 1, 2, 3, 4, 3, 2, 1};

// Even timers give -1, so the own palette alternates with the flash. Timers 1 and 3 give entry 0,
// 5 and 7 give entry 1, 17 and 19 give entry 4, and the cycle repeats after 32.
s32 HumReloadFlashPalette(s16 stateTimer) {
    if (!(stateTimer & 1)) return -1;
    // As a 16-bit count: a timer that wrapped past 32767 goes on cycling.
    return sHumReloadPaletteCycle[(u16(stateTimer) / 4) % 8];
}

void HumDraw(HumWork* w) {
    BtlObj* body = &w->actor;
    const BtlWork* b = gBtlWork;
    u16 flags = (w->flags & HUM_FLAG_BEHIND_BG_FX) ? 0x800 : GetBattleSpritePriorityFlags(body->y);
    s16 sx, sy;
    WorldToScreen(&sx, &sy, body->x, body->y, body->z);
    ObjAffine* affine = nullptr;
    bool left = FacingLeft(w);
    if (w->scaleX == 256 && w->scaleY == 256 && b->scale == 256) {
        if (!left) flags |= SPRITE_FLAG_HFLIP;
    } else {
        s32 ax = (w->scaleX * b->scale) / 256, ay = (w->scaleY * b->scale) / 256;
        if (!left) ax = -ax;
        // Body and battle scale can cancel out: 512 * 128 / 256 = 256 needs no matrix. Facing
        // right, ax is -256 and the matrix stays, since it carries the mirroring.
        if (!(ax == 256 && ay == 256)) affine = AllocObjAffine(0, ax, ay, ay >= 256);
    }
    if (w->state == HUM_STATE_RELOAD) {
        s32 n = HumReloadFlashPalette(w->stateTimer);
        if (n >= HUM_FLASH_PALETTE_COUNT) n = -1;  // past the ROM set: the own palette
        if (n >= 0) {
            HumLoadPalette(w, RomPtr(AssetAddr(ASSET_HUM_FLASH_PALETTES) + u32(n) * 32));
            w->flags |= HUM_FLAG_FLASH_PALETTE;
        } else {
            HumLoadPalette(w, w->paletteData);
            w->flags &= ~HUM_FLAG_FLASH_PALETTE;
        }
    } else if (StepHitFlash(body)) {
        HumLoadPalette(w, RomPtr(AssetAddr(ASSET_HIT_FLASH_PALETTE)));
        w->flags |= HUM_FLAG_FLASH_PALETTE;
    } else if (w->flags & HUM_FLAG_FLASH_PALETTE) {
        HumLoadPalette(w, w->paletteData);
        w->flags &= ~HUM_FLAG_FLASH_PALETTE;
    }
    // At y = 100 px (25600) DepthKey gives 400, four keys per pixel, which leaves room for a layer
    // one key to either side.
    if (w->gfx) DrawSprite(sx, sy, w->gfx, w->tiles, w->palette, affine, flags, u16(0xEFFF - DepthKey(body->y)));
    HumDrawSub(w, w->sub);
    HumDrawSub(w, w->sub2);
    TaskPoolDraw(&w->tasks);
}

void HumDrawSub(HumWork* w, HumSub* sub) {
    if (!sub || (sub->flags & HUM_SUB_FLAG_HIDDEN) || !sub->gfx) return;
    const BtlWork* b = gBtlWork;
    u16 flags = GetBattleSpritePriorityFlags(sub->y);
    s16 sx, sy;
    WorldToScreen(&sx, &sy, sub->x, sub->y, sub->z);
    ObjAffine* affine = nullptr;
    bool left = FacingLeft(w);
    if (b->scale == 256) {
        if (!left) flags |= SPRITE_FLAG_HFLIP;
    } else {
        affine = AllocObjAffine(0, left ? b->scale : -b->scale, b->scale, b->scale > 255);
    }
    u16 key;
    if (sub->flags & HUM_SUB_FLAG_OWN_DEPTH)
        key = u16(0xEFFF - DepthKey(sub->y));
    else if (sub->flags & HUM_SUB_FLAG_IN_FRONT)
        key = u16(0xEFFE - DepthKey(w->actor.y));
    else
        key = u16(0xF000 - DepthKey(w->actor.y));
    DrawSprite(sx, sy, sub->gfx, sub->tiles, sub->drawPalette, affine, flags, key);
}
