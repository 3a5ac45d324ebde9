// Movie player: opens a container in place, decodes frames into the bitmap
// display, feeds the audio rings a block per frame and paces against the
// scanline clock. The host frames between movie frames run through
// PortMovieFrame.
#include "movie.h"

#include <cstring>

#include "gba/io_reg.h"
#include "gba/memory.h"
#include "movie_codec.h"
#include "port/frame.h"
#include "port/port.h"

GbaPtr<MoviePlayer> gMoviePlayer;
MovieHeap gMovieHeap;

u32 MovieContainerAddr(s32 movie) {
    return movie >= 1 && movie <= MOVIE_COUNT ? gMovieContainers[movie - 1] : gMovieContainers[MOVIE_COUNT - 1];
}

static inline u16 Read16(const u8* p) { return u16(p[0] | p[1] << 8); }
static inline u32 Read32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

// ---- Callbacks and clock ----

void MovieSetHeapCallbacks(MovieAllocFunc* iwramAlloc, MovieAllocFunc* ewramAlloc, MovieFreeFunc* iwramFree,
                           MovieFreeFunc* ewramFree) {
    gMovieHeap.iwramAlloc = iwramAlloc;
    gMovieHeap.ewramAlloc = ewramAlloc;
    gMovieHeap.iwramFree = iwramFree;
    gMovieHeap.ewramFree = ewramFree;
    gMovieHeap.ticks = 0;
}

void MovieSetCallbacks(MovieAllocFunc* iwramAlloc, MovieAllocFunc* ewramAlloc, MovieFreeFunc* iwramFree,
                       MovieFreeFunc* ewramFree) {
    MovieSetHeapCallbacks(iwramAlloc, ewramAlloc, iwramFree, ewramFree);
    SndStreamSetCallbacks(iwramAlloc, ewramAlloc, iwramFree, ewramFree);
}

void MovieAdvanceTicks() { gMovieHeap.ticks += MOVIE_TICKS_PER_FRAME; }

void MovieUpdate() {
    SndStreamUpdate();
    MovieAdvanceTicks();
}

// The counter plus the scanline within the frame; lines of the VBlank belong
// to the frame the next VBlank step completes.
u32 MovieGetTicks() {
    REG_IME = 0;
    u32 line = REG_VCOUNT;
    REG_IME = 1;
    return line < 160 ? gMovieHeap.ticks + line : gMovieHeap.ticks + line - MOVIE_TICKS_PER_FRAME;
}

f32 MovieTicksToSeconds(u32 ticks) { return f32(ticks) * MOVIE_SECONDS_PER_TICK; }

// ---- Opening ----

// Reads a container in the cartridge; every step checks that what it reads
// lies in the cartridge, so a lying container is refused, never followed.
struct ContainerReader {
    u32 at;
    bool ok;

    const u8* Take(u64 size) {
        if (!ok || size > ROM_SIZE || !IsRomAddress(at, u32(size))) {
            ok = false;
            return nullptr;
        }
        const u8* p = GbaPtrFrom<const u8>(at);
        at += u32(size);
        return p;
    }
    u32 U32() {
        const u8* p = Take(4);
        return p ? Read32(p) : 0;
    }
    u16 U16() {
        const u8* p = Take(2);
        return p ? Read16(p) : 0;
    }
    // Moves to `offset` bytes after the address `base`; past the cartridge the
    // reader fails.
    void Seek(u32 base, u32 offset) {
        u64 to = u64(base) + offset;
        if (to >= ROM_END) ok = false;
        at = u32(to);
    }
};

// Sum of a u16 size table; 0 when an entry exceeds `largest` or `minimum`
// is not met, else 1 with the sum.
static int CheckSizes(const u8* table, u32 count, u32 largest, u32 minimum, u64* sum) {
    u64 total = 0;
    for (u32 i = 0; i < count; i++) {
        u32 size = Read16(table + 2 * i);
        if (size > largest || size < minimum) return 0;
        total += size;
    }
    *sum = total;
    return 1;
}

static int ContainerValid(const MoviePlayer* m) {
    return m->width % 16 == 0 && m->height % 16 == 0 && m->width >= 16 && m->width <= MOVIE_MAX_WIDTH &&
           m->height >= 16 && m->height <= MOVIE_MAX_HEIGHT && m->frameCount > 0 && m->frameRate > 0 &&
           m->channels <= 2 && m->audioCodecId <= MOVIE_AUDIO_ADPCM2 &&
           (m->channels == 0 || (m->sampleRate > 0 && m->audioBlockCount > 0));
}

