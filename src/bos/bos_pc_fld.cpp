// The pit-lurker's arena: the background and camera with the floor shake, the
// four circling platforms, the splash at the player's feet and the floor's
// damage ticker.
#include <cstdint>

#include "asset_addresses.h"
#include "bg.h"
#include "bos/bos.h"
#include "bos/bos_map.h"
#include "bos/bos_pc.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "engine_data.h"
#include "engine_math.h"
#include "fade.h"
#include "gba/memory.h"
#include "main.h"
#include "port/harness.h"
#include "pallet.h"
#include "port/port.h"
#include "records/event_state.h"

// One row per platform picture: drawY shifts the sprite, z lowers the platform, radius sizes its
// collider, all in whole pixels, and nextAnim is the animation that carries the gimmick's sinking
// on from that picture. Picture 1 leads to animation 11, picture 7 to animation 18. Row 0 stands
// for "nothing above the floor", and FltUpdate handles it apart.
const PcFltFrameDef sBosPcFltFrameDefs[BOS_PC_FLT_FRAME_COUNT] = {
    {-16, -16, 0, 0}, {-16, 0, 24, 11}, {-16, 2, 24, 13}, {-16, 4, 21, 14}, {-16, 6, 16, 15}, {-16, 7, 12, 0},
    {-10, 3, 16, 17}, {-10, 4, 16, 18}, {-10, 5, 14, 19}, {-10, 6, 12, 20}, {-10, 7, 8, 0},   {-16, 1, 24, 12},
};

