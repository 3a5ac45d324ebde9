// Process start-up: command line, developer switches, the start-up order and
// the quit sequence.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "audio/audio_out.h"
#include "machine/fault.h"
#include "frame/dev_switches.h"
#include "frame/frame.h"
#include "input/input.h"
#include "port/game.h"
#include "port/config.h"
#include "port/memory.h"
#include "port/port.h"
#include "port/ppu.h"
#include "port/version.h"
#include "port/sram.h"
#include "frame/state.h"
#include "hd/hd_hud.h"
#include "machine/soft_reset.h"
#include "system/data_folder.h"
#include "system/startup.h"
#include "ui/ui.h"
#include "video/present.h"
#include "video/window.h"

int gPortIntroRequested;
// -1 means not given, here and for the test switches below. A language is stored as its place in
// PortParseCommandLine's list, so 0 is en.
int gPortStartupLanguage = -1;
int gPortMovieTest = -1;
int gPortBattleTest = -1;
int gPortBattleRoom = -1;
int gPortEventTest = -1;
int gPortRandomSeed = -1;
int gPortStoryTest = -1;
int gPortStoryFloor = -1;
int gPortStoryWorld = -1;

// Null until PortVideoCreate; PortFatal may ask for the window before that.
static SDL_Window* sWindow;
static SDL_Renderer* sRenderer;
static uint32_t* sComposite;
static uint32_t* sHudBuf;

SDL_Window* PortWindow() { return sWindow; }
SDL_Renderer* PortRenderer() { return sRenderer; }
uint32_t* PortCompositeBuffer() { return sComposite; }
uint32_t* PortHudBuffer() {
    // Only the HD HUD draws here: made on its first use.
    if (!sHudBuf)
        sHudBuf = static_cast<uint32_t*>(
            PortPictureCalloc(size_t(PORT_CANVAS_MAX_W) * PORT_CANVAS_MAX_H, sizeof(uint32_t)));
    // PortFatal exits, so callers need no null check.
    if (!sHudBuf) PortFatal("Out of memory for the picture buffers");
    return sHudBuf;
}

const char* PortUsage() {
    return "Usage: tavro [options]\n"
           "  --data-dir FOLDER   settings, saves and the log live there (default: the program's folder)\n"
           "  --rom FILE          the cartridge dump to play (European version, Q4XP, 32 MiB)\n"
           "  --language CODE     en, fr, de, it or es\n"
           "  --intro             play the introduction\n"
           "  --help              print this text\n"
           "  --version           print the version\n";
}

// What cannot be taken is refused as an unknown option is: the reason, the
// usage, status 2.
PORT_PRINTF(1, 0) static int Refuse(const char* fmt, const char* arg) {
    fputs("tavro: ", stderr);
    fprintf(stderr, fmt, arg);
    fprintf(stderr, "\n%s", PortUsage());
    return 2;
}

// Returns -1 to go on, or the exit status for StartPlatform: 0 after printing the help or the
// version, 2 after a refusal. Options take effect as they are read, so a repeated --rom or
// --language keeps its last value.
int PortParseCommandLine(int argc, char** argv) {
    static const char* const kLanguages[] = {"en", "fr", "de", "it", "es"};
    for (int i = 1; i < argc; i++) {
        const char* a = argv[i];
        bool hasValue = i + 1 < argc;
        // Worked out apart from the branches so that one test refuses a missing value before any
        // of them reads argv[++i]. The next argument is taken as the value whatever it looks like,
        // also when it begins with a dash.
        bool needsValue = strcmp(a, "--data-dir") == 0 || strcmp(a, "--rom") == 0 || strcmp(a, "--language") == 0;
        if (strcmp(a, "--intro") == 0) {
            gPortIntroRequested = 1;
        } else if (strcmp(a, "--help") == 0 || strcmp(a, "-h") == 0) {
            fputs(PortUsage(), stdout);
            return 0;
        } else if (strcmp(a, "--version") == 0) {
            // The SDL version here is the one compiled against; LogHeader asks the library in use.
            printf("tavro %s (%s, PC, commit %s), SDL %d.%d.%d\n", PORT_VERSION, PORT_GAME_TITLE, PORT_COMMIT,
                   SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL);
            return 0;
        } else if (needsValue && !hasValue) {
            return Refuse("option '%s' needs a value", a);
        } else if (strcmp(a, "--data-dir") == 0) {
            PortConfigSetDataPath(argv[++i]);
        } else if (strcmp(a, "--rom") == 0) {
            gPortRomPath = argv[++i];
        } else if (strcmp(a, "--language") == 0) {
            const char* code = argv[++i];
            int language = -1;
            for (int l = 0; l < 5; l++) {
                if (strcmp(code, kLanguages[l]) == 0) language = l;
            }
            if (language < 0) return Refuse("unknown language '%s' (en, fr, de, it or es)", code);
            gPortStartupLanguage = language;
        } else if (a[0] == '-') {
            return Refuse("unknown option '%s'", a);
        } else {
            return Refuse("unexpected argument '%s'", a);
        }
    }
    return -1;
}

