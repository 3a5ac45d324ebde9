#pragma once
// Encoders for the BIOS's compressed formats, to build test and benchmark data.
#include <cstdint>
#include <vector>

// Greedy LZ77 (type 0x10): window 4096, runs of 3-18 bytes, overlapping runs allowed.
std::vector<uint8_t> EncodeLz77(const std::vector<uint8_t>& in);
// Run-length (type 0x30): runs of 3-130 equal bytes, literal blocks of 1-128.
std::vector<uint8_t> EncodeRl(const std::vector<uint8_t>& in);
