#pragma once
// The humanoid opponents' shared frame: the work block head every humanoid
// task begins with, the reaction table, the common states 0-18, physics,
// drawing, the reach helpers and the card logic that presses the opponent's
// virtual card keys. Each opponent's own states start at HUM_STATE_OWN.
#include <cstddef>

#include "anim.h"
#include "btl/btl_obj.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"  // DorranKey
#include "gba/ptr.h"
#include "gba/types.h"
#include "sprite.h"
#include "taskpool.h"

struct HumDef {
    u16 tileCount;      // 32-byte sprite tiles to reserve
    u16 ownStateCount;  // names of the opponent's own states, for the trace
    u32 palette;        // ROM address, 16 colours
    EmyKind kind;
    const char* const* ownStateNames;  // from HUM_STATE_OWN on, or none
};
static_assert(sizeof(HumDef) == 32);

struct HumSubDef {
    u32 palette;  // ROM address
    u16 tileCount;
};

enum HumSubFlag : u16 {
    HUM_SUB_FLAG_IN_FRONT = 1,
    HUM_SUB_FLAG_HIDDEN = 2,
    HUM_SUB_FLAG_OWN_DEPTH = 4,
};

// An extra sprite layer (a weapon, a guardian) animated and drawn with the body.
struct HumSub {
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<ObjPalette> drawPalette;  // the palette drawn with; a boss may point it elsewhere
    AnimState anim;
    s32 x, y, z;
    u16 flags;  // HumSubFlag
    GbaPtr<const u16> gfx;
};
static_assert(sizeof(HumSub) == 56);

enum HumState : u32 {
    HUM_STATE_IDLE = 0,
    HUM_STATE_HURT = 1,
    HUM_STATE_HURT_RECOVER = 2,
    HUM_STATE_DEFEATED = 3,
    HUM_STATE_DEFEAT_EFFECT = 4,
    HUM_STATE_DROP_PRIZES = 5,
    HUM_STATE_BOSS_DEATH = 6,
    HUM_STATE_BOSS_DEATH_FLASH = 7,
    HUM_STATE_MOVE = 8,
    HUM_STATE_CARD_BROKEN = 9,
    HUM_STATE_HEALED = 10,
    HUM_STATE_STUNNED = 11,
    HUM_STATE_ENTER = 12,
    HUM_STATE_STOPPED = 13,
    HUM_STATE_GRAVITY = 14,
    HUM_STATE_GRAVITY_FLAT = 15,
    HUM_STATE_GRAVITY_RECOVER = 16,
    HUM_STATE_RELOAD = 17,
    HUM_STATE_USE_ITEM = 18,
    HUM_STATE_OWN = 19,  // first state of an opponent's own
};

enum HumFlag : u32 {
    HUM_FLAG_AT_FIELD_EDGE = 1,
    HUM_FLAG_FLASH_PALETTE = 2,
    HUM_FLAG_PASS_THROUGH = 4,
    HUM_FLAG_IGNORE_BOUNDS = 8,
    HUM_FLAG_ENEMY_CARDS_SPENT = 16,
    HUM_FLAG_BEHIND_BG_FX = 32,
    HUM_FLAG_BOSS_DEATH = 64,
};

struct HumWork {
    GbaPtr<const HumDef> def;
    GbaPtr<ObjTiles> tiles;
    GbaPtr<ObjPalette> palette;
    GbaPtr<HumSub> sub, sub2;
    AnimState anim;
    TaskPool tasks;  // shadow, status icon, one more
    BtlObj actor;
    s16 stateTimer;
    s16 steps;
    u32 flags;  // HumFlag
    s32 vz;
    s32 targetX, targetY, targetZ;
    s32 scaleX, scaleY;
    u32 state;  // HumState or an opponent's own
    s16 boundsMargin;
    u16 itemIndex;
    GbaPtr<const void> paletteData;
    GbaPtr<const u16> gfx;
    GbaPtr<const u32> stockMoves;  // three move ids, or none
};
static_assert(offsetof(HumWork, anim) == 20);
static_assert(offsetof(HumWork, tasks) == 44);
static_assert(offsetof(HumWork, actor) == 64);
static_assert(offsetof(HumWork, stateTimer) == 344);
static_assert(offsetof(HumWork, state) == 376);
static_assert(sizeof(HumWork) == 400);

inline bool HumFacingLeft(const HumWork* work) { return work->actor.flags & BTLOBJ_FLAG_FACING_LEFT; }
// d px toward the facing side, in position units.
inline s32 HumFwd(const HumWork* work, s32 d) { return HumFacingLeft(work) ? -d * 256 : d * 256; }

