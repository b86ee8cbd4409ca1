// Shrinking pictures for thumbnails: area averaging (a box filter), which is
// fast and does not alias when the factor is large.
#pragma once

#include <cstdint>

namespace vorlix {

class CImage;

// The size of a width x height picture shrunk to fit the box with its aspect
// ratio kept; a picture that already fits keeps its size.
void FitInBox(int width, int height, int boxWidth, int boxHeight, int& fitWidth, int& fitHeight);

// For a thumbnail box: the largest factor up to 8 by which a picture can
// shrink while it decodes and still cover the box (or stay whole where it is
// smaller). 1 without a box.
int ShrinkFactor(int64_t width, int64_t height, int boxWidth, int boxHeight);

// Scales source down to exactly width x height (each no larger than the
// source's). Colours are averaged weighted by alpha, so transparent pixels do
// not darken the edges of what is left.
bool ScaleDown(const CImage& source, int width, int height, CImage& destination);

}  // namespace vorlix
