// The document the host works on while another is in front (one it updates
// in the background): plug-ins that show a document's file name ask for it
// first. This host keeps only its file path; a session names it.
#include <ostream>

#include "HostFiling.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;

struct WorkingDocumentState {
  std::u16string path;
};
WorkingDocumentState& State() { return PartStateOf<WorkingDocumentState>(*Host::Current(), "document.working"); }

bool HasWorkingDocument() { return !State().path.empty(); }
bool GetWorkingDocument(void* fileIdentifier) {
  auto* file = static_cast<Yardlow::Filing::IFileIdentifier*>(fileIdentifier);
  if (!file || State().path.empty()) return false;
  TXString text;
  SetText(text, State().path);
  return file->Set(text) == 0;
}

void InstallWorkingDocument(Host& host) {
  YD_ROUTINE_SET(host, HasWorkingDocument, HasWorkingDocument);
  YD_ROUTINE_SET(host, GetWorkingDocument, GetWorkingDocument);
}

HostPart partWorkingDocument("working document", &InstallWorkingDocument);

// working-document <path> | none
int CmdWorkingDocument(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: working-document <path> | none");
    return 1;
  }
  State().path = args[0] == "none" ? std::u16string() : FromUtf8(args[0]);
  s.out << "working document " << (State().path.empty() ? "none" : args[0]) << "\n";
  return 0;
}

SessionCommand workingDocumentCmd("working-document", "working-document <path> | none", &CmdWorkingDocument);

}  // namespace
}  // namespace ydhost
