// The deck mode, which hosts the deck editor (or the second character's
// deck menu), and the two tutorial modes of the second story.
#include "card/deck_modes.h"

#include "card/card_services.h"
#include "card/deck_menu.h"
#include "engine.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode_table.h"
#include "msg/msgwin.h"
#include "port/port.h"

// Hosts the deck screen and two short tutorial modes, each as an init, update and destroy function
// in a Mode record with its own one-task pool. The deck mode hands its task the address of
// sModeDeckResult and polls that byte each frame; once it holds a leaving result, the next mode is
// requested. The tutorial modes share init, destroy and the saved argument, set their tutorial
// flag and pass the argument on to the deck or battle mode.
static TaskPool sModeDeckTasks;
static u8 sModeDeckResult;
static TaskPool sDorranTutorialTasks;
static s32 sDorranTutorialModeArg;
u8 gDorranDeckTutorialState;

static bool LinkActive() { return gSystemFlags & SYSTEM_FLAG_LINK_ACTIVE; }

static void Mode_Deck_0(s32 arg) {
    PortLog("mode: %s arg %d", gModeDeck.name, int(arg));
    // Cleared before the task exists, so a result from an earlier visit cannot end this one at
    // once.
    sModeDeckResult = DECK_MENU_RESULT_NONE;
    TaskPoolInit(&sModeDeckTasks, 1);
    const TaskDesc* desc = (gGameState.flags & GAME_FLAG_DORRAN) ? &gTaskDescDeckmenu2Dorran : &gTaskDescDeckmenu2;
    // If the task cannot be created, a leaving result is stored by hand, and the first update then
    // leaves the mode instead of staying on an empty screen.
    if (!TaskCreate(&sModeDeckTasks, desc, &sModeDeckResult)) {
        PortLog("deck: no memory for the deck screen");
        sModeDeckResult = DECK_MENU_RESULT_RETURN_TO_MAP;
    }
    if (LinkActive()) m4aMPlayAllStop();
}

static void Mode_Deck_1() {
    if (LinkActive())
        gCardServices.recvLinkSettings();
    else
        UpdatePlayTime();
    TaskPoolUpdate(&sModeDeckTasks);
    TaskPoolDraw(&sModeDeckTasks);
    u8 result = sModeDeckResult;
    if (result != DECK_MENU_RESULT_RETURN_TO_MAP && result != DECK_MENU_RESULT_RETURN_TO_MENU) return;
    // Cleared so that the same result does not request a mode again on the next frame.
    sModeDeckResult = DECK_MENU_RESULT_NONE;
    PortLog("deck: left with result %u; equipped deck %u; decks hold %u, %u, %u cards", unsigned(result),
            unsigned(GetActiveDeckIndex()), unsigned(GetDeck(0)->cardCount), unsigned(GetDeck(1)->cardCount),
            unsigned(GetDeck(2)->cardCount));
    // The debug flag wins over an active link, and the difference between B and START matters only
    // in the last branch, as 1 or 0.
    if (gDebugFlags & DEBUG_FLAG_CHKBTL)
        ModeRequest(&gModeChkbtl, 0);
    else if (LinkActive())
        ModeRequest(&gModeSioBtlOption, 1);
    else
        ReturnToMap(result == DECK_MENU_RESULT_RETURN_TO_MENU ? 1 : 0);
}

static void Mode_Deck_2() { TaskPoolDestroy(&sModeDeckTasks); }

// The mode check comes first because the pool is set up only by the deck mode's init.
Task* GetDeckMenuTask() {
    if (gCurrentMode != &gModeDeck) return nullptr;
    Task* t = static_cast<Task*>(ListPoolFirst(&sModeDeckTasks.head));
    return t && IsTaskActive(t) ? t : nullptr;
}

const Mode gModeDeck = {"Mode_Deck", Mode_Deck_0, Mode_Deck_1, Mode_Deck_2};

static void DorranTutorialModeInit(s32 arg) {
    FadeStartIn(FADE_MODE_BLACK, 16);
    sDorranTutorialModeArg = arg;
    TaskPoolInit(&sDorranTutorialTasks, 1);
    gDorranDeckTutorialState = DORRAN_DECK_TUTORIAL_STATE_SHOW_MESSAGE;
}

static void DorranTutorialUpdatePool() {
    TaskPoolUpdate(&sDorranTutorialTasks);
    TaskPoolDraw(&sDorranTutorialTasks);
}

// Shows the message once the fade is over, then goes on when the window has closed. The state
// changes in the same frame as the window is created, so a second one is not opened.
static void Mode_dorran_deckTutorial_1() {
    if (!FadeIsActive()) {
        if (gDorranDeckTutorialState == DORRAN_DECK_TUTORIAL_STATE_SHOW_MESSAGE) {
            if (!IsMessageWindowOpen()) {
                CreateSysmsgwinTask(&sDorranTutorialTasks, CARD_MSG_DORRAN_DECK_TUTORIAL);
                gDorranDeckTutorialState = DORRAN_DECK_TUTORIAL_STATE_WAIT_MESSAGE;
            }
        } else if (!IsMessageWindowOpen()) {
            gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_DORRAN_DECK;
            ModeRequest(&gModeDeck, sDorranTutorialModeArg);
        }
    }
    DorranTutorialUpdatePool();
}

// Shows no message: its update sets the flag and requests the battle without waiting for the fade.
static void Mode_dorran_btlTutorial_1() {
    gGameState.progression.tutorialFlags |= TUTORIAL_FLAG_DORRAN_BATTLE;
    ModeRequest(&gModeBattle, sDorranTutorialModeArg);
    DorranTutorialUpdatePool();
}

static void DorranTutorialModeDestroy() { TaskPoolDestroy(&sDorranTutorialTasks); }

const Mode gModeDorranDeckTutorial = {"Mode_dorran_deckTutorial", DorranTutorialModeInit, Mode_dorran_deckTutorial_1,
                                      DorranTutorialModeDestroy};
const Mode gModeDorranBtlTutorial = {"Mode_dorran_btlTutorial", DorranTutorialModeInit, Mode_dorran_btlTutorial_1,
                                     DorranTutorialModeDestroy};
