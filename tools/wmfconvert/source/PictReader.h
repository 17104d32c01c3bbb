// The PICT reader: a QuickDraw picture (version 1 or 2) opcode by opcode
// into the symbol list. The drawing state is library-wide; some of it outlives
// a picture, as the format's players keep it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ConvStream.h"
#include "Symbols.h"

namespace wmfconv {

struct PictFont {
  int16_t id;
  char name[64];
};

struct PictState {
  ConvStream* in = nullptr;
  int version = 1;
  int16_t frameTop = 0, frameLeft = 0, frameBottom = 0, frameRight = 0;
  int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
  bool clipEmpty = false;
  int16_t originH = 0, originV = 0;
  int16_t penH = 1, penV = 1;
  uint16_t penMode = 0;
  uint16_t drawMode = 13;  // not reset
  uint8_t penStyle = 0;
  uint8_t penPat[8]{}, fillPat[8]{};
  uint8_t penClass = 64, fillClass = 64;
  uint32_t fg = 0, bg = 0xFFFFFF;
  uint16_t fgRed = 0, fgGreen = 0, fgBlue = 0;  // as stored (16-bit from RGBFgColor)
  uint32_t hilite = 0;  // not reset
  bool hiliteFlag = false;
  int16_t ovalH = 0, ovalV = 0;  // not reset
  int16_t penLocH = 0, penLocV = 0, textLocH = 0, textLocV = 0;
  int32_t rectLeft = 0, rectTop = 0, rectRight = 0, rectBottom = 0;
  ConvSymbol* lastRect = nullptr;
  ConvSymbol* lastRRect = nullptr;
  ConvSymbol* lastOval = nullptr;
  int16_t arcTop = 0, arcLeft = 0, arcBottom = 0, arcRight = 0;
  int16_t arcStart = 0, arcAngle = 0;
  // text
  std::vector<PictFont> fonts;
  HGLOBAL fontName = nullptr;
  int16_t rememberedFontId = -1;  // not reset
  uint8_t face = 0;               // not reset
  uint16_t textMode = 0, textSize = 0;  // not reset
  int16_t extra = 0;
  bool rotationBlock = false;
  int16_t angle = 0, justification = 0, flip = 0, centreDh = 0, centreDv = 0;  // not reset
  bool continuation = false;
  bool stringInRotation = false, polyBlock = false;
  bool ignoreA = false, ignoreD = false;
  bool ignoreB = false, ignoreC = false;  // not reset
  // progress
  int32_t progressLast = -1;
  long length = 0;
  bool stop = false;
};
extern PictState gPict;

using OpHandler = int16_t (*)(int skip);

// Resets the state kept per picture.
void ResetReaderState();
// Header, loop and end; 8 when the header failed, else 0.
int16_t ConvertPictToSymbols(ConvStream* in, ConvSymbol** head);
int16_t ReadPictHeader();
int16_t RunOpcodeLoop();
bool ReadOpcode(uint16_t* opcode);
int16_t DispatchOpcode(uint16_t opcode, int skip);
uint16_t MapReservedOpcode(uint16_t opcode);
// The opcode being dispatched.
uint16_t CurrentOpcode();
// The entry of an opcode: name and fixed data length.
const char* OpcodeName(uint16_t opcode);
// PICT detection at the usual places; sets options flag bit 31 when found
// without preamble. bytes/length: the first bytes of the file.
bool IsPictHeader(const uint8_t* bytes, size_t length, ConvOptions* options);

// A symbol of the PICT reader: the current colours, pen size and patterns.
ConvSymbol* NewSymbol(uint8_t kind);
uint8_t PatternClass(const uint8_t pattern[8]);
uint32_t QdColour(uint16_t r, uint16_t g, uint16_t b);

// Handlers of the other reader parts.
int16_t OpLine(int skip);
int16_t OpLineFrom(int skip);
int16_t OpShortLine(int skip);
int16_t OpShortLineFrom(int skip);
int16_t OpFrameRect(int skip);
int16_t OpPaintRect(int skip);
int16_t OpEraseRect(int skip);
int16_t OpInvertRect(int skip);
int16_t OpFillRect(int skip);
int16_t OpFrameSameRect(int skip);
int16_t OpPaintSameRect(int skip);
int16_t OpEraseSameRect(int skip);
int16_t OpFrameRoundRect(int skip);
int16_t OpPaintRoundRect(int skip);
int16_t OpFillRoundRect(int skip);
int16_t OpFrameSameRRect(int skip);
int16_t OpPaintSameRRect(int skip);
int16_t OpFillSameRRect(int skip);
int16_t OpFrameOval(int skip);
int16_t OpPaintOval(int skip);
int16_t OpFillOval(int skip);
int16_t OpFrameSameOval(int skip);
int16_t OpPaintSameOval(int skip);
int16_t OpFillSameOval(int skip);
int16_t OpFrameArc(int skip);
int16_t OpPaintArc(int skip);
int16_t OpFrameSameArc(int skip);
int16_t OpPaintSameArc(int skip);
int16_t OpFillSameArc(int skip);
int16_t OpFramePoly(int skip);
int16_t OpPaintPoly(int skip);
int16_t OpFillPoly(int skip);
int16_t OpPaintRgn(int skip);
int16_t OpSkipRegion(int skip);

int16_t OpTxFont(int skip);
int16_t OpTxFace(int skip);
int16_t OpTxMode(int skip);
int16_t OpTxSize(int skip);
int16_t OpLongText(int skip);
int16_t OpDHText(int skip);
int16_t OpDVText(int skip);
int16_t OpDHDVText(int skip);
int16_t OpFontName(int skip);
void FreeFontName();

int16_t OpBits(int skip);
int16_t OpDirectBits(int skip);
int16_t OpCompressedImage(int skip);
// Pixel-map header and colour table (pixel patterns use them too).
struct PixMapHeader {
  uint16_t rowBytes = 0;
  int16_t top = 0, left = 0, bottom = 0, right = 0;
  uint16_t version = 0, packType = 0;
  uint32_t packSize = 0, hRes = 0, vRes = 0;
  uint16_t pixelType = 0, pixelSize = 0, cmpCount = 0, cmpSize = 0;
  uint32_t planeBytes = 0, table = 0, reserved = 0;
};
bool ReadPixMapHeader(PixMapHeader* h, bool withRowBytes);
// Reads a colour table; palette gets up to 256 BGR0 entries; count their number.
bool ReadColourTable(uint8_t* palette, int* count);
// Skips packed rows (counts of 1 byte when rowBytes <= 250, else 2).
bool SkipPackedRows(int rows, uint16_t rowBytes);

// The pattern bitmap block of an 8-byte pattern (1 bit per pixel, black and white).
HGLOBAL MakePatternBitmap(const uint8_t pattern[8]);

}  // namespace wmfconv
