// The movie mode: the player owns the frame loop while a movie plays; the
// per-frame callback reads the keys and starts subtitles, the VBlank handler
// draws them as glyph sprites over the bitmap.
#include "evt/mode_movie.h"

#include <cstdlib>
#include <cstring>

#include "asset_addresses.h"
#include "bg.h"
#include "engine_regs.h"
#include "evt/evt_mode.h"
#include "fade.h"
#include "fade_mosaic.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "intr.h"
#include "key.h"
#include "lib/m4a.h"
#include "lib/movie.h"
#include "main.h"
#include "mode_table.h"
#include "msg/text.h"
#include "pallet.h"
#include "port/frame.h"
#include "port/port.h"
#include "port/present_hooks.h"
#include "port/ui.h"
#include "port/wideview.h"
#include "sprite.h"
#include "story_trace.h"
#include "vtrans.h"

// Plays one movie as a four-step mode: mode_movie_1 clears the screen, lets one call pass, plays
// the movie inside a single blocking call, then requests what follows. While it plays,
// HandleMovieFrame counts movie frames and picks the subtitles that are due, and MovieVBlankIntr
// renders and fades them. The two meet in the sMovieSub variables: the callback sets a pending
// flag with the subtitle, its timer and its length, and the handler clears the flag and does all
// the drawing. mode_movie_0 has to run first, because it stores the movie id and rewinds the
// state.
#define MOVIE_ALL_KEYS (A_BUTTON | B_BUTTON | SELECT_BUTTON | START_BUTTON)
#define MOVIE_DISPCNT 0x0F43
// Sprites are the first blend target and the four backgrounds the second, with no general effect
// chosen, so only sprites marked MOVIE_OAM_BLEND mix with the picture.
#define MOVIE_SUB_BLDCNT 0x0F10
#define MOVIE_SUB_Y_UPPER 116
#define MOVIE_SUB_Y_LOWER 132
#define MOVIE_SUB_TILE_UPPER 0
#define MOVIE_SUB_TILE_LOWER 256
#define MOVIE_OAM_HIDE 0x200
#define MOVIE_OAM_BLEND 0x400
#define INTR_CHECK (*GBA_PTR(vu16, INTR_CHECK_ADDR))

static u16 sMovieModeState;
static s32 sMovieId;
static s16 sMovieFrame;
static s16 sMovieSubIndex;
static u16 sMovieSubCount;
static const MovieSub* sMovieSubs;
static const MovieSub* sMovieSubUpper;
static const MovieSub* sMovieSubLower;
static s16 sMovieSubUpperTimer, sMovieSubLowerTimer;
static u16 sMovieSubUpperLength, sMovieSubLowerLength;
// Fade levels: 0 is hidden, 4 to 12 are blended and 16 is opaque.
static u16 sMovieSubUpperAlpha, sMovieSubLowerAlpha;
static u16 sMovieFlags;
static u16 sMovieSubUpperCodes[MOVIE_SUB_MAX_GLYPHS], sMovieSubLowerCodes[MOVIE_SUB_MAX_GLYPHS];
static u16 sMovieSubUpperWidths[MOVIE_SUB_MAX_GLYPHS], sMovieSubLowerWidths[MOVIE_SUB_MAX_GLYPHS];
static u16 sPrevKeys;
static s16 sSkipTimer;

const Mode gModeMovie = {"mode_movie", mode_movie_0, mode_movie_1, mode_movie_2};

MovieSubList GetMovieSubList(s32 movieId, u32 language) {
    // Any language above 4 uses the last list, so 7 reads entry 4.
    u32 lang = language >= 4 ? 4 : language;
    switch (movieId) {
        case 1: return gMovieSubsOpening[lang];
        case 2:
        case 3: return {nullptr, 0};
        case 4: return gMovieSubsEnding[lang];
        default: return gMovieSubsDorranEnding[lang];
    }
}

// Left edge that centres the text on the 240-pixel screen: widths 10, 20 and 30 add up to 60 and
// give 120 - 30 = 90. A total of 241 still gives 0, and wider text also starts at 0, so the result
// is never negative.
s32 GetCenteredTextX(const u16* widths, u32 count) {
    if (count == 0) return 120;
    s32 total = 0;
    for (u32 i = 0; i < count; i++) total += widths[i];
    return total < 242 ? 120 - total / 2 : 0;
}

