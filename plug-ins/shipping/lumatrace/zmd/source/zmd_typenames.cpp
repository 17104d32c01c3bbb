// Readable names of element type ids for messages and listings.
#include <cstdint>

#include "tessera/Tools.h"

namespace Tessera {
namespace {

struct TypeName {
  int32_t id;
  const char* name;
};

constexpr TypeName kNames[] = {
#define YD_TYPE_NAME(id, name) {id, name},
#include "zmd_typenames.def"
#undef YD_TYPE_NAME
};

}  // namespace

const char* GetTypeName(int32_t type) {
  for (const TypeName& t : kNames)
    if (t.id == type) return t.name;
  return "Unknown Type";
}

}  // namespace Tessera