// Reads a decimal integer and reports where it stopped; 0 when there is none.
static bool ReadInt(const char* s, long* value, const char** end) {
    char* e;
    *value = strtol(s, &e, 10);
    *end = e;
    // strtol leaves e at s when it finds no digits, which tells a missing number from a real 0.
    return e != s;
}

void PortReadStartSwitches() {
    const char* s;
    long a, b, c;
    const char* end;
    if ((s = getenv("TAVRO_MOVIE")) && ReadInt(s, &a, &end)) gPortMovieTest = int(a);
    // Packs the first number into bits 0-7, the second into bits 8-15, and sets bit 16 for a
    // nonzero third. "5:2:1" gives 5 + 512 + 65536 = 66053; plain "5" gives 5, as the later
    // numbers are read only after a colon.
    if ((s = getenv("TAVRO_BATTLE")) && ReadInt(s, &a, &end)) {
        int value = int(a & 0xFF);
        if (*end == ':' && ReadInt(end + 1, &b, &end)) {
            value |= int((b * 256) & 0xFFFF);
            if (*end == ':' && ReadInt(end + 1, &c, &end) && c != 0) value |= 0x10000;
        }
        gPortBattleTest = value;
    }
    if ((s = getenv("TAVRO_ROOM")) && ReadInt(s, &a, &end) && a >= 0 && a <= 255) gPortBattleRoom = int(a);
    // Both numbers are required: "3:7" gives 768 + 7 = 775, while "3" leaves the switch at -1.
    if ((s = getenv("TAVRO_EVENT")) && ReadInt(s, &a, &end) && *end == ':' && ReadInt(end + 1, &b, &end))
        gPortEventTest = int((a * 256) | (b & 0xFF));
    if ((s = getenv("TAVRO_SEED"))) gPortRandomSeed = PortParseSeedSwitch(s);
    if ((s = getenv("TAVRO_STORY"))) {
        PortStorySwitch story = PortParseStorySwitch(s);
        gPortStoryTest = story.event;
        gPortStoryFloor = story.floor;
        gPortStoryWorld = story.world;
    }
}

// "480x320" sets both sizes and returns 1. A value that is unset, malformed or below 240x160
// returns 0 and leaves w and h alone, so the caller's defaults stand.
int PortParseWindowSwitch(const char* value, int* w, int* h) {
    int cw, ch;
    if (!value || sscanf(value, "%dx%d", &cw, &ch) != 2 || cw < 240 || ch < 160) return 0;
    *w = cw;
    *h = ch;
    return 1;
}

// The notices of the files left unwritten, all at once, stay on the window
// before it goes: for four seconds (paced as the game is), or until a key, a
// button or another close.
static void HoldNotice() {
    // Without a renderer or a frame there is no picture to put the notice on.
    if (!PortRenderer() || !gPortFrame) return;
    for (int frames = 0; PortUiUnsavedShown() && frames < 240; frames++) {
        bool done = false;
        // The whole queue is drained before done is tested. Key repeats do not count, so a key
        // still held from before does not dismiss the notice.
        for (SDL_Event e; SDL_PollEvent(&e);)
            done = done || e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && !e.key.repeat) ||
                   e.type == SDL_CONTROLLERBUTTONDOWN ||
                   (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE);
        if (done) return;
        PortPresent();
        PortPace();
    }
}

// Saving comes first, while the window still exists to show a failure. Both saves run whatever the
// first returns, so HoldNotice can show their notices together. Does not return.
void PortQuit() {
    const int saved = PortSramQuitSync();
    const int settingsSaved = PortConfigSave();
    if (!saved || !settingsSaved) HoldNotice();
    // When this is nonzero, SDL_WasInit(0) gives the mask of running subsystems, from which audio
    // is taken out.
    const int audioOpen = PortAudioQuit();
    PortHdHudShutdown();
    // With the audio device open, the other subsystems only: the exit closes it.
    if (audioOpen)
        SDL_QuitSubSystem(SDL_WasInit(0) & ~uint32_t(SDL_INIT_AUDIO));
    else
        SDL_Quit();
    exit(0);
}

