// The battle core's HUD pieces on the synthetic art: the enemy gauge's layers
// and drain, the player's gauge and its low-HP alarm, the redrawn-HUD tags
// seen while each piece draws, pops, shadows and status icons.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "btl/btl_hud.h"
#include "btl/btl_space.h"
#include "btl/btl_work.h"
#include "btl_fixture.h"
#include "btl_recorders.h"
#include "card/btl_hud_art.h"
#include "fld_assets.h"
#include "frame_wait.h"
#include "gba/memory.h"
#include "main.h"
#include "mode.h"

namespace {

// Checks each HUD piece through its task descriptor: init, update, draw and destroy are called
// directly on a work block on the stack, with no task pool in between. Inputs go in through
// gBtlWork, the body's fields and gLanguage; results come from the work block and from the sprites
// that Draw records. As no pool owns these blocks, each test destroys what it has initialised.
// TearDown puts the language back, since it is a global that would carry over into other tests.
struct BtlHud : testing::Test {
    BattleStepper battle;
    void SetUp() override { battle.Begin(0); }
    void TearDown() override {
        gLanguage = 0;
        if (gBtlWork) battle.End();
    }
    // The sprites drawn by one draw call, with the frame's affine budget fresh.
    template <typename W>
    std::vector<SpriteDraw> Draw(const TaskDesc& desc, W* work) {
        ModeFlushDisplay();
        // The recorder has to exist before the draw call, and its list is copied out before it
        // goes away.
        SpriteDrawRecorder rec;
        desc.draw(work);
        return rec.draws;
    }
    // Positions are in 1/256 pixel, so the body stands at x 256, y 352. Tests that need a height
    // set z afterwards.
    BtlObj* Body(s16 maxHp, s16 hp) {
        BtlObj* b = battle.AddBody(256 << 8, 352 << 8);
        b->maxHp = maxHp;
        b->hp = hp;
        return b;
    }
};

// The recorded scale of a matrix: identity scales draw without one.
s32 Matrix(s32 scale) { return scale == 256 ? 0 : scale; }

// Both helpers look frames up in the loaded art, so the expectations are frame numbers and the
// comparison is by pointer.
const u16* EnemyFrame(u32 n) { return HudAssetFrame(ASSET_BTL_HPENM_FRAMES, n); }
const u16* GaugeFrame(u32 n) { return HudAssetFrame(ASSET_BTL_HPPLY_GAUGE_FRAMES, n); }

TEST_F(BtlHud, EnemyGaugeLayersRatiosAndFramesPerLanguage) {
    // The layer and ratio say how the hit points split, the size follows maxHp, and the frame
    // depends on all of these and the language. English and French share their frame numbers in
    // these rows.
    struct Row {
        s16 maxHp, hp;
        u32 layer;
        s32 ratio;
        s16 size;
        u16 frame[5];  // English, French, German, Italian, Spanish
    };
    // One layer holds 560 hit points and the ratio is the part of the top layer in 256ths, rounded
    // down. 1200 leaves 80 above two full layers, so 80 * 256 / 560 = 36 on yellow; 1700 leaves 20
    // above three, which gives 9 on red. Exactly 560 is a full green layer, not an empty blue one.
    const Row rows[] = {
        {40, 20, BTL_HPENM_GAUGE_LAYER_GREEN, 128, 0, {1, 1, 32, 23, 14}},
        {80, 80, BTL_HPENM_GAUGE_LAYER_GREEN, 256, 0, {1, 1, 32, 23, 14}},
        {160, 40, BTL_HPENM_GAUGE_LAYER_GREEN, 64, 1, {1, 1, 32, 23, 14}},
        {400, 400, BTL_HPENM_GAUGE_LAYER_GREEN, 256, 4, {4, 4, 35, 26, 17}},
        {560, 280, BTL_HPENM_GAUGE_LAYER_GREEN, 128, 6, {6, 6, 37, 28, 19}},
        {600, 600, BTL_HPENM_GAUGE_LAYER_BLUE, 18, 7, {10, 10, 38, 29, 20}},
        {600, 560, BTL_HPENM_GAUGE_LAYER_GREEN, 256, 7, {6, 6, 37, 28, 19}},
        {1500, 1200, BTL_HPENM_GAUGE_LAYER_YELLOW, 36, 7, {11, 11, 39, 30, 21}},
        {2000, 1700, BTL_HPENM_GAUGE_LAYER_RED, 9, 7, {12, 12, 40, 31, 22}},
    };
    for (const Row& r : rows) {
        // A new work block for each row has no displayed amount to drain from, which is why the
        // row's hp shows after one update.
        BtlHpenmWork g;
        gTaskDescBtlHpenm.init(&g, nullptr);
        gBtlWork->actor2 = Body(r.maxHp, r.hp);
        EXPECT_EQ(gTaskDescBtlHpenm.update(&g, nullptr), 1);
        EXPECT_EQ(g.visible, 1);
        EXPECT_EQ(g.displayHp, r.hp) << "a new body shows its hp at once";
        EXPECT_EQ(g.gaugeLayer, r.layer) << r.maxHp << "/" << r.hp;
        EXPECT_EQ(g.hpRatio, r.ratio) << r.maxHp << "/" << r.hp;
        EXPECT_EQ(g.gaugeSize, r.size) << r.maxHp;
        for (u32 lang = 0; lang < 5; lang++) {
            // The language is read when the gauge draws, so one update serves all five.
            gLanguage = lang;
            std::vector<SpriteDraw> d = Draw(gTaskDescBtlHpenm, &g);
            ASSERT_EQ(d.size(), 3u);
            EXPECT_EQ(d[0].frame, EnemyFrame(r.frame[lang])) << r.maxHp << "/" << r.hp << " language " << lang;
            EXPECT_EQ(d[0].x, 236);
            EXPECT_EQ(d[0].priority, 3);
            EXPECT_EQ(d[1].frame, EnemyFrame(13));
            EXPECT_EQ(d[1].priority, 1);
            EXPECT_EQ(d[2].frame, EnemyFrame(r.layer == 0 ? 0 : 6 + r.layer));
            EXPECT_EQ(d[2].x, 217);
            // The bar is one sprite stretched to its length: the scale is twice the length but at
            // least 10, and above 256 the sprite needs the double-size box so that it is not cut
            // off. A length of 128 gives 256, which is drawn without a matrix.
            const s32 len = GetBtlHpenmFillLength(r.ratio, r.size);
            EXPECT_EQ(d[2].scaleX, Matrix(std::max(2 * len, 10)));
            EXPECT_EQ(d[2].doubleSize, 2 * len > 256);
            for (const SpriteDraw& s : d) {
                EXPECT_EQ(s.flags, 0x410);
                EXPECT_TRUE(s.hud && s.hudX == 1 && s.hudY == -1) << "top right corner";
            }
        }
        gLanguage = 0;
        gTaskDescBtlHpenm.destroy(&g);
    }
}

TEST_F(BtlHud, EnemyGaugeDrainsFollowsParentsAndHidesWithoutATarget) {
    BtlHpenmWork g;
    gTaskDescBtlHpenm.init(&g, nullptr);
    BtlObj* boss = Body(2000, 1700);
    BtlObj* part = Body(100, 100);
    part->parent = boss;
    // The target is the part with 100 hit points; the gauge has to climb to its parent and show
    // 1700.
    gBtlWork->actor2 = part;
    gTaskDescBtlHpenm.update(&g, nullptr);
    EXPECT_EQ(g.actor.get(), boss) << "a part shows its body's hit points";
    // The shown amount falls by 5 an update, so four updates cover 20 of the 30 lost points and
    // end on 1680, which is exactly three layers of 560.
    boss->hp = 1670;
    std::vector<s16> shown;
    for (int i = 0; i < 4; i++) {
        gTaskDescBtlHpenm.update(&g, nullptr);
        shown.push_back(g.displayHp);
    }
    EXPECT_EQ(shown, (std::vector<s16>{1695, 1690, 1685, 1680}));
    EXPECT_EQ(g.gaugeLayer, BTL_HPENM_GAUGE_LAYER_YELLOW) << "below 1681 the bar is full yellow";
    EXPECT_EQ(g.hpRatio, 256);
    gBtlWork->actor2 = nullptr;
    gTaskDescBtlHpenm.update(&g, nullptr);
    EXPECT_EQ(g.visible, 0);
    EXPECT_TRUE(Draw(gTaskDescBtlHpenm, &g).empty());
    // A different body is shown at its own hp at once, so the bar is empty without a drain; only
    // the two other sprites are left.
    gBtlWork->actor2 = Body(50, 0);
    gTaskDescBtlHpenm.update(&g, nullptr);
    EXPECT_EQ(Draw(gTaskDescBtlHpenm, &g).size(), 2u) << "no fill at 0 HP";
    gBtlWork->phase = BTL_PHASE_END;
    EXPECT_EQ(gTaskDescBtlHpenm.update(&g, nullptr), 0);
    gTaskDescBtlHpenm.destroy(&g);
}

TEST_F(BtlHud, TheRedrawnHudTagsAreSetOnlyWhileEachPieceDraws) {
    BtlHpenmWork e;
    gTaskDescBtlHpenm.init(&e, nullptr);
    gBtlWork->actor2 = Body(100, 50);
    gTaskDescBtlHpenm.update(&e, nullptr);
    BtlHpplyWork p;
    gBtlWork->actor = Body(100, 60);
    gTaskDescBtlHpply.init(&p, nullptr);
    gTaskDescBtlHpply.update(&p, nullptr);
    // Collects the tag that was set at the moment each sprite was drawn, in drawing order.
    auto parts = [](const std::vector<SpriteDraw>& d) {
        std::vector<int> v;
        for (const SpriteDraw& s : d) v.push_back(s.hdHudPart);
        return v;
    };
    {
        // The answer object lives for this block only, so the next block can give the opposite
        // answer.
        HdHudAnswer on(1, 1);
        EXPECT_EQ(parts(Draw(gTaskDescBtlHpenm, &e)), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(parts(Draw(gTaskDescBtlHpply, &p)), (std::vector<int>{0, 5, 4})) << "portrait, frame, fill below max";
        // No update runs between these draws, so the displayed amount has to be raised by hand
        // along with the body's hp.
        gBtlWork->actor->hp = 100;
        p.displayHp = 100;
        EXPECT_EQ(parts(Draw(gTaskDescBtlHpply, &p)).back(), 6) << "fill at full HP";
    }
    {
        HdHudAnswer off(0, 0);
        // With the redrawn HUD off the same pieces draw the same number of sprites, all with tag
        // 0.
        EXPECT_EQ(parts(Draw(gTaskDescBtlHpenm, &e)), (std::vector<int>{0, 0, 0}));
        EXPECT_EQ(parts(Draw(gTaskDescBtlHpply, &p)), (std::vector<int>{0, 0, 0}));
    }
    EXPECT_EQ(gPortHdHudPart, 0) << "reset after drawing";
    gTaskDescBtlHpenm.destroy(&e);
    gTaskDescBtlHpply.destroy(&p);
}

TEST_F(BtlHud, PlayerGaugeClassesModesAndRatios) {
    // The mode says which bar is being filled: a single one, the main bar of a two-part gauge, or
    // the extra bar on top of it. The fill is the resulting length in pixels before it is doubled
    // for the sprite's scale.
    struct Row {
        s16 maxHp, hp;
        u32 mode;
        s16 size;
        s32 ratio;
        u16 frameAnim;
        s32 fill;
    };
    // The main bar holds 280 hit points. With 300 at most, a full gauge shows the extra 20 as
    // ratio 256, 280 leaves just the full main bar, and 69 gives 69 * 256 / 280 = 63, low enough
    // for frame animation 12 instead of 11. In the 120 row, ratio 128 of a full length of 108
    // gives 54.
    const Row rows[] = {
        {40, 40, BTL_HPPLY_GAUGE_MODE_SINGLE, 0, 256, 1, 72},
        {80, 80, BTL_HPPLY_GAUGE_MODE_SINGLE, 1, 256, 1, 72},
        {120, 60, BTL_HPPLY_GAUGE_MODE_SINGLE, 2, 128, 3, 54},
        {280, 280, BTL_HPPLY_GAUGE_MODE_SINGLE, 6, 256, 11, 256},
        {300, 300, BTL_HPPLY_GAUGE_MODE_EXTRA_BAR, 0, 256, 11, 36},
        {600, 600, BTL_HPPLY_GAUGE_MODE_EXTRA_BAR, 6, 256, 11, 256},
        {300, 280, BTL_HPPLY_GAUGE_MODE_MAIN_BAR, 0, 256, 11, 256},
        {300, 69, BTL_HPPLY_GAUGE_MODE_MAIN_BAR, 0, 63, 12, 63},
    };
    for (const Row& r : rows) {
        // A new body and a new work block for each row, so neither the shown amount nor the
        // animation carries over.
        gBtlWork->actor = Body(r.maxHp, r.hp);
        BtlHpplyWork g;
        gTaskDescBtlHpply.init(&g, nullptr);
        gTaskDescBtlHpply.update(&g, nullptr);
        gTaskDescBtlHpply.update(&g, nullptr);  // the frame follows last frame's ratio
        EXPECT_EQ(g.gaugeMode, r.mode) << r.maxHp << "/" << r.hp;
        EXPECT_EQ(g.gaugeSize, r.size) << r.maxHp;
        EXPECT_EQ(g.hpRatio, r.ratio) << r.maxHp << "/" << r.hp;
        EXPECT_EQ(AnimGetId(&g.anim2), r.frameAnim) << r.maxHp << "/" << r.hp;
        EXPECT_EQ(GetBtlHpplyFillLength(g.hpRatio, g.gaugeMode, g.gaugeSize), r.fill);
        std::vector<SpriteDraw> d = Draw(gTaskDescBtlHpply, &g);
        // The fill is the last sprite drawn. The extra bar uses another frame and sits 3 pixels
        // lower than the main one.
        const SpriteDraw& fill = d.back();
        EXPECT_EQ(fill.frame, GaugeFrame(r.mode == BTL_HPPLY_GAUGE_MODE_EXTRA_BAR ? 26 : 0));
        EXPECT_EQ(fill.y, r.mode == BTL_HPPLY_GAUGE_MODE_EXTRA_BAR ? 9 : 6);
        EXPECT_EQ(fill.scaleX, Matrix(std::max(2 * r.fill, 10)));
        for (const SpriteDraw& s : d) EXPECT_TRUE(s.hud && s.hudX == -1 && s.hudY == -1) << "top left corner";
        gTaskDescBtlHpply.destroy(&g);
    }
}

TEST_F(BtlHud, TheLowHpAlarmFollowsTheBarAndStopsOnDestroy) {
    // 24 of 100 is a ratio of 61, which counts as low; after the potion 30 of 100 gives 76, which
    // does not.
    BtlObj* body = Body(100, 24);
    gBtlWork->actor = body;
    BtlHpplyWork g;
    gTaskDescBtlHpply.init(&g, nullptr);
    // Created after init and before the first update, so it hears every song the three updates
    // start; a repeated start would raise the count above 1.
    SoundRecorder sounds;
    for (int i = 0; i < 3; i++) gTaskDescBtlHpply.update(&g, nullptr);
    EXPECT_EQ(g.hpRatio, 61);
    EXPECT_EQ(g.alarmPlaying, 1);
    EXPECT_EQ(std::count(sounds.songs.begin(), sounds.songs.end(), BTL_SONG_LOW_HP_ALARM), 1) << "started once";
    EXPECT_EQ(AnimGetId(&g.anim), 2) << "strained portrait";
    body->hp = 30;  // a potion
    // Several updates are run before the ratio is read, so that the shown amount has reached the
    // new 30.
    for (int i = 0; i < 4; i++) gTaskDescBtlHpply.update(&g, nullptr);
    EXPECT_EQ(g.hpRatio, 76);
    EXPECT_EQ(g.alarmPlaying, 0);
    body->hp = 10;  // a hit while low: hurt for 44 frames, then strained again
    gTaskDescBtlHpply.update(&g, nullptr);
    EXPECT_EQ(AnimGetId(&g.anim), 1);
    // With the update that noticed the hit the hurt portrait has now been up for 45 updates; the
    // next one changes it.
    for (int i = 0; i < 44; i++) gTaskDescBtlHpply.update(&g, nullptr);
    EXPECT_EQ(AnimGetId(&g.anim), 1);
    gTaskDescBtlHpply.update(&g, nullptr);
    EXPECT_EQ(AnimGetId(&g.anim), 2);
    EXPECT_EQ(g.alarmPlaying, 1);
    // The alarm is still on here, so it is destroy that has to turn it off.
    gTaskDescBtlHpply.destroy(&g);
    EXPECT_EQ(g.alarmPlaying, 0);
    // A two-part gauge never alarms while the extra bar fills.
    body->maxHp = 300;
    body->hp = 290;
    gTaskDescBtlHpply.init(&g, nullptr);
    for (int i = 0; i < 3; i++) gTaskDescBtlHpply.update(&g, nullptr);
    EXPECT_EQ(g.alarmPlaying, 0);
    gBtlWork->flags |= BTL_FLAG_FIELD_HIDDEN;
    EXPECT_EQ(gTaskDescBtlHpply.update(&g, nullptr), 0) << "gone at the level-up screen";
    gTaskDescBtlHpply.destroy(&g);
}

TEST_F(BtlHud, TheOpponentGaugeIsMirroredAndSilent) {
    // The opponent's side is a second BtlWork on the stack, found through gDorranBtlWork. The
    // global must not keep pointing at it after the test.
    BtlWork other = {};
    other.actor = Body(100, 10);
    gDorranBtlWork = &other;
    BtlHpothWork g;
    gTaskDescBtlHpoth.init(&g, nullptr);
    SoundRecorder sounds;
    // 10 of 100 is low enough for the alarm on the player's own gauge, yet no song may start here.
    for (int i = 0; i < 3; i++) gTaskDescBtlHpoth.update(&g, nullptr);
    EXPECT_TRUE(sounds.songs.empty());
    EXPECT_EQ(AnimGetId(&g.anim2), 4) << "low-HP look of class 2";
    std::vector<SpriteDraw> d = Draw(gTaskDescBtlHpoth, &g);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].flags, 0x411);
    EXPECT_EQ(d[0].x, 236);
    EXPECT_EQ(d[2].frame, GaugeFrame(28));
    EXPECT_EQ(d[2].x, 209);
    for (const SpriteDraw& s : d) EXPECT_FALSE(s.hud);
    // Clears the pointer to the local block and also stands for the opponent being gone, which
    // ends the gauge.
    gDorranBtlWork = nullptr;
    EXPECT_EQ(gTaskDescBtlHpoth.update(&g, nullptr), 0);
    gTaskDescBtlHpoth.destroy(&g);
}

