#include "menu/menu_anim.h"

#include "menu/menu_assets.h"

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
