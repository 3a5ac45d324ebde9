#include "platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

static std::vector<pid_t> sHelpers;

fs::path ExecutableFolder() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe.parent_path();
}

bool DesktopLanguageIsSpanish() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(name);
    if (!v || !*v) continue;
    return v[0] == 'e' && v[1] == 's' && (v[2] == 0 || v[2] == '_' || v[2] == '.' || v[2] == ':' || v[2] == '@');
  }
  return false;
}

WriteResult WriteFileAtomic(const fs::path& path, const void* data, size_t size) {
  fs::path tmp = path;
  tmp += ".tmp";
  WriteResult result = WriteResult::kOk;
  FILE* f = std::fopen(tmp.c_str(), "wb");
  if (!f) {
    result = WriteResult::kWriteFailed;
  } else {
    bool ok = std::fwrite(data, 1, size, f) == size;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) result = WriteResult::kWriteFailed;
    else if (std::rename(tmp.c_str(), path.c_str()) != 0) result = WriteResult::kRenameFailed;
  }
  if (result != WriteResult::kOk) {
    std::error_code ec;
    fs::remove(tmp, ec);
  }
  return result;
}

bool LocalTime(std::time_t t, std::tm& out) { return localtime_r(&t, &out) != nullptr; }

bool FileModifiedTime(const fs::path& path, std::time_t& out) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) return false;
  out = st.st_mtime;
  return true;
}

bool IsFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool OpenFolder(const fs::path& folder) {
  std::string arg = folder.string();
  char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
  pid_t pid;
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  sHelpers.push_back(pid);
  return true;
}

void ReapHelpers() {
  for (size_t i = 0; i < sHelpers.size();) {
    int status;
    pid_t r = waitpid(sHelpers[i], &status, WNOHANG);
    if (r == 0) {
      ++i;
      continue;
    }
    sHelpers[i] = sHelpers.back();
    sHelpers.pop_back();
  }
}
