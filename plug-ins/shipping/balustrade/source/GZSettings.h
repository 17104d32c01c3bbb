// The railing's settings record: every design choice of one railing, stored
// positionally through the KX value table (a tag on each railing object and
// the user's defaults file), and the twelve object parameters it mirrors.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxattr14.h"
#include "kx/kxattrrecords.h"
#include "kx/kxerror.h"
#include "kx/kxklassenkram.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjattr14.h"
#include "kx/kxregen.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"

// The railing's own alert list and its position alert list.
inline constexpr const char* kGZAlerts = "balustrade/Strings/11010 Gelaender Zaun Alarmstrings.ydstrings";
// The same list by its number among the plug-in's own lists.
inline constexpr int16_t kGZAlertList = 11010;
inline constexpr const char* kGZPositionAlerts = "balustrade/Strings/11020 POSITIONEN TAG -Alarmstrings.ydstrings";
inline constexpr int32_t kGZTag = ('K' << 24) | ('X' << 16) | ('G' << 8) | 'Z';
inline constexpr int16_t kGZVersion = 5;
inline constexpr int32_t kGZSettingsFileEntry = 131;

// The stored post and wall-attachment lists, tags of each railing object
// (the lists themselves are GZPositions.h's).
inline constexpr int32_t kGZPostTag = ('K' << 24) | ('X' << 16) | ('P' << 8) | 'O';
inline constexpr int32_t kGZWallTag = ('K' << 24) | ('X' << 16) | ('W' << 8) | 'A';
template <class Entry, class Array, int16_t kCurrent, int32_t kTag>
class tag_positionen_base;
struct position_pfosten;
struct position_wandbef;
class position_pfosten_array;
class position_wandbef_array;
using tag_positionen_class = tag_positionen_base<position_pfosten, position_pfosten_array, 2, kGZPostTag>;
using tag_positionen_wandbef_class = tag_positionen_base<position_wandbef, position_wandbef_array, 1, kGZWallTag>;

// The KX object builder and the drawn railing's groups (GZGeometry.h).
class pio_erzeugen_par;
struct gz_part_groups;

// Option bits of the flag word.
enum : int32_t {
  GZ_HANDRAIL = 0x1,
  GZ_POSTS_IN_PLAN = 0x2,
  GZ_POST_AT_START = 0x4,
  GZ_POST_AT_END = 0x8,
  GZ_POSTS_AT_CORNERS = 0x10,
  GZ_POST_OVERHANG = 0x20,
  GZ_WALL_AT_START = 0x40,
  GZ_WALL_AT_END = 0x80,
  GZ_WALL_PAIRS_AT_CORNERS = 0x100,
  GZ_INFILL = 0x200,
  GZ_FRAME_TOP = 0x400,
  GZ_FRAME_BOTTOM = 0x800,
  GZ_FRAME_SIDES = 0x1000,
  GZ_BARS_HORIZONTAL = 0x2000,
  GZ_BARS_VERTICAL = 0x4000,
  GZ_BARS_DIAGONAL = 0x8000,
  GZ_HANDRAIL_ENDS_AT_POSTS = 0x10000,
  GZ_INFILL_ENDS_AT_POSTS = 0x20000,
  GZ_SLOPED = 0x40000,
  GZ_ATTACHMENTS_IN_PLAN = 0x80000,
  GZ_POST_PAIRS_AT_CORNERS = 0x100000,
  GZ_POST_ENDS_IN_PLAN = 0x200000,
  GZ_ATTACHMENT_ENDS_IN_PLAN = 0x400000,
  GZ_NO_INFILL_ACROSS_CORNERS = 0x800000,
  GZ_SET_UP = 0x1000000,
  GZ_NO_ATTRIBUTES = 0x2000000,
};
inline constexpr int32_t kGZDefaultFlags = 0x685EDF;

