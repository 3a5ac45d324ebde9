#include "child_process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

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
    size_t at = log.rfind(kStart, 0) == 0 ? 0 : log.find(std::string("\n") + kStart);
    if (at == std::string::npos) return "";
    at += log[at] == '\n' ? sizeof kStart : sizeof kStart - 1;
    const size_t end = log.find(", SDL ", at);
    if (end == std::string::npos || log.find('\n', at) < end) return "";
    const std::string said = log.substr(at, end - at);
    const std::string mine = std::string(PORT_VERSION) + ", commit " + PORT_COMMIT;
    if (said == mine) return "";
    return "the game program is Tavro PC " + said + ", this test program was built as " + mine +
           ": build the test programs again (ninja all sanitize_part)";
}

static double Now() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec + ts.tv_nsec / 1e9;
}

ChildOptions HeadlessGameOptions(const std::string& dataDir) {
    std::string ini = dataDir + "/tavro.ini";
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

// The child is killed at the deadline or once doneWhen says so; true then.
static bool ShouldStop(pid_t pid, const ChildOptions& o, double deadline, ChildResult* r) {
    if (Now() >= deadline) {
        kill(pid, SIGKILL);
        r->timedOut = true;
        return true;
    }
    if (o.doneWhen && o.doneWhen()) {
        kill(pid, SIGKILL);
        return true;
    }
    return false;
}

ChildResult RunChild(const std::string& program, const ChildOptions& o) {
    ChildResult r;
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return r;
    pid_t pid = fork();
    if (pid == 0) {
        int devnull = open("/dev/null", O_RDWR);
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
        for (auto& [k, v] : o.env) setenv(k.c_str(), v.c_str(), 1);
        for (auto& k : o.unsetEnv) unsetenv(k.c_str());
        if (o.dropRoot && getuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(126);
        if (!o.childBody.empty()) setenv("VL_CHILD_BODY", o.childBody.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (auto& a : o.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(pipeFd[1]);
    double deadline = Now() + o.timeoutSeconds;
    bool terminated = false, stopped = false;
    char buf[4096];
    // Standard error until it closes.
    while (!(stopped = ShouldStop(pid, o, deadline, &r))) {
        pollfd p = {pipeFd[0], POLLIN, 0};
        int wait = int((deadline - Now()) * 1000) + 1;
        if (o.doneWhen && wait > 50) wait = 50;
        if (poll(&p, 1, wait) <= 0) continue;
        ssize_t n = read(pipeFd[0], buf, sizeof buf);
        if (n <= 0) break;
        r.stderrText.append(buf, size_t(n));
        if (!terminated &&
            ((!o.terminateWhenSeen.empty() && r.stderrText.find(o.terminateWhenSeen) != std::string::npos) ||
             (o.terminateWhenLog && o.terminateWhenLog(r.stderrText)))) {
            kill(pid, SIGTERM);
            terminated = true;
        }
    }
    close(pipeFd[0]);
    // Then the end of the process, still within the limits.
    int status = 0;
    while (!stopped && waitpid(pid, &status, WNOHANG) == 0) {
        stopped = ShouldStop(pid, o, deadline, &r);
        if (!stopped) usleep(20000);
    }
    if (stopped) waitpid(pid, &status, 0);
    if (WIFEXITED(status)) r.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    if (program == TavroPath() && !getenv("VL_TAVRO")) {
        const std::string mismatch = GameBuildMismatch(r.stderrText);
        if (!mismatch.empty()) ADD_FAILURE() << mismatch;
    }
    return r;
}

ChildOptions SelfTestOptions(const std::string& name) {
    ChildOptions o;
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
        if (sscanf(line, "%llx %c %399s", &address, &type, name) == 3) out[name] = address;
    }
    pclose(p);
    return out;
}
