// Writes a synthetic 32 MiB cartridge with the battle's and the story's
// records (no game art), so that battles and story events can be started by
// hand without a dump:
//   make_test_cart OUT.gba
#include <cstdio>

#include "story_cart.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: %s OUT.gba\n", argv[0]);
        return 2;
    }
    if (!MakeStoryCart().WriteFile(argv[1])) {
        fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