// Locates the frame tables and video data; 0 when they leave the cartridge
// or lie about their sizes.
static int LocateVideo(MoviePlayer* m, ContainerReader* r, u16* largestFrame) {
    u32 types = r->U32();
    if (types < m->frameCount) return 0;
    m->frameTypes = r->Take(types);
    u32 videoOffset = r->U32();
    u32 audioOffset = r->U32();
    u32 offsetBase = r->at;
    *largestFrame = r->U16();
    m->frameSizes = r->Take(u64(m->frameCount) * 2);
    if (!r->ok) return 0;
    r->Seek(offsetBase, videoOffset);
    m->videoData = r->Take(0);
    u64 total;
    if (!r->ok || !CheckSizes(m->frameSizes, m->frameCount, *largestFrame, 0, &total) || !r->Take(total)) return 0;
    m->videoPos = m->videoData;
    // The audio section is found from the start of the video data.
    r->Seek(GbaAddr(m->videoData.get()), audioOffset);
    return r->ok;
}

static int LocateAudio(MoviePlayer* m, ContainerReader* r, u16* largestBlock) {
    u32 types = r->U32();
    m->audioBlockTypes = r->Take(types);
    u32 dataOffset = r->U32();
    r->U32();
    u32 offsetBase = r->at;
    *largestBlock = r->U16();
    m->audioBlockSizes = r->Take(u64(m->audioBlockCount) * 2);
    if (!r->ok) return 0;
    r->Seek(offsetBase, dataOffset);
    m->audioData = r->Take(0);
    u64 total;
    // Every block holds at least its decoded-size word.
    if (!r->ok || !CheckSizes(m->audioBlockSizes, m->audioBlockCount, *largestBlock, 4, &total) || !r->Take(total))
        return 0;
    m->audioPos = m->audioData;
    return 1;
}

void MovieFree(MoviePlayer* m) {
    if (!m) return;
    if (m->frameBuf) gMovieHeap.ewramFree(m->frameBuf);
    if (m->workBuf) gMovieHeap.ewramFree(m->workBuf);
    if (m->audioBuf) gMovieHeap.ewramFree(m->audioBuf);
    if (m->decodeBuf) gMovieHeap.iwramFree(m->decodeBuf);
    gMovieHeap.iwramFree(m);
}

MoviePlayer* MovieOpen(u32 container) {
    if (!gMovieHeap.iwramAlloc || !gMovieHeap.ewramAlloc || !gMovieHeap.iwramFree || !gMovieHeap.ewramFree)
        return nullptr;
    MoviePlayer* m = static_cast<MoviePlayer*>(gMovieHeap.iwramAlloc(sizeof(MoviePlayer)));
    if (!m) return nullptr;
    memset(m, 0, sizeof *m);
    m->audioDone = 2;

    ContainerReader r = {container, true};
    m->data = r.Take(MOVIE_HEADER_SIZE);
    if (!r.ok) {
        MovieFree(m);
        return nullptr;
    }
    const u8* h = m->data;
    m->width = Read32(h + 0x00);
    m->height = Read32(h + 0x04);
    memcpy(&m->frameRate, h + 0x08, 4);
    m->frameCount = Read32(h + 0x0C);
    m->audioBlockCount = Read32(h + 0x10);
    m->channels = Read32(h + 0x14);
    m->sampleRate = Read32(h + 0x18);
    m->audioCodecId = Read32(h + 0x1C);
    r.at = container + 0x20;

    u16 largestFrame = 0, largestBlock = 0;
    if (!ContainerValid(m) || !LocateVideo(m, &r, &largestFrame) ||
        (m->channels && !LocateAudio(m, &r, &largestBlock))) {
        MovieFree(m);
        return nullptr;
    }
    m->secondsPerFrame = 1.0f / m->frameRate;

    MovieSetupVideoCodec(m);
    u32 picture = m->width * m->height * 2;
    m->frameBuf = static_cast<u16*>(gMovieHeap.ewramAlloc(picture));
    m->workBuf = static_cast<u16*>(gMovieHeap.ewramAlloc(picture));
    if (m->channels) {
        m->audioDone = 0;
        m->audioBuf = static_cast<s8*>(gMovieHeap.ewramAlloc(MOVIE_AUDIO_BUF_SIZE));
        MovieSetupAudioCodec(m);
    }
    u32 decodeSize = largestFrame > largestBlock ? largestFrame : largestBlock;
    m->decodeBuf = static_cast<u8*>(gMovieHeap.iwramAlloc(decodeSize ? decodeSize : 4));
    if (!m->frameBuf || !m->workBuf || (m->channels && !m->audioBuf) || !m->decodeBuf) {
        PortLog("Movie: out of memory for %ux%u", unsigned(m->width), unsigned(m->height));
        MovieFree(m);
        return nullptr;
    }
    m->frameIndex = m->audioBlockIndex = 0;
    m->timingStarted = 0;
    m->framePresent = 1;
    return m;
}

