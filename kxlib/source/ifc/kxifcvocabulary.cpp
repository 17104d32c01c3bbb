// The vocabulary of IFC texts: code lists, the door and window enumerations,
// version codes, booleans and numbers.
#include <initializer_list>

#include "CFormatString.h"
#include "HostServices.h"
#include "IIFCSupport.h"
#include "ModuleLink.h"
#include "kx/kxifc.h"
#include "kx/kxnumeric.h"
#include "kx/kxrespopups.h"

namespace {

// Translates between the numeric codes and the texts of IFC enumerations, in two ways. Door and
// window codes are positions in constant tables, read by Forward and searched by Reverse, and each
// table sets its own answer for unknown texts. Status, assembly place and shading go through
// kx_ifc_enum_list, which is built anew from ListTexts for each lookup and answers an unknown text
// with 0. The remaining functions ask the host for the IFC version and turn booleans, reals and
// lengths into text.
constexpr const char* kNotDefined = "<Not Defined>";

// The position of a text is its code, so inserting or reordering texts changes the meaning of
// codes already stored.
struct Table {
  std::initializer_list<const char*> texts;
  // Last position Reverse compares, itself included; it must stay below the number of texts, since
  // Reverse does not check the size.
  int16_t lastSearched;
  // Answer of Reverse for a text it did not find: either -1 or the position of "NOTDEFINED",
  // depending on the table.
  int16_t noMatch;
};

// All nine texts are searched, so "NOTDEFINED" gives 8 and an unknown text gives -1.
const Table kDoorConstruction{{"ALUMINIUM", "HIGH_GRADE_STEEL", "STEEL", "WOOD", "ALUMINIUM_WOOD",
                               "ALUMINIUM_PLASTIC", "PLASTIC", "USERDEFINED", "NOTDEFINED"},
                              8, -1};
// Code 4 has no name of its own: it is written as an empty text.
const Table kDoorOperation{{"SINGLE_SWING_LEFT", "SINGLE_SWING_RIGHT", "DOUBLE_DOOR_SINGLE_SWING",
                            "DOUBLE_DOOR_SINGLE_SWING_OPPOSITE_LEFT", "", "DOUBLE_SWING_LEFT", "DOUBLE_SWING_RIGHT",
                            "DOUBLE_DOOR_DOUBLE_SWING", "SLIDING_TO_LEFT", "SLIDING_TO_RIGHT", "DOUBLE_DOOR_SLIDING",
                            "FOLDING_TO_LEFT", "FOLDING_TO_RIGHT", "DOUBLE_DOOR_FOLDING", "REVOLVING", "ROLLINGUP",
                            "USERDEFINED", "NOTDEFINED"},
                           16, 17};
// As with door constructions, "NOTDEFINED" is found at its own position, here 7, and stays
// distinct from the -1 of an unknown text.
const Table kWindowConstruction{{"ALUMINIUM", "HIGH_GRADE_STEEL", "STEEL", "WOOD", "ALUMINIUM_WOOD", "PLASTIC",
                                 "OTHER_CONSTRUCTION", "NOTDEFINED"},
                                7, -1};
// The search stops at "USERDEFINED", position 9. "NOTDEFINED" and unknown texts both come out as
// 10 through noMatch.
const Table kWindowPanels{{"SINGLE_PANEL", "DOUBLE_PANEL_VERTICAL", "DOUBLE_PANEL_HORIZONTAL",
                           "TRIPLE_PANEL_VERTICAL", "TRIPLE_PANEL_BOTTOM", "TRIPLE_PANEL_TOP", "TRIPLE_PANEL_LEFT",
                           "TRIPLE_PANEL_RIGHT", "TRIPLE_PANEL_HORIZONTAL", "USERDEFINED", "NOTDEFINED"},
                          9, 10};
const Table kWindowPanelOperation{{"SIDEHUNGRIGHTHAND", "SIDEHUNGLEFTHAND", "TILTANDTURNRIGHTHAND",
                                   "TILTANDTURNLEFTHAND", "TOPHUNG", "BOTTOMHUNG", "PIVOTHORIZONTAL", "PIVOTVERTICAL",
                                   "SLIDINGHORIZONTAL", "SLIDINGVERTICAL", "REMOVABLECASEMENT", "FIXEDCASEMENT",
                                   "OTHEROPERATION", "NOTDEFINED"},
                                  12, 13};
const Table kDoorPanelOperation{{"SWINGING", "DOUBLE_ACTING", "SLIDING", "FOLDING", "REVOLVING", "ROLLINGUP",
                                 "USERDEFINED", "NOTDEFINED"},
                                6, 7};
// "NOTDEFINED" is 5 for window panels but 3 for door panels, where 3 would mean "BOTTOM" here, so
// the two code sets must not be mixed.
const Table kWindowPanelPosition{{"LEFT", "MIDDLE", "RIGHT", "BOTTOM", "TOP", "NOTDEFINED"}, 4, 5};
const Table kDoorPanelPosition{{"LEFT", "MIDDLE", "RIGHT", "NOTDEFINED"}, 2, 3};

// A code outside the table, such as the -1 Reverse may return, gives "<Not Defined>", which
// differs from the table entry "NOTDEFINED". Testing for negative codes first keeps the cast to
// size_t from turning them into huge positions.
void Forward(const Table& t, int16_t code, TXString& out) {
  out.Clear();
  if (code >= 0 && size_t(code) < t.texts.size())
    out = t.texts.begin()[code];
  else
    out = kNotDefined;
}

// Compares from position 0 upwards and returns the first match. In the door operation table an
// empty text therefore gives 4, the nameless code, and not noMatch.
int16_t Reverse(const Table& t, const TXString& text) {
  for (int16_t code = 0; code <= t.lastSearched; ++code)
    if (text.Equal(TXString(t.texts.begin()[code]))) return code;
  return t.noMatch;
}

// Kinds 0, 1 and 2 have texts; any other kind gets the empty list. The lists are static because a
// reference to one of them is returned.
const std::initializer_list<const char*>& ListTexts(int16_t kind) {
  static const std::initializer_list<const char*> status = {"NEW",   "EXISTING", "DEMOLISH", "TEMPORARY",
                                                           "OTHER", "NOTKNOWN", "UNSET"};
  static const std::initializer_list<const char*> assembly = {"FACTORY", "OFFSITE", "SITE",
                                                             "OTHER",   "NOTKNOWN", "UNSET"};
  static const std::initializer_list<const char*> shading = {"FIXED",    "MOVABLE", "EXTERIOR",    "INTERIOR",
                                                            "OVERHANG", "SIDEFIN", "USERDEFINED", "NOTDEFINED"};
  static const std::initializer_list<const char*> none = {};
  return kind == 0 ? status : kind == 1 ? assembly : kind == 2 ? shading : none;
}

}  // namespace

