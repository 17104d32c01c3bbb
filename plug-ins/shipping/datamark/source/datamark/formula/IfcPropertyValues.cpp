// IFC properties as field values: read from the object's IFC data, typed by
// the host's IFC schema.
#include "IIFCSupport.h"
#include "IIFCSupportHidden.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "datamark/formula/FormulaParserHelper.h"
#include "datamark/formula/HostNumbers.h"
#include "datamark/utilities/FieldReferences.h"
#include "datamark/utilities/ObjectComponents.h"

namespace Datamark::Formula {

namespace {

const TXString kAnyEntity("AnyIFCEntity");

// The IFC value type of a property in the schema: the entity named (or the
// first entity that has the property set, for "AnyIFCEntity").
bool FindDefinitionType(const TXString& entity, const TXString& pset, const TXString& prop, int16_t& type) {
  // The table is local: the pointers found below are valid only inside this call, which is why the
  // type is copied out.
  Utilities::IfcNameTable definitions;
  Utilities::LoadIfcNameTable(definitions);
  if (definitions.empty()) return false;
  auto findProperty = [&](const std::vector<IfcPropertyDefinition>& list) -> const IfcPropertyDefinition* {
    for (const auto& p : list)
      if (p.name.EqualNoCase(prop)) return &p;
    return nullptr;
  };
  // For a named entity the first name match decides: if the property is not in its list the search
  // ends, and later entries are not tried.
  if (!entity.EqualNoCase(kAnyEntity)) {
    for (const auto& e : definitions) {
      if (!e.name.EqualNoCase(entity)) continue;
      // Starts with the entity's own properties and switches to a set's list only when the set is
      // found, so an unmatched set name leaves the entity's own list in use.
      const std::vector<IfcPropertyDefinition>* list = &e.properties;
      if (!pset.IsEmpty())
        for (const auto& s : e.propertySets)
          if (s.name.EqualNoCase(pset)) {
            list = &s.properties;
            break;
          }
      const IfcPropertyDefinition* p = findProperty(*list);
      if (!p) return false;
      type = p->valueType;
      return true;
    }
    return false;
  }
  // With the wildcard, a set of the right name that lacks the property does not end the search;
  // the next entity's set is tried.
  for (const auto& e : definitions)
    for (const auto& s : e.propertySets) {
      if (!s.name.EqualNoCase(pset)) continue;
      if (const IfcPropertyDefinition* p = findProperty(s.properties)) {
        type = p->valueType;
        return true;
      }
    }
  return false;
}

}  // namespace

// Has two sources. With an object, the host supplies both text and type; without one, only the
// type can be found, from the schema, and `valueText` stays as the caller passed it.
bool CFormulaParserHelper::ResolveIfcProperty(KDObjectHandle object, bool searchDefinitions, TXString& valueText,
                                              int16_t& type) {
  TXString entity = Stripped(fFirst);
  TXString pset = fMiddle.IsEmpty() ? TXString() : Stripped(fMiddle);
  TXString prop = Stripped(fLast);
  if (object) {
    // An associated object replaces the given one for everything below, the entity check as well
    // as the property read.
    if (gSDK)
      if (KDObjectHandle associated = gSDK->GetAssociatedObject(object)) object = associated;
    TXString objectEntity;
    bool secondSource = false;
    Utilities::GetIfcEntityName(object, objectEntity, secondSource);
    // The wildcard accepts any entity name but not a missing one: an object without IFC data fails
    // here.
    if (objectEntity.IsEmpty() || !(objectEntity.EqualNoCase(entity) || entity.EqualNoCase(kAnyEntity))) return false;
    IIFCSupport* ifc = QueryCachedInterface_E2B50992(&gIFCSupport);
    if (!ifc) return false;
    int16_t hostType = 0;
    int32_t state = 0;
    int32_t answer = pset.IsEmpty() ? ifc->IFC_GetEntityPropState(object, prop, valueText, hostType, state)
                                    : ifc->IFC_GetPsetPropState(object, pset, prop, valueText, hostType, state);
    // Zero is the host's success answer; `type` is written only after it.
    if (answer != 0) return false;
    type = hostType;
    return true;
  }
  if (searchDefinitions) return FindDefinitionType(entity, pset, prop, type);
  return false;
}

bool CFormulaParserHelper::GetIfcPropertyValue(KDObjectHandle object, CFormulaValue& value) {
  TXString resolved;
  int16_t type = 0;
  // An override text turns the schema search off, so without an object an override fails here.
  // With an object the override replaces only the text, and the type still comes from the host.
  if (!ResolveIfcProperty(object, fOverrideText.IsEmpty(), resolved, type)) return false;
  const TXString& T = fOverrideText.IsEmpty() ? resolved : fOverrideText;
  double parsed = 0;
  switch (type) {
    case 2:
    case 5:
      // The kind is set before parsing: a text that does not parse still returns true with the
      // kind of its type, but no number, text or valid quantity is filled in.
      value.kind = eRealValue;
      if (HostNumbers::ParseNumber(0, T, parsed)) {
        int16_t precision = int16_t(HostNumbers::Variable<int32_t>(169, 0));
        value.real = parsed;
        value.text = HostNumbers::FormatNumber(0, precision, parsed);
        value.quantity.value = parsed;
        value.quantity.precision = precision;
        value.quantity.style = 0;
        value.quantity.kind = eScalar;
        value.quantity.valid = true;
      }
      break;
    case 4:
      value.kind = eIntegerValue;
      if (HostNumbers::ParseNumber(0, T, parsed)) {
        // ParseNumber only decides whether the text is numeric; the integer itself comes from
        // atoi, and `parsed` is not used.
        value.integer = T.atoi();
        value.text = FormatIntegerText(TXString("%d"), int(value.integer));
        value.quantity.style = 0;
        value.quantity.value = double(value.integer);
        value.quantity.kind = eScalar;
        value.quantity.valid = true;
      }
      break;
    case 256: {
      value.kind = eRealValue;
      // A stored length is read as a plain number, while an override is read as a dimension, so it
      // may be typed with units.
      bool ok = fOverrideText.IsEmpty() ? HostNumbers::ParseNumber(0, T, parsed) : HostNumbers::ParseDimension(T, parsed);
      if (ok) {
        value.real = parsed;
        value.text = HostNumbers::FormatDimension(parsed);
        value.quantity.kind = eLength;
        value.quantity.value = parsed;
        value.quantity.style = 5;
        value.quantity.valid = true;
      }
      value.hasDisplayedReal = true;
      value.displayedReal = RoundForDisplay(value.real, kLengthClass, -1);
      break;
    }
    default:
      value.kind = eTextValue;
      value.text = T;
      break;
  }
  return true;
}

// Uses the schema type alone, with no object, to choose the format for an already computed value.
// A text value is returned unchanged, and a property that cannot be resolved gives an empty text.
TXString CFormulaParserHelper::FormatIfcPropertyValue(CFormulaValue& value) {
  TXString resolved;
  int16_t type = 0;
  if (!ResolveIfcProperty(nullptr, true, resolved, type)) return TXString();
  if (value.kind == eTextValue) return value.text;
  double n = value.kind == eRealValue ? value.real : double(value.integer);
  switch (type) {
    case 4:
      return FormatIntegerText(TXString("%d"), TruncateToInt(n));
    case 2:
    case 5:
      return HostNumbers::FormatNumber(0, int16_t(HostNumbers::Variable<int32_t>(169, 0)), n);
    case 256:
      // Besides returning the text, a length stores its rounded number in `value`, which is why
      // the parameter is not const.
      value.displayedReal = RoundForDisplay(n, kLengthClass, -1);
      return HostNumbers::FormatDimension(n);
    default:
      return value.text;
  }
}

// The answer mirrors the kinds GetIfcPropertyValue assigns: 2 for the types it reads as reals, 1
// for integers, 0 for text or an unresolved property. Type 256, a length, gives 2. A type added to
// that switch needs its answer here too.
int32_t CFormulaParserHelper::GetIfcPropertyStatus() {
  TXString resolved;
  int16_t type = 0;
  if (!ResolveIfcProperty(nullptr, true, resolved, type)) return 0;
  if (type == 2 || type == 5 || type == 256) return 2;
  return type == 4 ? 1 : 0;
}

}  // namespace Datamark::Formula
