// The summons' shared pieces: sides, art, the target rule, drawing, and the
// fairy's sparkle task that two friends borrow.
#include "asset_addresses.h"
#include "btl/btl_smn.h"

#include "btl/btl_smn_common.h"
#include "random.h"

// Bounds the stack array in SmnNextTarget. Hittable enemies after the tenth in list order are not
// considered.
#define SMN_TARGET_MAX 10
#define SPARKLE_TILES 0x088D169Eu
#define SPARKLE_TILES_SIZE 512
#define SPARKLE_PALETTE AssetAddr(ASSET_BSTATES_PALETTE)
#define SPARKLE_GFX 0x09F5940Cu
#define SPARKLE_ANIMS 0x09F5943Cu
#define SPARKLE_SPRITE_FLAGS 0x800

template <typename T>
static const T* Rom(u32 address) {
    return reinterpret_cast<const T*>(uintptr_t(address));
}

// Null when that side has no battle work, so callers test the result before reading it.
BtlWork* SmnSide(u8 mainSide) { return mainSide ? gBtlWork : gDorranBtlWork; }

BtlObj* SmnSummoner(u8 mainSide) {
    BtlWork* side = SmnSide(mainSide);
    return side ? side->actor.get() : nullptr;
}

// An index past the art's entries leaves the running animation as it is. Otherwise the entry picks
// a set, whose three ROM addresses make up the definition, and an animation within that set.
void SmnPlay(const SmnArt* art, AnimState* anim, ObjTiles* tiles, u16 index, u16 flags, bool restart) {
    if (index >= art->entryCount) return;
    const SmnAnimEntry& e = art->entries[index];
    const SmnAnimSet& s = art->sets[e.set];
    const AnimDef def = {Rom<AnimGfxEntry>(s.gfxTable), Rom<AnimTableEntry>(s.anims), Rom<void>(s.tiles), e.animId};
    AnimChangeWithDef(&def, anim, 0, flags, tiles);
    if (restart) AnimStart(anim, e.animId, flags);
}

// The fighter on the other side of a versus battle, while it stands.
static BtlObj* VersusTarget(u8 mainSide) {
    BtlObj* other = SmnSummoner(!mainSide);
    return other && other->hp > 0 ? other : nullptr;
}

// Rebuilds the list of hittable enemies on each call and takes them in turn. With three of them
// and an index of 4, 4 % 3 = 1 picks the second, and the next call picks the third. A change in
// the list shifts whose turn it is. The versus branch leaves the index alone.
BtlObj* SmnNextTarget(u8 mainSide, s16* targetIndex) {
    if (!gBtlWork) return nullptr;
    if (gBtlWork->flags & BTL_FLAG_VS_BATTLE) return VersusTarget(mainSide);
    BtlObj* found[SMN_TARGET_MAX];
    s32 count = 0;
    for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e && count < SMN_TARGET_MAX;
         e = static_cast<BtlObj*>(ListPoolNext(&e->node))) {
        if (!(e->flags & BTLOBJ_FLAG_UNHITTABLE)) found[count++] = e;
    }
    if (count == 0) return nullptr;
    // The s16 counter can wrap to a negative value. Read as u16 it stays positive, so the
    // remainder is a valid array index.
    BtlObj* t = found[u16(*targetIndex) % count];
    (*targetIndex)++;
    return t;
}

// A body chosen frames ago may have been defeated and its task freed since.
bool SmnTargetAlive(u8 mainSide, const BtlObj* target) {
    if (!target || !gBtlWork) return false;
    if (gBtlWork->flags & BTL_FLAG_VS_BATTLE) return target == SmnSummoner(!mainSide);
    for (BtlObj* e = static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); e;
         e = static_cast<BtlObj*>(ListPoolNext(&e->node))) {
        // The remembered pointer is only compared, never read, because its body may already be
        // gone.
        if (e == target) return true;
    }
    return false;
}

