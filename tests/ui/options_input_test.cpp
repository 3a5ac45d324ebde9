// Opening and closing the options overlay, its keys and buttons, the
// new-game wizard and the localised notices.
#include <cstdlib>
#include <cstring>
#include <string>

#include "options_fixture.h"

using namespace ui;

namespace {

using OptionsInput = OptionsFixture;

// Feeds SDL events and wizard keys to the options overlay and checks their effect on the shared
// gUi and gPortConfig. Offer returns 1 when the overlay consumes an event, so many cases check
// that result beside the page, cursor or closing counter. Fades advance only through Draw: 16
// frames cover the opening and 8 the closing. Some tables start every case from a fresh State,
// while others are one continuous session in which a row relies on the rows above it and cannot be
// reordered.
constexpr int kRightShift = SDLK_RSHIFT;

// The held set lists the keys already down, and the case's key is the press that completes the
// chord. The opens column is also the expected return value, since a press that opens nothing is
// not consumed. X and J block the chord as A and B, yet Escape opens with X held: the block
// belongs to the chord alone.
TEST_F(OptionsInput, StartAndSelectOpenInEitherOrderOnlyWhileAAndBAreUp) {
    struct Case {
        const char* name;
        std::set<int> held;
        SDL_Keycode key;
        int repeat;
        int opens;
    } cases[] = {
        {"select held, start", {SDLK_BACKSPACE}, SDLK_RETURN, 0, 1},
        {"start held, select", {SDLK_RETURN}, SDLK_BACKSPACE, 0, 1},
        {"second select key held", {kRightShift}, SDLK_RETURN, 0, 1},
        {"start alone", {}, SDLK_RETURN, 0, 0},
        {"A held first", {SDLK_BACKSPACE, SDLK_x}, SDLK_RETURN, 0, 0},
        {"B held first", {SDLK_RETURN, SDLK_j}, SDLK_BACKSPACE, 0, 0},
        {"a repeat", {SDLK_BACKSPACE}, SDLK_RETURN, 1, 0},
        {"F1", {}, SDLK_F1, 0, 1},
        {"Escape", {SDLK_x}, SDLK_ESCAPE, 0, 1},
    };
    for (const Case& c : cases) {
        // Without a fresh State the overlay opened by an earlier row would still be up and would
        // consume this key, giving 1 for the wrong reason.
        gUi = State{};
        sHeldKeys = c.held;
        EXPECT_EQ(Offer(Key(c.key, true, c.repeat)), c.opens) << c.name;
        EXPECT_EQ(PortUiActive(), c.opens) << c.name;
    }
}

// Held buttons are looked up under the pad that sent the event: pad 3 opens with its own two
// buttons, while select on pad 1 does not complete start on pad 0.
TEST_F(OptionsInput, PadChordsOpenOnTheSamePad) {
    struct Case {
        const char* name;
        std::set<std::pair<int, int>> held;
        int button, pad, opens;
    } cases[] = {
        {"select held, start", {{0, SDL_CONTROLLER_BUTTON_BACK}}, SDL_CONTROLLER_BUTTON_START, 0, 1},
        {"start held, select", {{3, SDL_CONTROLLER_BUTTON_START}}, SDL_CONTROLLER_BUTTON_BACK, 3, 1},
        {"start alone", {}, SDL_CONTROLLER_BUTTON_START, 0, 0},
        {"select on another pad", {{1, SDL_CONTROLLER_BUTTON_BACK}}, SDL_CONTROLLER_BUTTON_START, 0, 0},
        {"A held", {{0, SDL_CONTROLLER_BUTTON_BACK}, {0, SDL_CONTROLLER_BUTTON_A}}, SDL_CONTROLLER_BUTTON_START, 0, 0},
        {"B held", {{0, SDL_CONTROLLER_BUTTON_START}, {0, SDL_CONTROLLER_BUTTON_B}}, SDL_CONTROLLER_BUTTON_BACK, 0, 0},
        {"guide", {}, SDL_CONTROLLER_BUTTON_GUIDE, 0, 1},
    };
    for (const Case& c : cases) {
        gUi = State{};
        sHeldButtons = c.held;
        EXPECT_EQ(Offer(Button(c.button, c.pad)), c.opens) << c.name;
        EXPECT_EQ(PortUiActive(), c.opens) << c.name;
    }
}

// The frame counts matter. Escape after 7 frames is still within the first 8 and has no effect; 9
// more make 16, the whole fade, before two presses of Down take the cursor from 0 to 2. Closing
// starts a count of 8, which the later Draw(8) uses up.
TEST_F(OptionsInput, EscapeIsIgnoredWhileOpeningAndHeldClosesOnce) {
    EXPECT_EQ(Offer(Key(SDLK_ESCAPE)), 1);
    Draw(7);
    EXPECT_EQ(Offer(Key(SDLK_ESCAPE)), 1) << "consumed";
    EXPECT_EQ(gUi.closing, 0) << "ignored in the first 8 frames";
    Draw(9);
    EXPECT_EQ(Offer(Key(SDLK_RIGHT, false)), 1) << "releases are consumed too";
    Offer(Key(SDLK_DOWN));
    Offer(Key(SDLK_DOWN));
    EXPECT_EQ(gUi.cursor, 2);
    Offer(Key(SDLK_RIGHT));  // zoom, so the settings file has something to show
    int zoom = gPortConfig.zoom;

    EXPECT_EQ(Offer(Key(SDLK_ESCAPE)), 1);
    EXPECT_EQ(gUi.closing, 8);
    for (int i = 0; i < 8; i++) EXPECT_EQ(Offer(Key(SDLK_ESCAPE, true, 1)), 1) << "repeat " << i;
    Draw(8);
    EXPECT_EQ(PortUiActive(), 0);
    EXPECT_EQ(gUi.ret, 8);
    EXPECT_EQ(Offer(Key(SDLK_ESCAPE, true, 1)), 0) << "a repeat after closing neither reopens nor is taken";
    EXPECT_EQ(PortUiActive(), 0);
    // The newlines pin the whole line, so neither a longer key ending in zoom nor a longer number
    // with the same first digits can match.
    EXPECT_NE(dir.Read("tavro.ini").find("\nzoom=" + std::to_string(zoom) + "\n"), std::string::npos);
}

TEST_F(OptionsInput, PageKeysAndButtons) {
    OpenSteady();
    struct Case {
        SDL_Event event;
        int cursor, page, closing;
    } cases[] = {
        {Key(SDLK_s), 1, PAGE_MAIN, 0},
        {Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN), 2, PAGE_MAIN, 0},
        {Key(SDLK_w), 1, PAGE_MAIN, 0},
        {Key(SDLK_UP), 0, PAGE_MAIN, 0},
        {Key(SDLK_UP), 29, PAGE_MAIN, 0},
        {Key(SDLK_F2), 29, PAGE_MAIN, 0},
        {Button(SDL_CONTROLLER_BUTTON_A), 29, PAGE_MAIN, 8},  // activating "Back" closes
    };
    // The rows run on from item 0: down twice, up twice, then one more up wraps from 0 to 29, the
    // Back item. F2 is consumed but changes nothing.
    for (const Case& c : cases) {
        EXPECT_EQ(Offer(c.event), 1);
        EXPECT_EQ(gUi.cursor, c.cursor);
        EXPECT_EQ(gUi.page, c.page);
        EXPECT_EQ(gUi.closing, c.closing);
    }
}

