// One grade: heights and slope from any two inputs, the object parameters,
// the regeneration of its content and the site-model heights.
#pragma once

#include <functional>
#include <vector>

#include "HBRecord.h"
#include "ydfc/math/IPolygonDefinition.h"
#include "kx/kxregen.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"

inline constexpr const char* kHBObjectName = "Grade KX";
// The grade object extension's class identifier.
inline constexpr YDIID kHBObjectClass = YDIID::FromString("{5D76D152-AD86-4DD4-87A2-690155E39714}");
// The grade's number among the KX plug-in objects.
inline constexpr int32_t kHBPluginObjectNumber = 28;
inline constexpr const char* kHBObjectNames = "11991 CGefaelleTool";
inline constexpr const char* kHBModeNames = "11992 CGefaelleTool Grade Object Mode";

// Heights, slope, difference, ratio and length from the two given kinds.
kxerror grade_heights_and_slope(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, bool dialogKinds, bool startFollows,
                                bool endFollows);
class kxerror_list;
class db_wert_arr;
class pio_erzeugen_par;
// The calculation into its slot: the slot's drawing unit, the check first
// when the request asks for it, then heights and slope.
kxerror grade_calculate(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, kx_regen_request& request,
                        kx_regen_status& status);
// The calculation run once as a check, when the list has slot 0 in use; a
// failure goes into slot 0.
kxerror grade_check_calculation(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, kxerror_list& list);
// The site models found under a grade's two world points, through the
// host's site-model service: the first model of the walk for each point.
namespace Yardlow::Extension {
class IDTMSupport;
}
// The two 3D points of a grade's modifier line: the start, then the end,
// in world coordinates with z in millimetres.
struct grade_modifier_points {
  double x1 = 0, y1 = 0, z1 = 0;
  double x2 = 0, y2 = 0, z2 = 0;
};

struct grade_site_models {
  Yardlow::Extension::IDTMSupport* service = nullptr;
  WorldPt3 start{}, end{};
  KDObjectHandle atStart = nullptr, atEnd = nullptr;
};
// Every object of the document, layer by layer, depth first into every
// container.
void grade_walk_document(const std::function<void(KDObjectHandle)>& visit);
// Walk call-back: the object kept for a point when it is a site model
// covering it and none was found for that point before.
void grade_find_site_models(KDObjectHandle h, grade_site_models& found);
// The heights of the first site models covering the two world points
// (metres); 0 outside every model; unchanged without the service or where
// the covering model gives no height.
void grade_heights_from_site_model(const hb_point& start, const hb_point& end, double& h1, double& h2,
                                   int16_t whichModel);
// The site model's height at one world point (metres); false without one.
// `covered` (when given) tells whether a site model lies under the point,
// whether or not it answered a height.
// With the host's point object the point is put into it (z 0, what it held
// cleared first) and the model asked for at it; without one, at the point.
bool grade_site_height(const hb_point& p, int16_t whichModel, double& h, bool* covered = nullptr,
                       IPolygonDefinition* pointObject = nullptr);

struct gefaelle_parameter {
  double hoehe_1 = 0, hoehe_2 = 0, neigung = 0, differenz = 0, laenge = 0, proj_laenge = 0, flaeche_laenge = 0;
  bool neigung_beschr = true, hilfslinie = true, laenge_beschr = false, hoehen_beschr = true, flaeche_beschr = false,
       laenge_unter_pfeil = false;
  int16_t modus = 0;
  hb_point start, end, hoehe1_text, hoehe2_text, neigung_text, laenge_text, pfeil;
  // The values at their starting state: every point at the origin.
  void init() {
    *this = gefaelle_parameter();
    for (hb_point* p : {&start, &end, &hoehe1_text, &hoehe2_text, &neigung_text, &laenge_text, &pfeil}) *p = hb_point{0, 0};
  }
  // From a parametric record; false when it cannot be read.
  bool aus_record_lesen(CallBackBlock* cb, KDObjectHandle record);
  // From the object's parametric record; false without one.
  bool aus_objekt_lesen(CallBackBlock* cb, KDObjectHandle object);
  // The thirty values into a value list, every entry flagged.
  void werte_eintragen(CallBackBlock* cb, db_wert_arr& list) const;
  bool in_objekt_schreiben(KDObjectHandle object) const;
  // The values as the defaults of the kind's record format (by its name).
  bool als_vorgabe_schreiben(CallBackBlock* cb, KDObjectHandle format) const;
};
const YDFC::ExtensionSupport::ParamEntryByName* grade_parameter_table();
const YDFC::ExtensionSupport::ChoiceEntryByName* grade_choice_table();

