// The interrupt table, the callback slots and the VBlank handlers.
#include "intr.h"

#include "gba/io_reg.h"
#include "lib/block_audio.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode.h"
#include "scanline_dma.h"
#include "sio/sio_link.h"

// Interrupts reach the game through a table of handler slots, and this code fills and changes
// those slots. The VBlank, HBlank and VCount setters record a request and write the slot
// themselves only while the VBlank interrupt is not live; otherwise ApplyIntrCallbacks copies the
// requests over later. Serial and timer 3 handlers go straight into their slots. InitIntrTable has
// to run before any setter, because the slot pointers are null until then. The three VBlank
// handlers share one body, which uses gFrameSyncFlags to keep itself from being re-entered.
IntrFunc gIntrTable[INTR_COUNT];
IntrFunc* gIntrTableVBlank;
IntrFunc* gIntrTableHBlank;
IntrFunc* gIntrTableVCount;
IntrFunc* gIntrTableSerial;
IntrFunc* gIntrTableTimer3;
IntrFunc gVBlankCallback;
IntrFunc gHBlankCallback;
IntrFunc gVCountCallback;
IntrFunc gVBlankHandlerOverride;
alignas(4) u8 gIntrHandler[2048];

void HBlankIntrDummy() {}
void VCountIntrDummy() {}
void SerialIntrDummy() {}

// clang-format off
static const IntrFunc sIntrTableTemplate[INTR_COUNT] = {
    SerialIntrDummy,  // serial
    VBlankIntr,
    HBlankIntrDummy,
    VCountIntrDummy,
    SerialIntrDummy,  // timers 0-3
    SerialIntrDummy,
    SerialIntrDummy,
    SerialIntrDummy,
    SerialIntrDummy,  // DMA 0-3
    SerialIntrDummy,
    SerialIntrDummy,
    SerialIntrDummy,
    SerialIntrDummy,  // keypad
    SerialIntrDummy,  // game pak
};
// clang-format on

bool IsVBlankIntrLive() {
    // All four conditions must hold; if one fails, the setters below write their slot at once.
    return (REG_IME & 1) && (REG_DISPSTAT & DISPSTAT_VBLANK_INTR) && (REG_IE & INTR_FLAG_VBLANK) &&
           !(REG_DISPCNT & 0x80);
}

// While the VBlank interrupt is live, a slot changes only at the end of the
// frame, so no handler is swapped half-way through the rendering.
static void RequestSlot(IntrFunc* slot, IntrFunc* request, IntrFunc f) {
    *request = f;
    // The request is kept in either case, so a later ApplyIntrCallbacks does not bring back an
    // older handler. Of several requests in one frame, the last wins.
    if (!IsVBlankIntrLive()) *slot = f;
}

void SetVBlankCallback(IntrFunc f) { RequestSlot(gIntrTableVBlank, &gVBlankCallback, f); }
void SetHBlankCallback(IntrFunc f) { RequestSlot(gIntrTableHBlank, &gHBlankCallback, f); }
void SetVCountCallback(IntrFunc f) { RequestSlot(gIntrTableVCount, &gVCountCallback, f); }

// Unlike the setters, the resets do not wait for the end of the frame. Slot and request change
// together, or the next ApplyIntrCallbacks would undo the reset.
void ResetVBlankCallback() { *gIntrTableVBlank = gVBlankCallback = VBlankIntr; }
void ResetHBlankCallback() { *gIntrTableHBlank = gHBlankCallback = HBlankIntrDummy; }
void ResetVCountCallback() { *gIntrTableVCount = gVCountCallback = VCountIntrDummy; }

// No request is kept for these two, so ApplyIntrCallbacks leaves them alone.
void SetSerialCallback(IntrFunc f) { *gIntrTableSerial = f; }
void SetTimer3Callback(IntrFunc f) { *gIntrTableTimer3 = f; }
void ResetSerialCallback() { *gIntrTableSerial = SerialIntrDummy; }
void ResetTimer3Callback() { *gIntrTableTimer3 = SerialIntrDummy; }

void EnableVBlankIntr() {
    // Interrupts are off while IE and DISPSTAT change, so none arrives with only one of them set.
    // They are on afterwards, whatever their state on entry.
    REG_IME = 0;
    REG_IE |= INTR_FLAG_VBLANK;
    REG_DISPSTAT |= DISPSTAT_VBLANK_INTR;
    m4aSoundVSyncOn();
    REG_IME = 1;
}

