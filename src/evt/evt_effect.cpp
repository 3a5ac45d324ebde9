// Effect tasks attached to event characters.
#include "evt/evt_effect.h"

#include "asset_addresses.h"
#include "engine_math.h"
#include "evt_assets.h"
#include "fade.h"
#include "gba/memory.h"
#include "heap.h"
#include "msg/msgwin_internal.h"
#include "port/port.h"
#include "random.h"
#include "sprite.h"

#define EFFECT_TILE_BYTES 128
#define EFFECT_SORT_KEY 50
// Whole pixels to 24.8 fixed point: PX(8) is 2048.
#define PX(n) ((n) << 8)

namespace {

struct EffectArt {
    u32 tiles, palette, anims, frames;
};

// Shared by the exclamation, balloon and question mark, which differ only in the animation number
// they start.
EffectArt FEventArt() {
    return {ROM_FEVENT_TILES, AssetAddr(ASSET_COMMON_OBJ_PALETTE), ROM_FEVENT_ANIMS, ROM_FEVENT_FRAMES};
}
// Palette 0 selects the common object palette; only the feathers pass one of their own.
EffectArt FxArt(u32 n, u32 palette = 0) {
    return {EVT_FX_TILES_ADDR(n), palette ? palette : AssetAddr(ASSET_COMMON_OBJ_PALETTE), EVT_FX_ANIMS_ADDR(n),
            EVT_FX_FRAMES_ADDR(n)};
}

EffectWork* W(void* work) { return static_cast<EffectWork*>(work); }

EventCharaWork* ActorOf(const void* arg) {
    return const_cast<EventCharaWork*>(static_cast<const EventCharaWork*>(arg));
}

// The tile and palette handles can come back null, so the draw and release code tests them.
// AnimInit has to bind the tables before AnimStart picks an animation from them.
void LoadArt(EffectWork* w, const EffectArt& a, u32 tileBytes, u16 anim, u16 flags) {
    w->tiles = LoadObjTiles(GBA_PTR(const void, a.tiles), tileBytes);
    w->palette = LoadObjPalette(GBA_PTR(const void, a.palette), 32);
    AnimInit(&w->anim, GBA_PTR(const AnimTableEntry, a.anims), GBA_PTR(const AnimGfxEntry, a.frames));
    AnimStart(&w->anim, anim, flags);
}

// Common set-up for one-sprite effects. The position is copied from the character once, so the
// sprite stays where it started even if the character walks on; dx and dy are 24.8 offsets.
void StartSingle(void* work, const void* arg, const EffectArt& art, s32 dx, s32 dy, u16 anim, u16 flags,
                 u8 followFlip) {
    EffectWork* w = W(work);
    *w = EffectWork{};
    w->actor = ActorOf(arg);
    w->x = w->actor->obj.x + dx;
    w->y = w->actor->obj.y + dy;
    w->z = w->actor->obj.z;
    w->followFlip = followFlip;
    LoadArt(w, art, EFFECT_TILE_BYTES, anim, flags);
}

s32 ViewX() { return gEventState ? gEventState->x >> 8 : 0; }
s32 ViewY() { return gEventState ? gEventState->y >> 8 : 0; }

// Read from the character at each draw, so a change in its draw flags shows at once. Without
// mirror the horizontal flip is dropped, which keeps the effect's picture from turning with the
// character.
u16 ActorFlags(const EffectWork* w, bool mirror) {
    u16 f = w->actor->obj.drawFlags;
    return mirror ? f : u16(f & ~EVTOBJ_DRAW_HFLIP);
}

// Boss charas lie past the end of gEventCharaParams, so they get no offset instead of an
// out-of-range read.
s32 SpriteYOffset(const EffectWork* w) {
    u8 chara = EventCharaChara(w->actor);
    return chara < EVENT_CHARA_OBJ_COUNT ? gEventCharaParams[chara].spriteYOffset : 0;
}

// The character serves both as owner of the pool and as the argument of the effect's init
// function. A null character skips TaskCreate and is logged as chara 0.
Task* Create(EventCharaWork* actor, const TaskDesc* desc) {
    Task* t = actor ? TaskCreate(&actor->tasks, desc, actor) : nullptr;
    if (!t)
        PortLog("event: effect %s of chara %u could not be created, skipped", desc->name,
                actor ? unsigned(EventCharaChara(actor)) : 0u);
    return t;
}

}  // namespace

// ---- Single sprites ------------------------------------------------------------------

