// BIOS decompression: LZ77 and run-length streams.
//
// Both formats start with a 4-byte header whose upper three bytes hold the
// output size. Output is written byte by byte into ordinary memory, so VRAM
// needs no 16-bit writes, and no run ever goes past that size.
#include <algorithm>
#include <cstring>

#include "gba/bios.h"
#include "machine/low_area.h"

static u32 OutputSize(const u8* header) { return u32(header[1]) | u32(header[2]) << 8 | u32(header[3]) << 16; }

void LZ77UnCompWram(const void* src, void* dst) {
    if (PortInLowArea(src) || PortInLowArea(dst)) return;
    const u8* s = static_cast<const u8*>(src);
    u8* d = static_cast<u8*>(dst);
    const u32 size = OutputSize(s);
    s += 4;
    u32 done = 0;
    while (done < size) {
        u8 flags = *s++;
        for (int bit = 7; bit >= 0 && done < size; bit--) {
            if (!(flags >> bit & 1)) {
                d[done++] = *s++;
                continue;
            }
            u32 b0 = s[0], b1 = s[1];
            s += 2;
            u32 length = std::min((b0 >> 4) + 3, size - done);
            u32 distance = ((b0 & 0x0F) << 8 | b1) + 1;
            // A corrupt stream may reach before the output: read whatever lies there.
            const u8* from = reinterpret_cast<const u8*>(reinterpret_cast<uintptr_t>(d + done) - distance);
            if (distance >= length) {
                memcpy(d + done, from, length);
            } else {
                // Overlapping run: each byte may be one just written.
                for (u32 i = 0; i < length; i++) d[done + i] = from[i];
            }
            done += length;
        }
    }
}

void LZ77UnCompVram(const void* src, void* dst) { LZ77UnCompWram(src, dst); }

void RLUnCompWram(const void* src, void* dst) {
    if (PortInLowArea(src) || PortInLowArea(dst)) return;
    const u8* s = static_cast<const u8*>(src);
    u8* d = static_cast<u8*>(dst);
    const u32 size = OutputSize(s);
    s += 4;
    u32 done = 0;
    while (done < size) {
        u8 flag = *s++;
        if (flag & 0x80) {
            u32 length = std::min(u32(flag & 0x7F) + 3, size - done);
            memset(d + done, *s++, length);
            done += length;
        } else {
            u32 length = u32(flag & 0x7F) + 1;
            u32 n = std::min(length, size - done);
            memmove(d + done, s, n);
            s += length;
            done += n;
        }
    }
}

void RLUnCompVram(const void* src, void* dst) { RLUnCompWram(src, dst); }
