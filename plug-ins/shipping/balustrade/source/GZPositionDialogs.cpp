#include "GZPositionDialogs.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "kx/kxklassenkram.h"
#include "kx/kxnumeric.h"
#include "kx/kxstringfiles.h"
#include "kx/kxvalueformat.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/tools/StringConv.h"

namespace {

// String tables of the position dialogs.
constexpr int16_t kPostColumns = 13023;
constexpr int16_t kPostAlerts = 13024;
constexpr int16_t kPostEditAlerts = 13027;
constexpr int16_t kPostEditTitles = 13028;
constexpr int16_t kWallColumns = 13031;
constexpr int16_t kWallAlerts = 13032;
constexpr int16_t kWallEditAlerts = 13035;
constexpr int16_t kWallEditTitles = 13036;

constexpr double kUndefined = -9876.0;

bool Defined(double v) { return std::fabs(v - kUndefined) > 1e-10; }

TXString Text(int16_t list, int16_t index) {
  TXString out;
  if (index > 0) kx_get_string_ids(gHostCallBack, out, list, index);
  return out;
}

// A host alert without buttons.
void Alert(int16_t list, int16_t text, int16_t advice) {
  if (gSDK) gSDK->ShowAlert(Text(list, text), Text(list, advice), false, TXString(), TXString(), TXString());
}

// The host's own answer: 0 is the negative one. A reset that destroys the
// user's edits runs only on a non-zero answer.
int16_t Question(int16_t list, int16_t text, int16_t advice) {
  if (!gSDK) return 0;
  const TXString none;
  return gSDK->ShowAlertQuestion(Text(list, text), Text(list, advice), 0, none, none, none, none, none, none, none);
}

kx_dlg_def Definition(int32_t layout, int32_t texts, const char* helpID, const char* name) {
  kx_dlg_def def;
  def.set_layout(layout);
  def.set_text_table(texts);
  def.set_help_table(layout);
  def.set_title_index(3);
  def.set_help_id(TXString(helpID));
  def.set_settings_category(TXString("Handrail_Fence"));
  def.set_settings_name(TXString(name));
  return def;
}

// A length in metres as the document shows it. The railing's account of the
// library calls this kx_length_to_text; the library's own account names it
// kx_format_metres, and its name holds.
TXString Metres(double m) {
  TXString out;
  kx_format_metres(gHostCallBack, m, out);
  return out;
}

double Dist(const WorldPt& a, const WorldPt& b) { return std::hypot(a.x - b.x, a.y - b.y); }

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;

WorldPt HostPoint(const YDPoint2D& p) {
  WorldPt w{};
  w.x = p.x;
  w.y = p.y;
  return w;
}

// Path distance of a point on the path, of vertex i from the start, and the
// point at a distance (false beyond the path).
double LengthToPoint(const YDPolygon2D& p, const WorldPt& at) { return p.GetLengthToPoint(YDPoint2D(at), 1e-6); }
double LengthTo(const YDPolygon2D& p, size_t i) { return p.GetLengthBetween(0, i); }
// The point at a distance with the index of the segment (from vertex s to
// s + 1) that holds it. The SDK finds a point along a walk that ends on its
// first point again by the closed polygon without the repeat, which it
// walks from the first point round to it: the same walk, its segments
// numbered alike.
bool PointAtDistance(const YDPolygon2D& p, double d, WorldPt& out, size_t& segment) {
  const size_t n = p.GetVertexCount();
  YDPolygon2D ring;
  const bool endsOnStart = n > 3 && p.GetVertexAt(0).DistanceTo(p.GetVertexAt(n - 1)) < 1e-9;
  if (endsOnStart) {
    ring = p;
    ring.RemoveVertex(n - 1);
    ring.SetClosed(true);
  }
  YDPoint2D at;
  ptrdiff_t s = -1;
  if (!(endsOnStart ? ring : p).PointAtDistance(d, at, s) || s < 0) return false;
  out = HostPoint(at);
  segment = size_t(s);
  return true;
}
bool PointAt(const YDPolygon2D& p, double d, WorldPt& out) {
  size_t segment = 0;
  return PointAtDistance(p, d, out, segment);
}
WorldPt VertexOf(const YDPolygon2D& p, size_t i) { return HostPoint(p.GetVertexAt(i)); }

// The railing's path as the dialogs measure along it: a duplicate of the
// path converted to a polygon by the host (its arcs and curves as the points
// the host draws), its vertices read into an SDK polygon; the polygon object
// is deleted with this, without undo.
class PathPolygon {
 public:
  explicit PathPolygon(KDObjectHandle object) {
    const gz_path raw = gz_path::of_object(object);
    KDObjectHandle copy = raw.pts.empty() ? nullptr : raw.scratch();
    fPolygon = copy ? gSDK->ConvertToPolygon(copy, false) : nullptr;
    if (copy) gSDK->DeleteObject(copy, false);
    if (fPolygon)
      YDFC::YDObjects::YDPolygon2DObj(fPolygon).GetPolygon(path);
    else
      path = raw.polygon();
    closed = raw.closed;
    // Measured as drawn, every point a corner, from the first point to the
    // last, as an open walk (the SDK's walk along a closed polygon would
    // start again behind a repeated first point). A closed path's walk ends
    // on its first point again, once: walked only to its last vertex, a post
    // on the closing edge would lie on no edge, and could be neither
    // measured nor shifted ("beyond the end") where the railing has it.
    for (size_t i = 0; i < path.GetVertexCount(); ++i) {
      path.SetVertexType(i, YDFC::Math::kVertexCorner);
      path.SetArcRadius(i, 0);
    }
    const size_t n = path.GetVertexCount();
    if (closed && n > 2 && path.GetVertexAt(0).DistanceTo(path.GetVertexAt(n - 1)) >= 1e-9)
      path.AddVertex(path.GetVertexAt(0));
    path.SetClosed(false);
  }
  ~PathPolygon() {
    if (fPolygon) gSDK->DeleteObject(fPolygon, false);
  }
  PathPolygon(const PathPolygon&) = delete;
  PathPolygon& operator=(const PathPolygon&) = delete;
  // The polygon object the rotations are computed from; the railing's own
  // path when the host converted nothing.
  KDObjectHandle object(KDObjectHandle railing) const {
    return fPolygon ? fPolygon : JD_GetCustomObjectPath(gHostCallBack, railing);
  }
  // The length the wall-attachment dialogs work with: a polygon object of
  // exactly two vertices by the distance of the two, otherwise the length
  // along the path.
  double wall_length(KDObjectHandle railing) const { return gz_wall_path_length(object(railing), path); }
  YDPolygon2D path;
  bool closed = false;

