#pragma once
// The data folder is checked once at start-up, before anything is read from
// it or written to it.

// Stops through PortFatal when the folder given with --data-dir is empty, too
// long, or not a folder; a missing folder is created (with its parents).
void PortDataFolderPrepare();

// Removes the temporary files ("<file>.tmp") of the program's own files that
// a kill between a write and its rename left behind. No other file is touched.
void PortRemoveStaleTemps();
