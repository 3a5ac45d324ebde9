// The EXP counter: gained experience, then the experience still needed for
// the next level, and the new level after a level-up.
#include "btl/btl_hud_tasks.h"
#include "btl/btl_work.h"
#include "card/btl_art.h"
#include "game_state.h"
#include "port/wideview.h"
#include "sprite.h"

// Watches the player's level and experience for changes and shows them through a small state
// machine. A gain leads to the amount still needed, then to hidden; a level-up interrupts whatever
// is showing and then also leads to the amount needed. The step function picks the label and digit
// frames through Show, and the draw function only places what was picked.
#define EXP_LABEL_TILE_BYTES 384
#define EXP_DIGIT_TILE_BYTES 704  // ten digits and the suffix, 64 bytes each
#define EXP_SUFFIX_FRAME 10
#define EXP_LEVEL_MAX 99
#define EXP_VALUE_MAX 99999
#define EXP_GAIN_FRAMES 61
#define EXP_SHOW_FRAMES 101
#define EXP_FLAGS 0x410
#define EXP_Y 40
#define EXP_DIGITS_X 32
#define EXP_DIGITS_X_NEXT_LEVEL 48

enum ExpLabel : u32 {
    EXP_LABEL_EXP = 0,
    EXP_LABEL_NEXT_LEVEL = 1,
    EXP_LABEL_LEVEL_UP = 2,
};

const u16* GetExpDigitGfx(u8 digit, u8 leading) {
    // A null frame marks a blank place, which the draw function relies on to close up the number.
    if (digit == 0 && leading) return nullptr;
    return BtlAssetFrame(ASSET_BTL_EXP_DIGIT_FRAMES, digit % 10);
}

void BtlExpSetNumber(BtlExpWork* w, u32 value) {
    if (value > EXP_VALUE_MAX) value = EXP_VALUE_MAX;
    // Starting at 10000 fits the cap of 99999 and allows five places at most, since a sixth pass
    // would divide by zero.
    u32 place = 10000;
    u8 leading = 1;
    for (u32 i = 0; i < BTL_EXP_PLACES; i++, place /= 10) {
        u8 digit = u8(value / place % 10);
        if (digit) leading = 0;
        // The last place is never blank, so 0 still shows one digit. For 305 the places become
        // blank, blank, 3, 0, 5.
        w->gfx2[i] = GetExpDigitGfx(digit, leading && i + 1 < BTL_EXP_PLACES);
    }
    w->gfx2[BTL_EXP_PLACES] = BtlAssetFrame(ASSET_BTL_EXP_DIGIT_FRAMES, EXP_SUFFIX_FRAME);
}

const u16* BtlExpNextLevelFrame() { return BtlAssetFrame(ASSET_BTL_EXP_LABEL_FRAMES, EXP_LABEL_NEXT_LEVEL); }

static void Show(BtlExpWork* w, ExpLabel label, u32 value, BtlExpState state) {
    w->gfx = BtlAssetFrame(ASSET_BTL_EXP_LABEL_FRAMES, label);
    BtlExpSetNumber(w, value);
    w->state = state;
}

static void ShowNextLevel(BtlExpWork* w) {
    const PlayerProgression& p = gGameState.progression;
    w->timer = 0;
    // At the top level there is no next level to count towards, so the counter hides. Below it,
    // the test on nextExp keeps the unsigned subtraction from wrapping.
    if (p.level >= EXP_LEVEL_MAX)
        w->state = BTL_EXP_STATE_HIDDEN;
    else
        Show(w, EXP_LABEL_NEXT_LEVEL, p.nextExp > p.exp ? p.nextExp - p.exp : 0, BTL_EXP_STATE_NEXT_LEVEL);
}

