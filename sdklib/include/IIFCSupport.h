// The host's IFC support service {E2B50992-BE66-46A8-AA5E-48756374B462}: it
// tells IFC record formats apart from ordinary ones and serves their fields
// as text, and it serves the IFC data of objects: the entity, its entries
// (groups of attributes) and the attached property sets with their values.
// Kind codes: 1, 2 and 3 for the three IFC record kinds, 0 none. Answers of 0
// mean success where an operation answers a code. Field indexes are 0-based,
// property-set positions 1-based.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "TXStringFwd.h"
#include "YDTypes.h"

class YD_EXPORT_TYPE IIFCSupport : public IYDUnknown {
 public:
  // The kind code of the format of that name (0 when it is no IFC format).
  virtual int32_t GetFormatKind(const TXString& formatName, int32_t& kind) = 0;
  // The IFC entity name of a format.
  virtual int32_t GetFormatIFCName(KDObjectHandle format, TXString& out) = 0;
  // Formats and records alike: the handle is the caller's.
  virtual void GetFormatDisplayName(KDObjectHandle formatOrRecord, TXString& out, int32_t kindCode) = 0;
  virtual int32_t GetFieldCount(KDObjectHandle formatOrRecord, int32_t kindCode) = 0;
  // -1 when absent.
  virtual int32_t GetFieldIndex(KDObjectHandle formatOrRecord, const TXString& name, int32_t kindCode) = 0;
  virtual void GetFieldName(KDObjectHandle formatOrRecord, int32_t index, TXString& out, int32_t kindCode) = 0;
  virtual int16_t GetFieldType(KDObjectHandle formatOrRecord, int32_t index, int32_t kindCode) = 0;
  // The value of a record's field, or a format's default, as text.
  virtual int32_t GetFieldValueText(KDObjectHandle formatOrRecord, int32_t index, TXString& out, int32_t kindCode) = 0;
  // The raw field that holds field `index` of the IFC view.
  virtual int32_t MapFieldIndex(KDObjectHandle formatOrRecord, int32_t index, int32_t& out, int32_t kindCode) = 0;

  // The IFC data of an object.
  virtual int32_t IFC_GetIFCEntity(KDObjectHandle object, TXString& entity) = 0;
  // An attribute of the object's entity as text, with its value type.
  virtual int32_t IFC_GetEntityProp(KDObjectHandle object, const TXString& name, TXString& value, int16_t& type) = 0;
  virtual int32_t IFC_GetNumAttachedPsets(KDObjectHandle object, int16_t& count) = 0;
  virtual int32_t IFC_GetAttachedPsetName(KDObjectHandle object, int16_t position, TXString& name) = 0;
  // The same three reads under the names the KX library's clean-up calls
  // them by; an implementation answers them as the reads above.
  virtual int32_t IFC_GetEntity(KDObjectHandle object, TXString& entity) { return IFC_GetIFCEntity(object, entity); }
  virtual int32_t IFC_GetNumPsets(KDObjectHandle object, int16_t& count) { return IFC_GetNumAttachedPsets(object, count); }
  virtual int32_t IFC_GetPsetName(KDObjectHandle object, int16_t position, TXString& name) {
    return IFC_GetAttachedPsetName(object, position, name);
  }
  virtual int32_t IFC_GetPsetProp(KDObjectHandle object, const TXString& pset, const TXString& prop, TXString& value,
                                  int16_t& type) = 0;
  // The object's name as its IFC data give it.
  virtual int32_t IFC_GetIFCName(KDObjectHandle object, TXString& name) = 0;
  // The entries of an entity and the fields of an entry.
  virtual int32_t IFC_GetEntryCount(const TXString& entity, int32_t& count) = 0;
  virtual int32_t IFC_GetEntryName(const TXString& entity, int32_t index, TXString& name) = 0;
  virtual int32_t IFC_GetEntryFieldCount(const TXString& entry, int32_t& count) = 0;
  virtual int32_t IFC_GetEntryFieldName(const TXString& entry, int32_t index, TXString& name) = 0;
  // The property names of a property set, in order.
  virtual int32_t IFC_GetPsetPropNames(const TXString& pset, TXStringArray& names) = 0;
  // Whether a property set is one the user defined.
  virtual int32_t IFC_IsCustomPset(const TXString& pset, bool& custom) = 0;
  // The entity the object has from its second source (what it inherits),
  // asked when it has none of its own; non-zero when there is none.
  virtual int32_t IFC_GetAltEntity(KDObjectHandle object, TXString& entity) = 0;

