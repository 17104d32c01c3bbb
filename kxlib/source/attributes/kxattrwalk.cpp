// Flag bits, walks over object trees and the application of the stored
// attribute records to host objects.
#include "kx/kxattrwalk.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxdebug.h"
#include "kx/kxklassenkram.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjects.h"
#include "kx/kxobjecttypes.h"

namespace {

// Applies stored colour, pattern, line, arrowhead and class records to host objects and their
// members, and reads such attributes back. Most setters hand a small action to a tree walk ruled
// by a kx_walk_params record, which decides about descent and can end the walk on a time limit.
// The kx_apply functions choose between a by-class call and explicit values, then use those
// setters. Excluded classes are collected before a class change and put back after it. Where a
// callback block is used, a null one is replaced by gHostCallBack.
CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }

// Zero and negative n leave the loop unentered and so name bit 0; n = 31 gives the top bit.
uint32_t Mask(int16_t n) {
  uint32_t mask = 1;
  for (int16_t i = 0; i < n; ++i) mask <<= 1;  // 32 and more give an empty mask
  return mask;
}

// Splits wall-clock time since the epoch into whole seconds and a 0 to 999 remainder, the form in
// which kx_walk_time keeps it.
void Now(int64_t& seconds, uint16_t& ms) {
  auto t = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch());
  seconds = t.count() / 1000;
  ms = uint16_t(t.count() % 1000);
}

}  // namespace

// The unsigned copy keeps bit 31 free of sign trouble. An empty mask compares equal to itself, so
// n of 32 and more reports true.
bool kx_test_bit(int32_t word, int16_t n) {
  const uint32_t mask = Mask(n);
  return (uint32_t(word) & mask) == mask;
}

// The result depends on the earlier state, not just on success. A bit found set returns its mask,
// whether kept or cleared: word 7, n 1, off leaves 5 and returns 2. A newly set bit returns the
// whole new word: word 5, n 1, on gives 7. Clearing a clear bit returns 0.
int32_t kx_set_bit(int32_t& word, int16_t n, bool on) {
  const uint32_t mask = Mask(n);
  uint32_t w = uint32_t(word);
  if ((w & mask) == mask) {
    // Subtracting is the same as clearing here because the bit is known to be set; likewise the
    // addition below runs only when it is clear, so no carry can reach other bits.
    if (!on) word = int32_t(w - mask);
    return int32_t(mask);
  }
  if (on) {
    word = int32_t(w + mask);
    return word;
  }
  return 0;
}

// ---- walk parameters ----
void kx_walk_params::init() {
  // A time_limit_ms of 0 means no limit, so check_interval has no effect until a caller sets a
  // limit.
  descend_into_extrudes = 1, apply_flag = 1, no_descent = 0, reserved1 = 1, reserved2 = 1;
  step = 0, check_interval = 500, time_limit_ms = 0, timed_out = 0, use_document_defaults = 1;
  clock_reads = 0, steps_total = 0;
  start_time = kx_walk_time{0, 0}, last_time = kx_walk_time{0, 0};
  skip_members = 0, include_parametric = 0, marked = 0;
  keep_flagged_style = 0, keep_flagged_size = 0, further = 0;
}
// Must run before a walk with a time limit: with start_time still at zero, the elapsed time would
// count from the epoch and the first clock reading would end the walk.
void kx_walk_params::start_timer() { Now(start_time.seconds, start_time.ms); }
// Type 0 stands for no usable object and is never entered. no_descent wins over
// descend_into_extrudes, which matters for type 24 alone.
bool kx_walk_params::may_descend(int16_t type) const {
  if (no_descent || type == 0) return false;
  if (type == 24) return descend_into_extrudes != 0;
  return true;
}
// step wraps to 0 after passing check_interval. With 500 it runs 1 to 500 and the 501st call
// brings it back to 0, which go_on takes as the signal to read the clock. An interval of 0 or less
// leaves step as it is.
void kx_walk_params::count_step() {
  if (check_interval > 0) {
    ++step, ++steps_total;
    if (step > check_interval) step = 0;
  }
}
// Asked once per visited object. timed_out is sticky, so after the limit is hit each further call
// returns false at once and nested loops sharing the record unwind too.
bool kx_walk_params::go_on() {
  if (timed_out) return false;
  if (time_limit_ms <= 0) return true;
  count_step();
  if (step != 0) return true;
  ++clock_reads;
  int64_t s;
  uint16_t ms;
  Now(s, ms);
  // The millisecond difference may be negative and is made up by the seconds: from 10 s 900 ms to
  // 12 s 100 ms is 2000 - 800 = 1200.
  const int64_t elapsed = (s - start_time.seconds) * 1000 + (int64_t(ms) - int64_t(start_time.ms));
  if (elapsed >= time_limit_ms) timed_out = 1;
  last_time = kx_walk_time{s, ms};
  return !timed_out;
}

