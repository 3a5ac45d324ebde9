// Pieces no part of the game creates, made here with their own arguments:
// the version display.
#include <gtest/gtest.h>

#include "../screens/text_fixture.h"
#include "card/card_name_display.h"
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

}  // namespace
