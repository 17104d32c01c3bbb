// The IFC data of catalogue objects: the catalogue's custom property set,
// defined once per document, and the object's entity by its classification.
#pragma once

#include "HostTypes.h"
#include "TXString.h"

class IIFCSupport;

namespace Objexa {

class CObjexaIFCprovider {
 public:
  CObjexaIFCprovider();
  virtual ~CObjexaIFCprovider();
  void ApplyIFCData(KDObjectHandle object);
  void DefineProductPset();
  void AssignIFCEntity(KDObjectHandle object);
  // "IfcFurnishingElement" for the classification "Furniture" (any case),
  // "IfcBuildingElementProxy" for anything else.
  static TXString EntityFor(const TXString& classification);

 private:
  IIFCSupport* fIFC = nullptr;
};

}  // namespace Objexa
