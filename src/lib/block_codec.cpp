// The block decoder and its 8-point transform kernels.
#include "block_codec.h"

#include <cmath>

// Decodes a block as 32 subblocks of 16 samples, each either one long unit or two units of 8. A
// unit predicts its samples from earlier ones in the ring and corrects them with a few
// coefficients from the bit stream. DecodeAudioBlock sets the reader state and the ring pointer
// that the unit decoders share, so it must run before them. The residual and transform buffers are
// scratch space that the next unit overwrites.
GbaPtr<const u8> gAudioCodecSrc;
GbaPtr<const u8> gAudioCodecSrcEnd;
u32 gAudioCodecBitBuffer;
s32 gAudioCodecBitCount;
u8 gAudioCodecOverrun;
GbaPtr<s32> gAudioCodecSamples;
s32 gAudioCodecResiduals[8];
s32 gAudioCodecTransformBuf[16];

static constexpr std::array<u8, 4096> MakeSqrtTable() {
    std::array<u8, 4096> t{};
    int r = 0;
    for (int k = 0; k < 4096; k++) {
        while ((r + 1) * (r + 1) <= k) r++;
        t[k] = u8(r);
    }
    return t;
}
constinit const std::array<u8, 4096> gAudioCodecSqrtTable = MakeSqrtTable();

static const s32 sAudioCodecShiftsA[8] = {13, 13, 13, 13, 13, 13, 13, 13};
static const s32 sAudioCodecShiftsC[8] = {11, 11, 11, 11, 11, 12, 12, 12};
static const s32 sAudioCodecExpandShifts[8] = {8, 8, 9, 9, 10, 11, 12, 13};
static const s32 sAudioCodecForwardShifts[8] = {8, 8, 9, 9, 10, 11, 12, 13};

#define RING_MASK (AUDIO_RING_SAMPLES - 1)

// ---- Bit reader ----

static void FetchAudioBits(int n) {
    // New bytes enter at the low end. Reads are at most 10 bits wide, so no more than 17 unread
    // bits are held and the 32-bit buffer suffices.
    while (gAudioCodecBitCount < n) {
        u32 byte = 0;
        if (gAudioCodecSrc.addr < gAudioCodecSrcEnd.addr) {
            byte = *gAudioCodecSrc;
            gAudioCodecSrc.addr++;
        } else {
            gAudioCodecOverrun = 1;
        }
        gAudioCodecBitBuffer = (gAudioCodecBitBuffer << 8) | byte;
        gAudioCodecBitCount += 8;
    }
}

static u32 ReadAudioBits(int n) {
    FetchAudioBits(n);
    gAudioCodecBitCount -= n;
    // The oldest unread bits come first: 0xA5 with 8 bits unread and n = 3 gives 5 and leaves 5
    // bits.
    return (gAudioCodecBitBuffer >> gAudioCodecBitCount) & ((1u << n) - 1);
}

static s32 ReadAudioSigned(int n) {
    u32 v = ReadAudioBits(n);
    return s32(v << (32 - n)) >> (32 - n);
}

u32 PeekAudioBits8() {
    FetchAudioBits(8);
    return (gAudioCodecBitBuffer >> (gAudioCodecBitCount - 8)) & 0xFF;
}

// ---- Transforms ----

// The butterfly shared by both inverse transforms; X holds the scaled inputs.
static void InverseButterfly(const s32* X, s32* out) {
    // A lone X[0] of 800 puts 400 into A and B and so 100 into all eight outputs.
    s32 P = X[3] + (X[5] >> 1);
    s32 B = (X[0] >> 1) - X[4];
    s32 Q = X[5] - ((7 * P) >> 3);
    s32 D = X[2] - ((3 * X[6]) >> 3);
    s32 N = X[6] + ((3 * D) >> 3);
    s32 R = X[7] + (X[1] >> 3);
    s32 V = Q - R;
    s32 W = Q + R;
    s32 U = X[1] - P;
    s32 E = V + ((5 * U) >> 3);
    s32 F = X[1] + P;
    s32 K = U - ((3 * E) >> 3);
    s32 A = X[0] - B;
    s32 G = N + B;
    s32 H = B - N;
    s32 I = A + D;
    s32 J = A - D;
    const s32 y[8] = {I + F, K + G, H + E, W + J, J - W, H - E, G - K, I - F};
    for (int k = 0; k < 8; k++) out[k] = y[k] / 4;  // toward zero
}

