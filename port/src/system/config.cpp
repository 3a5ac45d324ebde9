// The settings record, the settings file, the data-folder paths and the view
// presets and zoom levels computed from the settings.
#include <SDL.h>

#include <cmath>
#include <cstdarg>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <string>

#include "port/config.h"
#include "port/port.h"
#include "system/files.h"
#include "ui/ui.h"

static constexpr PortConfig kDefaults = {
    .viewMode = PORT_VIEW_AUTO,
    .zoom = 8,
    .scaleMode = PORT_SCALE_INTEGER,
    .filter = PORT_FILTER_NEAREST,
    .fullscreen = 0,
    .vsync = 1,
    .hudSize = 1,
    .narrowFit = 1,
    .scanlines = 0,
    .colorCorrection = 0,
    .showFps = 0,
    .windowScale = 4,
    .fullscreenWidth = 0,
    .fullscreenHeight = 0,
    .masterVolume = 100,
    .musicVolume = 100,
    .sfxVolume = 100,
    .dodgeButton = 1,
    .stockButton = 1,
    .hdText = 0,
    .cardHudRaise = 8,
    .unstockButton = 1,
    .saveBank = 1,
    .diorama = 0,
    .smoothAudio = 0,
    .remakeMode = 0,
    .remakeDifficulty = 0,
    .remakeFastText = 0,
    .hdHud = 0,
    .aspect = 0,
    .integerZoom = 0,
    .keys = {{120, 107},
             {122, 106},
             {97, 0},
             {115, 0},
             {13, 0},
             {8, 1073742053},
             {1073741906, 119},
             {1073741905, 0},
             {1073741904, 0},
             {1073741903, 0},
             {100, 0},
             {99, 0},
             {118, 0}},
    .pad = {0, 1, 9, 10, 6, 4, 11, 12, 13, 14, 3, 2, 8},
};

PortConfig gPortConfig = kDefaults;
float gPortAutoScaleF = 1.0f;

static int sConfigVersion;
// The data folder with its "/", or empty when none was set.
static char sDataPath[PORT_PATH_MAX];
static PortDataPathKind sDataPathKind = PORT_DATA_PATH_DEFAULT;
static char sPathRing[4][PORT_PATH_MAX];
static unsigned sPathNext;
static int sZoomOutW = 1920;
static int sZoomOutH = 1080;
// The file exists but could not be read: it is never written over this run.
static int sConfigUnread;
static char sUnreadWhy[96];       // why, in the words of a notice
static PortConfig sConfigAsRead;  // the settings when the unread file was kept

struct Key {
    const char* name;
    int* value;
    int min;
    int max;
};

