/*
 * Keeps one catalogue of plug-in object types in a function-local static and answers lookups from
 * it. Lookups by type go through GetParameterCatalogue, which asks the host only while the
 * catalogue is empty, so a fill that yields nothing is tried again at the next call. Pointers to
 * entries and parameters point into the catalogue and must not be kept past
 * ClearParameterCatalogue.
 */
#include "datamark/utilities/ParametersData.h"

#include <vector>

#include "HostQuery.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "IParametricChoiceService.h"
#include "ModuleLink.h"

namespace Datamark::Utilities {

namespace {

ParameterCatalogue& Catalogue() {
  static ParameterCatalogue catalogue;
  return catalogue;
}

}  // namespace

void CParametersData::FillCatalogue(ParameterCatalogue& catalogue) {
  YCOMPtr<IPluginObjectDefinitionService> definitions =
      QueryHostInterface<IPluginObjectDefinitionService>(IID_IParametricChoiceService);
  if (!definitions) return;
  std::vector<PluginObjectTypeEntry> types;
  definitions->GetObjectTypes(types);
  for (const PluginObjectTypeEntry& type : types) {
    YCOMPtr<IExtendedProps> props = QueryHostInterface<IExtendedProps>(IID_IExtendedProps);
    // Types added in earlier rounds stay in the catalogue when the service is lost here.
    if (!props) return;
    // An unknown name leaves the index at -1, and -1 is what is asked for.
    int32_t index = -1;
    props->GetObjectTypeIndex(type.universalName, index);
    props = nullptr;
    std::vector<PluginParameterEntry> parameters;
    definitions->GetTypeParameters(index, parameters);
    if (parameters.empty() || catalogue.count(type.localizedName)) continue;
    CatalogueEntry entry;
    entry.universalName = type.universalName;
    entry.localizedName = type.localizedName;
    for (const PluginParameterEntry& p : parameters)
      entry.parameters.emplace(p.localizedName, CatalogueParameter{p.universalName, p.type});
    catalogue.emplace(type.localizedName, std::move(entry));
  }
}

const ParameterCatalogue& GetParameterCatalogue() {
  if (Catalogue().empty()) {
    CParametersData data;
    data.FillCatalogue(Catalogue());
  }
  return Catalogue();
}

void ClearParameterCatalogue() { Catalogue().clear(); }

const CatalogueEntry* FindCatalogueType(const TXString& name) {
  const ParameterCatalogue& catalogue = GetParameterCatalogue();
  auto it = catalogue.find(name);
  // A shown name outranks a universal one: if one type is shown as "Door" and another has that
  // universal name, the first is returned.
  if (it != catalogue.end()) return &it->second;
  return FindCatalogueTypeByTypeName(name);
}

const CatalogueEntry* FindCatalogueTypeByTypeName(const TXString& typeName) {
  // The map is keyed by shown name, so a universal name needs a full scan; the first match is the
  // first in shown name order.
  for (const auto& [shown, entry] : GetParameterCatalogue())
    if (entry.universalName.EqualNoCase(typeName)) return &entry;
  return nullptr;
}

const CatalogueParameter* FindCatalogueParameter(const CatalogueEntry& type, const TXString& name) {
  // Parameters are keyed by shown name too, hence the scan.
  for (const auto& [shown, parameter] : type.parameters)
    if (parameter.universalName.EqualNoCase(name)) return &parameter;
  return nullptr;
}

}  // namespace Datamark::Utilities
