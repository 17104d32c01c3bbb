// Attribute cells of list browsers: a fill, a colour pair or a line shown
// in one cell through the host's cell display kinds (0 an image, 1 colours,
// 3 a pattern with its colours, 5 a resource fill, 6 text only, 8 a line,
// 9 another fill), with the colours as RGB of their colour indices.
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattr14.h"
#include "kx/kxlmdialog.h"
#include "kx/kxmembers.h"
#include "kx/kxobjattr14.h"

namespace {

// The cell colour routines take components of 0..255; the colour table
// answers 16-bit ones.
RGBColor Rgb(CallBackBlock* host, int16_t index) {
  RGBColor c{};
  JD_ColorIndexToRGB(host, index, &c);
  kx_rgb16_to_rgb8(c);
  return c;
}

// Items count from 1, rows and columns from 0. Item 0 or row -1 therefore makes the calling method
// leave the browser alone.
bool Skip(int32_t item, int32_t row, int32_t column) { return item < 1 || row < 0 || column < 0; }

}  // namespace

// A negative kind is turned away together with bad coordinates, before the host is called.
int32_t kx_dlg_set_cell_display(CallBackBlock* host, int32_t dialog, int32_t item, int32_t row, int32_t column,
                                int32_t kind) {
  if (Skip(item, row, column) || kind < 0) return 1;
  int32_t current = 0;
  gSDK->GetListBrowserCellDisplayKind(dialog, item, row, column, current);
  return gSDK->SetListBrowserCellDisplayKind(dialog, item, row, column, kind) ? 1 : 0;
}

// Switches to kind 6 and also empties the cell, passing -1 where the by-class branches of the
// other methods pass an image number. Those methods use it as their fallback when there is nothing
// to draw.
void kx_lm_dlg::set_cell_text_only(int32_t item, int32_t row, int32_t column) {
  if (Skip(item, row, column)) return;
  kx_dlg_set_cell_display(m_host, m_dialog_id, item, row, column, 6);
  gSDK->SetListBrowserCell(m_dialog_id, item, int16_t(row), int16_t(column), TXString(), -1);
}

// Shared end of the line type, pen pattern and line style methods. It shows one of three things:
// the given image for by class, an empty text cell for a negative pattern, or a drawn line.
void kx_lm_dlg::set_cell_line_pattern(int32_t item, int32_t row, int32_t column, int16_t pattern, int32_t lineValue,
                                      bool byClass, int32_t image) {
  if (Skip(item, row, column)) return;
  gSDK->SetListBrowserCell(m_dialog_id, item, int16_t(row), int16_t(column), TXString(), -1);
  // Must be tested before the pattern: the callers pass -1 as pattern together with byClass, and
  // the other order would give them an empty cell instead of the image.
  if (byClass) {
    kx_dlg_set_cell_display(m_host, m_dialog_id, item, row, column, 0);
    gSDK->SetListBrowserCell(m_dialog_id, item, int16_t(row), int16_t(column), TXString(), int16_t(image));
    return;
  }
  if (pattern < 0) {
    set_cell_text_only(item, row, column);
    return;
  }
  kx_dlg_set_cell_display(m_host, m_dialog_id, item, row, column, 8);
  gSDK->SetListBrowserCellLineStyle(m_dialog_id, item, row, column, lineValue, pattern);
  // The colours are fixed and not taken from the line: a black pen on white, and a fill of blue on
  // white.
  JD_SetLBItemPenForeColor(m_host, m_dialog_id, item, row, column, 0, 0, 0);
  JD_SetLBItemPenBackColor(m_host, m_dialog_id, item, row, column, 255, 255, 255);
  JD_SetLBItemFillBackColor(m_host, m_dialog_id, item, row, column, 255, 255, 255);
  JD_SetLBItemFillForeColor(m_host, m_dialog_id, item, row, column, 0, 0, 255);
}

