#pragma once
// The options overlay's shared state and the calls between its parts: the
// item table (overlay_items.cpp), opening, input and the wizard (overlay.cpp)
// and drawing (overlay_draw.cpp).
#include <cstdint>

namespace ui {

enum Page { PAGE_MAIN, PAGE_REMAKE, PAGE_NEW_GAME };

enum WizKeyCode { WIZ_UP, WIZ_DOWN, WIZ_TOGGLE, WIZ_CONFIRM, WIZ_BACK };

enum { LANGUAGE_COUNT = 6, ITEM_COUNT = 38, MODE_MAX = 64, NOTICE_SIZE = 96, UNSAVED_SIZE = 192 };

// Item ids with a rule of their own.
enum Item {
    ITEM_VIEW = 0,
    ITEM_ASPECT = 1,
    ITEM_ZOOM = 2,
    ITEM_INTEGER_ZOOM = 3,
    ITEM_SCALING = 4,
    ITEM_FS_RES = 9,
    ITEM_SAVE_BANK = 18,
    ITEM_HEADER = 22,
    ITEM_REMAKE_SETTINGS = 28,
    ITEM_BACK = 29,
    ITEM_REMAKE_FIRST = 30,
    ITEM_REMAKE_BACK = 32,
    ITEM_VERSION = 33,
    ITEM_NG_DIFFICULTY = 34,
    ITEM_NG_START = 37,
};

// One overlay exists; every part reads and writes this record.
struct State {
    uint8_t open;
    int fade;     // frames since opening: 0-7 game fades out, 8-15 menu fades in
    int closing;  // 8 down to 1 while closing
    int ret;      // frames left of the fade back into the game
    int page;
    int cursor;
    int scroll;
    int fsPending = -1;  // pending fullscreen-resolution index, -1 none
    int modeW[MODE_MAX], modeH[MODE_MAX];
    int modeCount;
    int wizStep, wizCursor;
    int ngReledge;  // the remake version was confirmed in the wizard
    int ngQol;      // the one-button state when the wizard opened
    char notice[NOTICE_SIZE];
    int noticeFrames;
    char unsaved[2][UNSAVED_SIZE];  // held notices of files left unwritten, "" when none
    int unsavedWhy[2];              // where the reason starts in each
    int titleHintFrames;
    int harnessTick;
};
extern State gUi;

// The text column: the game's language when the overlay has it, else English.
int Language();

// Items.
int PageFirst(int page);
int PageEnd(int page);
bool ItemHidden(int item);
// 0 for the items that do nothing in the current view or mode.
int ItemEnabled(int item);
const char* Label(int item, int language);
void ValueText(int item, char* out, int size);
void Change(int item, int dir);
void Move(int dir);
void ConfirmFsRes();
int ModeIndex();

// Opening and closing, the wizard and the scripted-input switches.
void Close();
void WizKey(int key);
void WizFinish();
// Runs this steady frame's scripted input; 1 when an entry ran.
int HarnessFrame();
// The hold switch, once per steady drawn frame.
void HarnessHold();
void HarnessShot(const uint32_t* frame, int width, int height);

// Drawing. Every entry draws into the target, clipped to it.
void Target(uint32_t* frame, int width, int height);
int TextWidth(const char* text);
int DrawText(const char* text, int x, int y, uint32_t face, uint32_t shadow);
void DrawGlyph(int code, int x, int y, uint32_t face, uint32_t shadow);
void MenuBar(int x, int top, int w, bool selected);
void MenuButton(int x, int y, const char* text, int key);
// Builds the 240x160 menu picture from the cartridge (white where it has
// none); the first page drawn does this once.
void DecodeMenuArt();
const uint32_t* MenuArt();

// Localised texts of the drawing and the wizard.
extern const char* const sVersions[2][LANGUAGE_COUNT];
extern const char* const sDifficulty[3][LANGUAGE_COUNT];
extern const char* const sOnOff[2][LANGUAGE_COUNT];

}  // namespace ui
