// The host's side of the section, interior-elevation and callout markers,
// whose plug-in object types hand every event here: a plain marker is drawn
// at each recalculation (the section line between its two control points with
// a circle of the marker size (a size on paper: times the layer's scale) at
// each end and the drawing and sheet numbers in the first; the interior marker as a circle with its detail number and
// sheet; the callout as its boundary with a numbered circle beside it),
// every other event (the callout sink's own -1 and -2 among them) is
// answered 0. The choice texts each sink hands
// over are kept. The placing tools' requests: 3487 (a constrained drawing
// step) is noted, 3488 makes a section marker from the first two tool points
// and 3485 an interior-elevation marker at the last one. The host's own
// callout type "Callout Marker" (what the callout tool creates) is drawn as
// the plug-in's callout is. Every record is logged for the tests
// (`marker-requests`).
#include <algorithm>
#include <cmath>
#include <sstream>

#include "HostRoutines.h"
#include "TXString.h"
#include "document/ParameterFields.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Extensions.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UIToolState.h"

namespace ydhost {
namespace {

using namespace routines;

struct MarkerState {
  std::vector<std::string> log;
  std::vector<std::u16string> sectionChoices, interiorChoices, calloutChoices;
};
MarkerState& State() { return PartStateOf<MarkerState>(*Host::Current(), "document.markers"); }

struct MarkerEventRecord {
  Yardlow::Extension::ParametricMessage* message;
  void** hostBlock;
};
static_assert(sizeof(MarkerEventRecord) == 16);

constexpr int32_t kRecalculate = 3;

// A parameter of a plug-in object by its name, or null.
const FieldValue* Param(const Object& o, const char16_t* name) { return ParameterField(Doc(), o, name); }
double Real(const Object& o, const char16_t* name, double otherwise = 0) {
  const FieldValue* v = Param(o, name);
  return v ? v->real : otherwise;
}
std::u16string TextOf(const Object& o, const char16_t* name) {
  const FieldValue* v = Param(o, name);
  return v ? v->text : std::u16string();
}

void Circle(const WorldPt& c, double r) {
  auto oval = Host::Current()->Routines().Get<YDFC::Routines::Info::CreateOval>();
  WorldRect box;
  box.top = c.y + r, box.left = c.x - r, box.bottom = c.y - r, box.right = c.x + r;
  if (oval) oval(box);
}
// A number centred on its point, small enough that a line of it stays
// within the given width and height (a character is 0.6 of its size wide).
void Label(const std::u16string& text, const WorldPt& at, double width, double height) {
  auto& r = Host::Current()->Routines();
  auto create = r.Get<YDFC::Routines::Info::CreateText>();
  if (!create || text.empty()) return;
  double value = 0;
  KDObjectHandle h = create(TXString(text), at, false, &value);
  if (!h) return;
  double size = std::min(height, width / (0.6 * double(text.size())));
  if (auto setSize = r.Get<YDFC::Routines::Info::SetTextSize>()) setSize(h, 0, int32_t(text.size()), &size);
  if (auto justify = r.Get<YDFC::Routines::Info::SetTextJustification>()) justify(h, 2);
  if (auto align = r.Get<YDFC::Routines::Info::SetTextVerticalAlignment>()) align(h, 3);
}

// A marker is a symbol of the sheet: its size is a size on paper, which the
// layer's scale (50 for 1:50) makes a size in the drawing, as it does a
// text's. The radius of its circle, in the drawing.
double MarkerRadius(const Object& o) {
  double scale = 1;
  const Object* at = &o;
  for (int depth = 0; at && depth < 64; ++depth, at = Doc().Find(at->links.owner))
    if (at->type == kLayerNode) {
      if (at->layer && std::isfinite(at->layer->scale) && at->layer->scale > 0) scale = at->layer->scale;
      break;
    }
  return std::max(Real(o, u"fMarkerSize", 12.7), 1.0) / 2 * scale;
}

// The plain markers, in the object's own frame.
void DrawSection(const Object& o) {
  const double r = MarkerRadius(o);
  WorldPt a, b;
  a.x = Real(o, u"ControlPoint01X"), a.y = Real(o, u"ControlPoint01Y");
  b.x = Real(o, u"ControlPoint02X"), b.y = Real(o, u"ControlPoint02Y");
  if (auto line = Host::Current()->Routines().Get<YDFC::Routines::Info::CreateLine>()) line(a, b);
  Circle(a, r);
  Circle(b, r);
  Label(TextOf(o, u"fItemName") + u"/" + TextOf(o, u"fSheetName"), a, 1.4 * r, 0.8 * r);
}
void DrawInterior(const Object& o) {
  const double r = MarkerRadius(o);
  WorldPt c;
  Circle(c, r);
  // The detail number over the sheet, each in its half of the circle.
  WorldPt above, below;
  above.y = r * 0.35, below.y = -r * 0.35;
  Label(TextOf(o, u"fDetailNum"), above, 1.2 * r, 0.5 * r);
  Label(TextOf(o, u"fSheetName"), below, 1.2 * r, 0.5 * r);
}

bool MarkerEvent(int16_t request, void* in, void* out, void (*draw)(const Object&)) {
  auto* record = static_cast<MarkerEventRecord*>(in);
  if (!record || !record->message || !record->hostBlock) return false;
  Yardlow::Extension::ParametricMessage& m = *record->message;
  std::ostringstream line;
  line << request << " action " << m.fAction << " object " << (m.fObject ? std::to_string(Document::IdOf(m.fObject)) : "null")
       << " block " << (*record->hostBlock ? "kept" : "null");
  // A sink's beginning (-1) and end (-2) come as recalculation messages,
  // whose further fields the implementation reads; any other message is
  // refused.
  if ((m.fAction == -1 || m.fAction == -2) && !dynamic_cast<Yardlow::Extension::ParametricRecalculate*>(&m)) {
    State().log.push_back(line.str() + " refused");
    return false;
  }
  State().log.push_back(line.str());
  if (m.fAction == kRecalculate)
    if (const Object* o = Obj(m.fObject)) draw(*o);
  if (out) *static_cast<int32_t*>(out) = 0;
  return true;
}

// The callout: its boundary (a copy of its path) with a circle of the marker
// size at the boundary's right side and the numbers in it.
void DrawCallout(const Object& o) {
  Host& host = *Host::Current();
  auto pathOf = host.Routines().Get<YDFC::Routines::Info::GetCustomObjectPath>();
  KDObjectHandle path = pathOf ? pathOf(Document::HandleOf(o.id)) : nullptr;
  Document& doc = Doc();
  double right = 0, middle = 0;
  if (Object* p = Obj(path)) {
    if (Object* copy = doc.Duplicate(p->id)) {
      const ObjectId id = copy->id;
      doc.Unlink(id);
      doc.LinkAtEnd(id, doc.State().activeLayer, ListKind::Members);
      WorldRect box;
      auto bounds = host.Routines().Get<YDFC::Routines::Info::GetObjectBounds>();
      if (bounds && bounds(Document::HandleOf(id), &box)) right = box.right, middle = (box.top + box.bottom) / 2;
    }
  }
  const double r = MarkerRadius(o);
  WorldPt c;
  c.x = right + r, c.y = middle;
  Circle(c, r);
  Label(TextOf(o, u"fItemName") + u"/" + TextOf(o, u"fSheetName"), c, 1.4 * r, 0.8 * r);
}

bool ChoiceTexts(int16_t request, void* in, void* out, size_t count, std::vector<std::u16string>& kept) {
  const auto* texts = static_cast<const TXString*>(in);
  if (!texts) return false;
  kept.clear();
  std::string line = std::to_string(request) + " texts";
  for (size_t i = 0; i < count; ++i) {
    kept.push_back(Text(texts[i]));
    line += (i ? "|" : " ") + ToUtf8(kept.back());
  }
  State().log.push_back(line);
  if (out) *static_cast<int32_t*>(out) = 0;
  return true;
}

// A marker made by a tool, on the active layer at the first point.
KDObjectHandle PlaceMarker(const std::u16string& type, const WorldPt3& at) {
  return Extensions::Of(*Host::Current()).PlaceParametric(type, at, 0);
}

bool CompleteSection() {
  Host& host = *Host::Current();
  const auto& points = ToolState::Of(host).points;
  std::ostringstream line;
  line << "3488 points " << points.size();
  if (points.size() < 2) {
    State().log.push_back(line.str() + " refused");
    return true;
  }
  KDObjectHandle made = PlaceMarker(u"HRX_ArchSection", points[0]);
  if (Object* o = Obj(made)) {
    Document& doc = Doc();
    for (ObjectId id : doc.ListOf(o->id, ListKind::Aux)) {
      Object* r = doc.Find(id);
      const Object* format = doc.Find(o->definition);
      if (!r || r->type != kRecordNode || !r->record || !format || !format->format) continue;
      RecordData& values = Own(doc.Change(id).record);
      const auto& fields = format->format->fields;
      for (size_t i = 0; i < fields.size() && i < values.values.size(); ++i) {
        if (fields[i].name == u"ControlPoint02X") values.values[i].real = points[1].x - points[0].x;
        if (fields[i].name == u"ControlPoint02Y") values.values[i].real = points[1].y - points[0].y;
      }
    }
    Extensions::Of(host).Recalculate(made);
    line << " made " << Document::IdOf(made);
  }
  State().log.push_back(line.str());
  return true;
}

bool PlaceInterior() {
  const auto& points = ToolState::Of(*Host::Current()).points;
  std::ostringstream line;
  line << "3485 points " << points.size();
  if (!points.empty())
    if (KDObjectHandle made = PlaceMarker(u"HRX_ArchInteriorElevation", points.back()))
      line << " made " << Document::IdOf(made);
  State().log.push_back(line.str());
  return true;
}

void InstallMarkerRequests(Host& host) {
  host.Requests()[3460] = [](void* in, void* out) { return MarkerEvent(3460, in, out, &DrawSection); };
  host.Requests()[3484] = [](void* in, void* out) { return MarkerEvent(3484, in, out, &DrawInterior); };
  host.Requests()[3481] = [](void* in, void* out) { return MarkerEvent(3481, in, out, &DrawCallout); };
  host.Requests()[3482] = [](void* in, void* out) { return ChoiceTexts(3482, in, out, 5, State().calloutChoices); };
  host.Requests()[3483] = [](void* in, void* out) { return ChoiceTexts(3483, in, out, 8, State().sectionChoices); };
  host.Requests()[3486] = [](void* in, void* out) { return ChoiceTexts(3486, in, out, 3, State().interiorChoices); };
  host.Requests()[3487] = [](void*, void*) {
    State().log.push_back("3487 draw");
    return true;
  };
  host.Requests()[3488] = [](void*, void*) { return CompleteSection(); };
  host.Requests()[3485] = [](void*, void*) { return PlaceInterior(); };
  Extensions::Of(host).builtInTypes[FoldCase(u"Callout Marker")] = [](KDObjectHandle object) {
    const Object* o = Obj(object);
    if (!o) return int32_t(-2);
    State().log.push_back("callout marker " + std::to_string(o->id) + " regenerated");
    DrawCallout(*o);
    return int32_t(0);
  };
}
HostPart partMarkerRequests("document markers", &InstallMarkerRequests, 2);

int CmdMarkerRequests(Session& s, const std::vector<std::string>&) {
  for (const std::string& line : State().log) s.out << line << "\n";
  return 0;
}
SessionCommand markerRequestsCmd("marker-requests", "marker-requests  the section and interior marker requests so far",
                                 &CmdMarkerRequests);

}  // namespace

YDHOST_API const std::vector<std::string>& MarkerRequestLog() { return State().log; }

}  // namespace ydhost
