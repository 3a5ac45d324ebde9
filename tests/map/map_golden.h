#pragma once
// The generated rooms kept as golden text pictures (tests/map/golden): seeds
// over room types whose forms cover layouts 0-7 (edge modes 0, 2 and 3, the
// outward trace, lower platforms, 15 and 48 columns), in two worlds; the
// guarded chest (type 3) in form 6, layout 3 in type 18.
#include <cstdint>
#include <string>

struct MapGoldenRoom {
    int world, roomType;
    uint32_t seed;
};

// clang-format off
inline constexpr MapGoldenRoom kMapGoldenRooms[] = {
    {1, 0, 1234},  {1, 1, 2001},  {1, 2, 2002},  {1, 3, 2003},  {1, 4, 2004},  {1, 5, 2005},
    {1, 6, 2006},  {1, 7, 2007},  {2, 0, 1234},  {2, 2, 3002},  {2, 8, 3008},  {2, 9, 3009},
    {2, 10, 3010}, {2, 11, 3011}, {2, 13, 3013}, {2, 14, 3014}, {1, 18, 2018},
};
// clang-format on

// The golden file's name, as the developer switch names its output.
inline std::string MapGoldenName(const MapGoldenRoom& r) {
    return "mapgen_" + std::to_string(r.world) + "_" + std::to_string(r.roomType) + "_" + std::to_string(r.seed) +
           ".txt";
}
