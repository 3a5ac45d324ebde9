// Hit sparks, flashes, bursts, deaths and defeat sequences of the effect slot.
#include "bg.h"
#include "bg_anim.h"
#include "btl/btl_effect.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_effect_defs.h"
#include "fade.h"
#include "lib/m4a.h"

// Every starter claims the one shared effect slot through BgFxBegin with a priority, and a refused
// claim ends the start before any field is written. StartPlain places the effect, starts its
// animation and installs the common tail as update; the wrappers then adjust scale, flags, blend,
// sound or the update function. Updates with their own motion count frames in timer, lower the
// blend weight and stop the animation when it runs out. The boss death flash bypasses StartPlain
// and releases the slot itself. Positions hold 256 units per pixel, so 4096 is 16 pixels.
#define UP_16PX 4096

// A plain effect: the definition at the point, the common tail as its update.
static bool StartPlain(u8 priority, const BgAnimationDef* def, s32 x, s32 y, s32 z, s32 drawZ) {
    if (!BgFxBegin(priority)) return false;
    BgFx* fx = BgFxGet();
    fx->x = x, fx->y = y, fx->z = z;
    // The slot keeps z while the animation starts at drawZ; the two differ when a caller wants the
    // picture drawn at another height than the stored point.
    BgFxPlay(def, x, y, drawZ);
    // A starter with its own motion must replace this after StartPlain returns, since an earlier
    // assignment would be overwritten here.
    fx->update = BgFxUpdateBase;
    return true;
}

// Sparks drawn 16 pixels above the point.
static bool StartSpark(u8 priority, const BgAnimationDef* def, s32 x, s32 y, s32 z) {
    // Smaller z is higher, so the subtraction raises the spark; stored and drawn height get the
    // same shift.
    return StartPlain(priority, def, x, y, z - UP_16PX, z - UP_16PX);
}

void BgFxStartKeldanHit(s32 x, s32 y, s32 z) { StartSpark(3, &gBgAnimDefKeldanHit, x, y, z); }
void BgFxStartDorranHit(s32 x, s32 y, s32 z) { StartSpark(3, &gBgAnimDefDorranHit, x, y, z); }
void BgFxStartEnemyHit(s32 x, s32 y, s32 z) { StartSpark(2, &gBgAnimDefEnemyHit, x, y, z); }
void BgFxStartFireHit(s32 x, s32 y, s32 z) {
    // The scale is written only after a successful start, otherwise it would stretch whatever the
    // slot already holds.
    if (StartSpark(2, &sBgAnimDefFireHit, x, y, z)) BgFxGet()->scaleY = 512;
}
void BgFxStartBlizzardHit(s32 x, s32 y, s32 z) { StartSpark(2, &sBgAnimDefBlizzardHit, x, y, z); }
void BgFxStartThunderHit(s32 x, s32 y, s32 z) { StartSpark(2, &sBgAnimDefThunderHit, x, y, z); }
void BgFxStartFriendHit(s32 x, s32 y, s32 z) { StartSpark(2, &gBgAnimDefFriendHit, x, y, z); }
void BgFxStartGuard(s32 x, s32 y, s32 z) { StartPlain(2, &gBgAnimDefGuard, x, y, z, z); }
void BgFxStartDorranDiveHit(s32 x, s32 y, s32 z) { StartPlain(2, &gBgAnimDefDorranDiveHit, x, y, z, z); }

void BgFxStartGiantFriendSpark(s32 x, s32 y) {
    if (!StartPlain(2, &gBgAnimDefFriendHit, x, y, 0, 0)) return;
    BgFxGet()->scaleX = BgFxGet()->scaleY = 2304;
}

void BgFxStartLimit(s32 x, s32 y, s32 z, u8 flip) {
    // A negative scaleX mirrors the picture.
    if (StartPlain(1, &gBgAnimDefLimit, x, y, z, z) && flip) BgFxGet()->scaleX = -256;
}

void BgFxStartDashRing(s32 x, s32 y, s32 z, u8 flip) {
    if (!StartPlain(2, &gBgAnimDefDashRing, x + 1024, y, z - UP_16PX, z - UP_16PX)) return;
    if (flip) BgFxGet()->scaleX = -256;
}

