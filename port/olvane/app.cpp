/*
 * Runs the launcher from start to exit: it loads the install and settings, opens an SDL window
 * with an OpenGL context, and draws Dear ImGui pages until an event asks to quit. Events go
 * through one chain: the quit test, then a binding capture, then ImGui. Drawing a frame does not
 * swap buffers, so one routine serves both the loop and the screenshot mode, which reads the
 * pixels back. The capture in progress, the launch request and the current notice are shared
 * variables that decide where keys go and how long the loop may sleep.
 */
#include "app.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <GL/gl.h>
#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include "file_browser.h"
#include "frame.h"
#include "game_start.h"
#include "launcher.h"
#include "platform.h"
#include "settings.h"
#include "style.h"
#include "versions.h"

namespace fs = std::filesystem;

bool CaptureHandleEvent(const SDL_Event& e) {
    if (sCapture.empty()) return false;
    if (e.type == SDL_KEYDOWN) {
        // Held-key repeats neither bind nor end the capture, so the press that is still down when
        // a capture starts is not taken as the answer.
        if (e.key.repeat) return false;
        SDL_Keycode key = e.key.keysym.sym;
        // Escape leaves the stored binding as it was and saves nothing.
        if (key == SDLK_ESCAPE) {
            sCapture.clear();
            return true;
        }
        if (key == SDLK_DELETE) {
            // Delete stores the unbound value, which differs by kind: -1 for a pad, where button 0
            // is a real button, and 0 for a key.
            Ini(sCapture) = sCapturePad ? -1 : 0;
        } else {
            // While a pad button is awaited, other keys are swallowed and the capture stays open.
            if (sCapturePad) return true;
            Ini(sCapture) = (int)key;
        }
        sCapture.clear();
        SaveIni();
        return true;
    }
    if (e.type == SDL_CONTROLLERBUTTONDOWN && sCapturePad) {
        Ini(sCapture) = e.cbutton.button;
        sCapture.clear();
        SaveIni();
        return true;
    }
    return false;
}

// The display's scale against 96 dpi, in quarter steps, at least 1.
static float ContentScale() {
    float ddpi, hdpi, vdpi;
    // Written as !(hdpi > 0) so that a NaN falls back to 1 as well as zero or a negative value.
    if (SDL_GetDisplayDPI(0, &ddpi, &hdpi, &vdpi) != 0 || !(hdpi > 0)) return 1.0f;
    // For example 140 dpi gives 1.458, times 4 is 5.83, rounded to 6, so the scale is 1.5.
    float scale = std::round(hdpi / 96.0f * 4.0f) / 4.0f;
    return std::clamp(scale, 1.0f, 4.0f);
}

