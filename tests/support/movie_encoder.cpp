/*
 * Builds movie frames and audio for tests, along with the output a decoder is expected to give.
 * Key frames are packed from 16 x 16 blocks, and their picture is worked out separately by
 * interpolation. Delta frames are found by comparing two pictures: DeltaEncoder codes each 8 x 8
 * region or splits it, and MovieDeltaWriter gathers bits, colours and motion bytes in separate
 * streams that Frame joins. The audio encoders return the bytes and fill in the decoded samples as
 * they go.
 */
#include "movie_encoder.h"

#include <cmath>
#include <cstdlib>

// ---- Key frames ----

static uint16_t Third(uint16_t x, uint16_t y) {
    uint16_t out = 0;
    // Each 5-bit channel leans two thirds towards x: 31 and 0 give 63 / 3 = 21, and swapped they
    // give 32 / 3 = 10. Bit 15 is dropped.
    for (int shift = 0; shift < 15; shift += 5)
        out = uint16_t(out | ((2 * (x >> shift & 31) + (y >> shift & 31) + 1) / 3) << shift);
    return out;
}

std::vector<uint8_t> EncodeMovieKeyFrame(const std::vector<MovieKeyBlock>& blocks) {
    std::vector<uint8_t> out;
    for (const MovieKeyBlock& b : blocks) {
        uint32_t sel = 0;
        // Sixteen 2-bit selectors fill one word, the first in the lowest bits; with the two
        // colours a block takes 8 bytes.
        for (int i = 0; i < 16; i++) sel |= uint32_t(b.sel[i] & 3) << (2 * i);
        for (uint32_t v : {uint32_t(b.a) | uint32_t(b.b) << 16, sel})
            for (int i = 0; i < 4; i++) out.push_back(uint8_t(v >> (8 * i)));
    }
    return out;
}

// Three points between p and q: a quarter, half and three quarters of the
// way, on channel values with the green and blue low bits taken from the
// nearer point. On a pair the low pixel's top bit receives the high pixel's
// red carry, as the packed arithmetic does.
template <typename T>
static void Interpolate(T p, T q, T m, T l, T out[3]) {
    // With the low bits of the upper two channels cleared, a carry has a bit of its own in the
    // sum, and the shift brings it back into its channel. Otherwise a neighbour's low bit would
    // slip in.
    T e = p & m, f = q & m;
    T half = T((e + f) >> 1);
    // The midpoint is masked again because its halves may have set those low bits. Red 0 and 16
    // give 4, 8 and 12.
    T g = half & m;
    out[0] = T(((e + g) >> 1) | (p & l));
    out[1] = T(half | (p & l));
    out[2] = T(((f + g) >> 1) | (q & l));
}

// Width and height must be multiples of 16, with one block for each 16 x 16 area in row order.
MoviePicture MovieKeyFramePicture(uint32_t w, uint32_t h, const std::vector<MovieKeyBlock>& blocks) {
    MoviePicture p(w, h);
    size_t k = 0;
    for (uint32_t by = 0; by < h; by += 16)
        for (uint32_t bx = 0; bx < w; bx += 16, k++) {
            const MovieKeyBlock& b = blocks[k];
            // Selectors 2 and 3 are the mixes nearer to a and to b. Each selector sets one point
            // of a grid with a spacing of 4; the passes below fill the rest.
            uint16_t pal[4] = {b.a, b.b, Third(b.a, b.b), Third(b.b, b.a)};
            for (int j = 0; j < 4; j++)
                for (int i = 0; i < 4; i++) p.at(bx + 4 * i, by + 4 * j) = pal[b.sel[4 * j + i] & 3];
        }
    // Rows first, and only those holding grid points: the column pass needs them complete.
    for (uint32_t y = 0; y < h; y += 4) {
        for (uint32_t x = 0; x + 4 < w; x += 4) {
            uint16_t mid[3];
            Interpolate<uint16_t>(p.at(x, y), p.at(x + 4, y), 0x7BDF, 0x0420, mid);
            for (int i = 0; i < 3; i++) p.at(x + 1 + i, y) = mid[i];
        }
        // No grid point lies to the right of the last one, so it is repeated over the final three
        // columns.
        for (uint32_t x = w - 3; x < w; x++) p.at(x, y) = p.at(w - 4, y);
    }
    for (uint32_t x = 0; x < w; x += 2) {
        for (uint32_t y = 0; y + 4 < h; y += 4) {
            // Two pixels go through one 32-bit sum, so that a carry between them comes out as in
            // packed arithmetic.
            uint32_t top = p.at(x, y) | uint32_t(p.at(x + 1, y)) << 16;
            uint32_t bottom = p.at(x, y + 4) | uint32_t(p.at(x + 1, y + 4)) << 16;
            uint32_t mid[3];
            Interpolate<uint32_t>(top, bottom, 0x7BDF7BDF, 0x04200420, mid);
            for (int i = 0; i < 3; i++) {
                p.at(x, y + 1 + i) = uint16_t(mid[i]);
                p.at(x + 1, y + 1 + i) = uint16_t(mid[i] >> 16);
            }
        }
        for (uint32_t y = h - 3; y < h; y++) {
            p.at(x, y) = p.at(x, h - 4);
            p.at(x + 1, y) = p.at(x + 1, h - 4);
        }
    }
    return p;
}