// Chooses among an empty cell, the by-class image, a resource fill, the other fill and a pattern
// in two colours. The colours matter for the pattern alone, so they may be null for the other
// displays.
void kx_lm_dlg::set_cell_fill(int32_t item, int32_t row, int32_t column, const musterkram14* fill,
                              const farbkram14* colours, int32_t image) {
  if (Skip(item, row, column)) return;
  // Without a fill the cell is emptied but its display kind is left as it was.
  if (!fill) {
    gSDK->SetListBrowserCell(m_dialog_id, item, int16_t(row), int16_t(column), TXString(), -1);
    return;
  }
  gSDK->SetListBrowserCell(m_dialog_id, item, int16_t(row), int16_t(column), TXString(), -1);
  if (fill->by_class()) {
    kx_dlg_set_cell_display(m_host, m_dialog_id, item, row, column, 0);
    gSDK->SetListBrowserCell(m_dialog_id, item, int16_t(row), int16_t(column), TXString(), int16_t(image));
    return;
  }
  const int32_t kind = fill->fuellart;
  // Maps the fill kind to the cell display: 1 to 3 give 5, 5 gives 9, and everything else, such as
  // 0 or 4, gives 3. A fill of kind 2 is thus shown as a resource fill.
  const int32_t display = kind < 1 ? 3 : kind <= 3 ? 5 : kind == 5 ? 9 : 3;
  // A pattern needs colours and a nonzero muster. This check also protects the pattern branch
  // below, which reads colours without testing it again.
  if (display == 3 && (!colours || fill->muster == 0)) {
    set_cell_text_only(item, row, column);
    return;
  }
  kx_dlg_set_cell_display(m_host, m_dialog_id, item, row, column, display);
  if (display == 5) {
    // The pattern value changes its sign on the way to the host: -12 is passed as 12.
    JD_SetLBItemGradientOrImageRefNumber(m_host, m_dialog_id, item, row, column, -fill->get_pattern_value());
  } else if (display == 3) {
    // FC supplies both foreground colours, pen and fill, and BC both background colours, so pen
    // and fill agree within the cell.
    const RGBColor a = Rgb(m_host, colours->FC), b = Rgb(m_host, colours->BC);
    JD_SetLBItemPenForeColor(m_host, m_dialog_id, item, row, column, a.red, a.green, a.blue);
    JD_SetLBItemFillForeColor(m_host, m_dialog_id, item, row, column, a.red, a.green, a.blue);
    JD_SetLBItemPenBackColor(m_host, m_dialog_id, item, row, column, b.red, b.green, b.blue);
    JD_SetLBItemFillBackColor(m_host, m_dialog_id, item, row, column, b.red, b.green, b.blue);
    JD_SetLBItemPatternIndex(m_host, m_dialog_id, item, row, column, fill->muster);
  }
}

// Shows the colour pair, the given image when use_c is set, or an empty text cell when there is no
// colour.
void kx_lm_dlg::set_cell_colour(int32_t item, int32_t row, int32_t column, const farbkram14* colour,
                                int32_t image) {
  if (Skip(item, row, column)) return;
  if (!colour) {
    set_cell_text_only(item, row, column);
    return;
  }
  gSDK->SetListBrowserCell(m_dialog_id, item, int16_t(row), int16_t(column), TXString(), -1);
  // The image is set after the display kind has changed to 0, and the method returns before FC and
  // BC are read.
  if (colour->use_c) {
    kx_dlg_set_cell_display(m_host, m_dialog_id, item, row, column, 0);
    gSDK->SetListBrowserCell(m_dialog_id, item, int16_t(row), int16_t(column), TXString(), int16_t(image));
    return;
  }
  kx_dlg_set_cell_display(m_host, m_dialog_id, item, row, column, 1);
  // Both indices are converted to 0..255 components first, then FC goes to the two foregrounds and
  // BC to the two backgrounds, as for a pattern fill.
  const RGBColor a = Rgb(m_host, colour->FC), b = Rgb(m_host, colour->BC);
  JD_SetLBItemPenForeColor(m_host, m_dialog_id, item, row, column, a.red, a.green, a.blue);
  JD_SetLBItemFillForeColor(m_host, m_dialog_id, item, row, column, a.red, a.green, a.blue);
  JD_SetLBItemPenBackColor(m_host, m_dialog_id, item, row, column, b.red, b.green, b.blue);
  JD_SetLBItemFillBackColor(m_host, m_dialog_id, item, row, column, b.red, b.green, b.blue);
}

