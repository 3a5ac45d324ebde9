// Olvane, the launcher of Velmark Lumens: Ledger of Echoes.
#include <filesystem>

#include "app.h"
#include "launcher.h"
#include "platform.h"

int main(int argc, char** argv) {
    if (int status = LauncherCommandLine(argc, argv); status >= 0) return status;
    std::filesystem::path root = ExecutableFolder();
    if (root.empty()) root = std::filesystem::current_path();
    return RunLauncher(root);
}
