#include "test_cart.h"

#include "brm_cart.h"
#include "btl_cart.h"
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
    PutRomTables(cart);  // last: its tables go where the records left room
    return cart;
}
