#include "btl_moves_cart.h"

#include "btl_cart.h"
#include "btl_effect_defs.h"
#include "btl_effect_trace.h"

SyntheticCart MakeMovesCart() {
    SyntheticCart cart = MakeBattleCart();
    for (const BgAnimationDef* def : {&gBgAnimDefKeldanHit, &gBgAnimDefFire00, &gBgAnimDefBlizzard00,
                                      &gBgAnimDefBlizzard01, &gBgAnimDefEnemyDeath, &gBgAnimDefDarkDeath})
        PutEffectArt(cart, *def);
    return cart;
}
