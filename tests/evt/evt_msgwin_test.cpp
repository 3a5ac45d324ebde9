// The event message window: typing pace, A, pages, kept windows, narration,
// portraits, yes/no and the checks of script entries.
#include "evt/evt_msgwin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "asset_addresses.h"
#include "bg.h"
#include "fade.h"
#include "btl_recorders.h"
#include "evt_assets.h"
#include "frame_wait.h"
#include "gba/memory.h"
#include "gba/io_reg.h"
#include "port/config.h"
#include "port/reledge.h"
#include "story_fixture.h"
#include "port/ppu.h"
#include "sprite.h"
#include "msg/text.h"

namespace {

// The tests build a message script for a synthetic event, press keys frame by frame and read the
// window's work, the event state and the drawn sprites. MsgRun owns one such event: its
// constructor starts it, Until steps without keys to a condition, Tap presses and releases a key,
// and its destructor ends it. An entry opens when the event clock reaches its frame, the clock is
// then held while text types and waits for A, and closing the window or keeping it for the next
// entry releases it. Recorders for sounds and sprites count from where they are declared, so their
// place in a test matters.
constexpr u16 kEvent = 20;
// This portrait number selects narration, which has no speaker. The bad-entry test takes 63, one
// above it, as out of range.
constexpr u32 kNarration = 62;
constexpr u16 kA = A_BUTTON, kB = B_BUTTON, kUp = DPAD_UP, kDown = DPAD_DOWN, kStart = START_BUTTON;

// The parameters put frame before flags so that flags can be left out, while the structure stores
// flags first. Keep the swap in the initializer when changing either.
MessageScriptEntry Msg(u32 portrait, u32 expression, u32 position, u8 delay, u32 text, u16 frame, u16 flags = 0) {
    return MessageScriptEntry{portrait, expression, position, delay, text, flags, frame};
}

struct MsgRun {
    StoryTables tables;
    StoryStepper st;
    explicit MsgRun(std::vector<MessageScriptEntry> script, u16 event = kEvent) {
        StorySequenceBuilder b;
        // One standing character on track 0 gives portrait 0 a speaker on the scene. Other
        // portraits have no track here, which the focus test relies on.
        b.Track(0, {Kf(0xFFFF, CHARA_MOTION_STAND | CHARA_KEYFRAME_FLAG_END, 120, 100)})
            .Script(script)
            .EndFrame(400)
            .ExitCode(EVENT_EXIT_MAP_1F);
        if (event == 68) b.Battle(156);
        tables.SetSequence(event, b.Build());
        st.Begin(event);
        st.Step();
    }
    ~MsgRun() { st.End(); }
    MsgWinWork* w() { return GetEventMsgwin(); }
    // Steps (no keys) until the predicate holds; the frames stepped.
    template <typename P>
    int Until(P p, int limit = 600) {
        // Gives up after limit steps and returns the count, without failing by itself. A caller
        // must check the condition, or that the result is below the limit.
        int n = 0;
        while (!p() && n < limit) st.Step(), n++;
        return n;
    }
    // One frame with the key down and one with it up, so that the next Tap is a new press. Each
    // Tap therefore costs two frames.
    void Tap(u16 key) {
        st.Step(1, key);
        st.Step();
    }
    // Becomes true with the page's first character and stays true once the page is complete, so it
    // means that the page has begun, not that characters are still appearing.
    bool Typing() { return w()->textLoaded && w()->started && w()->shownChars > 0; }
    bool Waiting() { return gEventState->msgWaitActive; }
};

// The window's layer is another screen's layer a moment before: its map
// starts blank, with the event's background (BG0, screen 31) or without (BG2,
// screen 28), before any entry opens the window.
TEST(EvtMsgwin, TheWindowsLayerStartsBlankWhateverTheLastScreenLeftInIt) {
    struct Case {
        bool background;
        u32 screen;
    } const kCases[] = {{true, 31}, {false, 28}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.background ? "with a background" : "without");
        // A screen block is 0x800 bytes, so block 31 starts at VRAM offset 0xF800 and block 28 at
        // 0xE000.
        u16* map = GBA_PTR(u16, VRAM_START + 0x800 * c.screen);
        StoryTables tables;
        // The entry waits for frame 300 while the test steps two frames, so what is seen in the
        // map is the state before a window opens.
        tables.SetSequence(kEvent, StorySequenceBuilder()
                                       .Script({Msg(0, 0, 0, 0, EVT_SCRIPT_TEXT_ADDR(2), 300, MSG_SCRIPT_FLAG_END)})
                                       .EndFrame(400)
                                       .Build());
        if (!c.background) tables.SetBackground(kEvent, 0);
        StoryStepper st;
        // Fills all 1024 entries of the 32x32 map with a nonzero value, so that an entry nobody
        // cleared shows up in the count of zeros below.
        st.prepare = [map] { std::fill(map, map + 1024, u16(0xE005)); };
        st.Begin(kEvent);
        st.Step(2);
        ASSERT_NE(GetEventMsgwin(), nullptr);
        EXPECT_EQ(GetEventMsgwin()->bg, c.background ? 0 : 2);
        EXPECT_EQ(std::count(map, map + 1024, u16(0)), 1024) << "entries left of the last screen";
        st.End();
    }
}

