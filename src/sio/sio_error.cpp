// The link error screen: all sound stopped, the link closed, a fixed
// message and no way out but switching off (the soft-reset chord is off).
#include <cstring>

#include "bg.h"
#include "fade.h"
#include "gba/ptr.h"
#include "heap.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode_table.h"
#include "port/port.h"
#include "sio/sio_art.h"
#include "sio/sio_link.h"
#include "sio/sio_screens.h"
#include "rom_texts.h"

// Sets up, draws and tears down the screen shown when the link fails. Entry draws the background
// and the message window first and loads the text last, because only the text needs the work
// block. Drawing and exit both go through sSioErrorWork and do nothing while it is null.
#define SIO_ERROR_TEXT_SLOTS 216
#define SIO_LANGUAGE_FRENCH 1
#define SIO_LANGUAGE_SPANISH 4

struct SioErrorWork {
    // A u8 is wide enough, since there are at most 216 slots.
    u8 textSlotCount;
    TextSlot textSlots[SIO_ERROR_TEXT_SLOTS];
    GbaPtr<ObjPalette> palette;
};
// 216 slots of 8 bytes make 1728; the count, the palette pointer and padding fill the other 8.
static_assert(sizeof(SioErrorWork) == 1736);

static SioErrorWork* sSioErrorWork;

static void mode_sioError_0(s32 arg) {
    PortLog("mode: mode_sioError arg %d status %06x", int(arg), unsigned(gSioErrorStatus));
    gSystemFlags |= SYSTEM_FLAG_NO_SOFT_RESET;
    auto* w = static_cast<SioErrorWork*>(EwramAlloc(sizeof(SioErrorWork)));
    sSioErrorWork = w;
    m4aMPlayAllStop();
    FadeStartIn(FADE_MODE_BLACK, SIO_FADE_FRAMES);
    // Also releases the link decks if a deck exchange had allocated them.
    SioLinkClose();
    SetBgMode0();
    SioLoadBgTiles(1, SIO_ART_ERROR_BG_TILES);
    SioLoadBgMap(1, SIO_ART_ERROR_BG_MAP);
    SioLoadBgPalette(1, SIO_ART_ERROR_BG_PALETTE);
    EnableBg(1);
    // The message window; French and Spanish have their own, 3 lines higher.
    const bool own = gLanguage == SIO_LANGUAGE_FRENCH || gLanguage == SIO_LANGUAGE_SPANISH;
    SioLoadBgTiles(0, SIO_ART_ERROR_WINDOW_TILES);
    SioLoadBgPalette(0, SIO_ART_ERROR_WINDOW_PALETTE);
    SioLoadBgMap(0, own ? SIO_ART_ERROR_WINDOW_MAP_FR_ES : SIO_ART_ERROR_WINDOW_MAP);
    SetBgScroll(0, -23, own ? 205 : 208);
    EnableBg(0);
    // Without the block the window stays up, but empty.
    if (!w) {
        PortLog("sio: no memory for the link error text");
        return;
    }
    memset(w, 0, sizeof *w);
    w->palette = LoadTextPalette(TEXT_PALETTE_WHITE);
    InitTextSlots(w->textSlots, SIO_ERROR_TEXT_SLOTS);
    w->textSlotCount = LoadTextSlots(GetLocalizedString(&CartridgeText(gSioErrorTextByLanguage)), w->textSlots);
}

void SioErrorDraw() {
    SioErrorWork* w = sSioErrorWork;
    if (w) DrawTextSlots(36, 57, w->textSlots, w->palette, 50, w->textSlotCount);
}

static void mode_sioError_1() { SioErrorDraw(); }

static void mode_sioError_2() {
    SioErrorWork* w = sSioErrorWork;
    if (!w) return;
    ReleaseObjPalette(w->palette);
    // Goes over the full capacity that InitTextSlots prepared, not just textSlotCount.
    FreeTextSlots(w->textSlots, SIO_ERROR_TEXT_SLOTS);
    EwramFree(w);
    sSioErrorWork = nullptr;
}

const Mode gModeSioError = {"mode_sioError", mode_sioError_0, mode_sioError_1, mode_sioError_2};
