// The launcher's state: one process, one thread, everything in these globals.
#pragma once

#include <filesystem>
#include <string>

struct VersionState {
    bool verified = false;          // the installed dump exists and passed its checks
    bool digestChecked = false;     // those checks included its SHA-1 (a digest is built in)
    bool lastRunFailed = false;     // the game's last start from here ended with an error
    std::string tables;             // the game's last word on the tables it found in the dump, or ""
    std::filesystem::path exePath;  // Tavro's program for that version (may not exist)
};

constexpr int kVersionCount = 3;

extern std::filesystem::path sRoot;  // the launcher's folder: Tavro's data folder
extern float sScale;                 // user-interface scale, at least 1
extern VersionState sState[kVersionCount];
extern int sSelected;         // index into kVersions
extern int sGameLanguage;     // index into kGameLanguageIds; 0 = choose at start
extern int sUiLanguage;       // 0 not chosen, 1 Spanish, 2 English
extern bool sSpanish;         // sUiLanguage == 1
extern int sPage;             // 0 Home, 1 Graphics, 2 Sound, 3 Enhancements, 4 Controls
extern bool sLaunch;          // PLAY was pressed this frame
extern std::string sCapture;  // settings key whose binding is being captured
extern bool sCapturePad;      // that binding is a gamepad button
extern std::string sNotice;   // the one notice line (UTF-8)
extern bool sNoticeError;
extern double sNoticeTime;  // user-interface clock when the notice was posted
extern bool sNoticeSticky;  // shown until dismissed instead of for kNoticeSeconds

constexpr double kNoticeSeconds = 8.0;

// The text of the current language; every text the user sees exists in both.
inline const char* Tr(const char* en, const char* es) { return sSpanish ? es : en; }

// The user-interface clock: the library's time while it runs, else a monotonic clock.
double UiTime();

// Replaces the notice line and restarts its 8 seconds; a sticky one stays until dismissed.
void PostNotice(const std::string& text, bool error, bool sticky = false);

// The notice for a folder the file browser could not open: its path and the reason
// (error 0: the file browser ran but failed).
std::string FolderNotOpened(const std::filesystem::path& folder, int error);

// Olvane's command line: --help and --version print to standard output and give 0, anything
// else prints the usage to standard error and gives 2; -1 when the window is to open.
int LauncherCommandLine(int argc, char** argv);

// Sets sSpanish from sUiLanguage, first filling sUiLanguage from the desktop's language
// when it is neither 1 nor 2.
void ResolveUiLanguage();
