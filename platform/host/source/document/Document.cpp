#include "ydhost/Document.h"

#include <algorithm>
#include <cmath>

#include "Win32Utf16.h"
#include "document/RegenerationContainer.h"
#include "document/DefaultRecords.h"
#include "document/SpatialIndex.h"
#include "ydhost/Host.h"

namespace ydhost {

bool InDocumentRange(double value) { return std::isfinite(value) && std::fabs(value) <= kDocumentRange; }

namespace {
// Handles are not addresses: a non-canonical value per object id, so that a
// plug-in that dereferences one faults at once instead of reading host memory.
constexpr uintptr_t kHandleBase = uintptr_t(1) << 47;
constexpr uintptr_t kHandleStride = 16;
// The spacing of the order keys of a list as it is numbered afresh.
constexpr uint64_t kOrderStep = uint64_t(1) << 32;
}  // namespace

KDObjectHandle Document::HandleOf(ObjectId id) {
  if (id == 0) return nullptr;
  return reinterpret_cast<KDObjectHandle>(kHandleBase + uintptr_t(id) * kHandleStride);
}

ObjectId Document::IdOf(KDObjectHandle handle) {
  auto value = reinterpret_cast<uintptr_t>(handle);
  if (value <= kHandleBase || (value - kHandleBase) % kHandleStride != 0) return 0;
  uintptr_t id = (value - kHandleBase) / kHandleStride;
  return id > UINT32_MAX ? 0 : ObjectId(id);
}

Object* Document::Get(KDObjectHandle handle) const {
  Object* object = Find(IdOf(handle));
  if (!object && handle)
    if (Host* host = Host::Current()) host->Violation("invalid object handle");
  return object;
}

Document::Document() {
  fSlots.emplace_back();  // id 0 is no object
  // A new document fills solid in white: white on white (its solid fill
  // shows the fill background, which exports and renderers take as the
  // object's colour).
  fState.defaults.colors.fillBack = 0;
  // A class's index is its definition's id: "None" is made first, so that
  // it is class 1.
  fState.classes.push_back(NewResource(kClassDefNode, u"None").id);
  Own(Find(fState.classes[0])->classData).attrs = fState.defaults;
  fHeader = Allocate(kHeaderNode);
  fState.activeLayer = NewLayer(u"Layer-1").id;
  static const std::pair<int16_t, std::vector<uint8_t>> prefs[] = {
      {11, {0}},     {16, {0}},     {50, {1, 0}},  {58, {0}},     {92, {0}},     {87, {100, 0}}, {162, {2, 0}}, {169, {2, 0}},
      {250, {0, 0}}, {251, {2, 0}}, {82, {1, 0}},  {83, {1, 0}},  // 82, 83: justification and alignment of new texts
      // Precisions and forms of the primary, secondary and dual dimension texts.
      {171, {2, 0}}, {172, {2, 0}}, {188, {0, 0}}, {189, {0, 0}}, {212, {0, 0}}, {219, {0, 0}}, {221, {0, 0}},
      {222, {0, 0}},
      // The spelling checker checks capitalised, all-capital, mixed-case words and words with digits.
      {29, {1}},     {30, {1}},     {31, {1}},     {32, {1}},
      // Resource lists of content folders show their imports; leading zeros
      // shown, the secondary unit off (as their program variables).
      {130, {0}},    {164, {1}},    {173, {0}},
      // Sounds on (18); tools show their feedback drawing (1007).
      {18, {1}},     {1007, {1}},
      // No scale threshold for less detail (540); the container rule of
      // KX objects in the current container (506).
      {540, {0, 0}}, {506, {0, 0}},
      // The scale thresholds of three detail levels (538, 539, 64-bit reals): none.
      {538, {0, 0, 0, 0, 0, 0, 0, 0}}, {539, {0, 0, 0, 0, 0, 0, 0, 0}},
      // The drawing tools: the cursor-preview switch (0), the angle tool's
      // snapping (402 to 404, 32 bits) and data-bar layout (406), the
      // transform tools' switch (411).
      {0, {0}},      {402, {0, 0, 0, 0}}, {403, {0, 0, 0, 0}}, {404, {0, 0, 0, 0}}, {406, {0, 0}}, {411, {0}},
      // The curve resolution setting that distance measurement raises (55).
      {55, {0, 0}},
      // The offset tool's preview: a drag in progress (254), the feedback
      // colour and style of its preview drawing (258, 260).
      {254, {0}},    {258, {0, 0}}, {260, {0, 0}},
      // The resolution of placed PDF pages' images, dots per inch (32 bits).
      {270, {72, 0, 0, 0}},
      // The plan's rotation in degrees, a 64-bit real (93): none.
      {93, {0, 0, 0, 0, 0, 0, 0, 0}},
      // The purge: whether its texture and background boxes take their
      // remembered states (240, off), and a purge in progress (9871).
      {240, {0}},    {9871, {0}},
      // The dialog layout editor's drawing settings: a switch (163) and a
      // 16-bit setting (170).
      {163, {0}},    {170, {0, 0}},
      // Hidden-line rendering: the shade factor (67, 16 bits, 3), whether
      // intersections are drawn (47, on), the line style (197, 32 bits,
      // 2), and three switches (144 on, 280 on, 281 off); the smoothing
      // angle (72) is set below.
      {67, {3, 0}},  {47, {1}},     {197, {2, 0, 0, 0}}, {144, {1}}, {280, {1}}, {281, {0}},
      // A 16-bit setting the building-model import sets before it
      // regenerates the layers it made (506).
      {506, {0, 0}},
      // The print preference the PDF library hands its printing (137, 16
      // bits): 1.
      {137, {1, 0}}};
  for (const auto& [number, bytes] : prefs) fState.preferences[number] = bytes;
  std::vector<uint8_t> weights(100);
  for (int i = 0; i < 100; ++i) weights[i] = uint8_t(i + 1);  // line weights of 1 to 100 mils
  fState.preferences[51] = weights;
  double unitsPerInch = 25.4;  // the document counts in millimetres
  std::vector<uint8_t> upi(sizeof(double));
  std::memcpy(upi.data(), &unitsPerInch, sizeof(double));
  fState.preferences[152] = upi;
  // The reference point of the drawing in preferences 6702 (x) and 6703 (y):
  // unset.
  double unset = -9876.0;
  std::vector<uint8_t> none(sizeof(double));
  std::memcpy(none.data(), &unset, sizeof(double));
  fState.preferences[6702] = none;
  fState.preferences[6703] = none;
  // The size of new texts in document units: 12 points.
  double textSize = 12 * 25.4 / 72;
  std::vector<uint8_t> size(sizeof(double));
  std::memcpy(size.data(), &textSize, sizeof(double));
  fState.preferences[57] = size;
  // The hidden-line smoothing angle, degrees.
  double smoothing = 30;
  std::vector<uint8_t> angle(sizeof(double));
  std::memcpy(angle.data(), &smoothing, sizeof(double));
  fState.preferences[72] = angle;
  // The real value the document offers tools next (500): none yet.
  double nothing = 0;
  std::vector<uint8_t> real(sizeof(double));
  std::memcpy(real.data(), &nothing, sizeof(double));
  fState.preferences[500] = real;
}

Document::~Document() = default;

ObjectId Document::Allocate(int16_t type) {
  auto object = std::make_unique<Object>();
  object->type = type;
  object->id = ObjectId(fSlots.size());
  fSlots.push_back(std::move(object));
  ++fLive;
  ObjectId id = fSlots.back()->id;
  NoteMaybeSelected(id);
  if (fWatch && !fReverting) {
    fWatch->made.emplace_hint(fWatch->made.end(), id);
    fWatch->Note(id);
  }
  if (fOpen && !fReverting) {
    // The newest id: it goes at the end of the set.
    fOpen->touched.emplace_hint(fOpen->touched.end(), id);
    Log(UndoStep{UndoStep::Allocated, id});
  }
  return id;
}

ObjectId Document::ListEnd() {
  if (fListEnd && Find(fListEnd)) return fListEnd;
  auto object = std::make_unique<Object>();
  object->type = 0;
  object->id = ObjectId(fSlots.size());
  fListEnd = object->id;
  fSlots.push_back(std::move(object));
  return fListEnd;
}

void Document::NoteMaybeSelected(ObjectId id) {
  if (fMaybeSelectedListed.size() <= id) fMaybeSelectedListed.resize(size_t(id) + 1 + fMaybeSelectedListed.size() / 2);
  if (fMaybeSelectedListed[id]) return;
  fMaybeSelectedListed[id] = true;
  fMaybeSelected.push_back(id);
}

std::vector<ObjectId> Document::TakeMaybeSelected() {
  std::vector<ObjectId> ids;
  ids.swap(fMaybeSelected);
  for (ObjectId id : ids) fMaybeSelectedListed[id] = false;
  std::sort(ids.begin(), ids.end());
  return ids;
}

void Document::Free(ObjectId id) {
  Object* object = Find(id);
  if (!object) return;
  Touch(id);
  if (!object->name.empty()) fNames.erase(FoldCase(object->name));
  if (fOpen && !fReverting) {
    UndoStep step{UndoStep::Freed, id};
    step.before = std::make_unique<ObjectData>(static_cast<ObjectData&>(*object));
    Log(std::move(step));
  }
  fSlots[id].reset();
  --fLive;
}

std::pair<ObjectId*, ObjectId*> Document::Ends(ObjectId owner, ListKind list) {
  switch (list) {
    case ListKind::Layers:
      return {&fLayersFirst, &fLayersLast};
    case ListKind::Resources:
      return {&fResourcesFirst, &fResourcesLast};
    case ListKind::Members:
      if (Object* o = Find(owner)) return {&o->links.first, &o->links.last};
      break;
    case ListKind::Aux:
      if (Object* o = Find(owner)) return {&o->links.auxFirst, &o->links.auxLast};
      break;
    case ListKind::None:
      break;
  }
  return {nullptr, nullptr};
}

void Document::LinkRaw(ObjectId id, ObjectId owner, ListKind list, ObjectId after) {
  Object* object = Find(id);
  auto [head, tail] = Ends(owner, list);
  if (!object || !head || !tail || object->links.list != ListKind::None) return;
  // A neighbour deleted since (a scratch object deleted outside the undo
  // event being reverted) is no place to link after: the end of the list is.
  if (after) {
    const Object* a = Find(after);
    if (!a || a->links.owner != owner || a->links.list != list) after = *tail;
  }
  Links& l = object->links;
  l.owner = owner;
  l.list = list;
  l.prev = after;
  l.next = after ? Find(after)->links.next : *head;
  if (after)
    Find(after)->links.next = id;
  else
    *head = id;
  if (l.next)
    Find(l.next)->links.prev = id;
  else
    *tail = id;
  // The order key between the neighbours'; the list is numbered afresh when
  // there is no room between them.
  const uint64_t low = after ? Find(after)->links.order : 0;
  if (l.next) {
    const uint64_t high = Find(l.next)->links.order;
    if (high > low && high - low >= 2)
      l.order = low + (high - low) / 2;
    else
      Renumber(owner, list);
  } else if (low <= UINT64_MAX - kOrderStep) {
    l.order = low + kOrderStep;
  } else {
    Renumber(owner, list);
  }
  Touch(id);
  if (fOpen && !fReverting) Log(UndoStep{UndoStep::Linked, id});
}

void Document::Renumber(ObjectId owner, ListKind list) {
  uint64_t order = 0;
  for (ObjectId at = FirstOf(owner, list); at; at = Find(at)->links.next) Find(at)->links.order = order += kOrderStep;
}

void Document::UnlinkRaw(ObjectId id) {
  Object* object = Find(id);
  if (!object || object->links.list == ListKind::None) return;
  regeneration::NoteMoved(*this, id);
  Touch(id);
  Links& l = object->links;
  if (fOpen && !fReverting) {
    UndoStep step{UndoStep::Unlinked, id};
    step.position = l;
    Log(std::move(step));
  }
  auto [head, tail] = Ends(l.owner, l.list);
  if (l.prev)
    Find(l.prev)->links.next = l.next;
  else if (head)
    *head = l.next;
  if (l.next)
    Find(l.next)->links.prev = l.prev;
  else if (tail)
    *tail = l.prev;
  l.owner = 0;
  l.list = ListKind::None;
  l.prev = l.next = 0;
}

void Document::Unlink(ObjectId id) { UnlinkRaw(id); }

void Document::LinkAtEnd(ObjectId id, ObjectId owner, ListKind list) {
  if (id == owner) return;
  UnlinkRaw(id);
  ObjectId* tail = Ends(owner, list).second;
  if (!tail) return;
  LinkRaw(id, owner, list, *tail);
}

void Document::LinkAfter(ObjectId id, ObjectId after) {
  Object* ref = Find(after);
  if (!ref || id == after || ref->links.list == ListKind::None) return;
  UnlinkRaw(id);
  LinkRaw(id, ref->links.owner, ref->links.list, after);
  regeneration::NoteBeside(*this, id, after);
}

ObjectId Document::FirstOf(ObjectId owner, ListKind list) const {
  ObjectId* head = const_cast<Document*>(this)->Ends(owner, list).first;
  return head ? *head : 0;
}

ObjectId Document::LastOf(ObjectId owner, ListKind list) const {
  ObjectId* tail = const_cast<Document*>(this)->Ends(owner, list).second;
  return tail ? *tail : 0;
}

std::vector<ObjectId> Document::ListOf(ObjectId owner, ListKind list) const {
  std::vector<ObjectId> ids;
  for (ObjectId id = FirstOf(owner, list); id; id = Find(id)->links.next) ids.push_back(id);
  return ids;
}

Attributes Document::NewObjectAttributes() const {
  Attributes attrs = fState.defaults;
  const Object* cls = ClassAt(fState.activeClass);
  if (cls && cls->classData && cls->classData->useAttributes)
    attrs.byClass = kFillColorsByClass | kPenColorsByClass | kFillPatternByClass | kLineWeightByClass |
                    kLineTypeByClass | kArrowHeadsByClass;
  return attrs;
}

Attributes Document::EffectiveAttributes(const ObjectData& object) const {
  Attributes attrs = object.attrs;
  const Object* cls = ClassAt(object.classIndex);
  if (!cls || !cls->classData) return attrs;
  const Attributes& c = cls->classData->attrs;
  if (attrs.byClass & kFillColorsByClass) {
    attrs.colors.fillFore = c.colors.fillFore;
    attrs.colors.fillBack = c.colors.fillBack;
  }
  if (attrs.byClass & kPenColorsByClass) {
    attrs.colors.penFore = c.colors.penFore;
    attrs.colors.penBack = c.colors.penBack;
  }
  if (attrs.byClass & kFillPatternByClass) attrs.fillPattern = c.fillPattern;
  if (attrs.byClass & kLineWeightByClass) attrs.lineWeight = c.lineWeight;
  if (attrs.byClass & kLineTypeByClass) attrs.lineType = c.lineType;
  if (attrs.byClass & kArrowHeadsByClass) {
    attrs.arrows = c.arrows;
    attrs.beginMarker = c.beginMarker;
    attrs.endMarker = c.endMarker;
  }
  return attrs;
}

Object& Document::NewObject(int16_t type, ObjectId container) {
  ObjectId id = Allocate(type);
  Object& object = *Find(id);
  object.classIndex = fState.activeClass;
  object.attrs = NewObjectAttributes();
  ObjectId owner = container;
  bool intoRunning = false;
  if (!owner) {
    // A plug-in object made by a regeneration stays in the drawing beside
    // the regenerated one.
    const ObjectId running = regeneration::RunningIn(*this);
    intoRunning = running && type != kParametricNode && Find(running);
    owner = intoRunning ? running : fState.activeLayer;
  }
  if (Find(owner)) LinkAtEnd(id, owner, ListKind::Members);
  if (intoRunning) regeneration::NoteDefaulted(*this, id);
  return object;
}

namespace regeneration {
namespace {
Scope* gRunning = nullptr;
}  // namespace

ObjectId RunningIn(const Document& doc) { return gRunning && gRunning->fDoc == &doc ? gRunning->fObject : 0; }

Scope::Scope(const Document& doc, ObjectId object) : fDoc(&doc), fObject(object), fOuter(gRunning) { gRunning = this; }

Scope::~Scope() { gRunning = fOuter; }

void NoteDefaulted(const Document& doc, ObjectId id) {
  if (gRunning && gRunning->fDoc == &doc) gRunning->fDefaulted.insert(id);
}

void NoteBeside(const Document& doc, ObjectId id, ObjectId beside) {
  for (Scope* s = gRunning; s; s = s->fOuter)
    if (s->fDoc == &doc) {
      if (s->fDefaulted.count(beside)) s->fDefaulted.insert(id);
      return;
    }
}

void NotePlacedAfter(const Document& doc, ObjectId id, ObjectId after) {
  for (Scope* s = gRunning; s; s = s->fOuter)
    if (s->fDoc == &doc) {
      s->fPlacedAfter.emplace_back(id, after);
      return;
    }
}

void NoteMoved(const Document& doc, ObjectId id) {
  for (Scope* s = gRunning; s; s = s->fOuter)
    if (s->fDoc == &doc) s->fDefaulted.erase(id);
}
}  // namespace regeneration

Object& Document::NewLayer(const std::u16string& name, int16_t layerType) {
  ObjectId id = Allocate(kLayerNode);
  Object& layer = *Find(id);
  Own(layer.layer).layerType = layerType;
  SetName(id, name);
  LinkAtEnd(id, 0, ListKind::Layers);
  return layer;
}

Object& Document::NewResource(int16_t type, const std::u16string& name) {
  ObjectId id = Allocate(type);
  SetName(id, name);
  LinkAtEnd(id, 0, ListKind::Resources);
  return *Find(id);
}

ObjectId Document::NewClass(const std::u16string& name) {
  Object& cls = NewResource(kClassDefNode, name);
  Own(cls.classData).attrs = fState.defaults;
  ChangeState().classes.push_back(cls.id);
  return cls.id;
}

Object* Document::ClassAt(int32_t index) const {
  if (index < 1) return nullptr;
  Object* o = Find(ObjectId(index));
  if (!o || o->type != kClassDefNode) return nullptr;
  return std::find(fState.classes.begin(), fState.classes.end(), o->id) != fState.classes.end() ? o : nullptr;
}

int32_t Document::ClassIndexOf(const std::u16string& name) const {
  ObjectId id = FindNamed(name);
  return id && ClassAt(int32_t(id)) ? int32_t(id) : 0;
}

std::vector<int32_t> Document::ClassIndices() const {
  std::vector<int32_t> indices;
  for (ObjectId id : fState.classes)
    if (id && Find(id)) indices.push_back(int32_t(id));
  return indices;
}

int32_t Document::LastClassIndex() const {
  int32_t last = 0;
  for (int32_t index : ClassIndices()) last = std::max(last, index);
  return last;
}

void Document::DeleteClass(int32_t index) {
  if (index <= 1 || !ClassAt(index)) return;  // the "None" class stays
  ObjectId id = ObjectId(index);
  DocState& state = ChangeState();
  std::replace(state.classes.begin(), state.classes.end(), id, ObjectId(0));
  if (state.activeClass == index) state.activeClass = 1;
  for (auto& slot : fSlots)
    if (slot && slot->classIndex == index) Change(slot->id).classIndex = 1;
  Delete(id);
}

void Document::CopyTree(ObjectId from, ObjectId to) {
  for (ListKind list : {ListKind::Members, ListKind::Aux})
    for (ObjectId child : ListOf(from, list)) {
      ObjectId copy = Allocate(Find(child)->type);
      static_cast<ObjectData&>(*Find(copy)) = static_cast<const ObjectData&>(*Find(child));
      Find(copy)->name.clear();
      LinkAtEnd(copy, to, list);
      CopyTree(child, copy);
    }
}

Object* Document::Duplicate(ObjectId id) {
  Object* source = Find(id);
  if (!source || id == fHeader) return nullptr;
  // A format's default record is copied with the format's current defaults.
  routines::KeepDefaultRecordInStep(*this, id);
  ObjectId copy = Allocate(source->type);
  static_cast<ObjectData&>(*Find(copy)) = static_cast<const ObjectData&>(*Find(id));
  Find(copy)->name.clear();  // names stay unique
  // A layer is known by its name: the copy takes the first free one of the
  // original's stem ("Layer-1" gives "Layer-2", "Plan" gives "Plan-2").
  if (Find(copy)->type == kLayerNode) SetName(copy, FreeNameLike(Find(id)->name));
  if (Find(id)->links.list != ListKind::None) LinkAfter(copy, id);
  CopyTree(id, copy);
  if (fOpen && !fReverting && InsideImported(id)) fOpen->unrecordedCopies.insert(copy);
  return Find(copy);
}

void Document::Delete(ObjectId id) {
  if (!Find(id) || id == fHeader || id == fListEnd) return;
  // A class goes through the class table, which keeps "None" and moves the
  // class's objects to it.
  if (Find(id)->type == kClassDefNode) {
    if (ClassAt(int32_t(id))) {
      DeleteClass(int32_t(id));
      return;
    }
  }
  for (ListKind list : {ListKind::Members, ListKind::Aux})
    for (ObjectId child : ListOf(id, list)) Delete(child);
  if (Find(id)->type == kLayerNode && fState.activeLayer == id) {
    ObjectId other = 0;
    for (ObjectId l : ListOf(0, ListKind::Layers))
      if (l != id && !other) other = l;
    ChangeState().activeLayer = other;
  }
  UnlinkRaw(id);
  Free(id);
}

std::u16string Document::FreeNameLike(const std::u16string& name) const {
  std::u16string stem = name;
  size_t digits = stem.size();
  while (digits > 0 && stem[digits - 1] >= u'0' && stem[digits - 1] <= u'9') --digits;
  if (digits > 0 && digits < stem.size() && stem[digits - 1] == u'-') stem.resize(digits - 1);
  for (unsigned n = 2;; ++n) {
    std::string number = std::to_string(n);
    std::u16string candidate = stem + u'-' + std::u16string(number.begin(), number.end());
    if (!FindNamed(candidate)) return candidate;
  }
}

ObjectId Document::FindNamed(const std::u16string& name) const {
  if (name.empty()) return 0;
  auto it = fNames.find(FoldCase(name));
  return it == fNames.end() ? 0 : it->second;
}

void Document::OpenChangeBatch() {
  if (fBatchDepth++ == 0) fNamesBeforeBatch = fNames;
}

void Document::CloseChangeBatch() {
  if (fBatchDepth > 0 && --fBatchDepth == 0) fNamesBeforeBatch.clear();
}

bool Document::NameHeldOutsideBatch(const std::u16string& name) const {
  const ObjectId holder = FindNamed(name);
  if (!holder || fBatchDepth == 0) return holder != 0;
  auto it = fNamesBeforeBatch.find(FoldCase(name));
  return it != fNamesBeforeBatch.end() && it->second == holder;
}

bool Document::SetName(ObjectId id, const std::u16string& name) {
  Object* object = Find(id);
  if (!object) return false;
  ObjectId holder = FindNamed(name);
  if (holder && holder != id) return false;
  if (!object->name.empty()) fNames.erase(FoldCase(object->name));
  Change(id).name = name;
  if (!name.empty()) fNames[FoldCase(name)] = id;
  return true;
}

void Document::RebuildNames() {
  fNames.clear();
  for (const auto& slot : fSlots)
    if (slot && !slot->name.empty()) fNames[FoldCase(slot->name)] = slot->id;
}

std::string ToUtf8(const std::u16string& text) { return ydwin32::Utf8FromUnits(text.data(), text.size()); }

std::u16string FromUtf8(const std::string& text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    auto b = uint8_t(text[i]);
    uint32_t c = b;
    size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
    if (n > 1 && i + n <= text.size()) {
      c = b & (0x7F >> n);
      for (size_t k = 1; k < n; ++k) c = (c << 6) | (uint8_t(text[i + k]) & 0x3F);
    } else if (n > 1) {
      c = 0xFFFD;
      n = 1;
    }
    i += n;
    if (c >= 0x10000) {
      c -= 0x10000;
      out += char16_t(0xD800 + (c >> 10));
      out += char16_t(0xDC00 + (c & 0x3FF));
    } else {
      out += char16_t(c);
    }
  }
  return out;
}

// Names compare without case in the basic Latin and Latin-1 letters.
std::u16string FoldCase(const std::u16string& text) {
  std::u16string out = text;
  for (auto& c : out)
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7)) c = char16_t(c + 32);
  return out;
}

}  // namespace ydhost
