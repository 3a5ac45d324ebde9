/*
 * Assembles the complete test cartridge and provides the command that writes it to a file.
 * MakeTestCart starts from the story's cartridge and passes that one image through the other
 * builders, each adding its records in place. MakeTestCartMain checks its arguments before
 * building anything, then reports the outcome through its exit status.
 */
#include "test_cart.h"

#include <cstdio>
#include <cstring>

#include "brm_cart.h"
#include "btl_cart.h"
#include "deck_cart.h"
#include "door_cart.h"
#include "field_cart.h"
#include "file_screen_cart.h"
#include "floor_fixture.h"
#include "fld_player_cart.h"
#include "hall_cart.h"
#include "menu_cart.h"
#include "menus2_cart.h"
#include "pipwick_cart.h"
#include "rom_tables_cart.h"
#include "screen_art_cart.h"
#include "sio_cart.h"
#include "song_cart.h"
#include "typeface_font.h"
#include "story_cart.h"
#include "world_cart.h"

SyntheticCart MakeTestCart() {
    SyntheticCart cart = MakeStoryCart();
    PutFieldCart(cart);
    PutFloorRecords(cart);
    PutFldPlayerAnims(cart);
    PutFieldSprites(cart);
    PutDoorCart(cart);
    PutHallRecords(cart);
    PutBrmCart(cart);
    PutFieldMenuScreensArt(cart);
    PutMenus2Art(cart);
    PutWorldTowerArt(cart);
    PutPipwickArt(cart);
    PutLinkScreenArt(cart);
    PutFileScreenArt(cart);
    PutTestSongs(cart);
    PutTypefaceFont(cart);
    PutScreenArt(cart);
    // The lessons' deck: seven plays and then three cards to stock.
    PutLessonTutorialDeck(cart);
    PutDeckDialogArt(cart);
    // Last: its tables go where the records left room.
    const RomTablesPlaced placed = PutRomTables(cart);
    // Needs the card definitions' address, which is known only once PutRomTables has placed them.
    PutTestCartCardCosts(cart, placed.cardDefs);
    return cart;
}

int MakeTestCartMain(int argc, char** argv) {
    static const char kUsage[] =
        "Usage: make_test_cart OUT.gba\n"
        "Writes a synthetic 32 MiB cartridge (no game art) for trying the game without a dump.\n";
    // Help counts only as the sole argument; with a second argument the usage goes to standard
    // error and the status is 2.
    bool help = argc == 2 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0);
    if (help) {
        fputs(kUsage, stdout);
        return 0;
    }
    // The argument count is tested first, so argv[1] is read only when it exists. An empty name is
    // refused, as is one starting with a dash.
    if (argc != 2 || argv[1][0] == '-' || !argv[1][0]) {
        if (argc == 2 && argv[1][0] == '-') fprintf(stderr, "make_test_cart: unknown option '%s'\n", argv[1]);
        fputs(kUsage, stderr);
        return 2;
    }
    // Status 1 means the file could not be written, as opposed to 2 for a wrong command line.
    if (!MakeTestCart().WriteFile(argv[1])) {
        fprintf(stderr, "make_test_cart: could not write %s\n", argv[1]);
        return 1;
    }
    printf("Wrote %s: a synthetic 32 MiB cartridge.\n", argv[1]);
    return 0;
}
