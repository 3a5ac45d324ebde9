// The field's prize tables: the card kinds prizes draw from, the stocks, the
// per-world card weights (checked against their stated sums), the world
// prizes and the card-value weights.
#include "map/map_prize.h"

// The first number is not the row's position: rows 1 to 8 hold 8 and then 1 to 7, rows 9 to 37
// agree with their position, and the last two hold 57 and 56. The third cannot be worked out from
// the first either: it is ten times as large up to 13, but 14 has 160, 24 has 260 and 31 has 380.
// Either number has to be read from the row.
constexpr PrizeEntry gPrzCardKinds[PRZ_CARD_KIND_COUNT] = {
    {0, 0, 0},     {8, 0, 80},    {1, 0, 10},    {2, 0, 20},    {3, 0, 30},    {4, 0, 40},    {5, 0, 50},
    {6, 0, 60},    {7, 0, 70},    {9, 0, 90},    {10, 0, 100},  {11, 0, 110},  {12, 0, 120},  {13, 0, 130},
    {14, 0, 160},  {15, 0, 140},  {16, 0, 150},  {17, 0, 170},  {18, 0, 180},  {19, 0, 190},  {20, 0, 200},
    {21, 0, 210},  {22, 0, 220},  {23, 0, 230},  {24, 0, 260},  {25, 0, 270},  {26, 0, 280},  {27, 0, 290},
    {28, 0, 300},  {29, 0, 310},  {30, 0, 320},  {31, 0, 380},  {32, 0, 390},  {33, 0, 400},  {34, 0, 410},
    {35, 0, 420},  {36, 0, 430},  {37, 0, 440},  {57, 0, 563},  {56, 0, 564},
};

// The third number is 140 plus the row's position, up to 158 in row 18, so a row inserted in the
// middle would break the run. The first number follows no order.
constexpr PrizeEntry gPrzStocks[PRZ_STOCK_COUNT] = {
    {25, 0, 140}, {44, 0, 141}, {26, 0, 142}, {23, 0, 143}, {34, 0, 144}, {24, 0, 145}, {27, 0, 146},
    {35, 0, 147}, {33, 0, 148}, {37, 0, 149}, {58, 0, 150}, {30, 0, 151}, {45, 0, 152}, {36, 0, 153},
    {56, 0, 154}, {29, 0, 155}, {31, 0, 156}, {39, 0, 157}, {28, 0, 158},
};

// Closes a weight list. The lists are handed on as bare pointers without a length, so this row
// marks the end. Its zero weights let Sum run over it without changing the total.
#define END {PRZ_CHANCE_END, 0, 0, {}}

// Each row has two weights, and each column is totalled on its own. Here the columns are equal:
// 2500 + 500 + 1500 + 200 + 200 + 1000 = 5900.
static constexpr PrzCardChance sDefault[] = {{0, 2500, 2500, {}},  {20, 500, 500, {}}, {17, 1500, 1500, {}},
                                             {18, 200, 200, {}},   {19, 200, 200, {}}, {31, 1000, 1000, {}}, END};
// In the world lists a 0 keeps a row out of one column's total: entry 0 counts 3000 in the first
// column and nothing in the second, while entry 20 counts only in the second, with 500. Entry 14
// has 300 and 500 in each of the twelve world lists.
static constexpr PrzCardChance sW1[] = {{0, 3000, 0, {}},   {2, 2000, 1500, {}},  {14, 300, 500, {}},
                                        {18, 500, 1500, {}}, {17, 500, 1500, {}}, {20, 0, 500, {}},
                                        {21, 1000, 2000, {}}, {22, 500, 0, {}},   {25, 700, 1500, {}},
                                        {32, 500, 0, {}},    {34, 1000, 1000, {}}, END};
static constexpr PrzCardChance sW2[] = {{0, 2000, 0, {}},   {3, 2000, 1500, {}},  {7, 0, 500, {}},
                                        {8, 200, 0, {}},    {9, 500, 500, {}},    {14, 300, 500, {}},
                                        {18, 1000, 500, {}}, {17, 0, 500, {}},    {19, 1000, 2000, {}},
                                        {21, 500, 0, {}},   {22, 500, 1000, {}},  {23, 1000, 2000, {}},
                                        {26, 0, 1000, {}},  {31, 300, 0, {}},     {32, 400, 0, {}},
                                        {34, 300, 0, {}},   END};
// Rows are not sorted by index (8 stands before 1 here, and 18 before 17), so a search cannot stop
// at the first larger index.
static constexpr PrzCardChance sW3[] = {{0, 2000, 0, {}},   {8, 1000, 500, {}},  {1, 2000, 1000, {}},
                                        {14, 300, 500, {}}, {18, 500, 1500, {}}, {17, 500, 1500, {}},
                                        {20, 500, 500, {}}, {21, 500, 1000, {}}, {22, 500, 1000, {}},
                                        {30, 1000, 1500, {}}, {32, 700, 1000, {}}, {34, 500, 0, {}}, END};
