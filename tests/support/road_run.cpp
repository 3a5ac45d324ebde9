#include "road_run.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

ChildOptions RoadRunOptions(const std::string& dataDir, const std::string& rom, int frames, int seed) {
    ChildOptions o = HeadlessGameOptions(dataDir);
    o.args.insert(o.args.end(), {"--rom", rom});  // beside --data-dir: each run its own folder
    o.env["TAVRO_BOT"] = "1";
    o.env["TAVRO_FAST"] = "1";
    o.env["TAVRO_TRACE_MODES"] = "1";
    o.env["TAVRO_TRACE_FIELD"] = "1";
    o.env["TAVRO_TRACE_STORY"] = "1";
    o.env["TAVRO_QUIT"] = std::to_string(frames);
    if (seed >= 0) o.env["TAVRO_SEED"] = std::to_string(seed);
    // Every weapon swing on the test cartridge does 10 damage, too little for
    // the later bosses' hit points in one try: bosses are capped, and the
    // summary says so.
    o.env["TAVRO_BOSS_HP"] = "10";
    o.timeoutSeconds = 3000;
    return o;
}

namespace {

bool Starts(const std::string& line, const char* prefix) { return line.compare(0, strlen(prefix), prefix) == 0; }

bool IsErrorLine(const std::string& line) {
    for (const char* bad : {"FATAL", "error", "could not", "no memory", "refused", "is missing", "malformed",
                            "outside the cartridge", "outside game data"})
        if (line.find(bad) != std::string::npos) return true;
    return false;
}

// The second story's events.
constexpr int kSecondStoryFirstEvent = 147, kSecondStoryLastEvent = 194;

constexpr int kHundredFoes = 121;

enum BattleEnd { END_WON, END_LOST, END_GAUGE_SHORT, END_ESCAPED };

// Counts the battle's outcome; no battle waits for one after it.
void CloseBattle(RoadSummary& s, int& battle, BattleEnd end) {
    if (end == END_WON) s.battlesWon++;
    if (end == END_LOST) s.battlesLost++;
    if (end == END_WON && battle >= 148 && battle <= 177) s.bossesBeaten++;
    if (battle == kHundredFoes) {
        switch (end) {
            case END_WON: s.hundredFoes.won++; break;
            case END_LOST: s.hundredFoes.lost++; break;
            case END_GAUGE_SHORT: s.hundredFoes.gaugeShort++; break;
            case END_ESCAPED: s.hundredFoes.escaped++; break;
        }
    }
    battle = -1;
}

// The hundred-foes battle's end goes to the event of its result: 82 the
// gauge full, 83 not, 84 run from.
BattleEnd EndByEvent(int battle, int event) {
    if (battle != kHundredFoes) return END_WON;
    return event == 83 ? END_GAUGE_SHORT : event == 84 ? END_ESCAPED : END_WON;
}

// A battle's end by the mode after it: won on to the story or the field,
// else lost (the continue screen, the title).
BattleEnd EndByMode(const std::string& mode) {
    return mode == "Event" || mode == "Mode_MapFld" || mode == "Mode_MapFix" || mode == "mode_movie" ||
                   mode == "mode_StaffRoll"
               ? END_WON
               : END_LOST;
}

}  // namespace

RoadSummary SummariseRoad(const std::string& log) {
    RoadSummary s;
    std::istringstream in(log);
    std::string line;
    int battle = -1;  // the battle whose outcome the next mode tells
    int rolled = 0;   // the story whose staff roll waits for its reset (1, 2), or 0
    int story = 0;    // the story of the last event started (0 first, 1 second)
    while (std::getline(in, line)) {
        if (IsErrorLine(line)) s.errorLines++;
        if (Starts(line, "trace: floor room ") && line.find(" made: ") != std::string::npos) s.roomsMade++;
        if (Starts(line, "trace: field save written:")) s.savesUsed++;
        if (Starts(line, "story: event ") && line.find(" start") != std::string::npos) {
            s.eventsPlayed++;
            const int event = atoi(line.c_str() + 13);
            story = event >= kSecondStoryFirstEvent && event <= kSecondStoryLastEvent ? 1 : 0;
            // Events log no mode line: one that follows a battle was routed
            // to by its end (a lost battle goes to the continue screen), as
            // when the hundred-foes battle is played again through its event.
            if (battle >= 0) CloseBattle(s, battle, EndByEvent(battle, event));
        }
        if (Starts(line, "story: staff roll end screen closed")) s.staffRolls++;
        if (Starts(line, "story: staff roll starts (first story)")) {
            s.firstStoryRolls++;
            rolled = 1;
        }
        if (Starts(line, "story: staff roll starts (second story)")) {
            s.secondStoryRolls++;
            rolled = 2;
        }
        // The start-up's line, once a reset; the lines of what asked for it
        // ("story: staff roll soft reset", a movie's) are not counted.
        if (Starts(line, "start: soft reset")) {
            s.softResets++;
            if (rolled) (rolled == 1 ? s.firstStoryResets : s.secondStoryResets)++;
            rolled = 0;
        }
        if (Starts(line, "bot: frame ")) {
            s.frames = atoi(line.c_str() + 11);
            const size_t at = line.find(" floor ");
            if (at != std::string::npos && atoi(line.c_str() + at + 7) > s.floors[story])
                s.floors[story] = atoi(line.c_str() + at + 7);
        }
        if (Starts(line, "mode: ")) {
            const std::string mode = line.substr(6, line.find(' ', 6) - 6);
            if (battle >= 0 && mode != "mode_battle") CloseBattle(s, battle, EndByMode(mode));
            if (mode == "mode_battle") battle = atoi(line.c_str() + line.find(" arg ") + 5);
            s.lastMode = mode;
        }
    }
    return s;
}

std::string FormatRoadSummary(const RoadSummary& s) {
    std::ostringstream o;
    o << "road: frames " << s.frames << " floors " << s.floors[0] << "+" << s.floors[1] << " rooms " << s.roomsMade
      << " battles " << s.battlesWon << " won " << s.battlesLost << " lost hundred foes "
      << s.hundredFoes.won + s.hundredFoes.gaugeShort + s.hundredFoes.escaped + s.hundredFoes.lost << " tries ("
      << s.hundredFoes.won << " won " << s.hundredFoes.gaugeShort << " gauge short " << s.hundredFoes.escaped
      << " escaped " << s.hundredFoes.lost << " lost) bosses " << s.bossesBeaten << " saves " << s.savesUsed
      << " events " << s.eventsPlayed << " staff rolls " << s.staffRolls << " (first " << s.firstStoryRolls
      << " second " << s.secondStoryRolls << ") soft resets " << s.softResets << " (after the first story's roll "
      << s.firstStoryResets << ", the second's " << s.secondStoryResets << ") errors " << s.errorLines << " last mode "
      << s.lastMode;
    return o.str();
}
