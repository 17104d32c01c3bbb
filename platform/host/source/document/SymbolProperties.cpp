// Properties of symbol definitions kept as their variables: property 127,
// which marks a definition made to hold a stored menu command. Other
// properties go on to the handlers installed before.
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "document/Routines.h"
#include "document/Values.h"

namespace ydhost {
namespace {
using namespace routines;
using namespace YDFC::SDKOps;

constexpr int16_t kMenuCommandProperty = 127;

void InstallSymbolProperties(Host& host) {
  auto& sdk = host.SDK();
  using GetFn = SDKHandlers::Handler<GetObjectProperty>;
  using SetFn = SDKHandlers::Handler<SetObjectProperty>;
  const GetFn* get = sdk.Get<GetObjectProperty>();
  const SetFn* set = sdk.Get<SetObjectProperty>();
  GetFn previousGet = get ? *get : GetFn();
  SetFn previousSet = set ? *set : SetFn();
  sdk.On<GetObjectProperty>([previousGet](KDObjectHandle h, int16_t n, void* value) {
    const Object* o = n == kMenuCommandProperty ? ObjOf(h, {kSymDefNode}) : nullptr;
    if (!o) return previousGet && previousGet(h, n, value);
    auto it = o->variables.find(n);
    if (!value || it == o->variables.end()) return false;
    values::Load(*static_cast<TaggedValueRecord*>(value), it->second);
    return true;
  });
  sdk.On<SetObjectProperty>([previousSet](KDObjectHandle h, int16_t n, const void* value) {
    const Object* o = n == kMenuCommandProperty ? ObjOf(h, {kSymDefNode}) : nullptr;
    if (!o) return previousSet && previousSet(h, n, value);
    Value stored;
    if (!value || !values::Store(*static_cast<const TaggedValueRecord*>(value), stored)) return false;
    Change(o).variables[n] = std::move(stored);
    return true;
  });
}

HostPart partSymbolProperties("symbol definition properties", &InstallSymbolProperties, 5);

}  // namespace
}  // namespace ydhost
