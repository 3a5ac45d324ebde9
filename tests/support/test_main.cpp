// Test entry: the GBA region must exist before any test touches game memory.
#include <gtest/gtest.h>

#include "port/game.h"
#include "port/memory.h"
#include "test_reset.h"

namespace {

// Every suite starts with no cartridge, every test on the state the program
// found.
struct FreshStateEachTest : testing::EmptyTestEventListener {
    void OnTestSuiteStart(const testing::TestSuite&) override { EmptyCartridgeSlotForTest(); }
    void OnTestStart(const testing::TestInfo&) override { ResetStateForTest(); }
};

}  // namespace

int main(int argc, char** argv) {
    PortMemoryInit();
    PortSetGame(&gPortGame);
    CaptureFreshStateForTest();
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshStateEachTest);
    return RUN_ALL_TESTS();
}
