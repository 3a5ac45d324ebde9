// Save states. The queue is in place; writing and reading the state files is
// not built yet, so a served request is only logged.
#include "state.h"

#include <cstdio>

#include "frame.h"
#include "port/config.h"
#include "port/port.h"

int gPortStateSlot = 1;
static int sPendingSave, sPendingLoad;
static char sPendingPath[260];

static void Queue(const char* path) {
    char name[32];
    if (!path) {
        snprintf(name, sizeof name, "states/slot%d.vlst", gPortStateSlot % 10);
        path = PortConfigPath(name);
    }
    snprintf(sPendingPath, sizeof sPendingPath, "%s", path);
}

void PortStateRequestSave(const char* path) {
    Queue(path);
    sPendingSave = 1;
}

void PortStateRequestLoad(const char* path) {
    Queue(path);
    sPendingLoad = 1;
}

const char* PortStatePending(int* save, int* load) {
    *save = sPendingSave;
    *load = sPendingLoad;
    return sPendingPath;
}

void PortStateService() {
    if (!gPortInMainLoop || !(sPendingSave || sPendingLoad)) return;
    PortLog("state: %s %s not available", sPendingSave ? "save" : "load", sPendingPath);
    sPendingSave = sPendingLoad = 0;
}
