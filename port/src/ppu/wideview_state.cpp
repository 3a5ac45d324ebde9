// The game's wide-view calls: each one records state for the renderer and the
// presenter; none touches GBA memory.
#include "ppu/wideview_state.h"

#include <cstring>
#include <initializer_list>

#include "port/frame.h"
#include "port/ppu.h"
#include "port/state_check.h"
#include "ppu/ppu_internal.h"
#include "video/window.h"

// Keeps the wide-view state as plain file-level variables that the setters overwrite and other
// code reads. Background shifts, docking, world sources and menu sources exist twice: setters
// change the pending copy, and PortLatchBgMaps or PortMenuLatch copies it to the latched or shown
// one. Sprite tags travel in steps: the HUD and screen brackets set the current anchor and depth,
// PortSpriteTag freezes them for an entry, and PortOamSetSource copies that entry's tag to an OAM
// slot, so the calls must come in that order. The last two functions pass the state to a visitor
// and check the pointers it holds.
int gPortSpriteShiftX, gPortSpriteShiftY;
int gPortTextChar, gPortTextStyle, gPortHeaderDraw, gPortHdHudPart, gPortHudDigit;

int sBgShift[4], sBgDocked[4], sBgShiftLatched[4], sBgDockedLatched[4];
int sBgSplit[4], sBgSplitBands[4], sBgClip[4];
BgWorld sBgWorld[4], sBgWorldLatched[4];
BgLatch sBgLatch[4];
int sBattleView;
int sArenaBands[6];

uint32_t sScreenBgMask;
int sScreenDepth, sScreenMark;
int gPortScreenLayer;

// One saved level each: shift x, shift y, anchor x, anchor y, as they were before that level
// began.
static int sHudStack[16][4];
int sHudDepth, sHudAx, sHudAy;

// Indexed by entry, not by OAM slot; PortOamSetSource makes the link between the two.
static SpriteTag sEntryTag[128];
SpriteTag sOamTag[128];
OamExt sOamExt[128];

int sNarrowWanted, sSceneNarrow, sNarrowWait;
int sSpotlight;

// No tab background until a screen registers one.
constexpr MenuSources kNoMenuSources = {nullptr, nullptr,  nullptr, {}, nullptr, nullptr,
                                        nullptr, {-1, -1}, {},      {}, 0,       0};
MenuSources sMenuPend = kNoMenuSources, sMenuShown = kNoMenuSources;
// Frame counts of the last screen change and the last header move, read by PortMenuSliding.
static uint32_t sMenuModeStart, sMenuHeaderMoved;

static bool BgIndex(int bg) { return bg >= 0 && bg < 4; }
static bool SlotIndex(int i) { return i >= 0 && i < 128; }

// ---- Background placement ----

void PortSetBgShiftX(int bg, int shift) {
    if (!BgIndex(bg)) return;
    sBgShift[bg] = shift;
    // Shift and docking share one value per background, so the last of the two calls decides how
    // it is read.
    sBgDocked[bg] = 0;
}

void PortDockBg(int bg, int shift) {
    if (!BgIndex(bg)) return;
    sBgShift[bg] = shift;
    sBgDocked[bg] = 1;
}

void PortBgSplit(int bg, int column) {
    if (BgIndex(bg)) sBgSplit[bg] = column;
}

void PortBgSplitBands(int bg, int enabled) {
    if (BgIndex(bg)) sBgSplitBands[bg] = enabled;
}

void PortBgClip(int bg, int on) {
    if (BgIndex(bg)) sBgClip[bg] = on;
}

void PortSetBgWorld(int bg, PortWorldTileFunc fn, int originX, int originY) {
    if (!BgIndex(bg)) return;
    sBgWorld[bg].fn = fn;
    sBgWorld[bg].x = originX;
    sBgWorld[bg].y = originY;
}

