// Containers that lie about sizes, counts and offsets are refused; mutated
// containers never make the player read outside the cartridge or write
// outside its buffers (guard pages after the cartridge and every buffer).
#include <sys/mman.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "lib/movie_codec.h"
#include "movie_fixture.h"

namespace {

// Builds small synthetic movie containers, damages fields or bytes through little-endian setters,
// and hands them to the player from cartridge memory. One test applies one named lie per container
// and expects the start to be refused, with no player left behind and both heaps back at their
// earlier free totals. The other applies random damage to containers that end flush with the
// cartridge, opens them on a heap of fenced allocations, and plays those that open through decoder
// slots that count rejections. Those slots read the global player, so it must be installed before
// a frame is drawn.
void Set32(std::vector<uint8_t>& c, uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) c[at + i] = uint8_t(v >> (8 * i));
}
void Set16(std::vector<uint8_t>& c, uint32_t at, uint32_t v) {
    c[at] = uint8_t(v);
    c[at + 1] = uint8_t(v >> 8);
}
void SetF(std::vector<uint8_t>& c, uint32_t at, float f) {
    uint32_t v;
    memcpy(&v, &f, 4);
    Set32(c, at, v);
}

using MovieContainer = MoviePlayerTest;

TEST_F(MovieContainer, RefusesContainersThatBreakTheRulesOrLie) {
    MovieFixture f = MakeMovieFixture(32, 16, 3, 1, MOVIE_AUDIO_ADPCM2);
    SyntheticMovie::Layout l;
    const std::vector<uint8_t> base = f.movie.Build(&l);
    // The container's last byte is the cartridge's last byte here, so a size that grows past the
    // real data has no cartridge left to run into.
    const uint32_t atEnd = ROM_END - l.size;
    struct Case {
        const char* name;
        void (*mutate)(std::vector<uint8_t>&, const SyntheticMovie::Layout&);
        // Any nonzero value selects the placement at the cartridge's end; the number itself is not
        // used as an address.
        uint32_t address;  // 0: the opening movie's
    };
    const Case cases[] = {
        {"width not a multiple of 16", [](auto& c, auto&) { Set32(c, 0, 24); }, 0},
        {"height not a multiple of 16", [](auto& c, auto&) { Set32(c, 4, 40); }, 0},
        {"wider than the screen", [](auto& c, auto&) { Set32(c, 0, 256); }, 0},
        {"taller than the screen", [](auto& c, auto&) { Set32(c, 4, 176); }, 0},
        {"zero width", [](auto& c, auto&) { Set32(c, 0, 0); }, 0},
        {"no frames", [](auto& c, auto&) { Set32(c, 0xC, 0); }, 0},
        {"frame rate 0", [](auto& c, auto&) { SetF(c, 8, 0); }, 0},
        {"negative frame rate", [](auto& c, auto&) { SetF(c, 8, -30); }, 0},
        {"frame rate not a number", [](auto& c, auto&) { SetF(c, 8, NAN); }, 0},
        {"three channels", [](auto& c, auto&) { Set32(c, 0x14, 3); }, 0},
        {"audio codec 3", [](auto& c, auto&) { Set32(c, 0x1C, 3); }, 0},
        {"audio at 0 Hz", [](auto& c, auto&) { Set32(c, 0x18, 0); }, 0},
        {"audio without blocks", [](auto& c, auto&) { Set32(c, 0x10, 0); }, 0},
        {"type table shorter than the frames", [](auto& c, auto&) { Set32(c, 0x20, 2); }, 0},
        {"frame count and tables beyond the cartridge",
         [](auto& c, auto&) {
             // Both fields rise together, because a frame count alone would already be refused for
             // a type table shorter than the frames.
             Set32(c, 0xC, 0x00F00000);
             Set32(c, 0x20, 0x00F00000);
         },
         0},
        {"a frame larger than the largest frame", [](auto& c, auto& l) { Set16(c, l.largestFrame, 8); }, 0},
        {"video data beyond the cartridge", [](auto& c, auto& l) { Set32(c, l.videoOffset, 0x02000000); }, 0},
        {"video offset past 4 GiB", [](auto& c, auto& l) { Set32(c, l.videoOffset, 0xF8000000); }, 0},
        {"frames running off the cartridge's end",
         [](auto& c, auto& l) {
             // The limit is raised along with the entry, otherwise the check against the largest
             // frame would refuse this before the cartridge's end mattered.
             Set16(c, l.largestFrame, 0xFFFF);
             Set16(c, l.frameSizes + 4, 0xFFFF);
         },
         1},
        {"audio section beyond the cartridge", [](auto& c, auto& l) { Set32(c, l.audioOffset, 0x01FFFFF0); }, 0},
        {"audio block smaller than its size word", [](auto& c, auto& l) { Set16(c, l.blockSizes + 2, 3); }, 0},
        {"audio block larger than the largest block", [](auto& c, auto& l) { Set16(c, l.largestBlock, 10); }, 0},
        {"audio data beyond the cartridge", [](auto& c, auto& l) { Set32(c, l.audioDataOffset, 0x7FFFFFFF); }, 0},
        {"audio blocks running off the cartridge's end",
         [](auto& c, auto& l) {
             Set16(c, l.largestBlock, 0xFFFF);
             Set16(c, l.blockSizes + 4, 0xFFFF);
         },
         1},
    };
    // Baselines from before any open: a refusal that kept a partial allocation would show as a
    // smaller free total.
    const u32 iwram = IwramGetFreeTotal(), ewram = EwramGetFreeTotal();
    // The unchanged container opens, at either place.
    for (uint32_t at : {MovieContainerAddr(1), atEnd}) {
        memcpy(GbaMem(at), base.data(), base.size());
        MoviePlayer* m = MovieOpen(at);
        ASSERT_NE(m, nullptr) << std::hex << at;
        // Must be freed before the cases run, as they compare against the baselines above.
        MovieFree(m);
    }
    for (const Case& c : cases) {
        // A fresh copy per case, so that a refusal is due to this case's change and not to an
        // earlier one.
        std::vector<uint8_t> bytes = base;
        c.mutate(bytes, l);
        uint32_t at = c.address ? atEnd : MovieContainerAddr(1);
        memcpy(GbaMem(at), bytes.data(), bytes.size());
        EXPECT_EQ(MovieStart(at), 0) << c.name;
        EXPECT_EQ(gMoviePlayer.get(), nullptr) << c.name;
        EXPECT_EQ(IwramGetFreeTotal(), iwram) << c.name;
        EXPECT_EQ(EwramGetFreeTotal(), ewram) << c.name;
    }
    // Not in the cartridge at all, or its header crossing the end.
    for (uint32_t at : {0x02000000u, 0x07FFFFF0u, ROM_END - 0x20, ROM_END})
        EXPECT_EQ(MovieOpen(at), nullptr) << std::hex << at;
}