TEST(EvtMsgwin, ACharacterEveryDelayPlusOneFramesOrEveryFrameWithFastText) {
    struct Case {
        u8 delay;
        bool fast;
        int every;
    } const kCases[] = {{0, false, 1}, {2, false, 3}, {5, false, 6}, {5, true, 1}};
    // Delay 5 types a character every 6 frames, and fast text brings the same delay down to 1.
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.delay) + (c.fast ? " fast" : ""));
        PortConfigReset();
        gPortConfig.remakeFastText = c.fast;
        PortReledgeSetActive(c.fast ? 5 : 0);
        MsgRun r({Msg(0, 0, 1, c.delay, EVT_SCRIPT_TEXT_ADDR(2), 5, MSG_SCRIPT_FLAG_END)});
        // Stops on the frame where the first character appears, so the first interval measured
        // below is a full one.
        r.Until([&] { return r.Typing(); });
        for (int i = 0; i < 6; i++) {
            u8 before = r.w()->shownChars;
            int n = r.Until([&] { return r.w()->shownChars != before; });
            EXPECT_EQ(n, c.every);
            EXPECT_EQ(r.w()->shownChars, before + 1);
        }
        // These settings are global and would carry over into the next case.
        PortReledgeSetActive(0);
        PortConfigReset();
    }
}

TEST(EvtMsgwin, AFinishesThePageAndAgainTurnsItThenTheClockRuns) {
    // Declared before the event starts, so that the typing sound, song 116, is recorded from the
    // first character on.
    SoundRecorder sounds;
    MsgRun r({Msg(0, 0, 0, 1, EVT_SCRIPT_TEXT_ADDR(1), 5, MSG_SCRIPT_FLAG_END)});
    r.Until([&] { return r.Typing(); });
    // The clock stands at the entry's own frame, 5, from the moment the window opens. Later checks
    // compare with this value to show that it did not move between the pages.
    u16 held = gEventState->frame;
    EXPECT_EQ(held, 5);
    EXPECT_NE(gEventState->flags & EVENT_FLAG_PAUSED, 0u);
    EXPECT_EQ(gEventState->talking, 1);
    EXPECT_GT(std::count(sounds.songs.begin(), sounds.songs.end(), u16(116)), 0);
    // While a page is typing, A shows the rest of it at once. It does not turn the page; that
    // takes another press.
    r.Tap(kA);
    EXPECT_EQ(r.w()->shownChars, r.w()->charCount);
    EXPECT_EQ(gEventState->talking, 0);
    EXPECT_TRUE(r.Waiting());
    u8 firstPage = r.w()->charCount;
    ASSERT_NE(r.w()->nextText.get(), nullptr) << "four lines make two pages";
    r.Tap(kA);  // the icon closes in 16 frames, then the second page types
    r.Until([&] { return !r.Waiting(); });
    r.st.Step();  // the window sees the icon gone
    r.Until([&] { return r.Typing(); });
    EXPECT_NE(r.w()->charCount, firstPage);
    EXPECT_EQ(r.w()->nextText.get(), nullptr);
    EXPECT_EQ(gEventState->frame, held);
    // The first press completes the second page and the next one dismisses it. No text is left, so
    // the window closes.
    r.Tap(kA);
    r.Tap(kA);
    r.Until([&] { return !(gEventState->flags & EVENT_FLAG_PAUSED); });
    EXPECT_EQ(gEventState->msgWinOpen, 0);
    // The clock moves on in the same frame that lifts the pause, so it reads 5 + 1 = 6 here.
    EXPECT_EQ(gEventState->frame, held + 1) << "held until the window closed";
    r.st.Step(3);
    EXPECT_GT(gEventState->frame, held);
    EXPECT_EQ(r.w()->scriptIndex, MSG_SCRIPT_NONE) << "after the last entry the window stays closed";
}

