// The decoders behind CImage. Each Is* looks only at the signature; each
// Decode* fills the image (RGBA, top-down) or returns false and leaves it
// empty. Input is untrusted: every size and offset is checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorlix {

class CImage;

using ImageBytes = std::span<const uint8_t>;

bool IsBmp(ImageBytes data);
bool DecodeBmp(ImageBytes data, CImage& image);

// A device-independent bitmap without file header, as stored in icons: the
// height counts the colour rows and the AND mask, and 32-bit pixels carry alpha.
bool DecodeIconDib(ImageBytes data, CImage& image);

bool IsJpeg(ImageBytes data);
// With a box, decodes at the smallest DCT scale (1/8, 1/4, 1/2) whose
// picture still covers boxWidth x boxHeight; 0 x 0 decodes every pixel.
bool DecodeJpeg(ImageBytes data, CImage& image, int boxWidth = 0, int boxHeight = 0);

bool IsIco(ImageBytes data);
bool DecodeIco(ImageBytes data, CImage& image);

bool IsGif(ImageBytes data);
// With a box, keeps every k-th pixel (k up to 8) while the picture still
// covers boxWidth x boxHeight. A logical screen far larger than the frame is
// cut to the frame.
bool DecodeGif(ImageBytes data, CImage& image, int boxWidth = 0, int boxHeight = 0);

bool IsPng(ImageBytes data);
// With a box, a non-interlaced picture is shrunk while it decodes by the
// largest whole factor up to 8 that still covers boxWidth x boxHeight.
bool DecodePng(ImageBytes data, CImage& image, int boxWidth = 0, int boxHeight = 0);

bool IsWebP(ImageBytes data);
// With a box, scales by a whole factor up to 8 while decoding. A lossless
// picture far larger than its file could plausibly hold is refused.
bool DecodeWebP(ImageBytes data, CImage& image, int boxWidth = 0, int boxHeight = 0);

// An ISO base media file whose brands name AVIF; the first picture.
bool IsAvif(ImageBytes data);
bool DecodeAvif(ImageBytes data, CImage& image);

}  // namespace vorlix
