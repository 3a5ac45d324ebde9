// The staff roll mode: phases, blends, picture scenes, the title background,
// the story pictures, the character picture and the end screen.
#include "sroll/sroll_mode.h"

#include "bg.h"
#include "engine_regs.h"
#include "fade.h"
#include "game_state.h"
#include "gba/divide.h"
#include "gba/io_reg.h"
#include "gba/memory.h"
#include "heap.h"
#include "key.h"
#include "lib/block_audio.h"
#include "lib/m4a.h"
#include "main.h"
#include "port/irq.h"
#include "port/port.h"
#include "sroll/sroll_task.h"
#include "story_trace.h"

// Plays the staff roll as a chain of phases, one step of mode_StaffRoll_1 a frame: picture scenes,
// credits, title background, still pictures that depend on the story, a character, the end screen
// and a soft reset. Each phase function keeps its state and timer in StaffRollWork and returns 1
// until it is done; the mode then enters the next phase with fresh state. The scenes fade through
// the hardware blend registers, the later phases through the Fade functions. mode_StaffRoll_0 has
// to run first, since it allocates the work area, and mode_StaffRoll_2 frees it.
#define PX(v) ((v)*256)
// clang-format off
#define CAPTION(map, xx, yy) \
    { 0, 1, 1, 120, PX(xx), PX(yy), 0x09D41AA0, 5120, map, 2048, 0x09DD9520, 32, PX(120), PX(200), 0, 0 }
// fi and fo tell whether the picture fades along with the labels. Two neighbouring rows with the
// same picture have 1, 0 and then 0, 1: it comes in with the first row, stays while the labels
// change and goes out with the second. The tiles are 256-colour ones, 11200 bytes being 175 of
// them.
#define SCENE(fi, fo, hold, xx, yy, tiles, map, pal, tx, ty, anim, name) \
    { 1, fi, fo, hold, PX(xx), PX(yy), tiles, 11200, map, 2048, pal, 512, PX(tx), PX(ty), anim, name }
// clang-format on

const StaffRollScene sStaffRollKeldanScenes[STAFF_ROLL_SCENE_COUNT] = {
    CAPTION(0x09DC59A0, 0, -8),
    SCENE(1, 1, 300, -4, -4, 0x09D42EA0, 0x09DC61A0, 0x09DD9540, 120, 128, 0, 1),
    SCENE(1, 0, 180, -4, -4, 0x09D45A60, 0x09DC69A0, 0x09DD9740, 120, 128, 0, 2),
    SCENE(0, 1, 180, -4, -4, 0x09D45A60, 0x09DC69A0, 0x09DD9740, 120, 128, 0, 3),
    SCENE(1, 0, 180, 0, 4, 0x09D48620, 0x09DC71A0, 0x09DD9940, 120, 44, 0, 4),
    SCENE(0, 1, 180, 0, 4, 0x09D48620, 0x09DC71A0, 0x09DD9940, 120, 44, 0, 5),
    SCENE(1, 0, 180, 0, 4, 0x09D4B1E0, 0x09DC79A0, 0x09DD9B40, 144, 40, 0, 6),
    SCENE(0, 1, 180, 0, 4, 0x09D4B1E0, 0x09DC79A0, 0x09DD9B40, 144, 40, 0, 7),
    SCENE(1, 0, 180, -4, -4, 0x09D4DDA0, 0x09DC81A0, 0x09DD9D40, 104, 128, 0, 8),
    SCENE(0, 1, 180, -4, -4, 0x09D4DDA0, 0x09DC81A0, 0x09DD9D40, 104, 128, 0, 9),
    SCENE(1, 0, 180, 0, 4, 0x09D50960, 0x09DC89A0, 0x09DD9F40, 120, 40, 0, 10),
    SCENE(0, 1, 180, 0, 4, 0x09D50960, 0x09DC89A0, 0x09DD9F40, 120, 40, 0, 11),
    CAPTION(0x09DC91A0, 0, 0),
    SCENE(1, 1, 300, 0, -4, 0x09D53520, 0x09DC99A0, 0x09DDA140, 160, 128, 0, 12),
    SCENE(1, 0, 180, 0, 8, 0x09D560E0, 0x09DCA1A0, 0x09DDA340, 120, 28, 1, 13),
    SCENE(0, 1, 180, 0, 8, 0x09D560E0, 0x09DCA1A0, 0x09DDA340, 120, 28, 1, 14),
    SCENE(1, 0, 180, 0, -8, 0x09D58CA0, 0x09DCA9A0, 0x09DDA540, 136, 128, 0, 15),
    SCENE(0, 1, 180, 0, -8, 0x09D58CA0, 0x09DCA9A0, 0x09DDA540, 156, 116, 1, 16),
    CAPTION(0x09DCB1A0, 0, 0),
    SCENE(1, 0, 180, -4, -4, 0x09D5B860, 0x09DCB9A0, 0x09DDA740, 120, 40, 0, 17),
    SCENE(0, 0, 180, -4, -4, 0x09D5B860, 0x09DCB9A0, 0x09DDA740, 120, 40, 0, 18),
    SCENE(0, 0, 180, -4, -4, 0x09D5B860, 0x09DCB9A0, 0x09DDA740, 120, 40, 0, 19),
};

