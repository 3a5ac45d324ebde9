// Field-menu animations over a screen's frame table.
#include "menu/menu_anim.h"

#include "engine_data.h"
#include "menu/menu_assets.h"

// The animation table entry count is unknown; an id is good when its header
// is whole and names only frames of the table.
static bool HeaderGood(const AnimTableEntry* table, u16 id, u16 frameCount) {
    return table && IsGameRecord(table + id) && AnimHeaderValid(table[id].get(), frameCount);
}

bool MenuAnimStart(AnimState* anim, AssetId anims, u16 id, AssetId frames, u16 frameCount, u16 flags) {
    const AnimTableEntry* table = static_cast<const AnimTableEntry*>(MenuAsset(anims));
    const AnimGfxEntry* gfx = static_cast<const AnimGfxEntry*>(MenuAsset(frames));
    AnimInit(anim, nullptr, nullptr);
    anim->animId = id;
    if (!gfx || !IsGameRecord(gfx, frameCount) || !HeaderGood(table, id, frameCount)) return false;
    AnimInit(anim, table, gfx);
    AnimStart(anim, id, flags);
    return true;
}

void MenuAnimChange(AnimState* anim, u16 id, u16 frameCount, u16 flags) {
    if (id != anim->animId && HeaderGood(anim->anims, id, frameCount)) AnimStart(anim, id, flags);
}

const u16* MenuAnimStep(AnimState* anim, const u16* still) {
    if (!anim->frames) return still;
    const u16* f = AnimUpdate(anim);
    return f ? f : still;
}

const u16* MenuAnimFrame(const AnimState* anim, const u16* still) {
    const u16* f = anim->frames ? AnimGetGfx(anim) : nullptr;
    return f ? f : still;
}

void MenuAnimInit(MenuAnim* a, AssetId anims, AssetId frames, u16 id) {
    MenuAnimInitAt(a, AssetAddr(anims), AssetAddr(frames), id);
}

void MenuAnimInitAt(MenuAnim* a, u32 anims, u32 frames, u16 id) {
    const auto* table = static_cast<const AnimTableEntry*>(MenuRom(anims));
    const auto* gfx = static_cast<const AnimGfxEntry*>(MenuRom(frames));
    AnimInit(&a->anim, table, gfx);
    a->anim.animId = id;
    a->ready = table && gfx;
    if (a->ready) AnimStart(&a->anim, id, ANIM_FLAG_LOOP);
}

void MenuAnimPlay(MenuAnim* a, u16 id) {
    if (a->ready)
        AnimChange(&a->anim, id, ANIM_FLAG_LOOP);
    else
        a->anim.animId = id;
}

u16 MenuAnimId(const MenuAnim* a) { return AnimGetId(&a->anim); }

const u16* MenuAnimStep(MenuAnim* a) { return a->ready ? AnimUpdate(&a->anim) : nullptr; }
