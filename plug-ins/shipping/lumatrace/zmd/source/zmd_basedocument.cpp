// The document: defaults, parameters, copies, insertion and lookups.
#include <cstdio>
#include <cstring>

#include "tessera/Animation.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/Camera.h"
#include "tessera/DebugStop.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/HyperFile.h"
#include "tessera/Layer.h"
#include "tessera/Material.h"
#include "tessera/ParamPath.h"
#include "tessera/PluginNode.h"
#include "tessera/RenderData.h"
#include "tessera/SceneHook.h"
#include "tessera/View.h"
#include "zmd_customdata.h"

namespace Tessera {
namespace {

const char kSource[] = "source/zmd_basedocument";
constexpr int32_t kTypeElement = 110050;
// StoreWriter stores this in place of writer id 0, because WriterText treats 0 as no id and would
// leave the number out.
constexpr int32_t kUnknownWriterId = 200000219;

BaseTime Seconds(double s) { return BaseTime::FromSeconds(s); }

}  // namespace

// A hook set by the host application replaces the default list, and its result is passed on even
// if null, so users of the list test the pointer. AppCreateViewPanelList follows the same rule.
RootList2D* AppCreateMaterialList() {
  if (RootList2D* (*hook)() = GetAppHooks().createMaterialList) return hook();
  return new RootMaterial();
}

RootList2D* AppCreateViewPanelList() {
  if (RootList2D* (*hook)() = GetAppHooks().createViewPanelList) return hook();
  return new RootViewPanel();
}

String LibraryWriterText(const String& appName) {
  String text("TESSERA Saver 20.004");
  if (appName.IsPopulated()) text = String::Concat(String::Concat(text, String(" - ")), appName);
  return text;
}

// ---------------------------------------------------------------------------
// Material list

bool RootMaterial::Read(HyperFile* hf, int32_t id, int32_t level) {
  // The base class sees the chunk first; only what it declines is tested for the two material
  // types. Returning false makes ReadChunks skip the chunk.
  if (RootList2D::Read(hf, id, level)) return true;
  if (id != MaterialIds::kTypeMaterial && id != MaterialIds::kTypePluginMaterial) return false;
  // The chunk id doubles as the type of the material to allocate.
  return ReadMember(hf, AllocMember(id), false);
}

BaseList2D* RootMaterial::AllocMember(int32_t type) { return AllocMaterialByType(type); }

GeListNode* RootMaterial::GetClone(int32_t flags, TransArray* trans) {
  return CloneListHead<RootMaterial>(this, flags, trans);
}

// ---------------------------------------------------------------------------
// Preferences

DocumentPref::DocumentPref() : max_(Seconds(3)), loopEnd_(Seconds(3)) {}

void DocumentPref::CopyFrom(const DocumentPref& o) {
  factor_ = o.factor_;
  rate_ = o.rate_;
  min_ = o.min_;
  max_ = o.max_;
  loopStart_ = o.loopStart_;
  loopEnd_ = o.loopEnd_;
  flagA_ = o.flagA_;
  flagB_ = o.flagB_;
  flagC_ = o.flagC_;
  flagD_ = o.flagD_;
  flagE_ = o.flagE_;
}

// Holds the rate between 1 and 1000: 0 becomes 1 and 5000 becomes 1000.
void DocumentPref::SetFrameRate(int32_t rate, BaseDocument*) { rate_ = rate <= 0 ? 1 : (rate > 1000 ? 1000 : rate); }

// Pulls both loop times into the range after one of its limits has moved. Both go through the same
// clamp, so a start that was not after the end stays that way.
void DocumentPref::ClampLoop() {
  for (BaseTime* t : {&loopStart_, &loopEnd_}) {
    if (BaseTime::IsLess(*t, min_)) *t = min_;
    if (BaseTime::IsGreater(*t, max_)) *t = max_;
  }
}

// A request past max_ stops at max_, which itself does not move. With a maximum of 3 seconds,
// asking for 5 gives a minimum of 3, and both loop times are pulled to 3.
void DocumentPref::SetMinTime(const BaseTime& t, BaseDocument*) {
  min_ = t;
  if (BaseTime::IsLess(min_, Seconds(-600))) min_ = Seconds(-600);
  if (BaseTime::IsGreater(min_, max_)) min_ = max_;
  ClampLoop();
}

// A request below min_ is raised to min_. To move a range of 0 to 3 seconds to 5 to 8, set the
// maximum first; the other order would leave the minimum at 3.
void DocumentPref::SetMaxTime(const BaseTime& t, BaseDocument*) {
  max_ = t;
  if (BaseTime::IsLess(max_, min_)) max_ = min_;
  ClampLoop();
}

// After the range check the start is also held at loopEnd_, so it cannot pass the end; the end
// stays where it is.
void DocumentPref::SetLoopStart(const BaseTime& t, BaseDocument*) {
  loopStart_ = t;
  if (BaseTime::IsLess(loopStart_, min_)) loopStart_ = min_;
  if (BaseTime::IsGreater(loopStart_, max_)) loopStart_ = max_;
  if (BaseTime::IsGreater(loopStart_, loopEnd_)) loopStart_ = loopEnd_;
}

// Mirrors SetLoopStart: an end before the start is raised to the start.
void DocumentPref::SetLoopEnd(const BaseTime& t, BaseDocument*) {
  loopEnd_ = t;
  if (BaseTime::IsLess(loopEnd_, min_)) loopEnd_ = min_;
  if (BaseTime::IsGreater(loopEnd_, max_)) loopEnd_ = max_;
  if (BaseTime::IsLess(loopEnd_, loopStart_)) loopEnd_ = loopStart_;
}

// The order of the fields has to match Read, and level 4 tells Read that all of them are present.
// The leading zero and the last two false values carry no setting; Read discards them.
bool DocumentPref::Write(HyperFile* hf) {
  return hf->WriteChunkStart(DocumentIds::kChunkPreferences, 4) && hf->WriteInt32(0) && hf->WriteInt32(rate_) &&
         hf->WriteTime(min_) && hf->WriteTime(max_) && hf->WriteTime(loopStart_) && hf->WriteTime(loopEnd_) &&
         hf->WriteBool(flagB_) && hf->WriteBool(flagC_) && hf->WriteBool(flagD_) && hf->WriteBool(flagE_) &&
         hf->WriteFloat(factor_) && hf->WriteBool(flagA_) && hf->WriteBool(false) && hf->WriteBool(false) &&
         hf->WriteChunkEnd();
}

// The levels are cumulative: 0 brings the times, the rate and four flags, 1 adds factor_, 2 adds
// flagA_, 3 and 4 add one discarded bool each. A level 1 chunk therefore leaves flagA_ at its
// present value.
bool DocumentPref::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (id != DocumentIds::kChunkPreferences) return false;
  int32_t ignored = 0;
  bool dropped = false;
  if (level >= 0) {
    hf->ReadInt32(&ignored);
    hf->ReadInt32(&rate_);
    hf->ReadTime(&min_);
    // Applies the same floor of -600 seconds as SetMinTime, since the value is read straight into
    // the field.
    if (BaseTime::IsLess(min_, Seconds(-600))) min_ = Seconds(-600);
    hf->ReadTime(&max_);
    hf->ReadTime(&loopStart_);
    hf->ReadTime(&loopEnd_);
    hf->ReadBool(&flagB_);
    hf->ReadBool(&flagC_);
    hf->ReadBool(&flagD_);
    hf->ReadBool(&flagE_);
  }
  if (level >= 1) hf->ReadFloat(&factor_);
  if (level >= 2) hf->ReadBool(&flagA_);
  if (level >= 3) hf->ReadBool(&dropped);
  if (level >= 4) hf->ReadBool(&dropped);
  // ReadChunks does not skip a chunk that was taken, so whatever is left of this one has to be
  // consumed here.
  hf->SkipChunk();
  return true;
}