TEST_F(OptionsInput, RemakePageBackReturnsToItem28) {
    // The remake page opens only while the mode is on; without this line Return would leave the
    // main page showing.
    gPortConfig.remakeMode = 1;
    gUi.cursor = ITEM_REMAKE_SETTINGS;
    PortUiOpenOptions();
    Draw(16);
    gUi.cursor = ITEM_REMAKE_SETTINGS;
    Offer(Key(SDLK_RETURN));
    EXPECT_EQ(gUi.page, PAGE_REMAKE);
    Offer(Key(SDLK_d));
    EXPECT_EQ(gPortConfig.remakeDifficulty, 1);
    Offer(Button(SDL_CONTROLLER_BUTTON_B));
    EXPECT_EQ(gUi.page, PAGE_MAIN);
    EXPECT_EQ(gUi.cursor, ITEM_REMAKE_SETTINGS);
    EXPECT_EQ(gUi.closing, 0);
    Offer(Button(SDL_CONTROLLER_BUTTON_START));
    EXPECT_EQ(gUi.closing, 8);
}

TEST_F(OptionsInput, WizardBackAndVersionRules) {
    PortSetQolButtons(0);
    PortUiOpenNewGame();
    ASSERT_EQ(PortUiActive(), 1);
    EXPECT_EQ(gUi.page, PAGE_NEW_GAME);
    Draw(16);
    // clang-format off
    struct Step {
        int key;
        int step, cursor, hdText, qol, remakeMode;
    } steps[] = {
        {WIZ_BACK, 0, 0, 0, 0, 0},     // nothing before the first step
        {WIZ_CONFIRM, 2, 0, 0, 0, 0},  // the original skips the difficulty
        {WIZ_BACK, 0, 0, 0, 0, 0},
        {WIZ_DOWN, 0, 1, 0, 0, 0},
        {WIZ_CONFIRM, 1, 1, 1, 1, 1},  // the remake: redrawn text and one-button actions
        {WIZ_BACK, 0, 1, 1, 1, 1},
        {WIZ_UP, 0, 0, 1, 1, 1},
        {WIZ_CONFIRM, 2, 0, 0, 0, 1},  // back to the original: the found state, the mode stays
        {WIZ_BACK, 0, 0, 0, 0, 1},
        {WIZ_DOWN, 0, 1, 0, 0, 1},
        {WIZ_CONFIRM, 1, 1, 1, 1, 1},
        {WIZ_DOWN, 1, 2, 1, 1, 1},
        {WIZ_CONFIRM, 2, 0, 1, 1, 1},  // Expert
        {WIZ_BACK, 1, 2, 1, 1, 1},     // back on the chosen difficulty's row
        {WIZ_CONFIRM, 2, 0, 1, 1, 1},
        {WIZ_TOGGLE, 2, 0, 0, 1, 1},
        {WIZ_DOWN, 2, 1, 0, 1, 1},
        {WIZ_TOGGLE, 2, 1, 0, 0, 1},
        {WIZ_DOWN, 2, 2, 0, 0, 1},
        {WIZ_TOGGLE, 2, 2, 0, 0, 1},   // toggling "Start" does nothing
        {WIZ_UP, 2, 1, 0, 0, 1},
    };
    // clang-format on
    int n = 0;
    // The table is one session, each row giving a key and the full state after it. Confirming the
    // remake turns both options from 0 to 1; confirming the original later puts back the 0 found
    // at opening, while remakeMode keeps its 1. On step 1 the cursor row is the difficulty, so row
    // 2 ends up as remake_difficulty=2 in the file. The counter tells apart rows that press the
    // same key.
    for (const Step& s : steps) {
        WizKey(s.key);
        EXPECT_EQ(gUi.wizStep, s.step) << "step " << n;
        EXPECT_EQ(gUi.wizCursor, s.cursor) << "step " << n;
        EXPECT_EQ(gPortConfig.hdText, s.hdText) << "step " << n;
        EXPECT_EQ(PortQolButtons(), s.qol) << "step " << n;
        EXPECT_EQ(gPortConfig.remakeMode, s.remakeMode) << "step " << n;
        n++;
    }
    EXPECT_EQ(gUi.closing, 0) << "only the confirm key ends the wizard";
    Offer(Key(SDLK_RETURN));  // on an option row: starts, the option unchanged
    EXPECT_EQ(gUi.closing, 8);
    EXPECT_EQ(PortReledgeActive(), 1);
    // No frame has been drawn since the confirm, so the choices must already be on disk when the
    // closing fade begins.
    std::string ini = dir.Read("tavro.ini");
    for (const char* line : {"\nremake_mode=1\n", "\nremake_difficulty=2\n", "\nhd_text=0\n", "\ndodge_button=0\n"})
        EXPECT_NE(ini.find(line), std::string::npos) << line;
}