 private:
  KDObjectHandle fPolygon = nullptr;
};

template <class Dialog>
int32_t SelectedCount(Dialog& d) {
  return gSDK->GetListBrowserSelectionCount(d.dialog_id(), kGZPosList);
}

// The railing drawn in plan into the preview symbol, the entry of the last
// selected row marked, shown in control 5; the document is left as it was.
// A railing that cannot be duplicated answers 11010/1, which nobody is shown:
// the preview then stays empty.
template <class Write>
kxerror DrawPreview(kx_lm_dlg& d, const gelaender_zaun& settings, KDObjectHandle object, int32_t lastSelected,
                 bool postProperty, Write write) {
  kxerror error;
  if (!gSDK || !object) return error;
  gz_preview_undo undo;
  const TXString name(kGZPreviewSymbol);
  if (KDObjectHandle old = gSDK->GetNamedObject(name)) gSDK->DeleteObject(old, false);
  KDObjectHandle symbol = gSDK->CreateSymbolDefinition(name);
  KDObjectHandle copy = symbol ? JD_DuplicateObject(gHostCallBack, object) : nullptr;
  if (symbol && !copy) error = kxerror(int16_t(11010), int16_t(1));
  if (copy) {
    if (postProperty) {
      // The property is a whole tagged value record: a boolean, on.
      TaggedValueRecord on{};
      on.type = kTaggedBool;
      on.value[0] = 1;
      gSDK->SetObjectProperty(copy, 9752, &on);
    }
    gelaender_zaun s = settings;
    klassenkram14 active;
    active.init();
    active.set_flags(active.flags() | klassenkram14::kUse);
    active.set_active_class(gHostCallBack);
    s.set_class_attribute(active);
    s.kk.apply_to_object(gHostCallBack, copy, nullptr);
    s.m_pop_basis_anzeigeart = 1;
    // The preview marker: the geometry draws the entry m_d_akt_eintr_liste
    // highlighted.
    s.set(GZ_NO_ATTRIBUTES, true);
    if (lastSelected >= 0) s.m_d_akt_eintr_liste = int16_t(lastSelected);
    // Drawn only when both the settings and the list could be written.
    const kxerror written = s.write_to_object(copy, true);
    const kxerror listed = write(copy);
    if (written.is_ok() && listed.is_ok()) gSDK->ResetObject(copy);
    gSDK->AddObjectToContainer(copy, symbol);
    gSDK->ResetObject(symbol);
  }
  if (symbol) {
    // The position dialogs' account of this request gives two -1 values
    // before the view (-1, -1, 2, 4, 2, false); the library's account of
    // the preview record, which defines the record, gives three (first,
    // second, third). The record is the library's, so it goes with three.
    kx_symbol_preview preview;
    preview.view = 2;
    preview.render_mode = 4;
    preview.fifth = 2;
    preview.sixth = 0;
    md_update_symbolpreview(gHostCallBack, d.dialog_id(), kGZPosPreview, name, preview);
  }
  undo.end(symbol);
  return error;
}

int32_t LastSelected(kx_lm_dlg& d) {
  int32_t first = -1, last = -2;
  d.get_selected_range(kGZPosList, &first, &last);
  return first >= 0 ? last : -1;
}

}  // namespace

