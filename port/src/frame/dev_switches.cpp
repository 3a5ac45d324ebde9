// Frame-cycle developer switches: scripted input and frame-numbered actions.
// Every variable is looked up each frame; the movie file and the monkey seed
// are read on first use.
#include "frame/dev_switches.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "port/config.h"
#include "port/game.h"
#include "port/port.h"
#include "port/ppu.h"
#include "port/harness.h"
#include "video/present.h"
#include "system/files.h"
#include "system/startup.h"
#include "frame/state.h"
#include "ui/ui.h"
#include "video/window.h"

// Turns environment variables into scripted key input and into actions on numbered frames.
// PortScriptKeys merges the keys of a movie file, a pseudo-random player and a text script by OR,
// so no source can release a key that another holds. PortFrameActions runs the other switches for
// one frame in a fixed order, with quitting last. The parsers take their text as an argument,
// while the loaded movie, the random player and the last logged mode live in function statics
// between frames.
struct KeyName {
    const char* name;
    uint16_t mask;
};
static constexpr KeyName kKeyNames[] = {
    {"A", 0x0001},     {"B", 0x0002},     {"SELECT", 0x0004},  {"START", 0x0008}, {"RIGHT", 0x0010},
    {"LEFT", 0x0020},  {"UP", 0x0040},    {"DOWN", 0x0080},    {"R", 0x0100},     {"L", 0x0200},
    {"STOCK", 0x0400}, {"DODGE", 0x0800}, {"UNSTOCK", 0x1000},
};

// Four single directions, then the four diagonals, such as 0x50 for RIGHT with UP; opposite
// directions are not paired.
static constexpr uint16_t kMonkeyDirs[8] = {0x10, 0x20, 0x40, 0x80, 0x50, 0x90, 0x60, 0xA0};

// Entries are FRAME:KEYS or FIRST-LAST:KEYS, and overlapping entries add up. "10-12:A+RIGHT,20:B"
// gives 0x0011 on frames 10 to 12 and 0x0002 on frame 20. A null script gives no keys.
uint16_t PortKeyScriptKeys(const char* script, unsigned frame) {
    uint16_t keys = 0;
    const char* p = script;
    while (p && *p) {
        char* end;
        unsigned long first = strtoul(p, &end, 10), last = first;
        if (*end == '-') last = strtoul(end + 1, &end, 10);
        const char* colon = strchr(p, ':');
        const char* comma = strchr(p, ',');
        if (!colon || (comma && comma < colon)) break;  // an entry without a colon ends the script
        const char* entryEnd = comma ? comma : p + strlen(p);
        if (first <= frame && frame <= last) {
            const char* n = colon + 1;
            while (n < entryEnd) {
                size_t len = strcspn(n, "+,");
                for (const KeyName& k : kKeyNames) {
                    // The lengths must match too, or "R" would also press RIGHT. An unknown name
                    // adds nothing.
                    if (strlen(k.name) == len && strncmp(n, k.name, len) == 0) keys |= k.mask;
                }
                n += len;
                if (*n == '+') n++;
            }
        }
        p = comma ? comma + 1 : entryEnd;
    }
    return keys;
}

// Reads up to the first malformed entry, and what stands before it still counts: "5,9x,12" lists 5
// and 9 but not 12.
bool PortFrameListed(const char* list, unsigned frame) {
    const char* p = list;
    while (p && *p) {
        char* end;
        unsigned long f = strtoul(p, &end, 10);
        if (end == p) return false;
        if (f == frame) return true;
        if (*end != ',') return false;
        p = end + 1;
    }
    return false;
}

// The value is SEED or SEED:START, so "7:600" stays idle before frame 600. The added 1 keeps a
// typed seed of 0 from becoming the zero that PortMonkeyKeys takes as switched off.
void PortMonkeyInit(PortMonkey* m, const char* value) {
    memset(m, 0, sizeof *m);
    char* end;
    uint32_t v = uint32_t(strtoul(value, &end, 10));
    m->seed = v * 0x9E3779B1u + 1u;
    if (*end == ':') m->start = uint32_t(strtoul(end + 1, nullptr, 10));
    m->state = m->seed;
}

