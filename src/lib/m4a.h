#pragma once
// The sequenced sound engine: its records and the entry points that the rest
// of the game calls.
#include <cstddef>

#include "port/sound_glue.h"  // m4aSongNumStart and the platform's questions
#include "asset_addresses.h"
#include "gba/memory.h"
#include "gba/ptr.h"
#include "gba/types.h"

#define ID_NUMBER 0x68736D53u
#define M4A_IDENT_IDLE 0x68736D53u
#define M4A_IDENT_BUSY 0x68736D54u
// The word that holds the address of the engine record.
#define SOUND_INFO_PTR_ADDR 0x03007FF0u

#define MAX_DIRECTSOUND_CHANNELS 12
#define PCM_DMA_BUF_SIZE 1584
#define MAX_MUSICPLAYER_TRACKS 16
#define NUM_MUSIC_PLAYERS 26
#define NUM_SONGS 962
#define NUM_MPLAY_TRACKS 51

// Where the song table lies in the cartridge: found when first needed, else
// the data layer's address (songs whose rows fail the checks are skipped).
extern u32 gSongTableAddr;
u32 m4aSongTableAddr();
#define M4A_SONG_TABLE_ADDR (m4aSongTableAddr())

// Channel status bits.
#define SOUND_CHANNEL_SF_START 0x80
#define SOUND_CHANNEL_SF_STOP 0x40
#define SOUND_CHANNEL_SF_LOOP 0x10
#define SOUND_CHANNEL_SF_IEC 0x04
#define SOUND_CHANNEL_SF_ENV 0x03
#define SOUND_CHANNEL_SF_ENV_ATTACK 0x03
#define SOUND_CHANNEL_SF_ENV_DECAY 0x02
#define SOUND_CHANNEL_SF_ENV_SUSTAIN 0x01
#define SOUND_CHANNEL_SF_ON 0xC7

// Track flags.
#define MPT_FLG_VOLSET 0x01
#define MPT_FLG_VOLCHG 0x02
#define MPT_FLG_PITSET 0x04
#define MPT_FLG_PITCHG 0x08
#define MPT_FLG_VOL (MPT_FLG_VOLSET | MPT_FLG_VOLCHG)
#define MPT_FLG_PIT (MPT_FLG_PITSET | MPT_FLG_PITCHG)
#define MPT_FLG_START 0x40
#define MPT_FLG_EXIST 0x80

#define MUSICPLAYER_STATUS_TRACK 0x0000FFFFu
#define MUSICPLAYER_STATUS_PAUSE 0x80000000u

// Instrument type bits.
#define TONEDATA_TYPE_CGB 0x07
#define TONEDATA_TYPE_FIX 0x08
#define TONEDATA_TYPE_SPL 0x40
#define TONEDATA_TYPE_RHY 0x80

// ROM formats (little-endian, read in place from the cartridge).
struct WaveData {
    u16 type;
    u16 status;
    u32 freq;
    u32 loopStart;
    u32 size;
    // followed by `size` signed 8-bit samples
};
static_assert(sizeof(WaveData) == 16);

static inline const s8* WaveSamples(const WaveData* w) { return reinterpret_cast<const s8*>(w) + sizeof(WaveData); }

struct ToneData {
    u8 type;
    u8 key;
    u8 length;
    u8 pan_sweep;
    u32 wav;  // sample, duty, wave address, noise flag or sub-bank, by type
    u8 attack;
    u8 decay;
    u8 sustain;
    u8 release;
};
static_assert(sizeof(ToneData) == 12);
static_assert(offsetof(ToneData, wav) == 4);
static_assert(offsetof(ToneData, attack) == 8);

struct SongHeader {
    u8 trackCount;
    u8 blockCount;
    u8 priority;
    u8 reverb;
    u32 tone;
    u32 part[1];  // trackCount entries
};
static_assert(offsetof(SongHeader, tone) == 4);
static_assert(offsetof(SongHeader, part) == 8);

struct Song {
    GbaPtr<const SongHeader> header;
    u16 ms;
    u16 me;
};
static_assert(sizeof(Song) == 8);

struct MusicPlayerInfo;
struct MusicPlayerTrack;

// A sample channel. PSG voices (CgbChannel) share the layout of the fields
// that the sequencer touches, so a track's channel list can hold both.
struct SoundChannel {
    u8 statusFlags;
    u8 type;
    u8 rightVolume;
    u8 leftVolume;
    u8 attack;
    u8 decay;
    u8 sustain;
    u8 release;
    u8 key;
    u8 envelopeVolume;
    u8 envelopeVolumeRight;
    u8 envelopeVolumeLeft;
    u8 pseudoEchoVolume;
    u8 pseudoEchoLength;
    u8 dummy1[2];
    u8 gateTime;
    u8 midiKey;
    u8 velocity;
    u8 priority;
    s8 rhythmPan;
    u8 dummy3[3];
    u32 count;
    u32 fw;
    u32 frequency;
    GbaPtr<const WaveData> wav;
    GbaPtr<const s8> currentPointer;
    GbaPtr<MusicPlayerTrack> track;
    GbaPtr<SoundChannel> prevChannelPointer;
    GbaPtr<SoundChannel> nextChannelPointer;
    u32 dummy4[2];
};
static_assert(sizeof(SoundChannel) == 64);
static_assert(offsetof(SoundChannel, gateTime) == 16);
static_assert(offsetof(SoundChannel, count) == 24);
static_assert(offsetof(SoundChannel, frequency) == 32);
static_assert(offsetof(SoundChannel, wav) == 36);
static_assert(offsetof(SoundChannel, track) == 44);

