/*
 * Finds a global's bytes inside a saved state by turning its address in the program into a file
 * offset. Read must succeed before At is used, since At relies on the data bounds it checked, and
 * Write seals the edited bytes last.
 */
#include "state_edit.h"

#include "child_process.h"
#include "frame/state.h"
#include "gba/memory.h"
#include "port/config.h"

bool StateEdit::Read(const TempDir& dir, const char* name) {
    file = dir.Read(name);
    symbols = ProgramSymbols(TavroPath());
    return !file.empty() && symbols.count("vl_data_start") && symbols.count("vl_data_end") &&
           symbols.count("vl_bss_start");
}

char* StateEdit::At(const char* symbol, size_t offset) {
    const auto found = symbols.find(symbol);
    if (found == symbols.end()) return nullptr;
    // After the header: the handheld's memory regions, then the program's
    // data and its zeroed data.
    const size_t regions = EWRAM_SIZE + IWRAM_SIZE + IO_SIZE + PLTT_SIZE + VRAM_SIZE + OAM_SIZE;
    const uint64_t start = symbols["vl_data_start"], end = symbols["vl_data_end"];
    const uint64_t a = found->second;
    // Data is stored first and the zeroed data right behind it, so an address past the data counts
    // from vl_bss_start.
    const size_t at = PORT_STATE_HEADER_SIZE + regions +
                      (a < end ? a - start : end - start + a - symbols["vl_bss_start"]);
    return at + offset < file.size() ? &file[at + offset] : nullptr;
}

bool StateEdit::Write(const TempDir& dir, const char* name) {
    // The seal depends on the data folder, so the folder is set first.
    PortConfigSetDataPath(dir.path.c_str());
    if (!PortStateSeal(file.data(), file.size())) return false;
    dir.Write(name, file);
    return true;
}
