// BMP headers as the converter builds and reads them (little-endian): the
// 14-byte file header, the 40-byte information header (a 12-byte core header
// is read as one) and the palette.
#pragma once

#include <cstdint>

#include "ConvStream.h"

namespace wmfconv {

struct BmpFileHeader {
  uint32_t fileSize = 0;
  uint32_t dataOffset = 0;
};

struct BmpInfoHeader {
  uint32_t size = 40;
  int32_t width = 0;
  int32_t height = 0;
  uint16_t planes = 1;
  uint16_t bits = 0;
  uint32_t compression = 0;
  uint32_t imageSize = 0;
  int32_t xRes = 0;
  int32_t yRes = 0;
  uint32_t used = 0;
  uint32_t important = 0;
};

// What ReadBmpHeaders found: headers, palette (blue, green, red, 0) and its
// number of entries, the row size.
struct BmpState {
  BmpFileHeader file;
  BmpInfoHeader info;
  uint8_t palette[256 * 4]{};
  int entries = 0;
  bool core = false;
  uint32_t rowSize = 0;
};
extern BmpState gBmp;

// 0, 8 (short read), 300 (inconsistent sizes) or 350 (no info or core header).
int16_t ReadBmpHeaders(ConvStream* s);
int PaletteEntryCount(const BmpInfoHeader& h);
void PutFileHeader(uint8_t* out, const BmpFileHeader& h);
void PutInfoHeader(uint8_t* out, const BmpInfoHeader& h);
BmpInfoHeader GetInfoHeader(const uint8_t* in);
BmpFileHeader GetFileHeader(const uint8_t* in);
bool WriteFileHeader(ConvStream* s, const BmpFileHeader& h);
bool WriteInfoHeader(ConvStream* s, const BmpInfoHeader& h);

// The pixel data offset of a BMP with this many bits per pixel (palette included).
uint32_t BmpDataOffset(int bits);
int BmpPaletteEntries(int bits);

// The largest work buffer of 32767, 28671, ... bytes that can be had.
uint8_t* AllocWorkBuffer(size_t* size);

// Makes a 24-bit bitmap symbol of RGB triples (the compressed-image path).
int16_t MakeRgbBitmapSymbol(const uint8_t* rgb, int width, int height, ConvSymbol** out);

}  // namespace wmfconv