// Shows the line's own style and weight. A missing line passes pattern -1 without by class and
// ends as an empty text cell; a by-class line passes the same -1 with the flag set and ends as the
// image.
void kx_lm_dlg::set_cell_line_type(int32_t item, int32_t row, int32_t column, const linienkram14* line,
                                   int32_t image) {
  if (!line) return set_cell_line_pattern(item, row, column, -1, 0, false, image);
  if (line->is_type_by_class()) return set_cell_line_pattern(item, row, column, -1, 0, true, image);
  // Start values for get_host_values; style 2 and weight 1 remain in use wherever that call leaves
  // them unchanged.
  int32_t style = 2;
  int16_t weight = 1;
  line->get_host_values(m_host, style, weight);
  set_cell_line_pattern(item, row, column, int16_t(style), weight, false, image);
}

// Differs from set_cell_line_type in the pattern, which is 1 for each drawn line, so just the
// weight varies with the line.
void kx_lm_dlg::set_cell_pen_pattern(int32_t item, int32_t row, int32_t column, const linienkram14* line,
                                     int32_t image) {
  if (!line) return set_cell_line_pattern(item, row, column, -1, 0, false, image);
  if (line->is_type_by_class()) return set_cell_line_pattern(item, row, column, -1, 0, true, image);
  int32_t style = 2;
  int16_t weight = 1;
  // The style is fetched because the call delivers both values together; the weight alone is used
  // afterwards.
  line->get_host_values(m_host, style, weight);
  set_cell_line_pattern(item, row, column, 1, weight, false, image);
}

// Draws the index of the style as the pattern, with a line value of 0, since no weight is taken
// from a lartkram14.
void kx_lm_dlg::set_cell_line_style(int32_t item, int32_t row, int32_t column, const lartkram14* style,
                                    int32_t image) {
  if (!style) return set_cell_line_pattern(item, row, column, -1, 0, false, image);
  if (style->is_by_class()) return set_cell_line_pattern(item, row, column, -1, 0, true, image);
  set_cell_line_pattern(item, row, column, int16_t(style->get_index()), 0, false, image);
}

void kx_lm_dlg::set_cell_flag(int32_t item, int32_t row, int32_t column, bool flag) {
  if (Skip(item, row, column) || !gSDK) return;
  gSDK->SetListBrowserCellFlag(m_dialog_id, item, row, column, flag);
}

// Column 0 stands in for a valid column, so the check covers item and row before the column count
// is asked. A browser without columns is left unchanged.
void kx_lm_dlg::set_row_flags(int32_t item, int32_t row, bool flag) {
  if (Skip(item, row, 0)) return;
  const int32_t columns = get_column_count(item);
  for (int32_t column = 0; column < columns; ++column) set_cell_flag(item, row, column, flag);
}

// Hands the three numbers to the host as they are; without the host interface the call does
// nothing.
void kx_lm_dlg::set_cell_values(int32_t item, int32_t row, int32_t column, int16_t a, int16_t b, int16_t c) {
  if (Skip(item, row, column) || !gSDK) return;
  gSDK->SetListBrowserCellValues(m_dialog_id, item, row, column, a, b, c);
}

void kx_lm_dlg::set_cell_option(int32_t item, int32_t row, int32_t column, int16_t value) {
  if (Skip(item, row, column) || !gSDK) return;
  gSDK->SetListBrowserCellOption(m_dialog_id, item, row, column, value);
}

// Gives every cell of the row the same three numbers, one host call per column. Each cell passes
// through set_cell_values and so through its check of the host interface.
void kx_lm_dlg::set_row_values(int32_t item, int32_t row, int16_t a, int16_t b, int16_t c) {
  if (Skip(item, row, 0)) return;
  const int32_t columns = get_column_count(item);
  for (int32_t column = 0; column < columns; ++column) set_cell_values(item, row, column, a, b, c);
}
