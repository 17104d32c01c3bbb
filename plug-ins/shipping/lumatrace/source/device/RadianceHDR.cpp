/*
 * Writes float RGB pixels as a Radiance file: a text header, then the rows in the order they lie
 * in memory. Each pixel becomes three mantissa bytes sharing one exponent byte. Widths the
 * run-length form allows are split into four byte planes per row and coded plane by plane; other
 * widths go out as plain four-byte pixels. The first failed pixel write ends the output and sets
 * the returned code.
 */
#include "device/RadianceHDR.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "tessera/BaseFile.h"

namespace Lumatrace {

namespace {

// A header line goes out byte by byte up to its first line end; a byte that
// does not write cuts the line short (the pixels report the failure).
void WriteLine(Tessera::BaseFile* file, const char* line) {
  for (const char* p = line; *p; ++p) {
    if (!file->WriteUChar(uint8_t(*p))) return;
    if (*p == '\n' || *p == '\r') return;
  }
}

}  // namespace

bool WriteRadianceHeader(Tessera::BaseFile* file, const HDRHeaderInfo& info) {
  char line[256];
  std::snprintf(line, sizeof line, "#?%s\n", (info.valid & 1) ? info.programType : "RADIANCE");
  WriteLine(file, line);
  if (info.valid & 2) {
    std::snprintf(line, sizeof line, "GAMMA=%g\n", info.gamma);
    WriteLine(file, line);
  }
  if (info.valid & 4) {
    std::snprintf(line, sizeof line, "EXPOSURE=%g\n", info.exposure);
    WriteLine(file, line);
  }
  WriteLine(file, "SOFTWARE=ZENMOTION\n");
  WriteLine(file, "FORMAT=32-bit_rle_rgbe\n");
  // The empty line ends the header's variables; the size line must come directly after it.
  WriteLine(file, "\n");
  std::snprintf(line, sizeof line, "-Y %d +X %d\n", info.height, info.width);
  WriteLine(file, line);
  return true;
}

// The largest component sets the shared exponent. For (1, 0.5, 0.25), frexp gives 0.5 and exponent
// 1, the scale is 128, and the bytes are 128, 64, 32 and 129.
std::array<uint8_t, 4> FloatToRGBE(double r, double g, double b) {
  float m = float(r);
  if (float(g) > m) m = float(g);
  if (float(b) > m) m = float(b);
  if (m <= 1e-32f) return {0, 0, 0, 0};
  int e = 0;
  const double f = std::frexp(double(m), &e);
  const float scale = float(f * 256.0 / m);
  // Truncated toward zero as a whole number first: the flat form passes
  // negative components through, and a negative float converted straight to
  // a byte is undefined. The byte is then the number's low eight bits.
  auto byte = [scale](double c) { return uint8_t(int32_t(float(c) * scale)); };
  return {byte(r), byte(g), byte(b), uint8_t(e + 128)};
}

// A count byte above 128 means a run of count minus 128 copies of the next byte; up to 128 it
// means that many literal bytes follow. The bytes 5 5 5 5 5 7 8 become 133 5, then 2 7 8.
void EncodePlaneRLE(const uint8_t* plane, int32_t n, std::vector<uint8_t>& out) {
  int32_t cur = 0;
  while (cur < n) {
    int32_t beg = cur, run = 0, old = 0;
    // Looks for the next run of at least 4, leaving its start in beg and the length of the run
    // just before it in old. The cap of 127 keeps 128 + run within a byte.
    while (run < 4 && beg < n) {
      beg += run;
      old = run;
      run = 1;
      while (beg + run < n && run < 127 && plane[beg + run] == plane[beg]) ++run;
    }
    // When everything before the long run is itself one run of 2 or 3, coding it as a run is
    // shorter than literals: 3 3 9 9 9 9 gives 130 3 132 9.
    if (old > 1 && old == beg - cur) {
      out.push_back(uint8_t(128 + old));
      out.push_back(plane[cur]);
      cur = beg;
    }
    while (cur < beg) {
      const int32_t k = beg - cur < 128 ? beg - cur : 128;
      out.push_back(uint8_t(k));
      out.insert(out.end(), plane + cur, plane + cur + k);
      cur += k;
    }
    if (run >= 4) {
      out.push_back(uint8_t(128 + run));
      out.push_back(plane[beg]);
      cur += run;
    }
  }
}

int32_t WriteRadianceHDR(const Tessera::FilePath& target, const float* pixels, int32_t width, int32_t height) {
  Tessera::BaseFile* file = Tessera::BaseFile::Alloc();
  if (!file) return -3;
  if (!file->Open(target, Tessera::kFileWrite, Tessera::kBigEndian)) {
    Tessera::BaseFile::Free(file);
    return -1;
  }
  HDRHeaderInfo info;
  info.width = width;
  info.height = height;
  // Gamma and exposure are written with their defaults of 1; the program type bit is clear, so the
  // first line says RADIANCE.
  info.valid = 6;
  WriteRadianceHeader(file, info);
  int32_t code = 0;
  if (width >= 8 && width <= 32767) {
    uint8_t* line = new (std::nothrow) uint8_t[size_t(width) * 4];
    if (!line) {
      code = -7;
    } else {
      std::vector<uint8_t> coded;
      for (int32_t y = 0; y < height && code == 0; ++y) {
        // Two marker bytes of 2, then the width, high byte first: 1000 is stored as 3 and 232.
        const uint8_t start[4] = {2, 2, uint8_t(width / 256), uint8_t(width % 256)};
        if (!file->WriteBytes(start, 4)) {
          code = -4;
          break;
        }
        for (int32_t x = 0; x < width; ++x) {
          const float* p = pixels + (size_t(y) * width + x) * 3;
          double c[3];
          for (int i = 0; i < 3; ++i) c[i] = p[i] < 1e-10f ? 0.0 : double(p[i]);
          const std::array<uint8_t, 4> rgbe = FloatToRGBE(c[0], c[1], c[2]);
          // Equal components lie side by side in their plane, which gives the coder longer runs
          // than interleaved pixels would.
          for (int i = 0; i < 4; ++i) line[size_t(i) * width + x] = rgbe[i];
        }
        coded.clear();
        for (int i = 0; i < 4; ++i) EncodePlaneRLE(line + size_t(i) * width, width, coded);
        if (!file->WriteBytes(coded.data(), int64_t(coded.size()))) code = -4;
      }
      delete[] line;
    }
  } else {
    for (int64_t i = 0; i < int64_t(width) * height && code == 0; ++i) {
      const float* p = pixels + i * 3;
      const std::array<uint8_t, 4> rgbe = FloatToRGBE(p[0], p[1], p[2]);
      if (!file->WriteBytes(rgbe.data(), 4)) code = -4;
    }
  }
  file->Close();
  Tessera::BaseFile::Free(file);
  return code;
}

}  // namespace Lumatrace
