// One event frame (the mode's update, no rendering) with 16 tracks running
// keyframe routines, the camera's background wave, a window typing its text
// and the sound cue task; the goal is under 60 µs.
#include <benchmark/benchmark.h>

#include "evt/evt_camera.h"
#include "evt/evt_msgwin.h"
#include "evt/evt_routine.h"
#include "evt_assets.h"
#include "intr.h"
#include "mode_table.h"
#include "sprite.h"
#include "story_fixture.h"
#include "vtrans.h"

namespace {

constexpr u16 kEvent = 20;

void BM_EventSceneFrame(benchmark::State& state) {
    static const TaskUpdateFunc kRoutines[] = {EventCharaHop, EventCharaCircleSlow, EventCharaJitter,
                                               EventCharaHopHigh};
    StoryTables tables;
    StorySequenceBuilder b;
    for (u8 t = 0; t < 16; t++) {
        EventCharaKeyframe k = Kf(0xFFFF, CHARA_MOTION_STAND | CHARA_KEYFRAME_FLAG_END, 40 + 12 * t, 60 + 6 * t);
        k.update = kRoutines[t % 4];
        b.Track(t, {Kf(1, CHARA_MOTION_STAND, 40 + 12 * t, 60 + 6 * t), k});
    }
    b.Camera({CamKf(2, CAMERA_MODE_FOLLOW | CAMERA_KEYFRAME_FLAG_WAVE_START),
              CamKf(0xFFFF, CAMERA_MODE_FOLLOW | CAMERA_KEYFRAME_FLAG_END | CAMERA_KEYFRAME_FLAG_SWAY, 200, 140)});
    b.Script({MessageScriptEntry{0, 0, 0, 0, EVT_SCRIPT_TEXT_ADDR(1), MSG_SCRIPT_FLAG_END, 4}});
    b.Cues({{300, 1, 0, 0}, {301, 2, 0, 0}, {302, 0xFFFE, EV_SOUND_FLAG_END, 0}});
    tables.SetSequence(kEvent, b.EndFrame(0xFFFF).Build());
    StoryStepper st;
    st.Begin(kEvent);
    st.Step(20);
    MsgWinWork* w = GetEventMsgwin();
    for (auto _ : state) {
        // What the VBlank flush would empty: the sprite list and the transfer queue.
        gSpriteWork->entryCount = 0;
        VTransReset();
        if (w && w->shownChars >= w->charCount) w->shownChars = 0;  // keeps typing
        gModeEvent.update();
    }
    state.counters["sprites"] = gSpriteWork->entryCount;
    state.counters["typing"] = w ? w->charCount : 0;
    st.End();
}
BENCHMARK(BM_EventSceneFrame);

}  // namespace
