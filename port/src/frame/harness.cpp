// Test-harness commands. The mode names start their modes; the commands that
// prepare battle and field states come with those subsystems.
#include "port/harness.h"

#include <cstdlib>
#include <cstring>

#include "port/game.h"

const char* PortHarnessModeName() {
    const PortGame* g = gPortGameCalls;
    const char* name = g && g->modeName ? g->modeName() : nullptr;
    return name ? name : "none";
}

int PortHarnessMode(const char* name, int arg) {
    const PortGame* g = gPortGameCalls;
    if (!name || !g) return 0;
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