kx_ifc_enum_list::kx_ifc_enum_list(int16_t kind) : m_kind(kind) {
  for (const char* text : ListTexts(kind)) append(TXString(text));
}

// Ignores an empty text, and also an entry whose code or text is already taken. The earlier entry
// stays, so adding a known text under a new code changes nothing.
void kx_ifc_enum_list::add(int16_t code, const TXString& text) {
  if (text.IsEmpty()) return;
  for (const Entry& e : m_entries)
    if (e.code == code || e.text.Equal(text)) return;
  m_entries.push_back(Entry{code, text});
}

// An unknown text gives 0, as does an entry whose code is kx_missing_value, so 0 alone does not
// prove that the text was found.
int16_t kx_ifc_enum_list::code_of(const TXString& text) const {
  for (const Entry& e : m_entries)
    if (e.text.Equal(text)) return e.code == kx_missing_value ? int16_t(0) : e.code;
  return 0;
}

TXString kx_ifc_enum_list::text_of(int16_t code) const {
  for (const Entry& e : m_entries)
    if (e.code == code) return e.text;
  return TXString();
}

// The index is a position in the list, not a code; positions outside 0 to count() - 1 give an
// empty text.
TXString kx_ifc_enum_list::text_at(int32_t index) const {
  return index >= 0 && index < count() ? m_entries[size_t(index)].text : TXString();
}

// Answers -1 for a position outside the list, unlike code_of, which falls back to 0.
int16_t kx_ifc_enum_list::code_at(int32_t index) const {
  return index >= 0 && index < count() ? m_entries[size_t(index)].code : int16_t(-1);
}

TXString ifc_enum_text(int16_t kind, int16_t code) { return kx_ifc_enum_list(kind).text_of(code); }
int16_t ifc_enum_code(int16_t kind, const TXString& text) { return kx_ifc_enum_list(kind).code_of(text); }
void ifc_status_text(int32_t code, TXString& out) {
  out.Clear();
  out = ifc_enum_text(0, int16_t(code));
}
int16_t ifc_status_code(const TXString& text) { return ifc_enum_code(0, text); }
void ifc_assembly_place_text(int32_t code, TXString& out) {
  out.Clear();
  out = ifc_enum_text(1, int16_t(code));
}
int16_t ifc_assembly_place_code(const TXString& text) { return ifc_enum_code(1, text); }

