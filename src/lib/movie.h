#pragma once
// Movie player: a container read in place from the cartridge (header, frame
// table, video frames, audio section), frames decoded into a 16-bit picture
// copied to the mode-3 bitmap, audio streamed into rings that DMA 1/2 feed to
// the FIFOs, and frames paced against a clock of scanlines.
//
// Invariants once a movie is open: every table, frame and audio block lies in
// the cartridge; no frame is larger than the largest frame size and no block
// larger than the largest block size (so each fits `decodeBuf`); every block
// holds at least its size word.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"

#define MOVIE_COUNT 5
#define MOVIE_HEADER_SIZE 0x24u
#define MOVIE_MAX_WIDTH 240u
#define MOVIE_MAX_HEIGHT 160u
#define MOVIE_AUDIO_BUF_SIZE 8192u
#define MOVIE_AUDIO_MAX_BYTES 16385u  // largest decoded size one block may ask for
#define MOVIE_LATE_SECONDS 0.01f      // later than this, frames are decoded but not shown
#define MOVIE_TICKS_PER_FRAME 228u    // scanlines per frame
#define MOVIE_SECONDS_PER_TICK 7.3433e-5f
#define MOVIE_SCREEN_STRIDE 480u  // bytes per row of the 240-pixel bitmap

#define SND_STREAM_RING_FRAMES 30
#define SND_STREAM_SLACK 32
#define SND_STREAM_DMA_CONTROL 0xB6400000u
#define SND_STREAM_SOUNDCNT_MONO 0x0B04u
#define SND_STREAM_SOUNDCNT_STEREO 0xA90Cu

enum MovieFrameType : u8 {
    MOVIE_FRAME_KEY = 0,
    MOVIE_FRAME_DELTA = 1,
    MOVIE_FRAME_DELTA_DEBLOCK = 2,
};

enum MovieAudioCodec : u32 {
    MOVIE_AUDIO_RAW = 0,
    MOVIE_AUDIO_SILENCE = 1,
    MOVIE_AUDIO_ADPCM2 = 2,
};

// The game's movies by number 1-5: gMovieOpening, gMovieEvent026, gMovieEvent057,
// gMovieEnding, gMovieDorranEnding.
inline constexpr u32 gMovieContainers[MOVIE_COUNT] = {0x0812FB24u, 0x084B466Cu, 0x084C7D98u, 0x085303ECu, 0x086CF14Cu};
// The container of a movie number; numbers outside 1-5 give the last.
u32 MovieContainerAddr(s32 movie);

typedef void MovieKeyFrameFunc(u16* out, u32 width, u32 height, const u8* in);
typedef void MovieDeltaFrameFunc(const u16* prev, u16* out, const u8* in);
typedef void MoviePostProcessFunc(u16* picture, u32 width, u32 height);
typedef void MovieAudioFunc(const u8* in, s8* out, u32 bytes);

typedef void* MovieAllocFunc(u32 size);
typedef void MovieFreeFunc(void* p);

// One open movie, in the IWRAM heap. Table pointers point into the container.
struct MoviePlayer {
    GbaPtr<const u8> data;
    GbaPtr<const u8> videoData;
    GbaPtr<const u8> videoPos;
    GbaPtr<const u8> audioData;
    GbaPtr<const u8> audioPos;
    GbaPtr<u16> frameBuf;  // the last decoded picture, reference of the next delta frame
    GbaPtr<u16> workBuf;   // the picture being decoded
    GbaPtr<s8> audioBuf;
    u32 width;
    u32 height;
    f32 frameRate;
    u32 frameCount;
    u32 audioBlockCount;
    u32 channels;
    u32 sampleRate;
    u32 audioCodecId;
    GbaPtr<const u8> frameTypes;
    GbaPtr<const u8> frameSizes;  // u16 little-endian, possibly unaligned
    GbaPtr<const u8> audioBlockTypes;
    GbaPtr<const u8> audioBlockSizes;
    GbaPtr<u8> decodeBuf;
    u32 frameIndex;
    u32 audioBlockIndex;
    u32 startTicks;
    u32 timingStarted;
    f32 secondsPerFrame;
    u32 frameDecoded;
    u32 framePresent;
    GbaPtr<MovieKeyFrameFunc> decodeKeyFrame;
    GbaPtr<MoviePostProcessFunc> postProcessFrame;
    GbaPtr<MovieDeltaFrameFunc> decodeDeltaFrame;
    GbaPtr<MovieAudioFunc> decodeAudio;
    u8 videoDone;
    u8 audioDone;  // 2: the movie has no audio
};
static_assert(sizeof(MoviePlayer) == 132);
static_assert(offsetof(MoviePlayer, width) == 32);
static_assert(offsetof(MoviePlayer, frameTypes) == 64);
static_assert(offsetof(MoviePlayer, decodeBuf) == 80);
static_assert(offsetof(MoviePlayer, decodeKeyFrame) == 112);
static_assert(offsetof(MoviePlayer, videoDone) == 128);

