// PSG voices: a software envelope per voice, written to the PSG registers.
#include "gba/io_reg.h"
#include "lib/m4a_internal.h"

// Runs the four PSG voices one tick at a time. CgbSound moves every active voice's software
// envelope through attack, decay, sustain and release, with an optional pseudo-echo, and hands the
// result to WriteRegisters. The envelope helpers do not write levels themselves: they set bits in
// chan->modify (1 for volume and pan, 2 for frequency) and pass the low NRx2 bits back through a
// local envelope byte. A helper that returns false sends the voice to StartEcho, and a false from
// there switches it off. MidiKeyToCgbFreq stands apart from the tick and turns a key into a
// frequency register value.
#define REG_NR10 REG8(0x60)
#define REG_NR11 REG8(0x62)
#define REG_NR12 REG8(0x63)
#define REG_NR14 REG8(0x65)
#define REG_NR21 REG8(0x68)
#define REG_NR22 REG8(0x69)
#define REG_NR24 REG8(0x6D)
#define REG_NR30 REG8(0x70)
#define REG_NR31 REG8(0x72)
#define REG_NR32 REG8(0x73)
#define REG_NR34 REG8(0x75)
#define REG_NR41 REG8(0x78)
#define REG_NR42 REG8(0x79)
#define REG_NR43 REG8(0x7C)
#define REG_NR44 REG8(0x7D)
#define REG_NR51 REG8(0x81)
#define REG_NR52 REG8(0x84)
#define REG_SOUNDBIAS_H REG8(0x89)

// Register offsets of each voice: NRx2 (envelope), NRx3 (frequency low), NRx4.
static const u8 kNrx2[4] = {0x63, 0x69, 0x73, 0x79};
static const u8 kNrx3[4] = {0x64, 0x6C, 0x74, 0x7C};
static const u8 kNrx4[4] = {0x65, 0x6D, 0x75, 0x7D};

// The value 0x08 sets volume 0 but keeps the upward direction bit, so the DAC stays on, and the
// trigger in NRx4 makes the new volume take effect. Voice 3 has no envelope register and is
// silenced through NR30. Any number other than 1 to 3 is treated as the noise voice.
void CgbOscOff(u8 chanNum) {
    switch (chanNum) {
        case 1:
            REG_NR12 = 0x08;
            REG_NR14 = 0x80;
            break;
        case 2:
            REG_NR22 = 0x08;
            REG_NR24 = 0x80;
            break;
        case 3: REG_NR30 = 0; break;
        default:
            REG_NR42 = 0x08;
            REG_NR44 = 0x80;
            break;
    }
}

u32 MidiKeyToCgbFreq(u8 chanNum, u8 key, u8 fineAdjust) {
    if (chanNum == 4) {
        // Keys 21 to 80 map to entries 0 to 59; lower and higher keys are held at the ends of the
        // table.
        u32 index = key <= 20 ? 0 : key - 21u;
        if (index > 59) index = 59;
        return gNoiseTable[index];
    }
    u32 index;
    if (key < 36) {
        index = 0;
        fineAdjust = 0;
    } else {
        index = key - 36u;
        // Entry index + 1 is read below, so 130 is the last index that stays inside the 132
        // entries.
        if (index > 130) {
            index = 130;
            fineAdjust = 255;
        }
    }
    u32 s1 = gCgbScaleTable[index];
    // The low four bits of a scale byte pick the note in gCgbFreqTable and the high four bits are
    // the octave, applied as a right shift.
    s32 g1 = gCgbFreqTable[s1 & 15] >> (s1 >> 4);
    u32 s2 = gCgbScaleTable[index + 1];
    s32 g2 = gCgbFreqTable[s2 & 15] >> (s2 >> 4);
    // Interpolates between this key and the next in 1/256 steps, so a fineAdjust of 128 lands
    // halfway. The table values are signed offsets from 2048, the point where the PSG's period
    // counter overflows.
    return u32(g1 + (((g2 - g1) * fineAdjust) >> 8) + 2048);
}

