/*
 * Draws a small vector picture for a dialog control: world coordinates are mapped to the control's
 * pixels, and lines, polygons, arcs, texts and dimensions become members of a symbol that the
 * control then shows. begin_drawing obtains the symbol, saves the document's default attributes
 * and resets them; the drawing calls change those shared defaults and add objects; end_drawing
 * restores the defaults and refreshes the control. Drawing methods bracket their changes with
 * push_attrs and pop_attrs, so a colour or pattern does not leak into the next shape.
 * preview_callout collects the numbers of a leader path, draws it through lmd_zeichnen and moves
 * dialog controls to its end. Points are held unmirrored, and the mirroring is applied when an
 * object is created or a pixel computed.
 */
#include "kx/kxpreview.h"
#include "kx/kxcustomcontrol.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxdebug.h"
#include "kx/kxbounds.h"
#include "kx/kxhostvars.h"
#include "kx/kxfont14.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlmdialog.h"
#include "kx/kxmembers.h"
#include "kx/kxnames.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjects.h"
#include "kx/kxobjecttree.h"

namespace {

enum { kLeft, kTop, kRight, kBottom };

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

// The bounds are open, so exactly 1e-10 does not count as zero, and neither does NaN.
bool Zero(double v) { return v > -1e-10 && v < 1e-10; }

// The text is cut at 199 characters. A format with a single placeholder ignores b.
void Trace(const char* format, long a, long b = 0) {
  char buffer[200];
  std::snprintf(buffer, sizeof buffer, format, a, b);
  kx_debug_trace(TXString(buffer));
}

// The None class's per-class flag, switched off while the preview draws (its
// objects keep the attributes the preview gives them).
int32_t NoneClass() { return gSDK ? gSDK->GetNoneClass() : -1; }

}  // namespace

lmd_zeichnen::lmd_zeichnen() : m_saved(std::make_unique<kx_attribute_set>()) { m_saved->set_all_used(1); }

// Drops the pointer but does not delete the symbol: the dialog's m_preview_symbols list still
// refers to it and get_preview_symbol uses it again.
lmd_zeichnen::~lmd_zeichnen() { forget_symbol(); }

// After this m_saved is null, so saving and restoring the document attributes do nothing; both
// test for it.
void lmd_zeichnen::release() {
  if (!m_initialised) return;
  forget_symbol();
  m_saved.reset();
}

void lmd_zeichnen::forget_symbol() {
  if (m_initialised) m_symbol = nullptr;
}

// Prepares the context for one control and may be called again for another. The dialog has to be
// stored before define_rect, which gives up without one, and the mirror switches are cleared first
// so that the new mapping starts unmirrored. Pushed attributes of an earlier use are discarded.
void lmd_zeichnen::init_item(kx_lm_dlg* dialog, int32_t item, double x1, double y1, double x2, double y2,
                             bool fitWidth, bool fitHeight) {
  m_fill_background = false;
  m_d = dialog;
  // With a null dialog the previous callback pointer stays in place.
  if (dialog) m_cb = dialog->host();
  m_symbol = nullptr;
  m_nesting = 0;
  clear_mirror_x();
  clear_mirror_y();
  m_item = item;
  define_rect(item, x1, y1, x2, y2, fitWidth, fitHeight);
  reset_attribute_stack();
  m_initialised = true;
  m_arc_chords = false;
  m_chord_step = 1.0;
  // A context aimed at another control starts from the standard dimensions.
  m_style = lmd_masstil();
  // Negative limits switch off the clamping in rounded_text_size, which asks for two positive
  // ones.
  m_min_text = m_max_text = -9876.0;
}

// Sets up the mapping between the world rectangle and the pixels of the item. The corners may come
// in any order. Four zeros mean that no rectangle is given; then the pixel rectangle serves as the
// world and one unit is one pixel.
void lmd_zeichnen::define_rect(int32_t item, double x1, double y1, double x2, double y2, bool fitWidth,
                               bool fitHeight) {
  if (!m_d) {
    Trace("!!!!!!!FEHLER: lmd_zeichnen::define_rect item %ld m_d NULL\n", item);
    return;
  }
  // These values stay at 1 when an extent below turns out to be zero, so pixel sizes derived from
  // them remain usable.
  m_wpp_x = m_wpp_y = 1.0;
  m_item = item;
  const bool given = !(Zero(x1) && Zero(y1) && Zero(x2) && Zero(y2));
  if (given) {
    // World y grows upwards, so top takes the larger y, while in the pixel rectangle bottom is the
    // larger number.
    m_world[kLeft] = std::min(x1, x2);
    m_world[kRight] = std::max(x1, x2);
    m_world[kTop] = std::max(y1, y2);
    m_world[kBottom] = std::min(y1, y2);
  }
  int32_t w = -1, h = -1;
  m_d->get_item_size(item, w, h);
  m_pixel[kLeft] = 0;
  m_pixel[kTop] = 0;
  // Two pixels are taken off the item's size: a control 202 wide gives a right edge at 200.
  m_pixel[kRight] = w - 2;
  m_pixel[kBottom] = h - 2;
  m_pixel_w = w - 2;
  m_pixel_h = h - 2;
  if (!given)
    for (int i = 0; i < 4; ++i) m_world[i] = m_pixel[i];
  const double worldW = m_world[kRight] - m_world[kLeft];
  const double worldH = m_world[kBottom] - m_world[kTop];
  bool byWidth = fitWidth, byHeight = fitHeight;
  // With no fit requested, the direction needing more world units per pixel decides, so that the
  // whole rectangle fits. A world of 400 x 100 on 200 x 100 pixels needs 2 and 1 units, so the
  // width decides.
  if (!fitWidth && !fitHeight) {
    const bool degenerate =
        Zero(m_pixel[kBottom] - m_pixel[kTop]) || Zero(m_pixel[kRight] - m_pixel[kLeft]);
    if (!given || degenerate) {
      byWidth = true;
    } else {
      const double sx = worldW / (m_pixel[kRight] - m_pixel[kLeft]);
      const double sy = worldH / (m_pixel[kBottom] - m_pixel[kTop]);
      (std::fabs(sy) > std::fabs(sx) ? byHeight : byWidth) = true;
    }
  }
  // Fitting both directions stretches the picture: x and y may then have different scales. The
  // other two branches derive the second extent from the first and keep one scale.
  if (byWidth && byHeight) {
    m_map_w = worldW;
    m_map_h = worldH;
  } else if (byWidth) {
    m_map_w = worldW;
    // Continuing 400 x 100 on 200 x 100 pixels: 400 * 100 / 200 = 200 units of height, so the
    // rectangle's own 100 units fill the upper 50 pixel rows.
    m_map_h = m_map_w * m_pixel_h / m_pixel_w;
  } else {
    m_map_h = worldH;
    // Uses top minus bottom, not worldH, because worldH is negative for a given rectangle and
    // would turn the width negative.
    m_map_w = (m_world[kTop] - m_world[kBottom]) * m_pixel_w / m_pixel_h;
  }
  // The mapped height is kept negative, which turns the upward world y into downward pixel rows in
  // world_to_pixel_exact.
  if (m_map_h > 0) m_map_h = -m_map_h;
  if (std::fabs(worldW) > 0 && std::fabs(worldH) > 0 && std::fabs(m_pixel_w) > 0 && std::fabs(m_pixel_h) > 0) {
    m_wpp_x = std::fabs(worldW) / std::fabs(m_pixel_w);
    m_wpp_y = std::fabs(worldH) / std::fabs(m_pixel_h);
  }
}

// Applies the mirroring first and then the linear mapping from the top left corner. Nothing is
// clipped: points outside the rectangle give pixels outside the control. Either output may be
// null, which snap_x and snap_y use.
void lmd_zeichnen::world_to_pixel_exact(double x, double y, double* px, double* py) const {
  x = to_host_x(x);
  y = to_host_y(y);
  if (px) *px = (x - m_world[kLeft]) / m_map_w * m_pixel_w + m_pixel[kLeft];
  if (py) *py = (y - m_world[kTop]) / m_map_h * m_pixel_h + m_pixel[kTop];
}

void lmd_zeichnen::world_to_pixel(double x, double y, int32_t* px, int32_t* py) const {
  double ex = 0, ey = 0;
  world_to_pixel_exact(x, y, &ex, &ey);
  if (px) *px = kx_round(ex);
  if (py) *py = kx_round(ey);
}

// The steps of world_to_pixel_exact in opposite order: linear mapping first, mirroring last. The
// two undo each other because reflecting twice leads back to the start, so a change to one has to
// be made in the other.
void lmd_zeichnen::pixel_to_world(double px, double py, double* x, double* y) const {
  const double wx = (px - m_pixel[kLeft]) / m_pixel_w * m_map_w + m_world[kLeft];
  const double wy = (py - m_pixel[kTop]) / m_pixel_h * m_map_h + m_world[kTop];
  if (x) *x = to_host_x(wx);
  if (y) *y = to_host_y(wy);
}

// Returns the world positions of the upper left and lower right pixel corners. They are not
// sorted, and with one common scale they can enclose more than the rectangle passed to
// define_rect.
void lmd_zeichnen::get_world_rect(double* x1, double* y1, double* x2, double* y2) const {
  pixel_to_world(m_pixel[kLeft], m_pixel[kTop], x1, y1);
  pixel_to_world(m_pixel[kRight], m_pixel[kBottom], x2, y2);
}

