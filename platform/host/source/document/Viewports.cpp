// Viewports on sheet layers (type 122): a view of the model drawn at a scale
// on the sheet, with an annotation group for what is drawn over the view.
// The view's matrices and codes are answered through the general request
// 20640 against a counted view reference; the numbered viewport properties
// (scale 1003, annotation factor 1045, top plan 1048, drawing title 1032 and
// number 1033) live in the object's property store, so undo and copies
// carry them. An importer makes a viewport on a sheet layer, prepares its
// view (46), hands it an object drawn on the sheet (47: the object moves
// into the viewport's annotation group), finishes (33) and updates it (2);
// each of these is recorded. The objects of the active layer are selected
// and gathered into one group by the selection operations below.
#include <cmath>
#include <cstring>
#include <map>
#include <ostream>

#include "HostRequestBlock.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "document/Routines.h"
#include "document/Values.h"
#include "document/Viewports.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;

constexpr int16_t kViewportType = 122;
constexpr short kViewRequest = 20640;
constexpr OSType kViewTag = MakeOSType("ydVW");
constexpr int32_t kViewItem = 1;
// The plan rotation in degrees, a record of its own so that views kept
// before it still read.
constexpr int32_t kPlanRotationItem = 2;

enum : int32_t {
  kAcquire = 0,
  kRelease = 1,
  kUpdate = 2,
  kSheetMatrix = 7,
  kSecondMatrix = 10,
  kCode11 = 11,
  kProjection = 19,
  kFinish = 33,
  kPrepare = 46,
  kAddObject = 47
};

// What the viewport's view keeps beside its numbered properties: the model
// point shown at the viewport's sheet location, the view's turn on the
// sheet, its tilt out of the plan (about the model's x axis), the codes it
// answers and its annotation group.
struct ViewportView {
  double centreX = 0, centreY = 0;
  double rotation = 0;
  double tilt = 0;
  int16_t projection = 6;
  int16_t code11 = 0;
  ObjectId annotations = 0;
};

bool ReadView(const Object& o, ViewportView& out) {
  return o.type == kViewportType && values::ReadTaggedRecord(o, kViewTag, kViewItem, out);
}
void WriteView(ObjectId id, const ViewportView& view) { values::WriteTaggedRecord(Doc(), id, kViewTag, kViewItem, view); }
double PlanRotation(const Object& o) {
  double degrees = 0;
  return values::ReadTaggedRecord(o, kViewTag, kPlanRotationItem, degrees) && std::isfinite(degrees) ? degrees : 0;
}

bool Property(KDObjectHandle h, int16_t number, TaggedValueRecord& r) {
  auto* get = Host::Current()->SDK().Get<YDFC::SDKOps::GetObjectProperty>();
  return get && (*get)(h, number, &r);
}
void SetProperty(KDObjectHandle h, int16_t number, const TaggedValueRecord& r) {
  if (auto* set = Host::Current()->SDK().Get<YDFC::SDKOps::SetObjectProperty>()) (*set)(h, number, &r);
}
template <class T>
TaggedValueRecord Record(int32_t type, const T& v) {
  TaggedValueRecord r;
  std::memcpy(r.value, &v, sizeof v);
  r.type = type;
  return r;
}
double Scale(KDObjectHandle viewport) {
  TaggedValueRecord r;
  double scale = 1;
  if (Property(viewport, 1003, r) && r.type == kTaggedReal) std::memcpy(&scale, r.value, sizeof scale);
  return scale;
}

// The viewport's annotations lie over its view at the viewport's scale, as
// a design layer at that scale lies over its paper: a length among them is
// a length of the model (a tag's texts and offsets, given on paper, are
// made that scale times larger there), and the sheet shows them shrunk by
// the scale about the viewport's location. The view's matrix carries the
// model there: about the view's centre, turned by the view's rotation, the
// centre at the viewport's location. The sheet shows the model through both,
// shrunk by the scale.
void SheetMatrix(const Object& viewport, const ViewportView& view, double out[12]) {
  const double a = view.rotation * M_PI / 180, c = std::cos(a), n = std::sin(a);
  const double rows[12] = {c,  n, 0, -n, c, 0, 0, 0, 1,
                           viewport.location.x - (view.centreX * c - view.centreY * n),
                           viewport.location.y - (view.centreX * n + view.centreY * c), 0};
  std::memcpy(out, rows, sizeof rows);
}
// The annotations onto the sheet: shrunk by the viewport's scale about its
// location.
TransformMatrix AnnotationsToSheet(const Object& viewport, double scale) {
  const double k = scale > 0 && std::isfinite(scale) ? 1 / scale : 1;
  TransformMatrix m;
  const double rows[4][3] = {{k, 0, 0}, {0, k, 0}, {0, 0, k},
                             {viewport.location.x * (1 - k), viewport.location.y * (1 - k), 0}};
  std::memcpy(m.mat, rows, sizeof rows);
  return m;
}
// The view's own orientation: a turn about the model's x axis (none for a
// plan view) and no offset.
void SecondMatrix(const ViewportView& view, double out[12]) {
  const double a = view.tilt * M_PI / 180, c = std::cos(a), s = std::sin(a);
  const double rows[12] = {1, 0, 0, 0, c, s, 0, -s, c, 0, 0, 0};
  std::memcpy(out, rows, sizeof rows);
}

