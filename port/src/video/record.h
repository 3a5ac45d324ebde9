#pragma once
// Optional video recording of the window output through an external encoder
// ("TAVRO_RECORD" = "first-last:file", "TAVRO_FFMPEG" = encoder program).
#include <SDL.h>

// Called once per presented frame, before it is shown.
void PortRecordFrame(SDL_Renderer* renderer, unsigned frame);

// The encoder's argument vector for an output size and file (tests).
int PortRecordArgs(const char* encoder, int w, int h, const char* file, const char** argv, int max);
