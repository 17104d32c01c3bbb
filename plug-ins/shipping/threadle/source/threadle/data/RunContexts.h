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

// The records the script functions hand to the run-time contexts.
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

// One control point asked for by a script: the object handle, the
// position and the 2D-only flag. The script-function library's record has
// just these; the network run's description of the same record also gives
// it the identifier of the node that reported the point, which the run
// fills into its own copy and keeps in "__ControlPoints2D", and by which it
// keeps one point per inner node. The identifier therefore follows the
// library's fields (0 as the script functions leave it).
struct SControlPoint {
  KDObjectHandle hObj = nullptr;
  double coordX = 0, coordY = 0, coordZ = 0;
  bool is2DOnly = false;
  int32_t nodeID = 0;
};

// One reported script location: a message (left empty by the script
// functions), file, line, function and the line's text.
struct SExceptLine {
  TXString message;
  TXString file;
  // 64 bits, not the 16 of a script's own report: the error-text parsers
  // store the line numbers of the engine's messages, and a network's joined
  // program runs past 32767 lines, where a 16-bit number would wrap and the
  // error would be laid to no node or to the wrong one.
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
