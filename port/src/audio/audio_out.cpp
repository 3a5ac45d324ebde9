// The SDL playback device behind the output stream.
#include <SDL.h>

#include "audio/audio_out.h"
#include "port/sound_glue.h"
#include "port/port.h"
#include "audio/sound_dump.h"
#include "audio/sound_stream.h"

// Opens the SDL device and hands the output stream a table of four functions that queue, count,
// pause and clear its audio. The stream counts in frames and SDL in bytes, so the functions
// convert at 8 bytes a frame. A zero device ID means that none is open.
static SDL_AudioDeviceID sDevice;

static int DeviceQueue(const float* frames, int count) {
    // Two 4-byte floats make a frame: 1024 frames are 8192 bytes. A failed call reports 0 frames
    // taken.
    return SDL_QueueAudio(sDevice, frames, Uint32(count) * 8) == 0 ? count : 0;
}
static int DeviceQueued() { return int(SDL_GetQueuedAudioSize(sDevice) / 8); }
static void DevicePause(int paused) { SDL_PauseAudioDevice(sDevice, paused); }
static void DeviceClear() { SDL_ClearQueuedAudio(sDevice); }

static const PortAudioSink kDeviceSink = {DeviceQueue, DeviceQueued, DevicePause, DeviceClear};

int PortAudioInit() {
    gPortMix.oversample = 4;
    gPortMix.musicGain = 1.0f;
    gPortMix.sfxGain = 1.0f;
    SDL_AudioSpec want = {};
    want.freq = PORT_AUDIO_DEVICE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    SDL_AudioSpec have;
    // With no format changes allowed, SDL converts to the hardware's format itself, so have needs
    // no check.
    sDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!sDevice) {
        PortLog("Audio: could not open the output device: %s", SDL_GetError());
        PortStreamSetSink(nullptr);
        return 0;
    }
    PortStreamSetSink(&kDeviceSink);
    PortStreamReset();
    return 1;
}

void PortAudioReset() { PortStreamReset(); }

void PortAudioShutdown() {
    // The sink is detached first, so the stream no longer holds the functions when their device
    // closes.
    PortStreamSetSink(nullptr);
    if (sDevice) SDL_CloseAudioDevice(sDevice);
    sDevice = 0;
    PortAudioDumpClose();
}

int PortAudioQuit() {
    PortStreamSetSink(nullptr);
    const int open = sDevice != 0;
    if (open) {
        SDL_PauseAudioDevice(sDevice, 1);
        SDL_ClearQueuedAudio(sDevice);
    }
    PortAudioDumpClose();
    return open;
}
