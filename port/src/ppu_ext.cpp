// Picture renderer: the wide-view extension calls and the renderer's hooks
// into them. The calls record their state as the game gives it; the drawing
// that uses it (world backgrounds in the margins, HD layers, screen-panel
// overlay, narrow scenes, menu headers) is not built yet, so every hook the
// renderer consults answers "idle" and the 240x160 picture is the GBA's.
#include <cstring>

#include "frame.h"
#include "ppu_internal.h"

namespace {

// Keeps the state that the game's wide-view calls hand over and answers the renderer's questions
// about it. Background and menu calls write pending values, which PortLatchBgMaps and
// PortMenuLatch copy to a second set, so later calls do not disturb what was latched. HUD and
// panel calls nest by depth counters; PortSpriteTag captures their current state for an entry, and
// PortOamSetSource carries that tag to an OAM slot. Among the hooks at the end, ExtObjExtPosition
// works from recorded data, while the others give fixed neutral answers.
struct BgLatch {
    const void* const* map;
    int width, height, x, y;
    uint16_t hofs, vofs;
    int valid;
};

struct BgWorld {
    PortWorldTileFunc fn;
    int x, y;
    uint16_t hofs, vofs;
    int valid;
};

struct SpriteTag {
    uint8_t hud;
    int8_t ax, ay;
    uint16_t text;
    uint8_t style, screen, header, hdHudPart, digit;
};

struct MenuBandSource {
    const void* frame;
    const void* tiles;
    const void* palette;
    int y;
};

struct MenuSources {
    const uint16_t* headerFrame;
    const void* headerTiles;
    const void* headerPalette;
    MenuBandSource bands[2];
    const void* tabFrame;
    const void* tabTiles;
    const void* tabPalette;
    int tabBg[2], tabX[2], tabY[2];
    int headerX;
    int headerDrawn;
};

}  // namespace

// Full signed sprite positions by OAM slot. DrawObjs reads them directly and uses one while its
// low bits agree with OAM.
OamExt sOamExt[128];

static int sBgShift[4], sBgDocked[4], sBgShiftLatched[4], sBgDockedLatched[4];
static int sBgSplit[4], sBgSplitBands[4], sBgClip[4];
static BgLatch sBgLatch[4];
static BgWorld sBgWorld[4], sBgWorldLatched[4];
static int sBattleView;
static int sArenaBands[6];
static uint32_t sScreenBgMask;
static int sScreenDepth, sScreenMark;
// Each saved level holds the sprite shift X and Y, then the anchor X and Y, in the order
// PortHudEnd reads them back.
static int sHudStack[16][4];
static int sHudDepth, sHudAx, sHudAy;
static SpriteTag sEntryTag[128], sOamTag[128];
static int sNarrowWanted, sNarrowWait;
static int sSpotlight;
static MenuSources sMenuPend, sMenuShown;
static uint32_t sMenuModeStart, sMenuHeaderMoved;

int gPortScreenLayer;
int gPortSpriteShiftX, gPortSpriteShiftY;
int gPortTextChar, gPortTextStyle, gPortHeaderDraw, gPortHdHudPart, gPortHudDigit;

static bool BgOk(int bg) { return bg >= 0 && bg < 4; }
static bool SlotOk(int i) { return i >= 0 && i < 128; }

void PortSetBgShiftX(int bg, int shift) {
    if (!BgOk(bg)) return;
    sBgShift[bg] = shift;
    // Plain shift and docking share one shift value, so the later of the two calls decides both
    // the amount and the mode.
    sBgDocked[bg] = 0;
}

void PortDockBg(int bg, int shift) {
    if (!BgOk(bg)) return;
    sBgShift[bg] = shift;
    sBgDocked[bg] = 1;
}

void PortBgSplit(int bg, int column) {
    if (BgOk(bg)) sBgSplit[bg] = column;
}
void PortBgSplitBands(int bg, int enabled) {
    if (BgOk(bg)) sBgSplitBands[bg] = enabled;
}
void PortBgClip(int bg, int on) {
    if (BgOk(bg)) sBgClip[bg] = on;
}

void PortSetBgWorld(int bg, PortWorldTileFunc fn, int originX, int originY) {
    if (!BgOk(bg)) return;
    sBgWorld[bg].fn = fn;
    sBgWorld[bg].x = originX;
    sBgWorld[bg].y = originY;
}

// The engine's entries are read by the world-background extension; until it
// exists the latch keeps the scroll and the shifts only.
void PortLatchBgMaps(const BgEntry*) {
    for (int bg = 0; bg < 4; bg++) {
        sBgLatch[bg].hofs = REG_BGHOFS(bg) & 0x1FF;
        sBgLatch[bg].vofs = REG_BGVOFS(bg) & 0x1FF;
        // The whole struct is copied first because the copy also brings the pending scroll fields;
        // the two lines after it put the scroll just read in their place.
        sBgWorldLatched[bg] = sBgWorld[bg];
        sBgWorldLatched[bg].hofs = sBgLatch[bg].hofs;
        sBgWorldLatched[bg].vofs = sBgLatch[bg].vofs;
        sBgShiftLatched[bg] = sBgShift[bg];
        sBgDockedLatched[bg] = sBgDocked[bg];
    }
}