static void task_btl_exp_0(void* work, const void*) {
    BtlExpWork* w = static_cast<BtlExpWork*>(work);
    *w = {};
    w->palette = LoadObjPalette(BtlAsset(ASSET_BSTATES_PALETTE), 32);
    w->tiles = LoadObjTiles(BtlAssetByLanguage(ASSET_BTL_EXP_LABEL_TILES_BY_LANGUAGE), EXP_LABEL_TILE_BYTES);
    for (auto& t : w->tiles2) t = LoadObjTiles(BtlAsset(ASSET_BTL_EXP_DIGIT_TILES), EXP_DIGIT_TILE_BYTES);
    // Starting from the current level and experience means only later changes are shown.
    w->level = gGameState.progression.level;
    w->lastExp = gGameState.progression.exp;
    w->state = BTL_EXP_STATE_HIDDEN;
}

static u8 task_btl_exp_1(void* work, Task*) {
    BtlExpWork* w = static_cast<BtlExpWork*>(work);
    if (gBtlWork->flags & BTL_FLAG_FIELD_HIDDEN) return 0;
    const PlayerProgression& p = gGameState.progression;
    // Checked first, so a new level replaces a running gain display. While the level shows,
    // experience is not compared; lastExp keeps the old total, and a rise in that time appears
    // afterwards.
    if (p.level > w->level) {
        Show(w, EXP_LABEL_LEVEL_UP, p.level, BTL_EXP_STATE_LEVEL_UP);
        w->timer = 0;
        w->level = p.level;
        w->gainedExp = 0;
    } else if (w->state == BTL_EXP_STATE_LEVEL_UP) {
        if (++w->timer >= EXP_SHOW_FRAMES) ShowNextLevel(w);
    } else if (p.exp > w->lastExp) {
        // Gains while the counter shows accumulate.
        w->gainedExp = u16(w->gainedExp + (p.exp - w->lastExp));
        Show(w, EXP_LABEL_EXP, w->gainedExp, BTL_EXP_STATE_GAIN);
        w->lastExp = p.exp;
        // Starting at 1 ends the gain display on the 60th step after this one, unless another gain
        // restarts it.
        w->timer = 1;
    } else if (w->state == BTL_EXP_STATE_GAIN) {
        if (++w->timer >= EXP_GAIN_FRAMES) {
            w->gainedExp = 0;
            ShowNextLevel(w);
        }
    } else if (w->state == BTL_EXP_STATE_NEXT_LEVEL) {
        if (++w->timer >= EXP_SHOW_FRAMES) w->state = BTL_EXP_STATE_HIDDEN;
    }
    return 1;
}

static void task_btl_exp_2(void* work) {
    BtlExpWork* w = static_cast<BtlExpWork*>(work);
    // Leaves before PortHudBeginAt, so each begin is matched by the PortHudEnd below.
    if (w->state == BTL_EXP_STATE_HIDDEN) return;
    PortHudBeginAt(0, EXP_Y);
    DrawSprite(0, EXP_Y, w->gfx, w->tiles, w->palette, nullptr, EXP_FLAGS, 0);
    s16 x = w->state == BTL_EXP_STATE_NEXT_LEVEL ? EXP_DIGITS_X_NEXT_LEVEL : EXP_DIGITS_X;
    bool front = true;
    // The index still picks the frame and tiles when blanks are skipped; only x closes up. With
    // 305 after a gain, the 3 is drawn at 32, the 0 at 40 and the 5 at 48.
    for (u32 i = 0; i < BTL_EXP_SPRITES; i++) {
        if (!w->gfx2[i] && front) continue;  // blank places at the front take no room
        front = false;
        // The redrawn HUD must not take the digits for text.
        int textChar = gPortTextChar;
        gPortTextChar = 0;
        DrawSprite(x, EXP_Y, w->gfx2[i], w->tiles2[i], w->palette, nullptr, EXP_FLAGS, 0);
        gPortTextChar = textChar;
        x = s16(x + 8);
    }
    PortHudEnd();
}

static void task_btl_exp_3(void* work) {
    BtlExpWork* w = static_cast<BtlExpWork*>(work);
    for (auto& t : w->tiles2) ReleaseObjTiles(t);
    ReleaseObjGfx(&w->tiles, &w->palette);
}

const TaskDesc gTaskDescBtlExp = {"task_btl_exp", task_btl_exp_0, task_btl_exp_1,
                                  task_btl_exp_2, task_btl_exp_3, sizeof(BtlExpWork)};
