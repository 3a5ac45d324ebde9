// Engine set-up, the sample rate, the sound DMA and the per-frame re-arm.
#include <cstring>

#include "gba/io_reg.h"
#include "lib/m4a_internal.h"

// Brings the sound engine up, sets its sample rate and keeps the sound DMA running over the sample
// buffer. m4aSoundInit fixes the order: SoundInit publishes and fills the record, MPlayExtender
// adds the PSG routines, m4aSoundMode applies the defaults, and only then are the players opened.
// The record's ident is the shared lock: ID_NUMBER is idle, one more is busy, and SoundDmaOff adds
// 10 for as long as the DMA is off. Most entry points return without effect unless they find it
// idle.
#define DMA_SOUND_ON 0xB600  // enabled, started by the FIFO, 32-bit, repeat
#define DMA_SOUND_FLUSH 0x84400004u
#define DMA_REPEAT_BIT (1u << 25)
#define SOUND_MODE_DEFAULT 0x0094E800u  // 8-bit DAC, 13379 Hz, volume 14, 8 channels

// These fill SoundInfo's routine pointers until MPlayExtender installs the PSG ones, so callers
// need no null test.
static void DummyFunc() {}
static void DummyOscOff(u8) {}
static u32 DummyCgbFreq(u8, u8, u8) { return 0; }

// Routine slots of the command table that are not commands.
static void SlotSampleFreqSet(MusicPlayerInfo* mp, MusicPlayerTrack*) {
    SampleFreqSet(u32(reinterpret_cast<uintptr_t>(mp)));
}
static void SlotClearChain(MusicPlayerInfo* mp, MusicPlayerTrack*) { ClearChain(reinterpret_cast<SoundChannel*>(mp)); }
static void SlotClear64byte(MusicPlayerInfo*, MusicPlayerTrack* track) { Clear64byte(track); }

// Indexed by command byte minus 0xB1. Unassigned commands get ply_fine. Song bytes reach slots 0
// to 29 only; the later ones are routines fetched by slot number, so the order must not change.
const MPlayFunc gMPlayJumpTableTemplate[M4A_JUMP_TABLE_SIZE] = {
    ply_fine,    ply_goto,     ply_patt,       ply_pend,        ply_rept,  ply_fine,   ply_fine,          ply_fine,
    ply_memacc,  ply_prio,     ply_tempo,      ply_keysh,       ply_voice, ply_vol,    ply_pan,           ply_bend,
    ply_bendr,   ply_lfos,     ply_lfodl,      ply_mod,         ply_modt,  ply_fine,   ply_fine,          ply_tune,
    ply_fine,    ply_fine,     ply_fine,       ply_port,        ply_xcmd,  ply_endtie, SlotSampleFreqSet, TrackStop,
    FadeOutBody, TrkVolPitSet, SlotClearChain, SlotClear64byte,
};

static void StopSoundDma() {
    for (int ch = 1; ch <= 2; ch++) {
        // A channel still repeating is first switched to a setting without the repeat bit, and the
        // write below then clears its enable bit.
        if (REG_DMA_CNT(ch) & DMA_REPEAT_BIT) REG_DMA_CNT(ch) = DMA_SOUND_FLUSH;
        REG_DMA_CNT_H(ch) = 0x0400;
    }
}

// Starts the sound DMA and timer 0 again after they were switched off.
static void SoundDmaOn(SoundInfo* si) {
    REG_DMA_CNT_H(1) = DMA_SOUND_ON;
    REG_DMA_CNT_H(2) = DMA_SOUND_ON;
    // The next m4aSoundVSync counts this down to -1 and so re-arms the DMA at once.
    si->pcmDmaCounter = 0;
    // Takes back the 10 that SoundDmaOff added.
    si->ident -= 10;
    // The timer counts up to overflow, so it is loaded with minus the cycles per sample: 280896
    // cycles a frame over 224 samples is 1254.
    REG16(REG_OFFSET_TM0CNT_L) = u16(-(280896 / si->pcmSamplesPerVBlank));
    REG16(REG_OFFSET_TM0CNT_H) = 0x80;
}

static bool IdleOrBusy(const SoundInfo* si) { return si->ident == ID_NUMBER || si->ident == ID_NUMBER + 1; }

static void SoundDmaOff(SoundInfo* si) {
    // Changed first, so that m4aSoundVSync no longer passes its test and cannot restart the DMA
    // during the shutdown.
    si->ident += 10;
    REG16(REG_OFFSET_TM0CNT_H) = 0;
    StopSoundDma();
    // Keeps old samples from being heard when the DMA comes back.
    memset(si->pcmBuffer, 0, sizeof si->pcmBuffer);
}

