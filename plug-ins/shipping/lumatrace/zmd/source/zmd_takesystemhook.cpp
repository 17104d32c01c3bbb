// The take system hook: the take tree, the current take, take numbering
// and names; the document's take accessor; tree walks shared by the take code.
#include "tessera/BaseDocument.h"
#include "tessera/DebugStop.h"
#include "tessera/HyperFile.h"
#include "tessera/LinkList.h"
#include "tessera/PluginNode.h"
#include "tessera/SceneHook.h"
#include "tessera/Takes.h"

namespace Tessera {
namespace {

const char kSource[] = "zmd_takesystemhook";
constexpr int32_t kBitHasChildren = 64;

// Thin forwarders to the list operations.
BaseList2D* Next(const BaseList2D* e) { return static_cast<BaseList2D*>(e->GetNext()); }
BaseList2D* Parent(const BaseList2D* e) { return e->GetParent(); }
BaseList2D* FirstChild(const BaseList2D* e) { return static_cast<BaseList2D*>(e->GetFirstChild()); }

// An empty tail is not a number: for "Cam." with from at 4 the answer is false.
bool IsDigits(const String& s, int32_t from) {
  if (from >= s.GetLength()) return false;
  for (int32_t i = from; i < s.GetLength(); ++i) {
    const int32_t c = s.GetAt(i);
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The take itself is skipped, otherwise its own name would count as taken. A null first sibling
// means no clash.
bool SiblingHasName(const BaseList2D* first, const BaseList2D* self, const String& name) {
  for (const BaseList2D* s = first; s; s = Next(s))
    if (s != self && s->GetName().Compare(name) == 0) return true;
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Helpers

TakeSystemHook* GetTakeSystem(const BaseDocument* doc) {
  // A missing document, a missing hook and a hook with other data all end in null, so callers need
  // just one test.
  if (!doc) return nullptr;
  BaseSceneHook* hook = doc->FindSceneHook(TakeIds::kHook);
  return hook ? dynamic_cast<TakeSystemHook*>(hook->GetNodeData()) : nullptr;
}

// The take's data sits in an entry of a plugin node, and GetTakeData looks for it there. The
// caller owns the element until it is inserted into a tree.
BaseList2D* NewTakeElement() {
  auto* take = new PluginNode(TakeIds::kTake);
  if (!take) return nullptr;
  bool known = false;
  if (!take->AddEntry(TakeIds::kTake, &known)) {
    DeleteObj(take);
    return nullptr;
  }
  return take;
}

// Takes the address of the pointer so that it can be cleared along with the element.
void DestroyElement(BaseList2D** element) {
  if (!element || !*element) return;
  DeleteObj(*element);
  *element = nullptr;
}

// Visits parents before children: Main with children A and B, where A holds A1, gives Main, A, A1,
// B. It climbs as far as needed to find a next sibling, so a walk over one subtree must test for
// its own end.
BaseList2D* NextInTree(const BaseList2D* element) {
  if (!element) return nullptr;
  if (BaseList2D* c = FirstChild(element)) return c;
  for (const BaseList2D* e = element; e; e = Parent(e))
    if (BaseList2D* n = Next(e)) return n;
  return nullptr;
}

// An element counts as its own ancestor here. A null on either side gives false, so callers can
// pass a current take that may not exist.
bool IsSelfOrAncestor(const BaseList2D* element, const BaseList2D* candidate) {
  if (!candidate) return false;
  for (const BaseList2D* e = element; e; e = Parent(e))
    if (e == candidate) return true;
  return false;
}

void UnlinkAndDestroy(BaseList2D* element) {
  if (!element) return;
  element->Remove();
  DeleteObj(element);
}

// Looks at the node's own data first, then at the first entry of a plugin node, the form
// NewTakeElement builds. Null means the element carries no take data.
BaseTakeData* GetTakeData(const BaseList2D* take) {
  if (!take) return nullptr;
  if (auto* d = dynamic_cast<BaseTakeData*>(take->GetNodeData())) return d;
  auto* node = dynamic_cast<const PluginNode*>(take);
  return node ? dynamic_cast<BaseTakeData*>(node->GetEntryData(0)) : nullptr;
}

bool OverrideGroupData::Init(BaseList2D* node) {
  if (!node) return false;
  GeData empty;
  if (!empty.InitCustomEmpty(LinkListData::kTypeId)) return false;
  node->GetDataContainer()->SetData(1000, empty);
  return true;
}

// ---------------------------------------------------------------------------
// The hook's data

TakeSystemHook::~TakeSystemHook() {
  cameras_.Free();
  renders_.Free();
  // The link lets go of the current take before the tree holding that take is deleted.
  current_.Clear();
  DeleteObj(takes_);
}

bool TakeSystemHook::Init(BaseList2D* node) {
  if (!takes_) takes_ = new RootPluginNode();
  if (!takes_) return false;
  firstValue_ = 0;
  branchName_ = String("Take System Branch");
  if (!node) return false;
  node->GetDataContainer()->SetInt32(TakeIds::kTakeCounter, 0);
  node->GetDataContainer()->SetBool(5001, true);
  // A tree that already has takes is kept, so a repeated call does not add a second main take.
  if (takes_->GetFirst()) return true;
  BaseList2D* main = NewTakeElement();
  if (!main) return false;
  // The first place in the root list is what makes this the main take for GetMainTake; the flag
  // set below is what DeleteTake checks.
  takes_->InsertFirst(main);
  main->SetName(String("Main"));
  current_.SetTarget(main);
  BaseTakeData* data = GetTakeData(main);
  if (!data) {
    DebugStop(56, kSource);
    return false;
  }
  data->SetMain(true);
  return true;
}

void TakeSystemHook::Free(BaseList2D*) {
  cameras_.Free();
  renders_.Free();
  extra_ = 0;
  DeleteObj(takes_);
}

// ReadData relies on this order. The second flag travels as a 32-bit integer, 0 or 1, unlike the
// first one, and has to be read back the same way.
bool TakeSystemHook::Write(HyperFile* hf) {
  if (!takes_) return false;
  return takes_->WriteChunk(hf, TakeIds::kChunkTakeList) && current_.Write(hf) && hf->WriteInt32(firstValue_) &&
         hf->WriteBool(firstFlag_) && hf->WriteInt32(secondValue_) && hf->WriteInt32(secondFlag_ ? 1 : 0) &&
         hf->WriteInt32(flags_);
}

bool TakeSystemHook::ReadData(HyperFile* hf, int32_t, int32_t level) {
  // The answer is false in every case: the hook then skips the rest of its
  // chunk and the file reads on; a failed read shows on the stream.
  if (level <= 0 || !takes_) return false;
  // Drops the main take made by Init, which would otherwise stay in front of the stored takes and
  // be mistaken for the main one.
  takes_->FlushAll();
  // Below level 3 only the take list is read, and the link, values and flags keep what they had.
  if (!takes_->ReadNodeChunks(hf, true) || level < 3) return false;
  int32_t flag = 0;
  if (current_.Read(hf) && hf->ReadInt32(&firstValue_) && hf->ReadBool(&firstFlag_) && hf->ReadInt32(&secondValue_) &&
      hf->ReadInt32(&flag)) {
    secondFlag_ = flag != 0;
    hf->ReadInt32(&flags_);
  }
  return false;
}

bool TakeSystemHook::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<TakeSystemHook*>(dest);
  if (!d || !takes_ || !d->takes_ || !takes_->RootList2D::CopyTo(d->takes_, flags, trans)) return false;
  // The takes have been copied by now, so their counterparts exist when the link to the current
  // one is copied.
  current_.CopyTo(&d->current_, &trans);
  d->firstValue_ = firstValue_;
  d->firstFlag_ = firstFlag_;
  d->secondValue_ = secondValue_;
  d->secondFlag_ = secondFlag_;
  d->flags_ = flags_;
  return true;
}

BaseList2D* TakeSystemHook::GetMainTake() const {
  return takes_ ? static_cast<BaseList2D*>(takes_->GetFirst()) : nullptr;
}

// Only a take of this take tree is current: activating a take of another
// document's tree would apply that document's overrides and backups to the
// elements here, and a take detached from the tree is no longer one of this
// document's takes.
BaseList2D* TakeSystemHook::GetCurrentTake() const {
  auto* t = static_cast<BaseList2D*>(current_.GetTarget());
  return Owns(t) ? t : nullptr;
}

// Climbs to the topmost take and compares the list it stands in with this hook's root list. A
// detached take, or one from another document, ends in a different list or in none.
bool TakeSystemHook::Owns(const BaseList2D* take) const {
  if (!take || !takes_) return false;
  const BaseList2D* top = take;
  while (Parent(top)) top = Parent(top);
  return top->GetList() == takes_;
}

// Saves through the outgoing take, applies the new one, and moves the link only when both
// succeeded. Choosing the take that is already current returns at once without applying it again.
bool TakeSystemHook::SetCurrentTake(BaseDocument* doc, BaseList2D* take) {
  if (!doc || !take || !Owns(take)) return false;
  BaseList2D* current = GetCurrentTake();
  if (current == take) return true;
  if (current) {
    BaseTakeData* data = GetTakeData(current);
    if (!data || !data->Save(doc)) return false;
  }
  BaseTakeData* next = GetTakeData(take);
  if (!next || !next->Apply(doc)) return false;
  current_.SetTarget(take);
  return true;
}

// With a parent the new take becomes its first child; without one it becomes the last child of the
// main take. Each failure before the insertion deletes the take, since no tree holds it yet.
BaseList2D* TakeSystemHook::AddTake(BaseDocument* doc, const String& name, BaseList2D* parent) {
  if (!doc || !takes_) return nullptr;
  BaseList2D* take = NewTakeElement();
  if (!take) return nullptr;
  if (!GetTakeData(take)) {
    DebugStop(389, kSource);
    DeleteObj(take);
    return nullptr;
  }
  BaseList2D* under = parent;
  if (parent) {
    if (parent->GetList() != takes_) {
      DeleteObj(take);
      return nullptr;
    }
    GeListNode::InsertAsFirstChild(take, parent);
  } else {
    under = GetMainTake();
    if (!under) {
      DeleteObj(take);
      return nullptr;
    }
    GeListNode::InsertAsLastChild(take, under);
  }
  under->SetFlags(kBitHasChildren);
  take->SetName(name.IsPopulated() ? name : String("New Take"));
  // Has to follow the insertion, because the names to compare with are found through the parent.
  MakeUniqueTakeName(take);
  BaseContainer* hc = GetNode() ? GetNode()->GetDataContainer() : nullptr;
  const int32_t n = hc ? hc->GetInt32(TakeIds::kTakeCounter, 0) : 0;
  if (hc) hc->SetInt32(TakeIds::kTakeCounter, n + 1);
  // Init sets the counter to 0, so the first added take gets number 1. DeleteTake leaves the
  // counter alone, and a deleted take's number is not handed out again.
  take->GetDataContainer()->SetInt32(TakeIds::kNumber, n + 1);
  take->SetDocument(doc);
  return take;
}

// A name no sibling uses stays as it is. Otherwise a numeric ending or a trailing dot is cut off
// and counting starts afresh: a second "Cam.3" tries "Cam", then "Cam.1", "Cam.2" and so on.
// "Cam.x" keeps its ending and goes on to "Cam.x.1".
void TakeSystemHook::MakeUniqueTakeName(BaseList2D* take) {
  if (!take) return;
  const BaseList2D* first =
      Parent(take) ? FirstChild(Parent(take)) : (take->GetList() ? static_cast<BaseList2D*>(take->GetList()->GetFirst()) : nullptr);
  const String name = take->GetName();
  if (!SiblingHasName(first, take, name)) return;
  String base = name;
  int32_t dot = -1;
  if (name.FindLastChar(u'.', &dot) && dot >= 0) {
    if (dot == name.GetLength() - 1)
      base = name.SubString(0, dot);
    else if (IsDigits(name, dot + 1))
      base = name.SubString(0, dot);
  }
  String candidate = base;
  for (int32_t i = 0; i < 1000; ++i) {
    candidate = i == 0 ? base : String::Concat(String::Concat(base, String(".")), String::FromInt32(i));
    if (!SiblingHasName(first, take, candidate)) break;
  }
  take->SetName(candidate);
}

void TakeSystemHook::DeleteTake(BaseDocument* doc, BaseList2D* take) {
  if (!doc || !take || !Owns(take)) return;
  BaseTakeData* data = GetTakeData(take);
  // The main take and any other take at root level cannot be deleted.
  if ((data && data->IsMain()) || !Parent(take)) return;
  // Switching comes before the reset, since leaving a take saves through its data, which must
  // still be intact. It also covers a current take deeper inside the subtree.
  if (GetCurrentTake() == take || IsSelfOrAncestor(GetCurrentTake(), take)) SetCurrentTake(doc, GetMainTake());
  if (data) data->Reset();
  // The walk ends where it leaves the take's subtree: for a last child that
  // is an uncle or a take further up, not a sibling of the deleted take.
  for (BaseList2D* d = FirstChild(take); d && IsSelfOrAncestor(d, take); d = NextInTree(d))
    if (BaseTakeData* dd = GetTakeData(d)) dd->Reset();
  // This clears only the local parameter; the caller's pointer still holds the old address and
  // must not be used.
  DestroyElement(&take);
}

// ---------------------------------------------------------------------------
// The document's accessor

BaseList2D* TakeAccess::GetMainTake() const {
  TakeSystemHook* ts = GetTakeSystem(doc_);
  return ts ? ts->GetMainTake() : nullptr;
}

BaseList2D* TakeAccess::GetCurrentTake() const {
  TakeSystemHook* ts = GetTakeSystem(doc_);
  return ts ? ts->GetCurrentTake() : nullptr;
}

bool TakeAccess::SetCurrentTake(BaseList2D* take) {
  TakeSystemHook* ts = GetTakeSystem(doc_);
  if (!ts) return false;
  // Null stands for the main take.
  ts->SetCurrentTake(doc_, take ? take : ts->GetMainTake());
  return true;
}

BaseList2D* TakeAccess::AddTake(const String& name, BaseList2D* parent) {
  TakeSystemHook* ts = GetTakeSystem(doc_);
  return ts ? ts->AddTake(doc_, name, parent) : nullptr;
}

void TakeAccess::DeleteTake(BaseList2D* take) {
  if (TakeSystemHook* ts = GetTakeSystem(doc_)) ts->DeleteTake(doc_, take);
}

// Mode 1 places the take before the reference, mode 4 makes it the first child, and other modes
// place it after. Without a reference it becomes the last child of the main take. Next to the main
// take itself it becomes its first child, so nothing lands beside it at root level.
void TakeAccess::InsertTake(BaseList2D* take, BaseList2D* reference, int32_t mode) {
  TakeSystemHook* ts = GetTakeSystem(doc_);
  BaseList2D* main = ts ? ts->GetMainTake() : nullptr;
  BaseList2D* current = ts ? ts->GetCurrentTake() : nullptr;
  if (!main || !current || !take) return;
  // The main take stays first in the root list, and a take cannot move
  // into its own subtree: either would cut takes off the tree.
  if (take == main || !ts->Owns(take) || (reference && (!ts->Owns(reference) || IsSelfOrAncestor(reference, take))))
    return;
  BaseList2D* remembered = nullptr;
  if (IsSelfOrAncestor(current, take)) {
    remembered = current;
    // SetCurrentTake does nothing for the take that is already current. Going through the main
    // take and back is therefore what applies the moved take again, now with the parents it
    // inherits from in the new place.
    ts->SetCurrentTake(doc_, main);
  }
  take->Remove();
  if (mode == 1 && reference && reference != main)
    GeListNode::InsertBefore(take, reference);
  else if (mode == 4 && reference)
    GeListNode::InsertAsFirstChild(take, reference);
  else if (!reference)
    GeListNode::InsertAsLastChild(take, main);
  else if (reference == main)
    GeListNode::InsertAsFirstChild(take, main);
  else
    GeListNode::InsertAfter(take, reference);
  take->SetDocument(doc_);
  if (remembered) ts->SetCurrentTake(doc_, remembered);
}

int32_t TakeAccess::GetTakeFlags() const {
  TakeSystemHook* ts = GetTakeSystem(doc_);
  return ts ? ts->GetFlags() : 0;
}

bool TakeAccess::TestTakeFlags(int32_t mask) const {
  const int32_t f = GetTakeFlags();
  // Bit 0x40 acts as a master switch: flags 0x41 with mask 1 give true, flags 0x01 with the same
  // mask give false. Without a take system the flags are 0 and the answer is false.
  return (f & 0x40) != 0 && (f & mask) != 0;
}

}  // namespace Tessera