// A null handle or an absent gSDK yields 0, and the two helpers below yield null, so loops over
// members simply end without checks of their own.
int16_t kx_object_type(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : 0; }
KDObjectHandle kx_first_member(KDObjectHandle h) { return h && gSDK ? gSDK->GetFirstMemberObject(h) : nullptr; }
KDObjectHandle kx_next_object(KDObjectHandle h) { return h && gSDK ? gSDK->GetNextObject(h) : nullptr; }

namespace {
// The default walk when the caller gives none; with allMembers members are
// visited without caller parameters (the line weight and line style walks).
template <class Apply>
void Walk(KDObjectHandle h, kx_walk_params* params, bool allMembers, Apply&& apply) {
  if (!h) return;
  kx_walk_params local;
  // Without caller parameters only the object itself is to be changed, unless the attribute's
  // setter asked for members through allMembers.
  if (!params && !allMembers) local.no_descent = 1;
  kx_walk_tree(h, params ? *params : local, apply);
}
}  // namespace

void kx_set_line_weight_tree(CallBackBlock* cb, KDObjectHandle h, int16_t weight, kx_walk_params* params) {
  Walk(h, params, true, [&](KDObjectHandle o) { JD_SetLineWeight(Cb(cb), o, weight); });
}
void kx_set_fill_pattern_tree(CallBackBlock*, KDObjectHandle h, int32_t pattern, kx_walk_params* params) {
  Walk(h, params, false, [&](KDObjectHandle o) { gSDK->SetFillPattern(o, pattern); });
}
void kx_set_fill_pattern_tree_optional(CallBackBlock* cb, KDObjectHandle h, int32_t pattern, bool descend,
                                       kx_walk_params* params) {
  if (descend || !params) {
    // Without parameters no member is visited anyway.
    kx_set_fill_pattern_tree(cb, h, pattern, params);
    return;
  }
  // The caller's record is used rather than a copy so that its step counters and timeout carry on;
  // only no_descent is borrowed and must be put back afterwards.
  const uint8_t saved = params->no_descent;
  params->no_descent = 1;
  kx_set_fill_pattern_tree(cb, h, pattern, params);
  params->no_descent = saved;
}
// The caller's record rules the object itself and whether its members are
// visited; each member's subtree is walked with a fresh default record.
void kx_set_line_style_tree(CallBackBlock* cb, KDObjectHandle h, int32_t style, kx_walk_params* params) {
  if (!h) return;
  kx_walk_params local;
  kx_walk_params& p = params ? *params : local;
  // Counts this object against the caller's limit before anything is read or changed.
  if (!p.go_on()) return;
  const int16_t type = kx_object_type(h);
  if (type == 86 && !p.include_parametric) return;
  // skip_members works by raising no_descent for this call alone. The restore further down comes
  // before the final style call and is reached on each path from here.
  const uint8_t saved = p.no_descent;
  if (p.skip_members) p.no_descent = 1;
  if (p.may_descend(type))
    for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) {
      kx_walk_params fresh;
      kx_set_line_style_tree(cb, m, style, &fresh);
    }
  p.no_descent = saved;
  // Containers come after their members. Types 11, 15 and 34 get no style themselves, though their
  // members have been visited by now.
  if (type != 0 && type != 11 && type != 15 && type != 34) gSDK->SetLineStyle(h, style);
}
// Handles the one object without walking, but takes a step of the caller's record, so a caller
// doing its own walk can use it as the per-object action.
void kx_set_colors_object(CallBackBlock*, KDObjectHandle h, const ColorRecord& colors, kx_walk_params& params) {
  if (!h || !params.go_on()) return;
  const int16_t type = kx_object_type(h);
  if (type == 86 && !params.include_parametric) return;
  if (type != 0 && type != 11 && type != 15 && type != 34) gSDK->SetObjectColors(h, colors);
}
void kx_set_line_weight_by_class_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* params) {
  Walk(h, params, false, [&](KDObjectHandle o) { JD_SetLineWeightByClass(Cb(cb), o); });
}
void kx_set_line_type_by_class_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* params) {
  Walk(h, params, true, [&](KDObjectHandle o) { JD_SetLineTypeByClass(Cb(cb), o); });
}

