// Stand-ins for what the enemy cards and the second card side call of the
// player side's displays and rules, built by their owners: graphics that load
// nothing, dark points that never make dark mode ready, no random effect, no
// sleight names, banners and popups that end at once, and slot marks and item
// restores kept to their plain effect on the list. Weak, so each owner's
// definition replaces its entry.
#include "card/card_battle.h"
#include "card/card_battle_neighbours.h"

#define WEAK __attribute__((weak))

WEAK void LoadCardDisplayGfx(CardDisplayWork*) {}
WEAK void ReleaseCardDisplayGfx(CardDisplayWork* work) {
    work->tiles = work->tiles2 = work->tiles3 = work->tiles4 = nullptr;
    work->palette = work->palette2 = nullptr;
}
WEAK bool IsCardDisplayOffScreen(CardDisplayWork* work) {
    s32 x = work->x >> 8, y = work->y >> 8;
    return x < -16 || x > 256 || y < -32 || y > 192;
}
WEAK u8 AddBreakDarkPoints() { return 0; }
WEAK u16 GetRandomUcEffect() { return 0; }

WEAK void ResetCardSlotsForReload(CardBattleWork* work, u8 list) {
    CardSlot* slots = list < CARD_LIST_COUNT ? work->slots[list].get() : nullptr;
    for (s16 i = 0; slots && i < work->slotCounts[list]; i++)
        if (!slots[i].stocked) slots[i].used = slots[i].held = 0;
}
WEAK void ClearUsedCardSlots(CardBattleWork* work, u8 list) {
    CardSlot* slots = list < CARD_LIST_COUNT ? work->slots[list].get() : nullptr;
    for (s16 i = 0; slots && i < work->slotCounts[list]; i++)
        if (!slots[i].stocked) slots[i].used = 0;
}
WEAK void RestoreCardsForPotion(CardBattleWork*) {}
WEAK void RestoreCardsForHiPotion(CardBattleWork*) {}
WEAK void RestoreCardsForMegaPotion(CardBattleWork*) {}
WEAK void RestoreCardsForEther(CardBattleWork*) {}
WEAK void RestoreCardsForMegaEther(CardBattleWork*) {}
WEAK void RestoreCardsForElixir(CardBattleWork*) {}

// The banner ends at once, clearing the side's shown flag.
struct ReloadBannerStandIn {
    u8 listIndex;
    u8 side;
    GbaPtr<u8> state;
};
static void ReloadBannerInit(void* w, const void* arg) { *static_cast<ReloadBannerStandIn*>(w) = *static_cast<const ReloadBannerStandIn*>(arg); }
static u8 ReloadBannerUpdate(void* w, Task*) {
    if (u8* shown = static_cast<ReloadBannerStandIn*>(w)->state) *shown = 0;
    return 0;
}
WEAK extern const TaskDesc gTaskDescRELOAD = {"RELOAD", ReloadBannerInit, ReloadBannerUpdate, nullptr, nullptr,
                                              sizeof(ReloadBannerStandIn)};
WEAK StockId LookupStockName(CardDisplayWork**, u8, u8, StockKeys*, u8* flag) {
    *flag = 0;
    return STOCK_NONE;
}
WEAK StockId LookupLinkStockName(CardDisplayWork**, u8, u8, StockKeys*, u8* flag, s32) {
    *flag = 0;
    return STOCK_NONE;
}
WEAK StockId LookupStockPairName(StockKeys*, u8*, u8) { return STOCK_NONE; }
static u8 BannerEnds(void*, Task*) { return 0; }
WEAK extern const TaskDesc gTaskDescStockNameDorran = {"StockNameDorran", nullptr, BannerEnds, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescNumberPlus = {"NumberPlus", nullptr, BannerEnds, nullptr, nullptr, 0};
WEAK extern const TaskDesc gTaskDescUCEffectName = {"UCEffectName", nullptr, BannerEnds, nullptr, nullptr, 0};