TEST(EvtMsgwin, PositionFourKeepsWindowAndPortraitWhileTheClockRunsToTheNextEntry) {
    // The first window opens at position 3, the second entry keeps it, and the third has another
    // portrait and position and so needs a window of its own.
    MsgRun r({Msg(0, 0, 3, 0, EVT_SCRIPT_TEXT_ADDR(2), 5), Msg(0, 1, 4, 0, EVT_SCRIPT_TEXT_ADDR(2), 12),
              Msg(1, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(2), 20, MSG_SCRIPT_FLAG_END)});
    r.Until([&] { return r.Typing(); });
    r.Tap(kA);
    r.Tap(kA);  // the icon ends at once: the next entry keeps the window
    EXPECT_FALSE(r.Waiting());
    EXPECT_EQ(gEventState->msgWinOpen, 1);
    EXPECT_EQ(r.w()->face.shown, 1);
    // The scroll still equals the open place of position 3, so the window has neither closed nor
    // begun to slide.
    EXPECT_EQ(r.w()->scrollX, gMsgwinOpenScrollX[3]);
    EXPECT_EQ(r.w()->scriptIndex, 1);
    // The clock runs from 5 to 12 with the window open, unlike the usual case, where the window
    // closes first.
    r.Until([&] { return gEventState->frame >= 12; });
    EXPECT_EQ(gEventState->msgWinOpen, 1);
    r.Until([&] { return r.Typing(); });
    EXPECT_EQ(gEventState->frame, 12);
    EXPECT_EQ(r.w()->position, 3u) << "position 4 keeps the window where it is";
    EXPECT_EQ(r.w()->face.expressionId, 1);
    r.Tap(kA);
    r.Tap(kA);  // the next entry opens its own window: this one closes
    r.Until([&] { return gEventState->msgWinOpen == 0; });
    EXPECT_EQ(r.w()->face.command, MSGFACE_COMMAND_SLIDE_OUT);
}

TEST(EvtMsgwin, NarrationShowsWholePagesInACentredBoxAndWaitsForA) {
    struct Case {
        u32 position;
        s32 y;
    } const kCases[] = {{0, 0}, {1, -96}, {2, 0}, {3, -96}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.position);
        // The delay of 9 has no effect on narration: the page is complete on the first frame that
        // shows a character.
        MsgRun r({Msg(kNarration, 0, c.position, 9, EVT_SCRIPT_TEXT_ADDR(0), 3, MSG_SCRIPT_FLAG_END)});
        r.Until([&] { return r.Typing(); });
        EXPECT_EQ(r.w()->shownChars, r.w()->charCount) << "the whole page at once";
        EXPECT_EQ(gEventState->msgWinCentered, 1);
        // The layer is 256 px wide and wraps, so the low 8 bits are compared: -24 becomes 232,
        // which moves the picture 24 px to the right. A vertical -96 becomes 160 and moves it 96
        // px down.
        EXPECT_EQ(GetBgScrollX(r.w()->bg) & 0xFF, u32(-24 & 0xFF));
        EXPECT_EQ(GetBgScrollY(r.w()->bg) & 0xFF, u32(c.y & 0xFF));
        // Thirty frames without a key must not move the page on.
        r.st.Step(30);
        EXPECT_TRUE(r.Waiting()) << "A is needed";
        r.Tap(kA);
        r.Until([&] { return gEventState->msgWinOpen == 0; });
        EXPECT_EQ(gEventState->msgWinOpen, 0);
    }
}

TEST(EvtMsgwin, PortraitChangesSlideAndExpressionsFlip) {
    // The second entry changes just the expression in the kept window, which flips the portrait.
    // The third brings another portrait, which has to come in from hidden.
    MsgRun r({Msg(0, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(2), 3), Msg(0, 1, 4, 0, EVT_SCRIPT_TEXT_ADDR(2), 6),
              Msg(2, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(2), 9, MSG_SCRIPT_FLAG_END)});
    r.Until([&] { return r.Typing(); });
    // The portrait slid in over 8 frames to its shown place.
    r.Tap(kA);
    r.Tap(kA);
    int n = r.Until([&] { return r.w()->face.command == MSGFACE_COMMAND_FLIP; }, 40);
    // Until returns 40 when the flip is not seen, so a smaller count proves that it happened.
    EXPECT_LT(n, 40);
    EXPECT_EQ(r.w()->face.expressionId, 1);
    r.Until([&] { return r.w()->face.command == MSGFACE_COMMAND_NONE; });
    r.Until([&] { return r.Typing(); });
    r.Tap(kA);
    r.Tap(kA);
    r.Until([&] { return r.w()->face.portraitId == 2; });
    EXPECT_EQ(r.w()->face.shown, 0) << "a new portrait starts hidden";
}

