// Subtitles of the opening and the two ending movies, by language.
//
// PLACEHOLDER DATA: the texts and timings are stand-ins in the shape of the
// real lists (their counts per language are the real ones).
#include "evt/mode_movie.h"

// Entries with the same first value form a pair whose fourth value is 0, then 1, and the next
// pair's first value is 60 higher: 2, 2, 62. Three lines leave the last one without a partner,
// which is why the count in gMovieSubsOpening is 3 for English and 4 for the other languages.
static const MovieSub kOpeningEn[] = {
    {2, 0, "THE OPENING LINE 1", 0, 40, 1},
    {2, 0, "THE OPENING LINE 2", 1, 40, 1},
    {62, 0, "THE OPENING LINE 3", 0, 40, 1},
};
// French fills both pairs, so entry i has the first value 2 + 60 * (i / 2) and the fourth value i
// % 2. Entry 3 gives 2 + 60 * 1 = 62 and 1. German, Italian and Spanish follow the same pattern.
static const MovieSub kOpeningFr[] = {
    {2, 0, "LE OPENING LINE 1", 0, 40, 1},
    {2, 0, "LE OPENING LINE 2", 1, 40, 1},
    {62, 0, "LE OPENING LINE 3", 0, 40, 1},
    {62, 0, "LE OPENING LINE 4", 1, 40, 1},
};
static const MovieSub kOpeningDe[] = {
    {2, 0, "DER OPENING LINE 1", 0, 40, 1},
    {2, 0, "DER OPENING LINE 2", 1, 40, 1},
    {62, 0, "DER OPENING LINE 3", 0, 40, 1},
    {62, 0, "DER OPENING LINE 4", 1, 40, 1},
};
static const MovieSub kOpeningIt[] = {
    {2, 0, "IL OPENING LINE 1", 0, 40, 1},
    {2, 0, "IL OPENING LINE 2", 1, 40, 1},
    {62, 0, "IL OPENING LINE 3", 0, 40, 1},
    {62, 0, "IL OPENING LINE 4", 1, 40, 1},
};
static const MovieSub kOpeningEs[] = {
    {2, 0, "EL OPENING LINE 1", 0, 40, 1},
    {2, 0, "EL OPENING LINE 2", 1, 40, 1},
    {62, 0, "EL OPENING LINE 3", 0, 40, 1},
    {62, 0, "EL OPENING LINE 4", 1, 40, 1},
};
// Row order is the language index: English, French, German, Italian, Spanish. The count beside
// each pointer is written by hand, because a pointer does not carry the array's length. A line
// added to a list without raising its count stays out of reach of a reader that goes by the count,
// and too high a count reads past the array.
const MovieSubList gMovieSubsOpening[MOVIE_SUB_LANGUAGES] = {
    {kOpeningEn, 3},
    {kOpeningFr, 4},
    {kOpeningDe, 4},
    {kOpeningIt, 4},
    {kOpeningEs, 4},
};

