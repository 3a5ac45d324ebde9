// Logging to standard error and "tavro.log", fatal errors, ticks.
#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <ctime>

#include "gba/ptr.h"
#include "port/config.h"
#include "port/port.h"
#include "system/startup.h"

static FILE* sLog;

// The previous run's log is kept as "tavro.log.1" (one generation), once per
// process and only when it is a plain file.
static void KeepPreviousLog(const char* path) {
    struct stat st;
    if (!path[0] || lstat(path, &st) != 0 || !S_ISREG(st.st_mode)) return;
    std::string kept = std::string(path) + ".1";
    rename(path, kept.c_str());
}

// Opened without blocking: a FIFO named like the log without a reader is
// not waited for.
static FILE* OpenLog() {
    static bool sRotated, sToldStderr;
    const char* path = PortConfigPath("tavro.log");
    if (!sRotated) {
        sRotated = true;
        KeepPreviousLog(path);
    }
    int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        if (!sToldStderr) {
            sToldStderr = true;
            fprintf(stderr, "The log %s cannot be written (%s); logging to standard error only.\n",
                    path[0] ? path : "tavro.log", strerror(errno));
        }
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* f = fdopen(fd, "w");
    if (!f) close(fd);
    return f;
}

static double Seconds() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Seconds since the first line; the file's lines carry it, standard error's
// stay plain.
static double SinceStart() {
    static double sStart = -1;
    double now = Seconds();
    if (sStart < 0) sStart = now;
    return now - sStart;
}

static void LogWrite(const char* text) {
    if (!sLog) sLog = OpenLog();  // first, so that a failure to open is told before the text
    double at = SinceStart();
    fprintf(stderr, "%s\n", text);
    if (sLog) {
        fprintf(sLog, "[%8.3f] %s\n", at, text);
        fflush(sLog);
    }
}

void PortLog(const char* fmt, ...) {
    char buf[2048];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    LogWrite(buf);
}

void PortFatal(const char* fmt, ...) {
    char buf[1024];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(buf, sizeof buf, fmt, ap);
    va_end(ap);
    PortLog("FATAL: %s", buf);
    // Without a message-box program the message gets a window of its own;
    // headless there is nothing to show it on, which is not an error.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, PORT_GAME_TITLE, buf, PortWindow()) != 0)
        PortFatalWindow(PORT_GAME_TITLE, buf);
    exit(1);
}

uint32_t PortTicks() { return SDL_GetTicks(); }

void PortBadPtr32(uintptr_t address) {
    PortFatal("Address %#llx does not fit in a 32-bit pointer field.", (unsigned long long)address);
}
