// The options overlay's lifecycle: opening and closing, the keyboard and
// gamepad mapping, the new-game wizard, notices, the title hint and the
// scripted-input switches. Drawing advances the fade counters.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/dev_switches.h"
#include "input/input.h"
#include "port/config.h"
#include "port/game.h"
#include "port/port.h"
#include "port/reledge.h"
#include "system/startup.h"
#include "ui/ui.h"
#include "ui/ui_internal.h"
#include "video/window.h"

namespace ui {

// The one record of the overlay. Input, the wizard, notices and the scripted runs all work on it,
// so a field changed in one place is seen by the others.
State gUi;

// The result indexes the word tables, so it must stay below LANGUAGE_COUNT: a missing game, a null
// pointer or a value out of range gives 0, the English row.
int Language() {
    const uint32_t* language = gPortGameCalls ? gPortGameCalls->language : nullptr;
    return language && *language < LANGUAGE_COUNT ? int(*language) : 0;
}

// ---- held keys and buttons for the open chord ----

static int SdlKeyHeld(int keycode) {
    // SDL reports key state by scancode, so the binding's keycode is first translated through the
    // current layout. A keycode with no place on it gives SDL_SCANCODE_UNKNOWN and counts as not
    // held.
    int count = 0;
    const Uint8* state = SDL_GetKeyboardState(&count);
    SDL_Scancode sc = SDL_GetScancodeFromKey(SDL_Keycode(keycode));
    return state && sc > SDL_SCANCODE_UNKNOWN && int(sc) < count && state[sc];
}

// padId is the instance id from the event, not a device index; a pad that is gone counts as not
// held.
static int SdlPadHeld(int padId, int button) {
    SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickID(padId));
    return c && SDL_GameControllerGetButton(c, SDL_GameControllerButton(button));
}

static constexpr PortUiHeldQuery kSdlHeld = {SdlKeyHeld, SdlPadHeld};
static const PortUiHeldQuery* sHeld = &kSdlHeld;

// A binding of 0 is unbound.
static bool ActionKeyHeld(int action) {
    for (int code : gPortConfig.keys[action])
        if (code != 0 && sHeld->key(code)) return true;
    return false;
}

// For pads a negative number is unbound, as 0 is a real button (SDL's A).
static bool ActionPadHeld(int padId, int action) {
    int button = gPortConfig.pad[action];
    return button >= 0 && sHeld->pad(padId, button);
}

static bool IsActionKey(int action, int code) {
    return code != 0 && (gPortConfig.keys[action][0] == code || gPortConfig.keys[action][1] == code);
}

// A or B held hands Start and Select to the game, so the soft-reset chord
// works when A and B go down first.
static bool SoftResetKeysHeld(int padId) {
    // A padId of -1 asks about the keyboard alone; a pad's chord is held back by either device.
    if (ActionKeyHeld(PORT_ACTION_A) || ActionKeyHeld(PORT_ACTION_B)) return true;
    return padId >= 0 && (ActionPadHeld(padId, PORT_ACTION_A) || ActionPadHeld(padId, PORT_ACTION_B));
}

// ---- closing and the wizard ----

void Close() {
    // Closing is a countdown from 8 that begins with gUi.open still set. A second call must not
    // restart it or save the settings again.
    if (gUi.closing > 0) return;
    gUi.closing = 8;
    PortConfigSave();
    PortInputSuppressUntilRelease();
}

// The version chosen in the wizard becomes the active mode here; until then it waits in ngReledge
// and may be changed by going back.
void WizFinish() {
    PortReledgeSetActive(gUi.ngReledge);
    PortLog("wizard: version=%d remake_mode=%d difficulty=%d hd_text=%d one_button=%d", gUi.ngReledge,
            gPortConfig.remakeMode, gPortConfig.remakeDifficulty, gPortConfig.hdText, PortQolButtons());
    Close();
}

// C++ keeps the sign of the dividend, so going up from row 0 of 3 gives -1 % 3 = -1, then 2 after
// adding n; the outer % brings values that were not negative back into range.
static int Wrap(int v, int n) { return ((v % n) + n) % n; }

// Step 1's rows, top to bottom: Beginner, Standard, Expert.
static constexpr int kRowDifficulty[3] = {1, 0, 2};

