// The movie viewer: pick one of the five movies and play it.
#include "bg.h"
#include "debug/chk_viewers.h"
#include "debug/print_layer.h"
#include "gba/io_reg.h"
#include "heap.h"
#include "key.h"
#include "menu/menu_trace.h"
#include "mode_table.h"
#include "port/port.h"

// Moves an index through the movie table, prints the chosen row on the top line and requests the
// movie mode with that row's movie number. The index and the print task's pool live in one block,
// allocated on entry and freed on exit; the null checks cover a failed allocation.
#define MOVIE_DEBUG_POOL_TASKS 10

MovieDebugWork* gMovieDebugWork;

static void mode_chkmov_0(s32 arg) {
    PortLog("mode: mode_chkmov arg %d", int(arg));
    MovieDebugWork* w = static_cast<MovieDebugWork*>(EwramAlloc(sizeof(MovieDebugWork)));
    gMovieDebugWork = w;
    if (!w) {
        PortLog("chkmov: no memory for the viewer; back to the menu");
        ModeRequest(&gModeDebug, 0);
        return;
    }
    SetBgMode0();
    TaskPoolInit(&w->pool, MOVIE_DEBUG_POOL_TASKS);
    TaskCreate(&w->pool, &gTaskDescPrint, nullptr);
    w->index = 0;
}

static void mode_chkmov_1() {
    MovieDebugWork* w = gMovieDebugWork;
    if (!w) return;
    u16 rep = GetKeysRepeat(), trg = GetKeysPressed();
    // Wraps at both ends, 4 to 0 and 0 to 4, so the index stays valid for the table lookups below.
    if (rep & DPAD_RIGHT) w->index = s16(w->index + 1 < MOVIE_DEBUG_ENTRY_COUNT ? w->index + 1 : 0);
    if (rep & DPAD_LEFT) w->index = s16(w->index > 0 ? w->index - 1 : MOVIE_DEBUG_ENTRY_COUNT - 1);
    if (trg & A_BUTTON) {
        MenuTrace("chkmov movie %d", int(gMovieDebugEntriesEu[w->index].movie));
        ModeRequestHeapReset(&gModeMovie, gMovieDebugEntriesEu[w->index].movie);
    } else if (trg & B_BUTTON) {
        ModeRequest(&gModeDebug, 0);
    }
    TaskPoolUpdate(&w->pool);
    TaskPoolDraw(&w->pool);
    // Blanks the line first, since a shorter label would leave the end of the previous one.
    PrintString(0, 0, 0, "                              ");
    PrintNumber(0, 0, 0, w->index);
    PrintString(5, 0, 0, ": ");
    PrintString(7, 0, 0, gMovieDebugEntriesEu[w->index].label);
}

static void mode_chkmov_2() {
    MovieDebugWork* w = gMovieDebugWork;
    if (!w) return;
    // The pool is part of the block, so it goes first.
    TaskPoolDestroy(&w->pool);
    EwramFree(w);
    gMovieDebugWork = nullptr;
}

const Mode gModeMovieDebugEu = {"mode_chkmov", mode_chkmov_0, mode_chkmov_1, mode_chkmov_2};