gz_preview_undo::gz_preview_undo() : fOwnEvent(gSDK != nullptr) {
  if (fOwnEvent) {
    gSDK->EndPreviousUndoEvent();
    gSDK->BeginUndoEvent(21);
  }
}

void gz_preview_undo::end(KDObjectHandle) {
  if (fOwnEvent) gSDK->UndoAndDiscardEvent();
}

double gz_wall_path_length(KDObjectHandle polygon, const YDFC::Math::YDPolygon2D& path) {
  if (polygon && gSDK->GetVertexCount(polygon) == 2) {
    WorldPt a{}, b{};
    int16_t kind = 0;
    double radius = 0;
    gSDK->GetPolylineVertex(polygon, 1, a, kind, radius);
    gSDK->GetPolylineVertex(polygon, 2, b, kind, radius);
    return Dist(a, b);
  }
  return path.GetLength();
}

// ---- what both lists share ----

template <class Positions>
bool gz_position_list_dlg<Positions>::run_on(const kx_dlg_def& def, const gelaender_zaun& settings,
                                            KDObjectHandle object) {
  m_settings = settings;
  m_current = -1;
  m_object = object;
  set_definition(def);
  const bool ok = run() == 1;
  m_positions.list.clear();
  return ok;
}

template <class Positions>
void gz_position_list_dlg<Positions>::read_positions() {
  m_positions.reset();
  m_positions.read_from_object(m_object);
}

template <class Positions>
void gz_position_list_dlg<Positions>::update_buttons() {
  m_selected = SelectedCount(*this);
  m_current = m_selected == 1 ? get_first_selected_row(kGZPosList) : m_positions.count();
  enable_item(kGZPosEdit, m_selected == 1);
  enable_item(kGZPosDelete, m_selected >= 1);
}

template <class Positions>
void gz_position_list_dlg<Positions>::draw_preview() {
  DrawPreview(*this, m_settings, m_object, LastSelected(*this), m_posts,
              [this](KDObjectHandle copy) { return m_positions.write_to_object(copy); });
}

