#pragma once
// The output stream: rate conversion to the device's 48 kHz, the queue kept
// near four frames, priming and drift control.

#define PORT_AUDIO_DEVICE_RATE 48000
#define PORT_AUDIO_FRAME_RATE 59.7275

// The device side of the stream; tests install a fake one.
struct PortAudioSink {
    int (*queue)(const float* frames, int count);  // interleaved stereo frames at 48 kHz
    int (*queued)();                               // frames waiting in the device
    void (*pause)(int paused);
    void (*clear)();
};

struct PortStreamState {
    int rate;      // input rate last set, 0 = none
    double ratio;  // frequency ratio (above 1 consumes faster)
    int primed;
    double queuedAvg;  // smoothed queue in input frames, negative = unset
    double queued;     // the last frame's queue in input frames
    double target;     // the last frame's target
};

// Installs the device side (null: no stream, frames are not queued).
void PortStreamSetSink(const PortAudioSink* sink);
// Pauses and clears the device, ratio 1.0, unprimed, average unset.
void PortStreamReset();
// Queues one frame of interleaved stereo samples at the given rate.
void PortStreamFrame(const float* samples, int count, int rate);
const PortStreamState* PortStreamGetState();