// Re:LoE goes on to the difficulty step with Standard marked; the original skips that step and
// goes to the last page.
static void WizConfirmVersion() {
    gUi.ngReledge = gUi.wizCursor == 1 ? 1 : 0;
    if (gUi.ngReledge) gPortConfig.remakeMode = 1;
    gPortConfig.hdText = gUi.ngReledge;
    // ngQol holds the buttons' state from when the wizard opened, so after trying Re:LoE and going
    // back, choosing the original brings that state back rather than leaving the buttons on.
    PortSetQolButtons(gUi.ngQol || gUi.ngReledge ? 1 : 0);
    PortVideoApplyConfig();
    gUi.wizStep = gUi.ngReledge ? 1 : 2;
    gUi.wizCursor = gUi.ngReledge ? 1 : 0;
}

// The last page: left and right change its option rows, the confirm key
// starts from any row (the overlay's old rule had confirm flip rows 0 and 1;
// a person expects confirm to go on, not to flip a setting).
static void WizOption(int key) {
    if (key == WIZ_CONFIRM) {
        WizFinish();
    } else if (gUi.wizCursor == 0) {
        gPortConfig.hdText = gPortConfig.hdText ? 0 : 1;
        PortVideoApplyConfig();
    } else if (gUi.wizCursor == 1) {
        // PortQolButtons is 1 only with all three on, so a mixed set is turned fully on first.
        PortSetQolButtons(!PortQolButtons());
    }
}

// Takes the same WIZ_ codes from keyboard, pad and scripted runs. Step 0 chooses the version, step
// 1 the difficulty, and any other step is the last page. Each change of step also sets the cursor,
// since its row means something else there.
void WizKey(int key) {
    int rows = gUi.wizStep == 0 ? 2 : 3;
    if (key == WIZ_UP || key == WIZ_DOWN) {
        gUi.wizCursor = Wrap(gUi.wizCursor + (key == WIZ_UP ? -1 : 1), rows);
        return;
    }
    switch (gUi.wizStep) {
        case 0:
            if (key == WIZ_CONFIRM) WizConfirmVersion();
            break;
        case 1:
            if (key == WIZ_CONFIRM) {
                gPortConfig.remakeDifficulty = kRowDifficulty[Wrap(gUi.wizCursor, 3)];
                gUi.wizStep = 2;
                gUi.wizCursor = 0;
            } else if (key == WIZ_BACK) {
                gUi.wizStep = 0;
                gUi.wizCursor = 1;
            }
            break;
        default:
            if (key == WIZ_CONFIRM || key == WIZ_TOGGLE) {
                WizOption(key);
            } else if (key == WIZ_BACK && gUi.ngReledge) {
                gUi.wizStep = 1;
                int d = gPortConfig.remakeDifficulty;
                // The inverse of kRowDifficulty: difficulty 1 is row 0, 0 is row 1 and the rest
                // row 2.
                gUi.wizCursor = d == 1 ? 0 : d == 0 ? 1 : 2;
            } else if (key == WIZ_BACK) {
                gUi.wizStep = 0;
                gUi.wizCursor = 0;
            }
            break;
    }
}

// ---- input while open ----

static void Activate() {
    // The resolution row has a confirm step of its own; on rows other than it and Back, confirm
    // acts like the right key.
    if (gUi.cursor == ITEM_FS_RES)
        ConfirmFsRes();
    else if (gUi.cursor == ITEM_BACK)
        Close();
    else
        Change(gUi.cursor, 1);
}

static void Back() {
    // The remake page goes back to its entry on the main page; from any other page the overlay
    // closes.
    if (gUi.page == PAGE_REMAKE) {
        gUi.page = PAGE_MAIN;
        gUi.cursor = ITEM_REMAKE_SETTINGS;
        PortVideoApplyConfig();
    } else {
        Close();
    }
}

static void PageKey(const SDL_KeyboardEvent& k) {
    switch (k.keysym.sym) {
        case SDLK_w:
        case SDLK_UP: Move(-1); break;
        case SDLK_s:
        case SDLK_DOWN: Move(1); break;
        case SDLK_a:
        case SDLK_LEFT: Change(gUi.cursor, -1); break;
        case SDLK_d:
        case SDLK_RIGHT: Change(gUi.cursor, 1); break;
        case SDLK_RETURN:
        case SDLK_SPACE:
        case SDLK_k:
        case SDLK_x: Activate(); break;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_j:
        case SDLK_z:
        case SDLK_F1:
            // The repeats of a held key must not leave the remake page and then close the overlay
            // as well.
            if (!k.repeat) Back();
            break;
        default: break;
    }
}