namespace {

template <typename T>
const T* Rom(u32 address) {
    return GBA_PTR(const T, address);
}
const void* Asset(AssetId id) { return Rom<u8>(AssetAddr(id)); }

BtlObj* Player() { return gBtlWork ? gBtlWork->actor.get() : nullptr; }

void Trace(const char* who, const char* what) {
    if (PortHarnessTraceBattle()) PortLog("trace: frame %u boss task_bos_pc %s %s", unsigned(gFrameCounter), who, what);
}

// --- floor shake ---------------------------------------------------------------

constexpr s8 kShake0[] = {4, 4, 4, 4,  -4, -4, -4, -4, 3, 3, 3, 3,  -3, -3, -3, -3, 2,
                          2, 2, 2, -2, -2, -2, -2, 1,  1, 1, 1, -1, -1, -1, -1, 0};
constexpr s8 kShake1[] = {1, 2, 2, 1, -1, -2, -2, -1, 0};
// A zero ends a pattern, so no step inside one may be zero. Pattern 0 has 32 steps and pattern 1
// has 8.
const s8* const kShakePatterns[2] = {kShake0, kShake1};

u8 sShakeActive;
s16 sShakePattern, sShakeStep;
s32 sShakeOffset;

void StepShake() {
    if (!sShakeActive) return;
    const s8* p = kShakePatterns[sShakePattern];
    // The offset moves an eighth of the way to the target each step, which rounds off the square
    // pattern. Pattern 0 starts with target 4 * 4096 = 16384, so the offset goes 0, 2048 (8
    // pixels), 3840 (15 pixels).
    sShakeOffset += (p[sShakeStep] * 4096 - sShakeOffset) >> 3;
    sShakeStep++;
    // The look ahead clears the offset in the same call as the last step, so that step never
    // reaches the view and the camera is left without a remainder.
    if (p[sShakeStep] == 0) {
        sShakeActive = 0;
        sShakeOffset = 0;
    }
}

// --- arena ---------------------------------------------------------------------

BgMapBlock sFldBlocks[6] = {};

void FldInit(void* work, const void*) {
    PcFldWork* w = static_cast<PcFldWork*>(work);
    BtlWork* b = gBtlWork;
    const u32 left = AssetAddr(ASSET_BOS_PC_BG_LEFT_MAP), right = AssetAddr(ASSET_BOS_PC_BG_RIGHT_MAP),
              fill = AssetAddr(ASSET_BOS_PC_BG_FILL_MAP);
    // Without the picture the arena still runs: only the background is skipped, while the camera,
    // shake and collider below are set up either way.
    if (IsGameDataRange(Asset(ASSET_BOS_PC_BG_TILES), 0x3340, 4) &&
        IsGameDataRange(Asset(ASSET_BOS_PC_BG_PALETTES), 0x100, 2)) {
        LoadBgTiles(0, Asset(ASSET_BOS_PC_BG_TILES), 0x3340);
        LoadBgPalette(0, Asset(ASSET_BOS_PC_BG_PALETTES), 0x100);
        const u32 blocks[6] = {left, right, left, right, fill, fill};
        for (int i = 0; i < 6; i++) sFldBlocks[i] = Rom<u16>(blocks[i]);
        SetBgMapBlocks(0, sFldBlocks, 2, 3);
    } else {
        PortLog("battle: pit-lurker arena picture missing");
    }
    // Positions are in 1/256 pixel, so this is pixel (276, 339). The scroll below reads viewX and
    // viewY, so the camera has to be started first.
    BosMapStartCamera(0x11400, 0x15300);
    sShakeActive = 0;
    sShakePattern = sShakeStep = 0;
    sShakeOffset = 0;
    ScrollBgMapTo(0, b->viewX / 256, b->viewY / 256);
    w->paletteCycle = 0;
    w->paletteIndex = w->paletteTimer = 0;
    // Null tiles mean the floor object has not been turned on yet. FldDraw tests this, and
    // BosPcFldEnableObject loads the graphics on first use.
    w->tiles = nullptr;
    w->palette = nullptr;
    ColliderInit(&w->collider, COLLIDER_TYPE_SOLID, 40, 8);
    ColliderSetPosition(&w->collider, 0x17400, 0x15400, 0);
    // The solid collider exists from the start but blocks nothing until BosPcFldEnableObject turns
    // it on.
    ColliderSetDisabled(&w->collider, 1);
}

u8 FldUpdate(void*, Task*) {
    BtlWork* b = gBtlWork;
    StepShake();
    const BtlObj* p = Player();
    s32 px = p ? p->x : b->viewX;
    s32 ahead = px - b->viewX + 0x7800;
    // The value follows the player at half speed, with a floor of 0xF000. A player level with
    // viewX gives 0x7800 / 2 + 0xF000 = 0x12C00 (300 pixels); one 120 pixels or more to the left
    // gives 0xF000 (240 pixels). With no player, viewX stands in and gives 300.
    b->x2 = ((ahead > 0 ? ahead : 0) >> 1) + 0xF000;
    BosCameraBounds bounds = BosArenaCameraBounds();
    // The lower y limit is moved 48 pixels below yMin for this arena only, in the local copy of
    // the bounds.
    bounds.yLo = s32(b->yMin) * 256 - 0x3000;
    BosStepCamera(bounds);
    // The shake goes on after the camera step has used its bounds and before the scroll, so the
    // background shows it in the same frame.
    b->viewY += sShakeOffset;
    ScrollBgMapTo(0, s16(b->viewX / 256 + 8), s16(b->viewY / 256 + 40));
    return 1;
}

void FldDraw(void* work) {
    PcFldWork* w = static_cast<PcFldWork*>(work);
    const BtlObj* p = Player();
    // Negative z is above the floor, so the object disappears once the player is more than one
    // pixel up.
    if (!p || p->z < -256 || (p->flags & BTLOBJ_FLAG_HIT_LOCKED) || !w->tiles.get()) return;
    const u32* frames = Rom<u32>(AssetAddr(ASSET_BOS_PC_FLD_FRAMES));
    // The table is checked before its first entry is read, and that entry before it is drawn,
    // since each is a cartridge address that may not be readable.
    if (!IsGameRecord(frames) || !IsGameRecord(Rom<u16>(frames[0]))) return;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, 0x17000, 0x14800, -0x800);
    DrawSprite(sx, sy, Rom<u16>(frames[0]), w->tiles.get(), w->palette.get(), nullptr,
               GetBattleSpritePriorityFlags(0x14800), 0xEADC);
}

