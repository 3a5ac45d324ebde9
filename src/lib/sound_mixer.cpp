// The software mixer: envelopes, volume ramps and resampling of the sample
// channels into the 32-bit stereo mix buffer at four times the engine rate.
#include <immintrin.h>

#include <cstring>

#include "lib/m4a_internal.h"
#include "lib/sound_mix.h"
#include "port/config.h"

#define REVERB_SLOTS 8

static s32 sHistR[REVERB_SLOTS][PORT_MIX_MAX_SAMPLES];
static s32 sHistL[REVERB_SLOTS][PORT_MIX_MAX_SAMPLES];
static s32 sLastVolR[MAX_DIRECTSOUND_CHANNELS];
static s32 sLastVolL[MAX_DIRECTSOUND_CHANNELS];

void SoundMixReset() {
    memset(sHistR, 0, sizeof sHistR);
    memset(sHistL, 0, sizeof sHistL);
    memset(sLastVolR, 0, sizeof sLastVolR);
    memset(sLastVolL, 0, sizeof sLastVolL);
}

// Starts a channel's sample; false when the sample cannot be played.
static bool StartSample(SoundChannel* chan) {
    const WaveData* wav = chan->wav;
    u32 base = GbaAddr(WaveSamples(wav));
    u32 size = wav->size;
    if (size == 0) {
        M4aLogBadData(M4A_BAD_EMPTY_SAMPLE, "sample without data", GbaAddr(wav));
        return false;
    }
    if (!IsRomAddress(base, size)) {
        M4aLogBadData(M4A_BAD_EMPTY_SAMPLE, "sample runs past the cartridge", GbaAddr(wav));
        return false;
    }
    chan->currentPointer = WaveSamples(wav);
    chan->count = size;
    chan->fw = 0;
    return true;
}

// The frame's envelope of a sample channel; false when the channel went off.
static bool Envelope(SoundChannel* chan, int index) {
    u32 e = chan->envelopeVolume;
    u8 status = chan->statusFlags;
    if (status & SOUND_CHANNEL_SF_START) {
        if ((status & SOUND_CHANNEL_SF_STOP) || !StartSample(chan)) return false;
        sLastVolR[index] = 0;
        sLastVolL[index] = 0;
        status = SOUND_CHANNEL_SF_ENV_ATTACK;
        if (chan->wav->status >= 0x4000) status |= SOUND_CHANNEL_SF_LOOP;
        e = chan->attack;
        if (e >= 255) {
            e = 255;
            status = u8((status & ~SOUND_CHANNEL_SF_ENV) | SOUND_CHANNEL_SF_ENV_DECAY);
        }
    } else if (status & SOUND_CHANNEL_SF_IEC) {
        if (chan->pseudoEchoLength-- <= 1) return false;
    } else {
        bool echo = false;
        if (status & SOUND_CHANNEL_SF_STOP) {
            e = (e * chan->release) >> 8;
            echo = e <= chan->pseudoEchoVolume;
        } else {
            switch (status & SOUND_CHANNEL_SF_ENV) {
                case SOUND_CHANNEL_SF_ENV_ATTACK:
                    e += chan->attack;
                    if (e >= 255) {
                        e = 255;
                        status = u8((status & ~SOUND_CHANNEL_SF_ENV) | SOUND_CHANNEL_SF_ENV_DECAY);
                    }
                    break;
                case SOUND_CHANNEL_SF_ENV_DECAY:
                    e = (e * chan->decay) >> 8;
                    if (e <= chan->sustain) {
                        if (chan->sustain == 0) {
                            echo = true;
                        } else {
                            e = chan->sustain;
                            status = u8((status & ~SOUND_CHANNEL_SF_ENV) | SOUND_CHANNEL_SF_ENV_SUSTAIN);
                        }
                    }
                    break;
                default: break;
            }
        }
        if (echo) {
            if (chan->pseudoEchoVolume == 0) return false;
            e = chan->pseudoEchoVolume;
            status |= SOUND_CHANNEL_SF_IEC;
        }
    }
    chan->statusFlags = status;
    chan->envelopeVolume = u8(e);
    return true;
}

