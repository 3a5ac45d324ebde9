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
    // Each converted record carries the version's digits and checks out.
    int intact = 0;
    for (size_t c = 0; c + kSaveSignatureSize <= kSaveImageSize; c++) {
        if (memcmp(&out.image[c], kSavePrefix, kSavePrefixSize) != 0) continue;
        for (size_t recordSize : kSaveRecordSizes)
            if (c + recordSize <= kSaveImageSize && SaveRecordIntact(&out.image[c], recordSize)) {
                if (out.image[c + 22] != '1' || out.image[c + 23] != (data[0] % 3 == 0 ? '3' : '2'))
                    FuzzFault("save_import", "a converted record keeps another version's digits");
                intact++;
                c += recordSize - 1;
                break;
            }
    }
    if (intact < out.blocks) FuzzFault("save_import", "fewer intact records than converted");
    return 0;
}
