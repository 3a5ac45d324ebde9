// The output stream: converts each frame to the device rate with a small
// playback-rate correction and keeps the device queue near four frames.
#include <cstdlib>

#include "port/port.h"
#include "audio/sound_stream.h"

#define STREAM_MAX_OUT 8192

static const PortAudioSink* sSink;
static PortStreamState sState = {0, 1.0, 0, -1.0, 0, 0};
static unsigned sFrames;
// Resampler: position of the next output sample in the current frame's
// input (index -1 is the previous frame's last sample).
static double sPos;
static float sPrevL, sPrevR;
static float sConverted[STREAM_MAX_OUT * 2];

void PortStreamSetSink(const PortAudioSink* sink) {
    sSink = sink;
    sState.rate = 0;
}

const PortStreamState* PortStreamGetState() { return &sState; }

void PortStreamReset() {
    if (sSink) {
        sSink->pause(1);
        sSink->clear();
    }
    sState.ratio = 1.0;
    sState.primed = 0;
    sState.queuedAvg = -1.0;
}

// Linear conversion of one frame from its rate to the device rate.
static int Convert(const float* in, int count, double step) {
    int out = 0;
    while (sPos < count - 1 && out < STREAM_MAX_OUT) {
        int i0 = int(sPos + 1.0) - 1;  // sPos >= -1
        float f = float(sPos - i0);
        float l0 = i0 < 0 ? sPrevL : in[2 * i0];
        float r0 = i0 < 0 ? sPrevR : in[2 * i0 + 1];
        float l1 = in[2 * (i0 + 1)];
        float r1 = in[2 * (i0 + 1) + 1];
        sConverted[2 * out] = l0 + (l1 - l0) * f;
        sConverted[2 * out + 1] = r0 + (r1 - r0) * f;
        out++;
        sPos += step;
    }
    sPos -= count;
    if (sPos < -1.0) sPos = -1.0;
    sPrevL = in[2 * (count - 1)];
    sPrevR = in[2 * (count - 1) + 1];
    return out;
}

static bool AudioLogOn() {
    const char* v = getenv("TAVRO_AUDIOLOG");
    return v && *v;
}

void PortStreamFrame(const float* samples, int count, int rate) {
    if (!sSink || rate <= 0) return;
    sFrames++;
    if (rate != sState.rate) sState.rate = rate;
    if (count > 0) {
        int out = Convert(samples, count, double(rate) * sState.ratio / PORT_AUDIO_DEVICE_RATE);
        if (out > 0) sSink->queue(sConverted, out);
    }
    // The queue in input frames, as the stream holds them before conversion.
    double q = double(sSink->queued()) * rate * sState.ratio / PORT_AUDIO_DEVICE_RATE;
    double target = rate / PORT_AUDIO_FRAME_RATE * 4.0;
    sState.target = target;
    if (q > 6.0 * target) {
        // Far behind (the game stalled): drop the queue and prime again.
        PortStreamReset();
        q = 0;
    }
    sState.queued = q;
    if (!sState.primed) {
        if (target > q + 1) return;
        sSink->pause(0);
        sState.primed = 1;
        if (AudioLogOn()) PortLog("audio: playback primed with %.0f samples at %d Hz", q, rate);
    }
    if (sState.queuedAvg < 0) sState.queuedAvg = q;
    sState.queuedAvg += (q - sState.queuedAvg) * 0.02;
    if (sState.queuedAvg < 0.5 * target)
        sState.ratio = 0.9985;
    else if (sState.queuedAvg > 3.0 * target)
        sState.ratio = 1.0015;
    else
        sState.ratio = 1.0;
    if (sFrames % 60 == 0 && AudioLogOn())
        PortLog("audio: queued %.0f (avg %.0f, target %.0f) ratio %.4f in %d Hz out %d Hz", q, sState.queuedAvg, target,
                sState.ratio, rate, PORT_AUDIO_DEVICE_RATE);
}
