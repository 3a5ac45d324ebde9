// Movie frame decoders: key frames, delta frames and the deblocking filter,
// and the player slots that wrap them.
#include <cstring>

#include "movie.h"
#include "movie_codec.h"
#include "port/port.h"

// Channel low bits cleared (red keeps its low bit: its carry lands in the
// cleared green bit) and the green/blue low bits, per pixel and per pair.
#define PIX_MASK 0x7BDFu
#define PIX_LOW 0x0420u
#define PAIR_MASK 0x7BDF7BDFu
#define PAIR_LOW 0x04200420u

static inline u32 Load32(const u16* p) {
    u32 v;
    memcpy(&v, p, 4);
    return v;
}
static inline void Store32(u16* p, u32 v) { memcpy(p, &v, 4); }
static inline u16 Read16(const u8* p) { return u16(p[0] | p[1] << 8); }
static inline u32 Read32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

// ---- Key frames ----

// Per channel (2 x + y + 1) / 3.
static u16 MixThird(u16 x, u16 y) {
    u32 r = (2 * (x & 31) + (y & 31) + 1) / 3;
    u32 g = (2 * (x >> 5 & 31) + (y >> 5 & 31) + 1) / 3;
    u32 b = (2 * (x >> 10 & 31) + (y >> 10 & 31) + 1) / 3;
    return u16(r | g << 5 | b << 10);
}

// The three in-between pixels of two grid points P and Q four apart, with the
// low bits of green and blue from the nearer point.
template <typename T, T M, T L>
static inline void Between(T p, T q, T* out1, T* out2, T* out3) {
    T e = p & M, f = q & M;
    T mid = T((e + f) >> 1);
    T g = mid & M;
    *out1 = T(((e + g) >> 1) | (p & L));
    *out2 = T(mid | (p & L));
    *out3 = T(((f + g) >> 1) | (q & L));
}

int PortMovieDecodeKey(u16* out, u32 w, u32 h, const u8* in, u32 size) {
    if (!w || !h || w % 16 || h % 16 || size < w * h / 32) return 0;
    // Grid points from the block records.
    for (u32 by = 0; by < h; by += 16) {
        for (u32 bx = 0; bx < w; bx += 16, in += 8) {
            u16 a = Read16(in), b = Read16(in + 2);
            u32 sel = Read32(in + 4);
            const u16 pal[4] = {a, b, MixThird(a, b), MixThird(b, a)};
            for (u32 j = 0; j < 4; j++)
                for (u32 i = 0; i < 4; i++) out[(by + 4 * j) * w + bx + 4 * i] = pal[sel >> (2 * (4 * j + i)) & 3];
        }
    }
    // Along the grid rows.
    for (u32 y = 0; y < h; y += 4) {
        u16* row = out + y * w;
        for (u32 x = 0; x + 8 <= w; x += 4)
            Between<u16, PIX_MASK, PIX_LOW>(row[x], row[x + 4], &row[x + 1], &row[x + 2], &row[x + 3]);
        row[w - 3] = row[w - 2] = row[w - 1] = row[w - 4];
    }
    // Down the columns, two pixels at a time.
    for (u32 y = 0; y + 8 <= h; y += 4) {
        u16* r0 = out + y * w;
        for (u32 x = 0; x < w; x += 2) {
            u32 a, b, c;
            Between<u32, PAIR_MASK, PAIR_LOW>(Load32(r0 + x), Load32(r0 + 4 * w + x), &a, &b, &c);
            Store32(r0 + w + x, a);
            Store32(r0 + 2 * w + x, b);
            Store32(r0 + 3 * w + x, c);
        }
    }
    for (u32 y = h - 3; y < h; y++) memcpy(out + y * w, out + (h - 4) * w, w * 2);
    return 1;
}

// ---- Delta frames ----

struct Delta {
    const u16* prev;
    u16* dst;
    const u8* bits;
    const u8* bitsEnd;
    const u8* colors;
    const u8* colorsEnd;
    const u8* motion;
    const u8* end;
    u32 word;
    u32 left;
    u32 width;
    u32 height;
    u32 ok;
};

static u32 Bit(Delta* d) {
    if (d->left) {
        u32 b = d->word >> 31;
        d->word <<= 1;
        d->left--;
        return b;
    }
    if (d->bitsEnd - d->bits < 4) {
        d->ok = 0;
        return 0;
    }
    u32 v = Read32(d->bits);
    d->bits += 4;
    d->word = v << 1;
    d->left = 31;
    return v >> 31;
}

static u16 Color(Delta* d) {
    if (d->colorsEnd - d->colors < 2) {
        d->ok = 0;
        return 0;
    }
    u16 c = Read16(d->colors);
    d->colors += 2;
    return c;
}

// The linear offset of the next motion byte: rows (m >> 4) - 8, pixels (m & 15) - 8.
static s32 Motion(Delta* d) {
    if (d->motion >= d->end) {
        d->ok = 0;
        return 0;
    }
    u8 m = *d->motion++;
    return (s32(m >> 4) - 8) * s32(d->width) + (s32(m & 15) - 8);
}

// Copies a w x h region from the previous picture displaced by `offset`,
// adding `delta` to each pixel (pairs as one 32-bit sum, so a carry out of
// the first pixel reaches the second). Stops at a read outside the picture.
static void Copy(Delta* d, s32 pos, u32 w, u32 h, s32 offset, u16 delta) {
    const s64 limit = s64(d->width) * d->height;
    const u32 delta2 = delta * 0x10001u;
    for (u32 row = 0; row < h; row++) {
        s32 at = pos + s32(row * d->width);
        if (w == 1) {
            s64 src = s64(at) + offset;
            if (src < 0 || src >= limit) {
                d->ok = 0;
                return;
            }
            d->dst[at] = u16(d->prev[src] + delta);
            continue;
        }
        for (u32 x = 0; x < w; x += 2) {
            s64 src = s64(at) + offset + x;
            if (src < 0 || src + 1 >= limit) {
                d->ok = 0;
                return;
            }
            u32 pair = (u32(d->prev[src + 1]) << 16 | d->prev[src]) + delta2;
            d->dst[at + x] = u16(pair);
            d->dst[at + x + 1] = u16(pair >> 16);
        }
    }
}

