// The duck mage friend: drops in and casts two spells at the lock-on target
// (fire, blizzard, thunder or a cure for its owner), or in its sleight form
// runs around the arena wrapped in a flame.
#include "bg_anim.h"
#include "btl/btl_frd_common.h"
#include "btl/btl_hud_tasks.h"
#include "main.h"
#include "random.h"

// Two routes share the entry and the exit. The ordinary one lands, casts, recovers and casts once
// more; the sleight variant skips all casting and goes from touchdown to a timed run that bounces
// off the arena's edges. The flame is a background effect that setup starts, the entry and the run
// keep on the body, and the exit stops. Note that goalX changes meaning: an x to reach while
// entering and leaving, but a horizontal velocity during the run.
#define QUILLAN_LANGUAGE_ITALIAN 3
#define QUILLAN_SLEIGHT 3
#define QUILLAN_FLAME_RUN_FRAMES 180

static constexpr FrdCaster kQuillanCaster = {
    40, 60, 80, 8, 0, 64, {123, 124, 125}, {126, 127, 128}, {129, 130, 131}, {0, 0, 0}};

static void ChooseSpell(FrdQuillanWork* w) {
    SelectLockonTarget();
    // The tutorial is held to fire, offset 0. Otherwise 0 to 3 selects one of four cast states,
    // which must stay consecutive.
    const u32 spell = (gBtlWork->flags & BTL_FLAG_TUTORIAL) ? 0 : (GetRandom() & 3);
    FrdSetState(w, FRD_QUILLAN_STATE_CAST_FIRE + spell);
}

static void Enter(FrdQuillanWork* w) {
    BtlObj* b = &w->body;
    if (w->stateTimer == 0) FrdPlay(&sFrdQuillanAnimDefs, &w->anim, w->tiles, 2, 0);
    b->x += (w->goalX - b->x) >> 4;
    ClampBattlePosition(&b->x, &b->y, -16, 0);
    const bool landed = FrdApplyGravity(w);
    // Comes after the gravity step and before the landing check, so the flame also follows the
    // body on the frame it touches down.
    if (w->variant == QUILLAN_SLEIGHT) UpdateQuillanFlame(b, 0, 8, 8);
    if (!landed) return;
    // Sound 179 is skipped here because this variant already has it as its voice.
    if (w->variant == QUILLAN_SLEIGHT) {
        FrdSetState(w, FRD_QUILLAN_STATE_FLAME_RUN);
        return;
    }
    m4aSongNumStart(179);
    FrdSetState(w, FRD_QUILLAN_STATE_LAND);
}

static void FlameRun(FrdQuillanWork* w) {
    BtlObj* b = &w->body;
    if (w->stateTimer == 0) {
        // Angles out of 256, with 0 pointing to smaller y. They give four diagonals, two to each
        // side, that are flatter than 45 degrees.
        static constexpr u8 kRight[] = {45, 83}, kLeft[] = {173, 211};
        const u8 a = (SmnFacingLeft(b) ? kLeft : kRight)[GetRandom() & 1];
        // From here goalX is a speed. With a sine peak of 256, angle 45 gives about 686 in x and
        // -345 in y a frame.
        w->goalX = gSineTable[a] * 3;
        w->vy = -gSineTable[a + 64] * 3;
    }
    // Picked each frame, so a bounce off the top or bottom switches the animation as well.
    FrdPlay(&sFrdQuillanAnimDefs, &w->anim, w->tiles, w->vy <= 0 ? 5 : 4, ANIM_FLAG_LOOP, false);
    SmnFace(b, w->goalX < 0);
    b->x += w->goalX;
    b->y += w->vy;
    FrdApplyGravity(w);
    UpdateQuillanFlame(b, 1, 2, 8);
    // The clamp puts the body back inside and reports the edge it met; reversing just that
    // component reflects the run like a ball off a wall.
    switch (ClampBattlePosition(&b->x, &b->y, 0, 0)) {
        case BATTLE_EDGE_TOP:
        case BATTLE_EDGE_BOTTOM: w->vy = -w->vy; break;
        case BATTLE_EDGE_LEFT:
        case BATTLE_EDGE_RIGHT: w->goalX = -w->goalX; break;
        default: break;
    }
    if (w->stateTimer >= QUILLAN_FLAME_RUN_FRAMES - 1) FrdSetState(w, FRD_QUILLAN_STATE_LEAVE);
}

