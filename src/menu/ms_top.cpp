// The shop top menu: bars and title slide in, the introduction on the first
// visit, the room's free pack once, then Left and Right pan the scene between
// the packs and the selling shopkeeper; A opens the chosen screen.
#include "menu/ms_top.h"

#include "asset_addresses.h"
#include "bg.h"
#include "engine_math.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "key.h"
#include "lib/m4a.h"
#include "main.h"
#include "map/fld_scene.h"
#include "map/map_floor.h"
#include "menu/menu_anim.h"
#include "menu/menu_trace.h"
#include "menu/pomkin_shop.h"
#include "menu/stock_mes_disp.h"
#include "menu/ms_shop.h"
#include "mode_table.h"
#include "msg/msgwin.h"
#include "player_progression.h"
#include "port/port.h"
#include "taskpool.h"

// Positions and scrolls in this scene are kept in 1/256 pixel, so FIXED(152) is 38912; the drawing
// code divides by 256 to get pixels back.
#define FIXED(px) ((px)*256)
#define STEPS 16
#define SCROLL_STEPS 30
#define BAR_TOP_HIDDEN FIXED(-8)
#define BAR_BOTTOM_HIDDEN FIXED(168)
#define BAR_BOTTOM_SHOWN FIXED(152)
#define TITLE_HIDDEN FIXED(-128)
// With the seller chosen, the layers shift by different amounts: sprites by -28 pixels (-0x1C00 /
// 256), BG 0 by 33 and BG 1 by -97. The last two also feed the spotlight test, so a change here
// can turn a sprite from lit to dim.
#define SELL_OBJ_SCROLL (-0x1C00)
#define SELL_BG0_SCROLL 0x2100
#define SELL_BG1_SCROLL (-0x6100)
// This is 188 pixels. POMKIN_WALK_END is one unit less, so the "greater than" test in StepWalk is
// true from exactly this position on; change the two together.
#define POMKIN_SELL_X 0xBC00
#define POMKIN_WALK_STEP 384
#define POMKIN_WALK_END 48127
#define BG_PALETTE_BYTES 96
#define BG_TILE_BYTES 9408
#define ROOM_MAP_BYTES 1280
#define SCREEN_MAP_BYTES 2048
#define SHEET_BYTES 8192
#define POINT_GLYPH_BYTES 32
#define MESSAGE_BG 3
#define NONE (-1)
#define SONG_MOVE 101
#define SONG_OPEN 102
#define SONG_LEAVE 104

// Frames of the scene's frame table.
enum {
    // Lang() gives 0 to 4, so the five titles fill frames 0 to 4 and the top bar follows at 5.
    MS_TOP_FRAME_TITLE,  // + language
    MS_TOP_FRAME_TOP_BAR = 5,
    MS_TOP_FRAME_BOTTOM_BAR,
    MS_TOP_FRAME_ARROW_LEFT,
    MS_TOP_FRAME_ARROW_RIGHT,
    MS_TOP_FRAME_PLAYER,
    MS_TOP_FRAME_SHADOW,
    MS_TOP_FRAME_POMKIN,
    MS_TOP_FRAME_PACKS,
    MS_TOP_FRAME_SELLER,
    MS_TOP_FRAME_TABLE_SIZE = 32,  // animations name frames up to here
};

// Animations of the scene's sprites, each in its sprite's own table.
enum {
    MS_TOP_ANIM_IDLE = 0,  // player character, shopkeeper
    MS_TOP_ANIM_WALK = 1,  // shopkeeper
    MS_TOP_ANIM_PACKS = 0,
    MS_TOP_ANIM_SELLER_DIM = 0,
    MS_TOP_ANIM_SELLER_LIT = 1,
    MS_TOP_ANIM_SELLER_SALE = 2,
};

// What a cursor position stands for: the mode that A opens, the arrow's animation and extra flag
// bits for the player sprite. sWarpDefs is indexed by sMsTopCursor, which therefore has to stay 0
// or 1.
struct WarpDef {
    const Mode* mode;
    u16 arrowAnim;
    u16 playerFlags;
};
static const WarpDef sWarpDefs[2] = {{&gModeMsShop, 1, 0}, {&gModeMsCharge, 0, 1}};

