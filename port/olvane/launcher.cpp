/*
 * Holds the launcher's global state and the small helpers that work on it: a clock, the notice,
 * the command line and the language choice. PostNotice stamps a notice with UiTime, the same clock
 * that later decides when it expires. ResolveUiLanguage has to run before text is picked through
 * Tr, since Tr reads only sSpanish.
 */
#include "launcher.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <imgui.h>

#include "platform.h"
#include "port/version.h"

std::filesystem::path sRoot;
float sScale = 1.0f;
VersionState sState[kVersionCount];
int sSelected = 0;
int sGameLanguage = 0;
int sUiLanguage = 0;
bool sSpanish = false;
int sPage = 0;
bool sLaunch = false;
std::string sCapture;
bool sCapturePad = false;
std::string sNotice;
bool sNoticeError = false;
double sNoticeTime = 0.0;
bool sNoticeSticky = false;

double UiTime() {
    // ImGui::GetTime needs a context, so without one the steady clock is used.
    if (ImGui::GetCurrentContext()) return ImGui::GetTime();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void PostNotice(const std::string& text, bool error, bool sticky) {
    sNotice = text;
    sNoticeError = error;
    sNoticeSticky = sticky;
    sNoticeTime = UiTime();
}

std::string FolderNotOpened(const std::filesystem::path& folder, int error) {
    std::string head = std::string(Tr("Could not open the folder ", "No se pudo abrir la carpeta ")) + folder.string();
    // ENOENT is told apart first, as it means the opener itself is missing; other nonzero codes
    // get their reason, and 0 falls through to the last message.
    if (error == ENOENT)
        return head + Tr(": xdg-open, which opens folders, is not installed.",
                         ": xdg-open, que abre carpetas, no est\xC3\xA1 instalado.");
    if (error) return head + ReasonSuffix(error) + ".";
    return head +
           Tr(": the desktop has no program set for folders.", ": el escritorio no tiene un programa para carpetas.");
}

int LauncherCommandLine(int argc, char** argv) {
    static const char kUsage[] =
        "Usage: olvane [options]\n"
        "Opens the launcher of Velmark Lumens: Ledger of Echoes; its folder is the data folder.\n"
        "  --help              print this text\n"
        "  --version           print the version\n";
    // Each path through the body returns, so only the first argument counts: --version --help
    // prints the version alone.
    for (int i = 1; i < argc; i++) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("olvane %s (Velmark Lumens: Ledger of Echoes launcher, PC, commit %s)\n", PORT_VERSION,
                        PORT_COMMIT);
            return 0;
        }
        std::fprintf(stderr, "olvane: unknown %s '%s'\n%s", argv[i][0] == '-' ? "option" : "argument", argv[i], kUsage);
        return 2;
    }
    return -1;
}

void ResolveUiLanguage() {
    // A stored 1 or 2 is kept; the desktop is asked only for other values, such as the initial 0.
    if (sUiLanguage != 1 && sUiLanguage != 2) sUiLanguage = DesktopLanguageIsSpanish() ? 1 : 2;
    sSpanish = sUiLanguage == 1;
}
