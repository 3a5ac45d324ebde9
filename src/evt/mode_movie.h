#pragma once
// The movie mode: plays one of the five cartridge movies with its subtitles,
// then continues the story (events 0, 26, 57 or the staff roll).
#include "gba/types.h"

enum MovieModeState : u16 {
    MOVIE_MODE_STATE_CLEAR = 0,
    MOVIE_MODE_STATE_WAIT = 1,
    MOVIE_MODE_STATE_PLAY = 2,
    MOVIE_MODE_STATE_EXIT = 3,
};

enum MovieFlag : u16 {
    MOVIE_FLAG_UPPER_SUB_PENDING = 1,
    MOVIE_FLAG_LOWER_SUB_PENDING = 2,
    MOVIE_FLAG_SOFT_RESET = 4,
    MOVIE_FLAG_PLAYING = 8,
};

#define MOVIE_SUB_MAX_GLYPHS 48
#define MOVIE_SKIP_FRAMES 60
#define MOVIE_SUB_OAM_SLOTS 96

// A subtitle: shown when the movie's frame counter reaches `frame`.
struct MovieSub {
    s16 frame;
    s16 x;             // added to the centred position
    const char* text;  // Latin glyph code, zero-terminated
    u8 line;           // 0 upper, else lower
    u16 duration;      // frames fully up before the fade
    u16 palette;       // OBJ palette bank
};

struct MovieSubList {
    const MovieSub* subs;
    u16 count;
};

// Subtitle lists by movie (opening, ending, second ending) and language
// (English, French, German, Italian, Spanish); data/movie_subs.cpp.
#define MOVIE_SUB_LANGUAGES 5
extern const MovieSubList gMovieSubsOpening[MOVIE_SUB_LANGUAGES];
extern const MovieSubList gMovieSubsEnding[MOVIE_SUB_LANGUAGES];
extern const MovieSubList gMovieSubsDorranEnding[MOVIE_SUB_LANGUAGES];

// The list of a movie id for a language; none (count 0) for movies 2 and 3.
MovieSubList GetMovieSubList(s32 movieId, u32 language);

void mode_movie_0(s32 movieId);
void mode_movie_1();
void mode_movie_2();
int HandleMovieFrame(int arg);
void MovieVBlankIntr();
s32 GetCenteredTextX(const u16* widths, u32 count);
u32 CountNonSpaceChars(const char* text);

// What tests read of the mode's state.
struct MovieModeView {
    u16 state;
    s32 movieId;
    s16 frame;
    u16 flags;
    s16 skipTimer;
    s16 subIndex;
    const MovieSub* upper;
    const MovieSub* lower;
    s16 upperTimer, lowerTimer;
    u16 upperLength, lowerLength;
    u16 upperAlpha, lowerAlpha;
    const u16* upperWidths;
    const u16* upperCodes;
};
MovieModeView GetMovieModeView();
// Starts the callback and handler on the movie's list without playing; a
// test may give its own list.
void MovieModeBeginSubs(s32 movieId, const MovieSub* subs = nullptr, u16 count = 0);
