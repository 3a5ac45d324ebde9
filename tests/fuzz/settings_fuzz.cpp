// The settings file "tavro.ini" as the input.
#include "fuzz_target.h"
#include "port/config.h"

namespace fuzz_settings {

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    if (FILE* f = fopen(path.c_str(), "wb")) {
        fwrite(data, 1, size, f);
        fclose(f);
    }
}

}  // namespace fuzz_settings

VL_FUZZ_TARGET(settings) {
    PortConfigSetDataPath(FuzzDataDir().c_str());
    // The file has to be on disk, under the data path set just above, before the load looks for
    // it.
    fuzz_settings::WriteFile(PortConfigPath(PORT_CONFIG_FILE), data, size);
    // Resetting between inputs keeps values left by an earlier one from deciding the check below.
    PortConfigReset();
    PortConfigLoad();
    const PortConfig& c = gPortConfig;
    // The zoom has no upper bound here, only a floor of 2 and evenness: 3 faults, 4 passes.
    if (c.saveBank < 1 || c.saveBank > 5 || c.zoom < 2 || (c.zoom & 1) || c.viewMode < 0 || c.viewMode > 4 ||
        c.masterVolume < 0 || c.masterVolume > 100)
        FuzzFault("settings", "a value outside its range after a load");
    return 0;
}
