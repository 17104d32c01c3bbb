// The preview drawing context of KX dialogs: draws a schematic picture into
// one image control. The caller draws in world units of its own; the
// context maps a world rectangle onto the control's pixels, keeps a current
// point and a stack of saved drawing attributes, and puts every primitive
// into a preview symbol definition of the control, which the control shows
// when the drawing ends.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "HostTypes.h"
#include "kx/kxobjattr14.h"

class kx_lm_dlg;
// The KX attribute set: every default attribute of the document in one value.
using kx_attribute_set = objattrkram14;

inline constexpr int32_t kLmdStackSize = 12;

// A colour of three 16-bit components, and a pen colour with a fill colour.
struct lmd_color {
  int32_t red = 0, green = 0, blue = 0;
};
struct lmd_color_pair {
  lmd_color first, second;
};

// Named colours of the previews.
struct lmd_named_color {
  const char* name;
  double red, green, blue;
};
extern const lmd_named_color kLmdColors[20];

// How the preview draws dimensions: colours, arrow lengths and tick sizes
// in pixels, the length below which arrows go outside, open or filled
// arrows. The four settings and the two further ones are kept as given.
struct lmd_masstil {
  lmd_color line_colour, arrow_colour;
  double h_arrow_length = 3.0, v_arrow_length = 3.0;
  int32_t settings[4] = {8, 3, 8, 3};
  int32_t inside_minimum = 8;
  int32_t setting5 = 7;
  int32_t v_tick = 3, h_tick = 3;
  int32_t setting6 = 4;
  double slanted_arrow_length = 3.5, arrow_half_angle = 0.78539816339744830962, slanted_inside_minimum = 6.49,
         slanted_tick = 4.0;
  int32_t open_arrow_size = 4;
  bool open_arrows = false;
};

class fontkram14;

class lmd_zeichnen {
 public:
  lmd_zeichnen();
  virtual ~lmd_zeichnen();
  lmd_zeichnen(const lmd_zeichnen&) = delete;
  lmd_zeichnen& operator=(const lmd_zeichnen&) = delete;

  virtual void init_item(kx_lm_dlg* dialog, int32_t item, double x1, double y1, double x2, double y2,
                         bool fitWidth, bool fitHeight);
  virtual void hook() {}
  void release();
  void forget_symbol();

  void define_rect(int32_t item, double x1, double y1, double x2, double y2, bool fitWidth, bool fitHeight);
  void define_item_rect(int32_t item) { define_rect(item, 0, 0, 0, 0, true, true); }
  void set_mirror_x(double axis) { m_mirror_x = true, m_axis_x = axis; }
  void clear_mirror_x() { m_mirror_x = false, m_axis_x = -9876.0; }
  void set_mirror_y(double axis) { m_mirror_y = true, m_axis_y = axis; }
  void clear_mirror_y() { m_mirror_y = false, m_axis_y = -9876.0; }
  void set_fill_background(bool on) { m_fill_background = on; }

  // Mapping.
  void world_to_pixel(double x, double y, int32_t* px, int32_t* py) const;
  void world_to_pixel_exact(double x, double y, double* px, double* py) const;
  void pixel_to_world(double px, double py, double* x, double* y) const;
  void get_world_rect(double* x1, double* y1, double* x2, double* y2) const;
  void get_item_world_rect(int32_t item, double* x1, double* y1, double* x2, double* y2) const;
  double snap_x(double x) const;
  double snap_y(double y) const;
  void snap_point(WorldPt& p) const;
  double to_host_x(double x) const { return m_mirror_x ? 2 * m_axis_x - x : x; }
  double to_host_y(double y) const { return m_mirror_y ? 2 * m_axis_y - y : y; }
  WorldPt to_host_point(const WorldPt& p) const;
  WorldRect to_host_rect(const WorldRect& r) const;

  // Attributes.
  void reset_attribute_stack();
  void push_attrs();
  void pop_attrs();
  void save_document_attributes();
  void restore_document_attributes();
  bool read_attribute_set(kx_attribute_set* set) const;
  void apply_attribute_set(const kx_attribute_set* set) const;
  void reset_attributes();