static constexpr PrzCardChance sW4[] = {{0, 3000, 0, {}},   {10, 2000, 1500, {}}, {14, 300, 500, {}},
                                        {18, 600, 1500, {}}, {17, 600, 1500, {}}, {20, 0, 500, {}},
                                        {21, 500, 0, {}},   {22, 1000, 2000, {}}, {24, 0, 500, {}},
                                        {31, 600, 1000, {}}, {32, 700, 500, {}},  {34, 700, 500, {}}, END};
static constexpr PrzCardChance sW5[] = {{0, 3000, 0, {}},   {6, 2000, 1500, {}},  {14, 300, 500, {}},
                                        {18, 500, 1500, {}}, {17, 500, 1500, {}}, {20, 500, 500, {}},
                                        {21, 500, 1000, {}}, {22, 500, 1000, {}}, {27, 700, 1500, {}},
                                        {31, 500, 0, {}},   {32, 500, 500, {}},   {34, 500, 500, {}}, END};
static constexpr PrzCardChance sW6[] = {{0, 3000, 0, {}},   {4, 2000, 1500, {}},  {14, 300, 500, {}},
                                        {18, 600, 1500, {}}, {17, 600, 2000, {}}, {20, 600, 500, {}},
                                        {21, 600, 1000, {}}, {22, 600, 1000, {}}, {24, 0, 500, {}},
                                        {31, 700, 500, {}}, {32, 500, 500, {}},   {34, 500, 500, {}}, END};
static constexpr PrzCardChance sW7[] = {{0, 2000, 0, {}},    {5, 2000, 1500, {}},  {7, 0, 500, {}},
                                        {8, 200, 0, {}},     {9, 500, 500, {}},    {14, 300, 500, {}},
                                        {18, 0, 500, {}},    {17, 1000, 500, {}},  {19, 1000, 1000, {}},
                                        {20, 0, 500, {}},    {21, 500, 1000, {}},  {22, 500, 0, {}},
                                        {23, 1000, 1000, {}}, {28, 1000, 2000, {}}, {31, 0, 500, {}}, END};
static constexpr PrzCardChance sW8[] = {{0, 2000, 0, {}},    {7, 0, 500, {}},      {8, 200, 0, {}},
                                        {9, 500, 500, {}},   {11, 2000, 1500, {}}, {14, 300, 500, {}},
                                        {19, 1000, 1000, {}}, {20, 0, 500, {}},    {21, 500, 1000, {}},
                                        {22, 500, 1000, {}}, {23, 1000, 1000, {}}, {29, 1000, 2000, {}},
                                        {30, 1000, 0, {}},   {34, 0, 500, {}},     END};
static constexpr PrzCardChance sW9[] = {{0, 1000, 0, {}},   {12, 1500, 1000, {}}, {13, 1500, 1000, {}},
                                        {14, 300, 500, {}}, {18, 800, 0, {}},     {17, 800, 0, {}},
                                        {19, 800, 0, {}},   {20, 0, 500, {}},     {21, 800, 2000, {}},
                                        {22, 800, 2000, {}}, {23, 800, 2000, {}}, {33, 300, 0, {}},
                                        {35, 300, 500, {}}, {36, 0, 500, {}},     {37, 300, 0, {}}, END};
// Entry 0 takes half of the first column and keeps 1000 in the second; in the other world lists
// its second weight is 0.
static constexpr PrzCardChance sW10[] = {{0, 5000, 1000, {}},  {9, 1200, 1000, {}},  {14, 300, 500, {}},
                                         {18, 1000, 3000, {}}, {20, 1000, 3000, {}}, {24, 500, 1000, {}},
                                         {31, 1000, 500, {}},  END};
static constexpr PrzCardChance sW11[] = {
    {0, 1500, 0, {}},   {7, 1500, 500, {}},  {8, 1500, 0, {}},    {9, 1500, 500, {}},  {14, 300, 500, {}},
    {16, 500, 1000, {}}, {18, 100, 1500, {}}, {17, 100, 1500, {}}, {19, 100, 1500, {}}, {20, 100, 1500, {}},
    {21, 100, 0, {}},   {22, 100, 0, {}},    {23, 100, 0, {}},    {24, 100, 0, {}},    {25, 100, 0, {}},
    {26, 100, 500, {}}, {27, 100, 0, {}},    {28, 100, 0, {}},    {29, 100, 0, {}},    {30, 100, 0, {}},
    {33, 0, 1000, {}},  {34, 300, 0, {}},    {35, 500, 0, {}},    {36, 500, 0, {}},    END};
// The two columns favour different entries: 24 to 30 make up 3500 of the first and nothing of the
// second, where 15, 17, 18 and 19 make up 4000.
static constexpr PrzCardChance sW12[] = {
    {0, 500, 0, {}},     {7, 1000, 500, {}},  {8, 1000, 500, {}}, {9, 1000, 500, {}},   {14, 300, 500, {}},
    {15, 1000, 1000, {}}, {18, 0, 1000, {}},  {17, 0, 1000, {}},  {19, 0, 1000, {}},    {20, 800, 500, {}},
    {21, 0, 500, {}},    {22, 0, 500, {}},    {23, 0, 500, {}},   {24, 500, 0, {}},     {25, 500, 0, {}},
    {26, 500, 0, {}},    {27, 500, 0, {}},    {28, 500, 0, {}},   {29, 500, 0, {}},     {30, 500, 0, {}},
    {33, 100, 500, {}},  {35, 100, 1000, {}}, {36, 200, 300, {}}, {37, 500, 200, {}},   END};