// A PSG voice can only be on or off at each side, so a side at least twice as loud as the other
// takes the voice alone. With right 200 and left 100, pan becomes 0x0F and the goal 300 >> 4 = 18
// is held at 15.
void CgbModVol(CgbChannel* chan) {
    u32 r = chan->rightVolume;
    u32 l = chan->leftVolume;
    u32 goal = (r + l) >> 4;
    if (r >= l && r / 2 >= l) {
        chan->pan = 0x0F;
        chan->envelopeGoal = u8(goal > 15 ? 15 : goal);
    } else if (l > r && l / 2 >= r) {
        chan->pan = 0xF0;
        chan->envelopeGoal = u8(goal > 15 ? 15 : goal);
    } else {
        chan->pan = 0xFF;
        chan->envelopeGoal = u8(goal);
    }
    // Rounds up, so a small sustain does not vanish: goal 1 with sustain 1 gives 16 >> 4 = 1, and
    // goal 10 with sustain 8 gives 95 >> 4 = 5.
    chan->sustainGoal = u8((chan->envelopeGoal * chan->sustain + 15) >> 4);
    chan->pan &= chan->panMask;
}

// The starting register writes of a voice's note.
static void StartVoice(CgbChannel* chan, int ch, u8* envelope) {
    switch (ch) {
        case 1:
            REG_NR10 = chan->sweep;
            REG_NR11 = u8((chan->wavePointer << 6) + chan->length);
            break;
        case 2: REG_NR21 = u8((chan->wavePointer << 6) + chan->length); break;
        case 3:
            if (chan->wavePointer != chan->currentPointer) {
                // Selects wave bank 1 with the DAC off. The CPU reaches the bank that is not
                // selected, so the 16 bytes go to bank 0, which the later NR30 values 0 and 0x80
                // select for playing.
                REG_NR30 = 0x40;
                const u8* wave = GbaPtrFrom<const u8>(chan->wavePointer);
                for (int i = 0; i < 16; i++) REG8(REG_OFFSET_WAVE_RAM + i) = wave[i];
                chan->currentPointer = chan->wavePointer;
            }
            REG_NR30 = 0;
            REG_NR31 = chan->length;
            // Bit 7 stays in n4 as a pending trigger, which WriteRegisters uses up once it has
            // turned the DAC on. Bit 6 enables the length counter.
            chan->n4 = chan->length ? 0xC0 : 0x80;
            return;
        default:
            REG_NR41 = chan->length;
            REG_NR43 = u8(chan->wavePointer << 3);
            break;
    }
    *envelope = u8(chan->attack + 8);
    // No trigger bit is stored here, because WriteRegisters adds it to every volume write of
    // voices 1, 2 and 4.
    chan->n4 = chan->length ? 0x40 : 0x00;
}

// The sustain level reached from the decay (or at once from the attack).
// Returns 0 when the voice goes to its pseudo-echo instead.
static bool EnterSustain(CgbChannel* chan, int ch, u8* envelope) {
    if (chan->sustain == 0) {
        // Clearing the envelope bits leaves the voice in the release state.
        chan->statusFlags &= u8(~SOUND_CHANNEL_SF_ENV);
        return false;
    }
    chan->statusFlags = u8((chan->statusFlags & ~SOUND_CHANNEL_SF_ENV) | SOUND_CHANNEL_SF_ENV_SUSTAIN);
    chan->modify |= 1;
    // Direction up with a step time of 0 makes the hardware envelope hold its level.
    if (ch != 3) *envelope = 8;
    chan->envelopeVolume = chan->sustainGoal;
    // EnvelopeStep picks up a changed sustainGoal whenever these seven steps run out.
    chan->envelopeCounter = 7;
    return true;
}

// The end of the attack: decay, or sustain at once when there is no decay.
static bool AttackFull(CgbChannel* chan, int ch, u8* envelope) {
    chan->statusFlags = u8((chan->statusFlags & ~SOUND_CHANNEL_SF_ENV) | SOUND_CHANNEL_SF_ENV_DECAY);
    chan->envelopeCounter = chan->decay;
    if (chan->decay == 0) return EnterSustain(chan, ch, envelope);
    chan->modify |= 1;
    chan->envelopeVolume = chan->envelopeGoal;
    if (ch != 3) *envelope = chan->decay;
    return true;
}