static MsTopState sMsTopState;
// Frames left in the current bar or title slide. SetState does not touch it, so code that enters a
// slide state sets it to STEPS first.
static s16 sMsTopSteps;
// Keeps its value after the mode ends, so a return with MS_TOP_ARG_RETURN finds the option chosen
// before.
static u8 sMsTopCursor;
// The mode requested once the exit fade is over; null means back to the field.
static const Mode* sMsTopNextMode;
// Nonzero while the bars and title are drawn as sprites. BG 2 holds the plain map during that time
// and the map with bars otherwise, so this flag and LoadBarMap change together.
static u8 sMsTopBarVisible;
static s32 sMsTopBarX, sMsTopBarY[2];
// Pan and walk have separate directions because they end at different times: a full pan takes 30
// frames, a full walk 126.
static s16 sMsTopScrollDir, sMsTopScrollSteps, sMsTopPomkinWalkDir;
static s32 sMsTopPomkinX, sMsTopBg0ScrollX, sMsTopBg1ScrollX, sMsTopObjScrollX;
// One slot for each kind of message, NONE when empty. Queueing again before ShowMessages has taken
// the id replaces it.
static s16 sMsTopPendingMessage, sMsTopPendingOptionMessage;
static u8 sMsTopMessageStarted;
static s16 sMsTopIntroIndex;
static u8 sMsTopLeft;
static TaskPool sMsTopTasks;
static GbaPtr<ObjTiles> sMsTopSheet;
static GbaPtr<ObjPalette> sMsTopPalette[2] = {};  // lit, dim
static AnimState sMsTopArrowAnim, sMsTopPlayerAnim, sMsTopPomkinAnim;
static AnimState sMsTopSpotAnim[2];  // pack display, selling shopkeeper

MsTopState GetMsTopState() { return sMsTopState; }
u8 GetMsTopCursor() { return sMsTopCursor; }
s16 GetMsTopScrollDir() { return sMsTopScrollDir; }
s16 GetMsTopScrollSteps() { return sMsTopScrollSteps; }
s32 GetMsTopBg0ScrollX() { return sMsTopBg0ScrollX; }
s32 GetMsTopBg1ScrollX() { return sMsTopBg1ScrollX; }
s32 GetMsTopPomkinX() { return sMsTopPomkinX; }
u8 IsMsTopBarVisible() { return sMsTopBarVisible; }

static u32 Lang() { return gLanguage < 5 ? gLanguage : 0; }

// The names are indexed by the state's value, so a state added to MsTopState needs its name at the
// same place here.
static void SetState(MsTopState s) {
    static const char* const kNames[] = {"barsin",        "titlein",         "checkintro", "intro",
                                         "checkfreepack", "freepackmessage", "freepack",   "showoption",
                                         "select",        "titleout",        "barsout",    "exit"};
    sMsTopState = s;
    MenuTrace("top state %s", kNames[s]);
}

// Gives null when the whole range of the asset does not lie in ROM; the loads in mode_ms_top_0
// then skip it and the scene runs without it.
static const void* Asset(AssetId id, u32 size) {
    u32 a = AssetAddr(id);
    return IsRomAddress(a, size) ? GBA_PTR(const void, a) : nullptr;
}

// The frame table holds 4-byte ROM addresses. Both the table entry and the address read from it
// are checked, so a bad index or entry gives null, which DrawFrame skips.
static const u16* Frame(u32 index) {
    u32 at = AssetAddr(ASSET_MS_TOP_FRAMES) + 4 * index;
    if (!IsRomAddress(at, 4, 4)) return nullptr;
    u32 f = *GBA_PTR(const u32, at);
    return IsRomAddress(f, 2, 2) ? GBA_PTR(const u16, f) : nullptr;
}

// ---- Spotlight ----

bool MsTopIsLit(s32 screenX, s32 bg1Scroll, s32 left, s32 right) {
    // BG 1 carries the light, so scrolling it left moves the lit range right. At scroll 0 a spot
    // is lit between 24 and 130; at -0x6100 the shift is 97 and the range becomes 121 to 227, both
    // ends excluded.
    s32 s = -bg1Scroll / 256;
    return screenX > s + left && screenX < s + right;
}

// The spots stand on BG 0 and move with it. After the pan the seller is at 192 - 33 = 159, inside
// the lit range of 121 to 227, while the packs at 64 - 33 = 31 fall outside it.
static s32 SpotScreenX(u32 spot) { return (spot ? 192 : 64) - sMsTopBg0ScrollX / 256; }
// The walker's own position is added to the BG 0 scroll: at the selling end this is (48128 - 8448)
// / 256 + 48 = 203.
static s32 PomkinScreenX() { return (sMsTopPomkinX - sMsTopBg0ScrollX) / 256 + 48; }