void AudioInverseTransform(const s32* coefficients, s32* output, const s32* shifts) {
    s32 X[8];
    for (int k = 0; k < 8; k++) X[k] = coefficients[k] << shifts[k];
    InverseButterfly(X, output);
}

void AudioExpandTransform(const s32* coefficients, s32* output) {
    s32 X[8];
    for (int k = 0; k < 8; k++) {
        s32 x = coefficients[k];
        // The signed square undoes the root taken by AudioForwardTransform: -3 at shift 8 becomes
        // -2304.
        s32 v = (x * x) << sAudioCodecExpandShifts[k];
        X[k] = x < 0 ? -v : v;
    }
    InverseButterfly(X, output);
}

// floor(sqrt(m)); the table covers 0-4095, larger magnitudes are computed.
static s32 SqrtMagnitude(u32 m) {
    if (m < 4096) return gAudioCodecSqrtTable[m];
    // The floating-point root is only a first guess; the loops settle it to the exact floor, so
    // decoding does not depend on rounding.
    u32 r = u32(std::sqrt(double(m)));
    while (u64(r) * r > m) r--;
    while (u64(r + 1) * (r + 1) <= m) r++;
    return s32(r);
}

static s32 CompandRoot(s32 x, int shift) {
    if (x > 0) return SqrtMagnitude(u32(x) >> shift);
    return -SqrtMagnitude((0u - u32(x)) >> shift);
}

void AudioForwardTransform(const s32* s, s32* output) {
    s32 M1 = (s[0] + s[7]) - (s[3] + s[4]);
    s32 sum = s[0] + s[1] + s[2] + s[3] + s[4] + s[5] + s[6] + s[7];
    s32 sum2 = s[1] + s[2] + s[5] + s[6];
    s32 t = (s[1] + s[6]) - (s[2] + s[5]) - ((3 * M1) >> 3);
    s32 m = (s[1] - s[6]) + ((3 * (s[2] - s[5])) >> 3);
    s32 o = (s[0] - s[7]) - m;
    s32 r = (s[3] - s[4]) + (s[2] - s[5]) + ((7 * o) >> 3) - ((5 * m) >> 3);
    s32 v = (s[0] - s[7]) + m;
    s32 u = ((3 * t) >> 3) + M1;
    s32 F = (sum >> 1) - sum2;
    s32 o2 = o - (r >> 1);
    s32 O = ((5 * m) >> 3) + (s[3] - s[4]) - (s[2] - s[5]) - (v >> 3);
    const s32 raw[8] = {sum, v, u, o2, F, r, t, O};
    for (int k = 0; k < 8; k++) {
        int shift = sAudioCodecForwardShifts[k];
        s32 q = CompandRoot(raw[k], shift);
        // One root alone rounds down, so its error is added once more. For raw 2000 at shift 8, q
        // is 2 and z is 1024; 2 * 2000 - 1024 = 2976 then gives 3, whose expanded square, 2304,
        // lies nearer to 2000.
        s32 z = s32(u32(q * q) << shift);
        if (q <= 0) z = -z;
        output[k] = CompandRoot(2 * raw[k] - z, shift);
    }
}

// ---- Units ----

// Reads L, f, c0 and the optional coefficients into gAudioCodecResiduals.
static u32 ReadUnitHeader(int lengthBits, int optionalBits) {
    u32 L = ReadAudioBits(lengthBits);
    int g = 0;
    // A set bit means c[0] alone; a clear one is followed by two bits for 1 to 4 further
    // coefficients.
    if (ReadAudioBits(1) == 0) g = int(ReadAudioBits(2)) + 1;
    s32* c = gAudioCodecResiduals;
    for (int i = 0; i < 8; i++) c[i] = 0;
    c[0] = ReadAudioSigned(4);
    for (int i = 1; i <= g; i++) {
        if (!ReadAudioBits(1)) continue;
        s32 v = ReadAudioSigned(i == 1 ? 4 : optionalBits);
        // A clear presence bit already codes zero, so values from 0 up move by one: 4 bits cover
        // -8 to -1 and 1 to 8.
        c[i] = v >= 0 ? v + 1 : v;
    }
    return L;
}

