// The wrapper through which any furniture object's model is read and
// stored ("RJ Cabinet" with the parameters Width, Height and Depth), and the
// temporary preview object of the cabinet symbol definition. After an
// object is created (or before it is copied into) its custom parts are
// refreshed with the companion services.
#pragma once

#include "FurniturePluginObject.h"

namespace Shelving {

class CabinetPluginObject : public FurniturePluginObject {
 public:
  CabinetPluginObject() : CabinetPluginObject(nullptr) {}
  explicit CabinetPluginObject(KDObjectHandle handle)
      : FurniturePluginObject(handle, TXString(CabinetUniversalName::Name()), TXString("Width"), TXString("Height"),
                              TXString("Depth")) {}
  // A kind without the parameter: set does nothing, get answers false.
  void SetShow3DDetails(bool on) override;
  bool GetShow3DDetails() const override;
  virtual void AfterCreate();
  bool HasParameter(const TXString& name) const;

 private:
  TXString fShow3DDetailsParam{"Show3DDetails"};
};

class SlimCabinetPluginObject : public FurniturePluginObject {
 public:
  SlimCabinetPluginObject() : SlimCabinetPluginObject(nullptr) {}
  explicit SlimCabinetPluginObject(KDObjectHandle handle)
      : FurniturePluginObject(handle, TXString("RJ Slim Cabinet For Preview"), TXString("Width"), TXString("Height"),
                              TXString("Depth")) {}
  virtual void AfterCreate();
};

// The object's custom parts to the custom-part services, then its
// dependent parts to the custom-part data service; a null handle does
// nothing.
void RefreshCustomParts(KDObjectHandle object);
void ProcessCustomParts(KDObjectHandle object);
void PublishDependentParts(KDObjectHandle object);
bool IsCompanionShapeServiceAvailable();

}  // namespace Shelving
