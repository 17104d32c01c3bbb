// Host request 21010: the index of an object that the object-by-index query
// turns back into it. Plug-ins keep it as a stable link to a style's layout
// member in the copies made from that member.
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

constexpr short kObjectIndexRequest = 21010;

void InstallObjectIndexRequest(Host& host) {
  host.Requests()[kObjectIndexRequest] = [&host](void* in, void* out) {
    if (!in || !out) return false;
    const KDObjectHandle object = *static_cast<const KDObjectHandle*>(in);
    if (!object || !host.Doc().Find(Document::IdOf(object))) return false;
    *static_cast<int32_t*>(out) = int32_t(Document::IdOf(object));
    return true;
  };
}

HostPart partObjectIndexRequest("object index request", &InstallObjectIndexRequest);

}  // namespace
}  // namespace ydhost
