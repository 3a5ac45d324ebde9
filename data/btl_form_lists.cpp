// Wave formations by battle id.
//
// PLACEHOLDER DATA: the formations themselves are not known here. Every battle
// id shares one list of a single kind-0 enemy at the wave origin, in the real
// lists' shape (entry delay 60, tile budget 256); a complete data set replaces
// this file without touching the code that reads it.
#include "btl_form_lists.h"

static constexpr BtlFormStep sBtlFormPlaceholderSteps[] = {{0, 0, 0, 0, 0}};
static constexpr BtlFormEntry sBtlFormPlaceholderEntry = {1, sBtlFormPlaceholderSteps, 60};
static constexpr const BtlFormEntry* sBtlFormPlaceholderEntries[] = {&sBtlFormPlaceholderEntry};
static constexpr BtlFormList sBtlFormPlaceholder = {1, sBtlFormPlaceholderEntries, 256};

static constexpr const BtlFormList* kPlaceholderRow = &sBtlFormPlaceholder;
#define P10 kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, \
            kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, kPlaceholderRow
const BtlFormList* const gBtlFormListByBattleId[BTL_FORM_LIST_COUNT] = {
    P10, P10, P10, P10, P10, P10, P10, P10, P10, P10, P10, P10, P10, P10,  // 0-139 (placeholder)
    kPlaceholderRow, kPlaceholderRow, kPlaceholderRow, kPlaceholderRow,
    kPlaceholderRow, kPlaceholderRow, kPlaceholderRow,  // 140-146 (placeholder)
};
#undef P10