// The allocators of the player and the stream, and the movie clock.
struct MovieHeap {
    GbaPtr<MovieAllocFunc> iwramAlloc;
    GbaPtr<MovieAllocFunc> ewramAlloc;
    GbaPtr<MovieFreeFunc> iwramFree;
    GbaPtr<MovieFreeFunc> ewramFree;
    u32 ticks;
};
static_assert(sizeof(MovieHeap) == 20);

// The audio rings, one per channel, of 30 frames each.
struct SndStream {
    GbaPtr<s8> buffers[2];
    u32 writePos[2];
    u32 totalWritten[2];
    u32 lockPos[2];
    u32 lockTotal[2];
    u32 dmaOffset;
    u32 playedTotal;
    u32 samplesPerFrame;
    u32 bufferSize;
    u32 sampleRate;
    u32 timerReload;
    u32 channels;
    u32 playing;
    GbaPtr<MovieAllocFunc> iwramAlloc;
    GbaPtr<MovieAllocFunc> ewramAlloc;
    GbaPtr<MovieFreeFunc> iwramFree;
    GbaPtr<MovieFreeFunc> ewramFree;
};
static_assert(sizeof(SndStream) == 88);

// A locked stretch of a ring: up to two spans when it wraps.
struct SndStreamSpan {
    s8* first;
    u32 firstLength;
    s8* second;
    u32 secondLength;
};

extern GbaPtr<MoviePlayer> gMoviePlayer;
extern MovieHeap gMovieHeap;
extern SndStream gSndStream;

// Player (movie.cpp)
void MovieSetCallbacks(MovieAllocFunc* iwramAlloc, MovieAllocFunc* ewramAlloc, MovieFreeFunc* iwramFree,
                       MovieFreeFunc* ewramFree);
void MovieSetHeapCallbacks(MovieAllocFunc* iwramAlloc, MovieAllocFunc* ewramAlloc, MovieFreeFunc* iwramFree,
                           MovieFreeFunc* ewramFree);
int MovieStart(u32 container);
int MoviePlay(int (*callback)(int), int arg);
void MovieClose();
void MovieUpdate();
void MovieAdvanceTicks();
u32 MovieGetTicks();
f32 MovieTicksToSeconds(u32 ticks);

MoviePlayer* MovieOpen(u32 container);
void MovieFree(MoviePlayer* m);
void MovieSetupVideoCodec(MoviePlayer* m);
void MovieSetupAudioCodec(MoviePlayer* m);
void MovieDecodeFrame(MoviePlayer* m);
void MovieDrawFrame(MoviePlayer* m, u8* dest);
// Decodes the current frame and, when presenting, copies the rectangle
// (x, y, width, rows) to dest with `stride` bytes per row; 0 for a rectangle
// outside the picture.
int MovieDrawFrameRect(MoviePlayer* m, u32 x, u32 y, u32 width, u32 rows, u8* dest, u32 stride);
int MovieCopyFrameRect(const MoviePlayer* m, u32 x, u32 y, u32 width, u32 rows, u8* dest, u32 stride);
int MovieAdvanceFrame(MoviePlayer* m);
int MovieSyncFrame(MoviePlayer* m);
u32 MovieGetAudioBlockSamples(const MoviePlayer* m);
void MovieDecodeAudioBlock(MoviePlayer* m, const SndStreamSpan* a, const SndStreamSpan* b);
// Locks, decodes and unlocks the current block; 0 when it does not fit.
int MovieQueueAudioBlock(MoviePlayer* m);
int MovieAdvanceAudioBlock(MoviePlayer* m);
u32 MovieGetChannels(const MoviePlayer* m);
u32 MovieGetSampleRate(const MoviePlayer* m);
void MovieGetSize(const MoviePlayer* m, u32* width, u32* height);
u32 MovieFrameSize(const MoviePlayer* m, u32 frame);
u32 MovieAudioBlockSize(const MoviePlayer* m, u32 block);

// Audio rings (movie_stream.cpp)
void SndStreamSetCallbacks(MovieAllocFunc* iwramAlloc, MovieAllocFunc* ewramAlloc, MovieFreeFunc* iwramFree,
                           MovieFreeFunc* ewramFree);
// 0 when a ring cannot be allocated (nothing stays allocated then).
int SndStreamInit(u32 rate, u32 channels);
void SndStreamStart();
void SndStreamStop();
void SndStreamUpdate();
// 0 (nothing locked) when the length exceeds the ring or the channel is absent.
int SndStreamLock(u32 channel, u32 length, SndStreamSpan* span);
void SndStreamUnlock(u32 channel);
void SndStreamClose();
