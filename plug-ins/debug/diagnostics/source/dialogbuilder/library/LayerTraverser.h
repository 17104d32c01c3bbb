// A snapshot of one layer's dialog layout as a tree of controls (inside,
// right, below), ordered by control ID, and its walks. Every node is linked
// and visited at most once, so a document whose links form a cycle or name
// one control from two places still ends.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "dialogbuilder/controls/DBControlObj.h"

namespace DialogBuilder::Library {

using Controls::CDBControl;

class IElementsListener {
 public:
  virtual ~IElementsListener() = default;
  virtual void OnBegin() {}
  virtual void OnEnd() {}
  virtual void OnElement(CDBControl* control) = 0;
};

class IElementRelationsListener {
 public:
  virtual ~IElementRelationsListener() = default;
  virtual void OnBegin() {}
  virtual void OnEnd() {}
  virtual void OnInnerRelation(CDBControl* parent, CDBControl* container, CDBControl* inner) = 0;
  virtual void OnRightRelation(CDBControl* parent, CDBControl* control, CDBControl* right) = 0;
  virtual void OnBelowRelation(CDBControl* parent, CDBControl* control, CDBControl* below) = 0;
};

struct ControlNode {
  uint32_t id = 0;
  ControlNode* parent = nullptr;
  ControlNode* right = nullptr;
  ControlNode* below = nullptr;
  ControlNode* inner = nullptr;
  std::unique_ptr<CDBControl> control;
  Controls::CControlData* data = nullptr;
  YDFC::Math::YDRectangle2D bounds;
  bool linked = false;
};

class CLayerTraverser {
 public:
  explicit CLayerTraverser(KDObjectHandle layer);
  virtual ~CLayerTraverser() = default;

  void TraverseElements(IElementsListener* listener) const;
  void TraverseTree(IElementsListener* listener) const;
  void TraverseRelations(IElementRelationsListener* listener) const;
  CDBControl* GetRootControl() const { return fRoot ? fRoot->control.get() : nullptr; }
  uint32_t GetMaxControlID() const;
  void ResetControls() const;

  ControlNode* GetRootNode() const { return fRoot; }
  static ControlNode* GetInnerNode(ControlNode* n) { return n ? n->inner : nullptr; }
  static ControlNode* GetRightNode(ControlNode* n) { return n ? n->right : nullptr; }
  static ControlNode* GetBelowNode(ControlNode* n) { return n ? n->below : nullptr; }
  static CDBControl* GetNodeControl(ControlNode* n) { return n ? n->control.get() : nullptr; }
  size_t GetNodeCount() const { return fNodes.size(); }
  CDBControl* GetControlAt(size_t i) const { return i < fNodes.size() ? fNodes[i]->control.get() : nullptr; }
  ControlNode* GetNodeAt(size_t i) const { return i < fNodes.size() ? fNodes[i].get() : nullptr; }

  ControlNode* FindTopLeftNode(const YDFC::Math::YDRectangle2D* container) const;
  ControlNode* FindNodeByUUID(const TXString& uuid) const;

 private:
  void LinkNodes(ControlNode* parent, ControlNode* first);

  ControlNode* fRoot = nullptr;
  std::vector<std::unique_ptr<ControlNode>> fNodes;
  std::map<TXString, ControlNode*> fIndex;
};

// The longest constant name of a layout, and names padded to it.
class CNameMaxLenListener : public IElementsListener {
 public:
  explicit CNameMaxLenListener(uint64_t start = 0) : fMax(start) {}
  void OnElement(CDBControl* control) override;
  uint64_t GetMaxLength() const { return fMax; }
  TXString PadName(const TXString& text) const;

 private:
  uint64_t fMax;
};

}  // namespace DialogBuilder::Library