u8 IsMsTopSpotLit(u32 spot) { return MsTopIsLit(SpotScreenX(spot), sMsTopBg1ScrollX, 24, 130); }
u8 IsMsTopPomkinLit() { return MsTopIsLit(PomkinScreenX(), sMsTopBg1ScrollX, 28, 126); }

static ObjPalette* SpritePalette(bool lit) { return sMsTopPalette[lit ? 0 : 1]; }

// ---- Animations ----

static void StartAnim(AnimState* anim, AssetId table, u16 id) {
    MenuAnimStart(anim, table, id, ASSET_MS_TOP_FRAMES, MS_TOP_FRAME_TABLE_SIZE);
}

void SetMsTopWarpAnim(u8 cursor) {
    StartAnim(&sMsTopArrowAnim, ASSET_MS_TOP_ARROW_ANIMS, sWarpDefs[cursor & 1].arrowAnim);
}

// The selling shopkeeper stands lit or dim; once a sale has started it keeps that animation.
void UpdateMsTopWarpGfx() {
    AnimState* seller = &sMsTopSpotAnim[1];
    if (AnimGetId(seller) == MS_TOP_ANIM_SELLER_SALE) return;
    MenuAnimChange(seller, IsMsTopSpotLit(1) ? MS_TOP_ANIM_SELLER_LIT : MS_TOP_ANIM_SELLER_DIM,
                   MS_TOP_FRAME_TABLE_SIZE);
}

// The seller's first animation depends on the scroll values, so these must be set before the call.
static void StartSpotAnims() {
    StartAnim(&sMsTopSpotAnim[0], ASSET_MS_TOP_PACK_ANIMS, MS_TOP_ANIM_PACKS);
    StartAnim(&sMsTopSpotAnim[1], ASSET_MS_TOP_SELLER_ANIMS,
              IsMsTopSpotLit(1) ? MS_TOP_ANIM_SELLER_LIT : MS_TOP_ANIM_SELLER_DIM);
}

u16 GetMsTopAnimId(MsTopSprite sprite) {
    // Indexed by MsTopSprite; the order must match that enum.
    static const AnimState* const kAnims[] = {&sMsTopArrowAnim, &sMsTopPlayerAnim, &sMsTopPomkinAnim,
                                              &sMsTopSpotAnim[0], &sMsTopSpotAnim[1]};
    return AnimGetId(kAnims[sprite]);
}

// ---- Messages ----

static void QueueMessage(s16 id) { sMsTopPendingMessage = id; }

// The two option messages are consecutive, so cursor 0 gives 64 and cursor 1 gives 65.
static void QueueOptionMessage() { sMsTopPendingOptionMessage = s16(CARD_MSG_MS_TOP_SHOP_OPTION + sMsTopCursor); }

// Called on each frame of the intro state. It queues the next of three messages as soon as the
// slot is free, so the index reaches 3 when the last one is queued, not when it has been read.
static void QueueMsTopIntroMessage() {
    if (sMsTopPendingMessage != NONE || sMsTopIntroIndex >= 3) return;
    QueueMessage(s16(CARD_MSG_MS_TOP_INTRO_0 + sMsTopIntroIndex++));
}

static void ShowMessages() {
    // The first message of a visit starts without looking at the window; later ones wait until the
    // window has closed. At most one message starts per call, and the option message goes first if
    // both are waiting.
    bool ready = !sMsTopMessageStarted || !IsMessageWindowOpen();
    if (sMsTopPendingOptionMessage != NONE && ready) {
        MenuTrace("top message %d", int(sMsTopPendingOptionMessage));
        ShowPersistentCardMessage(&sMsTopTasks, MESSAGE_BG, u16(sMsTopPendingOptionMessage));
        sMsTopPendingOptionMessage = NONE;
        sMsTopMessageStarted = 1;
    } else if (sMsTopPendingMessage != NONE && ready) {
        MenuTrace("top message %d", int(sMsTopPendingMessage));
        CreateCardMessageTask(&sMsTopTasks, MESSAGE_BG, u16(sMsTopPendingMessage));
        sMsTopPendingMessage = NONE;
        sMsTopMessageStarted = 1;
    }
}

