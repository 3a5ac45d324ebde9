// What the game checks of a state file once it is in place and before the
// game runs on it: every function, record and list pointer the main loop and
// the interrupt handlers follow must be one the program could have stored.
#include "state_check.h"

#include <initializer_list>

#include "heap.h"
#include "intr.h"
#include "mode.h"
#include "mode_table.h"
#include "port/state_check.h"
#include "taskpool.h"

namespace {

bool IsFunctionOrNull(void (*f)()) { return !f || PortIsFunctionEntry(reinterpret_cast<const void*>(f)); }

bool IsModeOrNull(const Mode* mode) {
    if (!mode) return true;
    for (const Mode* m : gModeTable)
        if (m == mode) return true;
    return false;
}

// Null or one of the interrupt table's slots.
bool IsIntrSlotOrNull(IntrFunc* slot) {
    if (!slot) return true;
    for (IntrFunc& f : gIntrTable)
        if (&f == slot) return true;
    return false;
}

const char* CheckModes() {
    if (!IsModeOrNull(gCurrentMode)) return "current mode record";
    if (!IsModeOrNull(gPendingMode)) return "pending mode record";
    if (!IsFunctionOrNull(gCurrentModeUpdate)) return "mode update function";
    if (!IsFunctionOrNull(gModeTransitionCallback)) return "mode transition callback";
    if (!IsFunctionOrNull(gModeVBlankCallback)) return "mode VBlank callback";
    return nullptr;
}

const char* CheckInterrupts() {
    for (IntrFunc f : gIntrTable)
        if (!IsFunctionOrNull(f)) return "interrupt handler";
    for (IntrFunc* slot : {gIntrTableVBlank, gIntrTableHBlank, gIntrTableVCount, gIntrTableSerial, gIntrTableTimer3})
        if (!IsIntrSlotOrNull(slot)) return "interrupt table slot pointer";
    for (IntrFunc f : {gVBlankCallback, gHBlankCallback, gVCountCallback, gVBlankHandlerOverride})
        if (!IsFunctionOrNull(f)) return "interrupt callback";
    return nullptr;
}

}  // namespace

const char* GameStateCheck() {
    if (const char* why = CheckModes()) return why;
    if (const char* why = CheckInterrupts()) return why;
    // Heaps before pools: the pools' arrays and work blocks are found through them.
    if (const char* why = HeapStateCheck()) return why;
    return TaskPoolStateCheck();
}