  // Default colours and lines (the document defaults new objects take).
  void set_pen_color(double r, double g, double b);
  void set_fill_color(double r, double g, double b);
  void set_fill_fore_color(double r, double g, double b);
  void set_fill_back_color(double r, double g, double b);
  void set_pen_color(const lmd_color* c) {
    if (c) set_pen_color(c->red, c->green, c->blue);
  }
  void set_fill_color(const lmd_color* c) {
    if (c) set_fill_color(c->red, c->green, c->blue);
  }
  void copy_colors(const lmd_color_pair* source, lmd_color_pair* target);
  void default_colors();
  // The named palette colour for the pen (0), fill (1), fill foreground (2)
  // or fill background (3); false for a name the family lacks.
  bool named_color(int32_t family, const char* name);
  // The palette's colours by name for the pen, the fill and the fill's
  // foreground and background (pen_black, fill_dark_red, ...); tan is a pen
  // colour only.
#define LMD_PEN_COLOUR(c) \
  void pen_##c() { named_color(0, #c); }
#define LMD_FILL_COLOURS(c)                  \
  void fill_##c() { named_color(1, #c); }      \
  void fill_fore_##c() { named_color(2, #c); } \
  void fill_back_##c() { named_color(3, #c); }
#define LMD_FILL_PALETTE(X)                                                                                  \
  X(black) X(white) X(light_blue) X(yellow) X(light_red) X(green) X(dark_blue) X(pale_blue) X(dark_red) X(pink) \
  X(dark_green) X(pale_green) X(dark_grey) X(grey) X(light_grey) X(orange) X(purple) X(brown) X(light_pink)
  LMD_FILL_PALETTE(LMD_PEN_COLOUR)
  LMD_PEN_COLOUR(tan)
  LMD_FILL_PALETTE(LMD_FILL_COLOURS)
#undef LMD_FILL_PALETTE
#undef LMD_FILL_COLOURS
#undef LMD_PEN_COLOUR
  // Reads up to three comma-separated numbers (blanks skipped); outputs
  // without a number keep their values.
  static void parse_rgb_text(const TXString& text, double* red, double* green, double* blue);
  // The dialog background colour by the Windows version.
  static void get_background_color(double* red, double* green, double* blue);
  // The same colour as a record and as the answer.
  static void get_background_color(lmd_color* out);
  static lmd_color get_background_color();
  // The host line style of a dash pattern in pixels.
  static int32_t line_style_for_dashes(int16_t dash1, int16_t gap1, int16_t dash2, int16_t gap2);
  static int16_t color_index(int16_t r, int16_t g, int16_t b);
  void set_fill_pattern(int16_t pattern);
  // The same default through the numbered routine, as the outline-only
  // primitives (polylines, filled rectangles, arcs, targets, angular
  // dimensions) set it.
  void set_fill_pattern_routine(int16_t pattern);
  void set_pen_pattern(int16_t value);
  void set_pen_width_mm(double mm);
  void set_line_kind(int16_t kind);
  void set_line_solid();
  void fill_with_background();

