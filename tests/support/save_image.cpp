/*
 * Builds an image of 0xFF bytes and lays three sealed records back to back in it, at offsets 16,
 * 80 and 1128.
 */
#include "save_image.h"

#include <cstring>

void SealSaveRecord(uint8_t* record, size_t size) {
    record[24] = record[25] = 0;
    uint32_t sum = 0;
    for (size_t i = 0; i + 1 < size; i += 2) sum += uint32_t(record[i] | record[i + 1] << 8);
    sum = (sum & 0xFFFF) + (sum >> 16);
    // Adding the carries can itself carry out of 16 bits, so the fold is done twice.
    sum = (sum & 0xFFFF) + (sum >> 16);
    const uint16_t check = uint16_t(~sum);
    record[24] = uint8_t(check);
    record[25] = uint8_t(check >> 8);
}

std::vector<uint8_t> SealedSaveImage() {
    std::vector<uint8_t> image(kTestSaveImageSize, 0xFF);
    size_t at = 16;
    for (size_t size : {size_t(64), size_t(1048), size_t(3860)}) {
        memcpy(&image[at], "TAVRO_BACKUP_VER00000013", 24);
        memset(&image[at + 24], 0, size - 24);
        SealSaveRecord(&image[at], size);
        at += size;
    }
    return image;
}
