// The two notice screens. The first, shown as two pages, also checks every
// save record and clears the damaged ones before anything reads the save.
#include "copyright.h"

#include "mode_table.h"
#include "port/port.h"
#include "port/present_hooks.h"
#include "save.h"
#include "screens_common.h"

// Cartridge addresses with sizes in bytes. The map has no size field because ShowNoticeArt loads
// 2048 bytes for whichever notice it gets, a full 32 by 32 map.
struct NoticeArt {
    u32 tiles, tilesSize, palette, paletteSize, map;
};
// 1952 bytes are 61 tiles of 32 bytes, and a 32-byte palette is 16 colours; the other two notices
// fill all 256 background colours.
static constexpr NoticeArt NOTICE1_PAGE_A = {0x097DB0A0u, 1952, 0x0981F940u, 32, 0x0981D740u};
static constexpr NoticeArt NOTICE1_PAGE_B = {0x097B1D00u, 20416, 0x0981F0E0u, 512, 0x09815E40u};
static constexpr NoticeArt NOTICE2 = {0x097B6CC0u, 20416, 0x0981F2E0u, 512, 0x09816640u};

#define NOTICE_FADE_FRAMES 67
#define NOTICE_HOLD_FRAMES 60

u8 sCopyrightExtraScreen;
u8 sCopyrightSaveCorrupted;
u16 sCopyright1Timer;
u16 sCopyright2Timer;
// Where each notice stands: fading in, holding, fading out, done.
static u8 sCopyright1Phase;
static u8 sCopyright2Phase;

enum NoticePhase : u8 { NOTICE_FADE_IN, NOTICE_HOLD, NOTICE_FADE_OUT, NOTICE_DONE };

static void ShowNoticeArt(const NoticeArt& art) {
    SetBgMode0();
    ScreenSetBg(0, 0, 31, 3);
    LoadBgTiles(0, RomPtr(art.tiles), art.tilesSize);
    LoadBgPalette(0, RomPtr(art.palette), art.paletteSize);
    LoadBgMap(0, RomPtr(art.map), 2048);
    EnableBg(0);
}

// Takes a plain function pointer, so the callers wrap a file number in a lambda without captures.
// A record in any other state leaves the flag as it was, which lets one damaged record mark the
// whole check.
static void ClearDamaged(u8 status, void (*clear)()) {
    if (status != SAVE_STATUS_CORRUPT) return;
    clear();
    sCopyrightSaveCorrupted = 1;
}

void CheckSaveRecords() {
    sCopyrightSaveCorrupted = 0;
    // A damaged header takes everything with it: the system record and both parts of each file are
    // cleared too. The checks below still run afterwards, on the cleared records.
    if (SaveRepairHeader() == SAVE_STATUS_CORRUPT) {
        SaveClearHeader();
        SaveClearSystem();
        for (u8 f = 0; f < SAVE_FILE_COUNT; f++) {
            SaveClearFileLarge(f);
            SaveClearFileSmall(f);
        }
        sCopyrightSaveCorrupted = 1;
    }
    ClearDamaged(SaveRepairFileLarge(0), [] { SaveClearFileLarge(0); });
    ClearDamaged(SaveRepairFileLarge(1), [] { SaveClearFileLarge(1); });
    ClearDamaged(SaveRepairFileSmall(0), [] { SaveClearFileSmall(0); });
    ClearDamaged(SaveRepairFileSmall(1), [] { SaveClearFileSmall(1); });
    ClearDamaged(SaveRepairSystem(), SaveClearSystem);
    if (sCopyrightSaveCorrupted) PortLog("notice: damaged save records were cleared");
}

// Runs once for each page, since page A requests this same mode again with 1, so the save check is
// repeated before page B.
static void mode_copyright1_0(s32 arg) {
    ScreenLogStart("mode_copyright1", arg);
    PortSideStyle(SIDE_STYLE_NOTICE);
    sCopyrightExtraScreen = arg == 0;
    CheckSaveRecords();
    m4aSongNumStart(SONG_SILENCE);
    ShowNoticeArt(sCopyrightExtraScreen ? NOTICE1_PAGE_A : NOTICE1_PAGE_B);
    FadeStartIn(FADE_MODE_WHITE, NOTICE_FADE_FRAMES);
    sCopyright1Timer = NOTICE_HOLD_FRAMES;
    sCopyright1Phase = NOTICE_FADE_IN;
}

static void mode_copyright1_1() {
    // After a clear the message screen is requested on the first update, without waiting for the
    // fade or the hold. The phase then keeps later updates from requesting it again.
    if (sCopyrightSaveCorrupted) {
        if (sCopyright1Phase != NOTICE_DONE) ModeRequest(&gModeMenuMsg, 0);
        sCopyright1Phase = NOTICE_DONE;
        return;
    }
    switch (sCopyright1Phase) {
        case NOTICE_FADE_IN:
            if (!FadeIsActive()) sCopyright1Phase = NOTICE_HOLD;
            break;
        case NOTICE_HOLD:
            // Counts down before the test, so a start of 60 gives 60 updates and the last one
            // starts the fade out. A start of 0 would wrap to 65535.
            if (--sCopyright1Timer == 0) {
                FadeStartOut(FADE_MODE_WHITE, NOTICE_FADE_FRAMES);
                sCopyright1Phase = NOTICE_FADE_OUT;
            }
            break;
        case NOTICE_FADE_OUT:
            if (FadeIsActive()) break;
            // Page A leads to page B through argument 1, and page B leads to the second notice.
            // There the 1 selects a fade in from white, to match the white this one faded to.
            if (sCopyrightExtraScreen)
                ModeRequest(&gModeCopyright1, 1);
            else
                ModeRequest(&gModeCopyright2, 1);
            sCopyright1Phase = NOTICE_DONE;
            break;
        // Done: nothing more is requested while the mode change is pending.
        default: break;
    }
}

const Mode gModeCopyright1 = {"mode_copyright1", mode_copyright1_0, mode_copyright1_1, nullptr};

static void mode_copyright2_0(s32 arg) {
    ScreenLogStart("mode_copyright2", arg);
    PortSideStyle(SIDE_STYLE_NOTICE);
    ShowNoticeArt(NOTICE2);
    FadeStartIn(arg != 0 ? FADE_MODE_WHITE : FADE_MODE_BLACK, NOTICE_FADE_FRAMES);
    sCopyright2Timer = NOTICE_HOLD_FRAMES;
    sCopyright2Phase = NOTICE_FADE_IN;
}

static void mode_copyright2_1() {
    switch (sCopyright2Phase) {
        case NOTICE_FADE_IN:
            if (!FadeIsActive()) sCopyright2Phase = NOTICE_HOLD;
            break;
        case NOTICE_HOLD:
            if (--sCopyright2Timer == 0) {
                // Fades to black, unlike the first notice, and the title follows with argument 0.
                FadeStartOut(FADE_MODE_BLACK, NOTICE_FADE_FRAMES);
                sCopyright2Phase = NOTICE_FADE_OUT;
            }
            break;
        case NOTICE_FADE_OUT:
            if (FadeIsActive()) break;
            ModeRequest(&gModeTitle, 0);
            sCopyright2Phase = NOTICE_DONE;
            break;
        default: break;
    }
}

const Mode gModeCopyright2 = {"mode_copyright2", mode_copyright2_0, mode_copyright2_1, nullptr};