// Finds the portrait's own task among the window's two task slots by its descriptor. The window's
// face member holds the command and the ids, while the position and expression actually in use are
// in this work. Returns null when neither slot runs the portrait.
const MsgFaceWork* FaceWork(MsgWinWork* w) {
    for (int i = 0; i < 2; i++) {
        const Task& t = w->tasks.tasks[i];
        if (t.desc == &sTaskDescMsgface) return static_cast<const MsgFaceWork*>(static_cast<void*>(t.work));
    }
    return nullptr;
}

TEST(EvtMsgwin, ASpeakersNextWindowOpeningAtOnceBringsThePortraitBackInItsNewLook) {
    struct Case {
        const char* name;
        u32 expression, position;
        s32 shownX;
    } const kCases[] = {
        {"another expression", 1, 1, 206},
        {"the other side", 0, 3, 36},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Both entries are due at frame 3, so the second opens as soon as the first has closed,
        // with the clock still held.
        MsgRun r({Msg(0, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(2), 3),
                  Msg(0, c.expression, c.position, 0, EVT_SCRIPT_TEXT_ADDR(2), 3, MSG_SCRIPT_FLAG_END)});
        r.Until([&] { return r.Typing(); });
        r.Tap(kA);
        r.Tap(kA);
        r.Until([&] { return r.w()->scriptIndex == 1 && r.Typing(); });
        // Ten frames leave room for the 8-frame slide, so the portrait has come to rest before its
        // place is read.
        r.st.Step(10);
        const MsgFaceWork* f = FaceWork(r.w());
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(r.Waiting() || r.Typing());
        // The position has 8 fraction bits. Position 1 rests at x 206 and position 3 at x 36, on
        // opposite sides of the screen.
        EXPECT_EQ(f->x >> 8, c.shownX);
        EXPECT_EQ(f->expression, GetMsgfaceExpression(0, c.expression));
    }
}

TEST(EvtMsgwin, YesNoStartsOnNoAndTakesUpDownAOrStartAndB) {
    struct Case {
        const char* name;
        std::vector<u16> keys;
        u8 yes;
        int cursorSongs;
    } const kCases[] = {
        {"A on the preselected no", {kA}, 0, 0},        {"Up then A", {kUp, kA}, 1, 1},
        {"Up then Start", {kUp, kStart}, 1, 1},         {"Up, Down, A", {kUp, kDown, kA}, 0, 2},
        {"Down on no stays silent", {kDown, kA}, 0, 0}, {"B after Up", {kUp, kB}, 0, 1},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        MsgRun r({Msg(1, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(3), 3, MSG_SCRIPT_FLAG_YES_NO | MSG_SCRIPT_FLAG_END)});
        r.Until([&] { return r.Typing(); });
        // Completes the page, which is also when the event state notes that a question was asked.
        r.Tap(kA);
        EXPECT_EQ(gEventState->askedYesNo, 1);
        // Started after the text, so the typing sounds stay out of the counts and just those of
        // the choice are recorded.
        SoundRecorder sounds;
        r.Tap(kA);  // shows the choice
        for (u16 k : c.keys) r.Tap(k);
        EXPECT_FALSE(r.Waiting());
        // B answers no wherever the cursor is: after Up it stands on yes and the result is still
        // 0.
        EXPECT_EQ(gEventState->answerYes, c.yes);
        // Song 101 sounds when the cursor really moves. Up, Down, A gives two, and Down while
        // already on no gives none.
        EXPECT_EQ(std::count(sounds.songs.begin(), sounds.songs.end(), u16(101)), c.cursorSongs);
        // Song 103 sounds once when the choice ends, with B as well as with A or Start.
        EXPECT_EQ(std::count(sounds.songs.begin(), sounds.songs.end(), u16(103)), 1);
        // An answer does not end this event. Event 68 treats a no differently, as its own test
        // shows.
        EXPECT_EQ(gEventState->endRequest, 0);
    }
}

