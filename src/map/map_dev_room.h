#pragma once
// Developer aid: builds one room of a world, room type and seed as the room
// task does (seed, form of the room type, width, generation), writes its text
// picture and frees it again. Used by the start switch TAVRO_MAPGEN.
#include <cstddef>
#include <cstdint>

// The room is built as room 0 of the current floor (its links give the
// doors), seeded through the floor's LoadMapRoomState as the room task does.
// Writes the text into `out`; returns its length, 0 when the room was
// refused or the text did not fit. `draws` counts the draws from the seed.
int MapDevGenerateRoom(int world, int roomType, uint32_t seed, char* out, size_t size, uint64_t* digest,
                       uint32_t* draws);
