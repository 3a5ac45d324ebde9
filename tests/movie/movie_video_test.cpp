// Movie frame decoders against the test encoder, and the delta code table's
// corners on hand-built streams.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "lib/movie_codec.h"
#include "movie_encoder.h"

namespace {

// Picture buffers on the process heap, so the sanitizer sees any overrun.
std::vector<uint16_t> DecodeKey(uint32_t w, uint32_t h, const std::vector<uint8_t>& in, int* ok) {
    // The fill value makes a pixel the decoder skipped stand out in the comparison.
    std::vector<uint16_t> out(w * h, 0xDEAD);
    *ok = PortMovieDecodeKey(out.data(), w, h, in.data(), uint32_t(in.size()));
    return out;
}

// The size comes from prev, and out is not resized: it must already hold prev.w * prev.h pixels.
int DecodeDelta(const MoviePicture& prev, std::vector<uint16_t>* out, const std::vector<uint8_t>& in) {
    return PortMovieDecodeDelta(prev.px.data(), out->data(), prev.w, prev.h, in.data(), uint32_t(in.size()));
}

TEST(MovieVideo, KeyFramesDecodeToTheEncodersPictures) {
    struct Case {
        uint32_t w, h, seed;
    };
    const Case cases[] = {{16, 16, 1}, {32, 16, 2}, {16, 48, 3}, {64, 32, 4}, {240, 160, 5}};
    for (const Case& c : cases) {
        std::vector<MovieKeyBlock> blocks = RandomMovieKeyBlocks(c.w, c.h, c.seed);
        // The expected picture is computed from the blocks themselves, not from the encoded bytes,
        // so encoder and decoder are checked together.
        MoviePicture want = MovieKeyFramePicture(c.w, c.h, blocks);
        int ok;
        std::vector<uint16_t> got = DecodeKey(c.w, c.h, EncodeMovieKeyFrame(blocks), &ok);
        EXPECT_EQ(ok, 1) << c.w << "x" << c.h;
        EXPECT_EQ(got, want.px) << c.w << "x" << c.h;
    }
}

TEST(MovieVideo, KeyFramePaletteAndFlatBlocks) {
    // Equal colours: flat. Selectors 2 and 3 mix a and b by thirds per channel.
    MovieKeyBlock flat;
    flat.a = flat.b = 0x7FFF;
    // The address difference is the selector's index, so the selectors cycle through 0 to 3 and
    // all four must give the one colour.
    for (uint8_t& s : flat.sel) s = uint8_t(&s - flat.sel) & 3;
    MovieKeyBlock mixed;
    mixed.a = 31;        // red 31
    mixed.b = 31 << 10;  // blue 31
    for (uint8_t& s : mixed.sel) s = 2;
    // The last selector covers the 4x4 cell at (12, 12) of its block, which is pixel (28, 12) once
    // the block sits on the right.
    mixed.sel[15] = 3;
    int ok;
    std::vector<uint16_t> got = DecodeKey(16, 16, EncodeMovieKeyFrame({flat}), &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(got, std::vector<uint16_t>(256, 0x7FFF));
    got = DecodeKey(32, 16, EncodeMovieKeyFrame({flat, mixed}), &ok);
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(got[16], u16(21 | 10 << 10));  // (2*31+0+1)/3 = 21, (0+31+1)/3 = 10
    // Selector 3 swaps the weights of selector 2, so red falls to 10 and blue rises to 21.
    EXPECT_EQ(got[12 * 32 + 28], u16(10 | 21 << 10));
}

TEST(MovieVideo, KeyFrameRejectsBadSizes) {
    struct Case {
        uint32_t w, h, bytes;
    };
    // A 16x16 block takes 8 bytes. 32x32 therefore needs 32, and 31 is one short; the 24x16 and
    // 16x8 inputs are in proportion to their area, so the dimensions are what is wrong.
    const Case cases[] = {{0, 16, 8}, {16, 0, 8}, {24, 16, 12}, {16, 8, 4}, {32, 32, 31}, {16, 16, 7}};
    for (const Case& c : cases) {
        std::vector<uint8_t> in(c.bytes, 0);
        // One pixel extra, so that out[0] exists when width or height is 0.
        std::vector<uint16_t> out(c.w * c.h + 1, 0xDEAD);
        EXPECT_EQ(PortMovieDecodeKey(out.data(), c.w, c.h, in.data(), c.bytes), 0) << c.w << "x" << c.h;
        EXPECT_EQ(out[0], 0xDEAD);
    }
}

// The previous picture: a different value at every pixel.
MoviePicture Ramp(uint32_t w, uint32_t h) {
    MoviePicture p(w, h);
    // 37 is odd, so the 16-bit values repeat only after 65536 pixels, more than any picture here
    // has. A copy from a wrong place therefore cannot match by chance.
    for (uint32_t i = 0; i < w * h; i++) p.px[i] = uint16_t(i * 37 + 5);
    return p;
}

TEST(MovieVideo, DeltaChainsDecodeToTheEncodersPictures) {
    // A key frame, then moves, brightening, fills, noise and deblocked frames.
    struct Case {
        uint32_t w, h;
        int frames;
    };
    const Case cases[] = {{16, 16, 6}, {48, 32, 8}, {240, 160, 4}};
    MovieDeltaStats total;
    for (const Case& c : cases) {
        std::vector<MovieKeyBlock> blocks = RandomMovieKeyBlocks(c.w, c.h, c.w);
        MoviePicture prev = MovieKeyFramePicture(c.w, c.h, blocks);
        for (int k = 1; k < c.frames; k++) {
            MoviePicture target = prev;
            for (uint32_t y = 0; y < c.h; y++)
                for (uint32_t x = 0; x < c.w; x++) {
                    // The first matching branch wins. In a 16x16 picture rows 0-3 shift left by k
                    // with wraparound, rows 4-7 take the row below plus 0x8421, rows 8-11 are flat
                    // for x below 12, and what remains of the bottom right 8x8 is noise. Other
                    // pixels keep the previous value.
                    if (y < c.h / 4)
                        target.at(x, y) = prev.at((x + k) % c.w, y);
                    else if (y < c.h / 2)
                        target.at(x, y) = uint16_t(prev.at(x, (y + 1) % c.h) + 0x8421);
                    else if (y < c.h / 2 + 4 && x < 12)
                        target.at(x, y) = 0x4210;
                    else if (x >= c.w - 8 && y >= c.h - 8)
                        target.at(x, y) = uint16_t((x * 31 + y * 7) * (k + 3));
                }
            MovieDeltaStats s;
            std::vector<uint8_t> frame = EncodeMovieDeltaFrame(prev, target, &s);
            total.same += s.same, total.motion += s.motion, total.split += s.split, total.raw += s.raw;
            total.motionDelta += s.motionDelta, total.fill += s.fill, total.pairDelta += s.pairDelta;
            total.pairFill += s.pairFill;
            std::vector<uint16_t> out(c.w * c.h, 0xDEAD);
            // ASSERT rather than EXPECT: the next frame builds on this one, so going on would only
            // repeat the failure.
            ASSERT_EQ(DecodeDelta(prev, &out, frame), 1) << c.w << "x" << c.h << " frame " << k;
            ASSERT_EQ(out, target.px) << c.w << "x" << c.h << " frame " << k;
            // Even frames are filtered on both sides, and the filtered picture becomes the next
            // reference, so deltas against deblocked pictures are covered too.
            if (k % 2 == 0) {  // deblocked
                PortMoviePostProcess(out.data(), c.w, c.h);
                target = MovieDeblock(target);
                ASSERT_EQ(out, target.px) << "deblocked " << c.w << "x" << c.h << " frame " << k;
            }
            prev = target;
        }
    }
    // Every code of the table was chosen somewhere.
    EXPECT_GT(total.same, 0);
    EXPECT_GT(total.motion, 0);
    EXPECT_GT(total.split, 0);
    EXPECT_GT(total.motionDelta, 0);
    EXPECT_GT(total.fill, 0);
    EXPECT_GT(total.raw, 0);
    // Summed because either of the two pair codes is enough here.
    EXPECT_GT(total.pairDelta + total.pairFill, 0);
}

TEST(MovieVideo, DeltaCodeCorners) {
    const uint32_t W = 16, H = 16;
    MoviePicture prev = Ramp(W, H);
    struct Case {
        const char* name;
        void (*write)(MovieDeltaWriter&);
        // Expected pixels of the first block: (x, y, value); others stay as copies.
        std::vector<std::array<uint32_t, 3>> expect;
    };
    auto p = [&](uint32_t x, uint32_t y) { return uint32_t(prev.at(x, y)); };
    // clang-format off
    const Case cases[] = {
        {"motion 0x88 is no displacement",
         [](MovieDeltaWriter& w) {
             // 01 takes a motion byte. The six zeros after it are three 00 codes, plain copies for
             // the other 8x8 blocks of the 16x16 picture.
             w.Bits("01");
             w.motion.push_back(0x88);
             w.Bits("000000");
         },
         {{0, 0, p(0, 0)}, {7, 7, p(7, 7)}}},
        {"motion 0x00 is 8 up and 8 left (from block 3)",
         [](MovieDeltaWriter& w) {
             w.Bits("000000");
             w.Bits("01");
             // Each half of the byte is a displacement plus 8, so 0x88 stays in place and 0x00
             // moves by -8 both ways. Block 3 starts at (8, 8), which leaves its source at (0, 0),
             // just inside the picture.
             w.motion.push_back(0x00);
         },
         {{8, 8, p(0, 0)}, {15, 15, p(7, 7)}}},
        {"2x2 split reads a direction bit and gives two raw pairs of two colours",
         [](MovieDeltaWriter& w) {
             // 8x8 -> split vertical: 8x4 (fill), then 8x4 -> vertical 8x2 fill, 8x2 -> horizontal
             // 4x2 fill, 4x2 -> horizontal 2x2 -> vertical 2x1 raw, 2x1 raw; then 2x2 same.
             w.Bits("100" "111");
             w.Color(0x0101);
             w.Bits("100" "111");
             w.Color(0x0202);
             w.Bits("101" "111");
             w.Color(0x0303);
             w.Bits("101" "100" "111" "111" "00");
             // On a 2x1 piece 111 reads two colours instead of one fill colour, so the two pieces
             // use up four. The 00 before this line copies the neighbouring 2x2 at (6, 6).
             for (uint16_t c : {0x1001, 0x1002, 0x1003, 0x1004}) w.Color(c);
             w.Bits("000000");
         },
         {{0, 0, 0x0101}, {7, 3, 0x0101}, {0, 4, 0x0202}, {0, 6, 0x0303}, {3, 7, 0x0303},
          {4, 6, 0x1001}, {5, 6, 0x1002}, {4, 7, 0x1003}, {5, 7, 0x1004}, {6, 6, p(6, 6)}}},
        {"a side of 1 splits along the other side without a direction bit",
         [](MovieDeltaWriter& w) {
             // 8x8 -h-> 4x8 -h-> 2x8 -h-> 1x8, split without a bit -> 1x4 fill, 1x4 -> two 1x2 fills
             w.Bits("101" "101" "101" "10" "111");
             w.Color(0x0AAA);
             // The first code splits the lower 1x4. On the resulting pairs 110 is the one-colour
             // fill, where the 1x4 above used 111.
             w.Bits("10" "110");
             w.Color(0x0BBB);
             w.Bits("110");
             w.Color(0x0CCC);
             // Pieces left over from the splits come innermost first, because the first half of a
             // split is finished before its second.
             w.Bits("00" "00" "00");  // the second 1x8, then 2x8, 4x8 copies
             w.Bits("000000");
         },
         {{0, 0, 0x0AAA}, {0, 3, 0x0AAA}, {0, 4, 0x0BBB}, {0, 5, 0x0BBB}, {0, 6, 0x0CCC}, {0, 7, 0x0CCC},
          {1, 0, p(1, 0)}}},
        {"a colour delta carries from the first pixel of a pair into the second",
         [](MovieDeltaWriter& w) {
             w.Bits("110");
             w.motion.push_back(0x88);
             // The first pixel is 5, and 5 + 0xFFFF leaves 4 with a carry of 1. The second is 42,
             // and 42 + 0xFFFF + 1 comes back to 42; without the carry it would be 41.
             w.Color(0xFFFF);
             w.Bits("000000");
         },
         {{0, 0, (p(0, 0) + 0xFFFF) & 0xFFFF}, {1, 0, (p(1, 0) + 0xFFFF + 1) & 0xFFFF}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        MovieDeltaWriter w;
        c.write(w);
        std::vector<uint16_t> out(W * H, 0xDEAD);
        ASSERT_EQ(DecodeDelta(prev, &out, w.Frame()), 1) << c.name;
        for (const auto& e : c.expect) EXPECT_EQ(out[e[1] * W + e[0]], e[2]) << c.name << " at " << e[0] << "," << e[1];
    }
}

TEST(MovieVideo, DeltaFramesRejectedAtTheFirstBadRead) {
    const uint32_t W = 16;
    struct Case {
        const char* name;
        uint32_t h;
        void (*write)(MovieDeltaWriter&);
        // Counts the 8x8 blocks finished before the bad read. In the first case a 32-bit word
        // holds sixteen 00 codes, while 16x144 has 36 blocks, so decoding stops at block 16.
        uint32_t blocksWritten;  // blocks 0.. that keep their decoded pixels
    };
    // clang-format off
    const Case cases[] = {
        {"bit stream runs out after one word", 144, [](MovieDeltaWriter& w) { w.Bits("00000000000000000000000000000000"); }, 16},
        {"colour stream runs out", 16, [](MovieDeltaWriter& w) { w.Bits("00111"); }, 1},
        {"motion stream runs out", 16, [](MovieDeltaWriter& w) { w.Bits("0001"); }, 1},
        {"copy from above the picture", 16,
         [](MovieDeltaWriter& w) {
             w.Bits("01");
             // The first argument is vertical: block 0 would start reading at row -1.
             w.Motion(-1, 0);
         },
         0},
        {"copy from beyond the end", 16,
         [](MovieDeltaWriter& w) {
             w.Bits("000000" "01");
             // Block 3 starts at row 8, so its source would cover rows 15 to 22 of a picture with
             // 16.
             w.Motion(7, 7);
         },
         3},
    };
    // clang-format on
    for (const Case& c : cases) {
        MoviePicture prev = Ramp(W, c.h);
        MovieDeltaWriter w;
        c.write(w);
        std::vector<uint16_t> out(W * c.h, 0xDEAD);
        EXPECT_EQ(DecodeDelta(prev, &out, w.Frame()), 0) << c.name;
        // Two 8x8 blocks per row of blocks and h / 8 such rows make h / 4.
        for (uint32_t b = 0; b < c.h / 4; b++) {
            uint32_t x = (b % 2) * 8, y = (b / 2) * 8;
            // The blocks before the failure are plain copies, so they show prev; from the failing
            // block on, the first pixel must still be the fill value.
            uint16_t want = b < c.blocksWritten ? prev.at(x, y) : 0xDEAD;
            EXPECT_EQ(out[y * W + x], want) << c.name << " block " << b;
        }
    }
    const uint32_t H = 16;
    MoviePicture prev = Ramp(W, H);
    // Header checks.
    struct Header {
        const char* name;
        std::vector<uint8_t> bytes;
        uint32_t w, h;
    };
    // The first two little-endian 16-bit words are the byte counts of the bit and colour streams.
    // The fourth entry asks for 4 + 4 + 2 = 10 bytes but has 9.
    const Header headers[] = {
        {"shorter than 4", {0, 0, 0}, W, H},
        {"bit bytes not a multiple of 4", {2, 0, 0, 0, 0, 0}, W, H},
        {"odd colour bytes", {0, 0, 1, 0, 0}, W, H},
        {"streams beyond the input", {4, 0, 2, 0, 0, 0, 0, 0, 0}, W, H},
        {"width not a multiple of 8", {0, 0, 0, 0}, 12, H},
        {"zero height", {0, 0, 0, 0}, W, 0},
    };
    for (const Header& c : headers) {
        std::vector<uint16_t> out(W * H, 0xDEAD);
        EXPECT_EQ(PortMovieDecodeDelta(prev.px.data(), out.data(), c.w, c.h, c.bytes.data(), uint32_t(c.bytes.size())),
                  0)
            << c.name;
        // A bad header is refused before the first pixel is written.
        EXPECT_EQ(out[0], 0xDEAD) << c.name;
    }
}

TEST(MovieVideo, DeblockingAveragesBlockEdgesOnly) {
    // Left half 0x7C00 (blue 31), right half 0x001F (red 31): column 8 becomes
    // the average; row 8's pairs average with the row above.
    MoviePicture p(16, 16);
    for (uint32_t y = 0; y < 16; y++)
        for (uint32_t x = 0; x < 16; x++) p.at(x, y) = y < 8 ? (x < 8 ? 0x7C00 : 0x001F) : 0x03E0;
    // The filter works in place, so p stays unfiltered for the comparison with MovieDeblock.
    std::vector<uint16_t> out = p.px;
    PortMoviePostProcess(out.data(), 16, 16);
    // The mask drops the lowest bit of green and blue, so that halving the sum cannot spill into
    // the channel below. Here (0x7800 + 0x001F) >> 1 is 0x3C0F, blue 15 and red 15, and the last
    // term adds nothing.
    EXPECT_EQ(out[3 * 16 + 8], (((0x7C00 & 0x7BDF) + (0x001F & 0x7BDF)) >> 1) | (0x001F & 0x0420));
    EXPECT_EQ(out[3 * 16 + 7], 0x7C00);
    // The edge's right-hand pixel alone changes; columns 7 and 9 keep their colours.
    EXPECT_EQ(out[3 * 16 + 9], 0x001F);
    EXPECT_EQ(out, MovieDeblock(p).px);
    // Top row and left column are never filtered.
    EXPECT_EQ(out[0], 0x7C00);
    EXPECT_EQ(out[9 * 16 + 0], 0x03E0);
}

}  // namespace
