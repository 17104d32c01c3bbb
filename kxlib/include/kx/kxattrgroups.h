// Control groups of KX dialogs that show one attribute each: the pattern
// group's on and by-class state, the appearance location's nine location
// controls, the font group's name list and the coordinate group. Each
// record holds the attribute value and the ids of its controls (below 1:
// the control is absent).
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "TXString.h"
#include "kx/kxarrow14.h"
#include "kx/kxattr14.h"
#include "kx/kxcoord.h"
#include "kx/kxdlgitems.h"
#include "kx/kxfont14.h"
#include "kx/kxnumbering.h"
#include "kx/kxobjattr14.h"
#include "kx/kxpsarray.h"
#include "kx/kxrespopups.h"
#include "kx/kxtexture14.h"

class kx_lm_dlg;

// Opacity: fill and pen parts (switch bits 2 and 16 of the value, bit 8 set
// while the link check box is off), each with an edit field, a slider, a
// label and a check box.
struct kx_opacity_group {
  enum { kFillKey, kPenKey, kFillSlider, kPenSlider, kFillEdit, kPenEdit, kFillLabel, kPenLabel, kFillCheck,
         kPenCheck, kLinkCheck, kSpare, kGroupIndex, kIdCount };
  static constexpr int32_t kFillOn = 2, kSeparate = 8, kPenOn = 16;

  kx_opacity value;
  std::array<int32_t, kIdCount> ids;
  bool enabled = true;
  bool link = false;

  kx_opacity_group() { reset(); }
  void reset();
  bool is_enabled() const { return enabled; }
  void set_enabled(bool on) { enabled = on; }
  // Part 0 fill, 1 pen.
  bool has_controls(int32_t part) const;
  bool fill_has_controls() const { return has_controls(0); }
  bool pen_has_controls() const { return has_controls(1); }
  bool only_pen_controls() const { return pen_has_controls() && !fill_has_controls(); }
  int16_t edit_value(kx_lm_dlg* d, int32_t part) const;
  int16_t slider_value(kx_lm_dlg* d, int32_t part) const;
  void set_edit_value(kx_lm_dlg* d, int32_t part, int32_t percent) const;
  void set_slider_value(kx_lm_dlg* d, int32_t part, int32_t percent) const;
  // The fill part from the pen's when only pen controls exist; the pen part
  // (and its controls) from the fill's while linked.
  void sync(kx_lm_dlg* d);
};

struct kx_pattern_group {
  musterkram14 pattern;
  klassenkram14 klasse;
  farbkram14 fore, back;
  std::array<int32_t, 18> ids;
  bool enabled = true, show = true;
  int32_t key = -1;
  TXString name, undefined_text;
  int32_t slot = -1;
  bool switch_on = false;
  // Mirrored state bytes: the first pair (by class seen), the second pair
  // (class offered).
  uint8_t first_pair[2] = {0, 0};
  uint8_t second_pair[2] = {0, 0};

  kx_pattern_group() { reset(); }
  void reset();
  bool is_on() const;
  void set_on(bool on);
  bool has_flag_32() const { return (pattern.flags & musterkram14::kClassPossible) != 0; }
  bool is_by_class_with_flag_32() const { return state() == 4 && has_flag_32(); }
  void set_by_class(bool on);
  // 1 none, 2 solid (pattern 1 or 2), 3 a pattern, 4 by class.
  int16_t state() const;
  void set_state(int16_t state);
};

// The appearance location: nine position buttons (1 to 9), the x and y
// offset fields and the check box that switches the offsets off.
struct kx_appearance_group {
  enum { kX, kY, kCheck };
  erscheinungsort place;
  std::array<int32_t, 9> location_ids;  // codes 1 to 9
  std::array<int32_t, 3> more_ids;      // x field, y field, check box
  int32_t range_slot = -1;              // the dialog's radio group of the buttons
  int32_t smallest_id = -1;
  TXString text1, text2;  // what the x and y fields were given last
  bool enabled = true, show = false;
  int32_t key = -1;
  uint8_t value_set = 0;  // a value was stored
  uint8_t changed = 0;    // the user changed the position or the check box

  kx_appearance_group() { reset(); }
  void reset();
  int32_t control_for(int32_t code) const;
  int32_t code_for(int32_t id) const;
};

// The font group: a font pull-down (the machine's font families), a size
// pull-down (a custom entry, then the dialog's standard sizes) and a style
// pull-down (the eight style combinations, then a custom entry), each with
// an optional use check box, showing one font attribute.
inline constexpr int32_t kKXStyleEntries = 8;

