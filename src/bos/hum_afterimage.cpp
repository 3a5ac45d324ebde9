// The afterimage trail: a short history of the body's drawn frames, one of
// them drawn blended behind the body on the frames a fast move asks for it.
#include "bos/hum_dorran.h"
#include "bg.h"
#include "btl/btl_effect.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "engine_regs.h"

namespace {

constexpr u16 kBlendControl = 0x0F10, kBlendFlags = 0x804, kDepthKey = 0xFFF0;

}  // namespace

void DorranSaveAfterimage(HumWork* h, DorranSpawn* s) {
    const BtlObj* body = &h->actor;
    s->x = body->x;
    s->y = body->y;
    s->z = body->z;
    s->spawnFlags = (body->flags & BTLOBJ_FLAG_FACING_LEFT) ? DORRAN_SPAWN_FLAG_FACING_LEFT : 0;
    s->recorded = 1;
    s->anim = h->anim;
    // The animation state and tile source are saved together, because a later draw needs the old
    // frame's picture with the tiles it was cut from.
    s->tileSource = h->tiles ? h->tiles->src.get() : nullptr;
    s->scale = gBtlWork->scale;
}

void DorranDrawAfterimage(HumWork* h, HumSub* layer, const DorranSpawn* s) {
    DorranDrawAfterimageBlend(h, layer, s, 12, 6);
}

void DorranDrawAfterimageBlend(HumWork* h, HumSub* layer, const DorranSpawn* s, u8 first, u8 second) {
    // Slots not yet filled since the battle began have recorded clear and draw nothing.
    if (!s->recorded || !layer || !layer->tiles || !s->tileSource) return;
    const u16* gfx = AnimGetGfx(&s->anim);
    if (!gfx) return;
    u16 flags;
    // While a background effect runs, the blend registers are left alone, so first and second have
    // no effect. The priority then follows the body's present y, not the saved one.
    if (BgFxIsActive()) {
        flags = GetBattleSpritePriorityFlags(h->actor.y);
    } else {
        gBldCnt = kBlendControl;
        SetBlendAlpha(first, second);
        flags = kBlendFlags;
    }
    bool left = s->spawnFlags & DORRAN_SPAWN_FLAG_FACING_LEFT;
    ObjAffine* affine = nullptr;
    if (s->scale == 256) {
        if (!left) flags |= SPRITE_FLAG_HFLIP;
    } else {
        // An affine sprite has no flip bit on this hardware, so a right-facing image is mirrored
        // by a negative x scale instead.
        affine = AllocObjAffine(0, left ? s->scale : -s->scale, s->scale, s->scale > 255);
    }
    s16 sx, sy;
    WorldToScreen(&sx, &sy, s->x, s->y, s->z);
    SetObjTileSource(layer->tiles, s->tileSource);
    DrawSprite(sx, sy, gfx, layer->tiles, h->palette, affine, flags, kDepthKey);
}

void DorranStepAfterimages(DorranWork* w) {
    if (w->dorranFlags & DORRAN_FLAG_AFTERIMAGE) {
        // The draw comes before the shift, so slot 2 holds the frame saved three calls ago and
        // slot 4 the one from five calls ago, taken in turn.
        DorranDrawAfterimage(&w->h, &w->layer, &w->spawns[(w->afterimageTimer & 1) ? 4 : 2]);
        w->afterimageTimer++;
    }
    // Copying from the old end down keeps an entry from being overwritten before it moves on. This
    // runs without a trail too, so the history is ready when one is asked for.
    for (int i = DORRAN_SPAWN_LIVE - 1; i > 0; i--) w->spawns[i] = w->spawns[i - 1];
    DorranSaveAfterimage(&w->h, &w->spawns[0]);
}