// Measures another item with the scale of the current one, as if its upper left corner lay at
// pixel 0, 0. The 2 pixels are subtracted as in define_rect so that both sizes are comparable.
void lmd_zeichnen::get_item_world_rect(int32_t item, double* x1, double* y1, double* x2, double* y2) const {
  for (double* p : {x1, y1, x2, y2})
    if (p) *p = 0;
  int32_t w = -1, h = -1;
  if (m_d) m_d->get_item_size(item, w, h);
  pixel_to_world(0, 0, x1, y1);
  pixel_to_world(w - 2, h - 2, x2, y2);
}

// Moves x to the nearest pixel column by going to pixels, rounding and coming back. With left at 0
// and 2 units per pixel, 5.2 lies at pixel 2.6, is rounded to 3 and returns as 6.
double lmd_zeichnen::snap_x(double x) const {
  if (m_wpp_x <= 0) return x;
  double px = 0;
  // The y passed here merely fills the argument; the x mapping does not depend on it.
  world_to_pixel_exact(x, m_world[kTop], &px, nullptr);
  double wx = 0;
  pixel_to_world(kx_round(px), m_pixel[kTop], &wx, nullptr);
  return wx;
}

double lmd_zeichnen::snap_y(double y) const {
  if (m_wpp_y <= 0) return y;
  double py = 0;
  world_to_pixel_exact(m_world[kLeft], y, nullptr, &py);
  double wy = 0;
  pixel_to_world(m_pixel[kLeft], kx_round(py), nullptr, &wy);
  return wy;
}

void lmd_zeichnen::snap_point(WorldPt& p) const {
  p.x = snap_x(p.x);
  p.y = snap_y(p.y);
}

WorldPt lmd_zeichnen::to_host_point(const WorldPt& p) const { return Pt(to_host_x(p.x), to_host_y(p.y)); }

// Mirroring exchanges left and right or top and bottom, so the sides are sorted again afterwards.
WorldRect lmd_zeichnen::to_host_rect(const WorldRect& r) const {
  const double a = to_host_x(r.left), b = to_host_x(r.right);
  const double c = to_host_y(r.top), d = to_host_y(r.bottom);
  WorldRect out;
  out.left = std::min(a, b);
  out.right = std::max(a, b);
  out.top = std::max(c, d);
  out.bottom = std::min(c, d);
  return out;
}

// ---- attributes ----

void lmd_zeichnen::reset_attribute_stack() {
  // -1 stands for an empty stack; otherwise this is the index of the topmost saved level.
  m_stackptr = -1;
  m_stack.clear();
  m_stack.resize(kLmdStackSize);
  for (kx_attribute_set& s : m_stack) s.set_all_used(1);
}

// Saves the document's current default attributes on the next level. A pop_attrs must follow on
// each path out of the caller.
void lmd_zeichnen::push_attrs() {
  // On a full stack nothing is saved and the pointer stays, so the matching pop would take the
  // level of an enclosing push. Nesting therefore has to stay within kLmdStackSize.
  if (m_stackptr >= kLmdStackSize - 1) {
    Trace("FEHLER lmd_zeichnen (%ld)::push_attrs: m_stackptr = %ld\n", long(reinterpret_cast<intptr_t>(this)),
          m_stackptr);
    return;
  }
  if (m_stackptr < 0) m_stackptr = -1;
  ++m_stackptr;
  read_attribute_set(&m_stack[size_t(m_stackptr)]);
}

// Writes the topmost saved level back to the document's defaults and then drops it. On an empty
// stack the defaults stay as they are.
void lmd_zeichnen::pop_attrs() {
  if (m_stackptr < 0 || m_stackptr >= kLmdStackSize) {
    Trace("FEHLER lmd_zeichnen (%ld)::pop_attrs: m_stackptr = %ld\n", long(reinterpret_cast<intptr_t>(this)),
          m_stackptr);
    return;
  }
  apply_attribute_set(&m_stack[size_t(m_stackptr)]);
  --m_stackptr;
}

// This copy is separate from the stack, so it outlives reset_attribute_stack and a push left open
// during the drawing.
void lmd_zeichnen::save_document_attributes() {
  if (m_saved) read_attribute_set(m_saved.get());
}

void lmd_zeichnen::restore_document_attributes() {
  if (m_saved) apply_attribute_set(m_saved.get());
}

bool lmd_zeichnen::read_attribute_set(kx_attribute_set* set) const {
  if (!set) return false;
  // Falls back to the global callback when no dialog has supplied one.
  set->read_from_document(m_cb ? m_cb : gHostCallBack, true);
  return true;
}

void lmd_zeichnen::apply_attribute_set(const kx_attribute_set* set) const {
  if (set) set->write_to_document(m_cb ? m_cb : gHostCallBack);
}

// ---- colours and lines ----

const lmd_named_color kLmdColors[20] = {
    {"black", 0, 0, 0},
    {"white", 65535, 65535, 65535},
    {"light_blue", 16383, 16383, 65535},
    {"yellow", 65535, 65535, 0},
    {"light_red", 65535, 16383, 16383},
    {"green", 16383, 39321, 16383},
    {"dark_blue", 0, 0, 43253.1},
    {"pale_blue", 32767, 32767, 65535},
    {"dark_red", 45874.5, 0, 0},
    {"pink", 65535, 39321, 39321},
    {"dark_green", 0, 32767, 0},
    {"pale_green", 32767, 65535, 32767},
    {"dark_grey", 21845, 21845, 21845},
    {"grey", 32767, 32767, 32767},
    {"light_grey", 49151.25, 49151.25, 49151.25},
    {"orange", 65535, 52428, 19660.5},
    {"purple", 39321, 0, 39321},
    {"brown", 32767.5, 20971.2, 10485.6},
    {"tan", 51772.65, 38665.65, 26214},
    {"light_pink", 65535, 49151.25, 49151.25},
};

// Reads up to three comma-separated numbers: "100, 200,300" gives 100, 200 and 300. Outputs
// without a field keep their value, and fields after the third are ignored.
void lmd_zeichnen::parse_rgb_text(const TXString& text, double* red, double* green, double* blue) {
  double* out[3] = {red, green, blue};
  int n = 0;
  std::string collected;
  const std::string bytes = text.GetStdString();
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    const bool last = i + 1 == bytes.size();
    // Spaces are dropped while collecting, except as the very last character, where one joins the
    // final number.
    if (c != ',' && (c != ' ' || last)) collected += c;
    // The end of the text closes a field as a comma does, because the last number has no comma
    // after it.
    if (c == ',' || last) {
      if (n < 3 && out[n]) *out[n] = TXString(collected.c_str()).atof();
      ++n;
      collected.clear();
    }
  }
}

void lmd_zeichnen::get_background_color(double* red, double* green, double* blue) {
  // The face colour of KX owner-drawn controls: one home for it.
  double r = 16000, g = 16000, b = 16000;
  // The presets above remain in effect for whatever this call does not set.
  kx_dialog_face_colour(r, g, b);
  if (red) *red = r;
  if (green) *green = g;
  if (blue) *blue = b;
}

void lmd_zeichnen::get_background_color(lmd_color* out) {
  if (!out) return;
  double r = 0, g = 0, b = 0;
  get_background_color(&r, &g, &b);
  *out = lmd_color{int32_t(r), int32_t(g), int32_t(b)};
}

lmd_color lmd_zeichnen::get_background_color() {
  lmd_color c;
  get_background_color(&c);
  return c;
}

// Picks the document's line style for a dash pattern. The tests run in order: no gaps gives 2, the
// style set_line_solid uses; unequal dashes come next, where 6 and 2 differ by 4 and give -6,
// while 8 and 2 differ by 6 and give -9; equal dashes are then sorted by length, so 4 and 4 give
// -3.
int32_t lmd_zeichnen::line_style_for_dashes(int16_t dash1, int16_t gap1, int16_t dash2, int16_t gap2) {
  if (gap1 == 0 && gap2 == 0) return 2;
  if (dash1 != dash2) return std::abs(dash2 - dash1) < 6 ? -6 : -9;
  if (dash1 > 5) return -4;
  if (dash1 == 4 || dash1 == 5) return -3;
  if (dash1 == 1) return -5;
  return -1;
}

int16_t lmd_zeichnen::color_index(int16_t r, int16_t g, int16_t b) {
  return kx_rgb_to_color_index(uint16_t(r), uint16_t(g), uint16_t(b));
}

// Changes the chosen parts of the document's default colours. The record is read first and written
// back whole, so the parts not chosen keep their colour. Objects created later take these
// defaults, which is why callers bracket this with push_attrs and pop_attrs.
void lmd_zeichnen::set_default_color(double r, double g, double b, bool pen, bool fillFore, bool fillBack) {
  // The channels run from 0 to 65535 and may carry fractions, as some entries of kLmdColors do;
  // they are rounded before the colour table index is looked up.
  const int16_t index = kx_rgb_to_color_index(kx_round(r), kx_round(g), kx_round(b));
  ColorRecord colors;
  JD_GetDefaultColors(gHostCallBack, &colors);
  if (pen) colors.penFore = uint16_t(index);
  if (fillFore) colors.fillFore = uint16_t(index);
  if (fillBack) colors.fillBack = uint16_t(index);
  JD_SetDefaultColors(gHostCallBack, colors);
}

void lmd_zeichnen::set_pen_color(double r, double g, double b) { set_default_color(r, g, b, true, false, false); }
void lmd_zeichnen::set_fill_color(double r, double g, double b) { set_default_color(r, g, b, false, true, true); }
void lmd_zeichnen::set_fill_fore_color(double r, double g, double b) {
  set_default_color(r, g, b, false, true, false);
}
void lmd_zeichnen::set_fill_back_color(double r, double g, double b) {
  set_default_color(r, g, b, false, false, true);
}

