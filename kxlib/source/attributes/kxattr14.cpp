// Colour, line-type, thickness, line and opacity attributes.
#include "kx/kxattr14.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxaccessories.h"
#include "kx/kxattrwalk.h"
#include "kx/kxcolors.h"
#include "kx/kxconversions.h"
#include "kx/kxhostvars.h"
#include "kx/kxklassenkram.h"
#include "kx/kxmembers.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjects.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxstringfiles.h"
#include "kx/kxwallfeedback.h"

namespace {

// A null callback stands for the global one, so the methods below can be called without a callback
// block and still reach the host routines that need one.
CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }
bool Has(int32_t word, int32_t mask) { return kx_has_flag(word, mask); }
void Set(int32_t& word, int32_t mask, bool on) { kx_set_flags(word, mask, on); }
// Also tests gSDK, so a caller that got true may use gSDK straight away without a test of its own.
// take_pen_from_class and take_from_class depend on that.
bool ValidClass(CallBackBlock*, int32_t index) { return index >= 0 && gSDK && gSDK->IsValidClass(index); }

kxerror NullRecord(const char* routine) { return kx_attribute_null_record(routine); }

// Without the host interface the name stays empty, which the line-type code treats as no name
// known.
TXString ResourceName(int32_t index) {
  TXString name;
  if (gSDK) gSDK->GetNameByIndex(index, name);
  return name;
}
// An object of the line-type resource type under the name: its index.
bool LineTypeByName(const TXString& name, int32_t& index) {
  // Fails on an empty name, on a missing host and on an index of 0 or below. The caller's index is
  // written just before the successful return, so on failure it keeps whatever value the caller
  // gave it.
  if (name.IsEmpty() || !gSDK) return false;
  int32_t i = 0;
  if (!gSDK->GetIndexByName(name, i) || i <= 0) return false;
  // The name may belong to some other kind of object, so the type of the object found is checked
  // before its index counts as a line type.
  KDObjectHandle h = JD_HandleFromInternalIndex(gHostCallBack, i);
  if (!h || gSDK->GetObjectType(h) != 96) return false;
  index = i;
  return true;
}

// The current document's line types, in the order of its accessory list;
// false when the list cannot be collected.
bool DocumentLineTypes(std::vector<int32_t>& list) {
  list.clear();
  zubehoerliste accessories;
  kxerror error;
  accessories.collect_from_current_document(error, 96);
  if (error.failed()) return false;
  // The accessory list counts from 1 and includes its last entry, unlike the vector it is copied
  // into.
  for (int32_t i = 1; i <= accessories.count(); ++i) list.push_back(accessories.entry_index(i));
  return true;
}
// A list that cannot be collected looks like an empty one here. That suits the searches, which
// then find no candidate; take_first_document_line_type uses the other form and reads the result.
std::vector<int32_t> DocumentLineTypes() {
  std::vector<int32_t> list;
  DocumentLineTypes(list);
  return list;
}
// Segment lengths of a line type (its data holds cumulative end positions).
bool SegmentLengths(int32_t index, std::vector<double>& lengths, uint8_t& flag) {
  // Room for 64 end positions; the same limit is passed to the host so that it cannot write beyond
  // the array.
  double pos[64];
  uint8_t count = 0;
  if (!gSDK->GetLineTypeData(index, flag, count, pos, 64)) return false;
  lengths.resize(count);
  // The first length is measured from 0, each later one from the end before it: end positions
  // 0.12, 0.15, 0.27 give the lengths 0.12, 0.03, 0.12.
  for (uint8_t j = 0; j < count; ++j) lengths[j] = pos[j] - (j ? pos[j - 1] : 0.0);
  return true;
}

// Members first (descending by the walk's rules, skip_members set while
// they are walked), then h alone with a copy whose no_descent is set.
template <class Apply>
void ApplyTree(KDObjectHandle h, kx_walk_params* walk, Apply&& apply) {
  // A null handle ends the call here, so the document defaults cannot be reached through the tree
  // form; they need the plain apply with a null handle.
  if (!h) return;
  kx_walk_params local;
  kx_walk_params& p = walk ? *walk : local;
  // Asked again for each object. While it answers false, the calls for the remaining members
  // return here before their object is touched.
  if (!p.go_on()) return;
  const int16_t type = kx_object_type(h);
  if (type == 0) return;
  if (p.may_descend(type)) {
    // The members share the caller's walk record, so the old value is saved and put back. Without
    // this a nested group would leave skip_members set for its siblings or for the caller.
    const uint8_t saved = p.skip_members;
    p.skip_members = 1;
    // The next member is fetched after the current one has been handled, so apply must not delete
    // the object or take it out of its list.
    for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) ApplyTree(m, &p, apply);
    p.skip_members = saved;
  }
  // A copy, so that no_descent does not stick to the record that the rest of the walk goes on
  // using.
  kx_walk_params self = p;
  self.no_descent = 1;
  apply(h, self);
}

// Objects the walk may change: parametric objects only when included.
bool Applicable(KDObjectHandle h, const kx_walk_params& p) {
  // A null handle means the document defaults and passes this test.
  return !(h && kx_object_type(h) == 86 && !p.include_parametric);
}

}  // namespace

// ---------------------------------------------------------------- helpers
kxerror kx_attribute_null_record(const char* routine) {
  kxerror e;
  e.set(kKXFileErrors, 55);
  e.add_param(TXString(routine));
  e.add_param(TXString("a"));
  e.add_param(TXString("NULL"));
  return e;
}

// The callback is not used, which is why many callers pass nullptr.
int16_t kx_color_to_table(CallBackBlock*, int16_t index) { return kx_normalise_color_index(index); }

// Moves the indices 1 to 5 up by two, so 1 becomes 3 and 5 becomes 7; other values, including 0
// and the marker -9876, stay. A second call would shift 1 on to 5, so callers keep a converted
// flag and go through ensure_converted.
int16_t kx_renumber_thickness_index(int16_t ld) { return ld >= 1 && ld <= 5 ? int16_t(ld + 2) : ld; }

int16_t kx_line_weight_value(CallBackBlock* cb, int16_t ldm, int16_t ld) {
  return int16_t(kx_weight_or_table_mils(Cb(cb), ldm, ld));
}

int16_t kx_thickness_table_position(CallBackBlock* cb, int16_t weight) {
  ldkram r;
  r.init();
  r.set_from_weight(Cb(cb), weight);
  // Callers test for a result above 0. Anything else, such as the marker -9876 left in LD when the
  // weight is held in mils, is reported as 0.
  return r.LD > 0 ? r.LD : 0;
}

// ---------------------------------------------------------------- line type
void line_type_2014::init() {
  m_lt_flags = 0;
  m_index = 0;
  m_name = TXString();
}
// The name is fetched along with the index because resolve_stored later trusts the name more than
// the number. Placeholder flags are not cleared here; call reset_to_solid first where they may be
// set.
void line_type_2014::set_index(int32_t index) {
  m_index = index;
  m_name = ResourceName(index);
}
void line_type_2014::set_dotted_to(bool on) { Set(m_lt_flags, kDotted, on); }
void line_type_2014::set_dashed_to(bool on) { Set(m_lt_flags, kDashed, on); }
bool line_type_2014::is_dotted() const { return Has(m_lt_flags, kDotted); }
bool line_type_2014::is_dashed() const { return Has(m_lt_flags, kDashed); }
void line_type_2014::clear_placeholders() {
  Set(m_lt_flags, kDotted, false);
  Set(m_lt_flags, kDashed, false);
}
// Clears the line type itself: index, placeholder flags and name. The used and by-class bits
// belong to the derived classes and stay as they are.
void line_type_2014::reset_to_solid() {
  m_index = 0;
  clear_placeholders();
  m_name = TXString();
}
void line_type_2014::take_first_document_line_type() {
  reset_to_solid();
  std::vector<int32_t> list;
  if (!DocumentLineTypes(list) || list.empty()) {
    // With no line type in the document the dashed placeholder is kept, and resolve_placeholder
    // can replace it once a real line type is needed.
    set_dashed();
    return;
  }
  set_index(list.front());
}