struct CgbChannel {
    u8 statusFlags;
    u8 type;
    u8 rightVolume;
    u8 leftVolume;
    u8 attack;
    u8 decay;
    u8 sustain;
    u8 release;
    u8 key;
    u8 envelopeVolume;
    u8 envelopeGoal;
    u8 envelopeCounter;
    u8 pseudoEchoVolume;
    u8 pseudoEchoLength;
    u8 dummy1[2];
    u8 gateTime;
    u8 midiKey;
    u8 velocity;
    u8 priority;
    s8 rhythmPan;
    u8 dummy3[3];
    u8 sustainGoal;
    u8 n4;
    u8 pan;
    u8 panMask;
    u8 modify;
    u8 length;
    u8 sweep;
    u8 dummy4;
    u32 frequency;
    u32 wavePointer;
    u32 currentPointer;
    GbaPtr<MusicPlayerTrack> track;
    GbaPtr<SoundChannel> prevChannelPointer;
    GbaPtr<SoundChannel> nextChannelPointer;
    u32 dummy5[2];
};
static_assert(sizeof(CgbChannel) == sizeof(SoundChannel));
static_assert(offsetof(CgbChannel, gateTime) == offsetof(SoundChannel, gateTime));
static_assert(offsetof(CgbChannel, rhythmPan) == offsetof(SoundChannel, rhythmPan));
static_assert(offsetof(CgbChannel, frequency) == offsetof(SoundChannel, frequency));
static_assert(offsetof(CgbChannel, wavePointer) == offsetof(SoundChannel, wav));
static_assert(offsetof(CgbChannel, track) == offsetof(SoundChannel, track));
static_assert(offsetof(CgbChannel, prevChannelPointer) == offsetof(SoundChannel, prevChannelPointer));
static_assert(offsetof(CgbChannel, nextChannelPointer) == offsetof(SoundChannel, nextChannelPointer));

struct MusicPlayerTrack {
    u8 flags;
    u8 wait;
    u8 patternLevel;
    u8 repN;
    u8 gateTime;
    u8 key;
    u8 velocity;
    u8 runningStatus;
    u8 keyM;
    u8 pitM;
    s8 keyShift;
    s8 keyShiftX;
    s8 tune;
    u8 pitX;
    s8 bend;
    u8 bendRange;
    u8 volMR;
    u8 volML;
    u8 vol;
    u8 volX;
    s8 pan;
    s8 panX;
    s8 modM;
    u8 mod;
    u8 modT;
    u8 lfoSpeed;
    u8 lfoSpeedC;
    u8 lfoDelay;
    u8 lfoDelayC;
    u8 priority;
    u8 pseudoEchoVolume;
    u8 pseudoEchoLength;
    GbaPtr<SoundChannel> chan;
    ToneData tone;
    u8 gap[16];
    GbaPtr<const u8> cmdPtr;
    GbaPtr<const u8> patternStack[3];
};
static_assert(offsetof(MusicPlayerTrack, chan) == 32);
static_assert(offsetof(MusicPlayerTrack, tone) == 36);
// The start-of-song reset clears everything before the command pointer.
static_assert(offsetof(MusicPlayerTrack, cmdPtr) == 64);
static_assert(sizeof(MusicPlayerTrack) == 80);

typedef void (*MPlayFunc)(MusicPlayerInfo*, MusicPlayerTrack*);
typedef void MPlayMainFunc(MusicPlayerInfo*);

struct MusicPlayerInfo {
    GbaPtr<const SongHeader> songHeader;
    u32 status;
    u8 trackCount;
    u8 priority;
    u8 cmd;
    u8 checkSongPriority;
    u32 clock;
    GbaPtr<u8> memAccArea;
    u16 tempoD;
    u16 tempoU;
    u16 tempoI;
    u16 tempoC;
    u16 fadeOI;
    u16 fadeOC;
    u16 fadeOV;
    u16 gap;
    GbaPtr<MusicPlayerTrack> tracks;
    GbaPtr<const ToneData> tone;
    u32 ident;
    GbaPtr<MPlayMainFunc> MPlayMainNext;
    GbaPtr<MusicPlayerInfo> musicPlayerNext;
};
static_assert(sizeof(MusicPlayerInfo) == 56);