static void PageButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: Move(-1); break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: Move(1); break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: Change(gUi.cursor, -1); break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: Change(gUi.cursor, 1); break;
        case SDL_CONTROLLER_BUTTON_A: Activate(); break;
        case SDL_CONTROLLER_BUTTON_B: Back(); break;
        case SDL_CONTROLLER_BUTTON_BACK:
        case SDL_CONTROLLER_BUTTON_GUIDE:
        case SDL_CONTROLLER_BUTTON_START: Close(); break;
        default: break;
    }
}

// Returns -1 for keys the wizard ignores. Left and right share one toggle code, because the
// options it changes have two values. WizKey ignores WIZ_BACK on step 0, so Escape cannot leave
// the wizard.
static int WizardKeyOf(const SDL_KeyboardEvent& k) {
    switch (k.keysym.sym) {
        case SDLK_w:
        case SDLK_UP: return WIZ_UP;
        case SDLK_s:
        case SDLK_DOWN: return WIZ_DOWN;
        case SDLK_a:
        case SDLK_d:
        case SDLK_LEFT:
        case SDLK_RIGHT: return WIZ_TOGGLE;
        case SDLK_RETURN:
        case SDLK_SPACE:
        case SDLK_k:
        case SDLK_x: return WIZ_CONFIRM;
        case SDLK_ESCAPE:
        case SDLK_BACKSPACE:
        case SDLK_j:
        // The repeats of one held key would otherwise run back through several steps.
        case SDLK_z: return k.repeat ? -1 : WIZ_BACK;
        default: return -1;
    }
}

static int WizardKeyOfButton(int button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return WIZ_UP;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return WIZ_DOWN;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return WIZ_TOGGLE;
        case SDL_CONTROLLER_BUTTON_A:
        case SDL_CONTROLLER_BUTTON_START: return WIZ_CONFIRM;
        case SDL_CONTROLLER_BUTTON_B: return WIZ_BACK;
        default: return -1;
    }
}

// Returns 1 for each key and pad button event, releases included, even when nothing acts on it;
// other events, such as a request to quit, return 0.
static int HandleOpen(const SDL_Event* e) {
    if (e->type != SDL_KEYDOWN && e->type != SDL_KEYUP && e->type != SDL_CONTROLLERBUTTONDOWN &&
        e->type != SDL_CONTROLLERBUTTONUP)
        return 0;
    // Presses during the first steps of the fade-in and during closing are swallowed, so early
    // repeats of the key that opened the overlay do not act on a row.
    if (gUi.fade < 8 || gUi.closing > 0) return 1;
    bool wizard = gUi.page == PAGE_NEW_GAME;
    if (e->type == SDL_KEYDOWN) {
        if (!wizard) {
            PageKey(e->key);
        } else if (int key = WizardKeyOf(e->key); key >= 0) {
            WizKey(key);
        }
    } else if (e->type == SDL_CONTROLLERBUTTONDOWN) {
        if (!wizard) {
            PageButton(e->cbutton.button);
        } else if (int key = WizardKeyOfButton(e->cbutton.button); key >= 0) {
            WizKey(key);
        }
    }
    return 1;
}

static int HandleClosed(const SDL_Event* e) {
    if (e->type == SDL_CONTROLLERBUTTONDOWN) {
        int pad = int(e->cbutton.which), button = e->cbutton.button;
        int start = gPortConfig.pad[PORT_ACTION_START], select = gPortConfig.pad[PORT_ACTION_SELECT];
        // The event supplies one half of the chord and the held query the other, so Start and
        // Select may go down in either order.
        bool chord = !SoftResetKeysHeld(pad) && ((button == start && ActionPadHeld(pad, PORT_ACTION_SELECT)) ||
                                                 (button == select && ActionPadHeld(pad, PORT_ACTION_START)));
        if (button != SDL_CONTROLLER_BUTTON_GUIDE && !chord) return 0;
        PortUiOpenOptions();
        return 1;
    }
    if (e->type != SDL_KEYDOWN || e->key.repeat) return 0;
    int code = e->key.keysym.sym;
    // Unlike the chord, these open the overlay even with A or B held.
    if (code == SDLK_F1 || code == SDLK_ESCAPE) {
        PortUiOpenOptions();
        return 1;
    }
    bool chord = !SoftResetKeysHeld(-1) &&
                 ((IsActionKey(PORT_ACTION_START, code) && ActionKeyHeld(PORT_ACTION_SELECT)) ||
                  (IsActionKey(PORT_ACTION_SELECT, code) && ActionKeyHeld(PORT_ACTION_START)));
    if (!chord) return 0;
    PortUiOpenOptions();
    return 1;
}

