// The hidden "HRX_" record formats that carry the IFC data of doors,
// windows, openings and spaces, made field by field in a document that lacks
// them, and attached to an object: the entity record on the object, its
// pset, quantity, zone and occupant records on the entity record.
//
// The formats are stored with the user's files, so the names, types,
// defaults and order of their fields never change. A format that exists is
// used as it is, even when it lacks fields.
#include <cstdio>

#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "RecordObjects.h"
#include "kx/kxifc.h"
#include "kx/kxrecords.h"

namespace {

// Attribute type codes of "prm%d_type".
constexpr int32_t kReference = 1, kReal = 2, kBoolean = 3, kAggregate = 4, kText = 7, kEnumeration = 8;

// One row of a format. The row's position becomes the number in its field names: "Description",
// row 3 of kRoot, gives prm3_name, prm3_type and prm3_value. Inserting or reordering rows would
// therefore renumber everything behind them.
struct Attribute {
  const char* name;
  int32_t type;
  const char* value;
};

// "GlobalId" to "Tag": the root attributes of windows, doors and openings;
// the windows and doors add their two sizes.
constexpr Attribute kRoot[] = {{"GlobalId", kText, ""},        {"OwnerHistory", kReference, ""},
                               {"Name", kText, ""},            {"Description", kText, ""},
                               {"ObjectType", kText, ""},      {"ObjectPlacement", kReference, ""},
                               {"Representation", kReference, ""}, {"Tag", kText, ""}};
// Appended after the eight root rows, so the height is prm8 and the width prm9.
constexpr Attribute kWindowSizes[] = {{"OverallHeight", kReal, ""}, {"OverallWidth", kReal, ""}};
// Matches kRoot up to index 6 and then differs: prm7 is "LongName" here but "Tag" there, so an
// index is meaningful only together with its format.
constexpr Attribute kSpace[] = {{"GlobalId", kText, ""},
                                {"OwnerHistory", kReference, ""},
                                {"Name", kText, ""},
                                {"Description", kText, ""},
                                {"ObjectType", kText, ""},
                                {"ObjectPlacement", kReference, ""},
                                {"Representation", kReference, ""},
                                {"LongName", kText, ""},
                                {"CompositionType", kEnumeration, "PARTIAL"},
                                {"InteriorOrExteriorSpace", kEnumeration, "NOTDEFINED"},
                                {"ElevationWithFlooring", kReal, ""}};
// Serves both the zone and the group format; a change here alters both.
constexpr Attribute kZone[] = {{"GlobalId", kText, ""},
                               {"OwnerHistory", kReference, ""},
                               {"Name", kText, ""},
                               {"Description", kText, ""},
                               {"ObjectType", kText, ""}};
// Has no "Description", so "ObjectType" is prm3 here and not prm4 as in the zone table.
constexpr Attribute kOccupant[] = {{"GlobalId", kText, ""},   {"OwnerHistory", kReference, ""},
                                   {"Name", kText, ""},       {"ObjectType", kText, ""},
                                   {"TheActor", kText, ""},   {"PredefinedType", kEnumeration, ""}};
// The net and gross values are rows of their own behind "Quantities", from prm6 to prm13.
constexpr Attribute kElementQuantity[] = {{"GlobalId", kText, ""},
                                          {"OwnerHistory", kReference, ""},
                                          {"Name", kText, ""},
                                          {"Description", kText, ""},
                                          {"MethodeOfMeasurement", kText, ""},
                                          {"Quantities", kAggregate, ""},
                                          {"NetHeight", kReal, ""},
                                          {"NetPerimeter", kReal, ""},
                                          {"NetFloorArea", kReal, ""},
                                          {"NetVolume", kReal, ""},
                                          {"GrossHeight", kReal, ""},
                                          {"GrossPerimeter", kReal, ""},
                                          {"GrossFloorArea", kReal, ""},
                                          {"GrossVolume", kReal, ""}};
// Numbers and booleans start as the texts "0.000000" and "0" and not as empty text, because every
// value field is a text field whatever its type code says.
constexpr Attribute kSpaceCommon[] = {{"Reference", kText, ""},
                                      {"Category", kText, ""},
                                      {"FloorCovering", kText, ""},
                                      {"WallCovering", kText, ""},
                                      {"CeilingCovering", kText, ""},
                                      {"SkirtingBoard", kText, ""},
                                      {"GrossPlannedArea", kReal, "0.000000"},
                                      {"NetAreaPlanned", kReal, "0.000000"},
                                      {"PubliclyAccessible", kBoolean, "0"},
                                      {"HandicapAccessible", kBoolean, "0"},
                                      {"ConcealedFlooring", kBoolean, "0"},
                                      {"ConcealedCeiling", kBoolean, "0"}};
constexpr Attribute kSpaceThermal[] = {{"CoolingDesignAirflow", kReal, "0.000000"},
                                       {"HeatingDesignAirflow", kReal, "0.000000"},
                                       {"TotalSensibleHeatGain", kReal, "0.000000"},
                                       {"TotalHeatGain", kReal, "0.000000"},
                                       {"TotalHeatLoss", kReal, "0.000000"},
                                       {"CoolingDryBulb", kReal, "0.000000"},
                                       {"CoolingRelativeHumidity", kReal, "0.000000"},
                                       {"HeatingDryBulb", kReal, "0.000000"},
                                       {"HeatingRelativeHumidity", kReal, "0.000000"},
                                       {"VentilationAirFlowrate", kReal, "0.000000"},
                                       {"ExhaustAirFlowrate", kReal, "0.000000"},
                                       {"CeilingRAPlenum", kBoolean, "0"},
                                       {"BoundaryAreaHeatLoss", kReal, "0.000000"}};

// format must be a literal with exactly one %d for an int32_t; "prm%d_type" with 8 gives
// "prm8_type". The longest name used here stays far below the 64 characters, and snprintf would
// cut off anything longer.
TXString Indexed(const char* format, int32_t i) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, i);
  return TXString(buffer);
}