// Writes the lengths of the numbered pattern n to s and their number to count. The longest row has
// 10 values, so s must have room for at least that many. Pattern 3, for example, gives count 4
// with 0.24, 0.03, 0.005, 0.03.
void line_type_2014::legacy_dash_sequence(int32_t n, double* s, int32_t& count, uint8_t& flag) {
  static const std::vector<double> kTable[17] = {
      {},
      {0.12, 0.03},
      {0.12, 0.18},
      {0.24, 0.03, 0.005, 0.03},
      {0.24, 0.03, 0.005, 0.03, 0.005, 0.03},
      {0.24, 0.03, 0.005, 0.03, 0.005, 0.03, 0.005, 0.03},
      {0.005, 0.03},
      {0.24, 0.03, 0.06, 0.03},
      {0.24, 0.03, 0.06, 0.03, 0.06, 0.03},
      {0.12, 0.03, 0.005, 0.03},
      {0.12, 0.03, 0.12, 0.03, 0.005, 0.03},
      {0.12, 0.03, 0.005, 0.03, 0.005, 0.03},
      {0.12, 0.03, 0.12, 0.03, 0.005, 0.03, 0.005, 0.03},
      {0.12, 0.03, 0.005, 0.03, 0.005, 0.03, 0.005, 0.03},
      {0.12, 0.03, 0.12, 0.03, 0.005, 0.03, 0.005, 0.03, 0.005, 0.03},
      {0.041656, 0.041656},
      {0.097214, 0.041656},
  };
  count = 0;
  flag = 1;
  // Outside 1 to 16 the caller gets count 0 and flag 1, which set_from_host_style reads as no
  // pattern to search for.
  if (n < 1 || n > 16) return;
  for (double v : kTable[n]) s[count++] = v;
}

// Returns the first document line type with the same flag, the same number of segments and
// matching lengths, or -1. List order decides between duplicates.
int32_t line_type_2014::find_exact(const double* s, int32_t count, uint8_t flag) {
  for (int32_t index : DocumentLineTypes()) {
    std::vector<double> len;
    uint8_t f = 0;
    if (!SegmentLengths(index, len, f) || int32_t(len.size()) != count || f != flag) continue;
    bool same = true;
    // The lengths are differences of stored positions and carry rounding errors, so they are
    // compared through kx_is_equal and not with ==.
    for (int32_t j = 0; j < count && same; ++j) same = kx_is_equal(len[size_t(j)], s[j]);
    if (same) return index;
  }
  return -1;
}

// Picks the line type with the smallest sum of squared length differences. For 0.12, 0.03 a
// candidate with 0.10, 0.05 scores 0.0008 and one with 0.12, 0.04 scores 0.0001, so the second
// wins. Line types with another segment count or flag are not compared, so -1 is possible even in
// a document that has line types.
int32_t line_type_2014::find_nearest(const double* s, int32_t count, uint8_t flag) {
  if (count <= 0) return -1;
  std::vector<int32_t> list = DocumentLineTypes();
  double best = 99999998.0;
  int32_t found = -1;
  // The limit counts list entries looked at, including those skipped for a different segment count
  // or flag.
  for (size_t i = 0; i < list.size() && i < size_t(kNearestLimit); ++i) {
    std::vector<double> len;
    uint8_t f = 0;
    if (!SegmentLengths(list[i], len, f) || int32_t(len.size()) != count || f != flag) continue;
    double error = 0;
    for (int32_t j = 0; j < count; ++j) error += (s[j] - len[size_t(j)]) * (s[j] - len[size_t(j)]);
    // The strict comparison keeps the earlier entry when two are equally near.
    if (error < best) best = error, found = list[i];
  }
  return found;
}

namespace {
// Takes the line type of the candidate when its name names one.
bool TakeCandidate(line_type_2014& lt, int32_t candidate) {
  // Both searches report failure as -1, so their result can be passed in unchecked.
  if (candidate <= 0 || !gSDK) return false;
  TXString name;
  if (!gSDK->GetLineTypeName(candidate, name)) return false;
  int32_t index = 0;
  // The candidate goes from index to name and back to an index, which proves that the name belongs
  // to a line type of the document. Until this has succeeded lt is not changed, so on false the
  // caller still has its former state.
  if (!LineTypeByName(name, index)) return false;
  lt.set_index_only(index);
  lt.set_name(name);
  lt.clear_placeholders();
  return true;
}
}  // namespace

// Turns a host style number into a line type of the document. The sign is ignored, 0 means solid,
// and with force set the pattern found is taken without looking at the number of default line
// types.
void line_type_2014::set_from_host_style(int32_t style, bool force) {
  if (style == 0) {
    reset_to_solid();
    return;
  }
  const int32_t a = std::abs(style);
  double seq[kMaxSequence];
  int32_t count = 0;
  uint8_t flag = 1;
  legacy_dash_sequence(a, seq, count, flag);
  int32_t candidate = -1;
  if (count > 0) {
    candidate = find_exact(seq, count, flag);
    // An exact match is preferred; the nearest pattern is searched for when there is none.
    if (candidate < 0) candidate = find_nearest(seq, count, flag);
  }
  bool accepted = force;
  if (!force) {
    // Unless forced, the number must lie within the default line types. With 10 defaults, style 3
    // keeps the match found for pattern 3. With 5 defaults the first test fails and style 3 uses
    // candidate 2 instead. Style 7 with 5 defaults is not accepted and ends as solid.
    const int32_t defaults = kx_count_default_line_types();
    if (defaults >= 9 && a <= defaults)
      accepted = true;
    else if (a - 1 >= 0 && a - 1 <= defaults - 1)
      candidate = a - 1, accepted = true;
  }
  if (accepted && TakeCandidate(*this, candidate)) return;
  // Reached when the number was not accepted or when the candidate has no line type in the
  // document.
  reset_to_solid();
}

// Replaces the dotted or dashed placeholder by a real line type of the document. When none fits,
// the placeholder flags stay set and the caller has to deal with them, as lartkram14::apply does.
void line_type_2014::resolve_placeholder() {
  if (!is_placeholder()) return;
  double seq[kMaxSequence];
  int32_t count = 0;
  uint8_t flag = 1;
  // Dotted stands for pattern 6 (0.005, 0.03) and dashed for pattern 1 (0.12, 0.03).
  legacy_dash_sequence(is_dotted() ? 6 : 1, seq, count, flag);
  // The return value is not used. The document's list is collected afresh afterwards, so the
  // search below decides what is taken.
  if (gSDK) gSDK->GetDashLineType(seq, int16_t(count), flag);
  int32_t found = find_exact(seq, count, flag);
  if (found < 0) found = find_nearest(seq, count, flag);
  TakeCandidate(*this, found);
}

// The two names can differ: storedName is the one kept in the attribute, resourceName is what the
// host calls the index at this moment. Where no line type of its own applies, resourceName is
// empty.
void line_type_2014::get_names(bool used, bool byClass, TXString& resourceName, TXString& storedName) const {
  storedName = m_name;
  resourceName = TXString();
  if (used && !byClass && !is_solid() && !is_placeholder()) resourceName = ResourceName(m_index);
}
// If the name is not found in the document, the index stays as it was. A line type that follows
// the class has no index of its own, hence 0.
void line_type_2014::lookup_index_by_name(bool byClass) {
  if (byClass) {
    m_index = 0;
    return;
  }
  int32_t index = 0;
  if (LineTypeByName(m_name, index)) m_index = index;
}
// Brings stored index and name into line with the current document. The tests run from the cases
// that need no search to the costly one, and the import of default content comes last.
void line_type_2014::resolve_stored(bool used, bool byClass) {
  if (!used) return;
  if (byClass) {
    m_index = 0;
    m_name = TXString();
    return;
  }
  if (is_placeholder()) return;
  if (m_index < 1) {
    reset_to_solid();
    return;
  }
  // An index without a name is taken as a host style number and matched by its dash pattern.
  if (m_name.IsEmpty()) {
    set_from_host_style(m_index, false);
    return;
  }
  int32_t index = 0;
  // The name wins over the stored number, since the same number may stand for something else in
  // this document.
  if (LineTypeByName(m_name, index)) {
    m_index = index;
    return;
  }
  // The document lacks it: the default content's line type of that name
  // (imported under the accessory list's own name of the import,
  // kxaccessories.cpp).
  zubehoerliste defaults;
  kxerror error;
  defaults.collect_from_default_content(error, 96);
  defaults.import_by_name(error, m_name, &index);
  defaults.release_list();
  // When the import gives no index, the stored one is kept and not overwritten with 0.
  if (index > 0) m_index = index;
}
// Keeps a name just for a line type of its own. In the other cases it is emptied, so that
// resolve_stored cannot later look up a name that no longer applies.
void line_type_2014::refresh_name(bool used, bool byClass) {
  if (used && !byClass && !is_solid() && !is_placeholder())
    m_name = ResourceName(m_index);
  else
    m_name = TXString();
}
void line_type_2014::dump(char* buffer, size_t size) const {
  if (buffer && size) buffer[0] = 0;
}

// ---------------------------------------------------------------- lartkram14
void lartkram14::init() {
  // The flags are assigned and not merged, so this also clears the used bit; a caller that needs
  // it sets it again afterwards, as read does.
  line_type_2014::init();
  m_flags = kClassAllowed;
}
bool lartkram14::is_used() const { return Has(m_flags, kUsed); }
void lartkram14::set_used(bool on) { Set(m_flags, kUsed, on); }
bool lartkram14::is_by_class() const { return Has(m_flags, kByClass); }
void lartkram14::set_by_class(bool on) { Set(m_flags, kByClass, on); }
bool lartkram14::is_class_allowed() const { return Has(m_flags, kClassAllowed); }
void lartkram14::set_class_allowed(bool on) { Set(m_flags, kClassAllowed, on); }
bool lartkram14::is_dash() const { return Has(m_flags, kDash); }
void lartkram14::set_dash(bool on) { Set(m_flags, kDash, on); }