// ---- scripted input ----

// "tick:a[:b]" entries separated by commas; calls f(a, b) for this tick's and
// tells whether any of them ran (f returns whether it did something).
template <typename F>
static int ForTickEntries(const char* list, int tick, int fields, F&& f) {
    // With fields 2 at tick 12, "12:3:1,20:4:-1" calls f(3, 1) and passes over the second entry.
    // An entry counts only with exactly fields + 1 numbers, so "12:3" would not run.
    int ran = 0;
    for (const char* p = list; p && *p;) {
        // Found before parsing, so a malformed entry does not hide those after it.
        const char* comma = strchr(p, ',');
        int v[3] = {0, 0, 0};
        int n = 0;
        char* end = const_cast<char*>(p);
        while (n < 3) {
            const char* at = end;
            v[n] = int(strtol(at, &end, 10));
            if (end == at) break;
            n++;
            if (*end != ':') break;
            end++;
        }
        if (n == fields + 1 && v[0] == tick && f(v[1], v[2])) ran = 1;
        p = comma ? comma + 1 : nullptr;
    }
    return ran;
}

static void LogVideo() {
    SDL_Window* w = PortWindow();
    SDL_Renderer* r = PortRenderer();
    const char* driver = SDL_GetCurrentVideoDriver();
    // A vsync of -999 in the log means that the renderer could not be asked.
    int fullscreen = 0, sw = 0, sh = 0, mw = 0, mh = 0, vsync = -999;
    if (w) {
        Uint32 flags = SDL_GetWindowFlags(w);
        fullscreen = (flags & SDL_WINDOW_FULLSCREEN) ? 1 : 0;
        SDL_DisplayMode mode;
        // Only an exclusive fullscreen window has a mode of its own.
        if ((flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN &&
            SDL_GetWindowDisplayMode(w, &mode) == 0) {
            mw = mode.w;
            mh = mode.h;
        }
        // The renderer's size is in pixels and can exceed the window's on a high-density display;
        // the window's own size is the fallback.
        if (!r || SDL_GetRendererOutputSize(r, &sw, &sh) != 0) SDL_GetWindowSize(w, &sw, &sh);
    }
    SDL_RendererInfo info;
    if (r && SDL_GetRendererInfo(r, &info) == 0) vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) ? 1 : 0;
    PortLog("options-video: tick=%d fullscreen=%d size=%dx%d mode=%dx%d vsync=%d driver=%s", gUi.harnessTick,
            fullscreen, sw, sh, mw, mh, vsync, driver ? driver : "none");
}

// The header and Back rows are refused. A dir of 0 counts as forward. The enabled state is read
// before the change, so the log tells how the row stood when the change was asked for.
static bool ScriptedChange(int item, int dir) {
    if (item < 0 || item >= ITEM_COUNT || item == ITEM_HEADER || item == ITEM_BACK) return false;
    char before[128], after[128];
    ValueText(item, before, sizeof before);
    int enabled = ItemEnabled(item);
    gUi.cursor = item;
    Change(item, dir < 0 ? -1 : 1);
    ValueText(item, after, sizeof after);
    PortLog("options-test: tick=%d item=%d enabled=%d before=[%s] after=[%s]", gUi.harnessTick, item, enabled, before,
            after);
    if (item == 8 || item == ITEM_FS_RES || item == 10) LogVideo();
    return true;
}

