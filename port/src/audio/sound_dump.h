#pragma once
// The raw sample dump switched on by "TAVRO_WAVDUMP".

// Appends the frame's interleaved float samples and a "N R" line to the
// ".rates" file beside the dump.
void PortAudioDump(const float* samples, int count, int rate);
void PortAudioDumpClose();
