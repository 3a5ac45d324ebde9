#pragma once
// Runs a program (normally the built tavro) as a child process and collects
// its standard error and how it ended.
#include <functional>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "child_body.h"

struct ChildResult {
    int exitStatus = -1;    // exit status, or -1 when ended by a signal
    int signal = 0;         // the signal that ended it, or 0
    bool timedOut = false;  // killed at the time limit
    std::string stderrText;
};

struct ChildOptions {
    std::vector<std::string> args;           // after the program name
    std::map<std::string, std::string> env;  // added to the environment
    std::vector<std::string> unsetEnv;       // removed from the environment
    std::string cwd;                         // empty: inherit
    double timeoutSeconds = 30;              // then SIGKILL
    // When set, SIGTERM is sent once stderr holds this text.
    std::string terminateWhenSeen;
    // When set, SIGTERM is sent once it returns true for stderr so far.
    std::function<bool(const std::string&)> terminateWhenLog;
    // When set, polled while the child runs; once true the child is killed.
    std::function<bool()> doneWhen;
    bool noCoreDump = false;
    bool discardStderr = false;  // to /dev/null instead of stderrText
    bool stdoutToo = false;      // standard output joins stderrText
    // Run as "nobody" when the tests run as root, so that file permissions
    // (a read-only folder) apply to the child.
    bool dropRoot = false;
    // When set, the child test program runs this child body (child_body.h).
    std::string childBody;
};

ChildResult RunChild(const std::string& program, const ChildOptions& options);
// Starts one child of `program` for each options, all at once, and waits for
// every one of them; the results in the same order.
std::vector<ChildResult> RunChildren(const std::string& program, const std::vector<ChildOptions>& options);

// Options for a quick headless run of the game on a data folder: dummy video
// and audio, no pacing ("TAVRO_FAST"), a small window, and no vsync (a
// "tavro.ini" saying so is written unless the folder already has one).
ChildOptions HeadlessGameOptions(const std::string& dataDir);

// Runs only the child body `name` ("Suite.Name", child_body.h) of this test
// program in a fresh process without a core dump, for behaviour that ends or
// takes over the process.
ChildOptions SelfTestOptions(const std::string& name);
ChildResult RunSelf(const std::string& name, const std::map<std::string, std::string>& env, double timeoutSeconds = 60);
// The data folder a child test body was given ("VL_CHILD_DIR").
const char* ChildDataDir();

// The text of a log file without the seconds ("[   0.012] ") that begin its
// lines, so that lines can be matched from their start.
std::string WithoutLogTimes(const std::string& text);

// The tavro program of this build.
const char* TavroPath();

// Why the game program whose log this is cannot be this test program's build
// (its start-up line names another version or commit), or "" when it is, or
// the log has no start-up line. RunChild fails the test then: a test program
// left from an earlier build would otherwise drive today's game with its old
// expectations and switches.
std::string GameBuildMismatch(const std::string& log);

// A program's symbols by name with their addresses, as nm lists them (empty
// when nm cannot be run).
std::map<std::string, uint64_t> ProgramSymbols(const std::string& program);
