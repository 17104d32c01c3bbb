// Request 3604: a viewport's settings copied at a pick-up into an object of
// its own that belongs to no list, and moved from that copy onto another
// viewport: the class visibilities and the other numbered properties
// (scale 1003, annotation factor 1045, top plan 1048). The result bytes
// stay 0: every class of the document exists in both.
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "ViewportTransferBlock.h"
#include "document/Routines.h"
#include "ydhost/Extensions.h"

namespace ydhost {
namespace {

using namespace routines;

constexpr int16_t kViewportType = 122;
constexpr int16_t kOtherProperties[] = {1003, 1045, 1048};

bool Transfer(Host& host, ViewportTransferBlock& b) {
  if (b.release) return true;
  Document& doc = host.Doc();
  if (b.makeCopy) {
    const Object* source = ObjOf(b.first, {kViewportType});
    b.second = nullptr;
    if (!source) return false;
    Object* copy = doc.Duplicate(source->id);
    if (!copy) return false;
    const ObjectId id = copy->id;
    doc.Unlink(id);
    b.second = Document::HandleOf(id);
    return true;
  }
  const Object* copy = ObjOf(b.first, {kViewportType});
  const Object* target = ObjOf(b.second, {kViewportType});
  if (!copy || !target) return false;
  SDKHandlers& sdk = host.SDK();
  if (b.classVisibility) {
    const auto* get = sdk.Get<YDFC::SDKOps::GetViewportClassVisibility>();
    const auto* set = sdk.Get<YDFC::SDKOps::SetViewportClassVisibility>();
    for (int32_t c : doc.ClassIndices()) {
      if (!get || !set) break;
      int16_t v = 0;
      if ((*get)(b.first, c, v)) (*set)(b.second, c, v);
    }
  }
  if (b.otherProperties) {
    const auto* get = sdk.Get<YDFC::SDKOps::GetObjectProperty>();
    const auto* set = sdk.Get<YDFC::SDKOps::SetObjectProperty>();
    for (int16_t n : kOtherProperties) {
      TaggedValueRecord v;
      if (get && set && (*get)(b.first, n, &v)) (*set)(b.second, n, &v);
    }
  }
  b.resultA = b.resultB = b.resultC = b.resultD = 0;
  return true;
}

void InstallViewportTransfer(Host& host) {
  host.Requests()[3604] = [&host](void* in, void*) {
    return in && Transfer(host, *static_cast<ViewportTransferBlock*>(in));
  };
}

HostPart partViewportTransfer("viewport transfer", &InstallViewportTransfer, 4);

}  // namespace
}  // namespace ydhost