// On the last page every confirm key starts from any row and leaves the
// row's option as it was; left and right change it.
TEST_F(OptionsInput, WizardLastPageConfirmStartsFromAnyRow) {
    struct Case {
        const char* name;
        SDL_Event event;
        int row;
    } cases[] = {
        {"Enter on HD text", Key(SDLK_RETURN), 0},
        {"X on HD text", Key(SDLK_x), 0},
        {"Space on one-button", Key(SDLK_SPACE), 1},
        {"pad A on HD text", Button(SDL_CONTROLLER_BUTTON_A), 0},
        {"pad Start on one-button", Button(SDL_CONTROLLER_BUTTON_START), 1},
        {"Enter on Start", Key(SDLK_RETURN), 2},
    };
    // Both options start at 0, so a confirm that also toggled its row would leave a 1 in one of
    // the last two checks. Each case needs a new wizard because the previous one is left closing.
    for (const Case& c : cases) {
        gUi = State{};
        gPortConfig.hdText = 0;
        PortSetQolButtons(0);
        PortUiOpenNewGame();
        Draw(16);
        WizKey(WIZ_CONFIRM);  // the original version: straight to the last page
        ASSERT_EQ(gUi.wizStep, 2) << c.name;
        for (int i = 0; i < c.row; i++) WizKey(WIZ_DOWN);
        Offer(c.event);
        EXPECT_EQ(gUi.closing, 8) << c.name;
        EXPECT_EQ(gPortConfig.hdText, 0) << c.name;
        EXPECT_EQ(PortQolButtons(), 0) << c.name;
    }
    // The same way to the last page, now with the arrows. Either direction flips an on/off option:
    // Right takes the redrawn text from 0 to 1, and Left does the same for the one-button actions.
    gUi = State{};
    PortUiOpenNewGame();
    Draw(16);
    WizKey(WIZ_CONFIRM);
    Offer(Key(SDLK_RIGHT));
    EXPECT_EQ(gPortConfig.hdText, 1);
    Offer(Key(SDLK_DOWN));
    Offer(Key(SDLK_LEFT));
    EXPECT_EQ(PortQolButtons(), 1);
    EXPECT_EQ(gUi.closing, 0);
}