// Checking the slots as well as the window matters: between two queued messages the window can be
// closed while one is still to come.
static bool MessagesDone() {
    return sMsTopPendingMessage == NONE && sMsTopPendingOptionMessage == NONE && !IsMessageWindowOpen();
}

// ---- Backgrounds ----

static void LoadPointDigits() {
    LoadDecimalDigitTiles(GetPomkinPoints(), Asset(ASSET_MS_SHOP_POINT_DIGIT_TILES, 10 * POINT_GLYPH_BYTES),
                          GetBgCharBase(0) + 32, POINT_GLYPH_BYTES, 5);
}

// Each language has its own 2048-byte map, one after the other, so language 2 starts 4096 bytes
// into the asset.
static void LoadBarMap(bool withBars) {
    u32 a = AssetAddr(withBars ? ASSET_MS_TOP_BAR_MAPS : ASSET_MS_TOP_PLAIN_MAPS) + Lang() * SCREEN_MAP_BYTES;
    if (IsRomAddress(a, SCREEN_MAP_BYTES)) LoadBgMap(2, GBA_PTR(const void, a), SCREEN_MAP_BYTES);
}

// ---- Input ----

static void StartScroll(u8 cursor, s16 dir) {
    sMsTopCursor = cursor;
    sMsTopScrollDir = dir;
    sMsTopPomkinWalkDir = dir;
    // Turning round in mid-pan takes as long as the way already covered: with 20 steps left, 10
    // were taken, so the way back gets 30 - 20 = 10. From rest it is 30. StepScroll runs after
    // input in the same update, so no more than 29 steps are left here and the result is at least
    // 1.
    sMsTopScrollSteps = s16(SCROLL_STEPS - sMsTopScrollSteps);
    StartAnim(&sMsTopPomkinAnim, ASSET_MS_TOP_POMKIN_ANIMS, MS_TOP_ANIM_WALK);
}

// A wins over B and Start, which win over the D-pad. Each leaving path returns at once, so the
// cursor cannot move in the frame that ends the selection.
void MsTopHandleInput() {
    u16 trg = GetKeysPressed();
    u8 before = sMsTopCursor;
    if (trg & A_BUTTON) {
        if (sMsTopCursor == 1) MenuAnimChange(&sMsTopSpotAnim[1], MS_TOP_ANIM_SELLER_SALE, MS_TOP_FRAME_TABLE_SIZE);
        sMsTopNextMode = sWarpDefs[sMsTopCursor].mode;
        m4aSongNumStart(SONG_OPEN);
        FadeStartOut(FADE_MODE_BLACK, 16);
        FadeLock();
        MenuTrace("top open %s", sMsTopNextMode->name);
        SetState(MS_TOP_STATE_EXIT);
        return;
    }
    // Both keys go back to the field. Start fades out at once, also when pressed together with B;
    // B alone plays the title and bar slides first.
    if (trg & (B_BUTTON | START_BUTTON)) {
        sMsTopNextMode = nullptr;
        m4aSongNumStart(SONG_LEAVE);
        if (trg & START_BUTTON) {
            FadeStartOut(FADE_MODE_BLACK, 16);
            FadeLock();
            SetState(MS_TOP_STATE_EXIT);
            return;
        }
        // The sprites must take over from the map's bars before they can slide, so the plain map
        // is loaded in the same step.
        sMsTopBarVisible = 1;
        LoadBarMap(false);
        sMsTopSteps = STEPS;
        SetState(MS_TOP_STATE_TITLE_OUT);
        return;
    }
    if ((trg & DPAD_LEFT) && sMsTopCursor == 1 && sMsTopScrollDir != MS_TOP_DIR_LEFT)
        StartScroll(0, MS_TOP_DIR_LEFT);
    else if ((trg & DPAD_RIGHT) && sMsTopCursor == 0 && sMsTopScrollDir != MS_TOP_DIR_RIGHT)
        StartScroll(1, MS_TOP_DIR_RIGHT);
    if (sMsTopCursor != before) {
        // The old option's message stays open until it is closed, and ShowMessages would hold the
        // new one back while the window is open.
        CloseMessageWindow();
        QueueOptionMessage();
        SetMsTopWarpAnim(sMsTopCursor);
        m4aSongNumStart(SONG_MOVE);
        MenuTrace("top cursor %u steps %d", unsigned(sMsTopCursor), int(sMsTopScrollSteps));
    }
}