static void Fill(Delta* d, s32 pos, u32 w, u32 h, u16 c) {
    for (u32 row = 0; row < h; row++)
        for (u32 x = 0; x < w; x++) d->dst[pos + s32(row * d->width + x)] = c;
}

// A 2-pixel region: its own code table, never split.
static void Pair(Delta* d, s32 pos, u32 w, u32 h) {
    u32 b0 = Bit(d), b1 = Bit(d);
    if (!d->ok) return;
    if (!b0) {
        s32 offset = b1 ? Motion(d) : 0;
        if (d->ok) Copy(d, pos, w, h, offset, 0);
        return;
    }
    if (!b1) {  // 1 0: displaced plus colour delta
        s32 offset = Motion(d);
        u16 c = Color(d);
        if (d->ok) Copy(d, pos, w, h, offset, c);
        return;
    }
    u32 raw = Bit(d);
    u16 c0 = Color(d);
    u16 c1 = raw ? Color(d) : c0;
    if (!d->ok) return;
    s32 second = w == 2 ? pos + 1 : pos + s32(d->width);
    d->dst[pos] = c0;
    d->dst[second] = c1;
}

static void Block(Delta* d, s32 pos, u32 w, u32 h) {
    while (d->ok) {
        if (w * h == 2) {
            Pair(d, pos, w, h);
            return;
        }
        u32 b0 = Bit(d), b1 = Bit(d);
        if (!d->ok) return;
        if (!b0) {
            s32 offset = b1 ? Motion(d) : 0;
            if (d->ok) Copy(d, pos, w, h, offset, 0);
            return;
        }
        if (!b1) {  // 1 0: split, the first half nested, the second in this loop
            bool vertical = w == 1 ? true : h == 1 ? false : !Bit(d);
            if (!d->ok) return;
            if (vertical) {
                h /= 2;
                Block(d, pos, w, h);
                pos += s32(h * d->width);
            } else {
                w /= 2;
                Block(d, pos, w, h);
                pos += s32(w);
            }
            continue;
        }
        if (!Bit(d)) {  // 1 1 0: displaced plus colour delta
            s32 offset = Motion(d);
            u16 c = Color(d);
            if (d->ok) Copy(d, pos, w, h, offset, c);
        } else {  // 1 1 1: fill
            u16 c = Color(d);
            if (d->ok) Fill(d, pos, w, h, c);
        }
        return;
    }
}

int PortMovieDecodeDelta(const u16* prev, u16* out, u32 w, u32 h, const u8* in, u32 size) {
    if (!w || !h || w % 8 || h % 8 || size < 4) return 0;
    u32 nb = Read16(in), nc = Read16(in + 2);
    if (nb % 4 || nc % 2 || 4 + nb + nc > size) return 0;
    Delta d = {};
    d.prev = prev;
    d.dst = out;
    d.bits = in + 4;
    d.bitsEnd = d.colors = in + 4 + nb;
    d.colorsEnd = d.motion = in + 4 + nb + nc;
    d.end = in + size;
    d.width = w;
    d.height = h;
    d.ok = 1;
    for (u32 y = 0; y < h && d.ok; y += 8)
        for (u32 x = 0; x < w && d.ok; x += 8) Block(&d, s32(y * w + x), 8, 8);
    return int(d.ok);
}

// ---- Deblocking ----

void PortMoviePostProcess(u16* pic, u32 w, u32 h) {
    if (w > 8) {
        for (u32 y = 0; y < h; y++) {
            u16* row = pic + y * w;
            for (u32 x = 8; x < w; x += 8)
                row[x] = u16((row[x] & PIX_LOW) | (((row[x - 1] & PIX_MASK) + (row[x] & PIX_MASK)) >> 1));
        }
    }
    if (h >= 9) {
        for (u32 y = 8; y < h; y += 8) {
            u16* row = pic + y * w;
            const u16* above = row - w;
            for (u32 x = 0; x + 1 < w; x += 2) {
                u32 p = Load32(row + x), q = Load32(above + x);
                Store32(row + x, (p & PAIR_LOW) | (((q & PAIR_MASK) + (p & PAIR_MASK)) >> 1));
            }
        }
    }
}

// ---- Player slots ----

static void KeyFrame(u16* out, u32 w, u32 h, const u8* in) {
    MoviePlayer* m = gMoviePlayer;
    if (!PortMovieDecodeKey(out, w, h, in, MovieFrameSize(m, m->frameIndex)))
        PortFatal("Invalid movie key frame %u", unsigned(m->frameIndex));
}

static void DeltaFrame(const u16* prev, u16* out, const u8* in) {
    MoviePlayer* m = gMoviePlayer;
    if (!PortMovieDecodeDelta(prev, out, m->width, m->height, in, MovieFrameSize(m, m->frameIndex)))
        PortFatal("Invalid movie delta frame %u", unsigned(m->frameIndex));
}

static void PostProcess(u16* picture, u32 w, u32 h) { PortMoviePostProcess(picture, w, h); }

void PortMovieSetupVideo(MoviePlayer* m) {
    m->decodeKeyFrame = KeyFrame;
    m->postProcessFrame = PostProcess;
    m->decodeDeltaFrame = DeltaFrame;
}
