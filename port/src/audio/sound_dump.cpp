// The raw sample dump: float32 stereo frames and their counts and rates.
#include <cstdio>
#include <cstdlib>

#include "audio/sound_dump.h"

// Opens the dump and its rates file on the first call that finds the path variable set, then
// appends to both on each frame until they are closed.
static FILE* sDump;
static FILE* sRates;

void PortAudioDump(const float* samples, int count, int rate) {
    if (!sDump) {
        const char* path = getenv("TAVRO_WAVDUMP");
        if (!path || !*path) return;
        sDump = fopen(path, "wb");
        if (!sDump) return;
        char name[4096];
        snprintf(name, sizeof name, "%s.rates", path);
        sRates = fopen(name, "w");
    }
    // One element is a stereo frame, so count is in frames, not floats.
    if (count > 0) fwrite(samples, sizeof(float) * 2, size_t(count), sDump);
    if (sRates) fprintf(sRates, "%d %d\n", count, rate);
}

void PortAudioDumpClose() {
    if (sDump) fclose(sDump);
    if (sRates) fclose(sRates);
    sDump = nullptr;
    sRates = nullptr;
}
