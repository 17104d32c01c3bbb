// Pictures compared with reviewed goldens (`ydhost compare`): a plan SVG by
// its structure (the same elements with the same attributes and texts,
// numbers within a tolerance), a PNG by its pixels (few may differ, and
// those only a little, as software rendering and anti-aliasing allow). On a
// difference the golden and the actual picture are written side by side
// into a folder so that a person can look at both.
#pragma once

#include <string>

#include "ydhost/Host.h"

namespace ydhost {

struct PictureComparison {
  bool same = false;
  std::string why;            // what differs first, when not the same
  std::string sideBySide;     // the file written with both pictures, when not the same
};

// By the golden's extension (".svg" or ".png"); `outDir` receives
// "<name>.side-by-side.<ext>" on a difference.
YDHOST_API PictureComparison ComparePictures(const std::string& golden, const std::string& actual,
                                             const std::string& outDir);

// Two SVG texts by structure: empty when they match, else what differs
// first.
YDHOST_API std::string CompareSvgText(const std::string& golden, const std::string& actual);

// The tolerances: numbers in an SVG within this much of each other (in the
// drawing's units, or as a share of larger values); a PNG's pixels count as
// differing when a channel differs by more than kPixelChannelTolerance, and
// at most kPixelShare of them may.
constexpr double kSvgNumberTolerance = 0.01;
constexpr int kPixelChannelTolerance = 48;
constexpr double kPixelShare = 0.002;

}  // namespace ydhost