void lmd_zeichnen::copy_colors(const lmd_color_pair* source, lmd_color_pair* target) {
  if (!source || !target) return;
  target->first = source->first;
  set_pen_color(&source->first);
  set_fill_color(&source->second);
}

void lmd_zeichnen::default_colors() {
  set_pen_color(0, 0, 0);
  set_fill_color(65535, 65535, 65535);
}

// Sets a colour by its name in kLmdColors. Family 0 is the pen, 1 both fill colours, 2 the fill
// foreground and 3 the fill background. An unknown name or family gives false and changes nothing.
// The comparison is case-sensitive and name must not be null.
bool lmd_zeichnen::named_color(int32_t family, const char* name) {
  for (const lmd_named_color& c : kLmdColors) {
    if (std::string(c.name) != name) continue;
    // The fill families have no tan.
    if (family != 0 && std::string(name) == "tan") return false;
    switch (family) {
      case 0:
        set_pen_color(c.red, c.green, c.blue);
        return true;
      case 1:
        set_fill_color(c.red, c.green, c.blue);
        return true;
      case 2:
        set_fill_fore_color(c.red, c.green, c.blue);
        return true;
      case 3:
        set_fill_back_color(c.red, c.green, c.blue);
        return true;
      default:
        return false;
    }
  }
  return false;
}

void lmd_zeichnen::set_fill_pattern_routine(int16_t pattern) {
  JD_SetDefaultFillPattern(gHostCallBack, pattern);
}

void lmd_zeichnen::set_fill_pattern(int16_t pattern) {
  if (gSDK) gSDK->SetDefaultFillPattern(pattern);
}
void lmd_zeichnen::set_pen_pattern(int16_t value) {
  if (gSDK) gSDK->SetDefaultPenPattern(value);
}
void lmd_zeichnen::set_pen_width_mm(double mm) {
  // Converts millimetres to thousandths of an inch: 0.25 mm is 9.84 and becomes 10.
  if (gSDK) gSDK->SetDefaultPenPattern(int16_t(kx_round(mm / 25.4 * 1000.0)));
}
void lmd_zeichnen::set_line_kind(int16_t kind) {
  // Values other than 1 and 2 give the solid style.
  if (gSDK) gSDK->SetDefaultLineStyle(kind == 1 ? -1 : kind == 2 ? -5 : 2);
}
void lmd_zeichnen::set_line_solid() {
  if (gSDK) gSDK->SetDefaultLineStyle(2);
}
void lmd_zeichnen::fill_with_background() {
  double r = 0, g = 0, b = 0;
  get_background_color(&r, &g, &b);
  set_fill_color(r, g, b);
}

// Gives the drawing a starting point that does not depend on the user's settings: a fresh
// attribute set, then a black pen and white fill. It overwrites the document's defaults, so
// save_document_attributes has to run before it.
void lmd_zeichnen::reset_attributes() {
  kx_attribute_set fresh;
  fresh.set_all_used(1);
  // The class part as the document knows it, so that applying it names a
  // class the document has.
  fresh.klasse.normalise(m_cb ? m_cb : gHostCallBack);
  apply_attribute_set(&fresh);
  // Comes after the fresh set has been applied, which could otherwise overwrite the two colours.
  default_colors();
}

// ---- drawing ----

KDObjectHandle lmd_zeichnen::get_preview_symbol() {
  if (!m_d || !gSDK) return nullptr;
  if (m_initialised) m_symbol = nullptr;
  // Looks for the symbol made earlier for this control, so that repeated drawing does not add a
  // new definition to the document each time. Items of 0 or less are not looked up and get a new
  // symbol per call.
  if (m_item > 0)
    for (auto& [item, symbol] : m_d->m_preview_symbols)
      if (item == m_item && symbol) {
        // The symbol of an earlier drawing is emptied and used again.
        kx_delete_container_members(gHostCallBack, symbol, false);
        m_symbol = symbol;
        return m_symbol;
      }
  TXString name("KX Preview");
  // The name must be unique in the document, since several previews can exist side by side.
  kx_make_unique_name(name);
  // The preview knows this as "CreateNamedSymbolDefinition"; the SDK's
  // dialog services, where the operation is defined (a new empty symbol
  // definition of the name), call it CreateSymbolDefinition, and the
  // operation is theirs.
  m_symbol = gSDK->CreateSymbolDefinition(name);
  // Listing it under the item number is what lets the next drawing find it again.
  if (m_symbol) m_d->m_preview_symbols.emplace_back(m_item, m_symbol);
  return m_symbol;
}

// Opens a drawing. While one is open a further call returns at once, so the symbol is not emptied
// halfway through.
void lmd_zeichnen::begin_drawing() {
  if (m_nesting >= 1) return;
  // The flag has to be read before it is switched off; end_drawing writes this value back.
  m_saved_class_flag = gSDK->GetClassFlag(NoneClass());
  gSDK->SetClassFlag(NoneClass(), false);
  if (!get_preview_symbol()) return;
  ++m_nesting;
  reset_attribute_stack();
  // Must come before reset_attributes, or the user's own defaults would be replaced before they
  // were saved.
  save_document_attributes();
  reset_attributes();
  m_current = Pt(0, 0);
  // Protects the freshly reset attributes from the settings made for the background or the frame
  // below.
  push_attrs();
  const double minX = m_world[kLeft], maxX = m_world[kRight];
  const double minY = std::min(m_world[kTop], m_world[kBottom]), maxY = std::max(m_world[kTop], m_world[kBottom]);
  // Both branches begin the symbol with something that spans the whole world rectangle, so the
  // picture has at least that extent even if the later shapes are small.
  if (m_fill_background) {
    gSDK->SetDefaultPenPattern(1);
    double r = 0, g = 0, b = 0;
    get_background_color(&r, &g, &b);
    // Pen and both fill colours are the same, so the edge of the background does not stand out
    // from its area.
    set_default_color(r, g, b, true, true, true);
    push_attrs();
    gSDK->SetDefaultFillPattern(1);
    KDObjectHandle poly = JD_CreatePolygon(gHostCallBack);
    for (const WorldPt& p : {Pt(minX, maxY), Pt(maxX, maxY), Pt(maxX, minY), Pt(minX, minY)})
      JD_AddPolyVertex(gHostCallBack, poly, reflect(p.x, p.y), 0, 0, true);
    JD_SetPolyClosed(gHostCallBack, poly, true);
    kx_reset_object(gHostCallBack, poly);
    m_current = Pt(minX, minY);
    add_to_preview(poly);
    pop_attrs();
  } else {
    gSDK->SetDefaultPenPattern(0);
    draw_rect_frame(minX, minY, maxX, maxY);
  }
  pop_attrs();
}

// Closes the drawing: completes the symbol, puts the user's attributes back, then has the control
// show the result. The class flag comes last, after the objects have been created and refreshed.
void lmd_zeichnen::end_drawing() {
  if (m_symbol && gSDK) {
    KDObjectHandle lastLine = nullptr;
    // The member list is walked to its end because other objects may follow the last line.
    for (KDObjectHandle h = gSDK->GetFirstMemberObject(m_symbol); h; h = gSDK->GetNextObject(h))
      if (gSDK->GetObjectType(h) == 2) lastLine = h;
    if (lastLine)
      if (KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, lastLine)) add_to_preview(copy);
  }
  if (m_saved) restore_document_attributes();
  if (m_symbol && m_d) refresh_preview();
  if (m_nesting > 0) --m_nesting;
  if (gSDK) gSDK->SetClassFlag(NoneClass(), m_saved_class_flag);
}

// Shows the finished symbol in the control. The symbol is reset before it is handed over, so the
// image is taken from up-to-date geometry.
void lmd_zeichnen::refresh_preview() {
  if (!m_symbol || !m_d) return;
  // The picture lies on the ground plane whatever plane the document's
  // objects are drawn on.
  kx_set_planar_refs_zero(m_symbol);
  kx_reset_object(gHostCallBack, m_symbol);
  // An owner-drawn control shows a copy of the preview symbol as its image.
  if (m_item >= 1)
    if (kx_custom_control_reg* reg = m_d->custom_control_registration(m_item); reg && reg->control) {
      set_custom_control_image(*reg, m_symbol);
      return;
    }
  kx_symbol_preview preview;
  // The ordinary preview identifies the symbol by its name, so the name is fetched here from the
  // handle; without the SDK it is empty.
  md_update_symbolpreview(m_cb ? m_cb : gHostCallBack, m_d->dialog_id(), m_item, [&] {
    TXString name;
    if (gSDK) gSDK->GetObjectName(m_symbol, name);
    return name;
  }(), preview);
}

void lmd_zeichnen::add_to_preview(KDObjectHandle object) {
  if (object && m_symbol && gSDK) gSDK->AddObjectToContainer(object, m_symbol);
}

// Returns the last member of the symbol. If that has type 0, one step is made to its neighbour,
// whose type is not tested again. The result can be null.
KDObjectHandle lmd_zeichnen::last_drawn_object() const {
  if (!m_symbol || !gSDK) return nullptr;
  KDObjectHandle h = gSDK->GetLastMemberObject(m_symbol);
  if (h && gSDK->GetObjectType(h) == 0) h = gSDK->GetNeighbourObject(h);
  return h;
}

void lmd_zeichnen::move_to(double x, double y) { m_current = Pt(x, y); }