// The frame.
void HumInit(HumWork* work, const HumDef* def);
void HumSubInit(HumWork* work, HumSub* sub, const HumSubDef* subDef);
void HumSubReleaseGraphics(HumSub* sub);
void HumReleaseResources(HumWork* work);
void HumStartKnockback(HumWork* work);
s32 HumUpdateReaction(HumWork* work);
// The reaction table alone: what a reaction of the frame does to the frame.
void HumApplyReaction(HumWork* work, s32 reaction);
void HumSubUpdateAnimation(HumSub* sub);
u8 HumUpdate(HumWork* work);
// HumUpdate, then the body's position published as the battle's boss position while alive.
u8 HumUpdateAndPublish(HumWork* work);
void HumDraw(HumWork* work);
void HumDrawSub(HumWork* work, HumSub* sub);
s32 HumResolveCardMove(HumWork* work);
// Resolves and traces the card move; false when the item state takes the frame.
bool HumResolveTracedCardMove(HumWork* work, u32* move);
// Enters `state`, or ends the card action at once when the move has none (state < 0).
bool HumEnterMoveState(HumWork* work, s32 state);
// The resolved move (and the stock sequence's list of six) taken by the frame.
s32 HumTakeCardMove(HumWork* work, s32 move, const s32* list);
// Sets the state with its timer at 0 (and traces the change).
void HumSetState(HumWork* work, u32 state);
// Loads 16 colours into the body's own palette slot (the flashes and their undoing).
void HumLoadPalette(HumWork* work, const void* colours);
// The common return: action flags cleared, IDLE.
void HumReturnToIdle(HumWork* work);
// The body animation from a boss's table (no change when the entry already plays).
void HumSetAnim(HumWork* work, const AnimDef* defs, u16 index, u16 flags);
// The hit-point trace line when hp changed since the last call.
void HumTraceHp(HumWork* work);
// A sub-object's trace line: "boss <task> <sub> state <NAME>".
void HumTraceSub(const HumWork* work, const char* sub, const char* name);

// Movement and reach (distances in px).
void HumFaceTarget(HumWork* work, u16 interval);
u8 HumMoveToward(HumWork* work, s32 x, s32 y, s32 speed);
u8 HumIsTargetInReach(const HumWork* work, s16 offset, u16 width, u16 depth);
u8 HumIsInPlayerReach(const HumWork* work, s16 offset, u16 width, u16 depth);
u8 HumIsNearAreaEdge(const HumWork* work, s16 margin);
// The evasive jump when the player acts within reach, one chance in `odds` a frame: an
// offset jump (distance, speed) back from the player, or a jump to a point (x, y) beside it.
enum HumJumpAwayKind : u8 { HUM_JUMP_AWAY_NONE, HUM_JUMP_AWAY_OFFSET, HUM_JUMP_AWAY_TO };
struct HumJumpAway {
    HumJumpAwayKind kind;
    s32 a, b;
};
HumJumpAway HumChooseJumpAway(HumWork* work, u32 odds, s32 jumpSpeed);
// The floating opponents' bob around `hoverZ` (k and s by opponent).
void HumHover(HumWork* work, s32 hoverZ, s32 k, s32 s);

// The reload pose's flash cycle and the ROM set it picks from.
extern const u8 sHumReloadPaletteCycle[8];
#define HUM_FLASH_PALETTE_COUNT 5
// The flash palette number the draw loads at this timer in RELOAD, or -1 for the own palette.
s32 HumReloadFlashPalette(s16 stateTimer);

// The card logic.
#define HUM_ITEM_MOVE_FIRST 47  // MOVE_POTION
#define HUM_ITEM_MOVE_LAST 53   // the best restore item

u8 HumChooseCardAction(HumWork* work, u16 interval, s16 offset, u16 width, u16 depth);
// What the choice reads of the second card side, and the choice on such a view
// (the battle's flags and the opponent's list timer are read as they are).
struct HumCardView {
    u8 value;  // selected card's value, 0xFF for none
    u8 stocked;
    u8 left;   // cards left in the ring
    u8 list;   // CardList
    u32 move;  // selected card's move, 145 for none or the reload card
    u8 reloadSelected;
    u8 activeValue;  // the card in play
};
HumCardView HumReadCardView();
u8 HumDecideCardAction(HumWork* work, const HumCardView* view, u16 interval, s16 offset, u16 width, u16 depth);

// One opponent's decision parameters and recipes by battle id.
enum HumRecipeRule : u8 {
    HUM_RECIPE_KEEP = 0,  // unchanged when the choice asks for a new one
    HUM_RECIPE_A,         // always A
    HUM_RECIPE_A_OR_B,    // one random bit
    HUM_RECIPE_A_C_D,     // one third each
    HUM_RECIPE_A_B_D,
};
struct HumCardParams {
    u16 battleId;
    u16 interval;
    u16 enragedInterval;  // 0: none
    s16 offset;
    u16 width, depth;
    u8 startRecipe;  // 0 none, 1 A, 2 B, 3 A or B by one random bit
    u8 newRecipe;    // HumRecipeRule
};
// The row of a battle, or null.
const HumCardParams* HumGetCardParams(u32 battleId);
// The recipe a choice that returned true leads to (an index 0-3 of A-D), or -1 to keep.
s32 HumPickNewRecipe(const HumCardParams* params);
// Whether the card decision (none without `params`) acts this frame, never while defeated or dying.
bool HumDecidesNewRecipe(HumWork* work, const HumCardParams* params);
