// The active document's file and the bulk-read switch.
#include "ydhost/DocumentFile.h"

#include "HostFiling.h"
#include "HostRequestArgs.h"
#include "ISDK.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/Resources.h"

namespace ydhost {

DocumentFileState& DocumentFile(Host& host) { return DocumentStateOf<DocumentFileState>(host, "document.file"); }

namespace {

constexpr short kBulkReadRequest = 6036;
constexpr short kDocumentNameRequest = 20412;

// The active document's name with its extension ("Untitled.ydd" for a new
// one), as the title bar shows it.
std::u16string DocumentName(Host& host) {
  const DocumentFileState& state = DocumentFile(host);
  if (state.path.empty()) return u"Untitled.ydd";
  const std::u16string& path = state.path;
  const size_t slash = path.find_last_of(u"/\\");
  return slash == std::u16string::npos ? path : path.substr(slash + 1);
}

void InstallDocumentFile(Host& host) {
  host.SDK().On<YDFC::SDKOps::GetActiveDocument>([&host](Yardlow::Filing::IFileIdentifier* file, bool& untitled) {
    if (!file) return false;
    DocumentFileState& state = DocumentFile(host);
    std::u16string path = state.path;
    if (path.empty()) path = FromUtf8((Roots(host).user / "Untitled.ydd").string());
    TXString text;
    SetText(text, path);
    untitled = state.untitled;
    return file->Set(text) == 0;
  });
  // The document's name as a narrow text in the output record.
  host.Requests()[kDocumentNameRequest] = [&host](void*, void* out) {
    auto* answer = static_cast<HostRequestArgs*>(out);
    if (!answer) return false;
    answer->SetText(ToUtf8(DocumentName(host)));
    return true;
  };
  host.Requests()[kBulkReadRequest] = [&host](void* in, void*) {
    if (!in) return false;
    DocumentFileState& state = DocumentFile(host);
    bool on = *static_cast<const bool*>(in);
    if (on != state.bulkRead) ++state.bulkReadSwitches;
    state.bulkRead = on;
    return true;
  };
}

HostPart partDocumentFile("document file", &InstallDocumentFile);

}  // namespace
}  // namespace ydhost
