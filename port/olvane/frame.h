// One frame of the launcher's user interface.
#pragma once

struct SDL_Window;

// Draws the whole window: background, header, logo, page buttons, page and notice. Called
// between the library's new frame and its render, with the body font pushed.
void Frame(SDL_Window* window);

// The notice line is on screen: a sticky one, or one younger than kNoticeSeconds.
bool NoticeShown();

// Screenshot mode's second picture of a page: while set, the page region is drawn scrolled to
// its end.
extern bool gPageAtEnd;
// How far the page region of the last frame could scroll (0: the whole page fits).
float PageScrollMax();
