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

}  // namespace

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

bool HostTextRequest20892(const TXString& text) {
  Exchange e = TextExchange(text);
  return e.Send(20892) && e.out.value != 0;
}

bool HostTextRequest20925(const TXString& text) {
  Exchange e = TextExchange(text);
  return e.Send(20925) && e.out.value != 0;
}

}  // namespace RevitImport
