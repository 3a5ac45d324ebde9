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
