#pragma once
// Runs a program (normally the built tavro) as a child process and collects
// its standard error and how it ended.
#include <map>
#include <string>
#include <vector>

struct ChildResult {
    int exitStatus = -1;  // exit status, or -1 when ended by a signal
    int signal = 0;       // the signal that ended it, or 0
    std::string stderrText;
};

struct ChildOptions {
    std::vector<std::string> args;                 // after the program name
    std::map<std::string, std::string> env;        // added to the environment
    std::string cwd;                               // empty: inherit
    double timeoutSeconds = 30;                    // then SIGKILL
    // When set, SIGTERM is sent once stderr holds this text.
    std::string terminateWhenSeen;
};

ChildResult RunChild(const std::string& program, const ChildOptions& options);

// Options for a quick headless run of the game on a data folder: dummy video
// and audio, no pacing ("TAVRO_FAST"), a small window, and no vsync (a
// "tavro.ini" saying so is written unless the folder already has one).
ChildOptions HeadlessGameOptions(const std::string& dataDir);

// The tavro program of this build.
const char* TavroPath();