  // Drawing.
  KDObjectHandle get_preview_symbol();
  void begin_drawing();
  void end_drawing();
  void refresh_preview();
  void reset_current_point() { m_current = {0, 0}; }
  void add_to_preview(KDObjectHandle object);
  KDObjectHandle last_drawn_object() const;
  void move_to(double x, double y);
  void line_to(double x, double y);
  void draw_line(double x1, double y1, double x2, double y2) {
    move_to(x1, y1);
    line_to(x2, y2);
  }
  void draw_line(const WorldPt& a, const WorldPt& b) { draw_line(a.x, a.y, b.x, b.y); }
  void draw_line_if(double x1, double y1, double x2, double y2, bool on) {
    if (on) draw_line(x1, y1, x2, y2);
  }
  void move_to(const WorldPt& p) { move_to(p.x, p.y); }
  void line_to(const WorldPt& p) { line_to(p.x, p.y); }
  void draw_rect_frame(double x1, double y1, double x2, double y2);
  void draw_rect_frame(const WorldPt& a, const WorldPt& b) { draw_rect_frame(a.x, a.y, b.x, b.y); }
  void draw_rect_frame(const WorldRect& r) { draw_rect_frame(r.left, r.top, r.right, r.bottom); }
  void draw_lines(const WorldPt* points, int32_t count, bool closed);
  void draw_polyline(const WorldPt* points, int32_t count);
  // A host polygon of the points with the pattern and the colours given
  // (null keeps a colour); line weight 0 unless the outline is kept.
  void draw_polygon(const WorldPt* points, int32_t count, int16_t fillPattern, bool closed, bool keepOutline,
                    const lmd_color* pen = nullptr, const lmd_color* fillFore = nullptr,
                    const lmd_color* fillBack = nullptr);
  void draw_filled_polygon(const WorldPt* points, int32_t count, bool closed, bool keepOutline) {
    draw_polygon(points, count, 1, closed, keepOutline);
  }
  // Dashes and gaps in pixels, measured along the pixel diagonal.
  void draw_dashed_line(const WorldPt& p1, const WorldPt& p2, int16_t dash1, int16_t gap1, int16_t dash2,
                        int16_t gap2);
  void draw_dashed(double x1, double y1, double x2, double y2, int16_t dash1 = 1, int16_t gap1 = 1,
                   int16_t dash2 = 1, int16_t gap2 = 1);
  void draw_dashed(const WorldPt& a, const WorldPt& b, int16_t dash1, int16_t gap1, int16_t dash2, int16_t gap2) {
    draw_dashed(a.x, a.y, b.x, b.y, dash1, gap1, dash2, gap2);
  }
  // Dashed (1, 1, 1, 1) or solid by the flag.
  void draw_line_dashed(double x1, double y1, double x2, double y2, bool dashed);
  void draw_line_dashed(const WorldPt& a, const WorldPt& b, bool dashed) { draw_line_dashed(a.x, a.y, b.x, b.y, dashed); }
  // Each segment dashed (1, 1, 1, 1), the closing one too when closed.
  void draw_dashed_lines(const WorldPt* points, int32_t count, bool closed);
  // The four sides dashed (2, 2, 2, 2), each only when its ends are defined
  // and apart.
  void draw_dashed_rect(const WorldPt& a, const WorldPt& b);
  // The polygon filled without outline, then its outline as lines.
  void draw_outlined_polygon(const WorldPt* points, int32_t count, bool closed);
  // Filled in the fill colour (foreground and background) with the pen
  // colour; the outline drawn as lines when asked, else line weight 0.
  void draw_colored_polygon(const WorldPt* points, int32_t count, bool closed, bool outline,
                            const lmd_color* pen = nullptr, const lmd_color* fill = nullptr);
  // The rectangle's corners as a closed polygon, top left first.
  void draw_rect_polygon(const WorldPt& a, const WorldPt& b, bool keepOutline) {
    draw_rect_polygon(a, b, 1, keepOutline);
  }
  void draw_rect_polygon(const WorldPt& a, const WorldPt& b, int16_t fillPattern, bool keepOutline,
                         const lmd_color* pen = nullptr, const lmd_color* fillFore = nullptr,
                         const lmd_color* fillBack = nullptr);
  // Degrees counter-clockwise from the x axis.
  void draw_arc(const WorldPt& centre, double radius, double start, double sweep, bool filled, bool outlined);
  void draw_circle(const WorldPt& centre, double radius, const lmd_color* pen);
  void draw_filled_circle(const WorldPt& centre, double radius, const lmd_color* pen, const lmd_color* fill) {
    draw_arc_filled(centre, radius, 0, 360, true, pen, fill);
  }
  // The arc in the fill pattern (0 unfilled) and the colours given (null
  // keeps one); line weight 0 unless outlined.
  void draw_arc_styled(const WorldPt& centre, double radius, double start, double sweep, int16_t fillPattern,
                       bool outlined, const lmd_color* pen = nullptr, const lmd_color* fillFore = nullptr,
                       const lmd_color* fillBack = nullptr);
  void draw_arc_filled(const WorldPt& centre, double radius, double start, double sweep, bool outlined,
                       const lmd_color* pen = nullptr, const lmd_color* fill = nullptr) {
    draw_arc_styled(centre, radius, start, sweep, 1, outlined, pen, fill, fill);
  }
  void draw_arc_outline(const WorldPt& centre, double radius, double start, double sweep, const lmd_color* pen);
  // The arc about the centre through a, to the direction of b (b to a with
  // reverse), or the whole circle; the dashed form sets the line style of
  // the pattern first unless dash1 is negative.
  void draw_arc_through(const WorldPt& centre, const WorldPt& a, const WorldPt& b, bool full, bool reverse,
                        const lmd_color* pen = nullptr);
  void draw_arc_through(const WorldPt& centre, const WorldPt& a, const WorldPt& b, bool full, bool reverse,
                        int16_t dash1, int16_t gap1, int16_t dash2, int16_t gap2, const lmd_color* pen = nullptr);
  void set_arc_chords(bool on, double stepDegrees) {
    m_arc_chords = on;
    m_chord_step = stepDegrees;
  }
  // A filled square of one pixel at the snapped point.
  void draw_pixel(double x, double y, const lmd_color* colour);
  // The same at pixel coordinates of the item.
  void draw_pixel_at(int32_t px, int32_t py, const lmd_color* colour);
  // A box filled as a pixel is: pushed, fill pattern 1 through the wide
  // interface, a hairline when asked, a closed host polygon over the box,
  // reset, moved into the symbol, popped; the pen stays as set.
  void fill_box_as_pixel(double left, double bottom, double right, double top, bool hairline);
  void draw_cross(double x, double y, const lmd_color* pen, int32_t halfPixels = 6);
  void draw_cross_sized(double x, double y, const lmd_color* pen, int32_t halfPixels) {
    draw_cross(x, y, pen, halfPixels);
  }
  // A T: the bar (x1, y)-(x2, y) with a stem from its middle to yStem;
  // the vertical form the bar (x, y1)-(x, y2) with a stem from xStem.
  void draw_tee_h(double x1, double x2, double y, double yStem);
  void draw_tee_v(double x, double xStem, double y1, double y2);
  // The forms with the stem's coordinate and the bar's swapped.
  void draw_tee_h_swapped(double x1, double x2, double yStem, double y) { draw_tee_h(x1, x2, y, yStem); }
  void draw_tee_v_swapped(double xStem, double x, double y1, double y2) { draw_tee_v(x, xStem, y1, y2); }
  // Marks of a fixed size in pixels: a target (a circle of 5 pixels with a
  // cross of 10 each way, in light red), a pin (a circle of 2 pixels with
  // two strokes) and a hash (two vertical and two horizontal strokes).
  void draw_target(double x, double y);
  void draw_pin(double x, double y, const lmd_color* pen);
  void draw_hash(double x, double y);
  // Dimensions in the context's dimension style (or one given; none draws
  // nothing): a horizontal one at y from x1 to x2 with ticks, arrows
  // outward (inward from outside when shorter than the inside minimum) and
  // dashed extension lines of 2 * ext + 1 pixels below (extendDown) or
  // above; the vertical one turned; an axis dimension of a horizontal or
  // vertical line with open arrows at both ends.
  void draw_dim_h(double y, double x1, double x2, bool extendDown, int32_t extLeft, int32_t extRight,
                  const lmd_masstil* style = nullptr);
  void draw_dim_v(double x, double y1, double y2, bool extendLeft, int32_t extLow, int32_t extHigh,
                  const lmd_masstil* style = nullptr);
  void draw_dim_axis(double x1, double y1, double x2, double y2, lmd_masstil* style);
  void draw_dim_axis_h(double y, double x1, double x2, lmd_masstil* style) { draw_dim_axis(x1, y, x2, y, style); }
  void draw_dim_axis_v(double x, double y1, double y2, lmd_masstil* style) { draw_dim_axis(x, y1, x, y2, style); }
  // A text at (x, y) in the font, aligned by the cell 1 to 9 of a 3 x 3
  // grid (read like a keypad from the top left), scaled so that the font's
  // point size shows at its size in pixels (rounded to whole points, kept
  // within the context's text size limits and, when given, within
  // minHeight..maxHeight), turned by the angle in degrees.
  void draw_text(CallBackBlock* cb, const TXString& text, double x, double y, int32_t alignment,
                 const fontkram14* font, int16_t fillPattern, double minHeight, double maxHeight, double angle);
  void draw_text_font(CallBackBlock* cb, const TXString& text, double x, double y, int32_t alignment,
                      const fontkram14* font, int16_t fillPattern, double angle) {
    draw_text(cb, text, x, y, alignment, font, fillPattern, -1, -1, angle);
  }
  // In the document's default font, unfilled, without height limits.
  void draw_text_default_font(CallBackBlock* cb, const TXString& text, double x, double y, int32_t alignment,
                              double angle);
  // The factor that shows a text of the size at whole points, within the
  // context's text size limits; unchanged for a size of 0 or less.
  void text_size_factor(CallBackBlock* cb, double size, const fontkram14* font, double* factor) const;
  void set_min_text_size(double h) {
    if (!m_mirror_x && !m_mirror_y) m_min_text = h < 0 ? -h : h;
  }
  void set_max_text_size(double h) {
    if (!m_mirror_x && !m_mirror_y) m_max_text = h < 0 ? -h : h;
  }
  // An aligned dimension p1-p2 with slanted ticks and filled, outlined
  // arrows (turned outside when shorter than the slanted inside minimum);
  // an angular one: the arc about the centre from a to b (b to a with
  // reverse) with arrows along its tangents.
  void draw_dim_aligned(double x1, double y1, double x2, double y2, const lmd_masstil* style);
  void draw_dim_angular(const WorldPt& centre, const WorldPt& a, const WorldPt& b, bool reverse,
                        const lmd_masstil* style);
  // An arrow with its tip at (x, y); toward: its barbs lie on the positive
  // side, so it points the negative way.
  void arrow_h(double x, double y, bool toward, const lmd_masstil* style);
  void arrow_v(double x, double y, bool toward, const lmd_masstil* style);
  // Pixel chevrons: a pixel and open-arrow-size pixels on either diagonal.
  void draw_pixel_chevron_h(int32_t px, int32_t py, bool right, const lmd_masstil* style);
  void draw_pixel_chevron_v(int32_t px, int32_t py, bool up, const lmd_masstil* style);
  void apply_style_colors(const lmd_masstil* style);
  lmd_masstil& dimension_style() { return m_style; }
  void draw_filled_rect(const WorldPt& a, const WorldPt& b, bool keepOutline);
  void erase_rect(const WorldPt& a, const WorldPt& b);
  void draw_filled_rect(const WorldRect& r) { draw_filled_rect(Pt2(r.left, r.top), Pt2(r.right, r.bottom), true); }
  void draw_filled_rect(double x1, double y1, double x2, double y2) {
    draw_filled_rect(Pt2(x1, y1), Pt2(x2, y2), true);
  }
  void erase_rect(const WorldRect& r) { erase_rect(Pt2(r.left, r.top), Pt2(r.right, r.bottom)); }

