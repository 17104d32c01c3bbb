// drag <object> <x0> <y0> <x1> <y1>: the user drags a plug-in object as a
// whole. The object is the only one selected, the drag's start is click
// point 0 and the cursor the current point while the object's sink hears
// the drag (event 69) and draws its feedback (printed with the vertices of
// each feedback object); when the drag ends the host clears the feedback,
// moves the object by the drag and regenerates it.
#include <ostream>

#include "ISDK.h"
#include "document/Routines.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"
#include "ydhost/UIToolState.h"

namespace ydhost {
namespace {

int CmdDrag(Session& s, const std::vector<std::string>& args) {
  double v[4];
  bool ok = args.size() == 5;
  for (size_t i = 0; ok && i < 4; ++i) ok = ParseNumber(args[i + 1], v[i]);
  const KDObjectHandle h = ok ? LabelledObject(s, args[0]) : nullptr;
  Document& doc = s.host.Doc();
  if (!h) {
    s.Fail("usage: drag <object> <x0> <y0> <x1> <y1>");
    return 1;
  }
  const ObjectId id = Document::IdOf(h);
  const Object* o = doc.Find(id);
  for (ObjectId other : doc.ListOf(o->links.owner, ListKind::Members))
    if (doc.Find(other)->selected != (other == id)) doc.Change(other).selected = other == id;
  ToolState& tool = ToolState::Of(s.host);
  tool.Reset();
  tool.AddPoint(WorldPt3{v[0], v[1], 0});
  tool.SetCurrentPoint(WorldPt3{v[2], v[3], 0});
  Yardlow::Extension::ParametricDragMessage message(69, h);
  const int32_t answer = Extensions::Of(s.host).SendParametric(h, message);
  s.out << "drag " << args[0] << ": " << answer << ", " << tool.feedback.size() << " feedback drawings\n";
  for (const UIFeedback& f : tool.feedback) {
    s.out << "  " << f.op;
    for (const WorldPt3& p : f.points) s.out << " (" << p.x << "," << p.y << ")";
    // A feedback object shows the vertices it was given.
    if (const Object* shown = f.object ? doc.Find(Document::IdOf(f.object)) : nullptr)
      for (const Vertex& p : shown->verts) s.out << " (" << p.pt.x << "," << p.pt.y << ")";
    s.out << "\n";
  }
  // The drag's end ends its feedback.
  if (auto* pool = s.host.SDK().Get<YDFC::SDKOps::GetToolFeedbackObjects>()) {
    Yardlow::Extension::IToolFeedbackObjects* objects = nullptr;
    if ((*pool)(&objects) && objects) {
      objects->ClearAll();
      objects->Release();
    }
  }
  // The host moves the object itself.
  doc.BeginUndoEvent(0);
  if (auto* move = s.host.SDK().Get<YDFC::SDKOps::MoveObject>()) (*move)(h, v[2] - v[0], v[3] - v[1]);
  doc.EndUndoEvent();
  ReportObjectChanged(s.host, id, 0);
  tool.Reset();
  return 0;
}

SessionCommand dragCmd("drag", "drag <object> <x0> <y0> <x1> <y1>", &CmdDrag);

}  // namespace
}  // namespace ydhost
