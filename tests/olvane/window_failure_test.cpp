// The launcher without a usable display: it says why on stderr and exits 1.
#include <cstdlib>
#include <string>

#include "app.h"
#include "olvane_fixture.h"

namespace {

using WindowFailure = OlvaneTest;

TEST_F(WindowFailure, SaysWhyItCannotOpenItsWindow) {
  const char* old = std::getenv("SDL_VIDEODRIVER");
  const std::string saved = old ? old : "";
  setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
  testing::internal::CaptureStderr();
  int status = RunLauncher(root);
  std::string err = testing::internal::GetCapturedStderr();
  if (old) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
  EXPECT_EQ(status, 1);
  EXPECT_NE(err.find("olvane: cannot start video: "), std::string::npos) << err;
}

}  // namespace
