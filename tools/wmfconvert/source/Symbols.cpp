/*
 * Builds the one list of symbols held in the shared conversion state and gives back its memory.
 * New records go on at the tail; a failed opcode's records are cut off from a given symbol onward
 * and passed to FreeSymbols, which decides by kind and fill style which blocks a record owns.
 * ResetList forgets the list without freeing it, so the head must be saved or freed first.
 */
#include "Symbols.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <unistd.h>

namespace wmfconv {

Conversion gConv;

ConvSymbol* AppendSymbol() {
  auto* s = new (std::nothrow) ConvSymbol;
  if (!s) return nullptr;
  // Zeroed handles matter here: FreeBlock ignores null, so a record can be freed before its blocks
  // are filled in.
  std::memset(s, 0, sizeof *s);
  s->resX = s->resY = 72;
  if (gConv.tail)
    gConv.tail->next = s;
  else
    gConv.head = s;
  gConv.tail = s;
  return s;
}

void DropSymbolsFrom(ConvSymbol* first) {
  if (!first) return;
  ConvSymbol* before = nullptr;
  for (ConvSymbol* s = gConv.head; s && s != first; s = s->next) before = s;
  // When first is not found, the walk ends with before at the tail, whose next is null, so nothing
  // is cut.
  if (before && before->next != first) return;  // not on the list
  if (!before && gConv.head != first) return;
  (before ? before->next : gConv.head) = nullptr;
  gConv.tail = before;
  FreeSymbols(first);
}

void ResetList() {
  gConv.head = gConv.tail = nullptr;
}

HGLOBAL AllocBlock(size_t size) { return GlobalAlloc(GHND, size); }

void FreeBlock(HGLOBAL block) {
  if (!block || GlobalSize(block) == 0) return;
  void* p = GlobalLock(block);
  if (!p) return;
  GlobalUnlock(block);
  GlobalFree(block);
}

HGLOBAL CopyTextBlock(const char* text, size_t length) {
  // The block comes zero-filled, so the extra byte is already the terminator: a text of 5 bytes
  // takes 6.
  HGLOBAL b = AllocBlock(length + 1);
  if (!b) return nullptr;
  Locked l(b);
  std::memcpy(l.data(), text, length);
  return b;
}

std::string BlockText(HGLOBAL block) {
  Locked l(block);
  if (!l) return {};
  // The block size bounds the search, since a text block may lack its terminator.
  return std::string(reinterpret_cast<const char*>(l.data()), strnlen(reinterpret_cast<const char*>(l.data()), l.size()));
}

void FreeSymbols(ConvSymbol* list) {
  while (list) {
    ConvSymbol* next = list->next;
    switch (list->kind) {
      case kClosedPolygon: case kOpenPolygon: case kClosedSpline: case kOpenSpline: case kOpenBezier:
      case kClosedBezier:
        if (list->fillStyle == 16) FreeBlock(list->block);
        FreeBlock(Get<HGLOBAL>(list, off::kPoints));
        break;
      case kComposite: case kClosedPath: case kOpenPath:
        // Children form a list of their own, so the recursion goes as deep as the nesting.
        FreeSymbols(list->child);
        break;
      case kEllipse: case kPie: case kRectangle: case kRoundRect: case kChord: case kClosedParabola:
      case kOpenParabola:
        if (list->fillStyle == 16) FreeBlock(list->block);
        break;
      case kComment:
        FreeBlock(list->block);
        break;
      case kLabel:
        FreeBlock(Get<HGLOBAL>(list, off::kFontName));
        FreeBlock(Get<HGLOBAL>(list, off::kText));
        // The advances block the WMF reader adds is owned by the label too.
        if (Get<uint8_t>(list, off::kHasAdvances)) FreeBlock(Get<HGLOBAL>(list, off::kAdvances));
        break;
      case kBitmap: case kVbm: {
        HGLOBAL b = Get<HGLOBAL>(list, off::kImage);
        // With file storage the block holds a path, not pixels; it must be read before the block
        // is freed.
        if (list->style == kStorageFile) {
          std::string path = BlockText(b);
          if (!path.empty()) unlink(path.c_str());
        }
        FreeBlock(b);
        break;
      }
      default:
        break;
    }
    delete list;
    list = next;
  }
}

const char* KindName(uint8_t kind) {
  static const char* const kNames[] = {
      "Arc", "Polygon (closed)", "Composite", "Ellipse", "NULL", "Label", "Line", "NULL", "Polygon (open)",
      "Pie", "Rectangle", "Round Rect", "NULL", "Chord", "Clockwise_arc", "Closed_parabola", "Closed_spline",
      "Closed_path", "Open_parabola", "Open_spline", "Open_path", "NULL", "Bitmap", "Open_bezier",
      "Closed_bezier", "Text", "Vbm", "Clip_path", "TILED_PATH", "CurveText", "PaintRgn", "SetROP2", "NULL",
      "BeginGroup", "EndGroup"};
  if (kind < sizeof kNames / sizeof kNames[0]) return kNames[kind];
  if (kind == kComment) return "Comment";
  if (kind == kClip) return "Clip";
  return "NULL";
}

int16_t ReportProgress(int32_t value, int32_t* last) {
  ConvOptions* o = gConv.options;
  if (!o || !o->progress) return 0;
  // The caller keeps last, so a repeated value never reaches the hook, even if the hook stopped
  // the first one.
  if (value == *last) return 0;
  *last = value;
  return o->progress(int16_t(value));
}

}  // namespace wmfconv
