#pragma once
// Recorders for story tests: the camera moves of the world logo task, seen
// through link-time wraps of the field's and the mini-game's camera calls.
#include <utility>
#include <vector>

struct CameraMoveRecorder {
    std::vector<std::pair<int, int>> field, brm;  // (dx, dy) per call, 8.8
    CameraMoveRecorder();
    ~CameraMoveRecorder();
};