// ---------------------------------------------------------------------------
// Document

BaseDocument::BaseDocument() : BaseList2D(DocumentIds::kType) {
  // Builds a usable document: six root lists, one render setting, one view panel, two scene hooks
  // and the default parameters. Lists can come back null, so each is tested before nodes are added
  // to it.
  objects_ = AppAllocRootObject();
  materials_ = AppCreateMaterialList();
  layers_ = AppCreateLayerList();
  renderData_ = AppCreateRenderDataList();
  if (renderData_) {
    if (RenderData* rd = RenderData::Alloc()) {
      renderData_->InsertLast(rd);
    }
  }
  viewPanels_ = AppCreateViewPanelList();
  if (viewPanels_) {
    if (ViewPanel* panel = ViewPanel::Alloc()) viewPanels_->InsertLast(panel);
  }
  sceneHooks_ = new RootSceneHook();
  if (sceneHooks_) {
    if (auto* settings = new BaseSceneHook(SceneHookIds::kSettingsHook)) {
      bool known = false;
      NodeData* data = CreateSceneHookData(SceneHookIds::kSettingsHook, &known);
      // The settings hook gets its node data only after Init has succeeded. If that fails the data
      // is deleted, and the hook still joins the list without it.
      if (data && data->Init(settings)) {
        data->SetNode(settings);
        settings->SetNodeData(data);
      } else {
        DeleteObj(data);
      }
      sceneHooks_->InsertLast(settings);
      settings->SetDocument(this);
    }
    if (auto* takes = new BaseSceneHook(SceneHookIds::kTakeHook)) {
      // This hook enters the list and learns its document before its data is initialised, so Init
      // receives a hook that already belongs to the document. The settings hook above is set up in
      // the opposite order.
      sceneHooks_->InsertLast(takes);
      takes->SetDocument(this);
      bool known = false;
      NodeData* data = CreateSceneHookData(SceneHookIds::kTakeHook, &known);
      if (data) {
        data->SetNode(takes);
        // The data is attached before Init runs and detached again if Init fails.
        takes->SetNodeData(data);
        if (!data->Init(takes)) takes->SetNodeData(nullptr);
      }
      BindTakeSystem();
    }
  }
  BaseContainer* c = GetDataContainer();
  c->SetInt32(10001, 0);
  c->SetInt32(2101, 0);
  c->SetBool(2102, true);
  UnitScaleData unit;
  unit.scale = 1.0;
  unit.unit = 3;
  GeData unitValue;
  // The entry is stored only if the custom value could be created; otherwise 2117 stays absent.
  if (unitValue.InitCustom(UnitScaleData::kTypeId, &unit)) c->SetData(2117, unitValue);
  // Mode 1 and the vector below belong together: GetParameter answers 2112 with these same three
  // numbers while 2113 is 1.
  c->SetInt32(2113, 1);
  c->SetVector(2112, Vector(0.35, 0.38, 0.41));
  // Mode 1 matches the two limits that follow, 1 and 100000, which are row 1 of the table in
  // GetUnitRange. Changing one calls for changing the others.
  c->SetInt32(2114, 1);
  c->SetFloat(2115, 1.0);
  c->SetFloat(2116, 100000.0);
  c->SetInt32(50006, 0);
  c->SetBool(50008, false);
  c->SetInt32(465001520, 0);
  // These defaults go to the first of the separate containers, not to the data container filled
  // above.
  BaseContainer& c0 = containers_[0];
  for (int32_t id : {10014, 10015, 10016, 10018}) c0.SetBool(id, true);
  c0.SetBool(10019, false);
  c0.SetBool(10020, false);
  c0.SetInt32(10051, 0);
  c0.SetBool(10052, true);
  c0.SetBool(10046, true);
  c0.SetInt32(10034, 1);
  c0.SetBool(10035, true);
  c0.SetBool(10036, true);
  c0.SetInt32(10037, -1);
  c0.SetFloat(10039, 0.0);
  for (int32_t bit : {18, 19, 20, 21}) ChangeBit(bit, 1);
}

