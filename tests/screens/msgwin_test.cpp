// Message windows driven by scripted keys: typing and skipping, pages, the
// yes/no defaults of each window, cancelling the choice window, the open and
// answer flags over a window's life, persistent windows and replacement.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "btl_recorders.h"
#include "evt_assets.h"
#include "game_state_services.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "msg/msgwin_internal.h"
#include "port/config.h"
#include "port/ppu.h"
#include "text_fixture.h"

extern int sBgShift[4];  // the wide view's layer shifts

namespace {

struct MsgwinTest : testing::Test {
    TaskPool pool{};
    Task* task = nullptr;

    void SetUp() override {
        InitScreenEngine();
        InstallSyntheticFont();
        TaskPoolInit(&pool, 2);
        ResetKeyState();
        ResetMessageWindowFlags();
        gLanguage = 0;
    }
    void TearDown() override {
        TaskPoolDestroy(&pool);
        EXPECT_EQ(sActiveCardMsgwin, nullptr);
        EXPECT_EQ(sActiveSysmsgwin, nullptr);
    }
    void Frame(u16 keys = 0) {
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        UpdateKeyState();
        TaskPoolUpdate(&pool);
        TaskPoolDraw(&pool);
    }
    // A key pressed for one frame and released the next.
    void Press(u16 key) {
        Frame(key);
        Frame();
    }
    bool Alive() { return IsTaskActive(task); }
    // Frames until the window ends (the frame it ends on included).
    int FramesToEnd(int limit = 100) {
        for (int n = 1; n <= limit; n++) {
            Frame();
            if (!Alive()) return n;
        }
        return -1;
    }
    CardMsgWinWork* Card() { return static_cast<CardMsgWinWork*>(task->work.get()); }
    SysMsgWinWork* Sys() { return static_cast<SysMsgWinWork*>(task->work.get()); }
};

TEST_F(MsgwinTest, RowsChooseTheirWindow) {
    struct Case {
        u16 id;
        bool sysmsgwin;
        const TaskDesc* desc;
        u8 mode;
        u32 workSize;  // what the window takes of the heap, header aside
    } cases[] = {
        {0, false, &gTaskDescCardMsgwin, CARD_MESSAGE_MODE_BG_WINDOW, 336},
        {CARD_MSG_SAVE_DATA_LOST, false, &gTaskDescSysmsgwin, CARD_MESSAGE_MODE_BG_WINDOW, 328},
        {CARD_MSG_LEAVE_PICTURE_BOOK, false, &gTaskDescSysmsgwinChoice, CARD_MESSAGE_MODE_BG_WINDOW, 328},
        {CARD_MSG_SAVE_DATA_LOST, true, &gTaskDescSysmsgwin, CARD_MESSAGE_MODE_SPRITE_WINDOW, 328},
        {CARD_MSG_LEAVE_PICTURE_BOOK, true, &gTaskDescSysmsgwinChoice, CARD_MESSAGE_MODE_SPRITE_WINDOW, 328},
    };
    for (const Case& k : cases) {
        task = k.sysmsgwin ? CreateSysmsgwinTask(&pool, k.id) : CreateCardMessageTask(&pool, 2, k.id);
        ASSERT_NE(task, nullptr) << k.id;
        EXPECT_EQ(task->desc.get(), k.desc) << k.id;
        EXPECT_EQ(k.desc->workSize, s32(k.workSize)) << k.id;
        EXPECT_GE(EwramGetBlockSize(task->work.get()), sizeof(HeapBlock) + k.workSize) << k.id;
        const CardMessageArgs& args = k.desc == &gTaskDescCardMsgwin ? Card()->args : Sys()->args;
        EXPECT_EQ(args.mode, k.mode) << k.id;
        EXPECT_EQ(args.bg, k.sysmsgwin ? 0u : 2u) << k.id;
        EXPECT_EQ(IsMessageWindowOpen(), 1);
        TaskKill(&pool, task);
        EXPECT_EQ(IsMessageWindowOpen(), 0);
    }
    EXPECT_EQ(CreateCardMessageTask(&pool, 0, CARD_MSG_COUNT), nullptr);
}

TEST_F(MsgwinTest, CharacterWindowTypesPagesAndASkips) {
    task = CreateCardMessageTask(&pool, 0, 0);  // a portrait row of two pages
    for (int i = 0; i < 3 + 8; i++) Frame();    // background, text, face, 8 frames of opening
    CardMsgWinWork* w = Card();
    EXPECT_EQ(w->x, gMsgwinOpenScrollX[w->position]);
    EXPECT_EQ(w->faceX, gMsgfaceShownX[w->position]);
    ASSERT_GT(w->charCount, 20);
    ASSERT_NE(w->nextText, nullptr);
    for (int i = 0; i < 9; i++) Frame();
    EXPECT_EQ(w->shownChars, 3) << "one glyph every 3 frames";
    Frame(A_BUTTON);
    EXPECT_EQ(w->shownChars, w->charCount) << "A shows the whole page";
    EXPECT_EQ(w->waitIconVisible, 1);
    Frame();
    Frame(A_BUTTON);  // the next page
    EXPECT_EQ(w->shownChars, 0);
    EXPECT_EQ(w->waitIconVisible, 0);
    EXPECT_EQ(w->nextText, nullptr);
    Frame();
    Frame(A_BUTTON);
    EXPECT_EQ(w->shownChars, w->charCount);
    Frame();
    EXPECT_EQ(gMessageWindowOpen, 1);
    Frame(A_BUTTON);  // closes: 15 still frames, then 8 of sliding out
    EXPECT_EQ(FramesToEnd(), 23);
    EXPECT_EQ(gMessageWindowOpen, 0);
    EXPECT_EQ(gMessageWindowAnswerYes, 0);
}

// In a wide view the character window slides in from the canvas's edge on
// its side and rests where the handheld's screen puts it.
TEST_F(MsgwinTest, CharacterWindowSlidesInFromTheCanvasEdgeToTheScreensPlace) {
    PortPpuSetResolution(480, 270);  // margins of 120 px
    gPortScreen.wide = 1;
    task = CreateCardMessageTask(&pool, 0, 0);  // a portrait row at a position of the right side
    ASSERT_LE(Card()->position, MSG_WIN_POSITION_BOTTOM_FACE_RIGHT);
    std::vector<int> shifts;
    for (int i = 0; i < 3 + 8; i++) {  // background, text, face, 8 frames of opening
        Frame();
        shifts.push_back(sBgShift[0]);
    }
    EXPECT_EQ(shifts.front(), 120) << "closed, at the edge";
    EXPECT_EQ(shifts.back(), 0) << "open, where the screen puts it";
    EXPECT_TRUE(std::any_of(shifts.begin(), shifts.end(), [](int v) { return v > 0 && v < 120; })) << "it slides";
    TaskKill(&pool, task);
    gPortScreen.wide = 0;
    PortPpuSetResolution(240, 160);
}

TEST_F(MsgwinTest, YesNoDefaultsAndAnswers) {
    struct Case {
        u16 id;
        bool sysmsgwin;
        u16 move;  // a key before confirming, or 0
        u16 confirm;
        u8 answer;
    } cases[] = {
        {64, false, 0, A_BUTTON, 1},  // the character window starts on yes
        {64, false, DPAD_DOWN, START_BUTTON, 0},
        {CARD_MSG_EVENT_SAVE_CONFIRM, true, 0, A_BUTTON, 0},  // the system window starts on no
        {CARD_MSG_EVENT_SAVE_CONFIRM, true, DPAD_UP, A_BUTTON, 1},
        {CARD_MSG_LEAVE_PICTURE_BOOK, true, 0, A_BUTTON, 0},  // the choice window starts on no
        {CARD_MSG_LEAVE_PICTURE_BOOK, true, DPAD_LEFT, A_BUTTON, 1},
        {CARD_MSG_LEAVE_PICTURE_BOOK, true, DPAD_LEFT, B_BUTTON, 0},  // B cancels
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "message " << k.id << " move " << k.move << " key " << k.confirm);
        task = k.sysmsgwin ? CreateSysmsgwinTask(&pool, k.id) : CreateCardMessageTask(&pool, 0, k.id);
        for (int i = 0; i < 60; i++) Frame();                      // open and type the page
        if (k.id != CARD_MSG_LEAVE_PICTURE_BOOK) Press(A_BUTTON);  // last page read: the box appears
        if (k.move) Press(k.move);
        Frame(k.confirm);
        EXPECT_EQ(gMessageWindowOpen, 1) << "open until the window is gone";
        EXPECT_EQ(gMessageWindowAnswerYes, k.answer);
        EXPECT_EQ(FramesToEnd(), 16) << "the window ends on the 16th frame";
        EXPECT_EQ(gMessageWindowOpen, 0);
        EXPECT_EQ(gMessageWindowAnswerYes, k.answer);
    }
}

