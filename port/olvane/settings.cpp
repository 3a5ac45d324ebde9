/*
 * Holds the game's integer settings in one map and moves them, with the launcher's own few
 * choices, between memory and two text files under sRoot. LoadIni starts from the defaults,
 * overlays the lines of tavro.ini and ends with the migrations. SaveIni goes the other way, from
 * the map through IniText to an atomic write, and refuses while the last load found a file it
 * could not read. Launcher state is parsed straight into globals, and an unknown version or game
 * language leaves them as they were.
 */
#include "settings.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "launcher.h"
#include "platform.h"
#include "versions.h"

namespace fs = std::filesystem;

// The row count has to equal kSettingCount: with fewer rows the array's tail would hold null keys,
// and LoadIni builds a std::string from each key. The config_version default is the number
// MigrateIni ends on, so a file without that line skips the numbered steps.
const SettingDefault kSettings[kSettingCount] = {
    {"config_version", 11},
    {"view_mode", 4},
    {"zoom", 8},
    {"scale_mode", 0},
    {"filter", 0},
    {"fullscreen", 0},
    {"vsync", 1},
    {"hud_size", 1},
    {"narrow_fit", 1},
    {"scanlines", 0},
    {"color_correction", 0},
    {"show_fps", 0},
    {"window_scale", 4},
    {"fullscreen_width", 0},
    {"fullscreen_height", 0},
    {"master_volume", 100},
    {"music_volume", 100},
    {"sfx_volume", 100},
    {"dodge_button", 1},
    {"stock_button", 1},
    {"hd_text", 0},
    {"card_hud_raise", 8},
    {"unstock_button", 1},
    {"save_bank", 1},
    {"diorama", 0},
    {"smooth_audio", 0},
    {"remake_mode", 0},
    {"remake_difficulty", 0},
    {"remake_fast_text", 0},
    {"hd_hud", 0},
    {"aspect", 0},
    {"integer_zoom", 0},
    {"kb_a", 120},
    {"kb_a_2", 107},
    {"pad_a", 0},
    {"kb_b", 122},
    {"kb_b_2", 106},
    {"pad_b", 1},
    {"kb_l", 97},
    {"kb_l_2", 0},
    {"pad_l", 9},
    {"kb_r", 115},
    {"kb_r_2", 0},
    {"pad_r", 10},
    {"kb_start", 13},
    {"kb_start_2", 0},
    {"pad_start", 6},
    {"kb_select", 8},
    {"kb_select_2", 1073742053},
    {"pad_select", 4},
    {"kb_up", 1073741906},
    {"kb_up_2", 119},
    {"pad_up", 11},
    {"kb_down", 1073741905},
    {"kb_down_2", 0},
    {"pad_down", 12},
    {"kb_left", 1073741904},
    {"kb_left_2", 0},
    {"pad_left", 13},
    {"kb_right", 1073741903},
    {"kb_right_2", 0},
    {"pad_right", 14},
    {"kb_stock", 100},
    {"kb_stock_2", 0},
    {"pad_stock", 3},
    {"kb_dodge", 99},
    {"kb_dodge_2", 0},
    {"pad_dodge", 2},
    {"kb_unstock", 118},
    {"kb_unstock_2", 0},
    {"pad_unstock", 8},
};

const char* const kGameLanguageIds[kGameLanguageCount] = {"", "en", "fr", "de", "it", "es"};

std::map<std::string, int, std::less<>> sIni;

int& Ini(std::string_view key) {
    auto it = sIni.find(key);
    if (it == sIni.end()) it = sIni.emplace(std::string(key), 0).first;
    return it->second;
}

static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

static std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// The decimal integer at the start of s (blanks skipped, optional sign, 0 without digits),
// held to the 32-bit range instead of overflowing.
static int LeadingInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    long long v = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        v = v * 10 + (s[i] - '0');
        // Capped after each digit at 2147483648, one past INT_MAX, so the next multiplication
        // cannot overflow and the lowest int stays reachable. "-99999999999" ends as -2147483648,
        // and "99999999999" is cut to 2147483647 below.
        if (v > (long long)INT_MAX + 1) v = (long long)INT_MAX + 1;
    }
    if (negative) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    return (int)v;
}

