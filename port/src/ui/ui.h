#pragma once
// The options overlay and the HD layers as the rest of the platform sees them.
#include <SDL.h>

#include <cstdint>

#include "port/ui.h"

// Start-up's step for the overlay (nothing to do).
void PortUiInit();
// Nonzero while the overlay (or the new-game wizard) is open: the frame cycle
// then holds the game.
int PortUiActive();
// Shows a short notice ("State 3 saved", "Slot 4"), localised, for 120 frames.
void PortUiNotice(const char* text);
// 1 while a notice is shown (it has frames left).
int PortUiNoticeShown();
// Files left unwritten each hold a notice of their own, "<name> could not be
// saved: <why>" in the overlay's language, drawn at the game's text size
// until a key or button is pressed or the file is written.
enum PortUiUnsavedFile { PORT_UI_UNSAVED_BATTERY, PORT_UI_UNSAVED_SETTINGS, PORT_UI_UNSAVED_COUNT };
void PortUiUnsavedShow(int file, const char* name, const char* why);
// The file was written: its notice goes.
void PortUiUnsavedClear(int file);
// A key or button went down: every held notice goes.
void PortUiUnsavedDismiss();
// 1 while a held notice is shown.
int PortUiUnsavedShown();
// The held notices, one box each from the top, their words wrapped to boxes
// at most `maxWidth` pixels wide, into a cleared buffer; returns the height
// used (0 when none) and the widest box's right edge in *usedWidth.
int PortUiDrawUnsaved(uint32_t* pixels, int width, int height, int maxWidth, int* usedWidth);
// Offers an event to the overlay; 1 when it took it.
int PortUiHandleEvent(const SDL_Event* e);
// Draws the overlay, its fades, the title hint and the skip prompt into the
// canvas copy being presented; advances the fade counters.
void PortUiDraw(uint32_t* pixels, int width, int height);
// 1 when PortUiDraw would leave the canvas copy as it is this frame.
int PortUiDrawsNothing();
// The notice, or the frame-rate line when shown, into a cleared buffer 14
// pixels high (the presentation's is 512 wide); returns the width used, 0
// when nothing was drawn.
int PortUiDrawNotice(uint32_t* pixels, int width, int height);
void PortUiSetFps(float display, float logic);
// The skip prompt for the presentation's own layer: 1 and its rectangle
// (x, y, w, h in buffer pixels) when drawn.
int PortUiDrawSkipLayer(uint32_t* pixels, int width, int height, int* rect);
// 1 when the presentation draws the skip prompt itself this frame.
void PortUiSkipOwnLayer(int on);
// Developer switches: close the overlay at once (no fade, no save), or
// toggle it.
void PortUiForceClose();
void PortUiHarnessToggle();

// Tests: the notice text as shown, a held notice's ("" when none), and the
// held-state queries of the open chord (null restores SDL's keyboard and
// gamepad state).
const char* PortUiNoticeText();
const char* PortUiUnsavedText(int file);
struct PortUiHeldQuery {
    int (*key)(int keycode);
    int (*pad)(int padId, int button);
};
void PortUiSetHeldQuery(const PortUiHeldQuery* query);
