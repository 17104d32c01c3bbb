// The script of a wrapper node, written from the network it wraps: the
// wrapper's own ports (the free ports of the named inner nodes), its
// controls (lifted from named inner nodes without inputs), one method per
// lifted button, and a run function that holds one class per inner node and
// runs them in the order of the walk.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "TXString.h"
#include "threadle/controller/NetworkRun.h"

namespace Threadle {

// A value as Python text by its kind: integers in decimal, reals with six
// decimals, booleans as True/False, texts as string literals, "0" for the
// kinds without a value.
TXString FormatPythonLiteral(const YDVariant& value);

}  // namespace Threadle

namespace Threadle::Controller {

struct SNoCaseLess {
  bool operator()(const TXString& a, const TXString& b) const;
};

class CGraphWrapperBuilder : public INodeVisitor {
 public:
  explicit CGraphWrapperBuilder(CNodeParamExecution* wrapper);
  ~CGraphWrapperBuilder() override = default;

  void Visit(CNodeParam* node) override;
  void FinishScript();
  const TXString& GetScript() const { return fScript; }
  bool NeedsSelection() const { return fNeedSelection; }

 private:
  bool IsPortFree(const YDFC::Math::YDPoint2D& point) const;
  void LiftControls(CNodeParamExecution& node, const TXString& N);
  void FreezeControls(CNodeParamExecution& node, const TXString& N);
  void AppendNodeClass(CNodeParamExecution& node, const TXString& N);
  void ReorderWrapperInputs();

  CNodeParamExecution* fWrapper;
  TXString fScript;
  TXString fClasses;
  TXString fRunBody;
  std::map<TXString, TXString, SNoCaseLess> fDeclarations;
  // Method name (exact letters) to method text; the texts follow one another
  // in the map's own order, the methods being independent of each other.
  std::unordered_map<std::string, TXString> fMethods;
  TXString fOutputDeclarations;
  bool fNeedSelection = false;
  uint64_t fButtonCounter = 0;
};

// The two values of a lifted control made equal: the wrapper takes the
// inner value while it pulls inner values, else the inner node takes the
// wrapper's. False when they were equal already or cannot be compared.
bool SynchronizeLiftedValue(CNodeParam& wrapper, size_t wrapperIndex, CNodeParam& inner, size_t innerIndex);

}  // namespace Threadle::Controller