void FldDestroy(void* work) {
    PcFldWork* w = static_cast<PcFldWork*>(work);
    ColliderUnregister(&w->collider);
    // Both stay null if the object was never turned on, hence the tests.
    if (w->tiles.get()) ReleaseObjTiles(w->tiles);
    if (w->palette.get()) ReleaseObjPalette(w->palette);
    w->tiles = nullptr;
    w->palette = nullptr;
}

// --- platforms -----------------------------------------------------------------------

const AnimTableEntry* FltAnims() { return Rom<AnimTableEntry>(AssetAddr(ASSET_BOS_PC_FLT_ANIMS)); }
const AnimGfxEntry* FltFrames() { return Rom<AnimGfxEntry>(AssetAddr(ASSET_BOS_PC_FLT_FRAMES)); }

// Indexed by BosPcFltState, so the order must match that enum.
const char* const kFltStateNames[] = {"FLOAT",  "SINK",   "SINK_END", "SUBMERGED", "RISE",
                                      "SHRINK", "SHRUNK", "REGROW",   "GIMMICK"};

// Changes the state only: callers set the timer and animation themselves. Just platform 0 is
// traced, which keeps four platforms from repeating each line.
void FltTo(PcFltWork* w, u8 state) {
    if (w->state != state && w->index == 0) Trace("platform", kFltStateNames[state]);
    w->state = state;
}

u16 FltFrame(const PcFltWork* w) {
    u16 f = AnimGetGfxIndex(&w->anim);
    // An index beyond the table becomes 0, the picture treated as under the floor, so
    // sBosPcFltFrameDefs is never read out of range.
    return f < BOS_PC_FLT_FRAME_COUNT ? f : 0;
}

void FltAnim(PcFltWork* w, u16 id) { AnimStart(&w->anim, id, 0); }
// Missing animation data counts as finished, otherwise the states that wait for an animation would
// wait forever.
bool FltAnimDone(const PcFltWork* w) { return AnimIsFinished(&w->anim) || !w->anim.frames.get(); }

s32 Sine(u32 i) { return gSineTable[i & 0xFF]; }
// A full turn is 256 table steps, so the cosine is the sine a quarter turn (64 steps) ahead; the
// mask wraps it.
s32 Cosine(u32 i) { return gSineTable[(i + 64) & 0xFF]; }

// Moves the value towards the target without overshooting. The values are unsigned, so the
// downward case compares with target + step instead of subtracting first, which could wrap below
// zero.
void Approach(u32* v, u32 target, u32 step) {
    if (*v < target)
        *v = *v + step > target ? target : *v + step;
    else if (*v > target)
        *v = *v < target + step ? target : *v - step;
}
void Approach16(u16* v, u16 target, u16 step) {
    // Widened to 32 bits so that adding the step cannot wrap at 16 bits before the clamp.
    u32 x = *v;
    Approach(&x, target, step);
    *v = u16(x);
}