// Takes the rate index from bits 16 to 19, clamped to 1 through 12, and stops the DMA around the
// change. If the DMA was already off, this turns it on again.
void SampleFreqSet(u32 freq) {
    SoundInfo* si = SoundInfoPtr();
    u32 index = (freq >> 16) & 15;
    if (index < 1) index = 1;
    if (index > 12) index = 12;
    if (IdleOrBusy(si)) SoundDmaOff(si);
    si->freq = u8(index);
    si->pcmSamplesPerVBlank = gPcmSamplesPerVBlankTable[index - 1];
    // Whole frames that one half of the buffer lasts, which is how often m4aSoundVSync must
    // restart the DMA.
    si->pcmDmaPeriod = u8(PCM_DMA_BUF_SIZE / si->pcmSamplesPerVBlank);
    // Samples per frame times 59.7275 frames a second, rounded: 224 gives 13379.
    si->pcmFreq = (597275 * si->pcmSamplesPerVBlank + 5000) / 10000;
    // Half of 2^24 / pcmFreq, rounded: for 13379 the quotient is 1253, and (1253 + 1) >> 1 is 627.
    si->divFreq = (16777216 / si->pcmFreq + 1) >> 1;
    if (si->ident != ID_NUMBER) SoundDmaOn(si);
}

static void SoundInit(SoundInfo* si) {
    REG16(REG_OFFSET_SOUNDCNT_X) = 0x008F;
    REG16(REG_OFFSET_SOUNDCNT_H) = 0xA90E;
    REG8(REG_OFFSET_SOUNDBIAS + 1) = u8((REG8(REG_OFFSET_SOUNDBIAS + 1) & 0x3F) | 0x40);
    StopSoundDma();
    REG_DMA_SAD(1) = GbaAddr(&si->pcmBuffer[0]);
    REG_DMA_DAD(1) = REG_ADDR(REG_OFFSET_FIFO_A);
    // The buffer has two halves of PCM_DMA_BUF_SIZE, the first feeding FIFO A and the second FIFO
    // B.
    REG_DMA_SAD(2) = GbaAddr(&si->pcmBuffer[PCM_DMA_BUF_SIZE]);
    REG_DMA_DAD(2) = REG_ADDR(REG_OFFSET_FIFO_B);
    *GBA_PTR(u32, SOUND_INFO_PTR_ADDR) = GbaAddr(si);
    // Also zeroes ident, so SampleFreqSet below skips the DMA shutdown and only starts it.
    memset(static_cast<void*>(si), 0, sizeof *si);
    si->maxChans = 8;
    si->masterVolume = 15;
    si->plynote = ply_note;
    si->CgbSound = DummyFunc;
    si->CgbOscOff = DummyOscOff;
    si->MidiKeyToCgbFreq = DummyCgbFreq;
    si->ExtVolPit = DummyFunc;
    si->MPlayJumpTable = gMPlayJumpTable;
    memcpy(gMPlayJumpTable, gMPlayJumpTableTemplate, sizeof gMPlayJumpTable);
    SampleFreqSet(4u << 16);
    // Written last: it opens the engine and replaces the value SoundDmaOn left in ident.
    si->ident = ID_NUMBER;
}

static void MPlayExtender(CgbChannel* cgbChans) {
    REG16(REG_OFFSET_SOUNDCNT_X) = 0x008F;
    REG16(REG_OFFSET_SOUNDCNT_L) = 0;
    REG8(0x63) = 0x08;
    REG8(0x69) = 0x08;
    REG8(0x79) = 0x08;
    REG8(0x65) = 0x80;
    REG8(0x6D) = 0x80;
    REG8(0x7D) = 0x80;
    REG8(0x70) = 0;
    REG8(0x80) = 0x77;
    SoundInfo* si = SoundInfoPtr();
    // SoundInit must have finished; otherwise only the registers above are written.
    if (si->ident != ID_NUMBER) return;
    si->ident++;
    gMPlayJumpTable[8] = ply_memacc;
    gMPlayJumpTable[17] = ply_lfos;
    gMPlayJumpTable[19] = ply_mod;
    gMPlayJumpTable[28] = ply_xcmd;
    gMPlayJumpTable[29] = ply_endtie;
    gMPlayJumpTable[30] = SlotSampleFreqSet;
    gMPlayJumpTable[31] = TrackStop;
    gMPlayJumpTable[32] = FadeOutBody;
    gMPlayJumpTable[33] = TrkVolPitSet;
    si->cgbChans = cgbChans;
    si->CgbSound = CgbSound;
    si->CgbOscOff = CgbOscOff;
    si->MidiKeyToCgbFreq = MidiKeyToCgbFreq;
    memset(static_cast<void*>(cgbChans), 0, sizeof(CgbChannel) * 4);
    static const u8 kPanMask[4] = {0x11, 0x22, 0x44, 0x88};
    for (int i = 0; i < 4; i++) {
        // Types run from 1 to 4, since zero in these bits means a sampled channel.
        cgbChans[i].type = u8(i + 1);
        cgbChans[i].panMask = kPanMask[i];
    }
    si->ident = ID_NUMBER;
}