// Box and words share no priority: sprites of one priority come in no set
// order, and letters would fall under the box.
TEST_F(MsgwinTest, CharacterWindowChoiceWordsLieOverTheBox) {
    u32 oldBox;
    memcpy(&oldBox, GBA_PTR(const u8, ROM_MSG_BOX_FRAMES + 4), 4);
    const u32 boxFrame = FONT_FRAME_BASE + 8;  // a one-piece frame that no glyph draws with
    PutRom32(ROM_MSG_BOX_FRAMES + 4, boxFrame);
    task = CreateCardMessageTask(&pool, 0, 64);
    for (int i = 0; i < 60; i++) Frame();
    Press(A_BUTTON);  // last page read: the box appears
    {
        SpriteDrawRecorder rec;
        Frame();
        const SpriteDraw* box = nullptr;
        for (const SpriteDraw& d : rec.draws)
            if (d.frame == GBA_PTR(const u16, boxFrame) && d.x == 120 && d.y == 80) box = &d;
        ASSERT_NE(box, nullptr);
        int words = 0;
        for (const SpriteDraw& d : rec.draws) {
            if (d.frame != GetLatinGlyphFrame() || (d.y != 65 && d.y != 80)) continue;  // the lines, 2 above 67 and 82
            words++;
            EXPECT_LT(d.priority, box->priority) << "a letter at x " << d.x << " under the box";
        }
        EXPECT_GE(words, 4) << "yes and no";
    }
    Frame(A_BUTTON);
    EXPECT_EQ(FramesToEnd(), 16);
    PutRom32(ROM_MSG_BOX_FRAMES + 4, oldBox);
}