// Takes the array by reference so that its length N stays known, and adds up one column over all
// rows, END included. Being constexpr, it can run inside a static_assert, so the check costs
// nothing at run time.
template <size_t N>
constexpr u32 Sum(const PrzCardChance (&list)[N], bool second) {
    u32 s = 0;
    for (const PrzCardChance& c : list) s += second ? c.weight2 : c.weight;
    return s;
}
// Looks at the last row only. An END placed earlier would pass, yet cut the list short for a
// reader that stops there, while Sum still counted the rows behind it.
template <size_t N>
constexpr bool Ended(const PrzCardChance (&list)[N]) {
    return list[N - 1].cardIndex == PRZ_CHANCE_END;
}
// Compares both totals exactly; a mismatch stops the build and names the list. A changed weight
// must be balanced within its own column, or the total stated for that list changed too.
#define CHECK(list, w, w2)                                                        \
    static_assert(Sum(list, false) == (w) && Sum(list, true) == (w2) && Ended(list), \
                  #list "'s weights are out of 10000")
CHECK(sDefault, 5900, 5900);
CHECK(sW1, 10000, 10000);
CHECK(sW2, 10000, 10000);
CHECK(sW3, 10000, 10000);
CHECK(sW4, 10000, 10000);
CHECK(sW5, 10000, 10000);
CHECK(sW6, 10000, 10000);
CHECK(sW7, 10000, 10000);
CHECK(sW8, 10000, 10000);
CHECK(sW9, 10000, 10000);
CHECK(sW10, 10000, 10000);
// The two totals differ, so the argument order matters: the sum of weight first, then that of
// weight2.
CHECK(sW11, 9500, 10000);
CHECK(sW12, 10000, 10000);

// Indexed by world: positions 1 to 12 hold the list of that number, and 0 and 13 share the
// default.
constexpr const PrzCardChance* gWorldPrzCardChances[14] = {sDefault, sW1, sW2, sW3, sW4, sW5,  sW6,
                                                           sW7,      sW8, sW9, sW10, sW11, sW12, sDefault};

// A world prize has its index in the second place and 0 in the third, the other way round from the
// two tables above.
#define P(type, index) {type, index, 0}
// The index 0 is only filler. CHECK accepts PrzCardChance lists alone, so a new prize list must be
// given this row by hand.
#define LIST_END P(WORLD_PRIZE_END, 0)
// Across the eleven lists, types 1 and 3 together use each index from 0 to 18 once, except 13.
static constexpr PrizeEntry sPrizesW1[] = {P(0, 21), P(3, 10), LIST_END};
static constexpr PrizeEntry sPrizesW2[] = {P(1, 7), P(1, 8), P(3, 9), LIST_END};
static constexpr PrizeEntry sPrizesW3[] = {P(1, 5), P(2, 8), LIST_END};
static constexpr PrizeEntry sPrizesW4[] = {P(0, 22), P(3, 6), LIST_END};
static constexpr PrizeEntry sPrizesW5[] = {P(1, 3), P(3, 4), LIST_END};
static constexpr PrizeEntry sPrizesW6[] = {P(1, 1), P(3, 2), LIST_END};
static constexpr PrizeEntry sPrizesW7[] = {P(1, 12), P(1, 11), P(3, 0), LIST_END};
static constexpr PrizeEntry sPrizesW8[] = {P(1, 14), P(1, 15), P(2, 29), LIST_END};
static constexpr PrizeEntry sPrizesW9[] = {P(1, 18), P(2, 37), LIST_END};
static constexpr PrizeEntry sPrizesW10[] = {P(2, 9), LIST_END};
static constexpr PrizeEntry sPrizesW11[] = {P(1, 16), P(3, 17), LIST_END};
// Holds only the end row, so a world without prizes still has a readable list that ends at once,
// and no null pointer is needed.
static constexpr PrizeEntry gPrizeListEmpty[] = {LIST_END};

// Uses the same world index as gWorldPrzCardChances, so the two must stay in step. World 12 has
// card weights of its own but the empty prize list, as do 0 and 13.
constexpr const PrizeEntry* gWorldPrizeLists[14] = {
    gPrizeListEmpty, sPrizesW1, sPrizesW2, sPrizesW3,  sPrizesW4,  sPrizesW5,       sPrizesW6,
    sPrizesW7,       sPrizesW8, sPrizesW9, sPrizesW10, sPrizesW11, gPrizeListEmpty, gPrizeListEmpty,
};

// The ten weights add up to 10000, but no static_assert checks it, so a change to one has to be
// balanced by hand in another.
constexpr u16 gCardValueWeights[10] = {500, 1500, 1500, 1600, 1400, 1000, 1000, 600, 500, 400};