// Each nonzero field of mode is applied and a zero field leaves its setting alone.
// SOUND_MODE_DEFAULT sets 8 channels, volume 14, rate index 4 and DAC bits 0x40, but does not
// touch the reverb.
void m4aSoundMode(u32 mode) {
    SoundInfo* si = SoundInfoPtr();
    if (!si || si->ident != ID_NUMBER) return;
    si->ident++;
    // Bit 7 makes a reverb of zero expressible: 0x80 passes the test and stores 0.
    if (mode & 0xFF) si->reverb = u8(mode & 0x7F);
    if (mode & 0xF00) {
        si->maxChans = u8((mode & 0xF00) >> 8);
        for (int i = 0; i < MAX_DIRECTSOUND_CHANNELS; i++) si->chans[i].statusFlags = 0;
    }
    if (mode & 0xF000) si->masterVolume = u8((mode & 0xF000) >> 12);
    if (mode & 0xF00000) {
        u8 dac = u8((mode & 0x300000) >> 14);
        REG8(REG_OFFSET_SOUNDBIAS + 1) = u8((REG8(REG_OFFSET_SOUNDBIAS + 1) & 0x3F) | dac);
    }
    // Runs while ident is busy, which IdleOrBusy accepts; the added 10 is taken off again, leaving
    // it busy.
    if (mode & 0xF0000) SampleFreqSet(mode & 0xF0000);
    si->ident = ID_NUMBER;
}

// Puts a player at the head of the chain. MPlayMain steps the next player before itself, so
// players run in the order they were opened. A track count of zero opens nothing.
void MPlayOpen(MusicPlayerInfo* mp, MusicPlayerTrack* tracks, u8 trackCount) {
    if (trackCount == 0) return;
    if (trackCount > MAX_MUSICPLAYER_TRACKS) trackCount = MAX_MUSICPLAYER_TRACKS;
    SoundInfo* si = SoundInfoPtr();
    if (si->ident != ID_NUMBER) return;
    si->ident++;
    memset(static_cast<void*>(mp), 0, sizeof *mp);
    mp->tracks = tracks;
    mp->trackCount = trackCount;
    mp->status = MUSICPLAYER_STATUS_PAUSE;
    for (int i = 0; i < trackCount; i++) tracks[i].flags = 0;
    if (si->MPlayMainHead) {
        mp->MPlayMainNext = si->MPlayMainHead;
        mp->musicPlayerNext = si->musicPlayerHead;
    }
    si->musicPlayerHead = mp;
    si->MPlayMainHead = MPlayMain;
    si->ident = ID_NUMBER;
    // Set last, so MPlayMain ignores the record until it is complete.
    mp->ident = ID_NUMBER;
}

void m4aSoundInit() {
    SoundInit(&gSoundInfo);
    MPlayExtender(gCgbChans);
    m4aSoundMode(SOUND_MODE_DEFAULT);
    for (const MusicPlayer& row : gMPlayTable)
        if (row.info) MPlayOpen(row.info, row.track, row.numTracks);
    // A separate step after opening, because MPlayOpen clears the whole record and would wipe
    // these fields.
    for (const MusicPlayer& row : gMPlayTable) {
        if (!row.info) continue;
        row.info->checkSongPriority = u8(row.checkSongPriority);
        row.info->memAccArea = gMPlayMemAccArea;
    }
}

void m4aSoundMain() { SoundMain(); }

void m4aSoundVSync() {
    SoundInfo* si = SoundInfoPtr();
    if (!si || !IdleOrBusy(si)) return;
    si->pcmDmaCounter--;
    // Read as signed, so a counter that went from 0 to 255 counts as -1. With a period of 7, every
    // seventh call restarts the DMA.
    if (s8(si->pcmDmaCounter) > 0) return;
    si->pcmDmaCounter = si->pcmDmaPeriod;
    // The channels must be disabled before being enabled again, as that is what makes the DMA
    // reload its source address.
    StopSoundDma();
    REG_DMA_CNT_H(1) = DMA_SOUND_ON;
    REG_DMA_CNT_H(2) = DMA_SOUND_ON;
}

void m4aSoundVSyncOff() {
    SoundInfo* si = SoundInfoPtr();
    // The test makes a second call harmless; 10 is added only once.
    if (si && IdleOrBusy(si)) SoundDmaOff(si);
}

void m4aSoundVSyncOn() {
    SoundInfo* si = SoundInfoPtr();
    // The sample count must be positive because SoundDmaOn divides by it.
    if (!si || si->ident == ID_NUMBER || si->pcmSamplesPerVBlank <= 0) return;
    SoundDmaOn(si);
}

void SoundClear() {
    SoundInfo* si = SoundInfoPtr();
    if (!si || si->ident != ID_NUMBER) return;
    si->ident++;
    // maxChans comes from a four-bit mode field and can exceed the array, hence the limit.
    int maxChans = si->maxChans > MAX_DIRECTSOUND_CHANNELS ? MAX_DIRECTSOUND_CHANNELS : si->maxChans;
    for (int i = 0; i < maxChans; i++) si->chans[i].statusFlags = 0;
    if (si->cgbChans) {
        for (int ch = 1; ch <= 4; ch++) {
            // The oscillator number starts at 1, the array index at 0.
            si->CgbOscOff(u8(ch));
            si->cgbChans[ch - 1].statusFlags = 0;
        }
    }
    si->ident = ID_NUMBER;
}
