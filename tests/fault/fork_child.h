#pragma once
// Runs one test body of this program in a fresh process, for behaviour that
// ends or takes over the process (crashes, the watchdog thread). The body is a
// DISABLED_ test, so it runs only when asked for by name.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>

struct ForkResult {
    int exitStatus = -1;  // -1 when ended by a signal or killed
    int signal = 0;
    bool timedOut = false;
};

// Starts this program running only test `name`, with env added, standard
// output and error discarded and no core dump.
inline pid_t StartSelf(const std::string& name, const std::map<std::string, std::string>& env) {
    pid_t pid = fork();
    if (pid == 0) {
        rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        for (auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
        std::string filter = "--gtest_filter=" + name;
        char* argv[] = {const_cast<char*>("tavro_tests"), const_cast<char*>(filter.c_str()),
                        const_cast<char*>("--gtest_also_run_disabled_tests"), nullptr};
        execv("/proc/self/exe", argv);
        _exit(127);
    }
    return pid;
}

// Waits for the child until done() says so (then kills it) or it ends; after
// timeoutSeconds it is killed and reported as timed out.
inline ForkResult WaitChild(pid_t pid, double timeoutSeconds, const std::function<bool()>& done = nullptr) {
    ForkResult r;
    timespec start, now;
    clock_gettime(CLOCK_MONOTONIC, &start);
    int status = 0;
    for (;;) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        clock_gettime(CLOCK_MONOTONIC, &now);
        double elapsed = double(now.tv_sec - start.tv_sec) + double(now.tv_nsec - start.tv_nsec) / 1e9;
        bool finished = done && done();
        if (finished || elapsed > timeoutSeconds) {
            r.timedOut = !finished;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return r;
        }
        usleep(50000);
    }
    if (WIFEXITED(status)) r.exitStatus = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
    return r;
}

inline ForkResult RunSelf(const std::string& name, const std::map<std::string, std::string>& env,
                          double timeoutSeconds = 60) {
    return WaitChild(StartSelf(name, env), timeoutSeconds);
}

// The data folder a child body was given.
inline const char* ChildDataDir() {
    const char* dir = getenv("VL_CHILD_DIR");
    return dir ? dir : ".";
}
