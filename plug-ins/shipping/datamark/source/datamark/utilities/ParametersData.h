// The catalogue of the plug-in object types the host knows and of their
// parameters: tag fields may show a plug-in object's parameters, and need to
// know whether one holds a length, an area, a volume or an angle. The
// catalogue is module-wide; its first user fills it from the host, later
// users only read it.
#pragma once

#include <map>

#include "TXString.h"
#include "datamark/utilities/FieldReferences.h"

namespace Datamark::Utilities {

struct CatalogueParameter {
  TXString universalName;
  int32_t type = 0;  // the host's field type: 7, 10, 11, 15 lengths, 20 angle, 21 area, 22 volume
};
struct CatalogueEntry {
  TXString universalName;
  TXString localizedName;
  // By the parameter's shown name.
  std::map<TXString, CatalogueParameter, NoCaseLess> parameters;
};
// By the type's shown name (case ignored; the first type of a name wins).
using ParameterCatalogue = std::map<TXString, CatalogueEntry, NoCaseLess>;

class CParametersData {
 public:
  virtual ~CParametersData() = default;
  // Adds every plug-in object type the host knows that has a parameter;
  // nothing when the host's definition or properties service is missing.
  void FillCatalogue(ParameterCatalogue& catalogue);
};

// The module-wide catalogue, filled when a user finds it empty.
const ParameterCatalogue& GetParameterCatalogue();
// Empties it (the module unloads, or a test starts over).
void ClearParameterCatalogue();
// The catalogue's type whose shown or universal name is the name (case
// ignored); null when there is none.
const CatalogueEntry* FindCatalogueType(const TXString& name);
// The first type whose type name (its universal name) equals the name, case
// ignored.
const CatalogueEntry* FindCatalogueTypeByTypeName(const TXString& typeName);
// The first parameter of the type whose universal name equals the name,
// case ignored; null when there is none.
const CatalogueParameter* FindCatalogueParameter(const CatalogueEntry& type, const TXString& name);

}  // namespace Datamark::Utilities
