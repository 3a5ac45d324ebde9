// The whole game on the synthetic cartridge, 1,500 frames unpaced on SDL's
// software renderer (dummy video): a battle with scripted keys in several
// windows and settings, then the field and world select side by side on the
// full test cartridge (both screens with their art; the field's enemies and
// spawns stopped so that no battle starts). Each
// repetition is one run of the built tavro; "fps" is the frame rate and
// game_ms, ppu_ms and present_ms the split of a frame, all from the game's
// profile lines after the first 240 frames. BM_GamePair runs two of those
// rows at once and gives their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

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
// The mode a run of each scene must be in at its end: a run that left its
// scene measured another.
const char* const kSceneMode[] = {"mode_battle", "Mode_MapFld", "mode_worldselect"};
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

// The data folder and options of one run in `win`; "" or why it cannot run.
// A battle is scripted for 1,500 frames; the field and world select run for
// `frames`.
std::string PrepareRun(const Window& win, const TempDir& dir, ChildOptions* o, int frames = 1500) {
    const SyntheticCart cart = win.scene == SCENE_BATTLE ? MakeBattleCart() : MakeTestCart();
    if (!cart.WriteFile(dir.File("baserom.gba"))) return "could not write the cartridge";
    dir.Write("tavro.ini", std::string("config_version=11\n") + win.ini);
    *o = win.scene == SCENE_BATTLE ? BattleRunOptions(dir.path, "2", "30:A" + KeyPresses(300, 1499, 6, "A", 4), 1500)
                                   : BattleRunOptions(dir.path, "", "", frames);
    o->env.erase("TAVRO_TRACE_BATTLE");
    // The field: a floor's world at its entry room, its enemies stopped;
    // world select over it.
    if (win.scene == SCENE_FIELD) o->env["TAVRO_MODE"] = "10:room:10101,12:fieldfreeze";
    if (win.scene == SCENE_WORLD_SELECT) o->env["TAVRO_MODE"] = "10:room:10101,100:mode_worldselect:0";
    o->env["TAVRO_PROFILE"] = "1";
    o->env["TAVRO_TRACE_MODES"] = "1";
    o->env["SDL_RENDER_DRIVER"] = "software";
    o->timeoutSeconds = 300;  // a slow present on a busy machine
    if (*win.size)
        o->env["TAVRO_WINDOW"] = win.size;
    else
        o->env.erase("TAVRO_WINDOW");
    return "";
}

// The modes of the "harness: frame N mode NAME" lines, in order.
std::vector<std::string> Modes(const std::string& log) {
    std::vector<std::string> modes;
    for (size_t at = log.find("harness: frame "); at != std::string::npos; at = log.find("harness: frame ", at + 1)) {
        const size_t name = log.find(" mode ", at), end = log.find('\n', at);
        if (name < end) modes.push_back(log.substr(name + 6, end - name - 6));
    }
    return modes;
}

// The profile of a finished run of `scene`, or "" in *error when it failed or
// left its scene's mode once in it (a battle and back to the field as well).
Profile RunProfile(const ChildResult& r, Scene scene, std::string* error) {
    Profile p = ReadProfile(r.stderrText);
    const std::vector<std::string> modes = Modes(r.stderrText);
    const std::string want = kSceneMode[scene];
    const auto in = std::find(modes.begin(), modes.end(), want);
    if (r.exitStatus != 0 || p.windows == 0)
        *error = "the run failed: " + r.stderrText.substr(0, 400);
    else if (in == modes.end())
        *error = "the run never reached " + want;
    else if (in + 1 != modes.end())
        *error = "the run left " + want + " for " + in[1];
    return p;
}

void BM_GameBattle(benchmark::State& state) {
    const Window& win = kWindows[state.range(0)];
    TempDir dir;
    ChildOptions o;
    if (std::string error = PrepareRun(win, dir, &o); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    Profile p;
    for (auto _ : state) {
        std::string error;
        p = RunProfile(RunChild(TavroPath(), o), win.scene, &error);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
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

// Two rows of kWindows run side by side: both games started at the same
// moment, so that a busy machine slows both alike and their ratio holds where
// rows run one after another swing. Each repetition is one pair; "ratio" is
// the first frame over the second, "share" (first - second) / first. The
// field and world select run longer: their frames are short.
struct Pair {
    const char* label;
    int first, second;  // rows of kWindows
    int frames;
};
const Pair kPairs[] = {
    {"HUD layer on against off, 1920x1080 canvas at window size", 3, 4, 1500},
    {"world select against the field, default window", 6, 5, 6000},
    {"world select against the field, 1920x1080", 8, 7, 6000},
};

void BM_GamePair(benchmark::State& state) {
    const Pair& pair = kPairs[state.range(0)];
    TempDir dirs[2];
    std::vector<ChildOptions> o(2);
    for (int i = 0; i < 2; i++) {
        const std::string error = PrepareRun(kWindows[i ? pair.second : pair.first], dirs[i], &o[i], pair.frames);
        if (!error.empty()) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    double frame[2] = {};
    for (auto _ : state) {
        const std::vector<ChildResult> r = RunChildren(TavroPath(), o);
        for (int i = 0; i < 2; i++) {
            std::string error;
            const Profile p = RunProfile(r[i], kWindows[i ? pair.second : pair.first].scene, &error);
            if (!error.empty()) {
                state.SkipWithError(error.c_str());
                return;
            }
            frame[i] = p.frame / p.windows;
        }
    }
    state.counters["first_ms"] = frame[0];
    state.counters["second_ms"] = frame[1];
    state.counters["first_fps"] = 1000.0 / frame[0];
    state.counters["second_fps"] = 1000.0 / frame[1];
    state.counters["ratio"] = frame[0] / frame[1];
    state.counters["share"] = (frame[0] - frame[1]) / frame[0];
    state.SetLabel(pair.label);
}
BENCHMARK(BM_GamePair)
    ->DenseRange(0, int(std::size(kPairs)) - 1)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