void BgFxStartDorranDarkModeFlash(s32 x, s32 y, s32 z) { StartPlain(1, &gBgAnimDefDorranDarkModeFlash, x, y, z, z); }

void BgFxStartEnemySpawn(s32 x, s32 y, s32 z, s32 scale) {
    if (StartPlain(1, &gBgAnimDefEnemySpawn, x, y, z, z)) BgFxGet()->scaleX = BgFxGet()->scaleY = scale;
}

void BgFxStartDarkDeath(s32 x, s32 y, s32 z, s32 scale) {
    if (!StartPlain(1, &gBgAnimDefDarkDeath, x, y, z, z)) return;
    BgFx* fx = BgFxGet();
    fx->scaleX = fx->scaleY = scale;
    SetBlendAlpha(0, 16);
    m4aSongNumStart(551);
}

void BgFxStartDarkDeathBlend(s32 x, s32 y, s32 scale, u16 target2, u16 target1) {
    // There is no z argument: the effect sits 16 pixels above ground height 0.
    if (!StartPlain(1, &gBgAnimDefDarkDeath, x, y, -UP_16PX, -UP_16PX)) return;
    BgFx* fx = BgFxGet();
    fx->scaleX = fx->scaleY = scale;
    SetBlendAlpha(target2, target1);
    m4aSongNumStart(551);
}

// Defeat effects on the ground, over every sprite.
static bool StartOnGround(const BgAnimationDef* def, s32 x, s32 y, s16 loopFrom) {
    if (!StartPlain(0, def, x, y, 0, 0)) return false;
    BgFxGet()->flags |= BGFX_FLAG_ABOVE_SPRITES;
    // Frame 0 is a valid loop start, so a negative value is what means no loop.
    if (loopFrom >= 0) BgAnimSetLoopStartFrame(loopFrom);
    return true;
}

void BgFxStartGroundImpact(s32 x, s32 y) {
    if (StartOnGround(&gBgAnimDefGroundImpact, x, y, -1)) SetBlendAlpha(5, 16);
}
void BgFxStartCharaDefeat(s32 x, s32 y) { StartOnGround(&gBgAnimDefCharaDefeat, x, y, 8); }
void BgFxStartHumDefeat(s32 x, s32 y) { StartOnGround(&gBgAnimDefHumDefeat, x, y, 7); }
void BgFxStartBossDeath(s32 x, s32 y) {
    if (StartOnGround(&gBgAnimDefBossDeath, x, y, 4)) m4aSongNumStart(526);
}
void BgFxStartCharaDefeatEnd(s32 x, s32 y) { StartOnGround(&gBgAnimDefCharaDefeatEnd, x, y, 0); }

// Flash family: targetX/targetY are the scales' growth per frame.
static void BgFxUpdateFlash() {
    BgFx* fx = BgFxGet();
    fx->scaleX += fx->targetX;
    fx->scaleY += fx->targetY;
    fx->angle += 3;
    BgFxUpdateBase();
    // The fade depends on timer alone, not on size: at 6 the weight is 15, at 20 it is 1, at 21 it
    // is 0 and the animation stops.
    if (fx->timer >= 6) SetBlendAlpha(16, u16(21 - fx->timer));
    if (fx->timer > 20) BgAnimStop();
    fx->timer++;
}

static void BgFxUpdateFlashHit() {
    BgFx* fx = BgFxGet();
    fx->angle += 4;
    fx->scaleX += fx->targetX;
    fx->scaleY += fx->targetY;
    // The fade begins at once here: timer 0 gives 16, 8 gives 8, and 16 gives 0 together with the
    // stop.
    SetBlendAlpha(16, u16(16 - fx->timer));
    if (fx->timer > 15) BgAnimStop();
    fx->timer++;
    BgFxUpdateBase();
}

// targetX and targetY are left alone, so a caller that wants a known growth must call SetGrowth
// after this succeeds.
static bool StartFlash(u8 priority, s32 x, s32 y, s32 z, s32 drawZ, s32 scale) {
    if (!StartPlain(priority, &gBgAnimDefFlash, x, y, z, drawZ)) return false;
    BgFx* fx = BgFxGet();
    fx->scaleX = fx->scaleY = scale;
    fx->update = BgFxUpdateFlash;
    return true;
}

