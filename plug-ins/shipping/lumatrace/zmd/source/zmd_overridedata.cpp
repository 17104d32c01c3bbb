// Overrides: the node data that records which parameters of one element a
// take changes, its stored form and copy, and the transfer of values and
// tracks between an override and the scene.
#include "tessera/Animation.h"
#include "tessera/BaseDocument.h"
#include "tessera/HyperFile.h"
#include "tessera/PluginNode.h"
#include "tessera/Takes.h"
#include "tessera/Threads.h"

namespace Tessera {
namespace {

// The enabled state travels as this flag bit, not as a parameter value. Both transfer functions
// copy the bit when a path starts with kEnabledId.
constexpr int32_t kBitEnabledOff = 4;
constexpr int32_t kEnabledId = -1;
// A group whose key is just this id is skipped by both transfer directions, though it is still
// stored and copied with the others.
constexpr int32_t kNeverTransferred = -2;
// ApplyToScene sets this parameter ahead of all others, on targets of type 5155 only, and its
// general loop leaves the group out for every target.
constexpr int32_t kAppliedFirst = 928;
constexpr int32_t kParamFlagOverridden = 4;
// Paths whose first level has this data type are grouped under that first level, so the components
// of one vector share a group.
constexpr int32_t kTypeVector = 23;

// The bytes an empty stored group or entry takes at least. Stored counts
// come from the file and size the group and entry arrays: a negative count,
// or one the rest of the stream cannot hold, is damage and fails the read
// before anything is allocated.
constexpr int64_t kMinStoredRecord = 5;

// The count is compared as well, so a longer path that merely starts with the id does not match.
bool IsOneLevel(const ParamPath& key, int32_t id) { return key.GetCount() == 1 && key.GetLevel(0).id == id; }

// A track whose first curve is absent or has no keys is treated as no track at all.
CTrack* KeyedTrack(const BaseList2D* e, const ParamPath& path) {
  CTrack* t = e ? e->FindTrack(path) : nullptr;
  if (!t) return nullptr;
  CCurve* c = t->GetCurve(0, false);
  return c && c->GetKeyCount() >= 1 ? t : nullptr;
}

// The track is unlinked before it is deleted so that the element's track list never holds a dead
// entry. A null element or an absent track is accepted.
void DestroyTrack(BaseList2D* e, const ParamPath& path) {
  if (CTrack* t = e ? e->FindTrack(path) : nullptr) {
    GeListNode::Unlink(t);
    DeleteObj(t);
  }
}

bool CopyTrackOnto(const CTrack* track, BaseList2D* to, const ParamPath& path) {
  auto* copy = static_cast<CTrack*>(const_cast<CTrack*>(track)->GetClone(0, nullptr));
  if (!copy) return false;
  // The old track goes only after the clone exists, so a failed clone leaves the destination's
  // animation as it was.
  DestroyTrack(to, path);
  return to->InsertTrackSorted(copy);
}

// Below level 3 a key is stored as a bare id, which becomes a one-level path; from level 3 on the
// whole path is stored.
bool ReadKey(HyperFile* hf, int32_t level, ParamPath* key) {
  if (level >= 3) return key->Read(hf);
  int32_t id = 0;
  if (!hf->ReadInt32(&id)) return false;
  key->InitFromId(id);
  return true;
}

// The first path is stored in full at every level. The second one is absent at level 0 and
// otherwise follows the key form of its level.
bool ReadEntry(HyperFile* hf, int32_t level, OverrideParamEntry* e) {
  if (!e->path.Read(hf) || !hf->ReadInt32(&e->value)) return false;
  if (level <= 0) return true;
  return ReadKey(hf, level, &e->second);
}

void ClearOverriddenMark(BaseList2D* e, const ParamPath& path) {
  e->SetParamState(path, e->GetParamState(path, 0) & ~kParamFlagOverridden);
  // For a vector component the mark is also cleared on the whole vector. A path of two levels thus
  // clears two marks, while the one-level path of the vector itself clears one.
  if (path.GetLevel(0).dataType == kTypeVector && path.GetCount() > 1) {
    ParamPath base(path.GetLevel(0));
    e->SetParamState(base, e->GetParamState(base, 0) & ~kParamFlagOverridden);
  }
}

// A null entry means that no transfers are being tracked, so nothing counts as already done.
bool ListedIn(const OverrideMap::Entry* entry, const ParamPath& key, const ParamPath& path) {
  if (!entry) return false;
  OverrideParamGroup* g = FindGroup(entry->groups, key);
  return g && g->Find(path);
}

// Notes that a path has been transferred, so that ListedIn makes a later override given the same
// entry skip it. Without an entry there is nothing to note, and a path already present is not
// added twice; both are success.
bool Record(OverrideMap::Entry* entry, const ParamPath& key, const ParamPath& path) {
  if (!entry) return true;
  bool added = false;
  OverrideParamGroup* g = FindOrAddGroup(entry->groups, key, &added);
  if (!g) return false;
  if (g->Find(path)) return true;
  OverrideParamEntry* e = g->entries.Append();
  if (!e) return false;
  e->path = path;
  return true;
}

BaseList2D* TakeParent(const BaseList2D* take) { return take ? take->GetParent() : nullptr; }

}  // namespace

// ---------------------------------------------------------------------------
// Groups of overridden parameters

OverrideParamEntry* OverrideParamGroup::Find(const ParamPath& path) const {
  for (int32_t i = 0; i < entries.GetCount(); ++i)
    if (entries.At(i)->path.IsEqual(path)) return entries.At(i);
  return nullptr;
}

// Gives the key of the group a path belongs to. Two components of one vector yield the same
// one-level key and become two entries of one group; any other path is its own key.
ParamPath OverrideKey(const ParamPath& path) {
  if (path.GetLevel(0).dataType == kTypeVector) return ParamPath(path.GetLevel(0));
  return path;
}

OverrideParamGroup* FindGroup(const OverrideGroups& groups, const ParamPath& key) {
  for (int32_t i = 0; i < groups.GetCount(); ++i)
    if (groups.At(i)->key.IsEqual(key)) return groups.At(i);
  return nullptr;
}

OverrideParamGroup* FindOrAddGroup(OverrideGroups& groups, const ParamPath& key, bool* added) {
  // The flag is cleared first, so it is defined on every return, including a failed append; only a
  // newly made group sets it.
  if (added) *added = false;
  if (OverrideParamGroup* g = FindGroup(groups, key)) return g;
  OverrideParamGroup* g = groups.Append();
  if (!g) return nullptr;
  g->key = key;
  if (added) *added = true;
  return g;
}

bool CopyGroups(const OverrideGroups& from, OverrideGroups& to) {
  // The destination is emptied before anything is read from the source, so both must be different
  // arrays. When memory runs short, it is left with the part copied so far.
  to.Free();
  for (int32_t i = 0; i < from.GetCount(); ++i) {
    const OverrideParamGroup* s = from.At(i);
    OverrideParamGroup* g = to.Append();
    if (!g) return false;
    g->key = s->key;
    for (int32_t k = 0; k < s->entries.GetCount(); ++k) {
      OverrideParamEntry* e = g->entries.Append();
      if (!e) return false;
      OverrideParamEntry copy;
      copy.path = s->entries.At(k)->path;
      copy.value = s->entries.At(k)->value;
      copy.second = s->entries.At(k)->second;
      e->TakeFrom(copy);
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// Override data

BaseOverrideData::~BaseOverrideData() {
  derived_.Free();
  take_.Clear();
  group_.Clear();
  source_.Clear();
  groups_.Free();
  DeleteObj(attached_);
}

// Takes ownership: the previous object is deleted, as is the last one in Free or the destructor.
// Passing the object already attached must not delete it, hence the comparison.
void BaseOverrideData::SetAttached(BaseList2D* object) {
  if (attached_ != object) DeleteObj(attached_);
  attached_ = object;
}

bool BaseOverrideData::RedirectParameter(BaseList2D* element, const ParamPath& path, ParamPath* outPath,
                                         BaseList2D** outElement) {
  if (!element) return false;
  // Overrides live in their element's override branch, outside the
  // document's lists: the document is the overridden element's.
  BaseDocument* doc = element->GetDocument();
  if (!doc) {
    BaseList2D* overridden = Override::GetOverriddenElement(element);
    doc = overridden ? overridden->GetDocument() : nullptr;
  }
  // The document may still be null here; Override::RedirectParameter then finds no current take
  // and answers false.
  return Override::RedirectParameter(element, doc, path, outPath, outElement);
}

bool BaseOverrideData::Init(BaseList2D*) {
  groups_.Free();
  derived_.Free();
  return true;
}

void BaseOverrideData::Free(BaseList2D*) {
  groups_.Free();
  DeleteObj(attached_);
  derived_.Free();
}

// Writes the full form, with whole paths for keys and for both paths of an entry, which ReadData
// understands from level 3 on. Any change to the order or the fields here has to be matched there.
bool BaseOverrideData::Write(HyperFile* hf) {
  if (!hf->WriteInt32(groups_.GetCount())) return false;
  for (int32_t i = 0; i < groups_.GetCount(); ++i) {
    const OverrideParamGroup* g = groups_.At(i);
    if (!g->key.Write(hf) || !hf->WriteInt32(g->entries.GetCount())) return false;
    for (int32_t k = 0; k < g->entries.GetCount(); ++k) {
      const OverrideParamEntry* e = g->entries.At(k);
      if (!e->path.Write(hf) || !hf->WriteInt32(e->value) || !e->second.Write(hf)) return false;
    }
  }
  // The 0 is the count of a block that ReadData reads and drops between the group link and the
  // source link. Without it, the start of the source link would be taken for that count.
  if (!take_.Write(hf) || !group_.Write(hf) || !hf->WriteInt32(0) || !source_.Write(hf)) return false;
  // The number of links precedes them in the stream, so the live ones are counted first. Both
  // loops must apply the same test: with three slots, one of which has lost its target, 2 is
  // written and then two links.
  int32_t live = 0;
  for (int32_t i = 0; i < derived_.GetCount(); ++i)
    if (derived_.At(i)->link && derived_.At(i)->link->GetTarget()) ++live;
  if (!hf->WriteInt32(live)) return false;
  for (int32_t i = 0; i < derived_.GetCount(); ++i) {
    BaseLink* l = derived_.At(i)->link;
    if (l && l->GetTarget() && !l->Write(hf)) return false;
  }
  return true;
}

bool BaseOverrideData::ReadData(HyperFile* hf, int32_t, int32_t level) {
  // A good read also ends in false, so a bare false cannot signal damage; fail therefore puts an
  // error on the stream as well.
  auto fail = [hf] {
    hf->SetError(kFileErrMemory);
    return false;
  };
  groups_.Free();
  int32_t count = 0;
  if (!hf->ReadInt32(&count) || !hf->CountFits(count, kMinStoredRecord)) return fail();
  for (int32_t i = 0; i < count; ++i) {
    ParamPath key;
    int32_t n = 0;
    // Key and entry count are read and checked before the group is appended, so a damaged header
    // leaves no empty group behind.
    if (!ReadKey(hf, level, &key) || !hf->ReadInt32(&n) || !hf->CountFits(n, kMinStoredRecord)) return fail();
    OverrideParamGroup* g = groups_.Append();
    if (!g) return fail();
    g->key = key;
    for (int32_t k = 0; k < n; ++k) {
      OverrideParamEntry* e = g->entries.Append();
      if (!e) return fail();
      if (!ReadEntry(hf, level, e)) return false;
    }
  }
  if (!take_.Read(hf) || !group_.Read(hf)) return fail();
  // Past this point the answer is false whatever is read, as for every node
  // data: the owner skips the rest of the chunk.
  if (level <= 0) return false;
  int32_t legacy = 0;
  if (!hf->ReadInt32(&legacy) || !hf->CountFits(legacy, kMinStoredRecord)) return fail();
  // Each record here is a key with exactly one entry, without an entry count of its own. The
  // contents are dropped; they are read only to bring the stream to the source link.
  for (int32_t i = 0; i < legacy; ++i) {
    ParamPath key;
    OverrideParamEntry dropped;
    if (!ReadKey(hf, level, &key) || !ReadEntry(hf, level, &dropped)) return fail();
  }
  if (level < 2) return false;
  int32_t links = 0;
  if (!source_.Read(hf) || !hf->ReadInt32(&links) || !hf->CountFits(links, 1)) return false;
  // The derived links are replaced only from level 2 on and once their count has passed the check;
  // before that the present ones stay untouched.
  derived_.Free();
  for (int32_t i = 0; i < links; ++i) {
    LinkSlot* s = derived_.Append();
    if (!s || !(s->link = BaseLink::Alloc())) return fail();
    if (!s->link->Read(hf)) return false;
  }
  return false;
}

// The attached object is not carried over: it has a single owner, and sharing the pointer would
// make two override data delete the same object.
bool BaseOverrideData::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<BaseOverrideData*>(dest);
  if (!d) return false;
  if (!CopyGroups(groups_, d->groups_)) return false;
  // With this flag, the take and group links are copied through the translation table. Without it,
  // the copy is pointed at the very take and group of the original, so GetTake gives the same take
  // for both.
  if (flags & 0x400) {
    take_.CopyTo(&d->take_, &trans);
    group_.CopyTo(&d->group_, &trans);
  } else {
    d->take_.SetTarget(take_.GetTarget());
    d->group_.SetTarget(group_.GetTarget());
  }
  source_.CopyTo(&d->source_, &trans);
  d->derived_.Free();
  for (int32_t i = 0; i < derived_.GetCount(); ++i) {
    LinkSlot* s = d->derived_.Append();
    if (!s || !(s->link = BaseLink::Alloc())) return false;
    // Each source slot gets a slot in the copy, and a null source link becomes an allocated link
    // without a target.
    if (BaseLink* l = derived_.At(i)->link) l->CopyTo(s->link, &trans);
  }
  return true;
}

// Looks first at the element's own node data and then at entry 0 of a plug-in node, which is where
// NewOverrideElement puts it. Null means that the element is no override, and the functions below
// use this as their type test.
BaseOverrideData* GetOverrideData(const BaseList2D* ov) {
  if (!ov) return nullptr;
  if (auto* d = dynamic_cast<BaseOverrideData*>(ov->GetNodeData())) return d;
  auto* node = dynamic_cast<const PluginNode*>(ov);
  return node ? dynamic_cast<BaseOverrideData*>(node->GetEntryData(0)) : nullptr;
}

// Overrides are made as plug-in nodes of sub-type 431000051. One account
// gives overrides a class of their own that keeps the element's read, write
// and copy unchanged; the account of the override's stored form requires its
// override data to be written in the plug-in node's data chunk so that it
// reads back as a plug-in node with its data, and leaves the class open. An
// element that keeps the plain element write stores no override data at all,
// so every override would be lost on saving: the stored form settles it.
BaseList2D* NewOverrideElement() {
  auto* ov = new PluginNode(TakeIds::kOverride);
  if (!ov) return nullptr;
  bool known = false;
  // An override without its data would not be recognised by GetOverrideData, so the half-made node
  // is deleted. On success the caller owns the node, which is in no list yet.
  if (!ov->AddEntry(TakeIds::kOverride, &known)) {
    DeleteObj(ov);
    return nullptr;
  }
  return ov;
}

// ---------------------------------------------------------------------------
// Element-level operations

namespace Override {

// The group is found by the shared key, but the entry must match the full path. With only the
// first component of a vector listed, neither its second component nor the whole vector counts as
// overridden.
bool IsOverridden(const BaseList2D* ov, const ParamPath& path) {
  BaseOverrideData* d = GetOverrideData(ov);
  OverrideParamGroup* g = d ? FindGroup(d->GetGroups(), OverrideKey(path)) : nullptr;
  return g && g->Find(path);
}

// An override sits below the element it changes, so the element is simply its parent.
BaseList2D* GetOverriddenElement(const BaseList2D* ov) {
  return ov && GetOverrideData(ov) ? ov->GetParent() : nullptr;
}

BaseList2D* GetTake(const BaseList2D* ov) {
  BaseOverrideData* d = GetOverrideData(ov);
  return d ? dynamic_cast<BaseList2D*>(d->GetTakeLink()->GetTarget()) : nullptr;
}

// A null take is refused, while SetGroup and SetSource hand null on to their links.
bool SetTake(BaseList2D* ov, BaseList2D* take) {
  BaseOverrideData* d = GetOverrideData(ov);
  if (!d || !take) return false;
  d->GetTakeLink()->SetTarget(take);
  return true;
}

BaseList2D* GetGroup(const BaseList2D* ov) {
  BaseOverrideData* d = GetOverrideData(ov);
  return d ? dynamic_cast<BaseList2D*>(d->GetGroupLink()->GetTarget()) : nullptr;
}

void SetGroup(BaseList2D* ov, BaseList2D* group) {
  if (BaseOverrideData* d = GetOverrideData(ov)) d->GetGroupLink()->SetTarget(group);
}

// outGroup is written only when there is a group, so a caller's preset value survives a false
// result.
bool GetGroupIfSet(const BaseList2D* ov, TakeAccess*, BaseList2D** outGroup) {
  BaseList2D* group = GetGroup(ov);
  if (!group) return false;
  if (outGroup) *outGroup = group;
  return true;
}

BaseList2D* GetSource(const BaseList2D* ov) {
  BaseOverrideData* d = GetOverrideData(ov);
  return d ? dynamic_cast<BaseList2D*>(d->GetSourceLink()->GetTarget()) : nullptr;
}

void SetSource(BaseList2D* ov, BaseList2D* source) {
  if (BaseOverrideData* d = GetOverrideData(ov)) d->GetSourceLink()->SetTarget(source);
}

// A target already linked is not added again. If the link cannot be allocated, the slot stays
// behind with a null link, which is why the loops over these slots test the link before its
// target.
void AddDerived(BaseList2D* ov, BaseList2D* derived) {
  BaseOverrideData* d = GetOverrideData(ov);
  if (!d || !derived) return;
  LinkArray& links = d->GetDerivedLinks();
  for (int32_t i = 0; i < links.GetCount(); ++i)
    if (links.At(i)->link && links.At(i)->link->GetTarget() == derived) return;
  LinkSlot* s = links.Append();
  if (s && (s->link = BaseLink::Alloc())) s->link->SetTarget(derived);
}

// Links whose target is gone do not count, so the answer can turn false without any slot being
// removed.
bool HasDerived(const BaseList2D* ov) {
  BaseOverrideData* d = GetOverrideData(ov);
  if (!d) return false;
  for (int32_t i = 0; i < d->GetDerivedLinks().GetCount(); ++i)
    if (BaseLink* l = d->GetDerivedLinks().At(i)->link; l && l->GetTarget()) return true;
  return false;
}

int32_t GetGroupCount(const BaseList2D* ov) {
  BaseOverrideData* d = GetOverrideData(ov);
  return d ? d->GetGroups().GetCount() : 0;
}

// Paths are appended to whatever out already holds. On a failed append, the paths added so far
// remain.
bool GetAllParams(const BaseList2D* ov, OverridePathArray* out) {
  BaseOverrideData* d = GetOverrideData(ov);
  if (!d || !out) return false;
  const OverrideGroups& groups = d->GetGroups();
  for (int32_t i = 0; i < groups.GetCount(); ++i) {
    const OverrideParamGroup* g = groups.At(i);
    for (int32_t k = 0; k < g->entries.GetCount(); ++k) {
      OverridePath* slot = out->Append();
      if (!slot) return false;
      slot->path = g->entries.At(k)->path;
    }
  }
  return true;
}

bool HasTrack(const BaseList2D* ov, const ParamPath& path) {
  return IsOverridden(ov, path) && KeyedTrack(ov, path) != nullptr;
}

// A track is removed only if the override lists the path, and the answer is true even when there
// was nothing to remove.
bool RemoveTrack(BaseList2D* ov, const ParamPath& path) {
  if (IsOverridden(ov, path)) DestroyTrack(ov, path);
  return true;
}

GeData GetValue(BaseList2D* ov, const ParamPath& path) {
  GeData v;
  // A parameter that cannot be read yields the integer 0, not an empty value.
  if (!ov || !ov->GetParameter(path, &v)) return GeData(int32_t(0));
  return v;
}

// Decides whether the override determines the parameter while the given take is in effect. That
// holds in its own take, and in takes below it as long as no nearer ancestor overrides the same
// path of the same element.
bool IsActiveIn(const BaseList2D* ov, BaseDocument* doc, const BaseList2D* take, const ParamPath& path) {
  if (!take || !doc || !IsOverridden(ov, path)) return false;
  BaseList2D* own = GetTake(ov);
  if (!own || own == take) return true;
  BaseList2D* element = GetOverriddenElement(ov);
  if (!element || !IsSelfOrAncestor(take, own)) return false;
  TakeAccess* access = doc->GetTakeData();
  // The walk goes upwards from the parent, and the first ancestor with an override of this path
  // decides. With takes A, B, C nested in that order and the override in A, asking for C looks at
  // B first: an override there gives false, otherwise A is reached and gives true.
  for (BaseList2D* t = TakeParent(take); t; t = TakeParent(t)) {
    BaseList2D* other = FindTakeOverride(t, access, element);
    if (other && IsOverridden(other, path)) {
      BaseTakeData* td = GetTakeData(t);
      // Finding the override's own take confirms it, except when that take is the main one.
      return t == own && !(td && td->IsMain());
    }
  }
  return true;
}

bool RedirectParameter(const BaseList2D* ov, BaseDocument* doc, const ParamPath& path, ParamPath* outPath,
                       BaseList2D** outElement) {
  TakeAccess* access = doc ? doc->GetTakeData() : nullptr;
  BaseList2D* current = access ? access->GetCurrentTake() : nullptr;
  BaseList2D* own = GetTake(ov);
  if (!current || !own) return false;
  // In the override's own take the path is redirected without asking whether it is listed; only
  // for another current take does IsActiveIn decide.
  if (own != current && !IsActiveIn(ov, doc, current, path)) return false;
  BaseList2D* element = GetOverriddenElement(ov);
  if (!element) return false;
  if (outElement) *outElement = element;
  if (outPath) *outPath = path;
  return true;
}

// Takes the element's present state into the override, one listed path at a time. The first
// failure ends the call, and paths handled before it keep their new state in both the override and
// the entry.
bool SaveFromScene(BaseList2D* ov, BaseDocument* doc, OverrideMap::Entry* entry) {
  BaseOverrideData* d = GetOverrideData(ov);
  BaseList2D* e = GetOverriddenElement(ov);
  if (!d || !doc || !doc->GetTakeData() || !GetTake(ov) || !e) return false;
  const bool main = IsMainThread();
  OverrideGroups& groups = d->GetGroups();
  for (int32_t i = 0; i < groups.GetCount(); ++i) {
    OverrideParamGroup* g = groups.At(i);
    // The reserved key is compared as a whole, so the group is passed over before any of its
    // entries is looked at.
    if (IsOneLevel(g->key, kNeverTransferred)) continue;
    for (int32_t k = 0; k < g->entries.GetCount(); ++k) {
      const ParamPath path = g->entries.At(k)->path;
      if (ListedIn(entry, g->key, path)) continue;
      if (path.GetLevel(0).id == kEnabledId) {
        if (e->TestFlags(kBitEnabledOff))
          ov->SetFlags(kBitEnabledOff);
        else
          ov->ClearFlags(kBitEnabledOff);
      } else if (CTrack* track = e->FindTrack(path)) {
        // The track is moved, not copied: afterwards the element has none for this path. The
        // override's old track goes first so that only one per path remains. A track without keys
        // is moved too, though HasTrack will not report it later.
        DestroyTrack(ov, path);
        GeListNode::Unlink(track);
        if (!ov->InsertTrackSorted(track)) return false;
      } else {
        // The override now holds a plain value, so a track left from an earlier save must go, or
        // HasTrack would make ApplyToScene use it instead.
        DestroyTrack(ov, path);
        GeData v;
        if (!e->GetParameter(path, &v) || !ov->SetParameter(path, v)) return false;
      }
      // The path is recorded only after its transfer has succeeded, so an entry never lists a path
      // that failed here.
      if (!Record(entry, g->key, path)) return false;
      // The marks on the scene element are changed on the main thread only; on other threads the
      // values are transferred and the marks stay.
      if (main) ClearOverriddenMark(e, path);
    }
  }
  return true;
}

// The reverse of SaveFromScene, with the option of writing to another element. Even with a target
// given, the override must still have a take and an overridden element.
bool ApplyToScene(BaseList2D* ov, BaseDocument* doc, OverrideMap::Entry* entry, BaseList2D* target) {
  BaseOverrideData* d = GetOverrideData(ov);
  BaseList2D* e = GetOverriddenElement(ov);
  if (!d || !GetTake(ov) || !e) return false;
  if (!target) target = e;
  OverrideGroups& groups = d->GetGroups();
  const ParamPath first(kAppliedFirst);
  // This parameter is set before the loop so that the remaining ones meet a target that already
  // has it. It is tracked as a whole group: any group under this key in the entry suppresses it,
  // and afterwards all its paths are recorded.
  if (target->IsInstanceOf(5155)) {
    OverrideParamGroup* g = FindGroup(groups, first);
    if (g && !(entry && FindGroup(entry->groups, first))) {
      target->SetParameter(first, GetValue(ov, first));
      for (int32_t k = 0; k < g->entries.GetCount(); ++k)
        if (!Record(entry, first, g->entries.At(k)->path)) return false;
    }
  }
  for (int32_t i = 0; i < groups.GetCount(); ++i) {
    OverrideParamGroup* g = groups.At(i);
    if (IsOneLevel(g->key, kNeverTransferred) || g->key.IsEqual(first)) continue;
    for (int32_t k = 0; k < g->entries.GetCount(); ++k) {
      const ParamPath path = g->entries.At(k)->path;
      if (ListedIn(entry, g->key, path)) continue;
      if (path.GetLevel(0).id == kEnabledId) {
        if (ov->TestFlags(kBitEnabledOff))
          target->SetFlags(kBitEnabledOff);
        else
          target->ClearFlags(kBitEnabledOff);
      } else if (HasTrack(ov, path)) {
        // The track is cloned, not moved as in SaveFromScene, so the override keeps its own and
        // can be applied again.
        if (!CopyTrackOnto(ov->FindTrack(path), target, path)) return false;
      } else {
        // The target's track is removed so that the fixed value is not left beside an animation of
        // the same parameter. The result of SetParameter is not consulted, so a refused value does
        // not stop the loop.
        DestroyTrack(target, path);
        target->SetParameter(path, GetValue(ov, path));
      }
      if (!Record(entry, g->key, path)) return false;
    }
  }
  return true;
}

bool SaveAll(BaseList2D* ov, BaseDocument* doc, OverrideGroups* out) {
  // A null entry means that no path is skipped as already transferred. Success also proves that
  // the override data exists, so the next line can use it without a test.
  if (!SaveFromScene(ov, doc, nullptr)) return false;
  // out must not be the override's own group array, because CopyGroups empties its destination
  // first.
  return !out || CopyGroups(GetOverrideData(ov)->GetGroups(), *out);
}

bool ApplyAll(BaseList2D* ov, BaseDocument* doc, OverrideGroups* out, BaseList2D* target) {
  if (!ApplyToScene(ov, doc, nullptr, target)) return false;
  return !out || CopyGroups(GetOverrideData(ov)->GetGroups(), *out);
}

// The path only decides whether the scene is touched; when it is, the whole override is applied
// and not just this parameter.
void UpdateSceneIfActive(BaseList2D* ov, TakeAccess* access, const ParamPath& path) {
  BaseList2D* current = access ? access->GetCurrentTake() : nullptr;
  if (!current) return;
  if (GetTake(ov) == current || IsActiveIn(ov, access->GetDocument(), current, path))
    ApplyToScene(ov, access->GetDocument(), nullptr, nullptr);
}

}  // namespace Override

}  // namespace Tessera
