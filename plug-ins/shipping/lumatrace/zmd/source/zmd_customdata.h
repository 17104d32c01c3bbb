// The custom data types this library builds in (internal).
#pragma once

#include "tessera/GeData.h"

namespace Tessera {

const CustomDataType* BuiltinCustomDataTypes(int32_t* count);
// The real-number array and the range value.
const CustomDataType* RangeCustomDataTypes(int32_t* count);
// The cell table.
const CustomDataType* CellTableCustomDataTypes(int32_t* count);
// The item list and the selectable item list.
const CustomDataType* ItemListCustomDataTypes(int32_t* count);
// The item tree.
const CustomDataType* ItemTreeCustomDataTypes(int32_t* count);

inline CustomDataType MakeCustomDataType(int32_t id, int32_t level, void* (*create)(), void (*free)(void*),
                                         bool (*copy)(const void*, void*, TransArray*),
                                         int32_t (*compare)(const void*, const void*),
                                         bool (*write)(const void*, HyperFile*),
                                         bool (*read)(void*, HyperFile*, int32_t)) {
  CustomDataType t;
  t.id = id;
  t.level = level;
  t.create = create;
  t.free = free;
  t.copy = copy;
  t.compare = compare;
  t.write = write;
  t.read = read;
  return t;
}

}  // namespace Tessera
