// The version display: a task that writes the build text in the small font.
#include "card/card_name_display.h"
#include "msg/text.h"
#include "sprite.h"

// Keeps one line of small-font text in the lower-left corner: init loads the font and encodes the
// string once, and draw reuses the stored codes and count every frame.
#define VERSION_X 0
#define VERSION_Y 152

static void VersionDisplayInit(void* w, const void*) {
    VersionDisplayWork* v = static_cast<VersionDisplayWork*>(w);
    *v = VersionDisplayWork{};
    v->tiles = LoadSmallFontTiles();
    v->palette = LoadSmallFontPalette();
    v->count = EncodeSmallFontString(VERSION_TEXT, v->codes);
}

// Does not end by itself; the text stays until the task is destroyed from outside.
static u8 VersionDisplayUpdate(void*, Task*) { return 1; }

static void VersionDisplayDraw(void* w) {
    VersionDisplayWork* v = static_cast<VersionDisplayWork*>(w);
    DrawSmallFontString(VERSION_X, VERSION_Y, v->codes, v->tiles, v->palette, 0, v->count);
}

static void VersionDisplayDestroy(void* w) {
    VersionDisplayWork* v = static_cast<VersionDisplayWork*>(w);
    FreeSmallFontResources(v->tiles, v->palette);
    // Cleared so that the work keeps no pointers to the freed font resources.
    v->tiles = nullptr;
    v->palette = nullptr;
}

const TaskDesc gTaskDescVersionDisplay = {"task_version",     VersionDisplayInit,    VersionDisplayUpdate,
                                          VersionDisplayDraw, VersionDisplayDestroy, sizeof(VersionDisplayWork)};

Task* CreateVersionDisplay(TaskPool* pool) { return TaskCreate(pool, &gTaskDescVersionDisplay, nullptr); }