// Sets the error with a code of the railing's list, only while none is set.
void gz_set_error(kxerror& error, int32_t code);
void gz_set_error(int32_t code, kxerror& error);
// The same for the position alert list.
void gz_set_position_error(kxerror& error, int32_t code);
// Shows a set error: the railing's own by its alert text, any other as the
// library shows it.
void gz_show_error(CallBackBlock* cb, const kxerror& error);
// Codes 1 to 255 show their alert; any other code shows nothing and answers
// code - 1.
int16_t gz_show_alert(CallBackBlock* cb, int32_t code);
// A parametric object carrying the railing's settings tag.
bool gz_is_railing_object(KDObjectHandle h);
// The railing default (a symbol definition) of that name: the document's,
// else the first of the defaults library's two sub-folders (railings, then
// fences) that has it, imported for the caller; imported tells whether it
// was brought in (the caller deletes it again).
KDObjectHandle gz_find_default(const TXString& name, bool& imported);
// The preset of that name in one library sub-folder of the railing defaults:
// at the first entry of the name there, the document's symbol definition of
// it when there is one, else the entry imported (imported set); null when
// the sub-folder lists none.
KDObjectHandle gz_find_preset(const TXString& name, const TXString& subFolder, bool& imported);
// The two library sub-folders of the railing defaults (folder code 207).
void gz_default_folders(TXString& railings, TXString& fences);
inline constexpr int32_t kGZDefaultFolderCode = 207;
// The alert with text and advice of the railing's list (empty buttons).
void gz_alert(CallBackBlock* cb, int16_t text, int16_t advice);

// One of the seven attribute sets of the drawn parts: a KX object
// attribute set (pen and fill colour, pattern with its gradient, class,
// line, font, opacity, both arrows, wall style and texture), stored as its
// twelve values in a fixed order. Its base is the KX library's object
// attribute set, objattrkram14 (the display attribute set,
// kx_display_attributes, to the railing's callers).
struct gz_attribute_set : objattrkram14 {
  void transfer(ft12& t, ft12_io& io, int z, kxerror& e);
  // The set on the group and its members.
  void apply(CallBackBlock* cb, KDObjectHandle group) const;
};

// The twelve object parameters, in parameter order.
class db_wert_arr;

struct railing_parameter_values {
  int16_t component = 0;  // 0 "2D", 1 "2D and 3D"
  double height_point_1 = 0, height_point_2 = 0, rail_height = 0;
  bool top_rail = true, top_rail_ends_at_posts = true;
  double post_height = 0;
  bool show_posts = true, show_posts_excess = true, show_hangings = true, show_hangings_excess = true;
  bool frame_bars = true;

  void init() { *this = railing_parameter_values(); }
  // From a parametric record: the component by its stored choice key (one
  // that is no choice keeps the current index); false when the record
  // cannot be read.
  bool read_from_record(CallBackBlock* cb, KDObjectHandle record);
  bool read_from_object(CallBackBlock* cb, KDObjectHandle object);
  // The fifteen values of the record: the twelve, then the path's vertex
  // count, perimeter and area of the railing (empty without one). The
  // format index is not used.
  void to_values(CallBackBlock* cb, db_wert_arr& list, int16_t formatIndex, KDObjectHandle object) const;
  bool write_to_object(CallBackBlock* cb, KDObjectHandle object) const;
  // As the parameter defaults of the parametric format of that universal
  // name, which new objects of the kind take; false when the host has no
  // such format.
  bool write_as_defaults(CallBackBlock* cb, KDObjectHandle format) const;
};
// The settings record's and the entry's account calls these values
// gz_parameter_values; the parameter record's account defines them, with
// their reads and writes on the object, as railing_parameter_values, and that
// name holds.
using gz_parameter_values = railing_parameter_values;

// The railing's regeneration check record is the KX library's.
using regen_check_record = kx_regen_status;

// Every field of the railing's settings record but its seven attribute
// sets, which the record copies on their own.
struct gz_settings_fields {
  // ---- outside the keyed list ----
  int16_t version = kGZVersion;
  bool old_version = false;
  TXString m_str_vorgabe;