#define CFG(field) &gPortConfig.field
static const Key sKeys[PORT_CONFIG_KEY_COUNT] = {
    {"config_version", &sConfigVersion, 0, 1000},
    {"view_mode", CFG(viewMode), 0, 4},
    {"zoom", CFG(zoom), 0, 128},
    {"integer_zoom", CFG(integerZoom), 0, 1},
    {"scale_mode", CFG(scaleMode), 0, 2},
    {"filter", CFG(filter), 0, 2},
    {"fullscreen", CFG(fullscreen), 0, 1},
    {"vsync", CFG(vsync), 0, 1},
    {"hud_size", CFG(hudSize), 0, 2},
    {"narrow_fit", CFG(narrowFit), 0, 1},
    {"scanlines", CFG(scanlines), 0, 100},
    {"color_correction", CFG(colorCorrection), 0, 1},
    {"show_fps", CFG(showFps), 0, 1},
    {"window_scale", CFG(windowScale), 1, 8},
    {"fullscreen_width", CFG(fullscreenWidth), 0, 16384},
    {"fullscreen_height", CFG(fullscreenHeight), 0, 16384},
    {"master_volume", CFG(masterVolume), 0, 100},
    {"music_volume", CFG(musicVolume), 0, 100},
    {"sfx_volume", CFG(sfxVolume), 0, 100},
    {"dodge_button", CFG(dodgeButton), 0, 1},
    {"stock_button", CFG(stockButton), 0, 1},
    {"hd_text", CFG(hdText), 0, 1},
    {"card_hud_raise", CFG(cardHudRaise), 0, 16},
    {"unstock_button", CFG(unstockButton), 0, 1},
    {"save_bank", CFG(saveBank), 1, 5},
    {"diorama", CFG(diorama), 0, 1},
    {"smooth_audio", CFG(smoothAudio), 0, 1},
    {"remake_mode", CFG(remakeMode), 0, 1},
    {"remake_difficulty", CFG(remakeDifficulty), 0, 2},
    {"remake_fast_text", CFG(remakeFastText), 0, 1},
    {"hd_hud", CFG(hdHud), 0, 1},
    {"aspect", CFG(aspect), 0, 4},
// clang-format off
#define ACTION(n, i)                                       \
    {"kb_" n, &gPortConfig.keys[i][0], 0, 2147483647},     \
        {"kb_" n "_2", &gPortConfig.keys[i][1], 0, 2147483647}, {"pad_" n, &gPortConfig.pad[i], -1, 25}
    // clang-format on
    ACTION("a", PORT_ACTION_A),
    ACTION("b", PORT_ACTION_B),
    ACTION("l", PORT_ACTION_L),
    ACTION("r", PORT_ACTION_R),
    ACTION("start", PORT_ACTION_START),
    ACTION("select", PORT_ACTION_SELECT),
    ACTION("up", PORT_ACTION_UP),
    ACTION("down", PORT_ACTION_DOWN),
    ACTION("left", PORT_ACTION_LEFT),
    ACTION("right", PORT_ACTION_RIGHT),
    ACTION("stock", PORT_ACTION_STOCK),
    ACTION("dodge", PORT_ACTION_DODGE),
    ACTION("unstock", PORT_ACTION_UNSTOCK),
#undef ACTION
};
#undef CFG

// Comment lines of the file read (its header aside), written back after the
// keys; at most this many bytes of them.
static constexpr size_t kCommentsMax = 64 * 1024;
static std::string& Comments() {
    static std::string sComments;
    return sComments;
}

void PortConfigReset() {
    gPortConfig = kDefaults;
    sConfigVersion = 0;
    sConfigUnread = 0;
    sUnreadWhy[0] = 0;
    Comments().clear();
}

int PortConfigVersionRead() { return sConfigVersion; }

// An empty folder name would put every file in the root folder, and a cut
// one somewhere else: both leave the data folder unusable instead. The folder
// keeps room for any file name.
void PortConfigSetDataPath(const char* path) {
    int n = snprintf(sDataPath, sizeof sDataPath, "%s/", path);
    sDataPathKind = !path[0]                          ? PORT_DATA_PATH_EMPTY
                    : n < 0 || n > PORT_DATA_PATH_MAX ? PORT_DATA_PATH_TOO_LONG
                                                      : PORT_DATA_PATH_GIVEN;
    if (sDataPathKind != PORT_DATA_PATH_GIVEN) sDataPath[0] = 0;
}

PortDataPathKind PortConfigDataPathKind() { return sDataPathKind; }

// The program's own folder, ending in a separator; empty when unknown, null
// when it is too long to hold.
static const char* BaseFolder() {
    static char sBase[PORT_PATH_MAX];
    static bool sDone, sBad;
    if (!sDone) {
        sDone = true;
        if (char* base = SDL_GetBasePath()) {
            int n = snprintf(sBase, sizeof sBase, "%s", base);
            sBad = n < 0 || size_t(n) >= sizeof sBase;
            SDL_free(base);
        }
    }
    return sBad ? nullptr : sBase;
}

