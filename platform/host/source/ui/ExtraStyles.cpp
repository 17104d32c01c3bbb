// Plug-in object styles on the host side: the internal index of a named
// style, and the folder of its catalogues (the catalogue folder of the
// application, below it one folder per style named after the style).
#include "ydhost/Meshes.h"
#include "ydhost/Resources.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

using namespace routines;

void InstallStyles(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::GetIndexByName>([&host](const TXString& name, int32_t& index) {
    ObjectId id = Doc().FindNamed(Text(name));
    if (!id) return false;
    // The same index the wide interface answers for the object itself.
    const auto* internal = host.SDK().Get<YDFC::SDKOps::GetObjectInternalIndex>();
    index = internal ? (*internal)(H(id)) : int32_t(id);
    return true;
  });
  // A plug-in style here provides only itself: its own definition when that
  // is a symbol definition of the asked kind (the two further arguments
  // choose nothing); 0 otherwise.
  sdk.On<YDFC::SDKOps::GetStyleResource>([&host](int16_t type, int32_t style, int32_t, int32_t) -> int32_t {
    if (style < 1) return 0;
    const auto* byIndex = host.SDK().Get<YDFC::SDKOps::GetObjectByIndex>();
    const auto* kind = host.SDK().Get<YDFC::SDKOps::GetSymbolDefinitionKind>();
    KDObjectHandle h = byIndex ? (*byIndex)(style) : nullptr;
    if (!h || !kind || (*kind)(h) != type) return 0;
    return style;
  });
  // The stand-in keeps no lists of resources apart from the document, so a
  // filled or reset resource needs nothing refreshed; the calls stay in the
  // log, a refreshed resource in the importers' notices.
  sdk.On<YDFC::SDKOps::TouchResourceIndex>([](int32_t) {});
  sdk.On<YDFC::SDKOps::RefreshResource>([](KDObjectHandle resource) {
    if (const Object* o = Obj(resource))
      PartStateOf<ImportNotices>(*Host::Current(), "document.textures").refreshedResources.push_back(o->id);
  });
  sdk.On<YDFC::SDKOps::RefreshResource_2>([&host](int32_t internalIndex) {
    const auto* byIndex = host.SDK().Get<YDFC::SDKOps::GetObjectByIndex>();
    if (const Object* o = byIndex ? Obj((*byIndex)(internalIndex)) : nullptr)
      PartStateOf<ImportNotices>(*Host::Current(), "document.textures").refreshedResources.push_back(o->id);
  });
  // A resource made or rebuilt: among the changed resources, by its index.
  sdk.On<YDFC::SDKOps::UpdateResource>([](int32_t index) {
    PartStateOf<ImportNotices>(*Host::Current(), "document.textures").changedResources.push_back(index);
  });
  sdk.On<YDFC::SDKOps::GetCatalogFolder>([](KDObjectHandle style, int32_t&, TXString& subFolder) {
    Object* o = Obj(style);
    if (!o) return false;
    SetText(subFolder, u"Catalogs/" + o->name);
    return true;
  });
}

HostPart partExtraStyles("ui extra styles", &InstallStyles, 1);

}  // namespace
}  // namespace ydhost
