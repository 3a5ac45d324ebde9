#pragma once
// A 64 KiB battery-save image holding one intact record of each size the
// game writes (header, small, large), for loaders that look for records.
#include <cstddef>
#include <cstdint>
#include <vector>

constexpr size_t kTestSaveImageSize = 0x10000;
std::vector<uint8_t> SealedSaveImage();
// Sets the record's check word (bytes 24-25) so that its 16-bit folded sum is 0xFFFF.
void SealSaveRecord(uint8_t* record, size_t size);