// ---- States ----

static bool StepBars(s32 top, s32 bottom) {
    ApproachValue(&sMsTopBarY[0], top, sMsTopSteps);
    ApproachValue(&sMsTopBarY[1], bottom, sMsTopSteps);
    return --sMsTopSteps <= 0;
}

static bool StepTitle(s32 target) {
    ApproachValue(&sMsTopBarX, target, sMsTopSteps);
    return --sMsTopSteps <= 0;
}

s32 GetMsTopFreePackTier(s32 floor) {
    if (floor < 6) return 0;
    return floor < 10 ? 1 : 2;
}

// Runs one state per frame: a state set here does its first work on the next update.
static void StepState() {
    switch (sMsTopState) {
        case MS_TOP_STATE_BARS_IN:
            if (!StepBars(0, BAR_BOTTOM_SHOWN)) break;
            sMsTopSteps = STEPS;
            SetState(MS_TOP_STATE_TITLE_IN);
            break;
        case MS_TOP_STATE_TITLE_IN:
            if (!StepTitle(0)) break;
            // The slide is over, so the map with bars replaces the sprites in the same frame.
            sMsTopBarVisible = 0;
            LoadBarMap(true);
            SetState(MS_TOP_STATE_CHECK_INTRO);
            break;
        case MS_TOP_STATE_CHECK_INTRO:
            if (gGameState.progression.tutorialFlags & TUTORIAL_FLAG_POMKIN_SHOP) {
                SetState(MS_TOP_STATE_CHECK_FREE_PACK);
                break;
            }
            sMsTopIntroIndex = 0;
            SetState(MS_TOP_STATE_INTRO);
            break;
        case MS_TOP_STATE_INTRO:
            QueueMsTopIntroMessage();
            // Wait for the last message to be read before setting the flags, so leaving the scene
            // earlier would show the introduction again.
            if (sMsTopIntroIndex < 3 || !MessagesDone()) break;
            SetPipwickFlag(MS_TOP_JOURNAL_FLAG);
            gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_POMKIN_SHOP;
            MenuTrace("top intro done: journal flag %d, tutorial flag set", MS_TOP_JOURNAL_FLAG);
            SetState(MS_TOP_STATE_CHECK_FREE_PACK);
            break;
        case MS_TOP_STATE_CHECK_FREE_PACK:
            if (GetPomkinFreePackFlag(gMapFloorState.room)) {
                SetState(MS_TOP_STATE_SHOW_OPTION);
                break;
            }
            QueueMessage(CARD_MSG_MS_TOP_FREE_PACK);
            SetState(MS_TOP_STATE_FREE_PACK_MESSAGE);
            break;
        case MS_TOP_STATE_FREE_PACK_MESSAGE:
            if (!MessagesDone()) break;
            MenuTrace("top free pack floor %d tier %d", int(gGameState.floor),
                      int(GetMsTopFreePackTier(gGameState.floor)));
            // The roll fills sPomkinPackCardIds and gives the cards to the player, so it comes
            // before the opening that shows them. Palette 13 is excluded before the fade starts,
            // which keeps the darkening off it.
            RollPomkinPackCards(0, GetMsTopFreePackTier(gGameState.floor));
            InitPomkinPackOpening(120, 80);
            FadeSetPaletteExcluded(13, 1);
            FadeToAmount(FADE_MODE_BLACK, 16, 8);
            SetState(MS_TOP_STATE_FREE_PACK);
            break;
        case MS_TOP_STATE_FREE_PACK:
            // Nonzero means the opening is still running. Afterwards its graphics are released,
            // the room's flag is set so that the pack is given once, and BG 3, the digits and the
            // brightness go back to what the menu uses.
            if (UpdatePomkinPackOpening(1)) break;
            ReleasePomkinPackOpening();
            FadeSetPaletteExcluded(13, 0);
            SetPomkinFreePackFlag(gMapFloorState.room);
            MenuTrace("top free pack flag room %u", unsigned(gMapFloorState.room));
            SetupBg(3, 3, 31, 14);
            DisableBg(3);
            LoadPointDigits();
            FadeToOriginal(FADE_MODE_BLACK, 8);
            SetState(MS_TOP_STATE_SHOW_OPTION);
            break;
        case MS_TOP_STATE_SHOW_OPTION:
            QueueOptionMessage();
            SetState(MS_TOP_STATE_SELECT);
            break;
        case MS_TOP_STATE_SELECT: MsTopHandleInput(); break;
        case MS_TOP_STATE_TITLE_OUT:
            if (!StepTitle(TITLE_HIDDEN)) break;
            sMsTopSteps = STEPS;
            SetState(MS_TOP_STATE_BARS_OUT);
            break;
        case MS_TOP_STATE_BARS_OUT:
            if (!StepBars(BAR_TOP_HIDDEN, BAR_BOTTOM_HIDDEN)) break;
            FadeStartOut(FADE_MODE_BLACK, 16);
            FadeLock();
            SetState(MS_TOP_STATE_EXIT);
            break;
        case MS_TOP_STATE_EXIT:
            // Wait for the fade to end, then request the next mode a single time; sMsTopLeft
            // blocks a second request while this mode is still being updated.
            if (FadeIsActive() || sMsTopLeft) break;
            sMsTopLeft = 1;
            MenuTrace("top leave to %s points %u", sMsTopNextMode ? sMsTopNextMode->name : "field",
                      unsigned(GetPomkinPoints()));
            if (sMsTopNextMode)
                ModeRequest(sMsTopNextMode, 0);
            else
                RequestMapMode();
            break;
    }
}