void DisableVBlankIntr() {
    REG_IME = 0;
    REG_IE &= u16(~INTR_FLAG_VBLANK);
    REG_DISPSTAT &= u16(~DISPSTAT_VBLANK_INTR);
    m4aSoundVSyncOff();
    REG_IME = 1;
}

void EnableHBlankIntr() {
    REG_IME = 0;
    REG_IE |= INTR_FLAG_HBLANK;
    REG_DISPSTAT |= DISPSTAT_HBLANK_INTR;
    REG_IME = 1;
}

void DisableHBlankIntr() {
    REG_IME = 0;
    REG_IE &= u16(~INTR_FLAG_HBLANK);
    REG_DISPSTAT &= u16(~DISPSTAT_HBLANK_INTR);
    REG_IME = 1;
}

void InitIntrTable() {
    for (int i = 0; i < INTR_COUNT; i++) gIntrTable[i] = sIntrTableTemplate[i];
    // The resets below write through these pointers, so they have to be set first.
    gIntrTableVBlank = &gIntrTable[INTR_SLOT_VBLANK];
    gIntrTableVCount = &gIntrTable[INTR_SLOT_VCOUNT];
    gIntrTableHBlank = &gIntrTable[INTR_SLOT_HBLANK];
    gIntrTableSerial = &gIntrTable[INTR_SLOT_SERIAL];
    gIntrTableTimer3 = &gIntrTable[INTR_SLOT_TIMER3];
    ResetVBlankCallback();
    ResetHBlankCallback();
    ResetVCountCallback();
    ResetSerialCallback();
    ResetTimer3Callback();
}

void ApplyIntrCallbacks() {
    *gIntrTableVBlank = gVBlankCallback;
    *gIntrTableVCount = gVCountCallback;
    *gIntrTableHBlank = gHBlankCallback;
}

#define INTR_CHECK (*GBA_PTR(vu16, INTR_CHECK_ADDR))

// The three VBlank handlers share their steps; they differ in the link step,
// the scanline stream and how sound is driven.
enum VBlankKind { VBLANK_PLAIN, VBLANK_SIO, VBLANK_BLOCK_AUDIO };

static void RunVBlank(VBlankKind kind) {
    // An override replaces the whole handler: no flag, sound step or counter below is touched.
    if (gVBlankHandlerOverride) {
        gVBlankHandlerOverride();
        return;
    }
    // A VBlank that arrives while the last one is still being handled is only noted as an overrun.
    if (gFrameSyncFlags & FRAME_SYNC_IN_VBLANK) {
        gFrameSyncFlags |= FRAME_SYNC_VBLANK_OVERRUN;
        return;
    }
    gFrameSyncFlags |= FRAME_SYNC_IN_VBLANK;
    if (kind == VBLANK_SIO) SioVBlankUpdate();
    if (kind == VBLANK_BLOCK_AUDIO) {
        // Restores the previous IME instead of forcing it on.
        u16 ime = REG_IME;
        REG_IME = 0;
        BlockAudioVBlank();
        REG_IME = ime;
    } else if (!(gFrameSyncFlags & FRAME_SYNC_SOUND_BUSY)) {
        m4aSoundVSync();
    }
    // Bit 0 tells the BIOS wait for VBlank that the interrupt has happened.
    INTR_CHECK |= 1;
    // The display is flushed only for a finished frame; the callbacks run either way.
    if (gFrameSyncFlags & FRAME_SYNC_FRAME_READY) ModeFlushDisplay();
    ModeRunVBlankCallbacks();
    if (kind != VBLANK_SIO) ScanlineDmaUpdate();
    gFrameSyncFlags &= u16(~FRAME_SYNC_FRAME_READY);
    if (kind != VBLANK_BLOCK_AUDIO && !(gFrameSyncFlags & FRAME_SYNC_SOUND_BUSY)) {
        // Marks the mixer as running, so neither sound call is made on top of it.
        gFrameSyncFlags |= FRAME_SYNC_SOUND_BUSY;
        m4aSoundMain();
        gFrameSyncFlags &= u16(~FRAME_SYNC_SOUND_BUSY);
    }
    gFrameSyncFlags &= u16(~FRAME_SYNC_IN_VBLANK);
    // Counts only handlers that ran to the end, not overruns or overridden ones.
    gVBlankCounter++;
}

void VBlankIntr() { RunVBlank(VBLANK_PLAIN); }
void VBlankIntrSio() { RunVBlank(VBLANK_SIO); }
void VBlankIntrBlockAudio() { RunVBlank(VBLANK_BLOCK_AUDIO); }