// Asks the host afresh on each call, so a format made a moment ago by a define function is seen.
bool Exists(const char* name) { return kx_record_format_exists(gHostCallBack, TXString(name)); }

template <size_t N>
void AddAttributes(TFormatHandler& format, const Attribute (&attributes)[N], int32_t& next) {
  // next belongs to the caller and moves on by one per row, which lets a second table continue the
  // numbering of the first.
  for (const Attribute& a : attributes)
    ifc_add_parameter(next++, TXString(a.name), a.type, format, TXString(a.value));
}

// These two fields stand outside the prm numbering, so formats with and without them both begin at
// prm0. They must be added before the attributes to keep the field order.
void AddIdentity(TFormatHandler& format) {
  ifc_add_text_field(TXString("IFC_UUID"), format, TXString());
  ifc_add_int_field(TXString("instanceID"), format, 0);
}

// Creates the hidden format unless the document has one of the name; the
// host's answers to the added fields are not looked at.
template <class Fill>
kxerror Define(const char* name, Fill fill) {
  // Makes every define function repeatable: a second call finds the format and touches nothing.
  if (Exists(name)) return kxerror();
  TFormatHandler format{TXString(name)};
  format.SetHidden(true);
  fill(format);
  // Both exits return a fresh error object, so the attach functions ask Exists before they use the
  // format.
  return kxerror();
}

// For formats that consist of numbered attributes alone, without "IFC_UUID" and "instanceID".
template <size_t N>
kxerror DefineWithout(const char* name, const Attribute (&attributes)[N]) {
  return Define(name, [&](TFormatHandler& f) {
    int32_t next = 0;
    AddAttributes(f, attributes, next);
  });
}

// As DefineWithout, but with the two identity fields in front; the numbering still begins at 0.
template <size_t N>
kxerror DefineWith(const char* name, const Attribute (&attributes)[N]) {
  return Define(name, [&](TFormatHandler& f) {
    AddIdentity(f);
    int32_t next = 0;
    AddAttributes(f, attributes, next);
  });
}

kxerror Attach(KDObjectHandle obj, const char* format) {
  return objekt_mit_datenbank_verknuepfen(gHostCallBack, obj, TXString(format));
}

