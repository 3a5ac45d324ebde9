#pragma once
// The Latin message font of the test cartridge drawn from a real typeface:
// each code of the game's code page (Windows-1252 from 0x20) and the
// overlay's arrows and circle (codes 10-14) rendered with FreeType into the
// cartridge's 16x16 glyph tiles, squeezed into the width the game's advance
// table gives it, in colour 1 with a colour-2 shadow.
#include <string>

#include "synthetic_cart.h"

// The typeface used when none is named.
extern const char* const kTestFontPath;

// Writes the glyph frames and tiles and the six text palettes (colour 1 the
// face, 2 the shadow); false (the cartridge unchanged) when the
// typeface cannot be opened.
bool PutTypefaceFont(SyntheticCart& cart, const std::string& path = kTestFontPath);
