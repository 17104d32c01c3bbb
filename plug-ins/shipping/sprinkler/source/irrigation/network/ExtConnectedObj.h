// The parametric extension of a connected object kind: its definition and
// parameter tables, universal name, event sink and control-point handles.
#pragma once

#include <new>

#include "ObjectProviders.h"
#include "data/ObjConnected.h"
#include "network/CursorHandles.h"
#include "network/SurfaceProviders.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"

namespace Irrigation::Extensions {

// Ties one kind of connected object to the host: the tables go to the base class, while the name
// and kind lists stay here for the providers. Sink is the kind's event sink, built from the owner
// pointer. CreateProvider chooses by the requested ID and hands over what the constructor stored.
template <class Sink>
class CExtConnectedObj : public YDFC::ExtensionSupport::YDExtensionParametric {
 public:
  CExtConnectedObj(CallBackBlock* block, const YDFC::ExtensionSupport::ParametricDefinitionByName& definition,
                   const YDFC::ExtensionSupport::ParamEntryByName* params,
                   const YDFC::ExtensionSupport::ChoiceEntryByName* choices, const char* name, const int16_t* alongKinds,
                   const int16_t* endKinds)
      : YDExtensionParametric(block, definition, params, choices),
        fName(name),
        fAlongKinds(alongKinds),
        fEndKinds(endKinds) {}
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) override {
    // When memory runs out this returns null instead of throwing.
    return new (std::nothrow) Sink(owner);
  }
  void CreateProvider() override {
    // An ID matching none of the three sets no provider, and the base class is not asked.
    if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderCursorHandles)
      SetProducedProvider(new (std::nothrow) CProviderCursorHandles(this, fAlongKinds, fEndKinds, true));
    else if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderDataRefNumber)
      SetProducedProvider(new (std::nothrow) Data::CObjConnectedDataRefNumberProvider());
    else if (GetRequestedProviderID() == Yardlow::Extension::IID_ISendToSurfaceProvider)
      SetProducedProvider(CreateSendToSurfaceProvider(this, fName));
  }

 private:
  TXString fName;
  // Both lists are kept as bare pointers, neither copied nor freed here, so the arrays must
  // outlive this extension.
  const int16_t* fAlongKinds;
  const int16_t* fEndKinds;
};

}  // namespace Irrigation::Extensions
