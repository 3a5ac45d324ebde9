/*
 * Writes a menu animation header as seven consecutive 16-bit values, then stores its address in
 * the caller's table.
 */
#include "menu_anim_cart.h"

void PutMenuAnim(SyntheticCart& cart, uint32_t table, uint32_t id, uint32_t at, uint16_t first, uint16_t second,
                 uint16_t step) {
    cart.Put16(at, 0);  // origin
    cart.Put16(at + 2, 0);
    cart.Put16(at + 4, 2);
    cart.Put16(at + 6, first);
    cart.Put16(at + 8, step);
    cart.Put16(at + 10, second);
    cart.Put16(at + 12, step);
    cart.Put32(table + 4 * id, at);
}