// Does nothing unless the attribute is marked as used. A null handle reads the document defaults.
void lartkram14::read(CallBackBlock* cb, KDObjectHandle h) {
  if (!is_used()) return;
  init();
  set_used(true);
  set_dash(false);
  const int32_t style = h ? gSDK->GetLineStyle(h) : gSDK->GetDefaultLineStyle();
  // Style 2 is the value apply writes for a solid line, so the index stays 0. Other styles except
  // 0 carry the line-type index as their magnitude: -17 gives index 17.
  if (style == 2) {
    set_dash(true);
  } else if (style != 0) {
    set_index(std::abs(style));
    set_dash(true);
  }
  if (is_class_allowed())
    set_by_class(h ? JD_GetLineTypeByClass(Cb(cb), h) : JD_GetDefaultLineTypeByClass(Cb(cb)));
}

// Writes the line type to h, or to the document defaults when h is null. It is not const because
// resolving a placeholder changes this object; during apply_tree the objects after the first one
// then use the line type already found.
void lartkram14::apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) {
  if (!is_used()) return;
  kx_walk_params local;
  if (walk && !walk->go_on()) return;
  if (!Applicable(h, walk ? *walk : local)) return;
  const bool byClass = is_by_class() && is_class_allowed();
  // Skipped for by-class lines, which need no line type of their own and so should not cause a
  // search or a host call.
  if (!byClass) resolve_placeholder();
  if (byClass) {
    if (h)
      kx_set_line_type_by_class_tree(cb, h, walk);
    else
      JD_SetDefaultLineTypeByClass(Cb(cb));
    return;
  }
  // A placeholder that stays unresolved draws without style.
  const int32_t style = is_solid() ? 2 : is_placeholder() ? 0 : -m_index;
  if (h)
    kx_set_line_style_tree(cb, h, style, walk);
  else
    gSDK->SetDefaultLineStyle(style);
}
void lartkram14::apply_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag) {
  kx_walk_params p;
  p.apply_flag = applyFlag;
  apply(cb, h, &p);
}
// Each object gets its own call with a walk record that stops descent, so the setters inside apply
// deal with one object at a time.
void lartkram14::apply_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) {
  ApplyTree(h, walk, [&](KDObjectHandle o, kx_walk_params& p) { apply(cb, o, &p); });
}
void lartkram14::get_names(TXString& r, TXString& s) const {
  line_type_2014::get_names(is_used(), is_by_class(), r, s);
}
void lartkram14::lookup_index_by_name() { line_type_2014::lookup_index_by_name(is_by_class()); }
void lartkram14::resolve_stored() { line_type_2014::resolve_stored(is_used(), is_by_class()); }
void lartkram14::refresh_name() { line_type_2014::refresh_name(is_used(), is_by_class()); }
kxerror lartkram14::import_tag(const lartkram* r) {
  init();
  // init has already run, so a null record gives an error and an attribute in its default state,
  // not one with old values.
  if (!r) return NullRecord("lartkram14::import_tag");
  set_index(r->LART);
  set_used(r->CH != 0);
  set_by_class(r->BYCL != 0);
  set_class_allowed(r->ENA_CL != 0);
  set_dash(r->DASH != 0);
  return kxerror();
}

// ------------------------------------------------------------------ colour
void farbkram14::init() {
  // Black in front and white behind, stored as table indices. The remaining fields make both
  // colours active and the class permitted but not followed.
  FC = kx_color_to_table(nullptr, kx_rgb_to_color_index(nullptr, 0, 0, 0));
  BC = kx_color_to_table(nullptr, kx_rgb_to_color_index(nullptr, 65535, 65535, 65535));
  use_c = 0, FGC = 1, BGC = 1, en_c = 1, is_pen = 0, uo1 = 0;
}
void farbkram14::init_pen() {
  init();
  is_pen = 1;
}
void farbkram14::init_fill() {
  init();
  is_pen = 0;
}
void farbkram14::init_fill_enabled() {
  init();
  FGC = BGC = en_c = 1;
  is_pen = 0;
}
// One colour for both: BC starts equal to FC, and uo1 makes pick_color write every later choice to
// both halves.
void farbkram14::init_pen_fg_only() {
  init();
  BC = FC;
  FGC = BGC = en_c = is_pen = uo1 = 1;
}
void farbkram14::from_short_record(const short_record& record) {
  init();
  FC = kx_color_to_table(nullptr, record.fc);
  BC = kx_color_to_table(nullptr, record.bc);
  FGC = BGC = record.use ? 1 : 0;
}
// Packs the switches into bits 1, 2, 4, 8, 16 and 32, which set_flag_word must read back in the
// same order. After init_pen the word is 2 + 4 + 8 + 16 = 30.
int32_t farbkram14::get_flag_word() const {
  return (use_c ? 1 : 0) | (en_c ? 2 : 0) | (FGC ? 4 : 0) | (BGC ? 8 : 0) | (is_pen ? 16 : 0) | (uo1 ? 32 : 0);
}
void farbkram14::set_flag_word(int32_t w) {
  use_c = Has(w, 1), en_c = Has(w, 2), FGC = Has(w, 4), BGC = Has(w, 8), is_pen = Has(w, 16), uo1 = Has(w, 32);
}
void farbkram14::copy_fg_to_bg() { BC = FC, BGC = FGC; }
void farbkram14::copy_bg_to_fg() { FC = BC, FGC = BGC; }
// Exchanges the colours together with their active switches; the by-class state covers both halves
// and stays.
void farbkram14::swap_colors() {
  std::swap(FC, BC);
  std::swap(FGC, BGC);
}

namespace {
void Rgb16(int16_t index, uint16_t& r, uint16_t& g, uint16_t& b) {
  r = g = b = 0;
  int16_t t = kx_color_to_table(nullptr, index);
  if (t < 256) t = kx_color_to_table(nullptr, t);
  RGBColor rgb{};
  kx_color_index_to_rgb(t, rgb);
  r = rgb.red, g = rgb.green, b = rgb.blue;
}
uint8_t To8(uint16_t c) { return uint8_t(farbkram14::component_16_to_8(c)); }
// Expects 16-bit components from 0 to 65535. Fractions are cut off, not rounded.
int16_t FromRgb16(double r, double g, double b) {
  return kx_rgb_to_color_index(nullptr, uint16_t(int32_t(r)), uint16_t(int32_t(g)), uint16_t(int32_t(b)));
}
}  // namespace

void farbkram14::get_fg_rgb16(uint16_t& r, uint16_t& g, uint16_t& b) const { Rgb16(FC, r, g, b); }
void farbkram14::get_bg_rgb16(uint16_t& r, uint16_t& g, uint16_t& b) const { Rgb16(BC, r, g, b); }
void farbkram14::get_fg_rgb8(uint8_t& r, uint8_t& g, uint8_t& b) const {
  uint16_t R, G, B;
  get_fg_rgb16(R, G, B);
  r = To8(R), g = To8(G), b = To8(B);
}
void farbkram14::get_bg_rgb8(uint8_t& r, uint8_t& g, uint8_t& b) const {
  uint16_t R, G, B;
  get_bg_rgb16(R, G, B);
  r = To8(R), g = To8(G), b = To8(B);
}
// 257 is 65535 / 255, so both ends map exactly: 65535 gives 255. 32768 / 257 is about 127.5 and
// gives 128. The 8-bit setters multiply by the same factor, so an 8-bit value comes back unchanged
// when only this scaling is involved.
int32_t farbkram14::component_16_to_8(int32_t c) {
  int32_t v = kx_round(double(c) / 257.0);
  return v < 0 ? 0 : v > 255 ? 255 : v;
}
void kx_set_color_from_rgb(farbkram14& colour, double r, double g, double b) { colour.FC = FromRgb16(r, g, b); }
void farbkram14::set_bg_from_rgb16(double r, double g, double b) { BC = FromRgb16(r, g, b); }
void farbkram14::set_fg_rgb8(uint8_t r, uint8_t g, uint8_t b) { FC = FromRgb16(r * 257.0, g * 257.0, b * 257.0); }
void farbkram14::set_bg_rgb8(uint8_t r, uint8_t g, uint8_t b) { BC = FromRgb16(r * 257.0, g * 257.0, b * 257.0); }
// The table index of a host RGB value: the attribute kit's list of the
// services it uses calls it `kx_rgb_value_to_color_index`; the kit that owns
// the colour table gives it as `kx_rgb_to_color_index_of`, and the owner's
// name holds.
void farbkram14::set_fg_from_rgb(const RGBColor& rgb) { kx_rgb_to_color_index_of(rgb, FC); }
void farbkram14::set_bg_from_rgb(const RGBColor& rgb) { kx_rgb_to_color_index_of(rgb, BC); }
bool farbkram14::get_fg_color_record(CallBackBlock* cb, HostColorRecord& out) const {
  return kx_get_table_color_record(cb, get_fg(cb), out);
}
bool farbkram14::get_bg_color_record(CallBackBlock* cb, HostColorRecord& out) const {
  return kx_get_table_color_record(cb, get_bg(cb), out);
}

