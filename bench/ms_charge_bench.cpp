// The selling list built from a full collection of 999 slots (every listed
// catalogue index, plain and premium in turn, none in a deck), sort included;
// goal under 150 us.
#include <benchmark/benchmark.h>

#include "card/card_collection.h"
#include "card/card_def.h"
#include "menu/ms_charge.h"

namespace {

void BM_MsChargeBuildCardList(benchmark::State& state) {
    for (u32 i = 0; i < CARD_COLLECTION_SIZE; i++) {
        u16 index = u16(i % (MS_CARD_INDEX_MAX + 1));
        gCardCollection[i] = u16(index | ((i / (MS_CARD_INDEX_MAX + 1)) % 2 ? CARD_FLAG_PREMIUM : 0));
    }
    gCardCount = CARD_COLLECTION_SIZE;
    static MsCard cards[MS_CARD_LINES];
    MsChargeList list{};
    list.cards = cards;
    for (auto _ : state) {
        MsChargeBuildCardList(&list);
        benchmark::DoNotOptimize(cards[0]);
    }
    u32 lines = 0;
    while (lines < MS_CARD_LINES && !MsCardIsEmpty(&cards[lines])) lines++;
    state.counters["lines"] = lines;
}
BENCHMARK(BM_MsChargeBuildCardList)->Unit(benchmark::kMicrosecond);

}  // namespace