TEST_F(MsgwinTest, SystemWindowShowsItsPageWholeAndClosesOnThe16thFrame) {
    task = CreateSysmsgwinTask(&pool, CARD_MSG_SAVE_DATA_LOST);
    SysMsgWinWork* w = Sys();
    EXPECT_GT(w->charCount, 0);
    EXPECT_EQ(w->shownChars, w->charCount);
    Frame();
    EXPECT_NE(w->frameTiles, nullptr) << "sprite frame in mode 2";
    Frame(A_BUTTON);
    EXPECT_EQ(FramesToEnd(), 16);
    EXPECT_EQ(gMessageWindowOpen, 0);
}

TEST_F(MsgwinTest, PersistentWindowChangesItsTextInPlace) {
    task = ShowPersistentCardMessage(&pool, 1, CARD_MSG_SAVE_DATA_LOST);
    ASSERT_NE(task, nullptr);
    Frame();
    EXPECT_EQ(ShowPersistentCardMessage(&pool, 1, CARD_MSG_QUICK_SAVE_COMPLETE), nullptr) << "no second task";
    Frame();
    EXPECT_EQ(Sys()->messageDef.get(), &gCardMessageDefs[CARD_MSG_QUICK_SAVE_COMPLETE]);
    EXPECT_EQ(Sys()->shownChars, GetTextLength(GetCardMessageText(Sys()->messageDef)));
    for (int i = 0; i < 30; i++) Frame(A_BUTTON * (i & 1));
    EXPECT_TRUE(Alive()) << "A does not close a persistent window";
    EXPECT_EQ(CloseMessageWindow(), 1);
    EXPECT_EQ(FramesToEnd(), 1);
    EXPECT_EQ(CloseMessageWindow(), 0);
    CardMessageArgs args = {0, 0, 0, 1};
    EXPECT_EQ(ReplaceCardMsgwinMessage(&args), 0);
    EXPECT_EQ(ReplaceSysmsgwinMessage(&args), 0);
}

TEST_F(MsgwinTest, PersistentCharacterWindowTypesWithoutWaitIcon) {
    task = ShowPersistentCardMessage(&pool, 0, 1);
    ASSERT_EQ(task->desc.get(), &gTaskDescCardMsgwin);
    for (int i = 0; i < 60; i++) Frame();
    CardMsgWinWork* w = Card();
    EXPECT_EQ(w->shownChars, w->charCount);
    EXPECT_EQ(w->parts.waitTiles, nullptr);
    ShowPersistentCardMessage(&pool, 0, 2);
    Frame();
    EXPECT_EQ(w->messageDef.get(), &gCardMessageDefs[2]);
    EXPECT_EQ(w->shownChars, w->charCount);
    CloseMessageWindow();
    EXPECT_EQ(FramesToEnd(), 24) << "one frame to notice, 15 still, 8 sliding out";
}

// The first line of `text` wider than the window, where the layout would
// split it mid-word, or "".
std::string LineTooWide(const char* text) {
    const GlyphWidthTable* widths = PortLatinGlyphWidths();
    int width = 0;
    for (const char *p = text, *line = text;; p++) {
        if (*p == TEXT_LINE_BREAK || !*p) {
            if (width > TEXT_WRAP_WIDTH) return std::string(line, p) + " (" + std::to_string(width) + " px)";
            if (!*p) return "";
            width = 0;
            line = p + 1;
        } else if (u8(*p) >= TEXT_SPACE) {
            width += widths->widths[u8(*p)];
        }
    }
}

// The fixed messages and the story's placeholder texts break their lines
// themselves: no line of any language is wider than the window.
TEST(MsgwinTexts, EveryLineOfTheFixedAndTheStorysTextsFitsTheWindow) {
    for (u16 id = 0; id < CARD_MSG_COUNT; id++)
        for (int language = 0; language < 5; language++)
            EXPECT_EQ(LineTooWide(gCardMessageDefs[id].text->strings[language]), "")
                << "message " << id << " language " << language;
    for (int t = 0; t < EVT_SCRIPT_TEXT_COUNT; t++)
        EXPECT_EQ(LineTooWide(gEventScriptPlaceholderTexts[t]), "") << "the story's text " << t;
}

}  // namespace
