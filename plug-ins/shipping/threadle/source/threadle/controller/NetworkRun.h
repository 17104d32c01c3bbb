// Running a network: the walk over a node's network upstream first, the
// program assembled from one class and one call block per node, its run in
// the host's engine, and what the run leaves in the drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "threadle/controller/NodeParam.h"
#include "threadle/data/ScriptCodeMap.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDRectangle2D.h"

namespace Threadle::Controller {

class CNodeParam;

// Control-point records by control-point identifier.
using ControlPointTable = std::unordered_map<int32_t, Data::SControlPoint>;
// The "__ControlPoints2D" text of a table and back: a text that is no JSON
// answers false with an empty table; members missing or of another kind
// read as 0 (false for the flag).
TXString ControlPointsRecordText(const ControlPointTable& table);
bool ParseControlPointsRecord(const TXString& text, ControlPointTable& table);

class INodeVisitor {
 public:
  virtual ~INodeVisitor() = default;
  virtual void Visit(CNodeParam* node) = 0;
};

class CNodeParamExecution : public CNodeParam {
 public:
  explicit CNodeParamExecution(KDObjectHandle node) : CNodeParam(node) {}

  static bool RunNetwork(KDObjectHandle node, bool withUndo, bool silent);
  bool RunNetwork(bool withUndo, bool silent) { return RunNetwork(GetHandle(), withUndo, silent); }
  bool RunNodeMethod(const Data::SOIPControl& button, bool withUndo);
  TXString ExportProgramText();
  void Traverse(INodeVisitor& visitor);
  void ResetTraversal();
  void RegenerateContentNodes();
  bool LinkObject(KDObjectHandle object);

  // Code emission.
  TXString EmitRunCall(int k0, bool lifted, bool inWrapper);
  TXString EmitMethodCall(int k0, bool lifted);
  TXString EmitLiftedMethodCall(int k, bool lifted, const TXString& method);
  TXString EmitOutputPropagation(int k, bool blocked);
  TXString GetLiftedParamName(const Data::SOIPControl& param);
  TXString GetLiftedParamDisplayName(const Data::SOIPControl& param);
  TXString GetWrapperPortName(const TXString& suffix);

  // Wrapping: the node made the wrapper of the network in its profile
  // group, nested wrappers rebuilt innermost first, the wrapper's values
  // pushed into its contents, and its name and help.
  // The update support calls this BuildWrapper; the wrapping layer that
  // defines it names it BuildWrapperFromContents, and that name holds.
  bool BuildWrapperFromContents(KDObjectHandle* symbolDefinition, bool keepQuiet);
  void RebuildNestedWrappers();
  void PushParamsIntoContents(KDObjectHandle group);
  void SetWrapperDescription(const TXString& name, const TXString& help);
  // The wrapper's name-and-help dialog; the answer goes into its script
  // under one undo event.
  void EditWrapperDescription();
  void UpgradeLegacyScript();
  // The Edit command: a wrapper's network opened for editing in place (its
  // values pushed down first), a plain node's script handed to the host's
  // script editor. EditScript answers whether the editor changed it.
  void EditNode();
  bool EditScript();

  // Connection upkeep. The touched partners of one step, each with whether
  // it was touched as the upstream end (a handle keeps its first value).
  using TouchedNodes = std::map<KDObjectHandle, bool>;
  // The ports rebuilt from the node's current definition: a port keeps the
  // wires of the old port of its name (letter case aside) that the partner
  // still records; the wires of ports that are gone are taken off the
  // partners. The node's own ports are left for the caller to save.
  void ReconcilePorts();
  // Before the node goes away: its wires taken off every neighbour that is
  // not selected (selected ones go with it).
  void DetachFromNetwork();
  // After the node was copied: every node that its ports connect (upstream
  // and downstream) writes its data back, so each keeps its wires.
  void WriteBackConnectedNodes();
  // The updating mark, set around the changes the update support makes to
  // the node (its rebuild and its regeneration); IsUpdating tells whether a
  // node is being changed so.
  void SetUpdating(bool updating);
  static bool IsUpdating(KDObjectHandle node);
  void DetachInputPort(TouchedNodes& touched, const Data::SInputPort& port);
  void DetachOutputPort(TouchedNodes& touched, const Data::SOutputPort& port);