TEST_F(BtlHud, PopsShowTheirWordRiseAndEndAfterFiftyFrames) {
    EXPECT_EQ(GetBtlPopWord(BTL_POP_GUARD), 0);
    EXPECT_EQ(GetBtlPopWord(BTL_POP_25_PERCENT_UP), 1) << "words without art show MISS";
    EXPECT_EQ(GetBtlPopWord(BTL_POP_RECOVER), 2);
    EXPECT_EQ(GetBtlPopWord(BTL_POP_CARD_BREAK), 3);
    EXPECT_EQ(GetBtlPopWordTileBytes(1, 3), 128u) << "Italian MISS";
    EXPECT_EQ(GetBtlPopWordTileBytes(2, 0), 320u);
    EXPECT_EQ(GetBtlPopWordTileBytes(2, 2), 256u);
    // The table holds five language entries for each word, 12 bytes an entry, and the first u32 of
    // an entry is the address of its tiles. MISS in Spanish is entry 1 * 5 + 4 = 9, at byte 108.
    const u32 sets = AssetAddr(ASSET_BTL_POP_WORD_SETS);
    auto wordTiles = [&](u32 word, u32 lang) { return HudRom(*GBA_PTR(u32, sets + 12 * (word * 5 + lang))); };
    // The language whose art is used can differ from the one set: a card break in French takes the
    // English art, while GUARD in French has its own.
    struct Case {
        u32 language;
        s16 kind;
        u32 word, artLanguage;
    } cases[] = {{1, BTL_POP_CARD_BREAK, 3, 0}, {1, BTL_POP_GUARD, 0, 1}, {4, BTL_POP_MISS, 1, 4}};
    for (const Case& c : cases) {
        gLanguage = c.language;
        BtlPopArgs args = {100 << 8, 300 << 8, 0, c.kind};
        BtlPopWork p;
        gTaskDescBtlPop.init(&p, &args);
        EXPECT_EQ(static_cast<const void*>(p.tiles->src.get()), wordTiles(c.word, c.artLanguage)) << c.kind;
        // The loop counts the updates that return nonzero, and the 1 adds the last one, which
        // returns 0. That last update moves the pop too, so it has risen 51 steps of 192, a little
        // over 38 pixels.
        const int updates = 1 + RunFramesWhile([&] { return gTaskDescBtlPop.update(&p, nullptr) != 0; }, [] {}, 100,
                                               "a pop rising");
        EXPECT_EQ(updates, 51);
        EXPECT_EQ(p.z, -51 * 192);
        gTaskDescBtlPop.destroy(&p);
    }
    gLanguage = 0;
    // For this pop the last argument is a number and not a word kind.
    BtlPopArgs args = {100 << 8, 300 << 8, 0, 9};
    BtlPopCbWork n;
    gTaskDescBtlPopCb.init(&n, &args);
    // The second u32 of the entry, 4 bytes in, leads to the frames.
    const void* numbers = HudRom(*GBA_PTR(u32, AssetAddr(ASSET_BTL_POP_NUMBER_SETS) + 4));
    EXPECT_EQ(n.gfx.get(), HudTableFrame(numbers, 10)) << "9 and above show frame 10";
    gTaskDescBtlPopCb.update(&n, nullptr);
    std::vector<SpriteDraw> d = Draw(gTaskDescBtlPopCb, &n);
    ASSERT_EQ(d.size(), 1u);
    s16 x, y;
    // Computed from the position after the update, so the sprite is expected where the pop has
    // moved to, not where it was created.
    WorldToScreen(&x, &y, n.x, n.y, n.z);
    EXPECT_EQ(d[0].x, x);
    EXPECT_EQ(d[0].y, y);
    EXPECT_EQ(d[0].flags, 0x10);
    EXPECT_EQ(d[0].priority, 5);
    gTaskDescBtlPopCb.destroy(&n);
}