// Fourteen lines in seven pairs, the first value rising in steps of 60. Entry i has 30 + 60 * (i /
// 2): entry 13 gives 30 + 60 * 6 = 390, with 1 as its fourth value.
static const MovieSub kEndingEn[] = {
    {30, 0, "THE ENDING LINE 1", 0, 40, 1},
    {30, 0, "THE ENDING LINE 2", 1, 40, 1},
    {90, 0, "THE ENDING LINE 3", 0, 40, 1},
    {90, 0, "THE ENDING LINE 4", 1, 40, 1},
    {150, 0, "THE ENDING LINE 5", 0, 40, 1},
    {150, 0, "THE ENDING LINE 6", 1, 40, 1},
    {210, 0, "THE ENDING LINE 7", 0, 40, 1},
    {210, 0, "THE ENDING LINE 8", 1, 40, 1},
    {270, 0, "THE ENDING LINE 9", 0, 40, 1},
    {270, 0, "THE ENDING LINE 10", 1, 40, 1},
    {330, 0, "THE ENDING LINE 11", 0, 40, 1},
    {330, 0, "THE ENDING LINE 12", 1, 40, 1},
    {390, 0, "THE ENDING LINE 13", 0, 40, 1},
    {390, 0, "THE ENDING LINE 14", 1, 40, 1},
};
// The five ending lists agree line by line in all values but the text. A value changed in one
// language alone would part that language from the other four.
static const MovieSub kEndingFr[] = {
    {30, 0, "LE ENDING LINE 1", 0, 40, 1},
    {30, 0, "LE ENDING LINE 2", 1, 40, 1},
    {90, 0, "LE ENDING LINE 3", 0, 40, 1},
    {90, 0, "LE ENDING LINE 4", 1, 40, 1},
    {150, 0, "LE ENDING LINE 5", 0, 40, 1},
    {150, 0, "LE ENDING LINE 6", 1, 40, 1},
    {210, 0, "LE ENDING LINE 7", 0, 40, 1},
    {210, 0, "LE ENDING LINE 8", 1, 40, 1},
    {270, 0, "LE ENDING LINE 9", 0, 40, 1},
    {270, 0, "LE ENDING LINE 10", 1, 40, 1},
    {330, 0, "LE ENDING LINE 11", 0, 40, 1},
    {330, 0, "LE ENDING LINE 12", 1, 40, 1},
    {390, 0, "LE ENDING LINE 13", 0, 40, 1},
    {390, 0, "LE ENDING LINE 14", 1, 40, 1},
};
static const MovieSub kEndingDe[] = {
    {30, 0, "DER ENDING LINE 1", 0, 40, 1},
    {30, 0, "DER ENDING LINE 2", 1, 40, 1},
    {90, 0, "DER ENDING LINE 3", 0, 40, 1},
    {90, 0, "DER ENDING LINE 4", 1, 40, 1},
    {150, 0, "DER ENDING LINE 5", 0, 40, 1},
    {150, 0, "DER ENDING LINE 6", 1, 40, 1},
    {210, 0, "DER ENDING LINE 7", 0, 40, 1},
    {210, 0, "DER ENDING LINE 8", 1, 40, 1},
    {270, 0, "DER ENDING LINE 9", 0, 40, 1},
    {270, 0, "DER ENDING LINE 10", 1, 40, 1},
    {330, 0, "DER ENDING LINE 11", 0, 40, 1},
    {330, 0, "DER ENDING LINE 12", 1, 40, 1},
    {390, 0, "DER ENDING LINE 13", 0, 40, 1},
    {390, 0, "DER ENDING LINE 14", 1, 40, 1},
};
static const MovieSub kEndingIt[] = {
    {30, 0, "IL ENDING LINE 1", 0, 40, 1},
    {30, 0, "IL ENDING LINE 2", 1, 40, 1},
    {90, 0, "IL ENDING LINE 3", 0, 40, 1},
    {90, 0, "IL ENDING LINE 4", 1, 40, 1},
    {150, 0, "IL ENDING LINE 5", 0, 40, 1},
    {150, 0, "IL ENDING LINE 6", 1, 40, 1},
    {210, 0, "IL ENDING LINE 7", 0, 40, 1},
    {210, 0, "IL ENDING LINE 8", 1, 40, 1},
    {270, 0, "IL ENDING LINE 9", 0, 40, 1},
    {270, 0, "IL ENDING LINE 10", 1, 40, 1},
    {330, 0, "IL ENDING LINE 11", 0, 40, 1},
    {330, 0, "IL ENDING LINE 12", 1, 40, 1},
    {390, 0, "IL ENDING LINE 13", 0, 40, 1},
    {390, 0, "IL ENDING LINE 14", 1, 40, 1},
};
static const MovieSub kEndingEs[] = {
    {30, 0, "EL ENDING LINE 1", 0, 40, 1},
    {30, 0, "EL ENDING LINE 2", 1, 40, 1},
    {90, 0, "EL ENDING LINE 3", 0, 40, 1},
    {90, 0, "EL ENDING LINE 4", 1, 40, 1},
    {150, 0, "EL ENDING LINE 5", 0, 40, 1},
    {150, 0, "EL ENDING LINE 6", 1, 40, 1},
    {210, 0, "EL ENDING LINE 7", 0, 40, 1},
    {210, 0, "EL ENDING LINE 8", 1, 40, 1},
    {270, 0, "EL ENDING LINE 9", 0, 40, 1},
    {270, 0, "EL ENDING LINE 10", 1, 40, 1},
    {330, 0, "EL ENDING LINE 11", 0, 40, 1},
    {330, 0, "EL ENDING LINE 12", 1, 40, 1},
    {390, 0, "EL ENDING LINE 13", 0, 40, 1},
    {390, 0, "EL ENDING LINE 14", 1, 40, 1},
};
// The five counts are equal here, unlike those of the other two movies. Five rows fill language
// slots 0 to 4; a larger MOVIE_SUB_LANGUAGES would leave the extra slots zeroed, with a null list
// and a count of 0, and a smaller one would not compile.
const MovieSubList gMovieSubsEnding[MOVIE_SUB_LANGUAGES] = {
    {kEndingEn, 14},
    {kEndingFr, 14},
    {kEndingDe, 14},
    {kEndingIt, 14},
    {kEndingEs, 14},
};