// A channel's volumes this frame: ramps from the last frame's to this one's.
static SoundMixVoice MakeVoice(s32 fromR, s32 toR, s32 fromL, s32 toL, int count) {
    SoundMixVoice v = {};
    v.accR = s64(fromR) * 65536;
    v.stepR = count > 0 ? (s64(toR - fromR) * 65536) / count : 0;
    v.accL = s64(fromL) * 65536;
    v.stepL = count > 0 ? (s64(toL - fromL) * 65536) / count : 0;
    return v;
}

#define MIX_BLOCK 64
// The block loops, also built for AVX2 and picked at load time by the CPU.
#define MIX_HOT __attribute__((target_clones("avx2", "default")))
#define MIX_INLINE inline __attribute__((always_inline))

// The vector helpers below are always inlined: no vector crosses a call.
#pragma GCC diagnostic ignored "-Wpsabi"
typedef float V8f __attribute__((vector_size(32)));
typedef s32 V8i __attribute__((vector_size(32)));

static MIX_INLINE V8i LoadV8i(const s32* p) {
    V8i v;
    memcpy(&v, p, sizeof v);
    return v;
}

// Byte b of each word, sign-extended.
static MIX_INLINE V8i ByteOf(V8i w, int b) { return (w << (24 - 8 * b)) >> 24; }

// Catmull-Rom values of a block: s = trunc(256 (p1 + t/2 (a + t (b + t c)))),
// t = fw / 2^23, with p0..p3 the bytes of each word (p0 lowest). The lanes
// and the tail do the same operations in the same order, so every lane gives
// the scalar result.
MIX_HOT static void CubicBlock(const s32* words, const s32* fw, s32* out, int n) {
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        V8i w = LoadV8i(words + k);
        V8f p0 = __builtin_convertvector(ByteOf(w, 0), V8f);
        V8f p1 = __builtin_convertvector(ByteOf(w, 1), V8f);
        V8f p2 = __builtin_convertvector(ByteOf(w, 2), V8f);
        V8f p3 = __builtin_convertvector(ByteOf(w, 3), V8f);
        V8f t = __builtin_convertvector(LoadV8i(fw + k), V8f) * (1.0f / 8388608.0f);
        V8f a = p2 - p0;
        V8f b = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3;
        V8f c = 3.0f * (p1 - p2) + p3 - p0;
        V8i v = __builtin_convertvector(256.0f * (p1 + (t * 0.5f) * (a + t * (b + t * c))), V8i);
        memcpy(out + k, &v, sizeof v);
    }
    for (; k < n; k++) {
        s32 w = words[k];
        float p0 = float(s8(w)), p1 = float(s8(w >> 8)), p2 = float(s8(w >> 16)), p3 = float(s8(w >> 24));
        float t = float(fw[k]) * (1.0f / 8388608.0f);
        float a = p2 - p0;
        float b = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3;
        float c = 3.0f * (p1 - p2) + p3 - p0;
        out[k] = s32(256.0f * (p1 + (t * 0.5f) * (a + t * (b + t * c))));
    }
}

// Linear values of a block: p1 256 + ((p2 - p1) fw) >> 15, p1 and p2 the low
// two bytes of each word. |p2 - p1| < 2^8 and fw < 2^23: the product fits.
MIX_HOT static void LinearBlock(const s32* words, const s32* fw, s32* out, int n) {
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        V8i w = LoadV8i(words + k);
        V8i p1 = ByteOf(w, 0), p2 = ByteOf(w, 1);
        V8i v = p1 * 256 + (((p2 - p1) * LoadV8i(fw + k)) >> 15);
        memcpy(out + k, &v, sizeof v);
    }
    for (; k < n; k++) {
        s32 p1 = s8(words[k]), p2 = s8(words[k] >> 8);
        out[k] = p1 * 256 + (((p2 - p1) * fw[k]) >> 15);
    }
}