// Row for row the same times, fade flags and label data as the Keldan table, so both stories take
// equally long; apart from the pictures only the y offsets of names 13 to 16 differ.
const StaffRollScene sStaffRollDorranScenes[STAFF_ROLL_SCENE_COUNT] = {
    CAPTION(0x09DC59A0, 0, -8),
    SCENE(1, 1, 300, -4, -4, 0x09D5E420, 0x09DCC1A0, 0x09DDA940, 120, 128, 0, 1),
    SCENE(1, 0, 180, -4, -4, 0x09D60FE0, 0x09DCC9A0, 0x09DDAB40, 120, 128, 0, 2),
    SCENE(0, 1, 180, -4, -4, 0x09D60FE0, 0x09DCC9A0, 0x09DDAB40, 120, 128, 0, 3),
    SCENE(1, 0, 180, 0, 4, 0x09D63BA0, 0x09DCD1A0, 0x09DDAD40, 120, 44, 0, 4),
    SCENE(0, 1, 180, 0, 4, 0x09D63BA0, 0x09DCD1A0, 0x09DDAD40, 120, 44, 0, 5),
    SCENE(1, 0, 180, 0, 4, 0x09D66760, 0x09DCD9A0, 0x09DDAF40, 144, 40, 0, 6),
    SCENE(0, 1, 180, 0, 4, 0x09D66760, 0x09DCD9A0, 0x09DDAF40, 144, 40, 0, 7),
    SCENE(1, 0, 180, -4, -4, 0x09D69320, 0x09DCE1A0, 0x09DDB140, 104, 128, 0, 8),
    SCENE(0, 1, 180, -4, -4, 0x09D69320, 0x09DCE1A0, 0x09DDB140, 104, 128, 0, 9),
    SCENE(1, 0, 180, 0, 4, 0x09D6BEE0, 0x09DCE9A0, 0x09DDB340, 120, 40, 0, 10),
    SCENE(0, 1, 180, 0, 4, 0x09D6BEE0, 0x09DCE9A0, 0x09DDB340, 120, 40, 0, 11),
    CAPTION(0x09DC91A0, 0, 0),
    SCENE(1, 1, 300, 0, -4, 0x09D6EAA0, 0x09DCF1A0, 0x09DDB540, 160, 128, 0, 12),
    SCENE(1, 0, 180, 0, 0, 0x09D71660, 0x09DCF9A0, 0x09DDB740, 120, 28, 1, 13),
    SCENE(0, 1, 180, 0, 0, 0x09D71660, 0x09DCF9A0, 0x09DDB740, 120, 28, 1, 14),
    SCENE(1, 0, 180, 0, 0, 0x09D74220, 0x09DD01A0, 0x09DDB940, 136, 128, 0, 15),
    SCENE(0, 1, 180, 0, 0, 0x09D74220, 0x09DD01A0, 0x09DDB940, 156, 116, 1, 16),
    CAPTION(0x09DCB1A0, 0, 0),
    SCENE(1, 0, 180, -4, -4, 0x09D76DE0, 0x09DD09A0, 0x09DDBB40, 120, 40, 0, 17),
    SCENE(0, 0, 180, -4, -4, 0x09D76DE0, 0x09DD09A0, 0x09DDBB40, 120, 40, 0, 18),
    SCENE(0, 0, 180, -4, -4, 0x09D76DE0, 0x09DD09A0, 0x09DDBB40, 120, 40, 0, 19),
};

// Null until mode_StaffRoll_0 has allocated it, and again after mode_StaffRoll_2 or when memory
// ran out; the mode functions test for that.
GbaPtr<StaffRollWork> sStaffRollWork;

const Mode gModeStaffRoll = {"mode_StaffRoll", mode_StaffRoll_0, mode_StaffRoll_1, mode_StaffRoll_2};

static bool IsDorran() { return gGameState.flags & GAME_FLAG_DORRAN; }
static const void* Rom(u32 addr) { return GbaPtrFrom<const void>(addr); }

// ---- Blends -----------------------------------------------------------------------------

void StaffRollBlendReset(StaffRollWork* w) {
    w->blendMode = 0;
    w->blendDuration = 0;
    w->blendTimer = 0;
    gBldCnt = 0;
    gBldY = 0;
}

// Not a pure query: once the blend is over it also clears the effect bits of gBldCnt, which
// switches blending off.
u8 StaffRollBlendIsActive(StaffRollWork* w) {
    if (w->blendTimer < w->blendDuration) return 1;
    gBldCnt &= u16(~0xC0);
    return 0;
}

