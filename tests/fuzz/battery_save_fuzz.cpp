// The battery save "tavro.sav" as the input: loaded, changed by one byte
// and written back. A file the game does not recognise is kept beside it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "fuzz_target.h"
#include "gba/memory.h"
#include "port/config.h"
#include "port/sram.h"

namespace fuzz_battery_save {

std::string ReadFile(const char* path) {
    std::string b;
    if (FILE* f = fopen(path, "rb")) {
        char buf[65536];
        for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) b.append(buf, n);
        fclose(f);
    }
    return b;
}

}  // namespace fuzz_battery_save

VL_FUZZ_TARGET(battery_save) {
    using namespace fuzz_battery_save;
    PortConfigSetDataPath(FuzzDataDir().c_str());
    PortConfigReset();  // bank 1
    const std::string save = PortConfigPath("tavro.sav"), kept = PortConfigPath("tavro.sav.unrecognised");
    unlink(kept.c_str());
    if (FILE* f = fopen(save.c_str(), "wb")) {
        fwrite(data, 1, size, f);
        fclose(f);
    }
    PortSramLoad();
    SramBase()[size % SRAM_SIZE] ^= 1;
    PortSramSyncIfDirty();
    if (ReadFile(save.c_str()).size() != SRAM_SIZE) FuzzFault("battery_save", "the written save is not 64 KiB");
    const std::string file(reinterpret_cast<const char*>(data), size);
    const bool recognised = size == SRAM_SIZE &&
                            (file == std::string(SRAM_SIZE, '\xFF') || PortSramHoldsRecord(data, size));
    if (!recognised && ReadFile(kept.c_str()) != file)
        FuzzFault("battery_save", "an unrecognised save was written over without a copy");
    return 0;
}
