/*
 * Shrinks RGBA bitmaps by area averaging and works out fit sizes and decode shrink factors for
 * thumbnails. ScaleDown builds a tap table for each axis with MakeTaps, filters every source row
 * across into a premultiplied float buffer of srcH x width, then filters that buffer down into the
 * result, which is moved to destination only on success. FitInBox and ShrinkFactor are pure size
 * arithmetic.
 */
#include "imaging/image_scaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "imaging/image.h"

namespace vorlix {

namespace {

// For each destination index, the source indices it covers and the share of
// each (the overlap of the source cell with the destination cell).
struct AXIS_TAPS {
    // First source index for each destination index; count holds how many follow it.
    std::vector<int> first;
    std::vector<int> count;
    std::vector<size_t> offset;  // into weights
    std::vector<float> weights;
};

AXIS_TAPS MakeTaps(int source, int destination)
{
    AXIS_TAPS taps;
    // Example: source 10, destination 4 gives scale 2.5; for i = 1, start 2.5 and end 5.0 cover
    // sources 2 to 4 with weights 0.2, 0.4 and 0.4, which sum to 1.
    const double scale = static_cast<double>(source) / destination;
    for (int i = 0; i < destination; ++i) {
        double start = i * scale;
        // Clamped so rounding in the last cell never reaches past the source; last is clamped to
        // source - 1 for the same reason.
        double end = std::min<double>(source, (i + 1) * scale);
        int first = static_cast<int>(start);
        int last = std::min(source - 1, static_cast<int>(std::ceil(end)) - 1);
        taps.first.push_back(first);
        taps.count.push_back(last - first + 1);
        taps.offset.push_back(taps.weights.size());
        for (int k = first; k <= last; ++k)
            taps.weights.push_back(static_cast<float>((std::min<double>(end, k + 1) - std::max<double>(start, k)) / scale));
    }
    return taps;
}

uint8_t ToByte(float value)
{
    // Adding 0.5 rounds to nearest; the clamp keeps float sums that drift outside 0 to 255 in
    // range.
    return static_cast<uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
}

}  // namespace

int ShrinkFactor(int64_t width, int64_t height, int boxWidth, int boxHeight)
{
    if (boxWidth <= 0 || boxHeight <= 0)
        return 1;
    const int64_t needW = std::min<int64_t>(width, boxWidth);
    const int64_t needH = std::min<int64_t>(height, boxHeight);
    // Tries the largest factor first. Example: 4000 x 3000 for a 200 x 200 box gives 500 x 375 at
    // k = 8. A 100 x 100 picture in the same box needs all 100 pixels, so every k fails and 1 is
    // returned.
    for (int64_t k = 8; k > 1; --k)
        if ((width + k - 1) / k >= needW && (height + k - 1) / k >= needH)
            return static_cast<int>(k);
    return 1;
}

void FitInBox(int width, int height, int boxWidth, int boxHeight, int& fitWidth, int& fitHeight)
{
    if (width <= boxWidth && height <= boxHeight) {
        fitWidth = width;
        fitHeight = height;
        return;
    }
    // Example: 1000 x 500 in 200 x 200 gives factor 0.2 and 200 x 100; the clamp keeps extreme
    // ratios at least 1 pixel.
    double factor = std::min(static_cast<double>(boxWidth) / width, static_cast<double>(boxHeight) / height);
    fitWidth = std::clamp(static_cast<int>(std::lround(width * factor)), 1, boxWidth);
    fitHeight = std::clamp(static_cast<int>(std::lround(height * factor)), 1, boxHeight);
}

bool ScaleDown(const CImage& source, int width, int height, CImage& destination)
{
    const int srcW = source.Width();
    const int srcH = source.Height();
    // Enlarging is refused: every destination cell must cover at least one source pixel.
    if (!source.IsValid() || width <= 0 || height <= 0 || width > srcW || height > srcH)
        return false;
    const AXIS_TAPS across = MakeTaps(srcW, width);
    const AXIS_TAPS down = MakeTaps(srcH, height);

    // Across each source row, into alpha-premultiplied floats.
    std::vector<float> rows(static_cast<size_t>(srcH) * width * 4);
    for (int y = 0; y < srcH; ++y) {
        const uint8_t* src = source.Bits() + static_cast<size_t>(y) * source.BytesPerLine();
        float* out = &rows[static_cast<size_t>(y) * width * 4];
        for (int x = 0; x < width; ++x, out += 4) {
            const float* w = &across.weights[across.offset[x]];
            const uint8_t* p = src + static_cast<size_t>(across.first[x]) * 4;
            float r = 0, g = 0, b = 0, a = 0;
            for (int k = 0; k < across.count[x]; ++k, p += 4) {
                // Weighting by alpha premultiplies; a sums the weighted alpha, and with weights
                // summing to 1 it stays within 0 to 255.
                float wa = w[k] * p[3];
                r += wa * p[0];
                g += wa * p[1];
                b += wa * p[2];
                a += wa;
            }
            out[0] = r;
            out[1] = g;
            out[2] = b;
            out[3] = a;
        }
    }

    // Then down the columns, and back to straight alpha.
    CImage result;
    if (!result.Allocate(width, height))
        return false;
    std::vector<float> sum(static_cast<size_t>(width) * 4);
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0f);
        const float* w = &down.weights[down.offset[y]];
        for (int k = 0; k < down.count[y]; ++k) {
            const float* in = &rows[static_cast<size_t>(down.first[y] + k) * width * 4];
            for (size_t i = 0; i < sum.size(); ++i)
                sum[i] += w[k] * in[i];
        }
        uint8_t* dst = result.Bits() + static_cast<size_t>(y) * result.BytesPerLine();
        for (int x = 0; x < width; ++x, dst += 4) {
            const float* s = &sum[static_cast<size_t>(x) * 4];
            // Left as Allocate zeroed it.
            if (s[3] <= 0.0f)
                continue;  // fully transparent stays 0, 0, 0, 0
            // Dividing by the summed alpha undoes the premultiplication.
            dst[0] = ToByte(s[0] / s[3]);
            dst[1] = ToByte(s[1] / s[3]);
            dst[2] = ToByte(s[2] / s[3]);
            dst[3] = ToByte(s[3]);
        }
    }
    destination = std::move(result);
    return true;
}

}  // namespace vorlix
