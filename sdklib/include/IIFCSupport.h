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

// Operations that stand between those the callers name, or at slots the
// stand-in leaves to the host, answer 1 and do nothing.
#define YD_IFC_UNUSED(n) \
  virtual int32_t Unused##n() { return 1; }

// Slots as the host counts them: 0 the destructor, 1 AddRef, 2 Release.
//
// Slot 28 answers the entity the object has from its second source. The IFC
// dump of the KX diagnostics asks this slot for what it prints as the
// object's name; the host's IFC service, in its own table of operations,
// puts the second-source entity there, which the IFC names of objects and
// the field references fall back on. The service's table holds: the dump
// prints what slot 28 answers.
class YD_EXPORT_TYPE IIFCSupport : public IYDUnknown {
 public:
  // The kind code of the format of that name (0 when it is no IFC format).
  virtual int32_t GetFormatKind(const TXString& formatName, int32_t& kind) = 0;  // 3
  // The IFC entity name of a format.
  virtual int32_t GetFormatIFCName(KDObjectHandle format, TXString& out) = 0;  // 4
  // Formats and records alike: the handle is the caller's.
  virtual void GetFormatDisplayName(KDObjectHandle formatOrRecord, TXString& out, int32_t kindCode) = 0;  // 5
  virtual int32_t GetFieldCount(KDObjectHandle formatOrRecord, int32_t kindCode) = 0;                     // 6
  // -1 when absent.
  virtual int32_t GetFieldIndex(KDObjectHandle formatOrRecord, const TXString& name, int32_t kindCode) = 0;  // 7
  // Lets the user choose an IFC entity; 0 and its name when one was chosen.
  virtual int32_t ChooseEntity(TXString& entity) {  // 8
    (void)entity;
    return 1;
  }
  virtual void GetFieldName(KDObjectHandle formatOrRecord, int32_t index, TXString& out, int32_t kindCode) = 0;  // 9
  virtual int16_t GetFieldType(KDObjectHandle formatOrRecord, int32_t index, int32_t kindCode) = 0;  // 10
  // The value of a record's field, or a format's default, as text.
  virtual int32_t GetFieldValueText(KDObjectHandle formatOrRecord, int32_t index, TXString& out,
                                    int32_t kindCode) = 0;  // 11