// Either attribute may be null and is then left out. When a walk is given it governs the call and
// applyFlag is ignored; without one, parametric objects are excluded. The fill step reads the
// object's colours again, so it keeps the pen just written.
void kx_apply_pen_and_fill(CallBackBlock* cb, const farbkram14* pen, const farbkram14* fill, KDObjectHandle h,
                           bool applyFlag, kx_walk_params* walk) {
  if (pen) {
    if (walk)
      pen->apply_pen(cb, h, walk);
    else
      pen->apply_pen_with(cb, h, applyFlag, false);
  }
  if (fill) {
    if (walk)
      fill->apply_fill(cb, h, walk);
    else
      fill->apply_fill_with(cb, h, applyFlag, false);
  }
}
void kx_read_fill_colors(CallBackBlock* cb, KDObjectHandle h, farbkram14* colour, kx_fill_colour_part& part) {
  if (colour) colour->read_fill_all(cb, h);
  // Both colours must be wanted for either to be read; otherwise part.fg and part.bg keep the
  // caller's values. part.by_class is written in any case and is 0 when not asked for.
  if (part.want_fg && part.want_bg) {
    ColorRecord c{};
    if (h)
      kx_get_colors_deep(Cb(cb), h, c);
    else
      JD_GetDefaultColors(Cb(cb), &c);
    part.fg = uint16_t(kx_color_to_table(nullptr, int16_t(c.fillFore)));
    part.bg = uint16_t(kx_color_to_table(nullptr, int16_t(c.fillBack)));
  }
  part.by_class = part.want_by_class
                      ? uint8_t((h ? JD_GetFillColorByClass(Cb(cb), h) : JD_GetDefaultFillColorByClass(Cb(cb))) ? 1 : 0)
                      : 0;
}
void kx_apply_pen_and_fill(CallBackBlock* cb, farbkram14 pen, farbkram14 fill, KDObjectHandle h, bool applyFlag,
                           kx_walk_params* walk) {
  kx_apply_pen_and_fill(cb, &pen, &fill, h, applyFlag, walk);
}

void farbkram14::read_fill(CallBackBlock* cb, KDObjectHandle h, const bool* own_only) {
  // own_only is a switch as well as a value: a null pointer means that nothing is read. Both
  // colours must also be active, or the former state stays.
  if (!own_only || !FGC || !BGC) return;
  const bool ownOnly = *own_only;
  ColorRecord c{};
  if (h)
    kx_get_colors_deep(cb, h, c);
  else
    JD_GetDefaultColors(Cb(cb), &c);
  FC = int16_t(c.fillFore);
  BC = int16_t(c.fillBack);
  // With ownOnly set, or with the class not permitted, the colours count as the object's own even
  // if the host says they follow the class.
  use_c = en_c && !ownOnly ? (h ? JD_GetFillColorByClass(Cb(cb), h) : JD_GetDefaultFillColorByClass(Cb(cb))) : 0;
}
// Works like read_fill for the pen half, with one more step at the end for walls.
void farbkram14::read_pen(CallBackBlock* cb, KDObjectHandle h, const bool* own_only) {
  if (!own_only || !FGC || !BGC) return;
  const bool ownOnly = *own_only;
  ColorRecord c{};
  if (h)
    kx_get_colors_deep(cb, h, c);
  else
    JD_GetDefaultColors(Cb(cb), &c);
  FC = int16_t(c.penFore);
  BC = int16_t(c.penBack);
  use_c = en_c && !ownOnly ? (h ? JD_GetPenColorByClass(Cb(cb), h) : JD_GetDefaultPenColorByClass(Cb(cb))) : 0;
  // A wall with a wall style draws with the style's pen.
  int32_t styleIndex = 0;
  KDObjectHandle style = nullptr;
  // Runs last because it replaces the colours and by-class state just read from the wall itself.
  if (h && kx_get_wall_style(h, styleIndex, style)) read_pen_from_style(cb, style, ownOnly);
}
void farbkram14::read_pen_from_style(CallBackBlock* cb, KDObjectHandle style, bool ownOnly) {
  if (!style || !FGC || !BGC) return;
  // The style keeps one pen colour; the background takes it too.
  const int16_t pen = int16_t(kx_color_to_table(cb, kx_get_object_variable_short(cb, style, 1183)));
  FC = pen;
  if (BGC) BC = pen;
  use_c = en_c && !ownOnly ? (kx_get_object_variable_bool(cb, style, 1187) ? 1 : 0) : 0;
}
bool farbkram14::take_pen_from_class(CallBackBlock* cb, int32_t classIndex) {
  if (!ValidClass(cb, classIndex)) return false;
  ColorRecord c{};
  gSDK->GetClassColors(classIndex, c);
  // The class's colours are copied as own values, so use_c is cleared; later changes to the class
  // no longer reach this attribute. With an invalid class nothing is changed and the result is
  // false.
  FC = int16_t(c.penFore), BC = int16_t(c.penBack), use_c = 0;
  return true;
}
bool farbkram14::pick_color(CallBackBlock* cb, int32_t dialog, bool foreground, int32_t x, int32_t y) {
  // The dialog starts from the present colour and by-class state. Both are copies, so when the
  // call returns false the attribute is unchanged.
  int16_t color = foreground ? FC : BC;
  bool byClass = en_c && use_c;
  // The pop-up opens at the point of the dialog, not at one of its controls
  // (control 0); the host's palette routine takes that point as two numbers.
  // The attribute kit's list of host services calls the routine
  // `JD_ShowColorPalette`; the host's routine catalogue, which defines
  // it, names row 1451 `JD_Routine1451`, and the catalogue holds.
  if (!JD_Routine1451(Cb(cb), dialog, 0, y, x, uint8_t(en_c != 0 ? 1 : 0), &color, &byClass)) return false;
  use_c = byClass ? 1 : 0;
  if (uo1)
    FGC = BGC = 1;
  else if (foreground)
    FGC = 1;
  else
    BGC = 1;
  // When the user picks by class, FC and BC keep their former values and only the switch changes.
  if (!use_c) {
    const int16_t chosen = kx_color_to_table(cb, color);
    if (uo1 || foreground) FC = chosen;
    if (uo1 || !foreground) BC = chosen;
  }
  return true;
}
bool farbkram14::pick_color_in_rect(CallBackBlock* cb, int32_t dialog, bool foreground, int32_t x, int32_t y,
                                    int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The rectangle counts only if all four edges are above 0, and then just its left and top corner
  // is used. Otherwise the pop-up opens at x, y.
  if (left > 0 && top > 0 && right > 0 && bottom > 0) return pick_color(cb, dialog, foreground, left, top);
  return pick_color(cb, dialog, foreground, x, y);
}
bool farbkram14::take_fill_from_class(CallBackBlock* cb, int32_t classIndex) {
  if (!ValidClass(cb, classIndex)) return false;
  ColorRecord c{};
  gSDK->GetClassColors(classIndex, c);
  FC = int16_t(c.fillFore), BC = int16_t(c.fillBack), use_c = 0;
  return true;
}
void farbkram14::set_by_class(CallBackBlock* cb, const kx_class_context* context, const klassenkram14* klasse,
                              bool value) {
  use_c = value ? 1 : 0;
  // Switching by-class off copies the class's current colours into the attribute. Without klasse
  // or context there is nothing to copy from, and the colours already held remain.
  if (value || !klasse || !context) return;
  const int32_t c = context->class_for(cb, klasse);
  if (is_pen)
    take_pen_from_class(cb, c);
  else
    take_fill_from_class(cb, c);
}

