// Radiance RGBE (.hdr) images of floating-point RGB pixels, with run-length
// coded scanlines where the format allows them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "tessera/FilePath.h"

namespace Tessera {
class BaseFile;
}

namespace Lumatrace {

struct HDRHeaderInfo {
  int32_t width = 0;
  int32_t height = 0;
  int32_t valid = 0;  // 1 program type, 2 gamma, 4 exposure
  char programType[20] = {};
  double gamma = 1.0;
  double exposure = 1.0;
};

// 0 written; -1 the file did not open; -3 no file object; -4 a write
// failed; -7 no line buffer.
int32_t WriteRadianceHDR(const Tessera::FilePath& target, const float* pixels, int32_t width, int32_t height);
bool WriteRadianceHeader(Tessera::BaseFile* file, const HDRHeaderInfo& info);
std::array<uint8_t, 4> FloatToRGBE(double r, double g, double b);
// The run-length coding of one plane of a scanline.
void EncodePlaneRLE(const uint8_t* plane, int32_t n, std::vector<uint8_t>& out);

}  // namespace Lumatrace