// out += (s v) >> 16 in 32-bit lanes: with v = 256 vh + vl,
// floor((256 s vh + s vl) / 2^16) = (s vh + ((s vl) >> 8)) >> 8. Exact for
// 0 <= v < 2^17 and |s| < 2^17, where nothing overflows.
static MIX_INLINE V8i Scaled(V8i s, V8i v) { return (s * (v >> 8) + ((s * (v & 255)) >> 8)) >> 8; }
static MIX_INLINE s32 Scaled(s32 s, s32 v) { return (s * (v >> 8) + ((s * (v & 255)) >> 8)) >> 8; }

// Steady volumes (every frame after a note's first, when its envelope holds).
MIX_HOT static void AddSteady(const s32* sv, s32 vr, s32 vl, s32* r, s32* l, int n) {
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        V8i s = LoadV8i(sv + k);
        V8i outR = LoadV8i(r + k) + Scaled(s, V8i{} + vr);
        V8i outL = LoadV8i(l + k) + Scaled(s, V8i{} + vl);
        memcpy(r + k, &outR, sizeof outR);
        memcpy(l + k, &outL, sizeof outL);
    }
    for (; k < n; k++) {
        r[k] += Scaled(sv[k], vr);
        l[k] += Scaled(sv[k], vl);
    }
}

// Ramped volumes, one per sample.
MIX_HOT static void AddRamped(const s32* sv, const s32* volR, const s32* volL, s32* r, s32* l, int n) {
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        V8i s = LoadV8i(sv + k);
        V8i outR = LoadV8i(r + k) + Scaled(s, LoadV8i(volR + k));
        V8i outL = LoadV8i(l + k) + Scaled(s, LoadV8i(volL + k));
        memcpy(r + k, &outR, sizeof outR);
        memcpy(l + k, &outL, sizeof outL);
    }
    for (; k < n; k++) {
        r[k] += Scaled(sv[k], volR[k]);
        l[k] += Scaled(sv[k], volL[k]);
    }
}

// The words and fractions of a cubic block clear of the sample's ends: the
// plain loop, and with AVX2 four positions to a vector, each word gathered
// from its sample (the version is picked at load time by the CPU).
static MIX_INLINE void GatherWordsFrom(int k, const s8* from, u64 fw, u64 step, s32* words, s32* qt, int m) {
    for (; k < m; k++) {
        u64 at = fw + u64(k) * step;
        u32 w;
        memcpy(&w, from + (at >> 23), 4);
        words[k] = s32(w);
        qt[k] = s32(at & 0x7FFFFF);
    }
}

__attribute__((target("default"))) static void GatherWords(const s8* from, u32, u64 fw, u64 step, s32* words, s32* qt,
                                                           int m) {
    GatherWordsFrom(0, from, fw, step, words, qt, m);
}

