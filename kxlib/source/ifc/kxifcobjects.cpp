// IFC entities, entity attributes and property sets of host objects through
// the host's IFC service, and the clean-up of IFC data that carry nothing of
// an object's own.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "CFormatString.h"
#include "HostServices.h"
#include "IHostDocumentList.h"
#include "IIFCSupport.h"
#include "ModuleLink.h"
#include "kx/kxifc.h"
#include "kx/kxnumeric.h"
#include "kx/kxpio.h"

namespace {

// The root attributes an entity change carries over; the first three are
// entity references.
constexpr const char* kRootAttributes[] = {"OwnerHistory", "ObjectPlacement", "Representation", "Name",
                                           "Description",  "ObjectType",      "Tag"};

// The name and IFC value type handed to the host for one property of the custom door pset.
struct DoorProperty {
  const char* name;
  const char* type;
};
constexpr DoorProperty kDoorCommon[] = {
    {"Reference", "IfcLabel"},       {"FireRating", "IfcLabel"},         {"AcousticRating", "IfcLabel"},
    {"SecurityRating", "IfcLabel"},  {"IsExternal", "IfcBoolean"},       {"Infiltration", "IfcReal"},
    {"ThermalTransmittance", "IfcReal"}, {"GlazingAreaFraction", "IfcReal"}, {"HandicapAccessible", "IfcBoolean"},
    {"FireExit", "IfcBoolean"},      {"SelfClosing", "IfcBoolean"},      {"SmokeStop", "IfcBoolean"},
};

TXString IntText(int32_t v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d", v);
  return TXString(buffer);
}

// The host's IFC service, released when the holder goes.
struct ServiceHold {
  IIFCSupport* ifc = nullptr;
  ServiceHold() {
    // A failed query leaves a null pointer, which users of the holder test before they call the
    // service.
    if (JD_YDQueryInterface(IID_IIFCSupport, reinterpret_cast<void**>(&ifc)) != 0) ifc = nullptr;
  }
  ~ServiceHold() {
    if (ifc) ifc->Release();
  }
  // A copy would release the same service a second time.
  ServiceHold(const ServiceHold&) = delete;
  ServiceHold& operator=(const ServiceHold&) = delete;
};

// The entity is set before its pset is attached. The error returned is the one from attaching the
// pset; a missing service or object gives an empty error.
kxerror MakeElement(IIFCSupport* ifc, KDObjectHandle obj, const char* entity, const char* pset) {
  kxerror result;
  if (!ifc || !obj) return result;
  ifc_set_entity_if_different(ifc, obj, TXString(entity));
  return kx_attach_pset(ifc, obj, TXString(pset));
}

}  // namespace

TXString kx_format_3(const TXString& format, const TXString& a, const TXString& b, const TXString& c) {
  CFormatString f(format);
  f << a << b << c;
  return f.Format();
}

// Tells whether a value carries no information, so that the setters can leave it out unless
// forced.
bool ifc_value_is_unset(const TXString& prop, const TXString& value) {
  if (value.IsEmpty()) return true;
  // Compares text, so "-1" counts as unset but "-1.0" does not.
  if (value.Equal(TXString("-1"))) return true;
  if (prop.EqualNoCase(TXString("ConstructionType")) && value.EqualNoCase(TXString("<Not Defined>"))) return true;
  if (prop.EqualNoCase(TXString("Infiltration"))) {
    // atof yields 0 for text that is not a number, so such text counts as unset just like "0.00";
    // "0.5" is kept.
    const double v = std::atof(value.GetStdString().c_str());
    return v > -1e-10 && v < 1e-10;
  }
  return false;
}

void kx_set_pset_prop(IIFCSupport* ifc, KDObjectHandle obj, const TXString& pset, const TXString& prop,
                      const TXString& value, kxerror& err, bool force) {
  // An error already in err blocks the write. Callers can thus pass one err through a row of calls
  // and find the first failure in it. force lifts only the test for unset values.
  if (!ifc || err.failed() || !obj || (!force && ifc_value_is_unset(prop, value))) return;
  TXString current;
  int16_t type = -1;
  ifc->IFC_GetPsetProp(obj, pset, prop, current, type);
  // An equal value is not written again, even with force.
  if (current.Equal(value)) return;
  int32_t code = ifc->IFC_SetPsetProp(obj, pset, prop, value);
  // Some host versions keep these two names with a trailing blank.
  if (code != 0 && (prop.EqualNoCase(TXString("FirstMullionOffset")) ||
                    prop.EqualNoCase(TXString("SecondMullionOffset"))))
    code = ifc->IFC_SetPsetProp(obj, pset, prop + TXString(" "), value);
  err.set_ycom_error(TXString("kx_set_pset_prop"),
                     kx_format_3(TXString("IFC_SetPsetProp (%s,%s,%s)"), pset, prop, value), code);
}