// Run when the constructor has set up the take hook, and again at the end of CopyTo, after the
// scene hook list has been copied into.
void BaseDocument::BindTakeSystem() {
  takeAccess_.Bind(this);
  if (BaseList2D* main = takeAccess_.GetMainTake()) main->SetDocument(this);
}

// The document owns its six root lists, so a list supplied by a host hook is deleted here as well.
BaseDocument::~BaseDocument() {
  DeleteObj(objects_);
  DeleteObj(materials_);
  DeleteObj(layers_);
  DeleteObj(renderData_);
  DeleteObj(viewPanels_);
  DeleteObj(sceneHooks_);
  for (BaseContainer& c : containers_) c.FlushAll();
  preview_.FreeContents();
}

// Joins a text and a number stored under two ids. Text Foo with id 12 gives "Foo (#12)", id 12
// without text gives "#12", and id 0 gives the text alone.
String BaseDocument::WriterText(int32_t textId, int32_t idId) const {
  const BaseContainer* c = GetDataContainer();
  String text = c->GetString(textId);
  const int32_t id = c->GetInt32(idId);
  if (id == 0) return text;
  String number = String::FromInt32(id);
  if (!text.IsPopulated()) return String::Concat(String("#"), number);
  return String::Concat(String::Concat(String::Concat(text, String(" (#")), number), String(")"));
}

void BaseDocument::StoreWriter(int32_t textId, int32_t idId) {
  int32_t id = 0;
  String name;
  AppWriterInfo(id, name);
  GetDataContainer()->SetString(textId, LibraryWriterText(name));
  GetDataContainer()->SetInt32(idId, id == 0 ? kUnknownWriterId : id);
}

// Adds the creation date and the writer entries to what the constructor sets. GetClone uses the
// bare constructor instead, so cloning does not stamp the new document.
BaseDocument* BaseDocument::Alloc() {
  auto* doc = new BaseDocument();
  if (!doc) return nullptr;
  DateTime now;
  AppLocalNow(now);
  GeData date;
  // Stored under 2020; parameter 2021 returns it as formatted text.
  if (date.InitCustom(DateTimeData::kTypeId, &now)) doc->GetDataContainer()->SetData(2020, date);
  doc->StoreWriter(2000, 2001);
  return doc;
}

bool BaseDocument::IsInstanceOf(int32_t type) const {
  return type == DocumentIds::kType || type == kTypeElement || type == 0;
}

GeListNode* BaseDocument::GetClone(int32_t flags, TransArray* trans) {
  auto* doc = new BaseDocument();
  if (!doc) return nullptr;
  // A partly filled copy is not handed out: it is deleted and the caller gets null.
  if (!CopyTo(doc, flags, trans)) {
    DeleteObj(doc);
    return nullptr;
  }
  return doc;
}

