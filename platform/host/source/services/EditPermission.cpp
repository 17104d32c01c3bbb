// The edit permission the importers ask before they change the active
// layer, and the session commands around imports: edit-permission sets the
// answer, choose-file queues answers of the file chooser, and
// import-notices prints what the importers told the host.
#include <memory>
#include <vector>

#include "IEditPermission.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Choosers.h"
#include "ydhost/Files.h"
#include "ydhost/Meshes.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

struct PermissionState {
  bool allowed = true;
  bool operations = true;        // numbered operations (47: an import into a new layer)
  bool documentSettings = true;  // the document's settings
  bool restricted = false;       // the document as a whole may not change
  std::vector<std::pair<int32_t, bool>> operationsAsked;
  std::vector<ObjectId> asked;  // the layers asked for, in order
  bool importsMayStart = true;   // the import scope's answer
  int scopeDepth = 0;            // Begin without its End yet
  std::vector<std::string> scopeCalls;  // "may-start 94", "begin", "end", in order
};
PermissionState& Permission(Host& host) { return PartStateOf<PermissionState>(host, "services.edit permission"); }

constexpr int16_t kImportUndoMode = 21;

class EditPermission final : public HostCounted<IEditPermission> {
 public:
  explicit EditPermission(Host& host) : fHost(host) {}
  bool CanModifyLayer(KDObjectHandle layer, bool, bool) override {
    PermissionState& state = Permission(fHost);
    state.asked.push_back(Document::IdOf(layer));
    return state.allowed && fHost.Doc().IsValid(layer);
  }
  bool MayRunOperation(int32_t operation, bool tellUser) override {
    PermissionState& state = Permission(fHost);
    state.operationsAsked.emplace_back(operation, tellUser);
    return state.operations;
  }
  bool MayChangeDocumentSettings() override { return Permission(fHost).documentSettings; }
  bool IsRestricted() override { return Permission(fHost).restricted; }
  bool MayStart(int32_t kind, bool tellUser) override {
    PermissionState& state = Permission(fHost);
    state.scopeCalls.push_back("may-start " + std::to_string(kind) + (tellUser ? " tell" : ""));
    return state.importsMayStart;
  }
  // The import's changes are one undo event of the host's: opened at the
  // outermost Begin (ending any event still open) and closed at its End.
  void Begin() override {
    PermissionState& state = Permission(fHost);
    state.scopeCalls.push_back("begin");
    if (state.scopeDepth++ == 0) fHost.Doc().BeginUndoEvent(kImportUndoMode);
  }
  void End() override {
    PermissionState& state = Permission(fHost);
    state.scopeCalls.push_back("end");
    // The import commands end the scope even when their service was
    // missing; an end with nothing open changes nothing.
    if (state.scopeDepth > 0 && --state.scopeDepth == 0) fHost.Doc().EndUndoEvent();
  }
  // The same answer as for layers: edit-permission deny refuses both.
  bool MayEditObject(KDObjectHandle object, bool, bool) override {
    return Permission(fHost).allowed && fHost.Doc().IsValid(object);
  }

 private:
  Host& fHost;
};

struct Holder {
  std::unique_ptr<EditPermission> service;
};

void InstallEditPermission(Host& host) {
  Holder& holder = PartStateOf<Holder>(host, "services.edit permission.holder");
  holder.service = std::make_unique<EditPermission>(host);
  host.AddService(IID_IEditPermission, holder.service.get());
  // Sent by an import once its objects are in the document, inside its
  // scope: noted with the scope's calls (the host has nothing else to do
  // for it here).
  constexpr short kImportFinishedRequest = 20016;
  host.Requests()[kImportFinishedRequest] = [&host](void*, void*) {
    Permission(host).scopeCalls.push_back("import finished");
    return true;
  };
}
HostPart partEditPermission("edit permission", &InstallEditPermission);

int CmdEditPermission(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1 || (args[0] != "allow" && args[0] != "deny")) {
    s.Fail("usage: edit-permission allow|deny");
    return 1;
  }
  Permission(s.host).allowed = args[0] == "allow";
  return 0;
}
SessionCommand editPermissionCmd("edit-permission", "edit-permission allow|deny", &CmdEditPermission);

