#pragma once
// The sharp picture scale in our own code: the source repeated `k` times each
// way (nearest), then bilinear to the output size, with the same arithmetic as
// SDL's software linear stretch on this machine's vector path (seven-bit
// weights, the vertical pass kept whole into the horizontal one, the edges
// clamped), so the pixels are those SDL would give. k = 1 is SDL's plain linear stretch.
#include <cstdint>

// `src` is w x h pixels with row stride `stride`; `out` is dw x dh with row
// stride `outStride` (both in pixels). rowDone(ctx, y), when given, is called
// after each output row y is written, in order.
void PortSharpScale(const uint32_t* src, int stride, int w, int h, int k, uint32_t* out, int outStride, int dw, int dh,
                    void (*rowDone)(void* ctx, int y) = nullptr, void* ctx = nullptr);

// Each source pixel repeated k times each way (nearest, whole factor): `out`
// is (w * k) x (h * k) with row stride `outStride` (pixels).
void PortRepeatScale(const uint32_t* src, int stride, int w, int h, int k, uint32_t* out, int outStride);