// Clears materials, objects and layers only; render settings, view panels and scene hooks stay.
// CopyTo uses it to drop a half-copied scene.
void BaseDocument::EmptyContentLists() {
  for (RootList2D* l : {materials_, objects_, layers_})
    if (l) l->FlushAll();
}

// With a table from the caller, links are left for the caller to translate once its larger copy is
// done. Without one, the document makes its own table and translates at the end.
bool BaseDocument::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<BaseDocument*>(dest);
  if (!d) return false;
  TransArray* own = nullptr;
  if (!trans) {
    if (!TransArray::Alloc(&own)) return false;
    trans = own;
  }
  bool ok = BaseList2D::CopyTo(dest, flags | 0x400, trans);
  if (ok) {
    d->path_ = path_;
    d->name_ = name_;
    d->prefs_.CopyFrom(prefs_);
    d->time_ = time_;
    d->modeA_ = modeA_;
    d->modeB_ = modeB_;
    // The target's preview goes first, so copying a document without a preview leaves the target
    // without one too.
    d->preview_.FreeContents();
    if (preview_.HasStore() || preview_.GetRawSize() > 0) preview_.CopyTo(&d->preview_);
    for (int i = 0; i < 6; ++i) containers_[i].CopyTo(&d->containers_[i], 0, trans);
    // Masks out the no-children flag, so the lists bring their contents along even when the caller
    // asked for a copy without children.
    const int32_t listFlags = (flags & ~kCopyNoChildren) | 0x400;
    // The two arrays are paired by position, so a list added to one must stand at the same place
    // in the other.
    RootList2D* mine[] = {renderData_, viewPanels_, sceneHooks_, materials_, objects_, layers_};
    RootList2D* theirs[] = {d->renderData_, d->viewPanels_, d->sceneHooks_, d->materials_, d->objects_, d->layers_};
    for (int i = 0; i < 6 && ok; ++i) {
      // A list missing on either side is passed over and does not make the copy fail.
      if (!mine[i] || !theirs[i]) continue;
      ok = mine[i]->CopyTo(theirs[i], listFlags, trans);
      // Makes the top-level nodes of the target list refer to the target document rather than the
      // source.
      for (GeListNode* n = theirs[i]->GetFirst(); n; n = n->GetNext()) n->SetDocument(d);
    }
    if (!ok) d->EmptyContentLists();
  }
  // A whole document copied on its own table keeps no link to an element
  // outside the copy: such links become null.
  if (own) {
    own->Translate(false);
    TransArray::Free(&own);
  }
  d->BindTakeSystem();
  return ok;
}

// ---------------------------------------------------------------------------
// Lookups

BaseObject* BaseDocument::GetFirstObject() const {
  // The list pointer can be null because a host hook may return null, so this getter and its
  // siblings treat a missing list like an empty one.
  return objects_ ? static_cast<BaseObject*>(objects_->GetFirst()) : nullptr;
}
BaseMaterial* BaseDocument::GetFirstMaterial() const {
  return materials_ ? static_cast<BaseMaterial*>(materials_->GetFirst()) : nullptr;
}
LayerObject* BaseDocument::GetFirstLayer() const {
  return layers_ ? static_cast<LayerObject*>(layers_->GetFirst()) : nullptr;
}
RenderData* BaseDocument::GetFirstRenderData() const {
  return renderData_ ? static_cast<RenderData*>(renderData_->GetFirst()) : nullptr;
}
BaseSceneHook* BaseDocument::GetFirstSceneHook() const {
  return sceneHooks_ ? static_cast<BaseSceneHook*>(sceneHooks_->GetFirst()) : nullptr;
}
ViewPanel* BaseDocument::GetFirstViewPanel() const {
  return viewPanels_ ? static_cast<ViewPanel*>(viewPanels_->GetFirst()) : nullptr;
}