// The three scrolls share one step count and so reach their targets in the same frame, even after
// a change of direction on the way.
static void StepScroll() {
    if (sMsTopScrollDir == MS_TOP_DIR_NONE) return;
    UpdateMsTopWarpGfx();
    bool right = sMsTopScrollDir == MS_TOP_DIR_RIGHT;
    ApproachValue(&sMsTopBg1ScrollX, right ? SELL_BG1_SCROLL : 0, sMsTopScrollSteps);
    ApproachValue(&sMsTopBg0ScrollX, right ? SELL_BG0_SCROLL : 0, sMsTopScrollSteps);
    ApproachValue(&sMsTopObjScrollX, right ? SELL_OBJ_SCROLL : 0, sMsTopScrollSteps);
    if (--sMsTopScrollSteps <= 0) {
        sMsTopScrollSteps = 0;
        sMsTopScrollDir = MS_TOP_DIR_NONE;
    }
}

// The walk moves 1.5 pixels a frame and goes on after the pan has stopped. A full way needs 126
// steps, as 125 * 384 = 48000 falls short of 48128; the overshoot of the last step is removed by
// setting the end position exactly.
static void StepWalk() {
    if (sMsTopPomkinWalkDir == MS_TOP_DIR_RIGHT) {
        sMsTopPomkinX += POMKIN_WALK_STEP;
        if (sMsTopPomkinX > POMKIN_WALK_END) {
            sMsTopPomkinX = POMKIN_SELL_X;
            sMsTopPomkinWalkDir = MS_TOP_DIR_NONE;
            StartAnim(&sMsTopPomkinAnim, ASSET_MS_TOP_POMKIN_ANIMS, MS_TOP_ANIM_IDLE);
        }
    } else if (sMsTopPomkinWalkDir == MS_TOP_DIR_LEFT) {
        sMsTopPomkinX -= POMKIN_WALK_STEP;
        if (sMsTopPomkinX <= 0) {
            sMsTopPomkinX = 0;
            sMsTopPomkinWalkDir = MS_TOP_DIR_NONE;
            StartAnim(&sMsTopPomkinAnim, ASSET_MS_TOP_POMKIN_ANIMS, MS_TOP_ANIM_IDLE);
        }
    }
}

// ---- Drawing ----

static void DrawFrame(const u16* f, s32 x, s32 y, u16 flags, u16 priority, bool lit = true) {
    if (f && sMsTopSheet) DrawSprite(s16(x), s16(y), f, sMsTopSheet, SpritePalette(lit), nullptr, flags, priority);
}

static void Draw(u32 frame, s32 x, s32 y, u16 flags, u16 priority, bool lit = true) {
    DrawFrame(Frame(frame), x, y, flags, priority, lit);
}

// An animated sprite: its animation's frame, advanced once a display frame, or its still frame.
static void DrawAnimated(AnimState* anim, u32 still, s32 x, s32 y, u16 flags, u16 priority, bool lit = true) {
    DrawFrame(MenuAnimStep(anim, Frame(still)), x, y, flags, priority, lit);
}

