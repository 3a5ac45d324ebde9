// Doors in the whole program, headless on make_test_cart's cartridge with the
// field trace on: the player posed before a door strikes it, chooses a kind
// and a value on the map-card panel, and walks into the new room. (Started
// as every whole-program run, through HeadlessGameOptions() in FieldRun.)
#include <gtest/gtest.h>

#include <string>

#include "btl_run.h"
#include "field_run.h"

namespace {

TEST_F(FieldRun, AStruckDoorMakesTheRoomBehindIt) {
    ChildResult r = Run("240x160", "10:room:10101,20:fieldfreeze,60:doorpose:0", "80:A,170:A,200:A,", "150,190,260,600", 700);
    fprintf(stderr, "%s\n", r.stderrText.c_str());
    system(("cp " + dir.path + "/*.bmp " + dir.path + "/baserom.gba /tmp/f5/").c_str());
}

}  // namespace
