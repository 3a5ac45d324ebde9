// Starting Tavro: its argument vector, the child process, and waiting for it.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

struct SDL_Window;

// Program path, --data-dir, --rom and, for the European version with a chosen game
// language, --language: one argument each, no quoting needed.
std::vector<std::string> GameArguments();

// Starts a program (argv[0] is its path) in a folder; -1 when it cannot be started.
pid_t SpawnGame(const std::vector<std::string>& argv, const std::filesystem::path& folder);

// Waits for the child in steps of 100 ms, calling between(), and returns true only for a
// normal exit with status 0: a kill by a signal or an unreadable status counts as an error.
bool WaitGame(pid_t pid, void (*between)());

// PLAY: saves both files, starts the game, hides the window while it runs, then reloads the
// settings and reports a failure through the notice.
void StartGame(SDL_Window* window);

// The line of a log that tells why the game stopped: its last "FATAL: " message (without
// the prefix), else its last non-empty line; "" when the log cannot be read.
std::string LastErrorLine(const std::filesystem::path& log);
// The game's summary of the tables it took from the dump ("data: N of M tables from the
// dump; placeholders: ..."), its last one in the log; "" when there is none.
std::string TablesSummaryLine(const std::filesystem::path& log);
// The notice after a failed game: the log's path and, when there is one, its error line.
std::string GameFailedNotice();
