/*
 * Copies the whole machine to and from one flat buffer. The order is fixed: the memory regions,
 * the game's data, its bss, then the device blocks. No tags or lengths are stored, so saving and
 * restoring must walk the same order and change together. The device visitors take a bare
 * callback, which is why the buffer and the read position are kept in file-level variables.
 */
#include "machine_bytes.h"

#include <cstring>

#include "audio/audio_out.h"
#include "gba/memory.h"
#include "machine/raw_copy.h"
#include "port/irq.h"
#include "port/port.h"
#include "port/ppu.h"

const uint32_t kMachineRegions[6][2] = {{EWRAM_START, EWRAM_SIZE}, {IWRAM_START, IWRAM_SIZE}, {IO_START, IO_SIZE},
                                        {PLTT_START, PLTT_SIZE},   {VRAM_START, VRAM_SIZE},   {OAM_START, OAM_SIZE}};

namespace {

std::vector<char>* sOut;
void Capture(void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    sOut->insert(sOut->end(), p, p + size);
}
// Next byte to restore; each call moves it on by the size of the block just read.
const char* sAt;
void Restore(void* data, size_t size) {
    memcpy(data, sAt, size);
    sAt += size;
}

void VisitDevices(PortStateVisitor visit) {
    PortDmaVisitState(visit);
    PortPpuVisitState(visit);
    PortAudioVisitState(visit);
}

std::vector<char> sFresh;

}  // namespace

std::vector<char> MachineBytes() {
    std::vector<char> out;
    MachineBytesInto(out);
    return out;
}

void MachineBytesInto(std::vector<char>& out) {
    out.clear();
    sOut = &out;
    for (const auto& r : kMachineRegions) Capture(GbaMem(r[0]), r[1]);
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    size_t at = out.size();
    out.resize(at + dataSize + bssSize);
    RawCopy(out.data() + at, data, dataSize);
    RawCopy(out.data() + at + dataSize, bss, bssSize);
    VisitDevices(Capture);
    sOut = nullptr;
}

// The buffer must hold a complete machine with the same section sizes, since every offset is
// worked out from them.
void PutMachineBytes(const std::vector<char>& bytes) {
    size_t at = 0;
    for (const auto& r : kMachineRegions) {
        memcpy(GbaMem(r[0]), bytes.data() + at, r[1]);
        at += r[1];
    }
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    RawCopy(data, bytes.data() + at, dataSize);
    RawCopy(bss, bytes.data() + at + dataSize, bssSize);
    // The device blocks start right after bss, and the visitors then consume them in the order
    // they were captured.
    sAt = bytes.data() + at + dataSize + bssSize;
    VisitDevices(Restore);
}

void CaptureFreshMachine() { sFresh = MachineBytes(); }
const std::vector<char>& FreshMachineBytes() { return sFresh; }

void PutFreshGameSections() {
    size_t at = 0;
    for (const auto& r : kMachineRegions) at += r[1];
    char *data, *bss;
    size_t dataSize, bssSize;
    PortGameSections(&data, &dataSize, &bss, &bssSize);
    // Until CaptureFreshMachine has run the buffer is empty, and the sections are left as they
    // are.
    if (sFresh.size() < at + dataSize + bssSize) return;
    RawCopy(data, sFresh.data() + at, dataSize);
    RawCopy(bss, sFresh.data() + at + dataSize, bssSize);
}
