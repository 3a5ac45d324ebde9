// State files: the input is an edit script over a state of a small running
// game (heaps, a task pool, a mode, the interrupt table), so that short
// inputs reach every check of a load.
//   byte 0: bit 0 reseal the digest after the edits, bit 1 cut the file at
//           the length in bytes 1-4
//   then edits: offset (4 bytes, little-endian; with bit 31 set, an index
//           into the words where the game keeps pointers), length (1 byte,
//           1-16), that many bytes
// A load that is taken must bear the walks a frame makes through it; the
// base state is loaded again after it.
#include <cstring>

#include "frame/frame.h"
#include "frame/state.h"
#include "fuzz_target.h"
#include "state_seed.h"
#include "gba/memory.h"
#include "heap.h"
#include "intr.h"
#include "mode.h"
#include "mode_table.h"
#include "port/config.h"
#include "port/game.h"
#include "port/port.h"
#include "taskpool.h"
#include "ui/ui.h"

namespace fuzz_state_file {

std::string sBase;
std::vector<size_t> sHot;  // file offsets of pointer words
TaskPool* sPool;

u8 Update(void*, Task*) { return 1; }
void Callback() {}
const TaskDesc kTask = {"FUZZ", nullptr, Update, nullptr, nullptr, 24};

std::string ReadFile(const std::string& path) {
    std::string b;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        char buf[65536];
        for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) b.append(buf, n);
        fclose(f);
    }
    return b;
}

void WriteFile(const std::string& path, const std::string& b) {
    if (FILE* f = fopen(path.c_str(), "wb")) {
        fwrite(b.data(), 1, b.size(), f);
        fclose(f);
    }
}

void Serve() {
    gPortInMainLoop = 1;
    PortStateService();
    gPortInMainLoop = 0;
}

std::string BasePath() { return FuzzDataDir() + "/base.vlst"; }

void MakeBase() {
    sPool = SetUpStateSeedGame(&kTask, Callback);
    PortStateRequestSave(BasePath().c_str());
    Serve();
    sBase = ReadFile(BasePath());
    for (const void* p : {(const void*)&gCurrentMode, (const void*)&gPendingMode, (const void*)&gCurrentModeUpdate,
                          (const void*)&gModeVBlankCallback, (const void*)&gModeTransitionCallback,
                          (const void*)&gIntrTableVBlank, (const void*)&gVBlankCallback})
        sHot.push_back(PortStateFileOffset(p));
    for (int i = 0; i < 14; i++) sHot.push_back(PortStateFileOffset(&gIntrTable[i]));
    for (size_t b = 0; b < 1024; b += 4) sHot.push_back(PortStateFileOffset(GbaMem(EWRAM_START + b)));
    for (size_t b = 0; b < 64; b += 4) sHot.push_back(PortStateFileOffset(GbaMem(IWRAM_START + b)));
}

u32 Word(const uint8_t* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

}  // namespace fuzz_state_file

VL_FUZZ_TARGET(state_file) {
    using namespace fuzz_state_file;
    PortConfigSetDataPath(FuzzDataDir().c_str());
    if (sBase.empty()) MakeBase();
    if (sBase.size() < 64 || size < 1) return 0;
    std::string file = sBase;
    const u8 flags = data[0];
    size_t at = 1;
    size_t cut = file.size();
    if (flags & 2) {
        if (size < 5) return 0;
        cut = Word(data + 1) % (file.size() + 1);
        at = 5;
    }
    while (at + 5 <= size) {
        const u32 where = Word(data + at);
        const size_t len = 1 + data[at + 4] % 16;
        at += 5;
        const size_t offset = where & 0x80000000u ? sHot[(where & 0x7FFFFFFFu) % sHot.size()] : where % file.size();
        for (size_t i = 0; i < len && at < size && offset + i < file.size(); i++) file[offset + i] = char(data[at++]);
    }
    if (flags & 1) PortStateSeal(file.data(), file.size());  // past the key: the load's own checks
    file.resize(cut);
    const std::string path = FuzzDataDir() + "/m.vlst";
    WriteFile(path, file);
    PortStateRequestLoad(path.c_str());
    Serve();
    if (strstr(PortUiNoticeText(), "loaded")) {
        if (!(flags & 1) && file != sBase) FuzzFault("state_file", "a damaged state file was loaded");
        TaskPoolUpdate(sPool);
        TaskPoolDraw(sPool);
        EwramGetFreeTotal();
        IwramGetFreeTotal();
        EwramFree(EwramAlloc(64));
        IwramFree(IwramAlloc(64));
        PortStateRequestLoad(BasePath().c_str());
        Serve();
    }
    return 0;
}