__attribute__((target("avx2"))) static void GatherWords(const s8* from, u32 avail, u64 fw, u64 step, s32* words,
                                                        s32* qt, int m) {
    __m256i pos = _mm256_add_epi64(_mm256_set1_epi64x(s64(fw)),
                                   _mm256_set_epi64x(s64(3 * step), s64(2 * step), s64(step), 0));
    const __m256i inc = _mm256_set1_epi64x(s64(4 * step));
    const __m256i lowHalves = _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6);
    const __m128i frac = _mm_set1_epi32(0x7FFFFF);
    int k = 0;
    // At most four samples per position: four positions' words lie within 16
    // bytes of the first one's sample, picked out of one load by a shuffle.
    // Each load stays inside the `avail` bytes from `from`.
    if (step <= 0x2000000 && ((fw + u64(m) * step) >> 23) + 16 <= avail) {
        const __m128i spread = _mm_set1_epi32(0x01010101);
        const __m128i bytes = _mm_set1_epi32(0x03020100);
        for (; k + 4 <= m; k += 4) {
            __m128i index = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(_mm256_srli_epi64(pos, 23), lowHalves));
            __m128i low = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(pos, lowHalves));
            __m128i window = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + u32(_mm_cvtsi128_si32(index))));
            __m128i rel = _mm_sub_epi32(index, _mm_shuffle_epi32(index, 0));
            __m128i w = _mm_shuffle_epi8(window, _mm_add_epi32(_mm_mullo_epi32(rel, spread), bytes));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(words + k), w);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(qt + k), _mm_and_si128(low, frac));
            pos = _mm256_add_epi64(pos, inc);
        }
    }
    for (; k + 4 <= m; k += 4) {
        __m128i w = _mm256_i64gather_epi32(reinterpret_cast<const int*>(from), _mm256_srli_epi64(pos, 23), 1);
        __m128i low = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(pos, lowHalves));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(words + k), w);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(qt + k), _mm_and_si128(low, frac));
        pos = _mm256_add_epi64(pos, inc);
    }
    GatherWordsFrom(k, from, fw, step, words, qt, m);
}

static MIX_INLINE s32 Clamp16(s32 v) { return v < -32768 ? -32768 : v > 32767 ? 32767 : v; }

MIX_HOT void SoundMixClamp16(const s32* in, s32* out, int n) {
    int k = 0;
    for (; k + 8 <= n; k += 8) {
        V8i v = LoadV8i(in + k);
        v = v < -32768 ? V8i{} - 32768 : v;
        v = v > 32767 ? V8i{} + 32767 : v;
        memcpy(out + k, &v, sizeof v);
    }
    for (; k < n; k++) out[k] = Clamp16(in[k]);
}

// Values and volumes below this take the 32-bit volume loops.
#define MIX_VOL_LIMIT (1 << 17)

static MIX_INLINE s32 Pack(s32 p0, s32 p1, s32 p2, s32 p3) {
    return s32(u32(p0 & 255) | u32(p1 & 255) << 8 | u32(p2 & 255) << 16 | u32(p3 & 255) << 24);
}