std::vector<MovieKeyBlock> RandomMovieKeyBlocks(uint32_t w, uint32_t h, uint32_t seed) {
    srand(seed);
    std::vector<MovieKeyBlock> blocks((w / 16) * (h / 16));
    for (size_t k = 0; k < blocks.size(); k++) {
        MovieKeyBlock& b = blocks[k];
        b.a = uint16_t(rand());
        b.b = k % 5 == 1 ? b.a : uint16_t(rand());
        // Runs after b is copied, so block 6, which meets both conditions, can still have end
        // colours that differ in the top bit.
        if (k % 3 == 0) b.a &= 0x7FFF;
        for (uint8_t& s : b.sel) s = uint8_t(rand() & 3);
    }
    return blocks;
}

// ---- Delta frames ----

void MovieDeltaWriter::Bits(const char* bits) {
    for (; *bits; bits++) {
        if (used == 32) {
            words.push_back(0);
            used = 0;
        }
        // Bits fill a word from the top: "110" in a new word gives 0xC0000000.
        if (*bits == '1') words.back() |= 1u << (31 - used);
        used++;
    }
}

std::vector<uint8_t> MovieDeltaWriter::Frame() const {
    std::vector<uint8_t> out;
    auto put16 = [&](uint32_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    // Both sizes are in bytes. The motion bytes come last and have no size of their own.
    put16(uint32_t(words.size() * 4));
    put16(uint32_t(colors.size() * 2));
    for (uint32_t w : words) {
        put16(w & 0xFFFF);
        put16(w >> 16);
    }
    for (uint16_t c : colors) put16(c);
    out.insert(out.end(), motion.begin(), motion.end());
    return out;
}

namespace {

struct DeltaEncoder {
    const MoviePicture& prev;
    const MoviePicture& target;
    MovieDeltaWriter out;
    MovieDeltaStats stats;

    // The high nibble counts rows and the low nibble pixels, both less 8: 0x88 stays in place,
    // 0x79 is one row up and one pixel right.
    static int Offset(uint8_t m, uint32_t width) { return ((m >> 4) - 8) * int(width) + ((m & 15) - 8); }

    // Whether copying the region from `prev` displaced by `offset`, plus
    // `delta`, gives the target (pairs summed as 32-bit values).
    bool Matches(int pos, uint32_t w, uint32_t h, int offset, uint16_t delta) const {
        const long n = long(prev.px.size());
        for (uint32_t row = 0; row < h; row++) {
            long at = pos + long(row * prev.w);
            for (uint32_t x = 0; x < w; x += (w == 1 ? 1 : 2)) {
                long src = at + offset + x;
                // Only the ends of the whole picture are checked, so a source may run over a row's
                // edge into the next row.
                if (src < 0 || src + (w == 1 ? 0 : 1) >= n) return false;
                if (w == 1) {
                    if (uint16_t(prev.px[src] + delta) != target.px[at]) return false;
                    continue;
                }
                // The delta is added to both pixels at once, and a carry out of the low one
                // reaches the high one: a low 0xFFFF with delta 1 becomes 0 and raises the high
                // pixel by 2.
                uint32_t pair = (uint32_t(prev.px[src + 1]) << 16 | prev.px[src]) + delta * 0x10001u;
                if (uint16_t(pair) != target.px[at + x] || uint16_t(pair >> 16) != target.px[at + x + 1]) return false;
            }
        }
        return true;
    }

    // Takes the first code that fits, in ascending order, and writes the results only on success.
    bool FindMotion(int pos, uint32_t w, uint32_t h, bool withDelta, uint8_t* m, uint16_t* delta) const {
        for (int c = 0; c < 256; c++) {
            int offset = Offset(uint8_t(c), prev.w);
            uint16_t d = 0;
            if (withDelta) {
                long src = pos + offset;
                if (src < 0 || src >= long(prev.px.size())) continue;
                // The first pixel fixes the delta; Matches then tests it on the whole region. A
                // zero delta is skipped, being plain motion.
                d = uint16_t(target.px[pos] - prev.px[src]);
                if (!d) continue;
            }
            if (Matches(pos, w, h, offset, d)) {
                *m = uint8_t(c);
                *delta = d;
                return true;
            }
        }
        return false;
    }

    bool Flat(int pos, uint32_t w, uint32_t h) const {
        for (uint32_t row = 0; row < h; row++)
            for (uint32_t x = 0; x < w; x++)
                if (target.px[pos + row * target.w + x] != target.px[pos]) return false;
        return true;
    }

    // Tries the forms in a fixed order and splits only when none fits. Two pixels can be stored
    // raw, which ends the recursion.
    void Region(int pos, uint32_t w, uint32_t h) {
        uint8_t m;
        uint16_t d;
        bool pair = w * h == 2;
        if (Matches(pos, w, h, 0, 0)) {
            out.Bits("00");
            stats.same++;
        } else if (FindMotion(pos, w, h, false, &m, &d)) {
            out.Bits("01");
            out.motion.push_back(m);
            stats.motion++;
        } else if (FindMotion(pos, w, h, true, &m, &d)) {
            // A pair cannot split, so "10", the split code of larger regions, means a delta here
            // and the later codes shift along.
            out.Bits(pair ? "10" : "110");
            out.motion.push_back(m);
            out.Color(d);
            (pair ? stats.pairDelta : stats.motionDelta)++;
        } else if (Flat(pos, w, h)) {
            out.Bits(pair ? "110" : "111");
            out.Color(target.px[pos]);
            (pair ? stats.pairFill : stats.fill)++;
        } else if (pair) {
            out.Bits("111");
            out.Color(target.px[pos]);
            // The second pixel is to the right in a 2 x 1 pair and one row down in a 1 x 2 pair.
            out.Color(target.px[w == 2 ? pos + 1 : pos + int(target.w)]);
            stats.raw++;
        } else {
            out.Bits("10");
            stats.split++;
            // True halves the height, which a square also does. From 8 x 8 the sizes run 8 x 4, 4
            // x 4, 4 x 2, 2 x 2 and 2 x 1.
            bool vertical = w == 1 || (h != 1 && h >= w);
            if (w != 1 && h != 1) out.Bits(vertical ? "0" : "1");
            if (vertical) {
                Region(pos, w, h / 2);
                Region(pos + int(h / 2 * target.w), w, h / 2);
            } else {
                Region(pos, w / 2, h);
                Region(pos + int(w / 2), w / 2, h);
            }
        }
    }
};

}  // namespace

// Both pictures need the same size, in multiples of 8. The stats pointer may be null.
std::vector<uint8_t> EncodeMovieDeltaFrame(const MoviePicture& prev, const MoviePicture& target,
                                           MovieDeltaStats* stats) {
    DeltaEncoder e{prev, target, {}, {}};
    for (uint32_t y = 0; y < target.h; y += 8)
        for (uint32_t x = 0; x < target.w; x += 8) e.Region(int(y * target.w + x), 8, 8);
    if (stats) *stats = e.stats;
    return e.out.Frame();
}

MoviePicture MovieDeblock(const MoviePicture& src) {
    MoviePicture p = src;
    // Only the pixel just right of each edge changes, to the average with its left neighbour; red
    // 10 beside 20 gives 15. The masked low bits stay its own.
    for (uint32_t y = 0; y < p.h; y++)
        for (uint32_t x = 8; x < p.w; x += 8)
            p.at(x, y) = uint16_t((p.at(x, y) & 0x0420) | (((p.at(x - 1, y) & 0x7BDF) + (p.at(x, y) & 0x7BDF)) >> 1));
    // Works on the result of the first pass, so swapping the passes would change pixels where
    // edges cross.
    for (uint32_t y = 8; y < p.h; y += 8)
        for (uint32_t x = 0; x < p.w; x += 2) {
            uint32_t above = p.at(x, y - 1) | uint32_t(p.at(x + 1, y - 1)) << 16;
            uint32_t here = p.at(x, y) | uint32_t(p.at(x + 1, y)) << 16;
            uint32_t v = (here & 0x04200420) | (((above & 0x7BDF7BDF) + (here & 0x7BDF7BDF)) >> 1);
            p.at(x, y) = uint16_t(v);
            p.at(x + 1, y) = uint16_t(v >> 16);
        }
    return p;
}

// ---- Audio ----

std::vector<uint8_t> EncodeMovieAudioRaw(const std::vector<int16_t>& s, std::vector<int8_t>* decoded) {
    std::vector<uint8_t> out;
    decoded->clear();
    for (int16_t v : s) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(uint16_t(v) >> 8));
        // The decoded sample is the high byte: 0x1234 gives 0x12.
        decoded->push_back(int8_t(uint16_t(v) >> 8));
    }
    return out;
}

