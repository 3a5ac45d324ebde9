// Writes a synthetic 32 MiB cartridge with the battle's, the story's and the
// field's records (no game art; the field players are plain sprites), so that
// battles, story events, floors and rooms can be tried by hand without a dump:
//   make_test_cart OUT.gba
#include <cstdio>

#include "door_cart.h"
#include "field_cart.h"
#include "floor_fixture.h"
#include "fld_player_cart.h"
#include "hall_cart.h"
#include "menus2_cart.h"
#include "story_cart.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUT.gba\n", argv[0]);
        return 2;
    }
    SyntheticCart cart = MakeStoryCart();
    PutFieldCart(cart);
    PutFloorRecords(cart);
    PutFldPlayerAnims(cart);
    PutFieldSprites(cart);
    PutDoorCart(cart);
    PutHallRecords(cart);
    PutMenus2Art(cart);
    if (!cart.WriteFile(argv[1])) {
        fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