  // The IFC data of an object. Writing: a service that cannot write answers
  // a failure code (1) and changes nothing.
  virtual void IFC_SetIFCEntity(KDObjectHandle, const TXString&) {}                     // 12
  virtual int32_t IFC_GetIFCEntity(KDObjectHandle object, TXString& entity) = 0;        // 13
  virtual int32_t IFC_SetEntityProp(KDObjectHandle, const TXString&, const TXString&) { return 1; }  // 14
  // An attribute of the object's entity as text, with its value type.
  virtual int32_t IFC_GetEntityProp(KDObjectHandle object, const TXString& name, TXString& value,
                                    int16_t& type) = 0;                                             // 15
  virtual int32_t IFC_GetNumAttachedPsets(KDObjectHandle object, int16_t& count) = 0;              // 16
  virtual int32_t IFC_GetAttachedPsetName(KDObjectHandle object, int16_t position, TXString& name) = 0;  // 17
  virtual int32_t IFC_AttachPset(KDObjectHandle, const TXString&) { return 1; }                    // 18
  virtual int32_t IFC_SetPsetProp(KDObjectHandle, const TXString&, const TXString&, const TXString&) { return 1; }  // 19
  virtual int32_t IFC_GetPsetProp(KDObjectHandle object, const TXString& pset, const TXString& prop, TXString& value,
                                  int16_t& type) = 0;  // 20
  // The raw field that holds field `index` of the IFC view.
  virtual int32_t MapFieldIndex(KDObjectHandle formatOrRecord, int32_t index, int32_t& out, int32_t kindCode) = 0;  // 21
  YD_IFC_UNUSED(22) YD_IFC_UNUSED(23) YD_IFC_UNUSED(24) YD_IFC_UNUSED(25) YD_IFC_UNUSED(26) YD_IFC_UNUSED(27)
  // The entity the object has from its second source (what it inherits),
  // asked when it has none of its own; non-zero when there is none.
  virtual int32_t IFC_GetAltEntity(KDObjectHandle object, TXString& entity) = 0;  // 28
  YD_IFC_UNUSED(29) YD_IFC_UNUSED(30) YD_IFC_UNUSED(31) YD_IFC_UNUSED(32)
  // A property set the user defines: opened (0 when it is to be filled),
  // given its properties with their IFC type names, and finished.
  virtual int32_t IFC_CreateCustomPset(const TXString&) { return 1; }                           // 33
  virtual void IFC_AddCustomPsetProp(const TXString&, const TXString&, const TXString&) {}      // 34
  virtual void IFC_FinishCustomPset(const TXString&) {}                                          // 35
  YD_IFC_UNUSED(36) YD_IFC_UNUSED(37) YD_IFC_UNUSED(38) YD_IFC_UNUSED(39) YD_IFC_UNUSED(40)
  virtual int32_t IFC_DetachPset(KDObjectHandle, const TXString&) { return 1; }  // 41
  // The same removal under the name the clean-up of stored data uses.
  virtual int32_t IFC_RemovePset(KDObjectHandle object, const TXString& pset) {  // 42
    return IFC_DetachPset(object, pset);
  }
  // Removes the entity and every property set of the object (and its IFC
  // settings records).
  virtual int32_t IFC_DeleteIFCInfo(KDObjectHandle, bool) { return 1; }  // 43
  virtual int32_t IFC_GetIFCVersion(int32_t& version) {                   // 44
    version = 0;
    return 1;
  }
  // Gives `to` the IFC data of `from` (entity and property sets), replacing
  // its own; with replace false the sets `to` has and `from` lacks stay.
  virtual int32_t IFC_CopyIFCData(KDObjectHandle, KDObjectHandle, bool) { return 1; }  // 45
  YD_IFC_UNUSED(46) YD_IFC_UNUSED(47) YD_IFC_UNUSED(48) YD_IFC_UNUSED(49) YD_IFC_UNUSED(50) YD_IFC_UNUSED(51)
  YD_IFC_UNUSED(52) YD_IFC_UNUSED(53) YD_IFC_UNUSED(54)
  // The entries of an entity (groups of attributes) and the fields of an
  // entry.
  virtual int32_t IFC_GetEntryCount(const TXString& entity, int32_t& count) = 0;               // 55
  virtual int32_t IFC_GetEntryName(const TXString& entity, int32_t index, TXString& name) = 0;  // 56
  YD_IFC_UNUSED(57) YD_IFC_UNUSED(58) YD_IFC_UNUSED(59) YD_IFC_UNUSED(60) YD_IFC_UNUSED(61) YD_IFC_UNUSED(62)
  YD_IFC_UNUSED(63) YD_IFC_UNUSED(64) YD_IFC_UNUSED(65) YD_IFC_UNUSED(66) YD_IFC_UNUSED(67) YD_IFC_UNUSED(68)
  virtual int32_t IFC_GetEntryFieldCount(const TXString& entry, int32_t& count) = 0;               // 69
  virtual int32_t IFC_GetEntryFieldName(const TXString& entry, int32_t index, TXString& name) = 0;  // 70
  YD_IFC_UNUSED(71) YD_IFC_UNUSED(72) YD_IFC_UNUSED(73) YD_IFC_UNUSED(74) YD_IFC_UNUSED(75) YD_IFC_UNUSED(76)
  // The number of property sets attached to an object (as slot 16).
  virtual int32_t GetPropertySetCount(KDObjectHandle object, int16_t& count) {  // 77
    return IFC_GetNumAttachedPsets(object, count);
  }
  // An attached property set by position with its kind: 1 a standard set,
  // 2 one the user defined, any other a set the host keeps for itself.
  virtual int32_t IFC_GetAttachedPsetKind(KDObjectHandle object, int16_t position, TXString& name,  // 78
                                          int32_t& kind) {
    kind = 1;
    return IFC_GetAttachedPsetName(object, position, name);
  }
  // The property names of a property set, in order.
  virtual int32_t IFC_GetPsetPropNames(const TXString& pset, TXStringArray& names) = 0;  // 79
  // The same reads as slots 15 and 20 with the state the host keeps for the
  // value: 1 when the host derives the value itself (it is not the user's to
  // write), 0 else.
  virtual int32_t IFC_GetEntityPropState(KDObjectHandle object, const TXString& name, TXString& value,  // 80
                                         int16_t& type, int32_t& state) {
    state = 0;
    return IFC_GetEntityProp(object, name, value, type);
  }
  virtual int32_t IFC_GetPsetPropState(KDObjectHandle object, const TXString& pset, const TXString& prop,  // 81
                                       TXString& value, int16_t& type, int32_t& state) {
    state = 0;
    return IFC_GetPsetProp(object, pset, prop, value, type);
  }
  YD_IFC_UNUSED(82)
  // Stores the value of a property of an object's property set: the write
  // of slot 19.
  virtual int32_t SetPropertyValue(KDObjectHandle object, const TXString& pset, const TXString& prop,  // 83
                                   const TXString& value) {
    return IFC_SetPsetProp(object, pset, prop, value);
  }
  YD_IFC_UNUSED(84) YD_IFC_UNUSED(85) YD_IFC_UNUSED(86) YD_IFC_UNUSED(87)
  YD_IFC_UNUSED(88)
  // Whether a property set is one the user defined.
  virtual int32_t IFC_IsCustomPset(const TXString& pset, bool& custom) = 0;  // 89
  YD_IFC_UNUSED(90) YD_IFC_UNUSED(91) YD_IFC_UNUSED(92) YD_IFC_UNUSED(93) YD_IFC_UNUSED(94) YD_IFC_UNUSED(95)
  YD_IFC_UNUSED(96) YD_IFC_UNUSED(97) YD_IFC_UNUSED(98) YD_IFC_UNUSED(99) YD_IFC_UNUSED(100) YD_IFC_UNUSED(101)
  YD_IFC_UNUSED(102)
  // The names of the property sets the schema offers for an entity, in the
  // schema's order; 0 when the schema knows the entity.
  virtual int32_t GetEntityPropertySets(const TXString& entity, TXStringArray& out) {  // 103
    (void)entity, (void)out;
    return 1;
  }
  // The values a property of a property set may take, in the schema's order
  // (an enumerated property); 0 when the schema knows the property.
  virtual int32_t GetPropertyChoices(const TXString& pset, const TXString& property, TXStringArray& out) {  // 104
    (void)pset, (void)property, (void)out;
    return 1;
  }
  YD_IFC_UNUSED(105) YD_IFC_UNUSED(106) YD_IFC_UNUSED(107) YD_IFC_UNUSED(108) YD_IFC_UNUSED(109)
  YD_IFC_UNUSED(110) YD_IFC_UNUSED(111) YD_IFC_UNUSED(112) YD_IFC_UNUSED(113) YD_IFC_UNUSED(114)
  YD_IFC_UNUSED(115) YD_IFC_UNUSED(116) YD_IFC_UNUSED(117)
  // Another interface of the IFC support by its identifier (the hidden one
  // with the IFC data of objects): 0 with a counted reference the caller
  // releases; non-zero, with out null, when the support has no such one.
  virtual int32_t QueryInterface(const YDIID& id, void** out) {  // 118
    (void)id;
    if (out) *out = nullptr;
    return 1;
  }
  // Gives back an interface slot 118 handed out, by the same identifier.
  virtual int32_t ReleaseInterface(const YDIID& id, void* itf) {  // 119
    (void)id;
    if (itf) static_cast<IYDUnknown*>(itf)->Release();
    return 0;
  }

