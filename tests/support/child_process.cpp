/*
 * Starts child processes, gathers their output through pipes and records how each ended.
 * RunChildren starts every child first and then lets a single Collect loop serve them all, so they
 * run side by side, each with its own deadline. A child passes through two stages there: its pipe
 * is read until it closes, and only then is the process waited for, unless a time limit or
 * doneWhen kills it earlier. RunChild and RunSelf are single-child forms of the same path. The
 * remaining helpers prepare options or read logs and symbols.
 */
#include "child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>

#include "port/version.h"

extern char** environ;

#ifndef VL_TAVRO_PATH
#define VL_TAVRO_PATH "tavro"
#endif

const char* TavroPath() {
    const char* p = getenv("VL_TAVRO");
    return p ? p : VL_TAVRO_PATH;
}

std::string GameBuildMismatch(const std::string& log) {
    static const char kStart[] = "Tavro PC ";
    // The start-up line counts only at the start of a line: rfind from position 0 tests the very
    // beginning, and the other search requires a newline before it.
    size_t at = log.rfind(kStart, 0) == 0 ? 0 : log.find(std::string("\n") + kStart);
    if (at == std::string::npos) return "";
    // sizeof counts the closing NUL, which here makes up for the newline that was matched as well.
    at += log[at] == '\n' ? sizeof kStart : sizeof kStart - 1;
    const size_t end = log.find(", SDL ", at);
    // The ", SDL " must be on the same line; otherwise the log counts as having no start-up line.
    if (end == std::string::npos || log.find('\n', at) < end) return "";
    const std::string said = log.substr(at, end - at);
    const std::string mine = std::string(PORT_VERSION) + ", commit " + PORT_COMMIT;
    if (said == mine) return "";
    return "the game program is Tavro PC " + said + ", this test program was built as " + mine +
           ": build the test programs again (ninja all sanitize_part)";
}

