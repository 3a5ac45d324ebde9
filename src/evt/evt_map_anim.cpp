// The story events' built-in tile animations: each track steps through its
// frames by their durations and copies the frame's tiles into BG3.
#include "evt/evt_map_anim.h"

#include "bg.h"
#include "evt/evt_data.h"
#include "gba/memory.h"
#include "port/port.h"
#include "vtrans.h"

// Plays looping tile animations on BG3 while an event runs. Setup picks a definition by index,
// from the task argument or else from gEventState. On each update every track counts its own
// timer, steps to its next frame when the current duration is reached and queues a DMA copy of
// that frame's tiles from the cartridge. Tracks share nothing but the destination layer, so their
// cycles drift apart freely. The draw and end functions are empty because the task holds no
// resources of its own.
#define BG_VRAM_END (BG_VRAM + 0x10000u)

// Set at the first bad index and not cleared again here, so a bad index is logged once per run.
static u8 sLoggedDef;

// Frames are {byte offset, duration}. Offset 1024 comes twice so that the picture swings back, and
// a full cycle takes 18 + 12 + 12 + 12 = 54 updates.
static constexpr MapTileAnimationFrame kDef0Track0[] = {{0, 18}, {1024, 12}, {2048, 12}, {1024, 12}};
static constexpr MapTileAnimationFrame kDef0Track1[] = {{0, 15}, {3232, 15}, {6464, 15}, {9696, 15}};
static constexpr MapTileAnimationFrame kDef1Track0[] = {{0, 70}, {192, 7}, {384, 15}, {192, 7}};
static constexpr MapTileAnimationFrame kDef1Track1[] = {{0, 25}, {192, 7}, {384, 15}, {192, 7}};
static constexpr MapTileAnimationFrame kDef1Track2[] = {{0, 10}, {96, 10}, {192, 10}, {96, 10}};
static constexpr MapTileAnimationFrame kDef1Track3[] = {{0, 50}, {128, 7}, {256, 10}, {128, 10}};
static constexpr MapTileAnimationFrame kDef1Track4[] = {{0, 10}, {352, 20}, {0, 7}, {352, 150}};
static constexpr MapTileAnimationFrame kDef1Track5[] = {{0, 50}, {128, 5}, {0, 7}, {128, 5}};
static constexpr MapTileAnimationFrame kDef2Track0[] = {{0, 6}, {1024, 6}, {2048, 6}, {3072, 6}, {4096, 6}};
static constexpr MapTileAnimationFrame kDef3Track0[] = {{0, 30}, {3072, 30}, {6144, 30}, {9216, 30}};
static constexpr MapTileAnimationFrame kDef4Track0[] = {{0, 20},    {1024, 20}, {2048, 20},
                                                        {3072, 20}, {4096, 20}, {5120, 20}};

// The two tracks fill adjoining ranges: the second writes bytes 0 to 3231, the first starts at
// 3232 and adds 864, which ends at 4096.
static constexpr MapTileAnimationTrack kDef0Tracks[] = {
    {kDef0Track0, 0x09519544u, 4, 3232, 864},
    {kDef0Track1, 0x0951A0A4u, 4, 0, 3232},
};
static constexpr MapTileAnimationTrack kDef1Tracks[] = {
    {kDef1Track0, 0x098CA6D0u, 4, 2048, 192}, {kDef1Track1, 0x098CA910u, 4, 2240, 192},
    {kDef1Track2, 0x098CAB50u, 4, 2432, 96},  {kDef1Track3, 0x098CAC70u, 4, 2528, 128},
    {kDef1Track4, 0x098CADF0u, 4, 3072, 352}, {kDef1Track5, 0x098CB0B0u, 4, 3424, 128},
};
static constexpr MapTileAnimationTrack kDef2Tracks[] = {{kDef2Track0, 0x0951D324u, 5, 3072, 896}};
// A negative offset reaches below the 0x7000 base: 28672 - 15360 puts the copy 13312 bytes into
// BG3's tiles.
static constexpr MapTileAnimationTrack kDef3Tracks[] = {{kDef3Track0, 0x0951E6A4u, 4, -15360, 3072}};
static constexpr MapTileAnimationTrack kDef4Tracks[] = {{kDef4Track0, 0x095215A4u, 6, -5120, 1024}};

static constexpr MapTileAnimationDef kDefs[5] = {
    {kDef0Tracks, 2}, {kDef1Tracks, 6}, {kDef2Tracks, 1}, {kDef3Tracks, 1}, {kDef4Tracks, 1},
};
const MapTileAnimationDef* const gMapTileAnimationDefs[MAP_TILE_ANIM_DEF_COUNT] = {
    &kDefs[0], &kDefs[1], &kDefs[2], &kDefs[3], &kDefs[4], nullptr,
};

static void map_anim_0(void* work, const void* arg) {
    MapTileAnimationWork* w = static_cast<MapTileAnimationWork*>(work);
    *w = MapTileAnimationWork{};
    const s32* index = static_cast<const s32*>(arg);
    if (!index && gEventState) index = &gEventState->mapAnim;
    if (!index) return;
    // Index 5 passes this test and yields a null definition, which makes map_anim_1 idle.
    if (*index < 0 || *index >= MAP_TILE_ANIM_DEF_COUNT) {
        if (!sLoggedDef) PortLog("map: event tile animation %d does not exist; nothing animates", int(*index));
        sLoggedDef = 1;
        return;
    }
    w->definition = gMapTileAnimationDefs[*index];
}

// Queues one frame's tiles. A range outside the cartridge or BG video memory is dropped without a
// log, while the track's timing goes on.
static void CopyTrackFrame(const MapTileAnimationTrack& t, u8 frame) {
    u32 src = t.tiles + t.frames[frame].tileOffset;
    u8* dst = GetBgCharBase(3) + MAP_TILE_ANIM_DEST_OFFSET + t.destOffset;
    u32 d = GbaAddr(dst);
    if (!IsRomAddress(src, t.copySize) || d < BG_VRAM || d + t.copySize > BG_VRAM_END) return;
    RequestDma3Copy(GBA_PTR(const u8, src), dst, t.copySize);
}

static u8 map_anim_1(void* work, Task*) {
    MapTileAnimationWork* w = static_cast<MapTileAnimationWork*>(work);
    const MapTileAnimationDef* def = w->definition;
    if (!def) return 1;
    for (u8 t = w->firstTrack; t < def->trackCount && t < MAP_TILE_ANIM_TRACK_MAX; t++) {
        const MapTileAnimationTrack& track = def->tracks[t];
        // A duration of 18 holds a frame for 18 updates. Frame 0 is not copied at the start: the
        // first copy is frame 1, and frame 0 follows once the track wraps.
        if (++w->frameTimers[t] != track.frames[w->frameIndices[t]].duration) continue;
        w->frameIndices[t] = u8(w->frameIndices[t] + 1 >= track.frameCount ? 0 : w->frameIndices[t] + 1);
        CopyTrackFrame(track, w->frameIndices[t]);
        w->frameTimers[t] = 0;
    }
    return 1;
}

static void map_anim_2(void*) {}
static void map_anim_3(void*) {}

const TaskDesc gTaskDescMapAnim = {"map_anim", map_anim_0, map_anim_1,
                                   map_anim_2, map_anim_3, sizeof(MapTileAnimationWork)};