void MsTopDraw() {
    if (sMsTopBarVisible) {
        Draw(MS_TOP_FRAME_TITLE + Lang(), sMsTopBarX / 256, 0, 0x800, 2000);
        Draw(MS_TOP_FRAME_TOP_BAR, 128, sMsTopBarY[0] / 256, 0x800, 2001);
        Draw(MS_TOP_FRAME_BOTTOM_BAR, 128, sMsTopBarY[1] / 256, 0x800, 2001);
    }
    // While walking, bit 0 follows the direction; at rest it follows the cursor, set at the pack
    // side and clear at the selling side.
    u16 pomkinFlags = 0x800;
    if (sMsTopPomkinWalkDir == MS_TOP_DIR_RIGHT || (sMsTopPomkinWalkDir == MS_TOP_DIR_NONE && sMsTopCursor == 0))
        pomkinFlags = 0x801;
    DrawAnimated(&sMsTopPomkinAnim, MS_TOP_FRAME_POMKIN, PomkinScreenX(), 66, pomkinFlags, 2100, IsMsTopPomkinLit());
    s32 obj = sMsTopObjScrollX / 256;
    DrawAnimated(&sMsTopArrowAnim,
                 sWarpDefs[sMsTopCursor].arrowAnim ? MS_TOP_FRAME_ARROW_LEFT : MS_TOP_FRAME_ARROW_RIGHT, 104 + obj, 48,
                 0, 2000);
    DrawAnimated(&sMsTopPlayerAnim, MS_TOP_FRAME_PLAYER, 136 + obj, 80,
                 u16(0x800 | sWarpDefs[sMsTopCursor].playerFlags), 2000);
    Draw(MS_TOP_FRAME_SHADOW, 136 + obj, 80, 0, 2001);
    DrawAnimated(&sMsTopSpotAnim[0], MS_TOP_FRAME_PACKS, SpotScreenX(0), 64, 0, 2000, IsMsTopSpotLit(0));
    DrawAnimated(&sMsTopSpotAnim[1], MS_TOP_FRAME_SELLER, SpotScreenX(1), 84, 0, 2000, IsMsTopSpotLit(1));
    // The opening's graphics exist in this state alone, from InitPomkinPackOpening until
    // ReleasePomkinPackOpening.
    if (sMsTopState == MS_TOP_STATE_FREE_PACK) DrawPomkinPackOpening();
    TaskPoolDraw(&sMsTopTasks);
    SetBgScroll(0, sMsTopBg0ScrollX / 256, 0);
    SetBgScroll(1, sMsTopBg1ScrollX / 256, 0);
}

// ---- Mode ----