// Leaves the level registers alone; each caller sets the first level right after, so that the
// effect does not start with an old one.
static void StartBlend(StaffRollWork* w, s32 mode, u16 bldcnt, s32 frames) {
    w->blendMode = mode;
    w->blendDuration = frames;
    w->blendTimer = 0;
    gBldCnt = bldcnt;
}

// 0xE0 is the darkening effect with the backdrop as a first target. Level 16 is full black, so the
// first frame shows nothing of the targets.
void StaffRollBlendFadeIn(StaffRollWork* w, u16 targets, s32 frames) {
    StartBlend(w, STAFF_ROLL_BLEND_MODE_FADE_IN, u16(targets | 0xE0), frames);
    gBldY = 16;
}

void StaffRollBlendFadeOut(StaffRollWork* w, u16 targets, s32 frames) {
    StartBlend(w, STAFF_ROLL_BLEND_MODE_FADE_OUT, u16(targets | 0xE0), frames);
    gBldY = 0;
}

// 0x40 is alpha blending. The level goes into the first target's weight in the low bits while the
// second one's stays 0, so the picture comes up from black and not out of what lies behind.
void StaffRollBlendAlphaIn(StaffRollWork* w, u16 targets, s32 frames) {
    StartBlend(w, STAFF_ROLL_BLEND_MODE_ALPHA_IN, u16(targets | 0x40), frames);
    gBldAlpha = 0;
}

void StaffRollBlendAlphaOut(StaffRollWork* w, u16 targets, s32 frames) {
    StartBlend(w, STAFF_ROLL_BLEND_MODE_ALPHA_OUT, u16(targets | 0x40), frames);
    gBldAlpha = 16;
}

// Writes this frame's level and returns 1 once the blend is over. The level is 16 * timer /
// duration, rounded down: timer 15 of 30 gives 61440 / 30 / 256 = 8. Level 16 comes only with the
// finishing call, which also keeps a duration of 0 away from the division.
u8 StaffRollBlendUpdate(StaffRollWork* w) {
    bool done = w->blendTimer >= w->blendDuration;
    s32 level;
    if (!done) {
        level = DivS32(w->blendTimer * 4096, w->blendDuration) / 256;
        w->blendTimer++;
    } else {
        // The effect goes off with the last step, so a faded-out picture would be back at full
        // brightness: callers have to hide it in the same frame.
        gBldCnt &= u16(~0xC0);
        gBldAlpha = 0;
        gBldY = 0;
        level = 16;
    }
    switch (w->blendMode) {
        case STAFF_ROLL_BLEND_MODE_FADE_IN:
        case STAFF_ROLL_BLEND_MODE_FADE_IN_WHITE: gBldY = u16(16 - level); break;
        case STAFF_ROLL_BLEND_MODE_FADE_OUT:
        case STAFF_ROLL_BLEND_MODE_FADE_OUT_WHITE: gBldY = u16(level); break;
        case STAFF_ROLL_BLEND_MODE_ALPHA_IN: gBldAlpha = u16(level); break;
        case STAFF_ROLL_BLEND_MODE_ALPHA_OUT: gBldAlpha = u16(16 - level); break;
        default: break;
    }
    return done ? 1 : 0;
}

u8 StaffRollWaitStart(StaffRollWork* w) {
    if (w->phaseTimer < STAFF_ROLL_WAIT_FRAMES) {
        w->phaseTimer++;
        return 1;
    }
    return 0;
}

void StaffRollClearScreen(u8 switchOff) {
    static const u16 kZero = 0;
    // A DMA with a fixed source, so one zero halfword fills the range. 0x20 halfwords are 64
    // bytes, the start of each of three character blocks.
    PortDmaSet(3, &kZero, GbaPtrFrom<void>(0x06000000), 0x81000020);
    PortDmaSet(3, &kZero, GbaPtrFrom<void>(0x06004000), 0x81000020);
    PortDmaSet(3, &kZero, GbaPtrFrom<void>(0x06008000), 0x81000020);
    // 0x2000 halfwords clear the last 16 KB of background memory, which hold screen blocks 24 to
    // 31. Their map entries then name tile 0, which the fills above have emptied.
    PortDmaSet(3, &kZero, GbaPtrFrom<void>(0x0600C000), 0x81002000);
    if (switchOff)
        for (s32 bg = 0; bg < 4; bg++) DisableBg(bg);
}

// ---- Scenes -----------------------------------------------------------------------------

// Mode 1 with BG0-BG3 on character block 0 and screen blocks 28-31, all off.
static void SetupLayers() {
    SetBgMode1();
    for (s32 bg = 0; bg < 4; bg++) {
        SetupBg(bg, 0, u8(28 + bg), bg == 2 ? 11 : 0);
        SetBgPriority(bg, 0);
        // BG2 is affine in mode 1, where 0x4000 means 256 by 256 pixels and 0 would be 128 by 128.
        SetBgSize(bg, bg >= 2 ? 0x4000 : 0);
        SetBgScroll(bg, 0, 0);
        DisableBg(bg);
    }
    SetBgColorMode(0, 0x80);
}