namespace {
// One colour half applied to h (null: the document defaults) while the
// other half keeps following the class when it did.
void ApplyColour(CallBackBlock* cb, const farbkram14& f, KDObjectHandle h, kx_walk_params* walk, bool pen) {
  if (!f.FGC || !f.BGC) return;
  kx_walk_params local;
  kx_walk_params& p = walk ? *walk : local;
  if (!pen && walk && !walk->go_on()) return;
  // Parametric objects are left alone unless a walk explicitly includes them; a call without a
  // walk therefore skips them.
  if (h && kx_object_type(h) == 86 && !(walk && walk->include_parametric)) return;
  cb = Cb(cb);
  // Must be read before the colours are set: the record written below holds pen and fill together,
  // so the other half's link to the class has to be remembered and restored afterwards.
  const bool otherByClass = h ? (pen ? gSDK->GetFillColorByClass(h) : JD_GetPenColorByClass(cb, h))
                              : (pen ? gSDK->GetDefaultFillColorByClass() : JD_GetDefaultPenColorByClass(cb));
  // Such an object also has a colour on its characters. It is set separately below for the range
  // from 0 to the text length, and empty text is left out.
  const bool textColour = pen && h && kx_object_type(h) == 10 && JD_GetTextLength(cb, h) > 0;
  // Following the class sets a switch and writes no colour record. If the class is not permitted,
  // the object stays as it is.
  if (f.use_c) {
    if (!f.en_c) return;
    if (h)
      pen ? JD_SetPenColorByClass(cb, h) : JD_SetFillColorByClass(cb, h);
    else
      pen ? JD_SetDefaultPenColorByClass(cb) : JD_SetDefaultFillColorByClass(cb);
    if (textColour) JD_SetTextColor(cb, h, 0, JD_GetTextLength(cb, h), kx_color_to_table(cb, f.FC));
    return;
  }
  // Starts from the colours the object has now, so that writing the full record back leaves the
  // half not being applied as it was.
  ColorRecord c{};
  if (h)
    kx_get_colors_deep(cb, h, c);
  else if (pen || !walk || walk->use_document_defaults)
    JD_GetDefaultColors(cb, &c);
  const uint16_t fc = uint16_t(kx_color_to_table(cb, f.FC)), bc = uint16_t(kx_color_to_table(cb, f.BC));
  if (pen) {
    if (f.FGC) c.penFore = fc;
    if (f.BGC) c.penBack = bc;
  } else {
    if (f.FGC) c.fillFore = fc;
    if (f.BGC) c.fillBack = bc;
  }
  if (h)
    kx_set_colors_object(cb, h, c, p);
  else
    JD_SetDefaultColors(cb, c);
  if (textColour) JD_SetTextColor(cb, h, 0, JD_GetTextLength(cb, h), int16_t(fc));
  // Without a link to the class on the other half the work is done. Example: a pen is applied to
  // an object whose fill follows the class; the fill's by-class switch is then set again below.
  if (!otherByClass) return;
  if (!h) {
    pen ? JD_SetDefaultFillColorByClass(cb) : JD_SetDefaultPenColorByClass(cb);
    return;
  }
  // A fresh walk record, so the caller's settings for this walk do not limit where the by-class
  // switch is put back.
  kx_walk_params all;
  kx_walk_tree(h, all, [&](KDObjectHandle o) { pen ? JD_SetFillColorByClass(cb, o) : JD_SetPenColorByClass(cb, o); });
  pen ? JD_SetFillColorByClass(cb, h) : JD_SetPenColorByClass(cb, h);
}
}  // namespace

void farbkram14::apply_pen(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  ApplyColour(cb, *this, h, walk, true);
}
void farbkram14::apply_fill(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  ApplyColour(cb, *this, h, walk, false);
}
void farbkram14::apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  // The attribute's own is_pen decides which half is written; apply_pen and apply_fill ignore it.
  ApplyColour(cb, *this, h, walk, is_pen != 0);
}
void farbkram14::apply_pen_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag, bool parametric) const {
  kx_walk_params p;
  p.apply_flag = applyFlag, p.include_parametric = parametric;
  apply_pen(cb, h, &p);
}
void farbkram14::apply_fill_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag, bool parametric) const {
  kx_walk_params p;
  p.apply_flag = applyFlag, p.include_parametric = parametric;
  apply_fill(cb, h, &p);
}
void farbkram14::apply_pen_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  ApplyTree(h, walk, [&](KDObjectHandle o, kx_walk_params& p) { apply_pen(cb, o, &p); });
}
void farbkram14::apply_fill_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  ApplyTree(h, walk, [&](KDObjectHandle o, kx_walk_params& p) { apply_fill(cb, o, &p); });
}

// Two attributes with both colours inactive are equal whatever colours they hold. uo1 counts for
// pens alone, so two fills that differ just in uo1 are equal.
bool farbkram14::equals(const farbkram14* o) const {
  if (!o || FGC != o->FGC || BGC != o->BGC) return false;
  if (!FGC && !BGC) return true;
  if (FC != o->FC || BC != o->BC || use_c != o->use_c || en_c != o->en_c || is_pen != o->is_pen) return false;
  return !is_pen || uo1 == o->uo1;
}
void farbkram14::dump(char* buffer, size_t size) const {
  uint16_t fr, fg, fb, br, bg, bb;
  get_fg_rgb16(fr, fg, fb);
  get_bg_rgb16(br, bg, bb);
  std::snprintf(buffer, size, "FC=%d(%d,RGB(%u,%u,%u)),BC=%d(%d,RGB(%u,%u,%u)),FGC=%d,BGC=%d,en_c=%d,use_c=%d,is_pen=%d,uo1=%d",
                FC, get_fg(), fr, fg, fb, BC, get_bg(), br, bg, bb, FGC, BGC, en_c, use_c, is_pen, uo1);
}
// The colour indices pass through the table conversion and the switches are reduced to 0 or 1, so
// later comparisons can rely on plain values.
kxerror farbkram14::import_tag(const farbkram* r) {
  init();
  if (!r) return NullRecord("farbkram14::import_tag");
  FC = kx_color_to_table(nullptr, r->FC);
  BC = kx_color_to_table(nullptr, r->BC);
  use_c = r->use_c != 0, FGC = r->FGC != 0, BGC = r->BGC != 0, en_c = r->en_c != 0, is_pen = r->is_pen != 0,
  uo1 = r->uo1 != 0;
  return kxerror();
}
kxerror farbkram14::export_tag(farbkram* r) const {
  if (!r) return NullRecord("farbkram14::export_tag");
  // The whole record is cleared first, so nothing of its former content survives.
  // linienkram14::export_tag differs and keeps the padding byte.
  std::memset(r, 0, sizeof *r);
  r->FC = 255, r->BC = 0, r->FGC = 1, r->BGC = 1;
  r->FC = kx_color_to_table(nullptr, FC);
  r->BC = kx_color_to_table(nullptr, BC);
  r->use_c = use_c ? 1 : 0, r->FGC = FGC ? 1 : 0, r->BGC = BGC ? 1 : 0, r->en_c = en_c ? 1 : 0;
  r->is_pen = is_pen ? 1 : 0, r->uo1 = uo1 ? 1 : 0;
  return kxerror();
}

