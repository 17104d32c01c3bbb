// Running a network: the walk over a node's network upstream first, the
// program assembled from one class and one call block per node, its run in
// the host's engine, and what the run leaves in the drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "threadle/controller/NodeParam.h"
#include "threadle/data/ScriptCodeMap.h"
#include "ydfc/math/YDRectangle2D.h"

namespace Threadle::Controller {

class CNodeParam;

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

  TXString MethodName;
  std::unordered_map<int32_t, Data::SControlPoint> ControlPoints;

 private:
  TXString EmitLiftedParams(int k, bool lifted);
  int EmitBlockedGuard(TXString& text, int k0);
  // After a run: each linked result of the network refreshed, or deleted
  // when it holds nothing of its own.
  void RefreshLinkedResults();
};

bool IsDisposableLinkedObject(KDObjectHandle h);

class CGraphCollector : public INodeVisitor {
 public:
  void Visit(CNodeParam* node) override;
  std::vector<KDObjectHandle> m_nodes;
  YDFC::Math::YDRectangle2D m_bounds;
  bool m_hasBounds = false;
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