// Start and target positions are in 1/256 pixel: the first label comes from x 320, right of the
// 240-pixel screen, the second from -80, left of it, and the third begins at its target. Captions
// get labels as well, but at y 200, below the 160 visible lines.
static void CreateLabels(StaffRollWork* w, const StaffRollScene* s) {
    const SrollANameArg args[3] = {
        {0, s->animId, 0, PX(320), s->targetY, s->targetX, s->targetY},
        {1, 1, s->nameIndex, PX(-80), s->targetY, PX(120), s->targetY},
        {2, s->animId, s->nameIndex, PX(120), s->targetY, PX(120), s->targetY},
    };
    for (int i = 0; i < 3; i++) w->subTasks[i] = TaskCreate(&w->tasks, &gTaskDescSrollAName, &args[i]);
}

static void KillLabels(StaffRollWork* w) {
    for (int i = 0; i < 3; i++) {
        if (IsTaskActiveNamed(w->subTasks[i], gTaskDescSrollAName.name)) TaskKill(&w->tasks, w->subTasks[i]);
        w->subTasks[i] = nullptr;
    }
}

// Returns 1 until the whole sequence is over. Each scene passes LOAD, FADE_IN, HOLD and FADE_OUT;
// the last one goes on to SCROLL and a final fade instead of back to LOAD.
u8 StaffRollRunScenes(StaffRollWork* w) {
    const StaffRollScene* table = IsDorran() ? sStaffRollDorranScenes : sStaffRollKeldanScenes;
    w->scene = table;
    const StaffRollScene* s = w->sceneIndex >= 0 && w->sceneIndex < STAFF_ROLL_SCENE_COUNT ? &table[w->sceneIndex]
                                                                                           : nullptr;
    switch (w->sceneState) {
        case STAFF_ROLL_SCENE_STATE_LOAD:
            SetupLayers();
            // nextScene starts at 0 and sceneIndex at -1, so the first call loads scene 0. Later
            // FADE_OUT sets nextScene one ahead.
            if (w->nextScene != w->sceneIndex && w->nextScene >= 0 && w->nextScene < STAFF_ROLL_SCENE_COUNT) {
                w->sceneIndex = w->nextScene;
                s = &table[w->sceneIndex];
                EVT_TRACE("story: staff roll scene %d at music frame %d", int(w->sceneIndex), int(w->musicFrames));
                SetBgColorMode(0, s->color256 ? 0x80 : 0);
                LoadBgTiles(0, Rom(s->tiles), s->tilesSize);
                LoadBgMap(0, Rom(s->map), s->mapSize);
                LoadBgPalette(0, Rom(s->palette), s->paletteSize);
                // A scroll moves the view, not the picture, so the sign turns: x = -4 gives scroll
                // 4 and the picture sits 4 pixels further left.
                SetBgScroll(0, -(s->x >> 8), -(s->y >> 8));
            }
            w->sceneState = STAFF_ROLL_SCENE_STATE_FADE_IN;
            w->sceneStep = 0;
            break;
        case STAFF_ROLL_SCENE_STATE_FADE_IN:
            if (!s) break;
            if (!w->sceneStep) {
                StaffRollBlendFadeIn(w, s->fadeInBg ? 0x11 : 0x10, 30);
                // Sprites and backdrop (0x30) darken, BG0 (bit 0) only if the scene says so.
                gBldCnt = u16(0xF0 | (s->fadeInBg ? 1 : 0));
                // Starting at 1 makes the fade end on the 30th call instead of the 31st.
                w->blendTimer = 1;
                w->sceneStep = 1;
            }
            if (StaffRollBlendUpdate(w)) {
                gBldCnt &= u16(~0xC0);
                CreateLabels(w, s);
                w->sceneState = STAFF_ROLL_SCENE_STATE_HOLD;
                w->sceneTimer = 0;
            }
            break;
        case STAFF_ROLL_SCENE_STATE_HOLD:
            if (!s) break;
            if (++w->sceneTimer >= s->duration) {
                w->sceneState = STAFF_ROLL_SCENE_STATE_FADE_OUT;
                w->sceneStep = 0;
                w->sceneTimer = 0;
            }
            break;
        case STAFF_ROLL_SCENE_STATE_FADE_OUT:
            if (!s) break;
            if (!w->sceneStep) {
                StaffRollBlendFadeOut(w, 0, 30);
                // StaffRollBlendFadeOut without targets covers the backdrop alone; this adds the
                // sprites, so the labels go dark even when the picture stays.
                gBldCnt = u16(0xF0 | (s->fadeOutBg ? 1 : 0));
                w->sceneStep = 1;
            }
            if (StaffRollBlendUpdate(w)) {
                gBldCnt &= u16(~0xC0);
                // The effect bits have just been cleared, so BG0 must go in this frame or the dark
                // picture would flash up again.
                if (s->fadeOutBg) DisableBg(0);
                KillLabels(w);
                w->nextScene = w->sceneIndex + 1;
                // The last scene has fo 0, so its picture is still there for SCROLL to move.
                w->sceneState = w->sceneIndex >= STAFF_ROLL_SCENE_COUNT - 1 ? STAFF_ROLL_SCENE_STATE_SCROLL
                                                                            : STAFF_ROLL_SCENE_STATE_LOAD;
            }
            break;
        case STAFF_ROLL_SCENE_STATE_SCROLL:
            if (!s) break;
            // A quarter pixel a frame: 28 pixels are reached on the 112th frame, and the picture
            // then rests until the count passes 0x4000 on the 257th.
            w->sceneScroll += 64;
            if (w->sceneScroll < 0x1C00) {
                SetBgScroll(0, -(s->x >> 8), w->sceneScroll / 256 - (s->y >> 8));
            } else {
                SetBgScroll(0, -(s->x >> 8), 28 - (s->y >> 8));
                if (w->sceneScroll > 0x4000) {
                    w->sceneState = STAFF_ROLL_SCENE_STATE_FINAL_FADE_OUT;
                    w->sceneStep = 0;
                }
            }
            break;
        case STAFF_ROLL_SCENE_STATE_FINAL_FADE_OUT:
            if (!w->sceneStep) {
                StaffRollBlendFadeOut(w, 0, 120);
                gBldCnt = 0xF1;
                w->sceneStep = 1;
            }
            if (StaffRollBlendUpdate(w)) {
                gBldCnt &= u16(~0xC0);
                return 0;
            }
            break;
        default: break;
    }
    return 1;
}

