// The numbered requests of the Revit import that take blocks of argument
// records (its bracket 20861/20862 is the change bracket of
// ChangeRequests.cpp): a free name for a taken one (20985: the first of name-1 .. name-999 the document does not
// hold, or an empty text), a question (20892: answered from the alert
// queue) and a message (20925, recorded); for the imported-geometry object
// the notice of a new one (20262, recorded), opening its geometry for editing
// (5614: the member handle at byte 8, recorded) and taking a joined solid
// (5625: true for a live object).
#include <cstdint>
#include <cstring>
#include <string>

#include "HostRequestArgs.h"
#include "document/Routines.h"
#include "ydhost/UI.h"

namespace ydhost {
namespace {
using namespace routines;

const HostRequestArgs* First(void* in) {
  auto* block = static_cast<const HostRequestArgBlock*>(in);
  return block && block->count > 0 ? &block->args[0] : nullptr;
}

void Install(Host& host) {
  host.Requests()[20985] = [](void* in, void* out) {
    const HostRequestArgs* a = First(in);
    auto* answer = static_cast<HostRequestArgs*>(out);
    if (!a || !answer) return false;
    std::string name = a->GetText(), free;
    for (int i = 1; i <= 999 && free.empty(); ++i) {
      std::string candidate = name + "-" + std::to_string(i);
      if (!Doc().FindNamed(FromUtf8(candidate))) free = candidate;
    }
    answer->SetText(free);
    return true;
  };
  host.Requests()[20892] = [&host](void* in, void* out) {
    const HostRequestArgs* a = First(in);
    auto* answer = static_cast<HostRequestArgs*>(out);
    if (!a || !answer) return false;
    UIAlert alert;
    alert.kind = "question";
    alert.texts.push_back(FromUtf8(a->GetText()));
    answer->value = UIModel::Of(host).Alert(std::move(alert)) == 1 ? 1 : 0;
    return true;
  };
  host.Requests()[20925] = [&host](void* in, void* out) {
    const HostRequestArgs* a = First(in);
    if (!a) return false;
    host.Record("request", "20925 " + a->GetText());
    if (auto* answer = static_cast<HostRequestArgs*>(out)) answer->value = 1;
    return true;
  };
  host.Requests()[20262] = [&host](void* in, void*) {
    const HostRequestArgs* a = First(in);
    if (!a || !Obj(static_cast<KDObjectHandle>(a->handle))) return false;
    host.Record("request", "20262 object " + std::to_string(Document::IdOf(static_cast<KDObjectHandle>(a->handle))));
    return true;
  };
  host.Requests()[5614] = [&host](void* in, void*) {
    if (!in) return false;
    KDObjectHandle member = nullptr;
    std::memcpy(&member, static_cast<const uint8_t*>(in) + 8, sizeof member);
    if (!Obj(member)) return false;
    host.Record("request", "5614 edit " + std::to_string(Document::IdOf(member)));
    return true;
  };
  host.Requests()[5625] = [](void* in, void*) {
    return in && Obj(*static_cast<KDObjectHandle*>(in)) != nullptr;
  };
}

HostPart part("revit requests", &Install);

}  // namespace
}  // namespace ydhost
