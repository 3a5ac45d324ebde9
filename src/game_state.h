#pragma once
// The persistent state of one play-through.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "listpool.h"
#include "map/map_floor.h"
#include "player_progression.h"

enum GameFlag : u32 {
    GAME_FLAG_MAP_ENEMY_BATTLE = 2,
    GAME_FLAG_FIRST_STRIKE = 4,
    GAME_FLAG_DORRAN = 8,  // the second story is being played
    GAME_FLAG_SECOND_FILE = 16,
    GAME_FLAG_KELDAN_CLEAR = 32,
    GAME_FLAG_BATTLE_NOT_WON = 64,
    GAME_FLAG_FRIENDS_SAVED = 128,
    GAME_FLAG_DARK_POINTS_LOCKED = 256,
    GAME_FLAG_DORRAN_TITLE = 512,
    GAME_FLAG_GULPGAGE_BATTLE = 1024,
    GAME_FLAG_DORRAN_CLEAR = 2048,
};
// Progress over both stories; it comes from the save header.
#define GAME_FLAG_STORY_PROGRESS (GAME_FLAG_KELDAN_CLEAR | GAME_FLAG_DORRAN_TITLE | GAME_FLAG_DORRAN_CLEAR)

#define SAVE_FILE_SUMMARY_COUNT 4
#define PLAY_TIME_MAX 359999  // 99:59:59

struct FldPos {
    s32 x, y, z, ground;  // 24.8 field coordinates
};

struct SaveFileSummary {
    u8 floor;
    u8 world;
    u8 level;
    u8 pad_03;
    u32 playTime;
};
static_assert(sizeof(SaveFileSummary) == 8);

// A field enemy kept over a battle, a menu screen or a cancelled room
// creation (map/map_enm.h owns its meaning).
struct MapEnmDef;
struct MapEnmWork;
struct MapEnmCache {
    FldPos pos;
    u8 angle;
    s32 speed;
    u8 spare[4];
    ListNode node;
    GbaPtr<const MapEnmDef> def;
    GbaPtr<void(MapEnmWork*)> update;
};
#define MAP_ENM_CACHE_SIZE 56
static_assert(offsetof(MapEnmCache, speed) == 20);
static_assert(offsetof(MapEnmCache, node) == 28);
static_assert(offsetof(MapEnmCache, def) == 48);
static_assert(sizeof(MapEnmCache) == MAP_ENM_CACHE_SIZE);

struct GameState {
    u8 fieldResume;
    u32 randomSeed;
    u32 flags;
    u8 world;
    u8 battleStage;
    s8 floor;
    u8 mapMenuCursor;
    u16 battleCount;
    FldPos fieldPosition;
    u8 fieldAngle;
    s32 fieldSpeed, fieldVz;
    u16 fieldState;
    s16 hp;
    s32 fieldTargetX, fieldTargetY, fieldTargetZ;
    MapEnmCache enemyCache[3];
    ListPool enemyCachePool;
    PlayerProgression progression;
    u16 availableWorlds;
    u8 unk_182[2];
    GameFloor floors[GAME_FLOOR_COUNT];
    u32 roomEffect;
    SaveFileSummary fileSummaries[SAVE_FILE_SUMMARY_COUNT];
    u32 playTime;
    u16 linkMaxHp, linkAp;
    u8 linkLevel;
    u64 linkLearnedStocks, linkLearnedStocks2;
    u16 linkPartnerMaxHp, linkPartnerAp;
    u8 linkPartnerLevel;
    u64 linkPartnerLearnedStocks, linkPartnerLearnedStocks2;
};

extern GameState gGameState;
// A value the battle core keeps for the whole play-through; the game reset clears it.
extern u32 gBtlPlayValue;

void ResetGameState();
void ClearFieldResume();
void RequestFieldResume();
void SeedGameRandom();
void UpdatePlayTime();
void SetupKeldanNewGame();
void SetupDorranNewGame();
