#pragma once
// The battle's work record: one per card side. gBtlWork is the battle's own,
// gDorranBtlWork the opponent's card side in humanoid, tutorial and versus
// battles. Positions are 24.8 fixed point unless marked px. Records only: the
// battle (btl/btl_work.h) owns and fills them; the card sides read and write them.
#include <cstddef>

#include "gba/ptr.h"
#include "gba/types.h"
#include "listpool.h"
#include "player_progression.h"
#include "taskpool.h"

struct BtlObj;
struct Collider;
struct ObjTiles;

// The mode argument. Ids 0-146 are wave formations.
enum BattleId : u32 {
    BATTLE_FORMATION_LAST = 146,
    BATTLE_CARD_SOLDIERS = 120,
    BATTLE_HUNDRED_FOES = 121,
    BATTLE_NONE = 147,
    BATTLE_BOSS_FIRST = 148,
    BATTLE_BOSS_LAST = 156,
    BATTLE_HUM_FIRST = 157,
    BATTLE_HUM_LAST = 177,
    BATTLE_TUTORIAL_FIRST = 178,
    BATTLE_TUTORIAL_LAST = 184,
    BATTLE_ENEMY_TEST = 185,
};
#define BATTLE_FORMATION_COUNT 147

enum BattleClass : u8 {
    BATTLE_CLASS_FORMATION,
    BATTLE_CLASS_BOSS,
    BATTLE_CLASS_HUMANOID,
    BATTLE_CLASS_TUTORIAL,
    BATTLE_CLASS_DEVELOPER,  // 147 and 185: no enemy unless the battle checker spawns one
    BATTLE_CLASS_INVALID,    // above 185
};

