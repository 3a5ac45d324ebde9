// Texts of the link screens, lines split by the line-break byte 0x1F.
// English is given; the other languages are PLACEHOLDER rows (English).
#include "sio/sio_screens.h"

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

// The arena worlds of cursor 1-12 (entry 0 is never chosen). Their art
// (tiles, LZ77 map, palette, names) is not known yet: PLACEHOLDER.
const SioWorldEntry gSioWorldEntries[13] = {
    {7, 0}, {3, 36}, {4, 32}, {6, 16}, {1, 28}, {5, 36}, {7, 18},
    {8, 26}, {10, 20}, {9, 18}, {11, 20}, {13, 22}, {12, 22},
};
const u16 gSioWorldSongs[13] = {0, 23, 17, 20, 1, 9, 16, 11, 26, 40, 12, 43, 39};
const s16 gSioHandicapAp[12] = {0, -9, -8, -7, -6, -5, -4, -3, -2, -1, 0, 1};
const s8 gSioHandicapMarkerX[12] = {0, 0, 4, 8, 12, 16, 21, 26, 30, 34, 38, 42};