struct kx_font_group {
  fontkram14 font;
  int32_t font_item = -1, use_font_item = -1;
  int32_t size_item = -1, use_size_item = -1;
  int32_t style_item = -1, use_style_item = -1;
  // 1: the three check boxes are ignored.
  uint8_t no_check_boxes = 1;
  int32_t font_slot = -1, size_slot = -1, style_slot = -1;
  int32_t style_entries = kKXStyleEntries;
  // The group's copy of the dialog's font list.
  std::unique_ptr<kx_ps_array> names;
  // The stored font is not installed; the entry that stands for it.
  uint8_t font_missing = 0;
  int32_t replacement_entry = -1;

  kx_font_group() { reset(); }
  void reset();
  bool uses_check_boxes() const { return no_check_boxes == 0; }
  void free_list() { names.reset(); }
  void font_name(int32_t i, TXString& out) const;
  int32_t font_count() const { return names ? names->size() : 0; }
  void set_font_list(const kx_ps_array& list);
};

// The style code (bits 1, 2, 4) of a 0-based style pull-down index.
int32_t kx_style_code_of_index(int32_t index);

using kx_location_group = kx_appearance_group;

// The text-colour group: the text colour and the text's background (none,
// solid, a pattern with its two colours, or the class's). Items 1 to 16 in
// registration order: class check, class pop-up, fill check, type
// pull-down, pattern check, pattern, label, foreground colour, background
// colour, text-colour check, text colour, swap control, two kept items,
// solid check, solid colour.
struct kx_text_color_group {
  enum Item { kClassCheck = 1, kClassPopup, kFillCheck, kType, kPatternCheck, kPattern, kLabel, kFore, kBack,
              kTextCheck, kText, kSwap, kItem13, kItem14, kSolidCheck, kSolid };
  musterkram14 background;
  klassenkram14 klasse;
  farbkram14 text_colour;  // FC the text colour; uo1 set: writes go to both colours
  farbkram14 colours;      // the background's first (FC) and second (BC) colour
  std::array<int32_t, 16> items;
  int32_t enable_item = -1, class_key = -1, type_slot = -1;
  uint8_t first_write = 1, active = 1, option = 0;
  int32_t key = -1;
  TXString label_text, solid_label_text;
  int32_t last_pattern = -1;
  TXString name;
  bool enabled = true;

  kx_text_color_group() { reset(); }
  void reset();
  int32_t item(Item i) const { return items[size_t(i - 1)]; }
  // 4 by class (when the background can follow its class and it or a
  // colour does), else 1 none, 2 solid (pattern 1 or 2), 3 a pattern.
  int16_t type() const;
  // Whether anything of the group is to be applied: the use-class bit, the
  // background's flag 8, both text-colour or both background change flags.
  bool values_enabled() const;
  void set_enabled_everywhere(bool on);
};

// The line group: colour, line kind, line pop-up (style, weight or both),
// class and two arrow heads of one pen. Items 1 to 15 in registration
// order; an id below 1 is an absent control.
struct kx_line_group {
  enum Item { kEnable = 1, kClassPopup, kClassCheck, kKind, kExtra, kLine, kLineCheck, kColour, kColourCheck,
              kArrow1, kArrow1Check, kArrow2, kArrow2Check, kOption };
  standardcluster14 pen;
  pfeilkram14 arrows[2];
  std::array<int32_t, 14> items;
  int32_t class_key = -1, kind_slot = -1;
  uint8_t first_write = 1, active = 1;
  // The line pop-up shows style and weight (attributes), weight only or
  // style only.
  uint8_t attributes_mode = 1, weight_mode = 0, style_mode = 0;
  uint8_t arrow_checks = 0, option_state = 0;
  int32_t key = -1;
  int32_t last_style = -9876;
  uint8_t reading = 0;
  bool enabled = true;
  TXString name;

  kx_line_group() { reset(); }
  void reset();
  int32_t item(Item i) const { return items[size_t(i - 1)]; }
  int32_t arrow_item(int32_t n) const { return item(n == 0 ? kArrow1 : kArrow2); }
  int32_t arrow_check(int32_t n) const { return item(n == 0 ? kArrow1Check : kArrow2Check); }
  // Whether entry 0..3 of the line-kind pull-down (kinds 1..4) is offered.
  bool kind_shown(int32_t entry) const;
};

// A numbering shown in a start-text field and an integer field.
struct kx_numbering_group {
  kx_nummerierung value;
  int32_t enabled = 1;
  int32_t text_item = -1, int_item = -1;
};

// An item whose events go to the dialog's on_forwarded_event with the
// caller's value.
struct kx_forward_entry {
  int32_t item = -1;
  int64_t value = 0;
  int32_t index = -1;
};

