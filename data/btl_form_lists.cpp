// Wave formations by battle id.
//
// PLACEHOLDER DATA: the formations themselves are not known here. Battle 0
// keeps the known shape of its list (four entries of two, two, two and one
// enemies of kinds 0 and 21, budget 256) with made-up offsets; battle 1 is a
// made-up wave of bombers (kind 14); battle 2 is one made-up group of three
// kinds (0, 1 and 9); battle 121 keeps the known shape of its list
// (fourteen entries of kind 0, 53 enemies: eleven groups of four, then three
// of three) with made-up offsets; every other battle id shares one list of
// a single kind-0 enemy at the wave origin. All keep the real lists' shape
// (entry delay 60, steps one frame apart); a complete data set replaces this
// file without touching the code that reads it.
#include "btl_form_lists.h"

// A step reads: enemy kind, two offsets from the wave origin, a value that is 0 throughout this
// data, and the frame at which the step is due within its group. The last one counts from 0 again
// in each group.
static constexpr BtlFormStep sBtlForm000Steps0[] = {{0, 40, -10, 0, 0},
                                                    {21, 70, 15, 0, 1}};
static constexpr BtlFormStep sBtlForm000Steps1[] = {{0, 50, 12, 0, 0},
                                                    {0, 80, -14, 0, 1}};
// The order of steps is independent of the kind: here kind 21 comes first and kind 0 follows a
// frame later, as in the first group, while the second group has kind 0 alone.
static constexpr BtlFormStep sBtlForm000Steps2[] = {{21, 60, 0, 0, 0},
                                                    {0, 90, 10, 0, 1}};
static constexpr BtlFormStep sBtlForm000Steps3[] = {{21, 70, 0, 0, 0}};
// An entry is the step count, the steps and the delay. The count is written by hand because the
// pointer does not carry the array length; a count above the real length would let a reader run
// past the array.
static constexpr BtlFormEntry sBtlForm000Entry0 = {2, sBtlForm000Steps0, 60};
static constexpr BtlFormEntry sBtlForm000Entry1 = {2, sBtlForm000Steps1, 60};
static constexpr BtlFormEntry sBtlForm000Entry2 = {2, sBtlForm000Steps2, 60};
static constexpr BtlFormEntry sBtlForm000Entry3 = {1, sBtlForm000Steps3, 60};
// The array order is the order of the groups in the list. It holds pointers, so the entries must
// be defined above it and must have static storage for their addresses to be compile-time
// constants.
static constexpr const BtlFormEntry *sBtlForm000Entries[] = {
    &sBtlForm000Entry0, &sBtlForm000Entry1, &sBtlForm000Entry2,
    &sBtlForm000Entry3};
// The first number must equal the number of pointers in the entry array, here 4, for the same
// reason as the step count; the last is the budget.
static constexpr BtlFormList sBtlForm000 = {4, sBtlForm000Entries, 256};

static constexpr BtlFormStep sBtlForm001Steps0[] = {{14, 40, -10, 0, 0},
                                                    {14, 70, 15, 0, 1}};
// A list may mix group sizes: this battle has a pair followed by a single enemy, and each entry
// states its own count.
static constexpr BtlFormStep sBtlForm001Steps1[] = {{14, 60, 0, 0, 0}};
static constexpr BtlFormEntry sBtlForm001Entry0 = {2, sBtlForm001Steps0, 60};
static constexpr BtlFormEntry sBtlForm001Entry1 = {1, sBtlForm001Steps1, 60};
static constexpr const BtlFormEntry *sBtlForm001Entries[] = {
    &sBtlForm001Entry0, &sBtlForm001Entry1};
static constexpr BtlFormList sBtlForm001 = {2, sBtlForm001Entries, 256};

// One group may mix kinds freely. The three steps are due at frames 0, 1 and 2 of the group.
static constexpr BtlFormStep sBtlForm002Steps0[] = {
    {0, 40, -10, 0, 0}, {1, 60, 12, 0, 1}, {9, 80, 0, 0, 2}};
static constexpr BtlFormEntry sBtlForm002Entry0 = {3, sBtlForm002Steps0, 60};
static constexpr const BtlFormEntry *sBtlForm002Entries[] = {
    &sBtlForm002Entry0};
static constexpr BtlFormList sBtlForm002 = {1, sBtlForm002Entries, 256};