// operation-permission allow|deny, settings-permission allow|deny: one
// answer of the service each.
template <bool PermissionState::*Answer>
int CmdPermissionAnswer(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1 || (args[0] != "allow" && args[0] != "deny")) {
    s.Fail("usage: operation-permission|settings-permission allow|deny");
    return 1;
  }
  Permission(s.host).*Answer = args[0] == "allow";
  return 0;
}
SessionCommand operationPermissionCmd("operation-permission", "operation-permission allow|deny",
                                      &CmdPermissionAnswer<&PermissionState::operations>);
SessionCommand settingsPermissionCmd("settings-permission", "settings-permission allow|deny",
                                     &CmdPermissionAnswer<&PermissionState::documentSettings>);

// edit-rights restricted|open: whether the document as a whole is restricted.
int CmdEditRights(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1 || (args[0] != "restricted" && args[0] != "open")) {
    s.Fail("usage: edit-rights restricted|open");
    return 1;
  }
  Permission(s.host).restricted = args[0] == "restricted";
  return 0;
}
// import-scope allow|deny: the import scope's answer to MayStart.
int CmdImportScope(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1 || (args[0] != "allow" && args[0] != "deny")) {
    s.Fail("usage: import-scope allow|deny");
    return 1;
  }
  Permission(s.host).importsMayStart = args[0] == "allow";
  return 0;
}
SessionCommand importScopeCmd("import-scope", "import-scope allow|deny", &CmdImportScope);

SessionCommand editRightsCmd("edit-rights", "edit-rights restricted|open", &CmdEditRights);

// Paths relative to the folder the session runs in; "out:<path>" names a
// path in the session's output folder (files the session wrote itself).
int CmdChooseFile(Session& s, const std::vector<std::string>& args) {
  ChooserAnswer answer;
  if (args.size() == 1 && args[0] == "cancel") {
    QueueChooserAnswer(s.host, answer);
    return 0;
  }
  if (args.empty()) {
    s.Fail("usage: choose-file <path>... | choose-file cancel");
    return 1;
  }
  answer.confirmed = true;
  for (size_t i = 0; i < args.size(); ++i) {
    const bool inOut = args[i].rfind("out:", 0) == 0;
    std::filesystem::path p = DiskPath(FromUtf8(inOut ? args[i].substr(4) : args[i]));
    if (inOut && p.is_relative()) p = std::filesystem::path(s.outDir) / p;
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(p, error);
    answer.chosen.push_back(error ? p : absolute);
  }
  QueueChooserAnswer(s.host, answer);
  return 0;
}
SessionCommand chooseFileCmd("choose-file",
                             "choose-file <path>|out:<path>... | choose-file cancel  answers the next file chooser",
                             &CmdChooseFile);

}  // namespace

YDHOST_API const std::vector<ObjectId>& EditPermissionAsked(Host& host) { return Permission(host).asked; }
YDHOST_API void SetEditPermission(Host& host, bool allowed) { Permission(host).allowed = allowed; }
YDHOST_API void SetOperationPermission(Host& host, bool allowed) { Permission(host).operations = allowed; }
YDHOST_API void SetDocumentRestricted(Host& host, bool restricted) { Permission(host).restricted = restricted; }
YDHOST_API void SetDocumentSettingsPermission(Host& host, bool allowed) { Permission(host).documentSettings = allowed; }
YDHOST_API void SetImportScopeAnswer(Host& host, bool mayStart) { Permission(host).importsMayStart = mayStart; }
YDHOST_API const std::vector<std::string>& ImportScopeCalls(Host& host) { return Permission(host).scopeCalls; }
YDHOST_API int ImportScopeDepth(Host& host) { return Permission(host).scopeDepth; }
YDHOST_API const std::vector<std::pair<int32_t, bool>>& OperationPermissionAsked(Host& host) { return Permission(host).operationsAsked; }

}  // namespace ydhost