static void SetGrowth(s32 growth) { BgFxGet()->targetX = BgFxGet()->targetY = growth; }

void BgFxStartFlash(s32 x, s32 y, s32 z) {
    if (StartFlash(3, x, y, z - UP_16PX, z - UP_16PX, 76)) SetGrowth(25);
}

void BgFxStartFlashHit(s32 x, s32 y, s32 z) {
    if (!StartFlash(1, x, y, z - UP_16PX, z - UP_16PX, 256)) return;
    SetGrowth(76);
    // Replaces the update that StartFlash has just installed, which would hold full weight for the
    // first six counts.
    BgFxGet()->update = BgFxUpdateFlashHit;
}

// No growth is set, so the flash widens by whatever targetX and targetY already hold.
void BgFxStartFlashKeepGrowth(s32 x, s32 y, s32 z) { StartFlash(0, x, y, z - UP_16PX, z - UP_16PX, 128); }

void BgFxStartSlowFlash(s32 x, s32 y, s32 z) {
    if (StartFlash(0, x, y, z, z, 76)) SetGrowth(12);
}

static void UpdateTallDimFlash() {
    BgFx* fx = BgFxGet();
    fx->scaleX += 25;
    fx->scaleY += 25;
    BgFxUpdateBase();
    // Weight 15 at timer 4, down to 0 at 19, where the animation stops.
    if (fx->timer >= 4) SetBlendAlpha(16, u16(19 - fx->timer));
    if (fx->timer > 18) BgAnimStop();
    fx->timer++;
}

void BgFxStartTallDimFlash(s32 x, s32 y, s32 z) {
    if (!StartPlain(0, &gBgAnimDefFlash, x, y, z - UP_16PX, 0)) return;
    BgFx* fx = BgFxGet();
    // Both axes later grow by the same 25, so the height stays 256 ahead of the width.
    fx->scaleX = 512;
    fx->scaleY = 768;
    fx->update = UpdateTallDimFlash;
    BgFxDim();
}

static void BgFxUpdateShockwave() {
    BgFx* fx = BgFxGet();
    fx->scaleX += 128;
    fx->scaleY += 128;
    fx->angle += 3;
    // 768 is 3 pixels a frame, towards minus x when flipped.
    fx->x += (fx->flags & BGFX_FLAG_FLIP_X) ? -768 : 768;
    BgFxUpdateBase();
    // Steps carries the fade and timer the pace. Counting from timer 0, steps rises at 0, 5, 10
    // and so on to 35, where it becomes 8; the next update sets weight 0 and stops.
    SetBlendAlpha(16, u16(8 - fx->steps));
    if (fx->steps > 7) BgAnimStop();
    if (fx->timer % 5 == 0) fx->steps++;
    fx->timer++;
}

void BgFxStartShockwave(s32 x, s32 y, u8 flip) {
    if (!StartPlain(0, &gBgAnimDefFlash, x, y - UP_16PX, 0, 0)) return;
    BgFx* fx = BgFxGet();
    // Matches the weight the first update computes from steps 0, so the brightness does not jump.
    SetBlendAlpha(16, 8);
    fx->scaleX = fx->scaleY = 128;
    fx->steps = 0;
    fx->flags |= BGFX_FLAG_ABOVE_SPRITES;
    if (flip) fx->flags |= BGFX_FLAG_FLIP_X;
    fx->update = BgFxUpdateShockwave;
}

void BgFxStartGlow(s32 x, s32 y, s32 z, s32 scale) {
    if (!StartPlain(2, &gBgAnimDefGlow, x, y, z, z)) return;
    BgFx* fx = BgFxGet();
    fx->scaleX = fx->scaleY = scale;
    fx->update = BgFxUpdateFadeOut;
}

static void BgFxUpdateExplosion() {
    BgFx* fx = BgFxGet();
    fx->scaleX += 12;
    fx->scaleY += 12;
    BgFxUpdateBase();
}