// The wait icon stays bright while it waits; once the question takes over,
// its palette slot fades with the scene again.
TEST(EvtMsgwin, TheWaitIconsFadeExclusionEndsWithTheQuestion) {
    MsgRun r({Msg(1, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(3), 3, MSG_SCRIPT_FLAG_YES_NO | MSG_SCRIPT_FLAG_END)});
    r.Until([&] { return r.Waiting(); });
    r.st.Step();
    const u16* icon = GBA_PTR(const u16, AssetAddr(ASSET_BSTATES_PALETTE));
    // The slot is found by looking for the object palette loaded from the icon's colours. Object
    // palettes come after the 16 background ones in the fade's slots, hence 16 + index. If none
    // matches, slot stays -1 and the assertion stops the test before it is used as an index.
    int slot = -1;
    for (auto* p = static_cast<ObjPalette*>(ListPoolFirst(&gSpriteWork->palettePool.pool)); p;
         p = static_cast<ObjPalette*>(ListPoolNext(&p->node)))
        if (p->src.get() == icon) slot = 16 + p->index;
    ASSERT_GE(slot, 16);
    EXPECT_EQ(gFadeWork->slots[slot].excluded, 1);
    // The exclusion must end when the choice appears and must not come back once B has answered.
    r.Tap(kA);  // shows the choice
    EXPECT_EQ(gFadeWork->slots[slot].excluded, 0);
    r.Tap(kB);
    ASSERT_FALSE(r.Waiting());
    EXPECT_EQ(gFadeWork->slots[slot].excluded, 0);
}

TEST(EvtMsgwin, TheChoiceShowsItsWordsAndCursorOverItsBox) {
    MsgRun r({Msg(1, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(3), 3, MSG_SCRIPT_FLAG_YES_NO | MSG_SCRIPT_FLAG_END)});
    r.Until([&] { return r.Typing(); });
    r.Tap(kA);
    r.Tap(kA);  // shows the choice
    // Started after the choice is up and followed by a single step, so it holds the draws of one
    // frame.
    SpriteDrawRecorder rec;
    r.st.Step();
    // Letters share this one frame, so it tells them apart from the box and the cursor. The search
    // by position leaves them out.
    const u16* glyph = GetLatinGlyphFrame();
    auto at = [&](s16 x, s16 y) {
        return std::find_if(rec.draws.begin(), rec.draws.end(),
                            [&](const SpriteDraw& d) { return d.x == x && d.y == y && d.frame != glyph; });
    };
    auto box = at(120, 80), cursor = at(88, 78);
    ASSERT_NE(box, rec.draws.end());
    ASSERT_NE(cursor, rec.draws.end());
    // A lower priority number is drawn in front, so the cursor and the letters must have a smaller
    // one than the box.
    EXPECT_LT(cursor->priority, box->priority);
    int words = 0;
    for (const SpriteDraw& d : rec.draws) {
        if (d.frame != glyph || (d.y != 65 && d.y != 80)) continue;  // the lines at y 67 and 82, drawn 2 higher
        words++;
        EXPECT_LT(d.priority, box->priority) << "a letter at x " << d.x << " under the box";
    }
    // Requires letters to have been found, as the priority check in the loop would pass without
    // any.
    EXPECT_GE(words, 4) << "yes and no";
}

TEST(EvtMsgwin, ANoInEvent68EndsTheEventAtOnce) {
    MsgRun r({Msg(1, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(3), 3, MSG_SCRIPT_FLAG_YES_NO | MSG_SCRIPT_FLAG_END)}, 68);
    r.Until([&] { return r.Typing(); });
    r.Tap(kA);
    r.Tap(kA);
    // A single step instead of Tap, because the request is checked on the frame of the key and the
    // event acts on it one frame later. Tap would run both frames before the first check.
    r.st.Step(1, kB);
    EXPECT_EQ(gEventState->endRequest, 1);
    r.st.Step();
    EXPECT_EQ(gEventState->ending, 1);
}