void kx_set_pset_prop_real(IIFCSupport* ifc, KDObjectHandle obj, const TXString& pset, const TXString& prop,
                           double value, kxerror& err, bool force) {
  kx_set_pset_prop(ifc, obj, pset, prop, ifc_real_text(value), err, force);
}

void kx_set_pset_prop_int(IIFCSupport* ifc, KDObjectHandle obj, const TXString& pset, const TXString& prop,
                          int32_t value, kxerror& err, bool force) {
  // The test for unset values sees the text, so -1 becomes "-1" and is skipped unless force is
  // set.
  kx_set_pset_prop(ifc, obj, pset, prop, IntText(value), err, force);
}

void kx_set_pset_prop_length(IIFCSupport* ifc, KDObjectHandle obj, const TXString& pset, const TXString& prop,
                             double value, kxerror& err, bool force) {
  TXString text;
  // The length is turned into text first, so the test for unset values and the comparison with the
  // stored value both work on that text.
  ifc_length_text(value, text);
  kx_set_pset_prop(ifc, obj, pset, prop, text, err, force);
}

void kx_set_ifc_entity_prop(IIFCSupport* ifc, KDObjectHandle obj, const TXString& prop, const TXString& value,
                            kxerror& err, bool force) {
  // Has the same guards as the pset setter but does not read the present value, so an equal value
  // is written again.
  if (!ifc || err.failed() || !obj || (!force && ifc_value_is_unset(prop, value))) return;
  const int32_t code = ifc->IFC_SetEntityProp(obj, prop, value);
  if (code != 0)
    err.set_ycom_error(TXString("kx_set_ifc_entity_prop"),
                       kx_format_3(TXString("IFC_SetEntityProp (%s,%s)"), prop, value, TXString()), code);
}

void kx_set_ifc_entity_prop_int(IIFCSupport* ifc, KDObjectHandle obj, const TXString& prop, int32_t value,
                                kxerror& err, bool force) {
  kx_set_ifc_entity_prop(ifc, obj, prop, IntText(value), err, force);
}

void kx_set_ifc_entity_prop_real(IIFCSupport* ifc, KDObjectHandle obj, const TXString& prop, double value,
                                 kxerror& err, bool force) {
  kx_set_ifc_entity_prop(ifc, obj, prop, ifc_real_text(value), err, force);
}

void kx_set_ifc_entity_prop_length(IIFCSupport* ifc, KDObjectHandle obj, const TXString& prop, double value,
                                   kxerror& err, bool force) {
  TXString text;
  ifc_length_text(value, text);
  kx_set_ifc_entity_prop(ifc, obj, prop, text, err, force);
}

void kx_set_ifc_entity_prop_once(IIFCSupport* ifc, KDObjectHandle obj, const TXString& prop, const TXString& value,
                                 kxerror& err) {
  if (!ifc || !obj) return;
  TXString current;
  int16_t type = -1;
  ifc->IFC_GetEntityProp(obj, prop, current, type);
  // A present text of more than 10 characters counts as already set and is kept. A stored "0" has
  // length 1 and is replaced, while a text of 22 characters stays.
  if (current.GetLength() <= 10) kx_set_ifc_entity_prop(ifc, obj, prop, value, err, false);
}

// Fetches the service for this one call. Empty names and values are skipped and the host's answer
// is dropped, so the result is an empty error in every case.
kxerror ifc_set_entity_prop_direct(KDObjectHandle obj, const TXString& prop, const TXString& value) {
  ServiceHold hold;
  if (hold.ifc && obj && !prop.IsEmpty() && !value.IsEmpty()) hold.ifc->IFC_SetEntityProp(obj, prop, value);
  return kxerror();
}

