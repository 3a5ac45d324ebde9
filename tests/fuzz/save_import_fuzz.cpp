// The launcher's save import: byte 0 picks the version converted to, the
// rest is the chosen file (an emulator's or cheat device's save).
#include <cstring>

#include "fuzz_target.h"
#include "saves.h"

#if VL_LIBFUZZER
void FuzzMachineSetUp() {}
#endif

VL_FUZZ_TARGET(save_import) {
    if (size < 1) return 0;
    const std::vector<uint8_t> file(data + 1, data + size);
    SaveConversion out;
    if (!ConvertSave(file, data[0] % 3, out)) return 0;
    if (out.image.size() != kSaveImageSize || out.blocks < 1)
        FuzzFault("save_import", "a converted save is not a 64 KiB image with records");
    if (memcmp(&out.image[kSaveFirstRecord], kSavePrefix, kSavePrefixSize) != 0)
        FuzzFault("save_import", "a converted save does not start with a record");
    bool intact = false;
    for (size_t recordSize : kSaveRecordSizes)
        intact = intact || SaveRecordIntact(&out.image[kSaveFirstRecord], recordSize);
    if (!intact) FuzzFault("save_import", "the first converted record does not check out");
    return 0;
}