// --------------------------------------------------------------- thickness
void ldkram14::init() {
  // A thickness is held either as a table index in LD or as mils in LDM, and -9876 marks the one
  // not in use. init selects table index 1. Code that sets one of them should set the other to the
  // marker.
  LD = 1, LDM = -9876;
  flags = kClassAllowed | kConverted;
}
void ldkram14::init_used() {
  // The other form of the pair: a weight of 0 mils with no table index, and marked as used from
  // the start.
  LD = -9876, LDM = 0;
  flags = kUsed | kClassAllowed | kConverted;
}
bool ldkram14::is_used() const { return Has(flags, kUsed); }
void ldkram14::set_used(bool on) { Set(flags, kUsed, on); }
bool ldkram14::is_by_class() const { return Has(flags, kByClass); }
void ldkram14::set_by_class(bool on) { Set(flags, kByClass, on); }
bool ldkram14::is_class_allowed() const { return Has(flags, kClassAllowed); }
void ldkram14::set_class_allowed(bool on) { Set(flags, kClassAllowed, on); }
bool ldkram14::is_converted() const { return Has(flags, kConverted); }
void ldkram14::set_converted(bool on) { Set(flags, kConverted, on); }
int32_t ldkram14::get_points() const { return kx_mils_to_points(LDM); }
double ldkram14::get_mm() const { return kx_mils_to_mm(LDM); }
// Prefers the table: a weight with an entry is stored as its position, and other weights are kept
// in mils.
void ldkram14::set_from_mils(CallBackBlock* cb, int16_t mils) {
  const int16_t pos = kx_thickness_table_position(cb, mils);
  if (pos > 0)
    LD = pos, LDM = -9876;
  else
    LD = -9876, LDM = mils;
}
void ldkram14::from_short_record(const short_record& record) {
  init();
  LD = record.ld, LDM = record.ldm;
  set_used(record.use != 0);
  set_by_class(false);
  set_class_allowed(true);
  // The index is taken as one in the former numbering, so ensure_converted will shift it.
  // ldkram::short_to_ldkram14 makes the opposite choice and marks its values as converted.
  set_converted(false);
}
// The flag makes repeated calls harmless: LD 2 becomes 4 once and then stays, where a second shift
// would turn it into 6.
void ldkram14::ensure_converted() {
  if (is_converted()) return;
  LD = kx_renumber_thickness_index(LD);
  set_converted(true);
}
// Compares the stored form, converted flag included, so LD 2 before conversion and LD 4 after it
// count as different. Two unused attributes are equal whatever they hold.
bool ldkram14::equals(const ldkram14* o) const {
  if (!o || is_used() != o->is_used()) return false;
  if (!is_used()) return true;
  return flags == o->flags && LD == o->LD && LDM == o->LDM;
}
void ldkram14::read(CallBackBlock* cb, KDObjectHandle h, const bool* own_only) {
  if (!is_used() || !own_only) return;
  const bool ownOnly = *own_only;
  init();
  set_used(true);
  // The host gives a weight in mils and no table position, so after a read LDM holds the value and
  // LD the marker. set_from_mils would be the way to get a table index.
  LDM = h ? JD_GetLineWeight(Cb(cb), h) : JD_GetDefaultLineWeight(Cb(cb));
  LD = -9876;
  if (is_class_allowed() && !ownOnly)
    set_by_class(h ? JD_GetLineWeightByClass(Cb(cb), h) : JD_GetDefaultLineWeightByClass(Cb(cb)));
}
void ldkram14::apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  if (!is_used()) return;
  kx_walk_params local;
  kx_walk_params& p = walk ? *walk : local;
  if (!p.go_on() || !Applicable(h, p)) return;
  // By-class takes effect only while the class is permitted; otherwise the attribute's own weight
  // is written.
  const bool byClass = is_by_class() && is_class_allowed();
  if (h) {
    if (byClass)
      kx_set_line_weight_by_class_tree(cb, h, walk);
    else
      kx_set_line_weight_tree(cb, h, get_mils(cb), walk);
  } else if (byClass) {
    JD_SetDefaultLineWeightByClass(Cb(cb));
  } else {
    JD_SetDefaultLineWeight(Cb(cb), get_mils(cb));
  }
}
void ldkram14::apply_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag) const {
  kx_walk_params p;
  p.apply_flag = applyFlag;
  apply(cb, h, &p);
}
void ldkram14::apply_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  if (!is_used()) return;
  ApplyTree(h, walk, [&](KDObjectHandle o, kx_walk_params& p) { apply(cb, o, &p); });
}
// ---- the records' conversions into the attributes ----
void farbkram::to_farbkram14(farbkram14* out) const {
  if (out) out->import_tag(this);
}
// Copies the record with its converted state and does not renumber. ldkram14::import_tag reads the
// same fields but converts at once.
void ldkram::to_ldkram14(ldkram14* out) const {
  if (!out) return;
  out->init();
  out->set_used(CH != 0);
  out->set_by_class(by_class());
  out->set_class_allowed(ENA_CL != 0);
  out->set_converted(converted());
  out->LD = LD, out->LDM = LDM;
}
void ldkram::short_to_ldkram14(ldkram14* out) const {
  if (!out) return;
  out->init();
  out->LD = LD, out->LDM = LDM;
  out->set_used(CH != 0);
  out->set_by_class(false);
  out->set_class_allowed(true);
  out->set_converted(true);
}
void lartkram::to_lartkram14(lartkram14* out) const {
  if (out) out->import_tag(this);
}
void lartkram_kurz::to_lartkram14(lartkram14* out) const {
  if (!out) return;
  // The short record has no by-class information, so init supplies it: not by class, class
  // permitted.
  out->init();
  out->set_index(LART);
  out->set_used(CH != 0);
}

kxerror ldkram14::import_tag(const ldkram* r) {
  init();
  if (!r) return NullRecord("ldkram14::import_tag");
  LD = r->LD, LDM = r->LDM;
  set_used(r->CH != 0);
  // Bit 1 is by-class and bit 8 the converted mark, the same bits that export_tag writes.
  set_by_class((r->flags & 1) != 0);
  set_converted((r->flags & 8) != 0);
  set_class_allowed(r->ENA_CL != 0);
  // Records without bit 8 are renumbered here, so LD 1 becomes 3; records that carry the bit keep
  // their index.
  ensure_converted();
  return kxerror();
}
kxerror ldkram14::export_tag(ldkram* r) {
  if (!r) return NullRecord("ldkram14::export_tag");
  r->LD = 1, r->LDM = -9876, r->CH = 0;
  r->flags = uint8_t((r->flags & ~1) | 8);
  r->ENA_CL = uint8_t(r->ENA_CL | 1);
  // Done before the values are copied, so the record gets the new numbering together with its
  // mark. This changes the attribute itself, which is why the method is not const.
  ensure_converted();
  r->LD = LD, r->LDM = LDM;
  r->flags = 0, r->ENA_CL = 0;
  r->CH = is_used() ? 1 : 0;
  r->flags = uint8_t((is_by_class() ? 1 : 0) | (is_converted() ? 8 : 0));
  r->ENA_CL = is_class_allowed() ? 1 : 0;
  return kxerror();
}

// -------------------------------------------------------------------- line
void linienkram14::init() {
  line_type_2014::init();
  m_ld = 1, m_ldm = -9876;
  m_flags = kClassAllowed | kConverted;
}
void linienkram14::init_used() {
  init();
  set_used(true);
}
bool linienkram14::is_used() const { return Has(m_flags, kUsed); }
void linienkram14::set_used(bool on) { Set(m_flags, kUsed, on); }
bool linienkram14::is_type_by_class() const { return Has(m_flags, kTypeByClass); }
void linienkram14::set_type_by_class(bool on) { Set(m_flags, kTypeByClass, on); }
bool linienkram14::is_thickness_by_class() const { return Has(m_flags, kThicknessByClass); }
void linienkram14::set_thickness_by_class(bool on) { Set(m_flags, kThicknessByClass, on); }
bool linienkram14::is_class_allowed() const { return Has(m_flags, kClassAllowed); }
void linienkram14::set_class_allowed(bool on) { Set(m_flags, kClassAllowed, on); }
bool linienkram14::is_dash() const { return Has(m_flags, kDash); }
void linienkram14::set_dash(bool on) { Set(m_flags, kDash, on); }
bool linienkram14::is_converted() const { return Has(m_flags, kConverted); }
void linienkram14::set_converted(bool on) { Set(m_flags, kConverted, on); }
void linienkram14::set_by_class(bool on) {
  set_type_by_class(on);
  set_thickness_by_class(on);
}
void linienkram14::set_no_thickness() {
  m_ld = 0, m_ldm = -9876;
  // An explicit zero thickness must not follow the class, or the class's weight would take its
  // place.
  set_thickness_by_class(false);
}
bool linienkram14::is_invisible(CallBackBlock* cb) const {
  return !(is_class_allowed() && is_type_by_class()) && get_mils(cb) < 1;
}
bool linienkram14::equals(const linienkram14* o) const {
  if (!o) return false;
  // Once either line is used, all flags count, so a used and an unused line differ. The names are
  // not compared.
  if (!is_used() && !o->is_used()) return true;
  return m_flags == o->m_flags && m_index == o->m_index && m_lt_flags == o->m_lt_flags && m_ld == o->m_ld &&
         m_ldm == o->m_ldm;
}
void linienkram14::ensure_converted() {
  if (is_converted()) return;
  m_ld = kx_renumber_thickness_index(m_ld);
  set_converted(true);
}
int32_t linienkram14::get_points() const { return to_ldkram14().get_points(); }
double linienkram14::get_mm() const { return to_ldkram14().get_mm(); }

// Gives the thickness half as an attribute of its own, so that reading, comparing and applying a
// weight stay written once, in ldkram14.
ldkram14 linienkram14::to_ldkram14() const {
  ldkram14 t;
  t.set_used(is_used());
  t.set_by_class(is_thickness_by_class());
  t.LD = m_ld, t.LDM = m_ldm;
  t.set_class_allowed(is_class_allowed());
  t.set_converted(is_converted());
  return t;
}
lartkram14 linienkram14::to_lartkram14() const {
  lartkram14 t;
  t.set_used(is_used());
  t.set_by_class(is_type_by_class());
  t.set_class_allowed(is_class_allowed());
  t.set_type_flags(m_lt_flags);
  // Index and name are copied separately because set_index would ask the host for the name and
  // lose the stored one.
  t.set_index_only(m_index);
  t.set_name(m_name);
  t.set_dash(is_dash());
  return t;
}
// The used, class-permitted and converted bits are shared by the whole line, so taking a thickness
// also sets the first two for the line type. take_lartkram14 affects the thickness in the same
// way.
void linienkram14::take_ldkram14(const ldkram14& t) {
  set_used(t.is_used());
  set_thickness_by_class(t.is_by_class());
  m_ld = t.LD, m_ldm = t.LDM;
  set_class_allowed(t.is_class_allowed());
  set_converted(t.is_converted());
}
void linienkram14::take_lartkram14(const lartkram14& t) {
  set_used(t.is_used());
  set_type_by_class(t.is_by_class());
  set_class_allowed(t.is_class_allowed());
  m_index = t.get_index();
  m_lt_flags = t.get_type_flags();
  m_name = t.get_name();
  set_dash(t.is_dash());
}
void linienkram14::take_thickness_from(const linienkram14* o) {
  if (o) take_ldkram14(o->to_ldkram14());
}
void linienkram14::take_type_from(const linienkram14* o) {
  if (o) take_lartkram14(o->to_lartkram14());
}
void linienkram14::get_names(TXString& r, TXString& s) const {
  line_type_2014::get_names(is_used(), is_type_by_class(), r, s);
}
void linienkram14::lookup_index_by_name() { line_type_2014::lookup_index_by_name(is_type_by_class()); }
void linienkram14::resolve_stored() { line_type_2014::resolve_stored(is_used(), is_type_by_class()); }
void linienkram14::refresh_name() { line_type_2014::refresh_name(is_used(), is_type_by_class()); }