u32 CountNonSpaceChars(const char* text) {
    u32 n = 0;
    // A null text counts as empty and gives 0.
    for (; text && *text; text++)
        if (u8(*text) != TEXT_SPACE) n++;
    return n;
}

static void ClearSubState() {
    sMovieFrame = 0;
    sMovieSubIndex = 0;
    sMovieSubCount = 0;
    sMovieSubs = nullptr;
    sMovieSubUpper = sMovieSubLower = nullptr;
    sMovieSubUpperTimer = sMovieSubLowerTimer = 0;
    sMovieSubUpperLength = sMovieSubLowerLength = 0;
    sMovieSubUpperAlpha = sMovieSubLowerAlpha = 0;
    sMovieFlags = 0;
    sPrevKeys = 0;
    sSkipTimer = 0;
}

void mode_movie_0(s32 movieId) {
    PortLog("mode: %s arg %d", gModeMovie.name, int(movieId));
    PortSideStyle(SIDE_STYLE_MOVIE);
    sMovieModeState = MOVIE_MODE_STATE_CLEAR;
    sMovieId = movieId;
    ClearSubState();
}

static void ClearVram() { memset(VramBase(), 0, VRAM_SIZE); }

// Starts both heaps afresh, which drops every block allocated before. Pointers into them are stale
// until their owners allocate again.
static void ResetHeaps() {
    IwramHeapInit(GetIwramHeapStart(), GetIwramHeapSize());
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    SetIwramHeapName("MOVIE");
    SetEwramHeapName("MOVIE");
}

void MovieModeBeginSubs(s32 movieId, const MovieSub* subs, u16 count) {
    sMovieId = movieId;
    ClearSubState();
    // A caller's own list takes precedence over the table. A null list ends up with count 0, and
    // the null pointer turns off all subtitle work.
    MovieSubList list = subs ? MovieSubList{subs, count} : GetMovieSubList(movieId, gLanguage);
    sMovieSubs = list.subs;
    sMovieSubCount = list.subs ? list.count : 0;
}

static void PlayMovie() {
    m4aSoundVSyncOff();
    gVBlankHandlerOverride = MovieVBlankIntr;
    ResetHeaps();
    // Fills the first two sprite palettes, 16 colours each; a subtitle's palette field picks the
    // bank.
    memcpy(GBA_PTR(void, PLTT_START + 0x200), GBA_PTR(const void, AssetAddr(ASSET_MOVIE_OBJ_PALETTE)), 32);
    memcpy(GBA_PTR(void, PLTT_START + 0x220), GBA_PTR(const void, AssetAddr(ASSET_TEXT_WHITE_PALETTE)), 32);
    MovieSetCallbacks(IwramAlloc, EwramAlloc, IwramFree, EwramFree);
    // This clears sMovieFlags, so it must come before MOVIE_FLAG_PLAYING is set.
    MovieModeBeginSubs(sMovieId);
    if (MovieStart(MovieContainerAddr(sMovieId))) {
        EVT_TRACE("story: movie %d plays", int(sMovieId));
        // The VBlank handler calls MovieUpdate only while this flag is set, so it is raised after
        // MovieStart succeeds and dropped before MovieClose.
        sMovieFlags |= MOVIE_FLAG_PLAYING;
        MoviePlay(HandleMovieFrame, 0);
        sMovieFlags &= u16(~MOVIE_FLAG_PLAYING);
        PortUiSkipPrompt(0);
        EVT_TRACE("story: movie %d stops at frame %d", int(sMovieId), int(sMovieFrame));
    } else {
        PortLog("movie: movie %d refused, nothing played", int(sMovieId));
    }
    MovieClose();
    // The movie used the heaps, so they are emptied again and the engine modules are set up from
    // nothing. The init calls come before the resets because a reset such as FadeReset clears the
    // block that its init allocated.
    ResetHeaps();
    VTransInit();
    SpriteInit();
    BgInit();
    FadeInit();
    PalletInit();
    SioKeyInit();
    VTransReset();
    BgReset();
    SpriteReset();
    FadeReset();
    MosaicReset();
    InitDisplayRegs();
    // Released only after the modules are rebuilt, so the movie's handler stays in place while
    // their memory is being replaced.
    gVBlankHandlerOverride = nullptr;
    m4aSoundInit();
    m4aSoundVSyncOn();
}