  // ---- stored, in stored order ----
  // The railing record's account makes these two flag words unsigned; the
  // KX library's own account, whose flag routines every record's words go
  // through, makes flag words signed 32-bit, and it holds: the bits are the
  // same either way.
  int32_t flags = kGZDefaultFlags;
  int32_t m_flags_dlg_warnung_aendern = 0;
  int16_t m_letzte_ansicht_vorschau = 5070;
  int16_t m_letzter_render_mode_vorschau = 0;
  int16_t m_pop_basis_anzeigeart = 2;
  klassenkram14 kk;
  int16_t m_pop_handlauf_profil = 1;
  double m_et_durchmesser_rund_handlauf = 0.06;
  double m_et_breite_rechteck_handlauf = 0.06;
  double m_et_hoehe_rechteck_handlauf = 0.06;
  double m_et_durchmesser_achteck_handlauf = 0.06;
  TXString m_str_pop_sym_profil_handlauf;
  int16_t m_pop_handlauf_hoehe = 1;
  double m_et_hoehe_handlauf = 0.9;
  int16_t m_radio_anfang_hor_schraeg_handlauf = 69;
  double m_et_hor_anfang_handlauf = 0.1;
  double m_et_schraeg_anfang_handlauf = 0.1;
  int16_t m_radio_ende_hor_schraeg_handlauf = 76;
  double m_et_hor_ende_handlauf = 0.1;
  double m_et_schraeg_ende_handlaufe = 0.1;
  int16_t m_pop_pfosten_hoehe = 2;
  int16_t m_pop_pfosten_groubbox = 2;
  double m_hoehe_pfosten = 0.84;
  int16_t m_pop_prof_pfosten = 1;
  double m_et_durchmesser_rund_pfosten = 0.04;
  double m_et_breite_rechteck_pfosten = 0.04;
  double m_et_hoehe_rechteck_pfosten = 0.04;
  double m_et_durchmesser_achteck_pfosten = 0.04;
  TXString m_str_pop_sym_profil_pfosten;
  TXString m_str_pop_sym_3D_symbol_eigen_pfosten;
  double m_et_abst_startpkt_pfosten = 0;
  double m_et_abst_endpkt_pfosten = 0;
  double m_et_abst_2_eckpkte_pfosten = 1.0;
  int16_t m_pop_abst_pfosten = 1;
  double m_et_abst_pfosten_ca = 1.0;
  double m_et_abst_pfosten_fix = 1.0;
  int16_t m_et_abst_pfosten_anzahl = 10;
  int16_t m_pop_boden_ist_pfosten = 1;
  double m_et_hoehe_ueberst_pfosten = 0.2;
  double m_et_abst_ueberst_pfosten = 0.4;
  int16_t m_pop_wand_ist_pfosten = 1;
  int16_t m_pop_prof_befest_wand = 1;
  double m_et_durchmesser_rund_rechteck_wandbef_pfosten = 0.04;
  double m_et_hoehe_rechteck_wandbef_pfosten = 0.08;
  double m_et_abstand_rechteck_wandbef_pfosten = 0.12;
  double m_et_abst_startpkt_wandbef = 0;
  double m_et_abst_endpkt_wandbef = 0;
  double m_et_abst_2_befestigungen_bei_eckpkt_wandbef = 1.0;
  int16_t m_pop_abst_wandbef_pfosten = 1;
  double m_et_abst_wandbef_pfosten_ca = 1.0;
  double m_et_abst_wandbef_pfosten_fix = 1.0;
  int16_t m_et_abst_wandbef_pfosten_anzahl = 10;
  int16_t m_gb_pop_rahmentyp_rahmen_scheibe = 1;
  double m_et_abst_handlauf_rahmen_scheibe = 0.1;
  double m_et_abst_boden_rahmen_scheibe = 0.1;
  int16_t m_pop_form_rahmen_scheibe = 4;
  double m_et_breite_rahmen_scheibe = 0.04;
  double m_et_hoehe_rahmen_scheibe = 0.04;
  int16_t m_pop_form_staebe_rahmen_scheibe = 4;
  double m_et_stabdicke_rahmen_scheibe = 0.02;
  double m_et_stabtiefe_rahmen_scheibe = 0.02;
  double m_et_max_abst_rahmen_scheibe = 0.12;
  double m_et_winkel_anfang_anfang_ende = 0;
  double m_et_winkel_ende_anfang_ende = 0;
  double m_et_hoehe_1 = 0;
  double m_et_hoehe_2 = 0;
  int16_t m_d_akt_eintr_liste = -1;
  int16_t m_align_post_angle = 3;
  int16_t m_akt_zeile_lb = 0;
};

class gelaender_zaun : public gz_settings_fields {
 public:
  gelaender_zaun() : gelaender_zaun(nullptr) {}
  explicit gelaender_zaun(std::nullptr_t);