// The tick advances once a call while a list applies. PortUiOpenOptions sets it back to 0, so the
// first such call after opening is tick 1. Wizard keys apply on the new-game page, the options
// list otherwise.
int HarnessFrame() {
    const char* wizardKeys = getenv("TAVRO_WIZARD_KEYS");
    const char* actions = getenv("TAVRO_OPTIONS_ACTIONS");
    bool wizard = gUi.page == PAGE_NEW_GAME && wizardKeys;
    const char* list = wizard ? wizardKeys : actions;
    if (!list) return 0;
    gUi.harnessTick++;
    if (wizard) {
        return ForTickEntries(list, gUi.harnessTick, 1, [](int key, int) {
            PortLog("wizard-test: tick=%d step=%d cursor=%d key=%d", gUi.harnessTick, gUi.wizStep, gUi.wizCursor, key);
            WizKey(key);
            return true;
        });
    }
    return ForTickEntries(list, gUi.harnessTick, 2, ScriptedChange);
}

void HarnessShot(const uint32_t* frame, int width, int height) {
    char name[32];
    snprintf(name, sizeof name, "options_%04d_%02d.bmp", gUi.harnessTick, gUi.cursor);
    if (!PortWriteBmp(PortConfigPath(name), frame, width, height, width))
        PortLog("options: could not write %s: %s", name, SDL_GetError());
}

void HarnessHold() {
    const char* hold = getenv("TAVRO_OPTIONS_HOLD");
    if (!hold) return;
    int n = atoi(hold);
    // With a hold of 10 the overlay closes at the call that finds fade at 25 or more; while it is
    // closing, further calls are stopped by Close's own check.
    int before = gUi.fade++;
    if (before >= n + 15) Close();
}

}  // namespace ui

using namespace ui;

// ---- the overlay's public calls ----

// Start-up's step for the overlay: its record starts closed as it is, so
// there is nothing to set up.
void PortUiInit() {}

int PortUiActive() { return gUi.open; }

void PortUiOpenOptions() {
    if (gUi.open) return;
    gUi.open = 1;
    // A start at 16 is already past the 8 that HandleOpen waits for, so input counts at once.
    gUi.fade = getenv("TAVRO_OPTIONS_SHOT") ? 16 : 0;
    gUi.closing = gUi.ret = gUi.cursor = gUi.scroll = gUi.harnessTick = 0;
    gUi.page = PAGE_MAIN;
    gUi.fsPending = -1;
    if (const char* cursor = getenv("TAVRO_OPTIONS_CURSOR")) {
        int c = atoi(cursor);
        gUi.cursor = c < 0 ? 0 : c >= ITEM_COUNT ? ITEM_COUNT - 1 : c;
    }
    // Listed at each opening, so a display changed since the last one is seen.
    gUi.modeCount = PortVideoListModes(gUi.modeW, gUi.modeH, MODE_MAX);
}

// Runs that end by a frame count or press scripted keys cannot answer the
// wizard, which holds the frame count: they skip it as the automatic player does.
static bool ScriptedRun() { return getenv("TAVRO_QUIT") || getenv("TAVRO_SHOTS") || getenv("TAVRO_KEYS"); }

void PortUiOpenNewGame() {
    // Either scripted list brings the wizard up even in an automatic run, as the list can answer
    // it.
    if ((getenv("TAVRO_FAST") || getenv("TAVRO_BOT") || ScriptedRun()) && !getenv("TAVRO_OPTIONS_ACTIONS") &&
        !getenv("TAVRO_WIZARD_KEYS")) {
        PortReledgeSetActive(0);
        return;
    }
    // Opened first, since opening sets the main page and may move the cursor, which are then set
    // again for the wizard.
    PortUiOpenOptions();
    gUi.page = PAGE_NEW_GAME;
    gUi.ngReledge = 0;
    gPortConfig.hdText = 0;
    gUi.ngQol = PortQolButtons();
    gUi.wizStep = gUi.wizCursor = 0;
    PortVideoApplyConfig();
}

// Closes at once, without the countdown and without saving the settings as Close does.
void PortUiForceClose() {
    gUi.open = 0;
    gUi.closing = 0;
    gUi.ret = 0;
}

void PortUiHarnessToggle() {
    if (!gUi.open)
        PortUiOpenOptions();
    else
        Close();
}

int PortUiHandleEvent(const SDL_Event* e) { return gUi.open ? HandleOpen(e) : HandleClosed(e); }

void PortUiTitleHint() { gUi.titleHintFrames = 2; }

const char* PortUiNoticeText() { return gUi.notice; }

int PortUiNoticeShown() { return gUi.noticeFrames > 0; }

void PortUiSetHeldQuery(const PortUiHeldQuery* query) { sHeld = query ? query : &kSdlHeld; }

