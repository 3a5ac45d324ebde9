/*
 * Runs two units of the link code in one process by swapping their globals, registers and
 * interrupt slots in and out. A step goes through Enter, the given function and Leave; between
 * steps a unit lives in its Unit record, and Transfer moves words directly between those records.
 * VBlank steps both units and then delivers, each transfer running the handlers that may start the
 * next. The constructor keeps the host's values and the destructor writes them back, so extra
 * blocks must be added before the first step.
 */
#include "sio_bus.h"

#include <cstring>

#include "gba/io_reg.h"
#include "intr.h"
#include "key.h"
#include "sio/sio_link.h"
#include "sio/sio_screens.h"

namespace {

// Indexed by SioBusReg, so the order must match that enum.
constexpr u32 kRegOffsets[SIO_BUS_REG_COUNT] = {
    REG_OFFSET_SIOCNT,    REG_OFFSET_SIOMLT_SEND, REG_OFFSET_SIOMULTI0, REG_OFFSET_SIOMULTI1,
    REG_OFFSET_SIOMULTI2, REG_OFFSET_SIOMULTI3,   REG_OFFSET_RCNT,      REG_OFFSET_TM3CNT_L,
    REG_OFFSET_TM3CNT_H,  REG_OFFSET_IE,          REG_OFFSET_IF,        REG_OFFSET_IME,
};
constexpr u16 kSiocntLines = 0x3C;
constexpr u16 kSiocntStart = 0x80;
constexpr u16 kSiocntIrq = 0x4000;
constexpr u16 kTimerStart = 0x80;
// Bounds a delivery whose handlers keep starting transfers. A start bit still set at the limit
// stays pending for the next Deliver.
constexpr int kMaxTransfersPerDelivery = 64;

// The link's and the link screens' globals, one unit's worth.
template <typename F>
void ForEachBlock(F f) {
    for (size_t i = 0; i < gSioLinkStateBlockCount; i++) f(gSioLinkStateBlocks[i]);
    for (size_t i = 0; i < gSioScreenStateBlockCount; i++) f(gSioScreenStateBlocks[i]);
}

size_t StateSize() {
    size_t n = 0;
    ForEachBlock([&](const SioStateBlock& b) { n += b.size; });
    return n;
}

// The blocks are packed in the order ForEachBlock visits them, which LoadState relies on. The
// resize also cuts off any extra blocks' bytes at the end, so Leave has to append them again.
void SaveState(std::vector<u8>& out) {
    out.resize(StateSize());
    size_t at = 0;
    ForEachBlock([&](const SioStateBlock& b) {
        std::memcpy(out.data() + at, b.data, b.size);
        at += b.size;
    });
}

void LoadState(const std::vector<u8>& in) {
    size_t at = 0;
    ForEachBlock([&](const SioStateBlock& b) {
        std::memcpy(b.data, in.data() + at, b.size);
        at += b.size;
    });
}

uintptr_t Slot(IntrFunc f) { return reinterpret_cast<uintptr_t>(f); }
IntrFunc Func(uintptr_t v) { return reinterpret_cast<IntrFunc>(v); }

}  // namespace

SioBus::SioBus() {
    // The slots are read through these pointers just below, so the table has to be set up first.
    if (!gIntrTableSerial) InitIntrTable();
    SaveState(mHost.state);
    for (int r = 0; r < SIO_BUS_REG_COUNT; r++) mHost.regs[r] = REG16(kRegOffsets[r]);
    mHost.serialSlot = Slot(*gIntrTableSerial);
    mHost.timerSlot = Slot(*gIntrTableTimer3);
    mHost.vblankSlot = Slot(*gIntrTableVBlank);
    mHost.vblankCallback = Slot(gVBlankCallback);
    for (Unit& u : mUnits) {
        u.state.assign(StateSize(), 0);
        u.serialSlot = u.timerSlot = Slot(SerialIntrDummy);
        u.vblankSlot = u.vblankCallback = Slot(VBlankIntr);
        u.regs[SIO_BUS_IME] = 1;
    }
    mUnits[kParent].lineBits = 0x08;            // SI low, SD high, id 0
    mUnits[kChild].lineBits = 0x0C | (1 << 4);  // SI high, id 1
}

SioBus::~SioBus() {
    LoadState(mHost.state);
    size_t at = StateSize();
    for (auto& [data, size] : mExtra) {
        std::memcpy(data, mHost.state.data() + at, size);
        at += size;
    }
    for (int r = 0; r < SIO_BUS_REG_COUNT; r++) REG16(kRegOffsets[r]) = mHost.regs[r];
    *gIntrTableSerial = Func(mHost.serialSlot);
    *gIntrTableTimer3 = Func(mHost.timerSlot);
    *gIntrTableVBlank = Func(mHost.vblankSlot);
    gVBlankCallback = Func(mHost.vblankCallback);
}

// Unlike the link state, which starts zeroed, an added block starts in both units with the bytes
// it holds now. The host's copy is taken here too, and the destructor puts back these bytes.
void SioBus::AddBlock(void* data, size_t size) {
    mExtra.push_back({data, size});
    std::vector<u8> bytes(static_cast<u8*>(data), static_cast<u8*>(data) + size);
    mHost.state.insert(mHost.state.end(), bytes.begin(), bytes.end());
    for (Unit& u : mUnits) u.state.insert(u.state.end(), bytes.begin(), bytes.end());
}

