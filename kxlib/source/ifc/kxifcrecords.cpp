// Values of the hidden "HRX_" records: fields and attributes by name, and the
// record's IFC identity, which an existing identity protects.
#include <cstdio>

#include "IIFCSupport.h"
#include "ModuleLink.h"
#include "kx/kxifc.h"
#include "kx/kxrecords.h"
#include "ydfc/tools/NumberUtils.h"

namespace {

// Writes texts, integers and reals into named fields of an object's record, and reaches attributes
// through numbered slot pairs, where one field holds the attribute's name and its partner the
// value. The setters turn their value into text and end in ifc_set_record_text, the one place that
// guards an identity already present. Attribute setters first look up the value field and write
// nothing when the record has no slot for the attribute. Copies between records go directly to the
// host instead.
constexpr const char* kIdentityField = "IFC_UUID";
constexpr const char* kInstanceField = "instanceID";
// Slots run from 0 to 29, so the last pair looked at is prm29_name and prm29_value.
constexpr int32_t kParameterSlots = 30;
constexpr const char* kReferences[] = {"OwnerHistory", "ObjectPlacement", "Representation"};
// The three references are listed here too, so a copied identity brings them along, where a new
// one resets them to "0".
constexpr const char* kCopiedAttributes[] = {"OwnerHistory", "ObjectPlacement", "Representation", "Name",
                                             "Description",  "GlobalId",        "ObjectType",     "Tag"};

TXString Printf(const char* format, int32_t i) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, i);
  return TXString(buffer);
}

// Fixed notation with ten decimals: 2.5 becomes "2.5000000000". The largest double has 309 digits
// before the point, about 321 characters in all, so the buffer holds every finite value.
TXString RealText(double value) {
  char buffer[512];
  std::snprintf(buffer, sizeof buffer, "%.10f", value);
  return TXString(buffer);
}

}  // namespace

// A null object or an empty name ends the call before the host is asked. The result is a default
// kxerror on every path, so a refused write looks the same to the caller as a completed one.
kxerror ifc_set_record_text(KDObjectHandle obj, const TXString& record, const TXString& field, const TXString& value) {
  if (!obj || record.IsEmpty() || field.IsEmpty()) return kxerror();
  // An identity of more than 10 characters counts as present and is kept; a shorter, empty or
  // unreadable one may be replaced.
  if (field.Equal(TXString(kIdentityField))) {
    TXString current;
    if (kx_get_object_record_field_text(gHostCallBack, obj, record, field, current) && current.GetLength() > 10)
      return kxerror();
  }
  db_wert v;
  v.set_text(value);
  kx_set_object_record_field_value(gHostCallBack, obj, record, field, v, false);
  return kxerror();
}

kxerror ifc_set_record_text_2(KDObjectHandle obj, const TXString& record, const TXString& field,
                              const TXString& value) {
  return ifc_set_record_text(obj, record, field, value);
}

kxerror ifc_set_record_int(KDObjectHandle obj, const TXString& record, const TXString& field, int32_t value) {
  return ifc_set_record_text(obj, record, field, Printf("%d", value));
}

kxerror ifc_set_record_real(KDObjectHandle obj, const TXString& record, const TXString& field, double value) {
  return ifc_set_record_text(obj, record, field, RealText(value));
}

// Searches the name fields for the attribute and answers the field that holds its value: a match
// in prm4_name gives "prm4_value". The first match wins if a name occurs twice, and valueField is
// empty whenever the result is false.
bool ifc_find_parameter_field(KDObjectHandle obj, const TXString& record, const TXString& attribute,
                              TXString& valueField) {
  valueField.Clear();
  for (int32_t i = 0; i < kParameterSlots; ++i) {
    TXString name;
    // An unreadable name skips this slot only, so a gap does not hide attributes in later slots.
    if (!kx_get_object_record_field_text(gHostCallBack, obj, record, Printf("prm%d_name", i), name)) continue;
    if (name.Equal(attribute)) {
      valueField = Printf("prm%d_value", i);
      return true;
    }
  }
  return false;
}

kxerror ifc_set_parameter_text(KDObjectHandle obj, const TXString& record, const TXString& attribute,
                               const TXString& value) {
  TXString field;
  if (ifc_find_parameter_field(obj, record, attribute, field)) ifc_set_record_text(obj, record, field, value);
  return kxerror();
}