// Columns: State, saved, loaded, Slot, damaged; rows by the overlay's languages.
static constexpr const char* kNoticeWords[LANGUAGE_COUNT][5] = {
    {"State", "saved", "loaded", "Slot", "damaged"},
    {"État", "sauvegardé", "chargé", "Emplacement", "endommagé"},
    {"Zustand", "gespeichert", "geladen", "Platz", "beschädigt"},
    {"Stato", "salvato", "caricato", "Slot", "danneggiato"},
    {"Estado", "guardado", "cargado", "Ranura", "dañado"},
    {"ステート", "セーブ", "ロード", "スロット", "破損"},
};

void PortUiNotice(const char* text) {
    const char* const* words = kNoticeWords[Language()];
    int n = 0;
    if (!text) text = "";
    // sscanf counts the number as soon as it is read and does not tell whether the words after it
    // matched, so strstr checks them. "State 3 loaded" passes the first sscanf, fails on "saved"
    // and becomes "État 3 chargé" in French. Texts that fit no pattern are copied as they are, cut
    // to the buffer.
    if (sscanf(text, "State %d saved", &n) == 1 && strstr(text, "saved"))
        snprintf(gUi.notice, sizeof gUi.notice, "%s %d %s", words[0], n, words[1]);
    else if (sscanf(text, "State %d loaded", &n) == 1 && strstr(text, "loaded"))
        snprintf(gUi.notice, sizeof gUi.notice, "%s %d %s", words[0], n, words[2]);
    else if (sscanf(text, "State %d: damaged", &n) == 1 && strstr(text, ": damaged"))
        snprintf(gUi.notice, sizeof gUi.notice, "%s %d: %s", words[0], n, words[4]);
    else if (sscanf(text, "Slot %d", &n) == 1)
        snprintf(gUi.notice, sizeof gUi.notice, "%s %d", words[3], n);
    else
        snprintf(gUi.notice, sizeof gUi.notice, "%s", text);
    gUi.noticeFrames = 120;
}

// "<file> could not be saved: <why>" by the overlay's languages.
static constexpr const char* kUnsavedWords[LANGUAGE_COUNT] = {
    "%s could not be saved: %s",  "%s n'a pas pu être enregistré : %s", "%s konnte nicht gespeichert werden: %s",
    "Impossibile salvare %s: %s", "No se pudo guardar %s: %s",          "%sを保存できませんでした：%s",
};

static_assert(sizeof gUi.unsaved / sizeof gUi.unsaved[0] == PORT_UI_UNSAVED_COUNT, "one held notice a file");

static bool UnsavedFile(int file) { return file >= 0 && file < PORT_UI_UNSAVED_COUNT; }

void PortUiUnsavedShow(int file, const char* name, const char* why) {
    if (!UnsavedFile(file)) return;
    if (!why) why = "";
    // Each translation must take the name first and end with the reason; the offset below relies
    // on that.
    snprintf(gUi.unsaved[file], sizeof gUi.unsaved[file], kUnsavedWords[Language()], name ? name : "", why);
    const size_t len = strlen(gUi.unsaved[file]), whyLen = strlen(why);
    // unsavedWhy is where the reason begins: "a.cfg could not be saved: full" has 30 characters,
    // so 26. When the text was cut short and its end no longer matches, the offset is the text's
    // length.
    const bool last = whyLen <= len && strcmp(gUi.unsaved[file] + len - whyLen, why) == 0;
    gUi.unsavedWhy[file] = last ? int(len - whyLen) : int(len);
}

void PortUiUnsavedClear(int file) {
    // An empty text is what marks a file as having no notice.
    if (UnsavedFile(file)) gUi.unsaved[file][0] = 0;
}

void PortUiUnsavedDismiss() {
    for (int i = 0; i < PORT_UI_UNSAVED_COUNT; i++) gUi.unsaved[i][0] = 0;
}

// HoldNotice in the quit sequence keeps the window up while this is 1, up to its own limit.
int PortUiUnsavedShown() {
    for (int i = 0; i < PORT_UI_UNSAVED_COUNT; i++)
        if (gUi.unsaved[i][0]) return 1;
    return 0;
}

const char* PortUiUnsavedText(int file) { return UnsavedFile(file) ? gUi.unsaved[file] : ""; }