// The resampling loop, a block at a time: positions and source samples
// first, then the interpolated values, then the volumes. A block that stays
// clear of the sample's ends takes its positions straight from the first
// (fw + k step) and reads each sample's neighbours as one word; the others
// step sample by sample. Everything it updates stays local until the end.
template <bool kCubic>
static bool Resample(SoundMixVoice& p, int count, u64 step, s32* right, s32* left) {
    const s8* start = p.start;
    const s8* loop = p.loop;
    const u32 loopLen = p.loopLen;
    const s8* cur = p.cur;
    u32 rem = p.rem;
    u64 fw = p.fw;
    s64 accR = p.accR, accL = p.accL;
    const s64 stepR = p.stepR, stepL = p.stepL;
    bool alive = true;
    s32 words[MIX_BLOCK], qt[MIX_BLOCK], sv[MIX_BLOCK], volR[MIX_BLOCK], volL[MIX_BLOCK];
    for (int base = 0; base < count && alive; base += MIX_BLOCK) {
        int m = count - base < MIX_BLOCK ? count - base : MIX_BLOCK;
        int produced = m;
        const bool bounded = fw < 0x800000;
        const u64 last = fw + u64(m) * step;
        if (bounded && (last >> 23) + 2 < rem && (!kCubic || cur != start)) {
            // Cubic reads cur[i - 1 .. i + 2], linear cur[i .. i + 1].
            const s8* from = kCubic ? cur - 1 : cur;
            if (kCubic) {
                GatherWords(from, rem + 1, fw, step, words, qt, m);
            } else {
                for (int k = 0; k < m; k++) {
                    u64 pos = fw + u64(k) * step;
                    u16 w;
                    memcpy(&w, from + (pos >> 23), 2);
                    words[k] = w;
                    qt[k] = s32(pos & 0x7FFFFF);
                }
            }
            cur += last >> 23;
            rem -= u32(last >> 23);
            fw = last & 0x7FFFFF;
            if (kCubic)
                CubicBlock(words, qt, sv, m);
            else
                LinearBlock(words, qt, sv, m);
        } else {
            for (int k = 0; k < m; k++) {
                s32 p1 = *cur;
                s32 p2 = rem > 1 ? cur[1] : loopLen ? loop[0] : p1;
                if (kCubic) {
                    s32 p0 = cur == start ? p1 : cur[-1];
                    s32 p3 = rem >= 3 ? cur[2] : loopLen ? loop[(2 - rem) % loopLen] : p2;
                    words[k] = Pack(p0, p1, p2, p3);
                    qt[k] = s32(fw);
                } else {
                    sv[k] = p1 * 256 + s32((s64(p2 - p1) * s64(fw)) >> 15);
                }
                fw += step;
                u64 advance = fw >> 23;
                fw &= 0x7FFFFF;
                if (advance < rem) {
                    cur += advance;
                    rem -= u32(advance);
                } else if (loopLen == 0) {
                    alive = false;
                    produced = k + 1;
                    break;
                } else {
                    // Wrap the overshoot into the loop, as often as it needs.
                    u64 over = advance - rem;
                    rem = loopLen - u32(over % loopLen);
                    cur = start + p.size - rem;
                }
            }
            if (kCubic) CubicBlock(words, qt, sv, produced);
        }
        s32* r = right + base;
        s32* l = left + base;
        // Each volume is s32(acc >> 16) as the ramp steps; in bounds, the
        // 32-bit loops give the same sums as the 64-bit products.
        const s64 endR = accR + stepR * (produced - 1), endL = accL + stepL * (produced - 1);
        const bool small = bounded && accR >= 0 && accL >= 0 && endR >= 0 && endL >= 0 &&
                           (accR >> 16) < MIX_VOL_LIMIT && (accL >> 16) < MIX_VOL_LIMIT &&
                           (endR >> 16) < MIX_VOL_LIMIT && (endL >> 16) < MIX_VOL_LIMIT;
        if (small && stepR == 0 && stepL == 0) {
            AddSteady(sv, s32(accR >> 16), s32(accL >> 16), r, l, produced);
        } else if (small) {
            for (int k = 0; k < produced; k++) {
                volR[k] = s32(accR >> 16);
                volL[k] = s32(accL >> 16);
                accR += stepR;
                accL += stepL;
            }
            AddRamped(sv, volR, volL, r, l, produced);
        } else {
            for (int k = 0; k < produced; k++) {
                r[k] += s32((s64(sv[k]) * s32(accR >> 16)) >> 16);
                l[k] += s32((s64(sv[k]) * s32(accL >> 16)) >> 16);
                accR += stepR;
                accL += stepL;
            }
        }
    }
    p.cur = cur;
    p.rem = rem;
    p.fw = fw;
    p.accR = accR;
    p.accL = accL;
    return alive;
}

bool SoundMixResample(SoundMixVoice* voice, int count, u64 step, bool cubic, s32* right, s32* left) {
    return cubic ? Resample<true>(*voice, count, step, right, left) : Resample<false>(*voice, count, step, right, left);
}

// Resamples one channel into the buffer; false when its sample ended.
static bool MixChannel(SoundChannel* chan, SoundMixVoice& p, int count, int oversample, u32 divFreq, bool cubic) {
    const WaveData* wav = chan->wav;
    p.start = WaveSamples(wav);
    p.size = wav->size;
    p.loopLen = 0;
    p.loop = p.start;
    if (chan->statusFlags & SOUND_CHANNEL_SF_LOOP) {
        if (wav->loopStart < p.size) {
            p.loopLen = p.size - wav->loopStart;
            p.loop = p.start + wav->loopStart;
        } else {
            M4aLogBadData(M4A_BAD_LOOP, "sample loop starts at or past its end", GbaAddr(wav));
        }
    }
    u64 step = (chan->type & TONEDATA_TYPE_FIX) ? (u64(1) << 23) / u32(oversample)
                                                : (u64(chan->frequency) * divFreq) / u32(oversample);
    p.cur = chan->currentPointer;
    p.rem = chan->count;
    p.fw = chan->fw;
    bool alive = SoundMixResample(&p, count, step, cubic, gPortMix.right, gPortMix.left);
    chan->fw = u32(p.fw);
    chan->count = p.rem;
    chan->currentPointer = p.cur;
    return alive;
}

