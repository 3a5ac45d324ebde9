// Card name boxes and the spotlight: the name centred in its box, the premium
// message's language suffix placed after (French) or before (Spanish) the
// name, and the spotlight that fades out only on its owner's flag.
#include <gtest/gtest.h>

#include <string>

#include "btl_cart.h"
#include "btl_recorders.h"
#include "card/card_name_display.h"
#include "engine_regs.h"
#include "engine_reset.h"
#include "fade.h"
#include "heap.h"
#include "overlay_cart.h"
#include "main.h"
#include "port/wideview.h"
#include "sprite.h"

namespace {

// Each test gets a freshly reset display engine, the cart loaded again and a new task pool. Tests
// create a task in the pool, step it with Run and read its work directly. TearDown sets gLanguage
// back to 0 because the language test leaves it at its last case.
struct CardNames : testing::Test {
    TaskPool pool;
    void SetUp() override {
        ResetDisplayEngineForTest();
        // A function-local static, so the cart is built at the first SetUp only; loading it into
        // ROM still happens before every test.
        static const SyntheticCart cart = [] {
            SyntheticCart c = MakeBattleCart();
            PutOverlayFont(c);  // the Latin font's advances give the text widths
            return c;
        }();
        cart.LoadIntoRom();
        TaskPoolInit(&pool, 4);
    }
    void TearDown() override {
        TaskPoolDestroy(&pool);
        gLanguage = 0;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; i++) TaskPoolUpdate(&pool);
    }
};

TEST_F(CardNames, TheNameIsCentredInItsBoxAndItsPaletteLeftOutOfFades) {
    static const char kName[] = "FIRE";
    Task* t = CreateCardNameDisplay(&pool, kName);
    ASSERT_TRUE(t);
    auto* w = static_cast<DispCardnameWork*>(t->work.get());
    EXPECT_EQ(w->textSlotCount, 4);
    s32 width = GetTextSlotsWidth(w->textSlots, w->textSlotCount);
    EXPECT_GT(width, 0);
    // Half of what the name leaves free of the 240-pixel width: a name 40 pixels wide starts at
    // 100.
    EXPECT_EQ(w->x, (240 - width) / 2);
    // Sprite palettes take the fade slots from 16 upwards, so palette 3 is slot 19. The number is
    // kept in a local because it is needed again after TaskKill, when the work must no longer be
    // read.
    u32 slot = 16 + w->textPalette->index;
    EXPECT_TRUE(gFadeWork->slots[slot].excluded);
    SpriteDrawRecorder draws;
    TaskPoolDraw(&pool);
    ASSERT_FALSE(draws.draws.empty());
    EXPECT_EQ(draws.draws.back().x, 120);
    EXPECT_EQ(draws.draws.back().y, 125);
    EXPECT_EQ(draws.draws.back().priority, 55);
    TaskKill(&pool, t);
    EXPECT_FALSE(gFadeWork->slots[slot].excluded) << "back in the fades";
}

TEST_F(CardNames, ThePremiumMessagePlacesEachLanguagesSuffix) {
    const struct {
        u32 language;
        u8 suffixSlots;
        int where;  // 1 after the name, -1 three pixels before it, 0 none
    } cases[] = {{0, 0, 0}, {1, 4, 1}, {2, 0, 0}, {3, 0, 0}, {4, 1, -1}};
    for (const auto& c : cases) {
        gLanguage = c.language;
        Task* t = TaskCreate(&pool, &gTaskDescCardName, nullptr);
        ASSERT_TRUE(t);
        auto* w = static_cast<CardNameWork*>(t->work.get());
        s32 nameWidth = GetTextSlotsWidth(w->textSlots, w->textSlotCount);
        // The name is centred in 230 pixels but the message in 240, so a name 50 pixels wide
        // starts at 90, not 95.
        EXPECT_EQ(w->nameX, (230 - nameWidth) / 2);
        EXPECT_EQ(w->messageX, (240 - GetTextSlotsWidth(w->textSlots2, w->textSlotCount2)) / 2);
        EXPECT_EQ(w->textSlotCount3, c.suffixSlots) << c.language;
        if (c.where > 0) {
            EXPECT_EQ(w->suffixX, w->nameX + nameWidth) << c.language;
        } else if (c.where < 0) {
            EXPECT_EQ(w->suffixX, w->nameX - 3) << c.language;
        }
        TaskKill(&pool, t);
    }
}

TEST_F(CardNames, TheSpotlightFadesOutOnlyOnItsOwnersFlag) {
    Task* own = TaskCreate(&pool, &gTaskDescSpotLight, nullptr);
    ASSERT_TRUE(own);
    EXPECT_TRUE(PortSpotlightActive());
    EXPECT_EQ(gBldCnt, 0x0E41);
    Run(30);
    // bldAlpha packs two blend weights, one in each byte; 0x10 is 16, the full weight.
    EXPECT_EQ(static_cast<SpotlightWork*>(own->work.get())->bldAlpha, 0x1010) << "16/16 after 30 frames";
    Run(200);
    EXPECT_EQ(static_cast<SpotlightWork*>(own->work.get())->bldAlpha, 0x1010) << "no flag: it never fades out";
    TaskKill(&pool, own);
    EXPECT_FALSE(PortSpotlightActive());

    // The flag is handed over as the task's creation argument and read while the task runs, so it
    // must outlive the task: it is freed only after TaskKill.
    u8* endFlag = static_cast<u8*>(EwramAlloc(4));  // the owner's flag lives in its work
    *endFlag = 0;
    Task* t = TaskCreate(&pool, &gTaskDescSpotLight, endFlag);
    auto* w = static_cast<SpotlightWork*>(t->work.get());
    // More than the 30 frames the fade-in takes, so the flag is raised with the layer fully shown.
    Run(40);
    *endFlag = 1;
    // One update is enough for the task to see the flag and start the fade; the low byte of
    // bldAlpha then needs the next 30 frames to reach 0.
    Run(1);
    EXPECT_TRUE(gFadeWork->flags & FADE_FLAG_ACTIVE);
    Run(30);
    EXPECT_EQ(w->bldAlpha, 0x1000) << "the layer has faded out";
    EXPECT_TRUE(PortSpotlightActive()) << "held until its owner destroys it";
    TaskKill(&pool, t);
    EXPECT_FALSE(PortSpotlightActive());
    EwramFree(endFlag);
}

}  // namespace
