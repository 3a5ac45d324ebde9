#pragma once
// The rival opponent: a jumping swordsman with three sword attacks, a dive,
// the dark fire shot and the six-pass dash combination, and an afterimage
// trail drawn from a short history of its own sprite (the history and its
// draw serve other opponents too).
#include <cstddef>

#include "bos/hum_common.h"

enum HumDorranState : u32 {
    HUM_DORRAN_STATE_JUMP_CROUCH = HUM_STATE_OWN,
    HUM_DORRAN_STATE_JUMP_AIR,
    HUM_DORRAN_STATE_JUMP_LAND,
    HUM_DORRAN_STATE_DASH_SLASH,
    HUM_DORRAN_STATE_SWEEP,
    HUM_DORRAN_STATE_VERTICAL_SLASH,
    HUM_DORRAN_STATE_DIVE_CROUCH,
    HUM_DORRAN_STATE_DIVE_RISE,
    HUM_DORRAN_STATE_DIVE,
    HUM_DORRAN_STATE_DIVE_RECOIL,
    HUM_DORRAN_STATE_DARK_FLAMEPEAK,
    HUM_DORRAN_STATE_DARK_AURA_START,
    HUM_DORRAN_STATE_DARK_AURA_LEAP,
    HUM_DORRAN_STATE_DARK_AURA_EXIT,
    HUM_DORRAN_STATE_DARK_AURA_AIM,
    HUM_DORRAN_STATE_DARK_AURA_DASH,
    HUM_DORRAN_STATE_DARK_AURA_END,
    HUM_DORRAN_STATE_END,
};
#define HUM_DORRAN_OWN_STATE_COUNT (HUM_DORRAN_STATE_END - HUM_STATE_OWN)

// The combination moves; their ids pass INT32_MAX, so they compare as u32.
constexpr u32 kMoveDorranDarkFire = 4040943353u;
constexpr u32 kMoveDorranDarkAura = 4051439363u;

enum DorranFlag : u16 {
    DORRAN_FLAG_DIVE_HIT = 1,
    DORRAN_FLAG_FIRE_LAUNCHED = 2,
    DORRAN_FLAG_AFTERIMAGE = 4,  // draw an afterimage this frame
};

enum DorranSpawnFlag : u16 { DORRAN_SPAWN_FLAG_FACING_LEFT = 1 };

// One afterimage history entry: the body as it was drawn on a frame.
struct DorranSpawn {
    s32 x, y, z;
    u16 spawnFlags;  // DorranSpawnFlag
    u16 recorded;    // 0 until the entry holds a frame
    AnimState anim;
    GbaPtr<const void> tileSource;
    s32 scale;
};
static_assert(sizeof(DorranSpawn) == 48);

#define DORRAN_SPAWN_COUNT 9
#define DORRAN_SPAWN_LIVE 5  // entries 0-4 follow the body

struct DorranWork {
    HumWork h;
    HumSub layer;     // never drawn; its tile slot takes the afterimage frames
    s32 jumpSpeed;    // take-off speed; the dash keeps its angle in the low byte
    u16 dorranFlags;  // DorranFlag
    s16 afterimageTimer;
    DorranSpawn spawns[DORRAN_SPAWN_COUNT];
    u16 dashCount;
    u16 pad;
    s32 goalX, goalY;  // where a jump or the dive's recoil lands
    GbaPtr<const HumCardParams> params;
};
static_assert(offsetof(DorranWork, layer) == 400);
static_assert(offsetof(DorranWork, jumpSpeed) == 456);
static_assert(offsetof(DorranWork, spawns) == 464);
static_assert(sizeof(DorranWork) == 912);

// The move table: the state a card move enters, or -1 to leave the state as it is.
s32 DorranStateForMove(u32 move);
// The evasive jump; true when it jumped.
bool DorranTryJumpAway(DorranWork* w);
// Jumps `distance` px straight back with take-off speed -speed; to a point (24.8) at -1280.
void DorranJumpOffset(DorranWork* w, s32 distance, s32 speed);
void DorranJumpTo(DorranWork* w, s32 x, s32 y);
// The afterimage history: one entry recorded from the body, or drawn with its layer's slot.
void DorranSaveAfterimage(HumWork* h, DorranSpawn* spawn);
void DorranDrawAfterimage(HumWork* h, HumSub* layer, const DorranSpawn* spawn);
// The same with blend weights of its own (the rival's are 12 and 6).
void DorranDrawAfterimageBlend(HumWork* h, HumSub* layer, const DorranSpawn* spawn, u8 first, u8 second);
// Draw's tail: one afterimage when the flag is set, then the history shifted and entry 0 recorded.
void DorranStepAfterimages(DorranWork* w);