BaseSceneHook* BaseDocument::FindSceneHook(int32_t type) const {
  for (BaseSceneHook* h = GetFirstSceneHook(); h; h = static_cast<BaseSceneHook*>(h->GetNext()))
    if (h->GetType() == type) return h;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Insertion

bool BaseDocument::InsertObject(BaseObject* object, BaseObject* parent, BaseObject* pred) {
  // The place is chosen in this order: after pred if it is in some list, else as the last child of
  // parent, else at the end of the top level. When both are given, pred wins.
  if (!object || !objects_) return false;
  if (pred && pred->GetList())
    GeListNode::InsertAfter(object, pred);
  else if (parent && parent->GetChildList())
    parent->GetChildList()->InsertLast(object);
  else
    objects_->InsertLast(object);
  object->SetDocument(this);
  return true;
}

// Materials have no parent here, and pred counts only if it is in this document's own list;
// otherwise the material is appended.
bool BaseDocument::InsertMaterial(BaseMaterial* material, BaseMaterial* pred) {
  if (!material || !materials_) return false;
  if (pred && pred->GetList() == materials_)
    materials_->InsertAfter(material, pred);
  else
    materials_->InsertLast(material);
  material->SetDocument(this);
  return true;
}

// Chooses the place as InsertObject does, except that under a parent the new setting becomes the
// first child, while objects and layers become the last.
bool BaseDocument::InsertRenderData(RenderData* rd, RenderData* parent, RenderData* pred) {
  if (!rd || !renderData_) return false;
  if (pred && pred->GetList())
    GeListNode::InsertAfter(rd, pred);
  else if (parent && parent->GetChildList())
    parent->GetChildList()->InsertFirst(rd);
  else
    renderData_->InsertLast(rd);
  rd->SetDocument(this);
  return true;
}

bool BaseDocument::AppendRenderData(RenderData* rd) { return InsertRenderData(rd, nullptr, nullptr); }

bool BaseDocument::InsertLayer(LayerObject* layer, LayerObject* parent, LayerObject* pred) {
  if (!layer || !layers_) return false;
  if (pred && pred->GetList())
    GeListNode::InsertAfter(layer, pred);
  else if (parent && parent->GetChildList())
    parent->GetChildList()->InsertLast(layer);
  else
    layers_->InsertLast(layer);
  layer->SetDocument(this);
  GeData v;
  // A layer whose parameter 1000 is a nonzero integer marks the document with bit 32. A layer with
  // zero leaves the bit as it was.
  if (layer->GetParameter(ParamPath(1000), &v) && v.GetType() == kDataInt && v.GetIntValue() != 0)
    ChangeBit(32, 1);
  return true;
}

// ---------------------------------------------------------------------------
// Document pass

namespace {

// Loops over siblings and recurses only into children, so the call depth follows the nesting of
// the layers, not their number.
void CheckLayers(const LayerObject* layer, int32_t kind, void* data, void* extra) {
  for (; layer; layer = layer->GetNext()) {
    layer->NodeDataCheck(kind, data, extra);
    CheckLayers(layer->GetDown(), kind, data, extra);
  }
}

void CheckObjects(const BaseObject* object, int32_t kind, void* data, void* extra) {
  for (; object; object = object->GetNext()) {
    object->NodeDataCheck(kind, data, extra);
    // The deform cache stands in for the plain cache when there is one, so the two are not both
    // visited. The object's own children are walked in either case.
    BaseObject* cache = object->GetDeformCache();
    CheckObjects(cache ? cache : object->GetCache(), kind, data, extra);
    CheckObjects(object->GetDown(), kind, data, extra);
  }
}

}  // namespace

// Covers materials, then layers, then objects with their caches. The result is true whatever the
// nodes do, so any findings travel through data and extra.
bool BaseDocument::NodeDataCheck(int32_t kind, void* data, void* extra) const {
  BeginNodeDataCheck();
  for (GeListNode* m = GetFirstMaterial(); m; m = m->GetNext())
    static_cast<BaseList2D*>(m)->NodeDataCheck(kind, data, extra);
  CheckLayers(GetFirstLayer(), kind, data, extra);
  CheckObjects(GetFirstObject(), kind, data, extra);
  return true;
}

// ---------------------------------------------------------------------------
// Render settings and views

RenderData* BaseDocument::GetActiveRenderData() {
  RenderData* first = GetFirstRenderData();
  if (!first) {
    DebugStop(__LINE__, kSource);
    return nullptr;
  }
  for (RenderData* rd = first; rd; rd = rd->GetNext())
    if (rd->TestFlags(DocumentIds::kActiveRenderDataFlag)) return rd;
  // With no setting flagged, the first one becomes active, so this getter can change the document;
  // later calls then return the same setting.
  first->SetFlags(DocumentIds::kActiveRenderDataFlag);
  return first;
}

// Clears the flag along the whole top level before setting it, so two settings there are not
// active at once. Passing null leaves none, and the next GetActiveRenderData picks the first.
void BaseDocument::SetActiveRenderData(RenderData* active) {
  for (RenderData* rd = GetFirstRenderData(); rd; rd = rd->GetNext())
    rd->ClearFlags(DocumentIds::kActiveRenderDataFlag);
  if (active) active->SetFlags(DocumentIds::kActiveRenderDataFlag);
}

// Each panel adds four views, so two panels give 8. Counting ends at the first panel without a
// view 0.
int32_t BaseDocument::GetViewCount() const {
  int32_t n = 0;
  for (ViewPanel* p = GetFirstViewPanel(); p && p->GetView(0); p = p->GetNext()) n += 4;
  return n;
}

// Numbers run through the panels in blocks of four: n = 6 gives panel 6 / 4 = 1 and view 6 % 4 =
// 2.
BaseDraw* BaseDocument::GetView(int32_t n) const {
  ViewPanel* p = GetFirstViewPanel();
  for (int32_t k = 0; p && k < n / 4; ++k) p = p->GetNext();
  // A negative n runs no step of the loop above and is turned away here, before n % 4 could give a
  // negative index.
  if (!p || n < 0) {
    DebugStop(__LINE__, kSource);
    return nullptr;
  }
  return p->GetView(n % 4);
}

BaseDraw* BaseDocument::GetActiveView() const {
  const int32_t count = GetViewCount();
  if (count == 0) {
    DebugStop(__LINE__, kSource);
    return nullptr;
  }
  for (int32_t n = 0; n < count; ++n) {
    BaseDraw* v = GetView(n);
    if (v && v->TestFlags(2)) return v;
  }
  // With no view flagged, the first one serves as a fallback. Unlike GetActiveRenderData, this
  // leaves the flags alone.
  return GetView(0);
}

// Parameter 10001 holds a view number in the counting of GetView; the constructor sets it to 0.
BaseDraw* BaseDocument::GetRenderView() const { return GetView(GetDataContainer()->GetInt32(10001)); }

// Reads the link of the first view in the first panel, the same view SetSceneCamera writes. Null
// stands for no panel, no view, an empty link or a target that is not an object.
BaseObject* BaseDocument::GetSceneCamera() const {
  ViewPanel* p = GetFirstViewPanel();
  BaseDraw* v = p ? p->GetView(0) : nullptr;
  return v ? dynamic_cast<BaseObject*>(v->GetSceneCameraLink()->GetTarget()) : nullptr;
}

bool BaseDocument::SetSceneCamera(BaseObject* camera) {
  if (!camera || camera->GetType() != CameraIds::kType || !viewPanels_) return false;
  // A document without panels gets one here, so that there is a view to hold the camera.
  if (!GetFirstViewPanel()) {
    ViewPanel* panel = ViewPanel::Alloc();
    if (!panel) return false;
    viewPanels_->InsertLast(panel);
    panel->SetDocument(this);
  }
  BaseDraw* v = GetFirstViewPanel()->GetView(0);
  if (!v) return false;
  v->SetSceneCamera(camera);
  return true;
}

// Modes 0 to 4 take their limits from the table; any other mode uses those stored under 2115 and
// 2116. A null mode means the stored one, while SetParameter passes the new mode before it has
// been stored.
void BaseDocument::GetUnitRange(const GeData* mode, double* minimum, double* maximum) const {
  static constexpr double kRanges[5][2] = {{0.1, 10000}, {1, 100000}, {10, 1000000}, {0.01, 1000}, {100, 10000000}};
  const BaseContainer* c = GetDataContainer();
  const int32_t m = mode ? mode->GetIntValue() : c->GetInt32(2114);
  double lo = 0, hi = 0;
  if (m >= 0 && m <= 4) {
    lo = kRanges[m][0];
    hi = kRanges[m][1];
  } else {
    lo = c->GetFloat(2115);
    hi = c->GetFloat(2116);
  }
  if (lo < 0.0001) lo = 0.0001;
  // Guarantees a range of some width for ordinary numbers: stored limits of 5 and 2 come out as 5
  // and 6, and two zeros as 0.0001 and 1.0001.
  if (!(lo < hi)) hi = lo + 1;
  *minimum = lo;
  *maximum = hi;
}

// ---------------------------------------------------------------------------
// Key settings

namespace {

// One set of key settings onto a key, and taken from a key: interpolation,
// auto tangent mode and the states of the set's bits.
template <size_t N>
void PutKeySettings(CKey* key, int32_t interpolation, int32_t autoMode, const int32_t (&bits)[N],
                    const uint8_t* states) {
  key->SetInterpolation(key->GetCurve(), interpolation);
  key->SetAutoTangentMode(key->GetCurve(), autoMode);
  // ChangeBit takes 1 to set a bit and 2 to clear it, so a stored state of 0 actively clears the
  // bit on the key. N comes from the bits array, and states must hold at least as many bytes.
  for (size_t i = 0; i < N; ++i) key->ChangeBit(bits[i], states[i] ? 1 : 2);
}

template <size_t N>
void TakeKeySettings(const CKey* key, int32_t* interpolation, int32_t* autoMode, const int32_t (&bits)[N],
                     uint8_t* states) {
  *interpolation = key->GetInterpolation();
  *autoMode = key->GetAutoTangentMode();
  // Reduces each bit to 1 or 0, the form PutKeySettings reads back.
  for (size_t i = 0; i < N; ++i) states[i] = key->GetBit(bits[i]) ? 1 : 0;
}

}  // namespace

// The direction is easy to mistake: Get writes the stored defaults onto the key, Set takes new
// defaults from it. A null key is ignored in both.
void BaseDocument::GetKeyDefaultsA(CKey* key) const {
  if (key) PutKeySettings(key, keyA_.values[0], keyA_.values[1], KeyDefaultsA::kBits, keyA_.bytes);
}

void BaseDocument::SetKeyDefaultsA(const CKey* key) {
  if (key) TakeKeySettings(key, &keyA_.values[0], &keyA_.values[1], KeyDefaultsA::kBits, keyA_.bytes);
}

// Set B keeps the auto tangent mode first.
void BaseDocument::GetKeyDefaultsB(CKey* key) const {
  if (key) PutKeySettings(key, keyB_.values[1], keyB_.values[0], KeyDefaultsB::kBits, keyB_.bytes);
}

// The swapped indices must match those in GetKeyDefaultsB, or the interpolation and the tangent
// mode would change places on the way back.
void BaseDocument::SetKeyDefaultsB(const CKey* key) {
  if (key) TakeKeySettings(key, &keyB_.values[1], &keyB_.values[0], KeyDefaultsB::kBits, keyB_.bytes);
}

// ---------------------------------------------------------------------------
// Parameters

uint8_t* BaseDocument::RecordForModeB() {
  // Parameters 1014 to 1017 address the record picked by modeB_, so setting parameter 1020
  // switches which four bytes they read and write. Values other than the three listed share the
  // last record.
  switch (modeB_) {
    case 200000088: return records_[0];
    case 200000089: return records_[1];
    case 200000090: return records_[2];
    default: return records_[3];
  }
}

// Answers ids that live in fields or are computed, and leaves the rest to the base class. Only the
// first path level is switched on; 2112 also looks at the second.
bool BaseDocument::GetParameter(const ParamPath& id, GeData* out) {
  const int32_t first = id.GetLevel(0).id;
  const BaseContainer* c = GetDataContainer();
  switch (first) {
    case 1000: out->SetTime(time_); return true;
    case 1001: out->SetInt(prefs_.GetFrameRate()); return true;
    case 1002: out->SetTime(prefs_.GetMinTime()); return true;
    case 1003: out->SetTime(prefs_.GetMaxTime()); return true;
    case 1004: out->SetTime(prefs_.GetLoopStart()); return true;
    case 1005: out->SetTime(prefs_.GetLoopEnd()); return true;
    case 1006: out->SetFloat(prefs_.GetFactor()); return true;
    case 1007: out->SetInt(prefs_.GetFlagA() ? 1 : 0); return true;
    case 1008: case 1009: case 1010: case 1011: out->SetInt(switches_[first - 1008]); return true;
    case 1012: out->SetFilePath(path_); return true;
    case 1013: out->SetFilePath(name_); return true;
    case 1014: case 1015: case 1016: case 1017: out->SetInt(RecordForModeB()[first - 1014]); return true;
    case 1019: out->SetInt(modeA_); return true;
    case 1020: out->SetInt(modeB_); return true;
    // Reports the inverse of the stored flag: true reads as 0. SetParameter inverts in the same
    // way, so a value written reads back unchanged.
    case 1022: out->SetInt(c->GetBool(100004828) ? 0 : 1); return true;
    case 2002: out->SetString(WriterText(2000, 2001)); return true;
    case 2005: out->SetString(WriterText(2003, 2004)); return true;
    case 2009: out->SetString(String("ZENMOTION (*.zmd)")); return true;
    case 2010: {
      // Version 0 reads as an empty text rather than as 0.000.
      if (fileVersion_ == 0) {
        out->SetString(String());
        return true;
      }
      char text[32];
      // The version is kept in thousandths, so 1500 is shown as 1.500.
      std::snprintf(text, sizeof text, "%.3f", fileVersion_ / 1000.0);
      out->SetString(String(text));
      return true;
    }
    case 2021:
    case 2023: {
      // The text ids lie one above the stored dates: 2021 formats entry 2020 and 2023 formats
      // 2022. A missing date gives an empty text.
      const auto* date = static_cast<const DateTime*>(c->GetCustomData(first - 1, DateTimeData::kTypeId));
      out->SetString(date ? FormatDate("%Y/%m/%d %H:%M:%S", *date) : String());
      return true;
    }
    case 2112: {
      const int32_t mode = c->GetInt32(2113);
      // In modes 0 and 1 a fixed vector hides the stored one; other modes leave the switch and let
      // the base class read the stored entry.
      if (mode != 0 && mode != 1) break;
      const Vector v = mode == 0 ? Vector(0.8, 0.8, 0.8) : Vector(0.35, 0.38, 0.41);
      switch (id.GetLevel(1).id) {
        case 1000: out->SetFloat(v.x); return true;
        case 1001: out->SetFloat(v.y); return true;
        case 1002: out->SetFloat(v.z); return true;
        default: out->SetVector(v); return true;
      }
    }
    default: break;
  }
  return BaseList2D::GetParameter(id, out);
}

// Cases that return keep their value in a field or write the container themselves; the rest reach
// the base class. The preference setters clamp, so a frame rate of 5000 reads back as 1000.
bool BaseDocument::SetParameter(const ParamPath& id, const GeData& value) {
  const int32_t first = id.GetLevel(0).id;
  switch (first) {
    case 1000: time_ = value.GetTime(); return true;
    case 1001: prefs_.SetFrameRate(value.GetIntValue(), this); return true;
    case 1002: prefs_.SetMinTime(value.GetTime(), this); return true;
    case 1003: prefs_.SetMaxTime(value.GetTime(), this); return true;
    case 1004: prefs_.SetLoopStart(value.GetTime(), this); return true;
    case 1005: prefs_.SetLoopEnd(value.GetTime(), this); return true;
    case 1006: prefs_.SetFactor(value.GetFloat(), this); return true;
    case 1007: prefs_.SetFlagA(value.GetIntValue() != 0, this); return true;
    case 1008: case 1009: case 1010: case 1011:
      // Any nonzero input is stored as 1, so 7 reads back as 1.
      switches_[first - 1008] = static_cast<uint8_t>(value.GetIntValue() != 0);
      return true;
    case 1012: path_ = value.GetFilePath(); return true;
    case 1013: name_ = value.GetFilePath(); return true;
    case 1014: case 1015: case 1016: case 1017:
      RecordForModeB()[first - 1014] = static_cast<uint8_t>(value.GetIntValue() != 0);
      return true;
    case 1019: modeA_ = value.GetIntValue(); return true;
    case 1020: modeB_ = value.GetIntValue(); return true;
    case 1022: GetDataContainer()->SetBool(100004828, !value.GetBool()); return true;
    case 2114: {
      double lo = 0, hi = 0;
      // The new mode is passed in because the container still holds the old one. Choosing mode 2
      // thus writes 10 and 1000000 as limits, while a mode outside 0 to 4 keeps the stored limits,
      // adjusted if they do not form a range.
      GetUnitRange(&value, &lo, &hi);
      GetDataContainer()->SetFloat(2115, lo);
      GetDataContainer()->SetFloat(2116, hi);
      // Leaves the switch instead of returning, so that the base class stores the mode itself.
      break;
    }
    default: break;
  }
  return BaseList2D::SetParameter(id, value);
}

}  // namespace Tessera

