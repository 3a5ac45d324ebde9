// Interrupt delivery to the game's interrupt table.
#include "frame/frame.h"
#include "machine/game_globals.h"
#include "gba/io_reg.h"
#include "port/irq.h"

static int sInIrq;  // a handler runs: no nesting

// IF bit -> slot of the interrupt table (serial sits in slot 0).
static const u8 kSlotOfBit[PORT_INTR_SLOTS] = {1, 2, 3, 4, 5, 6, 7, 0, 8, 9, 10, 11, 12, 13};

void PortIrqReset() { sInIrq = 0; }

void PortRaiseIrq(int flag) {
    REG_IF |= u16(flag);
    if (!(REG_IME & 1) || !(REG_IE & flag) || sInIrq) return;
    if (flag <= 0 || (flag & (flag - 1)) != 0 || flag > INTR_FLAG_GAMEPAK) return;
    IntrFunc handler = PortGameIntrHandler(kSlotOfBit[__builtin_ctz(unsigned(flag))]);
    if (!handler) return;

    // The BIOS dispatcher's view: IE and IME come back as they were, whatever
    // the handler wrote.
    u16 ie = REG_IE;
    u16 ime = REG_IME;
    REG_IF &= u16(~flag);
    sInIrq = 1;
    handler();
    sInIrq = 0;
    REG_IE = ie;
    REG_IME = ime;
}