void MovieSetupVideoCodec(MoviePlayer* m) { PortMovieSetupVideo(m); }
void MovieSetupAudioCodec(MoviePlayer* m) { PortMovieSetupAudio(m); }

u32 MovieFrameSize(const MoviePlayer* m, u32 frame) {
    return frame < m->frameCount ? Read16(m->frameSizes + 2 * frame) : 0;
}
u32 MovieAudioBlockSize(const MoviePlayer* m, u32 block) {
    return block < m->audioBlockCount ? Read16(m->audioBlockSizes + 2 * block) : 0;
}

u32 MovieGetChannels(const MoviePlayer* m) { return m->channels; }
u32 MovieGetSampleRate(const MoviePlayer* m) { return m->sampleRate; }
void MovieGetSize(const MoviePlayer* m, u32* width, u32* height) {
    *width = m->width;
    *height = m->height;
}

// ---- Frames ----

// Decodes the frame already in decodeBuf. Unknown frame types leave the
// pictures as they are.
void MovieDecodeFrame(MoviePlayer* m) {
    if (m->frameIndex >= m->frameCount) return;
    u8 type = m->frameTypes[m->frameIndex];
    switch (type) {
        case MOVIE_FRAME_KEY: m->decodeKeyFrame(m->workBuf, m->width, m->height, m->decodeBuf); break;
        case MOVIE_FRAME_DELTA:
        case MOVIE_FRAME_DELTA_DEBLOCK:
            m->decodeDeltaFrame(m->frameBuf, m->workBuf, m->decodeBuf);
            if (type == MOVIE_FRAME_DELTA_DEBLOCK) m->postProcessFrame(m->workBuf, m->width, m->height);
            break;
        default: m->frameDecoded = 1; return;
    }
    m->frameDecoded = 1;
    GbaPtr<u16> done = m->workBuf;
    m->workBuf = m->frameBuf;
    m->frameBuf = done;
}

static void LoadFrame(MoviePlayer* m) {
    memcpy(m->decodeBuf, m->videoPos, MovieFrameSize(m, m->frameIndex));
    MovieDecodeFrame(m);
}

int MovieCopyFrameRect(const MoviePlayer* m, u32 x, u32 y, u32 width, u32 rows, u8* dest, u32 stride) {
    if (x > m->width || width > m->width - x || y > m->height || rows > m->height - y) return 0;
    const u16* src = m->frameBuf.get() + y * m->width + x;
    for (u32 row = 0; row < rows; row++) memcpy(dest + row * stride, src + row * m->width, width * 2);
    return 1;
}

int MovieDrawFrameRect(MoviePlayer* m, u32 x, u32 y, u32 width, u32 rows, u8* dest, u32 stride) {
    if (m->videoDone) return 1;
    LoadFrame(m);
    return m->framePresent ? MovieCopyFrameRect(m, x, y, width, rows, dest, stride) : 1;
}

// The picture goes to the 240-pixel bitmap row by row, so a narrower movie
// stays centred.
void MovieDrawFrame(MoviePlayer* m, u8* dest) {
    MovieDrawFrameRect(m, 0, 0, m->width, m->height, dest, MOVIE_SCREEN_STRIDE);
}

// Once the video is done the index stays at the frame count.
int MovieAdvanceFrame(MoviePlayer* m) {
    if (m->videoDone) return 0;
    m->frameIndex++;
    if (m->frameIndex >= m->frameCount) {
        m->videoDone = 1;
        return 0;
    }
    if (!m->timingStarted) {
        m->timingStarted = 1;
        m->startTicks = MovieGetTicks();
    }
    m->videoPos = m->videoPos + MovieFrameSize(m, m->frameIndex - 1);
    return 1;
}

// Whether the current frame is due. A frame decoded 10 ms or more late is
// not shown, and the next one is due at once.
int MovieSyncFrame(MoviePlayer* m) {
    if (!m->timingStarted) {
        m->timingStarted = 1;
        m->startTicks = MovieGetTicks();
        m->frameDecoded = 0;
    }
    f32 t = MovieTicksToSeconds(MovieGetTicks() - m->startTicks);
    f32 target = f32(m->frameIndex + 1) * m->secondsPerFrame;
    if (m->frameDecoded) {
        m->frameDecoded = 0;
        if (t >= target + MOVIE_LATE_SECONDS) {
            m->framePresent = 0;
            return 1;
        }
        m->framePresent = 1;
    }
    return t >= target;
}

// ---- Audio blocks ----