// A path that does not fit is returned empty, never cut: opening "" fails.
const char* PortConfigPath(const char* name) {
    char* out = sPathRing[sPathNext++ & 3];
    const char* folder = sDataPathKind == PORT_DATA_PATH_DEFAULT ? BaseFolder()
                         : sDataPathKind == PORT_DATA_PATH_GIVEN ? sDataPath
                                                                 : nullptr;
    int n = folder ? snprintf(out, PORT_PATH_MAX, "%s%s", folder, name) : -1;
    if (n >= 0 && n < PORT_PATH_MAX) return out;
    out[0] = 0;
    static bool sLogging;  // the log's own path goes through here
    if (!sLogging) {
        sLogging = true;
        PortLog("config: no path for %.80s in the data folder (too long, or no usable folder)", name);
        sLogging = false;
    }
    return out;
}

// Parses the leading decimal integer as the file format defines it; values
// beyond 32 bits saturate so that clamping still lands on the nearest end.
static long long ParseValue(const char* s) {
    while (*s == ' ' || *s == '\t' || *s == '\r' || *s == '\n' || *s == '\v' || *s == '\f') s++;
    bool neg = false;
    if (*s == '+' || *s == '-') neg = *s++ == '-';
    long long v = 0;
    while (*s >= '0' && *s <= '9') {
        if (v < 10000000000LL) v = v * 10 + (*s - '0');
        s++;
    }
    return neg ? -v : v;
}

// The default of a key: the same field of kDefaults (config_version: 0).
static int DefaultOf(const Key& k) {
    const char* base = reinterpret_cast<const char*>(&gPortConfig);
    const char* at = reinterpret_cast<const char*>(k.value);
    if (at < base || at >= base + sizeof gPortConfig) return 0;
    return *reinterpret_cast<const int*>(reinterpret_cast<const char*>(&kDefaults) + (at - base));
}

// A refused keyboard binding, or any value without a number, takes its
// default: clamping or reading 0 would leave a button without its key or the
// window at its smallest.
static bool RefusalTakesDefault(const Key& k, bool hasNumber) { return strncmp(k.name, "kb_", 3) == 0 || !hasNumber; }

// A value as the log shows it: keyboard bindings by their key's name.
static std::string ValueText(const Key& k, int value) {
    if (strncmp(k.name, "kb_", 3) != 0) return std::to_string(value);
    const char* name = value ? SDL_GetKeyName(SDL_Keycode(value)) : "";
    return name[0] ? std::string("key \"") + name + "\"" : value ? std::to_string(value) : std::string("(no key)");
}

// Digits where the value starts (after blanks and a sign).
static bool HasLeadingNumber(const std::string& t) {
    size_t i = t.size() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    return i < t.size() && t[i] >= '0' && t[i] <= '9';
}

// Keys seen in the file being read, for the "given twice" line.
static bool sKeySeen[PORT_CONFIG_KEY_COUNT];

// The value text without surrounding white space, for the log.
static std::string Trimmed(const char* s) {
    while (isspace((unsigned char)*s)) s++;
    std::string t = s;
    while (!t.empty() && isspace((unsigned char)t.back())) t.pop_back();
    return t;
}

// Up to `max` bytes of the file as the log shows them: a byte that is not
// printable ASCII as \xNN, so no control byte reaches the log raw.
static std::string Shown(const char* s, size_t length, size_t max) {
    std::string shown;
    for (size_t i = 0; i < length && i < max; i++) {
        const unsigned char b = (unsigned char)s[i];
        if (b >= 0x20 && b < 0x7F) {
            shown += char(b);
        } else {
            char hex[5];
            snprintf(hex, sizeof hex, "\\x%02x", b);
            shown += hex;
        }
    }
    return shown;
}

// A whole decimal integer with an optional sign and nothing else.
static bool IsWholeNumber(const std::string& t) {
    size_t i = t.size() && (t[0] == '+' || t[0] == '-') ? 1 : 0;
    if (i >= t.size()) return false;
    for (; i < t.size(); i++)
        if (t[i] < '0' || t[i] > '9') return false;
    return true;
}

