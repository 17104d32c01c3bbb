// The records that the script functions hand back while a program runs, and
// the run contexts: a context puts its call-back into the module-wide slot of
// its kind for as long as it lives; the script function of that kind calls
// what the slot holds. Contexts of one kind do not stack: a second replaces
// the first one's call-back and the end of either empties the slot.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/tools/YDVariant.h"

namespace Threadle::Data {

struct SOIPControlCallbackData {
  TXString varName;
  TXString text;
  TXString description;
  int32_t type = 0;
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
  TXString function;
  TXString lineText;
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

template <class Fn, Fn RunSlots::*Slot>
class TRunContext {
 public:
  explicit TRunContext(Fn callback) { Slots().*Slot = std::move(callback); }
  virtual ~TRunContext() { Slots().*Slot = nullptr; }
  TRunContext(const TRunContext&) = delete;
  TRunContext& operator=(const TRunContext&) = delete;
};

class CNodeDefinitionRegisterContext
    : public TRunContext<NodeDefinitionCallback, &RunSlots::nodeDefinition> {
  using TRunContext::TRunContext;
};
class COIPControlRegisterContext : public TRunContext<OIPControlCallback, &RunSlots::oipControl> {
  using TRunContext::TRunContext;
};
class CDataPortRegisterContext : public TRunContext<DataPortCallback, &RunSlots::dataPort> {
  using TRunContext::TRunContext;
};
class CPortValueListSizeRegisterContext : public TRunContext<PortValueSizeCallback, &RunSlots::portValueSize> {
  using TRunContext::TRunContext;
};
class CDebugReportRegisterContext : public TRunContext<DebugReportCallback, &RunSlots::debugReport> {
  using TRunContext::TRunContext;
};
class CDebugCasheRegisterContext : public TRunContext<DebugCacheCallback, &RunSlots::debugCache> {
  using TRunContext::TRunContext;
};
class COIPControlModifyValueContext : public TRunContext<OIPControlCallback, &RunSlots::oipModifyValue> {
  using TRunContext::TRunContext;
};
class CExceptionRegisterContext : public TRunContext<ExceptionCallback, &RunSlots::exception> {
  using TRunContext::TRunContext;
};
class CLazyDisposeObjectRegisterContext : public TRunContext<LazyDisposeCallback, &RunSlots::lazyDispose> {
  using TRunContext::TRunContext;
};
class CControlPointsContext : public TRunContext<ControlPointCallback, &RunSlots::controlPoint> {
  using TRunContext::TRunContext;
};

}  // namespace Threadle::Data