TEST(EvtMsgwin, BadEntriesAreRefusedWithOneLineAndSkipped) {
    struct Case {
        const char* name;
        // Each bad entry is due at frame 3 and the good one after it at frame 5. The log line must
        // name the value that was refused.
        MessageScriptEntry bad;
        const char* line;
    } const kCases[] = {
        {"portrait", Msg(63, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(2), 3), "portrait 63"},
        {"expression", Msg(5, 9, 1, 0, EVT_SCRIPT_TEXT_ADDR(2), 3), "expression 9"},
        {"position", Msg(5, 0, 6, 0, EVT_SCRIPT_TEXT_ADDR(2), 3), "position 6"},
        {"text outside", Msg(5, 0, 1, 0, 0x0A000000u, 3), "no text at 0x0A000000"},
        {"text leading outside", Msg(5, 0, 1, 0, EVT_SCRIPT_STRING_ADDR(0), 3), "no text at"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        {
            // The inner scope ends the event before the captured text is read, so a line printed
            // while it closes is counted too.
            MsgRun r({c.bad, Msg(0, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(2), 5, MSG_SCRIPT_FLAG_END)});
            r.Until([&] { return r.Typing(); });
            EXPECT_EQ(r.w()->scriptIndex, 1) << "the next entry plays";
            // The clock went past 3 and stopped at 5, so the refused entry did not hold the event.
            EXPECT_EQ(gEventState->frame, 5);
        }
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(c.line), std::string::npos) << err;
    }
}

// The page's glyphs a person should see: laid out, not hidden, typed so far
// (a space has none).
int GlyphsToShow(const MsgWinWork* w) {
    const TextGlyphSprite* g = GetMsgGlyphSprites();
    int n = 0;
    // A glyph counts when it is marked visible and has tiles. Without a glyph array the loop does
    // not start and the result is 0.
    for (int i = 0; g && i < w->shownChars; i++) n += g[i].visible == 1 && g[i].tiles;
    return n;
}

// Sprites on screen showing one of the page's glyphs: a glyph's tiles in the
// palette it is drawn with.
int GlyphSpritesOnScreen(const MsgWinWork* w) {
    const TextGlyphSprite* g = GetMsgGlyphSprites();
    std::set<u16> glyphs;  // palette bank << 12 | tile
    for (int i = 0; g && i < w->charCount; i++) {
        // The palette is chosen in this order: the window's own for narration, then the glyph's
        // alternate when it is in use, then the glyph's normal one.
        const ObjPalette* p = w->narration && w->palette                          ? w->palette.get()
                              : g[i].useAlternatePalette && g[i].alternatePalette ? g[i].alternatePalette.get()
                                                                                  : g[i].palette.get();
        // The key is built like the third attribute of an object: palette bank in bits 12-15 and
        // tile in bits 0-9. Bank 2 with tile 5 gives 0x2005.
        if (g[i].tiles && p) glyphs.insert(u16(p->index << 12 | (g[i].tiles->index & 0x3FF)));
    }
    int n = 0;
    for (int i = 0; i < OAM_ENTRY_COUNT; i++) {
        const u16* o = GBA_PTR(const u16, OAM_START + 8u * i);
        // The value 0x200 in bits 8-9 of the first attribute marks a sprite as hidden. The mask
        // 0xF3FF removes the two priority bits, so a glyph matches at whatever depth it is drawn.
        // Sprites are counted, not distinct glyphs, so a repeated letter counts each time.
        if ((o[0] & 0x300) != 0x200 && glyphs.count(o[2] & 0xF3FF)) n++;
    }
    return n;
}