// One envelope step; returns 0 when the voice moves to its pseudo-echo.
static bool EnvelopeStep(CgbChannel* chan, int ch, u8* envelope) {
    if (chan->envelopeCounter) return true;
    // Voice 3 has no hardware envelope, so each level change must be written out. The other voices
    // let the hardware ramp and are rewritten at phase changes.
    if (ch == 3) chan->modify |= 1;
    CgbModVol(chan);
    switch (chan->statusFlags & SOUND_CHANNEL_SF_ENV) {
        case 0:
            chan->envelopeVolume--;
            // The signed test also catches a level that was already 0 and wrapped to 255, which
            // reads as -1.
            if (s8(chan->envelopeVolume) <= 0) return false;
            chan->envelopeCounter = chan->release;
            return true;
        case SOUND_CHANNEL_SF_ENV_SUSTAIN:
            chan->envelopeVolume = chan->sustainGoal;
            chan->envelopeCounter = 7;
            return true;
        case SOUND_CHANNEL_SF_ENV_DECAY:
            chan->envelopeVolume--;
            if (s8(chan->envelopeVolume) <= s8(chan->sustainGoal)) return EnterSustain(chan, ch, envelope);
            chan->envelopeCounter = chan->decay;
            return true;
        default:
            // The attack gains one level each time the counter runs out: with attack 2 and goal 10
            // the top is reached after 20 steps.
            chan->envelopeVolume++;
            if (chan->envelopeVolume < chan->envelopeGoal) {
                chan->envelopeCounter = chan->attack;
                return true;
            }
            return AttackFull(chan, ch, envelope);
    }
}

// Starts the pseudo-echo; returns 0 when the voice goes off instead.
static bool StartEcho(CgbChannel* chan, int ch, u8* envelope) {
    // Scales the goal by pseudoEchoVolume / 256, rounded up: goal 15 with echo volume 100 gives
    // 1755 >> 8 = 6.
    chan->envelopeVolume = u8((chan->envelopeGoal * chan->pseudoEchoVolume + 255) >> 8);
    if (chan->envelopeVolume == 0) return false;
    chan->statusFlags |= SOUND_CHANNEL_SF_IEC;
    chan->modify |= 1;
    if (ch != 3) *envelope = 8;
    return true;
}

static void WriteRegisters(CgbChannel* chan, int ch, u8 envelope) {
    int v = ch - 1;
    if (chan->modify & 2) {
        if (ch < 4 && (chan->type & TONEDATA_TYPE_FIX)) {
            // Fixed-frequency notes snap to the DAC's sampling grid.
            u8 bias = REG_SOUNDBIAS_H;
            // Rounds the frequency to a multiple of 4 or, at the next sampling rate, of 2. In the
            // first case 1001 becomes 1003 & 0x7FC = 1000.
            if (bias < 0x40)
                chan->frequency = (chan->frequency + 2) & 0x7FC;
            else if (bias < 0x80)
                chan->frequency = (chan->frequency + 1) & 0x7FE;
        }
        // Bit 3 of NR43 is the noise width that StartVoice wrote, so it must survive the frequency
        // write.
        if (ch == 4)
            REG_NR43 = u8((REG_NR43 & 0x08) | (chan->frequency & 0xFF));
        else
            REG8(kNrx3[v]) = u8(chan->frequency);
        chan->n4 = u8((chan->n4 & 0xC0) | ((chan->frequency >> 8) & 0x3F));
        REG8(kNrx4[v]) = chan->n4;
    }
    if (chan->modify & 1) {
        // NR51 is shared by all four voices, so only the bits in this voice's panMask may change.
        REG_NR51 = u8((REG_NR51 & ~chan->panMask) | chan->pan);
        if (ch == 3) {
            // Goals above 15 occur with wide stereo notes; the table has 16 levels.
            REG_NR32 = gCgb3Vol[chan->envelopeVolume > 15 ? 15 : chan->envelopeVolume];
            // A starting voice still had its DAC off at the NRx4 write above, so the trigger is
            // repeated after NR30 is set. Clearing bit 7 afterwards keeps later volume changes
            // from restarting the wave.
            if (chan->n4 & 0x80) {
                REG_NR30 = 0x80;
                REG_NR34 = chan->n4;
                chan->n4 &= 0x7F;
            }
        } else {
            REG8(kNrx2[v]) = u8((chan->envelopeVolume << 4) | (envelope & 15));
            // A new NRx2 volume is loaded on a trigger, hence bit 7 here.
            REG8(kNrx4[v]) = chan->n4 | 0x80;
            if (ch == 1 && !(REG_NR10 & 0x08)) REG8(kNrx4[v]) = chan->n4 | 0x80;
        }
    }
    chan->modify = 0;
}

