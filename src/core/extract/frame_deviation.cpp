/*
 * Measures how far a frame's pixels spread by accumulating squared distances from the running mean
 * in one pass.
 */
#include "core/extract/frame_deviation.h"

#include <cmath>

namespace vorlix {

double FrameDeviation(const CImage& image)
{
    if (!image.IsValid())
        return -1;
    double n = 0, sum = 0, acc = 0;
    const uint8_t* row = image.Bits();
    for (int y = 0; y < image.Height(); ++y, row += image.BytesPerLine()) {
        for (int x = 0; x < image.Width(); ++x) {
            // Four bytes a pixel; rows advance by BytesPerLine, which may exceed four times the
            // width.
            const uint8_t* p = row + x * 4;  // RGBA
            double c = p[2] * 65536.0 + p[1] * 256.0 + p[0];
            n += 1;
            sum += c;
            double mean = sum / n;
            acc += (c - mean) * (c - mean);
        }
    }
    return n > 0 ? std::sqrt(acc / n) : 0;
}

}  // namespace vorlix
