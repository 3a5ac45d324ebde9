#pragma once
// Whole-program runs of the field menus: the game in a 320 x 180 window with
// the menu and mode traces.
#include "field_run.h"

struct MenusTraceRun : FieldRun {
    ChildResult Go(const std::string& modes, const std::string& keys, const std::string& shots, int quit) {
        return Run("320x180", modes, keys, shots, quit, {{"TAVRO_TRACE_MENUS", "1"}, {"TAVRO_TRACE_MODES", "1"}});
    }
};
