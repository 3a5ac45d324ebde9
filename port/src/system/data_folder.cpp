// Start-up check of the data folder.
#include "system/data_folder.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "port/config.h"
#include "port/port.h"
#include "port/reledge.h"
#include "port/sram.h"

// mkdir -p: every missing level of the folder, in order.
static bool MakeFolders(const std::string& folder, int* error) {
    // Starting at 1 keeps a leading slash from making an empty part: "/a/b" gives "/a" at 2 and
    // "/a/b" at 4, where the end counts as a slash.
    for (size_t at = 1; at <= folder.size(); at++) {
        if (at < folder.size() && folder[at] != '/') continue;
        std::string part = folder.substr(0, at);
        // A level that already exists is passed over; any other failure ends the walk with its
        // errno and leaves the levels made so far.
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            *error = errno;
            return false;
        }
    }
    return true;
}

void PortDataFolderPrepare() {
    // The two refusing cases have no break, so they rely on PortFatal not returning.
    switch (PortConfigDataPathKind()) {
        case PORT_DATA_PATH_DEFAULT: return;
        case PORT_DATA_PATH_EMPTY: PortFatal("The data folder given with --data-dir is empty. Name a folder.");
        case PORT_DATA_PATH_TOO_LONG:
            PortFatal("The data folder given with --data-dir is longer than %d characters.", PORT_DATA_PATH_MAX);
        case PORT_DATA_PATH_GIVEN: break;
    }
    std::string folder = PortConfigPath("");
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    struct stat st;
    if (stat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) PortFatal("The data folder %s is not a folder.", folder.c_str());
        return;
    }
    int error = errno;
    // Only a missing folder is created. If a level fails, MakeFolders replaces the error, so the
    // message below names that cause.
    if (error == ENOENT && MakeFolders(folder, &error)) {
        PortLog("Data folder %s created", folder.c_str());
        return;
    }
    PortFatal("The data folder %s cannot be used: %s.", folder.c_str(), strerror(error));
}

// "state.key.<pid>.tmp": a key being made by process pid; stale once that
// process is gone.
static bool IsStaleKeyTemp(const char* name) {
    static const char kPrefix[] = "state.key.";
    if (strncmp(name, kPrefix, sizeof kPrefix - 1) != 0) return false;
    char* end = nullptr;
    const long pid = strtol(name + sizeof kPrefix - 1, &end, 10);
    // For "state.key.123.tmp" pid is 123 and end points at ".tmp". Zero and negative numbers are
    // refused because kill would take them for process groups.
    if (pid <= 0 || end == name + sizeof kPrefix - 1 || strcmp(end, ".tmp") != 0) return false;
    // Signal 0 only probes. EPERM means that the process exists, so its file stays.
    return kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

void PortRemoveStaleTemps() {
    std::vector<std::string> names = {PORT_CONFIG_FILE, PORT_RELEDGE_FILE};
    if (DIR* folder = opendir(PortConfigPath("."))) {
        // The four characters cut off are ".tmp", which the last loop puts back.
        while (const dirent* e = readdir(folder))
            if (IsStaleKeyTemp(e->d_name)) names.push_back(std::string(e->d_name, strlen(e->d_name) - 4));
        closedir(folder);
    }
    for (int bank = 1; bank <= 5; bank++) names.push_back(PortSaveBankFileName(bank));
    for (int slot = 0; slot < 10; slot++) names.push_back("states/slot" + std::to_string(slot) + ".vlst");
    for (const std::string& name : names) {
        std::string tmp = PortConfigPath((name + ".tmp").c_str());
        struct stat st;
        // lstat looks at the name itself, so a link or a folder there is left alone.
        if (tmp.empty() || lstat(tmp.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        if (unlink(tmp.c_str()) == 0) PortLog("Files: removed %s, left by an interrupted write", tmp.c_str());
    }
}
