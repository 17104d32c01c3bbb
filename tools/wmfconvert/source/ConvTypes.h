// The records that cross the converter library's boundary, its status codes
// and the symbol record with the offsets of its kind-specific fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Win32GlobalMemory.h"

namespace wmfconv {

// Status codes of a conversion (0 is success).
enum : int16_t {
  kOk = 0,
  kEndRecord = 6,
  kShortData = 8,
  kTempWrite = 9,
  kBadSource = 10,
  kNotMetafile = 12,
  kWriteFailed = 13,
  kBadDestination = 14,
  kTempPosition = 15,
  kShortText = 16,
  kTempFile = 18,
  kTempSeek = 21,
  kCloseFailed = 22,
  kNoMemory = 64,
  kBadBmp = 300,
  kNotPict = 350,
  kArcOverflow = 850,
};

using ProgressHook = int16_t (*)(int16_t value);
// Comment hook: data, length and kind by address. The PICT writer writes the
// comment when it answers 2, writes nothing for other non-zero answers.
using CommentHook = int16_t (*)(void** data, int32_t* length, int32_t* kind);
// Text hook: request (0 font name, 1 face byte, 2 font id, 4 text), an
// argument, and the data the request names (changed in place).
using TextHook = int16_t (*)(int32_t request, intptr_t argument, void* data);
// Image decoder of pict2symMem: decodes data into width x height RGB triples.
using ImageDecoder = int (*)(const uint8_t* data, int32_t length, uint8_t* out, int32_t outLength);

#pragma pack(push, 1)
struct ConvFileRef {
  uint8_t bytes[24];
};

struct ConvMemoryRef {
  uint8_t zero;
  uint8_t form;  // 'm' memory, 'p' attached
  uint16_t reserved;
  uint32_t baseOffset;
  HGLOBAL block;
  uint32_t size;
  uint16_t release;
  uint16_t reserved2;
};

struct ConvOptions {
  uint8_t reserved0[16];
  ProgressHook progress;  // 16
  uint32_t flags;         // 24
  uint8_t reserved28[8];
  char signature[4];  // 36
  uint8_t reserved40[6];
  char folder[112];        // 46
  uint16_t unitsPerInch;   // 158
  uint16_t progressEnd;    // 160
  uint16_t progressStart;  // 162
  uint8_t reserved164[44];
  CommentHook commentHook;  // 208
  TextHook textHook;        // 216
  char switches[32];        // 224
};

struct ConvSymbol;

struct ConvSymbol {
  uint8_t kind;       // 0
  uint8_t style;      // 1
  int16_t anchorX;    // 2
  int16_t anchorY;    // 4
  int32_t left;       // 6
  int32_t top;        // 10
  int32_t right;      // 14
  int32_t bottom;     // 18
  int16_t angle;      // 22 tenths of a degree
  int16_t extraWidth;   // 24
  int16_t extraHeight;  // 26
  uint32_t penColour;   // 28
  uint8_t verb;         // 32
  uint8_t reserved33;
  int16_t resX;  // 34
  int16_t resY;  // 36
  HGLOBAL block;       // 38
  ConvSymbol* next;    // 46
  ConvSymbol* child;   // 54
  uint8_t fillStyle;   // 62
  uint8_t reserved63;
  uint32_t fillColour;  // 64
  uint8_t area[52];     // 68
  uint8_t bkMode;       // 120
  uint8_t reserved121;
  uint32_t secondColour;  // 122
  uint32_t fgColour;      // 126
  uint32_t bkColour;      // 130
  int16_t penWidth;       // 134
  int16_t penHeight;      // 136
  int16_t framePenWidth;  // 138
  int16_t reserved140;
  int16_t rotCentreX;      // 142
  int16_t rotCentreY;      // 144
  int16_t framePenHeight;  // 146
  uint32_t reserved148;
  uint16_t drawMode;       // 152
  uint8_t penPattern[8];   // 154
  uint8_t fillPattern[8];  // 162
};
#pragma pack(pop)

static_assert(sizeof(ConvFileRef) == 24);
static_assert(sizeof(ConvMemoryRef) == 24);
static_assert(offsetof(ConvMemoryRef, block) == 8 && offsetof(ConvMemoryRef, size) == 16 &&
              offsetof(ConvMemoryRef, release) == 20);
static_assert(offsetof(ConvOptions, progress) == 16 && offsetof(ConvOptions, flags) == 24 &&
              offsetof(ConvOptions, signature) == 36 && offsetof(ConvOptions, folder) == 46 &&
              offsetof(ConvOptions, unitsPerInch) == 158 && offsetof(ConvOptions, progressEnd) == 160 &&
              offsetof(ConvOptions, progressStart) == 162 && offsetof(ConvOptions, commentHook) == 208 &&
              offsetof(ConvOptions, textHook) == 216 && offsetof(ConvOptions, switches) == 224);
static_assert(sizeof(ConvSymbol) == 170);
static_assert(offsetof(ConvSymbol, angle) == 22 && offsetof(ConvSymbol, penColour) == 28 &&
              offsetof(ConvSymbol, block) == 38 && offsetof(ConvSymbol, next) == 46 &&
              offsetof(ConvSymbol, child) == 54 && offsetof(ConvSymbol, fillStyle) == 62 &&
              offsetof(ConvSymbol, fillColour) == 64 && offsetof(ConvSymbol, area) == 68 &&
              offsetof(ConvSymbol, secondColour) == 122 && offsetof(ConvSymbol, fgColour) == 126 &&
              offsetof(ConvSymbol, framePenWidth) == 138 && offsetof(ConvSymbol, framePenHeight) == 146 &&
              offsetof(ConvSymbol, drawMode) == 152 && offsetof(ConvSymbol, penPattern) == 154 &&
              offsetof(ConvSymbol, fillPattern) == 162);

// Option flags.
inline constexpr uint32_t kFlagP = 1u << 0;
inline constexpr uint32_t kFlagNoPlaceable = 1u << 1;
inline constexpr uint32_t kFlagAnsiFonts = 1u << 3;
inline constexpr uint32_t kFlagKeepComments = 1u << 20;
inline constexpr uint32_t kFlagNoPreamble = 1u << 31;

// Symbol kinds.
enum : uint8_t {
  kArc = 0, kClosedPolygon = 1, kComposite = 2, kEllipse = 3, kLabel = 5, kLine = 6, kOpenPolygon = 8,
  kPie = 9, kRectangle = 10, kRoundRect = 11, kChord = 13, kClockwiseArc = 14, kClosedParabola = 15,
  kClosedSpline = 16, kClosedPath = 17, kOpenParabola = 18, kOpenSpline = 19, kOpenPath = 20,
  kBitmap = 22, kOpenBezier = 23, kClosedBezier = 24, kVbm = 26, kClipPath = 27, kTiledPath = 28,
  kPaintRegion = 30, kSetRop2 = 31, kFrame = 32, kBeginGroup = 33, kEndGroup = 34, kComment = 51, kClip = 52,
};

// Offsets inside a symbol of the kind-specific fields.
namespace off {
inline constexpr size_t kShapeLeft = 68, kShapeTop = 72, kShapeRight = 76, kShapeBottom = 80;
inline constexpr size_t kCorner = 84;
inline constexpr size_t kArcStartX = 68, kArcStartY = 70, kArcEndX = 72, kArcEndY = 74;
inline constexpr size_t kArcLeft = 76, kArcTop = 80, kArcRight = 84, kArcBottom = 88;
inline constexpr size_t kPoints = 68, kPointCount = 76;
inline constexpr size_t kLineEnd = 62, kLineStart = 66;
inline constexpr size_t kText = 62, kFontName = 70, kTextLength = 78, kTextSize = 80, kTextWidth = 82,
                        kTextAngle = 84, kTextExtra86 = 86, kCharExtra = 90, kAlign = 92, kHasAdvances = 93,
                        kAdvances = 94;
inline constexpr size_t kHidden = 74, kImage = 78, kSrcLeft = 86, kSrcTop = 90, kSrcRight = 94,
                        kSrcBottom = 98, kBits = 102, kRowBytes = 104, kPlanes = 106, kRows = 108,
                        kWidth = 110, kPaletteCount = 112, kRop = 114, kTransfer = 118;
}  // namespace off

template <class T>
T Get(const ConvSymbol* s, size_t offset) {
  T v;
  std::memcpy(&v, reinterpret_cast<const uint8_t*>(s) + offset, sizeof v);
  return v;
}
template <class T>
void Set(ConvSymbol* s, size_t offset, T v) {
  std::memcpy(reinterpret_cast<uint8_t*>(s) + offset, &v, sizeof v);
}

struct Point16 {
  int16_t x, y;
};

// Storage of a bitmap symbol's image (style byte).
inline constexpr uint8_t kStorageFile = 1;
inline constexpr uint8_t kStorageMemory = 2;

}  // namespace wmfconv