// The walk depends on state kept from earlier calls, so a run repeats only with the same seed and
// the same sequence of frames.
uint16_t PortMonkeyKeys(PortMonkey* m, unsigned f) {
    if (m->seed == 0 || f < m->start) return 0;
    if (f >= m->until) {
        m->state = m->state * 0x19660Du + 0x3C6EF35Fu;
        // Remainders 0 to 7 pick a direction, 8 and 9 stand still. The choice then holds for 20 to
        // 109 frames.
        m->dir = (m->state >> 24) % 10 <= 7 ? kMonkeyDirs[(m->state >> 8) & 7] : 0;
        m->until = f + 20 + ((m->state >> 16) % 90);
        if ((m->state >> 4) % 40 == 0) m->menuUntil = f + 40;
    }
    if (m->menuUntil > f) {
        // Counts down through a 40-frame menu visit during which nothing else is pressed. Drawn at
        // frame 100, it presses START at 101 and B at 124 and 132, and normal play resumes at 140
        // unless a new draw extends it.
        uint32_t r = m->menuUntil - f;
        if (r == 39) return 0x0008;
        if (r < 20 && r % 8 == 0) return 0x0002;
        return 0;
    }
    // The occasional buttons come from a hash of seed and frame alone, so they leave the walk's
    // random state as it is.
    uint32_t h = m->seed ^ (f * 0x85EBCA77u);
    h ^= h >> 13;
    h *= 0xC2B2AE3Du;
    h ^= h >> 16;
    uint16_t keys = uint16_t(m->dir);
    // A is held for three frames of every twelve; the gap lets the next hold count as a new press.
    if (f % 12 < 3) keys |= 0x0001;
    if (h % 97 == 0) keys |= 0x0002;
    if (h % 61 == 0) keys |= 0x0100;
    if (h % 83 == 0) keys |= 0x0200;
    return keys;
}

// Old data is dropped first, so a failed load leaves zero frames and PortVbmKeys then returns no
// keys.
void PortVbmLoad(PortVbm* vbm, const char* path) {
    vbm->data.clear();
    vbm->frames = 0;
    std::vector<uint8_t> file;
    PortFileCheck check;
    if (FILE* f = PortFileOpenRead(path, &check)) {
        uint8_t buf[65536];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, f)) > 0) file.insert(file.end(), buf, buf + n);
        fclose(f);
    }
    // The size check also covers the header bytes read below, up to 0x3F.
    if (file.size() < 256 || memcmp(file.data(), "VBM\x1A", 4) != 0) {
        PortLog("vbm: cannot read %s", path);
        return;
    }
    // The start of the key data is stored little-endian; assembling it from bytes works on any
    // host byte order.
    uint32_t offset = uint32_t(file[0x3C]) | uint32_t(file[0x3D]) << 8 | uint32_t(file[0x3E]) << 16 |
                      uint32_t(file[0x3F]) << 24;
    if (offset < file.size()) {
        vbm->data.assign(file.begin() + offset, file.end());
        // Each frame takes two bytes; an odd last byte is not counted.
        vbm->frames = vbm->data.size() / 2;
    }
    PortLog("vbm: %s, %u frames", path, unsigned(vbm->frames));
}

// The second byte supplies only bits 8 and 9, the R and L masks. Bytes 0x11 0x01 give 0x0111: A,
// RIGHT and R. Frames before the start or past the end give 0.
uint16_t PortVbmKeys(const PortVbm* vbm, long i) {
    if (i < 0 || size_t(i) >= vbm->frames) return 0;
    return uint16_t(vbm->data[2 * i] | ((vbm->data[2 * i + 1] & 3) << 8));
}

