// Leaving a battle: to the battle checker, the next story event or the field.
#include "btl/btl_work.h"
#include "game_state.h"
#include "lib/m4a.h"
#include "main.h"
#include "mode_table.h"
#include "msg/engine_calls.h"
#include "save.h"

namespace {

enum ExitAction : u8 {
    EXIT_EVENT,
    EXIT_FIELD_ADVANCE,  // the floor's story moved on, then back to the field
    EXIT_HUNDRED_FOES,   // the event by the escape and bonus flags
    EXIT_KELDAN_CLEAR,   // story cleared: record it in the save header, then the event
    EXIT_DORRAN_CLEAR,
};

struct ExitRoute {
    u16 battleId;
    ExitAction action;
    u16 event;
};

constexpr ExitRoute kKeldanRoutes[] = {
    {120, EXIT_EVENT, 96},  {121, EXIT_HUNDRED_FOES, 0},  {122, EXIT_EVENT, 88},  {123, EXIT_EVENT, 108},
    {124, EXIT_EVENT, 111}, {148, EXIT_EVENT, 9},         {149, EXIT_EVENT, 114}, {150, EXIT_EVENT, 100},
    {151, EXIT_EVENT, 106}, {152, EXIT_EVENT, 78},        {153, EXIT_EVENT, 131}, {154, EXIT_EVENT, 56},
    {155, EXIT_EVENT, 93},  {156, EXIT_KELDAN_CLEAR, 71}, {157, EXIT_EVENT, 6},   {158, EXIT_EVENT, 119},
    {159, EXIT_EVENT, 123}, {160, EXIT_EVENT, 126},       {161, EXIT_EVENT, 31},  {162, EXIT_EVENT, 11},
    {163, EXIT_EVENT, 27},  {164, EXIT_EVENT, 41},        {165, EXIT_EVENT, 67},  {168, EXIT_EVENT, 34},
    {169, EXIT_EVENT, 49},  {170, EXIT_FIELD_ADVANCE, 0}, {173, EXIT_EVENT, 65},  {174, EXIT_EVENT, 60},
    {175, EXIT_EVENT, 46},  {178, EXIT_EVENT, 3},         {179, EXIT_EVENT, 5},
};

constexpr ExitRoute kDorranRoutes[] = {
    {154, EXIT_EVENT, 179}, {166, EXIT_EVENT, 154}, {167, EXIT_EVENT, 170},        {171, EXIT_EVENT, 162},
    {172, EXIT_EVENT, 186}, {176, EXIT_EVENT, 159}, {177, EXIT_DORRAN_CLEAR, 192},
};

template <size_t N>
const ExitRoute* FindRoute(const ExitRoute (&routes)[N], u32 battleId) {
    for (const ExitRoute& r : routes)
        if (r.battleId == battleId) return &r;
    return nullptr;
}

// The field, after moving the floor's story on when a boss or humanoid was beaten.
void ExitToField(const BtlWork* w) {
    if (w->flags & (BTL_FLAG_BOSS_BATTLE | BTL_FLAG_HUM_BATTLE))
        RequestMapModeAfterStoryStep();
    else
        RequestMapMode();
}

}  // namespace

void ExitBattle() {
    m4aMPlayAllStop();
    if (gDebugFlags & 1) {
        ModeRequest(&gModeChkbtl, 0);
        return;
    }
    const BtlWork* w = gBtlWork;
    if (!w) {
        RequestMapMode();  // no battle to route from
        return;
    }
    bool dorran = gGameState.flags & GAME_FLAG_DORRAN;
    const ExitRoute* route = dorran ? FindRoute(kDorranRoutes, w->battleId) : FindRoute(kKeldanRoutes, w->battleId);
    if (!route) {
        ExitToField(w);
        return;
    }
    switch (route->action) {
        case EXIT_EVENT: RequestEventMode(route->event); break;
        case EXIT_FIELD_ADVANCE: RequestMapModeAfterStoryStep(); break;
        case EXIT_HUNDRED_FOES:
            if (w->flags & BTL_FLAG_ESCAPED)
                RequestEventMode(84);
            else
                RequestEventMode((w->flags & BTL_FLAG_BONUS_CONDITION) ? 82 : 83);
            break;
        case EXIT_KELDAN_CLEAR:
        case EXIT_DORRAN_CLEAR:
            // The save header records the cleared story at once.
            gGameState.flags |= route->action == EXIT_KELDAN_CLEAR ? GAME_FLAG_KELDAN_CLEAR : GAME_FLAG_DORRAN_CLEAR;
            SaveWriteHeader(-1);
            RequestEventMode(route->event);
            break;
    }
}