// Draws from the current point and moves the current point to the end. m_current is kept
// unmirrored; the reflection is applied just to the two points handed to the line, otherwise a
// chain of calls would mirror its points twice.
void lmd_zeichnen::line_to(double x, double y) {
  KDObjectHandle line = JD_CreateLine(gHostCallBack, reflect(m_current.x, m_current.y), reflect(x, y));
  if (line && m_symbol) add_to_preview(line);
  // The point advances even if no line was created, so the following segment still starts in the
  // right place.
  m_current = Pt(x, y);
}

// Draws four separate lines and leaves the current point at the lower left corner.
void lmd_zeichnen::draw_rect_frame(double x1, double y1, double x2, double y2) {
  const double minX = std::min(x1, x2), maxX = std::max(x1, x2), minY = std::min(y1, y2), maxY = std::max(y1, y2);
  move_to(minX, minY);
  line_to(minX, maxY);
  line_to(maxX, maxY);
  line_to(maxX, minY);
  line_to(minX, minY);
}

void lmd_zeichnen::draw_lines(const WorldPt* points, int32_t count, bool closed) {
  if (!points || count < 2) return;
  move_to(points[0].x, points[0].y);
  for (int32_t i = 1; i < count; ++i) line_to(points[i].x, points[i].y);
  // Two points are not closed, since that would draw the same segment a second time.
  if (closed && count > 2) line_to(points[0].x, points[0].y);
}

void lmd_zeichnen::draw_polyline(const WorldPt* points, int32_t count) {
  if (!points || count < 2) return;
  push_attrs();
  set_fill_pattern_routine(0);
  draw_lines(points, count, false);
  pop_attrs();
}

// Adds one polygon with its own colours and pattern. Null colours for the fill keep the current
// ones. The pushed attributes are restored at the end, so a caller that wants to draw on in these
// colours must set them itself.
void lmd_zeichnen::draw_polygon(const WorldPt* points, int32_t count, int16_t fillPattern, bool closed,
                                bool keepOutline, const lmd_color* pen, const lmd_color* fillFore,
                                const lmd_color* fillBack) {
  if (!points || count < 2) return;
  push_attrs();
  set_fill_pattern(fillPattern);
  if (fillFore) set_fill_fore_color(fillFore->red, fillFore->green, fillFore->blue);
  if (fillBack) set_fill_back_color(fillBack->red, fillBack->green, fillBack->blue);
  if (pen) set_pen_color(pen);
  // Line weight 0 stands in for having no outline; pop_attrs brings the earlier weight back.
  if (!keepOutline) JD_SetDefaultLineWeight(gHostCallBack, 0);
  KDObjectHandle poly = JD_CreatePolygon(gHostCallBack);
  JD_SetPolyClosed(gHostCallBack, poly, closed);
  for (int32_t i = 0; i < count; ++i) JD_AddPolyVertex(gHostCallBack, poly, reflect(points[i].x, points[i].y), 0, 0, true);
  JD_SetPolyClosed(gHostCallBack, poly, closed);
  kx_reset_object(gHostCallBack, poly);
  m_current = points[count - 1];
  add_to_preview(poly);
  pop_attrs();
}

// Uses the current fill colour with pattern 1. The corners may be given in any order.
void lmd_zeichnen::draw_filled_rect(const WorldPt& a, const WorldPt& b, bool keepOutline) {
  push_attrs();
  if (!keepOutline) JD_SetDefaultLineWeight(gHostCallBack, 0);
  set_fill_pattern_routine(1);
  WorldRect r;
  r.top = std::max(a.y, b.y);
  r.left = std::min(a.x, b.x);
  r.bottom = std::min(a.y, b.y);
  r.right = std::max(a.x, b.x);
  // The rectangle goes to the helper as a whole and not vertex by vertex through reflect, so it
  // has to be mirrored here.
  add_to_preview(kx_create_rect_polygon(gHostCallBack, to_host_rect(r), true));
  pop_attrs();
}

// Covers the area with a white rectangle; the objects below stay in the symbol. It therefore hides
// just what was drawn before it.
void lmd_zeichnen::erase_rect(const WorldPt& a, const WorldPt& b) {
  push_attrs();
  set_fill_color(65535, 65535, 65535);
  draw_filled_rect(a, b, false);
  pop_attrs();
}

// ---- placing controls and callouts ----

void lmd_zeichnen::place_control(int32_t item, double x, double y, int32_t anchor) {
  if (!m_d || item < 1 || anchor < 1 || anchor > 9) return;
  int32_t px = 0, py = 0;
  world_to_pixel(x, y, &px, &py);
  // In a mirrored picture the control has to lie on the other side of the point, so left and right
  // anchors change places: 6 becomes 4, while 5 and 8 keep their column.
  if (m_mirror_x) {
    static const int32_t kSwap[10] = {0, 3, 2, 1, 6, 5, 4, 9, 8, 7};
    anchor = kSwap[anchor];
  }
  // Leaves a gap of 2 pixels between point and control. With anchor 4 the left edge meets the
  // point and the control extends to the right, so it is pushed further right.
  if (anchor == 4) px += 2;
  if (anchor == 6) px -= 2;
  if (anchor == 2) py += 2;
  if (anchor == 8) py -= 2;
  // Through the dialog's item cache, so that its later placements see
  // where this one put the control.
  int32_t dl = 0, dt = 0, l = 0, t = 0, r = 0, b = 0;
  // The pixel position is relative to the preview control, so that control's own position in the
  // dialog is needed to convert it.
  if (!m_d->get_item_rect(m_item, &dl, &dt, nullptr, nullptr)) return;
  if (!m_d->get_item_rect(item, &l, &t, &r, &b)) return;
  // Anchor 6 gives column 2 and row 1: the right edge at half height.
  const int32_t column = (anchor - 1) % 3, row = (anchor - 1) / 3;
  const int32_t ax = column == 0 ? l : column == 1 ? (l + r) / 2 : r;
  const int32_t ay = row == 0 ? t : row == 1 ? (t + b) / 2 : b;
  // A relative move: the wanted dialog position minus where the anchor point lies now.
  m_d->move_item_by(item, px + dl - ax + 1, py + dt - ay + 1);
}

// Clears the path and markers for reuse. The setters append to what is stored, so a callout used a
// second time needs this first.
void preview_callout::reset() {
  value_count = 0;
  anchor = -1;
  kind = -1;
  for (double& v : values) v = -9876.0;
  for (WorldPt& m : markers) m = Pt(-9876.0, -9876.0);
  marker_count = 0;
}

// Ignores undefined values, which lets set_path and set_points pass on their optional arguments
// unchecked. At most 12 values are kept.
bool preview_callout::add_value(double v) {
  if (kx_is_undefined(v) || value_count >= 12) return false;
  values[value_count++] = v;
  return true;
}

// Both coordinates should be defined: if just one is stored, the pairs that path reads afterwards
// are shifted by one value.
bool preview_callout::add_point(const WorldPt& p) {
  const bool x = add_value(p.x);
  const bool y = add_value(p.y);
  return x && y;
}

bool preview_callout::add_marker(double x, double y) {
  if (kx_is_undefined(x) || kx_is_undefined(y) || marker_count >= 12) return false;
  markers[marker_count++] = Pt(x, y);
  return true;
}

// Stores a leader path that starts at the middle of the edge from c2 to c3 lying at c1, then turns
// by right angles to c4, c5 and c6. The anchor for the control at its end is derived from the last
// leg when the path ends at c5.
int32_t preview_callout::set_path(int32_t k, int32_t defaultAnchor, double c1, double c2, double c3, double c4,
                                  double c5, double c6) {
  kind = k;
  anchor = defaultAnchor;
  for (double c : {c1, c2, c3, c4, c5, c6}) add_value(c);
  // Without c5, or with a c6, the anchor stays the default one passed in, and the return value is
  // 0 or 1 and not the anchor.
  if (kx_is_undefined(c5)) return 0;
  if (!kx_is_undefined(c6)) return 1;
  // Compares the start of the path with c5, its end along the same axis. For kinds 0 and 1 that
  // axis is y: from the middle of 0 and 20, which is 10, to 40 the path rises, so the control gets
  // anchor 8 and sits above the end. For other kinds it is x, with anchors 4 and 6.
  const bool up = (c2 + c3) / 2 <= c5;
  if (k == 0 || k == 1)
    anchor = up ? 8 : 2;
  else
    anchor = up ? 4 : 6;
  return anchor;
}

// Kind 5 takes its values as x, y pairs, so up to six points can be given.
void preview_callout::set_points(double c1, double c2, double c3, double c4, double c5, double c6, double c7,
                                 double c8, double c9, double c10, double c11, double c12, int32_t a) {
  kind = 5;
  anchor = a;
  for (double c : {c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, c11, c12}) add_value(c);
}

void preview_callout::set_point_array(const WorldPt* points, int32_t count, int32_t a) {
  kind = 5;
  anchor = a;
  if (!points || count <= 0) return;
  for (int32_t i = 0; i < count; ++i) add_point(points[i]);
}

// Turns the stored values into points and returns their number. For kinds other than 5 the first
// point is written without a test, so capacity must be at least 1.
int32_t preview_callout::path(WorldPt* out, int32_t capacity) const {
  int32_t n = 0;
  if (kind == 5) {
    // Stops before a last value that has no partner, so an odd count does not read beyond the
    // stored values.
    for (int32_t i = 0; i + 1 < value_count && n < capacity && n < 6; i += 2) out[n++] = Pt(values[i], values[i + 1]);
    return n;
  }
  bool horizontal = true;
  WorldPt p = Pt(-9876.0, -9876.0);
  // Values 0 to 2 describe the measured edge. Kinds 0 and 1 have it vertical at x = values[0] and
  // leave horizontally; kinds 2 and 4 have it horizontal at y = values[0] and leave vertically.
  if ((kind == 0 || kind == 1) && value_count >= 3) {
    p = Pt(values[0], (values[1] + values[2]) / 2);
  } else if ((kind == 2 || kind == 4) && value_count >= 3) {
    p = Pt((values[1] + values[2]) / 2, values[0]);
    horizontal = false;
  }
  out[n++] = p;
  // Each further value changes one coordinate, alternating between x and y. Kind 0 with 10, 0, 20,
  // 30, 40 gives (10, 10), then (30, 10), then (30, 40).
  for (int32_t i = 3; i < value_count && n < capacity; ++i) {
    if (horizontal)
      p.x = values[i];
    else
      p.y = values[i];
    horizontal = !horizontal;
    out[n++] = p;
  }
  return n;
}