kxerror ifc_set_parameter_text_2(KDObjectHandle obj, const TXString& record, const TXString& attribute,
                                 const TXString& value) {
  return ifc_set_parameter_text(obj, record, attribute, value);
}

kxerror ifc_set_parameter_int(KDObjectHandle obj, const TXString& record, const TXString& attribute, int32_t value) {
  return ifc_set_parameter_text(obj, record, attribute, Printf("%d", value));
}

kxerror ifc_set_parameter_real(KDObjectHandle obj, const TXString& record, const TXString& attribute, double value) {
  return ifc_set_parameter_text(obj, record, attribute, RealText(value));
}

// The text comes from ifc_length_text, which multiplies by 1000 and leaves an undefined length
// empty; that empty text is then written like any other.
kxerror ifc_set_parameter_length(KDObjectHandle obj, const TXString& record, const TXString& attribute,
                                 double value) {
  TXString text;
  ifc_length_text(value, text);
  return ifc_set_parameter_text(obj, record, attribute, text);
}

kxerror ifc_copy_parameter(KDObjectHandle obj, const TXString& fromRecord, const TXString& fromAttribute,
                           const TXString& toRecord, const TXString& toAttribute) {
  TXString from, to;
  // Both records must have a slot for their attribute. The slot numbers may differ, as each record
  // is searched separately.
  if (ifc_find_parameter_field(obj, fromRecord, fromAttribute, from) &&
      ifc_find_parameter_field(obj, toRecord, toAttribute, to))
    kx_copy_object_record_field(gHostCallBack, obj, fromRecord, from, toRecord, to);
  return kxerror();
}

// The new identity passes through ifc_set_record_text, so one already present survives the call.
// The references are reset to "0" in either case, unless skipReferences is set.
kxerror ifc_new_record_uuid(KDObjectHandle obj, const TXString& record, bool skipReferences) {
  if (!obj) return kxerror();
  YDFC::Tools::YDUUID uuid;
  YDFC::Tools::NewUUID(uuid);
  ifc_set_record_text(obj, record, TXString(kIdentityField), YDFC::Tools::UUIDToText(uuid));
  if (!skipReferences)
    for (const char* reference : kReferences) ifc_set_parameter_text(obj, record, TXString(reference), TXString("0"));
  return kxerror();
}

kxerror ifc_copy_or_init_identity(KDObjectHandle obj, bool copy, bool identityOnly, const TXString& fromRecord,
                                  const TXString& toRecord, const TXString& uuidText) {
  const TXString identity(kIdentityField), instance(kInstanceField);
  // The copy goes straight to the host, while the other branch is subject to the identity check in
  // ifc_set_record_text.
  if (copy)
    kx_copy_object_record_field(gHostCallBack, obj, fromRecord, identity, toRecord, identity);
  else
    ifc_set_record_text(obj, toRecord, identity, uuidText);
  if (identityOnly) return kxerror();
  if (copy)
    kx_copy_object_record_field(gHostCallBack, obj, fromRecord, instance, toRecord, instance);
  else
    ifc_set_record_int(obj, toRecord, instance, 1);
  if (copy) {
    for (const char* a : kCopiedAttributes) ifc_copy_parameter(obj, fromRecord, TXString(a), toRecord, TXString(a));
  } else {
    for (const char* reference : kReferences) ifc_set_parameter_text(obj, toRecord, TXString(reference), TXString("0"));
  }
  return kxerror();
}

// Takes the entity without its prefix, which is added here, while the setters expect the full
// record name. A missing object or interface, or a failed read, gives an empty text.
void ifc_get_record_uuid(IIFCSupport* ifc, KDObjectHandle obj, const TXString& entity, TXString& out) {
  out.Clear();
  if (!ifc || !obj) return;
  if (!kx_get_object_record_field_text(gHostCallBack, obj, TXString("HRX_") + entity, TXString(kIdentityField), out))
    out.Clear();
}

bool ifc_record_format_exists(const TXString& name) { return kx_record_format_exists(gHostCallBack, name); }

kxerror ifc_link_record(KDObjectHandle obj, const TXString& name) {
  return objekt_mit_datenbank_verknuepfen(gHostCallBack, obj, name);
}
