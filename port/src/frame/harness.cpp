// Test-harness commands. The mode names start their modes; the commands that
// prepare battle and field states come with those subsystems.
#include "port/harness.h"

#include <cstdlib>
#include <cstring>

#include "port/game.h"
#include "port/sound_glue.h"

// Weak references: a test program with a game of its own links the platform
// without these, and the commands then find no mode.
const char* GetModeName() __attribute__((weak));
void ModeRequest(const Mode* mode, int32_t arg) __attribute__((weak));
void m4aSongNumStart(uint16_t song) __attribute__((weak));
#define HARNESS_MODES(X)                                                                                  \
    X(gModeDeck) X(gModeStatus) X(gModePipwick) X(gModeAllmap) X(gModeMapinspect) X(gModeWorldinspect) \
        X(gModeWorldselect) X(gModeRouletteTest) X(gModeWorldwarp) X(gModeMsTop) X(gModePremire)        \
            X(gModeSioBtlOption) X(gModeDebug) X(gModeBramble) X(gModeBattle)
#define WEAK_MODE(m) extern const Mode m __attribute__((weak));
HARNESS_MODES(WEAK_MODE)
#undef WEAK_MODE

struct HarnessModeName {
    const Mode* mode;
    const char* name;
};

// The modes a harness command may start by name, in lookup order.
static const HarnessModeName kHarnessModes[] = {
    {&gModeDeck, "Mode_Deck"},
    {&gModeStatus, "mode_status"},
    {&gModePipwick, "mode_pipwick"},
    {&gModeAllmap, "mode_allmap"},
    {&gModeMapinspect, "mode_mapinspect"},
    {&gModeWorldinspect, "mode_worldinspect"},
    {&gModeWorldselect, "mode_worldselect"},
    {&gModeRouletteTest, "WORLDSELECT"},
    {&gModeWorldwarp, "mode_worldwarp"},
    {&gModeMsTop, "mode_ms_top"},
    {&gModePremire, "Mode_Premire"},
    {&gModeSioBtlOption, "mode_sio_btl_option"},
    {&gModeDebug, "mode_debug"},
    {&gModeBramble, "mode_bramble"},
    {&gModeBattle, "mode_battle"},
};

const char* PortHarnessModeName() {
    const char* name = GetModeName ? GetModeName() : nullptr;
    return name ? name : "none";
}

int PortHarnessMode(const char* name, int arg) {
    if (!name || !ModeRequest) return 0;
    for (const HarnessModeName& m : kHarnessModes) {
        if (m.mode && strcmp(m.name, name) == 0) {
            ModeRequest(m.mode, arg);
            return 1;
        }
    }
    return 0;
}

void PortHarnessSong(int song) {
    if (m4aSongNumStart) m4aSongNumStart(uint16_t(song));
}

int PortHarnessTraceBattle() {
    static const int sOn = getenv("TAVRO_TRACE_BATTLE") != nullptr;
    return sOn;
}

int PortHarnessTraceLink() {
    static const int sOn = getenv("TAVRO_TRACE_LINK") != nullptr;
    return sOn;
}
