// The automatic player's levelling rule: before the door into a boss's
// battle it fights the room's field enemies (or, with none left, goes to a
// room next door) while its level is below the floor's mark, or after a lost
// try at that boss, a bounded number of hunts a try, then goes on to the door.
// A boss's door is a boss room's, or any story door whose step last led into
// a boss's battle (its event starts one), sought as a story door or, one
// already gone through for an earlier step, as any other door.
#include "bot/bot.h"
#include "port/port.h"

namespace PortBot {

constinit BotLevelling gBotLevelling;

namespace {

constexpr int kBossRoomDoor = 4;  // an event door's kind: into a boss's room

// The rule's rows, first match wins.
struct LevelRow {
    LevelChoice choice;
    const char* why;
    bool (*when)(const LevelView& v);
};

constexpr LevelRow kLevelRows[] = {
    {LEVEL_GO_ON, "not a boss's door", [](const LevelView& v) { return !v.bossDoor; }},
    {LEVEL_GO_ON, "hunts of this try spent", [](const LevelView& v) { return v.hunts >= kLevelHuntsPerTry; }},
    {LEVEL_GO_ON, "strong enough", [](const LevelView& v) { return v.level >= LevelWanted(v.floor) && !v.lost; }},
    {LEVEL_LEAVE, "no enemy in the room", [](const LevelView& v) { return v.enemies <= 0; }},
    {LEVEL_HUNT, "level below the floor's mark", [](const LevelView& v) { return v.level < LevelWanted(v.floor); }},
    {LEVEL_HUNT, "a try lost", [](const LevelView&) { return true; }},
};

}  // namespace

int LevelWanted(int floor) { return 3 * (floor < 0 ? 0 : floor) + kLevelOverFloor; }

LevelChoice LevelRule(const LevelView& v, const char** why) {
    for (const LevelRow& row : kLevelRows)
        if (row.when(v)) {
            if (why) *why = row.why;
            return row.choice;
        }
    return LEVEL_GO_ON;
}

namespace {

bool StoryStepKnown(const PortBotFloor& f) {
    return f.valid && f.storyStepDoor > 0 && f.storyStepDoor <= f.eventDoorCount &&
           f.storyStepDoor <= PORT_BOT_EVENT_DOORS;
}

// The floor and story step's door, as one number.
int StepKey(const PortBotFloor& f, int floor) { return floor * 256 + f.storyStepDoor; }

}  // namespace

int BossDoorAhead(const PortBotFloor& f, int floor) {
    if (!StoryStepKnown(f)) return 0;
    return f.eventDoors[f.storyStepDoor - 1].kind == kBossRoomDoor ||
           (floor >= 0 && StepKey(f, floor) == gBotLevelling.levelKey);
}

int IsBossDoor(const PortBotFloor& f, int floor, int room, int side) {
    if (!BossDoorAhead(f, floor) || room < 0 || room >= PORT_BOT_ROOMS || side < 0 || side > 3) return 0;
    const PortBotEventDoor& e = f.eventDoors[f.storyStepDoor - 1];
    return e.side == side && f.links[room][side] == e.room;
}

void NoteBossBattle(const PortBotFloor& f, int floor) {
    BotLevelling& st = gBotLevelling;
    // The step whose door led here leads to a boss: its tries count from now.
    if (StoryStepKnown(f) && StepKey(f, floor) != st.levelKey) {
        st.levelKey = StepKey(f, floor);
        st.levelLost = st.levelHunts = 0;
    }
    st.levelFought = 1;
}

int LevelLeaveSide(const PortBotFloor& f, int floor, int room) {
    if (!BossDoorAhead(f, floor)) return PathStep(f, room, GOAL_UNEXPLORED);
    // The room behind the boss's door is no room to hunt in, nor a way on.
    const int boss = f.eventDoors[f.storyStepDoor - 1].room;
    PortBotFloor without = f;
    for (auto& sides : without.links)
        for (uint8_t& to : sides)
            if (to == boss) to = 255;
    return PathStep(without, room, GOAL_UNEXPLORED);
}

LevelChoice HuntBeforeBoss(const PortBotFloor& f, int floor, int level, int enemies, int room, uint32_t frame) {
    BotLevelling& st = gBotLevelling;
    LevelView v{BossDoorAhead(f, floor), floor, level, 0, 0, enemies};
    if (!v.bossDoor) return LEVEL_GO_ON;
    // Back at the same boss's door after its battle: that try was lost.
    const int key = StepKey(f, floor);
    if (key != st.levelKey) {
        st.levelKey = key;
        st.levelLost = st.levelHunts = st.levelFought = 0;
    } else if (st.levelFought) {
        st.levelLost++;
        st.levelHunts = st.levelFought = 0;
    }
    v.lost = st.levelLost, v.hunts = st.levelHunts;
    const char* why = "";
    const LevelChoice choice = LevelRule(v, &why);
    if (choice == LEVEL_GO_ON) return choice;
    st.levelHunts++;
    PortLog("bot: frame %u %s room %d before the boss's door (%s: level %d, mark %d, lost %d, hunt %d of %d)",
            unsigned(frame), choice == LEVEL_HUNT ? "hunts field enemies in" : "leaves for enemies elsewhere:", room,
            why, level, LevelWanted(floor), v.lost, st.levelHunts, kLevelHuntsPerTry);
    return choice;
}

}  // namespace PortBot
