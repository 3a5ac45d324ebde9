// Notes: instrument choice, channel allocation, volume and pitch.
#include "lib/m4a_internal.h"

// Turns a note command into a sounding channel. ply_note reads the operands, resolves key-split
// and rhythm instruments to a single entry, claims a PSG voice or sample channel by priority,
// links it to the track and fills it in. TrkVolPitSet has to run before ChnVolSet and the
// frequency lookup, because they use the volMR, volML, keyM and pitM it computes. umul3232H32
// supports the pitch arithmetic: it keeps the top half of a 64-bit product, which multiplies a by
// the fraction b / 2^32.
u32 umul3232H32(u32 a, u32 b) { return u32((u64(a) * b) >> 32); }

u32 MidiKeyToFreq(const WaveData* wav, u8 key, u8 fineAdjust) {
    // Entry key + 1 is read below, so 178 is the highest key that stays inside the 180 entries.
    if (key > 178) {
        key = 178;
        fineAdjust = 255;
    }
    u32 s1 = gScaleTable[key];
    u32 g1 = gFreqTable[s1 & 15] >> (s1 >> 4);
    u32 s2 = gScaleTable[key + 1];
    u32 g2 = gFreqTable[s2 & 15] >> (s2 >> 4);
    // Shifting fineAdjust by 24 makes it a fraction of 2^32, so 128 lands halfway between the two
    // keys. The difference is unsigned and relies on g2 not being below g1.
    return umul3232H32(wav->freq, g1 + umul3232H32(g2 - g1, u32(fineAdjust) << 24));
}

void TrkVolPitSet(MusicPlayerInfo*, MusicPlayerTrack* track) {
    if (track->flags & MPT_FLG_VOLSET) {
        s32 x = (track->vol * track->volX) >> 5;
        if (track->modT == 1) x = (x * (track->modM + 128)) >> 7;
        s32 y = 2 * track->pan + track->panX;
        if (track->modT == 2) y += track->modM;
        // The limits keep both pan factors below within 0 to 255.
        if (y < -128) y = -128;
        if (y > 127) y = 127;
        // With vol 100, volX 64 and no pan or modulation, x is 200, which gives 100 on the right
        // and 99 on the left.
        track->volMR = u8(((y + 128) * x) >> 8);
        track->volML = u8(((127 - y) * x) >> 8);
    }
    if (track->flags & MPT_FLG_PITSET) {
        // Pitch is summed in 1/256 of a key: bend 63 with range 2 adds 504, just under two keys.
        // The sum may be negative: -128 splits into keyM 255, read back as -1, and pitM 128.
        s32 x = (track->tune + track->bend * track->bendRange) * 4 + (track->keyShift + track->keyShiftX) * 256 +
                track->pitX;
        if (track->modT == 0) x += 16 * track->modM;
        track->keyM = u8(x >> 8);
        track->pitM = u8(x);
    }
    track->flags &= u8(~(MPT_FLG_VOLSET | MPT_FLG_PITSET));
}

void ChnVolSet(SoundChannel* chan, const MusicPlayerTrack* track) {
    s32 pan = chan->rhythmPan;
    u32 r = u32((128 + pan) * chan->velocity * track->volMR) >> 14;
    u32 l = u32((127 - pan) * chan->velocity * track->volML) >> 14;
    // A pan to one side can nearly double that side's factor, so the result is capped before it is
    // narrowed to a byte.
    chan->rightVolume = u8(r > 255 ? 255 : r);
    chan->leftVolume = u8(l > 255 ? 255 : l);
}

// The instrument entry of a bank, or null when it lies outside the cartridge.
static const ToneData* BankEntry(u32 bank, u32 index) {
    u32 address = bank + index * u32(sizeof(ToneData));
    if (!IsRomAddress(bank) || !IsRomAddress(address, sizeof(ToneData))) {
        M4aLogBadData(M4A_BAD_INSTRUMENT, "instrument outside the cartridge", address);
        return nullptr;
    }
    return GbaPtrFrom<const ToneData>(address);
}

