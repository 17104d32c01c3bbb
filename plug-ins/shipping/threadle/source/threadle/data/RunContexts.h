// The records that the script functions hand back while a program runs, and
// the run contexts: a context puts its call-back into the module-wide slot of
// its kind for as long as it lives; the script function of that kind calls
// what the slot holds. Contexts of one kind do not stack: a second replaces
// the first one's call-back and the end of either empties the slot.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <utility>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/tools/YDVariant.h"

namespace Threadle::Data {

// The control record carries the script's 16-bit control type as the
// script-function library gives it. The other two records keep the form
// the run contexts and the exception logger give them, because their
// callers rely on it, though the script-function library describes a
// 16-bit line number and a control point {handle, x, y, z, 2D-only flag}:
// the network run fills the node identifier into its own copy of each
// control point (and the tables of control points build the record in this
// order), and the logger's parsers store line numbers read from the
// engine's error text, which a 16-bit field would wrap for a joined
// network program longer than 32767 lines.
struct SOIPControlCallbackData {
  TXString varName;
  TXString text;
  TXString description;
  int16_t type = 0;
  YDVariant value;
  TXString choices;
  YDVariant minValue;
  YDVariant maxValue;
};

struct SControlPoint {
  KDObjectHandle hObj = nullptr;
  int32_t nodeID = 0;
  bool is2DOnly = false;
  double coordX = 0, coordY = 0, coordZ = 0;
};

// One reported script location: a message (left empty by the script
// functions), file, line, function and the line's text.
struct SExceptLine {
  TXString message;
  TXString file;
  int64_t lineNumber = 0;
  TXString function = "none";
  TXString lineText = "n/a";
};

using NodeDefinitionCallback = std::function<void(const TXString&, const TXString&, const TXString&, bool)>;
using OIPControlCallback = std::function<void(const SOIPControlCallbackData&)>;
using DataPortCallback = std::function<void(bool, const TXString&, const TXString&, const TXString&)>;
using PortValueSizeCallback = std::function<void(KDObjectHandle, bool, int32_t, int32_t)>;
using DebugReportCallback = std::function<void(KDObjectHandle, int32_t, const std::vector<TXString>&, bool)>;
using DebugCacheCallback = std::function<void(KDObjectHandle, int32_t, const TXString&)>;
using ExceptionCallback = std::function<void(const TXString&, const std::vector<SExceptLine>&)>;
using LazyDisposeCallback = std::function<void(KDObjectHandle)>;
using ControlPointCallback = std::function<void(const SControlPoint&)>;

// The slots; empty while no context of their kind lives.
struct RunSlots {
  NodeDefinitionCallback nodeDefinition;
  OIPControlCallback oipControl;
  DataPortCallback dataPort;
  PortValueSizeCallback portValueSize;
  DebugReportCallback debugReport;
  DebugCacheCallback debugCache;
  OIPControlCallback oipModifyValue;
  ExceptionCallback exception;
  LazyDisposeCallback lazyDispose;
  ControlPointCallback controlPoint;
};
RunSlots& Slots();

// Each context class stands alone: no base, no members, a virtual
// destructor. Installing copies the call-back and exchanges it with the
// slot's content, so the call-back the slot held before goes with the
// temporary; ending empties the slot. The call-back replaced by a nested
// context of the same kind is not put back.
#define THREADLE_RUN_CONTEXT(Name, Callback, slot)          \
  class Name {                                              \
   public:                                                  \
    explicit Name(Callback callback) {                      \
      Callback installed(callback);                         \
      std::swap(installed, Slots().slot);                   \
    }                                                       \
    virtual ~Name() { Slots().slot = nullptr; }             \
    Name(const Name&) = delete;                             \
    Name& operator=(const Name&) = delete;                  \
  }

THREADLE_RUN_CONTEXT(CNodeDefinitionRegisterContext, NodeDefinitionCallback, nodeDefinition);
THREADLE_RUN_CONTEXT(COIPControlRegisterContext, OIPControlCallback, oipControl);
THREADLE_RUN_CONTEXT(CDataPortRegisterContext, DataPortCallback, dataPort);
THREADLE_RUN_CONTEXT(CPortValueListSizeRegisterContext, PortValueSizeCallback, portValueSize);
THREADLE_RUN_CONTEXT(CDebugReportRegisterContext, DebugReportCallback, debugReport);
THREADLE_RUN_CONTEXT(CDebugCasheRegisterContext, DebugCacheCallback, debugCache);
THREADLE_RUN_CONTEXT(COIPControlModifyValueContext, OIPControlCallback, oipModifyValue);
THREADLE_RUN_CONTEXT(CExceptionRegisterContext, ExceptionCallback, exception);
THREADLE_RUN_CONTEXT(CLazyDisposeObjectRegisterContext, LazyDisposeCallback, lazyDispose);
THREADLE_RUN_CONTEXT(CControlPointsContext, ControlPointCallback, controlPoint);

#undef THREADLE_RUN_CONTEXT

}  // namespace Threadle::Data