// ---- getters ----
bool kx_get_colors_deep(CallBackBlock* cb, KDObjectHandle h, ColorRecord& out) {
  out = ColorRecord{};
  if (!h) return false;
  const int16_t type = kx_object_type(h);
  // An empty container fails this test and answers with its own colours. Otherwise the first
  // member that is not itself a type 11 or 34 decides; those two are searched in depth. A member
  // of type 63 is read directly, not entered.
  if ((type == 11 || type == 34 || type == 63) && kx_first_member(h)) {
    for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) {
      const int16_t t = kx_object_type(m);
      if (t == 11 || t == 34) {
        if (kx_get_colors_deep(cb, m, out)) return true;
        continue;
      }
      JD_GetColors(Cb(cb), m, &out);
      return true;
    }
    out = ColorRecord{};
    return false;
  }
  JD_GetColors(Cb(cb), h, &out);
  return true;
}

// Differs from the colour search in that a nested 0 does not end it: members of type 2, 11, 17 and
// 34 are asked until one gives a nonzero pattern. Any other member decides at once, even with 0.
// If none decides, the container's own pattern is returned.
int32_t kx_get_fill_pattern_deep(CallBackBlock* cb, KDObjectHandle h) {
  if (!h) return 0;
  const int16_t type = kx_object_type(h);
  if ((type == 11 || type == 34 || type == 63) && kx_first_member(h)) {
    for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) {
      const int16_t t = kx_object_type(m);
      if (t == 2 || t == 11 || t == 17 || t == 34) {
        if (int32_t p = kx_get_fill_pattern_deep(cb, m)) return p;
        continue;
      }
      return JD_GetFillPattern(Cb(cb), m);
    }
  }
  return JD_GetFillPattern(Cb(cb), h);
}

int16_t kx_get_line_weight(CallBackBlock* cb, KDObjectHandle h) { return h ? JD_GetLineWeight(Cb(cb), h) : 0; }
int32_t kx_get_line_style(CallBackBlock*, KDObjectHandle h) { return h ? gSDK->GetLineStyle(h) : 0; }

