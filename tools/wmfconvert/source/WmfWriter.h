// The WMF writer: a symbol list as a Windows metafile, with a fixed scheme of
// object slots and header fields patched once the drawing is known.
#pragma once

#include <cstdint>

#include "ConvStream.h"
#include "WmfReader.h"

namespace wmfconv {

// Declares the shared state and the record emitters that turn a symbol list into a metafile. The
// emitters take no stream argument and work on the one global gOut, so two conversions cannot
// share it at the same time. ConvertSymbolsToWmf receives both stream and list, while
// WriteWmfSymbolList gets the list alone.
struct WmfWriterState {
  ConvStream* out = nullptr;
  int16_t status = 0;
  WmfPen pen, savedPen;
  WmfBrush brush, savedBrush;
  WmfFont font, savedFont;
  uint32_t largest = 0;
  int32_t extLeft = 0, extTop = 0, extRight = 0, extBottom = 0;
  // Four zero extents could also be a real box, so a separate flag tells whether one was set.
  bool extSet = false;
  long headerOffset = 0;
  long windowOrgPos = 0, windowExtPos = 0;
  uint16_t objectCount = 6;
  bool clipSeen = false;
  bool outlineFonts = false;
  bool collecting = false;
  ConvSymbol* collector = nullptr;
  int bitmapBits = 0;
  int32_t progressLast = -1;
  int32_t done = 0, total = 0;
};
extern WmfWriterState gOut;

int16_t ConvertSymbolsToWmf(ConvStream* out, ConvSymbol* list);
int16_t WriteWmfSymbolList(ConvSymbol* list);
int CountSymbols(const ConvSymbol* list);

// Record emitters: 0 or 13.
int16_t EmitRecord(uint16_t function, const uint16_t* words, size_t count, const uint8_t* tail = nullptr,
                   size_t tailBytes = 0);
// Callers pass x first, although the metafile record itself stores y before x.
int16_t EmitSetWindowOrg(int16_t x, int16_t y);
int16_t EmitSetWindowExt(int16_t x, int16_t y);
int16_t EmitSetBkMode(uint16_t mode);
int16_t EmitSetBkColor(uint32_t c);
int16_t EmitSetTextColor(uint32_t c);
int16_t EmitSetROP2(uint16_t mode);
int16_t EmitSetStretchBltMode();
int16_t EmitSetTextAlign(uint8_t code);
int16_t EmitSaveDC();
int16_t EmitRestoreDC();
int16_t EmitSelectObject(uint16_t slot);
int16_t EmitSelectPalette(uint16_t slot);
int16_t EmitDeleteObject(uint16_t slot);
int16_t EmitRealizePalette();
int16_t EmitMoveTo(int16_t x, int16_t y);
int16_t EmitLineTo(int16_t x, int16_t y);
// A create record carries no slot number: playback puts the object into the lowest free slot, so
// the slot given here must be the one playback will pick.
int16_t EmitCreatePen(uint16_t slot);
int16_t EmitCreateBrush(uint16_t slot);
int16_t EmitCreateFont(uint16_t slot);
int16_t EmitCreatePalette(const uint8_t* table, int entries);
int16_t ReplaceObject(uint16_t slot, uint16_t spare);
int16_t SelectPen(const ConvSymbol* s);
int16_t SelectFillBrush(uint32_t colour, uint8_t style, const ConvSymbol* s);
int16_t ReplaceFont();
bool OutlineFontsEnabled();

}  // namespace wmfconv
