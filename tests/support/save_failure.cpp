/*
 * Prepares data folders in which a run's write of tavro.sav fails in a chosen way, or succeeds for
 * comparison, and checks what is left there. SetUp builds the folder and keeps the save's bytes in
 * oldSave, Adjust changes the run's options, AfterRun gives the folder its mode back, and
 * Unchanged compares the contents with what SetUp put in. Within SetUp the order matters: the
 * files go in before the disk is filled or the write permission is taken away.
 */
#include "save_failure.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "frame/dev_switches.h"
#include "save_image.h"
#include "system/files.h"

const std::vector<SaveFailure> kSaveFailures = {
    {SAVE_FAILURE_FOLDER_AT_NAME, "a folder at the save's name", "a folder named tavro.sav is in its place"},
    {SAVE_FAILURE_FOLDER_AT_TEMP, "a folder at the temporary name", "a folder named tavro.sav.tmp is in the way"},
    {SAVE_FAILURE_READ_ONLY_FOLDER, "a read-only data folder", "no permission to write in its folder"},
    {SAVE_FAILURE_DISK_FULL, "a full disk", "the disk is full"},
};
const SaveFailure kSaveWritten = {SAVE_FAILURE_NONE, "a folder that takes the write", ""};

namespace {

constexpr const char* kSave = "tavro.sav";
constexpr const char* kTemp = "tavro.sav.tmp";
constexpr const char* kKept = "kept";

std::vector<ShotFile> Shots(const char* stem, const std::vector<int>& frames, int w, int h) {
    std::vector<ShotFile> out;
    for (int f : frames) {
        char name[32];
        // Frame 7 of the stem "out" becomes "out_00007.bmp".
        snprintf(name, sizeof name, "%s_%05d.bmp", stem, f);
        out.push_back({name, w, h});
    }
    return out;
}

// Writes until the disk takes no more, in ever smaller pieces.
void FillDisk(const std::string& path) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    static char sBuf[1 << 16];
    // The size is halved only when a write fails, from 65536 down to 1, so that even a gap of a
    // few bytes is filled; a failure at one byte makes n 0 and ends the loop. A partial write
    // counts as progress and the same size is tried again.
    for (size_t n = sizeof sBuf; n > 0;) {
        if (write(fd, sBuf, n) <= 0) n /= 2;
    }
    close(fd);
}

}  // namespace

std::vector<ShotFile> OutShots(const std::vector<int>& frames, int w, int h) { return Shots("out", frames, w, h); }
std::vector<ShotFile> CanvasShots(const std::vector<int>& frames) { return Shots("shot", frames, 240, 160); }

void FailingDataFolder::SetUp(const SaveFailure& f, const std::vector<ShotFile>& shots) {
    sub = f.kind == SAVE_FAILURE_DISK_FULL ? "disk/" : "";
    path = sub.empty() ? dir.path : dir.File("disk");
    if (f.kind == SAVE_FAILURE_DISK_FULL) {
        std::filesystem::create_directories(path);
        // Without the right to mount, skip gets the reason and nothing more is set up, so the
        // caller has to look at skip before it starts a run.
        if (mount("tmpfs", path.c_str(), "tmpfs", 0, "size=16m") != 0) {
            skip = std::string("no small disk can be mounted here: ") + strerror(errno);
            return;
        }
        // Tells the destructor that there is a disk to detach.
        mounted = true;
    }
    // Writes through sub, so for a full disk the files land on the tmpfs. This has to follow the
    // mount, which would hide anything written to the folder earlier.
    auto write = [&](const std::string& name, const std::string& text) { dir.Write(sub + name, text); };
    write("tavro.ini", "config_version=11\nvsync=0\n");
    const std::vector<uint8_t> image = SealedSaveImage();
    oldSave.assign(image.begin(), image.end());
    // The file inside holds a known text, by which Unchanged can tell whether the folder was
    // touched.
    if (f.kind == SAVE_FAILURE_FOLDER_AT_NAME)
        write(std::string(kSave) + "/inside", kKept);
    else
        write(kSave, oldSave);
    if (f.kind == SAVE_FAILURE_FOLDER_AT_TEMP) write(std::string(kTemp) + "/inside", kKept);
    if (f.kind == SAVE_FAILURE_READ_ONLY_FOLDER || f.kind == SAVE_FAILURE_DISK_FULL) {
        // The shots are rewritten in place: the same size takes no more room.
        for (const ShotFile& s : shots) {
            std::vector<uint32_t> blank(size_t(s.w) * s.h);
            PortWriteBmp(File(s.name).c_str(), blank.data(), s.w, s.h, s.w);
            // The run may have another user than this process, so the files are made writable for
            // everyone. Rewriting an existing file asks for the file's permission, not the
            // folder's.
            chmod(File(s.name).c_str(), 0666);
        }
    }
    // Comes after all the other files, since nothing more fits afterwards.
    if (f.kind == SAVE_FAILURE_DISK_FULL) FillDisk(File("filler"));
    // Mode 0555 still lets files be listed and opened, but none be created, renamed or removed in
    // the folder without root.
    if (f.kind == SAVE_FAILURE_READ_ONLY_FOLDER) chmod(path.c_str(), 0555);
}

void FailingDataFolder::Adjust(const SaveFailure& f, ChildOptions* o) const {
    if (f.kind == SAVE_FAILURE_READ_ONLY_FOLDER) o->dropRoot = true;
}

// The destructor calls this too; a second call just sets the same mode again.
void FailingDataFolder::AfterRun() { chmod(path.c_str(), 0755); }

std::string FailingDataFolder::Read(const std::string& name) const { return dir.Read(sub + name); }

// Each mismatch adds its own words, so one result can name both a changed save and a leftover
// temporary file.
std::string FailingDataFolder::Unchanged(const SaveFailure& f) const {
    std::string wrong;
    if (f.kind == SAVE_FAILURE_FOLDER_AT_NAME) {
        if (!PortFileIsFolder(File(kSave).c_str()) || Read(std::string(kSave) + "/inside") != kKept)
            wrong += "the folder at tavro.sav lost what it held; ";
    } else if (Read(kSave) != oldSave) {
        wrong += "tavro.sav is not the older save byte for byte; ";
    }
    if (f.kind == SAVE_FAILURE_FOLDER_AT_TEMP) {
        if (!PortFileIsFolder(File(kTemp).c_str()) || Read(std::string(kTemp) + "/inside") != kKept)
            wrong += "the folder at tavro.sav.tmp lost what it held; ";
    } else if (access(File(kTemp).c_str(), F_OK) == 0) {
        wrong += "a temporary file is left; ";
    }
    return wrong;
}

// This body runs before the member dir is destroyed, so the mode is back and the tmpfs detached by
// the time the folder around them goes. MNT_DETACH lets the unmount succeed even while something
// still has a file open there.
FailingDataFolder::~FailingDataFolder() {
    AfterRun();
    if (mounted) umount2(path.c_str(), MNT_DETACH);
}
