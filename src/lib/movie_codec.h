#pragma once
// The movie codecs: key frames from a coarse grid of palette-coded points,
// delta frames from the previous picture with a bit-driven block tree, the
// 8 x 8 deblocking filter, and the raw, silent and 2-bit ADPCM audio.
//
// Pictures are RGB555 rows, width x height. Bit 15 carries no colour but takes
// part in the paired 32-bit arithmetic, so it is kept exactly as computed.
#include "gba/types.h"

struct MoviePlayer;

// Each returns 1, or 0 for a rejected input (what was written stays).
int PortMovieDecodeKey(u16* out, u32 width, u32 height, const u8* in, u32 size);
int PortMovieDecodeDelta(const u16* prev, u16* out, u32 width, u32 height, const u8* in, u32 size);
void PortMoviePostProcess(u16* picture, u32 width, u32 height);
int PortMovieDecodeAudio(const u8* in, u32 size, s8* out, u32 bytes, u32 codec);

// Install the slots that wrap the decoders for the open movie (gMoviePlayer);
// a rejected frame or block stops the program.
void PortMovieSetupVideo(MoviePlayer* m);
void PortMovieSetupAudio(MoviePlayer* m);

#define MOVIE_ADPCM_STEPS 89
extern const u16 sSteps[MOVIE_ADPCM_STEPS];