void SioBus::Enter(int unit) {
    Unit& u = mUnits[unit];
    LoadState(u.state);
    size_t at = StateSize();
    for (auto& [data, size] : mExtra) {
        std::memcpy(data, u.state.data() + at, size);
        at += size;
    }
    for (int r = 0; r < SIO_BUS_REG_COUNT; r++) REG16(kRegOffsets[r]) = u.regs[r];
    // Has to follow the loop, which has just written the stored SIOCNT. The unit then sees its own
    // line and id bits whatever is stored.
    REG16(REG_OFFSET_SIOCNT) = u16((u.regs[SIO_BUS_SIOCNT] & ~kSiocntLines) | u.lineBits);
    *gIntrTableSerial = Func(u.serialSlot);
    *gIntrTableTimer3 = Func(u.timerSlot);
    *gIntrTableVBlank = Func(u.vblankSlot);
    gVBlankCallback = Func(u.vblankCallback);
}

// Copies the unit out but does not bring the host back: the globals keep this unit's values until
// the next Enter or the destructor.
void SioBus::Leave(int unit) {
    Unit& u = mUnits[unit];
    SaveState(u.state);
    for (auto& [data, size] : mExtra) {
        const u8* bytes = static_cast<const u8*>(data);
        u.state.insert(u.state.end(), bytes, bytes + size);
    }
    for (int r = 0; r < SIO_BUS_REG_COUNT; r++) u.regs[r] = REG16(kRegOffsets[r]);
    // The line and id bits are the hardware's, whatever the program wrote.
    u.regs[SIO_BUS_SIOCNT] = u16((u.regs[SIO_BUS_SIOCNT] & ~kSiocntLines) | u.lineBits);
    u.serialSlot = Slot(*gIntrTableSerial);
    u.timerSlot = Slot(*gIntrTableTimer3);
    u.vblankSlot = Slot(*gIntrTableVBlank);
    u.vblankCallback = Slot(gVBlankCallback);
}

void SioBus::Run(int unit, const std::function<void()>& f) {
    // The hooks sit outside Enter and Leave, so a hook that loads a unit's whole memory does so
    // before the bus lays its own copy on top, and one that saves sees the finished step.
    if (beforeEnter) beforeEnter(unit);
    Enter(unit);
    f();
    Leave(unit);
    if (afterLeave) afterLeave(unit);
}

void SioBus::RunWithKeys(int unit, u16 keys, const std::function<void()>& f) {
    Enter(unit);
    // Two key reads give this unit's held and newly pressed keys.
    REG_KEYINPUT = u16(~mUnits[unit].keys & KEYS_MASK);
    UpdateKeyState();
    REG_KEYINPUT = u16(~keys & KEYS_MASK);
    UpdateKeyState();
    mUnits[unit].keys = keys;
    f();
    Leave(unit);
}

void SioBus::VBlank() {
    // Both units step before anything is delivered, so the child's word for this frame is in place
    // when the parent's transfer reads it.
    for (int unit = 0; unit < 2; unit++) Run(unit, SioVBlankUpdate);
    Deliver();
}

void SioBus::Transfer() {
    // Dropped transfers use up an index too, so the hooks' numbering does not shift.
    u32 index = mTransfers++;
    // Cleared before the drop test and the handlers: a dropped transfer would otherwise still look
    // pending to Deliver, and a start made by a handler would be wiped.
    mUnits[kParent].regs[SIO_BUS_SIOCNT] &= u16(~kSiocntStart);
    mUnits[kChild].regs[SIO_BUS_SIOCNT] &= u16(~kSiocntStart);
    if (drop && drop(index)) return;
    // Both words are taken before any handler runs, so what the parent's handler queues next
    // cannot slip into this transfer.
    u16 words[2] = {parentUnplugged ? u16(0xFFFF) : mUnits[kParent].regs[SIO_BUS_SIOMLT_SEND],
                    childUnplugged ? u16(0xFFFF) : mUnits[kChild].regs[SIO_BUS_SIOMLT_SEND]};
    if (corrupt) corrupt(index, words);
    for (int unit = 0; unit < 2; unit++) {
        if (unit == kChild && childUnplugged) continue;
        Unit& u = mUnits[unit];
        u.regs[SIO_BUS_SIOMULTI0] = words[0];
        u.regs[SIO_BUS_SIOMULTI1] = words[1];
        // With only two units on the cable, slots 2 and 3 read 0xFFFF.
        u.regs[SIO_BUS_SIOMULTI2] = u.regs[SIO_BUS_SIOMULTI3] = 0xFFFF;
    }
    for (int unit = 0; unit < 2; unit++) {
        if (unit == kChild && childUnplugged) continue;
        Unit& u = mUnits[unit];
        if (!(u.regs[SIO_BUS_SIOCNT] & kSiocntIrq) || !(u.regs[SIO_BUS_IE] & INTR_FLAG_SERIAL)) continue;
        Run(unit, [&] { (*gIntrTableSerial)(); });
    }
    // The parent's timer 3 paces the next word of a burst.
    Unit& p = mUnits[kParent];
    if ((p.regs[SIO_BUS_TM3CNT_H] & kTimerStart) && (p.regs[SIO_BUS_IE] & INTR_FLAG_TIMER3))
        Run(kParent, [&] { (*gIntrTableTimer3)(); });
}

void SioBus::Deliver() {
    for (int n = 0; n < kMaxTransfersPerDelivery; n++) {
        // Read afresh on each pass, since the handlers run by Transfer may have set the start bit
        // again.
        if (parentUnplugged || !(mUnits[kParent].regs[SIO_BUS_SIOCNT] & kSiocntStart)) return;
        Transfer();
    }
}
