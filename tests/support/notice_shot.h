#pragma once
// Notices in a shot of the window (TAVRO_OUTPUT_SHOT): the text's pixels as
// the program draws a notice with the cartridge's font, looked for where it
// sits: the notice line's top left at 4,4 in a window below 720 lines, the
// held notices of unwritten files at the picture's scale from its top left.
#include <string>
#include <vector>

#include "synthetic_cart.h"

struct NoticeInk {
    std::vector<int> xs, ys;  // the text-coloured pixels of the words (not of the bar)
};

// Draws `text` as a notice with the cartridge's font (the cartridge is
// loaded into the ROM region for it).
NoticeInk DrawnNotice(const SyntheticCart& cart, const std::string& text);

// The share (0-1) of the notice's text pixels that hold the text colour in
// the window shot at `shotPath`; -1 when the shot cannot be read or the
// words drew nothing.
double NoticeShown(const std::string& shotPath, const NoticeInk& ink);

// The held notices of files left unwritten, in the program's order (battery
// save, then settings); an empty name leaves that one out.
struct UnsavedWords {
    std::string name, why;
};
// Draws them as the window `windowW` pixels wide whose picture is shown at
// the whole scale `scale` does (the cartridge is loaded for it).
NoticeInk DrawnUnsaved(const SyntheticCart& cart, const UnsavedWords& battery, const UnsavedWords& settings,
                       int windowW, int scale);
// The share (0-1) of the text pixels that hold the text colour in the window
// shot, each looked for at the middle of its scaled pixel; -1 as above.
double UnsavedShown(const std::string& shotPath, const NoticeInk& ink, int scale);

// The room inside the first held notice's box of a window shot, in window
// pixels: the rows between the box's top and its words' first dark row, and
// between their last and the box's dark underline; the whole scale the box
// is shown at. All -1 when no box is found.
struct NoticeRoom {
    int above = -1, below = -1, scale = -1;
};
NoticeRoom UnsavedRoom(const std::string& shotPath);
