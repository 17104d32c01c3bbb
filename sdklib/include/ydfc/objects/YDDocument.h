// Document-wide queries.
#pragma once

#include "YDTypes.h"

namespace YDFC::YDObjects {

class YDDocument {
 public:
  YDDocument() = default;
  virtual ~YDDocument() = default;

  KDObjectHandle GetFirstSelectedObject() const;
  KDObjectHandle GetFirstDocumentObject() const;
  // The document's first layer, where a walk over its layers starts; null
  // without layers.
  KDObjectHandle GetFirstLayer() const;
  // Whether the document's units per inch are a metric length (0.000254 to
  // 254 in powers of ten).
  bool IsMetric() const;
  void Routine29() const;
};

}  // namespace YDFC::YDObjects
