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