struct SoundInfo {
    u32 ident;
    u8 pcmDmaCounter;
    u8 reverb;
    u8 maxChans;
    u8 masterVolume;
    u8 freq;
    u8 mode;
    u8 maxLines;
    u8 c15;
    u8 pcmDmaPeriod;
    u8 gap[3];
    s32 pcmSamplesPerVBlank;
    s32 pcmFreq;
    s32 divFreq;
    GbaPtr<CgbChannel> cgbChans;
    GbaPtr<MPlayMainFunc> MPlayMainHead;
    GbaPtr<MusicPlayerInfo> musicPlayerHead;
    GbaPtr<void()> CgbSound;
    GbaPtr<void(u8)> CgbOscOff;
    GbaPtr<u32(u8, u8, u8)> MidiKeyToCgbFreq;
    GbaPtr<MPlayFunc> MPlayJumpTable;
    GbaPtr<void(u8, MusicPlayerInfo*, MusicPlayerTrack*)> plynote;
    GbaPtr<void()> ExtVolPit;
    u8 gap2[16];
    SoundChannel chans[MAX_DIRECTSOUND_CHANNELS];
    s8 pcmBuffer[PCM_DMA_BUF_SIZE * 2];
};
static_assert(offsetof(SoundInfo, pcmSamplesPerVBlank) == 16);
static_assert(offsetof(SoundInfo, chans) == 80);
static_assert(sizeof(SoundInfo) == 80 + 12 * 64 + 3168);

// One row of the player table (program data).
struct MusicPlayer {
    MusicPlayerInfo* info;
    MusicPlayerTrack* track;
    u8 numTracks;
    u16 checkSongPriority;
};

extern SoundInfo gSoundInfo;
extern CgbChannel gCgbChans[4];
extern MusicPlayerInfo gMPlayInfo_BGM;
extern MusicPlayerTrack gMPlayTracks[NUM_MPLAY_TRACKS];
extern u8 gMPlayMemAccArea[16];
extern const MusicPlayer gMPlayTable[NUM_MUSIC_PLAYERS];
extern const u16 gNumMusicPlayers;
// The song table in the cartridge, indexed by song number.
#define gSongTable (GBA_PTR(const Song, M4A_SONG_TABLE_ADDR))

// The engine record through the word at 0x03007FF0 (null before set-up).
static inline SoundInfo* SoundInfoPtr() { return GbaPtrFrom<SoundInfo>(*GBA_PTR(u32, SOUND_INFO_PTR_ADDR)); }
// The player record of a song's row, or null for a song without a valid row.
MusicPlayerInfo* m4aSongPlayer(u16 song);
// 1 when the track is one of the music player's (player 0) tracks.
int m4aTrackIsBgm(const MusicPlayerTrack* track);

// Looks for the song table in a cartridge image mapped at `base`: the one run
// of at least 962 song rows. addr is 0 unless exactly one run was found.
struct SongTableSearch {
    u32 addr;
    u32 candidates;
};
SongTableSearch m4aSearchSongTable(const u8* bytes, u32 base, u32 size);
// Searches the loaded cartridge, sets gSongTableAddr and logs the outcome.
void m4aLocateSongTable();
// Leaves the search to the first use of the song table; an address already
// set is kept.
void m4aDeferSongTableSearch();

void m4aSoundInit();
void m4aSoundMain();
void m4aSoundVSync();
void m4aSoundVSyncOn();
void m4aSoundVSyncOff();
void m4aSoundMode(u32 mode);
void m4aSongNumStartOrChange(u16 song);
void m4aSongNumStartOrContinue(u16 song);
void m4aSongNumStop(u16 song);
void m4aSongNumContinue(u16 song);
void m4aMPlayAllStop();
void m4aMPlayAllContinue();
void m4aMPlayStop(MusicPlayerInfo* mp);
void m4aMPlayContinue(MusicPlayerInfo* mp);
void m4aMPlayFadeOut(MusicPlayerInfo* mp, u16 speed);
void m4aMPlayFadeOutTemporarily(MusicPlayerInfo* mp, u16 speed);
void m4aMPlayFadeIn(MusicPlayerInfo* mp, u16 speed);
void m4aMPlayImmInit(MusicPlayerInfo* mp);
void m4aMPlayTempoControl(MusicPlayerInfo* mp, u16 tempo);
void m4aMPlayVolumeControl(MusicPlayerInfo* mp, u16 trackBits, u16 volume);
void m4aMPlayPitchControl(MusicPlayerInfo* mp, u16 trackBits, s16 pitch);
void m4aMPlayPanpotControl(MusicPlayerInfo* mp, u16 trackBits, s8 pan);
void m4aMPlayModDepthSet(MusicPlayerInfo* mp, u16 trackBits, u8 modDepth);
void m4aMPlayLFOSpeedSet(MusicPlayerInfo* mp, u16 trackBits, u8 lfoSpeed);

void MPlayStart(MusicPlayerInfo* mp, const SongHeader* header);
void MPlayContinue(MusicPlayerInfo* mp);
void MPlayFadeOut(MusicPlayerInfo* mp, u16 speed);
void SoundClear();
void SoundMain();