// ---- classes of a tree ----
// The tree is walked depth first, each member one level deeper than its
// container, with a stack of its own rather than by recursion: a recursive
// walk crashed on a deeply nested document (a damaged file nests thousands
// of groups), which exhausted the call stack. The order is the recursion's.
void kx_collect_changed_classes(KDObjectHandle h, kx_class_list& list, int32_t classIndex, int32_t depth) {
  std::vector<std::pair<KDObjectHandle, int32_t>> pending;
  if (h) pending.emplace_back(h, depth);
  std::vector<KDObjectHandle> members;
  while (!pending.empty()) {
    const auto [o, level] = pending.back();
    pending.pop_back();
    const int16_t type = kx_object_type(o);
    if (type == 0) continue;
    if (kx_type_has_class(type)) {
      const int32_t c = gSDK->GetObjectClass(o);
      // The old class is stored with the handle, so the list is all kx_restore_classes needs.
      // Objects already in classIndex are left out.
      if (c != classIndex) list.emplace_back(o, c);
    }
    // A parametric object keeps its members to itself.
    if (type == 86) continue;
    members.clear();
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(o); m; m = gSDK->GetNextObject(m)) members.push_back(m);
    // Pushed in reverse because the stack pops from the back: members a, b, c go in as c, b, a,
    // and a with its whole subtree is done before b.
    for (auto m = members.rbegin(); m != members.rend(); ++m) pending.emplace_back(*m, level + 1);
  }
}
// Handles are used as stored, so the listed objects must still exist. except lets one object keep
// its new class.
void kx_restore_classes(const kx_class_list& list, KDObjectHandle except) {
  for (const auto& [h, c] : list)
    if (h != except) gSDK->SetObjectClass(h, c);
}

// ---- arrowheads ----
int32_t kx_arrow_kind_to_marker_style(int16_t kind) {
  switch (kind) {
    case 1: return 256;
    case 2: return 1280;
    case 3: return 2;
    case 4: return 258;
    case 5: return 259;
    case 6: return 260;
    default: return 0;
  }
}
// Reverses the table above for kinds 1 to 6. Flag 256 separates kinds 3 and 4 for shape 2, while
// shapes 3 and 4 ignore the flags. For example, 1280 has shape 0 with both flags and gives 2.
int32_t kx_marker_style_to_arrow_kind(uint32_t style) {
  switch (style & 0x7F) {
    case 0: return (style & 256) == 0 ? 0 : (style & 1024) ? 2 : 1;
    case 2: return (style & 256) ? 4 : 3;
    case 3: return 5;
    case 4: return 6;
    default: return 0;
  }
}
int32_t kx_marker_shape(uint32_t style) { return (style & 0x7F) < 12 ? int32_t(style & 0x7F) : 0; }
// The unsigned cast catches negative values with the same test: -1 becomes 65535 and yields 0, as
// does 12.
int16_t kx_clamp_marker_shape(int16_t shape) { return uint16_t(shape) <= 11 ? shape : int16_t(0); }

// ---- applying the stored records ----
void kx_apply_colour(CallBackBlock* cb, const farbkram& colour, KDObjectHandle h, kx_walk_params* params) {
  if (!h) return;
  kx_walk_params local;
  kx_walk_params& p = params ? *params : local;
  kx_walk_tree(h, p, [&](KDObjectHandle o) {
    // Both the wish for by-class colour and its enabling flag must be set; with only one of them
    // the explicit values below apply.
    if (colour.use_c && colour.en_c) {
      if (colour.is_pen)
        JD_SetPenColorByClass(Cb(cb), o);
      else
        JD_SetFillColorByClass(Cb(cb), o);
      return;
    }
    // SetObjectColors takes pen and fill colours together, so the current record is read first and
    // only the flagged parts are replaced. A pen record therefore leaves the fill colours as they
    // were.
    ColorRecord c{};
    JD_GetColors(Cb(cb), o, &c);
    if (colour.is_pen) {
      if (colour.FGC) c.penFore = uint16_t(colour.FC);
      if (colour.BGC) c.penBack = uint16_t(colour.BC);
    } else {
      if (colour.FGC) c.fillFore = uint16_t(colour.FC);
      if (colour.BGC) c.fillBack = uint16_t(colour.BC);
    }
    gSDK->SetObjectColors(o, c);
  });
}

