#pragma once
// Test-harness entry points that the frame-cycle developer switches call.
#include <cstdint>

// The current mode's name, or "none".
const char* PortHarnessModeName();
// Carries out a named command with an argument; 1 when done, 0 when the name
// is unknown or its condition is not met.
int PortHarnessMode(const char* name, int arg);
// Starts a song.
void PortHarnessSong(int song);
// 1 when TAVRO_TRACE_BATTLE is set: the battle logs its phase changes and the
// card requests its player side handles.
int PortHarnessTraceBattle();
// 1 when TAVRO_TRACE_STORY is set: the story events log their start, spawns,
// despawns, boss bodies, end, notice, grants and the mode they request.
int PortHarnessTraceStory();
// 1 when TAVRO_TRACE_FIELD is set: the field logs its floor moves, loaded
// floor states and the room records it makes and loads.
int PortHarnessTraceField();
// TAVRO_BOSS_HP: the cap on the hit points bosses and humanoid opponents
// start with, or -1 when unset (read once).
int PortHarnessBossHpCap();
// 1 when TAVRO_TRACE_BRAMBLE is set: the picture-book world logs its entry,
// logo, player states, the bear's actions and requests, prizes, exits, event
// bits and events.
int PortHarnessTraceBramble();
// TAVRO_TRACE_LINK: the link screens and driver log their steps.
int PortHarnessTraceLink();
// TAVRO_TRACE_MENUS: the field menu screens log their states, sounds and choices.
int PortHarnessTraceMenus();
// TAVRO_ROOM_SEED ("FLOOR:ROOM:TYPE:SEED"): 1 when a room record made for
// that room of that floor is to take that room type and seed, which are
// stored; read once, a malformed value refused with one log line.
int PortHarnessRoomSeed(int floor, int room, int* type, uint32_t* seed);
// The switch's reading, exposed for tests: 1 with the four values, else 0.
int PortParseRoomSeedSwitch(const char* value, int* floor, int* room, int* type, uint32_t* seed);