static void task_frd_quillan_0(void* work, const void* arg) {
    FrdQuillanWork* w = static_cast<FrdQuillanWork*>(work);
    // Read from the argument, because the voice must be known before FrdCreate fills in the work.
    const bool sleight = static_cast<const FrdArgs*>(arg)->variant == QUILLAN_SLEIGHT;
    const u16 voice = sleight ? 179 : gLanguage == QUILLAN_LANGUAGE_ITALIAN ? 171 : 180;
    if (!FrdCreate(w, arg, {&sFrdQuillanAnimDefs, 0x0954AB44, voice, FRD_ANY_WORLD, 0, FRD_DROP_Z, 1, 0})) return;
    w->goalX = FrdLandingGoal(w);
    if (!sleight) return;
    // Started after creation has succeeded, as the update that follows needs a valid body
    // position.
    BgFxStartFlame(0, 0, 0, 384);
    UpdateQuillanFlame(&w->body, 0, 8, 8);
}

static u8 task_frd_quillan_1(void* work, Task*) {
    FrdQuillanWork* w = static_cast<FrdQuillanWork*>(work);
    if (FrdDismissed(w, FRD_ANY_WORLD)) return 0;
    BtlObj* b = &w->body;
    switch (w->state) {
        case FRD_QUILLAN_STATE_ENTER: Enter(w); break;
        case FRD_QUILLAN_STATE_LAND:
            if (w->stateTimer == 0) FrdPlay(&sFrdQuillanAnimDefs, &w->anim, w->tiles, 1, 0);
            if (AnimIsFinished(&w->anim)) {
                // One repeat after the first cast makes two spells.
                w->repeatsLeft = 1;
                ChooseSpell(w);
            }
            break;
        case FRD_QUILLAN_STATE_CAST_FIRE:
        case FRD_QUILLAN_STATE_CAST_BLIZZARD:
        case FRD_QUILLAN_STATE_CAST_THUNDER:
        case FRD_QUILLAN_STATE_CAST_CURE: {
            // The state offset is used directly as the spell, so the cast states must keep the
            // order of FrdSpell.
            const FrdSpell spell = FrdSpell(w->state - FRD_QUILLAN_STATE_CAST_FIRE);
            if (w->stateTimer == 0)
                FrdPlay(&sFrdQuillanAnimDefs, &w->anim, w->tiles,
                        spell == FRD_SPELL_THUNDER || spell == FRD_SPELL_CURE ? 1 : 0, 0);
            if (FrdCastStep(b, w->actor, w->mainSide, &kQuillanCaster, spell, FrdTier(w->variant), w->stateTimer))
                FrdSetState(w, FRD_QUILLAN_STATE_ATTACK_END);
            break;
        }
        case FRD_QUILLAN_STATE_ATTACK_END:
            if (w->stateTimer == 0) FrdPlay(&sFrdQuillanAnimDefs, &w->anim, w->tiles, 1, 0);
            if (!AnimIsFinished(&w->anim)) break;
            if (w->repeatsLeft > 0) {
                w->repeatsLeft--;
                // Target and spell are both chosen again, so the second cast may differ from the
                // first or repeat it.
                ChooseSpell(w);
            } else {
                FrdSetState(w, FRD_QUILLAN_STATE_LEAVE);
            }
            break;
        case FRD_QUILLAN_STATE_FLAME_RUN: FlameRun(w); break;
        case FRD_QUILLAN_STATE_LEAVE:
            if (FrdLeave(w, &sFrdQuillanAnimDefs, 2, !SmnFacingLeft(b), &w->goalX)) {
                // The flame is not part of the sprite, so it has to be stopped separately when
                // this variant goes.
                if (w->variant == QUILLAN_SLEIGHT) BgAnimStop();
                return 0;
            }
            break;
    }
    FrdEndFrame(w);
    return 1;
}

static void task_frd_quillan_2(void* work) { FrdDraw(static_cast<FrdQuillanWork*>(work)); }
static void task_frd_quillan_3(void* work) { FrdDestroy(static_cast<FrdQuillanWork*>(work)); }

extern const TaskDesc gTaskDescFrdQuillan = {"task_frd_quillan", task_frd_quillan_0, task_frd_quillan_1,
                                             task_frd_quillan_2, task_frd_quillan_3, sizeof(FrdQuillanWork)};