uint16_t PortScriptKeys(unsigned frame) {
    static PortVbm sVbm;
    static bool sVbmLoaded;
    static PortMonkey sMonkey;
    static bool sMonkeyReady;
    uint16_t keys = 0;
    if (const char* path = getenv("TAVRO_VBM")) {
        if (!sVbmLoaded) {
            // Set before loading, so an unreadable movie is tried and logged once, not on each
            // frame.
            sVbmLoaded = true;
            PortVbmLoad(&sVbm, path);
        }
        const char* off = getenv("TAVRO_VBM_OFFSET");
        // A negative offset delays the movie: with -30 its first entry plays on frame 30.
        keys |= PortVbmKeys(&sVbm, long(frame) + (off ? atol(off) : 0));
    }
    if (const char* seed = getenv("TAVRO_MONKEY")) {
        if (!sMonkeyReady) {
            sMonkeyReady = true;
            PortMonkeyInit(&sMonkey, seed);
        }
        keys |= PortMonkeyKeys(&sMonkey, frame);
    }
    keys |= PortKeyScriptKeys(getenv("TAVRO_KEYS"), frame);
    return keys;
}

// "12" gives {12, -1, -1} and "12:3:5" fills all three fields; two numbers, or a fourth, are
// refused. The value must not be null.
PortStorySwitch PortParseStorySwitch(const char* value) {
    // One number, or three separated by colons; digits only.
    long part[3] = {0, -1, -1};
    int parts = 0;
    const char* at = value;
    bool ok = true;
    while (ok && parts < 3) {
        char* end;
        // Checked by hand because strtol would also accept leading spaces and signs.
        ok = *at >= '0' && *at <= '9';
        if (!ok) break;
        part[parts++] = strtol(at, &end, 10);
        if (*end == '\0') break;
        ok = *end == ':' && parts < 3;
        at = end + 1;
    }
    // 255 names the step without an event (a boss door): only with a floor.
    ok = ok && (parts == 1 || parts == 3) && (part[0] <= 194 || (parts == 3 && part[0] == 255));
    if (ok && parts == 3) ok = part[1] <= 12 && part[2] >= 1 && part[2] <= 13;
    if (!ok) {
        PortLog("start: TAVRO_STORY=%s is not an event id (0-194) or EVENT:FLOOR:WORLD (event 255: a boss door)",
                value);
        return {-1, -1, -1};
    }
    return {int(part[0]), int(part[1]), int(part[2])};
}

int PortParseSeedSwitch(const char* value) {
    long long seed = 0;
    const char* at = value;
    bool ok = *at != '\0';
    for (; ok && *at; at++) {
        ok = *at >= '0' && *at <= '9';
        seed = seed * 10 + (*at - '0');
        // Testing the limit after each digit stops the loop long before the 64-bit sum could
        // overflow.
        ok = ok && seed <= 0x7FFFFFFF;
    }
    if (!ok) {
        PortLog(
            "start: TAVRO_SEED=%s is not a number from 0 to 2147483647; the random numbers are seeded as without it",
            value);
        return -1;
    }
    return int(seed);
}

// The stride counts pixels, hence the factor 4 for SDL's pitch in bytes. The surface borrows the
// caller's pixels, which must outlive it and are not freed with it.
int PortWriteBmp(const char* path, const uint32_t* pixels, int w, int h, int stride) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels), w, h, 32, stride * 4,
                                                        SDL_PIXELFORMAT_XRGB8888);
    if (!s) return 0;
    int ok = SDL_SaveBMP(s, path) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Runs a callback for every "frame:text" entry of a comma-separated list
// whose frame is the current one; entries without a colon are skipped.
template <typename F>
static void ForEntriesAt(const char* list, unsigned frame, F&& f) {
    for (const char* p = list; p && *p;) {
        const char* comma = strchr(p, ',');
        const char* end = comma ? comma : p + strlen(p);
        // The search stops at this entry's end, so an entry without a colon cannot borrow the next
        // one's.
        const char* colon = static_cast<const char*>(memchr(p, ':', size_t(end - p)));
        if (colon && strtoul(p, nullptr, 10) == frame) f(colon + 1, end);
        p = comma ? comma + 1 : end;
    }
}

