// Attribute flag bits, walks over host object trees and the application of
// the stored attribute records to objects.
//
// Walks visit an object's members before the object itself; groups (11),
// symbols (15) and type-34 containers are walked but not changed, objects of
// type 0 are never touched, and a plug-in object (86) is left alone with
// everything inside it unless the walk parameters include plug-in objects.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "HostTypes.h"
#include "kx/kxattrrecords.h"
#include "kx/kxplanes.h"

struct CallBackBlock;

// Bit n of a flag word taken as its 32 bits (a negative word has bits too).
bool kx_test_bit(int32_t word, int16_t n);
// Sets or clears bit n. Answers the mask when the bit was set before, the
// new word when a clear bit is set, and 0 when a clear bit stays clear.
int32_t kx_set_bit(int32_t& word, int16_t n, bool on);

// A clock reading of a walk: seconds since 1970 and milliseconds.
struct kx_walk_time {
  int64_t seconds;
  uint16_t ms;
};

// The parameters of one walk.
struct kx_walk_params {
  uint8_t descend_into_extrudes;
  uint8_t apply_flag;
  uint8_t no_descent;
  uint8_t reserved1, reserved2;
  int32_t step;
  int32_t check_interval;
  int32_t time_limit_ms;  // 0 or less: no limit
  uint8_t timed_out;
  uint8_t use_document_defaults;
  int32_t clock_reads;
  int32_t steps_total;
  kx_walk_time start_time;  // set by start_timer; 0 until then
  kx_walk_time last_time;   // the last reading of go_on
  uint8_t skip_members;
  uint8_t include_parametric;
  uint8_t marked;
  // The texture placement a marked walk hands to each textured object.
  // The walk parameters' account calls this embedded record a
  // kx_transform_context (init and reset to the identity matrix and scale
  // 1.0, a mark that clears its first state value and sets its last flag);
  // the account of the record itself, which defines it, calls it
  // kx_texture_mapping, with the same values, the reset (matrix too on
  // request) and the marker (value at 100 to 0, the 16-bit value at 148 to
  // 1). It is one record: the record's own name holds.
  kx_texture_mapping mapping;
  uint8_t keep_flagged_style;
  uint8_t keep_flagged_size;
  uint8_t further;

  kx_walk_params() { init(); }
  void init();
  void reset() {
    init();
    mapping.reset(true);
  }
  void start_timer();
  void mark() {
    marked = 1;
    mapping.mark();
  }
  bool may_descend(int16_t type) const;
  void count_step();
  // Once per visited object: false once the time limit is exceeded (the
  // clock is read every check_interval + 1 calls).
  bool go_on();
};

// The members of a walk: a recursive visit that calls apply on every object
// whose type may be changed.
template <class Apply>
void kx_walk_tree(KDObjectHandle h, kx_walk_params& params, Apply&& apply);

// ---- setters over trees ----
void kx_set_line_weight_tree(CallBackBlock* cb, KDObjectHandle h, int16_t weight, kx_walk_params* params = nullptr);
void kx_set_fill_pattern_tree(CallBackBlock* cb, KDObjectHandle h, int32_t pattern, kx_walk_params* params = nullptr);
// As kx_set_fill_pattern_tree; without descend the members of h are left
// alone (those below them follow the usual rule).
void kx_set_fill_pattern_tree_optional(CallBackBlock* cb, KDObjectHandle h, int32_t pattern, bool descend,
                                       kx_walk_params* params = nullptr);
void kx_set_line_style_tree(CallBackBlock* cb, KDObjectHandle h, int32_t style, kx_walk_params* params = nullptr);
void kx_set_colors_object(CallBackBlock* cb, KDObjectHandle h, const ColorRecord& colors, kx_walk_params& params);
void kx_set_line_weight_by_class_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* params = nullptr);
void kx_set_line_type_by_class_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* params = nullptr);

// ---- getters ----
// Groups (11, 34, 63) answer for their first member that is no group.
bool kx_get_colors_deep(CallBackBlock* cb, KDObjectHandle h, ColorRecord& out);
int32_t kx_get_fill_pattern_deep(CallBackBlock* cb, KDObjectHandle h);
int16_t kx_get_line_weight(CallBackBlock* cb, KDObjectHandle h);
int32_t kx_get_line_style(CallBackBlock* cb, KDObjectHandle h);

// ---- the classes inside a group ----
using kx_class_list = std::vector<std::pair<KDObjectHandle, int32_t>>;
void kx_collect_changed_classes(KDObjectHandle h, kx_class_list& list, int32_t classIndex, int32_t depth);
void kx_restore_classes(const kx_class_list& list, KDObjectHandle except);

// ---- arrowhead kinds and the host's marker style word ----
int32_t kx_arrow_kind_to_marker_style(int16_t kind);
int32_t kx_marker_style_to_arrow_kind(uint32_t style);
int32_t kx_marker_shape(uint32_t style);
int16_t kx_clamp_marker_shape(int16_t shape);

// ---- small operations ----
// Line weight 0, fill pattern 0, fill background 3 (variant 0) or 4, pen
// foreground the colour of RGB (0, 65535, 65535).
void kx_mark_object(CallBackBlock* cb, KDObjectHandle h, int32_t variant);
void kx_set_line_weight_checked(CallBackBlock* cb, KDObjectHandle h, int16_t weight);
// The host's marker record with its defaults (style 1280, angle 15, size
// and width 0.125, basis 34, thickness 2.0).
void kx_marker_defaults(SMarkerStyle* marker);
// Members of extrudes lose their fill pattern; other members are searched.
void kx_clear_extrude_member_fills(CallBackBlock* cb, KDObjectHandle h, kx_walk_params& params);
void kx_clear_text(char* buffer);

