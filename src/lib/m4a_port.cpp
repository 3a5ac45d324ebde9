// The sound engine's answers to the platform (port/sound_glue.h).
#include "lib/m4a.h"

// Lets the platform query the engine without changing it: whether a PSG voice plays background
// music, where the sample buffer lies, and the music's timing. Each query copes with the engine
// record not being set up yet.
int m4aPsgVoiceIsBgm(int voice) {
    SoundInfo* si = SoundInfoPtr();
    return si && si->cgbChans && voice >= 0 && voice < 4 && m4aTrackIsBgm(si->cgbChans[voice].track);
}

// The range runs to the end of SoundInfo, so it covers exactly the samples only while pcmBuffer is
// the last member. On 0 the outputs are untouched.
int m4aPcmRing(uint32_t* start, uint32_t* end) {
    SoundInfo* si = SoundInfoPtr();
    if (!si) return 0;
    *start = GbaAddr(si->pcmBuffer);
    *end = GbaAddr(si + 1);
    return 1;
}

// The output is zeroed first, so the engine fields read 0 when there is no engine record.
void m4aTimingRead(M4aTiming* out) {
    *out = {};
    const MusicPlayerInfo& bgm = gMPlayInfo_BGM;
    out->song = bgm.songHeader.addr;
    out->clock = bgm.clock;
    out->status = bgm.status;
    out->playerIdent = bgm.ident;
    out->tempoD = bgm.tempoD;
    out->tempoI = bgm.tempoI;
    if (const SoundInfo* sound = SoundInfoPtr()) {
        out->engineIdent = sound->ident;
        out->pcmFreq = sound->pcmFreq;
        out->samplesPerVBlank = sound->pcmSamplesPerVBlank;
    }
}