static inline s32& RingAt(int index) { return gAudioCodecSamples.get()[index & RING_MASK]; }

// Keeps samples 0-15 repeated after the end of the ring.
static void MirrorUnit(int p, int count) {
    s32* s = gAudioCodecSamples.get();
    for (int k = 0; k < count && p + k < AUDIO_RING_MIRROR; k++) s[AUDIO_RING_SAMPLES + p + k] = s[p + k];
}

void DecodeAudioUnitShort(int p) {
    // The lag lies between 9 and 72, so all eight samples copied from the past are already
    // decoded.
    int T = 72 - int(ReadUnitHeader(6, 3));
    s32* d = gAudioCodecTransformBuf;
    AudioInverseTransform(gAudioCodecResiduals, d, sAudioCodecShiftsA);
    // Shifts the copy so that it joins on to the last sample: 500 at p - 1 against 450 one lag
    // earlier adds 50 to each.
    s32 step = RingAt(p - 1) - RingAt(p - 1 - T);
    s32* s = gAudioCodecSamples.get();
    for (int k = 0; k < 8; k++) s[p + k] = RingAt(p + k - T) + d[k] + step;
    MirrorUnit(p, 8);
}

void DecodeAudioUnitTransform(int p) {
    int L = int(ReadUnitHeader(6, 3));
    s32* s = gAudioCodecSamples.get();
    s32* e = gAudioCodecTransformBuf;
    // Eight consecutive samples; the mirror covers a run across the wrap.
    AudioForwardTransform(&s[(p - 72 + L) & RING_MASK], e);
    // The corrections are added to the companded values, so a step weighs more on a large
    // coefficient. ReadUnitHeader fills c[4] at most, so stopping after c[5] loses nothing.
    for (int k = 0; k < 6; k++) e[k] += gAudioCodecResiduals[k];
    AudioExpandTransform(e, &s[p]);
    MirrorUnit(p, 8);
}

void DecodeAudioUnitLong(int p) {
    int T = 1040 - int(ReadUnitHeader(10, 4));
    s32* d = gAudioCodecTransformBuf;
    AudioInverseTransform(gAudioCodecResiduals, d, sAudioCodecShiftsC);
    s32 step = RingAt(p - 1) - RingAt(p - 1 - T);
    s32* s = gAudioCodecSamples.get();
    // Each correction value serves two samples, and the lag of 17 to 1040 keeps the copied samples
    // behind p.
    for (int k = 0; k < 16; k++) s[p + k] = RingAt(p + k - T) + d[k / 2] + step;
    MirrorUnit(p, 16);
}

void DecodeAudioSubblock(int p) {
    if (ReadAudioBits(1)) {
        DecodeAudioUnitLong(p);
        return;
    }
    for (int half = 0; half < 2; half++) {
        if (ReadAudioBits(1))
            DecodeAudioUnitTransform(p + 8 * half);
        else
            DecodeAudioUnitShort(p + 8 * half);
    }
}

int DecodeAudioBlock(const u8* data, const u8* end, s32* ring, int position) {
    // The units write s[p + k] without masking, so the whole block must fit before the end of the
    // ring.
    if (position < 0 || position % AUDIO_SUBBLOCK_SAMPLES || position > AUDIO_RING_SAMPLES - AUDIO_BLOCK_SAMPLES)
        return 0;
    gAudioCodecSamples = ring;
    gAudioCodecSrc = data;
    gAudioCodecSrcEnd = end;
    gAudioCodecOverrun = 0;
    gAudioCodecBitBuffer = 0;
    gAudioCodecBitCount = 0;
    FetchAudioBits(8);  // the first data byte
    for (int i = 0; i < AUDIO_BLOCK_SAMPLES / AUDIO_SUBBLOCK_SAMPLES; i++)
        DecodeAudioSubblock(position + AUDIO_SUBBLOCK_SAMPLES * i);
    // After an overrun all 512 samples have still been written; the caller has to discard them.
    return !gAudioCodecOverrun;
}
