// The viewport's own state beside its view and numbered properties: its
// groups by kind, the state of model layers in it, keyed marks, redraw
// requests and five lists of 32-bit entries. Everything lives in the
// viewport's tagged data, so undo and copies carry it. A viewport made with
// a scale and a drawing title is a viewport of the one-argument form with
// those two properties written.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "document/Routines.h"
#include "document/WrapperHelpers.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

using namespace routines;
namespace Op = YDFC::SDKOps;

// Installs the SDK handlers that read and change a viewport's lists, marks, layer states and
// redraw counts, and wraps two operations that other parts provide. A list change copies the
// stored bytes into a vector, edits the copy and stores it whole, so a refused edit leaves the
// document as it was. Lists 0 to 3 share one set of handlers made by a template, while list 4 has
// its own because its set can append and its entries can be moved. The property read is chained
// onto the handler installed before it, so the part that provides that handler must be installed
// first. Group and creation handlers are instead looked up at each call.
constexpr int16_t kViewportForwardType = 122;
constexpr int16_t kModelLayer = 1;
constexpr OSType kViewportLayerStateTag = MakeOSType("ydVL");  // shared with the layer-state read
constexpr OSType kMarkTag = MakeOSType("ydVM");
constexpr OSType kRedrawTag = MakeOSType("ydVR");
constexpr OSType kListTag = MakeOSType("ydVF");
constexpr int32_t kListCount = 5;
// Bounds what one viewport keeps in a list.
constexpr size_t kMaxListEntries = 4096;

const Object* Vp(KDObjectHandle h) { return ObjOf(h, {kViewportForwardType}); }

// Gives a copy, so edits to it reach the document only through Store. A list never written reads
// as empty. Only whole entries count: 10 stored bytes would give 2 entries and the last 2 bytes
// would be ignored.
std::vector<int32_t> ListOf(const Object& vp, int32_t list) {
  std::vector<int32_t> out;
  auto t = vp.tagged.find(kListTag);
  if (t == vp.tagged.end()) return out;
  auto e = t->second.items.find(list);
  if (e == t->second.items.end()) return out;
  out.resize(e->second.bytes.size() / sizeof(int32_t));
  if (!out.empty()) std::memcpy(out.data(), e->second.bytes.data(), out.size() * sizeof(int32_t));
  return out;
}
// Replaces the whole list, creating the tag and item if they are missing. Emptying a list leaves
// an item of zero bytes, which ListOf reads back as empty.
void Store(ObjectId id, int32_t list, const std::vector<int32_t>& entries) {
  auto& bytes = Doc().Change(id).tagged[kListTag].items[list].bytes;
  bytes.resize(entries.size() * sizeof(int32_t));
  if (!entries.empty()) std::memcpy(bytes.data(), entries.data(), bytes.size());
}
// Valid indices run from 0 to size - 1, so an empty list has none. Remove, Set and the move rely
// on this check before they do iterator arithmetic or indexing.
bool InList(const std::vector<int32_t>& l, int32_t index) { return index >= 0 && size_t(index) < l.size(); }