// A path of fewer than two points has no end; the outputs then hold -9876 and the result is false.
bool preview_callout::end_point(double* x, double* y) const {
  if (x) *x = -9876.0;
  if (y) *y = -9876.0;
  WorldPt points[16];
  const int32_t n = path(points, 16);
  if (n < 2) return false;
  if (x) *x = points[n - 1].x;
  if (y) *y = points[n - 1].y;
  return true;
}

// Draws the measured edge, the path and the markers in light red. With fewer than 4 stored values
// nothing appears, not even the markers.
void preview_callout::draw(lmd_zeichnen* z) const {
  if (!z || value_count < 4) return;
  z->push_attrs();
  z->set_pen_color(65535, 16383, 16383);
  WorldPt points[16];
  const int32_t n = path(points, 16);
  // The edge from values[1] to values[2] is a line of its own, since the path starts in its
  // middle. Kind 5 has no such edge.
  if (kind != 5 && (kind == 0 || kind == 1 || kind == 2 || kind == 4)) {
    if (kind == 0 || kind == 1)
      z->draw_line(values[0], values[1], values[0], values[2]);
    else
      z->draw_line(values[1], values[0], values[2], values[0]);
  }
  if (n >= 2) z->draw_lines(points, n, false);
  if (marker_count > 0) {
    z->set_fill_color(65535, 16383, 16383);
    const double wx = z->world_per_pixel_x(), wy = z->world_per_pixel_y();
    for (int16_t i = 0; i < marker_count; ++i) {
      // A marker is a box 2 pixels wide whose lower left corner lies one pixel off the marker's
      // point; snapping the corner keeps its edges on pixel boundaries.
      const double x0 = z->snap_x(markers[i].x - wx), y0 = z->snap_y(markers[i].y - wy);
      z->fill_box_as_pixel(x0, y0, x0 + 2 * wx, y0 + 2 * wy, false);
    }
  }
  z->pop_attrs();
}

void preview_callout::place_control_at_end(lmd_zeichnen* z, int32_t item) const {
  double x = 0, y = 0;
  if (!z || !z->dialog() || item < 1 || !end_point(&x, &y)) return;
  z->place_control(item, x, y, anchor);
}

// Places the first control at the end of the path and the second beside it, on the side away from
// the path. For the middle column leftForCentre decides the side.
void preview_callout::place_controls_at_end(lmd_zeichnen* z, int32_t item, int32_t item2, bool leftForCentre) const {
  if (!z) return;
  place_control_at_end(z, item);
  kx_lm_dlg* d = z->dialog();
  if (!d || item2 <= 0 || item < 1 || anchor < 1 || anchor > 9) return;
  const int32_t column = (anchor - 1) % 3;
  bool right = column == 0 || (column == 1 && !leftForCentre);
  // place_control has exchanged the left and right anchors in a mirrored picture, so the second
  // control has to change sides as well.
  if (z->mirrored_x()) right = !right;
  // The first control may have moved: both rectangles are read afresh.
  if (!d->load_item_info(item) || !d->load_item_info(item2)) return;
  d->center_vertically(item2, item);
  int32_t l = 0, r = 0, l2 = 0, r2 = 0;
  if (!d->get_item_rect(item, &l, nullptr, &r, nullptr) || !d->get_item_rect(item2, &l2, nullptr, &r2, nullptr)) return;
  // Leaves 10 pixels between the two. With r = 120 and l2 = 40 the second control moves by 90 and
  // starts at 130.
  const int32_t dx = right ? r + 10 - l2 : l - 10 - r2;
  d->move_item_by(item2, dx, 0);
  d->center_vertically(item2, item);
  if (anchor >= 7) d->move_item_by(item2, 0, -2);
}

// ---- dashes, arcs and marks ----

void lmd_zeichnen::draw_dashed_line(const WorldPt& p1, const WorldPt& p2, int16_t dash1, int16_t gap1,
                                    int16_t dash2, int16_t gap2) {
  // A pattern whose lengths add up to less than 1 would not advance along the line, and equal
  // points have no direction.
  if (dash1 + gap1 + dash2 + gap2 < 1 || kx_points_equal(p1, p2)) return;
  const double length = kx_distance_2d(p1, p2);
  const double theta = kx_direction_angle(p1, p2);
  // The length of a pixel's diagonal in world units serves for all directions: a pixel of 3 by 4
  // units gives 5.
  const double r = std::sqrt(m_wpp_x * m_wpp_x + m_wpp_y * m_wpp_y);
  // The points along the direction through the polar point, whose axis
  // directions are exact.
  auto at = [&](double t) {
    WorldPt q;
    kx_polar_point_2d(p1, theta, t, q);
    return q;
  };
  double t = 0;
  // With a unit of 5, a line of 12 and the pattern 1, 1, 1, 1, the first dash runs from 0 to 5,
  // the gap to 10, and the second dash is cut at 12. The limit on the rounds ends the loop for
  // extremely long lines.
  for (int round = 0; round < 300001; ++round) {
    double end = std::min(t + dash1 * r, length);
    draw_line(at(t).x, at(t).y, at(end).x, at(end).y);
    t = end + gap1 * r;
    if (t >= length) break;
    end = std::min(t + dash2 * r, length);
    draw_line(at(t).x, at(t).y, at(end).x, at(end).y);
    t = end + gap2 * r;
    if (t >= length) break;
  }
}

void lmd_zeichnen::draw_dashed(double x1, double y1, double x2, double y2, int16_t dash1, int16_t gap1,
                               int16_t dash2, int16_t gap2) {
  push_attrs();
  draw_dashed_line(Pt(x1, y1), Pt(x2, y2), dash1, gap1, dash2, gap2);
  pop_attrs();
}

// Adds an arc, with start and sweep in degrees counted counterclockwise and the radius in world
// units. A radius of zero draws nothing.
void lmd_zeichnen::draw_arc(const WorldPt& centre, double radius, double start, double sweep, bool filled,
                            bool outlined) {
  if (Zero(radius)) return;
  // In chord mode an outlined arc becomes a chain of lines without a fill. It needs no mirroring
  // here because line_to reflects the points.
  if (outlined && m_arc_chords && m_chord_step > 0) {
    int32_t n = int32_t(std::floor(sweep / m_chord_step));
    // At least five chords are used. A sweep of 90 with a step of 20 would give 4, so 5 chords of
    // 18 degrees are drawn.
    if (n <= 5) n = 5;
    const double step = kx_deg_to_rad_value(sweep / n);
    const double a0 = kx_deg_to_rad_value(start);
    auto on = [&](double a) { return Pt(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)); };
    move_to(on(a0).x, on(a0).y);
    for (int32_t i = 1; i < n; ++i) line_to(on(a0 + i * step).x, on(a0 + i * step).y);
    // The end is computed directly from the sweep, so the last chord closes exactly there and does
    // not depend on the divided step.
    const double a1 = a0 + sweep * 3.14159265358979323846 / 180.0;
    line_to(on(a1).x, on(a1).y);
    return;
  }
  // Mirroring reverses the direction of the arc, so its old end becomes the new start. Start 200
  // with sweep 90 gives 180 - 200 - 90 = -110, brought into range as 250. The box alone would only
  // move the centre.
  if (m_mirror_x) start = std::fmod(std::fmod(180.0 - start - sweep, 360.0) + 360.0, 360.0);
  push_attrs();
  if (!filled) set_fill_pattern_routine(0);
  if (!outlined) JD_SetDefaultLineWeight(gHostCallBack, 0);
  WorldRect box;
  box.left = centre.x - radius;
  box.right = centre.x + radius;
  box.top = centre.y + radius;
  box.bottom = centre.y - radius;
  add_to_preview(gSDK ? gSDK->CreateArcInRect(to_host_rect(box), start, sweep) : nullptr);
  pop_attrs();
}

void lmd_zeichnen::draw_circle(const WorldPt& centre, double radius, const lmd_color* pen) {
  push_attrs();
  set_pen_color(pen);
  draw_arc(centre, radius, 0, 360, false, true);
  pop_attrs();
}

// Fills one pixel: the point is snapped and a box reaching half a pixel to each side is drawn
// around it. A null colour uses the current pen and fill.
void lmd_zeichnen::draw_pixel(double x, double y, const lmd_color* colour) {
  push_attrs();
  if (colour) {
    set_pen_color(colour);
    set_fill_color(colour);
  }
  x = snap_x(x);
  y = snap_y(y);
  const double hx = m_wpp_x / 2, hy = m_wpp_y / 2;
  fill_box_as_pixel(x - hx, y - hy, x + hx, y + hy, true);
  m_current = Pt(x - hx, y - hy);
  pop_attrs();
}