  // Moves the control so that its anchor point (1 top-left ... 9
  // bottom-right) lies at the world point, 2 pixels clear of it.
  void place_control(int32_t item, double x, double y, int32_t anchor);
  kx_lm_dlg* dialog() const { return m_d; }
  bool mirrored_x() const { return m_mirror_x; }

  int16_t stack_pointer() const { return m_stackptr; }
  int32_t nesting() const { return m_nesting; }
  KDObjectHandle preview_symbol() const { return m_symbol; }
  double world_per_pixel_x() const { return m_wpp_x; }
  double world_per_pixel_y() const { return m_wpp_y; }
  double mapping_width() const { return m_map_w; }
  double mapping_height() const { return m_map_h; }

 private:
  // WorldPt keeps y first: set by name.
  // Writes one colour into the chosen entries of the default colour record.
  void set_default_color(double r, double g, double b, bool pen, bool fillFore, bool fillBack);
  static WorldPt Pt2(double x, double y) {
    WorldPt p;
    p.x = x;
    p.y = y;
    return p;
  }
  WorldPt reflect(double x, double y) const {
    WorldPt p;
    p.x = to_host_x(x);
    p.y = to_host_y(y);
    return p;
  }

  CallBackBlock* m_cb = nullptr;
  kx_lm_dlg* m_d = nullptr;
  bool m_initialised = false;
  std::vector<kx_attribute_set> m_stack;
  int16_t m_stackptr = -1;
  lmd_masstil m_style;
  // The world size of a text size, rounded through whole points and kept
  // within the text size limits.
  double rounded_text_size(CallBackBlock* cb, double world) const;
  // A filled, outlined arrow with its tip at the point and its barbs in
  // the direction (radians) turned by the style's half-angle either way.
  void slanted_arrow(const WorldPt& tip, double direction, const lmd_masstil& style);
  bool m_mirror_x = false, m_mirror_y = false;
  double m_axis_x = -9876.0, m_axis_y = -9876.0;
  bool m_arc_chords = false;
  double m_chord_step = 1.0;
  double m_world[4] = {0, 0, 0, 0};  // left, top, right, bottom
  double m_pixel[4] = {0, 0, 0, 0};
  double m_wpp_x = 1.0, m_wpp_y = 1.0;
  double m_map_w = 0, m_map_h = 0;
  double m_pixel_w = 0, m_pixel_h = 0;
  double m_min_text = -9876.0, m_max_text = -9876.0;
  int32_t m_nesting = 0;
  int32_t m_item = -1;
  KDObjectHandle m_symbol = nullptr;
  std::unique_ptr<kx_attribute_set> m_saved;
  bool m_saved_class_flag = false;
  bool m_fill_background = false;
  WorldPt m_current{0, 0};
};

