// Stand-in for the room-creation sequence at a door until it lands: it ends
// at once, so no room is made. Weak; the owner deletes this file.
#include "map/map_gmk.h"

#define WEAK __attribute__((weak))

static u8 EndAtOnce(void*, Task*) { return 0; }

WEAK extern const TaskDesc gTaskDescRoomcreate = {"Task_Roomcreate", nullptr, EndAtOnce, nullptr, nullptr, 0};
