#pragma once
// Data folders in which the game's battery save cannot be written, for
// whole-program runs: a folder at the save's name or at its temporary
// file's, a folder that may not be written to (the run drops root, whose
// writes a folder's mode does not stop), and a full disk (a small tmpfs,
// where this process may mount one). The save before the run is kept there
// to be compared after it.
#include <string>
#include <vector>

#include "child_process.h"
#include "temp_dir.h"

enum SaveFailureKind {
    SAVE_FAILURE_NONE,  // a folder where the write succeeds, to compare with
    SAVE_FAILURE_FOLDER_AT_NAME,
    SAVE_FAILURE_FOLDER_AT_TEMP,
    SAVE_FAILURE_READ_ONLY_FOLDER,
    SAVE_FAILURE_DISK_FULL,
};

struct SaveFailure {
    SaveFailureKind kind;
    const char* name;
    const char* why;  // the notice's words after "tavro.sav could not be saved: "
};
// Every failing kind (not SAVE_FAILURE_NONE).
extern const std::vector<SaveFailure> kSaveFailures;
extern const SaveFailure kSaveWritten;

// A shot the run writes into the data folder, by its file name and size.
struct ShotFile {
    std::string name;
    int w, h;
};
// "out_NNNNN.bmp" at the window's size, "shot_NNNNN.bmp" at the canvas's.
std::vector<ShotFile> OutShots(const std::vector<int>& frames, int w, int h);
std::vector<ShotFile> CanvasShots(const std::vector<int>& frames);

struct FailingDataFolder {
    TempDir dir;
    std::string path;  // the data folder (for a full disk, a tmpfs inside dir)
    std::string sub;   // the data folder within dir: "" or, for a full disk, "disk/"
    std::string oldSave;
    std::string skip;  // why the kind cannot be set up here, or ""
    bool mounted = false;
    // Sets up the folder for the kind with a save image in it (where the kind
    // leaves room for one) and the settings file HeadlessGameOptions writes;
    // the shots are made beforehand at their sizes where the run could not
    // make them. Then, for the run, o.dropRoot where the kind needs it.
    void SetUp(const SaveFailure& f, const std::vector<ShotFile>& shots);
    void Adjust(const SaveFailure& f, ChildOptions* o) const;
    // After the run: the folder's mode is given back (its shots and files can
    // be read and removed).
    void AfterRun();
    std::string File(const std::string& name) const { return path + "/" + name; }
    std::string Read(const std::string& name) const;
    // What the kind should have left: the old save byte for byte, the folder
    // in the way with what it held, no temporary file. "" when all is so.
    std::string Unchanged(const SaveFailure& f) const;
    ~FailingDataFolder();
};