void SmnDrawBody(const AnimState* anim, ObjTiles* tiles, ObjPalette* palette, BtlObj* body, s32 scaleX, s32 scaleY,
                 s32 priorityBase, bool shadow, u16 spriteFlags) {
    // y is 24.8, so the shift gives four steps per pixel and the mask drops the part below a whole
    // pixel. At y = 100 pixels (25600) the depth is 400. The gaps of four leave room for the small
    // differences between the priority bases.
    const s32 depth = (body->y >> 6) & 0xFFFC;
    // Set before the early return, so the shadow has its priority even on a frame without a
    // picture. SmnDraw draws the shadow's pool after this call.
    if (shadow) body->shadowPriority = u16(-depth - SMN_SHADOW_PRIORITY_BASE);
    const u16* gfx = AnimGetGfx(anim);
    if (!gfx) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, body->x, body->y, body->z);
    const bool mirrored = !(body->flags & BTLOBJ_FLAG_FACING_LEFT);
    const s32 zoom = gBtlWork->scale;
    // Both factors are 8.8, so the products are 16.16 and full size is 65536.
    const s32 px = zoom * scaleX, py = zoom * scaleY;
    u16 flags = spriteFlags;
    ObjAffine* affine = nullptr;
    if (zoom == 256 && scaleX == 256 && scaleY == 256) {
        if (mirrored) flags |= SPRITE_FLAG_HFLIP;
    } else {
        // An affine sprite is cut off at its box, so an enlarged one needs the double-size box. At
        // normal zoom a scale of 257 still fits the test, and 258 switches over.
        const u8 doubleSize = (px > 257 * 256 || py > 257 * 256) ? 1 : 0;
        // The hardware has no flip bits for affine sprites, so mirroring is done with a negative x
        // scale.
        affine = AllocObjAffine(0, mirrored ? -(px >> 8) : px >> 8, py >> 8, doubleSize);
    }
    DrawSprite(sx, sy, gfx, tiles, palette, affine, flags, u16(-depth - priorityBase));
}

// The sparkle: a speck that drifts from its source and ends with its animation.
static void task_smn_fizeff_0(void* work, const void* arg) {
    SmnFizeffWork* w = static_cast<SmnFizeffWork*>(work);
    const BtlObj* source = static_cast<const BtlObj*>(arg);
    *w = SmnFizeffWork{};
    // Scatters the start by whole pixels: a roll of 0 gives -4 pixels and a roll of 8 gives +4.
    w->x = source->x + s32(GetRandom() % 9) * 256 - 1024;
    w->y = source->y + s32(GetRandom() % 9) * 256 - 1024;
    w->z = source->z;
    // From 76 to 307, about 0.3 to 1.2 pixels a frame. Larger z is lower, so the speck sinks.
    w->vz = s32(GetRandom() % 232) + 76;
    w->tiles = LoadObjTiles(Rom<void>(SPARKLE_TILES), SPARKLE_TILES_SIZE);
    w->palette = LoadObjPalette(Rom<void>(SPARKLE_PALETTE), 32);
    AnimInit(&w->anim, Rom<AnimTableEntry>(SPARKLE_ANIMS), Rom<AnimGfxEntry>(SPARKLE_GFX));
    AnimStart(&w->anim, u16(GetRandom() % 3), ANIM_FLAG_LOOP);
}

static u8 task_smn_fizeff_1(void* work, Task*) {
    SmnFizeffWork* w = static_cast<SmnFizeffWork*>(work);
    w->z += w->vz;
    // A missing animation never finishes: end at once rather than linger.
    if (!AnimUpdate(&w->anim)) return 0;
    return AnimIsFinished(&w->anim) ? 0 : 1;
}

static void task_smn_fizeff_2(void* work) {
    SmnFizeffWork* w = static_cast<SmnFizeffWork*>(work);
    const u16* gfx = AnimGetGfx(&w->anim);
    if (!gfx || !gBtlWork) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, w->x, w->y, w->z);
    // Uses the same depth steps and base as a summon's body, so the speck sorts with a summon at
    // the same y.
    DrawSprite(sx, sy, gfx, w->tiles, w->palette, nullptr, SPARKLE_SPRITE_FLAGS,
               u16(-((w->y / 64) & 0xFFFC) - SMN_PRIORITY_BASE));
}

// Each speck loads its own tiles and palette, so both are given back here, unlike a summon's
// borrowed tiles.
static void task_smn_fizeff_3(void* work) {
    SmnFizeffWork* w = static_cast<SmnFizeffWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

extern const TaskDesc gTaskDescSmnFizeff = {"task_smn_fizeff", task_smn_fizeff_0, task_smn_fizeff_1,
                                            task_smn_fizeff_2, task_smn_fizeff_3, sizeof(SmnFizeffWork)};
