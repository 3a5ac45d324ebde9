// The whole game on the synthetic cartridge, 1,500 frames unpaced on SDL's
// software renderer (dummy video): a battle with scripted keys in several
// windows and settings, then the field and world select side by side on the
// full test cartridge (both screens with their art). Each
// repetition is one run of the built tavro; "fps" is the frame rate and
// game_ms, ppu_ms and present_ms the split of a frame, all from the game's
// profile lines after the first 240 frames.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <iterator>
#include <string>

#include "btl_cart.h"
#include "btl_run.h"
#include "child_process.h"
#include "temp_dir.h"
#include "test_cart.h"

namespace {

enum Scene { SCENE_BATTLE, SCENE_FIELD, SCENE_WORLD_SELECT };

struct Window {
    const char* label;
    const char* size;  // "TAVRO_WINDOW"; empty: the default window
    const char* ini;   // settings beside the version
    Scene scene;
};
// Zoom 2 in the automatic view: one canvas pixel per window pixel.
const Window kWindows[] = {
    {"default window", "", "", SCENE_BATTLE},
    {"1920x1080", "1920x1080", "", SCENE_BATTLE},
    {"1920x1080 wide, zoom 2", "1920x1080", "view_mode=1\nzoom=2\n", SCENE_BATTLE},
    {"1920x1080 canvas at window size, HUD layer", "1920x1080", "zoom=2\n", SCENE_BATTLE},
    {"1920x1080 canvas at window size, no HUD layer", "1920x1080", "zoom=2\nhud_size=0\n", SCENE_BATTLE},
    {"field, default window", "", "", SCENE_FIELD},
    {"world select, default window", "", "", SCENE_WORLD_SELECT},
    {"field, 1920x1080", "1920x1080", "", SCENE_FIELD},
    {"world select, 1920x1080", "1920x1080", "", SCENE_WORLD_SELECT},
};

struct Profile {
    double ppu = 0, present = 0, frame = 0;
    int windows = 0;
    int canvasW = 0, canvasH = 0;
};

// Sums the "profile:" lines but the first (start-up and the battle's setup).
Profile ReadProfile(const std::string& log) {
    Profile p;
    int seen = 0;
    for (size_t at = log.find("profile: "); at != std::string::npos; at = log.find("profile: ", at + 1)) {
        int w, h;
        double ppu, present, frame;
        if (sscanf(log.c_str() + at, "profile: canvas %dx%d ppu %lf ms present %lf ms frame %lf ms", &w, &h, &ppu,
                   &present, &frame) != 5 ||
            seen++ == 0)
            continue;
        p.ppu += ppu;
        p.present += present;
        p.frame += frame;
        p.windows++;
        p.canvasW = w;
        p.canvasH = h;
    }
    return p;
}

void BM_GameBattle(benchmark::State& state) {
    const Window& win = kWindows[state.range(0)];
    TempDir dir;
    const SyntheticCart cart = win.scene == SCENE_BATTLE ? MakeBattleCart() : MakeTestCart();
    if (!cart.WriteFile(dir.File("baserom.gba"))) {
        state.SkipWithError("could not write the cartridge");
        return;
    }
    dir.Write("tavro.ini", std::string("config_version=11\n") + win.ini);
    ChildOptions o = win.scene == SCENE_BATTLE
                         ? BattleRunOptions(dir.path, "2", "30:A" + KeyPresses(300, 1499, 6, "A", 4), 1500)
                         : BattleRunOptions(dir.path, "", "", 1500);
    o.env.erase("TAVRO_TRACE_BATTLE");
    // The field: a floor's world at its entry room; world select over it.
    if (win.scene == SCENE_FIELD) o.env["TAVRO_MODE"] = "10:room:10101";
    if (win.scene == SCENE_WORLD_SELECT) o.env["TAVRO_MODE"] = "10:room:10101,100:mode_worldselect:0";
    o.env["TAVRO_PROFILE"] = "1";
    o.env["SDL_RENDER_DRIVER"] = "software";
    o.timeoutSeconds = 300;  // a slow present on a busy machine
    if (*win.size)
        o.env["TAVRO_WINDOW"] = win.size;
    else
        o.env.erase("TAVRO_WINDOW");
    Profile p;
    for (auto _ : state) {
        ChildResult r = RunChild(TavroPath(), o);
        p = ReadProfile(r.stderrText);
        if (r.exitStatus != 0 || p.windows == 0) {
            state.SkipWithError(("the run failed: " + r.stderrText.substr(0, 400)).c_str());
            return;
        }
    }
    const double frame = p.frame / p.windows, ppu = p.ppu / p.windows, present = p.present / p.windows;
    state.counters["fps"] = 1000.0 / frame;
    state.counters["game_ms"] = frame - ppu - present;
    state.counters["ppu_ms"] = ppu;
    state.counters["present_ms"] = present;
    state.counters["canvas_w"] = p.canvasW;
    state.counters["canvas_h"] = p.canvasH;
    state.SetLabel(win.label);
}
BENCHMARK(BM_GameBattle)
    ->DenseRange(0, int(std::size(kWindows)) - 1)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
