#pragma once
// Two simulated units on one link cable. Each unit keeps its own driver and
// protocol state, its serial, timer 3 and interrupt registers and its
// serial and timer 3 slots; they are swapped in around every step the unit
// takes. When the parent starts a transfer the bus fills both units'
// SIOMULTI0/1 from their SIOMLT_SEND and runs the serial handlers, then the
// parent's timer 3 handler, in the hardware's order, until the parent stops
// starting transfers. Hooks drop or corrupt words and unplug the child.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "gba/types.h"

enum SioBusReg {
    SIO_BUS_SIOCNT,
    SIO_BUS_SIOMLT_SEND,
    SIO_BUS_SIOMULTI0,
    SIO_BUS_SIOMULTI1,
    SIO_BUS_SIOMULTI2,
    SIO_BUS_SIOMULTI3,
    SIO_BUS_RCNT,
    SIO_BUS_TM3CNT_L,
    SIO_BUS_TM3CNT_H,
    SIO_BUS_IE,
    SIO_BUS_IF,
    SIO_BUS_IME,
    SIO_BUS_REG_COUNT,
};

class SioBus {
public:
    static constexpr int kParent = 0;
    static constexpr int kChild = 1;

    // Both units start from cleared link state; the current globals are kept
    // and put back when the bus goes away.
    SioBus();
    ~SioBus();

    // Runs f with the unit's state swapped in. Keys given here are the
    // unit's keys for this step (held, pressed by the unit's previous keys).
    void Run(int unit, const std::function<void()>& f);
    void RunWithKeys(int unit, u16 keys, const std::function<void()>& f);
    // Each unit's VBlank step, then the transfers it started.
    void VBlank();
    // The transfers pending now (normally called by VBlank).
    void Deliver();

    // More of each unit's globals to swap (before the first step).
    void AddBlock(void* data, size_t size);

    // A register of a unit as it is while swapped out.
    u16& Reg(int unit, SioBusReg r) { return mUnits[unit].regs[r]; }
    // A copy of the unit's bytes of a link global (read with Run for more).
    u32 transfers() const { return mTransfers; }

    // Fault hooks, by the transfer's index since the bus was made.
    std::function<bool(u32 index)> drop;                   // true: the transfer never happens
    std::function<void(u32 index, u16 words[2])> corrupt;  // change the words on the wire
    bool childUnplugged = false;                           // the child's slot reads 0xFFFF
    bool parentUnplugged = false;                          // the parent never shows up
    // Run around each unit's step in Run (whole units swap the rest of their memory).
    std::function<void(int unit)> beforeEnter, afterLeave;

private:
    struct Unit {
        std::vector<u8> state;
        u16 regs[SIO_BUS_REG_COUNT] = {};
        u16 lineBits = 0;  // SIOCNT bits 2-5: SI, SD and the multi-player id
        uintptr_t serialSlot = 0, timerSlot = 0, vblankSlot = 0, vblankCallback = 0;
        u16 keys = 0;
    };
    void Enter(int unit);
    void Leave(int unit);
    void Transfer();

    std::vector<std::pair<void*, size_t>> mExtra;
    Unit mUnits[2];
    Unit mHost;
    u32 mTransfers = 0;
};
