// The custom data types this library builds in (internal).
#pragma once

#include "tessera/GeData.h"

namespace Tessera {

const CustomDataType* BuiltinCustomDataTypes(int32_t* count);
// One row of the type table.
CustomDataType MakeCustomDataType(int32_t id, int32_t level, void* (*create)(), void (*free)(void*),
                                  bool (*copy)(const void*, void*, TransArray*),
                                  int32_t (*compare)(const void*, const void*),
                                  bool (*write)(const void*, HyperFile*), bool (*read)(void*, HyperFile*, int32_t));
// The value types of materials and shaders: gradients (1000481) and
// reflection layer lists (1031184).
CustomDataType GradientCustomType();
CustomDataType ReflectionLayersCustomType();
// The blend layer stack of layered shaders (1011131).
CustomDataType BlendLayersCustomType();
// The spline value (1009060) and the node preview value (1011153).
CustomDataType SplineCustomType();
CustomDataType NodePreviewCustomType();
// The real-number array and the range value.
const CustomDataType* RangeCustomDataTypes(int32_t* count);
// The cell table.
const CustomDataType* CellTableCustomDataTypes(int32_t* count);
// The item list and the selectable item list.
const CustomDataType* ItemListCustomDataTypes(int32_t* count);
// The item tree.
const CustomDataType* ItemTreeCustomDataTypes(int32_t* count);
// The field list (440000246).
const CustomDataType* FieldListCustomDataTypes(int32_t* count);
// The class object of the unit-scale value of documents (200000275): how
// the value type makes, copies, compares and stores its values. It holds
// nothing but its virtual table; the type table's row calls its operations.
class UnitScaleDataTypeClass {
 public:
  UnitScaleDataTypeClass() = default;
  virtual ~UnitScaleDataTypeClass() = default;
  virtual void* Create() const;
  virtual void Free(void* payload) const;
  virtual bool Copy(const void* src, void* dst, TransArray* trans) const;
  virtual int32_t Compare(const void* a, const void* b) const;
  virtual bool Write(const void* payload, HyperFile* hf) const;
  virtual bool Read(void* payload, HyperFile* hf, int32_t level) const;

  // The one class object of the type.
  static const UnitScaleDataTypeClass& Instance();
  // The type table's row of the type.
  static CustomDataType Record();
};
// The link list value (1009290).
CustomDataType LinkListCustomType();
CustomDataType SkyObjectsCustomType();
// The light effect value (1000997).
CustomDataType LightEffectCustomType();


}  // namespace Tessera