// Builds and renders one frame into whichever framebuffer is bound, without swapping. The frame
// loop swaps afterwards; the screenshot mode binds its own framebuffer first and reads the result.
static void DrawFrame(SDL_Window* window) {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::PushFont(sFontBody);
    Frame(window);
    ImGui::PopFont();
    ImGui::Render();
    int w, h;
    // The viewport needs the size in pixels, which can differ from the window size on a
    // high-density display.
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(1, 1, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

using GenFn = void (*)(GLsizei, GLuint*);
using BindFn = void (*)(GLenum, GLuint);
using StorageFn = void (*)(GLenum, GLenum, GLsizei, GLsizei);
using AttachFn = void (*)(GLenum, GLenum, GLenum, GLuint);

constexpr GLenum kFramebuffer = 0x8D40, kRenderbuffer = 0x8D41, kRgba8 = 0x8058, kColorAttachment0 = 0x8CE0;

// Reads the framebuffer back and writes it as a BMP at path.
static void WriteShot(int w, int h, std::vector<unsigned char>& pixels, const fs::path& path) {
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return;
    for (int y = 0; y < h; ++y) {
        unsigned char* row = (unsigned char*)surface->pixels + (size_t)y * surface->pitch;
        // OpenGL returns the bottom row first and a surface starts at the top, so rows are copied
        // in reverse: with h = 720, row 0 takes source row 719.
        const unsigned char* src = pixels.data() + (size_t)(h - 1 - y) * w * 4;
        for (int x = 0; x < w; ++x) {
            row[4 * x + 0] = src[4 * x + 0];
            row[4 * x + 1] = src[4 * x + 1];
            row[4 * x + 2] = src[4 * x + 2];
            row[4 * x + 3] = 255;  // the window is opaque; blending leaves the read-back alpha below 1
        }
    }
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
}

// Draws every page off screen and writes olvane_<page>.bmp into folder, and for a page
// longer than its region olvane_<page>_end.bmp with the region scrolled to its end. False
// when the framebuffer entry points are missing (the caller runs the ordinary loop then).
static bool Screenshots(SDL_Window* window, const char* folder) {
    // These functions are looked up at run time, which needs a current context. All six are
    // checked before anything is created, so a false return leaves the OpenGL state untouched.
    auto genFramebuffers = (GenFn)SDL_GL_GetProcAddress("glGenFramebuffers");
    auto bindFramebuffer = (BindFn)SDL_GL_GetProcAddress("glBindFramebuffer");
    auto genRenderbuffers = (GenFn)SDL_GL_GetProcAddress("glGenRenderbuffers");
    auto bindRenderbuffer = (BindFn)SDL_GL_GetProcAddress("glBindRenderbuffer");
    auto renderbufferStorage = (StorageFn)SDL_GL_GetProcAddress("glRenderbufferStorage");
    auto framebufferRenderbuffer = (AttachFn)SDL_GL_GetProcAddress("glFramebufferRenderbuffer");
    if (!genFramebuffers || !bindFramebuffer || !genRenderbuffers || !bindRenderbuffer || !renderbufferStorage ||
        !framebufferRenderbuffer)
        return false;
    int w, h;
    SDL_GL_GetDrawableSize(window, &w, &h);
    GLuint fbo = 0, rbo = 0;
    genFramebuffers(1, &fbo);
    bindFramebuffer(kFramebuffer, fbo);
    genRenderbuffers(1, &rbo);
    bindRenderbuffer(kRenderbuffer, rbo);
    renderbufferStorage(kRenderbuffer, kRgba8, w, h);
    framebufferRenderbuffer(kFramebuffer, kColorAttachment0, kRenderbuffer, rbo);
    // One buffer of four bytes a pixel is reused for every shot, so the drawable size read above
    // must hold for the whole run.
    std::vector<unsigned char> pixels((size_t)w * h * 4);
    for (int page = 0; page < 5; ++page) {
        sPage = page;
        // Several frames are drawn because ImGui lays out from sizes measured in the frame before;
        // only the last one is kept.
        for (int i = 0; i < 3; ++i) DrawFrame(window);
        char name[64];
        std::snprintf(name, sizeof name, "olvane_%d.bmp", page);
        WriteShot(w, h, pixels, fs::path(folder) / name);
        // The scroll range is read after the page was drawn, so it belongs to this page. Zero
        // means that the page fits and needs no second shot.
        if (PageScrollMax() <= 0.0f) continue;
        gPageAtEnd = true;
        for (int i = 0; i < 3; ++i) DrawFrame(window);
        gPageAtEnd = false;
        std::snprintf(name, sizeof name, "olvane_%d_end.bmp", page);
        WriteShot(w, h, pixels, fs::path(folder) / name);
    }
    bindFramebuffer(kFramebuffer, 0);
    return true;
}

// At scale 1.5 in a 1920 x 1040 area at 0, 0 the design size is 1770 x 1140, cut to 1770 x 1040
// and placed at 75, 0. The minimum is 1440 x 960; it is cut to the final size rather than to the
// area, so it cannot exceed the window.
WindowPlace PlaceWindow(float scale, int usableX, int usableY, int usableW, int usableH) {
    WindowPlace p;
    p.w = std::min((int)(1180 * scale), usableW);
    p.h = std::min((int)(760 * scale), usableH);
    p.minW = std::min((int)(960 * scale), p.w);
    p.minH = std::min((int)(640 * scale), p.h);
    p.x = usableX + (usableW - p.w) / 2;
    p.y = usableY + (usableH - p.h) / 2;
    return p;
}

bool IsQuitEvent(const SDL_Event& e) {
    // Alt+F4 closes the window as the game's does, also where no window manager makes a close of it.
    return e.type == SDL_QUIT || (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) ||
           (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F4 && (e.key.keysym.mod & KMOD_ALT));
}

// One event of the loop; true when it asks to quit.
static bool HandleEvent(SDL_Event& e) {
    // Tested before the capture, so Alt+F4 closes the launcher instead of being stored as a
    // binding.
    if (IsQuitEvent(e)) return true;
    if (CaptureHandleEvent(e)) return false;
    // SDL sends button events only for opened controllers; for this event, which is a device
    // index.
    if (e.type == SDL_CONTROLLERDEVICEADDED) SDL_GameControllerOpen(e.cdevice.which);
    ImGui_ImplSDL2_ProcessEvent(&e);
    if (e.type == SDL_DROPFILE) {
        if (e.drop.file) InstallRom(e.drop.file);
        // SDL hands the path string of a drop event to the receiver, which must free it.
        SDL_free(e.drop.file);
    }
    return false;
}

int IdleWaitMs(int quietFrames) {
    // The library settles hover and focus over a few frames after the last event.
    if (quietFrames < kSettleFrames || sLaunch) return 0;
    int wait = kIdleWakeMs;  // files the pages look at may change meanwhile
    if (!sNotice.empty() && !sNoticeSticky) {
        double left = kNoticeSeconds - (UiTime() - sNoticeTime);
        // Rounded up with 1 ms added so the wake falls after the notice expires: 0.25 s left gives
        // 251 ms. A sticky notice sets no deadline.
        if (left > 0) wait = std::min(wait, (int)std::ceil(left * 1000.0) + 1);
    }
    return wait;
}

static void FrameLoop(SDL_Window* window) {
    int quietFrames = 0;
    for (bool quit = false; !quit;) {
        SDL_Event e;
        bool any = false;
        // At rest the loop sleeps in the event queue instead of drawing.
        if (int wait = IdleWaitMs(quietFrames); wait > 0 && SDL_WaitEventTimeout(&e, wait)) {
            any = true;
            // HandleEvent stands first so that it runs for every event, even once quit is set; the
            // other order would skip the remaining ones.
            quit = HandleEvent(e) || quit;
        }
        while (SDL_PollEvent(&e)) {
            any = true;
            quit = HandleEvent(e) || quit;
        }
        // A wait that times out counts as a quiet frame, so each idle wake draws once and the loop
        // goes back to sleep.
        quietFrames = any ? 0 : quietFrames + 1;
        std::vector<std::filesystem::path> notOpened;
        ReapHelpers(&notOpened);
        for (const auto& folder : notOpened) PostNotice(FolderNotOpened(folder, 0), true);
        if (SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) {
            // While minimised nothing is drawn or swapped, so this delay keeps the loop from
            // spinning; events and helpers are still served.
            SDL_Delay(50);
            continue;
        }
        DrawFrame(window);
        SDL_GL_SwapWindow(window);
        if (sLaunch) {
            // Cleared before the start so that one request starts one game. Resetting the quiet
            // count makes the loop draw fresh frames once StartGame returns.
            sLaunch = false;
            quietFrames = 0;
            StartGame(window);
        }
    }
}

int RunLauncher(const fs::path& root) {
    sRoot = root;
    ResolveUiLanguage();
    ScanInstall();
    LoadIni();
    LoadLauncherState();
    // The log is the last game's, started for the version last chosen.
    if (sSelected >= 0 && sSelected < kVersionCount && sState[sSelected].verified)
        sState[sSelected].tables = TablesSummaryLine(sRoot / "tavro.log");
    ResolveUiLanguage();
    SaveLauncherState();
    // Falls back to the first verified version when the chosen one is not verified; with none
    // verified the choice stays. This comes after the state is saved, so the fallback is not
    // written by that save.
    if (!sState[sSelected].verified)
        for (int i = 0; i < kVersionCount; ++i)
            if (sState[i].verified) {
                sSelected = i;
                break;
            }
    FileBrowserSetFolder(sRoot);

    // Without a display SDL would fall back to drivers that show nothing; a driver the
    // user chose is left to SDL.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(driver && *driver) && !(x11 && *x11) && !(wayland && *wayland)) {
        fprintf(stderr,
                "olvane: no display to open its window on: neither DISPLAY (X11) nor WAYLAND_DISPLAY is set. "
                "Start it from a desktop session.\n");
        return 1;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
        fprintf(stderr, "olvane: cannot start video: %s\n", SDL_GetError());
        return 1;
    }
    // SDL applies these attributes when it creates the window and context, so they must be set
    // first. OpenGL 3.0 matches the GLSL 130 given to the ImGui backend below.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    sScale = ContentScale();
    const char* shot = std::getenv("OLVANE_SHOT");
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (shot ? SDL_WINDOW_HIDDEN : 0);
    // Within the display's usable area (a 1280 x 720 screen is lower than the window).
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 1 << 15, 1 << 15};
    WindowPlace place = PlaceWindow(sScale, usable.x, usable.y, usable.w, usable.h);
    SDL_Window* window = SDL_CreateWindow("ReTavro", place.x, place.y, place.w, place.h, flags);
    if (!window) {
        fprintf(stderr, "olvane: cannot open its window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    // The frame a window manager puts round it must fit as well, once it is known.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0 && top + left + bottom + right > 0) {
        // With a 1280 x 720 area and a 30 pixel title bar, the height drops from 720 to 690 and
        // the content starts at y = 30. The window is only touched when the frame makes it
        // smaller.
        WindowPlace framed = PlaceWindow(sScale, usable.x + left, usable.y + top, usable.w - left - right,
                                         usable.h - top - bottom);
        if (framed.w < place.w || framed.h < place.h) {
            place = framed;
            SDL_SetWindowSize(window, place.w, place.h);
            SDL_SetWindowPosition(window, place.x, place.y);
        }
    }
    // Set after the border step, which may have lowered the minimum along with the size.
    SDL_SetWindowMinimumSize(window, place.minW, place.minH);
    SDL_GLContext gl = SDL_GL_CreateContext(window);
    if (!gl) {
        fprintf(stderr, "olvane: cannot make an OpenGL context for its window: %s\n", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    SDL_GL_MakeCurrent(window, gl);
    // Waiting for the display's refresh at each swap paces the loop while it is not asleep.
    SDL_GL_SetSwapInterval(1);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Keeps ImGui from writing its own settings file into the working directory.
    io.IniFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NavEnableGamepad;
    ApplyStyle();
    LoadFonts();
    ImGui_ImplSDL2_InitForOpenGL(window, gl);
    ImGui_ImplOpenGL3_Init("#version 130");
    LoadArt();
    if (const char* install = std::getenv("OLVANE_INSTALL")) InstallRom(install);

    // The window was created hidden for screenshots, so it must be shown if they could not be made
    // and the ordinary loop runs instead.
    if (!shot || !Screenshots(window, shot)) {
        if (shot) SDL_ShowWindow(window);
        FrameLoop(window);
    }

    // Torn down in reverse order: the backends need the ImGui context, and the OpenGL one also
    // needs its context still current.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    SDL_GL_DeleteContext(gl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
