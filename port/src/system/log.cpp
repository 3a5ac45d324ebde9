// Logging to standard error and "tavro.log", fatal errors, ticks.
#include <SDL.h>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "gba/ptr.h"
#include "port/config.h"
#include "port/port.h"
#include "system/startup.h"

static FILE* sLog;

static void LogWrite(const char* text) {
    fprintf(stderr, "%s\n", text);
    if (!sLog) sLog = fopen(PortConfigPath("tavro.log"), "w");
    if (sLog) {
        fprintf(sLog, "%s\n", text);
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
    // Headless there may be no way to show a box; that is not an error.
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, PORT_GAME_TITLE, buf, PortWindow());
    exit(1);
}

uint32_t PortTicks() { return SDL_GetTicks(); }

void PortBadPtr32(uintptr_t address) {
    PortFatal("Address %#llx does not fit in a 32-bit pointer field.", (unsigned long long)address);
}