// ---- Fuzzing ----

// Allocations that end right before a guard page.
struct FenceHeap {
    // mprotect works on whole host pages, so kPage has to be a multiple of the host's page size.
    static constexpr uint32_t kBase = 0x0B000000u, kSize = 16u << 20, kPage = 4096;
    // Start of the unused part, page-aligned; it moves forward until Reset.
    static uint32_t sNext;
    static int sLive;

    // Rounds the size up to whole pages, closes the page after them and returns the address that
    // makes the block end there. For 5000 bytes that is two pages, with the pointer 3192 bytes
    // into the first, so touching byte 5000 faults. A size of 0 yields the guard page's own
    // address and still counts as live.
    static void* Alloc(u32 size) {
        // Widened to 64 bits because 0xFFFFFFFF + 4095 would wrap to 4094 and give 0 pages for a 4
        // GiB request.
        uint64_t pages = (uint64_t(size) + kPage - 1) / kPage;
        if (sNext + (pages + 1) * kPage > uint64_t(kBase) + kSize) return nullptr;
        uint32_t guard = sNext + uint32_t(pages) * kPage;
        sNext = guard + kPage;
        mprotect(GbaMem(guard), kPage, PROT_NONE);
        sLive++;
        return GbaMem(guard - size);
    }
    // Counts only; pages are not reused, and the guards stay closed until Reset.
    static void Free(void* p) {
        if (p) sLive--;
    }
    static void Reset() {
        // Reopens the old guards before sNext goes back, since new blocks will overlap them. sLive
        // is left alone.
        mprotect(GbaMem(kBase), kSize, PROT_READ | PROT_WRITE);
        sNext = kBase;
    }
};
uint32_t FenceHeap::sNext = FenceHeap::kBase;
int FenceHeap::sLive;

int sRejected;

// Slots that count a rejection instead of stopping the program.
void FuzzKey(u16* out, u32 w, u32 h, const u8* in) {
    sRejected += !PortMovieDecodeKey(out, w, h, in, MovieFrameSize(gMoviePlayer, gMoviePlayer->frameIndex));
}
void FuzzDelta(const u16* prev, u16* out, const u8* in) {
    MoviePlayer* m = gMoviePlayer;
    sRejected += !PortMovieDecodeDelta(prev, out, m->width, m->height, in, MovieFrameSize(m, m->frameIndex));
}
void FuzzAudio(const u8* in, s8* out, u32 bytes) {
    MoviePlayer* m = gMoviePlayer;
    // The size word is not part of the coded data. A 20-byte block leaves 16 bytes, or 8 per
    // channel in stereo. Opening refuses sizes below 4, so the subtraction cannot wrap.
    u32 size = MovieAudioBlockSize(m, m->audioBlockIndex) - 4;
    if (m->channels == 2) size /= 2;
    // An output above the maximum counts as a rejection without calling the decoder.
    sRejected += bytes > MOVIE_AUDIO_MAX_BYTES || !PortMovieDecodeAudio(in, size, out, bytes, m->audioCodecId);
}

