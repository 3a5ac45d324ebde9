#pragma once
// The staff roll's credit lines and object scripts.
//
// PLACEHOLDER DATA: the line addresses point into 0x09FB4000-0x09FBEBFF of
// synthetic cartridges (64 bytes a line), and the scripts are short stand-ins
// in the record format that use every operation; a complete data set replaces
// them without touching the code that reads them.
#include <cstdint>

#define STAFF_ROLL_LINE_COUNT 688
#define STAFF_ROLL_SCRIPT_COUNT 17
#define STAFF_ROLL_LINES_PLACEHOLDER_BASE 0x09FB4000u
#define STAFF_ROLL_LINES_PLACEHOLDER_STRIDE 64u

// Cartridge addresses of the lines, one per 8-pixel row; 0 for a row without text.
struct StaffRollLineTable {
    uint32_t rows[STAFF_ROLL_LINE_COUNT];
};
extern const StaffRollLineTable sStaffRollLines;
extern const int32_t* const sStaffRollKeldanScripts[STAFF_ROLL_SCRIPT_COUNT];
extern const int32_t* const sStaffRollDorranScripts[STAFF_ROLL_SCRIPT_COUNT];