void FltStates(PcFltWork* w, bool on) {
    const PcShared* s = w->shared.get();
    // The height is rebuilt from baseZ on every update; the state and then FltUpdate add their
    // offsets, so nothing accumulates.
    w->z = s32(w->baseZ);
    switch (w->state) {
        case BOS_PC_FLT_STATE_FLOAT:
            // Shrinking comes before the rider test, so a platform shrinks even with the player on
            // it.
            if (s->fltShrunk) {
                FltTo(w, BOS_PC_FLT_STATE_SHRINK);
                w->playerOnPlatform = 0;
                w->timer = 0;
                FltAnim(w, 5);
                break;
            }
            if (!on) {
                if (w->playerOnPlatform == 1) {
                    // Stepping off costs 120, as much as 60 updates of standing, so hopping on and
                    // off wears a platform down. Left alone it regains 1 per update up to 720.
                    w->sinkTimer = s16(w->sinkTimer - 120);
                    FltAnim(w, 1);
                } else if (w->sinkTimer < 720) {
                    w->sinkTimer++;
                }
                w->playerOnPlatform = 0;
                break;
            }
            // A ridden platform sits two pixels lower.
            w->z += 0x200;
            if (!w->playerOnPlatform) {
                w->playerOnPlatform = 1;
                FltAnim(w, 8);
            }
            w->sinkTimer = s16(w->sinkTimer - 2);
            // A rested platform starts at 720 and loses 2 per update, so it sinks on the 361st
            // update of standing. The counter can already be negative after a hop, and then the
            // next landing sinks it at once.
            if (w->sinkTimer < 0) {
                FltTo(w, BOS_PC_FLT_STATE_SINK);
                w->playerOnPlatform = 0;
                w->timer = 0;
                // The next ride starts from half strength, plus whatever is regained while
                // floating empty.
                w->sinkTimer = 360;
                FltAnim(w, 7);
            }
            break;
        case BOS_PC_FLT_STATE_SINK:
            if (FltAnimDone(w)) {
                FltTo(w, BOS_PC_FLT_STATE_SINK_END);
                w->timer = 0;
                FltAnim(w, 3);
            }
            break;
        case BOS_PC_FLT_STATE_SINK_END:
            if (FltAnimDone(w)) {
                FltTo(w, BOS_PC_FLT_STATE_SUBMERGED);
                w->playerOnPlatform = 0;
                w->timer = 60;
            }
            break;
        case BOS_PC_FLT_STATE_SUBMERGED:
            w->z = s32(w->baseZ) + 0x1000;
            // Counts past zero, so a timer of 60 keeps the platform down for 61 updates.
            if (--w->timer < 0) {
                // If the boss shrank the platforms meanwhile, this one comes back directly in its
                // small form instead of rising and then shrinking.
                if (s->fltShrunk) {
                    FltTo(w, BOS_PC_FLT_STATE_SHRUNK);
                    FltAnim(w, 9);
                } else {
                    FltTo(w, BOS_PC_FLT_STATE_RISE);
                    FltAnim(w, 4);
                }
                w->timer = 0;
            }
            break;
        case BOS_PC_FLT_STATE_RISE:
            if (FltAnimDone(w)) {
                FltTo(w, BOS_PC_FLT_STATE_FLOAT);
                FltAnim(w, 1);
            }
            break;
        case BOS_PC_FLT_STATE_SHRINK:
            if (FltAnimDone(w)) {
                FltTo(w, BOS_PC_FLT_STATE_SHRUNK);
                w->timer = 0;
                FltAnim(w, 2);
            }
            break;
        case BOS_PC_FLT_STATE_SHRUNK:
            // The rider is not looked at here, so a shrunk platform neither wears down nor
            // recovers; sinkTimer keeps its value until it floats again.
            if (!s->fltShrunk) {
                FltTo(w, BOS_PC_FLT_STATE_REGROW);
                w->timer = 0;
                FltAnim(w, 6);
            }
            break;
        case BOS_PC_FLT_STATE_REGROW:
            if (FltAnimDone(w)) {
                FltTo(w, BOS_PC_FLT_STATE_FLOAT);
                w->timer = 0;
                FltAnim(w, 1);
            }
            break;
        case BOS_PC_FLT_STATE_GIMMICK:
            // Here timer is a phase, not a countdown. In phase 0 each finished animation is
            // followed by the nextAnim of its last picture until picture 0 is reached; phase 1
            // then waits for the gimmick to run low.
            if (w->timer == 0) {
                if (!FltAnimDone(w)) break;
                u16 f = FltFrame(w);
                if (f != 0)
                    FltAnim(w, sBosPcFltFrameDefs[f].nextAnim);
                else
                    w->timer = 1;
            } else if (w->timer == 1 && s->gimmickTimer < 120) {
                FltTo(w, BOS_PC_FLT_STATE_SUBMERGED);
                w->playerOnPlatform = 0;
                // Platforms return one after another: indexes 0 to 3 get timers 0, 30, 60 and 90
                // in the submerged state.
                w->timer = s16(w->index * 30);
            }
            break;
        default: break;
    }
}

