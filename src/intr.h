/*
 * Declares the interrupt table, its named slots and the functions that change them. Call
 * InitIntrTable first, then use the setters rather than writing the table, so that requests and
 * slots stay in step.
 */
#pragma once
// The game's interrupt table and the handlers it holds.
#include "gba/types.h"

typedef void (*IntrFunc)();

#define INTR_COUNT 14
// Values are indices into gIntrTable; the slots without a name here hold a dummy after
// InitIntrTable.
enum IntrSlot {
    INTR_SLOT_SERIAL = 0,
    INTR_SLOT_VBLANK = 1,
    INTR_SLOT_HBLANK = 2,
    INTR_SLOT_VCOUNT = 3,
    INTR_SLOT_TIMER3 = 7,
};

// The platform delivers interrupts through this table (slot per source).
extern IntrFunc gIntrTable[INTR_COUNT];
// These point into gIntrTable and are null until InitIntrTable.
extern IntrFunc* gIntrTableVBlank;
extern IntrFunc* gIntrTableHBlank;
extern IntrFunc* gIntrTableVCount;
extern IntrFunc* gIntrTableSerial;
extern IntrFunc* gIntrTableTimer3;
extern IntrFunc gVBlankCallback;
extern IntrFunc gHBlankCallback;
extern IntrFunc gVCountCallback;
// While not null, it runs in place of all three VBlank handlers.
extern IntrFunc gVBlankHandlerOverride;
extern u8 gIntrHandler[2048];

void VBlankIntr();
void VBlankIntrSio();
void VBlankIntrBlockAudio();
void HBlankIntrDummy();
void VCountIntrDummy();
void SerialIntrDummy();

void SetVBlankCallback(IntrFunc f);
void SetHBlankCallback(IntrFunc f);
void SetVCountCallback(IntrFunc f);
void ResetVBlankCallback();
void ResetHBlankCallback();
void ResetVCountCallback();
void SetSerialCallback(IntrFunc f);
void SetTimer3Callback(IntrFunc f);
void ResetSerialCallback();
void ResetTimer3Callback();
bool IsVBlankIntrLive();
void EnableVBlankIntr();
void DisableVBlankIntr();
void EnableHBlankIntr();
void DisableHBlankIntr();
void InitIntrTable();
void ApplyIntrCallbacks();