TEST_F(BtlHud, ShadowScaleFollowsHeightAndZoom) {
    BtlObj* b = Body(10, 10);
    b->shadowPriority = 7;
    // The scale is 256 less 1 for every 128 units of height, so -128 gives 255 and -16384 gives
    // 128, where it stops: -40000 gives no less. The camera scale then multiplies it, 128 * 512 /
    // 256 = 256. A 0 in the first row stands for no scaling at all.
    struct Row {
        s32 z, cameraScale;
        s32 scale;
        u8 doubleSize;
    } rows[] = {{0, 256, 0, 0},        {-128, 256, 255, 0}, {-16384, 256, 128, 0},
                {-40000, 256, 128, 0}, {0, 320, 320, 1},    {-16384, 512, 256, 0}};
    BtlShadowWork s;
    gTaskDescBtlShadow.init(&s, b);
    for (const Row& r : rows) {
        // One shadow serves all rows, as height and zoom are read anew on each draw.
        b->z = r.z;
        gBtlWork->scale = r.cameraScale;
        EXPECT_EQ(GetBtlShadowScale(b), r.scale) << r.z << " at " << r.cameraScale;
        std::vector<SpriteDraw> d = Draw(gTaskDescBtlShadow, &s);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].scaleX, Matrix(r.scale));
        EXPECT_EQ(d[0].scaleY, Matrix(r.scale));
        EXPECT_EQ(d[0].doubleSize, r.doubleSize);
        EXPECT_EQ(d[0].priority, 7);
        EXPECT_EQ(d[0].flags, GetBattleSpritePriorityFlags(b->y));
    }
    gBtlWork->scale = 256;
    // Either the hide flag or a shadow priority of 0 is enough to suppress the sprite; the flag is
    // cleared again so that the second check tests the priority alone.
    b->flags |= BTLOBJ_FLAG_HIDE_SHADOW_2;
    EXPECT_TRUE(Draw(gTaskDescBtlShadow, &s).empty());
    b->flags &= ~BTLOBJ_FLAG_HIDE_SHADOW_2;
    b->shadowPriority = 0;
    EXPECT_TRUE(Draw(gTaskDescBtlShadow, &s).empty());
    gTaskDescBtlShadow.destroy(&s);
}

