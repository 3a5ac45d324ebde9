/*
 * Runs the game as a child process and reads its log afterwards. StartGame builds the arguments,
 * saves the settings, spawns the program in its own folder and blocks until it ends, so the
 * launcher draws nothing meanwhile. It then reloads the settings, records the outcome and the
 * tables summary for the selected version, and posts a notice on failure. The log readers return
 * an empty string when they find nothing.
 */
#include "game_start.h"

#include <cerrno>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>

#include <SDL.h>

#include "launcher.h"
#include "settings.h"
#include "versions.h"

extern char** environ;

std::vector<std::string> GameArguments() {
    std::vector<std::string> argv = {sState[sSelected].exePath.string(), "--data-dir", sRoot.string(), "--rom",
                                     RomPath(sSelected).string()};
    // Only version 0 takes a language; index 0 leaves the argument out, and so does an index
    // outside kGameLanguageIds.
    if (sSelected == 0 && sGameLanguage > 0 && sGameLanguage < kGameLanguageCount) {
        argv.push_back("--language");
        argv.push_back(kGameLanguageIds[sGameLanguage]);
    }
    return argv;
}

pid_t SpawnGame(const std::vector<std::string>& args, const std::filesystem::path& folder) {
    std::vector<char*> argv;
    // The pointers borrow from args, which must stay unchanged until posix_spawn returns; the null
    // entry ends the list.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    pid_t pid = -1;
    // The folder change happens in the child only. Both calls return an error number instead of
    // setting errno, and pid is reset because a failed spawn may leave it unspecified.
    if (posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()) != 0 ||
        posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

bool WaitGame(pid_t pid, void (*between)()) {
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        // An interrupted call is tried again at once; other errors end the wait as a failure.
        if (r < 0 && errno != EINTR) return false;
        if (r == 0) {
            timespec step{0, 100 * 1000 * 1000};
            nanosleep(&step, nullptr);
            if (between) between();
        }
    }
}

// The hidden window must not pile up events; nothing that happens meanwhile is acted on.
static void DiscardEvents() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    // SDL_FlushEvents drops only what is already queued, so pending system events are pumped in
    // first.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

// A log line without the seconds the game writes before each line.
static std::string WithoutTime(const std::string& line) {
    // Strips a short bracketed prefix: "[3.2] data: x" becomes "data: x". A line without a leading
    // bracket, or with its "] " past index 16, stays whole.
    size_t close = line.find("] ");
    if (line.empty() || line[0] != '[' || close == std::string::npos || close > 16) return line;
    return line.substr(close + 2);
}

std::string LastErrorLine(const std::filesystem::path& log) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(log, bytes, 16u << 20)) return {};
    std::string text(bytes.begin(), bytes.end());
    std::string last, fatal;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = WithoutTime(text.substr(start, end - start));
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.rfind("FATAL: ", 0) == 0) fatal = line.substr(7);
        if (!line.empty()) last = line;
        start = end + 1;
    }
    std::string line = fatal.empty() ? last : fatal;
    // A 250-byte line is cut to 197 bytes plus three dots, 200 in all.
    if (line.size() > 200) line = line.substr(0, 197) + "...";
    return line;
}

std::string TablesSummaryLine(const std::filesystem::path& log) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(log, bytes, 16u << 20)) return {};
    std::string text(bytes.begin(), bytes.end());
    std::string found;
    for (size_t at = text.find("data: "); at != std::string::npos; at = text.find("data: ", at + 1)) {
        size_t begin = text.rfind('\n', at);
        begin = begin == std::string::npos ? 0 : begin + 1;
        // Accepts the marker only at the start of a line, after the time: in "[3.2] data: 5" the
        // marker is at 6, so 12 characters are taken and, with the prefix gone, exactly the marker
        // remains.
        if (WithoutTime(text.substr(begin, at - begin + 6)) != "data: ") continue;
        size_t end = text.find('\n', at);
        std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line.find(" tables from the dump") != std::string::npos && line.size() <= 1024) found = line;
    }
    return found;
}

std::string GameFailedNotice() {
    std::filesystem::path log = sRoot / "tavro.log";
    std::string line = LastErrorLine(log);
    std::string text = sSpanish ? "El juego se cerr\xC3\xB3 con un error; revisa " + log.string() + "."
                                : "The game closed with an error; see " + log.string() + ".";
    if (!line.empty()) text += "\n" + line;
    return text;
}

void StartGame(SDL_Window* window) {
    std::vector<std::string> argv = GameArguments();
    SaveIni();
    SaveLauncherState();
    pid_t pid = SpawnGame(argv, sState[sSelected].exePath.parent_path());
    // A failed spawn returns before the window is hidden and leaves the recorded result of the
    // last run as it was.
    if (pid < 0) {
        PostNotice(Tr("Could not start the game.", "No se pudo iniciar el juego."), true);
        return;
    }
    if (window) SDL_HideWindow(window);
    bool ok = WaitGame(pid, DiscardEvents);
    if (window) {
        SDL_ShowWindow(window);
        SDL_RaiseWindow(window);
    }
    LoadIni();
    sState[sSelected].lastRunFailed = !ok;
    sState[sSelected].tables = TablesSummaryLine(sRoot / "tavro.log");
    if (!ok) PostNotice(GameFailedNotice(), true, true);
}
