// The event select mode and the event clock overlay.
#include "debug/evt_select.h"

#include "card/deck.h"
#include "card/map_card.h"
#include "debug/debug_screen.h"
#include "evt/evt_data.h"
#include "gba/io_reg.h"
#include "key.h"
#include "mode.h"
#include "mode_table.h"
#include "msg/text.h"
#include "port/port.h"
#include "sprite.h"

namespace {

// The first story's events 0-146 without 79, the second's 147-194; -1 ends each.
template <size_t N>
struct IdList {
    // Wrapping the array in a struct lets a constexpr function return it, which C++ does not allow
    // for a bare array.
    s16 ids[N];
};
// n counts the slots apart from id, since the two differ by one after the gap: id 78 goes to slot
// 78, but id 80 goes to slot 79. The 146 ids fill slots 0-145 and the end mark takes slot 146.
constexpr IdList<EVENT_SELECT_KELDAN_COUNT + 1> MakeKeldan() {
    IdList<EVENT_SELECT_KELDAN_COUNT + 1> l{};
    size_t n = 0;
    for (s16 id = 0; id <= 146; id++)
        if (id != 79) l.ids[n++] = id;
    l.ids[n] = -1;
    return l;
}
// Slot i holds 147 + i, so the last id, 194, is in slot 47 and the end mark in slot 48.
constexpr IdList<EVENT_SELECT_DORRAN_COUNT + 1> MakeDorran() {
    IdList<EVENT_SELECT_DORRAN_COUNT + 1> l{};
    for (s16 i = 0; i < EVENT_SELECT_DORRAN_COUNT; i++) l.ids[i] = s16(147 + i);
    l.ids[EVENT_SELECT_DORRAN_COUNT] = -1;
    return l;
}
constexpr auto kKeldan = MakeKeldan();
constexpr auto kDorran = MakeDorran();

// Shift-JIS labels: an arrow, a blank, the two lists' names and "No =".
constexpr char sEventSelectCursorText[] = "\x81\xA8";
constexpr char sEventSelectBlankText[] = "\x81\x40";
constexpr auto sEventSelectKeldanLabel = FullWidth("KELDAN");
constexpr auto sEventSelectDorranLabel = FullWidth("DORRAN");
constexpr char sEventSelectNoLabel[] = "\x82\x6D\x82\x8F\x81\x40\x81\x81";

}  // namespace

// An array cannot be initialized from another array, so the macros spell out each element.
// Eighteen blocks of eight cover slots 0-143 and three single ones the rest, the last being the
// end mark. A change of the count needs a change here too.
const s16 sKeldanEventIds[EVENT_SELECT_KELDAN_COUNT + 1] = {
#define K(i) kKeldan.ids[i]
#define K8(i) K(i), K(i + 1), K(i + 2), K(i + 3), K(i + 4), K(i + 5), K(i + 6), K(i + 7)
    K8(0),  K8(8),  K8(16),  K8(24),  K8(32),  K8(40),  K8(48),  K8(56), K8(64), K8(72), K8(80),
    K8(88), K8(96), K8(104), K8(112), K8(120), K8(128), K8(136), K(144), K(145), K(146),
#undef K8
#undef K
};
const s16 sDorranEventIds[EVENT_SELECT_DORRAN_COUNT + 1] = {
#define D(i) kDorran.ids[i]
#define D8(i) D(i), D(i + 1), D(i + 2), D(i + 3), D(i + 4), D(i + 5), D(i + 6), D(i + 7)
    D8(0), D8(8), D8(16), D8(24), D8(32), D8(40), D(48),
#undef D8
#undef D
};

// The list and the index together are the selection. Entering the mode does not reset them, so the
// screen opens on the entry that was chosen last.
u8 sEventSelectList;
s16 sEventSelectIndex;

// Any list value but 0 picks the second list. The index is stored unchecked, and GetEventSelectId
// brings it into range when the entry is read.
void PortEventSelectPreset(int list, int index) {
    sEventSelectList = list ? EVENT_SELECT_LIST_DORRAN : EVENT_SELECT_LIST_KELDAN;
    sEventSelectIndex = s16(index);
}

// The lengths leave out the end mark; an unknown list has length 0.
s32 GetEventListLength(s32 list) {
    if (list == EVENT_SELECT_LIST_KELDAN) return EVENT_SELECT_KELDAN_COUNT;
    if (list == EVENT_SELECT_LIST_DORRAN) return EVENT_SELECT_DORRAN_COUNT;
    return 0;
}

