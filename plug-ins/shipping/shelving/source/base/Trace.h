// Developer diagnostics: level-filtered lines to the debugger output, each
// followed by a separate "\r\n". Texts always travel as arguments of a
// format, never as the format.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "TXString.h"
#include "HostTypes.h"
#include "YDTypes.h"

namespace YDFC::Math {
class YDPoint3D;
}

namespace Shelving {

inline constexpr int kDefaultTraceLevel = 5;
inline constexpr size_t kTraceBufferSize = 65000;

void Trace(int level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void TraceArgs(const char* format, va_list args) __attribute__((format(printf, 1, 0)));
void TraceLine(const char* text);
void SetTraceLevel(int level);
int GetTraceLevel();
void TracePoint2D(int level, const WorldPt& point);
void TracePoint3D(int level, const YDFC::Math::YDPoint3D& point);
void TracePointPair(int level, const YDFC::Math::YDPoint3D& a, const YDFC::Math::YDPoint3D& b);
TXString FormatSix(const char* format, double a, double b, double c, double d, double e, double f)
    __attribute__((format(printf, 1, 0)));

// Event codes of the scope traces.
inline constexpr uint32_t kEventIdle = 0x41465445;      // 'AFTE'
inline constexpr uint32_t kEventCopyCut = 0x43794374;   // 'CyCt'
inline constexpr uint32_t kEventPaste = 0x50737465;     // 'Pste'
inline constexpr uint32_t kEventUndoEnd = 0x55646565;   // 'Udee'
const char* EventName(uint32_t code);
bool IsIdle(uint32_t code);
const char* ResetKindName(int32_t kind);

class TraceScope {
 public:
  explicit TraceScope(const TXString& name);
  ~TraceScope();
  TraceScope(const TraceScope&) = delete;
  TraceScope& operator=(const TraceScope&) = delete;

 private:
  TXString fName;
};

class EventTraceScope {
 public:
  EventTraceScope(const TXString& name, uint32_t eventCode);
  ~EventTraceScope();
  EventTraceScope(const EventTraceScope&) = delete;
  EventTraceScope& operator=(const EventTraceScope&) = delete;

 private:
  TXString fName;
  uint32_t fCode;
};

// The host's parametric reset event: its kind is the field the trace names.
struct ResetEventRecord {
  int32_t kind = 0;
};

class ResetTraceScope {
 public:
  ResetTraceScope(const TXString& name, const void* sender, const ResetEventRecord& event);
  ~ResetTraceScope();
  ResetTraceScope(const ResetTraceScope&) = delete;
  ResetTraceScope& operator=(const ResetTraceScope&) = delete;

 private:
  TXString fName;
  int32_t fKind;
};

}  // namespace Shelving
