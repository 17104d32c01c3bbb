// Request 3664: fit the view to the document's objects. The three request
// bytes choose what is fitted (all of them here); the answer byte is 1 when
// the view now shows the bounds of the visible objects of every layer, 0
// when there is nothing to fit. The host command "fitview", run by name, fits
// the view to the selected objects. The fitted box is what `view-fit` prints.
#include <sstream>

#include "ISDK.h"
#include "document/Geometry.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

constexpr short kRequestFitView = 3664;

struct FitState {
  int fits = 0;
  int commands = 0;  // of them through the "fitview" command
  bool any = false;
  WorldRect box{};
};
FitState& StateOf(Host& host) { return PartStateOf<FitState>(host, "view.fit"); }

// Fits the view to the visible objects of every layer, or only to the
// selected ones; false when there is nothing to fit.
bool Fit(Host& host, bool selectedOnly) {
  Document& doc = host.Doc();
  WorldRect box{};
  bool any = false;
  for (ObjectId layer : doc.ListOf(0, ListKind::Layers))
    for (ObjectId id : doc.ListOf(layer, ListKind::Members)) {
      const Object* o = doc.Find(id);
      WorldRect b{};
      if (!o || !o->visible || (selectedOnly && !o->selected) || !geom::Bounds(doc, *o, b)) continue;
      geom::Include(box, WorldPt{b.top, b.left}, any);
      geom::Include(box, WorldPt{b.bottom, b.right}, any);
    }
  FitState& state = StateOf(host);
  ++state.fits;
  state.any = any;
  if (any) state.box = box;
  return any;
}

bool FitToObjects(Host& host, void* in, void* out) {
  if (!in || !out) return false;
  *static_cast<uint8_t*>(out) = Fit(host, false) ? 1 : 0;
  return true;
}

int CmdViewFit(Session& s, const std::vector<std::string>&) {
  const FitState& state = StateOf(s.host);
  s.out << "view fitted " << state.fits << " times";
  if (state.any)
    s.out << ", to left " << state.box.left << " bottom " << state.box.bottom << " right " << state.box.right
          << " top " << state.box.top;
  s.out << "\n";
  if (state.commands) s.out << "view fitted by the fitview command " << state.commands << " times\n";
  return 0;
}

void InstallFitView(Host& host) {
  host.Requests()[kRequestFitView] = [&host](void* in, void* out) { return FitToObjects(host, in, out); };
  // Host commands by name: "fitview" fits the view to the selected objects
  // (to all of them when none is selected). Other names are no command here.
  host.SDK().On<YDFC::SDKOps::RunCommandByName>([&host](const TXString& name, int32_t) {
    if (FoldCase(Text(name)) != u"fitview") return false;
    const Document& doc = host.Doc();
    bool selected = false;
    for (ObjectId layer : doc.ListOf(0, ListKind::Layers))
      for (ObjectId id : doc.ListOf(layer, ListKind::Members)) selected = selected || doc.Find(id)->selected;
    Fit(host, selected);
    ++StateOf(host).commands;
    return true;
  });
}

HostPart partFitView("view fit", &InstallFitView);
SessionCommand viewFitCmd("view-fit", "view-fit  how often and to what the view was fitted", &CmdViewFit);

}  // namespace
}  // namespace ydhost
