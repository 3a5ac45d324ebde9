#pragma once
// The developer modes driven through the game's main loop with scripted
// keys, recording every mode request (name and argument) as it is made.
#include <gtest/gtest.h>

#include "machine_bytes.h"

#include <string>
#include <vector>

#include "debug/debug_text.h"
#include "gba/io_reg.h"
#include "intr.h"
#include "key.h"
#include "main.h"
#include "mode.h"
#include "mode_table.h"
#include "port/port.h"
#include "test_reset.h"

struct ModeRequestSeen {
    std::string name;
    s32 arg;
    bool heapReset;
};

struct DebugModesTest : testing::Test {
    std::vector<ModeRequestSeen> requests;
    bool wasPending = false;
    bool started = false;  // this test started the game: its mode is ours to leave

    // A cold start with no developer switch, then `mode` requested.
    void Boot(const Mode* mode, s32 arg = 0) {
        LeaveMode();
        // A mode another test left running is forgotten, not left: the heaps
        // it holds are set up again below.
        gCurrentMode = nullptr;
        gCurrentModeUpdate = nullptr;
        gPendingMode = nullptr;
        gModeTransitionCallback = nullptr;
        gModeVBlankCallback = nullptr;
        gModeFlags = 0;
        started = true;
        ColdBootForTest();
        if (mode) SwitchTo(mode, arg);
    }
    // Requests `mode` and runs until it runs its own update (two held frames
    // after its start).
    void SwitchTo(const Mode* mode, s32 arg = 0) {
        ModeRequest(mode, arg);
        for (int i = 0; i < 30 && (gPendingMode || gCurrentMode != mode || (gModeFlags & MODE_FLAG_DISPLAY_HELD)); i++)
            Frame();
        Frame();
        requests.clear();
    }
    void Frame(u16 keys = 0) {
        REG_KEYINPUT = u16(~keys & KEYS_MASK);
        MainLoopFrame();
        bool pending = gPendingMode != nullptr;
        if (pending && !wasPending)
            requests.push_back({gPendingMode->name, gPendingModeArg, (gModeFlags & MODE_FLAG_HEAP_RESET) != 0});
        wasPending = pending;
        if (gIntrTable[INTR_SLOT_VBLANK]) gIntrTable[INTR_SLOT_VBLANK]();
        gFrameCounter++;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; i++) Frame();
    }
    // Each key pressed for one frame and released for one.
    void Press(const std::vector<u16>& keys) {
        for (u16 k : keys) {
            Frame(k);
            Frame(0);
        }
    }
    std::string LastRequest() const { return requests.empty() ? "none" : requests.back().name; }
    // The running mode leaves and frees what it holds, before the heaps are
    // set up again.
    void LeaveMode() {
        if (!started) return;
        ModeCallExit();
        gCurrentMode = nullptr;
        DebugTextDestroy();
    }
    // The game's globals as at power-on: pointers an earlier test left into
    // its heaps are gone. A fixture that sets up more calls this first.
    void SetUp() override { PutFreshGameSections(); }
    void TearDown() override { LeaveMode(); }
};

inline std::vector<u16> Times(u16 key, int n) { return std::vector<u16>(size_t(n), key); }
inline std::vector<u16> operator+(std::vector<u16> a, const std::vector<u16>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
