// Movie audio decoders (raw, silence, 2-bit ADPCM) to signed 8-bit samples,
// and the player slot that wraps them.
#include <cstring>

#include "movie.h"
#include "movie_codec.h"
#include "port/port.h"

// The IMA ADPCM steps as the movies were encoded: entries 84 and 85 differ
// from the usual table.
const u16 sSteps[MOVIE_ADPCM_STEPS] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22358, 24633, 27086, 29794, 32767,
};

// Keeps the high byte of each little-endian 16-bit sample, so the bytes 34 12 (hex) come out as
// 0x12.
static void DecodeRaw(const u8* in, s8* out, u32 samples) {
    for (u32 i = 0; i < samples; i++) out[i] = s8(in[2 * i + 1]);
}

// Expands 2-bit codes, four to a byte from the lowest bits up, after a 4-byte header with the
// starting predictor and step index. The index is not checked here; the caller must have it within
// 0 to 88.
static void DecodeAdpcm2(const u8* in, s8* out, u32 samples) {
    u16 predictor = u16(in[0] | in[1] << 8);
    s32 index = in[2] | in[3] << 8;
    const u8* codes = in + 4;
    for (u32 i = 0; i < samples; i++) {
        u32 code = codes[i / 4] >> (2 * (i % 4)) & 3;
        u32 step = sSteps[index];
        // Bit 0 picks the size and bit 1 the sign: with a step of 16, codes 0 to 3 move the
        // predictor by +8, +24, -8 and -24.
        u32 d = (code & 1) * step + step / 2;
        predictor = u16(code & 2 ? predictor - d : predictor + d);
        out[i] = s8(predictor >> 8);
        index += code & 1 ? 1 : -1;
        index = index < 0 ? 0 : index > MOVIE_ADPCM_STEPS - 1 ? MOVIE_ADPCM_STEPS - 1 : index;
    }
}

int PortMovieDecodeAudio(const u8* in, u32 size, s8* out, u32 bytes, u32 codec) {
    if (bytes % 2) return 0;
    // `bytes` is the length as 16-bit samples; the 8-bit output takes half of it.
    u32 samples = bytes / 2;
    switch (codec) {
        case MOVIE_AUDIO_RAW:
            if (size < bytes) return 0;
            DecodeRaw(in, out, samples);
            return 1;
        case MOVIE_AUDIO_SILENCE: memset(out, 0, samples); return 1;
        case MOVIE_AUDIO_ADPCM2:
            // Testing for 4 bytes first keeps `size - 4` from wrapping and the header reads in
            // bounds. Ten samples need 3 code bytes, so 7 in all.
            if (size < 4 || size - 4 < (samples + 3) / 4 || (in[2] | in[3] << 8) > MOVIE_ADPCM_STEPS - 1) return 0;
            DecodeAdpcm2(in, out, samples);
            return 1;
        default: return 0;
    }
}

// ---- Player slot ----

static void Audio(const u8* in, s8* out, u32 bytes) {
    MoviePlayer* m = gMoviePlayer;
    // The block's size includes its own size word, which is not sample data.
    u32 size = MovieAudioBlockSize(m, m->audioBlockIndex) - 4;
    // In stereo one call may use only half of the data.
    if (m->channels == 2) size /= 2;
    if (bytes > MOVIE_AUDIO_MAX_BYTES || !PortMovieDecodeAudio(in, size, out, bytes, m->audioCodecId))
        PortFatal("Invalid movie audio block %u", unsigned(m->audioBlockIndex));
}

void PortMovieSetupAudio(MoviePlayer* m) { m->decodeAudio = Audio; }
