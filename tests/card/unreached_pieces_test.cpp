// Pieces no part of the game creates, made here with their own arguments:
// the version display and the roulette's sparkles.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../screens/text_fixture.h"
#include "card/card_name_display.h"
#include "card/premire_chance.h"
#include "sprite.h"

namespace {

TEST(VersionDisplay, WritesTheBuildTextInTheSmallFontAtTheBottomLeft) {
    InitScreenEngine();
    InstallSyntheticFont();
    TaskPool pool;
    TaskPoolInit(&pool, 2);
    ASSERT_NE(CreateVersionDisplay(&pool), nullptr);
    TaskPoolUpdate(&pool);
    TaskPoolDraw(&pool);
    const u8 codes[] = {14, 0, 4, 1, 2, 2, 0, 11};  // E041220b
    ASSERT_EQ(gSpriteWork->entryCount, 8);
    for (int i = 0; i < 8; i++) {
        const SpriteEntry& e = gSpriteWork->entries[i];
        EXPECT_EQ(e.x, 8 * i);
        EXPECT_EQ(e.y, 152);
        EXPECT_EQ(e.priority, 0);
        EXPECT_EQ(e.sprite.get(), GBA_PTR(const u16, FONT_FRAME_BASE + 8 * codes[i])) << i;
    }
    TaskPoolDestroy(&pool);
    int live = 0;
    for (const ObjTiles& t : gSpriteWork->tiles) live += t.self.get() == &t;
    EXPECT_EQ(live, 0) << "the font's tiles are freed";
}


// The three sparkles from a centre of (120, 80) px at a radius of 64 px: each
// counts itself while it lives and ends by its own rule.
TEST(PremireSparkles, EachMovesByItsRuleAndEnds) {
    InitScreenEngine();
    static CardListWork list;
    list = CardListWork{};
    gCardListWork = &list;
    TaskPool pool;
    TaskPoolInit(&pool, 3);
    const PremireEffectArgs args = {120 << 8, 80 << 8, 64 << 8, 0};
    struct Case {
        const TaskDesc* desc;
        int minFrames, maxFrames;
    } const cases[] = {
        {&gTaskDescPremireEffectSpiral, 42, 42},     // 64 px at 1.5 px a frame
        {&gTaskDescPremireEffectFall, 10, 200},      // until it passes y 180
        {&gTaskDescPremireEffectConverge, 10, 200},  // until within 8 px of the centre
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc->name);
        Task* t = TaskCreate(&pool, c.desc, &args);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(list.effectCount, 1);
        PremireEffectWork* w = static_cast<PremireEffectWork*>(t->work.get());
        EXPECT_EQ(w->x, 184 << 8) << "it starts on the circle";
        EXPECT_EQ(w->y, 80 << 8);
        if (c.desc == &gTaskDescPremireEffectFall) {
            EXPECT_GE(w->speed, 256);
            EXPECT_LE(w->speed, 640);
            EXPECT_LE(w->vy, -512);
            EXPECT_GE(w->vy, -640);
        }
        PremireEffectWork last = *w;
        int frames = 0;
        while (IsTaskActive(t) && frames < 1000) {
            last = *w;
            TaskPoolUpdate(&pool);
            frames++;
        }
        // `frames` counts the update that ended it.
        EXPECT_GE(frames - 1, c.minFrames);
        EXPECT_LE(frames - 1, c.maxFrames);
        EXPECT_EQ(list.effectCount, 0) << "uncounted when it ends";
        if (c.desc == &gTaskDescPremireEffectSpiral) {
            EXPECT_EQ(last.radius, (64 << 8) - 42 * 384);
            EXPECT_EQ(last.angle, u8(42 * 8));
        } else if (c.desc == &gTaskDescPremireEffectFall) {
            EXPECT_LE(last.y, 180 << 8) << "the last frame it showed";
        } else {
            EXPECT_GT(std::abs(last.x - (120 << 8)) | std::abs(last.y - (80 << 8)), 0);
            EXPECT_LT(last.speed, (64 << 8) / 16) << "it slows down";
        }
    }
    TaskPoolDestroy(&pool);
    gCardListWork = nullptr;
}

}  // namespace
