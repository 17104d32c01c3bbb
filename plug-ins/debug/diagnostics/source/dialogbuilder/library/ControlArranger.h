// The two whole-layout commands: arranging every control where the layout
// tree puts it (with its relation handles), and renumbering the controls in
// layout order.
#pragma once

#include <vector>

#include "dialogbuilder/library/LayerTraverser.h"

namespace DialogBuilder::Library {

class CControlArranger {
 public:
  explicit CControlArranger(KDObjectHandle layer) : fTraverser(layer) {}
  virtual ~CControlArranger() = default;

  void Arrange();
  void Renumber(int32_t firstID);

  // The arranging steps without host feedback (the commands run them).
  void PlaceNode(ControlNode* node, YDFC::Math::YDRectangle2D& box);
  void ComputeHandles(ControlNode* node);
  void PlaceUnlinkedControls();
  void WriteBack();
  void AssignIDs(ControlNode* node, int32_t& counter);

  const CLayerTraverser& GetTraverser() const { return fTraverser; }

 private:
  void Append(CDBControl* control) { fChanges.push_back(control); }

  CLayerTraverser fTraverser;
  std::vector<CDBControl*> fChanges;
  // Each node is placed, given handles and numbered at most once per command.
  std::vector<const ControlNode*> fPlaced, fHandled, fNumbered;
};

}  // namespace DialogBuilder::Library
