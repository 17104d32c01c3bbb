// Host request 21010: the index of an object that the object-by-index query
// turns back into it. Plug-ins keep it as a stable link to a style's layout
// member in the copies made from that member.
#include "HostRequestBlock.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

// The request block's first record carries the object; the answer record's
// integer receives the index.
void InstallObjectIndexRequest(Host& host) {
  host.Requests()[kObjectReferenceRequest] = [&host](void* in, void* out) {
    const auto* block = static_cast<const HostRequestBlock*>(in);
    auto* answer = static_cast<HostRequestAnswer*>(out);
    if (!block || !answer || block->count < 1 || block->count > HostRequestBlock::kRecords) return false;
    const KDObjectHandle object = block->records[0].Handle();
    if (!object || !host.Doc().Find(Document::IdOf(object))) return false;
    answer->integer = int32_t(Document::IdOf(object));
    answer->done = 1;
    return true;
  };
}

HostPart partObjectIndexRequest("object index request", &InstallObjectIndexRequest);

}  // namespace
}  // namespace ydhost