template <class Positions>
bool gz_position_list_dlg<Positions>::on_item_event(kx_dlg_event& e) {
  switch (e.item) {
    case kGZPosList:
      if (e.kind == -5) {
        const int32_t row = get_first_selected_row(kGZPosList);
        if (row >= 0) {
          m_current = row;
          edit_current();
          fill_list();
          EventGuard guard(*this);
          gSDK->SetListBrowserSelection(m_dialog_id, kGZPosList, int16_t(row), int16_t(row), true);
        }
      }
      break;
    case kGZPosNew:
      add_after_current();
      fill_list();
      break;
    case kGZPosEdit:
      edit_current();
      fill_list();
      break;
    case kGZPosDelete:
      delete_selected();
      fill_list();
      break;
    case kGZPosReset:
      if (Question(m_alerts, 3, 4) != 0) {
        gz_calculate_positions(m_settings, m_object, false);
        read_positions();
        fill_list();
        draw_preview();
        update_buttons();
      }
      return true;
    default:
      return true;
  }
  draw_preview();
  update_buttons();
  return true;
}

template <class Positions>
bool gz_position_list_dlg<Positions>::on_ok(kx_dlg_event&) {
  m_positions.write_to_object(m_object);
  return true;
}

template <class Positions>
void gz_position_list_dlg<Positions>::delete_selected() {
  for (int32_t r = get_row_count(kGZPosList) - 1; r >= 0; --r) {
    if (!JD_IsListBrowserItemSelected(m_host, m_dialog_id, kGZPosList, int16_t(r))) continue;
    m_positions.m_punkt_wurde_geloescht = 1;
    m_positions.list.remove_items(r, 1);
    --m_positions.m_gz_anz_pos_pkte;
  }
}

template class gz_position_list_dlg<tag_positionen_class>;
template class gz_position_list_dlg<tag_positionen_wandbef_class>;

// ---- the post list ----

Position_Pfosten_Dlg::Position_Pfosten_Dlg() : gz_position_list_dlg(kPostAlerts, true) {}

bool Position_Pfosten_Dlg::edit_positions(const gelaender_zaun& settings, KDObjectHandle object) {
  Position_Pfosten_Dlg dialog;
  return dialog.run_on(Definition(13021, 13022, "KXRailingPostsDialogHelpID", "Posts_Position_Dialog"), settings,
                       object);
}

bool Position_Pfosten_Dlg::on_setup() {
  register_list_browser(kGZPosList);
  insert_column_from_ids(0, kGZPosList, kPostColumns, 1, 48, 1, 2, 1);
  for (int16_t c = 1; c <= 3; ++c) insert_column_from_ids(c, kGZPosList, kPostColumns, c + 1, 110, 1, 2, 1);
  set_column_resizable(kGZPosList, 0, false);
  gSDK->ConfigureListBrowser(m_dialog_id, kGZPosList, true, 0, 0, false, false);
  read_positions();
  fill_list();
  draw_preview();
  update_buttons();
  set_help_id(TXString("KXRailingPostsDialogHelpID"));
  return kx_lm_dlg::on_setup();
}

void Position_Pfosten_Dlg::fill_list() {
  EventGuard guard(*this);
  delete_all_list_items(kGZPosList);
  for (int32_t i = 0; i < m_positions.count(); ++i) {
    const position_pfosten& p = *m_positions.at(i);
    const TXString number = TXString::FromInt64(i + 1);
    if (!insert_row(kGZPosList, i, i, number)) continue;
    set_cell_text(kGZPosList, i, 0, number);
    set_cell_text(kGZPosList, i, 1, Metres(p.m_versatz_position));
    set_cell_text(kGZPosList, i, 2, Metres(p.m_versatz_unten));
    set_cell_text(kGZPosList, i, 3, p.corner_rule_name());
  }
}

