// The cartridge addresses of the menu picture the options overlay shows.
#include "asset_addresses.h"
#include "port/font.h"

const PortMenuArtSource gPortMenuArtSource = {
    AssetAddr(ASSET_DEBUG_MENU_BG_TILES),
    AssetAddr(ASSET_DEBUG_MENU_BG_MAP),
    AssetAddr(ASSET_DEBUG_MENU_BG_PALETTE),
};
