#include "story_recorders.h"

#include "gba/types.h"

#define FIELD_CAMERA "_Z19MapMoveCameraTargetii"
#define BRM_CAMERA "_Z13MoveBrmCameraii"

void RealFieldCamera(s32 dx, s32 dy) __asm__("__real_" FIELD_CAMERA);
void RealBrmCamera(s32 dx, s32 dy) __asm__("__real_" BRM_CAMERA);
void WrapFieldCamera(s32 dx, s32 dy) __asm__("__wrap_" FIELD_CAMERA);
void WrapBrmCamera(s32 dx, s32 dy) __asm__("__wrap_" BRM_CAMERA);

static CameraMoveRecorder* sCamera;

CameraMoveRecorder::CameraMoveRecorder() { sCamera = this; }
CameraMoveRecorder::~CameraMoveRecorder() { sCamera = nullptr; }

// While a recorder listens the moves are only recorded: the logo tests run the
// field's task without a field scene for the real camera to move.
void WrapFieldCamera(s32 dx, s32 dy) {
    if (sCamera)
        sCamera->field.emplace_back(dx, dy);
    else
        RealFieldCamera(dx, dy);
}

void WrapBrmCamera(s32 dx, s32 dy) {
    if (sCamera)
        sCamera->brm.emplace_back(dx, dy);
    else
        RealBrmCamera(dx, dy);
}
