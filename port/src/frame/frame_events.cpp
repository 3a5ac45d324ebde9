// Window and input events of the frame cycle: quit, the save-state keys,
// the fullscreen toggle; everything else goes to the overlay or the input.
#include <SDL.h>

#include <cstdio>

#include "frame/frame.h"
#include "input/input.h"
#include "port/config.h"
#include "port/port.h"
#include "frame/state.h"
#include "ui/ui.h"
#include "video/window.h"

// Slots run 1-9 and wrap both ways.
static void StepSlot(int step) {
    int slot = (gPortStateSlot + step) % 9;
    gPortStateSlot = slot == 0 ? 9 : slot;
    char text[16];
    snprintf(text, sizeof text, "Slot %d", gPortStateSlot);
    PortUiNotice(text);
}

static void ToggleFullscreen() {
    gPortConfig.fullscreen = !gPortConfig.fullscreen;
    ApplyWindowMode();
    PortConfigSave();
}

// 1 when the key press was one of the frame cycle's own keys.
static int HandleKey(const SDL_KeyboardEvent& key) {
    switch (key.keysym.sym) {
        case SDLK_F5:
            if (key.repeat) return 0;
            PortStateRequestSave(nullptr);
            return 1;
        case SDLK_F9:
            if (key.repeat) return 0;
            PortStateRequestLoad(nullptr);
            return 1;
        case SDLK_F6: StepSlot(8); return 1;
        case SDLK_F7: StepSlot(1); return 1;
        case SDLK_F11: ToggleFullscreen(); return 1;
        case SDLK_RETURN:
            if (!(key.keysym.mod & KMOD_ALT)) return 0;
            ToggleFullscreen();
            return 1;
        case SDLK_F4:
            // Quits as the window's close button does, also where no window
            // manager turns Alt+F4 into a close.
            if (!(key.keysym.mod & KMOD_ALT)) return 0;
            PortQuit();
        default: return 0;
    }
}

void PortPumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) PortQuit();
        // A key or button pressed takes the held notices away; the press
        // still goes on as ever.
        if ((e.type == SDL_KEYDOWN && !e.key.repeat) || e.type == SDL_CONTROLLERBUTTONDOWN) PortUiUnsavedDismiss();
        if (e.type == SDL_KEYDOWN && HandleKey(e.key)) continue;
        // Releases reach the mapping even when the overlay takes them, so no
        // key stays held behind it.
        if (!PortUiHandleEvent(&e) || e.type == SDL_KEYUP) PortInputHandleEvent(&e);
    }
}
