#pragma once
// Developer switches of the frame cycle: scripted keys and frame-numbered
// actions ("TAVRO_KEYS", "TAVRO_VBM", "TAVRO_MONKEY", "TAVRO_SHOTS", ...).
// Every TAVRO_ switch of the program, here or elsewhere, has its row in the
// table of docs/SWITCHES.md (tests/frame/dev_switch_table_test.cpp checks that
// each getenv has one).
#include <cstddef>
#include <cstdint>
#include <vector>

// The scripted key word of this frame (movie file, monkey and key script).
uint16_t PortScriptKeys(unsigned frame);
// Runs the actions due at this frame (resize, screenshots, quit).
void PortFrameActions(unsigned frame);

// "TAVRO_MAPGEN" (world:roomType:seed, comma-separated): builds each room
// once at the first frame, logs its digest and draw count and writes its
// text picture to "mapgen_<world>_<type>_<seed>.txt" in the data folder.
void PortMapGenFrame(unsigned frame);

// The pieces, exposed for tests.
uint16_t PortKeyScriptKeys(const char* script, unsigned frame);
bool PortFrameListed(const char* list, unsigned frame);
// True when a state switch's value is a list of "FRAME:FILE" entries rather
// than one file.
bool PortStateSwitchAtFrames(const char* value);

struct PortMonkey {
    uint32_t seed, start, state, until, dir, menuUntil;
};
void PortMonkeyInit(PortMonkey* m, const char* value);
uint16_t PortMonkeyKeys(PortMonkey* m, unsigned frame);

struct PortVbm {
    std::vector<uint8_t> data;  // input data, frame 0 first
    size_t frames;
};
// Loads a movie file; logs and returns 0 frames when it is not accepted.
void PortVbmLoad(PortVbm* vbm, const char* path);
uint16_t PortVbmKeys(const PortVbm* vbm, long frame);

// TAVRO_STORY: "EVENT" or "EVENT:FLOOR:WORLD" (event 0-194, floor 0-12,
// world 1-13; with a floor also event 255, the step whose door starts no
// event); event -1 (logged) for anything else, floor and world -1 when not
// given.
struct PortStorySwitch {
    int event, floor, world;
};
PortStorySwitch PortParseStorySwitch(const char* value);

// TAVRO_SEED: a decimal number 0-2147483647 and nothing else; -1 (logged with
// the switch's name) for anything else.
int PortParseSeedSwitch(const char* value);

// Writes 32-bit pixels as a 32-bit BMP; returns 1 on success.
int PortWriteBmp(const char* path, const uint32_t* pixels, int w, int h, int stride);

// The boss test switches, read once at start-up; silent when unset, a
// malformed value is refused with one log line and counts as unset.
struct PortBossSwitches {
    int bossHp;                           // TAVRO_BOSS_HP=<n>, -1 when unset
    std::vector<unsigned> gimmickFrames;  // TAVRO_GIMMICK=<frame>,...
};
const PortBossSwitches& PortBossSwitchesGet();
// TAVRO_GIMMICK's frames: the game's battle gimmick 0 counts as used.
void PortBossFrameActions(unsigned frame);
// The readers, for tests: 1 when the text is accepted.
int PortParseCount(const char* text, int* out);
int PortParseFrameList(const char* text, std::vector<unsigned>* out);