TEST_F(BtlHud, EachShadowDrawsItsOwnSetsArt) {
    struct Row {
        u64 flag;
        AssetId tiles, frames;
    } rows[] = {{0, ASSET_BTL_SHADOW_TILES, ASSET_BTL_SHADOW_FRAMES},
                {BTLOBJ_FLAG_LARGE_SHADOW, ASSET_BTL_SHADOW_LARGE_TILES, ASSET_BTL_SHADOW_LARGE_FRAMES},
                {BTLOBJ_FLAG_SMALL_SHADOW, ASSET_BTL_SHADOW_SMALL_TILES, ASSET_BTL_SHADOW_SMALL_FRAMES}};
    for (const Row& r : rows) {
        BtlObj* b = Body(10, 10);
        b->shadowPriority = 7;
        // The flag has to be on the body before init, since init picks the tiles.
        b->flags |= r.flag;
        BtlShadowWork s;
        gTaskDescBtlShadow.init(&s, b);
        // Without this a missing frame would be null on both sides of the comparison below and
        // pass.
        ASSERT_NE(HudAssetFrame(r.frames, 0), nullptr);
        ASSERT_TRUE(s.tiles);
        EXPECT_EQ(s.tiles->src.get(), HudAsset(r.tiles)) << AssetAddr(r.tiles);
        std::vector<SpriteDraw> d = Draw(gTaskDescBtlShadow, &s);
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].frame, HudAssetFrame(r.frames, 0)) << AssetAddr(r.frames);
        gTaskDescBtlShadow.destroy(&s);
    }
}