void FltMotion(PcFltWork* w) {
    const BtlWork* b = gBtlWork;
    PcShared* s = w->shared.get();
    // Cards from either side and fltStopTimer freeze only the orbit. The states, the sinking and
    // the drift of centre and radii go on, while x and y keep their last values.
    bool moving = !(b->flags & (BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_OPPONENT_CARD_ACTION)) && s->fltStopTimer <= 0;
    // Entered at 600 or more and left below 120, so a timer that is counting down cannot pull a
    // returning platform back in. It interrupts any other state.
    if (w->state != BOS_PC_FLT_STATE_GIMMICK && s->gimmickTimer >= 600) {
        FltTo(w, BOS_PC_FLT_STATE_GIMMICK);
        w->playerOnPlatform = 0;
        w->timer = 0;
        w->sinkTimer = 360;
    }
    if (s->fltShrunk) {
        // The shrunk ring is smaller and lies further right. From the normal ring the centre takes
        // 128 updates (0x1000 / 32), radiusX 48 and radiusY 16.
        Approach(&w->centerX, 0x10400, 32);
        Approach16(&w->radiusX, 0x3400, 64);
        Approach16(&w->radiusY, 0x1E00, 32);
    } else {
        Approach(&w->centerX, 0xF400, 32);
        Approach16(&w->radiusX, 0x4000, 64);
        Approach16(&w->radiusY, 0x2000, 32);
    }
    if (moving) {
        u32 a = w->orbitAngle >> 8;
        // The high byte of the angle picks the table entry and the masks keep whole pixels. With
        // radiusX 0x4000, a table value of 256 gives 64 * 256, an offset of 64 pixels.
        w->x = s32(((w->radiusX >> 8) * Cosine(a)) & ~0xFF) + s32(w->centerX & ~0xFFu);
        w->y = s32(((w->radiusY >> 8) * Sine(a)) & ~0xFF) + s32(w->centerY & ~0xFFu);
        // The orbit speeds up as the hit-point ratio falls: a ratio of 256 adds 64 per update,
        // 1024 updates a turn; a ratio of 0 adds 112, about 585. The 16-bit wrap is the full turn.
        w->orbitAngle = u16(w->orbitAngle + 112 - s->hpRatio * 48 / 256);
    }
    // Asked before the collider moves, so it tests the player against the platform's place from
    // the previous update.
    bool on = IsPlayerOnPlatform(&w->collider);
    FltStates(w, on);
    // Also remembers a rider in the states that ignore one. A platform that returns to floating
    // with the player aboard then skips the landing animation but still charges for stepping off.
    if (on) w->playerOnPlatform = 1;
}

void FltCollider(PcFltWork* w) {
    ColliderSetPosition(&w->collider, w->x, w->y + 0x200, 0);
    // Height is the whole pixels above the floor, so z = -0x800 gives 8. Below the floor it is
    // held at 0, since a negative number would become a huge u16.
    s32 h = -w->z >> 8;
    ColliderSetHeight(&w->collider, u16(h > 0 ? h : 0));
    ColliderSetDisabled(&w->collider, w->z > 0);
}

void FltInit(void* work, const void* arg) {
    PcFltWork* w = static_cast<PcFltWork*>(work);
    const PcFltInit* a = static_cast<const PcFltInit*>(arg);
    w->tiles = LoadObjTiles(Asset(ASSET_BOS_PC_FLT_TILES), 3520);
    w->palette = LoadObjPalette(Asset(ASSET_BOS_PC_OBJ_PALETTE), 96);
    AnimInit(&w->anim, FltAnims(), FltFrames());
    FltAnim(w, 1);
    ColliderInit(&w->collider, COLLIDER_TYPE_PLATFORM, 26, 4);
    w->playerOnPlatform = 0;
    w->timer = 0;
    w->index = a->index;
    w->state = BOS_PC_FLT_STATE_FLOAT;
    // Each index adds a quarter turn, which spaces four platforms evenly from the shared start
    // angle.
    w->orbitAngle = u16(a->index * 0x4000 + a->angle);
    w->centerX = 0xF400;
    w->centerY = 0x15400;
    w->radiusX = 0x4000;
    w->radiusY = 0x2000;
    w->sinkTimer = 720;
    w->baseX = a->x;
    w->baseY = a->y;
    w->baseZ = a->z;
    w->x = s32(a->x);
    w->y = s32(a->y);
    w->z = s32(a->z);
    // Must be set before FltMotion below, which reads the shared timers through it.
    w->shared = a->shared;
    FltMotion(w);
    FltCollider(w);
}

