// The whole game: a battle on the synthetic cartridge, 1,500 frames unpaced
// with scripted keys, in three windows on SDL's software renderer (dummy
// video). Each repetition is one run of the built tavro; "fps" is the frame
// rate and game_ms, ppu_ms and present_ms the split of a frame, all from the
// game's profile lines after the first 240 frames.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "btl_cart.h"
#include "btl_run.h"
#include "child_process.h"
#include "temp_dir.h"

namespace {

struct Window {
    const char* label;
    const char* size;  // "TAVRO_WINDOW"; empty: the default window
    const char* ini;   // settings beside the version
};
const Window kWindows[] = {
    {"default window", "", ""},
    {"1920x1080", "1920x1080", ""},
    {"1920x1080 wide, zoom 2", "1920x1080", "view_mode=1\nzoom=2\n"},
};

struct Profile {
    double ppu = 0, present = 0, frame = 0;
    int windows = 0;
};

// Sums the "profile:" lines but the first (start-up and the battle's setup).
Profile ReadProfile(const std::string& log) {
    Profile p;
    int seen = 0;
    for (size_t at = log.find("profile: "); at != std::string::npos; at = log.find("profile: ", at + 1)) {
        int w, h;
        double ppu, present, frame;
        if (sscanf(log.c_str() + at, "profile: canvas %dx%d ppu %lf ms present %lf ms frame %lf ms", &w, &h, &ppu,
                   &present, &frame) != 5 || seen++ == 0)
            continue;
        p.ppu += ppu;
        p.present += present;
        p.frame += frame;
        p.windows++;
    }
    return p;
}

void BM_GameBattle(benchmark::State& state) {
    const Window& win = kWindows[state.range(0)];
    TempDir dir;
    if (!MakeBattleCart().WriteFile(dir.File("baserom.gba"))) {
        state.SkipWithError("could not write the cartridge");
        return;
    }
    dir.Write("tavro.ini", std::string("config_version=11\n") + win.ini);
    ChildOptions o = BattleRunOptions(dir.path, "2", "30:A" + KeyPresses(300, 1499, 6, "A", 4), 1500);
    o.env.erase("TAVRO_TRACE_BATTLE");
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
    state.SetLabel(win.label);
}
BENCHMARK(BM_GameBattle)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