void ifc_door_construction_text(int16_t code, TXString& out) { Forward(kDoorConstruction, code, out); }
int16_t ifc_door_construction_code(const TXString& text) { return Reverse(kDoorConstruction, text); }
void ifc_door_operation_text(int16_t code, TXString& out) { Forward(kDoorOperation, code, out); }
// An unknown text gives 17, the code of "NOTDEFINED"; the construction lookups answer -1 instead.
int16_t ifc_door_operation_code(const TXString& text) { return Reverse(kDoorOperation, text); }
void ifc_window_construction_text(int16_t code, TXString& out) { Forward(kWindowConstruction, code, out); }
int16_t ifc_window_construction_code(const TXString& text) { return Reverse(kWindowConstruction, text); }
void ifc_window_panels_text(int16_t code, TXString& out) { Forward(kWindowPanels, code, out); }
TXString ifc_window_panels_name(int16_t code) {
  TXString out;
  Forward(kWindowPanels, code, out);
  return out;
}
int16_t ifc_window_panels_code(const TXString& text) { return Reverse(kWindowPanels, text); }
void ifc_window_panel_operation_text(int16_t code, TXString& out) { Forward(kWindowPanelOperation, code, out); }
int16_t ifc_window_panel_operation_code(const TXString& text) { return Reverse(kWindowPanelOperation, text); }
void ifc_door_panel_operation_text(int16_t code, TXString& out) { Forward(kDoorPanelOperation, code, out); }
int16_t ifc_door_panel_operation_code(const TXString& text) { return Reverse(kDoorPanelOperation, text); }
void ifc_window_panel_position_text(int16_t code, TXString& out) { Forward(kWindowPanelPosition, code, out); }
int16_t ifc_window_panel_position_code(const TXString& text) { return Reverse(kWindowPanelPosition, text); }
void ifc_door_panel_position_text(int16_t code, TXString& out) { Forward(kDoorPanelPosition, code, out); }
int16_t ifc_door_panel_position_code(const TXString& text) { return Reverse(kDoorPanelPosition, text); }

// Starts from 1, which ifc_version_text shows as "2x3", and keeps it when the host does not
// provide the interface. An interface that was obtained is released here after the query.
int32_t ifc_get_version() {
  int32_t version = 1;
  IIFCSupport* ifc = nullptr;
  if (JD_YDQueryInterface(IID_IIFCSupport, reinterpret_cast<void**>(&ifc)) == 0 && ifc) {
    ifc->IFC_GetIFCVersion(version);
    ifc->Release();
  }
  return version;
}

bool ifc_version_is_4() { return ifc_get_version() == 2; }
// The unsigned cast turns negative codes into large numbers, so just 0 and 1 pass. A code such as
// 3 is neither 2x nor 4.
bool ifc_version_is_2x() { return uint32_t(ifc_get_version()) <= 1; }

TXString ifc_version_text(int32_t code) {
  switch (code) {
    case 0: return TXString("2x2");
    case 1: return TXString("2x3");
    case 2: return TXString("4");
    default: return TXString("???");
  }
}

TXString ifc_current_version_text() { return ifc_version_text(ifc_get_version()); }

// Values other than 0 and 1 all become "-1", so 5 is written as undefined.
TXString ifc_bool_text(int16_t value) { return TXString(value == 0 ? "0" : value == 1 ? "1" : "-1"); }

// The host labels 9, 10 and 11 are the IFC data dialog's words for true,
// false and undefined.
TXString ifc_bool_display_text(int16_t value) {
  TXString out;
  kx_host_string(value == 1 ? 9 : value == 0 ? 10 : 11, out);
  return out;
}

void ifc_bool_display_texts(TXString& forTrue, TXString& forFalse, TXString& forUndefined) {
  kx_host_string(9, forTrue);
  kx_host_string(10, forFalse);
  kx_host_string(11, forUndefined);
}

TXString ifc_real_text(double x) { return TXString::FromDouble(x, 30, true); }

// Scales by 1000 and writes 15 decimals: 0.25 becomes "250.000000000000000". An undefined x leaves
// the text empty, so no placeholder number gets into a record.
void ifc_length_text(double x, TXString& out) {
  out.Clear();
  if (!kx_is_defined(x)) return;
  CFormatString f(TXString("%.15f"));
  f << x * 1000;
  out = f.Format();
}
