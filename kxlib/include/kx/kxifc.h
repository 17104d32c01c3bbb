// The KX library's IFC module: the vocabulary of IFC texts (code lists, the
// door and window enumerations, version codes, booleans and numbers), the
// IFC entity, attributes and property sets of host objects through the
// host's IFC service, and the clean-up of IFC data that carry nothing of an
// object's own.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxerror.h"

class IIFCSupport;
class TFormatHandler;

// ---- vocabulary ----
class kx_ifc_enum_list {
 public:
  enum : int16_t { kStatus = 0, kAssemblyPlace = 1, kShadingDevice = 2 };
  explicit kx_ifc_enum_list(int16_t kind);
  // Ignored for an empty text, a code already held or a text already held
  // exactly.
  void add(int16_t code, const TXString& text);
  void append(const TXString& text) { add(int16_t(m_entries.size()), text); }
  int32_t count() const { return int32_t(m_entries.size()); }
  int16_t code_of(const TXString& text) const;
  TXString text_of(int16_t code) const;
  TXString text_at(int32_t index) const;
  int16_t code_at(int32_t index) const;
  int16_t kind() const { return m_kind; }

 private:
  struct Entry {
    int16_t code;
    TXString text;
  };
  std::vector<Entry> m_entries;
  int16_t m_kind;
};

TXString ifc_enum_text(int16_t kind, int16_t code);
int16_t ifc_enum_code(int16_t kind, const TXString& text);
void ifc_status_text(int32_t code, TXString& out);
int16_t ifc_status_code(const TXString& text);
void ifc_assembly_place_text(int32_t code, TXString& out);
int16_t ifc_assembly_place_code(const TXString& text);

// Fixed tables: "<Not Defined>" for a code outside the table; the reverse
// answers the table's no-match code.
void ifc_door_construction_text(int16_t code, TXString& out);
int16_t ifc_door_construction_code(const TXString& text);
void ifc_door_operation_text(int16_t code, TXString& out);
int16_t ifc_door_operation_code(const TXString& text);
void ifc_window_construction_text(int16_t code, TXString& out);
int16_t ifc_window_construction_code(const TXString& text);
void ifc_window_panels_text(int16_t code, TXString& out);
TXString ifc_window_panels_name(int16_t code);
int16_t ifc_window_panels_code(const TXString& text);
void ifc_window_panel_operation_text(int16_t code, TXString& out);
int16_t ifc_window_panel_operation_code(const TXString& text);
void ifc_door_panel_operation_text(int16_t code, TXString& out);
int16_t ifc_door_panel_operation_code(const TXString& text);
void ifc_window_panel_position_text(int16_t code, TXString& out);
int16_t ifc_window_panel_position_code(const TXString& text);
void ifc_door_panel_position_text(int16_t code, TXString& out);
int16_t ifc_door_panel_position_code(const TXString& text);

// Version codes: 0 "2x2", 1 "2x3", 2 "4"; 1 without the IFC service.
int32_t ifc_get_version();
bool ifc_version_is_4();
bool ifc_version_is_2x();
TXString ifc_version_text(int32_t code);
TXString ifc_current_version_text();

TXString ifc_bool_text(int16_t value);
// The host's words for a three-state boolean as the user sees it: the one
// for 1, for 0, and for any other value.
TXString ifc_bool_display_text(int16_t value);
void ifc_bool_display_texts(TXString& forTrue, TXString& forFalse, TXString& forUndefined);
// Thirty decimals, fixed notation.
TXString ifc_real_text(double x);
// Millimetres of a length in metres, "%.15f"; empty for the undefined value.
void ifc_length_text(double x, TXString& out);

// ---- entities and property sets ----
bool ifc_value_is_unset(const TXString& prop, const TXString& value);
void kx_set_pset_prop(IIFCSupport* ifc, KDObjectHandle obj, const TXString& pset, const TXString& prop,
                      const TXString& value, kxerror& err, bool force = false);
void kx_set_pset_prop_real(IIFCSupport* ifc, KDObjectHandle obj, const TXString& pset, const TXString& prop,
                           double value, kxerror& err, bool force = false);
void kx_set_pset_prop_int(IIFCSupport* ifc, KDObjectHandle obj, const TXString& pset, const TXString& prop,
                          int32_t value, kxerror& err, bool force = false);