template <typename Fn>
static void ForEachLine(std::string_view text, Fn fn) {
    // A final newline yields no extra empty line, while a last line without one is still passed
    // on, because npos makes substr take the rest.
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        fn(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

// Lines are assigned in file order, so the last of several equal keys wins. "zoom = 8x" stores 8
// under zoom, and a line without an equals sign is skipped.
void ParseIniText(std::string_view text) {
    ForEachLine(text, [](std::string_view line) {
        if (line.empty() || line[0] == '#' || line[0] == ';') return;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) return;
        // Trimmed on both sides, as the game's reader does, so no line the game honours is lost.
        Ini(Trim(line.substr(0, eq))) = LeadingInt(line.substr(eq + 1));
    });
}

// The steps run in ascending order, so an old file passes through the later ones too: a version 4
// file gets zoom 1, then 2, then 8. cv refers to the map's own entry, so assigning it updates
// config_version, and it stays valid when other Ini calls insert keys, because map nodes do not
// move.
void MigrateIni() {
    int& cv = Ini("config_version");
    if (cv <= 1) {
        Ini("view_mode") = 4;
        cv = 2;
    }
    if (cv <= 2) {
        Ini("narrow_fit") = 1;
        cv = 3;
    }
    if (cv <= 3) {
        if (Ini("fullscreen_width") == 1920 && Ini("fullscreen_height") == 1080) {
            Ini("fullscreen_width") = 0;
            Ini("fullscreen_height") = 0;
        }
        cv = 4;
    }
    if (cv <= 4) {
        Ini("zoom") = 1;
        cv = 5;
    }
    if (cv <= 5) {
        Ini("aspect") = 0;
        cv = 6;
    }
    if (cv <= 7) {
        Ini("zoom") = 2;
        Ini("integer_zoom") = 1;
        cv = 8;
    }
    if (cv <= 8) {
        Ini("zoom") = 8;
        Ini("integer_zoom") = 1;
        cv = 9;
    }
    // From here on the code runs on every load, whatever the file's version, so integer_zoom ends
    // as 0 even if a step above set it to 1.
    int& zoom = Ini("zoom");
    // Odd values go up to the next even one, 3 to 4. INT_MAX is odd and cannot be raised, so it
    // goes down by one; -1 becomes 0, which the next line turns into 8.
    if (zoom & 1) zoom = zoom == INT_MAX ? INT_MAX - 1 : zoom + 1;
    if (zoom == 0) zoom = 8;
    Ini("integer_zoom") = 0;
    cv = 11;
}

// The settings file exists but could not be read: it holds the user's values, so it is
// not written over until a later load reads it.
static bool sIniUnread;

// Reads a regular file whole. False when it is missing or cannot be read; unread tells
// which of the two.
static bool ReadText(const fs::path& path, std::string& out, bool* unread = nullptr) {
    bool exists = false;
    FILE* f = OpenRegularFile(path, &exists);
    if (unread) *unread = exists && !f;
    if (!f) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    // fread returns 0 both at the end of the file and on an error, so ferror decides, and it must
    // be asked before fclose. After an error out keeps the part already read.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (unread && !ok) *unread = true;
    return ok;
}

// Clearing first drops keys left by an earlier load. If the file cannot be read, the defaults
// alone are migrated. ReadText sets sIniUnread afresh each time, so a missing file does not block
// SaveIni.
void LoadIni() {
    sIni.clear();
    for (const SettingDefault& row : kSettings) sIni.emplace(row.key, row.value);
    std::string text;
    if (ReadText(sRoot / "tavro.ini", text, &sIniUnread)) ParseIniText(text);
    MigrateIni();
}

std::string IniText() {
    std::string out = kIniHeader;
    out += '\n';
    for (const SettingDefault& row : kSettings) {
        out += row.key;
        out += '=';
        out += std::to_string(Ini(row.key));
        out += '\n';
    }
    return out;
}

bool SaveIni() {
    if (sIniUnread) {
        PostNotice(Tr("The settings file tavro.ini could not be read; it was left unchanged.",
                      "No se pudo leer el archivo de ajustes tavro.ini; no se ha modificado."),
                   true);
        return false;
    }
    std::string text = IniText();
    int error = 0;
    if (WriteFileAtomic(sRoot / "tavro.ini", text.data(), text.size(), &error) == WriteResult::kOk) return true;
    PostNotice(std::string(Tr("Could not write the settings file tavro.ini",
                              "No se pudo escribir el archivo de ajustes tavro.ini")) +
                   ReasonSuffix(error) + ".",
               true);
    return false;
}

void ParseLauncherState(std::string_view text) {
    ForEachLine(text, [](std::string_view line) {
        // "version=" is the shortest prefix at 8 characters, so a shorter line cannot match.
        if (line.size() < 8) return;
        auto rest = [&](std::string_view prefix, std::string_view& out) {
            if (line.substr(0, prefix.size()) != prefix) return false;
            out = line.substr(prefix.size());
            return true;
        };
        std::string_view v;
        if (rest("version=", v)) {
            for (int i = 0; i < kVersionCount; ++i)
                if (v == kVersions[i].key) {
                    sSelected = i;
                    break;
                }
        } else if (rest("game_language=", v)) {
            for (int i = 1; i < kGameLanguageCount; ++i)
                if (v == kGameLanguageIds[i]) {
                    sGameLanguage = i;
                    break;
                }
        } else if (rest("ui_language=", v)) {
            int n = LeadingInt(v);
            // Held to the range 0 to 2: 7 becomes 2, and text without digits becomes 0.
            sUiLanguage = n < 0 ? 0 : n > 2 ? 2 : n;
        }
    });
}

void LoadLauncherState() {
    std::string text;
    if (ReadText(sRoot / "olvane.ini", text)) ParseLauncherState(text);
}

std::string LauncherStateText() {
    // An index outside its table falls back to 0, so neither lookup below reads past an array.
    int version = sSelected >= 0 && sSelected < kVersionCount ? sSelected : 0;
    int language = sGameLanguage >= 0 && sGameLanguage < kGameLanguageCount ? sGameLanguage : 0;
    std::string out = "version=";
    out += kVersions[version].key;
    out += "\ngame_language=";
    out += kGameLanguageIds[language];
    out += "\nui_language=" + std::to_string(sUiLanguage) + "\n";
    return out;
}

bool SaveLauncherState() {
    std::string text = LauncherStateText(), saved;
    if (ReadText(sRoot / "olvane.ini", saved) && saved == text) return true;  // nothing changed
    return WriteFileAtomic(sRoot / "olvane.ini", text.data(), text.size()) == WriteResult::kOk;
}