TEST(EvtMsgwin, EveryPageShowsItsGlyphsAsTheyAreTypedAndNoneOnceTheWindowCloses) {
    constexpr u16 kEnd = MSG_SCRIPT_FLAG_END;
    struct Case {
        const char* name;
        std::vector<MessageScriptEntry> script;
        // Counted over the whole script. Narration of one page, a portrait's two and one more in
        // the kept window make 4.
        int pages;
        const char* refused;  // the log line of a skipped entry, or null
    } const kCases[] = {
        {"narration", {Msg(kNarration, 0, 1, 9, EVT_SCRIPT_TEXT_ADDR(0), 3, kEnd)}, 1, nullptr},
        {"narration, two pages", {Msg(kNarration, 0, 2, 1, EVT_SCRIPT_TEXT_ADDR(1), 3, kEnd)}, 2, nullptr},
        {"portrait, one page", {Msg(0, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(2), 3, kEnd)}, 1, nullptr},
        {"portrait, two pages", {Msg(0, 0, 0, 1, EVT_SCRIPT_TEXT_ADDR(1), 5, kEnd)}, 2, nullptr},
        {"yes/no", {Msg(1, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(3), 3, MSG_SCRIPT_FLAG_YES_NO | kEnd)}, 1, nullptr},
        {"the next entry keeps the window",
         {Msg(0, 0, 3, 0, EVT_SCRIPT_TEXT_ADDR(2), 5), Msg(0, 1, 4, 0, EVT_SCRIPT_TEXT_ADDR(2), 12, kEnd)},
         2,
         nullptr},
        {"narration, then a portrait of two pages kept for one more",
         {Msg(kNarration, 0, 1, 1, EVT_SCRIPT_TEXT_ADDR(0), 20), Msg(0, 0, 0, 1, EVT_SCRIPT_TEXT_ADDR(1), 40),
          Msg(0, 1, 4, 1, EVT_SCRIPT_TEXT_ADDR(2), 41, kEnd)},
         4,
         nullptr},
        {"after a text that cannot be read",
         {Msg(5, 0, 1, 0, 0x0A000000u, 3), Msg(0, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(2), 5, kEnd)},
         1,
         "no text at 0x0A000000"},
    };
    // Every frame, the sprites on screen are the glyphs typed so far.
    auto play = [](const Case& c) {
        MsgRun r(c.script);
        // Read from the last entry, which is the one that asks in the yes/no case.
        bool yesNo = c.script.back().flags & MSG_SCRIPT_FLAG_YES_NO;
        int page = 0;
        bool wrong = false;
        auto frame = [&](u16 keys = 0) {
            r.st.Step(1, keys);
            int shown = GlyphSpritesOnScreen(r.w());
            int typed = gEventState->msgWinOpen ? GlyphsToShow(r.w()) : 0;  // a closed window shows none
            if (shown == typed) return;
            // The first mismatch ends the waits below, so one error does not repeat for hundreds
            // of frames.
            wrong = true;
            ADD_FAILURE() << "page " << page << ": " << shown << " glyph sprites for " << typed << " typed ("
                          << int(r.w()->shownChars) << " of " << int(r.w()->charCount) << " characters)";
        };
        for (; page < c.pages; page++) {
            // Each frame of typing is compared, not just the finished page, so glyphs left over
            // from an earlier page or window are noticed while the new one is still short.
            RunFramesWhile([&] { return !r.Waiting() && !wrong; }, frame, 600, "typing the page");
            if (wrong) return;
            EXPECT_EQ(r.w()->shownChars, r.w()->charCount);
            EXPECT_GT(GlyphSpritesOnScreen(r.w()), 10) << "page " << page << ": its words";
            if (yesNo) {
                frame(kA);  // the choice
                frame();
                // No direction key was pressed, so the cursor is still on the preselected no,
                // which is 1.
                EXPECT_EQ(GetEventYesNoCursor(), 1);
                EXPECT_GT(GlyphSpritesOnScreen(r.w()), 10) << "the question stays over the choice";
            }
            frame(kA);
            RunFramesWhile([&] { return r.Waiting() && !wrong; }, frame, 40, "the wait icon");
        }
        // The comparison goes on until the window has let go of the script, since glyphs must
        // vanish with the window and not some frames later.
        RunFramesWhile([&] { return r.w()->scriptIndex != MSG_SCRIPT_NONE && !wrong; }, frame, 40,
                       "the window closing");
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        play(c);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), c.refused ? 1 : 0) << err;
        if (c.refused) {
            EXPECT_NE(err.find(c.refused), std::string::npos) << err;
        }
    }
}

TEST(EvtMsgwin, ABackgroundEffectHoldsTheNextEntry) {
    MsgRun r({Msg(0, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(2), 3, MSG_SCRIPT_FLAG_END)});
    // Set after the constructor's single step and before frame 3, so the entry comes due while the
    // effect is active.
    gEventState->bgEffectActive = 1;
    r.st.Step(10);
    EXPECT_EQ(r.w()->textLoaded, 0);
    gEventState->bgEffectActive = 0;
    // Clearing the flag is enough: the entry that was held opens by itself within 30 frames.
    r.Until([&] { return r.Typing(); }, 30);
    EXPECT_TRUE(r.Typing());
}

}  // namespace

extern int sBgShift[4];  // the wide view's layer shifts