// A callout of a preview: a leader path of horizontal and vertical moves
// from the middle of an edge of the drawing to the point where a dialog
// control is placed, with up to 12 marker squares.
struct preview_callout {
  int32_t value_count = 0;
  int32_t anchor = -1;
  int32_t kind = -1;
  double values[12];
  WorldPt markers[12];
  int16_t marker_count = 0;

  preview_callout() { reset(); }
  void reset();
  int32_t set_vertical_right(double c1, double c2, double c3, double c4, double c5 = -9876.0, double c6 = -9876.0) {
    return set_path(0, 4, c1, c2, c3, c4, c5, c6);
  }
  int32_t set_vertical_left(double c1, double c2, double c3, double c4, double c5 = -9876.0, double c6 = -9876.0) {
    return set_path(1, 6, c1, c2, c3, c4, c5, c6);
  }
  int32_t set_horizontal_up(double c1, double c2, double c3, double c4, double c5 = -9876.0, double c6 = -9876.0) {
    return set_path(2, 8, c1, c2, c3, c4, c5, c6);
  }
  int32_t set_horizontal_down(double c1, double c2, double c3, double c4, double c5 = -9876.0,
                              double c6 = -9876.0) {
    return set_path(4, 2, c1, c2, c3, c4, c5, c6);
  }
  int32_t set_vertical_auto(double c1, double c2, double c3, double c4, double c5 = -9876.0, double c6 = -9876.0) {
    return c1 < c4 ? set_vertical_right(c1, c2, c3, c4, c5, c6) : set_vertical_left(c1, c2, c3, c4, c5, c6);
  }
  void set_point_array(const WorldPt* points, int32_t count, int32_t anchor);
  // A polyline path (kind 5) of up to six x, y pairs with the anchor given;
  // the ten-value form leaves the last pair out.
  void set_points(double c1, double c2, double c3, double c4, double c5, double c6, double c7, double c8, double c9,
                  double c10, double c11, double c12, int32_t anchor);
  void set_points(double c1, double c2, double c3, double c4, double c5, double c6, double c7, double c8, double c9,
                  double c10, int32_t anchor) {
    set_points(c1, c2, c3, c4, c5, c6, c7, c8, c9, c10, -9876.0, -9876.0, anchor);
  }
  bool add_value(double v);
  bool add_point(const WorldPt& p);
  bool add_marker(double x, double y);
  bool add_marker(const WorldPt& p) { return add_marker(p.x, p.y); }
  bool end_point(double* x, double* y) const;
  void draw(lmd_zeichnen* z) const;
  void place_control_at_end(lmd_zeichnen* z, int32_t item) const;
  // The control at the end as above, and a second one beside it, 10
  // pixels away on the side the anchor leaves free (for a centred anchor:
  // left when `leftForCentre`), centred on it vertically.
  void place_controls_at_end(lmd_zeichnen* z, int32_t item, int32_t item2, bool leftForCentre) const;

 private:
  int32_t set_path(int32_t k, int32_t defaultAnchor, double c1, double c2, double c3, double c4, double c5,
                   double c6);
  // The points of the path: the start, then one per move (kind 5: the
  // polyline's points).
  int32_t path(WorldPt* out, int32_t capacity) const;
};
