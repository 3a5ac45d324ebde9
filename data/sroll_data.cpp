#include "sroll_data.h"

// PLACEHOLDER: one line every 64 bytes from the base; row 687 has no text.
static constexpr StaffRollLineTable MakeLines() {
    StaffRollLineTable t{};
    for (uint32_t i = 0; i + 1 < STAFF_ROLL_LINE_COUNT; i++)
        t.rows[i] = STAFF_ROLL_LINES_PLACEHOLDER_BASE + STAFF_ROLL_LINES_PLACEHOLDER_STRIDE * i;
    return t;
}
extern constexpr StaffRollLineTable sStaffRollLines = MakeLines();

// Records: operation, length in words, frame, arguments. Operations: 0 END,
// 1 RESTART, 2 SET_ANIM, 3 SET_DRAW_FLAGS, 4 SET_POS, 5 MOVE, 6 SPAWN_CHAR,
// 7 KILL_CHAR, 8 WAIT, 9 FADE_IN, 10 FADE_OUT, 11 ALPHA_IN, 12 ALPHA_OUT,
// 13 BLEND_ON, 14 BLEND_OFF, 15 SPAWN_EFFECT, 16 SET_MOTION.

// PLACEHOLDER: a character walks in semi-transparent, hops, sparkles and leaves.
static const int32_t kScriptWalk[] = {
    6,  6, 0,   0, 1,     0,        // spawn slot 0, character 1, animation 0
    4,  6, 0,   0, 40,    100,      // at (40, 100)
    3,  5, 0,   0, 0x800,           // draw flags
    13, 4, 0,   0,                  // semi-transparent
    11, 5, 0,   0, 30,              // alpha in over 30 frames
    5,  7, 1,   0, 120,   100, 60,  // move to (120, 100) in 60 frames
    8,  5, 61,  0, 20,              // wait 20
    16, 5, 90,  0, 2,               // hop
    15, 5, 100, 0, 0,               // effect kind 0
    2,  5, 120, 0, 1,               // animation 1
    14, 4, 150, 0,                  // opaque
    16, 5, 160, 0, 3,               // bob and sparkle
    12, 5, 200, 0, 30,              // alpha out
    10, 5, 240, 0, 10,              // fade out
    9,  5, 250, 0, 10,              // fade in
    7,  4, 300, 0,                  // kill slot 0
    0,  3, -1,
};

// PLACEHOLDER: two characters slide and sway, then the script starts over once.
static const int32_t kScriptPair[] = {
    6,  6, 0,   1, 2,   0,    // slot 1, character 2
    6,  6, 0,   2, 3,   0,    // slot 2, character 3
    4,  6, 0,   1, 200, 40,   //
    4,  6, 0,   2, 60,  120,  //
    16, 5, 1,   1, 1,         // slide down-left
    16, 5, 1,   2, 4,         // slide up-right
    15, 5, 30,  1, 1,         // effect kind 1
    15, 5, 40,  2, 2,         // effect kind 2
    16, 5, 60,  1, 5,         // sway
    16, 5, 60,  2, 0,         // still
    15, 5, 80,  1, 3,         // effect kind 3
    15, 5, 90,  2, 5,         // effect kind 5
    7,  4, 200, 1,            //
    7,  4, 200, 2,            //
    1,  3, 210,               // once more from the start
    0,  3, -1,
};

// PLACEHOLDER: one character crosses the screen and stays until the next script.
static const int32_t kScriptCross[] = {
    6, 6, 0,   0, 4,   0,        //
    4, 6, 0,   0, -16, 80,       //
    5, 7, 0,   0, 256, 80, 400,  //
    7, 4, 420, 0,                //
    0, 3, -1,
};

static const int32_t kScriptRest[] = {
    8, 5, 0,  0, 100,  // only a wait
    0, 3, -1,
};

const int32_t* const sStaffRollKeldanScripts[STAFF_ROLL_SCRIPT_COUNT] = {
    kScriptWalk, kScriptPair,  kScriptCross, kScriptRest,  kScriptWalk,  kScriptCross,
    kScriptRest, kScriptWalk,  kScriptPair,  kScriptCross, kScriptRest,  kScriptWalk,
    kScriptPair, kScriptCross, kScriptRest,  kScriptWalk,  kScriptCross,
};
const int32_t* const sStaffRollDorranScripts[STAFF_ROLL_SCRIPT_COUNT] = {
    kScriptPair,  kScriptWalk, kScriptRest,  kScriptCross, kScriptPair,  kScriptWalk,
    kScriptCross, kScriptRest, kScriptWalk,  kScriptPair,  kScriptCross, kScriptRest,
    kScriptWalk,  kScriptPair, kScriptCross, kScriptRest,  kScriptWalk,
};
