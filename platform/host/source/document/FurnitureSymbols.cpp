// Wide-interface forms of the symbol, folder and 3D-box routines the
// furniture module calls; each forwards to the numbered routine where there
// is one, so both paths share one implementation.
#include "ISDK.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Host.h"
#include "ydhost/LibraryFiles.h"

namespace ydhost {
namespace {

using namespace routines;
using namespace YDFC::Routines;

template <class Info>
typename Info::Fn Routine() {
  return Host::Current()->Routines().Get<Info>();
}

KDObjectHandle CreateSymbolFolder(const TXString& name) {
  const std::u16string n = Text(name);
  if (n.empty() || Doc().FindNamed(n)) return nullptr;
  return H(&Doc().NewResource(kFolderNode, n));
}

void InstallFurnitureSymbols(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::GetObjectCube>(
      [](KDObjectHandle h, WorldCube& out) { Routine<Info::GetObjectCube>()(h, &out, true); });
  sdk.On<YDFC::SDKOps::CreateSymbolDefinition>(
      [](const TXString& name) { return Routine<Info::CreateSymbolDefinition>()(name); });
  sdk.On<YDFC::SDKOps::CreateSymbolFolder>(&CreateSymbolFolder);
  sdk.On<YDFC::SDKOps::GetSymbolLibraryRoot>([]() { return H(Doc().FirstOf(0, ListKind::Resources)); });
  sdk.On<YDFC::SDKOps::AddObjectToContainer>(
      [](KDObjectHandle h, KDObjectHandle container) { Routine<Info::AddObjectToContainer>()(h, container); });
}

HostPart partFurnitureSymbols("furniture symbol operations", &InstallFurnitureSymbols, 2);

}  // namespace
}  // namespace ydhost
