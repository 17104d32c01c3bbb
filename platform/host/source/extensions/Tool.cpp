// Tool sessions: the running tool, its message texts and mode bar, and the
// host's built-in tools behind the default sinks. Points and feedback are the
// host's tool state.
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "text/HostText.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/DataBarEvents.h"
#include "ydhost/CustomBars.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/UIToolState.h"
#include "extensions/ToolHover.h"

namespace ydhost {

using namespace Yardlow::Extension;

namespace {

// The built-in tool each session's running tool has driven since it began,
// -1 while none: a default sink of another tool that is only being set up or
// let go of does not count.
std::map<const ToolSession*, int32_t>& DrivenKinds() {
  static std::map<const ToolSession*, int32_t> kinds;
  return kinds;
}

}  // namespace

bool ToolSession::Begin(const YDIID& classID) {
  if (Running()) End();
  DrivenKinds()[this] = -1;
  Extensions::Entry* entry = fExtensions.Extension(classID);
  if (!entry || entry->kind != IID_ExtensionKindTool) return false;
  if (!dynamic_cast<IToolEventSink*>(fExtensions.EventSink(*entry, IID_IToolEventSink))) return false;
  ToolState::Of(fExtensions.GetHost()).Reset();
  // A tool session is one user action: what the host keeps of the disk is
  // checked again once for it.
  NoteFolderChange();
  messages.clear();
  modeBar.clear();
  fEntry = entry;
  ToolSetupMessage setup(3);
  if (Send(setup) == -1) {
    // The tool refused to start.
    fEntry = nullptr;
    return false;
  }
  // A tool that shows a custom bar hands over its fields.
  SendToolDataBarEvent(fExtensions.GetHost(), kDataBarEventShowFields);
  return true;
}

bool ToolSession::Begin(const std::u16string& universalName) {
  Extensions::Entry* entry = fExtensions.FindByName(IID_ExtensionKindTool, universalName);
  return entry && Begin(entry->classID);
}

int32_t ToolSession::Send(ToolMessage& message) {
  if (!fEntry) return kNoExtension;
  auto* sink = dynamic_cast<IToolEventSink*>(fExtensions.EventSink(*fEntry, IID_IToolEventSink));
  if (!sink) return kNoExtension;
  ModuleScope scope(fExtensions.GetHost(), fEntry->module);
  return sink->Event(&message);
}

int32_t ToolSession::Mode(int32_t group, int32_t value) {
  if (group >= 1 && size_t(group) <= modeBar.size()) modeBar[size_t(group) - 1].value = value;
  ToolModeMessage mode(7);
  mode.fGroup = group;
  mode.fValue32 = value;
  return Send(mode);
}

namespace {

// The host's polygon modes by number (corner, Bezier, cubic, tangent arc,
// point on arc, arc) as the vertex kinds they draw.
int16_t KindOfPolygonMode(int32_t mode) {
  static const int16_t kKinds[] = {0, 1, 2, 3, 4, 3};
  return mode >= 0 && mode < 6 ? kKinds[mode] : 0;
}

}  // namespace

int16_t ToolSession::CurrentVertexKind() const {
  const auto tool = builtIn.find(kDefaultTool2DPoly);
  if (tool == builtIn.end() || !tool->second.started || tool->second.polygonModeBar.size() < 8) return 0;
  const std::vector<int16_t>& bar = tool->second.polygonModeBar;
  const int32_t group = bar[0];
  if (group < 1 || size_t(group) > modeBar.size()) return 0;
  const int32_t choice = modeBar[size_t(group) - 1].value;  // 1-based
  if (choice < 1 || choice > 6 || bar[size_t(1 + choice)] < 1) return 0;
  return KindOfPolygonMode(bar[size_t(1 + choice)] - 1);
}

int32_t ToolSession::Click(const WorldPt3& point) {
  if (!fEntry) return kNoExtension;
  ToolState& state = ToolState::Of(fExtensions.GetHost());
  pointKinds.resize(state.points.size(), 0);
  pointKinds.push_back(CurrentVertexKind());
  state.AddPoint(point);
  const int64_t firstNew = CustomBars(fExtensions.GetHost()).nextID;
  ToolMessage click(100);
  int32_t answer = Send(click);
  // A bar the click made and showed is asked for its fields first.
  if (CustomBars(fExtensions.GetHost()).active >= firstNew)
    SendToolDataBarEvent(fExtensions.GetHost(), kDataBarEventShowFields);
  ToolMessage draw(103);
  Send(draw);
  ToolState::Of(fExtensions.GetHost()).RunDrawCallbacks();
  SendToolDataBarEvent(fExtensions.GetHost(), kDataBarEventRefresh);
  return answer;
}

int32_t ToolSession::Move(const WorldPt3& point) {
  if (!fEntry) return kNoExtension;
  ToolState::Of(fExtensions.GetHost()).SetCurrentPoint(point);
  ToolMessage draw(103);
  const int32_t answer = Send(draw);
  ToolState::Of(fExtensions.GetHost()).RunDrawCallbacks();
  // The bar's values follow the cursor.
  SendToolDataBarEvent(fExtensions.GetHost(), kDataBarEventRefresh);
  return answer;
}

int32_t ToolSession::Complete(KDObjectHandle* created) {
  if (!fEntry) return kNoExtension;
  Host& host = fExtensions.GetHost();
  Document& doc = host.Doc();
  const ObjectId firstNew = ObjectId(doc.SlotCount());
  const UndoEvent* lastEvent = doc.LastEvent();
  ChangeWatch watch;
  ChangeWatch* outer = doc.SetChangeWatch(&watch);
  ToolCompleteMessage complete(104);
  int32_t answer = Send(complete);
  doc.SetChangeWatch(outer);
  // A completion that moved to another document leaves what it did there.
  if (&host.Doc() == &doc) RegenerateCompleted(watch, lastEvent);
  if (created) {
    *created = nullptr;
    if (complete.fObject && doc.IsValid(reinterpret_cast<KDObjectHandle>(complete.fObject))) {
      *created = reinterpret_cast<KDObjectHandle>(complete.fObject);
    } else {
      // Otherwise the last object the completion put at the top of the layer.
      for (ObjectId n = firstNew; n < doc.SlotCount(); ++n) {
        Object* o = doc.Find(n);
        if (o && o->links.list == ListKind::Members && o->links.owner == doc.State().activeLayer)
          *created = Document::HandleOf(n);
      }
    }
  }
  ToolState::Of(host).ClearPoints();
  pointKinds.clear();
  return answer;
}

namespace {

// The parametric object that a change of this object changes: the object
// itself, or the one whose auxiliary list (its parameter record, its
// attached data) holds it; 0 when none.
ObjectId ParametricChangedBy(const Document& doc, ObjectId id) {
  for (const Object* o = doc.Find(id); o; o = doc.Find(o->links.owner)) {
    if (o->type == kParametricNode) return o->id;
    if (o->links.list != ListKind::Aux) return 0;
  }
  return 0;
}

}  // namespace

// As the host does after a tool's event: each parametric object that the
// completion made, or recorded as changing, is regenerated once, in the
// order made, unless it was regenerated after its last change (a tool that
// reset it had it regenerated then): what the tool wrote onto it after its
// creation shows. A change counts when it is made to the object itself or
// to its auxiliary objects (its parameter record, its data); a selection
// and the host's own regenerations do not count. Objects the tool keeps out
// of the drawing (a preview) or deleted again are left alone. The
// regeneration belongs to the undo event the completion closed, so that
// undoing the completion takes it back as well.
void ToolSession::RegenerateCompleted(const ChangeWatch& watch, const UndoEvent* lastEvent) {
  Document& doc = fExtensions.GetHost().Doc();
  std::map<ObjectId, uint64_t> lastChange;
  for (const auto& [id, at] : watch.last)
    if (ObjectId changed = ParametricChangedBy(doc, id)) {
      uint64_t& last = lastChange[changed];
      last = std::max(last, at);
    }
  const auto inDrawing = [&doc](ObjectId id) {
    const Object* o = doc.Find(id);
    return o && o->links.list != ListKind::None;
  };
  std::set<ObjectId> due;
  const auto consider = [&](ObjectId id) {
    if (!id || !inDrawing(id)) return;
    const auto changed = lastChange.find(id);
    const auto regenerated = watch.regenerated.find(id);
    if (changed != lastChange.end() && (regenerated == watch.regenerated.end() || regenerated->second < changed->second))
      due.insert(id);
  };
  for (ObjectId id : watch.made)
    if (const Object* o = doc.Find(id); o && o->type == kParametricNode) consider(id);
  for (ObjectId id : watch.recorded) consider(ParametricChangedBy(doc, id));
  if (due.empty()) return;
  const bool continued = !doc.EventOpen() && doc.LastEvent() != lastEvent && doc.ContinueLastEvent();
  for (ObjectId id : due)
    if (inDrawing(id)) fExtensions.Recalculate(Document::HandleOf(id));
  if (continued) doc.EndUndoEvent();
}

int32_t ToolSession::End() {
  if (!fEntry) return kNoExtension;
  ToolSetupMessage setDown(4);
  int32_t answer = Send(setDown);
  fEntry = nullptr;
  DrivenKinds().erase(this);
  ForgetToolOverlay(fExtensions.GetHost());
  return answer;
}

// A path object of a parametric type through the points, at the top of the
// active layer; null when the type cannot be placed.
KDObjectHandle ToolSession::PlaceOnPath(const std::u16string& universalName, const std::vector<WorldPt3>& points,
                                        const std::vector<int16_t>& kinds) {
  Host& host = fExtensions.GetHost();
  if (!fExtensions.DefineParametric(universalName)) return nullptr;
  auto create = reinterpret_cast<YDFC::Routines::Info::Routine658::Fn>(
      host.Routines().Find(YDFC::Routines::Info::Routine658::selector));
  if (!create) return nullptr;
  Document& doc = host.Doc();
  Object& path = doc.NewObject(kPolylineNode);
  const ObjectId pathId = path.id;
  for (size_t i = 0; i < points.size(); ++i) {
    Vertex v;
    v.pt.x = points[i].x;
    v.pt.y = points[i].y;
    if (i < kinds.size()) v.type = kinds[i];
    doc.Change(pathId).verts.push_back(v);
  }
  doc.RecordNew(pathId);
  KDObjectHandle made = create(TXString(universalName), Document::HandleOf(pathId), nullptr, true);
  if (!made && doc.Find(pathId)) doc.Delete(pathId);
  return made;
}

// A polyline through the points at the top of the active layer.
KDObjectHandle ToolSession::PlaceFreePolyline(const std::vector<WorldPt3>& points, const std::vector<int16_t>& kinds) {
  Document& doc = fExtensions.GetHost().Doc();
  Object& path = doc.NewObject(kPolylineNode);
  const ObjectId pathId = path.id;
  for (size_t i = 0; i < points.size(); ++i) {
    Vertex v;
    v.pt.x = points[i].x;
    v.pt.y = points[i].y;
    if (i < kinds.size()) v.type = kinds[i];
    doc.Change(pathId).verts.push_back(v);
  }
  doc.RecordNew(pathId);
  return Document::HandleOf(pathId);
}

// The built-in tools: a point tool completes from one click, the others from
// two or more. Completion creates an object of the type the start message
// named at the first click (the line tool turned towards the second).
// The preview object of a built-in tool: the one handed over leaves the
// drawing (it is the tool's now), the one it replaces is deleted.
void ToolSession::SetPreview(BuiltInTool& tool, KDObjectHandle preview) {
  Host& host = fExtensions.GetHost();
  // The old preview goes from its own document, when that is still open.
  for (size_t i = 0; tool.preview && i < host.DocumentCount(); ++i)
    if (Document& open = host.DocumentAt(i); &open == tool.previewDocument && open.Find(tool.preview))
      open.Delete(tool.preview);
  tool.preview = 0;
  tool.previewDocument = nullptr;
  Document& doc = host.Doc();
  Object* o = preview && doc.IsValid(preview) ? doc.Get(preview) : nullptr;
  if (!o || o->type == kLayerNode || o->links.list == ListKind::Resources) return;
  tool.preview = o->id;
  tool.previewDocument = &doc;
  if (o->links.list != ListKind::None) doc.Unlink(o->id);
}

// The point tool's record as a sink hands it over (its eleven group values
// first), recorded for a test to read: the point tool keeps no mode bar of
// its own here.
static void RecordPointToolRecord(Host& host, const char* when, const void* record) {
  std::string line = std::string("point tool ") + when + " record";
  if (!record) {
    host.Record("tool", line + " none");
    return;
  }
  const auto* groups = static_cast<const int16_t*>(record);
  for (int i = 0; i < 11; ++i) line += " " + std::to_string(groups[i]);
  host.Record("tool", line);
}

int32_t ToolSession::CallDefaultTool(int32_t kind, bool useHostModeBar, ToolMessage* message) {
  if (!message) return 0;
  Host& host = fExtensions.GetHost();
  builtInCalls.push_back(message->fAction);
  if (Running() && message->fAction != -1 && message->fAction != -2) DrivenKinds()[this] = kind;
  BuiltInTool& tool = builtIn[kind];
  tool.kind = kind;
  ToolState& state = ToolState::Of(host);
  switch (message->fAction) {
    case -1:
      if (auto* start = dynamic_cast<ToolInitMessage*>(message)) {
        tool.objectName = Text(start->fObjectName);
        if (kind == kDefaultTool2DPoly && start->fModeBarData[kind]) {
          const auto* bar = static_cast<const int16_t*>(start->fModeBarData[kind]);
          tool.polygonModeBar.assign(bar, bar + 8);
        }
        if (kind == kDefaultToolPoint) RecordPointToolRecord(host, "start", start->fModeBarData[kind]);
      }
      tool.started = true;
      tool.ownModeBar = !useHostModeBar;
      return 0;
    case -2:
      tool.started = false;
      SetPreview(tool, nullptr);
      return 0;
    case 3:
      if (auto* setup = dynamic_cast<ToolSetupMessage*>(message); setup && kind == kDefaultToolPoint)
        RecordPointToolRecord(host, "set-up", setup->fModeBarData[kind]);
      return 0;
    case 4:  // set down: the next set-up hands a preview again
      SetPreview(tool, nullptr);
      return 0;
    case -100:
      if (auto* update = dynamic_cast<ToolDefaultPreviewUpdateMessage*>(message))
        SetPreview(tool, reinterpret_cast<KDObjectHandle>(update->fPreview));
      return 0;
    case 103:
      if (!state.points.empty() && state.hasCurrent) {
        UIFeedback line;
        line.op = "line3d";
        line.points = {state.points.back(), state.current};
        state.feedback.push_back(line);
      }
      return 0;
    case 104:
    case -104: {
      // What the host's own tool makes is regenerated as it is made; only
      // what the plug-in's tool does with it afterwards is watched.
      UnwatchedScope ownWork(host.Doc());
      auto* complete = dynamic_cast<ToolCompleteMessage*>(message);
      const size_t needed = kind == kDefaultToolPoint ? 1 : 2;
      if (!complete || state.points.size() < needed || tool.objectName.empty()) return 0;
      Document& doc = host.Doc();
      // Like the host's own drawing, the new object is the selection.
      const auto select = [&host](KDObjectHandle made) {
        if (!made) return;
        Document& doc = host.Doc();
        for (ObjectId id = 0; id < doc.SlotCount(); ++id)
          if (const Object* o = doc.Find(id); o && o->selected) doc.Change(id).selected = false;
        doc.Change(Document::IdOf(made)).selected = true;
        doc.NoteMaybeSelected(Document::IdOf(made));
      };
      if (kind == kDefaultTool2DPoly) {
        // The polygon tool draws a path: a polyline through every click
        // becomes the path of a new object of the named type. Finished at
        // the sink's request (-104), it does the same when the sink has just
        // prepared that type's default parameters (its default record
        // changed in the undo step now open); otherwise it hands back only
        // the polyline, from which the sink builds its object itself.
        if (message->fAction == -104) {
          const ObjectId defaults = doc.FindNamed(tool.objectName);
          const Object* format = defaults ? doc.Find(defaults) : nullptr;
          if (!format || format->type != kFormatNode || !doc.OpenEventTouched(defaults)) {
            complete->fObject = int64_t(PlaceFreePolyline(state.points, pointKinds));
            return 0;
          }
        }
        KDObjectHandle made = PlaceOnPath(tool.objectName, state.points, pointKinds);
        select(made);
        complete->fObject = int64_t(made);
        return 0;
      }
      const WorldPt3& first = state.points[0];
      double rotation = 0;
      if (kind == kDefaultToolLine) {
        const WorldPt3& second = state.points[1];
        rotation = std::atan2(second.y - first.y, second.x - first.x) * 180 / M_PI;
      }
      KDObjectHandle made = fExtensions.PlaceParametric(tool.objectName, first, rotation);
      // The point tool's object as well.
      if (kind == kDefaultToolPoint) select(made);
      if (made && kind == kDefaultToolLine) {
        // The line tool's object ends at the second click, and is
        // recalculated with that end.
        const WorldPt3& second = state.points[1];
        using SetEnds = YDFC::Routines::Info::SetEndPoints::Fn;
        if (auto set = reinterpret_cast<SetEnds>(host.Routines().Find(YDFC::Routines::Info::SetEndPoints::selector))) {
          set(made, WorldPt{first.y, first.x}, WorldPt{second.y, second.x});
          fExtensions.Recalculate(made);
        }
      }
      complete->fObject = int64_t(made);
      return 0;
    }
    default:
      return 0;
  }
}

int32_t HoverRunningTool(Host& host, const WorldPt3& point) {
  ToolSession& tool = Extensions::Of(host).Tool();
  ToolState& state = ToolState::Of(host);
  state.SetCurrentPoint(point);
  Document& doc = host.Doc();
  ObjectId drawn = 0;
  const auto driven = DrivenKinds().find(&tool);
  if (driven != DrivenKinds().end() && driven->second == kDefaultTool2DPoly && !state.points.empty()) {
    drawn = doc.NewObject(kPolygonNode).id;
    doc.Unlink(drawn);
    Object& polygon = doc.Change(drawn);
    for (const WorldPt3& q : state.points) polygon.verts.push_back(Vertex{WorldPt{q.y, q.x}});
    polygon.verts.push_back(Vertex{WorldPt{point.y, point.x}});
    polygon.closed = true;
  }
  ToolMessage moved(101, drawn ? reinterpret_cast<intptr_t>(Document::HandleOf(drawn)) : 0);
  tool.Send(moved);
  if (drawn && doc.Find(drawn)) doc.Delete(drawn);
  return tool.Move(point);
}

namespace {

using namespace YDFC::SDKOps;

ToolSession& Session() { return Extensions::Of(*Host::Current()).Tool(); }

// A new group of the mode bar; the answer is its 1-based number.
int32_t AddGroup(const char* kind, int32_t value, std::vector<std::u16string> items) {
  auto& bar = Session().modeBar;
  bar.push_back(ToolSession::ModeBarGroup{kind, value, std::move(items)});
  return int32_t(bar.size());
}

ToolSession::ModeBarGroup* Group(int16_t group) {
  auto& bar = Session().modeBar;
  return group >= 1 && size_t(group) <= bar.size() ? &bar[size_t(group) - 1] : nullptr;
}

void InstallTool(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<SetToolMessage>([](const TXString& text) { Session().messages.push_back(Text(text)); });
  sdk.On<CallDefaultTool>([](int32_t kind, bool useHostModeBar, void* message, void** toolState) -> int32_t {
    return Session().CallDefaultTool(kind, useHostModeBar, static_cast<ToolMessage*>(message));
  });
  sdk.On<AddHotSpot>([](int16_t, const WorldPt3*, const TXString&, const TXString&, int32_t) -> int64_t {
    return ToolState::Of(*Host::Current()).AddHotSpot();
  });
  sdk.On<QueryToolPoint3D>([](bool& flag, WorldPt3& point, int32_t) -> int32_t {
    ToolState& state = ToolState::Of(*Host::Current());
    flag = state.hasCurrent;
    if (state.hasCurrent) point = state.current;
    return state.hasCurrent ? 1 : 0;
  });
  sdk.On<RefreshModeBar>([]() -> int32_t { return ++Session().refreshes; });
  sdk.On<AddModeBarRadioGroup>([](int16_t initial, const TXStringArray& images, int32_t) -> int32_t {
    return AddGroup("radio", initial, Texts(images));
  });
  sdk.On<AddModeBarValueGroup>([](int16_t initial, const TXStringArray& choices, int32_t) -> int32_t {
    return AddGroup("value", initial, Texts(choices));
  });
  sdk.On<AddModeBarCheckButton>([](bool initial, const TXString& image, const TXString&) -> int32_t {
    return AddGroup("check", initial ? 1 : 0, {Text(image)});
  });
  sdk.On<AddModeBarButton>([](const TXString& image, const TXString& tip, int32_t) -> int32_t {
    return AddGroup("button", 0, {Text(image), Text(tip)});
  });
  sdk.On<AddModeBarEditText>([](const TXString& label, const TXString& text, int32_t) -> int32_t {
    return AddGroup("edit", 0, {Text(label), Text(text)});
  });
  sdk.On<SetModeBarText>([](int16_t group, const TXString& text) -> int32_t {
    ToolSession::ModeBarGroup* g = Group(group);
    if (!g) return 0;
    g->items = {Text(text)};
    return 1;
  });
  sdk.On<GetModeBarText>([](TXString& out, int16_t group) {
    ToolSession::ModeBarGroup* g = Group(group);
    if (g && !g->items.empty()) SetText(out, g->items.back());
  });
}

HostPart partTool("extension tools", &InstallTool, 1);

}  // namespace
}  // namespace ydhost
