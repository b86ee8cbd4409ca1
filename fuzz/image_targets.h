// Fuzz entry points of the image decoders (see fuzz_targets.h).
#pragma once

#include <cstddef>
#include <cstdint>

namespace vorlix::fuzz {

void DecodeBmpBytes(const uint8_t* data, size_t size);
void DecodeJpegBytes(const uint8_t* data, size_t size);
void DecodeIcoBytes(const uint8_t* data, size_t size);
void DecodeGifBytes(const uint8_t* data, size_t size);
void DecodePngBytes(const uint8_t* data, size_t size);
void DecodeWebPBytes(const uint8_t* data, size_t size);
void DecodeAvifBytes(const uint8_t* data, size_t size);
// An animated GIF or WebP, its frames pulled past the loop.
void AnimationBytes(const uint8_t* data, size_t size);
// Detection, then the thumbnail of whatever decoded.
void DetectImageBytes(const uint8_t* data, size_t size);

}  // namespace vorlix::fuzz