static void ExitMovie() {
    ClearVram();
    if (sMovieFlags & MOVIE_FLAG_SOFT_RESET) {
        EVT_TRACE("story: movie %d soft reset", int(sMovieId));
        DoSoftReset();
    }
    const Mode* mode = nullptr;
    s32 arg = 0;
    if (gDebugFlags & 0x8000) {
        mode = &gModeMovieDebugEu;
    } else {
        switch (sMovieId) {
            case 1:
            case 2:
            case 3: {
                // Indexed by movie id less one: movie 1 leads to event 0, movie 2 to 26 and movie
                // 3 to 57. RequestEventMode makes the request itself, hence the return before
                // ModeRequest.
                static const u16 kEvents[] = {0, 26, 57};
                EVT_TRACE("story: movie %d requests Event %u", int(sMovieId), unsigned(kEvents[sMovieId - 1]));
                RequestEventMode(kEvents[sMovieId - 1]);
                return;
            }
            case 4:
            case 5: mode = &gModeStaffRoll; break;
            default: mode = &gModeDebug; break;
        }
    }
    EVT_TRACE("story: movie %d requests %s %d", int(sMovieId), mode->name, int(arg));
    ModeRequest(mode, arg);
}

void mode_movie_1() {
    switch (sMovieModeState) {
        case MOVIE_MODE_STATE_CLEAR:
            EVT_TRACE("story: movie %d clear", int(sMovieId));
            InitDisplayRegs();
            // Turns off the four backgrounds and the sprites, so the wiped VRAM is not displayed.
            gDispCnt &= u16(~0x1F00);
            ClearVram();
            break;
        case MOVIE_MODE_STATE_WAIT: break;
        case MOVIE_MODE_STATE_PLAY: PlayMovie(); break;
        case MOVIE_MODE_STATE_EXIT: ExitMovie(); break;
        default: return;
    }
    // Each call handles one state and moves on. After the exit step the state is 4, which the
    // default case ignores until mode_movie_0 runs again.
    sMovieModeState++;
}

void mode_movie_2() { gVBlankHandlerOverride = nullptr; }

// Takes over its line at once, even if an earlier subtitle is still showing there. The length set
// here is an upper limit that RenderLine may lower.
static void StartSub(const MovieSub* sub) {
    u32 length = CountNonSpaceChars(sub->text);
    if (length > MOVIE_SUB_MAX_GLYPHS) length = MOVIE_SUB_MAX_GLYPHS;
    if (sub->line == 0) {
        sMovieSubUpper = sub;
        sMovieFlags |= MOVIE_FLAG_UPPER_SUB_PENDING;
        sMovieSubUpperTimer = s16(sub->duration);
        sMovieSubUpperLength = u16(length);
    } else {
        sMovieSubLower = sub;
        sMovieFlags |= MOVIE_FLAG_LOWER_SUB_PENDING;
        sMovieSubLowerTimer = s16(sub->duration);
        sMovieSubLowerLength = u16(length);
    }
    EVT_TRACE("story: movie %d subtitle %s at frame %d", int(sMovieId), sub->line == 0 ? "upper" : "lower",
              int(sMovieFrame));
    // Stops on the last entry so that the callback never reads past the list: with three entries
    // the index goes 0, 1, 2 and stays at 2.
    if (sMovieSubIndex < sMovieSubCount - 1) sMovieSubIndex++;
}

// Returning 1 ends the movie and 0 lets it go on.
int HandleMovieFrame(int) {
    // The key register reads 0 for a pressed key, so it is inverted to make held keys 1.
    u16 held = u16(~REG_KEYINPUT) & KEYS_MASK;
    if ((held & MOVIE_ALL_KEYS) == MOVIE_ALL_KEYS) {
        sMovieFlags |= MOVIE_FLAG_SOFT_RESET;
        EVT_TRACE("story: movie %d soft reset at frame %d", int(sMovieId), int(sMovieFrame));
        return 1;
    }
    if (sMovieId == 1) {
        if (sMovieFrame == 0) {
            // Only movie 1 can be skipped, with two separate presses of A. The first opens a
            // window of 60 frames and shows the prompt; a second press inside it ends the movie.
            // Holding A does not count, as sPrevKeys must show it released. A press at frame 100
            // leaves the timer at 1 after frame 159, so a press at frame 160 still skips.
            sSkipTimer = 0;
        } else if ((held & A_BUTTON) && !(sPrevKeys & A_BUTTON)) {
            if (sSkipTimer > 0) {
                PortUiSkipPrompt(0);
                EVT_TRACE("story: movie 1 skipped at frame %d", int(sMovieFrame));
                sPrevKeys = held;
                return 1;
            }
            sSkipTimer = MOVIE_SKIP_FRAMES;
            PortUiSkipPrompt(1);
        } else if (sSkipTimer > 0 && --sSkipTimer == 0) {
            PortUiSkipPrompt(0);
        }
        sPrevKeys = held;
    }
    if (sMovieSubs) {
        // Two checks let an upper and a lower subtitle start on the same frame. The match is exact
        // and the index moves only on a match, so the list must be in frame order with at most two
        // entries per frame; an entry whose frame has passed would hold back all later ones.
        for (int check = 0; check < 2; check++) {
            const MovieSub* next = &sMovieSubs[sMovieSubIndex];
            if (next->frame == sMovieFrame) StartSub(next);
        }
    }
    // The timers count movie frames, and a subtitle started above loses its first count right
    // here.
    if (sMovieSubUpperTimer > 0) sMovieSubUpperTimer--;
    if (sMovieSubLowerTimer > 0) sMovieSubLowerTimer--;
    sMovieFrame++;
    return 0;
}