// ---- Title background and pictures ---------------------------------------------------------

u8 StaffRollShowTitleBg(StaffRollWork* w) {
    switch (w->creditsState) {
        case 0:
            // Ends the tasks the credits created. Entries 3 to 5 of subTasks pointed into this
            // pool, so they may not outlive it.
            if (w->tasks2.tasks) TaskPoolDestroy(&w->tasks2);
            for (int i = 3; i < 6; i++) w->subTasks[i] = nullptr;
            for (s32 bg = 0; bg < 4; bg++) DisableBg(bg);
            // Mode, blocks and size of BG2 are still those of the credits' set-up; only the data
            // is new. Its affine map has one byte a cell, 1024 for 32 by 32.
            LoadBgTiles(2, Rom(0x097ADE00), 0x3F00);
            LoadBgMap(2, Rom(0x09814A40), 1024);
            LoadBgPalette(2, Rom(0x0981ECC0), 160);
            SetBgAffine(2, 0, 256, 256, 120 * 256, 92 * 256);
            EnableBg(2);
            w->creditsState = 1;
            w->creditsTimer = 0;
            break;
        case 1:
            // The first call starts the fade and the later ones ask whether it is over. The state
            // has to be entered with the timer at 0, or the fade would not start.
            if (w->creditsTimer++ == 0) {
                FadeStartIn(FADE_MODE_BLACK, 1);
            } else if (!FadeIsActive()) {
                w->creditsState = 2;
                w->creditsTimer = 0;
            }
            break;
        case 2:
            if (++w->creditsTimer >= 180) {
                w->creditsState = 3;
                w->creditsTimer = 0;
            }
            break;
        case 3:
            if (w->creditsTimer++ == 0) {
                FadeStartOut(FADE_MODE_BLACK, 120);
            } else if (!FadeIsActive()) {
                w->creditsState = 4;
                w->creditsTimer = 0;
            }
            break;
        case 4:
            if (++w->creditsTimer >= 120) {
                BlockAudioStop();
                return 0;
            }
            break;
        default: break;
    }
    return 1;
}

// Describes a still picture and how it comes and goes, for ShowPicture. The tiles are 256-colour
// ones and the palette is loaded as 512 bytes.
struct StaffRollPicture {
    u32 tiles, tilesSize, map, mapSize, palette;
    u8 wait;        // 120 frames before the set-up
    u8 scroll;      // a 256 x 512 map that slides
    u8 fadeInMode;  // FadeMode
    u8 fadeOutMode;
    u16 fadeOutFrames;
    u8 blackAfterFadeIn;
    u8 whiteBeforeFadeOut;
};