u8 FltUpdate(void* work, Task*) {
    PcFltWork* w = static_cast<PcFltWork*>(work);
    FltMotion(w);
    AnimUpdate(&w->anim);
    u16 f = FltFrame(w);
    if (f != 0) {
        // Added after FltMotion, which resets z, and before FltCollider, which needs the final
        // height. Picture 5, for example, lowers the platform by 7 pixels.
        w->z += sBosPcFltFrameDefs[f].z * 256;
        ColliderSetRadius(&w->collider, u16(sBosPcFltFrameDefs[f].radius));
    } else {
        // Picture 0 puts the platform 16 pixels lower; once z is above zero, FltDraw skips it and
        // FltCollider disables it.
        w->z += 0x1000;
    }
    FltCollider(w);
    return 1;
}

void FltDraw(void* work) {
    PcFltWork* w = static_cast<PcFltWork*>(work);
    if (w->z > 0) return;
    const u16* gfx = AnimGetGfx(&w->anim);
    if (!gfx) return;
    const BtlWork* b = gBtlWork;
    s32 d = sBosPcFltFrameDefs[FltFrame(w)].drawY * 256;
    s16 sx, sy;
    WorldToScreen(&sx, &sy, w->x, w->y + d, w->z);
    bool platform = b->platform.get() != nullptr;
    u16 flags = GetBattleSpritePriorityFlags(platform ? w->y + d : w->y);
    // The number drops by 4 per pixel of y, leaving the two low bits to order things on one row.
    // At y = 0x15400 the step is 0x550, giving 0xEAAC, or 0xEAAF while b->platform is set.
    u16 priority = u16((platform ? 0xEFFF : 0xEFFC) - ((w->y >> 6) & 0xFFFC));
    DrawSprite(sx, sy, gfx, w->tiles.get(), w->palette.get(), nullptr, flags, priority);
}