void kx_set_pset_prop_length(IIFCSupport* ifc, KDObjectHandle obj, const TXString& pset, const TXString& prop,
                             double value, kxerror& err, bool force = false);
void kx_set_ifc_entity_prop(IIFCSupport* ifc, KDObjectHandle obj, const TXString& prop, const TXString& value,
                            kxerror& err, bool force = false);
void kx_set_ifc_entity_prop_int(IIFCSupport* ifc, KDObjectHandle obj, const TXString& prop, int32_t value,
                                kxerror& err, bool force = false);
void kx_set_ifc_entity_prop_real(IIFCSupport* ifc, KDObjectHandle obj, const TXString& prop, double value,
                                 kxerror& err, bool force = false);
void kx_set_ifc_entity_prop_length(IIFCSupport* ifc, KDObjectHandle obj, const TXString& prop, double value,
                                   kxerror& err, bool force = false);
void kx_set_ifc_entity_prop_once(IIFCSupport* ifc, KDObjectHandle obj, const TXString& prop, const TXString& value,
                                 kxerror& err);
kxerror ifc_set_entity_prop_direct(KDObjectHandle obj, const TXString& prop, const TXString& value);

kxerror ifc_set_entity_if_different(IIFCSupport* ifc, KDObjectHandle obj, const TXString& entity);
kxerror ifc_create_attach_database_to_object(KDObjectHandle obj, const TXString& entity);
kxerror ifc_set_object_entity(IIFCSupport* ifc, KDObjectHandle obj, bool keepAttributes, bool onlyWhenDifferent,
                              const TXString& entity);
void ifc_reset_entity_references(IIFCSupport* ifc, KDObjectHandle obj, bool keep, kxerror& err);
bool ifc_object_has_entity(IIFCSupport* ifc, KDObjectHandle obj, const TXString& entity);

kxerror kx_attach_pset(IIFCSupport* ifc, KDObjectHandle obj, const TXString& pset);
kxerror kx_detach_pset(IIFCSupport* ifc, KDObjectHandle obj, const TXString& pset);
bool ifc_object_has_pset(IIFCSupport* ifc, KDObjectHandle obj, const TXString& pset);
kxerror ifc_make_stair(IIFCSupport* ifc, KDObjectHandle obj);
kxerror ifc_make_railing(IIFCSupport* ifc, KDObjectHandle obj);
kxerror ifc_make_stair_flight(IIFCSupport* ifc, KDObjectHandle obj);
kxerror ifc_make_slab(IIFCSupport* ifc, KDObjectHandle obj);
kxerror ifc_create_doors_pset_common_2016(IIFCSupport* ifc);

// The format with three string arguments.
TXString kx_format_3(const TXString& format, const TXString& a, const TXString& b, const TXString& c);

// ---- clean-up and checks ----
// Removes the IFC data of an object that has no custom property set; with
// custom sets only the standard sets go. The stairs object keeps its data.
kxerror delete_ifc_data_if_object_has_no_custom_psets(kxerror& error, KDObjectHandle object, bool& failed,
                                                      bool flag);
// Refused (with a message) when more than seven documents are open.
void kx_check_open_documents(bool& refused);

// ---- the object's number slots ----
// Two blocks of 20 entries under the tag 'KXq2' (integers: types 8 and 1,
// reals: types 6 and 2). A missing object, block or entry reads -9876; a
// write makes the block (20 entries) when it is missing or shorter.
inline constexpr int32_t kKXNumberSlots = 20;
int32_t kx_get_object_int_slot(KDObjectHandle obj, int32_t index);
void kx_set_object_int_slot(KDObjectHandle obj, int32_t index, int32_t value);
double kx_get_object_real_slot(KDObjectHandle obj, int32_t index);
void kx_set_object_real_slot(KDObjectHandle obj, int32_t index, double value);

// ---- the hidden "HRX_" record formats ----
// Each format is made hidden, field by field, only in a document that lacks
// a format of its name: "IFC_UUID" (text) and "instanceID" (integer 0) where
// the format has an identity, then per attribute i "prm<i>_name" (text, the
// attribute's name), "prm<i>_type" (integer, its type code) and
// "prm<i>_value" (text, its default). A field is added only when the format
// has none of its name. None of these answers an error.
kxerror ifc_add_text_field(const TXString& name, TFormatHandler& format, const TXString& defaultText);
kxerror ifc_add_int_field(const TXString& name, TFormatHandler& format, int32_t defaultValue);
kxerror ifc_add_parameter(int32_t index, const TXString& attribute, int32_t typeCode, TFormatHandler& format,
                          const TXString& defaultValue);