void SoundMixChannels(SoundInfo* si) {
    int oversample = gPortMix.oversample;
    int n = oversample * si->pcmSamplesPerVBlank;
    int count = n < 0 ? 0 : n > PORT_MIX_MAX_SAMPLES ? PORT_MIX_MAX_SAMPLES : n;
    gPortMix.count = count;
    gPortMix.rate = oversample * si->pcmFreq;

    int period = si->pcmDmaPeriod;
    if (period < 1) period = 1;
    if (period > REVERB_SLOTS) period = REVERB_SLOTS;
    int d = si->pcmDmaCounter;
    int slot = d < 2 ? 0 : period - d + 1;
    if (slot < 0 || slot >= period) slot = 0;
    int next = d == 2 ? 0 : (slot + 1) % period;

    if (n > 0) {
        u32 r = si->reverb;
        if (r == 0) {
            memset(gPortMix.right, 0, sizeof(s32) * count);
            memset(gPortMix.left, 0, sizeof(s32) * count);
        } else {
            for (int i = 0; i < count; i++) {
                s32 sum = sHistR[slot][i] + sHistL[slot][i] + sHistR[next][i] + sHistL[next][i];
                s32 v = s32((s64(r) * sum) >> 9);
                gPortMix.right[i] = v;
                gPortMix.left[i] = v;
            }
        }
    }

    bool cubic = gPortConfig.smoothAudio != 0;
    int maxChans = si->maxChans > MAX_DIRECTSOUND_CHANNELS ? MAX_DIRECTSOUND_CHANNELS : si->maxChans;
    for (int i = 0; i < maxChans; i++) {
        SoundChannel* chan = &si->chans[i];
        if (!(chan->statusFlags & SOUND_CHANNEL_SF_ON)) continue;
        float gain = m4aTrackIsBgm(chan->track) ? gPortMix.musicGain : gPortMix.sfxGain;
        if (!Envelope(chan, i)) {
            chan->statusFlags = 0;
            continue;
        }
        u32 v = u32(chan->envelopeVolume) * (si->masterVolume + 1) >> 4;
        chan->envelopeVolumeRight = u8((v * chan->rightVolume) >> 8);
        chan->envelopeVolumeLeft = u8((v * chan->leftVolume) >> 8);
        s32 targetR = s32(float(chan->envelopeVolumeRight) * gain * 256.0f);
        s32 targetL = s32(float(chan->envelopeVolumeLeft) * gain * 256.0f);
        SoundMixVoice voice = MakeVoice(sLastVolR[i], targetR, sLastVolL[i], targetL, count);
        sLastVolR[i] = targetR;
        sLastVolL[i] = targetL;
        if (count > 0 && !MixChannel(chan, voice, count, oversample, u32(si->divFreq), cubic)) chan->statusFlags = 0;
    }

    if (n > 0) {
        SoundMixClamp16(gPortMix.right, sHistR[slot], count);
        SoundMixClamp16(gPortMix.left, sHistL[slot], count);
    }
}

void SoundMain() {
    SoundInfo* si = SoundInfoPtr();
    if (!si || si->ident != ID_NUMBER) return;
    si->ident++;
    if (si->MPlayMainHead) si->MPlayMainHead(si->musicPlayerHead);
    if (si->CgbSound) si->CgbSound();
    SoundMixChannels(si);
    gPortMix.ready = 1;
    si->ident = ID_NUMBER;
}