// The groups of four keep the first offset at 40, 64, 88 and 112, 24 apart, and spread the second
// offset to both sides of zero.
static constexpr BtlFormStep sBtlForm121Steps0[] = {{0, 40, -12, 0, 0},
                                                    {0, 64, 14, 0, 1},
                                                    {0, 88, -6, 0, 2},
                                                    {0, 112, 10, 0, 3}};
// The mirror image of the group before: the same first offsets, with the sign of each second
// offset flipped, so -12, 14, -6, 10 becomes 12, -14, 6, -10. Even-numbered groups up to 10 use
// the first pattern and odd-numbered ones up to 9 this one.
static constexpr BtlFormStep sBtlForm121Steps1[] = {{0, 40, 12, 0, 0},
                                                    {0, 64, -14, 0, 1},
                                                    {0, 88, 6, 0, 2},
                                                    {0, 112, -10, 0, 3}};
static constexpr BtlFormStep sBtlForm121Steps2[] = {{0, 40, -12, 0, 0},
                                                    {0, 64, 14, 0, 1},
                                                    {0, 88, -6, 0, 2},
                                                    {0, 112, 10, 0, 3}};
static constexpr BtlFormStep sBtlForm121Steps3[] = {{0, 40, 12, 0, 0},
                                                    {0, 64, -14, 0, 1},
                                                    {0, 88, 6, 0, 2},
                                                    {0, 112, -10, 0, 3}};
static constexpr BtlFormStep sBtlForm121Steps4[] = {{0, 40, -12, 0, 0},
                                                    {0, 64, 14, 0, 1},
                                                    {0, 88, -6, 0, 2},
                                                    {0, 112, 10, 0, 3}};
static constexpr BtlFormStep sBtlForm121Steps5[] = {{0, 40, 12, 0, 0},
                                                    {0, 64, -14, 0, 1},
                                                    {0, 88, 6, 0, 2},
                                                    {0, 112, -10, 0, 3}};
static constexpr BtlFormStep sBtlForm121Steps6[] = {{0, 40, -12, 0, 0},
                                                    {0, 64, 14, 0, 1},
                                                    {0, 88, -6, 0, 2},
                                                    {0, 112, 10, 0, 3}};
static constexpr BtlFormStep sBtlForm121Steps7[] = {{0, 40, 12, 0, 0},
                                                    {0, 64, -14, 0, 1},
                                                    {0, 88, 6, 0, 2},
                                                    {0, 112, -10, 0, 3}};
static constexpr BtlFormStep sBtlForm121Steps8[] = {{0, 40, -12, 0, 0},
                                                    {0, 64, 14, 0, 1},
                                                    {0, 88, -6, 0, 2},
                                                    {0, 112, 10, 0, 3}};
static constexpr BtlFormStep sBtlForm121Steps9[] = {{0, 40, 12, 0, 0},
                                                    {0, 64, -14, 0, 1},
                                                    {0, 88, 6, 0, 2},
                                                    {0, 112, -10, 0, 3}};
static constexpr BtlFormStep sBtlForm121Steps10[] = {{0, 40, -12, 0, 0},
                                                     {0, 64, 14, 0, 1},
                                                     {0, 88, -6, 0, 2},
                                                     {0, 112, 10, 0, 3}};
// The groups of three start at 48 and stand 28 apart. Group 12 mirrors this one and group 13
// repeats it.
static constexpr BtlFormStep sBtlForm121Steps11[] = {
    {0, 48, 0, 0, 0}, {0, 76, 14, 0, 1}, {0, 104, -12, 0, 2}};
static constexpr BtlFormStep sBtlForm121Steps12[] = {
    {0, 48, 0, 0, 0}, {0, 76, -14, 0, 1}, {0, 104, 12, 0, 2}};
static constexpr BtlFormStep sBtlForm121Steps13[] = {
    {0, 48, 0, 0, 0}, {0, 76, 14, 0, 1}, {0, 104, -12, 0, 2}};