// The renderer needs the window, and ApplyWindowMode comes last, when both exist. A failure to
// make the window, the composite buffer or the renderer ends the process, so on return none of the
// three is null.
void PortVideoCreate(int ww, int wh) {
    sWindow = SDL_CreateWindow(PORT_GAME_TITLE, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!sWindow) PortFatal("Could not create the window: %s", SDL_GetError());
    SDL_SetWindowMinimumSize(sWindow, 240, 160);

    PortCanvasAlloc();
    size_t pixels = size_t(PORT_CANVAS_MAX_W) * PORT_CANVAS_MAX_H;
    sComposite = static_cast<uint32_t*>(calloc(pixels, sizeof(uint32_t)));
    if (!sComposite) PortFatal("Out of memory for the picture buffers");

    sRenderer = SDL_CreateRenderer(sWindow, -1, 0);
    if (!sRenderer) PortFatal("Could not create the renderer: %s", SDL_GetError());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sRenderer, &info) == 0) PortLog("Renderer: %s", info.name);
    ApplyWindowMode();
}

// Without a display SDL would fall back to drivers that open no visible
// window; a video driver the user chose is left to SDL.
static void RequireDisplay() {
    // An empty variable counts as unset, here and below.
    const char* driver = getenv("SDL_VIDEODRIVER");
    if (driver && driver[0]) return;
    const char* x11 = getenv("DISPLAY");
    const char* wayland = getenv("WAYLAND_DISPLAY");
    if ((x11 && x11[0]) || (wayland && wayland[0])) return;
    PortFatal(
        "No display to open the game's window on.\n\n"
        "Neither DISPLAY (X11) nor WAYLAND_DISPLAY is set. Start the game from a desktop session, "
        "or choose a video driver with SDL_VIDEODRIVER.");
}

// The log's first lines: what a bug report needs to know about this run.
static void LogHeader() {
    SDL_version sdl;
    SDL_GetVersion(&sdl);
    PortLog("Tavro PC %s, commit %s, SDL %d.%d.%d", PORT_VERSION, PORT_COMMIT, sdl.major, sdl.minor, sdl.patch);
    // An empty name yields the folder's own prefix, which is empty for the current folder.
    const char* folder = PortConfigPath("");
    PortLog("Data folder: %s", folder[0] ? folder : "(the current folder)");
    PortLog("Settings file: %s", PortConfigPath(PORT_CONFIG_FILE));
    if (gPortRomPath)
        PortLog("Dump: %s (given with --rom)", gPortRomPath[0] ? gPortRomPath : "(an empty name)");
    else
        PortLog("Dump: looked for in the data folder (baserom.gba, roms/Q4XP.gba, *.gba)");
}

// Everything up to the game's first frame that runs once per process.
static int StartPlatform(int argc, char** argv) {
    // Parsed first, because --data-dir must be known before the folder is prepared and LogHeader
    // writes to the log in it, and because --help, --version and refusals end the process here.
    int exitNow = PortParseCommandLine(argc, argv);
    if (exitNow >= 0) exit(exitNow);
    PortDataFolderPrepare();
    LogHeader();
    PortRemoveStaleTemps();
    PortReadStartSwitches();
    PortMemoryInit();
    // Checked before SDL_Init, which could otherwise succeed with a driver that shows nothing.
    RequireDisplay();
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0)
        PortFatal("SDL_Init failed: %s", SDL_GetError());
    PortConfigLoad();

    int cw, ch;
    PortConfigView(gPortConfig.viewMode, &cw, &ch);
    PortPpuSetResolution(cw, ch);
    // A scale of 3 on a 240x160 screen gives 720x480; TAVRO_WINDOW, when valid, replaces both
    // sizes.
    int ww = gPortConfig.windowScale * gPortScreen.width;
    int wh = gPortConfig.windowScale * gPortScreen.height;
    PortParseWindowSwitch(getenv("TAVRO_WINDOW"), &ww, &wh);
    PortVideoCreate(ww, wh);

    PortPaceInit();

    // A failed load goes back through PortMain as exit status 1.
    if (!PortRomLoad()) return 1;
    PortSramLoad();
    PortInputInit();
    PortAudioInit();
    PortUiInit();
    PortBiosAreaRefresh();

    PortTakeDataSnapshot();

    PortCrashHandlerInstall();
    PortBiosFaultInstall();
    PortWatchdogStart();
    const char* state = getenv("TAVRO_LOADSTATE");
    // A value that PortStateSwitchAtFrames does not take is used as a state file's name in the
    // data folder.
    if (state && !PortStateSwitchAtFrames(state)) PortStateRequestLoad(PortConfigPath(state));
    return 0;
}

const PortGame* gPortGameCalls;
void PortSetGame(const PortGame* game) { gPortGameCalls = game; }

int PortMain(int argc, char** argv, const PortGame* game) {
    // Set before start-up, so that code running during it already finds the game's calls.
    PortSetGame(game);
    int status = StartPlatform(argc, argv);
    if (status) return status;
    PortRunGame();
}
