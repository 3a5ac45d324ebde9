// The save slices this subsystem keeps: the two saved values and the
// forwarders to the mini-game's state.
#include "brm/brm_state.h"
#include "save_slices.h"

static u16 sSaveSliceE6C0;
static u16 sSaveSliceE6C2;

void ResetSaveSliceE6C() {
    sSaveSliceE6C0 = 0;
    sSaveSliceE6C2 = 0;
}

void WriteSaveSliceE6C(SaveSliceE6C* out) {
    out->unk_00 = sSaveSliceE6C0;
    out->unk_02 = sSaveSliceE6C2;
}

void ReadSaveSliceE6C(const SaveSliceE6C* in) {
    sSaveSliceE6C0 = in->unk_00;
    sSaveSliceE6C2 = in->unk_02;
}

void ResetBrmState() { InitBrmState(); }
void SaveBrmState(u8* out) { GetBrmState(out); }
void LoadBrmState(const u8* in) { SetBrmState(in); }