  // Control points of a wrapper run as an object: the points its inner
  // nodes reported in the last run become the object's control points,
  // kept with the nodes that reported them in "__ControlPoints2D".
  void ApplyControlPoints();
  bool ReadControlPointsRecord();
  void MoveControlPoint(int32_t id, const YDFC::Math::YDPoint3D& position);

  TXString MethodName;
  ControlPointTable ControlPoints;

 private:
  TXString EmitLiftedParams(int k, bool lifted);
  int EmitBlockedGuard(TXString& text, int k0);
  // After a run: each linked result of the network refreshed, or deleted
  // when it holds nothing of its own.
  void RefreshLinkedResults();
};

bool IsDisposableLinkedObject(KDObjectHandle h);
// A document object recorded for undo and deleted with undo.
void DeleteWithUndo(KDObjectHandle h);

// A wrapper node made a 2D object node, and an object node made a network
// node again; false when the host could not change the type.
bool ConvertToObjectNode(KDObjectHandle node);
// The node's path group (made when it has none) entered for editing.
void EditControlGeometry(KDObjectHandle node);
bool ConvertToWrapperNode(KDObjectHandle node);

// Whether new objects go into a node's group: the user edits the network a
// wrapper holds, which does not run from inside.
bool IsEditingWrappedNetwork();

// One member of a wrapper's group takes the wrapper's values of the
// parameters lifted from it.
void CopyWrapperParamValues(CNodeParam& wrapper, KDObjectHandle member, KDObjectHandle wrapperHandle);

// The Wrap command after its dialog: a new node at the centre of the
// network, the network moved into its profile group, the node made their
// wrapper. Answers the new node (null when nothing was wrapped).
KDObjectHandle WrapNetwork(KDObjectHandle node, const TXString& name, const TXString& help);
// The Unwrap command: the members of the wrapper's group back in the
// drawing around the wrapper's place, and the wrapper deleted.
bool UnwrapNetwork(KDObjectHandle wrapper);

class CGraphCollector : public INodeVisitor {
 public:
  void Visit(CNodeParam* node) override;
  std::vector<KDObjectHandle> m_nodes;
  YDFC::Math::YDRectangle2D m_bounds;
};

class GraphConditionalCollector : public INodeVisitor {
 public:
  explicit GraphConditionalCollector(std::function<bool(KDObjectHandle)> predicate)
      : fPredicate(std::move(predicate)) {}
  void Visit(CNodeParam* node) override;
  std::vector<KDObjectHandle> m_nodes;

 private:
  std::function<bool(KDObjectHandle)> fPredicate;
};

enum ExecutionMode : int32_t { kExecute = 1, kPIOExecute = 2, kExport = 3 };

class CGraphExecutor : public INodeVisitor {
 public:
  CGraphExecutor(int32_t mode, KDObjectHandle handle);
  void Visit(CNodeParam* node) override;
  virtual void VisitNode(void* unused, CNodeParam* node);
  void FinishProgram();
  void ShowInScriptEditor();
  const TXString& GetProgramText() const { return fHeader; }
  void SetProgramText(const TXString& text) { fHeader = text; }
  bool Run(bool debug, bool quiet);
  Data::SScriptCodeMap& GetCodeMap() { return fCodeMap; }

 private:
  void EmitNodeClass(CNodeParamExecution& node);
  void EmitNodeCall(CNodeParamExecution& node);

  Data::SScriptCodeMap fCodeMap;
  int32_t fMode;
  TXString fHeader;
  TXString fBody;
  bool fChartRun = false;
};

// A value as Python text: a string as a literal, anything else as its text.
TXString ParameterValueText(const YDVariant& value);

}  // namespace Threadle::Controller

namespace Threadle {
// The control-point table of a node into its "__ControlPoints2D" text.
void WriteControlPointsRecord(Controller::CNodeParamExecution& node);
}  // namespace Threadle