namespace {

// In a wide view a window slides in from the canvas's edge on its side and
// comes to rest where the handheld's screen puts it (docked to the edge, a
// window as wide as the screen would hang off the picture by the margin).
TEST(EvtMsgwin, WideViewsSlideWindowsInFromTheirEdgeToTheScreensPlace) {
    struct Case {
        u32 portrait, position;
        // 1 is the right edge, -1 the left, and 0 a box that does not slide. Positions 0 and 1
        // come from the right, 2 and 3 from the left.
        int side;  // of the canvas the window comes from
    } const kCases[] = {{0, 0, 1}, {0, 1, 1}, {0, 2, -1}, {0, 3, -1}, {kNarration, 1, 0}};
    // A canvas of 480 px around the 240 px screen leaves (480 - 240) / 2 = 120 px on each side,
    // the shift of a closed window.
    PortPpuSetResolution(480, 270);  // margins of 120 px
    gPortScreen.wide = 1;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.position);
        MsgRun r({Msg(c.portrait, 0, c.position, 0, EVT_SCRIPT_TEXT_ADDR(2), 3, MSG_SCRIPT_FLAG_END)});
        std::vector<int> shifts;  // the layer's, frame by frame until the window is open
        // Until evaluates this condition before each step and once more when it ends, so the first
        // shift belongs to the closed window and the last to the open one.
        r.Until([&] {
            shifts.push_back(sBgShift[r.w()->bg]);
            return r.Typing();
        });
        EXPECT_EQ(shifts.back(), 0) << "open, where the screen puts it (the narration's box: centred)";
        if (c.side) {
            EXPECT_EQ(shifts.front(), 120 * c.side) << "closed, at the edge";
            // The distance may stay the same from one frame to the next but must not grow, so the
            // window does not move back or overshoot to the other side.
            for (size_t i = 1; i < shifts.size(); i++)
                EXPECT_LE(std::abs(shifts[i]), std::abs(shifts[i - 1])) << "frame " << i << ": toward its place";
            EXPECT_TRUE(std::any_of(shifts.begin(), shifts.end(), [](int v) { return v && std::abs(v) < 120; }))
                << "no jump: it slides";
        }
        EXPECT_EQ(gPortSpriteShiftX, 0) << "reset after the window's sprites";
    }
    // The view and the resolution are global and must go back to the handheld's size for the tests
    // that follow.
    gPortScreen.wide = 0;
    PortPpuSetResolution(240, 160);
}

TEST(EvtMsgwin, GlyphPalettesOfTheColouredEvents) {
    struct Case {
        u16 event;
        int alternate;  // -1 none
    } const kCases[] = {{3, TEXT_PALETTE_CYAN},
                        {132, TEXT_PALETTE_CYAN},
                        {154, TEXT_PALETTE_CYAN},
                        {11, TEXT_PALETTE_YELLOW},
                        {20, -1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.event);
        MsgRun r({Msg(0, 0, 0, 0, EVT_SCRIPT_TEXT_ADDR(2), 3, MSG_SCRIPT_FLAG_END)}, c.event);
        const TextGlyphSprite* g = GetMsgGlyphSprites();
        ASSERT_NE(g, nullptr);
        if (c.alternate < 0) {
            EXPECT_EQ(g[0].alternatePalette.get(), nullptr);
        } else {
            // Loading the same colour again is expected to give the palette the glyph already
            // holds, so the pointers can be compared. The release gives back what this load took.
            ObjPalette* expect = LoadTextPalette(u8(c.alternate));
            EXPECT_EQ(g[0].alternatePalette.get(), expect);
            ReleaseObjPalette(expect);
        }
    }
}

}  // namespace

namespace {

TEST(EvtMsgwin, AFocusedSpeakerTurnsTheCameraFirstAndOneWithoutATrackIsRefused) {
    {
        // Portrait 0 has the event's single track, so there is a character for the camera to turn
        // to.
        MsgRun r({Msg(0, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(2), 3, MSG_SCRIPT_FLAG_FOCUS_SPEAKER | MSG_SCRIPT_FLAG_END)});
        r.Until([&] { return gEventState->focusSpeaker == 1; });
        EXPECT_EQ(gEventState->speaker, 0);
        int n = r.Until([&] { return r.Typing(); });
        // The count starts when the focus begins, so a window that opened during the turn would
        // give a smaller number.
        EXPECT_GE(n, MSGWIN_FOCUS_STEPS) << "the window opens once the camera has turned";
    }
    testing::internal::CaptureStderr();
    {
        MsgRun r({Msg(5, 0, 1, 0, EVT_SCRIPT_TEXT_ADDR(2), 3, MSG_SCRIPT_FLAG_FOCUS_SPEAKER | MSG_SCRIPT_FLAG_END)});
        // Refusing the focus does not refuse the entry: its text still types, with the camera left
        // alone and one line logged.
        r.Until([&] { return r.Typing(); });
        EXPECT_EQ(gEventState->focusSpeaker, 0);
    }
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("focuses chara 5, which has no track"), std::string::npos) << err;
}

}  // namespace
