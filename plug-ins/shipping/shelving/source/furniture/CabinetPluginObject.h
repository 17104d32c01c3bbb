// The wrapper through which any furniture object's model is read and
// stored ("RJ Cabinet" with the parameters Width, Height and Depth), and the
// temporary preview object of the cabinet symbol definition. After an
// object is created (or before it is copied into) its custom parts are
// refreshed with the companion services.
#pragma once

#include "FurniturePluginObject.h"

namespace Shelving {

// Judges a width and height pair, with two values of the caller's own.
class ISizePairTest {
 public:
  virtual ~ISizePairTest() = default;
  virtual bool Fits(double width, double height, int32_t a, int32_t b) const = 0;
};

class CabinetPluginObject : public FurniturePluginObject {
 public:
  CabinetPluginObject() : CabinetPluginObject(nullptr) {}
  explicit CabinetPluginObject(KDObjectHandle handle)
      : FurniturePluginObject(handle, TXString(CabinetUniversalName::Name()), TXString("Width"), TXString("Height"),
                              TXString("Depth")) {}
  // A kind without the parameter: set does nothing, get answers false.
  void SetShow3DDetails(bool on) override;
  bool GetShow3DDetails() const override;
  // The new object goes into the current undo step, then its custom parts
  // are refreshed.
  void AfterCreate() override;
  bool HasParameter(const TXString& name) const;
  // When the reference accepts the object's width and height, the view
  // dependent cabinets service is told of the object; the answer is then
  // the result of releasing the service (true while references to it
  // remain). False when the pair does not fit or the host has no service.
  bool NotifyShapeServiceIfFits(const ISizePairTest& reference, int32_t a, int32_t b) const;

 private:
  TXString fShow3DDetailsParam{"Show3DDetails"};
};

class SlimCabinetPluginObject : public FurniturePluginObject {
 public:
  SlimCabinetPluginObject() : SlimCabinetPluginObject(nullptr) {}
  explicit SlimCabinetPluginObject(KDObjectHandle handle)
      : FurniturePluginObject(handle, TXString(SlimCabinetForPreviewUniversalName::Name()), TXString("Width"),
                              TXString("Height"), TXString("Depth")) {}
  void AfterCreate() override;
};

// The object's custom parts to the custom-part services, then its
// dependent parts to the custom-part data service; a null handle does
// nothing.
void RefreshCustomParts(KDObjectHandle object);
void ProcessCustomParts(KDObjectHandle object);
void PublishDependentParts(KDObjectHandle object);
bool IsCompanionShapeServiceAvailable();

}  // namespace Shelving