static double Now() {
    timespec ts;
    // The monotonic clock keeps deadlines unaffected when the system time is set.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

ChildOptions HeadlessGameOptions(const std::string& dataDir) {
    std::string ini = dataDir + "/tavro.ini";
    // A test can put its own settings in the folder beforehand, and they are kept.
    if (access(ini.c_str(), F_OK) != 0) {
        if (FILE* f = fopen(ini.c_str(), "w")) {
            fputs("config_version=11\nvsync=0\n", f);
            fclose(f);
        }
    }
    ChildOptions o;
    o.args = {"--data-dir", dataDir};
    o.env = {
        {"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}, {"TAVRO_FAST", "1"}, {"TAVRO_WINDOW", "480x320"}};
    return o;
}

namespace {

// One child being run: its stderr pipe until that closes, then its end.
struct Running {
    // Borrowed from the caller's options, which must outlive the run.
    const ChildOptions* o = nullptr;
    pid_t pid = -1;
    int fd = -1;  // -1 once closed
    double deadline = 0;
    // `terminated` means SIGTERM was sent and the child may still be finishing; `stopped` means it
    // was killed; `done` means it was waited for or never started.
    bool terminated = false, stopped = false, done = false;
    ChildResult r;
};

// The child is killed at the deadline or once doneWhen says so; true then.
bool ShouldStop(Running* c) {
    if (Now() >= c->deadline) {
        kill(c->pid, SIGKILL);
        c->r.timedOut = true;
        return true;
    }
    if (c->o->doneWhen && c->o->doneWhen()) {
        kill(c->pid, SIGKILL);
        return true;
    }
    return false;
}

bool StartChild(const std::string& program, const ChildOptions& o, Running* c) {
    c->o = &o;
    int pipeFd[2];
    // Close-on-exec: a sibling started next must not hold this one's pipe.
    if (pipe2(pipeFd, O_CLOEXEC) != 0) return false;
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_RDWR);
        // Standard error is set first because standard output may be made a copy of it below.
        // Descriptors made by dup2 stay open across exec, unlike the pipe's own.
        dup2(o.discardStderr && devnull >= 0 ? devnull : pipeFd[1], 2);
        close(pipeFd[0]);
        close(pipeFd[1]);
        if (devnull >= 0) {
            dup2(devnull, 0);
            dup2(o.stdoutToo && !o.discardStderr ? 2 : devnull, 1);
        }
        if (o.noCoreDump) {
            rlimit none = {0, 0};
            setrlimit(RLIMIT_CORE, &none);
        }
        if (!o.cwd.empty() && chdir(o.cwd.c_str()) != 0) _exit(127);
        // Removals come after additions, so a name in both lists ends up unset.
        for (auto& [k, v] : o.env) setenv(k.c_str(), v.c_str(), 1);
        for (auto& k : o.unsetEnv) unsetenv(k.c_str());
        // Groups go before the user, since after setuid the process may no longer change them.
        // Status 126 marks a failure here, 127 a failed chdir or exec.
        if (o.dropRoot && getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(126);
        if (!o.childBody.empty()) setenv("VL_CHILD_BODY", o.childBody.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (auto& a : o.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be flushed a second time.
        _exit(127);
    }
    // While the parent held the write end, reading would never reach the end of the pipe.
    close(pipeFd[1]);
    if (pid < 0) {
        close(pipeFd[0]);
        return false;
    }
    c->pid = pid;
    c->fd = pipeFd[0];
    c->deadline = Now() + o.timeoutSeconds;
    return true;
}

void Finish(Running* c, int status) {
    // After a signal exitStatus keeps its -1, and after a normal exit `signal` keeps its 0.
    if (WIFEXITED(status)) c->r.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) c->r.signal = WTERMSIG(status);
    c->done = true;
}

// Standard error of every child until it closes, then the end of each
// process, each within its own limits.
void Collect(std::vector<Running>& children) {
    char buf[4096];
    for (;;) {
        std::vector<pollfd> fds;
        std::vector<Running*> owners;
        double wake = 1e300;
        bool reaping = false;
        for (Running& c : children) {
            if (c.done) continue;
            int status = 0;
            // Checked before the deadline, so a child that has already ended is not reported as
            // timed out. Waiting until the pipe is closed means its output has been read by then.
            if (c.fd < 0 && !c.stopped && waitpid(c.pid, &status, WNOHANG) != 0) {
                Finish(&c, status);
                continue;
            }
            if (!c.stopped) c.stopped = ShouldStop(&c);
            if (c.stopped) {
                // The child has been sent SIGKILL, so the blocking wait is short. Output still in
                // the pipe is dropped.
                if (c.fd >= 0) close(c.fd), c.fd = -1;
                waitpid(c.pid, &status, 0);
                Finish(&c, status);
                continue;
            }
            if (c.fd < 0) {
                reaping = true;
            } else {
                fds.push_back({c.fd, POLLIN, 0});
                owners.push_back(&c);
            }
            wake = std::min(wake, c.deadline);
            // Nothing signals a change in doneWhen, so it is asked again about every 50 ms.
            if (c.o->doneWhen) wake = std::min(wake, Now() + 0.05);
        }
        if (fds.empty() && !reaping) return;
        // Every unfinished child has lowered `wake` by now, so the huge starting value never
        // reaches this conversion. The added millisecond makes up for the rounding down.
        int wait = int((wake - Now()) * 1000) + 1;
        // A process ending does not wake poll, so children with a closed pipe are checked at least
        // every 20 ms.
        if (reaping && wait > 20) wait = 20;
        if (fds.empty()) {
            usleep(useconds_t(wait) * 1000);
            continue;
        }
        // On a timeout or an interrupted poll the loop starts over and checks the deadlines again.
        if (poll(fds.data(), fds.size(), wait) <= 0) continue;
        for (size_t i = 0; i < fds.size(); i++) {
            if (!fds[i].revents) continue;
            Running& c = *owners[i];
            ssize_t n = read(c.fd, buf, sizeof buf);
            // Zero is the end of the pipe; an error is treated the same way. The process itself is
            // waited for in a later round.
            if (n <= 0) {
                close(c.fd);
                c.fd = -1;
                continue;
            }
            c.r.stderrText.append(buf, size_t(n));
            // The search covers all text so far, so a phrase split between two reads is still
            // found. SIGTERM is sent once, and reading goes on to catch what the child writes
            // while shutting down.
            if (!c.terminated && ((!c.o->terminateWhenSeen.empty() &&
                                   c.r.stderrText.find(c.o->terminateWhenSeen) != std::string::npos) ||
                                  (c.o->terminateWhenLog && c.o->terminateWhenLog(c.r.stderrText)))) {
                kill(c.pid, SIGTERM);
                c.terminated = true;
            }
        }
    }
}

}  // namespace

std::vector<ChildResult> RunChildren(const std::string& program, const std::vector<ChildOptions>& options) {
    std::vector<Running> children(options.size());
    // A child that could not be started is marked done, so Collect passes over it and its result
    // keeps the defaults: status -1, signal 0 and no text.
    for (size_t i = 0; i < options.size(); i++)
        if (!StartChild(program, options[i], &children[i])) children[i].done = true;
    Collect(children);
    std::vector<ChildResult> results;
    for (Running& c : children) {
        // Only the built-in path is checked; a program chosen through VL_TAVRO may be another
        // build.
        if (program == TavroPath() && !getenv("VL_TAVRO") && c.pid > 0) {
            const std::string mismatch = GameBuildMismatch(c.r.stderrText);
            if (!mismatch.empty()) ADD_FAILURE() << mismatch;
        }
        results.push_back(std::move(c.r));
    }
    return results;
}

ChildResult RunChild(const std::string& program, const ChildOptions& o) {
    return std::move(RunChildren(program, {o})[0]);
}

ChildOptions SelfTestOptions(const std::string& name) {
    ChildOptions o;
    // The filter alone is not enough: the body is registered only when VL_CHILD_BODY names it,
    // which childBody arranges. As standard error is discarded, callers judge by the exit status
    // or signal.
    o.args = {"--gtest_filter=" + name};
    o.childBody = name;
    o.noCoreDump = true;
    o.discardStderr = true;
    return o;
}

ChildResult RunSelf(const std::string& name, const std::map<std::string, std::string>& env, double timeoutSeconds) {
    ChildOptions o = SelfTestOptions(name);
    o.env = env;
    o.timeoutSeconds = timeoutSeconds;
    // The link is resolved in the forked child, which is still running this same test program.
    return RunChild("/proc/self/exe", o);
}

const char* ChildDataDir() {
    const char* dir = getenv("VL_CHILD_DIR");
    return dir ? dir : ".";
}

std::string WithoutLogTimes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t start = 0; start < text.size();) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string::npos ? text.size() : nl + 1;
        size_t close = text.find("] ", start);
        // In "[   0.012] ready" the bracket closes at index 9, so 11 characters are cut and
        // "ready" remains. The limit of 16 keeps lines that open with a longer bracketed text
        // whole.
        bool timed = text[start] == '[' && close != std::string::npos && close < end && close - start <= 16;
        out.append(text, timed ? close + 2 : start, end - (timed ? close + 2 : start));
        start = end;
    }
    return out;
}

std::map<std::string, uint64_t> ProgramSymbols(const std::string& program) {
    std::map<std::string, uint64_t> out;
    FILE* p = popen(("nm " + program).c_str(), "r");
    if (!p) return out;
    char line[512];
    while (fgets(line, sizeof line, p)) {
        unsigned long long address;
        char type, name[400];
        // Undefined symbols have no address in nm's list, so they do not match all three fields
        // and are left out. When a name occurs twice, the later address stays.
        if (sscanf(line, "%llx %c %399s", &address, &type, name) == 3) out[name] = address;
    }
    pclose(p);
    return out;
}
