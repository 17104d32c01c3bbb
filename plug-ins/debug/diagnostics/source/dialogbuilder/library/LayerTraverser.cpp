/*
 * Takes its snapshot in the constructor and answers every later walk and lookup from it. Loaded
 * controls are sorted by ID, a root is picked by position, and the links follow: right and below
 * come from stored UUIDs, while what lies inside a container is found by geometry. The tree and
 * relation walks start at the root and report what the links reach; the flat walk, the highest ID
 * and the reset go through all nodes. fNodes owns the nodes, and fIndex, fRoot and the links
 * borrow from it.
 */
#include "dialogbuilder/library/LayerTraverser.h"

#include <cmath>
#include <limits>
#include <set>

#include "dialogbuilder/library/NameTools.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObjectIterator.h"

namespace DialogBuilder::Library {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDRectangle2D;

namespace {

YDPoint2D TopLeft(const YDRectangle2D& r) { return YDPoint2D(r.GetLeft(), r.GetTop()); }

// The walks follow below links with a visited set: each node once.
template <class Visit>
void WalkChain(ControlNode* start, std::set<const ControlNode*>& seen, Visit&& visit) {
  for (ControlNode* n = start; n && seen.insert(n).second; n = n->below) visit(n);
}

// A visit finishes before WalkChain steps to below, so a node's inside and its whole right branch
// come ahead of the node under it: A with B to its right and C below gives A, B, C.
void TreeWalk(ControlNode* start, IElementsListener* l, std::set<const ControlNode*>& seen) {
  WalkChain(start, seen, [&](ControlNode* n) {
    l->OnElement(n->control.get());
    TreeWalk(n->inner, l, seen);
    TreeWalk(n->right, l, seen);
  });
}

// A relation is reported even if its other end was visited before, since seen limits nodes and not
// links. The parent is null at the top level.
void RelationsWalk(ControlNode* start, IElementRelationsListener* l, std::set<const ControlNode*>& seen) {
  WalkChain(start, seen, [&](ControlNode* n) {
    CDBControl* parent = n->parent ? n->parent->control.get() : nullptr;
    if (n->control) {
      if (n->inner && n->inner->control) l->OnInnerRelation(parent, n->control.get(), n->inner->control.get());
      if (n->right && n->right->control) l->OnRightRelation(parent, n->control.get(), n->right->control.get());
      if (n->below && n->below->control) l->OnBelowRelation(parent, n->control.get(), n->below->control.get());
    }
    RelationsWalk(n->inner, l, seen);
    RelationsWalk(n->right, l, seen);
  });
}

}  // namespace

CLayerTraverser::CLayerTraverser(KDObjectHandle layer) {
  if (!layer || !YDFC::YDObjects::YDLayerObj::IsLayerObject(layer)) return;
  for (YDFC::YDObjects::YDObjectIterator it = YDFC::YDObjects::YDGroupObj(layer).GetMemberIterator();
       KDObjectHandle h = it.GetHandle(); it.Next()) {
    if (!Controls::IsControlObject(h)) continue;
    auto control = std::make_unique<CDBControl>(h);
    control->LoadControl();
    if (!control->GetControlData()) continue;
    auto node = std::make_unique<ControlNode>();
    node->data = control->GetControlData();
    node->id = uint32_t(node->data->id);
    control->GetControlRect(node->bounds);
    node->control = std::move(control);
    // When two controls carry the same UUID, emplace keeps the first. The raw pointer survives the
    // growth of fNodes and the swaps below, which move the unique_ptrs and not the nodes.
    fIndex.emplace(node->data->uuid, node.get());
    fNodes.push_back(std::move(node));
  }
  // Sorting comes before the search for the root, because FindTopLeftNode lets the earlier node,
  // here the lower ID, win a tie in distance.
  for (size_t p = 0; p < fNodes.size(); ++p)
    for (size_t j = p + 1; j < fNodes.size(); ++j)
      if (fNodes[j]->id < fNodes[p]->id) std::swap(fNodes[p], fNodes[j]);
  fRoot = FindTopLeftNode(nullptr);
  LinkNodes(nullptr, fRoot);
}

ControlNode* CLayerTraverser::FindNodeByUUID(const TXString& uuid) const {
  if (uuid.IsEmpty()) return nullptr;
  auto it = fIndex.find(uuid);
  return it == fIndex.end() ? nullptr : it->second;
}

ControlNode* CLayerTraverser::FindTopLeftNode(const YDRectangle2D* container) const {
  if (fNodes.empty()) return nullptr;
  YDPoint2D reference;
  if (container) {
    reference = TopLeft(*container);
  } else {
    YDRectangle2D all = fNodes.front()->bounds;
    for (const auto& n : fNodes) all.Unite(n->bounds);
    // Moves the reference 2 left and 2 up, so a control exactly in the corner is about 2.83 away
    // and passes the d > 1 test below.
    all.Unite(all.GetLeft() - 2, all.GetTop() + 2);
    reference = TopLeft(all);
  }
  ControlNode* best = nullptr;
  double bestDistance = std::numeric_limits<double>::max();
  for (const auto& n : fNodes) {
    const YDPoint2D corner = TopLeft(n->bounds);
    if (container && !container->IsPointInside(corner)) continue;
    const double d = std::hypot(corner.x - reference.x, corner.y - reference.y);
    // With a container the reference is its own corner: the container measures 0 and cannot become
    // its own inner node.
    if (d > 1 && d < bestDistance) {
      bestDistance = d;
      best = n.get();
    }
  }
  return best;
}

void CLayerTraverser::LinkNodes(ControlNode* parent, ControlNode* first) {
  for (ControlNode* node = first; node && !node->linked;) {
    // Marked before any recursion, so a link leading back here stops. The first path to reach a
    // node also settles its parent: the container for inner nodes, the caller's parent for right
    // and below.
    node->linked = true;
    node->parent = parent;
    if (node->control && node->control->IsContainer()) {
      node->inner = FindTopLeftNode(&node->bounds);
      LinkNodes(node, node->inner);
    }
    node->right = FindNodeByUUID(node->data->rightUUID);
    node->below = FindNodeByUUID(node->data->bottomUUID);
    LinkNodes(parent, node->right);
    node = node->below;
  }
}

void CLayerTraverser::TraverseElements(IElementsListener* listener) const {
  if (!listener) return;
  listener->OnBegin();
  for (const auto& n : fNodes) listener->OnElement(n->control.get());
  listener->OnEnd();
}

void CLayerTraverser::TraverseTree(IElementsListener* listener) const {
  if (!listener) return;
  listener->OnBegin();
  std::set<const ControlNode*> seen;
  TreeWalk(fRoot, listener, seen);
  listener->OnEnd();
}

void CLayerTraverser::TraverseRelations(IElementRelationsListener* listener) const {
  if (!listener) return;
  listener->OnBegin();
  std::set<const ControlNode*> seen;
  RelationsWalk(fRoot, listener, seen);
  listener->OnEnd();
}

uint32_t CLayerTraverser::GetMaxControlID() const {
  uint32_t m = 0;
  for (const auto& n : fNodes) m = std::max(m, n->id);
  return m;
}

void CLayerTraverser::ResetControls() const {
  for (const auto& n : fNodes) n->control->ResetObject();
}

// The constructor's start value acts as a lower limit, since fMax can only grow.
void CNameMaxLenListener::OnElement(CDBControl* control) {
  if (const Controls::CControlData* d = control ? control->GetControlData() : nullptr)
    fMax = std::max<uint64_t>(fMax, d->constName.GetLength());
}

TXString CNameMaxLenListener::PadName(const TXString& text) const { return PadToLength(text, size_t(fMax)); }

}  // namespace DialogBuilder::Library
