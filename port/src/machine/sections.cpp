// Finds the game library's globals: the linker script gathers them into the
// vldata and vlbss sections and marks their bounds.
#include "port/port.h"

extern "C" {
extern char vl_data_start[] __attribute__((weak));
extern char vl_data_end[] __attribute__((weak));
extern char vl_bss_start[] __attribute__((weak));
extern char vl_bss_end[] __attribute__((weak));
}

void PortGameSections(char** data, size_t* dataSize, char** bss, size_t* bssSize) {
    bool haveData = vl_data_start && vl_data_end;
    bool haveBss = vl_bss_start && vl_bss_end;
    *data = haveData ? vl_data_start : nullptr;
    *dataSize = haveData ? size_t(vl_data_end - vl_data_start) : 0;
    *bss = haveBss ? vl_bss_start : nullptr;
    *bssSize = haveBss ? size_t(vl_bss_end - vl_bss_start) : 0;
    if (!haveData || !haveBss) PortFatal("The executable is missing its game data sections (vldata/vlbss).");
}
