#pragma once
// The floor's story: its steps (story doors leading to events and boss
// battles, then the exit), the entry into a floor's world and into the two
// halls, and the world-dependent set-up every field entry makes (battle
// stage, friend cards, the second story's deck, journal flags).
//
// Story steps are cartridge records of the world (4 bytes each: event door,
// event id, two bytes the field does not read); a list ends with a step whose
// door is MAP_STORY_NO_DOOR. A step past that end, or a list without one
// within MAP_STORY_STEP_LIMIT steps, is refused with one log line.
#include "gba/types.h"
#include "map/map_floor.h"

#define MAP_STORY_NO_DOOR 255
#define MAP_STORY_STEP_LIMIT 32
#define MAP_STORY_NO_EVENT 255

// Battle stage of battles fought from each world 0-13.
extern const u8 gWorldBattleStages[MAP_WORLD_NAME_COUNT];

// The step record (bytes 0 and 1 used), or null when refused.
const u8* GetMapStoryStep(u8 step);

void AdvanceFloorStory();
void EnterFloorWorld();
void AdvanceToExitHall();
void EnterEntranceHall();
void EnterExitHall();
void UpdateGameWorld();
void UpdateWorldFriendFlags();
void SetWorldPipwickFlags();
void SetFloorPipwickFlags();
void SetHallDefaultSpawn();
// A story room becomes a plain room named "unknown place".
void MarkEventRoomDone(u8 room);
void MarkPastEventRoomsDone();
// The exit hall's event of the current floor and story, MAP_STORY_NO_EVENT for none.
u8 GetExitHallEvent();
// Sets the floor's story progress for reaching (cleared 0) or clearing it
// (the map launcher and the test harness start floors so).
void MapChkSetFloorProgress(u8 floor, u8 cleared);