// Glyphs of a subtitle into sprite VRAM: at most 48, whatever the text's length.
static u16 RenderLine(const MovieSub* sub, u16* codes, u16* widths, u16 tile, u16 length) {
    char text[256];
    u32 n = 0, glyphs = 0;
    // Copying stops at the end of the text, at 255 bytes or after 48 glyphs, whichever comes
    // first. Spaces are copied but do not count as glyphs.
    for (const char* p = sub->text; *p && n < sizeof text - 1 && glyphs < MOVIE_SUB_MAX_GLYPHS; p++) {
        text[n++] = *p;
        if (u8(*p) != TEXT_SPACE) glyphs++;
    }
    text[n] = 0;
    u8 w[MOVIE_SUB_MAX_GLYPHS + 1] = {};
    u16* savedCodes = gPortSubGlyphCodes;
    // Pointed at this line's code array just for the glyph copy, then put back.
    gPortSubGlyphCodes = codes;
    u8 count = CopyLatinGlyphsToVram(reinterpret_cast<const u8*>(text), w, tile);
    gPortSubGlyphCodes = savedCodes;
    if (count > MOVIE_SUB_MAX_GLYPHS) count = MOVIE_SUB_MAX_GLYPHS;
    // Entries past the count are zeroed so that no widths of the previous subtitle remain.
    for (u32 i = 0; i < MOVIE_SUB_MAX_GLYPHS; i++) widths[i] = i < count ? w[i] : 0;
    // The smaller count wins, so DrawLine never shows a sprite without a rendered glyph.
    return length < count ? length : count;
}

// Turns a fade level into sprite attribute bits. Level 4 writes 0x0C04, which is 4 parts subtitle
// to 12 parts picture. The blend register serves both lines, so the last line drawn at a middle
// level sets the mix.
static u16 LineMode(u16 level) {
    if (level > 15) return 0;
    if (level == 0) return MOVIE_OAM_HIDE;
    REG_BLDALPHA = u16(level | (16 - level) << 8);
    return MOVIE_OAM_BLEND;
}

// Returns the next free slot, so the lower line continues where the upper one ended and the caller
// knows which slots to hide.
static u32 DrawLine(u32 slot, const MovieSub* sub, u16 length, u16 level, s32 y, const u16* widths, const u16* codes,
                    u16 firstTile) {
    if (!sub || length == 0) return slot;
    u16 mode = LineMode(level);
    s32 x = sub->x + GetCenteredTextX(widths, length);
    u16* oam = GBA_PTR(u16, OAM_START);
    for (u32 i = 0; i < length && slot < MOVIE_SUB_OAM_SLOTS; i++, slot++) {
        oam[slot * 4 + 0] = u16(mode | (y & 0xFF));
        oam[slot * 4 + 1] = u16((x & 0x1FF) | 0x4000);
        // Each glyph is a 16x16 sprite of four tiles, so 48 glyphs from tile 512 end at tile 703,
        // below the lower line's start at 768.
        oam[slot * 4 + 2] = u16(sub->palette << 12 | (firstTile + 4 * i));
        PortOamSetText(int(slot), codes[i], 1);
        x += widths[i];
    }
    return slot;
}

