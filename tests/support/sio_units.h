#pragma once
// Two whole units on the simulated link cable: each unit's GBA memory and the
// game library's data and bss are swapped in around its main-loop frame (and
// its VBlank), each with its own key stream; the cable (SioBus) carries the
// link state and registers between them as for the link tests.
#include <functional>
#include <string>
#include <vector>

#include "gba/types.h"
#include "sio_bus.h"

class SioUnits {
public:
    // Both units started cold (the game's own start-up) on the ROM in place,
    // then `setUp` run on each (a mode request, a game state).
    explicit SioUnits(const std::function<void(int unit)>& setUp);
    ~SioUnits();

    // f with the whole unit in place (and its link state on the cable).
    void Run(int unit, const std::function<void()>& f);
    // One main-loop frame and VBlank on each unit, parent first, with its keys;
    // then the transfers the parent started. `before` runs in each unit's frame
    // before the main loop.
    void Frame(u16 keys0, u16 keys1, const std::function<void(int unit)>& before = nullptr);

    // The unit's picture as the GBA shows it now: 240x160 XRGB pixels. With
    // VL_SHOT_DIR set it is also written there as `name`.png.
    std::vector<uint32_t> Shot(int unit, const std::string& name = "");

    // The name and argument of each mode a unit requested ("mode_x 1").
    std::vector<std::string> requests[2];
    // Whether the unit's last frame ran its mode (not held for the partner).
    bool modeRan[2] = {};
    SioBus bus;

private:
    struct Image {
        std::vector<u8> bytes;
    };
    void Save(Image& image);
    void Load(const Image& image);
    Image mUnits[2];
    Image mHost;
    bool mWasPending[2] = {};
};