// Takes the four backgrounds' placement at one moment. Null entries clear the block maps, but
// scroll, world sources, shifts and docking are still latched.
void PortLatchBgMaps(const BgEntry* entries) {
    for (int b = 0; b < 4; b++) {
        BgLatch& l = sBgLatch[b];
        // Only the low 9 bits count, so offsets lie in 0..511; 0x205 becomes 5.
        uint16_t hofs = REG_BGHOFS(b) & 0x1FF, vofs = REG_BGVOFS(b) & 0x1FF;
        if (entries) {
            // Fields are copied out by byte offset, which needs no alignment and no matching
            // struct layout. The map address is stored in 32 bits and widened to a host pointer
            // below.
            const uint8_t* e = reinterpret_cast<const uint8_t*>(entries) + b * PORT_BGENTRY_SIZE;
            uint32_t map;
            uint16_t x, y;
            memcpy(&map, e + PORT_BGENTRY_MAP, 4);
            memcpy(&x, e + PORT_BGENTRY_X, 2);
            memcpy(&y, e + PORT_BGENTRY_Y, 2);
            l.map = reinterpret_cast<const uint32_t*>(uintptr_t(map));
            l.width = e[PORT_BGENTRY_WIDTH];
            l.height = e[PORT_BGENTRY_HEIGHT];
            l.x = x;
            l.y = y;
        } else {
            l.map = nullptr;
            l.width = l.height = l.x = l.y = 0;
        }
        l.hofs = hofs;
        l.vofs = vofs;
        sBgWorldLatched[b] = sBgWorld[b];
        // The scroll goes into the latched copy alone; the pending world source keeps its own
        // fields.
        sBgWorldLatched[b].hofs = hofs;
        sBgWorldLatched[b].vofs = vofs;
    }
    memcpy(sBgShiftLatched, sBgShift, sizeof sBgShift);
    memcpy(sBgDockedLatched, sBgDocked, sizeof sBgDocked);
}

// Turning the view on or off also drops clips and arena bands, so these must be set after this
// call.
void PortSetBattleView(int on) {
    sBattleView = on;
    memset(sBgClip, 0, sizeof sBgClip);
    memset(sArenaBands, 0, sizeof sArenaBands);
}

void PortSetBattleArenaBands(int left, int right, int leftStart, int leftWidth, int rightStart, int rightWidth) {
    // Both bands must be non-empty and lie inside [left, right). With 0, 480, 0, 240, 240, 240 the
    // right band ends at 480 and passes; a rightStart of 241 ends at 481 and clears all six
    // values. An accepted set has right above left, so all zeros cannot be mistaken for one.
    bool ok = 0 <= left && left < right && right <= 1024 && leftWidth > 0 && rightWidth > 0 && left <= leftStart &&
              leftStart + leftWidth <= right && left <= rightStart && rightStart + rightWidth <= right;
    if (!ok) {
        memset(sArenaBands, 0, sizeof sArenaBands);
        return;
    }
    const int v[6] = {left, right, leftStart, leftWidth, rightStart, rightWidth};
    memcpy(sArenaBands, v, sizeof v);
}

// ---- Full-screen panel ----

void PortScreenBg(int bg, int on) {
    if (!BgIndex(bg)) return;
    if (on)
        sScreenBgMask |= 1u << bg;
    else
        sScreenBgMask &= ~(1u << bg);
}

