// Sound engine: silent until the engine is built.
#include "lib/m4a.h"

void m4aSoundInit() {}
void m4aSoundMain() {}
void m4aSoundVSync() {}
void m4aSoundVSyncOn() {}
void m4aSoundVSyncOff() {}
void m4aSongNumStart(u16) {}
void m4aSongNumStartOrContinue(u16) {}
void m4aSongNumStop(u16) {}
void m4aMPlayAllStop() {}