void grade_record_to_values(const hoehenpunkte& r, CallBackBlock* cb, gefaelle_parameter& v);
void grade_values_to_record(hoehenpunkte& r, CallBackBlock* cb, const gefaelle_parameter& v);

// The grade symbols' resource folder (entry 1) and the document's folder
// of imported grade symbols (entry 2).
inline constexpr int16_t kHBFolderStrings = 12010;
// The height-point symbol of that name in the document: imported from the
// grade symbols' resources into the document's symbol folder when the
// document has none of that name yet; null when there is none.
KDObjectHandle grade_import_point_symbol(const TXString& name);
// The entry of that name of the grade symbols' resource folder, imported
// (an entry the document already holds answers the document's); null when
// the folder has none of that name.
KDObjectHandle grade_import_symbol_resource(const TXString& name);
// Moves an imported symbol definition, recorded for undo, into the
// document's grade symbols' folder (made when missing), or first into a
// document folder named like the resources' folder when one is asked for.
void grade_file_symbol(KDObjectHandle imported, bool resourceFolderFirst);
// The names of the document's symbol definitions, depth first from first.
void grade_collect_symbol_names(KDObjectHandle first, str_obj_namen_array& names, int32_t depth);
// The height-point symbol of the record (a copy) imported from the grade
// symbols' resources when the document has no symbol definition of that
// name, and filed into the document's symbol folder.
void grade_ensure_point_symbol(CallBackBlock* cb, hoehenpunkte r);
// The grade's plug-in object and the groups drawn into it.
struct grade_groups {
  KDObjectHandle object, main, lines, symbols, texts, arrows, g3, line3d;
};
// Draws the grade into the emptied object; the error is the result.
kxerror grade_regenerate(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, kx_regen_request* context,
                         KDObjectHandle object, double layerScale);
// The drawing pass into the first calculation slot: plan, then 3D line.
kxerror grade_draw(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, pio_erzeugen_par& b, kx_regen_request* context,
                   KDObjectHandle object, int32_t slot, kx_regen_status* slots, double layerScale);
kxerror grade_draw_2d(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, pio_erzeugen_par& b, kx_regen_request* context,
                      KDObjectHandle object, grade_groups& groups, kx_regen_status& status);
kxerror grade_draw_3d_line(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, pio_erzeugen_par& b,
                           kx_regen_request* context, KDObjectHandle object, grade_groups& groups,
                           kx_regen_status& status);
kxerror grade_draw_line(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, pio_erzeugen_par& b, kx_regen_request* context,
                        KDObjectHandle object, grade_groups& groups);
kxerror grade_draw_height_points(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, pio_erzeugen_par& b,
                                 kx_regen_request* context, KDObjectHandle object, grade_groups& groups);
kxerror grade_draw_arrow_and_labels(hoehenpunkte& r, kxerror& out, CallBackBlock* cb, pio_erzeugen_par& b,
                                    kx_regen_request* context, KDObjectHandle object, grade_groups& groups);
// The main plan group and the 3D group deleted where they ended empty.
void grade_remove_empty_groups(grade_groups& groups, CallBackBlock* cb);
bool is_grade_object(KDObjectHandle h);
// The slope text in one of the five formats (0 % 1 per mille 2 x:1 3 1:x
// 4 degrees) with 0 to 3 decimals; empty for other decimals.
TXString grade_slope_text(double slope, int16_t format, int16_t decimals);

// What the grade tool keeps between its events: the click count of the
// draw mode (0 to 2), the record of the defaults and of the grade being
// drawn, whether the settings file was read and the kind's defaults
// stored, the kind's name, the mode (0 draw, 1 heights), whether the
// cursor is over a grade's end point, and whether the start and the end
// were clicked with a height.
struct hb_tool_state {
  int32_t clicks = 0;
  hoehenpunkte record;
  bool defaultsRead = false;
  bool defaultsStored = false;
  TXString kindName{kHBObjectName};
  int32_t mode = 0;
  bool pointHit = false;
};
