// One frame of the launcher's user interface.
#pragma once

struct SDL_Window;

// Draws the whole window: background, header, logo, page buttons, page and notice. Called
// between the library's new frame and its render, with the body font pushed.
void Frame(SDL_Window* window);

// The notice line is on screen: a sticky one, or one younger than kNoticeSeconds.
bool NoticeShown();