// The steps of the space formats; a pending error is shown to the user at
// the two show points and kept.
kxerror DefineSpaceFormats() {
  kxerror error;
  if (!Exists("HRX_IfcSpace"))
    error = Define("HRX_IfcSpace", [](TFormatHandler& f) {
      int32_t next = 0;
      ifc_add_space_fields(f, next);
    });
  // From here each definition runs only while error is ok, so a failure skips the remaining
  // formats and is what the caller receives. The thermal and group formats are not part of this
  // chain.
  if (error.is_ok()) error = ifc_define_space_common_format();
  error.show(gHostCallBack);
  if (error.is_ok()) error = ifc_define_element_quantity_format();
  if (error.is_ok()) error = ifc_define_zone_format();
  error.show(gHostCallBack);
  if (error.is_ok()) error = ifc_define_occupant_format();
  return error;
}

// Defines the entity format, attaches its record and then links the psets. The order matters
// because ifc_link_pset_record looks up the entity record on the object. A null object is accepted
// as nothing to do.
kxerror AttachWindowOrDoor(KDObjectHandle obj, const char* entity, bool door) {
  if (!obj) return kxerror();
  kxerror result = ifc_define_window_door_format(TXString(entity));
  if (!result.is_ok()) return result;
  if (Exists(entity)) result = Attach(obj, entity);
  // Neither this pset nor the door one is created here; they are linked only in documents that
  // already have their formats.
  if (Exists("HRX_Pset_DoorWindowGlazingType"))
    result = ifc_link_pset_record(obj, TXString(entity), TXString("HRX_Pset_DoorWindowGlazingType"));
  if (door && Exists("HRX_Pset_DoorCommon"))
    result = ifc_link_pset_record(obj, TXString(entity), TXString("HRX_Pset_DoorCommon"));
  return result;
}

}  // namespace

// ---- building blocks ----

kxerror ifc_add_text_field(const TXString& name, TFormatHandler& format, const TXString& defaultText) {
  // A field that is already there keeps its type and default, and the call still reports success.
  if (kx_format_has_field(&format, name)) return kxerror();
  TRecordItem item(kFieldText, false, false);
  // The default has to be in the item before AddField receives it.
  item.SetTextValue(defaultText);
  format.AddField(name, item, false);
  return kxerror();
}

kxerror ifc_add_int_field(const TXString& name, TFormatHandler& format, int32_t defaultValue) {
  if (kx_format_has_field(&format, name)) return kxerror();
  TRecordItem item(kFieldInteger, false, false);
  item.SetValue(defaultValue);
  format.AddField(name, item, false);
  return kxerror();
}

// Writes the three fields of one attribute in the order name, type, value and stops at the first
// error. Index 1 with "OwnerHistory" and code 1 gives prm1_name = "OwnerHistory", prm1_type = 1
// and an empty prm1_value. The value is text for every type code, so a reader needs prm1_type to
// interpret it.
kxerror ifc_add_parameter(int32_t index, const TXString& attribute, int32_t typeCode, TFormatHandler& format,
                          const TXString& defaultValue) {
  kxerror error = ifc_add_text_field(Indexed("prm%d_name", index), format, attribute);
  if (error.is_ok()) error = ifc_add_int_field(Indexed("prm%d_type", index), format, typeCode);
  if (error.is_ok()) error = ifc_add_text_field(Indexed("prm%d_value", index), format, defaultValue);
  return error;
}

// Leaves nextIndex eight higher, at the first free number, so the caller can append attributes of
// its own.
kxerror ifc_add_root_fields(TFormatHandler& format, int32_t& nextIndex) {
  AddIdentity(format);
  AddAttributes(format, kRoot, nextIndex);
  return kxerror();
}

// Leaves nextIndex eleven higher. The space format is made from this alone.
kxerror ifc_add_space_fields(TFormatHandler& format, int32_t& nextIndex) {
  AddIdentity(format);
  AddAttributes(format, kSpace, nextIndex);
  return kxerror();
}

// ---- the formats ----

