// The defining plug-in's parameters provider, through the host's
// extended-properties service.
#include "ydfc/objects/ParamsProviderAccess.h"

#include "IExtendedProps.h"
#include "ObjectsHost.h"
#include "TXStringArray.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

namespace YDFC::YDObjects {
using namespace detail;
using Yardlow::Extension::IExtension;
using Yardlow::Extension::IParametricParamsProvider;

namespace {
// A provider reference, released when it ends.
struct Provider {
  // Stays null until a lookup succeeds, so callers test it before use. The struct owns one
  // reference and releases it on every return path.
  IParametricParamsProvider* p = nullptr;
  ~Provider() {
    if (p) p->Release();
  }
};

// Goes from the object to its code reference, from that to an extension ID, and from the ID to the
// extension. Both numbers start at 0, so a lookup that writes nothing passes 0 on.
IExtension* ExtensionOf(IExtendedProps& props, KDObjectHandle object, int16_t* outID = nullptr) {
  int32_t codeRef = 0;
  int16_t id = 0;
  props.GetCodeRefID(object, codeRef);
  props.GetExtensionIDForCodeRef(codeRef, id);
  // The ID is handed out before the extension is looked up, so ExtensionIDOf gets it even when no
  // extension is found.
  if (outID) *outID = id;
  return props.GetExtensionByID(id);
}
// A null extension leaves the provider empty, which lets callers pass the result of ExtensionOf
// straight in and make a single test afterwards.
void ProviderOf(IExtension* extension, Provider& provider) {
  if (!extension) return;
  provider.p = static_cast<IParametricParamsProvider*>(extension->GetEventSink(IID_IParametricParamsProvider));
}
}  // namespace

// The sink is returned without being released here, unlike those held in a Provider, so that is
// left to the caller. Null means the service, the extension or the sink is missing.
IYDUnknown* ParamsProviderAccess::EventSinkOf(KDObjectHandle object, const YDIID& iid) {
  ServiceRef<IExtendedProps> props(IID_IExtendedProps);
  if (!props) return nullptr;
  IExtension* extension = ExtensionOf(*props.get(), object);
  return extension ? extension->GetEventSink(iid) : nullptr;
}

// Answers 0 when the service is not available.
int16_t ParamsProviderAccess::ExtensionIDOf(KDObjectHandle object) {
  ServiceRef<IExtendedProps> props(IID_IExtendedProps);
  if (!props) return 0;
  int16_t id = 0;
  ExtensionOf(*props.get(), object, &id);
  return id;
}

bool ParamsProviderAccess::LocalizedName(KDObjectHandle objectOrFormat, size_t index, TXString& out) {
  ServiceRef<IExtendedProps> props(IID_IExtendedProps);
  if (!props) return false;
  // Declared after props, so it is destroyed first: the provider is released while the service is
  // still held.
  Provider provider;
  ProviderOf(ExtensionOf(*props.get(), objectOrFormat), provider);
  if (!provider.p) return false;
  out = provider.p->GetParameterLocalizedName(index);
  return true;
}

// The arrays are passed to the provider only once every check has passed; on false they are as the
// caller left them.
bool ParamsProviderAccess::ChoicesOfObject(KDObjectHandle object, size_t index, TXStringArray& universalNames,
                                           TXStringArray& displayNames) {
  ServiceRef<IExtendedProps> props(IID_IExtendedProps);
  if (!props) return false;
  Provider provider;
  ProviderOf(ExtensionOf(*props.get(), object), provider);
  if (!provider.p) return false;
  // A provider reads its tables at the position unchecked (its callers keep
  // it below the parameter count), so a position outside them, a negative
  // one made unsigned included, is not handed on: no choices, false.
  if (index >= provider.p->GetParameterCount()) return false;
  provider.p->GetParameterChoices(index, universalNames, displayNames);
  return true;
}

bool ParamsProviderAccess::Choices(KDObjectHandle format, size_t index, TXStringArray& universalNames,
                                   TXStringArray& displayNames) {
  ServiceRef<IExtendedProps> props(IID_IExtendedProps);
  if (!props) return false;
  Provider provider;
  // A format is resolved by the service in one query, without the code reference and extension
  // steps used for objects.
  provider.p = static_cast<IParametricParamsProvider*>(
      props->QueryFormatExtensionInterface(format, IID_IParametricParamsProvider));
  if (!provider.p) return false;
  provider.p->GetParameterChoices(index, universalNames, displayNames);
  return true;
}

}  // namespace YDFC::YDObjects