// Wraps rather than stops at the ends: in the first list 146 becomes 0 and -1 becomes 145. An
// index kept from the longer list, such as 100, becomes 0 in the second.
static void ClampIndex() {
    s32 n = GetEventListLength(sEventSelectList);
    if (sEventSelectIndex >= n) sEventSelectIndex = 0;
    if (sEventSelectIndex < 0) sEventSelectIndex = s16(n - 1);
}

s16 GetEventSelectId() {
    ClampIndex();
    const s16* ids = sEventSelectList == EVENT_SELECT_LIST_DORRAN ? sDorranEventIds : sKeldanEventIds;
    return ids[sEventSelectIndex];
}

static void mode_eventselect_0(s32 arg) {
    DebugScreenLogStart(arg);
    InitKeldanDecks();
    InitMapCardInventory();
    DebugScreenInit();
    EnableBg(DEBUG_SCREEN_BG);
}

// Prints nothing when the event has no name address, when the address is outside the event data,
// or when CheckText turns the text down.
static void PrintName(s16 id) {
    u32 addr = gEventNames[id];
    if (!addr || !IsEventRomRange(addr, 1)) return;
    if (const u8* name = CheckText(GBA_PTR(const u8, addr)))
        DebugTextPrint(20, 80, DEBUG_SCREEN_FONT, reinterpret_cast<const char*>(name));
}

static void mode_eventselect_1() {
    u16 rep = GetKeysRepeat();
    // With two lists, Up and Down do the same thing: each flips between 0 and 1. The index is kept
    // and corrected below.
    if (rep & (DPAD_UP | DPAD_DOWN)) sEventSelectList ^= 1;
    bool second = sEventSelectList == EVENT_SELECT_LIST_DORRAN;
    DebugTextPrint(0, 0, DEBUG_SCREEN_FONT, second ? sEventSelectBlankText : sEventSelectCursorText);
    DebugTextPrint(0, 10, DEBUG_SCREEN_FONT, second ? sEventSelectCursorText : sEventSelectBlankText);
    DebugTextPrint(10, 0, DEBUG_SCREEN_FONT, sEventSelectKeldanLabel);
    DebugTextPrint(10, 10, DEBUG_SCREEN_FONT, sEventSelectDorranLabel);
    DebugTextPrint(20, 40, DEBUG_SCREEN_FONT, sEventSelectNoLabel);
    if (rep & DPAD_RIGHT) sEventSelectIndex++;
    if (rep & DPAD_LEFT) sEventSelectIndex--;
    // Must come before the number is printed, because it also corrects sEventSelectIndex. Right on
    // the last entry then shows 1, not a number past the end.
    s16 id = GetEventSelectId();
    DebugTextPrintNumber(100, 40, DEBUG_SCREEN_FONT, sEventSelectIndex + 1);
    PrintName(id);
    u16 trg = GetKeysPressed();
    // The id is never the -1 end mark, since the index stays below the list length; a negative id
    // would set all the upper bits and spoil the flag.
    if (trg & A_BUTTON)
        ModeRequest(&gModeEventDebug, u32(id) | EVENT_MODE_ARG_DEBUG);
    else if (trg & B_BUTTON)
        ModeRequest(&gModeDebug, 0);
    DebugScreenFlush();
}

static void mode_eventselect_2() { DebugTextDestroy(); }

const Mode gModeEventselect = {"mode_eventselect", mode_eventselect_0, mode_eventselect_1, mode_eventselect_2};

// ---- The event clock overlay -------------------------------------------------------

struct EventDebugWork {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
};

static void Event_Debug_0(void* work, const void*) {
    EventDebugWork* w = static_cast<EventDebugWork*>(work);
    w->tiles = LoadSmallFontTiles();
    w->palette = LoadSmallFontPalette();
}

static u8 Event_Debug_1(void*, Task*) { return 1; }

static void Event_Debug_2(void* work) {
    EventDebugWork* w = static_cast<EventDebugWork*>(work);
    // Draws nothing while no event state exists or when the font tiles are not there.
    if (!gEventState || !w->tiles) return;
    u8 codes[12];
    u8 n = FormatSmallFontDecimal(gEventState->frame, codes);
    DrawSmallFontString(0, 0, codes, w->tiles, w->palette, 0, n);
}

static void Event_Debug_3(void* work) {
    EventDebugWork* w = static_cast<EventDebugWork*>(work);
    FreeSmallFontResources(w->tiles, w->palette);
}

const TaskDesc gTaskDescEventDebug = {"Event_Debug", Event_Debug_0, Event_Debug_1,
                                      Event_Debug_2, Event_Debug_3, sizeof(EventDebugWork)};
