// The records are built as an array around each request and destroyed
// after it; the output record goes out with kind 1.
#include "revitimport/RevitHostRequests.h"

#include <memory>

#include "HostRequestArgs.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace RevitImport {

namespace {

struct Exchange {
  std::unique_ptr<HostRequestArgBlock> in = std::make_unique<HostRequestArgBlock>();
  HostRequestArgs out;
  Exchange() { out.kind = 1; }
  bool Send(int16_t request, bool withOutput = true) {
    return gSDK && gSDK->HostRequest(request, in.get(), withOutput ? &out : nullptr);
  }
};

Exchange TextExchange(const TXString& text) {
  Exchange e;
  e.in->count = 1;
  e.in->args[0].SetText(text.GetStdString());
  return e;
}

void SendFlag(int16_t request, bool flag) {
  Exchange e;
  e.in->count = 1;
  e.in->args[0].value = flag ? 1 : 0;
  e.Send(request, false);
}

// Requests without an input block: the host fills the output record.
struct Output {
  HostRequestArgs out;
  Output() { out.kind = 1; }
  bool Send(int16_t request) { return gSDK && gSDK->HostRequest(request, nullptr, &out); }
};

}  // namespace

void SetHostFlag21600(bool flag) { SendFlag(21600, flag); }
void HostFlagRequest21290(bool running) { SendFlag(21290, running); }
void SetHostFlag21292(bool flag) { SendFlag(21292, flag); }

bool GetHostFlag21601() {
  Output o;
  // A record the host left alone keeps its kind byte 1, whatever it holds.
  return o.Send(21601) && o.out.kind == 0 && o.out.value != 0;
}

bool GetHostFlag21293() {
  Output o;
  return o.Send(21293) && o.out.value != 0;
}

KDObjectHandle HostMatrixRequest21126(const TransformMatrix& matrix, KDObjectHandle definition) {
  Exchange e;
  e.in->count = 13;
  e.in->args[0].value = int64_t(reinterpret_cast<intptr_t>(definition));
  for (int i = 0; i < 12; ++i) e.in->args[1 + i].real = matrix.mat[i / 3][i % 3];
  if (!e.Send(21126)) return nullptr;
  return reinterpret_cast<KDObjectHandle>(intptr_t(e.out.value));
}

// ---- the viewport's request context ----

namespace {
enum : int32_t { kViewportOpen = 0, kViewportClose = 1, kViewportUpdate = 2, kViewportFinish = 33,
                 kViewportPrepare = 46, kViewportAddObject = 47 };
constexpr int16_t kViewportRequest = 20640;

Exchange ViewportExchange(int32_t code, void* context) {
  Exchange e;
  e.in->count = 1;
  e.in->args[0].integer = code;
  e.in->args[0].handle = context;
  return e;
}
}  // namespace

// Every operation goes to the host, also when the open answered no context:
// the host is handed the null context and decides what that means.
TViewportObjHandler::TViewportObjHandler(KDObjectHandle viewport) {
  Exchange e = ViewportExchange(kViewportOpen, nullptr);
  e.in->count = 2;
  e.in->args[1].value = int64_t(reinterpret_cast<intptr_t>(viewport));
  if (e.Send(kViewportRequest)) fContext = e.out.handle;
}

TViewportObjHandler::~TViewportObjHandler() {
  ViewportExchange(kViewportClose, fContext).Send(kViewportRequest, false);
  fContext = nullptr;
}

void TViewportObjHandler::Prepare() { ViewportExchange(kViewportPrepare, fContext).Send(kViewportRequest); }

bool TViewportObjHandler::AddObject(KDObjectHandle object) {
  Exchange e = ViewportExchange(kViewportAddObject, fContext);
  e.in->count = 2;
  e.in->args[1].value = int64_t(reinterpret_cast<intptr_t>(object));
  return e.Send(kViewportRequest) && e.out.value != 0;
}

void TViewportObjHandler::Update() { ViewportExchange(kViewportUpdate, fContext).Send(kViewportRequest, false); }

void TViewportObjHandler::Finish() { ViewportExchange(kViewportFinish, fContext).Send(kViewportRequest, false); }

void SendImportBracket(int16_t request) {
  Exchange e;
  e.in->count = 1;
  e.in->args[0].value = 10;
  e.Send(request, false);
}

TXString HostTextRequest20985(const TXString& name) {
  Exchange e = TextExchange(name);
  if (!e.Send(20985)) return TXString();
  return TXString(e.out.GetText().c_str());
}

bool HostNameTaken5626(const TXString& name) {
  bool taken = false;
  TXString in = name;
  return gSDK && gSDK->HostRequest(5626, &in, &taken) && taken;
}

bool HostTextRequest20892(const TXString& text) {
  Exchange e = TextExchange(text);
  return e.Send(20892) && e.out.value != 0;
}

bool HostTextRequest20925(const TXString& text) {
  Exchange e = TextExchange(text);
  return e.Send(20925) && e.out.value != 0;
}

}  // namespace RevitImport