// 0 and 1 are the Keldan pictures, 2 to 4 the Dorran ones. Within a story each fade-out colour is
// the next picture's fade-in colour, so the change of data is hidden; the last one goes to black,
// from which the character screen fades in.
static const StaffRollPicture kPictures[5] = {
    {0x09D799A0, 0x7200, 0x09DD11A0, 4096, 0x09DDBEA0, 1, 1, FADE_MODE_BLACK, FADE_MODE_WHITE, 120, 0, 1},
    {0x09D80BA0, 21440, 0x09DD21A0, 2048, 0x09DDC0A0, 0, 0, FADE_MODE_WHITE, FADE_MODE_BLACK, 60, 1, 0},
    {0x09D85F60, 21440, 0x09DD29A0, 2048, 0x09DDC2A0, 1, 0, FADE_MODE_BLACK, FADE_MODE_WHITE, 120, 0, 1},
    {0x09D8B320, 21440, 0x09DD31A0, 2048, 0x09DDC4A0, 0, 0, FADE_MODE_WHITE, FADE_MODE_WHITE, 120, 0, 0},
    {0x09D906E0, 21440, 0x09DD39A0, 2048, 0x09DDC6A0, 0, 0, FADE_MODE_WHITE, FADE_MODE_BLACK, 60, 1, 0},
};

// States: SETUP, FADE_IN, (SCROLL,) HOLD, FADE_OUT.
static u8 ShowPicture(StaffRollWork* w, const StaffRollPicture& p) {
    enum { SETUP, FADE_IN, SCROLL, HOLD, FADE_OUT };
    // imageState counts only the states a picture has: without a slide 2 is HOLD and 3 is
    // FADE_OUT, which the line below maps to the enum.
    s32 state = w->imageState;
    if (!p.scroll && state >= SCROLL) state++;  // the states without SCROLL
    switch (state) {
        case SETUP:
            if (p.wait && w->imageTimer++ < 120) break;
            SetBgMode0();
            SetupBg(0, 0, 28, 0);
            SetBgColorMode(0, 0x80);
            // 0x8000 is a map 256 wide and 512 high, two screen blocks: 28 and 29, filled by the
            // 4096 bytes of map data.
            SetBgSize(0, p.scroll ? 0x8000 : 0);
            for (s32 bg = 1; bg < 4; bg++) DisableBg(bg);
            LoadBgTiles(0, Rom(p.tiles), p.tilesSize);
            LoadBgMap(0, Rom(p.map), p.mapSize);
            LoadBgPalette(0, Rom(p.palette), 512);
            SetBgScroll(0, 0, p.scroll ? 160 : 0);
            EnableBg(0);
            // Counts the stored state, not the local one, which may already be moved past SCROLL.
            w->imageState++;
            w->imageTimer = 0;
            break;
        case FADE_IN:
            if (w->imageTimer++ == 0) {
                FadeStartIn(p.fadeInMode, 120);
            } else if (!FadeIsActive()) {
                if (p.blackAfterFadeIn) SetBackdropColor(0, 0, 0);
                w->imageState++;
                w->imageTimer = 0;
            }
            break;
        case SCROLL:
            // Half a pixel a frame, from 160 down to 160 - 255 / 2 = 33, where the picture rests
            // for HOLD.
            SetBgScroll(0, 0, 160 - w->imageTimer / 2);
            if (++w->imageTimer > 255) {
                w->imageState++;
                w->imageTimer = 0;
            }
            break;
        case HOLD:
            if (++w->imageTimer >= 180) {
                w->imageState++;
                w->imageTimer = 0;
            }
            break;
        case FADE_OUT:
            if (w->imageTimer++ == 0) {
                if (p.whiteBeforeFadeOut) SetBackdropColor(31, 31, 31);
                FadeStartOut(p.fadeOutMode, p.fadeOutFrames);
            } else if (!FadeIsActive()) {
                if (p.scroll) SetBgScroll(0, 0, 0);
                return 0;
            }
            break;
        default: break;
    }
    return 1;
}

u8 StaffRollShowKeldanImage1(StaffRollWork* w) { return ShowPicture(w, kPictures[0]); }
u8 StaffRollShowKeldanImage2(StaffRollWork* w) { return ShowPicture(w, kPictures[1]); }
u8 StaffRollShowDorranImage1(StaffRollWork* w) { return ShowPicture(w, kPictures[2]); }
u8 StaffRollShowDorranImage2(StaffRollWork* w) { return ShowPicture(w, kPictures[3]); }
u8 StaffRollShowDorranImage3(StaffRollWork* w) { return ShowPicture(w, kPictures[4]); }

// Shows the character on an empty screen: the layers are off, and the task is created after the
// fade-in and drawn by the mode through w->tasks.
u8 StaffRollShowCharacter(StaffRollWork* w) {
    enum { SETUP, FADE_IN, HOLD, FADE_OUT };
    switch (w->imageState) {
        case SETUP:
            for (s32 bg = 0; bg < 4; bg++) DisableBg(bg);
            w->imageState = FADE_IN;
            w->imageTimer = 0;
            break;
        case FADE_IN:
            if (w->imageTimer++ == 0) {
                FadeStartIn(FADE_MODE_BLACK, 60);
            } else if (!FadeIsActive()) {
                static const s32 kStory[2] = {0, 1};
                w->subTasks[0] = TaskCreate(&w->tasks, &gTaskDescSrollCChar, &kStory[IsDorran() ? 1 : 0]);
                w->imageState = HOLD;
                w->imageTimer = 0;
            }
            break;
        case HOLD:
            if (++w->imageTimer >= 900) {
                w->imageState = FADE_OUT;
                w->imageTimer = 0;
            }
            break;
        case FADE_OUT:
            if (w->imageTimer++ == 0)
                FadeStartOut(FADE_MODE_BLACK, 120);
            else if (!FadeIsActive())
                return 0;
            break;
        default: break;
    }
    return 1;
}