bool PlanRotationMatrix(KDObjectHandle viewport, TransformMatrix& out) {
  const Object* o = Obj(viewport);
  ViewportView view;
  if (!o || !ReadView(*o, view)) return false;
  const double a = PlanRotation(*o) * M_PI / 180, c = std::cos(a), s = std::sin(a);
  out = TransformMatrix{};
  const double rows[4][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}, {0, 0, 0}};
  std::memcpy(out.mat, rows, sizeof rows);
  return true;
}

}  // namespace

bool ViewportPlanRotation(KDObjectHandle viewport, TransformMatrix& out) { return PlanRotationMatrix(viewport, out); }

bool ViewportOnSheet(const Object& viewport, ViewportPlacement& out) {
  ViewportView view;
  if (!ReadView(viewport, view) || !Host::Current()) return false;
  const double scale = Scale(H(&viewport));
  out.annotations = AnnotationsToSheet(viewport, scale);
  double m[12];
  SheetMatrix(viewport, view, m);
  TransformMatrix toAnnotations;
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 3; ++k) toAnnotations.mat[r][k] = m[3 * r + k];
  // The model through the annotations' space onto the sheet.
  for (int r = 0; r < 4; ++r)
    for (int k = 0; k < 3; ++k) {
      double v = r == 3 ? out.annotations.mat[3][k] : 0;
      for (int j = 0; j < 3; ++j) v += toAnnotations.mat[r][j] * out.annotations.mat[j][k];
      out.model.mat[r][k] = v;
    }
  out.annotationGroup = view.annotations;
  out.plan = std::fabs(view.tilt) < 1e-9;
  return true;
}

