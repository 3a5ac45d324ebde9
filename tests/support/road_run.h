#pragma once
// The road: the game from power-on, played by the automatic player on the
// test cartridge without any switch that jumps, and what its trace lines say
// of the run.
#include <string>

#include "child_process.h"

struct RoadSummary {
    // The highest floor the status lines show in each story (first, second);
    // a line belongs to the story of the last event started before it.
    int floors[2] = {0, 0};
    int roomsMade = 0;
    // Battles won (the hundred-foes battle only with its gauge full) and
    // lost; the hundred-foes battle's other tries, its gauge not full or run
    // from, are neither.
    int battlesWon = 0, battlesLost = 0;
    struct {
        int won = 0, gaugeShort = 0, escaped = 0, lost = 0;
    } hundredFoes;         // its tries by result
    int bossesBeaten = 0;  // won battles 148-177
    int savesUsed = 0;
    int eventsPlayed = 0;
    int frames = 0;  // the last status line's frame
    int errorLines = 0;
    int staffRolls = 0;                               // end screens closed
    int firstStoryRolls = 0, secondStoryRolls = 0;    // staff rolls started, by story
    int softResets = 0;                               // "start: soft reset": one line a reset
    int firstStoryResets = 0, secondStoryResets = 0;  // resets that came next after that story's staff roll
    std::string lastMode;                             // the last mode the harness named
};

// The run's options: headless, TAVRO_BOT and TAVRO_FAST, the mode, field and
// story traces, quit at `frames`; `seed` < 0 sets no TAVRO_SEED. Bosses' hit
// points are capped at 10 (TAVRO_BOSS_HP): on the test cartridge a weapon
// swing does 10 damage, too little for the later bosses in one try.
ChildOptions RoadRunOptions(const std::string& dataDir, const std::string& rom, int frames, int seed);
RoadSummary SummariseRoad(const std::string& log);
// One line: "road: frames N floors N+N (first story, second) rooms N battles N won N lost hundred foes N tries
// (N won N gauge short N escaped N lost) bosses N saves N events N staff rolls N (first N second N) soft resets N
// (after the first story's roll N, the second's N) ...".
std::string FormatRoadSummary(const RoadSummary& s);