static void SaveShot(const char* name, const uint32_t* pixels) {
    if (!PortWriteBmp(PortConfigPath(name), pixels, gPortScreen.width, gPortScreen.height, gPortScreen.width))
        PortLog("shot: could not write %s: %s", name, SDL_GetError());
}

// The canvas with the screen panel's own layer over it, centred at 1:1 as
// the window shows it, so a shot holds the panel the player sees.
static const uint32_t* WithPanelOverlay(const uint32_t* canvas) {
    // The buffer is reused, so the returned picture lasts only until the next call; without a
    // panel the canvas itself is returned.
    static std::vector<uint32_t> out;
    if (!PortPpuOverlayActive() || !gPortOverlay) return canvas;
    const int w = gPortScreen.width, h = gPortScreen.height, ow = gPortOverlayW;
    out.assign(canvas, canvas + size_t(w) * h);
    const int x0 = (w - ow) / 2, y0 = (h - 160) / 2;
    for (int y = 0; y < 160; y++) {
        // The panel may be larger than the canvas, which makes the offsets negative; the parts
        // outside are clipped.
        if (y + y0 < 0 || y + y0 >= h) continue;
        for (int x = 0; x < ow; x++) {
            if (x + x0 < 0 || x + x0 >= w) continue;
            const uint32_t o = gPortOverlay[size_t(y) * ow + x], a = o >> 24;
            if (!a) continue;
            uint32_t& c = out[size_t(y + y0) * w + x + x0];
            uint32_t mixed = 0xFF000000u;
            for (int sh = 0; sh < 24; sh += 8) {
                // Blends by the panel's alpha: 200 over 100 with alpha 128 gives 38300 / 255 =
                // 150.
                const uint32_t v = (((o >> sh) & 0xFF) * a + ((c >> sh) & 0xFF) * (255 - a)) / 255;
                mixed |= v << sh;
            }
            c = mixed;
        }
    }
    return out.data();
}

// Builds the whole list on the first call, whatever the frame number, and does nothing afterwards.
void PortMapGenFrame(unsigned frame) {
    static const char* const sList = getenv("TAVRO_MAPGEN");
    static bool sDone;
    if (!sList || sDone) return;
    sDone = true;
    (void)frame;
    if (!gPortGameCalls || !gPortGameCalls->mapGenerate) {
        PortLog("mapgen: this game builds no rooms");
        return;
    }
    const size_t size = 256u * 1024u;
    char* text = static_cast<char*>(malloc(size));
    if (!text) {
        PortLog("mapgen: no memory for the room text");
        return;
    }
    for (const char* p = sList; *p;) {
        int world, type, used = 0;
        unsigned seed;
        // %n stores how many characters were read and is not counted in the result, so three
        // fields mean success.
        if (sscanf(p, "%d:%d:%u%n", &world, &type, &seed, &used) != 3) {
            PortLog("mapgen: could not read \"%s\" (world:roomType:seed)", p);
            break;
        }
        p += used;
        uint64_t digest = 0;
        uint32_t draws = 0;
        int len = gPortGameCalls->mapGenerate(world, type, seed, text, size, &digest, &draws);
        if (len > 0) {
            char name[64];
            snprintf(name, sizeof name, "mapgen_%d_%d_%u.txt", world, type, seed);
            if (!PortFileWriteWhole(PortConfigPath(name), text, size_t(len)))
                PortLog("mapgen: could not write %s", name);
            PortLog("mapgen: world %d type %d seed %u digest %016llx draws %u", world, type, seed,
                    static_cast<unsigned long long>(digest), draws);
        } else {
            PortLog("mapgen: world %d type %d seed %u not built", world, type, seed);
        }
        if (*p == ',') p++;
    }
    free(text);
}

// Tells "120:file" from a plain file name; PortFrameActions leaves a value without a leading frame
// number alone.
bool PortStateSwitchAtFrames(const char* value) {
    size_t digits = value ? strspn(value, "0123456789") : 0;
    return digits > 0 && value[digits] == ':';
}