void PortSetBattleView(int on) {
    sBattleView = on;
    // Clip flags and arena bands are dropped whether the view goes on or off, so they have to be
    // set after this call.
    memset(sBgClip, 0, sizeof sBgClip);
    memset(sArenaBands, 0, sizeof sArenaBands);
}

void PortSetBattleArenaBands(int left, int right, int leftStart, int leftWidth, int rightStart, int rightWidth) {
    bool ok = 0 <= left && left < right && right <= 1024 && leftWidth > 0 && rightWidth > 0 && left <= leftStart &&
              leftStart + leftWidth <= right && left <= rightStart && rightStart + rightWidth <= right;
    int v[6] = {left, right, leftStart, leftWidth, rightStart, rightWidth};
    // One failed check zeroes all six values, so a partly valid set is not stored. With left 0 and
    // right 512, a right band at 384 of width 128 fits exactly, and width 129 clears everything.
    for (int i = 0; i < 6; i++) sArenaBands[i] = ok ? v[i] : 0;
}

void PortScreenBg(int bg, int on) {
    if (!BgOk(bg)) return;
    if (on)
        sScreenBgMask |= 1u << bg;
    else
        sScreenBgMask &= ~(1u << bg);
}

void PortScreenBegin() {
    sScreenDepth++;
    // The mark outlives PortScreenEnd: it stays set until PortTakeScreenMark reads and clears it,
    // so a panel opened and closed in between is still noticed.
    sScreenMark = 1;
}

void PortScreenEnd() {
    if (sScreenDepth > 0) sScreenDepth--;
}

int PortTakeScreenMark() {
    int m = sScreenMark;
    sScreenMark = 0;
    return m;
}

// No overlay layer yet: the panel is GBA-sized and has no margin.
int PortScreenMarginX() { return 0; }

int PortPpuOverlayActive() { return ExtOverlayActive(); }

void PortHudBegin(int ax, int ay) {
    if (sHudDepth < 16) {
        int* s = sHudStack[sHudDepth];
        s[0] = gPortSpriteShiftX;
        s[1] = gPortSpriteShiftY;
        s[2] = sHudAx;
        s[3] = sHudAy;
    }
    // Depth counts on past the 16 saved levels so that begins and ends still pair up.
    sHudDepth++;
    sHudAx = ax;
    sHudAy = ay;
    int m = gPortScreen.wide ? gPortScreen.originX : 0, n = gPortScreen.wide ? gPortScreen.originY : 0;
    // The new shift replaces the outer level's and is not added to it. With originX 40 in a wide
    // view, ax -1 gives -40 and ax 1 gives 40; ax 2 gives no shift but is still recorded as the
    // anchor.
    gPortSpriteShiftX = (ax == 2 ? 0 : ax) * m;
    gPortSpriteShiftY = ay * n;
}

void PortHudBeginAt(int x, int y) {
    // Columns 80 to 159 and rows 54 to 79 are the middle, with no shift: x 79 anchors left and x
    // 160 right. The level opened here is closed with PortHudEnd like any other.
    int ax = x < 80 ? -1 : x > 159 ? 1 : 0;
    int ay = y < 54 ? -1 : y > 79 ? 1 : 0;
    PortHudBegin(ax, ay);
}

void PortHudEnd() {
    if (sHudDepth > 0) sHudDepth--;
    // Levels past 16 were not saved: their end leaves shift and anchor alone.
    if (sHudDepth < 16) {
        const int* s = sHudStack[sHudDepth];
        gPortSpriteShiftX = s[0];
        gPortSpriteShiftY = s[1];
        sHudAx = s[2];
        sHudAy = s[3];
    }
}

int PortWideMarginX() { return gPortScreen.wide ? gPortScreen.originX : 0; }

void PortSpriteTag(int entry) {
    if (!SlotOk(entry)) return;
    SpriteTag& t = sEntryTag[entry];
    // This is a snapshot, so the HUD level, panel depth and gPort values must be in place before
    // the call; later changes do not reach the tag.
    t.hud = sHudDepth > 0;
    t.ax = int8_t(sHudAx);
    t.ay = int8_t(sHudAy);
    t.text = uint16_t(gPortTextChar);
    t.style = uint8_t(gPortTextStyle);
    t.screen = sScreenDepth > 0;
    t.header = gPortHeaderDraw != 0;
    t.hdHudPart = uint8_t(gPortHdHudPart);
    t.digit = uint8_t(gPortHudDigit);
}

// Clears the slot tags and leaves the entry tags, which remain available to PortOamSetSource.
void PortOamTagsReset() { memset(sOamTag, 0, sizeof sOamTag); }

void PortOamSetSource(int oamIndex, int entry) {
    if (SlotOk(oamIndex) && SlotOk(entry)) sOamTag[oamIndex] = sEntryTag[entry];
}

void PortOamSetPosition(int index, int x, int y) {
    if (!SlotOk(index)) return;
    sOamExt[index].x = int16_t(x);
    sOamExt[index].y = int16_t(y);
}