void Position_Pfosten_Dlg::edit_current() {
  position_pfosten record;
  if (!m_positions.list.get_item(m_current, &record)) return;
  const PathPolygon polygon(m_object);
  const YDPolygon2D& path = polygon.path;
  const double base = LengthToPoint(path, record.m_position_pkt) - kx_scale_by_1000(record.m_versatz_position);
  if (!Pfosten_Pos_Neu_Bear::edit_position(m_current + 1, record, base, path, false)) return;
  const double d = base + kx_scale_by_1000(record.m_versatz_position);
  WorldPt at{};
  size_t segment = 0;
  if (!PointAtDistance(path, d, at, segment)) return;
  record.m_position_pkt = at;
  // The corner the post's alignment refers to. A closed path's walk ends
  // on its first vertex again: a post near it at the walk's end takes that
  // end, and the corners wrap over the distinct vertices.
  const size_t n = path.GetVertexCount();
  size_t v = 0;
  for (size_t k = 1; k < n; ++k)
    if (Dist(VertexOf(path, k), at) < Dist(VertexOf(path, v), at)) v = k;
  const size_t corners = polygon.closed && n > 3 ? n - 1 : n;
  if (corners < n && v == 0 && d > LengthTo(path, n - 1) / 2) v = n - 1;
  if (record.m_align_post_angle == 0 && LengthTo(path, v) < d) v = v + 1;
  v %= corners;
  const size_t nc = corners;
  const size_t previous = v == 0 ? nc - 1 : v - 1;
  const size_t next = (v + 1) % nc;
  record.rotate_at_corner(VertexOf(path, previous), VertexOf(path, v), VertexOf(path, next));
  record.m_ist_orig_pkt = record.m_versatz_position == 0 ? 1 : 0;
  m_positions.list.set_item(m_current, &record);
}

void Position_Pfosten_Dlg::add_after_current() {
  if (m_current >= m_positions.count() - 1) {
    Alert(kPostAlerts, 1, 2);
    return;
  }
  const PathPolygon polygon(m_object);
  const YDPolygon2D& path = polygon.path;
  const double d1 = LengthToPoint(path, m_positions.at(m_current)->m_position_pkt);
  const double d2 = LengthToPoint(path, m_positions.at(m_current + 1)->m_position_pkt);
  const double base = (d1 + d2) / 2;
  position_pfosten record;
  record.reset();
  PointAt(path, base, record.m_position_pkt);
  if (!Pfosten_Pos_Neu_Bear::edit_position(m_current + 2, record, base, path, true)) return;
  const double u = base + kx_scale_by_1000(record.m_versatz_position);
  WorldPt at{};
  if (PointAt(path, u, at)) {
    record.m_position_pkt = at;
    record.m_ist_orig_pkt = 0;
    const double w = gz_post_width(m_settings) / 2;
    PointAt(path, u - kx_scale_by_1000(w), record.m_pkt_vorher);
    PointAt(path, u + kx_scale_by_1000(w), record.m_pkt_nachher);
    m_positions.list.insert_item(m_current + 1, &record);
    ++m_positions.m_gz_anz_pos_pkte;
  }
  gz_rotate_posts_in_list(polygon.object(m_object), polygon.closed, m_positions);
}

// ---- one post ----

bool Pfosten_Pos_Neu_Bear::edit_position(int32_t number, position_pfosten& record, const double& base,
                                         const YDFC::Math::YDPolygon2D& path, bool isNew) {
  const kx_dlg_def def =
      Definition(13025, 13026, "KXRailingPostsNewEditDialogHelpID", "Posts_EDit_New_Dialog");
  Pfosten_Pos_Neu_Bear dialog;
  dialog.m_number = number;
  dialog.m_record = record;
  dialog.m_base = base;
  dialog.m_path = path;
  dialog.m_new = isNew;
  dialog.set_definition(def);
  if (dialog.run() != 1) return false;
  record.m_versatz_position = dialog.m_record.m_versatz_position;
  record.m_versatz_unten = dialog.m_record.m_versatz_unten;
  record.m_align_post_angle = dialog.m_record.m_align_post_angle;
  return true;
}

bool Pfosten_Pos_Neu_Bear::on_setup() {
  m_initial_shift = m_record.m_versatz_position;
  set_dialog_title(Text(kPostEditTitles, m_new ? 1 : 2));
  register_table_pulldown(kGZEditAlign, kGZCornerRules, m_record.m_align_post_angle - 1);
  fill(true);
  set_help_id(TXString("KXRailingPostsNewEditDialogHelpID"));
  if (gSDK) gSDK->SetFocusOnControl(m_dialog_id, kGZEditShift);
  return kx_lm_dlg::on_setup();
}