// Notes about single lines of the file: the first few are logged, the rest
// counted, so a file of a million bad lines is a few lines of log.
constexpr int kLineNotesShown = 8;
static long long sLineNotes;

[[gnu::format(printf, 1, 2)]] static void LineNote(const char* format, ...) {
    if (sLineNotes++ >= kLineNotesShown) return;
    char text[256];  // a note's file text is at most 40 bytes, 160 escaped
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    PortLog("%s", text);
}

// Values the game does not take as written are changed as the format says
// (clamped; no number reads as 0), or bindings to their default, and each
// change is logged once.
static void ApplyLine(char* line) {
    if (line[0] == '#' || line[0] == ';') {
        size_t n = strlen(line);
        if (n && line[n - 1] == '\r') line[--n] = 0;
        if (strcmp(line, PORT_CONFIG_HEADER) != 0 && Comments().size() + n + 1 <= kCommentsMax)
            Comments().append(line).append("\n");
        return;
    }
    char* eq = strchr(line, '=');
    if (!eq) return;
    char* keyStart = line;
    char* keyEnd = eq;
    while (keyStart < keyEnd && isspace((unsigned char)*keyStart)) keyStart++;
    while (keyEnd > keyStart && isspace((unsigned char)keyEnd[-1])) keyEnd--;
    size_t keyLen = size_t(keyEnd - keyStart);
    std::string text = Trimmed(eq + 1);
    for (size_t i = 0; i < PORT_CONFIG_KEY_COUNT; i++) {
        const Key& k = sKeys[i];
        if (strlen(k.name) == keyLen && memcmp(k.name, keyStart, keyLen) == 0) {
            if (sKeySeen[i]) LineNote("Settings: %s is given more than once; the last value counts", k.name);
            sKeySeen[i] = true;
            long long v = ParseValue(eq + 1);
            bool number = IsWholeNumber(text);
            bool inRange = v >= k.min && v <= k.max;
            if (number && inRange) {
                *k.value = int(v);
                return;
            }
            const char* why = !number ? "is not a whole number" : "is out of range";
            if (RefusalTakesDefault(k, HasLeadingNumber(text))) {
                *k.value = DefaultOf(k);
                LineNote("Settings: %s=%s %s; using its default %s", k.name,
                         Shown(text.data(), text.size(), 40).c_str(), why, ValueText(k, *k.value).c_str());
                return;
            }
            if (v < k.min) v = k.min;
            if (v > k.max) v = k.max;
            *k.value = int(v);
            LineNote("Settings: %s=%s %s (%d-%d); using %d", k.name, Shown(text.data(), text.size(), 40).c_str(), why,
                     k.min, k.max, *k.value);
            return;
        }
    }
    LineNote("Settings: unknown key \"%s\" ignored", Shown(keyStart, keyLen, 40).c_str());
}

// An older file (a hand-written one has no config_version) is migrated:
// said once, with the values that changed.
static void LogMigration(const char* path, int version, const int* before) {
    std::string changed;
    for (size_t i = 0; i < PORT_CONFIG_KEY_COUNT; i++) {
        if (*sKeys[i].value == before[i] || sKeys[i].value == &sConfigVersion) continue;
        if (!changed.empty()) changed += ", ";
        changed += std::string(sKeys[i].name) + " " + std::to_string(before[i]) + " -> " +
                   std::to_string(*sKeys[i].value);
    }
    char from[40];
    if (version > 0)
        snprintf(from, sizeof from, "is of version %d", version);
    else
        snprintf(from, sizeof from, "has no config_version");
    PortLog("Settings: %s %s; migrated to version %d (%s)", path, from, PORT_CONFIG_VERSION,
            changed.empty() ? "no value changed" : changed.c_str());
}

