// Writes a synthetic 32 MiB cartridge with the battle's, the story's, the
// field's and the picture-book world's records (no game art; the players are
// plain sprites, the picture-book map a plain field with its exits), so that
// battles, story events, floors, rooms and world 13 can be tried by hand
// without a dump:
//   make_test_cart OUT.gba
#include "test_cart.h"

int main(int argc, char** argv) { return MakeTestCartMain(argc, argv); }