void linienkram14::read(CallBackBlock* cb, KDObjectHandle h, bool ownOnly) {
  if (!is_used()) return;
  // init clears the used bit along with everything else, so it is set again right after; without
  // that the attribute would count as unused and a later apply would do nothing.
  init();
  set_used(true);
  set_dash(false);
  m_ldm = h ? JD_GetLineWeight(Cb(cb), h) : JD_GetDefaultLineWeight(Cb(cb));
  m_ld = -9876;
  const int32_t style = h ? gSDK->GetLineStyle(h) : gSDK->GetDefaultLineStyle();
  if (style == 2) {
    set_dash(true);
  } else if (style != 0) {
    set_index(std::abs(style));
    set_dash(true);
  }
  // With ownOnly both by-class bits stay cleared from init, so the weight and style read count as
  // the object's own.
  if (is_class_allowed() && !ownOnly) {
    set_type_by_class(h ? JD_GetLineTypeByClass(Cb(cb), h) : JD_GetDefaultLineTypeByClass(Cb(cb)));
    set_thickness_by_class(h ? JD_GetLineWeightByClass(Cb(cb), h) : JD_GetDefaultLineWeightByClass(Cb(cb)));
  }
}
void linienkram14::apply(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  if (!is_used()) return;
  kx_walk_params local;
  kx_walk_params& p = walk ? *walk : local;
  if (!p.go_on() || !Applicable(h, p)) return;
  to_ldkram14().apply(cb, h, &p);
  // Resolving a placeholder happens on this temporary copy. The line itself keeps its placeholder,
  // and a later apply resolves it again against the document then current.
  lartkram14 type = to_lartkram14();
  type.apply(cb, h, &p);
}
void linienkram14::apply_with(CallBackBlock* cb, KDObjectHandle h, bool applyFlag, bool parametric) const {
  kx_walk_params p;
  p.apply_flag = applyFlag, p.include_parametric = parametric;
  apply(cb, h, &p);
}
void linienkram14::apply_tree(CallBackBlock* cb, KDObjectHandle h, kx_walk_params* walk) const {
  if (!is_used()) return;
  ApplyTree(h, walk, [&](KDObjectHandle o, kx_walk_params& p) { apply(cb, o, &p); });
}

void linienkram14::get_host_values(CallBackBlock* cb, int32_t& style, int16_t& weight) const {
  weight = get_mils(cb);
  // A line-type index is passed to the host as a negative number and 2 stands for solid: index 12
  // gives -12, which set_from_host_values turns back into 12.
  style = m_index >= 1 ? -m_index : 2;
}
// Gives the values that take effect: a half that follows the class is replaced by the class's
// value. Without klasse, or when its use flag is off, the line's own values are returned for both
// halves.
void linienkram14::get_host_values_with_class(CallBackBlock* cb, const klassenkram14* klasse, int32_t& style,
                                              int16_t& weight) const {
  get_host_values(cb, style, weight);
  if (!klasse || !(klasse->flags() & klassenkram14::kUse)) return;
  const int32_t c = klasse->class_index_for(Cb(cb), true);
  if (is_thickness_by_class()) weight = JD_GetClassLineWeight(Cb(cb), c);
  if (is_type_by_class()) style = gSDK->GetClassLineStyle(c);
}
void linienkram14::set_from_host_values(CallBackBlock* cb, int32_t style, int16_t weight) {
  // -9876 means leave this half alone, for the style here and for the weight below. The by-class
  // bits are not changed by either.
  if (style != -9876) {
    reset_to_solid();
    if (style < 0) {
      set_index(-style);
      set_dash(true);
    }
  }
  if (weight == -9876) return;
  // Weight 0 is stored as table index 0 without a search, the same state that set_no_thickness
  // produces.
  if (weight == 0) {
    m_ld = 0, m_ldm = -9876;
    return;
  }
  const int16_t pos = kx_thickness_table_position(cb, weight);
  if (pos > 0)
    m_ld = pos, m_ldm = -9876;
  else
    m_ld = -9876, m_ldm = weight;
}
void linienkram14::take_from_class(CallBackBlock* cb, int32_t classIndex, bool takeWeight, bool takeStyle) {
  if (!ValidClass(cb, classIndex)) return;
  if (takeWeight) {
    m_ldm = gSDK->GetClassLineWeight(classIndex);
    set_thickness_by_class(false);
  }
  if (takeStyle) {
    const int32_t style = gSDK->GetClassLineStyle(classIndex);
    if (style < 1) {
      set_type_by_class(false);
      lartkram14 t = to_lartkram14();
      t.set_index(-style);
      take_lartkram14(t);
    }
  }
  refresh_name();
}
void linienkram14::set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, bool on) {
  set_by_class(on);
  // With by-class on there is no value to fetch. Switching it off goes to the class that klasse
  // itself names; the other overload asks the context for the class instead.
  if (on || !klasse) return;
  take_from_class(cb, klasse->class_index_for(Cb(cb), true), true, true);
}
void linienkram14::set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, const kx_class_context* context,
                                     bool on) {
  set_by_class(on);
  if (on || !klasse || !context) return;
  take_from_class(cb, context->class_for(cb, klasse), true, true);
}

void linienkram14::import_tag(kxerror& out, const linienkram* r) {
  // Cleared first, so an error left in out from an earlier call is not mistaken for one of this
  // import.
  out = kxerror();
  init();
  if (!r) {
    out = NullRecord("linienkram14::import_tag");
    return;
  }
  // Brings the thickness over in the numbering of the record, so ensure_converted has to follow.
  r->to_linienkram14(this);
  ensure_converted();
}
void linienkram::to_linienkram14(linienkram14* out) const {
  if (!out) return;
  // Must come first because it clears the flags that the following calls set from the record.
  out->init();
  out->set_index(LART);
  out->set_ld(LD);
  out->set_ldm(LDM);
  out->set_used(CH != 0);
  out->set_type_by_class(BYCL != 0);
  out->set_thickness_by_class((flags & ldkram::kByClass) != 0);
  out->set_class_allowed(ENA_CL != 0);
  out->set_dash(DASH != 0);
  out->set_converted((flags & ldkram::kConverted) != 0);
}
void linienkram14::export_tag(kxerror& out, linienkram* r) {
  out = kxerror();
  if (!r) {
    out = NullRecord("linienkram14::export_tag");
    return;
  }
  ensure_converted();
  const uint8_t padding = r->padding;
  // The record field has 16 bits, so an index up to 32767 comes back unchanged.
  r->LART = int16_t(m_index & 0xFFFF);
  r->LD = m_ld, r->LDM = m_ldm;
  r->CH = is_used() ? 1 : 0;
  r->BYCL = is_type_by_class() ? 1 : 0;
  r->ENA_CL = is_class_allowed() ? 1 : 0;
  r->DASH = is_dash() ? 1 : 0;
  r->flags = uint8_t((is_thickness_by_class() ? 1 : 0) | (is_converted() ? 8 : 0));
  r->padding = padding;
}

// ----------------------------------------------------------------- opacity
namespace {
// For values set by callers: limits both ends, so -5 gives 0 and 130 gives 100. HostPercent, used
// for values read from the host, limits the upper end alone.
int16_t Percent(int32_t v) { return int16_t(v < 0 ? 0 : v > 100 ? 100 : v); }
int16_t HostPercent(int16_t v) { return v > 100 ? 100 : v; }
}  // namespace

