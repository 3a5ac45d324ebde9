#pragma once
// What the cards call of the folders above them (the battle, the field, the
// menus, the link), through one record the program fills in
// (src/services.cpp), so that card/ includes none of their headers.
#include "gba/types.h"
#include "taskpool.h"

struct CardServices {
    // The stock help window (menu/stock_mes_disp.cpp), shown after a level-up.
    Task* (*createStockHelp)(TaskPool* pool, u16 helpIndex, u16 textIndex, s16 x, s16 y);
    // Keeps the link partner's settings arriving while the deck mode runs
    // (sio/sio_btl_option.cpp).
    void (*recvLinkSettings)();
    // The field's answers for the prize cards (map/field_prize_card.cpp,
    // map/map_prize.cpp): whether the field ends a card on it now, and whether
    // every world prize of the floor is collected.
    bool (*fieldPrizeCardInterrupted)();
    // The field's name banner of a prize card on the field, in its pool.
    Task* (*createFieldPrizeName)(TaskPool* pool, u16 cardId);
    // The field player's point on the screen (pixels x 256), where a field prize card shrinks to.
    void (*fieldPlayerScreen)(s32* x, s32* y);
    u8 (*worldPrizesCollected)();
    // The battle's space (btl/btl_space.cpp): a world point on the screen.
    void (*worldToScreen)(s16* outX, s16* outY, s32 x, s32 y, s32 z);
    // Sets a gimmick flag of the battle (btl/btl_phase.cpp): a gimmick card played.
    void (*setGimmickFlag)(u8 index);
};
extern const CardServices gCardServices;
