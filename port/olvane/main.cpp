// Olvane, the launcher of Velmark Lumens: Ledger of Echoes.
#include <filesystem>

#include "app.h"
#include "platform.h"

int main() {
    std::filesystem::path root = ExecutableFolder();
    if (root.empty()) root = std::filesystem::current_path();
    return RunLauncher(root);
}