void Pfosten_Pos_Neu_Bear::fill(bool withShift) {
  m_maximum = m_path.GetLength() - m_base;
  m_minimum = -m_base;
  m_text = TXString::FromInt64(m_number);
  set_item_text(kGZEditNumber, m_text);
  m_text = YDFC::Tools::YDStringConv(m_maximum).GetDimensionText();
  set_item_text(kGZEditMaximum, m_text);
  m_text = YDFC::Tools::YDStringConv(m_minimum).GetDimensionText();
  set_item_text(kGZEditMinimum, m_text);
  if (withShift) set_item_dimension(kGZEditShift, m_record.m_versatz_position);
  set_item_dimension(kGZEditLower, m_record.m_versatz_unten);
  // At a corner the alignment can be chosen: the post, at its current
  // distance, stands within 0.5 of a vertex of its segment.
  const double d = LengthToPoint(m_path, m_record.m_position_pkt) - kx_scale_by_1000(m_initial_shift) +
                   kx_scale_by_1000(m_record.m_versatz_position);
  WorldPt at{};
  size_t s = 0;
  m_at_corner = false;
  if (PointAtDistance(m_path, d, at, s)) {
    const size_t n = m_path.GetVertexCount();
    m_at_corner = s < n && Dist(at, VertexOf(m_path, s)) <= 0.5;
    if (!m_at_corner && s + 1 < n) m_at_corner = Dist(at, VertexOf(m_path, s + 1)) <= 0.5;
  }
  enable_item(kGZEditAlignLabel, m_at_corner);
  enable_item(kGZEditAlign, m_at_corner);
}

void Pfosten_Pos_Neu_Bear::read_fields() {
  m_record.m_versatz_position = get_item_dimension(kGZEditShift);
  m_record.m_versatz_unten = get_item_dimension(kGZEditLower);
  m_record.m_align_post_angle = m_at_corner ? int16_t(get_selected_choice(kGZEditAlign) + 1) : int16_t(0);
}

bool Pfosten_Pos_Neu_Bear::on_item_event(kx_dlg_event& e) {
  if (e.item == kGZEditShift) {
    read_fields();
    if (Defined(m_record.m_versatz_position)) fill(false);
  }
  return true;
}

bool Pfosten_Pos_Neu_Bear::on_ok(kx_dlg_event&) {
  read_fields();
  if (!Defined(m_record.m_versatz_position)) {
    Alert(kPostEditAlerts, 5, 0);
    return false;
  }
  if (!Defined(m_record.m_versatz_unten)) {
    Alert(kPostEditAlerts, 6, 0);
    return false;
  }
  const double d = kx_scale_by_1000(m_record.m_versatz_position);
  if (d > m_maximum) {
    Alert(kPostEditAlerts, 1, 2);
    return false;
  }
  if (d < m_minimum) {
    Alert(kPostEditAlerts, 3, 4);
    return false;
  }
  return true;
}

// ---- the wall-attachment list ----

Position_Wandbef_Dlg::Position_Wandbef_Dlg() : gz_position_list_dlg(kWallAlerts, false) {}

bool Position_Wandbef_Dlg::edit_positions(const gelaender_zaun& settings, KDObjectHandle object) {
  Position_Wandbef_Dlg dialog;
  return dialog.run_on(
      Definition(13029, 13030, "KXRailingWallAttachmentDialogHelpID", "Hangings_Position_Dialog"), settings, object);
}

bool Position_Wandbef_Dlg::on_setup() {
  register_list_browser(kGZPosList);
  insert_column_from_ids(0, kGZPosList, kWallColumns, 1, 134, 1, 2, 1);
  insert_column_from_ids(1, kGZPosList, kWallColumns, 2, 250, 1, 2, 1);
  set_column_resizable(kGZPosList, 0, false);
  gSDK->ConfigureListBrowser(m_dialog_id, kGZPosList, true, 0, 0, false, false);
  read_positions();
  fill_list();
  draw_preview();
  update_buttons();
  set_help_id(TXString("KXRailingWallAttachmentDialogHelpID"));
  return kx_lm_dlg::on_setup();
}

void Position_Wandbef_Dlg::fill_list() {
  EventGuard guard(*this);
  delete_all_list_items(kGZPosList);
  for (int32_t i = 0; i < m_positions.count(); ++i) {
    const TXString number = TXString::FromInt64(i + 1);
    if (!insert_row(kGZPosList, i, i, number)) continue;
    set_cell_text(kGZPosList, i, 0, number);
    set_cell_text(kGZPosList, i, 1, Metres(m_positions.at(i)->m_versatz_position));
  }
}