static void StateEntry(const char* text, const char* end, char* file, size_t size) {
    // The entry ends at a comma or the string's end, so it is copied out and terminated, cut to
    // fit the buffer.
    size_t len = size_t(end - text) < size ? size_t(end - text) : size - 1;
    memcpy(file, text, len);
    file[len] = 0;
}

void PortFrameActions(unsigned frame) {
    PortMapGenFrame(frame);
    PortBossFrameActions(frame);
    if (getenv("TAVRO_TRACE_MODES")) {
        static char sLastMode[96];
        const char* mode = PortHarnessModeName();
        // Only a change of mode is logged, not each frame.
        if (strcmp(mode, sLastMode) != 0) {
            snprintf(sLastMode, sizeof sLastMode, "%s", mode);
            PortLog("harness: frame %u mode %s", frame, mode);
        }
    }
    if (const char* resize = getenv("TAVRO_RESIZE")) {
        unsigned at;
        int w, h;
        if (sscanf(resize, "%u:%dx%d", &at, &w, &h) == 3 && at == frame && PortWindow())
            SDL_SetWindowSize(PortWindow(), w, h);
    }
    ForEntriesAt(getenv("TAVRO_MODE"), frame, [](const char* text, const char* end) {
        char name[96];
        // After the frame comes a mode name and an optional number: "60:NAME:3" passes 3,
        // "60:NAME" passes 0.
        size_t len = strcspn(text, ":,");
        if (text + len > end) len = size_t(end - text);
        if (len >= sizeof name) len = sizeof name - 1;
        memcpy(name, text, len);
        name[len] = 0;
        int arg = text[len] == ':' ? atoi(text + len + 1) : 0;
        if (!PortHarnessMode(name, arg)) PortLog("harness: no mode %s", name);
    });
    if (const char* song = getenv("TAVRO_SONG")) {
        unsigned at;
        int number;
        if (sscanf(song, "%u:%d", &at, &number) == 2 && at == frame) PortHarnessSong(number);
    }
    ForEntriesAt(getenv("TAVRO_SAVESTATE"), frame, [](const char* text, const char* end) {
        char file[512];
        StateEntry(text, end, file, sizeof file);
        PortStateRequestSave(PortConfigPath(file));
    });
    const char* load = getenv("TAVRO_LOADSTATE");
    if (PortStateSwitchAtFrames(load))
        ForEntriesAt(load, frame, [](const char* text, const char* end) {
            char file[512];
            StateEntry(text, end, file, sizeof file);
            PortStateRequestLoad(PortConfigPath(file));
        });
    if (PortFrameListed(getenv("TAVRO_OAMDUMP"), frame)) {
        PortLog("frame %u", frame);
        PortPpuDumpOam();
    }
    if (PortFrameListed(getenv("TAVRO_OPTIONS_TOGGLE"), frame)) PortUiHarnessToggle();
    if (PortFrameListed(getenv("TAVRO_OPTIONS_SHOT"), frame) && PortCompositeBuffer()) {
        // The options must be open before the frame is rendered and presented, and stay open until
        // the composite is saved.
        PortUiOpenOptions();
        UpdateResolution();
        PortPpuRenderFrame();
        PortPresent();
        SaveShot("shot_options.bmp", PortCompositeBuffer());
        PortUiForceClose();
    }
    if (PortFrameListed(getenv("TAVRO_SHOTS"), frame) && gPortFrame) {
        char name[32];
        snprintf(name, sizeof name, "shot_%05u.bmp", frame);
        SaveShot(name, WithPanelOverlay(gPortFrame));
    }
    if (const char* quit = getenv("TAVRO_QUIT")) {
        char* end;
        unsigned long at = strtoul(quit, &end, 10);
        // Without the end test, text that is no number would read as 0 and quit at once. Any frame
        // at or past the given one quits.
        if (end != quit && frame >= at) PortQuit();
    }
}