static constexpr BtlFormEntry sBtlForm121Entry0 = {4, sBtlForm121Steps0, 60};
static constexpr BtlFormEntry sBtlForm121Entry1 = {4, sBtlForm121Steps1, 60};
static constexpr BtlFormEntry sBtlForm121Entry2 = {4, sBtlForm121Steps2, 60};
static constexpr BtlFormEntry sBtlForm121Entry3 = {4, sBtlForm121Steps3, 60};
static constexpr BtlFormEntry sBtlForm121Entry4 = {4, sBtlForm121Steps4, 60};
static constexpr BtlFormEntry sBtlForm121Entry5 = {4, sBtlForm121Steps5, 60};
static constexpr BtlFormEntry sBtlForm121Entry6 = {4, sBtlForm121Steps6, 60};
static constexpr BtlFormEntry sBtlForm121Entry7 = {4, sBtlForm121Steps7, 60};
static constexpr BtlFormEntry sBtlForm121Entry8 = {4, sBtlForm121Steps8, 60};
static constexpr BtlFormEntry sBtlForm121Entry9 = {4, sBtlForm121Steps9, 60};
static constexpr BtlFormEntry sBtlForm121Entry10 = {4, sBtlForm121Steps10, 60};
// From here on the step count drops to 3, matching the shorter arrays; a 4 would read one step
// beyond the end.
static constexpr BtlFormEntry sBtlForm121Entry11 = {3, sBtlForm121Steps11, 60};
static constexpr BtlFormEntry sBtlForm121Entry12 = {3, sBtlForm121Steps12, 60};
static constexpr BtlFormEntry sBtlForm121Entry13 = {3, sBtlForm121Steps13, 60};
// Fourteen pointers, numbered 0 to 13; the count in the list below has to follow when one is added
// or removed.
static constexpr const BtlFormEntry *sBtlForm121Entries[] = {
    &sBtlForm121Entry0,  &sBtlForm121Entry1,  &sBtlForm121Entry2,
    &sBtlForm121Entry3,  &sBtlForm121Entry4,  &sBtlForm121Entry5,
    &sBtlForm121Entry6,  &sBtlForm121Entry7,  &sBtlForm121Entry8,
    &sBtlForm121Entry9,  &sBtlForm121Entry10, &sBtlForm121Entry11,
    &sBtlForm121Entry12, &sBtlForm121Entry13};
static constexpr BtlFormList sBtlForm121 = {14, sBtlForm121Entries, 256};

// All offsets are zero, so the enemy stands exactly at the wave origin, and its step is due at
// once.
static constexpr BtlFormStep sBtlFormPlaceholderSteps[] = {{0, 0, 0, 0, 0}};
static constexpr BtlFormEntry sBtlFormPlaceholderEntry = {
    1, sBtlFormPlaceholderSteps, 60};
static constexpr const BtlFormEntry *sBtlFormPlaceholderEntries[] = {
    &sBtlFormPlaceholderEntry};
static constexpr BtlFormList sBtlFormPlaceholder = {
    1, sBtlFormPlaceholderEntries, 256};

// Being constexpr, the pointer's value can be copied into the table below at compile time. The
// many rows that use it point at one and the same list, so an edit to that list reaches all of
// those battles.
static constexpr const BtlFormList *kPlaceholderRow = &sBtlFormPlaceholder;
// Expands to ten table rows without a trailing comma, so the comma after each use separates it
// from the next row. P8 below does the same for eight.
#define P10                                                                    \
  kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, kPlaceholderRow,          \
      kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, kPlaceholderRow,      \
      kPlaceholderRow, kPlaceholderRow
#define P8                                                                     \
  kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, kPlaceholderRow,          \
      kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, kPlaceholderRow
// Indexed directly by battle id, so position is everything: 3 lists and P8 fill ids 0 to 10,
// eleven P10 fill 11 to 120, then comes 121, and P8 plus one row reach 130. P10 and six single
// rows end at 146, 147 rows in all. To give an id inside a macro its own list, split that macro so
// the rows after it keep their places. Rows missing at the end would be null pointers.
const BtlFormList *const gBtlFormListByBattleId[BTL_FORM_LIST_COUNT] = {
    &sBtlForm000,
    &sBtlForm001,
    &sBtlForm002,
    P8, // 0-10 (placeholder)
    P10,
    P10,
    P10,
    P10,
    P10,
    P10,
    P10,
    P10,
    P10,
    P10,
    P10, // 11-120 (placeholder)
    &sBtlForm121,
    P8,
    kPlaceholderRow, // 121, 122-130 (placeholder)
    P10,             // 131-140 (placeholder)
    kPlaceholderRow,
    kPlaceholderRow,
    kPlaceholderRow,
    kPlaceholderRow,
    kPlaceholderRow,
    kPlaceholderRow, // 141-146 (placeholder)
};
#undef P10
#undef P8