static void mode_ms_top_0(s32 arg) {
    PortLog("mode: mode_ms_top arg %d", int(arg));
    SpriteReset();
    FadeStartIn(FADE_MODE_BLACK, 16);
    SetBgMode0();
    // BG 1 is blended onto BG 0 with both weights at 16, the full value, so the light map adds to
    // the room's colours.
    gBldCnt = 0x142;
    gBldAlpha = 0x1010;
    for (s32 bg = 0; bg < 3; bg++) SetupBg(bg, 0, u8(28 + bg), 0);
    SetupBg(3, 3, 31, 14);
    // BG 3, the message layer, gets priority 0 and lies in front; the room on BG 0 gets 3 and lies
    // at the back.
    for (s32 bg = 0; bg < 4; bg++) SetBgPriority(bg, u16(3 - bg));
    // Must happen before the states run, since the free pack check reads the room's flag.
    if (arg & MS_TOP_ARG_CLEAR_ROOM) {
        ClearPomkinRoomFlags();
        MenuTrace("top clear room %u flags", unsigned(gMapFloorState.room));
    }
    sMsTopLeft = 0;
    sMsTopNextMode = nullptr;
    if (!(arg & MS_TOP_ARG_RETURN)) {
        sMsTopSteps = STEPS;
        sMsTopBarY[0] = BAR_TOP_HIDDEN;
        sMsTopBarY[1] = BAR_BOTTOM_HIDDEN;
        sMsTopBarX = TITLE_HIDDEN;
        sMsTopCursor = 0;
        sMsTopBarVisible = 1;
        SetState(MS_TOP_STATE_BARS_IN);
    } else {
        // On a return the slides, the introduction and the free pack are skipped, and the scene
        // starts on the kept cursor.
        sMsTopCursor &= 1;
        sMsTopBarVisible = 0;
        SetState(MS_TOP_STATE_SHOW_OPTION);
    }
    // Put everything straight at the selling end when the player comes back from there. The
    // spotlight tests used further down read these scrolls.
    bool selling = (arg & MS_TOP_ARG_RETURN) && sMsTopCursor == 1;
    sMsTopObjScrollX = selling ? SELL_OBJ_SCROLL : 0;
    sMsTopBg0ScrollX = selling ? SELL_BG0_SCROLL : 0;
    sMsTopBg1ScrollX = selling ? SELL_BG1_SCROLL : 0;
    sMsTopPomkinX = selling ? POMKIN_SELL_X : 0;
    sMsTopScrollDir = sMsTopPomkinWalkDir = MS_TOP_DIR_NONE;
    sMsTopScrollSteps = 0;
    sMsTopPendingMessage = sMsTopPendingOptionMessage = NONE;
    sMsTopMessageStarted = 0;
    sMsTopIntroIndex = 0;
    MenuTrace("top open arg %d room %u floor %d points %u cursor %u", int(arg), unsigned(gMapFloorState.room),
              int(gGameState.floor), unsigned(GetPomkinPoints()), unsigned(sMsTopCursor));
    if (const void* p = Asset(ASSET_MS_TOP_BG_PALETTE, BG_PALETTE_BYTES)) LoadBgPalette(0, p, BG_PALETTE_BYTES);
    if (const void* t = Asset(ASSET_MS_TOP_BG_TILES, BG_TILE_BYTES)) LoadBgTiles(0, t, BG_TILE_BYTES);
    LoadPointDigits();
    if (const void* m = Asset(ASSET_MS_TOP_ROOM_MAP, ROOM_MAP_BYTES)) LoadBgMap(0, m, ROOM_MAP_BYTES);
    if (const void* m = Asset(ASSET_MS_TOP_SPOT_MAP, ROOM_MAP_BYTES)) LoadBgMap(1, m, ROOM_MAP_BYTES);
    LoadBarMap(!sMsTopBarVisible);
    if (const void* s = Asset(ASSET_MS_TOP_SPRITE_TILES, SHEET_BYTES)) sMsTopSheet = LoadObjTiles(s, SHEET_BYTES);
    u32 pals = AssetAddr(ASSET_MS_TOP_SPRITE_PALETTES);
    for (u32 i = 0; i < 2; i++)
        if (IsRomAddress(pals + 32 * i, 32)) sMsTopPalette[i] = LoadObjPalette(GBA_PTR(const void, pals + 32 * i), 32);
    StartAnim(&sMsTopPlayerAnim, ASSET_MS_TOP_PLAYER_ANIMS, MS_TOP_ANIM_IDLE);
    StartAnim(&sMsTopPomkinAnim, ASSET_MS_TOP_POMKIN_ANIMS, MS_TOP_ANIM_IDLE);
    SetMsTopWarpAnim(sMsTopCursor);
    StartSpotAnims();
    TaskPoolInit(&sMsTopTasks, 1);
    for (s32 bg = 0; bg < 3; bg++) EnableBg(bg);
    DisableBg(3);
}

// Input and states come first, so a pan or message they start is taken up by the later steps of
// the same update and drawn at its new position.
static void mode_ms_top_1() {
    UpdatePlayTime();
    StepState();
    StepScroll();
    StepWalk();
    ShowMessages();
    TaskPoolUpdate(&sMsTopTasks);
    MsTopDraw();
}

static void mode_ms_top_2() {
    // If the mode ends during the opening, its graphics are still held and must be released here.
    if (sMsTopState == MS_TOP_STATE_FREE_PACK) ReleasePomkinPackOpening();
    if (sMsTopSheet) ReleaseObjTiles(sMsTopSheet);
    // The pointers are static and outlive the mode. Clearing them keeps a later visit whose load
    // is skipped from using released graphics.
    for (GbaPtr<ObjPalette>& p : sMsTopPalette) {
        if (p) ReleaseObjPalette(p);
        p = nullptr;
    }
    sMsTopSheet = nullptr;
    TaskPoolDestroy(&sMsTopTasks);
}

const Mode gModeMsTop = {"mode_ms_top", mode_ms_top_0, mode_ms_top_1, mode_ms_top_2};
