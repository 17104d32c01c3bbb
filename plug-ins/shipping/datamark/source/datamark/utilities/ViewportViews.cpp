#include "datamark/utilities/ViewportViews.h"

#include "HostRequestBlock.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace Datamark::Utilities {

namespace {

using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;

constexpr int16_t kViewRequest = 20640;
enum : int32_t { kAcquire = 0, kRelease = 1, kSheetMatrix = 7, kSecondMatrix = 10, kCode11 = 11, kProjection = 19 };

// One request, built on the stack of the call: a fresh block of constructed
// records, records 0 and 1 filled (their tags cleared), the answer record
// when the operation has one.
struct Request {
  HostRequestBlock block;
  HostRequestAnswer answer;

  Request(int64_t inUse, int32_t op, ViewReference view) {
    block.count = inUse;
    HostRequestRecord& r0 = block.records[0];
    r0.type = 0;
    r0.integer = op;
    r0.reference = view;
  }
  HostRequestRecord& Record(int i) { return block.records[i]; }
  bool Send(bool withAnswer) {
    return gSDK && gSDK->HostRequest(kViewRequest, &block, withAnswer ? &answer : nullptr);
  }
};

YDTransformMatrix Matrix(int32_t op, ViewReference view) {
  Request request(13, op, view);
  request.Send(false);
  // The rows as the host left them: a request it ignores gives zeros.
  auto row = [&](int first) {
    return YDPoint3D(request.Record(first).real, request.Record(first + 1).real, request.Record(first + 2).real);
  };
  return YDTransformMatrix(row(1), row(4), row(7), row(10), false);
}

int16_t Code(int32_t op, ViewReference view) {
  Request request(2, op, view);
  request.Record(1).type = 0;
  request.Record(1).handle = 0;
  request.Send(true);
  return request.answer.done != 0 ? int16_t(uint16_t(request.Record(1).handle & 0xFFFF)) : int16_t(-1);
}

}  // namespace

ViewReference AcquireViewportView(KDObjectHandle viewport) {
  Request request(2, kAcquire, 0);
  request.Record(1).type = 0;
  request.Record(1).SetHandle(viewport);
  request.Send(true);
  return request.answer.reference;
}

void ReleaseViewportView(ViewReference view) {
  Request request(1, kRelease, view);
  request.Send(false);
}

YDTransformMatrix GetViewMatrix(ViewReference view) { return Matrix(kSheetMatrix, view); }
YDTransformMatrix GetViewSecondMatrix(ViewReference view) { return Matrix(kSecondMatrix, view); }
int16_t GetViewCode11(ViewReference view) { return Code(kCode11, view); }
int16_t GetViewProjectionCode(ViewReference view) { return Code(kProjection, view); }

}  // namespace Datamark::Utilities
