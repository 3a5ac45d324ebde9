// Texts of the link screens, lines split by the line-break byte 0x1F.
// English is given; the other languages are PLACEHOLDER rows (English).
#include "map_world_names.h"
#include "sio/sio_screens.h"
#include "sio_assets.h"

#define SIO_CONNECT_EN "Challenge your friend\x1Fto a card battle!\x1F" "A Button . . . Ready"
#define SIO_ERROR_EN \
    "Link Failure.\x1FPlease turn the power OFF, check\x1FGame Boy Advance Game Link cable\x1F" "connections and try again."

const LocalizedText gSioBtlConnectTextByLanguage = {
    {SIO_CONNECT_EN, SIO_CONNECT_EN /* PLACEHOLDER */, SIO_CONNECT_EN /* PLACEHOLDER */,
     SIO_CONNECT_EN /* PLACEHOLDER */, SIO_CONNECT_EN /* PLACEHOLDER */}};
const LocalizedText gSioErrorTextByLanguage = {
    {SIO_ERROR_EN, SIO_ERROR_EN /* PLACEHOLDER */, SIO_ERROR_EN /* PLACEHOLDER */, SIO_ERROR_EN /* PLACEHOLDER */,
     SIO_ERROR_EN /* PLACEHOLDER */}};

#define SIO_WAITING_EN "Waiting for opponent\x85"
#define SIO_READY_EN "Ready to battle?\x1F" "A Button . . . Continue"
#define SIO_SENDING_EN "Sending deck data\x85"
const LocalizedText gSioBtlWaitingTextByLanguage = {
    {SIO_WAITING_EN, SIO_WAITING_EN /* PLACEHOLDER */, SIO_WAITING_EN /* PLACEHOLDER */,
     SIO_WAITING_EN /* PLACEHOLDER */, SIO_WAITING_EN /* PLACEHOLDER */}};
const LocalizedText gSioBtlReadyTextByLanguage = {
    {SIO_READY_EN, SIO_READY_EN /* PLACEHOLDER */, SIO_READY_EN /* PLACEHOLDER */, SIO_READY_EN /* PLACEHOLDER */,
     SIO_READY_EN /* PLACEHOLDER */}};
const LocalizedText gSioBtlSendingDeckTextByLanguage = {
    {SIO_SENDING_EN, SIO_SENDING_EN /* PLACEHOLDER */, SIO_SENDING_EN /* PLACEHOLDER */,
     SIO_SENDING_EN /* PLACEHOLDER */, SIO_SENDING_EN /* PLACEHOLDER */}};

// The arena worlds of cursor 1-12 (entry 0 is never chosen). Sizes, world
// ids and name offsets are the game's; the art addresses are PLACEHOLDER
// rows (data/sio_assets.h) and the names the world-name records.
#define SIO_WORLD(e, tiles, map, palette, world, textX)                                                   \
    {SIO_WORLD_TILES(e), tiles, SIO_WORLD_MAP(e), map, SIO_WORLD_PALETTE(e), palette, &gMapWorldNames[world], \
     world, textX}
const SioWorldEntry gSioWorldEntries[13] = {
    SIO_WORLD(0, 16384, 1312, 224, 7, 0),    SIO_WORLD(1, 16384, 1216, 256, 3, 36),
    SIO_WORLD(2, 16384, 1620, 192, 4, 32),   SIO_WORLD(3, 16384, 1164, 224, 6, 16),
    SIO_WORLD(4, 16384, 1412, 192, 1, 28),   SIO_WORLD(5, 16384, 1692, 256, 5, 36),
    SIO_WORLD(6, 16384, 1312, 224, 7, 18),   SIO_WORLD(7, 16064, 1020, 320, 8, 26),
    SIO_WORLD(8, 16384, 1084, 224, 10, 20),  SIO_WORLD(9, 16384, 1112, 288, 9, 18),
    SIO_WORLD(10, 16384, 1088, 192, 11, 20), SIO_WORLD(11, 16384, 1196, 320, 13, 22),
    SIO_WORLD(12, 16384, 868, 224, 12, 22),
};
const u16 gSioWorldSongs[13] = {0, 23, 17, 20, 1, 9, 16, 11, 26, 40, 12, 43, 39};
const s16 gSioHandicapAp[12] = {0, -9, -8, -7, -6, -5, -4, -3, -2, -1, 0, 1};
const s8 gSioHandicapMarkerX[12] = {0, 0, 4, 8, 12, 16, 21, 26, 30, 34, 38, 42};