  void set_defaults();
  void init_attribute_sets();
  // A copy, and an assignment, are copy_from.
  gelaender_zaun(const gelaender_zaun& other) : gz_settings_fields(other) { copy_attribute_sets(other); }
  gelaender_zaun& operator=(const gelaender_zaun& other) {
    copy_from(other);
    return *this;
  }
  // Every field of another record, the seven attribute sets member by
  // member among them.
  void copy_from(const gelaender_zaun& other) {
    if (this == &other) return;
    gz_settings_fields::operator=(other);
    copy_attribute_sets(other);
  }
  void copy_attribute_sets(const gelaender_zaun& other) {
    for (size_t z = 0; z < 7; ++z) m_attr[z] = other.m_attr[z];
  }
  // A class attribute stored as the record's own.
  void set_class_attribute(const klassenkram14& k) { kk = k; }
  void transfer(ft12& t, ft12_io& io, int16_t version, kxerror& e);
  kxerror load_from_table(ft12& t);
  kxerror store_to_table(ft12& t);
  kxerror size_table(ft12& t);
  kxerror read_from_object(KDObjectHandle object);
  kxerror write_to_object(KDObjectHandle object, bool withParameters);
  kxerror read_settings_file(bool search);
  kxerror write_settings_file();
  void load_defaults();
  void import_missing_symbols();
  void to_parameter_values(railing_parameter_values& v) const;
  void from_parameter_values(const railing_parameter_values& v);
  void take_class(const klassenkram14* given);
  // The checks of the settings into the list, and the settings check of a
  // regeneration: the unit length of one paper millimetre and, with the
  // context's run-check flag, the checks above (GZGeometry.cpp).
  kxerror check_settings(kxerror_list& list) const;
  kxerror& check(kxerror& out, const regen_context* context, regen_check_record* record) const;
  // Draws the railing into the object from this record (the railing's
  // drawing entry, gz_generate to its callers); on failure the object holds
  // the placeholder and the result the error. GZGeometry.cpp.
  kxerror& regenerate(kxerror& result, regen_context& context, KDObjectHandle object);
  // The same with the context by address: a null context is error 11.
  kxerror& regenerate(kxerror& result, regen_context* context, KDObjectHandle object);
  // The model steps of the drawing: each makes its group in the model group
  // of the group set through the builder and fills it, and answers the
  // result (the check record is not read). The handrail body follows the
  // path cut back to the faces of the start and end posts; its end cuts sit
  // at the axis start and end the plan step wrote, and a level body with an
  // angled end writes its own path ends there, where the posts are then cut
  // too. GZSweep.cpp, GZGeometry.cpp.
  // Without posts to end at, the start and end post points are null, not
  // (0, 0): the path's first vertex lies at (0, 0) in the object, so both
  // ends would be trimmed there and a railing on posts that holds none
  // would draw its handrail as a stub about one post wide at the start. Null
  // points leave the handrail the whole path.
  kxerror& build_handrail_body(kxerror& result, pio_erzeugen_par& builder, regen_context& context,
                               KDObjectHandle object, gz_part_groups& groups, regen_check_record* check,
                               const WorldPt* startPost, const WorldPt* endPost, WorldPt* axisStart,
                               WorldPt* axisEnd) const;
  kxerror& build_posts(kxerror& result, pio_erzeugen_par& builder, regen_context& context, KDObjectHandle object,
                       gz_part_groups& groups, regen_check_record* check, tag_positionen_class& posts,
                       WorldPt* axisStart, WorldPt* axisEnd) const;
  kxerror& build_wall_brackets(kxerror& result, pio_erzeugen_par& builder, regen_context& context,
                               KDObjectHandle object, gz_part_groups& groups, regen_check_record* check,
                               tag_positionen_wandbef_class& walls) const;
  // The flag test of the KX library (kx_test_flags to its callers): a
  // negative word has no bit.
  bool has(int32_t bit) const { return kx_has_flag(flags, bit); }
  void set(int32_t bit, bool on);

  // The seven attribute sets of the drawn parts, between the class
  // attribute and the handrail fields in stored order.
  gz_attribute_set m_attr[7];
};

// Metres to millimetres and back; the undefined value -9876 passes.
double gz_mm(double metres);
double gz_m(double mm);
// The post's width, the handrail's width and the handrail's height in
// metres by profile (a symbol's from its bounds).
double gz_post_width(const gelaender_zaun& s);
double gz_handrail_width(const gelaender_zaun& s);
double gz_handrail_height(const gelaender_zaun& s);