void kx_apply_thickness(CallBackBlock* cb, const ldkram& t, KDObjectHandle h, kx_walk_params* params) {
  if (!h || !t.CH) return;
  // If by class is wanted but bit 0 of ENA_CL is clear, the explicit weight is used instead.
  if (t.by_class() && (t.ENA_CL & 1)) {
    kx_set_line_weight_by_class_tree(cb, h, params);
    return;
  }
  // Without params this reaches members as well, whereas the by-class route above stays on the
  // object itself.
  kx_set_line_weight_tree(cb, h, t.weight(cb), params);
}

void kx_apply_line(CallBackBlock* cb, const linienkram& line, KDObjectHandle h, kx_walk_params* params) {
  if (!h || !line.CH) return;
  // Thickness has its own by-class choice, so it is settled first and independently of the line
  // type: one may follow the class while the other is explicit.
  kx_apply_thickness(cb, line.to_ldkram(), h, params);
  if (line.BYCL && line.ENA_CL) {
    kx_set_line_type_by_class_tree(cb, h, params);
    return;
  }
  int16_t weight;
  int32_t style;
  // Only style is used from here on; the weight has already been applied by the thickness step.
  line.host_values(cb, weight, style);
  kx_set_line_style_tree(cb, h, style, params);
}

void kx_apply_pattern(CallBackBlock* cb, const musterkram9_tag& pattern, KDObjectHandle h, kx_walk_params* params) {
  if (!h || !pattern.CH) return;
  if (pattern.UseCl && pattern.EnabCl) {
    kx_walk_params local;
    kx_walk_tree(h, params ? *params : local, [&](KDObjectHandle o) { JD_SetFillPatternByClass(Cb(cb), o); });
    return;
  }
  // Here no_descent is not forced on when params is null, unlike in kx_set_fill_pattern_tree; the
  // default record decides about members.
  kx_walk_params local;
  kx_walk_tree(h, params ? *params : local,
               [&](KDObjectHandle o) { gSDK->SetFillPattern(o, pattern.host_pattern(cb)); });
}

// Four separate passes over the same object share one params record, so a timeout recorded in one
// is still set for the next. Each part checks its own change flags, and a set may thus be applied
// partially.
void kx_apply_attributes(CallBackBlock* cb, const attrkram10& set, KDObjectHandle h, kx_walk_params* params) {
  kx_apply_colour(cb, set.pen, h, params);
  kx_apply_colour(cb, set.fill, h, params);
  kx_apply_pattern(cb, set.pattern, h, params);
  kx_apply_line(cb, set.line, h, params);
}

void kx_apply_arrowheads(CallBackBlock* cb, const pfeilkram& a, KDObjectHandle h) {
  if (!h || !a.type.Check) return;
  if (a.type.UC && a.type.EC) {
    JD_SetArrowHeadsByClass(Cb(cb), h);
    return;
  }
  // A negative size_units marks the size as given in millimetres, to be converted; 0 and above is
  // taken as it stands.
  const int16_t size = a.size.size_units < 0 ? kx_arrow_mm_to_units(a.size.size_mm) : a.size.size_units;
  JD_SetArrowHeads(Cb(cb), h, a.type.Art, size, int16_t(a.value3), a.shown1 != 0, a.shown2 != 0);
}

// ---- classes ----
void klasse_setzen_params::add_class(int32_t c) {
  if (anzahl_ausschluss < 5) ausschluss[anzahl_ausschluss++] = c;
}
// Entries beyond the fifteenth are ignored, and has_object will then not find them.
void klasse_setzen_params::add_object(KDObjectHandle h) {
  if (anzahl_objekte < 15) objekte[anzahl_objekte++] = h;
}
bool klasse_setzen_params::excludes_class(int32_t c) const {
  for (int i = 0; i < anzahl_ausschluss; ++i)
    if (ausschluss[i] == c) return true;
  return false;
}
bool klasse_setzen_params::has_object(KDObjectHandle h) const {
  for (int i = 0; i < anzahl_objekte; ++i)
    if (objekte[i] == h) return true;
  return false;
}
void klasse_setzen_params::init() { *this = klasse_setzen_params(); }
void klasse_setzen_params::log(const TXString& name) const {
  std::string text = ">klasse_setzen_params " + name.GetStdString() + ":>\n";
  char line[160];
  std::snprintf(line, sizeof line, "  Auch UOs = %d, Defaults verwenden = %d, #Ausschluss = %d; ", auch_uos,
                defaults_verwenden, anzahl_ausschluss);
  text += line;
  for (int i = 0; i < anzahl_ausschluss && i < 5; ++i) {
    std::snprintf(line, sizeof line, " [%d] ", ausschluss[i]);
    text += line;
  }
  text += "<klasse_setzen_params ENDE<\n";
  kx_debug_output(TXString(text.c_str()));
}

