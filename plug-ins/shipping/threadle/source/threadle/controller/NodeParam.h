// Node identity and the short-lived view of one node object: its ports and
// definition (from the node-data cache), its box, port positions, its name
// in the generated program and the layer-scale bookkeeping.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "threadle/controller/ChartData.h"
#include "threadle/data/NodeDataAccessor.h"
#include "threadle/data/RunContexts.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDRectangle2D.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/YDVariant.h"

namespace Threadle {

inline constexpr int16_t kNodeObjectType = 86;

bool IsNodeObject(KDObjectHandle h);
// The script-function library calls this HasProfileObjects; the node
// parameters that define it name it HasWrappedNetwork, and that name holds.
bool HasWrappedNetwork(KDObjectHandle h);
bool IsWrapperNode(KDObjectHandle h);
bool GetNodeScript(KDObjectHandle node, TXString& text);
// The script-function library takes it as answering a bool; the node
// parameters that define it give it no answer, and that form holds.
void SetNodeScript(KDObjectHandle node, const TXString& text);
// Whether the node carries its script record.
bool HasScriptRecord(KDObjectHandle node);

}  // namespace Threadle

namespace Threadle::Controller {

struct SInnerNode {
  KDObjectHandle node = nullptr;
  int32_t id = 0;
  int32_t words[3] = {0, 0, 0};
};

class CNodeParam : public YDFC::YDObjects::YDParametricObj {
 public:
  explicit CNodeParam(KDObjectHandle node);
  ~CNodeParam() override = default;

  int32_t GetNodeID() const { return fNodeID; }
  YDFC::Math::YDRectangle2D GetObjectBounds() override;
  std::vector<Data::SInputPort>& GetInputPorts() { return fPorts->GetInputPorts(); }
  std::vector<Data::SOutputPort>& GetOutputPorts() { return fPorts->GetOutputPorts(); }
  std::vector<Data::SOIPControl>& GetControls() { return fDefinition->GetControls(); }
  Data::CNodeDefinition& GetDefinition() { return *fDefinition; }
  void SetControlValue(size_t index, const YDVariant& value);
  bool IsInputLinked(size_t index);
  bool HasNoLinks();
  int32_t GetDefaultTraversalLoops();
  YDFC::Math::YDPoint2D GetInputPortLocalPoint(size_t index);
  YDFC::Math::YDPoint2D GetOutputPortLocalPoint(size_t index);
  YDFC::Math::YDPoint2D GetInputPortPoint(size_t index);
  YDFC::Math::YDPoint2D GetOutputPortPoint(size_t index);
  TXString GetUniqueName();
  bool IsChartNode();
  // The chart configuration in "NodeChartData": full mode the settings,
  // data-part mode the size, margins, centre, colours, series and rows.
  // Reading answers false, with the defaults filled in, when the parameter
  // holds no JSON text; writing answers the text (storing it is the
  // caller's).
  bool ReadChartData(NodeChartData& record, bool full);
  TXString WriteChartData(const NodeChartData& record, bool full);
  bool GetNodeScript(TXString& text) { return Threadle::GetNodeScript(GetHandle(), text); }
  void SetNodeScript(const TXString& text) { Threadle::SetNodeScript(GetHandle(), text); }
  void SaveDataPorts() { fPorts->Save(); }
  // The script's command record refreshed from its source (CommandRecords).
  void RefreshCommandRecord(bool store);
  void ResetInputNodes();
  bool IsPullingInnerValues() const { return fPullingInnerValues; }
  void SetPullingInnerValues(const bool& pulling) { fPullingInnerValues = pulling; }
  double GetBaseUnit() const { return fBaseUnit; }
  double GetRowPitch() const { return fRowPitch; }
  double GetWidth() const { return fWidth; }
  double GetHeight() const { return fHeight; }
  std::vector<SInnerNode>& GetInnerNodes() { return fInnerNodes; }
  // The control points reported during the current run, in report order.
  std::vector<Data::SControlPoint>& GetCollectedControlPoints() { return fCollectedPoints; }

 protected:
  Data::SNodeData fFallback;
  Data::CDataPorts* fPorts;
  Data::CNodeDefinition* fDefinition;
  std::vector<SInnerNode> fInnerNodes;
  std::vector<Data::SControlPoint> fCollectedPoints;
  int32_t fNodeID = 0;
  double fWidth = 0, fHeight = 0;
  double fBaseUnit = 10, fRowPitch = 6;
  bool fPullingInnerValues = false;

 private:
  YDFC::Math::YDPoint2D PortLocal(size_t index, size_t count, double x) const;
};

}  // namespace Threadle::Controller
