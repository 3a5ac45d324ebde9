// Test entry: the GBA region must exist before any test touches game memory.
#include <gtest/gtest.h>

#include "machine_bytes.h"
#include "port/game.h"
#include "port/memory.h"

int main(int argc, char** argv) {
    PortMemoryInit();
    PortSetGame(&gPortGame);
    CaptureFreshMachine();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
