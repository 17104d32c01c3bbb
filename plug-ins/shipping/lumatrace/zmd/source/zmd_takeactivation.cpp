// Switching takes (saving the old take's scene state into its overrides,
// applying the new take's) and editing what a take overrides.
#include "tessera/Animation.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/LinkList.h"
#include "tessera/RenderData.h"
#include "tessera/Takes.h"
#include "tessera/Threads.h"
#include "tessera/View.h"

namespace Tessera {
namespace {

// Moves values between the scene and the overrides of a tree of takes. The scene holds the current
// take's values; an override sits in its element's node list and is linked from its take's list.
// Save and Apply handle a take's own overrides first and its ancestors' after them, with an
// OverrideMap carrying what was already handled. Edits run from OverrideElementParameter through
// TakeAccess::OverrideParameter to StoreParameter, which also backs up the earlier value in the
// main take. Removal runs from RemoveElementOverride to RemoveParameter, which puts back the value
// of the nearest ancestor that overrides the parameter.
constexpr int32_t kEnabledId = -1;
constexpr int32_t kBitEnabledOff = 4;
constexpr int32_t kBitHasSource = 512;
constexpr int32_t kBitMaterialChanged = 32;
constexpr int32_t kParamFlagOverridden = 4;
constexpr int32_t kTypeVector = 23;
constexpr int32_t kUserGroup = 700;
constexpr int32_t kHiddenDescription = 15;

// Null for a null take and for a take whose container has no such list, so the result has to be
// tested before use.
LinkListData* OverrideList(const BaseList2D* take) {
  return take ? static_cast<LinkListData*>(take->GetDataContainer()->GetCustomData(TakeIds::kOverrides,
                                                                                     LinkListData::kTypeId))
              : nullptr;
}

// Null when the entry does not lead to a BaseList2D; the loops over a list pass over such entries
// instead of failing.
BaseList2D* ListedOverride(const LinkListData* list, int32_t i) {
  return dynamic_cast<BaseList2D*>(list->GetElement(i));
}

bool IsMainTake(const BaseList2D* take) {
  BaseTakeData* d = GetTakeData(take);
  return d && d->IsMain();
}

bool RefusedType(const ParamPath& path) {
  switch (path.GetLevel(-1).dataType) {
    case 14: case 12: case 8: case 1: case 11: return true;
    default: return false;
  }
}

// The flag has the inverted sense: value 0 sets it and other values clear it, so an element with
// the flag clear counts as enabled.
void SetEnabledBit(BaseList2D* e, int32_t value) {
  if (value == 0)
    e->SetFlags(kBitEnabledOff);
  else
    e->ClearFlags(kBitEnabledOff);
}

// A path to one component of a vector can also change the mark of the whole vector. Setting waits
// until the group has three entries, so after two components the vector is still unmarked.
// Clearing one component unmarks the vector at once, which is why RemoveParameter can pass a null
// group.
void MarkOverridden(BaseList2D* e, const ParamPath& path, const OverrideParamGroup* group, bool on) {
  auto mark = [e, on](const ParamPath& p) {
    const int32_t f = e->GetParamState(p, 0);
    e->SetParamState(p, on ? (f | kParamFlagOverridden) : (f & ~kParamFlagOverridden));
  };
  mark(path);
  if (path.GetLevel(0).dataType == kTypeVector && path.GetCount() > 1 && (!on || (group && group->entries.GetCount() == 3)))
    mark(ParamPath(path.GetLevel(0)));
}

// Sets a value on an override element; while the override is in effect the
// value goes to the scene too, which is where the current take's values live.
bool SetOverrideValue(BaseList2D* ov, BaseDocument* doc, const ParamPath& path, const GeData& value) {
  BaseList2D* element = nullptr;
  ParamPath target;
  if (Override::RedirectParameter(ov, doc, path, &target, &element) && element) element->SetParameter(target, value);
  return ov->SetParameter(path, value);
}

// Registers the override in two places, the element's node list and the take's list, because
// FindTakeOverride checks both. If linking fails the new override is destroyed, so a
// half-registered one does not stay behind. With first set it goes ahead of the element's other
// nodes, as StoreParameter asks for the main take's backup.
BaseList2D* NewListedOverride(BaseList2D* element, BaseList2D* take, bool first) {
  LinkListData* list = OverrideList(take);
  BaseList2D* ov = NewOverrideElement();
  if (!ov) return nullptr;
  if (!list) {
    DeleteObj(ov);
    return nullptr;
  }
  if (first)
    element->GetPluginNodeList()->InsertFirst(ov);
  else
    element->GetPluginNodeList()->InsertLast(ov);
  ov->SetDocument(element->GetDocument());
  if (list->FindIndex(ov) < 0 && !list->AddLink(ov, 0)) {
    UnlinkAndDestroy(ov);
    return nullptr;
  }
  Override::SetTake(ov, take);
  return ov;
}

// Runs `transfer` on each live override of an ancestor take's list, last to
// first, with its element's entry of the map (added when missing, so that
// nearer takes keep what they handled); false at a dead element or a failed
// transfer.
template <typename Transfer>
bool ForAncestorOverrides(BaseList2D* ancestor, OverrideMap& map, Transfer transfer) {
  LinkListData* list = OverrideList(ancestor);
  for (int32_t i = list ? list->GetCount() - 1 : -1; i >= 0; --i) {
    BaseList2D* ov = ListedOverride(list, i);
    if (!ov) continue;
    BaseList2D* e = Override::GetOverriddenElement(ov);
    if (!e) return false;
    OverrideMap::Entry* entry = map.FindOrAdd(e);
    if (entry && !transfer(ov, entry)) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// The map of handled elements

OverrideMap::Entry* OverrideMap::Append(BaseList2D* element) {
  // Neither sorts nor looks for an existing entry. After a run of appends, Sort has to be called
  // before Find or FindOrAdd can be relied on.
  Entry* e = entries_.Append();
  if (e) e->element = element;
  return e;
}

// Binary search over entries in ascending address order. On a match it keeps searching to the
// left, so the first of several equal entries is returned: for A, A, B it meets A at index 1, goes
// on, and ends with index 0.
OverrideMap::Entry* OverrideMap::Find(const BaseList2D* element) const {
  int32_t lo = 0, hi = entries_.GetCount() - 1, found = -1;
  while (lo <= hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    const BaseList2D* at = entries_.At(mid)->element;
    if (at < element) {
      lo = mid + 1;
    } else {
      if (at == element) found = mid;
      hi = mid - 1;
    }
  }
  return found >= 0 ? entries_.At(found) : nullptr;
}

OverrideMap::Entry* OverrideMap::FindOrAdd(BaseList2D* element) {
  if (Entry* e = Find(element)) return e;
  if (!Append(element)) return nullptr;
  Sort();
  // Searched again because sorting moves contents between slots, so the slot that Append filled
  // may now belong to another element. Entry pointers fetched earlier are out of date for the same
  // reason.
  return Find(element);
}

void OverrideMap::Sort() {
  // Insertion by element address; entries move with their groups.
  for (int32_t i = 1; i < entries_.GetCount(); ++i) {
    // The strict comparison keeps equal elements in their order. When one entry was added behind
    // sorted ones, only that entry travels: addresses 10, 30, 20 need a single swap.
    for (int32_t k = i; k > 0 && entries_.At(k)->element < entries_.At(k - 1)->element; --k) {
      Entry tmp;
      tmp.TakeFrom(*entries_.At(k));
      entries_.At(k)->TakeFrom(*entries_.At(k - 1));
      entries_.At(k - 1)->TakeFrom(tmp);
    }
  }
}

// ---------------------------------------------------------------------------
// Activation

bool BaseTakeData::Save(BaseDocument* doc) {
  BaseList2D* take = GetNode();
  if (!doc || !doc->GetTakeData() || !take) return false;
  // The main take records the view's camera and the active render data in its own container. With
  // no scene camera linked, the default camera is stored; Apply compares against that camera and
  // then sets no scene camera.
  if (main_) {
    BaseDraw* view = doc->GetActiveView();
    RenderData* rd = doc->GetActiveRenderData();
    if (!view || !rd) return false;
    GeListNode* camera = view->GetSceneCameraLink()->GetTarget();
    if (!camera) camera = view->GetDefaultCamera();
    take->GetDataContainer()->SetLink(TakeIds::kCamera, camera);
    take->GetDataContainer()->SetLink(TakeIds::kRenderData, rd);
  }
  LinkListData* list = OverrideList(take);
  if (!list) return true;
  OverrideMap map;
  for (int32_t i = list->GetCount() - 1; i >= 0; --i) {
    BaseList2D* ov = ListedOverride(list, i);
    if (!ov) continue;
    BaseList2D* e = Override::GetOverriddenElement(ov);
    if (!e) return false;
    // Own overrides are appended unsorted and the map is sorted once after the loop. The ancestor
    // passes search the map, so the sort has to come before them.
    OverrideMap::Entry* entry = map.Append(e);
    if (!entry) continue;
    if (!Override::SaveAll(ov, doc, &entry->groups)) return false;
  }
  if (map.GetCount() > 1) map.Sort();
  TakeSystemHook* ts = GetTakeSystem(doc);
  if (!ts || !ts->GetMainTake()) return false;
  // Goes from the parent upwards, so entries filled by a nearer take are already in the map when a
  // farther one is reached. If parent B and grandparent A both override an element, B's override
  // is handled first.
  for (BaseList2D* a = take->GetParent(); a; a = a->GetParent()) {
    if (!ForAncestorOverrides(a, map, [doc](BaseList2D* ov, OverrideMap::Entry* entry) {
          return Override::SaveFromScene(ov, doc, entry);
        }))
      return false;
  }
  // Groups are restored from the take itself up to the root, whereas Apply runs the take's own
  // groups last.
  for (BaseList2D* t = take; t; t = t->GetParent()) {
    BaseTakeData* td = GetTakeData(t);
    for (GeListNode* g = td && td->GetGroupList() ? td->GetGroupList()->GetFirst() : nullptr; g; g = g->GetNext())
      if (!RestoreGroup(static_cast<BaseObject*>(g), doc)) return false;
  }
  return true;
}

bool BaseTakeData::Apply(BaseDocument* doc) {
  BaseList2D* take = GetNode();
  BaseDraw* view = doc ? doc->GetActiveView() : nullptr;
  if (!doc || !doc->GetTakeData() || !take || !view) return false;
  BaseList2D* camera = GetEffectiveCamera(nullptr);
  view->SetSceneCamera(camera && camera != view->GetDefaultCamera() ? camera : nullptr);
  auto* rd = dynamic_cast<RenderData*>(GetEffectiveRenderData(nullptr));
  // Without effective render data the document keeps what is active now.
  doc->SetActiveRenderData(rd ? rd : doc->GetActiveRenderData());
  LinkListData* list = OverrideList(take);
  if (!list) return true;
  OverrideMap map;
  // Runs first to last, the opposite of the loop in Save.
  for (int32_t i = 0; i < list->GetCount(); ++i) {
    BaseList2D* ov = ListedOverride(list, i);
    if (!ov) continue;
    BaseList2D* e = Override::GetOverriddenElement(ov);
    if (!e) return false;
    OverrideMap::Entry* entry = map.Append(e);
    if (!entry) continue;
    if (!Override::ApplyAll(ov, doc, &entry->groups, e)) return false;
  }
  if (map.GetCount() > 1) map.Sort();
  TakeSystemHook* ts = GetTakeSystem(doc);
  if (!ts || !ts->GetMainTake()) return false;
  struct Noted {
    BaseList2D* take = nullptr;
    void TakeFrom(Noted& o) { take = o.take; }
  };
  OwnedBlock<Noted> noted;
  // Ancestors with override groups are only noted on this climb; their groups run after the
  // override passes have finished. For take C below B below A, with groups in each, the order is
  // B, A, then C, so the take's own groups are applied over the others.
  for (BaseList2D* a = take->GetParent(); a; a = a->GetParent()) {
    BaseTakeData* ad = GetTakeData(a);
    if (ad && ad->GetFirstOverrideGroup()) {
      Noted* n = noted.Append();
      if (!n) return false;
      n->take = a;
    }
    if (!ForAncestorOverrides(a, map, [doc](BaseList2D* ov, OverrideMap::Entry* entry) {
          return Override::ApplyToScene(ov, doc, entry, nullptr);
        }))
      return false;
  }
  Noted* self = noted.Append();
  if (!self) return false;
  self->take = take;
  for (int32_t n = 0; n < noted.GetCount(); ++n) {
    BaseTakeData* td = GetTakeData(noted.At(n)->take);
    for (GeListNode* g = td && td->GetGroupList() ? td->GetGroupList()->GetFirst() : nullptr; g; g = g->GetNext())
      if (!ApplyGroup(static_cast<BaseObject*>(g), doc)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Finding overrides

BaseList2D* TakeAccess::FindOverride(BaseList2D* take, BaseList2D* element) const {
  if (!take || !element) return nullptr;
  // The list can hold nodes that are not overrides, and those are passed over. An override that
  // names no take ends the search with null.
  for (GeListNode* n = element->GetPluginNodeList()->GetFirst(); n; n = n->GetNext()) {
    auto* ov = static_cast<BaseList2D*>(n);
    if (!GetOverrideData(ov)) continue;
    BaseList2D* t = Override::GetTake(ov);
    if (!t) return nullptr;
    if (t == take) return ov;
  }
  return nullptr;
}

// Stricter than TakeAccess::FindOverride: for an element in a document, the take's own list must
// also contain an override of that element. One that still hangs on the element but is no longer
// listed is therefore not found. Elements outside a document are spared this test.
BaseList2D* FindTakeOverride(BaseList2D* take, TakeAccess* access, BaseList2D* element) {
  if (!access || !element) return nullptr;
  BaseList2D* ov = access->FindOverride(take, element);
  if (!ov || !element->GetDocument()) return ov;
  LinkListData* list = OverrideList(take);
  for (int32_t i = 0; list && i < list->GetCount(); ++i) {
    BaseList2D* listed = ListedOverride(list, i);
    if (listed && Override::GetOverriddenElement(listed) == element) return ov;
  }
  return nullptr;
}

// Climbs from take and returns the first override that covers the path. An override that belongs
// to the take but lacks the path ends the scan for that take only, and its parent is tried next.
// outTake is written only on success, so the caller has to initialise it.
BaseList2D* TakeAccess::FindOverrideFromTake(BaseList2D* take, BaseList2D* element, const ParamPath& path,
                                             BaseList2D** outTake) const {
  for (BaseList2D* t = take; t && element; t = t->GetParent()) {
    for (GeListNode* n = element->GetPluginNodeList()->GetFirst(); n; n = n->GetNext()) {
      auto* ov = static_cast<BaseList2D*>(n);
      if (!GetOverrideData(ov)) continue;
      BaseList2D* own = Override::GetTake(ov);
      if (!own) break;
      if (own != t) continue;
      if (!Override::IsOverridden(ov, path)) break;
      if (outTake) *outTake = t;
      return ov;
    }
  }
  return nullptr;
}

// Starts at the parent, so the given override is not a candidate itself. For the main take the
// result is null, which is what ends the recursion in RemoveOverrideParameter.
BaseList2D* TakeAccess::FindOverrideAbove(BaseList2D* override, const ParamPath& path, BaseList2D** outTake) const {
  BaseList2D* take = Override::GetTake(override);
  if (!take || IsMainTake(take)) return nullptr;
  return FindOverrideFromTake(take->GetParent(), Override::GetOverriddenElement(override), path, outTake);
}

// The search starts at the take's first child, so an override held by the take itself does not
// count. RemoveOverrideParameter asks this of the main take to learn whether its backup is still
// needed.
bool TakeAccess::IsOverriddenBelow(BaseDocument* doc, BaseList2D* take, BaseList2D* element,
                                   const ParamPath& path) const {
  TakeAccess* access = doc ? doc->GetTakeData() : nullptr;
  if (!take || !access) return false;
  for (BaseList2D* t = static_cast<BaseList2D*>(take->GetFirstChild()); t; t = NextInTree(t)) {
    BaseList2D* ov = FindTakeOverride(t, access, element);
    if (ov && Override::IsOverridden(ov, path)) return true;
  }
  return false;
}

// Clones first and only then deletes the destination's old track, so a failed clone leaves both
// sides as they were. With move set the original goes last, once the copy is in place.
bool TransferTrack(BaseList2D* source, BaseList2D* destination, const ParamPath& path, bool move) {
  CTrack* track = source ? source->FindTrack(path) : nullptr;
  if (!track || !destination) return false;
  auto* copy = static_cast<CTrack*>(track->GetClone(0, nullptr));
  if (!copy) return false;
  if (CTrack* old = destination->FindTrack(path)) {
    GeListNode::Unlink(old);
    DeleteObj(old);
  }
  destination->InsertTrackSorted(copy);
  if (move) {
    GeListNode::Unlink(track);
    DeleteObj(track);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Editing

BaseList2D* OverrideElementParameter(BaseList2D* take, TakeAccess* access, BaseList2D* element,
                                     const ParamPath& path, const GeData& value, const GeData& previous,
                                     bool moveTrack) {
  if (!access || !access->GetDocument() || !element) return nullptr;
  // An element may stand for another one (an active override for the
  // element it overrides): the override then goes to that one.
  ParamPath used = path;
  BaseList2D* target = element;
  ParamPath redirectedPath;
  BaseList2D* redirected = nullptr;
  if (element->RedirectParameter(path, &redirectedPath, &redirected) && redirected) {
    target = redirected;
    // A redirected path whose first level has data type 0 is not adopted; the caller's path is
    // then used on the redirected element.
    if (redirectedPath.GetLevel(0).dataType != 0) used = redirectedPath;
  }
  BaseList2D* ov = FindTakeOverride(take, access, target);
  // After a redirection, an override that the same take already has for the original element
  // becomes the source of the one to be made.
  BaseList2D* source = target != element ? FindTakeOverride(take, access, element) : nullptr;
  if (ov) {
    const bool user = used.GetLevel(0).id == kUserGroup && used.GetLevel(0).dataType == 5;
    // A parameter that is already overridden is handed back as it is, without storing the new
    // value. User parameters are looked up by a single id instead of the full path.
    if (Override::IsOverridden(ov, user ? ParamPath(used.GetLevel(-1).id) : used)) return ov;
  }
  OverrideRequest request;
  request.document = access->GetDocument();
  request.element = target;
  request.take = take;
  request.path = used;
  request.value = value;
  request.previous = previous;
  request.moveTrack = moveTrack;
  request.source = source;
  BaseList2D* result = access->OverrideParameter(request);
  if (result) Override::SyncUserParameters(result);
  return result;
}

BaseList2D* TakeAccess::OverrideParameter(OverrideRequest& request) {
  if (!request.document || !request.element || !request.take) return nullptr;
  if (RefusedType(request.path)) return nullptr;
  // A caller may name the override in the request, which skips the lookup.
  BaseList2D* ov = request.override ? request.override : FindOverride(request.take, request.element);
  if (!ov) {
    ov = NewListedOverride(request.element, request.take, false);
    if (!ov) return nullptr;
    BaseTakeData* td = GetTakeData(request.take);
    // A new override joins the first group of its take that contains the element; an existing
    // override keeps the group it has.
    for (GeListNode* g = td && td->GetGroupList() ? td->GetGroupList()->GetFirst() : nullptr; g; g = g->GetNext()) {
      if (GroupContains(static_cast<BaseList2D*>(g), this, request.element)) {
        Override::SetGroup(ov, static_cast<BaseList2D*>(g));
        break;
      }
    }
  }
  // Linked from both sides: the override knows its source, and the source lists it as derived.
  // RemoveOverrideParameter does not destroy an override that still has derived ones.
  if (request.source) {
    ov->SetFlags(kBitHasSource);
    Override::SetSource(ov, request.source);
    Override::AddDerived(request.source, ov);
  }
  Override::StoreParameter(ov, request);
  return ov;
}

namespace Override {

// Works in three steps: the path is entered in the override, the value or the animation is stored,
// and the ancestors are climbed to preserve what the element had before. The order matters, since
// the value to preserve must be taken before the scene changes.
bool StoreParameter(BaseList2D* ov, OverrideRequest& request) {
  BaseOverrideData* d = GetOverrideData(ov);
  TakeAccess* access = request.document ? request.document->GetTakeData() : nullptr;
  BaseList2D* element = request.element;
  if (!d || !access || !element) return false;
  bool added = false;
  OverrideParamGroup* group = FindOrAddGroup(d->GetGroups(), OverrideKey(request.path), &added);
  if (!group) return false;
  const bool mainThread = IsMainThread();
  const bool isEnabled = request.path.GetLevel(0).id == kEnabledId;
  if (group->Find(request.path)) {
    // A value the main take already holds is the backup of the state without overrides, so it is
    // not replaced while another take is current.
    if (IsMainTake(request.take) && access->GetCurrentTake() != request.take) return true;
  } else {
    OverrideParamEntry* e = group->entries.Append();
    if (!e) return false;
    e->path = request.path;
  }
  CTrack* track = nullptr;
  bool valueStep = true;
  if (!isEnabled) {
    track = element->FindTrack(request.path);
    CCurve* curve = track ? track->GetCurve(0, false) : nullptr;
    // A track without keys is treated as no track, so the parameter is stored as a plain value.
    if (!curve || curve->GetKeyCount() < 1) track = nullptr;
    if (track && !request.moveTrack) {
      // Without moveTrack, an animated parameter is carried by a copy of the element's track and
      // no separate value is stored. A track that the override already has for this path is kept.
      if (ov->FindTrack(request.path)) return true;
      if (!TransferTrack(element, ov, request.path, false)) return false;
      valueStep = false;
    }
  }
  GeData previous;
  if (valueStep) {
    if (isEnabled) {
      // The backup keeps the element's state from before the change.
      previous = GeData(int32_t(element->TestFlags(kBitEnabledOff) ? 0 : 1));
      SetEnabledBit(ov, request.value.GetIntValue());
    } else {
      // Fetched before SetOverrideValue, because that call may write the new value to the scene
      // element, and the backup would then hold the new value instead of the old one.
      if (request.previous.GetType() != kDataEmpty) {
        previous = request.previous;
      } else if (!element->GetParameter(request.path, &previous)) {
        return false;
      }
      if (!SetOverrideValue(ov, request.document, request.path, request.value)) return false;
    }
  } else if (!element->GetParameter(request.path, &previous)) {
    // With the animation copied, this value serves only the ancestors, so an unreadable parameter
    // falls back to 0 here instead of failing as it does above.
    previous = GeData(int32_t(0));
  }
  if (mainThread) MarkOverridden(element, request.path, group, true);
  const bool renderKind = element->IsInstanceOf(110304) || element->IsInstanceOf(5709);
  const bool requestIsCurrent = access->GetCurrentTake() == request.take;
  for (BaseList2D* t = request.take->GetParent(); t; t = t->GetParent()) {
    BaseTakeData* td = GetTakeData(t);
    // For these element kinds, an ancestor with render data of its own ends the climb step by
    // step: the walk jumps to the root take.
    if (renderKind && td && td->GetRenderData()) {
      while (t->GetParent()) t = t->GetParent();
      td = GetTakeData(t);
    }
    BaseList2D* other = FindTakeOverride(t, access, element);
    if (other && IsOverridden(other, request.path)) {
      // The scene shows the value the ancestors hold only while the take is
      // current; for any other take the previous value is some other
      // take's, and the ancestor keeps what it has.
      if (!requestIsCurrent) break;
      // Only the override element: the scene keeps the new value.
      if (isEnabled)
        SetEnabledBit(other, previous.GetIntValue());
      else
        other->SetParameter(request.path, previous);
      break;
    }
    // Reached with the main take when no nearer ancestor overrides the path. If x changes from 5
    // to 8 in take C below B, and neither B nor the main take overrides x, the main take receives
    // an override holding 5 while C holds 8.
    if (td && td->IsMain()) {
      OverrideRequest backup;
      backup.document = request.document;
      backup.element = element;
      backup.take = t;
      backup.path = request.path;
      backup.value = previous;
      if (!other) {
        other = NewListedOverride(element, t, true);
        if (!other) return false;
        if (!StoreParameter(other, backup)) {
          // Only an override created just now is destroyed on failure; one the main take had
          // before may carry other parameters and stays.
          UnlinkAndDestroy(other);
          return false;
        }
      } else {
        StoreParameter(other, backup);
      }
      break;
    }
  }
  // Deleted last, because the backup call above looks for this track on the element as well.
  if (track && request.moveTrack) {
    GeListNode::Unlink(track);
    DeleteObj(track);
  }
  return true;
}

// Takes one path out of the override and, when that changes what the scene shows, puts an
// ancestor's value back. A path whose group is not there gives false, and RemoveOverrideParameter
// then stops.
bool RemoveParameter(BaseList2D* ov, BaseDocument* doc, const ParamPath& path) {
  BaseOverrideData* d = GetOverrideData(ov);
  if (!d || !doc) return false;
  const ParamPath key = OverrideKey(path);
  OverrideGroups& groups = d->GetGroups();
  int32_t gi = -1;
  for (int32_t i = 0; i < groups.GetCount(); ++i)
    if (groups.At(i)->key.IsEqual(key)) {
      gi = i;
      break;
    }
  if (gi < 0) return false;
  const bool mainThread = IsMainThread();
  BaseList2D* element = GetOverriddenElement(ov);
  OverrideParamGroup* group = groups.At(gi);
  for (int32_t k = 0; k < group->entries.GetCount(); ++k) {
    if (!group->entries.At(k)->path.IsEqual(path)) continue;
    if (mainThread && element) MarkOverridden(element, path, nullptr, false);
    group->entries.RemoveAt(k);
    break;
  }
  // An emptied group goes too, because RemoveOverrideParameter reads a group count of 0 as the
  // sign that the override can be destroyed.
  if (group->entries.GetCount() == 0) groups.RemoveAt(gi);
  if (CTrack* t = ov->FindTrack(path)) {
    CCurve* c = t->GetCurve(0, false);
    if (c && c->GetKeyCount() >= 1) {
      GeListNode::Unlink(t);
      DeleteObj(t);
    }
  }
  TakeAccess* access = doc->GetTakeData();
  BaseList2D* take = GetTake(ov);
  BaseList2D* current = access ? access->GetCurrentTake() : nullptr;
  if (!take || !current || !element) return false;
  const bool active = IsActiveIn(ov, doc, current, path);
  // While this take is current, the element's track is the one shown for the override being
  // removed, so it goes before an ancestor's value or track is put back.
  if (current == take) {
    if (CTrack* t = element->FindTrack(path)) {
      GeListNode::Unlink(t);
      DeleteObj(t);
    }
  }
  if (active || current == take) {
    // The first ancestor that covers the path supplies the value, and farther ones are not
    // consulted. A plain value is copied and stays in the ancestor's override too; a track is
    // moved, so afterwards only the element has it.
    for (BaseList2D* a = take->GetParent(); a; a = a->GetParent()) {
      BaseList2D* other = FindTakeOverride(a, access, element);
      if (!other || !IsOverridden(other, path)) continue;
      if (path.GetLevel(0).id == kEnabledId) {
        SetEnabledBit(element, other->TestFlags(kBitEnabledOff) ? 0 : 1);
      } else if (!HasTrack(other, path)) {
        element->SetParameter(path, GetValue(other, path));
      } else if (!TransferTrack(other, element, path, true)) {
        return false;
      }
      break;
    }
    if (!mainThread) return true;
    if (element->IsInstanceOf(5702)) element->SetFlags(kBitMaterialChanged);
  }
  if (!mainThread) return true;
  return SyncUserParameters(ov);
}

bool SyncUserParameters(BaseList2D* ov) {
  BaseList2D* element = GetOverriddenElement(ov);
  if (!ov || !element) return true;
  BaseContainer* mine = ov->GetUserParameters();
  const BaseContainer* theirs = element->GetUserParameters();
  if (!mine || !theirs) return true;
  // Starts again from the element's full set of user parameters; the loops below then hide those
  // this override does not cover and show the ones it does.
  if (!UserParams::CopyAll(theirs, mine)) return false;
  BrowseContainer* it = UserParams::BrowseStart(mine);
  if (!it) return false;
  // Sorted first: storing a description replaces the entry being walked.
  OverridePathArray overridden, others;
  ParamPath path;
  BaseContainer* description = nullptr;
  bool ok = true;
  while (ok && UserParams::BrowseNext(mine, it, &path, &description)) {
    if (!description) continue;
    // Both conditions must hold, so an override without flag 2 puts its whole set in others and
    // hides it.
    OverridePath* slot = (IsOverridden(ov, path) && ov->TestFlags(2) ? overridden : others).Append();
    if (!slot) ok = false;
    else slot->path = path;
  }
  // Freed before the result is tested, so that a failed append does not leave the iterator
  // allocated.
  UserParams::BrowseFree(&it);
  if (!ok) return false;
  // Stored back through the container so that the override's tracks of the
  // parameter take its name.
  for (int32_t i = 0; i < others.GetCount(); ++i) {
    const ParamPath& p = others.At(i)->path;
    BaseContainer* d = UserParams::Get(mine, p);
    if (!d) continue;
    BaseContainer shown;
    // A copy is changed instead of d itself, because Set replaces the stored description that d
    // points to.
    d->CopyTo(&shown, 0, nullptr);
    shown.SetBool(kHiddenDescription, true);
    UserParams::Set(mine, p, shown, ov);
  }
  // The parent groups of an overridden parameter are named by a path value
  // the typed value keeps undecoded, so only the parameter itself is shown.
  for (int32_t i = 0; i < overridden.GetCount(); ++i)
    if (BaseContainer* d = UserParams::Get(mine, overridden.At(i)->path)) d->SetBool(kHiddenDescription, false);
  return true;
}

}  // namespace Override

void TakeAccess::RemoveOverrideParameter(const OverrideRequest& request) {
  if (!request.document || !request.take || !request.element) return;
  BaseList2D* ov = FindOverride(request.take, request.element);
  if (!ov) return;
  BaseList2D* aboveTake = nullptr;
  // Looked up before the removal, since the search starts from the override and that may be
  // destroyed below.
  BaseList2D* above = FindOverrideAbove(ov, request.path, &aboveTake);
  if (!Override::RemoveParameter(ov, request.document, request.path)) return;
  if (Override::GetGroupCount(ov) == 0 && !Override::HasDerived(ov)) UnlinkAndDestroy(ov);
  // Once no take below overrides the parameter, the main take's backup has nothing left to restore
  // and is removed by the same route. With x overridden in takes C and D, removing it from C keeps
  // the backup, and removing it from D afterwards drops it.
  if (above && aboveTake && IsMainTake(aboveTake) &&
      !IsOverriddenBelow(request.document, aboveTake, request.element, request.path)) {
    OverrideRequest main;
    main.document = request.document;
    main.element = request.element;
    main.take = aboveTake;
    main.path = request.path;
    RemoveOverrideParameter(main);
  }
}

void RemoveElementOverride(BaseList2D* take, TakeAccess* access, BaseList2D* element, const ParamPath& path) {
  if (!access || !access->GetDocument() || !element) return;
  ParamPath used = path;
  BaseList2D* redirected = nullptr;
  if (!element->RedirectParameter(path, &used, &redirected) || !redirected) {
    // Set back to the caller's path, because the redirection may have written to it even when it
    // gave no element.
    used = path;
    redirected = element;
  }
  OverrideRequest request;
  request.document = access->GetDocument();
  request.element = redirected;
  request.take = take;
  request.path = used;
  access->RemoveOverrideParameter(request);
}

}  // namespace Tessera
