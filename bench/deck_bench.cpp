// The deck editor's busiest frame: a full card pool of 286 sprite tasks in
// the grid, scrolled one row every frame, with the pools' update and draw,
// the editor's draw, the sprite sort, OAM and the frame's transfers
// (goal: under 200 µs).
#include <benchmark/benchmark.h>

#include <cstring>

#include "card/deck_menu.h"
#include "deck_records.h"
#include "engine.h"
#include "heap.h"
#include "main.h"
#include "port/memory.h"

namespace {

DeckMenuWork* sWork;

void FrameWork(DeckMenuWork* w) {
    TaskPoolUpdate(&w->taskpool);
    Deckmenu2_2(w);
    SortSprites();
    UpdateSpriteOam();
    FlushDma3Queue();
}

void BM_DeckEditorScrollingFrame(benchmark::State& state) {
    DeckMenuWork* w = sWork;
    s16 dir = 1;
    for (auto _ : state) {
        if (dir > 0 && !ScrollGridDown(w)) dir = -1;
        if (dir < 0 && !ScrollGridUp(w, 1)) {
            dir = 1;
            ScrollGridDown(w);
        }
        FrameWork(w);
    }
    state.counters["cards"] = CountGridCards(w);
}
BENCHMARK(BM_DeckEditorScrollingFrame);

}  // namespace

int main(int argc, char** argv) {
    PortMemoryInit();
    IwramHeapInit(GetIwramHeapStart(), GetIwramHeapSize());
    EwramHeapInit(GetEwramHeapStart(), GetEwramHeapSize());
    VTransInit();
    SpriteInit();
    FadeInit();
    PalletInit();
    SpriteReset();
    InstallDeckRecordsIntoRom();
    InitCardCollection();
    auto* w = static_cast<DeckMenuWork*>(EwramAlloc(sizeof(DeckMenuWork)));
    if (!w) return 1;
    memset(w, 0, sizeof *w);
    ListPoolInit(&w->pool);
    TaskPoolInit(&w->taskpool, DECK_MENU_CARD_TASKS);
    TaskPoolInit(&w->cardpool, 1);
    DeckMenuLoadSprites(w);
    // Every task a card: premium ones too, so the sparkle is drawn.
    for (u16 n = 0; n < DECK_MENU_CARD_TASKS; n++) {
        u16 id = u16((n * 7) % CARD_PLAYER_INDEX_END) | (n % 5 == 0 ? CARD_FLAG_PREMIUM : 0);
        if (!CreateDeckCard(w, id, s16(n % 3), s16(n / 3), DECK_CARD2_PANEL_COLLECTION, nullptr)) return 1;
    }
    w->rowCount = s16((DECK_MENU_CARD_TASKS + 2) / 3);
    w->scrollRowEnd = 4;
    w->thumbX = 160 << 8;
    w->view = DECK_MENU_VIEW_ADD_GRID;
    w->handVisible = 1;
    sWork = w;
    FrameWork(w);
    if (CountGridCards(w) != DECK_MENU_CARD_TASKS) return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
