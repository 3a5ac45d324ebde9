// Test-harness commands. The mode names start their modes; the commands that
// prepare battle and field states come with those subsystems.
#include "port/harness.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "port/game.h"
#include "port/port.h"

// Lets a test harness steer the game through the gPortGameCalls table and answers which developer
// switches are on. Each table entry is checked before use, so a game without it gives a fallback
// such as "none" or 0. The switches are read from the environment on first use and then kept, so
// later changes to it have no effect.
const char* PortHarnessModeName() {
    const PortGame* g = gPortGameCalls;
    const char* name = g && g->modeName ? g->modeName() : nullptr;
    return name ? name : "none";
}

int PortHarnessMode(const char* name, int arg) {
    const PortGame* g = gPortGameCalls;
    if (!name || !g) return 0;
    // A negative result means the game does not know the command, and the name is then looked up
    // among the modes; 0 or more is the final answer.
    if (g->harnessCommand) {
        int done = g->harnessCommand(name, arg);
        if (done >= 0) return done;
    }
    if (!g->modeRequest || !g->harnessModes) return 0;
    for (int i = 0; i < g->harnessModeCount; i++) {
        const PortModeName& m = g->harnessModes[i];
        if (m.mode && m.name && strcmp(m.name, name) == 0) {
            g->modeRequest(m.mode, arg);
            return 1;
        }
    }
    return 0;
}

void PortHarnessSong(int song) {
    const PortGame* g = gPortGameCalls;
    if (g && g->songStart) g->songStart(uint16_t(song));
}

// Being set is what counts, so even an empty value turns the trace on.
int PortHarnessTraceBattle() {
    static const int sOn = getenv("TAVRO_TRACE_BATTLE") != nullptr;
    return sOn;
}

int PortHarnessTraceStory() {
    static const int sOn = getenv("TAVRO_TRACE_STORY") != nullptr;
    return sOn;
}

int PortHarnessTraceField() {
    static const int sOn = getenv("TAVRO_TRACE_FIELD") != nullptr;
    return sOn;
}

int PortHarnessTraceBramble() {
    static const int sOn = getenv("TAVRO_TRACE_BRAMBLE") != nullptr;
    return sOn;
}

int PortHarnessTraceLink() {
    static const int sOn = getenv("TAVRO_TRACE_LINK") != nullptr;
    return sOn;
}

int PortHarnessTraceMenus() {
    static const int sOn = getenv("TAVRO_TRACE_MENUS") != nullptr;
    return sOn;
}

// The %n offset must land on the end of the text, so "3:7:12:99" passes with offset 9 and
// "3:7:12:99x" does not. Signs and spaces are refused separately because sscanf takes them, and
// %llu would wrap a negative seed. A refused text may already have changed floor, room and type,
// but not the seed.
int PortParseRoomSeedSwitch(const char* value, int* floor, int* room, int* type, uint32_t* seed) {
    unsigned long long s = 0;
    int used = -1;
    if (!value || sscanf(value, "%d:%d:%d:%llu%n", floor, room, type, &s, &used) != 4 || value[used] != '\0' ||
        *floor < 0 || *floor > 12 || *room < 0 || *room > 31 || *type < 0 || *type > 23 || s > 0xFFFFFFFFull ||
        value[strcspn(value, "-+ ")] != '\0')
        return 0;
    *seed = uint32_t(s);
    return 1;
}

int PortHarnessRoomSeed(int floor, int room, int* type, uint32_t* seed) {
    static int sFloor = -1, sRoom = -1, sType;
    static uint32_t sSeed;
    static bool sRead;
    if (!sRead) {
        sRead = true;
        if (const char* v = getenv("TAVRO_ROOM_SEED");
            v && !PortParseRoomSeedSwitch(v, &sFloor, &sRoom, &sType, &sSeed)) {
            PortLog(
                "start: TAVRO_ROOM_SEED=%s is not FLOOR:ROOM:TYPE:SEED (floor 0-12, room 0-31, room type 0-23, "
                "seed 0-4294967295); rooms are made as without it",
                v);
            // A refused "3:7:99:1" has already stored floor 3 and room 7, which would otherwise
            // match below.
            sFloor = sRoom = -1;
        }
    }
    if (floor != sFloor || room != sRoom) return 0;
    *type = sType;
    *seed = sSeed;
    return 1;
}
