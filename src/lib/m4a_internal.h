#pragma once
// Routines and tables shared by the sound engine's files.
#include "lib/m4a.h"

extern const u8 gClockTable[49];
extern const u8 gScaleTable[180];
extern const u32 gFreqTable[12];
extern const u16 gPcmSamplesPerVBlankTable[12];
extern const u8 gCgbScaleTable[132];
extern const s16 gCgbFreqTable[12];
extern const u8 gNoiseTable[60];
extern const u8 gCgb3Vol[16];

#define M4A_JUMP_TABLE_SIZE 36
extern MPlayFunc gMPlayJumpTable[M4A_JUMP_TABLE_SIZE];
extern const MPlayFunc gMPlayJumpTableTemplate[M4A_JUMP_TABLE_SIZE];
#define M4A_XCMD_TABLE_SIZE 12
extern const MPlayFunc gXcmdTable[M4A_XCMD_TABLE_SIZE];

// Kinds of bad cartridge data, each logged once per run.
enum M4aBadData {
    M4A_BAD_MEMACC,
    M4A_BAD_PORT,
    M4A_BAD_LOOP,
    M4A_BAD_EMPTY_SAMPLE,
    M4A_BAD_INSTRUMENT,
    M4A_BAD_SONG,
    M4A_BAD_RUNAWAY,
    M4A_BAD_COUNT
};
void M4aLogBadData(int kind, const char* what, u32 value);
// Lets every kind be logged again (tests).
void M4aResetBadDataLog();

u32 umul3232H32(u32 a, u32 b);
u32 MidiKeyToFreq(const WaveData* wav, u8 key, u8 fineAdjust);
void TrkVolPitSet(MusicPlayerInfo* mp, MusicPlayerTrack* track);
void ChnVolSet(SoundChannel* chan, const MusicPlayerTrack* track);
void ClearModM(MusicPlayerTrack* track);
void ply_note(u8 clockIndex, MusicPlayerInfo* mp, MusicPlayerTrack* track);
void TrackStop(MusicPlayerInfo* mp, MusicPlayerTrack* track);
void ClearChain(SoundChannel* chan);
void Clear64byte(MusicPlayerTrack* track);
// A started track's first tick: its fields cleared and set to their defaults.
void TrackStartReset(MusicPlayerTrack* track);
void MPlayMain(MusicPlayerInfo* mp);
void FadeOutBody(MusicPlayerInfo* mp, MusicPlayerTrack* unused);
void SampleFreqSet(u32 freq);
void MPlayOpen(MusicPlayerInfo* mp, MusicPlayerTrack* tracks, u8 trackCount);
// Runs a track's commands until it waits or ends (one tick).
void M4aTrackCommands(MusicPlayerInfo* mp, MusicPlayerTrack* track, int trackIndex);
// Releases the track's channels and ends it (end of a song or a bad pointer).
void M4aTrackEnd(MusicPlayerTrack* track);
// Reads a little-endian 32-bit word (song data is not always aligned).
static inline u32 M4aRead32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

// PSG voice driver.
void CgbSound();
void CgbOscOff(u8 chanNum);
void CgbModVol(CgbChannel* chan);
u32 MidiKeyToCgbFreq(u8 chanNum, u8 key, u8 fineAdjust);

// Command routines.
void ply_fine(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_goto(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_patt(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_pend(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_rept(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_memacc(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_prio(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_tempo(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_keysh(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_voice(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_vol(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_pan(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_bend(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_bendr(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_lfos(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_lfodl(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_mod(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_modt(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_tune(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_port(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_xcmd(MusicPlayerInfo*, MusicPlayerTrack*);
void ply_endtie(MusicPlayerInfo*, MusicPlayerTrack*);