// Five pairs, first values 30 to 270. The languages differ in length in this movie: 10, 12, 11, 10
// and 11 lines, so a line index taken from one language need not exist in another.
static const MovieSub kDorranEndingEn[] = {
    {30, 0, "THE DORRAN ENDING LINE 1", 0, 40, 1},
    {30, 0, "THE DORRAN ENDING LINE 2", 1, 40, 1},
    {90, 0, "THE DORRAN ENDING LINE 3", 0, 40, 1},
    {90, 0, "THE DORRAN ENDING LINE 4", 1, 40, 1},
    {150, 0, "THE DORRAN ENDING LINE 5", 0, 40, 1},
    {150, 0, "THE DORRAN ENDING LINE 6", 1, 40, 1},
    {210, 0, "THE DORRAN ENDING LINE 7", 0, 40, 1},
    {210, 0, "THE DORRAN ENDING LINE 8", 1, 40, 1},
    {270, 0, "THE DORRAN ENDING LINE 9", 0, 40, 1},
    {270, 0, "THE DORRAN ENDING LINE 10", 1, 40, 1},
};
// French is the longest list, with a full sixth pair at 330. Its entries 10 and 11 have no
// counterpart in English or Italian, and entry 11 has none in German or Spanish either.
static const MovieSub kDorranEndingFr[] = {
    {30, 0, "LE DORRAN ENDING LINE 1", 0, 40, 1},
    {30, 0, "LE DORRAN ENDING LINE 2", 1, 40, 1},
    {90, 0, "LE DORRAN ENDING LINE 3", 0, 40, 1},
    {90, 0, "LE DORRAN ENDING LINE 4", 1, 40, 1},
    {150, 0, "LE DORRAN ENDING LINE 5", 0, 40, 1},
    {150, 0, "LE DORRAN ENDING LINE 6", 1, 40, 1},
    {210, 0, "LE DORRAN ENDING LINE 7", 0, 40, 1},
    {210, 0, "LE DORRAN ENDING LINE 8", 1, 40, 1},
    {270, 0, "LE DORRAN ENDING LINE 9", 0, 40, 1},
    {270, 0, "LE DORRAN ENDING LINE 10", 1, 40, 1},
    {330, 0, "LE DORRAN ENDING LINE 11", 0, 40, 1},
    {330, 0, "LE DORRAN ENDING LINE 12", 1, 40, 1},
};
// Eleven lines: the entry at 330 has the fourth value 0 and no partner with 1, as in the Spanish
// list.
static const MovieSub kDorranEndingDe[] = {
    {30, 0, "DER DORRAN ENDING LINE 1", 0, 40, 1},
    {30, 0, "DER DORRAN ENDING LINE 2", 1, 40, 1},
    {90, 0, "DER DORRAN ENDING LINE 3", 0, 40, 1},
    {90, 0, "DER DORRAN ENDING LINE 4", 1, 40, 1},
    {150, 0, "DER DORRAN ENDING LINE 5", 0, 40, 1},
    {150, 0, "DER DORRAN ENDING LINE 6", 1, 40, 1},
    {210, 0, "DER DORRAN ENDING LINE 7", 0, 40, 1},
    {210, 0, "DER DORRAN ENDING LINE 8", 1, 40, 1},
    {270, 0, "DER DORRAN ENDING LINE 9", 0, 40, 1},
    {270, 0, "DER DORRAN ENDING LINE 10", 1, 40, 1},
    {330, 0, "DER DORRAN ENDING LINE 11", 0, 40, 1},
};
static const MovieSub kDorranEndingIt[] = {
    {30, 0, "IL DORRAN ENDING LINE 1", 0, 40, 1},
    {30, 0, "IL DORRAN ENDING LINE 2", 1, 40, 1},
    {90, 0, "IL DORRAN ENDING LINE 3", 0, 40, 1},
    {90, 0, "IL DORRAN ENDING LINE 4", 1, 40, 1},
    {150, 0, "IL DORRAN ENDING LINE 5", 0, 40, 1},
    {150, 0, "IL DORRAN ENDING LINE 6", 1, 40, 1},
    {210, 0, "IL DORRAN ENDING LINE 7", 0, 40, 1},
    {210, 0, "IL DORRAN ENDING LINE 8", 1, 40, 1},
    {270, 0, "IL DORRAN ENDING LINE 9", 0, 40, 1},
    {270, 0, "IL DORRAN ENDING LINE 10", 1, 40, 1},
};
static const MovieSub kDorranEndingEs[] = {
    {30, 0, "EL DORRAN ENDING LINE 1", 0, 40, 1},
    {30, 0, "EL DORRAN ENDING LINE 2", 1, 40, 1},
    {90, 0, "EL DORRAN ENDING LINE 3", 0, 40, 1},
    {90, 0, "EL DORRAN ENDING LINE 4", 1, 40, 1},
    {150, 0, "EL DORRAN ENDING LINE 5", 0, 40, 1},
    {150, 0, "EL DORRAN ENDING LINE 6", 1, 40, 1},
    {210, 0, "EL DORRAN ENDING LINE 7", 0, 40, 1},
    {210, 0, "EL DORRAN ENDING LINE 8", 1, 40, 1},
    {270, 0, "EL DORRAN ENDING LINE 9", 0, 40, 1},
    {270, 0, "EL DORRAN ENDING LINE 10", 1, 40, 1},
    {330, 0, "EL DORRAN ENDING LINE 11", 0, 40, 1},
};
const MovieSubList gMovieSubsDorranEnding[MOVIE_SUB_LANGUAGES] = {
    {kDorranEndingEn, 10},
    {kDorranEndingFr, 12},
    {kDorranEndingDe, 11},
    {kDorranEndingIt, 10},
    {kDorranEndingEs, 11},
};
