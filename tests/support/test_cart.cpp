/*
 * Assembles one cartridge image holding the records of many game modules. The story cartridge is
 * the base and the other functions add to that same image, so wherever two write the same address
 * the later call decides.
 */
#include "test_cart.h"

#include "brm_cart.h"
#include "btl_cart.h"
#include "door_cart.h"
#include "field_cart.h"
#include "floor_fixture.h"
#include "fld_player_cart.h"
#include "hall_cart.h"
#include "menu_cart.h"
#include "menus2_cart.h"
#include "pipwick_cart.h"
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
    // The lessons' deck: seven plays and then three cards to stock.
    PutLessonTutorialDeck(cart);
    // Every call builds a whole new image, so callers that need it often should keep the result.
    return cart;
}