// On failure value keeps what the caller had in it.
bool Get(KDObjectHandle h, int32_t list, int32_t index, int32_t& value) {
  const Object* vp = Vp(h);
  if (!vp) return false;
  const auto l = ListOf(*vp, list);
  if (!InList(l, index)) return false;
  value = l[size_t(index)];
  return true;
}
// Gives the first match: in {7, 4, 7} a search for 7 answers 0. The answer -1 stands both for an
// absent value and for a handle that is no viewport.
int32_t Find(KDObjectHandle h, int32_t list, int32_t value) {
  const Object* vp = Vp(h);
  if (!vp) return -1;
  const auto l = ListOf(*vp, list);
  auto at = std::find(l.begin(), l.end(), value);
  return at == l.end() ? -1 : int32_t(at - l.begin());
}
// Later entries move down by one: removing index 1 from {5, 6, 7} leaves 7 at index 1. A caller
// that removes several by index should go from the highest down.
bool Remove(KDObjectHandle h, int32_t list, int32_t index) {
  const Object* vp = Vp(h);
  if (!vp) return false;
  auto l = ListOf(*vp, list);
  if (!InList(l, index)) return false;
  l.erase(l.begin() + index);
  Store(vp->id, list, l);
  return true;
}
// Replaces an existing entry only; the end index is refused here, which the set of list 4 builds
// on.
bool Set(KDObjectHandle h, int32_t list, int32_t index, int32_t value) {
  const Object* vp = Vp(h);
  if (!vp) return false;
  auto l = ListOf(*vp, list);
  if (!InList(l, index)) return false;
  l[size_t(index)] = value;
  Store(vp->id, list, l);
  return true;
}
// index == size appends.
bool Insert(KDObjectHandle h, int32_t list, int32_t index, int32_t value) {
  const Object* vp = Vp(h);
  if (!vp) return false;
  auto l = ListOf(*vp, list);
  // The range is checked before the iterator is formed. A list of 4095 entries takes one more, and
  // a list of 4096 takes none.
  if (index < 0 || size_t(index) > l.size() || l.size() >= kMaxListEntries) return false;
  l.insert(l.begin() + index, value);
  Store(vp->id, list, l);
  return true;
}
// Asks whether the index exists, not whether a value is in the list; Find answers that.
bool Has(KDObjectHandle h, int32_t list, int32_t index) {
  const Object* vp = Vp(h);
  return vp && InList(ListOf(*vp, list), index);
}

// The operations are given in the order get, find, remove, set, insert, has. Remove and has take
// the same arguments and both return bool, as do set and insert, so check the order by hand when
// adding a list. The list number is a template argument, which lets the lambdas use it without a
// capture.
template <int List, class G, class F, class R, class S, class I, class H>
void InstallList(SDKHandlers& sdk) {
  sdk.On<G>([](KDObjectHandle h, int32_t index, int32_t& value) { return Get(h, List, index, value); });
  sdk.On<F>([](KDObjectHandle h, int32_t value) { return Find(h, List, value); });
  sdk.On<R>([](KDObjectHandle h, int32_t index) { return Remove(h, List, index); });
  sdk.On<S>([](KDObjectHandle h, int32_t index, int32_t value) { return Set(h, List, index, value); });
  sdk.On<I>([](KDObjectHandle h, int32_t index, int32_t value) { return Insert(h, List, index, value); });
  sdk.On<H>([](KDObjectHandle h, int32_t index) { return Has(h, List, index); });
}

