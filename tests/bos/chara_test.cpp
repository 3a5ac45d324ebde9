// The defeat shows: their frame counts, songs and prizes, the mask patterns
// and the dissolve task, failures and the row copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <bitset>
#include <map>
#include <vector>

#include "bos_fixture.h"
#include "btl/btl_effect.h"
#include "btl_recorders.h"
#include "heap.h"
#include "bos/chara.h"
#include "vtrans.h"

namespace {

// Counts the pixels a mask keeps. A tile is 32 bytes with two 4-bit pixels each, 64 in all, and a
// pixel is kept when its four bits are all set: 0xFF adds 2, 0x0F or 0xF0 adds 1.
int Kept(const u8* mask) {
    int n = 0;
    for (int b = 0; b < 32; b++) n += (mask[b] & 0x0F) == 0x0F, n += (mask[b] & 0xF0) == 0xF0;
    return n;
}

TEST(MaskFade, EveryPatternKeepsItsCountsAndNeverRestoresAPixel) {
    // One row per pattern and one column per step. Step 0 keeps the full 64 pixels and step 8
    // keeps none, so running through all steps empties a tile whichever pattern it was given.
    const int kept[5][9] = {{64, 58, 50, 42, 34, 26, 18, 8, 0},
                            {64, 56, 48, 40, 32, 24, 16, 8, 0},
                            {64, 56, 48, 40, 32, 24, 16, 8, 0},
                            {64, 48, 32, 16, 8, 6, 4, 2, 0},
                            {64, 48, 32, 16, 8, 6, 4, 2, 0}};
    for (int p = 0; p < 5; p++)
        for (int s = 0; s < 9; s++) {
            SCOPED_TRACE(testing::Message() << "pattern " << p << " step " << s);
            const u8* m = sMaskFadeTileMasks[p][s];
            for (int b = 0; b < 32; b++) {
                ASSERT_TRUE((m[b] & 0x0F) == 0 || (m[b] & 0x0F) == 0x0F);
                ASSERT_TRUE((m[b] & 0xF0) == 0 || (m[b] & 0xF0) == 0xF0);
                if (s == 0) continue;
                // A bit set now but clear in the step before would bring a pixel back. For
                // instance 0xF0 after 0x0F leaves 0xF0 here and fails.
                EXPECT_EQ(m[b] & ~sMaskFadeTileMasks[p][s - 1][b], 0) << "byte " << b;
            }
            EXPECT_EQ(Kept(m), kept[p][s]);
        }
    // Six of these bytes have one half cleared, which makes 64 - 6 = 58 kept pixels, the count in
    // the table for this step.
    const u8 step1[32] = {0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                          0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF, 0xFF,
                          0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0xFF, 0xFF, 0xFF, 0xF0};
    EXPECT_TRUE(std::equal(step1, step1 + 32, sMaskFadeTileMasks[0][1]));
}

// The defeat shows in a running monster battle, a frame being one update call.
struct CharaShow : testing::Test {
    HumBattle hum;
    // The show takes a plain function pointer, so the callback cannot reach the fixture object and
    // counts in a static member. It outlives each test and has to be reset in SetUp.
    static int sCallbacks;
    static void Callback() { sCallbacks++; }
    void SetUp() override {
        hum.Begin(148);
        sCallbacks = 0;
        QuietEffects();
    }
    // No battle effect holds the show's first state (nothing steps the effect slot here).
    static void QuietEffects() {
        if (BgFx* fx = BgFxGet()) fx->flags &= ~BGFX_FLAG_ACTIVE;
    }
    // The show is freed before the battle ends, also when a test stopped halfway through one.
    void TearDown() override {
        CharaObjFree();
        hum.End();
    }
    BtlObj* Boss() { return static_cast<BtlObj*>(ListPoolFirst(&gBtlWork->pool)); }
    // Runs the show to its end; frames spent in each state, in order.
    std::vector<std::pair<int, int>> Run(u8 (*update)(), std::map<int, std::vector<s16>>* levels = nullptr) {
        std::vector<std::pair<int, int>> states;
        for (int f = 0; f < 2000; f++) {
            const CharaObj* o = CharaObjCurrent();
            if (!o) break;
            // The state is read before the update, so a frame belongs to the state it began in,
            // while the fade level is read afterwards. The first level listed for a state is thus
            // the one left by its first frame. The show is over when its record is gone.
            int state = o->state;
            if (states.empty() || states.back().first != state) states.push_back({state, 0});
            states.back().second++;
            EXPECT_EQ(update(), 1);
            if (levels && CharaObjCurrent()) (*levels)[state].push_back(CharaObjCurrent()->fadeLevel);
            gDma3Requests->requestCount = 0;  // the frame's transfers are carried out
        }
        return states;
    }
    static int FramesOf(const std::vector<std::pair<int, int>>& states, int state) {
        for (auto& s : states)
            if (s.first == state) return s.second;
        // A state that was never entered gives -1, which the case without the light uses to show
        // that states 15 and 17 are skipped.
        return -1;
    }
};
int CharaShow::sCallbacks;

TEST_F(CharaShow, TheFullShowKeepsItsFrameCountsSongsAndPrizesOnce) {
    struct Case {
        u16 flags;
        std::vector<std::pair<int, int>> frames;  // state, frames
        int lastState;
    };
    const Case cases[] = {
        {0,
         {{1, 60}, {4, 10}, {6, 90}, {7, 40}, {9, 38}, {10, 21}, {12, 16}, {13, 6}, {15, 80}, {17, 40}, {19, 12}},
         18},
        {CHARA_FLAG_NO_LIGHT, {{12, 16}, {13, 6}, {19, 12}, {15, -1}, {17, -1}}, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        SoundRecorder sounds;
        sCallbacks = 0;
        const s16 prizes = gBtlWork->prizeCount;
        CharaObjParam p{};
        p.tilesAddr = 0x06000000, p.tileCount = 16;
        // A background palette bank is 32 bytes, so offset 0x20 is bank 1, the one expected to be
        // enabled for darkening below.
        p.paletteAddr = 0x05000020, p.paletteSize = 32;
        p.x = 256 << 8, p.y = 352 << 8;
        p.callback = Callback;
        p.prizeObj = Boss();
        p.flags = c.flags;
        QuietEffects();  // the last case's closing light
        CharaObjInitDefeat(&p);
        ASSERT_NE(CharaObjCurrent(), nullptr);
        EXPECT_EQ(CharaObjCurrent()->bankFadeEnabled[1], 1) << "the first palette's bank darkens too";
        EXPECT_EQ(CharaObjCurrent()->bankFadeEnabled[10], 0);
        std::map<int, std::vector<s16>> levels;
        auto states = Run(CharaObjUpdateDefeat, &levels);
        for (auto [state, frames] : c.frames) EXPECT_EQ(FramesOf(states, state), frames) << "state " << state;
        ASSERT_GE(states.size(), 2u);
        EXPECT_EQ(states[states.size() - 2].first, c.lastState) << "the state before the final darkening";
        EXPECT_EQ(levels[12].front(), 30);
        EXPECT_EQ(levels[13].back(), 12);
        EXPECT_EQ(sCallbacks, 1);
        EXPECT_GT(gBtlWork->prizeCount, prizes) << "the prizes";
        const auto& s = sounds.songs;
        // Gives the place of a song's first play, or the list's size if it was not played. The
        // chain of comparisons therefore proves the order and, with the last check against the
        // size, that all three songs were played.
        auto at = [&](u16 song) { return std::find(s.begin(), s.end(), song) - s.begin(); };
        EXPECT_LT(at(552), at(553));
        EXPECT_LT(at(553), at(554));
        EXPECT_LT(at(554), long(s.size()));
        const s16 after = gBtlWork->prizeCount;
        for (int f = 0; f < 5; f++) EXPECT_EQ(CharaObjUpdateDefeat(), 0) << "nothing after the end";
        EXPECT_EQ(gBtlWork->prizeCount, after);
        EXPECT_EQ(sCallbacks, 1);
    }
}

TEST_F(CharaShow, TheShortShowsFlashEndsAtZero) {
    CharaObjParam2 p{};
    p.tilesAddr = 0x06000000, p.tileCount = 8;
    p.paletteAddr = 0x05000200, p.paletteSize = 32;
    p.callback = Callback;
    p.prizeObj = Boss();
    CharaObjInitDefeat2(&p);
    std::map<int, std::vector<s16>> levels;
    auto states = Run(CharaObjUpdateDefeat2, &levels);
    EXPECT_EQ(FramesOf(states, 11), 9);
    // Nine frames from 16 down to 0 fit a fall of 2 a frame, starting from 18. The last level must
    // be exactly 0, so the flash leaves no brightness behind.
    EXPECT_EQ(levels[11].front(), 16) << "from the 18 the flash state built up";
    EXPECT_EQ(levels[11].back(), 0);
    EXPECT_EQ(FramesOf(states, 17), 11);
    EXPECT_EQ(sCallbacks, 1);
    EXPECT_EQ(CharaObjUpdateDefeat2(), 0);
}

TEST_F(CharaShow, TheDissolveMasksEveryTileOfItsSetOnEachStep) {
    // Tiles count 0 make no task; a set over 500 tiles is refused.
    struct Case {
        u16 count;
        bool dissolves;
    };
    // One tile more than the largest accepted set: for the set of 500 tiles the last one is a
    // guard that must keep its 0x77, and it also gives the refused set of 501 real memory.
    u8* tiles = static_cast<u8*>(EwramAlloc(32 * 501));
    ASSERT_NE(tiles, nullptr);
    for (const Case& c : {Case{0, false}, Case{3, true}, Case{500, true}, Case{501, false}}) {
        SCOPED_TRACE(c.count);
        std::fill(tiles, tiles + 32 * 501, 0x77);
        CharaObjParam2 p{};
        p.tilesAddr = GbaAddr(tiles), p.tileCount = c.count;
        QuietEffects();
        CharaObjInitDefeat2(&p);
        for (int f = 0; f < 400 && CharaObjCurrent() && CharaObjCurrent()->state < 7; f++) {
            CharaObjUpdateDefeat2();
            gDma3Requests->requestCount = 0;
        }
        // With a count of 0 the range would be empty and all_of would return true, as if the tiles
        // had been cleared. Looking at one tile instead shows that nothing was touched.
        const int n = c.count ? c.count : 1;
        const bool cleared = std::all_of(tiles, tiles + 32 * n, [](u8 v) { return v == 0; });
        EXPECT_EQ(cleared, c.dissolves);
        EXPECT_EQ(tiles[32 * 500], 0x77) << "nothing past the set";
        CharaObjFree();
    }
    EwramFree(tiles);
}

TEST_F(CharaShow, AStepClearsTheMaskedPixelsOfEveryTileAndKeepsClearedOnes) {
    // In game memory: the task keeps 32-bit addresses.
    u8* tiles = static_cast<u8*>(EwramAlloc(64));
    ASSERT_NE(tiles, nullptr);
    std::fill(tiles, tiles + 64, 0xAB);
    // Byte 40 is byte 8 of the second tile, since a tile takes 32 bytes. Masking can clear pixels
    // but not set them, so it has to stay 0 through all steps.
    tiles[40] = 0x00;  // already cleared
    const MaskFadeArgs args = {GbaAddr(tiles), 2, 0};
    static TaskPool pool;
    TaskPoolInit(&pool, 1);
    TaskCreate(&pool, &gTaskDescCharaMaskFade, &args);
    const MaskFadeWork* w = static_cast<const MaskFadeWork*>(static_cast<Task*>(ListPoolFirst(&pool.head))->work.get());
    for (int step = 1; step <= 8; step++) {
        TaskPoolUpdate(&pool);
        for (int t = 0; t < 2; t++)
            for (int b = 0; b < 32; b++) {
                // Each tile has its own pattern, looked up in the task's work. As every mask lies
                // within the one before, masking step after step equals masking the original 0xAB
                // once with the current mask: under 0x0F it becomes 0x0B.
                const u8 m = sMaskFadeTileMasks[w->patterns[t]][step][b];
                const u8 want = (t == 1 && b == 8) ? 0 : u8(0xAB & m);
                ASSERT_EQ(tiles[32 * t + b], want) << "step " << step << " tile " << t << " byte " << b;
            }
    }
    EXPECT_EQ(ListPoolFirst(&pool.head), nullptr) << "the task ends after step 8";
    TaskPoolDestroy(&pool);
    EwramFree(tiles);
}

TEST_F(CharaShow, AShowStartedOverALiveOneFreesItAndAFailedRecordStillGivesThePrizes) {
    // The free total is taken before two starts and a single free. It can match again only if the
    // second start released the first show's record.
    const u32 before = EwramGetFreeTotal();
    CharaObjParam2 p{};
    p.prizeObj = Boss();
    CharaObjInitDefeat2(&p);
    CharaObjInitDefeat2(&p);
    CharaObjFree();
    EXPECT_EQ(EwramGetFreeTotal(), before) << "the first record was freed";
    // No room for the record: the callback and the prizes come on the first update, once.
    std::vector<void*> hogs;
    while (void* h = EwramAlloc(4096)) hogs.push_back(h);
    const s16 prizes = gBtlWork->prizeCount;
    p.callback = Callback;
    CharaObjInitDefeat2(&p);
    for (void* h : hogs) EwramFree(h);
    EXPECT_EQ(CharaObjCurrent(), nullptr);
    EXPECT_EQ(CharaObjUpdateDefeat2(), 1);
    EXPECT_EQ(CharaObjUpdateDefeat2(), 0);
    EXPECT_EQ(sCallbacks, 1);
    EXPECT_GT(gBtlWork->prizeCount, prizes);
}

TEST_F(CharaShow, RowCopiesQueueOneTransferARow) {
    struct Case {
        void (*copy)(u32, u32, u16, s16);
        s16 count;
        u16 size;
        int queued;
        u16 bytes;
        u32 stride;
    };
    // The size counts map entries of 2 bytes or tiles of 32, and a row is 32 of them wide: 10
    // entries make 20 bytes with a stride of 64, and 4 tiles make 128 bytes with a stride of 1024.
    // A zero or negative row count queues nothing.
    const Case cases[] = {{RequestMapRowsCopy, 3, 10, 3, 20, 64},
                          {RequestMapRowsCopy, 0, 10, 0, 0, 0},
                          {RequestMapRowsCopy, -2, 10, 0, 0, 0},
                          {RequestTileRowsCopy, 2, 4, 2, 128, 1024},
                          {RequestTileRowsCopy, 0, 4, 0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " rows of " << c.size);
        gDma3Requests->requestCount = 0;
        c.copy(0x08100000, 0x06004000, c.size, c.count);
        ASSERT_EQ(gDma3Requests->requestCount, c.queued);
        for (int i = 0; i < c.queued; i++) {
            const Dma3Request& r = gDma3Requests->requests[i];
            EXPECT_EQ(r.size, c.bytes);
            EXPECT_EQ(GbaAddr(r.dst.get()), 0x06004000 + i * c.stride);
        }
    }
    gDma3Requests->requestCount = 0;
}

TEST_F(CharaShow, TheFlyingCardLeavesItsTargetAndLandsBackOnIt) {
    struct Card {
        s32 x, y, scaleX, scaleY;
        u8 angle, visible;
    };
    Card* card = static_cast<Card*>(EwramAlloc(sizeof(Card)));  // the creator's fields, in game memory
    ASSERT_NE(card, nullptr);
    *card = {100 << 8, 80 << 8, 256, 256, 0, 1};
    // The task is given pointers to the creator's fields and writes the flight straight into them,
    // so the card must stay allocated until the task has ended. The target is 40 pixels to the
    // right of the start, and the delay is 3.
    const ChgCardObjParam p = {&card->x, &card->y, &card->scaleX, &card->scaleY, &card->angle, &card->visible, 140 << 8,
                               80 << 8,  3};
    static TaskPool pool;
    TaskPoolInit(&pool, 1);
    SoundRecorder sounds;
    TaskCreate(&pool, &gTaskDescChgCardObj, &p);
    int frames = 0, movedAt = -1;
    s32 farthest = 0;
    while (ListPoolFirst(&pool.head) && frames < 600) {
        TaskPoolUpdate(&pool);
        frames++;
        if (movedAt < 0 && card->x != 100 << 8) movedAt = frames;
        // The distance left of the target starts at 40 pixels, so a larger maximum proves that the
        // card first moved away from it.
        farthest = std::max(farthest, (140 << 8) - card->x);
    }
    EXPECT_EQ(movedAt, 4) << "after its delay of 3 frames";
    EXPECT_GT(farthest, 40 << 8) << "it first flies away from the target";
    EXPECT_LT(frames, 600) << "and lands";
    // The landing need not be exact: 0x7FF is just under 8 pixels in this 8-bit fraction format.
    EXPECT_LE(std::abs(card->x - (140 << 8)), 0x7FF);
    EXPECT_EQ(card->visible, 0);
    EXPECT_EQ(std::count(sounds.songs.begin(), sounds.songs.end(), 106), 1);
    EXPECT_NE(card->scaleY, 256) << "it turns as it flies";
    TaskPoolDestroy(&pool);
    EwramFree(card);
}

}  // namespace