void PortConfigLoad() {
    const char* path = PortConfigPath(PORT_CONFIG_FILE);
    PortFileCheck check;
    FILE* f = PortFileOpenRead(path, &check);
    sConfigUnread = 0;
    sLineNotes = 0;
    Comments().clear();
    for (bool& seen : sKeySeen) seen = false;
    if (!f) {
        if (check.status == PORT_FILE_MISSING) return;
        sConfigUnread = 1;
        snprintf(sUnreadWhy, sizeof sUnreadWhy, "%s", PortFileCheckText(check).c_str());
        sConfigAsRead = gPortConfig;
        PortLog("Settings: could not read %s (%s); using the defaults and keeping the file", path,
                PortFileCheckText(check).c_str());
        return;
    }
    // A line longer than the buffer is read for its head only: its tail,
    // a long comment's included, is never taken for a line of its own.
    char line[256];
    size_t n = 0;
    for (int c; (c = getc(f)) != EOF;) {
        if (c == '\n') {
            line[n] = 0;
            ApplyLine(line);
            n = 0;
        } else if (n + 1 < sizeof line) {
            line[n++] = char(c);
        }
    }
    if (n) {
        line[n] = 0;
        ApplyLine(line);
    }
    if (sLineNotes > kLineNotesShown)
        PortLog("Settings: %lld more such lines in %s, not listed one by one", sLineNotes - kLineNotesShown, path);
    if (ferror(f)) {
        // Values read so far stay in force, but the file is not replaced by them.
        sConfigUnread = 1;
        snprintf(sUnreadWhy, sizeof sUnreadWhy, "unreadable (%s)", strerror(errno));
        PortLog("Settings: reading %s failed (%s); keeping the file", path, strerror(errno));
    }
    fclose(f);

    PortConfig& c = gPortConfig;
    int v = sConfigVersion;
    int before[PORT_CONFIG_KEY_COUNT];
    for (size_t i = 0; i < PORT_CONFIG_KEY_COUNT; i++) before[i] = *sKeys[i].value;
    if (v <= 1) {
        c.viewMode = PORT_VIEW_AUTO;
        c.narrowFit = 1;
    }
    if (v == 2) c.narrowFit = 1;
    if (v <= 5) c.aspect = 0;
    if (v <= 8) c.zoom = 8;
    if (c.zoom & 1) c.zoom++;
    if (c.zoom == 0) c.zoom = 8;
    c.integerZoom = 0;
    if (v <= 3 && c.fullscreenWidth == 1920 && c.fullscreenHeight == 1080) {
        c.fullscreenWidth = 0;
        c.fullscreenHeight = 0;
    }
    if (!getenv("TAVRO_HD_HUD_DEV")) c.hdHud = 0;
    if (!getenv("TAVRO_DIORAMA_DEV")) c.diorama = 0;
    if (v < PORT_CONFIG_VERSION) LogMigration(path, v, before);
    sConfigAsRead = c;
}

static void NoticeUnsaved(const char* why) { PortUiUnsavedShow(PORT_UI_UNSAVED_SETTINGS, PORT_CONFIG_FILE, why); }

// The file holds the settings: a notice that it could not be saved goes.
static int Written() {
    PortUiUnsavedClear(PORT_UI_UNSAVED_SETTINGS);
    return 1;
}

// Written through a temporary file and a rename, so a failed write never
// leaves a truncated settings file behind. A file that could not be read
// holds the user's values: it is not replaced by the defaults. A change
// that cannot be written is told on screen as well as in the log.
int PortConfigSave() {
    const char* path = PortConfigPath(PORT_CONFIG_FILE);
    if (sConfigUnread) {
        PortLog("Settings: %s was not read, so it is not written", path);
        if (memcmp(&gPortConfig, &sConfigAsRead, sizeof gPortConfig) == 0)
            return Written();  // nothing of the user's lost
        NoticeUnsaved(sUnreadWhy);
        return 0;
    }
    sConfigVersion = PORT_CONFIG_VERSION;
    std::string text = PORT_CONFIG_HEADER "\n";
    char line[64];
    for (const Key& k : sKeys) {
        snprintf(line, sizeof line, "%s=%d\n", k.name, *k.value);
        text += line;
    }
    text += Comments();
    // A file already holding these bytes is left alone: no write, no sync.
    std::vector<unsigned char> now;
    PortFileCheck check;
    if (PortFileReadWhole(path, &now, (long long)text.size(), &check) && now.size() == text.size() &&
        memcmp(now.data(), text.data(), text.size()) == 0)
        return Written();
    int error = 0;
    if (PortFileWriteWhole(path, text.data(), text.size(), &error)) return Written();
    const std::string why = PortFileWriteFailText(path, error);
    PortLog("Settings: could not write %s (%s)", path, why.c_str());
    NoticeUnsaved(why.c_str());
    return 0;
}