void FltDestroy(void* work) {
    PcFltWork* w = static_cast<PcFltWork*>(work);
    ColliderUnregister(&w->collider);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

// --- splash --------------------------------------------------------------------------

constexpr u64 kCardAndSummon = BTL_FLAG_PLAYER_CARD_ACTION | BTL_FLAG_SUMMON_ACTIVE;

void AcdInit(void* work, const void* arg) {
    PcAcdWork* w = static_cast<PcAcdWork*>(work);
    const PcShared* s = static_cast<const PcShared*>(arg);
    w->tiles = LoadObjTiles(Asset(ASSET_BOS_PC_ACD_TILES), 768);
    w->palette = LoadObjPalette(Asset(ASSET_BOS_PC_OBJ_PALETTE), 96);
    // A negative x marks a splash that has not been placed yet; AcdUpdate starts the animation on
    // it, and AcdDraw overwrites it with the player's position.
    w->x = w->y = w->z = -1;
    w->shared = const_cast<PcShared*>(s);
    w->acdOff = s->inEvent == 1;
    AnimInit(&w->anim, Rom<AnimTableEntry>(AssetAddr(ASSET_BOS_PC_ACD_ANIMS)),
             Rom<AnimGfxEntry>(AssetAddr(ASSET_BOS_PC_ACD_FRAMES)));
    // acdOff does not stop the splash: it selects animation 1 instead of 0, which AcdDraw places
    // and handles differently.
    AnimStart(&w->anim, w->acdOff ? 1 : 0, 0);
}

u8 AcdUpdate(void* work, Task*) {
    PcAcdWork* w = static_cast<PcAcdWork*>(work);
    if (ObjPalette* p = w->palette.get()) {
        // The 16 background palettes come first, hence the 16. The 96 bytes loaded are three
        // palettes, and the second and third are kept taking part in fades.
        FadeSetPaletteExcluded(16 + p->index + 1, 0);
        FadeSetPaletteExcluded(16 + p->index + 2, 0);
    }
    AnimUpdate(&w->anim);
    const BtlObj* p = Player();
    // The splash restarts only when the last run has ended, so a changed acdOff shows from the
    // next run. The mask is compared whole: a card action or a summon alone does not hold it back.
    if (p && p->z >= 0 && (gBtlWork->flags & kCardAndSummon) != kCardAndSummon &&
        (w->x < 0 || AnimIsFinished(&w->anim)))
        AnimStart(&w->anim, w->acdOff ? 1 : 0, 0);
    return 1;
}

void AcdDraw(void* work) {
    PcAcdWork* w = static_cast<PcAcdWork*>(work);
    BtlObj* p = Player();
    if (!p) return;
    // Cleared on every draw and set again only in the animation 1 path, so the player's shadow
    // returns as soon as that path is not taken.
    p->flags &= ~BTLOBJ_FLAG_HIDE_SHADOW;
    const PcShared* s = w->shared.get();
    s32 shakeX = 0, shakeY = 0;
    if (s->inEvent && gEventState) {
        shakeX = gEventState->shakeX * 256;
        shakeY = gEventState->shakeY * 256;
    }
    w->x = p->x;
    w->y = p->y - 0x400;
    w->z = 0;
    const u16* gfx = AnimGetGfx(&w->anim);
    if (!gfx) return;
    u16 flags = GetBattleSpritePriorityFlags(w->y);
    s16 sx, sy;
    // forceRipple skips the height, card and animation tests, so the splash is drawn even with the
    // player in the air, and the shadow is left visible.
    if (!s->forceRipple) {
        if (p->z < 0 || (gBtlWork->flags & kCardAndSummon) == kCardAndSummon) return;
        // This priority starts from 0xEFFC (-4100) and the one at the end from 0xEFFF (-4097), the
        // same two bases FltDraw uses, so splash and platforms sort on one scale.
        if (AnimGetId(&w->anim) == 0) {
            WorldToScreen(&sx, &sy, w->x - shakeX, w->y - shakeY, 0);
            DrawSprite(sx, sy, gfx, w->tiles.get(), w->palette.get(), nullptr, flags,
                       u16(-((p->y / 64) & 0xFFFC) - 4100));
            return;
        }
        p->flags |= BTLOBJ_FLAG_HIDE_SHADOW;
        if (p->flags & BTLOBJ_FLAG_HIT_LOCKED) return;
    }
    // Two pixels right of the player, or six when facing left.
    s32 x = w->x + 0x200 + ((p->flags & BTLOBJ_FLAG_FACING_LEFT) ? 0x400 : 0) - shakeX;
    WorldToScreen(&sx, &sy, x, w->y - shakeY, 0);
    DrawSprite(sx, sy, gfx, w->tiles.get(), w->palette.get(), nullptr, flags, u16(-((w->y / 64) & 0xFFFC) - 4097));
}

void AcdDestroy(void* work) {
    PcAcdWork* w = static_cast<PcAcdWork*>(work);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

// --- floor damage ----------------------------------------------------------------------

void DmgInit(void* work, const void* arg) {
    PcAcdDmgWork* w = static_cast<PcAcdDmgWork*>(work);
    // The task argument is the actor itself, not a parameter block.
    w->actor = static_cast<BtlObj*>(const_cast<void*>(arg));
    w->timer = 40;
    w->groundFrames = 0;
    w->grounded = 0;
}

u8 DmgUpdate(void* work, Task*) {
    PcAcdDmgWork* w = static_cast<PcAcdDmgWork*>(work);
    BtlObj* a = w->actor.get();
    const BtlWork* b = gBtlWork;
    // While the floor is harmless both counters stand still, so they resume where they stopped.
    if (!a || (b->flags & BOS_PC_FLOOR_SAFE_FLAG)) return 1;
    if (a->z >= 0) {
        w->grounded = 1;
        if (w->timer > 0) {
            w->timer--;
        } else {
            // Only raises the flag; no damage is dealt here. After the 40 updates of grace it goes
            // up at groundFrames 0, 60, 120 and so on, so the first time is the 41st update on the
            // floor.
            if (w->groundFrames % 60 == 0) a->flags |= BTLOBJ_FLAG_HAZARD_PENDING;
            w->groundFrames++;
        }
    } else if (w->grounded) {
        w->grounded = 0;
        w->timer = w->groundFrames = 0;
        // Decided on the first update off the floor. Leaving it without the airborne flag earns a
        // new grace of 40, but after a jump the timer stays 0 and the next landing hurts at once,
        // so jumping does not avoid the floor.
        if (!(b->flags & BTL_FLAG_PLAYER_AIRBORNE)) w->timer = 40;
    }
    return 1;
}

}  // namespace

void BosPcFldStartShake(s16 pattern) {
    sShakeActive = 1;
    // Anything but 1 selects pattern 0, which keeps the index inside kShakePatterns. A shake
    // already running starts over.
    sShakePattern = pattern == 1 ? 1 : 0;
    sShakeStep = 0;
    sShakeOffset = 0;
}

s32 BosPcFldGetShake() { return sShakeOffset; }

void BosPcFldEnableObject(Task* fld, bool on) {
    if (!fld) return;
    PcFldWork* w = static_cast<PcFldWork*>(fld->work.get());
    ColliderSetDisabled(&w->collider, !on);
    // Turning off only disables the collider. The graphics stay loaded, so the tests below load
    // them just once.
    if (!on) return;
    if (!w->tiles.get()) w->tiles = LoadObjTiles(Asset(ASSET_BOS_PC_FLD_TILES), 512);
    if (!w->palette.get()) w->palette = LoadObjPalette(Asset(ASSET_BOS_PC_OBJ_PALETTE), 96);
    // Replaces the second of the three palettes just loaded with the object's own 16 colours.
    if (ObjPalette* p = w->palette.get())
        LoadPalette(Asset(ASSET_BOS_PC_FLD_PALETTE), GbaPtrFrom(OBJ_PLTT + 32u * (p->index + 1)), 32);
    Trace("floor", "object");
}

void BosPcFltGetPosition(Task* flt, s32* x, s32* y, s32* z) {
    // The task must exist, as it is not tested here. Results are in 1/256 pixel, with positive z
    // below the floor.
    const PcFltWork* w = static_cast<const PcFltWork*>(flt->work.get());
    *x = w->x;
    *y = w->y;
    *z = w->z;
}

bool BosPcFltIsSubmerged(Task* flt) {
    const PcFltWork* w = static_cast<const PcFltWork*>(flt->work.get());
    // True only for the gimmick's sinking once picture 0 is reached. A platform that went down
    // under the player is in the SUBMERGED state and gives false.
    return w->state == BOS_PC_FLT_STATE_GIMMICK && FltFrame(w) == 0;
}

bool BosPcFltIsPlayerOn(Task* flt) {
    const PcFltWork* w = static_cast<const PcFltWork*>(flt->work.get());
    // Asks the collider directly instead of playerOnPlatform, which some state changes clear.
    return IsPlayerOnPlatform(&w->collider);
}

void BosPcAcdSetOff(Task* acd, bool off) { static_cast<PcAcdWork*>(acd->work.get())->acdOff = off; }

static void task_bos_pc_fld_2(void* work) { FldDraw(work); }
extern const TaskDesc gTaskDescBosPcFld = {"task_bos_pc_fld", FldInit,    FldUpdate,
                                           task_bos_pc_fld_2, FldDestroy, sizeof(PcFldWork)};
extern const TaskDesc gTaskDescBosPcFlt = {"task_bos_pc_flt", FltInit,    FltUpdate,
                                           FltDraw,           FltDestroy, sizeof(PcFltWork)};
extern const TaskDesc gTaskDescBosPcAcd = {"task_bos_pc_acd", AcdInit,    AcdUpdate,
                                           AcdDraw,           AcdDestroy, sizeof(PcAcdWork)};
// The ticker loads no graphics and registers no collider, so it has nothing to draw or release.
extern const TaskDesc gTaskDescPcAcddmg = {"task_pc_acddmg", DmgInit, DmgUpdate,
                                           nullptr,          nullptr, sizeof(PcAcdDmgWork)};