void BgFxStartExplosion(s32 x, s32 y, s32 z) {
    if (!StartPlain(1, &gBgAnimDefExplosion, x, y, z, z)) return;
    m4aSongNumStart(556);
    BgFxGet()->flags |= BGFX_FLAG_ABOVE_SPRITES;
    BgFxGet()->update = BgFxUpdateExplosion;
    BgFxDim();
}

static void BgFxUpdateDorranLimit() {
    BgFx* fx = BgFxGet();
    // The weight falls by one every two frames: 16 at timer 0 and 1, 8 at 16, and 0 at 32 with the
    // stop.
    SetBlendAlpha(16, u16(16 - fx->timer / 2));
    if (fx->timer >= 32) BgAnimStop();
    fx->timer++;
    BgFxUpdateBase();
}

void BgFxStartDorranLimit(s32 x, s32 y, s32 z, u8 angle) {
    if (!StartPlain(3, &sBgAnimDefDorranLimit, x, y, z, z)) return;
    BgFx* fx = BgFxGet();
    fx->angle = angle;
    fx->flags |= BGFX_FLAG_BELOW_SPRITES;
    fx->update = BgFxUpdateDorranLimit;
}

static void BgFxUpdateEnemyDeath() {
    BgFx* fx = BgFxGet();
    u16 frame;
    BgAnimGetFrameState(&frame, nullptr);
    // Size and blend stay put until frame 4. From there timer moves by 2, giving weights 0/16,
    // 2/14 and on to 16/0: nine updates, the last of which stops the animation.
    if (frame >= 4) {
        fx->scaleX += 12;
        fx->scaleY += 12;
        SetBlendAlpha(u16(fx->timer), u16(16 - fx->timer));
        if (fx->timer < 16)
            fx->timer += 2;
        else
            BgAnimStop();
    }
    BgFxUpdateBase();
}

void BgFxStartEnemyDeath(s32 x, s32 y, s32 z, s32 scale) {
    if (!StartPlain(1, &gBgAnimDefEnemyDeath, x, y, z, z)) return;
    BgFx* fx = BgFxGet();
    SetBlendAlpha(0, 16);
    fx->scaleX = fx->scaleY = scale;
    // Looping from the frame where the fade begins keeps the frame test true until the fade has
    // finished.
    BgAnimSetLoopStartFrame(4);
    m4aSongNumStart(521);
    fx->update = BgFxUpdateEnemyDeath;
}

// The white-out stays at the screen centre whatever the camera does.
static void BgFxUpdateBossDeathFlash() {
    BgFx* fx = BgFxGet();
    // The common tail is not called, so this update has to pass its scale to the animation itself.
    BgAnimSetTransform(0, u32(fx->scaleX), u32(fx->scaleY));
    fx->scaleX += 20;
    fx->scaleY += 20;
    if (fx->state == BGFX_BOSS_DEATH_FLASH_STATE_GLOW) {
        // The glow lasts 32 updates from timer 0, then the fade out starts; the next state waits
        // for that fade to end, so the picture is removed behind the full fade.
        if (++fx->timer > 31) {
            FadeStartOut(2, 60);
            FadeLock();
            fx->timer = 0;
            fx->state = BGFX_BOSS_DEATH_FLASH_STATE_WHITE_OUT;
        }
    } else if (!FadeIsActive()) {
        BgAnimStop();
        FadeStartIn(2, 120);
        FadeLock();
        // Without the common tail, nothing else in this update would give the slot back, so the
        // function and the active flag are cleared by hand.
        fx->update = nullptr;
        fx->flags &= ~BGFX_FLAG_ACTIVE;
    }
}

void BgFxStartBossDeathFlash() {
    if (!BgFxBegin(0)) return;
    BgFx* fx = BgFxGet();
    fx->scaleX = fx->scaleY = 25;
    fx->state = BGFX_BOSS_DEATH_FLASH_STATE_GLOW;
    fx->flags |= BGFX_FLAG_ABOVE_SPRITES;
    BgAnimStart(&gBgAnimDefGlow, BTL_SCREEN_CENTER_X, BTL_SCREEN_CENTER_Y);
    BgAnimSetLoopStartFrame(0);
    m4aSongNumStart(635);
    fx->update = BgFxUpdateBossDeathFlash;
}