TEST_F(OptionsInput, WizardKeysAndButtons) {
    PortUiOpenNewGame();
    Draw(16);
    struct Case {
        SDL_Event event;
        int step, cursor;
    } cases[] = {
        {Key(SDLK_F1), 0, 0},  // F1 does nothing in the wizard
        {Key(SDLK_s), 0, 1},
        {Button(SDL_CONTROLLER_BUTTON_DPAD_UP), 0, 0},
        {Button(SDL_CONTROLLER_BUTTON_START), 2, 0},
        {Key(SDLK_ESCAPE, true, 1), 2, 0},  // a held back key does not repeat
        {Button(SDL_CONTROLLER_BUTTON_B), 0, 0},
    };
    // Again one session. Start confirms the original and jumps to step 2, the Escape repeat is
    // consumed but stays there, and the fresh press of B goes back to step 0.
    for (const Case& c : cases) {
        EXPECT_EQ(Offer(c.event), 1);
        EXPECT_EQ(gUi.wizStep, c.step);
        EXPECT_EQ(gUi.wizCursor, c.cursor);
    }
    EXPECT_EQ(PortUiActive(), 1);
}

// The automatic player and the scripted runs that count frames skip the wizard.
TEST_F(OptionsInput, TheAutomaticPlayerSkipsTheWizard) {
    for (const char* name : {"TAVRO_BOT", "TAVRO_QUIT", "TAVRO_SHOTS", "TAVRO_KEYS"}) {
        PortUiForceClose();
        setenv(name, "1", 1);
        // Set to 1 first, so the 0 checked below proves that skipping the wizard turned it off.
        PortReledgeSetActive(1);
        PortUiOpenNewGame();
        EXPECT_EQ(PortUiActive(), 0) << name;
        EXPECT_EQ(PortReledgeActive(), 0) << name << ": the original rules";
        setenv("TAVRO_WIZARD_KEYS", "1:3", 1);
        PortUiOpenNewGame();
        EXPECT_EQ(PortUiActive(), 1) << name << ": a scripted wizard still opens";
        // The environment is shared by the whole process, so a variable left set would reach the
        // next name and later tests. EXPECT does not return early, so a failed check still gets
        // here.
        unsetenv("TAVRO_WIZARD_KEYS");
        unsetenv(name);
    }
    PortUiForceClose();
}

