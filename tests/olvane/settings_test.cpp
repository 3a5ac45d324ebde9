#include <gtest/gtest.h>
#include "settings.h"
TEST(Settings, Placeholder) { EXPECT_EQ(kSettingCount, 71); }