void lmd_zeichnen::fill_box_as_pixel(double left, double bottom, double right, double top, bool hairline) {
  push_attrs();
  set_fill_pattern(1);
  if (hairline) JD_SetDefaultLineWeight(gHostCallBack, 0);
  KDObjectHandle poly = JD_CreatePolygon(gHostCallBack);
  for (const WorldPt& p : {Pt(left, top), Pt(right, top), Pt(right, bottom), Pt(left, bottom)})
    JD_AddPolyVertex(gHostCallBack, poly, reflect(p.x, p.y), 0, 0, true);
  JD_SetPolyClosed(gHostCallBack, poly, true);
  kx_reset_object(gHostCallBack, poly);
  add_to_preview(poly);
  pop_attrs();
}

void lmd_zeichnen::draw_pixel_at(int32_t px, int32_t py, const lmd_color* colour) {
  double x = 0, y = 0;
  pixel_to_world(px, py, &x, &y);
  draw_pixel(x, y, colour);
}

void lmd_zeichnen::draw_tee_h(double x1, double x2, double y, double yStem) {
  draw_line(x1, y, x2, y);
  const double mid = (x1 + x2) / 2;
  draw_line(mid, y, mid, yStem);
}

void lmd_zeichnen::draw_tee_v(double x, double xStem, double y1, double y2) {
  draw_line(x, y1, x, y2);
  const double mid = (y1 + y2) / 2;
  draw_line(xStem, mid, x, mid);
}

// Circle and crosshair take their size from the x scale for both directions, so the mark keeps its
// round shape in world units: radius 5 pixels, arms 10 pixels.
void lmd_zeichnen::draw_target(double x, double y) {
  push_attrs();
  const lmd_color pen{65535, 16383, 16383};
  set_pen_color(&pen);
  set_fill_pattern_routine(0);
  push_attrs();
  draw_arc(Pt(x, y), 5 * m_wpp_x, 0, 360, false, true);
  pop_attrs();
  const double c = 10 * m_wpp_x;
  draw_line(x - c, y, x + c, y);
  draw_line(x, y - c, x, y + c);
  pop_attrs();
}

void lmd_zeichnen::draw_pin(double x, double y, const lmd_color* pen) {
  // The push depends on pen, and so must the pop at the end; without a pen the caller's attributes
  // are used directly.
  if (pen) {
    push_attrs();
    set_pen_color(pen);
  }
  x = snap_x(x);
  y = snap_y(y);
  const double px = m_wpp_x;
  draw_arc(Pt(x, y), 2 * px, 0, 360, false, true);
  // Two strokes, each from 2 pixels off the centre in one direction, so
  // long in another.
  const struct {
    double from, to, length;
  } strokes[2] = {{30, 55, 2}, {330, 335, 2.5}};
  constexpr double kDegree = 3.14159265358979323846 / 180;
  for (const auto& st : strokes) {
    // The strokes start 2 pixels from the centre, which is on the circle just drawn.
    const double sx = x + 2 * px * std::cos(st.from * kDegree), sy = y + 2 * px * std::sin(st.from * kDegree);
    draw_line(sx, sy, sx + st.length * px * std::cos(st.to * kDegree), sy + st.length * px * std::sin(st.to * kDegree));
  }
  if (pen) pop_attrs();
}

// Two vertical strokes at -1 and +2 pixels cross two horizontal ones at -1 and +1. With square
// pixels the horizontal strokes run from -3 to +4, which is 2 pixels beyond the vertical ones on
// either side.
void lmd_zeichnen::draw_hash(double x, double y) {
  x = snap_x(x);
  y = snap_y(y);
  const double px = m_wpp_x, py = m_wpp_y, d = 2 * py;
  for (double dx : {-1.0, 2.0})
    draw_line(snap_x(x + dx * px), snap_y(y - 3 * py), snap_x(x + dx * px), snap_y(y + 3 * py));
  for (double dy : {-1.0, 1.0})
    draw_line(snap_x(x - px - d), snap_y(y + dy * py), snap_x(x + 2 * px + d), snap_y(y + dy * py));
}

void lmd_zeichnen::apply_style_colors(const lmd_masstil* style) {
  if (!style) return;
  set_pen_color(&style->line_colour);
  // Both fill colours are set alike, so a filled arrowhead has a single colour.
  set_fill_fore_color(style->arrow_colour.red, style->arrow_colour.green, style->arrow_colour.blue);
  set_fill_back_color(style->arrow_colour.red, style->arrow_colour.green, style->arrow_colour.blue);
}

// Draws an arrowhead with its tip at x, y. With toward set the base lies at larger x, so the arrow
// points to smaller x; otherwise the reverse.
void lmd_zeichnen::arrow_h(double x, double y, bool toward, const lmd_masstil* style) {
  if (!style) return;
  push_attrs();
  apply_style_colors(style);
  const double f = snap_x((toward ? 1 : -1) * style->h_arrow_length * m_wpp_x);
  // Half the width of the head is 0.707 of its length, about 45 degrees at the tip for half of it
  // being 35.
  const double g = snap_y(style->h_arrow_length * m_wpp_y * 0.707);
  const WorldPt tri[3] = {Pt(x, y), Pt(x + f, y - g), Pt(x + f, y + g)};
  if (style->open_arrows) {
    draw_line(x, y, x + f, y - g);
    draw_line(x, y, x + f, y + g);
  } else {
    draw_polygon(tri, 3, 1, true, true);
  }
  pop_attrs();
}

// The vertical counterpart: with toward set the base lies above the tip and the arrow points down.
// Open arrows take both length and half width from open_arrow_size.
void lmd_zeichnen::arrow_v(double x, double y, bool toward, const lmd_masstil* style) {
  if (!style) return;
  push_attrs();
  apply_style_colors(style);
  const double length = style->open_arrows ? style->open_arrow_size : style->v_arrow_length;
  const double g = snap_y((toward ? 1 : -1) * length * m_wpp_y);
  const double h = snap_x(style->open_arrows ? style->open_arrow_size * m_wpp_x : m_wpp_x * style->v_arrow_length * 0.707);
  const WorldPt tri[3] = {Pt(x, y), Pt(x - h, y + g), Pt(x + h, y + g)};
  if (style->open_arrows) {
    draw_line(x, y, x - h, y + g);
    draw_line(x, y, x + h, y + g);
  } else {
    draw_polygon(tri, 3, 1, true, true);
  }
  pop_attrs();
}

// Draws a horizontal dimension line with arrows, ticks and dashed extensions. A null style means
// the context's own m_style.
void lmd_zeichnen::draw_dim_h(double y, double x1, double x2, bool extendDown, int32_t extLeft, int32_t extRight,
                              const lmd_masstil* given) {
  const lmd_masstil* style = given ? given : &m_style;
  y = snap_y(y);
  x1 = snap_x(x1);
  x2 = snap_x(x2);
  // The arrow directions below assume x1 on the left. After the swap extLeft belongs to the
  // smaller x, whatever order the caller used.
  if (x1 > x2) std::swap(x1, x2);
  push_attrs();
  set_pen_color(&style->line_colour);
  draw_line(x1, y, x2, y);
  set_fill_color(&style->arrow_colour);
  const double m = std::fabs(x1 - x2), l = style->inside_minimum * m_wpp_x;
  // If there is room the arrows lie between the ends and point outwards; otherwise they lie
  // outside and point in. With inside_minimum 20 and 0.5 units per pixel the limit is 10: a
  // distance of 12 has them inside, 8 outside.
  arrow_h(x1, y, m >= l, style);
  arrow_h(x2, y, m < l, style);
  const int32_t k = style->h_tick;
  if (k > 0) {
    draw_line(x1, y - k * m_wpp_y, x1, y + k * m_wpp_y);
    draw_line(x2, y - k * m_wpp_y, x2, y + k * m_wpp_y);
  }
  const double v = extendDown ? -1 : 1;
  auto extension = [&](double x, int32_t ext) {
    if (ext < 1) return;
    // The extension begins where the tick ends, so the two do not overlap, and is 2 * ext + 1
    // pixels long: ext 3 gives 7. Values below 1 draw none.
    const double from = y + v * k * m_wpp_y;
    draw_dashed_line(Pt(x, from), Pt(x, from + (2 * ext + 1) * v * m_wpp_y), 1, 1, 1, 1);
  };
  extension(x1, extLeft);
  extension(x2, extRight);
  pop_attrs();
}

// Works as draw_dim_h with the axes exchanged; after the sort extLow belongs to the smaller y. Its
// extensions use dashes and gaps of 2 and not of 1.
void lmd_zeichnen::draw_dim_v(double x, double y1, double y2, bool extendLeft, int32_t extLow, int32_t extHigh,
                              const lmd_masstil* given) {
  const lmd_masstil* style = given ? given : &m_style;
  x = snap_x(x);
  y1 = snap_y(y1);
  y2 = snap_y(y2);
  if (y1 > y2) std::swap(y1, y2);
  push_attrs();
  set_pen_color(&style->line_colour);
  draw_line(x, y1, x, y2);
  set_fill_color(&style->arrow_colour);
  const double m = std::fabs(y1 - y2), l = style->inside_minimum * m_wpp_y;
  arrow_v(x, y1, m >= l, style);
  arrow_v(x, y2, m < l, style);
  // The vertical ticks are drawn even at half-length 0.
  const int32_t k = style->v_tick;
  draw_line(x - k * m_wpp_x, y1, x + k * m_wpp_x, y1);
  draw_line(x - k * m_wpp_x, y2, x + k * m_wpp_x, y2);
  const double v = extendLeft ? -1 : 1;
  auto extension = [&](double y, int32_t ext) {
    if (ext < 1) return;
    const double from = x + v * k * m_wpp_x;
    draw_dashed_line(Pt(from, y), Pt(from + (2 * ext + 1) * v * m_wpp_x, y), 2, 2, 2, 2);
  };
  extension(y1, extLow);
  extension(y2, extHigh);
  pop_attrs();
}