u32 StaffRollEndScreenMap(u32 language, bool dorran) {
    // English, French, German, Italian, Spanish.
    static const u32 kMaps[2][5] = {{0x09DD41A0, 0x09DD49A0, 0x09DD61A0, 0x09DD59A0, 0x09DD51A0},
                                    {0x09DD69A0, 0x09DD71A0, 0x09DD89A0, 0x09DD81A0, 0x09DD79A0}};
    // An unknown language number falls back to entry 2, the German map, instead of reading past
    // the row.
    return kMaps[dorran ? 1 : 0][language <= 4 ? language : 2];
}

// Returns 0 once A or START is pressed, which counts only after the fade-in has ended.
u8 StaffRollShowEndScreen(StaffRollWork* w) {
    enum { LOAD, DELAY, FADE_IN, WAIT_KEY };
    switch (w->endState) {
        case LOAD: {
            bool dorran = IsDorran();
            for (s32 bg = 0; bg < 4; bg++) DisableBg(bg);
            SetupBg(1, 0, 29, 0);
            SetBgScroll(1, 0, 0);
            SetBgColorMode(1, 0x80);
            LoadBgMap(1, Rom(StaffRollEndScreenMap(gLanguage, dorran)), 2048);
            LoadBgTiles(1, Rom(dorran ? 0x09D9ABE0 : 0x09D95AA0), dorran ? 0x45C0 : 0x5140);
            LoadBgPalette(1, Rom(dorran ? 0x09DDCAA0 : 0x09DDC8A0), 512);
            EnableBg(1);
            m4aSongNumStart(6);
            EVT_TRACE("story: staff roll end screen at music frame %d", int(w->musicFrames));
            w->endState = DELAY;
            w->endTimer = 0;
            break;
        }
        case DELAY:
            if (++w->endTimer >= 60) {
                w->endState = FADE_IN;
                w->endTimer = 0;
            }
            break;
        case FADE_IN:
            if (w->endTimer++ == 0) {
                FadeStartIn(FADE_MODE_BLACK, 120);
            } else if (!FadeIsActive()) {
                EVT_TRACE("story: staff roll end screen waits for a key at music frame %d", int(w->musicFrames));
                w->endState = WAIT_KEY;
                w->endTimer = 0;
            }
            break;
        case WAIT_KEY:
            if (GetKeysPressed() & (A_BUTTON | START_BUTTON)) {
                EVT_TRACE("story: staff roll end screen closed at music frame %d", int(w->musicFrames));
                return 0;
            }
            break;
        default: break;
    }
    return 1;
}

// ---- The mode -----------------------------------------------------------------------------

void mode_StaffRoll_0(s32) {
    // If this fails, sStaffRollWork is null and the other mode functions return at once.
    StaffRollWork* w = static_cast<StaffRollWork*>(EwramAlloc(sizeof(StaffRollWork)));
    sStaffRollWork = w;
    if (!w) {
        PortLog("sroll: no memory for the staff roll");
        return;
    }
    *w = StaffRollWork{};
    SetBackdropColor(0, 0, 0);
    SpriteReset();
    w->palette = LoadObjPalette(Rom(SROLL_SECN_PALETTES_ADDR), SROLL_SECN_PALETTES_SIZE);
    gBldCnt = 0;
    gBldY = 0;
    // Both indices must start below 0, or scene 0 would not load and credit row 0 would be
    // skipped.
    w->sceneIndex = -1;
    w->lastRow = -1;
    w->activeOp = STAFF_ROLL_SCRIPT_OP_NONE;
    // The first pool takes the labels and the character, the second the credits' logos, headings
    // and story figures.
    TaskPoolInit(&w->tasks, 32);
    TaskPoolInit(&w->tasks2, 32);
    EVT_TRACE("story: staff roll starts (%s story)", IsDorran() ? "second" : "first");
}

// Clears phaseTimer, which the RESET phase relies on to start its fade.
static void EnterPhase(StaffRollWork* w, s32 phase) {
    w->phase = phase;
    w->phaseTimer = 0;
    EVT_TRACE("story: staff roll phase %d at music frame %d", int(phase), int(w->musicFrames));
}

