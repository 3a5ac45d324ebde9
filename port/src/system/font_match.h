#pragma once
// Fontconfig's nearest match to a pattern, as the file and face index that
// FreeType opens.
#include <fontconfig/fontconfig.h>

#include <string>

// Completes `pattern` with the configuration's defaults, matches it and
// destroys it; false when fontconfig offers no file.
bool PortFontMatchFile(FcPattern* pattern, std::string* file, int* index);