// Runs an opened movie the way MoviePlay does, without host frames.
void RunFuzzedMovie(MoviePlayer* m) {
    gMoviePlayer = m;
    m->decodeKeyFrame = FuzzKey;
    m->decodeDeltaFrame = FuzzDelta;
    if (m->channels) {
        m->decodeAudio = FuzzAudio;
        // Without a stream the video still plays; audioDone makes the loop below skip the audio.
        if (!SndStreamInit(m->sampleRate, m->channels)) m->audioDone = 1;
    }
    // Centres the picture in bytes: 480 per row, and 240 - width is half the free pixels at two
    // bytes each. For 32x16 that is 72 * 480 + 208.
    u8* dest = VramBase() + (160 - m->height) / 2 * 480 + ((240 - m->width) & ~1u);
    // The cap keeps a mutated frame count from running the loop for millions of frames.
    for (int frame = 0; frame < 48; frame++) {
        MovieDrawFrame(m, dest);
        if (!MovieAdvanceFrame(m)) break;
        if (!m->audioDone) {
            sRejected += !MovieQueueAudioBlock(m);
            // Advances even after a refused block, so the next pass tries a different one.
            MovieAdvanceAudioBlock(m);
        }
    }
    MovieClose();
}

TEST_F(MovieContainer, MutatedContainersStayInsideTheCartridgeAndBuffers) {
    std::vector<std::vector<uint8_t>> bases;
    std::vector<SyntheticMovie::Layout> layouts;
    for (uint32_t codec = 0; codec < 3; codec++)
        for (uint32_t channels = 0; channels < 3; channels++) {
            SyntheticMovie::Layout l;
            bases.push_back(
                MakeMovieFixture(32, 16, 5, channels, codec, 8000, 30, codec * 3 + channels).movie.Build(&l));
            layouts.push_back(l);
        }
    const uint32_t interesting[] = {0,   1,      2,      3,       4,          15,          16,          17,         160,
                                    240, 0x7FFF, 0xFFFF, 0x10000, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFF0u};
    // The fixed seed makes the iteration number in a failure message name the same container on
    // every run.
    std::mt19937 rng(20261217);
    // Both heaps go to the fenced one; the fixture's SetUp installs the regular ones again for the
    // next test.
    MovieSetCallbacks(FenceHeap::Alloc, FenceHeap::Alloc, FenceHeap::Free, FenceHeap::Free);
    FenceHeap::Reset();
    mprotect(GbaMem(ROM_END), FenceHeap::kPage, PROT_NONE);  // reads past the cartridge fault

    int opened = 0, played = 0;
    sRejected = 0;
    const int iterations = 4000;
    for (int it = 0; it < iterations; it++) {
        size_t which = rng() % bases.size();
        std::vector<uint8_t> c = bases[which];
        const SyntheticMovie::Layout& l = layouts[which];
        int mutations = 1 + rng() % 3;
        for (int k = 0; k < mutations; k++) {
            uint32_t tables = l.video + 8;  // the header and tables, and the first frame's start
            switch (rng() % 5) {
                case 0: c[rng() % tables] ^= uint8_t(1 << (rng() % 8)); break;
                case 1: c[rng() % c.size()] = uint8_t(rng()); break;
                case 2: {
                    // Minus 3 keeps the last of the four written bytes inside the range.
                    uint32_t at = rng() % (tables - 3);
                    Set32(c, at, interesting[rng() % std::size(interesting)]);
                    break;
                }
                case 3: {
                    uint32_t at = l.largestFrame + 2 * (rng() % 6);
                    if (l.audio < l.size && rng() % 2) at = l.largestBlock + 2 * (rng() % 6);
                    // Set16 keeps the low half, so 0x10000 writes 0 and 0xFFFFFFF0 writes 0xFFF0.
                    Set16(c, at, interesting[rng() % std::size(interesting)]);
                    break;
                }
                default: c[l.video + rng() % (c.size() - l.video)] = uint8_t(rng()); break;
            }
        }
        uint32_t at = ROM_END - uint32_t(c.size());
        memcpy(GbaMem(at), c.data(), c.size());
        FenceHeap::Reset();
        FenceHeap::sLive = 0;
        MoviePlayer* m = MovieOpen(at);
        if (!m) {
            ASSERT_EQ(FenceHeap::sLive, 0) << "iteration " << it;
            continue;
        }
        opened++;
        // Read before the run, because RunFuzzedMovie closes the player and m is gone afterwards.
        played += m->frameCount > 1;
        RunFuzzedMovie(m);
        ASSERT_EQ(FenceHeap::sLive, 0) << "iteration " << it;
    }
    // The protection outlives the test, so later tests in this process need the page opened again.
    mprotect(GbaMem(ROM_END), FenceHeap::kPage, PROT_READ | PROT_WRITE);
    FenceHeap::Reset();
    // The loop reached the decoders, with both good and rejected input.
    EXPECT_GT(opened, iterations / 4);
    EXPECT_GT(played, iterations / 8);
    EXPECT_GT(sRejected, 0);
}

}  // namespace
