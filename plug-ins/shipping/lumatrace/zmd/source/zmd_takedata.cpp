// The node data of a take: the main flag, the override folders and groups,
// the take's camera and render settings and its list of overrides.
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/HyperFile.h"
#include "tessera/LinkList.h"
#include "tessera/PluginNode.h"
#include "tessera/RenderData.h"
#include "tessera/Takes.h"
#include "tessera/View.h"

namespace Tessera {
namespace {

// The row index is the folder kind, 0 to 6, so the order of the rows carries meaning: kind 2 is
// "Tag" with element type 5694. Moving a row would change what the kind stored in a saved folder
// stands for.
struct FolderRow {
  const char* name;
  int32_t type;
};
constexpr FolderRow kFolders[] = {{"None", 0},     {"Object", 5155},      {"Tag", 5694}, {"Shader", 5707},
                                  {"Material", 5702}, {"Layer", 100004801}, {"Other", -1}};

// Callers read a null result as an empty list. The static cast relies on the type id passed to the
// lookup, so the two must name the same class.
LinkListData* OverrideList(const BaseList2D* take) {
  return take ? static_cast<LinkListData*>(take->GetDataContainer()->GetCustomData(TakeIds::kOverrides,
                                                                                     LinkListData::kTypeId))
              : nullptr;
}

BaseList2D* CurrentTake(const BaseDocument* doc) {
  TakeSystemHook* ts = GetTakeSystem(doc);
  return ts ? ts->GetCurrentTake() : nullptr;
}

// The take must not be null; callers check it first. A target that is no BaseList2D comes back as
// null and so counts as not set.
BaseList2D* LinkedElement(const BaseList2D* take, int32_t id) {
  return dynamic_cast<BaseList2D*>(take->GetDataContainer()->GetLinkTarget(id));
}

}  // namespace

// The bounds here and in FolderElementType match the seven table rows by hand. A new row also
// needs the loop in Init and the range test in CreateFolder widened.
const char* FolderName(int32_t kind) { return kind >= 0 && kind <= 6 ? kFolders[kind].name : ""; }
int32_t FolderElementType(int32_t kind) { return kind >= 0 && kind <= 6 ? kFolders[kind].type : -1; }

// Both roots exist from construction on but have no owner until Init or CopyTo gives them one. The
// destructor deletes them.
BaseTakeData::BaseTakeData() : folders_(new RootPluginNode()), groups_(new RootObject()) {}

BaseTakeData::~BaseTakeData() {
  main_ = false;
  DeleteObj(folders_);
  DeleteObj(groups_);
}

bool BaseTakeData::Init(BaseList2D* node) {
  if (!node) return false;
  GeData empty;
  if (!empty.InitCustomEmpty(LinkListData::kTypeId)) return false;
  // OverrideList looks up this entry, so a new take starts with an empty list instead of none.
  node->GetDataContainer()->SetData(TakeIds::kOverrides, empty);
  if (!folders_ || !groups_) return false;
  folders_->SetOwner(node);
  groups_->SetOwner(node);
  foldersName_ = String("Override Folders");
  groupsName_ = String("Override Groups");
  // Kind 0 has to come first because the other kinds are placed below it. Each goes in as first
  // child, so the finished order runs backwards, from "Other" down to "Object".
  for (int32_t kind = 0; kind <= 6; ++kind)
    if (!CreateFolder(kind)) return false;
  return true;
}

// ReadData expects this same order: main flag, folders, groups. The chain stops at the first part
// that fails to write.
bool BaseTakeData::Write(HyperFile* hf) {
  if (!folders_ || !groups_) return false;
  return hf->WriteBool(main_) && folders_->WriteChunk(hf, 0) && groups_->WriteChunk(hf, TakeIds::kGroup);
}

bool BaseTakeData::ReadData(HyperFile* hf, int32_t, int32_t level) {
  // As every node data's read, this answers false: the owner skips the rest
  // of the chunk; a failed read shows on the stream.
  if (!hf->ReadBool(&main_) || level < 1 || !folders_ || !groups_) return false;
  // Init has already filled the list with default folders. Without the flush the stored folders
  // would be added beside them. At a level below 1 this point is not reached and the defaults
  // stay.
  folders_->FlushAll();
  if (!folders_->ReadNodeChunks(hf, true)) return false;
  groups_->FlushAll();
  groups_->ReadNodeChunks(hf, true);
  return false;
}

bool BaseTakeData::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<BaseTakeData*>(dest);
  if (!d || !folders_ || !groups_ || !d->folders_ || !d->groups_) return false;
  d->main_ = main_;
  d->foldersName_ = foldersName_;
  d->groupsName_ = groupsName_;
  // The owner is set before the lists are copied, but only where the destination already belongs
  // to a node; otherwise its roots keep the owner they have.
  if (d->GetNode()) {
    d->folders_->SetOwner(d->GetNode());
    d->groups_->SetOwner(d->GetNode());
  }
  // The qualified calls run the RootList2D copy itself, whatever override the root's class may
  // have. Groups are copied only if the folders succeeded.
  return folders_->RootList2D::CopyTo(d->folders_, flags, trans) &&
         groups_->RootList2D::CopyTo(d->groups_, flags, trans);
}