// Converts a world height to points and back, so that the result corresponds to a size the font
// class yields in points.
double lmd_zeichnen::rounded_text_size(CallBackBlock* cb, double world) const {
  schriftgroessekram14 size;
  size.world = world;
  size.mode = schriftgroessekram14::kWorld;
  size.compute_from(cb, schriftgroessekram14::kWorld);
  size.mode = schriftgroessekram14::kPoints;
  // The world size is cleared before the second computation, so that it has to be derived from the
  // points found by the first.
  size.world = -9876.0;
  size.compute_from(cb, schriftgroessekram14::kPoints);
  double rounded = size.get_world(cb);
  // Written as a negation so that NaN also falls back to the size passed in.
  if (!(rounded > 0)) rounded = world;
  // Limits apply when both are positive and the lower one is really smaller; two equal limits do
  // not clamp.
  if (m_min_text > 0 && m_max_text > 0 && m_min_text < m_max_text) rounded = std::clamp(rounded, m_min_text, m_max_text);
  return rounded;
}

// Creates a text, scales it so that its size in points matches pixels of the preview, and
// optionally brings it into a height range. Just the insertion point is mirrored; the text stays
// readable and its alignment unchanged. Empty text or a null font draws nothing.
void lmd_zeichnen::draw_text(CallBackBlock* cb, const TXString& text, double x, double y, int32_t alignment,
                             const fontkram14* font, int16_t fillPattern, double minHeight, double maxHeight,
                             double angle) {
  if (text.IsEmpty() || !font) return;
  push_attrs();
  // Works on a copy, because resolve needs an object it may change while the caller's font is
  // const.
  fontkram14 f = *font;
  f.resolve(cb);
  set_fill_pattern(fillPattern);
  const WorldPt at = reflect(x, y);
  // The alignment is passed through two document preferences, which have to be set before the text
  // is created. Their old values are kept here and written back at the end.
  const int16_t column = kx_get_preference_short(cb, 82), row = kx_get_preference_short(cb, 83);
  if (alignment >= 1 && alignment <= 9) {
    // Splits 1 to 9 into a column of 1 to 3 and a row of 1, 3 or 5: alignment 5 gives 2 and 3,
    // alignment 9 gives 3 and 5.
    kx_set_preference_short(cb, 82, int16_t((alignment - 1) % 3 + 1), false);
    kx_set_preference_short(cb, 83, int16_t((alignment - 1) / 3 * 2 + 1), false);
  }
  KDObjectHandle t = gSDK ? gSDK->CreateText(text, at, int32_t(0), int32_t(0)) : nullptr;
  if (t) {
    f.apply_to_object(cb, t, -1, -1, nullptr);
    kx_reset_object(cb, t);
    // Cleared while the new text is measured and resized.
    if (gSDK) gSDK->SetObjectFlag(t, false);
    // The scale that shows the font's points at their size in pixels.
    WorldRect box{};
    const double h = kx_get_object_bounds(cb, t, box, true) ? std::fabs(box.top - box.bottom) / 1.15 : 0;
    // The factor is the wanted height, points times world units per pixel, over the measured
    // height. Without a measured height it stays 1.
    double w = h > 0 ? f.size.get_points(cb) * m_wpp_y / h : 1;
    double size = 0;
    if (gSDK) gSDK->GetTextSize(t, 0, size);
    if (size > 0) {
      const double shown = rounded_text_size(cb, size * w);
      // The factor is recomputed from the rounded size, so that size * w below is that rounded
      // size.
      if (shown > 0) w = shown / size;
      gSDK->SetTextSizeRange(t, 0, int32_t(text.GetLength()), size * w);
      // The height asked for.
      if (minHeight > 0 && minHeight <= maxHeight) {
        const double now = size * w;
        // With a range of 8 to 12, a height of 15 becomes 12, one of 6 becomes 8, and 10 is left
        // alone. Callers pass -1 for both limits to skip this.
        const double target = now > maxHeight ? maxHeight : std::max(minHeight, now);
        if (now > 0 && std::fabs(target - now) > 1e-10)
          gSDK->SetTextSizeRange(t, 0, int32_t(text.GetLength()), rounded_text_size(cb, now * target / now));
      }
    }
    if (gSDK) gSDK->SetObjectFlag(t, true);
    // Rotated after its size is final, around the insertion point, which therefore stays in place.
    if (std::fabs(angle) > 1e-10 && gSDK) gSDK->RotateObject(t, at, angle);
    add_to_preview(t);
  }
  if (column >= 0) kx_set_preference_short(cb, 82, column, false);
  if (row >= 0) kx_set_preference_short(cb, 83, row, false);
  pop_attrs();
}

// Draws an arrowhead in any direction. The direction is in radians and leads from the tip to the
// base, so the arrow points the opposite way.
void lmd_zeichnen::slanted_arrow(const WorldPt& tip, double direction, const lmd_masstil& style) {
  const double length = (m_wpp_x + m_wpp_y) / 2 * style.slanted_arrow_length;
  const WorldPt t = Pt(snap_x(tip.x), snap_y(tip.y));
  const WorldPt b1 = Pt(t.x + length * std::cos(direction + style.arrow_half_angle),
                        t.y + length * std::sin(direction + style.arrow_half_angle));
  const WorldPt b2 = Pt(t.x + length * std::cos(direction - style.arrow_half_angle),
                        t.y + length * std::sin(direction - style.arrow_half_angle));
  const WorldPt tri[3] = {t, b1, b2};
  push_attrs();
  // The triangle is filled without an outline and its edges are then drawn as lines in the current
  // pen.
  draw_polygon(tri, 3, 1, true, false);
  move_to(t.x, t.y);
  line_to(b1.x, b1.y);
  line_to(b2.x, b2.y);
  line_to(t.x, t.y);
  pop_attrs();
}

void lmd_zeichnen::draw_dim_aligned(double x1, double y1, double x2, double y2, const lmd_masstil* style) {
  if (!style) return;
  x1 = snap_x(x1), x2 = snap_x(x2), y1 = snap_y(y1), y2 = snap_y(y2);
  push_attrs();
  double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
  world_to_pixel_exact(x1, y1, &px1, &py1);
  world_to_pixel_exact(x2, y2, &px2, &py2);
  // Measured in pixels, because slanted_inside_minimum is a pixel count and the scales of x and y
  // may differ.
  const double pixels = std::hypot(px2 - px1, py2 - py1);
  set_pen_color(&style->line_colour);
  set_fill_fore_color(style->arrow_colour.red, style->arrow_colour.green, style->arrow_colour.blue);
  set_fill_back_color(style->arrow_colour.red, style->arrow_colour.green, style->arrow_colour.blue);
  draw_line(x1, y1, x2, y2);
  const double theta = std::atan2(y2 - y1, x2 - x1), half = 3.14159265358979323846 / 2;
  const double tick = (m_wpp_x + m_wpp_y) / 2 * style->slanted_tick;
  for (const WorldPt& e : {Pt(x1, y1), Pt(x2, y2)}) {
    const double ax = e.x + tick * std::cos(theta + half), ay = e.y + tick * std::sin(theta + half);
    // The second end is the first one mirrored through the end point, 2 * e - a, which centres the
    // tick on the dimension line.
    draw_line(ax, ay, 2 * e.x - ax, 2 * e.y - ay);
  }
  // On a short line both arrows are turned by 180 degrees, so they lie outside the ends and point
  // inwards.
  const double turn = pixels < style->slanted_inside_minimum ? 2 * half : 0;
  slanted_arrow(Pt(x1, y1), theta + turn, *style);
  slanted_arrow(Pt(x2, y2), theta + 2 * half + turn, *style);
  pop_attrs();
}

// Draws an arc from a counterclockwise to b, or from b to a with reverse, with an arrow at either
// end. The radius comes from a alone, while b's arrow is put at b itself, so both points should be
// equally far from the centre.
void lmd_zeichnen::draw_dim_angular(const WorldPt& centre, const WorldPt& a, const WorldPt& b, bool reverse,
                                    const lmd_masstil* style) {
  if (!style) return;
  constexpr double kDegree = 3.14159265358979323846 / 180;
  push_attrs();
  set_pen_color(&style->line_colour);
  set_fill_fore_color(style->arrow_colour.red, style->arrow_colour.green, style->arrow_colour.blue);
  set_fill_back_color(style->arrow_colour.red, style->arrow_colour.green, style->arrow_colour.blue);
  const double toA = std::atan2(a.y - centre.y, a.x - centre.x), toB = std::atan2(b.y - centre.y, b.x - centre.x);
  push_attrs();
  set_fill_pattern_routine(0);
  const double radius = std::hypot(a.x - centre.x, a.y - centre.y);
  const double start = (reverse ? toB : toA) / kDegree;
  double sweep = (reverse ? toA : toB) / kDegree - start;
  // Angles from atan2 jump at 180 degrees: from 170 to -170 the difference is -340, which becomes
  // the intended 20.
  if (sweep < 0) sweep += 360;
  push_attrs();
  draw_arc(centre, radius, start, sweep, false, true);
  pop_attrs();
  pop_attrs();
  const double quarter = 90 * kDegree;
  // The arrows lie along the tangent, a quarter turn from the radius, with their bases towards the
  // inside of the arc; reverse turns them because the arc then lies on the other side.
  slanted_arrow(a, reverse ? toA - quarter : toA + quarter, *style);
  slanted_arrow(b, reverse ? toB + quarter : toB - quarter, *style);
  pop_attrs();
}

