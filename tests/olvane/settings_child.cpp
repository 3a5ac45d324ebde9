// A child body for Tavro's tests: Olvane reads the settings file in
// VL_CHILD_DIR and writes it back, as the launcher does around a game.
#include <cstdlib>

#include "../support/child_body.h"
#include "launcher.h"
#include "olvane_fixture.h"
#include "settings.h"

namespace {

CHILD_BODY(OlvaneSettingsChild, LoadAndSave) {
    const char* dir = getenv("VL_CHILD_DIR");
    ASSERT_NE(dir, nullptr);
    ResetLauncher(dir);
    LoadIni();
    ASSERT_TRUE(SaveIni());
}

}  // namespace
