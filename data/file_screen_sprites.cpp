// The characters shown on the file screens: the protagonist, the two
// companions and the second protagonist (tiles, tile bytes, palette, frame).
//
// PLACEHOLDER DATA: these are field sprites whose cartridge addresses come
// with the field's character set; until then they draw nothing. The sizes
// are the known ones.
#include "title/file_screens.h"

const FileScreenSprite gFileScreenCharacters[4] = {
    {0, 832, 0, 0},
    {0, 640, 0, 0},
    {0, 1024, 0, 0},
    {0, 1024, 0, 0},
};
