// The room on screen; the field modes allocate it and set this pointer.
#include "map_room_state.h"

MapRoomState* gMapRoomState;