namespace {

// Counted view references handed out by the request.
struct Views {
  uint64_t next = 0;
  std::map<uint64_t, ObjectId> open;
};
Views& ViewsOf(Host& host) { return PartStateOf<Views>(host, "viewport.views"); }

bool ViewRequest(Host& host, void* in, void* out) {
  auto* block = static_cast<HostRequestBlock*>(in);
  auto* answer = static_cast<HostRequestAnswer*>(out);
  if (!block || block->count < 1 || block->count > HostRequestBlock::kRecords) return false;
  HostRequestRecord* r = block->records;
  Views& views = ViewsOf(host);
  const int32_t op = r[0].integer;
  if (op == kAcquire) {
    Object* o = block->count >= 2 ? ObjOf(r[1].Handle(), {kViewportType}) : nullptr;
    ViewportView view;
    if (!o || !ReadView(*o, view)) return false;
    views.open[++views.next] = o->id;
    if (answer) {
      answer->reference = views.next;
      answer->done = 1;
    }
    return true;
  }
  // A null reference (an acquisition that failed) is answered with nothing.
  if (r[0].reference == 0) return false;
  auto it = views.open.find(r[0].reference);
  if (it == views.open.end()) {
    host.Violation("viewport view request " + std::to_string(op) + " with an unknown view reference");
    return false;
  }
  if (op == kRelease) {
    views.open.erase(it);
    return true;
  }
  const Object* o = host.Doc().Find(it->second);
  ViewportView view;
  if (!o || !ReadView(*o, view)) return false;
  if (op == kSheetMatrix || op == kSecondMatrix) {
    if (block->count < 13) return false;
    double m[12];
    if (op == kSheetMatrix)
      SheetMatrix(*o, view, m);
    else
      SecondMatrix(view, m);
    for (int i = 0; i < 12; ++i) r[1 + i].real = m[i];
    return true;
  }
  if (op == kPrepare || op == kUpdate || op == kFinish) {
    host.Record("request", "20640 " + std::to_string(op) + " viewport " + std::to_string(o->id));
    if (answer) answer->done = 1;
    return true;
  }
  if (op == kAddObject) {
    Document& doc = host.Doc();
    Object* added = block->count >= 2 ? doc.Get(r[1].Handle()) : nullptr;
    const ObjectId group = view.annotations;
    // The viewport itself, its group or a layer cannot go into the group.
    if (!added || !doc.Find(group) || added->id == o->id || added->id == group || added->type == kLayerNode) {
      if (answer) answer->done = 0;
      return true;
    }
    const ObjectId id = added->id;
    doc.RecordChange(id);
    doc.Unlink(id);
    doc.LinkAtEnd(id, group, ListKind::Members);
    host.Record("request", "20640 47 viewport " + std::to_string(o->id) + " object " + std::to_string(id));
    if (answer) answer->done = 1;
    return true;
  }
  if ((op == kCode11 || op == kProjection) && block->count >= 2) {
    r[1].handle = uint16_t(op == kCode11 ? view.code11 : view.projection);
    if (answer) answer->done = 1;
    return true;
  }
  return false;
}

// A viewport holds its annotation group, as a plug-in object holds its
// groups, rather than among its members: the group is the outermost
// container of what is drawn over the view, a group of kind 2 whose owner
// the group-owner query answers.
ObjectId NewAnnotationGroup(Document& doc, ObjectId viewport) {
  const ObjectId group = doc.NewObject(kGroupNode, viewport).id;
  doc.LinkAtEnd(group, viewport, ListKind::Aux);
  return group;
}

void InstallViewports(Host& host) {
  host.SDK().On<YDFC::SDKOps::GetAnnotationViewport>([](KDObjectHandle group) -> KDObjectHandle {
    Object* g = ObjOf(group, {kGroupNode});
    if (!g || g->links.list != ListKind::Aux) return nullptr;
    Object* owner = Doc().Find(g->links.owner);
    ViewportView view;
    return owner && ReadView(*owner, view) && view.annotations == g->id ? H(owner) : nullptr;
  });
  // A viewport on a sheet layer (type 2) at the sheet's origin, at scale 1,
  // with its annotation group; null for any other container.
  host.SDK().On<YDFC::SDKOps::CreateViewport>([](KDObjectHandle layer) -> KDObjectHandle {
    Object* sheet = ObjOf(layer, {kLayerNode});
    if (!sheet || !sheet->layer || sheet->layer->layerType != 2) return nullptr;
    Document& doc = Doc();
    const ObjectId id = doc.NewObject(kViewportType, sheet->id).id;
    ViewportView view;
    view.annotations = NewAnnotationGroup(doc, id);
    WriteView(id, view);
    SetProperty(H(id), 1003, Record(kTaggedReal, 1.0));
    SetProperty(H(id), 1045, Record(kTaggedReal, 1.0));
    return H(id);
  });
  // Kind 2: the group drawn over the view.
  host.SDK().On<YDFC::SDKOps::GetViewportGroup>([](KDObjectHandle viewport, int16_t kind) -> KDObjectHandle {
    const Object* o = Obj(viewport);
    ViewportView view;
    return kind == 2 && o && ReadView(*o, view) && Doc().Find(view.annotations) ? H(view.annotations) : nullptr;
  });
  host.SDK().On<YDFC::SDKOps::SelectAllOnActiveLayer>([]() {
    Document& doc = Doc();
    for (ObjectId id : doc.ListOf(doc.State().activeLayer, ListKind::Members))
      if (const Object* o = doc.Find(id); o && !o->selected) doc.Change(id).selected = true;
  });
  // The selected objects of the active layer, in their order, into a new
  // group at the end of the layer; null when nothing is selected.
  host.SDK().On<YDFC::SDKOps::GroupSelection>([]() -> KDObjectHandle {
    Document& doc = Doc();
    const ObjectId layer = doc.State().activeLayer;
    std::vector<ObjectId> chosen;
    for (ObjectId id : doc.ListOf(layer, ListKind::Members))
      if (const Object* o = doc.Find(id); o && o->selected) chosen.push_back(id);
    if (chosen.empty()) return nullptr;
    const ObjectId group = doc.NewObject(kGroupNode, layer).id;
    for (ObjectId id : chosen) {
      doc.RecordChange(id);
      doc.Unlink(id);
      doc.LinkAtEnd(id, group, ListKind::Members);
      doc.Change(id).selected = false;
    }
    doc.Change(group).selected = true;
    return H(group);
  });
  // Working planes are not kept: new objects go on the ground plane.
  host.Requests()[kViewRequest] = [&host](void* in, void* out) { return ViewRequest(host, in, out); };
}

HostPart partViewports("viewports", &InstallViewports);

// ---------------------------------------------------------------------------
// Session commands.

std::map<std::string, KDObjectHandle>& Named(Session& s) { return Extensions::Of(s.host).named; }

// viewport <label> <x> <y> <scale> [centre <x> <y>] [rotation <deg>]
//   [tilt <deg>] [projection <n>] [code <n>] [top-plan] [factor <f>]
//   [title <text>] [number <text>] [plan-rotation <deg>]
int CmdViewport(Session& s, const std::vector<std::string>& args) {
  const char* usage =
      "usage: viewport <label> <x> <y> <scale> [centre <x> <y>] [rotation <deg>] [tilt <deg>] [projection <n>] "
      "[code <n>] [top-plan] [factor <f>] [title <text>] [number <text>] [plan-rotation <deg>]";
  double x = 0, y = 0, scale = 1, factor = 1, planRotation = 0;
  if (args.size() < 4 || !ParseNumber(args[1], x) || !ParseNumber(args[2], y) || !ParseNumber(args[3], scale)) {
    s.Fail(usage);
    return 1;
  }
  ViewportView view;
  bool topPlan = false;
  std::u16string title, number;
  for (size_t i = 4; i < args.size(); ++i) {
    const std::string& key = args[i];
    const bool has1 = i + 1 < args.size();
    double v = 0;
    int32_t n = 0;
    if (key == "centre" && i + 2 < args.size() && ParseNumber(args[i + 1], view.centreX) &&
        ParseNumber(args[i + 2], view.centreY)) {
      i += 2;
    } else if ((key == "rotation" || key == "tilt" || key == "factor" || key == "plan-rotation") && has1 &&
               ParseNumber(args[i + 1], v)) {
      (key == "rotation" ? view.rotation : key == "tilt" ? view.tilt : key == "factor" ? factor : planRotation) = v;
      ++i;
    } else if ((key == "projection" || key == "code") && has1 && ParseInteger(args[i + 1], n)) {
      (key == "projection" ? view.projection : view.code11) = int16_t(n);
      ++i;
    } else if (key == "top-plan") {
      topPlan = true;
    } else if ((key == "title" || key == "number") && has1) {
      (key == "title" ? title : number) = FromUtf8(args[i + 1]);
      ++i;
    } else {
      s.Fail(usage);
      return 1;
    }
  }
  Document& doc = s.host.Doc();
  Object& viewport = doc.NewObject(kViewportType);
  viewport.location = WorldPt3{x, y, 0};
  const ObjectId id = viewport.id;
  view.annotations = NewAnnotationGroup(doc, id);
  WriteView(id, view);
  if (planRotation != 0) values::WriteTaggedRecord(doc, id, kViewTag, kPlanRotationItem, planRotation);
  const KDObjectHandle h = H(id);
  SetProperty(h, 1003, Record(kTaggedReal, scale));
  SetProperty(h, 1045, Record(kTaggedReal, factor));
  SetProperty(h, 1048, Record<uint8_t>(kTaggedBool, topPlan ? 1 : 0));
  TXString text;
  TaggedValueRecord r;
  SetText(text, title);
  SetProperty(h, 1032, r.SetText(text));
  SetText(text, number);
  SetProperty(h, 1033, r.SetText(text));
  Named(s)[args[0]] = h;
  s.out << "viewport " << args[0] << " with annotations " << view.annotations << "\n";
  return 0;
}

// annotate <object label> <viewport label>: the object moves into the
// viewport's annotation group, as when it is drawn over the view.
int CmdAnnotate(Session& s, const std::vector<std::string>& args) {
  auto labelled = [&s](const std::string& label) -> Object* {
    KDObjectHandle h = LabelledObject(s, label);
    return h ? s.host.Doc().Get(h) : nullptr;
  };
  Object* o = args.size() == 2 ? labelled(args[0]) : nullptr;
  Object* vp = args.size() == 2 ? labelled(args[1]) : nullptr;
  ViewportView view;
  if (!o || !vp || !ReadView(*vp, view) || !s.host.Doc().Find(view.annotations)) {
    s.Fail("usage: annotate <object label> <viewport label>");
    return 1;
  }
  Document& doc = s.host.Doc();
  const ObjectId id = o->id;
  doc.RecordChange(id);
  doc.Unlink(id);
  doc.LinkAtEnd(id, view.annotations, ListKind::Members);
  s.out << "annotate " << args[0] << " in " << args[1] << "\n";
  return 0;
}

// viewports: each viewport with its scale and view, and the views open.
int CmdViewports(Session& s, const std::vector<std::string>&) {
  const Document& doc = s.host.Doc();
  for (ObjectId id = 1; id < doc.SlotCount(); ++id) {
    const Object* o = doc.Find(id);
    ViewportView view;
    if (!o || !ReadView(*o, view)) continue;
    s.out << "viewport " << id << " scale " << Scale(H(id)) << " at " << o->location.x << " " << o->location.y
          << " centre " << view.centreX << " " << view.centreY << " rotation " << view.rotation << " projection "
          << view.projection << " annotations " << view.annotations << "\n";
  }
  s.out << "open views " << ViewsOf(s.host).open.size() << "\n";
  return 0;
}

SessionCommand viewportCmd("viewport", "viewport <label> <x> <y> <scale> [options]", &CmdViewport);
SessionCommand annotateCmd("annotate", "annotate <object label> <viewport label>", &CmdAnnotate);
SessionCommand viewportsCmd("viewports", "viewports", &CmdViewports);

}  // namespace
}  // namespace ydhost
