// The software mixer: envelopes, volume ramps and resampling of the sample
// channels into the 32-bit stereo mix buffer at four times the engine rate.
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
            default:
                break;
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

// One linearly ramped volume: from the previous frame's value to this one's.
struct Ramp {
    s64 acc;
    s64 step;
};

static Ramp MakeRamp(s32 from, s32 to, int count) {
    Ramp r;
    r.acc = s64(from) * 65536;
    r.step = count > 0 ? (s64(to - from) * 65536) / count : 0;
    return r;
}

// Where a channel is in its sample.
struct SamplePos {
    const s8* start;
    const s8* loop;
    u32 size;
    u32 loopLen;
    const s8* cur;
    u32 rem;
    u64 fw;
};

#define MIX_BLOCK 64

// Catmull-Rom values of a block: s = trunc(256 (p1 + t/2 (a + t (b + t c)))),
// t = fw / 2^23. The neighbours and their sums are small integers, exact in
// single precision, so the four-wide path gives the same integers as the
// scalar one.
static void CubicBlock(const s32* q0, const s32* q1, const s32* q2, const s32* q3, const s32* fw, s32* out, int n) {
    int k = 0;
#if defined(__SSE2__)
    const __m128 two = _mm_set1_ps(2.0f), three = _mm_set1_ps(3.0f), four = _mm_set1_ps(4.0f);
    const __m128 five = _mm_set1_ps(5.0f), half = _mm_set1_ps(0.5f), scale = _mm_set1_ps(256.0f);
    const __m128 unit = _mm_set1_ps(1.0f / 8388608.0f);
    for (; k + 4 <= n; k += 4) {
        __m128 p0 = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q0 + k)));
        __m128 p1 = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q1 + k)));
        __m128 p2 = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q2 + k)));
        __m128 p3 = _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(q3 + k)));
        __m128 t = _mm_mul_ps(_mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(fw + k))), unit);
        __m128 a = _mm_sub_ps(p2, p0);
        __m128 b = _mm_sub_ps(_mm_add_ps(_mm_sub_ps(_mm_mul_ps(two, p0), _mm_mul_ps(five, p1)), _mm_mul_ps(four, p2)), p3);
        __m128 c = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(three, _mm_sub_ps(p1, p2)), p3), p0);
        __m128 poly = _mm_add_ps(a, _mm_mul_ps(t, _mm_add_ps(b, _mm_mul_ps(t, c))));
        __m128 v = _mm_mul_ps(scale, _mm_add_ps(p1, _mm_mul_ps(_mm_mul_ps(t, half), poly)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_cvttps_epi32(v));
    }
#endif
    for (; k < n; k++) {
        float p0 = float(q0[k]), p1 = float(q1[k]), p2 = float(q2[k]), p3 = float(q3[k]);
        float t = float(fw[k]) * (1.0f / 8388608.0f);
        float a = p2 - p0;
        float b = 2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3;
        float c = 3.0f * (p1 - p2) + p3 - p0;
        out[k] = s32(256.0f * (p1 + (t * 0.5f) * (a + t * (b + t * c))));
    }
}

// The resampling loop, a block at a time: positions and source samples
// first, then the interpolated values, then the volumes. Everything it
// updates stays local until the end.
template <bool kCubic>
static bool Resample(SamplePos& p, Ramp& rampR, Ramp& rampL, int count, u64 step) {
    s32* right = gPortMix.right;
    s32* left = gPortMix.left;
    const s8* start = p.start;
    const s8* loop = p.loop;
    const u32 loopLen = p.loopLen;
    const s8* cur = p.cur;
    u32 rem = p.rem;
    u64 fw = p.fw;
    s64 accR = rampR.acc, accL = rampL.acc;
    const s64 stepR = rampR.step, stepL = rampL.step;
    bool alive = true;
    s32 q0[MIX_BLOCK], q1[MIX_BLOCK], q2[MIX_BLOCK], q3[MIX_BLOCK], qt[MIX_BLOCK];
    s32 sv[MIX_BLOCK];
    for (int base = 0; base < count && alive; base += MIX_BLOCK) {
        int m = count - base < MIX_BLOCK ? count - base : MIX_BLOCK;
        int produced = m;
        for (int k = 0; k < m; k++) {
            s32 p1 = *cur;
            s32 p2 = rem > 1 ? cur[1] : loopLen ? loop[0] : p1;
            if (kCubic && rem >= 3 && cur != start) {
                q0[k] = cur[-1];
                q1[k] = p1;
                q2[k] = p2;
                q3[k] = cur[2];
                qt[k] = s32(fw);
            } else if (kCubic) {
                s32 p0 = cur == start ? p1 : cur[-1];
                s32 p3 = rem >= 3 ? cur[2] : loopLen ? loop[(2 - rem) % loopLen] : p2;
                q0[k] = p0;
                q1[k] = p1;
                q2[k] = p2;
                q3[k] = p3;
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
        if (kCubic) CubicBlock(q0, q1, q2, q3, qt, sv, produced);
        s32* r = right + base;
        s32* l = left + base;
        if (stepR == 0 && stepL == 0) {
            // Steady volumes (every frame after a note's first).
            const s64 vr = s32(accR >> 16), vl = s32(accL >> 16);
            for (int k = 0; k < produced; k++) {
                r[k] += s32((sv[k] * vr) >> 16);
                l[k] += s32((sv[k] * vl) >> 16);
            }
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
    return alive;
}

// Resamples one channel into the buffer; false when its sample ended.
static bool MixChannel(SoundChannel* chan, Ramp* rampR, Ramp* rampL, int count, int oversample, u32 divFreq,
                       bool cubic) {
    const WaveData* wav = chan->wav;
    SamplePos p;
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
    bool alive = cubic ? Resample<true>(p, *rampR, *rampL, count, step)
                       : Resample<false>(p, *rampR, *rampL, count, step);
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
        Ramp rampR = MakeRamp(sLastVolR[i], targetR, count);
        Ramp rampL = MakeRamp(sLastVolL[i], targetL, count);
        sLastVolR[i] = targetR;
        sLastVolL[i] = targetL;
        if (count > 0 && !MixChannel(chan, &rampR, &rampL, count, oversample, u32(si->divFreq), cubic))
            chan->statusFlags = 0;
    }

    if (n > 0) {
        for (int i = 0; i < count; i++) {
            s32 r = gPortMix.right[i];
            s32 l = gPortMix.left[i];
            sHistR[slot][i] = r < -32768 ? -32768 : r > 32767 ? 32767 : r;
            sHistL[slot][i] = l < -32768 ? -32768 : l > 32767 ? 32767 : l;
        }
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