// The picture state has to go back to 0, since the picture phases and the character share it.
static void NextPicturePhase(StaffRollWork* w, s32 phase) {
    EnterPhase(w, phase);
    StaffRollClearScreen(1);
    w->imageState = 0;
    w->imageTimer = 0;
}

// Does one frame: a step of the current phase, then the tasks, the song and the music frame count.
// A phase that ends hands over on the next frame; only the start wait runs on into the scenes.
void mode_StaffRoll_1() {
    StaffRollWork* w = sStaffRollWork;
    if (!w) return;
    switch (w->phase) {
        case STAFF_ROLL_PHASE_WAIT_START:
            if (StaffRollWaitStart(w)) break;
            // Song and frame count start together, as the credits' speed and end are derived from
            // musicFrames.
            w->musicFrames = 0;
            EnterPhase(w, STAFF_ROLL_PHASE_SCENES);
            BlockAudioStart();
            [[fallthrough]];
        case STAFF_ROLL_PHASE_SCENES:
            if (!StaffRollRunScenes(w)) {
                EnterPhase(w, STAFF_ROLL_PHASE_CREDITS);
                StaffRollClearScreen(1);
                w->creditsState = 0;
                w->creditsTimer = 0;
            }
            break;
        case STAFF_ROLL_PHASE_CREDITS:
            if (!StaffRollRunCredits(w)) {
                EVT_TRACE("story: staff roll credits ended after %d rows", int(w->lastRow + 1));
                EnterPhase(w, STAFF_ROLL_PHASE_TITLE_BG);
                StaffRollClearScreen(1);
                w->creditsState = 0;
                w->creditsTimer = 0;
            }
            break;
        case STAFF_ROLL_PHASE_TITLE_BG:
            if (!StaffRollShowTitleBg(w)) {
                StaffRollClearScreen(1);
                EnterPhase(w, IsDorran() ? STAFF_ROLL_PHASE_DORRAN_IMAGE1 : STAFF_ROLL_PHASE_KELDAN_IMAGE1);
                w->imageState = 0;
                w->imageTimer = 0;
            }
            break;
        case STAFF_ROLL_PHASE_KELDAN_IMAGE1:
            if (!StaffRollShowKeldanImage1(w)) NextPicturePhase(w, STAFF_ROLL_PHASE_KELDAN_IMAGE2);
            break;
        case STAFF_ROLL_PHASE_KELDAN_IMAGE2:
            if (!StaffRollShowKeldanImage2(w)) NextPicturePhase(w, STAFF_ROLL_PHASE_CHARACTER);
            break;
        case STAFF_ROLL_PHASE_DORRAN_IMAGE1:
            if (!StaffRollShowDorranImage1(w)) NextPicturePhase(w, STAFF_ROLL_PHASE_DORRAN_IMAGE2);
            break;
        case STAFF_ROLL_PHASE_DORRAN_IMAGE2:
            if (!StaffRollShowDorranImage2(w)) NextPicturePhase(w, STAFF_ROLL_PHASE_DORRAN_IMAGE3);
            break;
        case STAFF_ROLL_PHASE_DORRAN_IMAGE3:
            if (!StaffRollShowDorranImage3(w)) NextPicturePhase(w, STAFF_ROLL_PHASE_CHARACTER);
            break;
        case STAFF_ROLL_PHASE_CHARACTER:
            if (!StaffRollShowCharacter(w)) {
                EnterPhase(w, STAFF_ROLL_PHASE_END_SCREEN);
                StaffRollClearScreen(0);
                w->endState = 0;
                w->endTimer = 0;
            }
            break;
        case STAFF_ROLL_PHASE_END_SCREEN:
            if (!StaffRollShowEndScreen(w)) EnterPhase(w, STAFF_ROLL_PHASE_RESET);
            break;
        case STAFF_ROLL_PHASE_RESET:
            // The fade starts on the first call and the reset comes on the 121st, when its 120
            // frames have passed.
            if (w->phaseTimer == 0) FadeStartOut(FADE_MODE_BLACK, 120);
            if (++w->phaseTimer > 120) {
                EVT_TRACE("story: staff roll soft reset");
                DoSoftReset();
            }
            break;
        default: break;
    }
    // Comes after the phase step, so a task created in it is updated and drawn in the same frame.
    if (w->tasks.tasks) {
        TaskPoolUpdate(&w->tasks);
        TaskPoolDraw(&w->tasks);
    }
    BlockAudioUpdate();
    w->musicFrames++;
}

void mode_StaffRoll_2() {
    StaffRollWork* w = sStaffRollWork;
    if (!w) return;
    if (w->palette) ReleaseObjPalette(w->palette);
    // Both pools are part of w and the credits' tasks were given addresses inside it, so they go
    // before the memory does.
    if (w->tasks.tasks) TaskPoolDestroy(&w->tasks);
    if (w->tasks2.tasks) TaskPoolDestroy(&w->tasks2);
    EwramFree(w);
    sStaffRollWork = nullptr;
}