struct kx_coord_group {
  KXXCoord value;
  bool enabled = true;
  int32_t ids[2] = {-1, -1};
  void reset() { *this = kx_coord_group(); }
};

// The fill group: a whole surface fill (none, solid, pattern, hatch, tile,
// gradient, image or the class's), its colours, an optional texture and the
// class, in up to eighteen controls. One slot per fill kind keeps each
// kind's last choice while the user switches kinds; five thumbnail lists
// offer the document's resources and those of the host's default content.
// The group's record is described twice: by the attribute groups, with the
// current fill, its five kind values, the texture, the class, the kind code
// and the switches, and by the dialog's fill groups, which own its
// registration and add the colour attribute, the registered slots, the
// texture type and content name and the listed-resource marks; the record
// carries the dialog's members too, since the dialog defines how the
// group is registered, filled and read.
struct kx_fill_group {
  enum Item { kStyle, kSolid, kPattern, kFore, kBack, kHatchList, kGradientTileList, kEditGradientTile, kImageList,
              kEditImage, kTextureLabel, kTextureType, kTextureList, kPane, kClassPopup, kInfo, kEditHatch, kOption,
              kItemCount };
  // The thumbnail lists.
  enum List { kHatchList_, kGradientList_, kImageList_, kTileList_, kTextureList_, kListCount };
  // Fill kinds.
  enum Kind { kNone, kSolidKind, kPatternKind, kHatch, kTile, kGradient, kImage, kByClass, kUnknownKind = 0xFFFF };

  farbkram14 colours;
  musterkram14 pattern_slot;
  texturekram14 texture;
  musterkram14 image_slot, gradient_slot, tile_slot, hatch_slot;
  klassenkram14 klasse;
  musterkram14 value;
  uint8_t import_on_read = 1;
  int32_t style_slot = -1, texture_slot = -1, class_key = -1, key = -1;
  int32_t kind = kNone, texture_type = 0;
  uint8_t colour_items_active = 1;
  std::array<uint8_t, kListCount> document_listed{};
  TXString content_name;
  uint8_t use_content_name = 0;
  std::array<int32_t, kItemCount> items;
  std::array<uint8_t, kListCount> list_filled{};
  TXString tile_text, gradient_text, object_class_name;
  std::array<std::unique_ptr<zubehoer_popup_info>, kListCount> lists;
  uint8_t quiet = 0;

  kx_fill_group() { reset(); }
  void reset();
  int32_t item(Item i) const { return items[size_t(i)]; }
  // The slot of a resource kind (hatch, tile, gradient, image); the pattern
  // slot for the others.
  musterkram14& slot(int32_t fillKind);
  // The fill kind a fill value stands for.
  static int32_t kind_of(const musterkram14& fill);
  // The attribute parts, kinds, texts and flags of another group.
  void copy_values(const kx_fill_group& from);

  // The kind code of the current fill for the fill-kind pull-down: 7 by
  // class; a pending solid mark counts as a hatch and is consumed.
  int16_t kind_code();
  // The second and third control always, the others (the kind pull-down
  // excepted) only while the fill is not by class.
  void enable_controls(kx_lm_dlg* dialog);
  // The three label controls' texts from a string file; a text the file
  // lacks shows as none. Nothing without the dialog's string file.
  void set_labels(kx_lm_dlg* dialog, const TXString& file, int16_t first, int16_t second, int16_t third);
  void set_default_labels(kx_lm_dlg* dialog);
  void set_dialog_labels(kx_lm_dlg* dialog);
  // The pattern's colour indices, the class's when the colours follow the
  // group's class.
  int16_t fore_colour(kx_lm_dlg* dialog) const;
  int16_t back_colour(kx_lm_dlg* dialog) const;
  // The class index the group's by-class values come from.
  int32_t class_index(kx_lm_dlg* dialog) const;
  // Kind, values, texts and (when every control of this group exists
  // wherever the other has one) the control ids into another group.
  void copy_to(kx_fill_group& other) const;
  // Imports the chosen library resources (the texture, the current fill
  // kind's) into the document, then lets the parts resolve themselves.
  void import_chosen(kx_lm_dlg* dialog);
  // The same only when the group imports on read.
  void import_chosen_on_read(kx_lm_dlg* dialog);
  bool has_content() const { return texture.is_used() || value.is_used(); }
  void mark_all_used();
  // Empties the five thumbnail lists and releases their host lists, once.
  void free_lists();
  bool lists_freed = false;

  // The three label controls.
  static constexpr Item kLabels[3] = {kInfo, kGradientTileList, kEditGradientTile};
};