void PortOamSetText(int oamIndex, int code, int style) {
    if (!SlotOk(oamIndex)) return;
    // Starting from an empty tag drops any HUD, panel or header marks the slot had from
    // PortOamSetSource.
    sOamTag[oamIndex] = SpriteTag{};
    sOamTag[oamIndex].text = uint16_t(code == 0x19 && style == 1 ? 0x97 : code);
    sOamTag[oamIndex].style = uint8_t(style);
}

void PortSceneNarrow(int on) {
    sNarrowWanted = on;
    sNarrowWait = 0;
}

void PortSetSpotlight(int active) { sSpotlight = active; }
int PortSpotlightActive() { return sSpotlight; }

void PortMenuHeaderSource(void* frame, void* tiles, void* palette) {
    sMenuPend.headerFrame = static_cast<const uint16_t*>(frame);
    sMenuPend.headerTiles = tiles;
    sMenuPend.headerPalette = palette;
    if (frame) return;
    // A mode start: everything pending is cleared and shown at once.
    memset(sMenuPend.bands, 0, sizeof sMenuPend.bands);
    sMenuPend.tabFrame = nullptr;
    // Minus one means no background, since 0 is a valid number. headerX and headerDrawn are not
    // reset here and carry over into the shown set.
    sMenuPend.tabBg[0] = sMenuPend.tabBg[1] = -1;
    sMenuShown = sMenuPend;
    sMenuModeStart = PortFrameCount();
}

void PortMenuHeaderAt(int x) {
    sMenuPend.headerX = x;
    sMenuPend.headerDrawn = 1;
}

void PortMenuTabSprite(void* frame, void* tiles, void* palette) {
    sMenuPend.tabFrame = frame;
    sMenuPend.tabTiles = tiles;
    sMenuPend.tabPalette = palette;
}

void PortMenuTabBg(int side, int bg, int x, int y) {
    int s = side > 0 ? 1 : 0;
    sMenuPend.tabBg[s] = bg;
    sMenuPend.tabX[s] = x;
    sMenuPend.tabY[s] = y;
    // A background tab cancels a sprite tab set earlier, so a non-null tabFrame means that
    // PortMenuTabSprite came last.
    sMenuPend.tabFrame = nullptr;
}

void PortMenuBandSource(int band, int y, void* frame, void* tiles, void* palette) {
    if (band < 0 || band > 1) return;
    sMenuPend.bands[band] = MenuBandSource{frame, tiles, palette, y};
}

void PortMenuLatch() {
    // The comparison needs the old shown values and so comes before the copy. A header that was
    // drawn last time and not this time also counts as a move.
    if (sMenuPend.headerX != sMenuShown.headerX || sMenuPend.headerDrawn != sMenuShown.headerDrawn)
        sMenuHeaderMoved = PortFrameCount();
    sMenuShown = sMenuPend;
    // Cleared after the copy: the shown set keeps the flag, and the next frame has to call
    // PortMenuHeaderAt again to count as drawn.
    sMenuPend.headerDrawn = 0;
}

int PortMenuSliding() {
    uint32_t now = PortFrameCount();
    // The unsigned difference stays right when the frame counter wraps. A header move at frame 100
    // counts up to frame 107, and a mode start there up to frame 144.
    return now - sMenuHeaderMoved < 8 || now - sMenuModeStart < 45;
}

// ---- The renderer's hooks, idle ----

// The full position is used only while OAM still holds its low bits, so a
// direct OAM write falls back to the GBA's 9-bit/8-bit position.
int ExtObjExtPosition(int slot, uint16_t a0, uint16_t a1, int* x, int* y) {
    const OamExt& e = sOamExt[slot];
    // Position 300 matches an OAM X field of 300, and -20 matches 492. On a mismatch x and y are
    // left unwritten, so the caller must test the result.
    if ((e.x & 0x1FF) != (a1 & 0x1FF) || (e.y & 0xFF) != (a0 & 0xFF)) return 0;
    *x = e.x;
    *y = e.y;
    return 1;
}

void ExtBeginFrame() {}
int ExtWideWanted() { return 0; }
int ExtBgShift(int) { return 0; }
int ExtBgClipped(int) { return 0; }
int ExtSpotlight() { return 0; }
uint32_t ExtScreenBgMask() { return 0; }
int ExtOverlayActive() { return 0; }
int ExtSceneNarrow() { return 0; }
int ExtHudLayer() { return 0; }

int ExtWorldRun(int, int, int x0, int x1, uint16_t* out) {
    // out is indexed by the column itself, not from x0, and an empty range writes nothing.
    for (int x = x0; x < x1; x++) out[x] = PPU_CLEAR;
    return 0;
}

int ExtObjSkip(int) { return 0; }
int ExtObjPanel(int) { return 0; }
int ExtObjHeader(int) { return 0; }
int ExtObjSmallText(int) { return 0; }
// Minus one stands for no colour because 0 is black; DrawObjs then keeps the sprite's own colour.
int HeaderBandColor(int, int) { return -1; }
void ExtSplitLine(int, int) {}
void ExtNarrowStrips(int, int) {}
void ExtOverlayLine(int, int) {}