void PortScreenBegin() {
    sScreenDepth++;
    // The mark outlives PortScreenEnd and stays until PortTakeScreenMark reads it; several begins
    // before that count as one.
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

// Columns on each side of a centred 240-pixel picture: an overlay 426 wide gives 93.
int PortScreenMarginX() { return (gPortOverlayW - 240) / 2; }

// ---- HUD anchors ----

static void HudShift() {
    int m = gPortScreen.wide == 1 ? gPortScreen.originX : 0;
    int n = gPortScreen.wide == 1 ? gPortScreen.originY : 0;
    // Anchor -1 moves left by the margin, 1 right, 0 not at all. Anchor 2 does not shift either,
    // but stays in sHudAx and so reaches the tag as 2. With a margin of 40, anchor -1 gives -40.
    gPortSpriteShiftX = (sHudAx == 2 ? 0 : sHudAx) * m;
    gPortSpriteShiftY = sHudAy * n;
}

void PortHudBegin(int ax, int ay) {
    if (sHudDepth < 16) {
        int* s = sHudStack[sHudDepth];
        s[0] = gPortSpriteShiftX;
        s[1] = gPortSpriteShiftY;
        s[2] = sHudAx;
        s[3] = sHudAy;
    }
    // Counted even when the level was not saved, so that begins and ends stay paired.
    sHudDepth++;
    sHudAx = ax;
    sHudAy = ay;
    HudShift();
}

void PortHudBeginAt(int x, int y) {
    // The position picks the anchor: x up to 79 is left, 80..159 centre, 160 on right; y up to 53
    // is top, 54..79 middle, 80 on bottom.
    int ax = x < 80 ? -1 : x > 159 ? 1 : 0;
    int ay = y < 54 ? -1 : y > 79 ? 1 : 0;
    PortHudBegin(ax, ay);
}

// Levels beyond 16 are not saved: ending one leaves shift and anchor alone.
void PortHudEnd() {
    if (sHudDepth > 0) sHudDepth--;
    if (sHudDepth >= 16) return;
    const int* s = sHudStack[sHudDepth];
    gPortSpriteShiftX = s[0];
    gPortSpriteShiftY = s[1];
    sHudAx = s[2];
    sHudAy = s[3];
}

int PortWideMarginX() { return gPortScreen.wide == 1 ? gPortScreen.originX : 0; }

// ---- Sprite tags and positions ----

void PortSpriteTag(int entry) {
    // The tag is a snapshot: later changes to anchor, text or depth do not reach it until the
    // entry is tagged again.
    if (!SlotIndex(entry)) return;
    SpriteTag& t = sEntryTag[entry];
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

void PortOamTagsReset() { memset(sOamTag, 0, sizeof sOamTag); }

void PortOamSetSource(int oamIndex, int entry) {
    // Copied by value, so retagging the entry afterwards leaves this slot as it is.
    if (SlotIndex(oamIndex) && SlotIndex(entry)) sOamTag[oamIndex] = sEntryTag[entry];
}

void PortOamSetPosition(int index, int x, int y) {
    if (!SlotIndex(index)) return;
    sOamExt[index].x = int16_t(x);
    sOamExt[index].y = int16_t(y);
}

// Movie subtitles: the dash code of the subtitle font is the small dash glyph.
void PortOamSetText(int oamIndex, int code, int style) {
    if (!SlotIndex(oamIndex)) return;
    SpriteTag& t = sOamTag[oamIndex];
    // Starts from an empty tag, so no HUD anchor, screen or header mark of an earlier sprite stays
    // on the slot.
    t = SpriteTag{};
    t.text = uint16_t(code == 0x19 && style == PORT_TEXT_SUBTITLE ? 0x97 : code);
    t.style = uint8_t(style);
}

// ---- Scene ----

void PortSceneNarrow(int on) {
    sNarrowWanted = on;
    // Each request restarts the wait, even one that repeats the current value.
    sNarrowWait = 0;
}

void PortSetSpotlight(int active) { sSpotlight = active; }
int PortSpotlightActive() { return sSpotlight; }

// ---- Menu sources ----

void PortMenuHeaderSource(void* frame, void* tiles, void* palette) {
    sMenuPend.headerFrame = static_cast<const uint16_t*>(frame);
    sMenuPend.headerTiles = static_cast<const ObjTiles*>(tiles);
    sMenuPend.headerPalette = static_cast<const ObjPalette*>(palette);
    // With a frame, the new source waits in sMenuPend for the next latch. Without one, the code
    // below resets the pending sources and shows them at once.
    if (frame) return;
    // A new screen: nothing of the last one's sources stays.
    memset(sMenuPend.bands, 0, sizeof sMenuPend.bands);
    sMenuPend.tabFrame = nullptr;
    sMenuPend.tabBg[0] = sMenuPend.tabBg[1] = -1;
    sMenuShown = sMenuPend;
    sMenuModeStart = PortFrameCount();
}

void PortMenuHeaderAt(int x) {
    sMenuPend.headerX = x;
    // Lasts for one latch only, so a header that stays on screen must be reported again before
    // each PortMenuLatch.
    sMenuPend.headerDrawn = 1;
}

void PortMenuTabSprite(void* frame, void* tiles, void* palette) {
    sMenuPend.tabFrame = static_cast<const uint16_t*>(frame);
    sMenuPend.tabTiles = static_cast<const ObjTiles*>(tiles);
    sMenuPend.tabPalette = static_cast<const ObjPalette*>(palette);
}

void PortMenuTabBg(int side, int bg, int x, int y) {
    int s = side > 0 ? 1 : 0;
    sMenuPend.tabBg[s] = bg;
    sMenuPend.tabX[s] = x;
    sMenuPend.tabY[s] = y;
    // A background tab replaces a sprite tab registered earlier.
    sMenuPend.tabFrame = nullptr;
}

void PortMenuBandSource(int band, int y, void* frame, void* tiles, void* palette) {
    if (band < 0 || band > 1) return;
    sMenuPend.bands[band] = {static_cast<const uint16_t*>(frame), static_cast<const ObjTiles*>(tiles),
                             static_cast<const ObjPalette*>(palette), y};
}

void PortMenuLatch() {
    // Compared before the copy below overwrites the shown state; a header that appears or vanishes
    // counts as a move too.
    if (sMenuPend.headerX != sMenuShown.headerX || sMenuPend.headerDrawn != sMenuShown.headerDrawn)
        sMenuHeaderMoved = PortFrameCount();
    sMenuShown = sMenuPend;
    // Cleared after the copy, so the shown state keeps the flag while the next round starts
    // without it.
    sMenuPend.headerDrawn = 0;
}

int PortMenuSliding() {
    uint32_t now = PortFrameCount();
    // A header move at frame 100 counts through frame 107, a new screen through frame 144. The
    // unsigned difference stays right when the frame counter wraps.
    return now - sMenuHeaderMoved < 8 || now - sMenuModeStart < 45;
}

// ---- Save states ----

void PortPpuVisitState(PortStateVisitor visit) {
    // The visitor gets just an address and a size, so a block is known only by its place in this
    // sequence. Pointers inside the blocks are passed as raw values, which is why
    // PortPpuCheckState exists.
    visit(sBgLatch, sizeof sBgLatch);
    visit(sBgShift, sizeof sBgShift);
    visit(sBgShiftLatched, sizeof sBgShiftLatched);
    visit(sBgDocked, sizeof sBgDocked);
    visit(sBgDockedLatched, sizeof sBgDockedLatched);
    visit(&sBattleView, sizeof sBattleView);
    visit(sArenaBands, sizeof sArenaBands);
    visit(sOamExt, sizeof sOamExt);
    visit(sBgWorld, sizeof sBgWorld);
    visit(sBgWorldLatched, sizeof sBgWorldLatched);
    visit(sBgSplit, sizeof sBgSplit);
    visit(&sScreenBgMask, sizeof sScreenBgMask);
    visit(sBgSplitBands, sizeof sBgSplitBands);
    visit(sBgClip, sizeof sBgClip);
    visit(&sSceneNarrow, sizeof sSceneNarrow);
    visit(&sNarrowWanted, sizeof sNarrowWanted);
    visit(&sNarrowWait, sizeof sNarrowWait);
    visit(&sSpotlight, sizeof sSpotlight);
    visit(&sMenuShown, sizeof sMenuShown);
    visit(&sMenuPend, sizeof sMenuPend);
}

// A loaded state's host pointers: world tile functions of this program, maps
// and menu sprite sources in handheld memory.
// A latched block table is one the background engine draws from: in handheld
// memory, in the game's globals (tables it fills at run time) or whole inside
// one constant table of the program.
static bool LatchMapValid(const uint32_t* map, uint32_t size) {
    return PortIsGameMemory(map, size, 4) || (uintptr_t(map) % 4 == 0 && PortIsWithinObject(map, size));
}

// Returns 0 at the first pointer or size that fails and changes nothing itself. Null pointers
// pass, as they mean no source.
int PortPpuCheckState() {
    for (const BgWorld* worlds : {sBgWorld, sBgWorldLatched})
        for (int b = 0; b < 4; b++)
            if (worlds[b].fn && !PortIsFunctionEntry(reinterpret_cast<const void*>(worlds[b].fn))) return 0;
    for (const BgLatch& l : sBgLatch) {
        if (!l.map) continue;
        // Checked before the product below: a negative side could turn into a huge unsigned size,
        // while 64 by 64 gives at most 16384 bytes.
        if (l.width < 0 || l.height < 0 || l.width > 64 || l.height > 64) return 0;
        if (!LatchMapValid(l.map, uint32_t(4 * l.width * l.height))) return 0;
    }
    for (const MenuSources* m : {&sMenuShown, &sMenuPend}) {
        const void* sprites[][3] = {{m->headerFrame, m->headerTiles, m->headerPalette},
                                    {m->tabFrame, m->tabTiles, m->tabPalette},
                                    {m->bands[0].frame, m->bands[0].tiles, m->bands[0].palette},
                                    {m->bands[1].frame, m->bands[1].tiles, m->bands[1].palette}};
        for (const auto& source : sprites)
            for (const void* p : source)
                if (p && !PortIsHandheldRange(p, 2, 2)) return 0;
    }
    return 1;
}