// Start-up's step leaves an open overlay, its cursor and its notice alone.
TEST_F(OptionsInput, StartUpStepChangesNothing) {
    PortUiOpenOptions();
    gUi.cursor = 5;
    PortUiNotice("Slot 4");
    PortUiInit();
    EXPECT_EQ(PortUiActive(), 1);
    EXPECT_EQ(gUi.cursor, 5);
    EXPECT_STREQ(PortUiNoticeText(), "Slot 4");
    EXPECT_EQ(gUi.noticeFrames, 120);
    PortUiForceClose();
}

TEST_F(OptionsInput, NoticesAreLocalised) {
    struct Case {
        int language;
        const char* text;
        const char* shown;
    } cases[] = {
        {2, "State 3 saved", "Zustand 3 gespeichert"},
        {2, "State 3: empty", "State 3: empty"},
        {2, "State 3: save failed", "State 3: save failed"},
        {1, "State 2 loaded", "État 2 chargé"},
        {4, "Slot 7", "Ranura 7"},
        {5, "State 1 saved", "ステート 1 セーブ"},
        {0, "Slot 9", "Slot 9"},
        {7, "Slot 9", "Slot 9"},  // languages the overlay lacks show English
    };
    // The number is carried into the translated sentence. The empty and failed forms stay English
    // even in German.
    for (const Case& c : cases) {
        gLanguage = u32(c.language);
        PortUiNotice(c.text);
        EXPECT_STREQ(PortUiNoticeText(), c.shown) << c.text;
        EXPECT_EQ(gUi.noticeFrames, 120);
    }
    std::string longText(300, 'n');
    PortUiNotice(longText.c_str());
    EXPECT_EQ(strlen(PortUiNoticeText()), 95u);
}

// A file left unwritten is told in the overlay's language, the file's name
// and the reason as they come.
TEST_F(OptionsInput, UnsavedNoticesAreLocalised) {
    const std::pair<int, const char*> cases[] = {
        {0, "tavro.sav could not be saved: Is a directory"},
        {1, "tavro.sav n'a pas pu être enregistré : Is a directory"},
        {2, "tavro.sav konnte nicht gespeichert werden: Is a directory"},
        {3, "Impossibile salvare tavro.sav: Is a directory"},
        {4, "No se pudo guardar tavro.sav: Is a directory"},
        {7, "tavro.sav could not be saved: Is a directory"},
    };
    // The sentence decides where the name goes: first in German, just before the colon in Italian.
    for (const auto& [language, shown] : cases) {
        gLanguage = u32(language);
        PortUiUnsavedShow(PORT_UI_UNSAVED_BATTERY, "tavro.sav", "Is a directory");
        EXPECT_STREQ(PortUiUnsavedText(PORT_UI_UNSAVED_BATTERY), shown) << language;
    }
    // The overlong reason forces the cut, which leaves one byte for the terminating zero.
    std::string longWhy(300, 'n');
    PortUiUnsavedShow(PORT_UI_UNSAVED_SETTINGS, "tavro.ini", longWhy.c_str());
    EXPECT_EQ(strlen(PortUiUnsavedText(PORT_UI_UNSAVED_SETTINGS)), size_t(UNSAVED_SIZE - 1)) << "cut, not overrun";
}

}  // namespace