  // The reads of slots 80 and 81 under the names the data tag's field
  // relations call them by.
  int32_t GetEntityAttributeValue(KDObjectHandle object, const TXString& name, TXString& value, int16_t& type,
                                  int32_t& state) {
    return IFC_GetEntityPropState(object, name, value, type, state);
  }
  int32_t GetPropertyValue(KDObjectHandle object, const TXString& pset, const TXString& prop, TXString& value,
                           int16_t& type, int32_t& state) {
    return IFC_GetPsetPropState(object, pset, prop, value, type, state);
  }

  // The reads of slots 13, 16 and 17 under the names the KX library's
  // clean-up calls them by.
  int32_t IFC_GetEntity(KDObjectHandle object, TXString& entity) { return IFC_GetIFCEntity(object, entity); }
  int32_t IFC_GetNumPsets(KDObjectHandle object, int16_t& count) { return IFC_GetNumAttachedPsets(object, count); }
  int32_t IFC_GetPsetName(KDObjectHandle object, int16_t position, TXString& name) {
    return IFC_GetAttachedPsetName(object, position, name);
  }

  // The reads of slots 13, 28 and 78 under the names the data tag's field
  // classification and reference scan call them by.
  int32_t GetEntity(KDObjectHandle object, TXString& entity) { return IFC_GetIFCEntity(object, entity); }
  int32_t GetAltEntity(KDObjectHandle object, TXString& entity) { return IFC_GetAltEntity(object, entity); }
  int32_t GetPropertySetAt(KDObjectHandle object, int16_t position, TXString& name, int32_t& kind) {
    return IFC_GetAttachedPsetKind(object, position, name, kind);
  }
};

#undef YD_IFC_UNUSED
