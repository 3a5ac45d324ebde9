// Start-up check of the data folder.
#include "system/data_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "port/config.h"
#include "port/port.h"

// mkdir -p: every missing level of the folder, in order.
static bool MakeFolders(const std::string& folder, int* error) {
    for (size_t at = 1; at <= folder.size(); at++) {
        if (at < folder.size() && folder[at] != '/') continue;
        std::string part = folder.substr(0, at);
        if (mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
            *error = errno;
            return false;
        }
    }
    return true;
}

void PortDataFolderPrepare() {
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
    if (error == ENOENT && MakeFolders(folder, &error)) {
        PortLog("Data folder %s created", folder.c_str());
        return;
    }
    PortFatal("The data folder %s cannot be used: %s.", folder.c_str(), strerror(error));
}
