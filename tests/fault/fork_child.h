#pragma once
// Runs a piece of this test program in a forked child, for behaviour that
// ends or takes over the process (crashes, the watchdog thread).
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <functional>

struct ForkResult {
    int exitStatus = -1;  // -1 when ended by a signal or still running
    int signal = 0;
    bool timedOut = false;
};

// Starts body in a child with no core dump and standard error discarded; the
// child exits with status 0 when body returns.
inline pid_t StartForked(const std::function<void()>& body) {
    pid_t pid = fork();
    if (pid == 0) {
        rlimit none = {0, 0};
        setrlimit(RLIMIT_CORE, &none);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, 2);
        body();
        _exit(0);
    }
    return pid;
}

// Waits for the child until done() says so (then kills it) or it ends; after
// timeoutSeconds it is killed and reported as timed out.
inline ForkResult WaitForked(pid_t pid, double timeoutSeconds, const std::function<bool()>& done = nullptr) {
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

inline ForkResult RunForked(const std::function<void()>& body, double timeoutSeconds = 30) {
    return WaitForked(StartForked(body), timeoutSeconds);
}