enum BtlFlag : u64 {
    BTL_FLAG_ENEMY_FRAME_CHANGED = 1ull << 0,
    BTL_FLAG_STOCK_SEQUENCE = 1ull << 1,
    BTL_FLAG_BOSS_BATTLE = 1ull << 2,
    BTL_FLAG_PUSHING_EDGE = 1ull << 3,
    BTL_FLAG_ESCAPED = 1ull << 4,
    BTL_FLAG_CARD_PLAY_ENDED = 1ull << 5,
    BTL_FLAG_OPPONENT_CARD_ACTION = 1ull << 6,
    BTL_FLAG_CARD_ACTIVE = 1ull << 7,
    BTL_FLAG_BIT_8 = 1ull << 8,  // cleared with BTL_FLAG_RELOAD_DEAL
    BTL_FLAG_CARD_PLAY_START = 1ull << 10,
    BTL_FLAG_HUM_BATTLE = 1ull << 11,
    BTL_FLAG_VS_LINK_PARENT = 1ull << 12,
    BTL_FLAG_FIELD_HIDDEN = 1ull << 13,
    BTL_FLAG_VS_BATTLE = 1ull << 14,
    BTL_FLAG_PLAYER_AIRBORNE = 1ull << 15,
    BTL_FLAG_ENEMY_DEFEATED = 1ull << 16,
    BTL_FLAG_LEVEL_UP_EFFECT = 1ull << 17,
    BTL_FLAG_ENEMY_MOVE_ENABLED = 1ull << 18,
    BTL_FLAG_BOSS_DEFEATING = 1ull << 19,
    // 0x100000. Users: the hundred-foes bonus and the won-bonus event (btl_phase, btl_exit,
    // btl_gulpgage), the tutorial's card lock (btl_tutorial, hum_ardwyn), the players' frozen
    // state past count 285 (btl_keldan_states, btl_dorran_states) that the ice boss's freeze
    // waits for and clears when it encases the player (hum_calder), the rock boss's smash that
    // its held boulder waits for (hum_grummond).
    BTL_FLAG_BONUS_CONDITION = 1ull << 20,
    BTL_FLAG_SUMMON_ACTIVE = 1ull << 21,
    BTL_FLAG_STOP_BGFX = 1ull << 22,
    BTL_FLAG_CARD_BREAK = 1ull << 23,
    BTL_FLAG_RELOAD_CHARGING = 1ull << 24,
    BTL_FLAG_FORMATION_ACTIVE = 1ull << 25,
    BTL_FLAG_PAUSE_DISABLED = 1ull << 26,
    BTL_FLAG_PLAYER_CARD_BUSY = 1ull << 27,
    BTL_FLAG_OPPONENT_CARD_BUSY = 1ull << 28,
    BTL_FLAG_PLAYER_CARD_ACTION = 1ull << 29,
    BTL_FLAG_DISMISS_SUMMONS = 1ull << 30,
    BTL_FLAG_RELOAD_DEAL = 1ull << 31,
    BTL_FLAG_PREMIUM_DROPPED = 1ull << 32,
    BTL_FLAG_END_REQUESTED = 1ull << 33,
    BTL_FLAG_NO_ENEMY_PRIZES = 1ull << 34,
    BTL_FLAG_TUTORIAL = 1ull << 35,
    BTL_FLAG_TUTORIAL_LOCK_ACTOR = 1ull << 36,
    BTL_FLAG_TUTORIAL_LOCK_USE = 1ull << 37,
    BTL_FLAG_TUTORIAL_LOCK_SELECT = 1ull << 38,
    BTL_FLAG_TUTORIAL_LOCK_STOCK = 1ull << 39,
    BTL_FLAG_TUTORIAL_LOCK_LIST = 1ull << 40,
    BTL_FLAG_TUTORIAL_CARD_USED = 1ull << 41,
    BTL_FLAG_TUTORIAL_DODGED = 1ull << 42,
    BTL_FLAG_TUTORIAL_JUMPED = 1ull << 43,
    BTL_FLAG_TUTORIAL_LOCK_JUMP = 1ull << 44,
    BTL_FLAG_TUTORIAL_LOCK_DODGE = 1ull << 45,
    BTL_FLAG_GAME_OVER = 1ull << 46,
    BTL_FLAG_DARK_MODE = 1ull << 47,
    BTL_FLAG_TILES_ALLOCATED = 1ull << 48,
    BTL_FLAG_ACTOR_MARK = 1ull << 49,
    BTL_FLAG_TUTORIAL_LOCK_STOCK_USE = 1ull << 50,
    BTL_FLAG_PREMIUM_CHANCE = 1ull << 51,
    BTL_FLAG_RELOAD_READY = 1ull << 52,
    BTL_FLAG_GIMMICK_CARD_FLYING = 1ull << 53,
    BTL_FLAG_DARK_MODE_STARTED = 1ull << 55,
    BTL_FLAG_VICTORY = 1ull << 56,
    BTL_FLAG_BGFX_FROZEN = 1ull << 57,
};

enum BtlPhase : s32 {
    BTL_PHASE_START = 0,
    BTL_PHASE_IDLE = 1,
    BTL_PHASE_CARD_PLAY = 2,
    BTL_PHASE_GAME_OVER = 3,
    BTL_PHASE_END = 4,
};

enum BtlTaskPool : u8 {
    BTL_POOL_ACTORS = 0,  // 40 tasks
    BTL_POOL_HUD = 1,     // 32 tasks
    BTL_POOL_PAUSE = 2,   // 1 task
};
#define BTL_POOL_ACTORS_SIZE 40
#define BTL_POOL_HUD_SIZE 32
#define BTL_POOL_PAUSE_SIZE 1

// A per-battle clamp of positions (boss arenas with holes, slopes or stairs).
typedef u8 BtlBoundsFunc(s32* x, s32* y, s32* z, s32* floorZ);

// The opponent's virtual card keys: the humanoids' card logic presses them,
// the battle turns them into card requests a frame later.
enum DorranKey : u8 {
    DORRAN_KEY_NEXT_CARD = 1,
    DORRAN_KEY_PREV_CARD = 2,
    DORRAN_KEY_SWITCH_LIST = 4,
    DORRAN_KEY_STOCK = 16,
    DORRAN_KEY_USE_CARD = 32,
};