// A sample fit to play: its header and data inside the cartridge.
static bool SampleUsable(u32 address) {
    if (!IsRomAddress(address, sizeof(WaveData))) {
        M4aLogBadData(M4A_BAD_INSTRUMENT, "sample outside the cartridge", address);
        return false;
    }
    return true;
}

// Chooses the sample channel for a note of priority p, or null.
static SoundChannel* TakeSampleChannel(SoundInfo* si, MusicPlayerTrack* track, u8 p) {
    int maxChans = si->maxChans > MAX_DIRECTSOUND_CHANNELS ? MAX_DIRECTSOUND_CHANNELS : si->maxChans;
    SoundChannel* choice = nullptr;
    // The search starts from the new note's own priority and track, so choice stays null when
    // every channel outranks it.
    u32 bestPriority = p;
    uintptr_t bestTrack = reinterpret_cast<uintptr_t>(track);
    bool stopping = false;
    for (int i = 0; i < maxChans; i++) {
        SoundChannel* chan = &si->chans[i];
        if (!(chan->statusFlags & SOUND_CHANNEL_SF_ON)) return chan;
        uintptr_t owner = reinterpret_cast<uintptr_t>(chan->track.get());
        if (chan->statusFlags & SOUND_CHANNEL_SF_STOP) {
            // The first stopping channel replaces any earlier choice, whatever its priority. From
            // then on sounding channels are skipped and stopping ones compete among themselves.
            if (!stopping) {
                stopping = true;
                choice = chan;
                bestPriority = chan->priority;
                bestTrack = owner;
                continue;
            }
        } else if (stopping) {
            continue;
        }
        // At equal priority the track at the higher address gives way, and a track may replace its
        // own notes.
        if (chan->priority < bestPriority || (chan->priority == bestPriority && owner >= bestTrack)) {
            choice = chan;
            bestPriority = chan->priority;
            bestTrack = owner;
        }
    }
    return choice;
}

