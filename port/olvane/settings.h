// The game's settings file "tavro.ini", as the launcher keeps it, and the launcher's own
// state file "olvane.ini". Both live in sRoot.
#pragma once

#include <map>
#include <string>
#include <string_view>

struct SettingDefault {
    const char* key;
    int value;
};

constexpr int kSettingCount = 71;
extern const SettingDefault kSettings[kSettingCount];  // in the order SaveIni writes them

constexpr int kGameLanguageCount = 6;
extern const char* const kGameLanguageIds[kGameLanguageCount];  // "" = choose at start

constexpr const char* kIniHeader = "# Velmark Lumens: Ledger of Echoes (PC) settings";

// Every value read from the file, keys outside kSettings included; only kSettings is written.
extern std::map<std::string, int, std::less<>> sIni;

// The map's value for a key; a missing key is created with 0.
int& Ini(std::string_view key);

// Rebuilds sIni: defaults, then the file, then the version migrations. Never writes.
void LoadIni();
// Writes the 71 keys through a temporary file; a failure posts an error notice.
bool SaveIni();

// Overlays the lines of a settings file onto sIni (no defaults, no migration).
void ParseIniText(std::string_view text);
// Raises an old file's contents to the current format version.
void MigrateIni();
// The text SaveIni writes.
std::string IniText();

// "olvane.ini": the selected version, the game language and the launcher's language.
void LoadLauncherState();
bool SaveLauncherState();
void ParseLauncherState(std::string_view text);
std::string LauncherStateText();
