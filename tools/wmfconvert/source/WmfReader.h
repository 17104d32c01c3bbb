// The WMF side's shared parts and the reader: headers, record framing and
// table, the reader's replay of the device-context state into symbols.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ConvStream.h"
#include "Symbols.h"

namespace wmfconv {

inline constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;

// The 60-byte font record of a metafile font.
struct WmfFont {
  int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
  uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0, outPrecision = 0, clipPrecision = 0,
          quality = 0, pitchFamily = 0;
  char face[32]{};
};
static_assert(sizeof(WmfFont) == 60);

struct WmfPen {
  int32_t style = 0, width = 0, height = 0;
  uint32_t colour = 0;
};

struct WmfBrush {
  int32_t style = 0;
  uint32_t colour = 0;
  int32_t hatch = 0;
  HGLOBAL pattern = nullptr;
};

struct WmfSlot {
  int kind = -1;  // -1 free, 0 pen, 1 brush, 2 font, 3 palette, 4 region
  WmfPen pen;
  WmfBrush brush;
  WmfFont font;
  std::vector<uint8_t> palette;
};

struct WmfSaved {
  WmfPen pen;
  WmfBrush brush;
  WmfFont font;
  uint8_t fillStyle = 0;
  uint32_t fillColour = 0;
  std::vector<uint8_t> palette;
  uint8_t bkMode = 0;
  uint16_t drawMode = 0;
  uint32_t patternFg = 0, bkColour = 0;
  int32_t extX = 0, extY = 0, orgX = 0, orgY = 0;
  int32_t clipX = 0, clipY = 0, clipW = 0, clipH = 0;
};

struct WmfState {
  ConvStream* in = nullptr;
  ConvSymbol tmpl{};
  WmfPen pen;
  WmfBrush brush;
  uint8_t fillStyle = 0;
  uint32_t fillColour = 0xFFFFFF;
  WmfFont font;
  int16_t fontHeight = 0, fontWidth = 0, escapement = 0;
  uint8_t face = 0;
  HGLOBAL fontName = nullptr;
  uint8_t align = 0;
  bool updatePosition = false;
  int16_t charExtra = 0;
  uint32_t labelColour = 0, patternFg = 0xFFFFFF;
  uint8_t bkMode = 0;
  uint16_t drawMode = 0, polyFillMode = 2, mapMode = 0;
  int16_t posX = 0, posY = 0;
  int32_t refOrgX = 0, refOrgY = 0, refExtX = 0, refExtY = 0;
  int32_t orgX = 0, orgY = 0, extX = 0, extY = 0;
  int extCount = 0, orgCount = 0;
  bool extentSeen = false;
  int32_t frameLeft = 0, frameTop = 0, frameRight = 0x7FFF, frameBottom = 0x7FFF;
  int orientation = 0;
  int32_t clipX = 0, clipY = 0, clipW = 0, clipH = 0;
  uint32_t key = 0;
  int16_t boxLeft = 0, boxTop = 0, boxRight = 720, boxBottom = 570;
  uint16_t unitsPerInch = 0;
  uint32_t reserved = 0;
  uint16_t checksum = 0;
  int32_t penDivisor = 1;
  std::vector<WmfSlot> slots;
  std::vector<WmfSaved> stack;
  std::vector<uint8_t> palette;
  // drawing bounds (orientation mirror)
  int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  // record framing
  std::vector<uint8_t> params;
  size_t paramLength = 0;
  size_t cursor = 0;
  bool overrun = false;
  long recordEnd = 0;
  uint32_t recordWords = 0;
  uint16_t function = 0;
  ConvSymbol* current = nullptr;
  bool bitmapSeen = false;
  int32_t progressLast = -1;
};
extern WmfState gWmf;

bool IsWmfHeader(const uint8_t* bytes, size_t length);
uint16_t RecordWords(uint16_t function);
const char* RecordName(uint16_t function);
int16_t ConvertWmfToSymbols(ConvStream* in, ConvSymbol** head);
void ResetWmfReaderState();
void FreeWmfReaderBuffers();

// Parameter cursor of the current record; reads past its end give 0 and
// mark the record as too short.
int16_t P16();
uint16_t PU16();
uint32_t P32();
bool PBytes(void* out, size_t n);
size_t PRemaining();

ConvSymbol* NewWmfSymbol(uint8_t kind);
// Maps a point from the current window into the reference window.
void MapPoint(int32_t* x, int32_t* y);
void MapBox(ConvSymbol* s);  // maps and normalises the symbol's box
int16_t ScaleFontSize(int32_t value, bool height);
int16_t ApplyFill(ConvSymbol* s);

// Bitmap records.
int16_t RecBitBltDdb();
int16_t RecBitBltDib();
int16_t RecStretchDib();
int16_t RecSetDIBitsToDevice();
int16_t RecDibPatternBrush();
int16_t RecPatternBrush();
int16_t CopyFillPattern(ConvSymbol* s);
void ReverseItems(uint8_t* items, size_t count, size_t size);
WmfSlot* NewObjectSlot();

}  // namespace wmfconv
