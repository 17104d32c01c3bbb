// The workspace editor {E3054933-...} as a record of its calls, the menu
// redraw of request 6006, and the drawing pad's points: a model point lies on
// the drawing at its x and y, and the pad shows the drawing one unit to a
// pixel with the drawing's origin at pixel (0, 0), y growing downwards.
#include <cmath>
#include <memory>

#include "ISDK.h"
#include "IWorkspaceEditor.h"
#include "text/HostText.h"
#include "ydhost/DialogBuilderServices.h"
#include "ydhost/Document.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

struct Edits {
  std::vector<std::string> calls;
  int refreshes = 0;
};
Edits& EditsOf(Host& host) { return PartStateOf<Edits>(host, "services.workspace editor"); }

class WorkspaceEditor final : public HostCounted<Yardlow::IWorkspaceEditor> {
 public:
  explicit WorkspaceEditor(Host& host) : fHost(host) {}
  void SetName(const TXString& name) override { Add("name " + ToUtf8(Text(name))); }
  void AddMenuCommand(const TXString& name) override { Add("menu " + ToUtf8(Text(name))); }
  void AddTool(const TXString& name, const int16_t* value) override {
    Add("tool " + ToUtf8(Text(name)) + " " + (value ? std::to_string(*value) : std::string("-")));
  }
  void Finish(uint8_t value) override { Add("finish " + std::to_string(int(value))); }

 private:
  void Add(const std::string& call) { EditsOf(fHost).calls.push_back(call); }
  Host& fHost;
};

struct Holder {
  std::unique_ptr<WorkspaceEditor> editor;
};

int16_t Pixel(double v) {
  if (!std::isfinite(v)) return 0;
  return int16_t(std::lround(std::fmax(-32768.0, std::fmin(32767.0, v))));
}

void InstallDialogBuilderServices(Host& host) {
  Holder& holder = PartStateOf<Holder>(host, "services.workspace editor.holder");
  holder.editor = std::make_unique<WorkspaceEditor>(host);
  host.AddService(IID_IWorkspaceEditor, holder.editor.get());
  host.Requests()[6006] = [&host](void*, void*) {
    ++EditsOf(host).refreshes;
    return true;
  };
  auto& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::ModelToScreen2D>([](const WorldPt3& model, WorldPt& out) {
    if (std::isfinite(model.x) && std::isfinite(model.y)) {
      out.x = model.x;
      out.y = model.y;
    }
  });
  sdk.On<YDFC::SDKOps::DrawingToScreenPoint>([](const WorldPt& p, int16_t& v, int16_t& h) {
    // A point the pad cannot place leaves the pixel as it was.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1e9 || std::fabs(p.y) > 1e9) return;
    h = Pixel(p.x);
    v = Pixel(-p.y);
  });
}
HostPart partDialogBuilderServices("workspace editor", &InstallDialogBuilderServices);

int CmdWorkspaceEdits(Session& s, const std::vector<std::string>& args) {
  if (!args.empty()) {
    s.Fail("usage: workspace-edits");
    return 1;
  }
  for (const std::string& call : EditsOf(s.host).calls) s.out << "workspace " << call << "\n";
  s.out << "menu refreshes " << EditsOf(s.host).refreshes << "\n";
  return 0;
}
SessionCommand workspaceEditsCmd("workspace-edits", "workspace-edits  prints the workspace editor's calls",
                                 &CmdWorkspaceEdits);

}  // namespace

const std::vector<std::string>& WorkspaceEdits(Host& host) { return EditsOf(host).calls; }
int MenuRefreshes(Host& host) { return EditsOf(host).refreshes; }
void SetWorkspaceEditorOffered(Host& host, bool offered) {
  Holder& holder = PartStateOf<Holder>(host, "services.workspace editor.holder");
  if (offered)
    host.AddService(IID_IWorkspaceEditor, holder.editor.get());
  else
    host.RemoveService(IID_IWorkspaceEditor);
}

}  // namespace ydhost
