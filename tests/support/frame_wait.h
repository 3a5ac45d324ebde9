#pragma once
// Bounded waits: a test that runs frames until a state ends fails, naming that
// state, instead of hanging when the state never ends.
#include <gtest/gtest.h>

#include <source_location>

// Runs `frame` while `holds` is true, at most `maxFrames` times, and returns
// the frames run. If `holds` is still true after the bound, a failure at the
// caller's line says which state stuck (`what`, e.g. "the raid's throw").
template <typename Holds, typename Frame>
int RunFramesWhile(Holds&& holds, Frame&& frame, int maxFrames, const char* what,
                   std::source_location at = std::source_location::current()) {
    int n = 0;
    for (; holds(); n++) {
        if (n >= maxFrames) {
            ADD_FAILURE_AT(at.file_name(), int(at.line())) << "still " << what << " after " << maxFrames << " frames";
            break;
        }
        frame();
    }
    return n;
}
