#pragma once
// The notice line in a shot of the window (TAVRO_OUTPUT_SHOT): the text's
// pixels as the program draws a notice with the cartridge's font, looked for
// where the line sits (its top left at 4,4 in a window below 720 lines).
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