// Turns the linked camera or render settings into a menu number that SetParameter turns back. For
// cameras 0 is none, 1 the view's default camera and i + 2 the list entry i, so the third entry
// reads as 4. Other ids go to the base class.
bool BaseTakeData::GetParameter(const ParamPath& id, GeData* out) {
  const int32_t first = id.GetLevel(0).id;
  if (first != TakeIds::kCameraChoice && first != TakeIds::kRenderChoice) return NodeData::GetParameter(id, out);
  BaseList2D* take = GetNode();
  if (!take || !out) return false;
  TakeSystemHook* ts = GetTakeSystem(take->GetDocument());
  if (first == TakeIds::kCameraChoice) {
    BaseList2D* camera = GetCamera();
    if (!camera) {
      *out = GeData(int32_t(0));
      return true;
    }
    BaseDraw* view = take->GetDocument() ? take->GetDocument()->GetActiveView() : nullptr;
    // Tested ahead of the list, so the default camera reads as 1 even if a list entry links to it
    // as well.
    if (view && camera == view->GetDefaultCamera()) {
      *out = GeData(int32_t(1));
      return true;
    }
    for (int32_t i = 0; ts && i < ts->GetCameraLinks().GetCount(); ++i) {
      BaseLink* l = ts->GetCameraLinks().At(i)->link;
      if (l && l->GetTarget() == camera) {
        *out = GeData(i + 2);
        return true;
      }
    }
    return true;
  }
  BaseList2D* rd = GetRenderData();
  if (!rd) {
    *out = GeData(int32_t(0));
    return true;
  }
  // Render settings have no default entry, so the list starts at 1 instead of 2: entry 0 reads as
  // 1.
  for (int32_t i = 0; ts && i < ts->GetRenderLinks().GetCount(); ++i) {
    BaseLink* l = ts->GetRenderLinks().At(i)->link;
    if (l && l->GetTarget() == rd) {
      *out = GeData(i + 1);
      return true;
    }
  }
  return true;
}

// Reverses the numbering of GetParameter: camera choice 4 picks list entry 2, render choice 4
// picks list entry 3. The setters do the actual work, including the update of the document.
bool BaseTakeData::SetParameter(const ParamPath& id, const GeData& value) {
  const int32_t first = id.GetLevel(0).id;
  if (first != TakeIds::kCameraChoice && first != TakeIds::kRenderChoice) return NodeData::SetParameter(id, value);
  BaseList2D* take = GetNode();
  BaseDocument* doc = take ? take->GetDocument() : nullptr;
  // This may stay null, for a take without a document. The setters then still store the link but
  // leave view and document alone.
  TakeAccess* access = doc ? doc->GetTakeData() : nullptr;
  TakeSystemHook* ts = GetTakeSystem(doc);
  const int32_t n = value.GetIntValue();
  if (first == TakeIds::kCameraChoice) {
    if (n == 0) {
      SetCamera(access, nullptr);
    } else if (n == 1) {
      BaseDraw* view = doc ? doc->GetActiveView() : nullptr;
      SetCamera(access, view ? view->GetDefaultCamera() : nullptr);
    } else if (ts && n >= 2 && n - 2 < ts->GetCameraLinks().GetCount()) {
      BaseLink* l = ts->GetCameraLinks().At(n - 2)->link;
      // An entry whose link has lost its target clears the camera, just as choice 0 does.
      SetCamera(access, l ? dynamic_cast<BaseList2D*>(l->GetTarget()) : nullptr);
    }
    return true;
  }
  // A choice that names no entry, a negative one among them, changes nothing.
  if (n == 0) {
    SetRenderData(access, nullptr);
  } else if (ts && n >= 1 && n - 1 < ts->GetRenderLinks().GetCount()) {
    BaseLink* l = ts->GetRenderLinks().At(n - 1)->link;
    SetRenderData(access, l ? dynamic_cast<BaseList2D*>(l->GetTarget()) : nullptr);
  }
  return true;
}

