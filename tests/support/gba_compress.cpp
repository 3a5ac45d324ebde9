/*
 * Turns plain bytes into two compressed layouts, each in one greedy pass from front to back. Both
 * encoders start from the same four-byte header, then append blocks until the input is used up, so
 * an empty input gives the header alone.
 */
#include "gba_compress.h"

#include <algorithm>

#include "gba/types.h"

using Bytes = std::vector<u8>;

static void Header(Bytes& s, u8 type, u32 size) { s = {type, u8(size), u8(size >> 8), u8(size >> 16)}; }

Bytes EncodeLz77(const Bytes& in) {
    Bytes s;
    Header(s, 0x10, u32(in.size()));
    size_t pos = 0;
    while (pos < in.size()) {
        size_t flagAt = s.size();
        s.push_back(0);
        for (int bit = 7; bit >= 0 && pos < in.size(); bit--) {
            size_t bestLen = 0, bestDist = 0;
            for (size_t dist = 1; dist <= std::min<size_t>(pos, 4096); dist++) {
                size_t len = 0;
                while (len < 18 && pos + len < in.size() && in[pos + len] == in[pos + len - dist]) len++;
                // The strict comparison keeps the nearest of equally long matches.
                if (len > bestLen) bestLen = len, bestDist = dist;
            }
            if (bestLen >= 3) {
                s[flagAt] |= u8(1 << bit);
                // Length less 3 sits above a 12-bit distance less 1: 5 bytes from 300 back give
                // 0x21, 0x2B.
                s.push_back(u8((bestLen - 3) << 4 | (bestDist - 1) >> 8));
                s.push_back(u8(bestDist - 1));
                pos += bestLen;
            } else {
                s.push_back(in[pos++]);
            }
        }
    }
    return s;
}

Bytes EncodeRl(const Bytes& in) {
    Bytes s;
    Header(s, 0x30, u32(in.size()));
    size_t pos = 0;
    while (pos < in.size()) {
        size_t run = 1;
        while (run < 130 && pos + run < in.size() && in[pos + run] == in[pos]) run++;
        if (run >= 3) {
            s.push_back(u8(0x80 | (run - 3)));
            s.push_back(in[pos]);
            pos += run;
            continue;
        }
        size_t lit = 0;
        while (lit < 128 && pos + lit < in.size()) {
            // Stops before three equal bytes so that the next turn codes them as a run. It can't
            // fire at lit 0, where run is below 3, so lit - 1 never wraps.
            if (pos + lit + 2 < in.size() && in[pos + lit] == in[pos + lit + 1] && in[pos + lit] == in[pos + lit + 2])
                break;
            lit++;
        }
        s.push_back(u8(lit - 1));
        s.insert(s.end(), in.begin() + pos, in.begin() + pos + lit);
        pos += lit;
    }
    return s;
}
