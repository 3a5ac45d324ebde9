#pragma once
// A fresh options overlay on default settings, with the data folder in a
// temporary directory and the held keys of the open chord under test control.
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "main.h"
#include "port/config.h"
#include "port/reledge.h"
#include "temp_dir.h"
#include "ui/ui.h"
#include "ui/ui_internal.h"

struct OptionsFixture : testing::Test {
    TempDir dir;
    std::vector<uint32_t> frame = std::vector<uint32_t>(240 * 160, 0xFF808080u);
    static inline std::set<int> sHeldKeys;
    static inline std::set<std::pair<int, int>> sHeldButtons;  // (pad, button)

    void SetUp() override {
        PortConfigReset();
        PortConfigSetDataPath(dir.path.c_str());
        PortReledgeReset();
        ui::gUi = ui::State{};
        gLanguage = 0;
        sHeldKeys.clear();
        sHeldButtons.clear();
        static constexpr PortUiHeldQuery kQuery = {
            [](int key) { return int(sHeldKeys.count(key)); },
            [](int pad, int button) {
                return int(sHeldButtons.count({pad, button}));
            },
        };
        PortUiSetHeldQuery(&kQuery);
    }
    void TearDown() override {
        PortUiSetHeldQuery(nullptr);
        ui::gUi = ui::State{};
        PortConfigReset();
        PortReledgeReset();
        gLanguage = 0;
    }
    // Presents n frames of a 240x160 canvas.
    void Draw(int n) {
        for (int i = 0; i < n; i++) PortUiDraw(frame.data(), 240, 160);
    }
    // Opens the main page and runs its opening fade.
    void OpenSteady() {
        PortUiOpenOptions();
        Draw(16);
    }

    static SDL_Event Key(SDL_Keycode key, bool down = true, int repeat = 0) {
        SDL_Event e = {};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.repeat = Uint8(repeat);
        e.key.keysym.sym = key;
        return e;
    }
    static SDL_Event Button(int button, int pad = 0, bool down = true) {
        SDL_Event e = {};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = pad;
        e.cbutton.button = Uint8(button);
        return e;
    }
    static int Offer(SDL_Event e) { return PortUiHandleEvent(&e); }
};
