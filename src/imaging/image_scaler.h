// Shrinking pictures for thumbnails: area averaging (a box filter), which is
// fast and does not alias when the factor is large.
#pragma once

namespace vorlix {

class CImage;

// The size of a width x height picture shrunk to fit the box with its aspect
// ratio kept; a picture that already fits keeps its size.
void FitInBox(int width, int height, int boxWidth, int boxHeight, int& fitWidth, int& fitHeight);

// Scales source down to exactly width x height (each no larger than the
// source's). Colours are averaged weighted by alpha, so transparent pixels do
// not darken the edges of what is left.
bool ScaleDown(const CImage& source, int width, int height, CImage& destination);

}  // namespace vorlix
