// The requests with which modules tell the host that they edited the
// document behind its back: 5573 (a four-character reason such as 'Edit'
// and a 64-bit word) and the bracket 20861/20862 around a batch of changes
// (a block of change entries), and 5565 with a symbol definition whose
// content a module replaced. The host records them in the call log; the
// document itself is already changed. While a bracket is open the document
// knows which names were held before it (a name taken question then leaves
// aside what the batch made).
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

constexpr int16_t kDocumentEditedRequest = 5573;
constexpr int16_t kChangesBeginRequest = 20861;
constexpr int16_t kChangesEndRequest = 20862;
constexpr int16_t kSymbolChangedRequest = 5565;

void InstallChangeRequests(Host& host) {
  host.Requests()[kDocumentEditedRequest] = [](void* in, void*) { return in != nullptr; };
  host.Requests()[kChangesBeginRequest] = [&host](void* in, void*) {
    if (!in) return false;
    host.Doc().OpenChangeBatch();
    return true;
  };
  host.Requests()[kChangesEndRequest] = [&host](void* in, void*) {
    if (!in) return false;
    host.Doc().CloseChangeBatch();
    return true;
  };
  host.Requests()[kSymbolChangedRequest] = [](void* in, void*) { return in != nullptr; };
}

HostPart partChangeRequests("change requests", &InstallChangeRequests);

}  // namespace
}  // namespace ydhost