// Raises the level 0, 4, 8, 12, 16 while the timer runs and lowers it the same way afterwards. The
// length is dropped only when the level is back at 0, so the text stays drawn during the fade-out.
static void StepFade(s16 timer, u16* level, u16* length) {
    if (timer > 0) {
        if (*level <= 15) *level = u16(*level + 4);
    } else if (*level > 0) {
        *level = *level >= 4 ? u16(*level - 4) : 0;
        if (*level == 0) *length = 0;
    }
}

void MovieVBlankIntr() {
    if (sMovieFlags & MOVIE_FLAG_PLAYING) {
        REG_DISPCNT = MOVIE_DISPCNT;
        MovieUpdate();
    }
    if (sMovieSubs) {
        if (sMovieFlags & MOVIE_FLAG_UPPER_SUB_PENDING) {
            sMovieFlags &= u16(~MOVIE_FLAG_UPPER_SUB_PENDING);
            // Starting again from 0 makes a replacement subtitle fade in even when the old one was
            // fully up.
            sMovieSubUpperAlpha = 0;
            if (getenv("TAVRO_MOVIELOG"))
                PortLog("movie: upper subtitle at movie frame %d, game frame %u", int(sMovieFrame),
                        unsigned(PortFrameCount()));
            sMovieSubUpperLength = RenderLine(sMovieSubUpper, sMovieSubUpperCodes, sMovieSubUpperWidths,
                                              MOVIE_SUB_TILE_UPPER, sMovieSubUpperLength);
        }
        if (sMovieFlags & MOVIE_FLAG_LOWER_SUB_PENDING) {
            sMovieFlags &= u16(~MOVIE_FLAG_LOWER_SUB_PENDING);
            sMovieSubLowerAlpha = 0;
            sMovieSubLowerLength = RenderLine(sMovieSubLower, sMovieSubLowerCodes, sMovieSubLowerWidths,
                                              MOVIE_SUB_TILE_LOWER, sMovieSubLowerLength);
        }
        // A level above 0 keeps the drawing going after both timers have run out, until the
        // fade-out is complete. After that the whole sprite layer is switched off.
        if (sMovieSubUpperTimer > 0 || sMovieSubLowerTimer > 0 || sMovieSubUpperAlpha || sMovieSubLowerAlpha) {
            REG_DISPCNT = u16(REG_DISPCNT | DISPCNT_OBJ_ON);
            REG_BLDCNT = MOVIE_SUB_BLDCNT;
            u32 slot = DrawLine(0, sMovieSubUpper, sMovieSubUpperLength, sMovieSubUpperAlpha, MOVIE_SUB_Y_UPPER,
                                sMovieSubUpperWidths, sMovieSubUpperCodes, 512);
            slot = DrawLine(slot, sMovieSubLower, sMovieSubLowerLength, sMovieSubLowerAlpha, MOVIE_SUB_Y_LOWER,
                            sMovieSubLowerWidths, sMovieSubLowerCodes, 768);
            u16* oam = GBA_PTR(u16, OAM_START);
            // Hides the unused slots, or a shorter subtitle would leave old glyphs on the screen.
            for (; slot < MOVIE_SUB_OAM_SLOTS; slot++) {
                oam[slot * 4] = MOVIE_OAM_HIDE;
                PortOamSetText(int(slot), 0, 0);
            }
            // Stepped after drawing, so a new subtitle's first pass is at level 0 and hidden.
            StepFade(sMovieSubUpperTimer, &sMovieSubUpperAlpha, &sMovieSubUpperLength);
            StepFade(sMovieSubLowerTimer, &sMovieSubLowerAlpha, &sMovieSubLowerLength);
        } else {
            REG_DISPCNT = u16(REG_DISPCNT & ~DISPCNT_OBJ_ON);
        }
    }
    // The BIOS wait for VBlank looks for this bit, and this handler stands in for the one that
    // normally runs.
    INTR_CHECK |= 1;
}

// The numbers are copies, but the width and code pointers lead to the live arrays of the upper
// line and change with its next subtitle.
MovieModeView GetMovieModeView() {
    return {sMovieModeState,      sMovieId,
            sMovieFrame,          sMovieFlags,
            sSkipTimer,           sMovieSubIndex,
            sMovieSubUpper,       sMovieSubLower,
            sMovieSubUpperTimer,  sMovieSubLowerTimer,
            sMovieSubUpperLength, sMovieSubLowerLength,
            sMovieSubUpperAlpha,  sMovieSubLowerAlpha,
            sMovieSubUpperWidths, sMovieSubUpperCodes};
}