void PortConfigView(int mode, int* w, int* h) {
    static const int kSizes[4][2] = {{240, 160}, {284, 160}, {320, 180}, {384, 216}};
    if (mode < 0 || mode > 3) mode = PORT_VIEW_EXTENDED;
    *w = kSizes[mode][0];
    *h = kSizes[mode][1];
}

static int CeilDiv(int a, int b) { return (a + b - 1) / b; }

int PortZoomMin() {
    int f = 1;
    if (CeilDiv(sZoomOutW, 2560) > f) f = CeilDiv(sZoomOutW, 2560);
    if (CeilDiv(sZoomOutH, 1440) > f) f = CeilDiv(sZoomOutH, 1440);
    return f;
}

int PortZoomMax() {
    int least = PortZoomMin();
    int f = sZoomOutH / 160;
    if (f < least) f = least;
    return f > 64 ? 64 : f;
}

int PortZoomClassicScale() {
    int h = sZoomOutH;
    int s = h / 180;
    int n = s >= 2 ? s - 1 : 0;
    if (n > h / 216) n = h / 216;
    n = n >= 2 ? n - 1 : 0;
    if (n > h / 240) n = h / 240;
    int least = PortZoomMin();
    return n > least ? n : least;
}

int PortZoomNormalize(int level) {
    if (level == 0) level = 2 * PortZoomClassicScale();
    if (level & 1) level++;
    int lo = 2 * PortZoomMin(), hi = 2 * PortZoomMax();
    if (level < lo) level = lo;
    if (level > hi) level = hi;
    return level;
}

int PortConfigZoomId(int level) { return PortZoomNormalize(level); }

int PortConfigZoomNext(int level, int dir) {
    int greatest = PortZoomMax(), least = PortZoomMin();
    int index = greatest - PortZoomNormalize(level) / 2 + dir;
    if (index < 0) index = 0;
    if (index > greatest - least) index = greatest - least;
    return 2 * (greatest - index);
}

float PortConfigZoomScaleF(int level) { return float(PortZoomNormalize(level)) / 2.0f; }
int PortConfigZoomScale(int level) { return PortZoomNormalize(level) / 2; }
int PortConfigZoomExact(int level) { return (PortZoomNormalize(level) & 1) == 0; }

int PortConfigZoomHeavy(int level) {
    double f = PortZoomNormalize(level) / 2.0;
    return double(sZoomOutW) / f * (double(sZoomOutH) / f) > 288000.0;
}

void PortConfigAutoView(int outW, int outH, int* w, int* h, int* scale) {
    sZoomOutW = outW;
    sZoomOutH = outH;
    double f;
    if (PortUiActive()) {
        f = outW / 2560.0;
        if (outH / 1440.0 > f) f = outH / 1440.0;
        if (outH / 320.0 > f) f = outH / 320.0;
    } else {
        f = PortConfigZoomId(gPortConfig.zoom) / 2.0;
    }
    if (f <= 0) f = 1;
    while (std::ceil(outW / f) > 2560 || std::ceil(outH / f) > 1440) f += 0.25;
    int cw = int(std::ceil(outW / f));
    int ch = int(std::ceil(outH / f));
    *w = cw < 240 ? 240 : cw;
    *h = ch < 160 ? 160 : ch;
    int s = int(f);
    *scale = s < 1 ? 1 : s;
    gPortAutoScaleF = float(f);
}