static const uint16_t kSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22358, 24633, 27086, 29794, 32767,
};

// The starting index must be within 0 to 88, as it is used on the table before any clamping.
std::vector<uint8_t> EncodeMovieAudioAdpcm(const std::vector<int16_t>& s, int16_t predictor, uint16_t index,
                                           std::vector<int8_t>* decoded) {
    std::vector<uint8_t> out = {uint8_t(predictor), uint8_t(uint16_t(predictor) >> 8), uint8_t(index),
                                uint8_t(index >> 8)};
    // Four samples share a byte, rounded up: 5 samples take 2 bytes after the 4-byte header.
    out.resize(4 + (s.size() + 3) / 4, 0);
    decoded->clear();
    uint16_t pred = uint16_t(predictor);
    int idx = index;
    for (size_t i = 0; i < s.size(); i++) {
        int best = 0;
        long bestErr = -1;
        for (int code = 0; code < 4; code++) {
            uint32_t step = kSteps[idx];
            // Bit 0 adds a full step to the half step and bit 1 subtracts: step 16 offers +8, +24,
            // -8 and -24.
            uint32_t d = (code & 1) * step + step / 2;
            // The sum wraps at 16 bits instead of saturating, so the error is measured on the
            // wrapped value.
            uint16_t next = uint16_t(code & 2 ? pred - d : pred + d);
            long err = std::labs(long(int16_t(next)) - s[i]);
            if (bestErr < 0 || err < bestErr) {
                bestErr = err;
                best = code;
            }
        }
        uint32_t step = kSteps[idx];
        uint32_t d = (best & 1) * step + step / 2;
        // Carries on from the decoded value, not the input, so coding errors do not pile up
        // unseen.
        pred = uint16_t(best & 2 ? pred - d : pred + d);
        decoded->push_back(int8_t(pred >> 8));
        // A large move raises the step for the next sample and a small one lowers it, within the
        // table's ends.
        idx += best & 1 ? 1 : -1;
        idx = idx < 0 ? 0 : idx > 88 ? 88 : idx;
        // The first sample takes the lowest bits: codes 1, 2, 0, 3 make 0xC9.
        out[4 + i / 4] = uint8_t(out[4 + i / 4] | best << (2 * (i % 4)));
    }
    return out;
}

std::vector<int16_t> MovieTestWave(int count, int period, int amplitude, uint32_t seed) {
    std::vector<int16_t> s(count);
    uint32_t r = seed * 2654435761u + 1;
    for (int i = 0; i < count; i++) {
        r = r * 1664525u + 1013904223u;
        // A sine plus noise from -128 to 127 out of the generator's top byte; the same seed
        // repeats the wave.
        double v = amplitude * std::sin(2 * M_PI * i / period) + int(r >> 24) - 128;
        // Clamped before narrowing, since noise on a full-scale peak can leave the 16-bit range.
        s[i] = int16_t(std::lround(v < -32768 ? -32768 : v > 32767 ? 32767 : v));
    }
    return s;
}