int32_t BaseTakeData::GetOverrideCount() const {
  LinkListData* list = OverrideList(GetNode());
  return list ? list->GetCount() : 0;
}

BaseList2D* BaseTakeData::GetOverrideAt(int32_t i) const {
  LinkListData* list = OverrideList(GetNode());
  return list ? dynamic_cast<BaseList2D*>(list->GetElement(i)) : nullptr;
}

// The count doubles as the write position and keeps rising past the capacity. With five overrides
// and room for three, three are stored and the count says 5, so a call with a null array asks for
// the size needed. Without a count nothing is stored.
bool BaseTakeData::GetOverrides(BaseList2D** out, int32_t capacity, int32_t* count) const {
  if (!GetNode()) return false;
  if (count) *count = 0;
  for (int32_t i = 0; i < GetOverrideCount(); ++i) {
    BaseList2D* ov = GetOverrideAt(i);
    // Entries that resolve to no element are passed over, so the count can be lower than
    // GetOverrideCount.
    if (!ov) continue;
    if (count && *count < capacity && out) out[*count] = ov;
    if (count) ++*count;
  }
  return true;
}

// The static cast holds as long as only objects enter this list, as AddOverrideGroup ensures for
// the groups it makes.
BaseObject* BaseTakeData::GetFirstOverrideGroup() const {
  return groups_ ? static_cast<BaseObject*>(groups_->GetFirst()) : nullptr;
}

BaseObject* BaseTakeData::AddOverrideGroup() {
  BaseList2D* take = GetNode();
  // Everything the group depends on is checked before it is allocated, so no later step has to
  // delete it again.
  if (!groups_ || !take || !take->GetDocument() || !take->GetDocument()->GetTakeData()) return nullptr;
  BaseObject* group = AllocListElementByType(TakeIds::kGroup);
  if (!group) return nullptr;
  group->SetName(String("New Group"));
  groups_->InsertLast(group);
  group->SetDocument(take->GetDocument());
  return group;
}

BaseList2D* BaseTakeData::GetCamera() const {
  return GetNode() ? LinkedElement(GetNode(), TakeIds::kCamera) : nullptr;
}

BaseList2D* BaseTakeData::GetRenderData() const {
  return GetNode() ? LinkedElement(GetNode(), TakeIds::kRenderData) : nullptr;
}

// Walks from this take up through its parents, and the first one with a camera of its own wins. If
// only the grandparent has one, that camera is returned and definingTake names the grandparent; if
// none has, both are null.
BaseList2D* BaseTakeData::GetEffectiveCamera(BaseList2D** definingTake) const {
  for (BaseList2D* t = GetNode(); t; t = t->GetParent()) {
    if (BaseList2D* c = LinkedElement(t, TakeIds::kCamera)) {
      if (definingTake) *definingTake = t;
      return c;
    }
  }
  if (definingTake) *definingTake = nullptr;
  return nullptr;
}

// The same inheritance as for the camera, followed separately: camera and render settings may come
// from different takes.
BaseList2D* BaseTakeData::GetEffectiveRenderData(BaseList2D** definingTake) const {
  for (BaseList2D* t = GetNode(); t; t = t->GetParent()) {
    if (BaseList2D* r = LinkedElement(t, TakeIds::kRenderData)) {
      if (definingTake) *definingTake = t;
      return r;
    }
  }
  if (definingTake) *definingTake = nullptr;
  return nullptr;
}

// Stores the link on this take first, then brings the view into line. The order matters, as the
// effective camera is looked up through the link just written. A null camera removes the entry, so
// the take inherits from its parents again.
void BaseTakeData::SetCamera(TakeAccess* access, BaseList2D* camera) {
  BaseList2D* take = GetNode();
  if (!take) return;
  if (camera)
    take->GetDataContainer()->SetLink(TakeIds::kCamera, camera);
  else
    take->GetDataContainer()->RemoveData(TakeIds::kCamera);
  BaseDocument* doc = access ? access->GetDocument() : nullptr;
  // Only the current take and its ancestors can influence what the current take shows, so a change
  // on any other take ends here.
  if (!doc || !IsSelfOrAncestor(CurrentTake(doc), take)) return;
  // The view shows the current take's effective camera. Taken from this
  // take instead, a camera set on an ancestor would replace the one the
  // current take defines itself, and the view would no longer show the
  // take that is current until it is activated again.
  BaseDraw* view = doc->GetActiveView();
  const BaseTakeData* current = GetTakeData(CurrentTake(doc));
  if (!view || !current) return;
  BaseList2D* effective = current->GetEffectiveCamera(nullptr);
  // The default camera is handed over as null, the same value used when no take in the chain
  // defines a camera.
  view->SetSceneCamera(effective && effective != view->GetDefaultCamera() ? effective : nullptr);
}