// Draws an axis-parallel line with open arrows at its ends. Slanted lines and single points are
// left out, since the two tests then agree.
void lmd_zeichnen::draw_dim_axis(double x1, double y1, double x2, double y2, lmd_masstil* style) {
  if (!style) return;
  const bool vertical = std::fabs(x1 - x2) < 1e-10, horizontal = std::fabs(y1 - y2) < 1e-10;
  if (vertical == horizontal) return;
  push_attrs();
  set_pen_color(&style->line_colour);
  draw_line(x1, y1, x2, y2);
  pop_attrs();
  const bool open = style->open_arrows;
  // The caller's style is changed for the duration of the arrow calls and put back afterwards,
  // which is why it is not const. One style must not be shared with a drawing that runs in
  // between.
  style->open_arrows = true;
  if (vertical) {
    arrow_v(x1, y1, y1 < y2, style);
    arrow_v(x2, y2, y2 < y1, style);
  } else {
    arrow_h(x1, y1, x1 < x2, style);
    arrow_h(x2, y2, x2 < x1, style);
  }
  style->open_arrows = open;
}

// Sets single pixels: the tip, then two arms stepping away diagonally, opposite to the direction
// pointed in.
void lmd_zeichnen::draw_pixel_chevron_h(int32_t px, int32_t py, bool right, const lmd_masstil* given) {
  const lmd_masstil* style = given ? given : &m_style;
  auto at = [&](int32_t x, int32_t y) { draw_pixel_at(x, y, &style->line_colour); };
  at(px, py);
  int32_t d = right ? -1 : 1;
  // draw_pixel_at undoes the mirroring of the pixel position, so px is the real column on the
  // control; the direction has to be turned by hand.
  if (m_mirror_x) d = -d;
  for (int32_t i = 1; i <= style->open_arrow_size; ++i) {
    at(px + i * d, py - i);
    at(px + i * d, py + i);
  }
}

void lmd_zeichnen::draw_pixel_chevron_v(int32_t px, int32_t py, bool up, const lmd_masstil* given) {
  const lmd_masstil* style = given ? given : &m_style;
  auto at = [&](int32_t x, int32_t y) { draw_pixel_at(x, y, &style->line_colour); };
  at(px, py);
  // Pixel rows grow downwards, so a chevron pointing up has its arms at larger rows.
  int32_t d = up ? 1 : -1;
  if (m_mirror_y) d = -d;
  for (int32_t i = 1; i <= style->open_arrow_size; ++i) {
    at(px - i, py + i * d);
    at(px + i, py + i * d);
  }
}

void lmd_zeichnen::draw_cross(double x, double y, const lmd_color* pen, int32_t halfPixels) {
  push_attrs();
  set_pen_color(pen);
  const double cx = halfPixels * m_wpp_x, cy = halfPixels * m_wpp_y;
  draw_line(x - cx, y - cy, x + cx, y + cy);
  draw_line(x - cx, y + cy, x + cx, y - cy);
  pop_attrs();
}

// ---- further forms of the drawing operations ----

void lmd_zeichnen::draw_line_dashed(double x1, double y1, double x2, double y2, bool dashed) {
  if (dashed)
    draw_dashed(x1, y1, x2, y2, 1, 1, 1, 1);
  else
    draw_line(x1, y1, x2, y2);
}

// The pattern starts anew at each point, so every corner lies on the start of a dash.
void lmd_zeichnen::draw_dashed_lines(const WorldPt* points, int32_t count, bool closed) {
  if (!points || count < 2) return;
  for (int32_t i = 1; i < count; ++i) {
    push_attrs();
    draw_dashed_line(points[i - 1], points[i], 1, 1, 1, 1);
    pop_attrs();
  }
  if (closed && count > 2) draw_dashed(points[count - 1].x, points[count - 1].y, points[0].x, points[0].y, 1, 1, 1, 1);
}

void lmd_zeichnen::draw_dashed_rect(const WorldPt& a, const WorldPt& b) {
  const WorldPt corners[5] = {a, Pt(b.x, a.y), b, Pt(a.x, b.y), a};
  // A corner with an undefined coordinate drops the two edges that meet there. If a.x is
  // undefined, only the edge at b.x remains.
  auto defined = [](const WorldPt& p) { return p.x != -9876.0 && p.y != -9876.0; };
  for (int i = 0; i < 4; ++i) {
    const WorldPt &from = corners[i], &to = corners[i + 1];
    if (defined(from) && defined(to) && !kx_points_equal(from, to)) draw_dashed(from, to, 2, 2, 2, 2);
  }
}

void lmd_zeichnen::draw_outlined_polygon(const WorldPt* points, int32_t count, bool closed) {
  push_attrs();
  draw_polygon(points, count, 1, closed, false);
  draw_lines(points, count, closed);
  pop_attrs();
}

void lmd_zeichnen::draw_colored_polygon(const WorldPt* points, int32_t count, bool closed, bool outline,
                                        const lmd_color* pen, const lmd_color* fill) {
  push_attrs();
  if (fill) {
    set_fill_fore_color(fill->red, fill->green, fill->blue);
    set_fill_back_color(fill->red, fill->green, fill->blue);
  }
  // draw_polygon sets the pen for itself and takes it back, so it is needed here for the lines
  // drawn after it.
  set_pen_color(pen);
  if (!outline) JD_SetDefaultLineWeight(gHostCallBack, 0);
  draw_polygon(points, count, 1, closed, false, pen, fill, fill);
  if (outline && count > 1) draw_lines(points, count, closed);
  pop_attrs();
}

void lmd_zeichnen::draw_rect_polygon(const WorldPt& a, const WorldPt& b, int16_t fillPattern, bool keepOutline,
                                     const lmd_color* pen, const lmd_color* fillFore, const lmd_color* fillBack) {
  const double minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x), minY = std::min(a.y, b.y),
               maxY = std::max(a.y, b.y);
  const WorldPt corners[4] = {Pt(minX, maxY), Pt(maxX, maxY), Pt(maxX, minY), Pt(minX, minY)};
  draw_polygon(corners, 4, fillPattern, true, keepOutline, pen, fillFore, fillBack);
}

void lmd_zeichnen::draw_arc_styled(const WorldPt& centre, double radius, double start, double sweep,
                                   int16_t fillPattern, bool outlined, const lmd_color* pen,
                                   const lmd_color* fillFore, const lmd_color* fillBack) {
  push_attrs();
  set_fill_pattern(fillPattern);
  set_pen_color(pen);
  if (fillFore) set_fill_fore_color(fillFore->red, fillFore->green, fillFore->blue);
  if (fillBack) set_fill_back_color(fillBack->red, fillBack->green, fillBack->blue);
  if (!outlined) JD_SetDefaultLineWeight(gHostCallBack, 0);
  // Passing filled for a nonzero pattern keeps draw_arc from replacing the pattern just set with
  // 0.
  draw_arc(centre, radius, start, sweep, fillPattern != 0, outlined);
  pop_attrs();
}

void lmd_zeichnen::draw_arc_outline(const WorldPt& centre, double radius, double start, double sweep,
                                    const lmd_color* pen) {
  push_attrs();
  set_pen_color(pen);
  draw_arc(centre, radius, start, sweep, false, true);
  pop_attrs();
}

// The arc starts at a, which also gives the radius; b contributes just its direction. With full a
// whole circle is drawn and b is ignored.
void lmd_zeichnen::draw_arc_through(const WorldPt& centre, const WorldPt& a, const WorldPt& b, bool full,
                                    bool reverse, const lmd_color* pen) {
  push_attrs();
  set_fill_pattern_routine(0);
  const double radius = kx_distance_2d(centre, a);
  double start = kx_direction_angle_deg(centre, a), sweep = 360;
  if (!full) {
    const double end = kx_direction_angle_deg(centre, b);
    // Reverse runs counterclockwise from b to a. With a at 30 and b at 300 degrees the sweep is
    // -270, corrected to 90, starting at 300.
    if (reverse) {
      sweep = start - end;
      start = end;
    } else {
      sweep = end - start;
    }
    if (sweep < 0) sweep += 360;
  }
  draw_arc_outline(centre, radius, start, sweep, pen);
  pop_attrs();
}

void lmd_zeichnen::draw_arc_through(const WorldPt& centre, const WorldPt& a, const WorldPt& b, bool full,
                                    bool reverse, int16_t dash1, int16_t gap1, int16_t dash2, int16_t gap2,
                                    const lmd_color* pen) {
  push_attrs();
  // A negative dash1 keeps the current line style.
  if (dash1 >= 0 && gSDK) gSDK->SetDefaultLineStyle(line_style_for_dashes(dash1, gap1, dash2, gap2));
  draw_arc_through(centre, a, b, full, reverse, pen);
  pop_attrs();
}

void lmd_zeichnen::draw_text_default_font(CallBackBlock* cb, const TXString& text, double x, double y,
                                          int32_t alignment, double angle) {
  if (text.IsEmpty()) return;
  fontkram14 font;
  font.read_from_document(cb);
  // The limits of -1 leave the size as the document's font gives it, without a height range.
  draw_text(cb, text, x, y, alignment, &font, 0, -1, -1, angle);
}

// Adjusts factor in place so that size * factor is a height rounded_text_size returns. It stays
// unchanged if no positive size results.
void lmd_zeichnen::text_size_factor(CallBackBlock* cb, double size, const fontkram14* font, double* factor) const {
  if (!(size > 0) || !font || !factor) return;
  const double shown = rounded_text_size(cb, *factor * size);
  if (shown > 0) *factor = shown / size;
}
