/*
 * Turns a fontconfig pattern into a font file's path and face index, using up the pattern on every
 * path and returning false when no file comes back.
 */
#include "system/font_match.h"

bool PortFontMatchFile(FcPattern* pattern, std::string* file, int* index) {
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    FcChar8* name = nullptr;
    *index = 0;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &name) == FcResultMatch;
    if (found) {
        FcPatternGetInteger(match, FC_INDEX, 0, index);
        *file = reinterpret_cast<const char*>(name);
    }
    // name points into match, so the path must be copied before this.
    FcPatternDestroy(match);
    return found;
}