void kx_opacity::init() {
  // Unlike the other attributes, opacity is marked as used from the start. The zero bits mean
  // class permitted and halves linked, since those two are stored in negated form.
  m_flags = kUsed;
  m_fill = 100, m_pen = 100;
}
bool kx_opacity::is_used() const { return Has(m_flags, kUsed); }
void kx_opacity::set_used(bool on) { Set(m_flags, kUsed, on); }
bool kx_opacity::is_pen_by_class() const { return Has(m_flags, kPenByClass); }
void kx_opacity::set_pen_by_class(bool on) { Set(m_flags, kPenByClass, on); }
bool kx_opacity::is_fill_by_class() const { return Has(m_flags, kFillByClass); }
void kx_opacity::set_fill_by_class(bool on) { Set(m_flags, kFillByClass, on); }
// Stored the other way round: the bit means hidden, so a cleared word permits the class. is_linked
// works the same way with its separate bit.
bool kx_opacity::is_class_allowed() const { return !Has(m_flags, kClassHidden); }
void kx_opacity::set_class_allowed(bool on) { Set(m_flags, kClassHidden, !on); }
bool kx_opacity::is_linked() const { return !Has(m_flags, kSeparate); }
void kx_opacity::set_linked(bool on) { Set(m_flags, kSeparate, !on); }
void kx_opacity::set_fill(int32_t p) {
  m_fill = Percent(p);
  // Each setter also brings the other half into range, which covers a value that read stored
  // without a lower limit.
  m_pen = Percent(m_pen);
}
void kx_opacity::set_pen(int32_t p) {
  m_pen = Percent(p);
  m_fill = Percent(m_fill);
}
void kx_opacity::clamp() {
  m_fill = Percent(m_fill);
  m_pen = Percent(m_pen);
}
// The linked and class-permitted bits are not compared.
bool kx_opacity::equals(const kx_opacity* o) const {
  if (!o || is_used() != o->is_used()) return false;
  if (!is_used()) return true;
  return equals_pen(o) && equals_fill(o);
}
bool kx_opacity::equals_pen(const kx_opacity* o) const {
  if (!o || is_used() != o->is_used()) return false;
  if (!is_used()) return true;
  if (is_pen_by_class() != o->is_pen_by_class()) return false;
  // When both follow the class, the stored percentages have no effect, so 40 and 70 are equal in
  // that case.
  return is_pen_by_class() || m_pen == o->m_pen;
}
bool kx_opacity::equals_fill(const kx_opacity* o) const {
  if (!o || is_used() != o->is_used()) return false;
  if (!is_used()) return true;
  if (is_fill_by_class() != o->is_fill_by_class()) return false;
  return is_fill_by_class() || m_fill == o->m_fill;
}

// The opacity operations of the wide interface that carry the host's slots
// (the object's opacity, the defaults' opacity and the defaults' by-class
// switches) are defined by the host link's list of its operations fill
// first, with 16-bit values; this attribute's table of host operations
// lists them pen first with 8-bit percentages. The host link's list is the
// one that defines those operations, so their form holds: each half is
// passed in the place the operation gives it. The by-class switches of the
// object and of the defaults, and a class's opacity, are defined only here:
// pen first.
void kx_opacity::read(CallBackBlock*, KDObjectHandle h) {
  if (!h || !is_used() || !gSDK) return;
  // Starting values of full opacity and no by-class, which stand if the host writes nothing.
  int16_t fill = 100, pen = 100;
  bool fillByClass = false, penByClass = false;
  gSDK->GetObjectOpacity(h, fill, pen);
  gSDK->GetObjectOpacityByClass(h, penByClass, fillByClass);
  m_fill = HostPercent(fill), m_pen = HostPercent(pen);
  set_fill_by_class(fillByClass);
  set_pen_by_class(penByClass);
  // The two halves were read independently and may differ, so they are unlinked; otherwise
  // link_pen_to_fill could overwrite the pen just read.
  set_linked(false);
}
void kx_opacity::read_default(CallBackBlock*) {
  if (!is_used() || !gSDK) return;
  int16_t fill = 100, pen = 100;
  bool fillByClass = false, penByClass = false;
  gSDK->GetDefaultOpacity(fill, pen);
  gSDK->GetDefaultOpacityByClass(penByClass, fillByClass);
  m_fill = HostPercent(fill), m_pen = HostPercent(pen);
  set_fill_by_class(fillByClass);
  set_pen_by_class(penByClass);
  set_linked(false);
}
void kx_opacity::apply(CallBackBlock*, KDObjectHandle h) const {
  if (!h || !is_used() || !gSDK) return;
  gSDK->SetObjectOpacity(h, m_fill, m_pen);
  // The switches are written even when they are off, which ends a by-class setting the object had
  // before.
  gSDK->SetObjectOpacityByClass(h, is_pen_by_class(), is_fill_by_class());
}
// The host's operations take both halves at once, so the present fill and its by-class switch are
// read first and written back unchanged. Unlike apply, this does not ask whether the attribute is
// used.
void kx_opacity::apply_pen(CallBackBlock*, KDObjectHandle h) const {
  if (!h || !gSDK) return;
  int16_t fill = 100, pen = 100;
  bool fillByClass = false, penByClass = false;
  gSDK->GetObjectOpacity(h, fill, pen);
  gSDK->GetObjectOpacityByClass(h, penByClass, fillByClass);
  gSDK->SetObjectOpacity(h, fill, m_pen);
  gSDK->SetObjectOpacityByClass(h, is_pen_by_class(), fillByClass);
}
void kx_opacity::apply_fill(CallBackBlock*, KDObjectHandle h) const {
  if (!h || !gSDK) return;
  int16_t fill = 100, pen = 100;
  bool fillByClass = false, penByClass = false;
  gSDK->GetObjectOpacity(h, fill, pen);
  gSDK->GetObjectOpacityByClass(h, penByClass, fillByClass);
  gSDK->SetObjectOpacity(h, m_fill, pen);
  gSDK->SetObjectOpacityByClass(h, penByClass, is_fill_by_class());
}
void kx_opacity::apply_default(CallBackBlock*) const {
  if (!is_used() || !gSDK) return;
  gSDK->SetDefaultOpacity(m_fill, m_pen);
  gSDK->SetDefaultOpacityByClass(is_pen_by_class(), is_fill_by_class());
}
void kx_opacity::apply_tree(CallBackBlock* cb, KDObjectHandle h) const {
  if (!h || !is_used()) return;
  // Goes through the members by itself without a walk record, so no walk setting limits it and
  // parametric objects are entered like others.
  for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) apply_tree(cb, m);
  if (kx_object_type(h) != 0) apply(cb, h);
}
void kx_opacity::take_pen_from_class(int32_t c) {
  if (!ValidClass(nullptr, c)) return;
  uint8_t pen = 100, fill = 100;
  // This operation gives the pen first and uses 8-bit values, unlike the object's opacity with its
  // fill first and 16 bits; swapping the arguments would compile and exchange the halves.
  gSDK->GetClassOpacity(c, pen, fill);
  set_pen_by_class(false);
  m_pen = HostPercent(pen);
  // Just one half comes from the class, so the two must no longer be kept equal.
  set_linked(false);
}
void kx_opacity::take_fill_from_class(int32_t c) {
  if (!ValidClass(nullptr, c)) return;
  uint8_t pen = 100, fill = 100;
  gSDK->GetClassOpacity(c, pen, fill);
  set_fill_by_class(false);
  m_fill = HostPercent(fill);
  set_linked(false);
}
void kx_opacity::take_from_class(int32_t c) {
  take_pen_from_class(c);
  take_fill_from_class(c);
}
// Without a context there is no class to take the values from.
void kx_opacity::set_by_class_from(CallBackBlock*, const klassenkram14*, bool on) {
  set_pen_by_class(on);
  set_fill_by_class(on);
}
void kx_opacity::set_by_class_from(CallBackBlock* cb, const klassenkram14* klasse, const kx_class_context* context,
                                   bool on) {
  set_pen_by_class(on);
  set_fill_by_class(on);
  // Fetching the class's values makes sense only when by-class goes off. Without klasse or context
  // the percentages already held become the own values.
  if (on || !klasse || !context || !gSDK) return;
  uint8_t pen = 100, fill = 100;
  gSDK->GetClassOpacity(context->class_for(cb, klasse), pen, fill);
  m_fill = HostPercent(fill), m_pen = HostPercent(pen);
}
void kx_opacity::link_pen_to_fill() {
  // The pen follows the fill, with its by-class switch as well as its percentage, as long as the
  // two are linked.
  if (!is_linked()) return;
  set_pen_by_class(is_fill_by_class());
  m_pen = m_fill;
  clamp();
}
void kx_opacity::link_fill_to_pen() {
  set_fill_by_class(is_pen_by_class());
  m_fill = m_pen;
  clamp();
}
void kx_opacity::percent_text(int32_t value, TXString& out) {
  out = TXString();
  // The cast to 16 unsigned bits catches negative numbers too: -1 becomes 65535 and gives an empty
  // text, as does 101. A value of 45 gives 45%.
  if (uint16_t(value) > 100) return;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d%%", value);
  out = TXString(buf);
}
void kx_opacity::by_class_text(TXString& out) {
  kx_get_string(gHostCallBack, out, TXString("RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings"),
                TXString("k_opacity_by_class_in_attribute_dialog_list"));
}
void kx_opacity::pen_text(TXString& out) const {
  if (is_pen_by_class())
    by_class_text(out);
  else
    percent_text(m_pen, out);
}
void kx_opacity::fill_text(TXString& out) const {
  if (is_fill_by_class())
    by_class_text(out);
  else
    percent_text(m_fill, out);
}
void kx_opacity::text(TXString& out) const {
  // Each half's text function replaces its output, so the pen needs a string of its own before it
  // is appended. Fill comes first: fill 40 and pen 100 give 40%/100%.
  TXString pen;
  fill_text(out);
  pen_text(pen);
  out += TXString("/");
  out += pen;
}
