/*
 * Writes diagnostic lines to the Windows debug output. Most go through Trace, which drops those
 * above the current level and hands the rest to TraceArgs to be formatted in one shared buffer.
 * The scope types print a Begin line when constructed and an End line when destroyed, so nested
 * scopes show the course of calls.
 */
#include "Trace.h"

#include <cstdio>
#include <string>

#include "Win32Debug.h"
#include "ydfc/math/YDPoint3D.h"

namespace Shelving {
namespace {
int gTraceLevel = kDefaultTraceLevel;
char gTraceBuffer[kTraceBufferSize];
constexpr const char* kBanner = "################";
}  // namespace

// Applies no level check; that is up to the caller, as in Trace. The argument list is used up here
// and must not be read again.
void TraceArgs(const char* format, va_list args) {
  std::vsnprintf(gTraceBuffer, kTraceBufferSize, format, args);
  // A message longer than the buffer is cut, and this keeps it terminated.
  gTraceBuffer[kTraceBufferSize - 1] = 0;
  OutputDebugStringA(gTraceBuffer);
  OutputDebugStringA("\r\n");
}

// Lower levels pass more easily: with the level at 4 the scope lines at 4 appear, while those of a
// list dump at 5 do not.
void Trace(int level, const char* format, ...) {
  if (level > gTraceLevel) return;
  va_list args;
  va_start(args, format);
  TraceArgs(format, args);
  va_end(args);
}

// Skips both level and formatting, so a percent sign prints as it is and the buffer size sets no
// limit.
void TraceLine(const char* text) {
  OutputDebugStringA(text);
  OutputDebugStringA("\r\n");
}

void SetTraceLevel(int level) { gTraceLevel = level; }
int GetTraceLevel() { return gTraceLevel; }

void TracePoint2D(int level, const WorldPt& point) { Trace(level, "(%f, %f)", point.x, point.y); }

void TracePoint3D(int level, const YDFC::Math::YDPoint3D& point) {
  Trace(level, "(%f, %f, %f)", point.x, point.y, point.z);
}

// The format must take exactly six doubles.
TXString FormatSix(const char* format, double a, double b, double c, double d, double e, double f) {
  // The text is sized first and then filled whole: six large values in "%f"
  // run well past any fixed buffer.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const int length = std::snprintf(nullptr, 0, format, a, b, c, d, e, f);
  // Covers a formatting error, reported as a negative length, as well as an empty result.
  if (length <= 0) return TXString();
  // The extra byte is for the terminator that snprintf writes; the resize below takes it off
  // again.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, a, b, c, d, e, f);
#pragma GCC diagnostic pop
  text.resize(static_cast<size_t>(length));
  return TXString(text.c_str());
}

void TracePointPair(int level, const YDFC::Math::YDPoint3D& a, const YDFC::Math::YDPoint3D& b) {
  TXString text = FormatSix("(%f, %f, %f) / (%f, %f, %f)", a.x, a.y, a.z, b.x, b.y, b.z);
  // The finished text goes in as an argument, not as the format, and is subject to the trace
  // buffer's length.
  Trace(level, "%s", text.GetCharPtr());
}

const char* EventName(uint32_t code) {
  switch (code) {
    case kEventIdle: return "IDLE";
    case kEventCopyCut: return "COPY_CUT";
    case kEventPaste: return "PASTE";
    case kEventUndoEnd: return "UNDO_END";
    default: return "UNKNOWN";
  }
}

bool IsIdle(uint32_t code) { return code == kEventIdle; }

const char* ResetKindName(int32_t kind) {
  // The kind is the index, so the order here must follow the kind values: 0 gives
  // "kFirstRegenReset", 15 "kObjectUngroupBefore", and -1 or 16 "UNKNOWN". A new name also needs
  // the bound below raised.
  static const char* const kNames[] = {
      "kFirstRegenReset",   "kMovedReset",         "kRotatedReset",      "kParameterChangedReset",
      "kObjectChangedReset", "kLayerChangedReset", "kExitFromEditGroup", "kNameChanged",
      "kObjectUndoRestore", "kObjectUndoRemove",   "kPlanarRefChanged",  "kBeforeExportReset",
      "kObjectUndoModify",  "kObjectCreated",      "kObjectDeleteBefore", "kObjectUngroupBefore"};
  return kind >= 0 && kind < 16 ? kNames[kind] : "UNKNOWN";
}

// Begin and End are checked against the level separately, so changing it inside the scope can
// leave one without the other.
TraceScope::TraceScope(const TXString& name) : fName(name) {
  Trace(4, "%s %s - Begin %s", kBanner, fName.GetCharPtr(), kBanner);
}
TraceScope::~TraceScope() { Trace(4, "%s %s - End %s", kBanner, fName.GetCharPtr(), kBanner); }

// Idle events print nothing. The code is kept so that the destructor makes the same choice and
// names the same event.
EventTraceScope::EventTraceScope(const TXString& name, uint32_t eventCode) : fName(name), fCode(eventCode) {
  if (!IsIdle(fCode)) Trace(4, "%s %s (%s) - Begin %s", kBanner, fName.GetCharPtr(), EventName(fCode), kBanner);
}
EventTraceScope::~EventTraceScope() {
  if (!IsIdle(fCode)) Trace(4, "%s %s (%s) - End %s", kBanner, fName.GetCharPtr(), EventName(fCode), kBanner);
}

// Keeps only the kind from the event record, which is all the End line needs. The unnamed pointer
// is not printed.
ResetTraceScope::ResetTraceScope(const TXString& name, const void*, const ResetEventRecord& event)
    : fName(name), fKind(event.kind) {
  Trace(4, "%s %s (%s) - Begin %s", kBanner, fName.GetCharPtr(), ResetKindName(fKind), kBanner);
}
ResetTraceScope::~ResetTraceScope() {
  Trace(4, "%s %s (%s) - End %s", kBanner, fName.GetCharPtr(), ResetKindName(fKind), kBanner);
}

}  // namespace Shelving