void Position_Wandbef_Dlg::edit_current() {
  position_wandbef record;
  if (!m_positions.list.get_item(m_current, &record)) return;
  const PathPolygon polygon(m_object);
  const YDPolygon2D& path = polygon.path;
  const double length = polygon.wall_length(m_object);
  const double h = LengthToPoint(path, record.m_position_pkt);
  const double base = h - kx_scale_by_1000(record.m_versatz_position);
  double shift = record.m_versatz_position;
  if (!Wandbef_Pos_Neu_Bear::edit_position(m_current + 1, shift, length - base, -base, false)) return;
  WorldPt at{};
  if (!PointAt(path, base + kx_scale_by_1000(shift), at)) return;
  record.m_position_pkt = at;
  record.m_versatz_position = shift;
  m_positions.list.set_item(m_current, &record);
}

void Position_Wandbef_Dlg::add_after_current() {
  if (m_current >= m_positions.count() - 1) {
    Alert(kWallAlerts, 1, 2);
    return;
  }
  const PathPolygon polygon(m_object);
  const YDPolygon2D& path = polygon.path;
  const double length = polygon.wall_length(m_object);
  const double d1 = LengthToPoint(path, m_positions.at(m_current)->m_position_pkt);
  const double d2 = LengthToPoint(path, m_positions.at(m_current + 1)->m_position_pkt);
  const double t = (d1 + d2) / 2;
  position_wandbef record;
  record.reset();
  double shift = 0;
  if (!Wandbef_Pos_Neu_Bear::edit_position(m_current + 2, shift, length - t, -t, true)) return;
  WorldPt at{};
  if (PointAt(path, t + kx_scale_by_1000(shift), at)) {
    record.m_position_pkt = at;
    record.m_ist_orig_pkt = 0;
    record.m_versatz_position = shift;
    m_positions.list.insert_item(m_current + 1, &record);
    ++m_positions.m_gz_anz_pos_pkte;
  }
  gz_rotate_wall_attachments_in_list(polygon.object(m_object), polygon.closed, m_positions);
}

// ---- one wall attachment ----

bool Wandbef_Pos_Neu_Bear::edit_position(int32_t number, double& shift, double maximum, double minimum,
                                         bool isNew) {
  const kx_dlg_def def =
      Definition(13033, 13034, "KXRailingWallAttachmentNewEditDialogHelpID", "Hangings_New_Edit_Dialog");
  Wandbef_Pos_Neu_Bear dialog;
  dialog.m_number = number;
  dialog.m_shift = shift;
  dialog.m_maximum = maximum;
  dialog.m_minimum = minimum;
  dialog.m_new = isNew;
  dialog.set_definition(def);
  if (dialog.run() != 1) return false;
  shift = dialog.m_shift;
  return true;
}

bool Wandbef_Pos_Neu_Bear::on_setup() {
  set_dialog_title(Text(kWallEditTitles, m_new ? 1 : 2));
  set_item_text(kGZEditNumber, TXString::FromInt64(m_number));
  set_item_text(kGZEditMaximum, YDFC::Tools::YDStringConv(m_maximum).GetDimensionText());
  set_item_text(kGZEditMinimum, YDFC::Tools::YDStringConv(m_minimum).GetDimensionText());
  set_item_dimension(kGZEditShift, m_shift, true);
  set_help_id(TXString("KXRailingWallAttachmentNewEditDialogHelpID"));
  return kx_lm_dlg::on_setup();
}

bool Wandbef_Pos_Neu_Bear::on_ok(kx_dlg_event&) {
  m_shift = get_item_dimension(kGZEditShift);
  if (!Defined(m_shift)) {
    Alert(kWallEditAlerts, 5, 0);
    return false;
  }
  const double d = kx_scale_by_1000(m_shift);
  if (d > m_maximum) {
    Alert(kWallEditAlerts, 1, 2);
    return false;
  }
  if (d < m_minimum) {
    Alert(kWallEditAlerts, 3, 4);
    return false;
  }
  return true;
}
