/*
 * Checks the LZ77 and run-length decoders in their Wram and Vram forms. Streams come either from
 * the project's encoders or from hand-written bytes, are placed in EWRAM and decoded into memory
 * filled with guard bytes. The decoders get no size argument and must take it from the stream
 * header, so the comparison covers the expected output and the guard bytes behind it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "gba/bios.h"
#include "gba/memory.h"
#include "gba_compress.h"

namespace {

using Bytes = std::vector<u8>;

constexpr u32 kStream = EWRAM_START;
constexpr u32 kOut = EWRAM_START + 0x20000;
constexpr u32 kGuardSize = 64;
constexpr u8 kGuard = 0xEE;

typedef void (*Decoder)(const void*, void*);

// Decodes stream into kOut (pre-filled with guard bytes) and returns the
// output plus the guard bytes after it.
Bytes Decode(Decoder decode, const Bytes& stream, u32 expectSize, u32 outAddr = kOut) {
    memcpy(GbaMem(kStream), stream.data(), stream.size());
    // A decoder that stops early leaves guard values inside the output, and one that runs up to 64
    // bytes too far changes the tail; one comparison with WithGuard catches both.
    memset(GbaMem(outAddr), kGuard, expectSize + kGuardSize);
    decode(GbaMem(kStream), GbaMem(outAddr));
    return Bytes(GbaMem(outAddr), GbaMem(outAddr) + expectSize + kGuardSize);
}

Bytes WithGuard(Bytes b) {
    b.insert(b.end(), kGuardSize, kGuard);
    return b;
}

Bytes Sample(const std::string& kind) {
    Bytes b;
    if (kind == "empty") return b;
    if (kind == "zeros") return Bytes(5000, 0);
    if (kind == "text") {
        std::string t;
        for (int i = 0; i < 60; i++) t += "the ledger of echoes turns page " + std::to_string(i % 7) + "; ";
        return Bytes(t.begin(), t.end());
    }
    if (kind == "noise") {
        // The unsigned arithmetic wraps by definition, so this sequence is the same on every run.
        u32 x = 12345;
        for (int i = 0; i < 3000; i++) b.push_back(u8((x = x * 1103515245 + 12345) >> 16));
        return b;
    }
    // Tiles: short repeats, long runs and far matches mixed.
    for (int t = 0; t < 40; t++)
        for (int i = 0; i < 64; i++) b.push_back(u8((i / 8 + t % 5) * (t % 3 == 0 ? 0 : 1)));
    for (int i = 0; i < 300; i++) b.push_back(u8(i));
    b.insert(b.end(), b.begin(), b.begin() + 700);
    return b;
}

// A round trip would also pass if encoder and decoder shared a mistake; the hand-built streams
// further down test the decoders without the encoders.
TEST(BiosDecomp, RoundTripsEncodedStreams) {
    struct Format {
        const char* name;
        Bytes (*encode)(const Bytes&);
        Decoder decode;
    };
    const Format formats[] = {{"LZ77 Wram", EncodeLz77, LZ77UnCompWram},
                              {"LZ77 Vram", EncodeLz77, LZ77UnCompVram},
                              {"RL Wram", EncodeRl, RLUnCompWram},
                              {"RL Vram", EncodeRl, RLUnCompVram}};
    for (const Format& f : formats) {
        for (const char* kind : {"empty", "zeros", "text", "noise", "tiles"}) {
            Bytes in = Sample(kind);
            EXPECT_EQ(Decode(f.decode, f.encode(in), u32(in.size())), WithGuard(in)) << f.name << " " << kind;
        }
    }
}

TEST(BiosDecomp, VramOutputAtAnOddAddress) {
    Bytes in = Sample("text");
    EXPECT_EQ(Decode(LZ77UnCompVram, EncodeLz77(in), u32(in.size()), VRAM_START + 1), WithGuard(in));
    EXPECT_EQ(Decode(RLUnCompVram, EncodeRl(in), u32(in.size()), VRAM_START + 3), WithGuard(in));
}

// Hand-built streams whose last run is longer than the bytes still missing,
// and streams that claim more than they carry: output stops at the header size.
TEST(BiosDecomp, RunsStopAtTheOutputSize) {
    // After the four header bytes, LZ77 flag bits are read from the top, 0 for a literal and 1 for
    // a reference. In 0x40, 'A', 0xF0, 0x00 the literal is followed by a reference of length 15 +
    // 3 = 18 at distance 0 + 1, of which 4 bytes are used. For run-length data 0xFF means a run of
    // 127 + 3 = 130, and 0x04 a block of 4 + 1 = 5 literals.
    struct Case {
        const char* name;
        Decoder decode;
        Bytes stream;
        // Its length is passed to Decode as the expected size, so it must equal the size in the
        // stream header.
        Bytes out;
    };
    // clang-format off
    const Case cases[] = {
        {"LZ77 final back-reference of 18 for 4 missing", LZ77UnCompWram,
         {0x10, 5, 0, 0, 0x40, 'A', 0xF0, 0x00}, {'A', 'A', 'A', 'A', 'A'}},
        {"LZ77 overlapping pattern run", LZ77UnCompWram,
         {0x10, 9, 0, 0, 0x20, 'x', 'y', 0x40, 0x01}, {'x', 'y', 'x', 'y', 'x', 'y', 'x', 'y', 'x'}},
        {"LZ77 flag bits after the end are ignored", LZ77UnCompWram,
         {0x10, 2, 0, 0, 0x3F, 'a', 'b', 0xFF, 0xFF}, {'a', 'b'}},
        {"RL final run of 130 for 4 missing", RLUnCompWram, {0x30, 4, 0, 0, 0xFF, 0x55}, {0x55, 0x55, 0x55, 0x55}},
        {"RL final literal block of 5 for 2 missing", RLUnCompWram, {0x30, 2, 0, 0, 0x04, 1, 2, 3, 4, 5}, {1, 2}},
        {"type byte not checked", RLUnCompWram, {0x00, 3, 0, 0, 0x80, 7}, {7, 7, 7}},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(Decode(c.decode, c.stream, u32(c.out.size())), WithGuard(c.out)) << c.name;
}

TEST(BiosDecomp, LowAreaPointersDoNothing) {
    Bytes in = Sample("text");
    Bytes lz = EncodeLz77(in);
    // The run-length decoders get the LZ77 stream too; its content does not matter, since none of
    // these calls may write to kOut.
    for (Decoder d : {LZ77UnCompWram, LZ77UnCompVram, RLUnCompWram, RLUnCompVram}) {
        memcpy(GbaMem(kStream), lz.data(), lz.size());
        memset(GbaMem(kOut), kGuard, 16);
        d(nullptr, GbaMem(kOut));
        d(GBA_PTR(void, 0xFFF0), GbaMem(kOut));
        d(GbaMem(kStream), nullptr);  // would fault if written
        d(GbaMem(kStream), GBA_PTR(void, 0x4000));
        EXPECT_EQ(Bytes(GbaMem(kOut), GbaMem(kOut) + 16), Bytes(16, kGuard));
    }
}

}  // namespace