void ply_note(u8 clockIndex, MusicPlayerInfo* mp, MusicPlayerTrack* track) {
    SoundInfo* si = SoundInfoPtr();
    u8 gateTime = gClockTable[clockIndex];
    const u8* p = track->cmdPtr;
    // Key, velocity and extra gate time are optional and come in that order. A byte of 0x80 or
    // more is the next command; a missing key or velocity keeps the track's last value.
    if (*p < 0x80) {
        track->key = *p++;
        if (*p < 0x80) {
            track->velocity = *p++;
            if (*p < 0x80) gateTime = u8(gateTime + *p++);
        }
        track->cmdPtr = p;
    }
    track->gateTime = gateTime;

    const ToneData* tone = &track->tone;
    u8 key = track->key;
    s8 rhythmPan = 0;
    if (tone->type & (TONEDATA_TYPE_SPL | TONEDATA_TYPE_RHY)) {
        u32 index = key;
        if (tone->type & TONEDATA_TYPE_SPL) {
            // A key-split instrument has no envelope of its own: these four bytes hold the address
            // of a 128-byte table from key to bank entry.
            u32 table = u32(tone->attack) | u32(tone->decay) << 8 | u32(tone->sustain) << 16 | u32(tone->release) << 24;
            if (!IsRomAddress(table, 128)) {
                M4aLogBadData(M4A_BAD_INSTRUMENT, "key-split table outside the cartridge", table);
                return;
            }
            index = GbaPtrFrom<const u8>(table)[key];
        }
        const ToneData* entry = BankEntry(tone->wav, index);
        // Resolution goes one level deep, so an entry that is itself a split or rhythm set plays
        // nothing.
        if (!entry || (entry->type & (TONEDATA_TYPE_SPL | TONEDATA_TYPE_RHY))) return;
        if (tone->type & TONEDATA_TYPE_RHY) {
            // Bit 7 marks a pan value and 0xC0 is the centre: 0xE0 gives 64 and 0x80 gives -128.
            if (entry->pan_sweep & 0x80) rhythmPan = s8((entry->pan_sweep - 0xC0) * 2);
            key = entry->key;
        }
        tone = entry;
    }

    u32 sum = u32(mp->priority) + track->priority;
    u8 priority = u8(sum > 255 ? 255 : sum);
    u8 cgbType = tone->type & TONEDATA_TYPE_CGB;
    SoundChannel* chan;
    if (cgbType) {
        if (!si->cgbChans) return;
        CgbChannel* cgb = &si->cgbChans[cgbType - 1];
        // Each PSG type has a single voice. A stopping one can be taken at any priority; a
        // sounding one is kept if it has higher priority, or equal priority and a track at a lower
        // address.
        if ((cgb->statusFlags & SOUND_CHANNEL_SF_ON) && !(cgb->statusFlags & SOUND_CHANNEL_SF_STOP)) {
            if (cgb->priority > priority) return;
            if (cgb->priority == priority &&
                reinterpret_cast<uintptr_t>(cgb->track.get()) < reinterpret_cast<uintptr_t>(track))
                return;
        }
        if (cgbType == 3 && !IsRomAddress(tone->wav, 16)) {
            M4aLogBadData(M4A_BAD_INSTRUMENT, "wave outside the cartridge", tone->wav);
            return;
        }
        // The shared fields are filled in through SoundChannel and read through CgbChannel, so
        // both layouts must agree on them.
        chan = reinterpret_cast<SoundChannel*>(cgb);
    } else {
        if (si->maxChans == 0 || !SampleUsable(tone->wav)) return;
        chan = TakeSampleChannel(si, track, priority);
        if (!chan) return;
    }

    // The channel may still be in another track's chain and has to leave it before its links are
    // overwritten.
    ClearChain(chan);
    chan->prevChannelPointer = nullptr;
    chan->nextChannelPointer = track->chan;
    if (track->chan) track->chan->prevChannelPointer = chan;
    track->chan = chan;
    chan->track = track;

    track->lfoDelayC = track->lfoDelay;
    if (track->lfoDelay) ClearModM(track);
    TrkVolPitSet(mp, track);

    chan->gateTime = track->gateTime;
    // Holds the key the song named, which ply_endtie compares, while chan->key may be the rhythm
    // entry's own key.
    chan->midiKey = track->key;
    chan->velocity = track->velocity;
    chan->priority = priority;
    chan->key = key;
    chan->rhythmPan = rhythmPan;
    chan->type = tone->type;
    chan->wav = GbaPtr<const WaveData>::FromAddress(tone->wav);
    chan->attack = tone->attack;
    chan->decay = tone->decay;
    chan->sustain = tone->sustain;
    chan->release = tone->release;
    chan->pseudoEchoVolume = track->pseudoEchoVolume;
    chan->pseudoEchoLength = track->pseudoEchoLength;
    ChnVolSet(chan, track);

    int k = key + s8(track->keyM);
    if (k < 0) k = 0;
    if (cgbType) {
        CgbChannel* cgb = reinterpret_cast<CgbChannel*>(chan);
        cgb->length = tone->length;
        // Values below 16 have no sweep time, and values from 0x80 are negative as s8; both become
        // 8, which means no sweep.
        cgb->sweep = s8(tone->pan_sweep) < 16 ? 8 : tone->pan_sweep;
        cgb->frequency = si->MidiKeyToCgbFreq(cgbType, u8(k), track->pitM);
    } else {
        chan->frequency = MidiKeyToFreq(chan->wav, u8(k), track->pitM);
    }
    // Set after the other fields, and replaces any old stop or envelope state, so the next tick
    // starts the note afresh.
    chan->statusFlags = SOUND_CHANNEL_SF_START;
    track->flags &= 0xF0;
}