  // The same reads with the state the host keeps for the value: 1 when the
  // host derives the value itself (it is not the user's to write), 0 else.
  virtual int32_t IFC_GetEntityPropState(KDObjectHandle object, const TXString& name, TXString& value, int16_t& type,
                                         int32_t& state) {
    state = 0;
    return IFC_GetEntityProp(object, name, value, type);
  }
  virtual int32_t IFC_GetPsetPropState(KDObjectHandle object, const TXString& pset, const TXString& prop,
                                       TXString& value, int16_t& type, int32_t& state) {
    state = 0;
    return IFC_GetPsetProp(object, pset, prop, value, type);
  }
  // An attached property set by position with its kind: 1 a standard set,
  // 2 one the user defined, any other a set the host keeps for itself.
  virtual int32_t IFC_GetAttachedPsetKind(KDObjectHandle object, int16_t position, TXString& name, int32_t& kind) {
    kind = 1;
    return IFC_GetAttachedPsetName(object, position, name);
  }

  // Writing the IFC data of an object. A service that cannot write answers
  // a failure code (1) and changes nothing.
  virtual void IFC_SetIFCEntity(KDObjectHandle, const TXString&) {}
  virtual int32_t IFC_SetEntityProp(KDObjectHandle, const TXString&, const TXString&) { return 1; }
  virtual int32_t IFC_AttachPset(KDObjectHandle, const TXString&) { return 1; }
  virtual int32_t IFC_SetPsetProp(KDObjectHandle, const TXString&, const TXString&, const TXString&) { return 1; }
  virtual int32_t IFC_DetachPset(KDObjectHandle, const TXString&) { return 1; }
  // The same removal under the name the clean-up of stored data uses.
  virtual int32_t IFC_RemovePset(KDObjectHandle object, const TXString& pset) { return IFC_DetachPset(object, pset); }
  // Removes the entity and every property set of the object (and its IFC
  // settings records).
  virtual int32_t IFC_DeleteIFCInfo(KDObjectHandle, bool) { return 1; }
  // A property set the user defines: opened (0 when it is to be filled),
  // given its properties with their IFC type names, and finished.
  virtual int32_t IFC_CreateCustomPset(const TXString&) { return 1; }
  virtual void IFC_AddCustomPsetProp(const TXString&, const TXString&, const TXString&) {}
  virtual void IFC_FinishCustomPset(const TXString&) {}
  // Gives `to` the IFC data of `from` (entity and property sets), replacing
  // its own; with replace false the sets `to` has and `from` lacks stay.
  virtual int32_t IFC_CopyIFCData(KDObjectHandle, KDObjectHandle, bool) { return 1; }
  // Lets the user choose an IFC entity; 0 and its name when one was chosen.
  virtual int32_t ChooseEntity(TXString& entity) {
    (void)entity;
    return 1;
  }
  virtual int32_t IFC_GetIFCVersion(int32_t& version) {
    version = 0;
    return 1;
  }
  // The values a property of a property set may take, in the schema's order
  // (an enumerated property); 0 when the schema knows the property.
  virtual int32_t GetPropertyChoices(const TXString& pset, const TXString& property, TXStringArray& out) {
    (void)pset, (void)property, (void)out;
    return 1;
  }
  // The names of the property sets the schema offers for an entity, in the
  // schema's order; 0 when the schema knows the entity.
  virtual int32_t GetEntityPropertySets(const TXString& entity, TXStringArray& out) {
    (void)entity, (void)out;
    return 1;
  }
  // Another interface of the IFC support by its identifier (the hidden one
  // with the IFC data of objects): 0 with a counted reference the caller
  // releases; non-zero, with out null, when the support has no such one.
  virtual int32_t QueryInterface(const YDIID& id, void** out) {
    (void)id;
    if (out) *out = nullptr;
    return 1;
  }
};