kxerror ifc_define_window_door_format(const TXString& name) {
  // The copy must outlive the call, because Define works with the bare character pointer from
  // c_str().
  const std::string n = name.GetStdString();
  return Define(n.c_str(), [](TFormatHandler& f) {
    int32_t next = 0;
    ifc_add_root_fields(f, next);
    AddAttributes(f, kWindowSizes, next);
  });
}
kxerror ifc_define_window_format() { return ifc_define_window_door_format(TXString("HRX_IfcWindow")); }
kxerror ifc_define_door_format() { return ifc_define_window_door_format(TXString("HRX_IfcDoor")); }
// The root attributes alone, prm0 to prm7, without the two sizes.
kxerror ifc_define_opening_format() {
  return Define("HRX_IfcOpeningElement", [](TFormatHandler& f) {
    int32_t next = 0;
    ifc_add_root_fields(f, next);
  });
}
kxerror ifc_define_space_formats() { return DefineSpaceFormats(); }
kxerror ifc_define_zone_format() { return DefineWith("HRX_IfcZone", kZone); }
kxerror ifc_define_occupant_format() { return DefineWithout("HRX_IfcOccupant", kOccupant); }
// Has the same numbered attributes as the zone format but lacks its identity fields.
kxerror ifc_define_group_format() { return DefineWithout("HRX_IfcGroup", kZone); }
kxerror ifc_define_element_quantity_format() { return DefineWithout("HRX_IfcElementQuantity", kElementQuantity); }
kxerror ifc_define_space_common_format() { return DefineWithout("HRX_Pset_SpaceCommon", kSpaceCommon); }
// Has to be called on its own: ifc_attach_space_records neither defines this format nor links a
// record of it.
kxerror ifc_define_space_thermal_format() {
  return DefineWithout("HRX_Pset_SpaceThermalRequirements", kSpaceThermal);
}

// ---- attaching ----

kxerror ifc_attach_window_records(KDObjectHandle obj) { return AttachWindowOrDoor(obj, "HRX_IfcWindow", false); }
kxerror ifc_attach_door_records(KDObjectHandle obj) { return AttachWindowOrDoor(obj, "HRX_IfcDoor", true); }

// All formats are defined before anything is attached, and a failure there leaves the object
// untouched.
kxerror ifc_attach_space_records(KDObjectHandle obj) {
  if (!obj) return kxerror();
  kxerror result = DefineSpaceFormats();
  if (!result.is_ok()) return result;
  // The space record goes on first because the companions below hang on it, not on the object.
  if (Exists("HRX_IfcSpace")) result = Attach(obj, "HRX_IfcSpace");
  for (const char* companion : {"HRX_Pset_SpaceCommon", "HRX_IfcElementQuantity", "HRX_IfcZone", "HRX_IfcOccupant"})
    if (Exists(companion)) result = ifc_link_pset_record(obj, TXString("HRX_IfcSpace"), TXString(companion));
  return result;
}

// An opening gets its entity record and no psets.
kxerror ifc_attach_opening_record(KDObjectHandle obj) {
  if (!obj) return kxerror();
  kxerror result = ifc_define_opening_format();
  if (result.is_ok() && Exists("HRX_IfcOpeningElement")) result = Attach(obj, "HRX_IfcOpeningElement");
  return result;
}

// Hangs the pset record on the object's entity record. If either format is missing from the
// document, it does nothing and reports success.
kxerror ifc_link_pset_record(KDObjectHandle obj, const TXString& entityFormat, const TXString& psetFormat) {
  if (!kx_record_format_exists(gHostCallBack, entityFormat) || !kx_record_format_exists(gHostCallBack, psetFormat))
    return kxerror();
  // The entity record is itself a handle and serves as the parent of the pset record.
  KDObjectHandle entity = kx_find_object_record(gHostCallBack, obj, entityFormat);
  // A pset record that hung on the object itself moves to the entity record.
  if (kx_object_has_record(gHostCallBack, obj, psetFormat)) TFormatHandler(psetFormat).RemoveFromObject(obj);
  // Without an entity record there is nothing to hang the pset on; this too counts as success.
  if (!entity) return kxerror();
  return objekt_mit_datenbank_verknuepfen(gHostCallBack, entity, psetFormat);
}