// The identity fields and "GlobalId" to "Tag" from nextIndex on (nextIndex
// ends past the last).
kxerror ifc_add_root_fields(TFormatHandler& format, int32_t& nextIndex);
// The identity fields and the eleven attributes of "HRX_IfcSpace".
kxerror ifc_add_space_fields(TFormatHandler& format, int32_t& nextIndex);
kxerror ifc_define_window_door_format(const TXString& name);
kxerror ifc_define_window_format();
kxerror ifc_define_door_format();
kxerror ifc_define_opening_format();
// "HRX_IfcSpace" and its four companions; a pending error is shown twice on
// the way and kept.
kxerror ifc_define_space_formats();
kxerror ifc_define_zone_format();
kxerror ifc_define_occupant_format();
kxerror ifc_define_group_format();
kxerror ifc_define_element_quantity_format();
kxerror ifc_define_space_common_format();
kxerror ifc_define_space_thermal_format();
// The entity record on the object and, when the document has their formats,
// the glazing pset (windows, doors) and "HRX_Pset_DoorCommon" (doors) on
// the entity record. The answer is that of the last step done.
kxerror ifc_attach_window_records(KDObjectHandle obj);
kxerror ifc_attach_door_records(KDObjectHandle obj);
// "HRX_IfcSpace" on the object, its pset, quantity, zone and occupant
// records on it.
kxerror ifc_attach_space_records(KDObjectHandle obj);
kxerror ifc_attach_opening_record(KDObjectHandle obj);
// A record of psetFormat on the object's entityFormat record; one that hung
// on the object itself is removed from it first.
kxerror ifc_link_pset_record(KDObjectHandle obj, const TXString& entityFormat, const TXString& psetFormat);

// ---- values of the hidden "HRX_" records ----
// A record's "IFC_UUID" that holds more than 10 characters is never
// replaced by these writers. Values are written only into records the object
// already carries; every writer answers no error.
kxerror ifc_set_record_text(KDObjectHandle obj, const TXString& record, const TXString& field, const TXString& value);
kxerror ifc_set_record_text_2(KDObjectHandle obj, const TXString& record, const TXString& field,
                              const TXString& value);
kxerror ifc_set_record_int(KDObjectHandle obj, const TXString& record, const TXString& field, int32_t value);
kxerror ifc_set_record_real(KDObjectHandle obj, const TXString& record, const TXString& field, double value);
// "prm%d_value" of the first index 0 to 29 whose "prm%d_name" is the
// attribute.
bool ifc_find_parameter_field(KDObjectHandle obj, const TXString& record, const TXString& attribute,
                              TXString& valueField);
kxerror ifc_set_parameter_text(KDObjectHandle obj, const TXString& record, const TXString& attribute,
                               const TXString& value);
kxerror ifc_set_parameter_text_2(KDObjectHandle obj, const TXString& record, const TXString& attribute,
                                 const TXString& value);
kxerror ifc_set_parameter_int(KDObjectHandle obj, const TXString& record, const TXString& attribute, int32_t value);
kxerror ifc_set_parameter_real(KDObjectHandle obj, const TXString& record, const TXString& attribute, double value);
kxerror ifc_set_parameter_length(KDObjectHandle obj, const TXString& record, const TXString& attribute,
                                 double value);
kxerror ifc_copy_parameter(KDObjectHandle obj, const TXString& fromRecord, const TXString& fromAttribute,
                           const TXString& toRecord, const TXString& toAttribute);
// A new sequential UUID in braces, upper case, into "IFC_UUID".
kxerror ifc_new_record_uuid(KDObjectHandle obj, const TXString& record, bool skipReferences);
kxerror ifc_copy_or_init_identity(KDObjectHandle obj, bool copy, bool identityOnly, const TXString& fromRecord,
                                  const TXString& toRecord, const TXString& uuidText);
void ifc_get_record_uuid(IIFCSupport* ifc, KDObjectHandle obj, const TXString& entity, TXString& out);
bool ifc_record_format_exists(const TXString& name);
kxerror ifc_link_record(KDObjectHandle obj, const TXString& name);