void InstallViewportForwards(Host& host) {
  SDKHandlers& sdk = host.SDK();
  // Kind 2 is the annotation group, as the importer's group query answers.
  sdk.On<Op::GetViewportGroupOfKind>([](KDObjectHandle viewport, int16_t kind, KDObjectHandle& group) {
    group = nullptr;
    // Looked up at the call, so the handler in force at that moment answers. The one in
    // Viewports.cpp gives a group for kind 2 alone; any other kind ends as null and false.
    const auto* get = Host::Current()->SDK().Get<Op::GetViewportGroup>();
    if (!Vp(viewport) || !get) return false;
    group = (*get)(viewport, kind);
    return group != nullptr;
  });
  sdk.On<Op::SetViewportLayerState>([](KDObjectHandle viewport, KDObjectHandle layer, int16_t state) {
    const Object* vp = Vp(viewport);
    const Object* l = ObjOf(layer, {kLayerNode});
    if (!vp || !l || (l->layer ? int16_t(l->layer->layerType) : kModelLayer) != kModelLayer) return false;
    // Keyed by the layer's object id and stored as int16_t, just as GetViewportLayerState reads
    // it.
    wrappers::WriteTagged(Doc(), vp->id, kViewportLayerStateTag, int32_t(l->id), state);
    return true;
  });
  sdk.On<Op::SetViewportMark>([](KDObjectHandle viewport, int32_t key, int32_t mark) {
    const Object* vp = Vp(viewport);
    if (!vp) return false;
    // A key holds one mark, and a later one replaces it: after 8 and then 9 under key 3, only 9 is
    // found there.
    wrappers::WriteTagged(Doc(), vp->id, kMarkTag, key, mark);
    return true;
  });
  sdk.On<Op::HasViewportMark>([](KDObjectHandle viewport, int32_t key, int32_t mark) {
    const Object* vp = Vp(viewport);
    int32_t stored = 0;
    // A key that was never set matches nothing, not even mark 0, because the read itself must
    // succeed.
    return vp && wrappers::ReadTagged(*vp, kMarkTag, key, stored) && stored == mark;
  });
  sdk.On<Op::ClearViewportMark>([](KDObjectHandle viewport, int32_t key) {
    const Object* vp = Vp(viewport);
    int32_t stored = 0;
    // The key is read first so that clearing an absent mark returns false without touching the
    // document.
    if (!vp || !wrappers::ReadTagged(*vp, kMarkTag, key, stored)) return false;
    auto& tagged = Doc().Change(vp->id).tagged[kMarkTag];
    tagged.items.erase(key);
    return true;
  });
  // Counts the requests of each kind; the dump shows them.
  sdk.On<Op::MarkViewportForRedraw>([](KDObjectHandle viewport, int16_t kind, KDObjectHandle again) {
    const Object* vp = Vp(viewport);
    // The caller passes the viewport twice, and the request is refused unless both handles are the
    // same.
    if (!vp || again != viewport) return false;
    // A kind not yet requested counts from 0, so its first request stores 1 and its third stores
    // 3.
    const int32_t count = wrappers::TaggedOr<int32_t>(*vp, kRedrawTag, kind, 0);
    wrappers::WriteTagged(Doc(), vp->id, kRedrawTag, int32_t(kind), count + 1);
    return true;
  });
  sdk.On<Op::GetViewportListCount>([](KDObjectHandle viewport, int32_t list, int32_t& count) {
    const Object* vp = Vp(viewport);
    // The list number comes from the caller here, so it is checked against 0 to 4. A list never
    // written succeeds with count 0.
    if (!vp || list < 0 || list >= kListCount) return false;
    count = int32_t(ListOf(*vp, list).size());
    return true;
  });
  InstallList<0, Op::GetViewportList0Entry, Op::FindViewportList0Entry, Op::RemoveViewportList0Entry,
              Op::SetViewportList0Entry, Op::InsertViewportList0Entry, Op::HasViewportList0Entry>(sdk);
  InstallList<1, Op::GetViewportList1Entry, Op::FindViewportList1Entry, Op::RemoveViewportList1Entry,
              Op::SetViewportList1Entry, Op::InsertViewportList1Entry, Op::HasViewportList1Entry>(sdk);
  InstallList<2, Op::GetViewportList2Entry, Op::FindViewportList2Entry, Op::RemoveViewportList2Entry,
              Op::SetViewportList2Entry, Op::InsertViewportList2Entry, Op::HasViewportList2Entry>(sdk);
  InstallList<3, Op::GetViewportList3Entry, Op::FindViewportList3Entry, Op::RemoveViewportList3Entry,
              Op::SetViewportList3Entry, Op::InsertViewportList3Entry, Op::HasViewportList3Entry>(sdk);
  sdk.On<Op::GetViewportList4Entry>(
      [](KDObjectHandle h, int32_t index, int32_t& value) { return Get(h, 4, index, value); });
  sdk.On<Op::FindViewportList4Entry>([](KDObjectHandle h, int32_t value) { return Find(h, 4, value); });
  // Replaces an entry, or appends one at the end index.
  sdk.On<Op::SetViewportList4Entry>([](KDObjectHandle h, int32_t index, int32_t value) {
    // Insert runs only after Set has refused the index, so it can append but never shift entries.
    // With 3 entries, index 1 replaces, index 3 appends and index 4 fails in both.
    return Set(h, 4, index, value) || Insert(h, 4, index, value);
  });
  sdk.On<Op::ReadViewportList4Entry>(
      [](KDObjectHandle h, int32_t index, int32_t* value) { return value && Get(h, 4, index, *value); });
  sdk.On<Op::RemoveViewportList4Entry>([](KDObjectHandle h, int32_t index) { return Remove(h, 4, index); });
  // The entry ends up at index to as counted in the finished list: moving 0 to 2 in {10, 20, 30,
  // 40} first leaves {20, 30, 40}, then gives {20, 30, 10, 40}. Moving to the last index inserts
  // at the end of the shortened list, which is still a valid position.
  sdk.On<Op::MoveViewportList4Entry>([](KDObjectHandle h, int32_t from, int32_t to) {
    const Object* vp = Vp(h);
    if (!vp) return false;
    auto l = ListOf(*vp, 4);
    if (!InList(l, from) || !InList(l, to)) return false;
    const int32_t value = l[size_t(from)];
    l.erase(l.begin() + from);
    l.insert(l.begin() + to, value);
    Store(vp->id, 4, l);
    return true;
  });
  // Properties 1024 and 1025 are one pair to a reader asking 1024 as a
  // double (or as a point, which has room for the same two doubles): 1025
  // first, then 1024; the type asked is kept.
  using GetFn = SDKHandlers::Handler<Op::GetObjectProperty>;
  // The handler is copied, not kept as a pointer, because the next On call installs a new one for
  // the same operation. If none was installed before, the new handler answers false.
  const GetFn* get = sdk.Get<Op::GetObjectProperty>();
  GetFn previousGet = get ? *get : GetFn();
  sdk.On<Op::GetObjectProperty>([previousGet](KDObjectHandle h, int16_t n, void* value) {
    if (!previousGet) return false;
    auto* asked = static_cast<TaggedValueRecord*>(value);
    const bool pairAsked = asked && (asked->type == kTaggedPoint || asked->type == kTaggedReal);
    // Whatever is not this pair goes on unchanged, including a null value, 1024 asked as another
    // type and objects that are not viewports.
    if (n != 1024 || !pairAsked || !Vp(h)) return previousGet(h, n, value);
    TaggedValueRecord first, second;
    first.type = second.type = kTaggedReal;
    // Both types are checked again after the reads, since the previous handler fills the records.
    // If either property is missing or not a double, the caller's record stays untouched.
    if (!previousGet(h, 1025, &first) || first.type != kTaggedReal || !previousGet(h, 1024, &second) ||
        second.type != kTaggedReal)
      return false;
    double pair[2];
    std::memcpy(&pair[0], first.value, sizeof(double));
    std::memcpy(&pair[1], second.value, sizeof(double));
    // With 1024 holding 2.5 and 1025 holding 7, the caller receives 7 and then 2.5.
    std::memcpy(asked->value, pair, sizeof pair);
    return true;
  });
  sdk.On<Op::CreateViewport_2>([](KDObjectHandle sheetLayer, double scale, const TXString& title) -> KDObjectHandle {
    SDKHandlers& s = Host::Current()->SDK();
    const auto* create = s.Get<Op::CreateViewport>();
    const auto* set = s.Get<Op::SetObjectProperty>();
    KDObjectHandle viewport = create ? (*create)(sheetLayer) : nullptr;
    // Without a property handler the bare viewport is still returned; if creation failed, the
    // result is null.
    if (!viewport || !set) return viewport;
    // A scale of zero, below zero or NaN is not written, so the viewport keeps the scale it was
    // created with, 1 from the handler in Viewports.cpp.
    if (scale > 0) {
      TaggedValueRecord r;
      r.type = kTaggedReal;
      std::memcpy(r.value, &scale, sizeof scale);
      (*set)(viewport, 1003, &r);
    }
    // The title is written even when empty, and the viewport is returned whether or not the
    // property calls succeed.
    TaggedValueRecord text;
    text.SetText(title);
    (*set)(viewport, 1032, &text);
    return viewport;
  });
}

// After the viewports themselves, whose group and creation it uses.
HostPart partViewportForwards("viewport forwards", &InstallViewportForwards, 9);

}  // namespace
}  // namespace ydhost