static u8 EffectUpdateObj(void* work, Task*) {
    // A nonzero result keeps the task alive, so by default an effect lasts as long as its
    // character's callbackActive stays set.
    EffectWork* w = W(work);
    w->gfx = AnimUpdate(&w->anim);
    w->age++;
    return w->actor->callbackActive;
}

static void EffectDrawObj(void* work) {
    EffectWork* w = W(work);
    // gfx is null until the first update has run, because the work starts zeroed.
    if (!w->gfx || !w->tiles) return;
    DrawSprite(s16((w->x >> 8) - ViewX()), s16((w->y >> 8) + SpriteYOffset(w) - ViewY()), w->gfx, w->tiles, w->palette,
               nullptr, ActorFlags(w, w->followFlip), EFFECT_SORT_KEY);
}

static void EffectReleaseObj(void* work) {
    EffectWork* w = W(work);
    // Object palettes follow the 16 background ones, so object palette 3 is number 19 to the fade
    // code. This must come before the release, while the handle still gives the index.
    if (w->palette) FadeSetPaletteExcluded(16u + w->palette->index, 0);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

static void Exclamation_0(void* work, const void* arg) {
    StartSingle(work, arg, FEventArt(), 0, 0, 0, 0, 1);
    EffectWork* w = W(work);
    // The palette is kept out of fades only if none is running when the mark appears;
    // EffectReleaseObj undoes this.
    if (!FadeIsActive() && w->palette) FadeSetPaletteExcluded(16u + w->palette->index, 1);
}
static u8 Exclamation_1(void* work, Task* task) {
    // The update stands first so that animation and age advance on each call. Age reaches 50 on
    // the 50th update, which ends the mark unless callbackActive was cleared earlier.
    return EffectUpdateObj(work, task) && W(work)->age < EFFECT_EXCLAMATION_FRAMES;
}
static void balloon_0(void* work, const void* arg) { StartSingle(work, arg, FEventArt(), 0, 0, 1, ANIM_FLAG_LOOP, 0); }
static void Question_0(void* work, const void* arg) { StartSingle(work, arg, FEventArt(), 0, 0, 5, 0, 0); }
static u8 Question_1(void* work, Task* task) {
    EffectWork* w = W(work);
    // Age is tested before EffectUpdateObj raises it, so the switch from the one-shot animation to
    // the loop comes on the 12th update. Testing for equality keeps the loop from restarting every
    // frame.
    if (w->age == 11) AnimStart(&w->anim, 6, ANIM_FLAG_LOOP);
    return EffectUpdateObj(work, task);
}
static void smoke_0(void* work, const void* arg) {
    StartSingle(work, arg, FxArt(EVT_FX_SMOKE), 0, -PX(8), 0, ANIM_FLAG_LOOP, 1);
}
static void GlowNose_0(void* work, const void* arg) {
    StartSingle(work, arg, FxArt(EVT_FX_GLOW), -PX(6), PX(12), 0, ANIM_FLAG_LOOP, 1);
}
static u8 GlowNose_1(void* work, Task* task) {
    // The result is ignored on purpose of timing: the glow runs its 45 updates whatever
    // callbackActive says.
    EffectUpdateObj(work, task);
    return W(work)->age < EFFECT_GLOW_FRAMES;
}
static void GlowNose2_0(void* work, const void* arg) {
    u8 chara = EventCharaChara(ActorOf(arg));
    // Charas 3 and 43 need their own offsets, for example 24 pixels left and 32 down for chara 3;
    // others use the character's position unchanged.
    s32 dx = chara == 3 ? -PX(24) : chara == 43 ? PX(8) : 0;
    s32 dy = chara == 3 ? PX(32) : chara == 43 ? PX(8) : 0;
    StartSingle(work, arg, FxArt(EVT_FX_GLOW), dx, dy, 1, ANIM_FLAG_LOOP, 1);
}
static u8 GlowNose2_1(void* work, Task* task) {
    EffectUpdateObj(work, task);
    return W(work)->age < EFFECT_GLOW2_FRAMES;
}

const TaskDesc gTaskDescExclamation = {"Exclamation", Exclamation_0,    Exclamation_1,
                                       EffectDrawObj, EffectReleaseObj, sizeof(EffectWork)};
const TaskDesc gTaskDescBalloon = {"balloon",     balloon_0,        EffectUpdateObj,
                                   EffectDrawObj, EffectReleaseObj, sizeof(EffectWork)};
const TaskDesc gTaskDescQuestion = {"Question",    Question_0,       Question_1,
                                    EffectDrawObj, EffectReleaseObj, sizeof(EffectWork)};
const TaskDesc gTaskDescSmoke = {"smoke",       smoke_0,          EffectUpdateObj,
                                 EffectDrawObj, EffectReleaseObj, sizeof(EffectWork)};
const TaskDesc gTaskDescGlowNose = {"GlowNose",    GlowNose_0,       GlowNose_1,
                                    EffectDrawObj, EffectReleaseObj, sizeof(EffectWork)};
const TaskDesc gTaskDescGlowNose2 = {"GlowNose",    GlowNose2_0,      GlowNose2_1,
                                     EffectDrawObj, EffectReleaseObj, sizeof(EffectWork)};

// ---- Feathers --------------------------------------------------------------------------

static void down_0(void* work, const void* arg) {
    EffectWork* w = W(work);
    *w = EffectWork{};
    w->actor = ActorOf(arg);
    // Pixel offsets of the circle's centre for charas 0-2. The chara < 3 tests below guard the
    // index; other charas use their own position as the centre.
    static const s8 kOffsets[3][2] = {{16, -24}, {14, -4}, {-8, -24}};
    u8 chara = EventCharaChara(w->actor);
    w->x = w->actor->obj.x + (chara < 3 ? PX(kOffsets[chara][0]) : 0);
    w->y = w->actor->obj.y + (chara < 3 ? PX(kOffsets[chara][1]) : 0);
    LoadArt(w, FxArt(EVT_FX_FEATHER, AssetAddr(ASSET_CARD00_PALETTE)), 32, 0, 0);
    w->down = static_cast<DownWork*>(EwramAlloc(sizeof(DownWork)));
    // The task still exists after a failed allocation, so its update, draw and release each test
    // down.
    if (!w->down) {
        PortLog("event: no memory for the feathers");
        return;
    }
    *w->down.get() = DownWork{};
    // A full turn is 256 steps, so eight feathers 32 steps apart are spread evenly; feather 3
    // starts at 96.
    for (u32 i = 0; i < EFFECT_FEATHERS; i++) w->down->angle[i] = u16(32 * i);
}

static u8 down_1(void* work, Task*) {
    EffectWork* w = W(work);
    if (DownWork* d = w->down) {
        for (u32 i = 0; i < EFFECT_FEATHERS; i++) {
            // Only the low 8 bits are used as the angle. The u16 counter wraps at a multiple of
            // 256, so the motion has no jump there.
            u8 a = u8(d->angle[i]);
            d->x[i] = w->x + gSineTable[a] * 8;
            // Adding 64, a quarter turn, gives the cosine, so gSineTable must reach index 319. The
            // vertical factor alternates between 4 and 5 against 8 across, which makes a flat,
            // trembling ellipse.
            d->y[i] = w->y - (d->wobble[i] + 4) * gSineTable[a + 64];
            // Four steps a frame make one turn in 64 frames.
            d->angle[i] = u16(d->angle[i] + 4);
            d->wobble[i] ^= 1;
        }
    }
    w->gfx = AnimUpdate(&w->anim);
    return w->actor->callbackActive;
}

static void down_2(void* work) {
    EffectWork* w = W(work);
    DownWork* d = w->down;
    if (!d || !w->gfx) return;
    // All the feathers show the same animation frame and differ only in position.
    for (u32 i = 0; i < EFFECT_FEATHERS; i++)
        DrawSprite(s16((d->x[i] >> 8) - ViewX()), s16((d->y[i] >> 8) - ViewY()), w->gfx, w->tiles, w->palette, nullptr,
                   w->actor->obj.drawFlags, EFFECT_SORT_KEY);
}

static void down_3(void* work) {
    EffectWork* w = W(work);
    EffectReleaseObj(work);
    if (w->down) EwramFree(w->down);
    w->down = nullptr;
}

const TaskDesc gTaskDescDown = {"down", down_0, down_1, down_2, down_3, sizeof(EffectWork)};

// ---- Petals ------------------------------------------------------------------------------

static s32 Rand(u32 n) { return s32(u16(GetRandom()) % n); }

static void Hanabira_c_0(void* work, const void* arg) {
    EffectWork* w = W(work);
    *w = EffectWork{};
    w->actor = ActorOf(arg);
    LoadArt(w, FxArt(EVT_FX_PETAL), 256, u16(Rand(2)), ANIM_FLAG_LOOP);
    w->x = w->actor->obj.x;
    w->y = w->actor->obj.y;
    // Negative z is up: the petal starts 48 pixels above the character.
    w->z = w->actor->obj.z - PX(48);
    // Sideways speed is -358 to 358, and the upward launch below is 102 to 640, at most 2.5 pixels
    // a frame.
    w->vx = Rand(717) - 358;
    w->vz = -102 - Rand(539);
    w->state = HANABIRA_C_STATE_RISE;
}

static u8 Hanabira_c_1(void* work, Task*) {
    EffectWork* w = W(work);
    w->gfx = AnimUpdate(&w->anim);
    w->x += w->vx;
    w->z += w->vz;
    if (w->state == HANABIRA_C_STATE_RISE) {
        // Gravity turns the rise into a fall. A launch at -102 passes 256 on the 22nd update (-102
        // + 22 * 17 = 272), and one at -640 on the 53rd. The ground is not tested until the
        // flutter.
        w->vz += 17;
        if (w->vz > 256) w->state = HANABIRA_C_STATE_FLUTTER;
        return 1;
    }
    // Each sway loses 12 to 20 of fall speed per frame. Once that drops below zero, a new sway
    // starts at 204 to 384 and the sideways direction reverses, so the petal swings but does not
    // climb.
    w->vz -= 12 + Rand(9);
    if (w->vz < 0) {
        w->vz = 204 + Rand(181);
        s32 swing = 128 + Rand(257);
        w->vx = w->vx > 0 ? -swing : swing;
    }
    // The petal ends when it reaches ground height, z 0.
    return w->z < 0;
}

static void Hanabira_c_2(void* work) {
    EffectWork* w = W(work);
    if (!w->gfx) return;
    // Height moves the picture but not the sort key, which depends on y alone, so falling does not
    // change the petal's depth.
    DrawSprite(s16((w->x >> 8) - ViewX()), s16((w->y >> 8) + (w->z >> 8) - ViewY()), w->gfx, w->tiles, w->palette,
               nullptr, EVTOBJ_DRAW_DEFAULT, u16(-4100 - 4 * (w->y >> 8)));
}

const TaskDesc gTaskDescHanabiraC = {"Hanabira_c", Hanabira_c_0,     Hanabira_c_1,
                                     Hanabira_c_2, EffectReleaseObj, sizeof(EffectWork)};

static void Hanabira_0(void* work, const void* arg) {
    EffectWork* w = W(work);
    *w = EffectWork{};
    w->actor = ActorOf(arg);
    // The petals live in a pool of this task's own, so the whole shower takes one place in the
    // character's pool.
    TaskPoolInit(&w->tasks, EFFECT_PETALS);
    if (!w->tasks.tasks) {
        PortLog("event: no memory for the petals");
        return;
    }
    for (u32 i = 0; i < EFFECT_PETALS; i++) TaskCreate(&w->tasks, &gTaskDescHanabiraC, arg);
}
static u8 Hanabira_1(void* work, Task*) {
    EffectWork* w = W(work);
    if (w->tasks.tasks) TaskPoolUpdate(&w->tasks);
    // Stays alive after the petals have landed, and no new ones are made.
    return 1;
}
static void Hanabira_2(void* work) {
    EffectWork* w = W(work);
    if (w->tasks.tasks) TaskPoolDraw(&w->tasks);
}
static void Hanabira_3(void* work) {
    EffectWork* w = W(work);
    if (w->tasks.tasks) TaskPoolDestroy(&w->tasks);
}

const TaskDesc gTaskDescHanabira = {"Hanabira", Hanabira_0, Hanabira_1, Hanabira_2, Hanabira_3, sizeof(EffectWork)};

// ---- The fairy's sparkles ---------------------------------------------------------------

static void FizzleParticleInit(void* work, const void* arg) {
    EffectWork* w = W(work);
    *w = EffectWork{};
    w->actor = ActorOf(arg);
    w->x = w->actor->obj.x + PX(Rand(9) - 4);
    w->y = w->actor->obj.y + PX(Rand(9) - 4);
    w->z2 = w->actor->obj.z;
    LoadArt(w, FxArt(EVT_FX_FIZZLE), EFFECT_TILE_BYTES, u16(Rand(3)), 0);
    // Counted here and not in Fizzle_1, so a sparkle that fails to be created takes no place under
    // the limit.
    if (gEventState) gEventState->particleCount++;
}

static u8 FizzleParticleUpdate(void* work, Task*) {
    EffectWork* w = W(work);
    w->gfx = AnimUpdate(&w->anim);
    // Tested before the move: from z2 = -512 two updates return true and the third ends the
    // sparkle. One born at ground height ends on its first update.
    bool alive = w->z2 <= -256;
    w->z2 += 256;
    return alive;
}

static void FizzleParticleDraw(void* work) {
    EffectWork* w = W(work);
    if (!w->gfx) return;
    // The mask drops the fraction of y, giving the petals' key formula: 101.25 pixels is 25920,
    // and 25920 >> 6 = 405 becomes 404, or 4 * 101.
    DrawSprite(s16((w->x >> 8) - ViewX()), s16(((w->y + w->z2) >> 8) - ViewY()), w->gfx, w->tiles, w->palette, nullptr,
               ActorFlags(w, false), u16(-4100 - ((w->y >> 6) & ~3)));
}

static void FizzleParticleDestroy(void* work) {
    EffectReleaseObj(work);
    // The zero test matters because Fizzle_0 can reset the shared count while sparkles of an
    // earlier effect remain.
    if (gEventState && gEventState->particleCount) gEventState->particleCount--;
}

const TaskDesc gTaskDescFizzleParticle = {"GlowNose",         FizzleParticleInit,    FizzleParticleUpdate,
                                          FizzleParticleDraw, FizzleParticleDestroy, sizeof(EffectWork)};

static void Fizzle_0(void* work, const void* arg) {
    EffectWork* w = W(work);
    *w = EffectWork{};
    w->actor = ActorOf(arg);
    if (gEventState) gEventState->particleCount = 0;
    TaskPoolInit(&w->tasks, EFFECT_FIZZLE_POOL);
    if (!w->tasks.tasks) PortLog("event: no memory for the sparkles");
}
static u8 Fizzle_1(void* work, Task*) {
    EffectWork* w = W(work);
    if (!w->tasks.tasks) return 1;
    // One attempt every fifth update. The timer restarts even when the limit blocks a sparkle, so
    // a freed place may wait up to five updates.
    if (++w->timer >= EFFECT_FIZZLE_EVERY) {
        w->timer = 0;
        if (gEventState && gEventState->particleCount < EFFECT_FIZZLE_MAX)
            TaskCreate(&w->tasks, &gTaskDescFizzleParticle, w->actor.get());
    }
    TaskPoolUpdate(&w->tasks);
    return 1;
}
static void Fizzle_2(void* work) {
    EffectWork* w = W(work);
    if (w->tasks.tasks) TaskPoolDraw(&w->tasks);
}
// Both tasks use EffectWork and own nothing but the pool, so one release serves them.
static void Fizzle_3(void* work) { Hanabira_3(work); }

const TaskDesc gTaskDescFizzle = {"Fizzle", Fizzle_0, Fizzle_1, Fizzle_2, Fizzle_3, sizeof(EffectWork)};

// ---- Creators ----------------------------------------------------------------------------------

Task* CreateExclamationTask(EventCharaWork* w) { return Create(w, &gTaskDescExclamation); }
Task* CreateBalloonTask(EventCharaWork* w) { return Create(w, &gTaskDescBalloon); }
Task* CreateQuestionTask(EventCharaWork* w) { return Create(w, &gTaskDescQuestion); }
Task* CreateSmokeTask(EventCharaWork* w) { return Create(w, &gTaskDescSmoke); }
Task* CreateGlowNoseTask(EventCharaWork* w) { return Create(w, &gTaskDescGlowNose); }
Task* CreateGlowNose2Task(EventCharaWork* w) { return Create(w, &gTaskDescGlowNose2); }
Task* CreateDownTask(EventCharaWork* w) { return Create(w, &gTaskDescDown); }
Task* CreateHanabiraTask(EventCharaWork* w) { return Create(w, &gTaskDescHanabira); }
Task* CreateFizzleTask(EventCharaWork* w) { return Create(w, &gTaskDescFizzle); }

// Keyframe callbacks return nothing, so the task pointer is dropped; a failure has already been
// logged by Create and the event plays on.
void EvtFxExclamation(EventCharaWork* w) { CreateExclamationTask(w); }
void EvtFxBalloon(EventCharaWork* w) { CreateBalloonTask(w); }
void EvtFxQuestion(EventCharaWork* w) { CreateQuestionTask(w); }
void EvtFxSmoke(EventCharaWork* w) { CreateSmokeTask(w); }
void EvtFxGlowNose(EventCharaWork* w) { CreateGlowNoseTask(w); }
void EvtFxGlowNose2(EventCharaWork* w) { CreateGlowNose2Task(w); }
void EvtFxDown(EventCharaWork* w) { CreateDownTask(w); }
void EvtFxHanabira(EventCharaWork* w) { CreateHanabiraTask(w); }
