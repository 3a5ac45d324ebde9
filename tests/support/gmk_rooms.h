#pragma once
// A generated room furnished in-process, as the field mode builds and
// furnishes it (seed, form, width, generation, gimmicks), for comparing with
// golden lists and with a whole-program run's field trace.
#include <cstdint>
#include <string>

// The room as room `room` of the current floor (its links give the doors).
// One line per placement, "gimmick I: KIND N flags F at (X, Y, Z)" as the
// field trace writes them, after a head line with the counts and the draws
// furnishing took. Empty when the room was refused.
std::string FurnishRoomText(int world, int roomType, uint32_t seed, int room = 0);