static void VoiceOff(CgbChannel* chan, int ch) {
    CgbOscOff(u8(ch));
    chan->statusFlags = 0;
}

void CgbSound() {
    SoundInfo* si = SoundInfoPtr();
    if (si->c15)
        si->c15--;
    else
        si->c15 = 14;
    // One call in 15 runs two envelope steps, so 15 calls make 16 steps. That turns a 60 Hz call
    // rate into the 64 Hz of the PSG's own envelope clock.
    bool doubleStep = si->c15 == 0;
    CgbChannel* chans = si->cgbChans;
    if (!chans) return;
    for (int ch = 1; ch <= 4; ch++) {
        CgbChannel* chan = &chans[ch - 1];
        if (!(chan->statusFlags & SOUND_CHANNEL_SF_ON)) continue;
        u8 envelope = REG8(kNrx2[ch - 1]);
        bool echo = false;    // the voice starts its pseudo-echo
        bool stepped = true;  // run the envelope step end
        if (chan->statusFlags & SOUND_CHANNEL_SF_START) {
            // A note stopped before its first tick is dropped without sounding.
            if (chan->statusFlags & SOUND_CHANNEL_SF_STOP) {
                VoiceOff(chan, ch);
                continue;
            }
            chan->statusFlags = SOUND_CHANNEL_SF_ENV_ATTACK;
            chan->modify = 3;
            CgbModVol(chan);
            StartVoice(chan, ch, &envelope);
            chan->envelopeCounter = chan->attack;
            if (chan->attack)
                chan->envelopeVolume = 0;
            else
                echo = !AttackFull(chan, ch, &envelope);
        } else if ((chan->statusFlags & SOUND_CHANNEL_SF_IEC) || !(REG_NR52 & (1 << (ch - 1)))) {
            // Reached during the pseudo-echo, and also when NR52 shows that the hardware ended the
            // voice, for example by its length counter. A length of 0 or 1 ends here on the first
            // pass.
            chan->pseudoEchoLength--;
            if (s8(chan->pseudoEchoLength) <= 0) {
                VoiceOff(chan, ch);
                continue;
            }
            stepped = false;
        } else if ((chan->statusFlags & SOUND_CHANNEL_SF_STOP) && (chan->statusFlags & SOUND_CHANNEL_SF_ENV)) {
            // With the envelope bits at 0 this branch is not entered again; later ticks reach the
            // release case of EnvelopeStep.
            chan->statusFlags &= u8(~(SOUND_CHANNEL_SF_START | SOUND_CHANNEL_SF_ENV));
            chan->envelopeCounter = chan->release;
            if (chan->release) {
                chan->modify |= 1;
                if (ch != 3) envelope = chan->release;
            } else {
                echo = true;
            }
        } else {
            echo = !EnvelopeStep(chan, ch, &envelope);
        }
        if (!echo && stepped) {
            chan->envelopeCounter--;
            if (doubleStep) {
                echo = !EnvelopeStep(chan, ch, &envelope);
                if (!echo) chan->envelopeCounter--;
            }
        }
        if (echo && !StartEcho(chan, ch, &envelope)) {
            VoiceOff(chan, ch);
            continue;
        }
        WriteRegisters(chan, ch, envelope);
    }
}