void klasse_ausschluss::collect(CallBackBlock* cb, KDObjectHandle h, const klasse_setzen_params* params) {
  if (params) collect(cb, h, *params);
}
// Run this before the classes are changed, since it files objects by their present class. Counts
// are not reset, so a second call appends. Unlike kx_collect_changed_classes, it also enters
// members of type 86.
void klasse_ausschluss::collect(CallBackBlock* cb, KDObjectHandle h, const klasse_setzen_params& params) {
  if (!h || params.anzahl_ausschluss <= 0) return;
  // Depth first with a stack of its own rather than by recursion, to any
  // depth without exhausting the call stack.
  std::vector<KDObjectHandle> pending{h};
  std::vector<KDObjectHandle> members;
  while (!pending.empty()) {
    const KDObjectHandle o = pending.back();
    pending.pop_back();
    if (kx_object_type(o) == 0) continue;
    const int32_t c = JD_GetObjectClass(Cb(cb), o);
    for (int i = 0; i < params.anzahl_ausschluss && i < 5; ++i)
      if (params.ausschluss[i] == c) {
        // Objects beyond kPerClass are not recorded and so will not be restored. The break files
        // an object under the first matching slot only, even if a class was added twice.
        if (anzahl[i] < kPerClass) objekte[i][anzahl[i]++] = o;
        break;
      }
    members.clear();
    for (KDObjectHandle m = kx_first_member(o); m; m = kx_next_object(m)) members.push_back(m);
    pending.insert(pending.end(), members.rbegin(), members.rend());
  }
}
// Needs the same exclusion order as collect had: objects in slot 2 get ausschluss[2], as no class
// is stored with the handles themselves.
void klasse_ausschluss::restore(CallBackBlock* cb, const klasse_setzen_params* params) const {
  if (!params) return;
  for (int i = 0; i < params->anzahl_ausschluss && i < 5; ++i)
    for (int j = 0; j < anzahl[i] && j < kPerClass; ++j) JD_SetObjectClass(Cb(cb), objekte[i][j], params->ausschluss[i]);
}
void klasse_ausschluss::log(const TXString& name) const {
  std::string text = ">klasse_ausschluss " + name.GetStdString() + ":>\n";
  char line[80];
  for (int i = 0; i < 5; ++i) {
    std::snprintf(line, sizeof line, "   Ausschluss %d = %d; ", i, anzahl[i]);
    text += line;
  }
  text += "<klasse_ausschluss ENDE<\n";
  kx_debug_output(TXString(text.c_str()));
}

void kx_apply_class(CallBackBlock* cb, const kk& r, KDObjectHandle h, const klasse_setzen_params* params) {
  klassenkram14 k;
  k.import_tag(&r);
  k.apply_to_object(cb, h, params);
}