kxerror ifc_set_entity_if_different(IIFCSupport* ifc, KDObjectHandle obj, const TXString& entity) {
  if (!ifc || entity.IsEmpty() || !obj) return kxerror();
  TXString current;
  ifc->IFC_GetIFCEntity(obj, current);
  // Setting the entity is skipped when the object already has it; the comparison is exact.
  if (!current.Equal(entity)) ifc->IFC_SetIFCEntity(obj, entity);
  return kxerror();
}

kxerror ifc_create_attach_database_to_object(KDObjectHandle obj, const TXString& entity) {
  ServiceHold hold;
  // Here a missing service is reported as an error, while ifc_set_entity_prop_direct passes over
  // it.
  if (!hold.ifc) {
    kxerror result;
    result.set_kx_error_5(TXString("ifc_create_attach_database_to_object"), TXString("pIFCSupport"));
    return result;
  }
  return ifc_set_entity_if_different(hold.ifc, obj, entity);
}

// Changes the entity and then writes the root attributes: the old values when keepAttributes is
// set, otherwise "0" for the three references and empty text for the other four.
kxerror ifc_set_object_entity(IIFCSupport* ifc, KDObjectHandle obj, bool keepAttributes, bool onlyWhenDifferent,
                              const TXString& entity) {
  kxerror result;
  if (!ifc || !obj) return result;
  TXString values[7] = {TXString("0"), TXString("0"), TXString("0")};
  // The old values must be read before the entity is set, since they are written back after it.
  if (keepAttributes)
    for (size_t i = 0; i < 7; ++i) {
      int16_t type = -1;
      ifc->IFC_GetEntityProp(obj, TXString(kRootAttributes[i]), values[i], type);
    }
  TXString current;
  ifc->IFC_GetIFCEntity(obj, current);
  // With onlyWhenDifferent false the entity is set again even if it is the same.
  if (!current.Equal(entity) || !onlyWhenDifferent) ifc->IFC_SetIFCEntity(obj, entity);
  // The shared result stops the remaining writes after the first failure.
  for (size_t i = 0; i < 7; ++i) kx_set_ifc_entity_prop(ifc, obj, TXString(kRootAttributes[i]), values[i], result);
  return result;
}

// Relies on the three references being the first entries of kRootAttributes; reordering that table
// would write "0" into other attributes.
void ifc_reset_entity_references(IIFCSupport* ifc, KDObjectHandle obj, bool keep, kxerror& err) {
  if (keep) return;
  for (size_t i = 0; i < 3; ++i) kx_set_ifc_entity_prop(ifc, obj, TXString(kRootAttributes[i]), TXString("0"), err);
}

bool ifc_object_has_entity(IIFCSupport* ifc, KDObjectHandle obj, const TXString& entity) {
  if (!ifc || !obj || entity.IsEmpty()) return false;
  TXString current;
  // A failing query counts as not having the entity.
  if (ifc->IFC_GetIFCEntity(obj, current) != 0) return false;
  return current.Compare(entity) == 0;
}

kxerror kx_attach_pset(IIFCSupport* ifc, KDObjectHandle obj, const TXString& pset) {
  kxerror result;
  if (!ifc || !obj) return result;
  result.set_ycom_error(TXString("kx_attach_pset"), TXString("IFC_AttachPset"), ifc->IFC_AttachPset(obj, pset));
  return result;
}

// The host's answer is dropped, so a caller cannot tell from the result whether the pset was
// attached.
kxerror kx_detach_pset(IIFCSupport* ifc, KDObjectHandle obj, const TXString& pset) {
  if (ifc && obj) ifc->IFC_DetachPset(obj, pset);
  return kxerror();
}

bool ifc_object_has_pset(IIFCSupport* ifc, KDObjectHandle obj, const TXString& pset) {
  if (!ifc || !obj) return false;
  int16_t count = 0;
  ifc->IFC_GetNumAttachedPsets(obj, count);
  // The host numbers the psets from 1, so the last index is count itself. count starts at 0, so
  // the loop does not run if the host leaves it unset.
  for (int16_t i = 1; i <= count; ++i) {
    TXString name;
    ifc->IFC_GetAttachedPsetName(obj, i, name);
    if (name.Equal(pset)) return true;
  }
  return false;
}

