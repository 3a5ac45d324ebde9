#pragma once
// Process-wide services of the platform layer: logging, fatal errors, ticks,
// the game's data sections and the start-up switches.
#include <cstddef>
#include <cstdint>

#define PORT_GAME_TITLE "Velmark Lumens: Ledger of Echoes"

#if defined(__GNUC__)
#define PORT_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define PORT_PRINTF(f, a)
#endif

void PortLog(const char* fmt, ...) PORT_PRINTF(1, 2);
[[noreturn]] void PortFatal(const char* fmt, ...) PORT_PRINTF(1, 2);
uint32_t PortTicks();

// Locates the game library's initialised (vldata) and uninitialised (vlbss)
// globals. Stops through PortFatal when either is missing.
void PortGameSections(char** data, size_t* dataSize, char** bss, size_t* bssSize);

// Start-up switches decoded from the command line and the environment.
extern int gPortIntroRequested;
extern int gPortStartupLanguage;
extern int gPortMovieTest;
extern int gPortBattleTest;
extern int gPortBattleRoom;  // room effect for gPortBattleTest, -1 when not given
extern int gPortEventTest;
extern int gPortRandomSeed;  // "TAVRO_SEED": replaces the frame counter as a random seed, -1 when not given
extern int gPortStoryTest;   // event id of TAVRO_STORY, -1 when not given
extern int gPortStoryFloor, gPortStoryWorld;  // its floor and world, -1 when not given
extern const char* gPortRomPath;
// "<dump>.tables" beside the loaded dump, where the table search keeps its
// result; empty when no dump file was loaded.
extern char gPortRomTableCachePath[4096];
// That file whole when it has exactly `size` bytes, else false; writing it
// replaces it whole (a failure is logged, nothing else happens).
bool PortRomTableCacheRead(void* data, uint32_t size);
void PortRomTableCacheWrite(const void* data, uint32_t size);

// Command line and switches (start-up steps 1-2); exposed for tests.
// Returns -1 to go on, or the exit status after --help, --version (0) or an
// unknown option (2), whose text it has printed.
int PortParseCommandLine(int argc, char** argv);
// The usage text of --help.
const char* PortUsage();
void PortReadStartSwitches();
// Window size from "TAVRO_WINDOW": 1 and the size when it holds a valid one.
int PortParseWindowSwitch(const char* value, int* w, int* h);

// The whole start-up; returns only on failure (status for main).
struct PortGame;
int PortMain(int argc, char** argv, const PortGame* game);
// The quit sequence: writes the save and the settings and exits with status 0.
[[noreturn]] void PortQuit();