TEST_F(BtlHud, StatusIconsFollowTheStatusAndCountItDown) {
    EXPECT_EQ(GetBtlBadstatusIcon(BAD_STATUS_STOP), 0);
    EXPECT_EQ(GetBtlBadstatusIcon(BAD_STATUS_STUN), 1);
    EXPECT_EQ(GetBtlBadstatusIcon(BAD_STATUS_BIND), 2);
    EXPECT_EQ(GetBtlBadstatusIcon(BAD_STATUS_CONFUSE), 3);
    EXPECT_EQ(GetBtlBadstatusIcon(BAD_STATUS_TERROR), 4);
    BtlObj* b = Body(10, 10);
    // The icon's place is reckoned from the body's height, in whole pixels, unlike its position.
    b->height = 32;
    BtlBadStatusWork w;
    gTaskDescBtlBadstatus.init(&w, b);
    EXPECT_TRUE(Draw(gTaskDescBtlBadstatus, &w).empty()) << "no status, no icon";
    // The set table has three pointers for each icon, so bind, icon 2, starts at entry 3 * 2.
    const void* sets = HudAsset(ASSET_BTL_BADSTATUS_SETS);
    b->badStatus = BAD_STATUS_STUN;
    b->badStatusTimer = 10;
    gTaskDescBtlBadstatus.update(&w, nullptr);
    EXPECT_EQ(w.anim.gfxTable.get(), HudRom(FLD_STUN_FRAMES)) << "the stun stars";
    EXPECT_EQ(w.anim.anims.get(), HudRom(FLD_STUN_ANIMS));
    EXPECT_EQ(w.tiles->src.get(), HudRom(FLD_STUN_TILES));
    EXPECT_EQ(w.palette3.get(), w.palette.get());
    EXPECT_EQ(b->badStatusTimer, 9);
    b->badStatus = BAD_STATUS_BIND;  // replaced: the icon changes, the timer runs on
    gTaskDescBtlBadstatus.update(&w, nullptr);
    EXPECT_EQ(w.anim.gfxTable.get(), HudTablePtr(sets, 3 * 2));
    EXPECT_EQ(w.palette3.get(), w.palette2.get()) << "bind uses the card palette";
    EXPECT_EQ(b->badStatusTimer, 8);
    std::vector<SpriteDraw> d = Draw(gTaskDescBtlBadstatus, &w);
    ASSERT_EQ(d.size(), 1u);
    s16 x, y;
    // Negative z is up: 32 pixels of height and 2048 / 256 = 8 more are taken off the body's z.
    WorldToScreen(&x, &y, b->x, b->y, b->z - 32 * 256 - 2048);
    EXPECT_EQ(d[0].y, y) << "8 pixels above the head";
    // The priority drops by 4 for each pixel of y. At y 352 it is 61435 - 1408 = 60027.
    EXPECT_EQ(d[0].priority, u16(0xEFFB - ((b->y >> 6) & 0xFFFC)));
    // Skips the rest of the countdown; the update clears the status on the body as well as the
    // icon's own copy.
    b->badStatusTimer = 1;
    gTaskDescBtlBadstatus.update(&w, nullptr);
    EXPECT_EQ(b->badStatus, BAD_STATUS_NONE) << "ends in the update that finds the timer at 1";
    EXPECT_EQ(w.status, 0u);
    EXPECT_TRUE(Draw(gTaskDescBtlBadstatus, &w).empty());
    gTaskDescBtlBadstatus.destroy(&w);
}

}  // namespace