namespace Tessera {

// The unit-scale value (200000275): a scale and a unit code, stored as a
// float and an int32; equal when both agree. A value the type makes with no
// source to copy is in unit 2; one made directly is in unit 3.
void* UnitScaleDataTypeClass::Create() const {
  UnitScaleData* u = UnitScaleData::Alloc();
  if (u) u->unit = 2;
  return u;
}

void UnitScaleDataTypeClass::Free(void* payload) const {
  auto* u = static_cast<UnitScaleData*>(payload);
  UnitScaleData::Free(u);
}

bool UnitScaleDataTypeClass::Copy(const void* src, void* dst, TransArray*) const {
  if (!src || !dst) return false;
  *static_cast<UnitScaleData*>(dst) = *static_cast<const UnitScaleData*>(src);
  return true;
}

// Tells equal (0) from different (1) and gives no order. A null on either side counts as
// different, even if both are null, and the scale is compared exactly.
int32_t UnitScaleDataTypeClass::Compare(const void* a, const void* b) const {
  if (!a || !b) return 1;
  const auto* x = static_cast<const UnitScaleData*>(a);
  const auto* y = static_cast<const UnitScaleData*>(b);
  return (x->scale == y->scale && x->unit == y->unit) ? 0 : 1;
}

// Scale first, then unit; Read takes them back in this order. A failed first write stops the
// second.
bool UnitScaleDataTypeClass::Write(const void* payload, HyperFile* hf) const {
  const auto* u = static_cast<const UnitScaleData*>(payload);
  return hf->WriteFloat(u->scale) && hf->WriteInt32(u->unit);
}

// The level is ignored, so one layout serves for all of them. If the unit cannot be read, the
// scale has already been replaced.
bool UnitScaleDataTypeClass::Read(void* payload, HyperFile* hf, int32_t) const {
  auto* u = static_cast<UnitScaleData*>(payload);
  return hf->ReadFloat(&u->scale) && hf->ReadInt32(&u->unit);
}

// Created on the first call and shared from then on; the language makes this initialisation happen
// once even with several threads.
const UnitScaleDataTypeClass& UnitScaleDataTypeClass::Instance() {
  static const UnitScaleDataTypeClass kClass;
  return kClass;
}

// The lambdas capture nothing and reach the methods through Instance(), so the record does not
// depend on the lifetime of any other object of this class.
CustomDataType UnitScaleDataTypeClass::Record() {
  return MakeCustomDataType(
      UnitScaleData::kTypeId, 0, []() { return Instance().Create(); }, [](void* p) { Instance().Free(p); },
      [](const void* src, void* dst, TransArray* trans) { return Instance().Copy(src, dst, trans); },
      [](const void* a, const void* b) { return Instance().Compare(a, b); },
      [](const void* p, HyperFile* hf) { return Instance().Write(p, hf); },
      [](void* p, HyperFile* hf, int32_t level) { return Instance().Read(p, hf, level); });
}

}  // namespace Tessera