struct BtlWork {
    s32 viewX, viewY;  // world position of the screen origin
    s32 x, y;          // camera
    s32 x2, y2;        // camera target
    u8 rotation;
    s16 zoomSteps;
    s32 zoomX, zoomY;
    s32 scale;      // 8.8
    s32 zoomScale;  // 8.8
    TaskPool taskPools[3];
    u64 flags;  // BtlFlag
    u8 paused;
    s16 hitStop;
    s16 freezeTimer;
    u16 pendingHitStop;
    GbaPtr<BtlObj> actor2;  // the playable actor's lock-on target
    GbaPtr<BtlObj> actor;   // the playable actor's body
    ListPool pool;          // enemy and boss bodies
    ListPool pool2;
    s32 phase;  // BtlPhase
    u8 keldanOwnsPlay;
    GbaPtr<BtlObj> actor3;  // the opponent whose card play is current
    GbaPtr<BtlObj> actor4;  // the enemy asking to play a card this frame
    s16 prizeCount;
    s8 stockMove;
    u8 fadeAmount;
    u8 areaUpdated;
    s32 x3, y3, z3;                       // centre of the last attack box
    s16 areaHalfX, areaHalfY, areaHalfZ;  // px
    s32 bossX, bossY, bossZ;
    s16 bossPriorityOffset;      // px
    s16 xMin, xMax, yMin, yMax;  // arena, px
    u8 lHeldFrames, rHeldFrames;
    s16 phaseStep;
    GbaPtr<Task> task;
    s16 enemyTileCount;
    u8 enemyCount;
    u8 dorranKeys;  // DorranKey bits the opponent's card logic pressed
    GbaPtr<Collider> platform;
    s32 ucEffect;
    u16 ucEffectCount;
    u8 pendingLevelUps;
    u8 gimmickFlags;
    s32 fadeExcludedPalettes;
    s32 gimmickX, gimmickY, gimmickZ;
    u32 battleId;
    GbaPtr<ObjTiles> tiles, tiles2, tiles3;
    s16 pendingEnemies;
    s32 damageScale;  // 8.8; 0 stands for 1.0
    GbaPtr<BtlBoundsFunc> boundsCallback;
    s32 gravity;
    s32 targetX, targetY, targetZ;
    PlayerProgression savedProgression;
    u16 bg;
    u16 mapBg;
    s16 darkPoints;
    s8 breakDifference;
    u16 listSwitchTimer;
};
static_assert(offsetof(BtlWork, rotation) == 24);
static_assert(offsetof(BtlWork, zoomSteps) == 26);
static_assert(offsetof(BtlWork, taskPools) == 44);
static_assert(offsetof(BtlWork, flags) == 104);
static_assert(offsetof(BtlWork, actor2) == 120);
static_assert(offsetof(BtlWork, pool) == 128);
static_assert(offsetof(BtlWork, phase) == 160);
static_assert(offsetof(BtlWork, actor3) == 168);
static_assert(offsetof(BtlWork, x3) == 184);
static_assert(offsetof(BtlWork, bossX) == 204);
static_assert(offsetof(BtlWork, xMin) == 218);
static_assert(offsetof(BtlWork, task) == 232);
static_assert(offsetof(BtlWork, platform) == 240);
static_assert(offsetof(BtlWork, fadeExcludedPalettes) == 252);
static_assert(offsetof(BtlWork, battleId) == 268);
static_assert(offsetof(BtlWork, tiles) == 272);
static_assert(offsetof(BtlWork, damageScale) == 288);
static_assert(offsetof(BtlWork, boundsCallback) == 292);
static_assert(offsetof(BtlWork, savedProgression) == 312);
static_assert(offsetof(BtlWork, bg) == 448);
static_assert(offsetof(BtlWork, listSwitchTimer) == 456);
static_assert(sizeof(BtlWork) == 464);

extern BtlWork* gBtlWork;
extern BtlWork* gDorranBtlWork;

// Tile units of the playable actors' OBJ tile blocks.
#define BTL_TILES_KELDAN 3200
#define BTL_TILES_KELDAN_2 2560
#define BTL_TILES_DORRAN 2112