// ---- by-class switches ----
void klassenflags::init() {
  // Clearing the raw bytes requires the type to stay plain data, without virtual functions or
  // members that own memory.
  std::memset(this, 0, sizeof *this);
  for (uint8_t& c : change) c = 1;
  spare13 = 1;
}
void klassenflags::dump(char* buffer, size_t size) const {
  if (!buffer || !size) return;
  std::snprintf(buffer, size, "[use,ch] FC (%d,%d), PC (%d,%d), FP (%d,%d), PP (%d,%d), LW (%d,%d)", use[0], change[0],
                use[1], change[1], use[2], change[2], use[3], change[3], use[4], change[4]);
}
void klassenflags::log(const TXString& name) const {
  char text[200];
  dump(text, sizeof text);
  kx_debug_output(TXString(("KLFLGS [" + name.GetStdString() + "]: <" + text + ">\n").c_str()));
}
void klassenflags::set_all_use(uint8_t on) {
  for (uint8_t& u : use) u = on;
}
void klassenflags::set_all_changed(uint8_t on) {
  for (uint8_t& c : change) c = on;
  spare13 = on;
}
// A null h reads the document defaults instead. Slots whose change flag is off keep their previous
// use value.
void klassenflags::read(CallBackBlock* cb, KDObjectHandle h) {
  CallBackBlock* c = Cb(cb);
  // The order is shared with the switch in apply: fill colour, pen colour, fill pattern, line
  // type, line weight, arrowheads. Both must be altered together.
  const bool states[kCount] = {
      h ? JD_GetFillColorByClass(c, h) : JD_GetDefaultFillColorByClass(c),
      h ? JD_GetPenColorByClass(c, h) : JD_GetDefaultPenColorByClass(c),
      h ? JD_GetFillPatternByClass(c, h) : JD_GetDefaultFillPatternByClass(c),
      h ? JD_GetLineTypeByClass(c, h) : JD_GetDefaultLineTypeByClass(c),
      h ? JD_GetLineWeightByClass(c, h) : JD_GetDefaultLineWeightByClass(c),
      h ? JD_GetArrowHeadsByClass(c, h) : JD_GetDefaultArrowHeadsByClass(c)};
  for (int i = 0; i < kCount; ++i)
    if (change[i]) use[i] = states[i] ? 1 : 0;
}
// A null h addresses the document defaults. Slots with both flags set are switched to by class;
// for an object, a slot with use off is left alone.
void klassenflags::apply(CallBackBlock* cb, KDObjectHandle h) const {
  CallBackBlock* c = Cb(cb);
  for (int i = 0; i < kCount; ++i) {
    if (!use[i] || !change[i]) continue;
    switch (i) {
      case 0: h ? JD_SetFillColorByClass(c, h) : JD_SetDefaultFillColorByClass(c); break;
      case 1: h ? JD_SetPenColorByClass(c, h) : JD_SetDefaultPenColorByClass(c); break;
      case 2: h ? JD_SetFillPatternByClass(c, h) : JD_SetDefaultFillPatternByClass(c); break;
      case 3: h ? JD_SetLineTypeByClass(c, h) : JD_SetDefaultLineTypeByClass(c); break;
      case 4: h ? JD_SetLineWeightByClass(c, h) : JD_SetDefaultLineWeightByClass(c); break;
      default: h ? JD_SetArrowHeadsByClass(c, h) : JD_SetDefaultArrowHeadsByClass(c); break;
    }
  }
  if (h) {
    // The reset comes last so that it happens after all the by-class settings are in place, and it
    // happens even if no slot was switched.
    if (kx_object_type(h) == 63) JD_ResetObject(c, h);
    return;
  }
  if (change[0] && !use[0] && !use[1] && !change[1]) {
    ColorRecord before{};
    JD_GetDefaultColors(c, &before);
    ColorRecord other = before;
    other.penFore = before.penFore == 50 ? 51 : 50;
    JD_SetDefaultColors(c, other);
    JD_SetDefaultColors(c, before);
  }
  // With by class off, the default is set to another value and then back, so both writes are real
  // changes and the value ends as it was: 5 goes to 3 and back, 0 goes to 5 and back. The blocks
  // below follow the same pattern.
  if (change[2] && !use[2]) {
    const int32_t p = JD_GetDefaultFillPattern(c);
    JD_SetDefaultFillPattern(c, p == 5 ? 3 : 5);
    JD_SetDefaultFillPattern(c, p);
  }
  if (change[3] && !use[3] && gSDK) {
    const int32_t style = gSDK->GetDefaultLineStyle();
    gSDK->SetDefaultLineStyle(style == 2 ? 3 : 2);
    gSDK->SetDefaultLineStyle(style);
  }
  if (change[4] && !use[4]) {
    const int16_t w = JD_GetDefaultLineWeight(c);
    JD_SetDefaultLineWeight(c, int16_t(w == 2 ? 3 : 2));
    JD_SetDefaultLineWeight(c, w);
  }
  if (change[5] && !use[5]) {
    int16_t style = 0, size = 0, value3 = 0;
    bool f1 = false, f2 = false;
    // The null handle selects the defaults. Only the style is varied between the two writes; size,
    // value3 and both flags are passed through as read.
    JD_GetArrowHeads(c, nullptr, &style, &size, &value3, &f1, &f2);
    JD_SetArrowHeads(c, nullptr, int16_t(style == 3 ? 1 : 3), size, value3, f1, f2);
    JD_SetArrowHeads(c, nullptr, style, size, value3, f1, f2);
  }
}
void klassenflags::apply_tree(CallBackBlock* cb, KDObjectHandle h, bool recurse) const {
  // This check is essential: apply would take a null handle as an order to change the document
  // defaults.
  if (!h) return;
  if (kx_object_type(h) != 0) apply(cb, h);
  if (recurse)
    for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) apply_tree(cb, m, true);
}

