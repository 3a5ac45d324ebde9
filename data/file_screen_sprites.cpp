// The characters shown on the file screens: the protagonist, the two
// companions and the second protagonist, each its field sprite (the standing
// family seen from the front, or the hall character's idle animation), its
// palette and the tile bytes the screens give it. The two players' rows are
// the field's own (the cartridge's table when it has one).
//
// Which companion stands on which side is not known: the duck mage takes the
// mirrored place (placeholder).
#include "title/file_screens.h"

#include "fld_player_anims.h"
#include "map/fld_player.h"
#include "map_hall_art.h"

static const FldAnimRef kQuillanIdle = {MAP_HALL_ART_FRAMES(MAP_HALL_ART_QUILLAN),
                                        MAP_HALL_ART_ANIMS(MAP_HALL_ART_QUILLAN),
                                        MAP_HALL_ART_TILES(MAP_HALL_ART_QUILLAN), 0};
static const FldAnimRef kTumbrelIdle = {MAP_HALL_ART_FRAMES(MAP_HALL_ART_TUMBREL),
                                        MAP_HALL_ART_ANIMS(MAP_HALL_ART_TUMBREL),
                                        MAP_HALL_ART_TILES(MAP_HALL_ART_TUMBREL), 0};

// A field player's standing row seen from the front, from the field's rows.
#define FILE_CHAR_FRONT_COLUMN 1
static const FldAnimRef* KeldanFront() {
    return &FldPlayerAnimRows(&gFldKeldanDef)[FLD_ACTION_STAND][FILE_CHAR_FRONT_COLUMN];
}
static const FldAnimRef* DorranFront() {
    return &FldPlayerAnimRows(&gFldDorranDef)[FLD_ACTION_STAND][FILE_CHAR_FRONT_COLUMN];
}
static const FldAnimRef* QuillanIdle() { return &kQuillanIdle; }
static const FldAnimRef* TumbrelIdle() { return &kTumbrelIdle; }

const FileScreenSprite gFileScreenCharacters[4] = {
    {KeldanFront, FLD_KELDAN_PALETTE, 832},
    {QuillanIdle, MAP_HALL_ART_PALETTE(MAP_HALL_ART_QUILLAN), 640},
    {TumbrelIdle, MAP_HALL_ART_PALETTE(MAP_HALL_ART_TUMBREL), 1024},
    {DorranFront, FLD_DORRAN_PALETTE, 1024},
};