// ---- applying the stored records ----
// A used colour record sets the pen or fill colours (or lets them follow
// the class) on the object and its members.
void kx_apply_colour(CallBackBlock* cb, const farbkram& colour, KDObjectHandle h, kx_walk_params* params = nullptr);
// Line type and thickness of a used line record.
void kx_apply_line(CallBackBlock* cb, const linienkram& line, KDObjectHandle h, kx_walk_params* params = nullptr);
void kx_apply_thickness(CallBackBlock* cb, const ldkram& thickness, KDObjectHandle h,
                        kx_walk_params* params = nullptr);
// The fill of a used pattern record (a named resource by its index).
void kx_apply_pattern(CallBackBlock* cb, const musterkram9_tag& pattern, KDObjectHandle h,
                      kx_walk_params* params = nullptr);
void kx_apply_attributes(CallBackBlock* cb, const attrkram10& set, KDObjectHandle h, kx_walk_params* params = nullptr);
void kx_apply_arrowheads(CallBackBlock* cb, const pfeilkram& arrows, KDObjectHandle h);  // the grade's kx_arrow_apply_head and its twin

// How a class is set on a tree while chosen objects keep theirs.
struct klasse_setzen_params {
  uint8_t auch_uos = 0;            // the sub-objects take the class too
  uint8_t defaults_verwenden = 0;  // apply to the document defaults
  uint8_t keep_plugin_members = 0;
  int16_t anzahl_ausschluss = 0;
  int32_t ausschluss[5] = {};
  int16_t anzahl_objekte = 0;
  KDObjectHandle objekte[15] = {};
  int32_t klasse_aktiv = -1;
  int32_t klasse_wie_objekt = -1;

  // At most five classes and fifteen objects; further ones are ignored.
  void add_class(int32_t classIndex);
  void add_object(KDObjectHandle h);
  bool excludes_class(int32_t classIndex) const;
  bool has_object(KDObjectHandle h) const;
  void init();
  // The settings to the KX debug output.
  void log(const TXString& name) const;
};

// The objects of an object tree that keep their excluded class while the
// tree takes another: one list per excluded class of the parameters, each of
// at most fifteen objects (those met first, the object before its members).
struct klasse_ausschluss {
  static constexpr int32_t kPerClass = 15;
  int32_t anzahl[5] = {};
  KDObjectHandle objekte[5][kPerClass] = {};

  void init() { *this = klasse_ausschluss(); }
  void collect(CallBackBlock* cb, KDObjectHandle h, const klasse_setzen_params* params);
  // Every listed object back into its excluded class.
  void restore(CallBackBlock* cb, const klasse_setzen_params* params) const;
  void log(const TXString& name) const;

 private:
  void collect(CallBackBlock* cb, KDObjectHandle h, const klasse_setzen_params& params);
};

// The class attribute of a stored class record applied to the object.
void kx_apply_class(CallBackBlock* cb, const kk& record, KDObjectHandle h, const klasse_setzen_params* params = nullptr);

// Which of the six basic attributes of an object (or of the document
// defaults) follow the class: fill colour, pen colour, fill pattern, line
// type, line weight, arrowheads. Byte i says the attribute follows its
// class, byte 7 + i that the attribute is handled at all.
struct klassenflags {
  static constexpr int kCount = 6;
  uint8_t use[kCount];
  uint8_t spare6;
  uint8_t change[kCount];
  uint8_t spare13;

  klassenflags() { init(); }
  void init();
  void set_all_use(uint8_t on);
  void set_all_changed(uint8_t on);
  // The object's (null: the document defaults') by-class states of the
  // handled attributes.
  void read(CallBackBlock* cb, KDObjectHandle h);
  // Switches on what is used and handled; without an object also switches
  // off the handled defaults that are not used (writing another value and
  // the old one back ends a by-class state).
  void apply(CallBackBlock* cb, KDObjectHandle h) const;
  void apply_tree(CallBackBlock* cb, KDObjectHandle h, bool recurse) const;
  // Use and change bytes of the first five attributes, and that text to the
  // KX debug output.
  void dump(char* buffer, size_t size) const;
  void log(const TXString& name) const;
};
static_assert(sizeof(klassenflags) == 14);

// ---- template definitions ----
int16_t kx_object_type(KDObjectHandle h);
KDObjectHandle kx_first_member(KDObjectHandle h);
KDObjectHandle kx_next_object(KDObjectHandle h);

template <class Apply>
void kx_walk_tree(KDObjectHandle h, kx_walk_params& p, Apply&& apply) {
  if (!h || !p.go_on()) return;
  const int16_t type = kx_object_type(h);
  if (type == 86 && !p.include_parametric) return;
  const uint8_t saved = p.no_descent;
  if (p.skip_members) p.no_descent = 1;
  if (p.may_descend(type))
    for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) kx_walk_tree(m, p, apply);
  p.no_descent = saved;
  if (type != 0 && type != 11 && type != 15 && type != 34) apply(h);
}