kxerror ifc_make_stair(IIFCSupport* ifc, KDObjectHandle obj) {
  return MakeElement(ifc, obj, "IfcStair", "Pset_StairCommon");
}
kxerror ifc_make_railing(IIFCSupport* ifc, KDObjectHandle obj) {
  return MakeElement(ifc, obj, "IfcRailing", "Pset_RailingCommon");
}
kxerror ifc_make_stair_flight(IIFCSupport* ifc, KDObjectHandle obj) {
  return MakeElement(ifc, obj, "IfcStairFlight", "Pset_StairFlightCommon");
}
kxerror ifc_make_slab(IIFCSupport* ifc, KDObjectHandle obj) {
  return MakeElement(ifc, obj, "IfcSlab", "Pset_SlabCommon");
}

kxerror ifc_create_doors_pset_common_2016(IIFCSupport* ifc) {
  kxerror result;
  if (!ifc) {
    result.set_kx_error_6_7(TXString("ifc_create_doors_pset_common_2016"), TXString("ifc"));
    return result;
  }
  const TXString pset("Pset_DoorCommon");
  // Properties are added only if the host created the pset in this call. Any other answer leaves
  // the definition as it is and is not reported.
  if (ifc->IFC_CreateCustomPset(pset) == 0) {
    for (const DoorProperty& p : kDoorCommon) ifc->IFC_AddCustomPsetProp(pset, TXString(p.name), TXString(p.type));
    // Closes the definition and so has to follow the last property.
    ifc->IFC_FinishCustomPset(pset);
  }
  return result;
}

// ---- clean-up and checks ----

kxerror delete_ifc_data_if_object_has_no_custom_psets(kxerror& error, KDObjectHandle object, bool& failed,
                                                      bool flag) {
  // Both outputs are reset first, so nothing from an earlier call survives. failed becomes true
  // only when the deletion itself fails; a missing object or service shows in error alone.
  failed = false;
  error.clear();
  const TXString routine("delete_ifc_data_if_object_has_no_custom_psets");
  if (!object) {
    error.set_kx_error_55(routine, TXString("h"));
    return error;
  }
  // Objects of this name keep their IFC data whatever psets they have.
  if (kx_pio_has_name(gHostCallBack, object, TXString("Stairs KX"))) return error;
  ServiceHold hold;
  IIFCSupport* ifc = hold.ifc;
  if (!ifc) {
    error.set_kx_error_5(routine, TXString("h"));
    return error;
  }
  TXString entity;
  // An object without an entity has nothing to clean up, and a failing query ends the call without
  // an error.
  if (ifc->IFC_GetEntity(object, entity) != 0 || entity.IsEmpty()) return error;
  int16_t count = 0;
  if (ifc->IFC_GetNumPsets(object, count) != 0) return error;
  if (count > 0) {
    int32_t custom = 0;
    // The names are collected first and removed after the loop, because removing a pset while
    // counting could shift the host's numbering.
    std::vector<TXString> standard;
    for (int16_t i = 1; i <= count; ++i) {
      TXString name;
      ifc->IFC_GetPsetName(object, i, name);
      bool isCustom = false;
      // A pset whose kind the host cannot tell goes into neither count and is skipped.
      if (ifc->IFC_IsCustomPset(name, isCustom) != 0) continue;
      if (isCustom)
        ++custom;
      else
        standard.push_back(name);
    }
    // One custom pset is enough to keep the entity. With two standard psets and one custom, the
    // two are removed and the rest stays; with standard psets alone the code goes on to delete
    // everything.
    if (custom > 0) {
      for (const TXString& name : standard) ifc->IFC_RemovePset(object, name);
      return error;
    }
  }
  // Reached when the object has no psets at all or none found to be custom.
  const int32_t code = ifc->IFC_DeleteIFCInfo(object, flag);
  if (code != 0) {
    error.set_ycom_error(routine, TXString("IFC_DeleteIFCInfo"), code);
    failed = true;
  }
  return error;
}

void kx_check_open_documents(bool& refused) {
  refused = false;
  IHostDocumentList* list = nullptr;
  // If the document list is not available, nothing is refused.
  if (JD_YDQueryInterface(IID_IHostDocumentList, reinterpret_cast<void**>(&list)) != 0 || !list) return;
  const int32_t count = list->GetDocumentCount();
  // Released as soon as the count is read, so no later path has to do it.
  list->Release();
  // Seven open documents still pass; from eight on the user gets the message, with 8 as its
  // parameter, and refused is set.
  if (count > 7) {
    kxerror e(TXString(kKXErrors), TXString("k_cant_open_dialog_too_many_open_documents"));
    e.add_param(int32_t(8));
    e.show(gHostCallBack);
    refused = true;
  }
}
