// Wave formations by battle id.
//
// PLACEHOLDER DATA: the formations themselves are not known here. Battle 0
// keeps the known shape of its list (four entries of two, two, two and one
// enemies of kinds 0 and 21, budget 256) with made-up offsets; battle 1 is a
// made-up wave of bombers (kind 14); battle 2 is one made-up group of three
// kinds (0, 1 and 9); every other battle id shares one list of
// a single kind-0 enemy at the wave origin. All keep the real lists' shape
// (entry delay 60, steps one frame apart); a complete data set replaces this
// file without touching the code that reads it.
#include "btl_form_lists.h"

static constexpr BtlFormStep sBtlForm000Steps0[] = {{0, 40, -10, 0, 0}, {21, 70, 15, 0, 1}};
static constexpr BtlFormStep sBtlForm000Steps1[] = {{0, 50, 12, 0, 0}, {0, 80, -14, 0, 1}};
static constexpr BtlFormStep sBtlForm000Steps2[] = {{21, 60, 0, 0, 0}, {0, 90, 10, 0, 1}};
static constexpr BtlFormStep sBtlForm000Steps3[] = {{21, 70, 0, 0, 0}};
static constexpr BtlFormEntry sBtlForm000Entry0 = {2, sBtlForm000Steps0, 60};
static constexpr BtlFormEntry sBtlForm000Entry1 = {2, sBtlForm000Steps1, 60};
static constexpr BtlFormEntry sBtlForm000Entry2 = {2, sBtlForm000Steps2, 60};
static constexpr BtlFormEntry sBtlForm000Entry3 = {1, sBtlForm000Steps3, 60};
static constexpr const BtlFormEntry* sBtlForm000Entries[] = {&sBtlForm000Entry0, &sBtlForm000Entry1,
                                                             &sBtlForm000Entry2, &sBtlForm000Entry3};
static constexpr BtlFormList sBtlForm000 = {4, sBtlForm000Entries, 256};

static constexpr BtlFormStep sBtlForm001Steps0[] = {{14, 40, -10, 0, 0}, {14, 70, 15, 0, 1}};
static constexpr BtlFormStep sBtlForm001Steps1[] = {{14, 60, 0, 0, 0}};
static constexpr BtlFormEntry sBtlForm001Entry0 = {2, sBtlForm001Steps0, 60};
static constexpr BtlFormEntry sBtlForm001Entry1 = {1, sBtlForm001Steps1, 60};
static constexpr const BtlFormEntry* sBtlForm001Entries[] = {&sBtlForm001Entry0, &sBtlForm001Entry1};
static constexpr BtlFormList sBtlForm001 = {2, sBtlForm001Entries, 256};

static constexpr BtlFormStep sBtlForm002Steps0[] = {{0, 40, -10, 0, 0}, {1, 60, 12, 0, 1}, {9, 80, 0, 0, 2}};
static constexpr BtlFormEntry sBtlForm002Entry0 = {3, sBtlForm002Steps0, 60};
static constexpr const BtlFormEntry* sBtlForm002Entries[] = {&sBtlForm002Entry0};
static constexpr BtlFormList sBtlForm002 = {1, sBtlForm002Entries, 256};

static constexpr BtlFormStep sBtlFormPlaceholderSteps[] = {{0, 0, 0, 0, 0}};
static constexpr BtlFormEntry sBtlFormPlaceholderEntry = {1, sBtlFormPlaceholderSteps, 60};
static constexpr const BtlFormEntry* sBtlFormPlaceholderEntries[] = {&sBtlFormPlaceholderEntry};
static constexpr BtlFormList sBtlFormPlaceholder = {1, sBtlFormPlaceholderEntries, 256};

static constexpr const BtlFormList* kPlaceholderRow = &sBtlFormPlaceholder;
#define P10 kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, \
            kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, kPlaceholderRow
#define P8 kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, \
           kPlaceholderRow, kPlaceholderRow, kPlaceholderRow
const BtlFormList* const gBtlFormListByBattleId[BTL_FORM_LIST_COUNT] = {
    &sBtlForm000, &sBtlForm001, &sBtlForm002, P8,                            // 0-10 (placeholder)
    P10, P10, P10, P10, P10, P10, P10, P10, P10, P10, P10, P10, P10,  // 11-140 (placeholder)
    kPlaceholderRow, kPlaceholderRow, kPlaceholderRow,
    kPlaceholderRow, kPlaceholderRow, kPlaceholderRow,  // 141-146 (placeholder)
};
#undef P10
#undef P8
