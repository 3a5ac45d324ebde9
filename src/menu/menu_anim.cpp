// Field-menu animations over a screen's frame table.
#include "menu/menu_anim.h"

#include "engine_data.h"
#include "menu/menu_assets.h"

// The animation table entry count is unknown; an id is good when its header
// is whole and names only frames of the table (with no known size, entries
// that lie on the cartridge).
static bool HeaderGood(const AnimTableEntry* table, u16 id, const AnimGfxEntry* gfx, u16 frameCount) {
    if (!table || !IsGameRecord(table + id)) return false;
    const AnimHeader* h = table[id].get();
    if (frameCount != MENU_ANIM_NAMED_FRAMES) return AnimHeaderValid(h, frameCount);
    if (!AnimHeaderValid(h, 0xFFFF)) return false;
    for (u16 f = 0; f < h->frameCount; f++)
        if (!IsGameRecord(gfx + h->frames[f].gfxIndex)) return false;
    return true;
}

bool MenuAnimStartAt(AnimState* anim, u32 anims, u16 id, u32 frames, u16 frameCount, u16 flags) {
    const auto* table = static_cast<const AnimTableEntry*>(MenuRom(anims));
    const auto* gfx = static_cast<const AnimGfxEntry*>(MenuRom(frames));
    AnimInit(anim, nullptr, nullptr);
    anim->animId = id;
    if (!gfx || !IsGameRecord(gfx, frameCount) || !HeaderGood(table, id, gfx, frameCount)) return false;
    AnimInit(anim, table, gfx);
    AnimStart(anim, id, flags);
    return true;
}

bool MenuAnimStart(AnimState* anim, AssetId anims, u16 id, AssetId frames, u16 frameCount, u16 flags) {
    return MenuAnimStartAt(anim, AssetAddr(anims), id, AssetAddr(frames), frameCount, flags);
}

void MenuAnimChange(AnimState* anim, u16 id, u16 frameCount, u16 flags) {
    if (id != anim->animId && HeaderGood(anim->anims, id, anim->gfxTable, frameCount)) AnimStart(anim, id, flags);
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