void BaseTakeData::SetRenderData(TakeAccess* access, BaseList2D* renderData) {
  BaseList2D* take = GetNode();
  if (!take) return;
  if (renderData)
    take->GetDataContainer()->SetLink(TakeIds::kRenderData, renderData);
  else
    take->GetDataContainer()->RemoveData(TakeIds::kRenderData);
  BaseDocument* doc = access ? access->GetDocument() : nullptr;
  if (!doc || !IsSelfOrAncestor(CurrentTake(doc), take)) return;
  // As for the camera: the current take's effective render settings, so a
  // change on an ancestor does not replace those the current take defines.
  // A take read from a file may come without its data.
  const BaseTakeData* current = GetTakeData(CurrentTake(doc));
  BaseList2D* effective = current ? current->GetEffectiveRenderData(nullptr) : nullptr;
  auto* rd = dynamic_cast<RenderData*>(effective);
  // With no render settings anywhere in the chain, the document's first ones become active.
  doc->SetActiveRenderData(rd ? rd : doc->GetFirstRenderData());
}

BaseList2D* BaseTakeData::FindFolder(int32_t kind) const {
  for (GeListNode* f = folders_ ? folders_->GetFirst() : nullptr; f; f = f->GetNext()) {
    auto* e = static_cast<BaseList2D*>(f);
    // The fallback of -1 keeps a folder without this entry from being taken for kind 0.
    if (e->GetDataContainer()->GetInt32(10000, -1) == kind) return e;
  }
  return nullptr;
}

BaseList2D* BaseTakeData::GetOrCreateFolder(int32_t kind) {
  if (BaseList2D* f = FindFolder(kind)) return f;
  return CreateFolder(kind);
}

// Kinds 1 to 6 go below the folder of kind 0, which is made on the way if it is missing. The
// recursion ends there, as kind 0 needs no parent and goes into the root list.
BaseList2D* BaseTakeData::CreateFolder(int32_t kind) {
  if (!folders_) return nullptr;
  BaseList2D* parent = nullptr;
  if (kind >= 1 && kind <= 6) {
    parent = GetOrCreateFolder(0);
  } else if (kind != 0) {
    parent = FindFolder(0);
    if (!parent) parent = CreateFolder(0);
  }
  if (kind != 0 && !parent) return nullptr;
  // Folders carry their object data as an entry, the form they read back
  // in, so that a saved folder writes the same bytes again.
  auto* folder = new PluginNode(TakeIds::kFolder);
  bool known = false;
  if (!folder) return nullptr;
  // The folder is not in any list yet, so on failure it has to be deleted here.
  if (!folder->AddEntry(TakeIds::kFolder, &known)) {
    DeleteObj(folder);
    return nullptr;
  }
  folder->SetName(String(FolderName(kind)));
  if (parent)
    GeListNode::InsertAsFirstChild(folder, parent);
  else
    folders_->InsertLast(folder);
  // FindFolder recognises a folder by this number, not by its name, so renaming a folder does no
  // harm.
  folder->GetDataContainer()->SetInt32(10000, kind);
  folder->GetDataContainer()->SetInt32(10001, FolderElementType(kind));
  return folder;
}

// Clears the take's own camera, render settings, overrides and groups, but not the take itself.
// DeleteTake runs this on a take and on its descendants before destroying them.
void BaseTakeData::Reset() {
  BaseList2D* take = GetNode();
  if (!take) return;
  take->GetDataContainer()->RemoveData(TakeIds::kCamera);
  // Only overrides are destroyed: a list read from a file may name any
  // element, the take itself among them.
  for (int32_t i = GetOverrideCount() - 1; i >= 0; --i) {
    BaseList2D* ov = GetOverrideAt(i);
    if (ov && ov != take && GetOverrideData(ov) && !IsSelfOrAncestor(take, ov)) UnlinkAndDestroy(ov);
  }
  if (groups_) groups_->FlushAll();
  BaseDocument* doc = take->GetDocument();
  TakeAccess* access = doc ? doc->GetTakeData() : nullptr;
  SetRenderData(access, nullptr);
  // The link is already gone by now; this call is what makes the view follow, if the current take
  // is this one or lies below it.
  SetCamera(access, nullptr);
}

}  // namespace Tessera