// ---- small operations ----
void kx_mark_object(CallBackBlock* cb, KDObjectHandle h, int32_t variant) {
  if (!h) return;
  CallBackBlock* c = Cb(cb);
  JD_SetLineWeight(c, h, 0);
  gSDK->SetFillPattern(h, 0);
  ColorRecord colors{};
  colors.fillFore = 0;
  colors.fillBack = uint16_t(variant == 0 ? 3 : 4);
  colors.penFore = uint16_t(kx_rgb_to_color_index(c, 0, 65535, 65535));
  colors.penBack = 0;
  gSDK->SetObjectColors(h, colors);
}
void kx_set_line_weight_checked(CallBackBlock* cb, KDObjectHandle h, int16_t weight) {
  if (h) JD_SetLineWeight(Cb(cb), h, weight);
}
void kx_marker_defaults(SMarkerStyle* m) {
  if (!m) return;
  // 1280 is the style that kx_marker_style_to_arrow_kind reads as kind 2.
  m->style = int16_t(1280);
  m->angle = 15;
  m->size = 0.125;
  m->width = 0.125;
  m->thicknessBasis = 34;
  m->thickness = 2.0;
}
namespace {
// Changes members only, never h itself. Direct members of a type 24 object get pattern 0 and are
// not entered; elsewhere the search goes deeper. In a group holding an extrude with one profile,
// the group's call enters the extrude and that call clears the profile.
void ClearExtrudeFills(CallBackBlock* cb, KDObjectHandle h, kx_walk_params& p, bool insideExtrude) {
  for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) {
    if (!p.go_on()) return;
    const int16_t type = kx_object_type(m);
    if (type == 0) continue;
    if (insideExtrude)
      JD_SetFillPattern(Cb(cb), m, 0);
    else
      ClearExtrudeFills(cb, m, p, type == 24);
  }
}
}  // namespace
void kx_clear_extrude_member_fills(CallBackBlock* cb, KDObjectHandle h, kx_walk_params& params) {
  if (!h || !params.go_on()) return;
  // The starting object may be the extrude itself, so its type sets the flag for the first level.
  ClearExtrudeFills(cb, h, params, kx_object_type(h) == 24);
}
// Only the terminator is written; the remaining bytes of the buffer keep their content.
void kx_clear_text(char* buffer) {
  if (buffer) buffer[0] = 0;
}
