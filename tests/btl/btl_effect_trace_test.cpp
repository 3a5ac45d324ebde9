// Effect traces: each row starts one effect and runs the battle frame by
// frame, recording the attack boxes (with ids, centres and half sizes), the
// sounds and chosen values of the slot; the row lists what must be seen.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "bg_anim.h"
#include "btl/btl_attack.h"
#include "btl/btl_effect.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_effect_defs.h"
#include "btl_effect_trace.h"
#include "btl_effect_trace_fixture.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "engine_regs.h"
#include "fade.h"

namespace {

using namespace btl_effect_trace;

// One attack box call that a row expects. The centre is in 256ths of a pixel, the half sizes are
// in whole pixels: the level 2 water spray has its centre 88 * PX to the side and a halfX of 88,
// so it covers 176 pixels from the effect's point.
struct Box {
    // Frame 0 is the start function itself, before any battle step; frame n is the nth step after
    // it. Checks and songs count the same way.
    int frame;
    // Boxes listed as 'A' carry an attack id, those listed as 'T' carry -1. The ice that misses
    // shows the difference: its 'T' boxes follow the flight from frame 10 to 39, and one 'A' box
    // with attack 69 comes at frame 61.
    char kind;
    s32 attack, x, y, z;
    s16 halfX, halfY, halfZ;
};
struct Song {
    int frame;
    u16 id;
};
// The values a check can look at. When a check fails the message prints the plain number of the
// field, counted from X as 0, so field 4 is WEIGHT and field 10 is DIM. Read needs a case for a
// new entry, because its default answers for ACTIVE.
enum Field { X, Z, SCALE_X, SCALE_Y, WEIGHT, ACTIVE, Y, ANGLE, PRIO, BEHIND, DIM, FLIP, ABOVE, BELOW };
// One value of the running effect, sampled after the step of its frame. The purple energy ball is
// started with 4 and 6: its weight must be 4 at frame 1 and 16 at frame 4, its angle 60 at frame
// 10.
struct Check {
    int frame;
    Field field;
    s32 value;
};

// A test case as data. Rows are filled by position, so a new member belongs at the end with a
// default, as flags has; elsewhere it would shift the values of the rows that exist.
struct TraceRow {
    const char* name;
    // A plain function pointer, so the lambdas of the table cannot capture anything and work from
    // the constants. Some of them start two effects with the comma operator, which puts both into
    // frame 0 and tests which one keeps the slot.
    void (*start)();
    // How many battle steps to run after the start. Rows that test an ending run at least to the
    // step where the slot is free: the flash has ACTIVE 1 at 22 and 0 at 23. Box calls and sounds
    // are counted over this length, so a longer run may need a higher boxCount: falling thunder
    // makes one box a step, 40 in 40.
    int frames;
    // The flipped fire has 4: its calls in frames 10, 11 and 12 miss, the one in frame 13 hits and
    // sets off the explosion sound there. The fire with 0 here goes on testing up to frame 39, 30
    // calls.
    int hitOnCall;            // the nth box call (1-based) hits; 0: none does
    // A sample, not the full list: the fire that misses names three of its 30 calls, at frames 24,
    // 25 and 39. A listed box has to match in kind, id, centre, half sizes and frame.
    std::vector<Box> boxes;   // calls that must appear, at their frames
    // Catches calls that boxes does not name. A row with an empty list and a count of 0 demands
    // that the run makes no box call, as for the thunder of an unknown tier.
    int boxCount;             // all box calls of the run
    std::vector<Song> songs;  // every sound of the run, in order
    std::vector<Check> checks;
    // They have to be in place before the start because the start function may already act on
    // them: the same fire asks for sound 504 without BTL_FLAG_OPPONENT_CARD_ACTION and for 573
    // with it, both in frame 0.
    u64 flags = 0;  // battle flags set before the start
};

// Fetches a value as it stands now, from three places: the effect slot, the blend weights and the
// scene's fade. They come back as s32 so that the table can hold them in one type.
s32 Read(Field f) {
    // The slot can be read after its effect is over or released; the stock sequence fire checks
    // PRIO 2 in frame 18, where ACTIVE is already 0.
    const BgFx* fx = BgFxGet();
    switch (f) {
        case X: return fx->x;
        case Z: return fx->z;
        // 256 is normal size and a negative value mirrors the picture; the explosion adds 12 a
        // step, so frame 10 reads 256 + 120 = 376.
        case SCALE_X: return fx->scaleX;
        case SCALE_Y: return fx->scaleY;
        // Bits 0 to 4 of the GBA's blend weights belong to the upper layer and go from 0 to 16.
        // Fade-outs run down this number: the fire that misses reads 16 at frame 40, 8 at 48 and 1
        // at 55, and the end of the effect in frame 56 puts 16 back.
        case WEIGHT: return gBldAlpha & 0x1F;
        case Y: return fx->y;
        case ANGLE: return fx->angle;
        case PRIO: return fx->priority;
        // Bits 8 to 12 are the weight of what lies behind. Dark death expects 16 in front and 0
        // here, which is opaque; the binding pillar starts with 8 over 16, so the scene stays at
        // full strength under it.
        case BEHIND: return (gBldAlpha >> 8) & 0x1F;
        // The target carries 8 fraction bits. Reading the goal instead of the current amount lets
        // a row see the dim in frame 0, as the flame does with 10, without waiting for the fade to
        // get there.
        case DIM: return s32(gFadeWork->target >> 8);  // the fade amount the scene goes to
        case FLIP: return BgFxFlipped(fx);
        case ABOVE: return (fx->flags & BGFX_FLAG_ABOVE_SPRITES) != 0;
        case BELOW: return (fx->flags & BGFX_FLAG_BELOW_SPRITES) != 0;
        default: return BgFxIsActive();
    }
}

// Writes a box call as one line of text. The test compares calls through this text as well as
// printing it, so a member left out here would no longer be checked. The first row's box reads:
// frame 10 A66 (18432, 81920, -4096) 8,8,16, where 18432 is 100 * 256 - 7 * 1024.
std::string Describe(const EffectBoxCall& c) {
    std::ostringstream s;
    s << "frame " << c.frame << ' ' << c.kind << c.attack << " (" << c.x << ", " << c.y << ", " << c.z << ") "
      << c.halfX << ',' << c.halfY << ',' << c.halfZ;
    return s.str();
}

// clang-format off
const TraceRow kRows[] = {
    {"fire touching while forming explodes at the tested point",
     [] { BgFxStartFire(0, X0, Y0, Z0, X1, Y0, Z0, 0, 66); }, 20, 1,
     {{10, 'A', 66, X0 - 7 * 1024, Y0, Z0, 8, 8, 16}}, 1, {{0, 504}, {10, 505}},
     {{10, X, X0 - 7 * 1024}, {10, SCALE_X, 256}, {20, ACTIVE, 1}}},
    {"flipped fire tests ahead on the other side and drops the mirror",
     [] { BgFxStartFire(1, X0, Y0, Z0, 0, Y0, Z0, 1, 67); }, 14, 4,
     {{10, 'A', 67, X0 + 7 * 1024, Y0, Z0, 8, 8, 16}, {13, 'A', 67, X0 + 7 * 768, Y0, Z0, 8, 8, 16}}, 4,
     {{0, 504}, {13, 506}},
     {{1, SCALE_X, -256}, {13, SCALE_X, 256}, {13, X, X0 + 7 * 768}}},
    {"fire that misses flies 15 steps to its target and fades out",
     [] { BgFxStartFire(2, X0, Y0, Z0, X1, Y0, Z0, 0, 68); }, 60, 0,
     {{24, 'A', 68, X0, Y0, Z0, 8, 8, 16},
      {25, 'A', 68, X0 + (X1 - X0) / 15, Y0, Z0, 8, 8, 16},
      {39, 'A', 68, X1, Y0, Z0, 8, 8, 16}},
     30, {{0, 504}},
     {{39, ACTIVE, 1}, {40, WEIGHT, 16}, {48, WEIGHT, 8}, {55, WEIGHT, 1}, {55, ACTIVE, 1}, {56, ACTIVE, 0},
      {56, WEIGHT, 16}}},
    {"fire of the opponent side sounds different",
     [] { BgFxStartFire(0, X0, Y0, Z0, X1, Y0, Z0, 0, 66); }, 1, 0, {}, 0, {{0, 573}}, {},
     BTL_FLAG_OPPONENT_CARD_ACTION},
    {"ice that misses still explodes and hurts once",
     [] { BgFxStartBlizzard(0, X0, Y0, Z0, X1, Y0, Z0, 0, 69); }, 70, 0,
     {{10, 'T', -1, X0 - 7 * 1024, Y0, Z0, 8, 16, 16},
      {39, 'T', -1, X1, Y0, Z0, 8, 16, 16},
      {61, 'A', 69, X1, Y0, Z0, 18, 18, 18}},
     31, {{0, 508}, {40, 509}}, {{40, ACTIVE, 1}}},
    {"ice touching while forming, third grade",
     [] { BgFxStartBlizzard(2, X0, Y0, Z0, X1, Y0, Z0, 0, 71); }, 70, 1,
     {{10, 'T', -1, X0 - 7 * 1024, Y0, Z0, 8, 16, 16}, {61, 'A', 71, X0 - 7 * 1024, Y0, Z0, 48, 48, 52}}, 2,
     {{0, 508}, {10, 511}}, {}},
    {"thunder strikes the destination after the cast",
     [] { BgFxStartThunder(1, X0, Y0, Z0, X1, Y0, 0, 73); }, 40, 0,
     {{34, 'A', 73, X1, Y0, 0, 40, 40, 256}}, 1, {{0, 512}, {34, 514}}, {{34, SCALE_X, 384}}},
    {"thunder of an unknown tier strikes nothing",
     [] { BgFxStartThunder(3, X0, Y0, Z0, X1, Y0, 0, 73); }, 40, 0, {}, 0, {{0, 512}}, {{35, ACTIVE, 0}}},
    {"single strike hurts once during its start",
     [] { BgFxStartThunderStrike(X1, Y0, 0, 72); }, 10, 0, {{0, 'A', 72, X1, Y0, 0, 16, 16, 256}}, 1,
     {{0, 513}}, {{1, SCALE_X, 384}}},
    {"falling thunder hurts every frame with its fixed attack",
     [] { BgFxStartFallingThunder(X0, Y0, -64 * PX, X1, 0); }, 40, 0,
     {{1, 'A', 256, X0, Y0, -64 * PX, 32, 32, 32}, {32, 'A', 256, X0, Y0, -64 * PX, 32, 32, 32}}, 40, {},
     {{1, SCALE_X, 665}}},
    {"gravity grows to its tier's scale and hurts at strike frame 35",
     [] { BgFxStartGravity(0, X0, Y0, Z0, X1, Y0, 0, 0, 75); }, 60, 1,
     {{56, 'A', 75, X1, Y0, 0, 24, 12, 256}}, 1, {{0, 562}, {20, 563}, {56, 564}},
     {{20, X, X1}, {50, SCALE_X, 128}, {50, SCALE_Y, 128}}},
    {"gravity strike alone", [] { BgFxStartGravityStrike(X1, Y0, 0, 76); }, 40, 0,
     {{36, 'A', 76, X1, Y0, 0, 40, 20, 256}}, 1, {{0, 563}}, {}},
    {"stop, third grade, hurts at frame 33 under the ground point",
     [] { BgFxStartStop(2, X1, Y0, Z0, 80); }, 45, 0, {{34, 'A', 80, X1, Y0, Z0, 32, 32, 48}}, 1,
     {{0, 606}}, {}},
    {"stop of an unknown tier plays without a box", [] { BgFxStartStop(7, X1, Y0, Z0, 80); }, 45, 0, {}, 0,
     {{0, 606}}, {}},
    {"wind's box follows its growing scale",
     [] { BgFxStartAero(1, X1, Y0, 0, 82); }, 20, 1, {{11, 'A', 82, X1, Y0, 0, 58, 58, 100}}, 1,
     {{11, 699}}, {{11, SCALE_X, 311}}},
    {"item", [] { BgFxStartPotion(X1, Y0, 0); }, 5, 0, {}, 0, {{0, 519}}, {{1, Z, -48 * PX}}},
    {"cure of an unknown tier ends at once",
     [] { BgFxStartCure(5, X1, Y0, 0); }, 2, 0, {}, 0, {}, {{0, ACTIVE, 1}, {1, ACTIVE, 0}}},
    {"dark-death blend ignores the body's height",
     [] { BgFxStartDarkDeathBlend(X1, Y0, 256, 4, 12); }, 2, 0, {}, 0, {{0, 551}},
     {{0, Z, -16 * PX}, {0, WEIGHT, 12}}},
    {"shock wave mirrors its motion, not its picture",
     [] { BgFxStartShockwave(X1, Y0, 1); }, 2, 0, {}, 0, {}, {{1, X, X1 - 768}, {1, SCALE_X, 256}}},
    {"enemy vanish fades from animation frame 4",
     [] { BgFxStartEnemyDeath(X1, Y0, 0, 256); }, 20, 0, {}, 0, {{0, 521}},
     {{8, SCALE_X, 256}, {9, SCALE_X, 268}, {9, WEIGHT, 16}, {10, WEIGHT, 14}, {18, ACTIVE, 0}}},
    {"explosion grows and ends with its animation",
     [] { BgFxStartExplosion(X1, Y0, 0); }, 50, 0, {}, 0, {{0, 556}},
     {{10, SCALE_X, 256 + 120}, {48, ACTIVE, 1}, {50, ACTIVE, 0}}},
    {"sync without a target bursts where it is",
     [] { BgFxStartSync(X1, Y0, 0); }, 130, 0, {}, 0, {{0, 663}, {112, 664}},
     {{50, Z, -32 * PX + 0}, {127, ACTIVE, 1}, {128, ACTIVE, 0}}},
    {"three-party blast hits the whole arena once, after expanding",
     [] { BgFxStartTriadLimitBlast(X1, Y0, Z0); }, 100, 0, {{92, 'A', 87, X1, Y0, 0, 256, 256, 256}}, 1, {},
     {{58, SCALE_X, 768 + 58 * 25}}},
    {"water spray at level 2 reaches 176 pixels",
     [] { BgFxStartFlapwingSplash(2, X1, Y0, 0, 0, 99); }, 95, 0,
     {{40, 'A', 99, X1 - 88 * PX, Y0, 0, 88, 24, 24}}, 91, {}, {{40, SCALE_X, 512}, {40, WEIGHT, 16}}},
    {"pillar of light hurts every frame of its attack",
     [] { BgFxStartHoly(X1, Y0, 0, 112); }, 150, 0,
     {{18, 'A', 112, X1, Y0, 0, 32, 16, 256}, {139, 'A', 112, X1, Y0, 0, 32, 16, 256}}, 122, {}, {}},
    {"fire dash touches while forming and blasts the arena",
     [] { BgFxStartFireBurst(X0, Y0, Z0, X1, Y0, Z0, 0, 96); }, 20, 1,
     {{10, 'T', -1, X0 - 7 * 1024, Y0, Z0, 8, 8, 16}, {18, 'A', 96, X0 - 7 * 1024, Y0, Z0, 256, 256, 256}}, 2,
     {{0, 669}, {10, 669}, {10, 507}}, {{10, SCALE_X, 1280}, {11, SCALE_X, 1331}}},
    {"limit finish: nine boxes a frame from frame 11",
     [] { BgFxStartDorranLimitFinish(X1, Y0, 0); }, 12, 0, {}, 9, {{0, 705}}, {}},
    {"petal storm hurts the whole arena once, in its 53rd update",
     [] { BgFxStartHanabira(X1, Y0, Z0, 270); }, 70, 1, {{53, 'A', 270, X1, Y0, Z0, 256, 256, 256}}, 1,
     {{0, 686}, {53, 687}}, {{54, WEIGHT, 16}, {60, WEIGHT, 10}}},
    {"ground wave widens while its first five frames play",
     [] { BgFxStartTessalyGround(X1, Y0, 0, 259); }, 50, 0,
     {{1, 'A', 259, X1, Y0, 0, (128 + (768 - 128) / 48) * 5 / 32, (128 + (768 - 128) / 48) / 64, 1}}, 30, {},
     {{48, SCALE_X, 768}, {49, ACTIVE, 1}, {50, ACTIVE, 0}}},
    {"cage shot flies and ends on a hit",
     [] { BgFxStartPcShot(X0, Y0, Z0, X1, Y0, 0, 250, 10, 512); }, 40, 1,
     {{18, 'A', 250, X0 + (X1 - X0) / 10, Y0, Z0 - Z0 / 10, 13, 13, 13}}, 1, {{18, 639}}, {{17, WEIGHT, 16}}},
    {"flash grows, turns and fades after frame 6", [] { BgFxStartFlash(X1, Y0, 0); }, 23, 0, {}, 0, {},
     {{0, Z, -16 * PX}, {1, SCALE_X, 101}, {7, WEIGHT, 15}, {22, ACTIVE, 1}, {23, ACTIVE, 0}}},
    {"flash at a special hit", [] { BgFxStartFlashHit(X1, Y0, 0); }, 17, 0, {}, 0, {},
     {{1, SCALE_X, 332}, {5, WEIGHT, 12}, {16, ACTIVE, 1}, {17, ACTIVE, 0}}},
    {"shock wave travels about 40 frames", [] { BgFxStartShockwave(X1, Y0, 0); }, 38, 0, {}, 0, {},
     {{10, X, X1 + 10 * 768}, {37, ACTIVE, 1}, {38, ACTIVE, 0}}},
    {"one-slash glow", [] { BgFxStartVoidsever(X1, Y0, 0, 1); }, 23, 0, {}, 0, {},
     {{1, SCALE_X, 45}, {1, SCALE_Y, 409}, {7, WEIGHT, 15}, {22, ACTIVE, 1}, {23, ACTIVE, 0}}},
    {"multi-shot: held box in frame 4, then it flies and stretches",
     [] { BgFxStartRagnarokShot(X1, Y0, 0, 0); }, 60, 0,
     {{13, 'A', 91, X1 + 256 * 40, Y0, 0, 32, 32, 50}, {19, 'A', 91, X1 + 510 + 307 * 40, Y0, 0, 32, 32, 50}}, 40,
     {{0, 637}}, {{16, X, X1 + 51}, {54, ACTIVE, 1}, {55, ACTIVE, 0}}},
    {"gas puff fades from frame 20", [] { BgFxStartGas(X1, Y0, 0, 1); }, 53, 0, {}, 0, {{0, 610}},
     {{21, WEIGHT, 16}, {31, WEIGHT, 11}, {52, ACTIVE, 1}, {53, ACTIVE, 0}}},
    {"festive picture: fade in, hold, fade out", [] { BgFxStartXmas(10); }, 46, 0, {}, 0, {},
     {{5, WEIGHT, 4}, {30, WEIGHT, 16}, {45, WEIGHT, 1}, {45, ACTIVE, 1}, {46, ACTIVE, 0}}},
    {"dark-mode aura peaks and fades", [] { BgFxStartDorranDarkMode(X1, Y0, 0); }, 69, 0, {}, 0, {},
     {{43, WEIGHT, 10}, {68, ACTIVE, 1}, {69, ACTIVE, 0}}},

    // Sparks and plain bursts: they end one update after their animation.
    {"second character's spark: 16 px up, priority 3", [] { BgFxStartDorranHit(X1, Y0, Z0); }, 18, 0, {}, 0, {},
     {{0, Z, Z0 - 4096}, {0, PRIO, 3}, {0, DIM, 0}, {17, ACTIVE, 1}, {18, ACTIVE, 0}}},
    {"an enemy spark replaces the character's spark",
     [] { BgFxStartDorranHit(X0, Y0, Z0), BgFxStartEnemyHit(X1, Y0, Z0); }, 18, 0, {}, 0, {},
     {{0, X, X1}, {0, PRIO, 2}, {17, ACTIVE, 1}, {18, ACTIVE, 0}}},
    {"the character's spark does not cut an enemy spark",
     [] { BgFxStartEnemyHit(X1, Y0, Z0), BgFxStartDorranHit(X0, Y0, Z0); }, 18, 0, {}, 0, {},
     {{0, X, X1}, {0, PRIO, 2}, {17, ACTIVE, 1}, {18, ACTIVE, 0}}},
    {"fire spark is twice as tall", [] { BgFxStartFireHit(X1, Y0, Z0); }, 16, 0, {}, 0, {},
     {{0, Z, Z0 - 4096}, {0, PRIO, 2}, {0, SCALE_X, 256}, {0, SCALE_Y, 512}, {15, ACTIVE, 1}, {16, ACTIVE, 0}}},
    {"ice spark", [] { BgFxStartBlizzardHit(X1, Y0, Z0); }, 17, 0, {}, 0, {},
     {{0, Z, Z0 - 4096}, {0, PRIO, 2}, {16, ACTIVE, 1}, {17, ACTIVE, 0}}},
    {"thunder spark", [] { BgFxStartThunderHit(X1, Y0, Z0); }, 18, 0, {}, 0, {},
     {{0, Z, Z0 - 4096}, {0, PRIO, 2}, {17, ACTIVE, 1}, {18, ACTIVE, 0}}},
    {"friend spark", [] { BgFxStartFriendHit(X1, Y0, Z0); }, 17, 0, {}, 0, {},
     {{0, Z, Z0 - 4096}, {0, PRIO, 2}, {16, ACTIVE, 1}, {17, ACTIVE, 0}}},
    {"guard spark at the point itself", [] { BgFxStartGuard(X1, Y0, Z0); }, 20, 0, {}, 0, {},
     {{0, Z, Z0}, {0, PRIO, 2}, {19, ACTIVE, 1}, {20, ACTIVE, 0}}},
    {"dive spark at the point itself", [] { BgFxStartDorranDiveHit(X1, Y0, Z0); }, 27, 0, {}, 0, {},
     {{0, Z, Z0}, {0, PRIO, 2}, {26, ACTIVE, 1}, {27, ACTIVE, 0}}},
    {"giant friend spark on the ground", [] { BgFxStartGiantFriendSpark(X1, Y0); }, 17, 0, {}, 0, {},
     {{0, Z, 0}, {0, PRIO, 2}, {0, SCALE_X, 2304}, {0, SCALE_Y, 2304}, {16, ACTIVE, 1}, {17, ACTIVE, 0}}},
    {"limit burst, mirrored", [] { BgFxStartLimit(X1, Y0, Z0, 1); }, 20, 0, {}, 0, {},
     {{0, Z, Z0}, {0, PRIO, 1}, {0, SCALE_X, -256}, {19, ACTIVE, 1}, {20, ACTIVE, 0}}},
    {"dash ring 4 px ahead and 16 px up, mirrored", [] { BgFxStartDashRing(X1, Y0, Z0, 1); }, 17, 0, {}, 0, {},
     {{0, X, X1 + 1024}, {0, Z, Z0 - 4096}, {0, PRIO, 2}, {0, SCALE_X, -256}, {16, ACTIVE, 1}, {17, ACTIVE, 0}}},
    {"dark-mode flash", [] { BgFxStartDorranDarkModeFlash(X1, Y0, Z0); }, 37, 0, {}, 0, {},
     {{0, Z, Z0}, {0, PRIO, 1}, {36, ACTIVE, 1}, {37, ACTIVE, 0}}},
    {"enemy appearance at its scale", [] { BgFxStartEnemySpawn(X1, Y0, Z0, 384); }, 10, 0, {}, 0, {},
     {{0, PRIO, 1}, {0, SCALE_X, 384}, {0, SCALE_Y, 384}, {9, ACTIVE, 1}, {10, ACTIVE, 0}}},
    {"dark death is opaque", [] { BgFxStartDarkDeath(X1, Y0, Z0, 300); }, 17, 0, {}, 0, {{0, 551}},
     {{0, Z, Z0}, {0, PRIO, 1}, {0, WEIGHT, 16}, {0, BEHIND, 0}, {0, SCALE_X, 300}, {16, ACTIVE, 1},
      {17, ACTIVE, 0}}},
    {"an explosion during a spell is not shown",
     [] { BgFxStartPotion(X1, Y0, 0), BgFxStartExplosion(X0, Y0, Z0); }, 1, 0, {}, 0, {{0, 519}},
     {{0, X, X1}, {0, Z, -48 * PX}, {0, PRIO, 0}}},
    // Defeat sequences loop until the next one replaces them.
    {"break-apart loops over every sprite", [] { BgFxStartCharaDefeat(X1, Y0); }, 120, 0, {}, 0, {},
     {{0, Z, 0}, {0, PRIO, 0}, {0, ABOVE, 1}, {0, DIM, 0}, {120, ACTIVE, 1}}},
    {"humanoid break-apart loops", [] { BgFxStartHumDefeat(X1, Y0); }, 120, 0, {}, 0, {},
     {{0, Z, 0}, {0, ABOVE, 1}, {120, ACTIVE, 1}}},
    {"boss burst loops with its sound", [] { BgFxStartBossDeath(X1, Y0); }, 120, 0, {}, 0, {{0, 526}},
     {{0, Z, 0}, {0, ABOVE, 1}, {120, ACTIVE, 1}}},
    {"closing part loops", [] { BgFxStartCharaDefeatEnd(X1, Y0); }, 120, 0, {}, 0, {},
     {{0, Z, 0}, {0, ABOVE, 1}, {120, ACTIVE, 1}}},
    // Flashes.
    {"flash that keeps the growth it finds",
     [] { BgFxSetTarget(5, 7, 0), BgFxStartFlashKeepGrowth(X1, Y0, Z0); }, 23, 0, {}, 0, {},
     {{0, Z, Z0 - 4096}, {0, PRIO, 0}, {1, SCALE_X, 133}, {1, SCALE_Y, 135}, {7, WEIGHT, 15}, {22, ACTIVE, 1},
      {23, ACTIVE, 0}}},
    {"slow flash at the point", [] { BgFxStartSlowFlash(X1, Y0, Z0); }, 23, 0, {}, 0, {},
     {{0, Z, Z0}, {0, PRIO, 0}, {1, SCALE_X, 88}, {1, SCALE_Y, 88}, {1, ANGLE, 3}, {22, ACTIVE, 1},
      {23, ACTIVE, 0}}},
    {"tall dimming flash fades from frame 4", [] { BgFxStartTallDimFlash(X1, Y0, Z0); }, 21, 0, {}, 0, {},
     {{0, Z, Z0 - 4096}, {0, DIM, 10}, {1, SCALE_X, 537}, {1, SCALE_Y, 793}, {4, WEIGHT, 16}, {5, WEIGHT, 15},
      {20, ACTIVE, 1}, {21, ACTIVE, 0}, {21, DIM, 0}}},
    {"glow fades out over 16 frames", [] { BgFxStartGlow(X1, Y0, Z0, 200); }, 17, 0, {}, 0, {},
     {{0, PRIO, 2}, {0, SCALE_X, 200}, {1, WEIGHT, 16}, {2, WEIGHT, 15}, {16, ACTIVE, 1}, {17, ACTIVE, 0}}},
    // Spells of other casters.
    {"fire shot at the player, touching while forming, explodes as second grade",
     [] { BgFxStartFireAtPlayer(X0, Y0, Z0, 0, 0, 70, 12); }, 39, 1, {{10, 'A', 70, X0 - 7 * 1024, Y0, Z0, 8, 8, 16}},
     1, {{0, 573}, {10, 506}},
     {{0, DIM, 10}, {1, SCALE_X, 384}, {1, SCALE_Y, 384}, {10, SCALE_X, 256}, {10, X, X0 - 7 * 1024},
      {38, ACTIVE, 1}, {39, ACTIVE, 0}, {39, DIM, 0}}},
    {"a fire of a stock sequence gives up the slot and its dim 20 frames before the explosion ends",
     [] { gBtlWork->stockMove = -1, BgFxStartFire(0, X0, Y0, Z0, X1, Y0, Z0, 0, 66); }, 18, 1,
     {{10, 'A', 66, X0 - 7 * 1024, Y0, Z0, 8, 8, 16}}, 1, {{0, 504}, {10, 505}},
     {{17, ACTIVE, 1}, {17, DIM, 10}, {18, ACTIVE, 0}, {18, PRIO, 2}, {18, DIM, 0}}, BTL_FLAG_STOCK_SEQUENCE},
    {"mirrored fire shot", [] { BgFxStartFireAtPlayer(X1, Y0, Z0, 1, 0, 70, 12); }, 1, 0, {}, 0, {{0, 573}},
     {{1, SCALE_X, -384}, {1, FLIP, 1}}},
    {"a flame stays at its scale", [] { BgFxStartFlame(X1, Y0, Z0, 300); }, 100, 0, {}, 0, {},
     {{0, SCALE_X, 300}, {0, SCALE_Y, 300}, {0, DIM, 10}, {100, ACTIVE, 1}}},
    {"frost stays at its scale", [] { BgFxStartFrost(X1, Y0, Z0, 200); }, 60, 0, {}, 0, {},
     {{0, SCALE_X, 200}, {0, DIM, 10}, {60, ACTIVE, 1}}},
    // Opponents' effects.
    {"three-body transition, priority 1", [] { BgFxStartGcsTransition(X1, Y0, Z0, 320); }, 50, 0, {}, 0, {},
     {{0, PRIO, 1}, {0, SCALE_X, 320}, {0, DIM, 0}, {49, ACTIVE, 1}, {50, ACTIVE, 0}}},
    {"the transition does not replace a boss attack",
     [] { BgFxStartDragonFire(X0, Y0, Z0, 256), BgFxStartGcsTransition(X1, Y0, Z0, 320); }, 1, 0, {}, 0, {},
     {{0, X, X0}, {0, PRIO, 0}}},
    {"healing face fades in, holds 30 frames, fades out",
     [] { BgFxStartGrubwellKaihuku(X1, Y0, Z0, 300); }, 66, 0, {}, 0, {},
     {{0, WEIGHT, 0}, {0, DIM, 10}, {0, SCALE_X, 300}, {5, WEIGHT, 4}, {17, WEIGHT, 16}, {50, WEIGHT, 16},
      {51, WEIGHT, 15}, {65, WEIGHT, 1}, {65, ACTIVE, 1}, {66, ACTIVE, 0}, {66, DIM, 0}}},
    {"dark rush, mirrored, holds 45 frames", [] { BgFxStartVeyradRush(X1, Y0, Z0, 1); }, 81, 0, {}, 0, {},
     {{0, SCALE_X, -256}, {0, FLIP, 1}, {0, DIM, 10}, {80, ACTIVE, 1}, {81, ACTIVE, 0}}},
    {"sorcerer beam keeps the passed scale and angle",
     [] { BgFxStartZqMajinBeam(X1, Y0, Z0, 300, 40, 10); }, 46, 0, {}, 0, {},
     {{0, SCALE_X, 256}, {0, SCALE_Y, 300}, {0, ANGLE, 40}, {0, DIM, 10}, {45, ACTIVE, 1}, {46, ACTIVE, 0}}},
    {"sea-witch beam grows to its wanted scale in 17 frames",
     [] { BgFxStartNethraBeam(X1, Y0, Z0, 1, 614, 20); }, 56, 0, {}, 0, {{0, 642}},
     {{0, SCALE_X, 76}, {0, SCALE_Y, 76}, {0, DIM, 10}, {1, WEIGHT, 8}, {17, SCALE_X, 614}, {17, SCALE_Y, 614},
      {17, WEIGHT, 16}, {55, ACTIVE, 1}, {56, ACTIVE, 0}}},
    {"sea-witch beam facing right", [] { BgFxStartNethraBeam(X1, Y0, Z0, 0, 614, 20); }, 17, 0, {}, 0, {{0, 642}},
     {{0, SCALE_X, -76}, {17, SCALE_X, -614}, {17, SCALE_Y, 614}}},
    {"ice fall: fade in, hold, fade out over every sprite", [] { BgFxStartCalderIceFall(10); }, 46, 0, {}, 0, {},
     {{0, ABOVE, 1}, {0, DIM, 0}, {5, WEIGHT, 4}, {30, WEIGHT, 16}, {45, WEIGHT, 1}, {45, ACTIVE, 1},
      {46, ACTIVE, 0}}},
    {"fire wall advances 55 px and fades once the player is past it",
     [] { BgFxStartBrannochFireWall(X1, 1, 301); }, 38, 0,
     {{21, 'A', 301, X1 - WALL - 4096, ARENA_MID_Y - 8192, 0, 20, 32, 64},
      {21, 'A', 301, X1 - WALL + 4096, ARENA_MID_Y + 8192, 0, 20, 32, 64}},
     2, {},
     {{0, Y, ARENA_MID_Y}, {0, Z, 0}, {0, SCALE_X, 10}, {0, SCALE_Y, 10}, {0, BELOW, 1}, {0, DIM, 0},
      {20, X, X1 - WALL}, {20, SCALE_X, 256}, {20, SCALE_Y, 256}, {22, WEIGHT, 16}, {37, WEIGHT, 1},
      {37, ACTIVE, 1}, {38, ACTIVE, 0}}},
    {"fire wall burns until its first box hits",  // the player stays in front of it
     [] { BgFxStartBrannochFireWall(400 * PX, 1, 303); }, 39, 3,
     {{22, 'A', 303, 400 * PX - WALL - 4096, ARENA_MID_Y - 8192, 0, 20, 32, 64}}, 3, {{22, 505}},
     {{21, ACTIVE, 1}, {23, WEIGHT, 16}, {38, ACTIVE, 1}, {39, ACTIVE, 0}}},
    {"mirrored fire wall hits with its second box",
     [] { BgFxStartBrannochFireWall(X0, 0, 303); }, 21, 2,
     {{21, 'A', 303, X0 + WALL - 4096, ARENA_MID_Y + 8192, 0, 20, 32, 64},
      {21, 'A', 303, X0 + WALL + 4096, ARENA_MID_Y - 8192, 0, 20, 32, 64}},
     2, {{21, 505}}, {{0, FLIP, 1}, {0, SCALE_X, -10}, {20, X, X0 + WALL}, {20, SCALE_X, -256}, {20, SCALE_Y, 256}}},
    {"axe ground wave: a widening ring during its first five frames",
     [] { BgFxStartGrummondGround(X1, Y0, 0, 327); }, 34, 1,
     {{1, 'A', 327, X1, Y0, 0, (128 + (768 - 128) / 32) * 5 / 32, (128 + (768 - 128) / 32) / 64, 1}}, 20,
     {{1, 683}}, {{0, BELOW, 1}, {0, DIM, 10}, {32, SCALE_X, 768}, {33, ACTIVE, 1}, {34, ACTIVE, 0}}},
    {"orbiting shots", [] { BgFxStartLstCtr(X1, Y0, Z0, 300); }, 86, 0, {}, 0, {},
     {{0, SCALE_X, 300}, {0, SCALE_Y, 300}, {0, DIM, 10}, {85, ACTIVE, 1}, {86, ACTIVE, 0}, {86, DIM, 0}}},
    {"orbiting shots, mirrored", [] { BgFxStartLstCtrFlipped(X1, Y0, Z0, 300); }, 1, 0, {}, 0, {},
     {{0, SCALE_X, -300}, {0, SCALE_Y, 300}}},
    {"dragon's breath", [] { BgFxStartDragonFire(X1, Y0, Z0, 256); }, 32, 0, {}, 0, {},
     {{0, DIM, 10}, {31, ACTIVE, 1}, {32, ACTIVE, 0}}},
    {"purple energy ball charges its weight and spins",
     [] { BgFxStartPurpleEnergy(X1, Y0, Z0, 300, 4, 6); }, 60, 0, {}, 0, {},
     {{0, WEIGHT, 0}, {0, SCALE_X, 300}, {0, DIM, 0}, {1, WEIGHT, 4}, {4, WEIGHT, 16}, {10, ANGLE, 60},
      {10, SCALE_Y, 300}, {60, ACTIVE, 1}}},
    // Sleights and summons.
    {"three-party backdrop fades in and stays", [] { BgFxStartTriadLimit(X1, Y0, Z0); }, 100, 0, {}, 0, {},
     {{0, WEIGHT, 0}, {0, BELOW, 1}, {0, DIM, 0}, {5, WEIGHT, 4}, {17, WEIGHT, 16}, {100, ACTIVE, 1}}},
    {"three-party charge plays once", [] { BgFxStartTriadLimitCharge(X1, Y0, Z0); }, 34, 0, {}, 0, {},
     {{0, SCALE_X, 512}, {0, SCALE_Y, 512}, {0, DIM, 0}, {33, ACTIVE, 1}, {34, ACTIVE, 0}}},
    {"multi-shot charge swells to full size in 35 frames", [] { BgFxStartRagnarokCharge(X1, Y0, Z0); }, 80, 0, {},
     0, {{0, 636}}, {{0, SCALE_X, 25}, {35, SCALE_X, 256}, {35, SCALE_Y, 256}, {80, ACTIVE, 1}}},
    {"stun impact", [] { BgFxStartStunImpact(X1, Y0, Z0); }, 22, 0, {}, 0, {},
     {{0, SCALE_X, 512}, {0, DIM, 0}, {21, ACTIVE, 1}, {22, ACTIVE, 0}}},
    {"great flare", [] { BgFxStartFireExplosion(X1, Y0, Z0); }, 56, 0, {}, 0, {},
     {{0, SCALE_X, 384}, {0, SCALE_Y, 384}, {0, DIM, 10}, {55, ACTIVE, 1}, {56, ACTIVE, 0}, {56, DIM, 0}}},
    {"binding pillar widens, flashes and hits the arena once",
     [] { BgFxStartBind(X1, 115); }, 136, 0, {{71, 'A', 115, X1, ARENA_FAR_Y + 4096, 0, 256, 256, 256}}, 1, {},
     {{0, Y, ARENA_FAR_Y}, {0, Z, 0}, {0, SCALE_X, 10}, {0, SCALE_Y, (ARENA_Y_MIN - ARENA_Y_MAX) * 256 / 96},
      {0, WEIGHT, 8}, {0, BEHIND, 16}, {0, BELOW, 1}, {0, DIM, 10}, {62, SCALE_X, 10 + 62 * 128},
      {63, WEIGHT, 8}, {71, WEIGHT, 16}, {72, WEIGHT, 16}, {76, WEIGHT, 15}, {135, ACTIVE, 1}, {136, ACTIVE, 0}}},
    {"summon appearance", [] { BgFxStartSummon(X1, Y0, Z0); }, 26, 0, {}, 0, {},
     {{0, DIM, 10}, {25, ACTIVE, 1}, {26, ACTIVE, 0}, {26, DIM, 0}}},
};
// clang-format on

TEST_F(BtlEffTrace, EveryRowMatchesItsTrace) {
    // The fire wall and the binding pillar have positions and scales worked out from these
    // constants: the middle is (352 + 418) * 128 = 98560, or 385 pixels, and the pillar's height
    // scale is (352 - 418) * 256 / 96 = -176. On another arena those rows would fail without
    // telling why, so the test ends here first.
    ASSERT_EQ(gBtlWork->yMin, ARENA_Y_MIN);
    ASSERT_EQ(gBtlWork->yMax, ARENA_Y_MAX);
    for (const TraceRow& row : kRows) {
        SCOPED_TRACE(row.name);
        // The rows share one battle and run in table order. Some effects loop on, such as the
        // defeat sequences, so the slot is emptied first. The step that does it comes before the
        // recorders exist, which keeps its boxes and sounds out of the row.
        gBtlWork->flags |= BTL_FLAG_STOP_BGFX;
        battle.Step();
        // Taken after that step, when the stop request has been cleared, and before the row's own
        // flags go in.
        const u64 saved = gBtlWork->flags;
        gBtlWork->flags |= row.flags;
        // Built anew for each row, so the lists start empty, and before the start, because a start
        // function can already act: the single strike makes its box call and asks for sound 513 in
        // frame 0.
        EffectBoxRecorder boxes;
        SoundRecorder sounds;
        std::vector<Song> songs;
        int calls = 0;
        // Answers 1 for the chosen call and 0 for the others. The count goes up before the
        // comparison, so the first call is 1 and a hitOnCall of 0 never matches. The fire wall
        // with 3 misses with both boxes of frame 21 and hits with the first of frame 22, after
        // which it tests no more.
        boxes.answer = [&](const EffectBoxCall&) { return s32(++calls == row.hitOnCall); };
        // Collects what one frame has brought: it stamps new sounds with the frame and compares
        // the checks due then. It runs once after the start and once after each step, so values
        // are seen as the step left them.
        auto take = [&](int frame) {
            for (u16 id : sounds.songs) songs.push_back({frame, id});
            // Without this the sounds of earlier frames would be stamped again with each later
            // frame.
            sounds.songs.clear();
            for (const Check& c : row.checks) {
                if (c.frame != frame) continue;
                EXPECT_EQ(Read(c.field), c.value) << "field " << c.field << " frame " << frame;
            }
        };
        row.start();
        // Sampling before any step shows what the start function alone has set, such as the fire
        // wall's scale of 10, which is 256 at frame 20.
        take(0);
        for (int f = 1; f <= row.frames; f++) {
            // Set before the step, because the box calls happen inside it and are recorded with
            // this number.
            boxes.frame = f;
            battle.Step();
            take(f);
        }
        // Puts back the whole flag word, so a row's flag does not reach the next row: a leftover
        // BTL_FLAG_STOCK_SEQUENCE, for one, would make a later effect give up the slot early.
        gBtlWork->flags = saved;
        std::string all;
        for (const EffectBoxCall& c : boxes.calls) all += Describe(c) + "\n";
        EXPECT_EQ(int(boxes.calls.size()), row.boxCount) << all;
        for (const Box& b : row.boxes) {
            const EffectBoxCall want{b.kind, b.attack, b.x, b.y, b.z, b.halfX, b.halfY, b.halfZ, b.frame};
            bool found = false;
            // One matching call anywhere in the run is enough, and a call is not used up by a
            // match, so a box listed twice would be satisfied by a single call; the count above
            // covers repeats.
            for (const EffectBoxCall& c : boxes.calls) found |= Describe(c) == Describe(want);
            EXPECT_TRUE(found) << "missing " << Describe(want) << "\nrecorded:\n" << all;
        }
        // This has to be an ASSERT: the loop below indexes row.songs by the recorded count. A
        // failure leaves the test body, so the rows after this one do not run.
        ASSERT_EQ(songs.size(), row.songs.size());
        for (size_t i = 0; i < songs.size(); i++) {
            EXPECT_EQ(songs[i].frame, row.songs[i].frame) << "sound " << i;
            EXPECT_EQ(songs[i].id, row.songs[i].id) << "sound " << i;
        }
    }
}

}  // namespace