u32 MovieGetAudioBlockSamples(const MoviePlayer* m) {
    u32 n = Read32(m->audioPos);
    return m->channels == 2 ? n / 4 : n / 2;
}

static void CopySpan(const SndStreamSpan* span, const s8* from) {
    memcpy(span->first, from, span->firstLength);
    if (span->secondLength) memcpy(span->second, from + span->firstLength, span->secondLength);
}

void MovieDecodeAudioBlock(MoviePlayer* m, const SndStreamSpan* a, const SndStreamSpan* b) {
    if (m->audioDone) return;
    u32 size = MovieAudioBlockSize(m, m->audioBlockIndex);
    memcpy(m->decodeBuf, m->audioPos, size);
    const u8* block = m->decodeBuf;
    u32 n = Read32(block);
    if (m->channels == 2) {
        m->decodeAudio(block + 4, m->audioBuf, n / 2);
        CopySpan(a, m->audioBuf);
        m->decodeAudio(block + 4 + (size / 2 - 2), m->audioBuf, n / 2);
        CopySpan(b, m->audioBuf);
    } else {
        m->decodeAudio(block + 4, m->audioBuf, n);
        CopySpan(a, m->audioBuf);
    }
}

int MovieAdvanceAudioBlock(MoviePlayer* m) {
    m->audioBlockIndex++;
    if (!m->channels) return 0;
    if (m->audioBlockIndex >= m->audioBlockCount) {
        m->audioDone = 1;
        return 0;
    }
    m->audioPos = m->audioPos + MovieAudioBlockSize(m, m->audioBlockIndex - 1);
    return 1;
}

// Locks the current block's samples in each ring, decodes into them and
// unlocks; 0 (nothing written) for a block larger than the ring or the decode
// buffer.
int MovieQueueAudioBlock(MoviePlayer* m) {
    if (m->audioDone) return 1;
    u32 samples = MovieGetAudioBlockSamples(m);
    SndStreamSpan a, b = {};
    if (samples > MOVIE_AUDIO_BUF_SIZE || !SndStreamLock(0, samples, &a) ||
        (m->channels == 2 && !SndStreamLock(1, samples, &b)))
        return 0;
    MovieDecodeAudioBlock(m, &a, &b);
    SndStreamUnlock(0);
    if (m->channels == 2) SndStreamUnlock(1);
    return 1;
}

// A block that cannot be queued is rejected as its decoder would reject it.
static void QueueAudioBlock(MoviePlayer* m) {
    if (!MovieQueueAudioBlock(m)) PortFatal("Invalid movie audio block %u", unsigned(m->audioBlockIndex));
}

// ---- Start, play, close ----

int MovieStart(u32 container) {
    MovieClose();  // one movie at a time
    MoviePlayer* m = MovieOpen(container);
    if (!m) return 0;
    gMoviePlayer = m;
    PortLog("Movie: %ux%u, %.2f fps, %u frames, %u Hz, %u channels", unsigned(m->width), unsigned(m->height),
            double(m->frameRate), unsigned(m->frameCount), unsigned(m->sampleRate), unsigned(m->channels));
    if (!m->channels) return 1;
    if (!SndStreamInit(m->sampleRate, m->channels)) {
        PortLog("Movie: out of memory for the audio rings");
        gMoviePlayer = nullptr;
        MovieFree(m);
        return 0;
    }
    for (int i = 0; i < 4; i++) {
        QueueAudioBlock(m);
        MovieAdvanceAudioBlock(m);
    }
    return 1;
}

int MoviePlay(int (*callback)(int), int arg) {
    MoviePlayer* m = gMoviePlayer;
    if (!m) return 0;
    u8* dest = VramBase() + ((MOVIE_MAX_HEIGHT - m->height) / 2) * MOVIE_SCREEN_STRIDE +
               ((MOVIE_MAX_WIDTH - m->width) & ~1u);
    MovieDrawFrame(m, dest);
    MovieAdvanceFrame(m);
    if (m->channels) SndStreamStart();
    for (;;) {
        while (!MovieSyncFrame(m)) PortMovieFrame();
        MovieDrawFrame(m, dest);
        if (!MovieAdvanceFrame(m)) break;
        if (!m->audioDone) {
            QueueAudioBlock(m);
            MovieAdvanceAudioBlock(m);
        }
        if (callback && callback(arg)) break;
    }
    PortLog("Movie: stopped at frame %u/%u", unsigned(m->frameIndex), unsigned(m->frameCount));
    return 1;
}

void MovieClose() {
    MoviePlayer* m = gMoviePlayer;
    if (!m) return;
    if (m->channels) SndStreamClose();
    gMoviePlayer = nullptr;
    MovieFree(m);
}
