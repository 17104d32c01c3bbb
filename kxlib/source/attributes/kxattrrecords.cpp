// The fixed attribute records: defaults, flag words, comparisons, the small
// conversions between them and their byte order.
#include "kx/kxattrrecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattrwalk.h"
#include "kx/kxcompare.h"
#include "kx/kxconversions.h"
#include "kx/kxdebug.h"
#include "kx/kxdiagnostics.h"
#include "kx/kxfont14.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjattr14.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxplatform.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstyletexts.h"

namespace {

// The caller's host block wins; a null one is replaced by the stored gHostCallBack. Some methods
// further down use cb directly instead, because for them a null host has a meaning of its own.
CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }

// Folds a non-zero switch to exactly 1, which matters wherever switches are later compared as raw
// bytes.
uint8_t B(bool on) { return on ? 1 : 0; }

// Bit i of a flag word, a negative word having none.
bool Bit(int32_t word, int i) { return kx_has_flag(word, int32_t(1) << i); }

// The text of a length-prefixed buffer (at most max characters).
void PascalGet(const uint8_t* p, size_t max, TXString& out) {
  // The first byte is the length, and min() keeps a length above max from reading past the field.
  // Going through c_str() also ends the text at the first zero byte inside that length.
  size_t n = std::min<size_t>(p[0], max);
  out = TXString(std::string(reinterpret_cast<const char*>(p + 1), n).c_str());
}
// The narrow bytes of a text, cut at max.
std::string Narrow(const TXString& text, size_t max) {
  // The cut counts bytes of the std::string, not characters, so the result fits a field of max
  // bytes after its length byte.
  std::string s = text.GetStdString();
  if (s.size() > max) s.resize(max);
  return s;
}

// The document's thickness table (preference 51), 100 entries.
std::vector<uint8_t> ThicknessTable(CallBackBlock* cb) {
  // The host writes into a buffer of 1000 bytes, larger than the 100 entries kept. When the call
  // fails the buffer is zeroed again, so a partly filled table is not mistaken for a real one.
  std::vector<uint8_t> table(1000, 0);
  if (!JD_GetPreference(Cb(cb), 51, table.data())) std::fill(table.begin(), table.end(), 0);
  table.resize(100);
  return table;
}

void SetBit(uint8_t& byte, uint8_t mask, bool on) { kx_set_byte_flags(byte, mask, on); }
// The word with one flag set or cleared: the flag words of the packed
// records are fields no reference may bind to.
int32_t WithFlag(int32_t word, int32_t mask, bool on) {
  // word is a by-value copy: the change reaches the record when the caller assigns the result
  // back, as KX_WORD_SWITCH does.
  kx_set_flags(word, mask, on);
  return word;
}

// One bit of a record's flag word as a getter and a setter.
#define KX_WORD_SWITCH(record, getter, setter, word, mask)        \
  bool record::getter() const { return kx_has_flag(word, mask); } \
  void record::setter(bool on) { word = WithFlag(word, mask, on); }

}  // namespace

// Reverses the bytes of each listed element in place. Bytes the table doesn't list stay as they
// are, and running the same table twice restores the record, so one routine serves both
// directions.
void kx_swap_fields(void* record, const kx_swap_field* fields, size_t n) {
  auto* base = static_cast<uint8_t*>(record);
  for (size_t f = 0; f < n; ++f)
    for (uint16_t i = 0; i < fields[f].count; ++i) {
      // Elements of a field lie back to back: the entry {266, 4, 4} reverses the four bytes
      // starting at 266, 270, 274 and 278. Working on single bytes means that the offsets need no
      // alignment.
      uint8_t* p = base + fields[f].offset + size_t(i) * fields[f].width;
      std::reverse(p, p + fields[f].width);
    }
}

// ---- farbkram ----
void farbkram::init_fill() {
  FC = 255, BC = 0, use_c = 0, FGC = 1, BGC = 1, en_c = 1, is_pen = 0, uo1 = 0;
}
void farbkram::init_pen() {
  // The fill defaults must come first, since init_fill() clears is_pen and uo1, the two fields in
  // which a pen differs.
  init_fill();
  is_pen = 1, uo1 = 1;
}
// The place in the array is the bit number, and from_flags() reads the same order; change both
// together. After init_pen() the bits 1 to 5 are set, giving 2+4+8+16+32 = 62; after init_fill()
// the word is 2+4+8 = 14.
int32_t farbkram::to_flags() const {
  int32_t w = 0;
  const uint8_t bits[6] = {use_c, en_c, FGC, BGC, is_pen, uo1};
  for (int i = 0; i < 6; ++i)
    if (bits[i]) w |= int32_t(1) << i;
  return w;
}
// Restores the six switches and leaves the colours FC and BC alone, as the word doesn't carry
// them. A negative word switches all six off.
void farbkram::from_flags(int32_t word) {
  use_c = B(Bit(word, 0)), en_c = B(Bit(word, 1)), FGC = B(Bit(word, 2)), BGC = B(Bit(word, 3));
  is_pen = B(Bit(word, 4)), uo1 = B(Bit(word, 5));
}
// One flag drives both FGC and BGC; use_c, en_c, is_pen and uo1 keep their values.
void farbkram::from_short(int16_t fc, int16_t bc, uint8_t flag) {
  FC = fc, BC = bc, FGC = B(flag), BGC = B(flag);
}
// Compares raw bytes, so switches must be held as 0 or 1 for two records to match: a stored 2 and
// a stored 1 both mean on but differ here.
bool farbkram::equal(const farbkram& o) const { return std::memcmp(this, &o, sizeof o) == 0; }
void farbkram::dump(char* buffer, size_t size) const {
  std::snprintf(buffer, size, "FC=%d,BC=%d,FGC=%d,BGC=%d,en_c=%d,use_c=%d,is_pen=%d", FC, BC, FGC ? 1 : 0,
                BGC ? 1 : 0, en_c ? 1 : 0, use_c ? 1 : 0, is_pen ? 1 : 0);
}
void farbkram::swap_bytes() {
  static const kx_swap_field f[] = {{0, 2, 2}};
  kx_swap_record(*this, f);
}

// ---- ldkram ----
void ldkram::init() {
  std::memset(this, 0, sizeof *this);
  // A negative LDM means that there is no direct weight and that LD, a one-based index into the
  // thickness table, decides; see weight(). The converted flag starts on, so renumber() leaves a
  // fresh record alone.
  LD = 1, LDM = -9876, CH = 0, flags = kConverted, ENA_CL = 1;
}
void ldkram::set_by_class(bool on) { SetBit(flags, kByClass, on); }
void ldkram::set_converted(bool on) { SetBit(flags, kConverted, on); }
void ldkram::set_ena_cl(bool on) { SetBit(ENA_CL, 1, on); }
// After init() the word is 4+8 = 12: ENA_CL and converted on, CH and by-class off. The bit layout
// differs from that of linienkram::to_flags(), so the two words can't be exchanged.
int32_t ldkram::to_flags() const {
  int32_t w = 0;
  if (CH) w |= 1;
  if (by_class()) w |= 2;
  if (ENA_CL & 1) w |= 4;
  if (converted()) w |= 8;
  return w;
}
void ldkram::from_flags(int32_t word) {
  CH = B(Bit(word, 0));
  set_by_class(Bit(word, 1));
  set_ena_cl(Bit(word, 2));
  set_converted(Bit(word, 3));
}
// Values count only when they take effect: two switched-off records are equal, and so are two that
// both follow the class with ENA_CL on, whatever LD and LDM hold. The converted flag isn't
// compared.
bool ldkram::equal(const ldkram& o) const {
  if (bool(CH) != bool(o.CH)) return false;
  if (!CH) return true;
  if (by_class() != o.by_class() || bool(ENA_CL & 1) != bool(o.ENA_CL & 1)) return false;
  if (by_class() && (ENA_CL & 1)) return true;
  return LD == o.LD && LDM == o.LDM;
}
// Shifts the indices 1 to 5 up by two, so 1 becomes 3 and 5 becomes 7; other values stay. The
// converted flag makes this a one-time step, without which a second call would turn 3 into 5.
void ldkram::renumber() {
  if (converted()) return;
  if (LD >= 1 && LD <= 5) LD = int16_t(LD + 2);
  set_converted(true);
}
void ldkram::from_short(int16_t ld, int16_t ldm, uint8_t ch) {
  init();
  LD = ld, LDM = ldm, CH = ch;
  set_by_class(false);
  ENA_CL = 1;
  // init() has switched the flag on, so it must be cleared here for a later renumber() to act: an
  // LD of 2 taken over by this method then becomes 4.
  set_converted(false);
}
// Prefers a table index to a direct weight. With a table starting 5, 10 a weight of 10 is found at
// i = 1 and stored as LD 2 with LDM -9876. With no match LD becomes -9876 and LDM carries the
// weight. The first match wins when the table has duplicates.
void ldkram::set_from_weight(CallBackBlock* cb, int16_t w) {
  std::vector<uint8_t> table = ThicknessTable(cb);
  uint8_t low = uint8_t(w & 0xFF);
  for (size_t i = 0; i < table.size(); ++i)
    if (table[i] == low) {
      LD = int16_t(i + 1), LDM = -9876;
      return;
    }
  LD = -9876, LDM = w;
}
int16_t ldkram::weight(CallBackBlock* cb) const {
  // A direct weight of 0 still counts as a weight; a negative LDM sends the question to the
  // document's table, so the answer can change with the document.
  if (LDM < 0) return int16_t(kx_table_weight_mils(cb, LD));
  return LDM;
}
// This and the next three conversions work on LDM as stored and don't consult the thickness table,
// so they describe the line when LDM holds a direct weight.
int32_t ldkram::points() const { return kx_mils_to_points(LDM); }
double ldkram::mm() const { return kx_mils_to_mm(LDM); }
int32_t linienkram::points() const { return kx_mils_to_points(LDM); }
double linienkram::mm() const { return kx_mils_to_mm(LDM); }
void ldkram::dump(char* buffer, size_t size) const {
  std::snprintf(buffer, size, "LD=%d,LDM=%d,BYCLASS=%d,ENA_CL=%d,CH=%d", LD, LDM, by_class() ? 1 : 0,
                (ENA_CL & 1) ? 1 : 0, CH ? 1 : 0);
}
void ldkram::swap_bytes() {
  static const kx_swap_field f[] = {{0, 2, 2}};
  kx_swap_record(*this, f);
}

// ---- lartkram ----
void lartkram::init() {
  std::memset(this, 0, sizeof *this);
  LART = 2, ENA_CL = 1;
}
void lartkram::dump(char* buffer, size_t size) const {
  std::snprintf(buffer, size, "LART=%d,DASH=%d,BYCL=%d,ENA_CL=%d,CH=%d", LART, DASH ? 1 : 0, BYCL ? 1 : 0,
                ENA_CL ? 1 : 0, CH ? 1 : 0);
}
void lartkram::swap_bytes() {
  static const kx_swap_field f[] = {{0, 2, 1}};
  kx_swap_record(*this, f);
}

// ---- linienkram ----
void linienkram::init() {
  std::memset(this, 0, sizeof *this);
  LART = 0, LD = 1, LDM = -9876, flags = ldkram::kConverted, ENA_CL = 1;
}
void linienkram::set_by_class(bool on) { SetBit(flags, ldkram::kByClass, on); }
void linienkram::set_converted(bool on) { SetBit(flags, ldkram::kConverted, on); }
// Six bits here, with the line type's BYCL (2) kept apart from the thickness's by-class flag (4).
// After init() the word is 8+32 = 40. from_flags() must keep the same order.
int32_t linienkram::to_flags() const {
  int32_t w = 0;
  if (CH) w |= 1;
  if (BYCL) w |= 2;
  if (flags & ldkram::kByClass) w |= 4;
  if (ENA_CL) w |= 8;
  if (DASH) w |= 16;
  if (flags & ldkram::kConverted) w |= 32;
  return w;
}
void linienkram::from_flags(int32_t word) {
  CH = B(Bit(word, 0)), BYCL = B(Bit(word, 1));
  set_by_class(Bit(word, 2));
  ENA_CL = B(Bit(word, 3)), DASH = B(Bit(word, 4));
  set_converted(Bit(word, 5));
}
// Switched-off lines are equal whatever else they hold. For the others flags is compared as a
// whole byte, so the converted flag counts here, unlike in ldkram::equal().
bool linienkram::equal(const linienkram& o) const {
  if (CH != o.CH) return false;
  if (!CH) return true;
  if (ENA_CL != o.ENA_CL || BYCL != o.BYCL || flags != o.flags) return false;
  if (BYCL && flags) return true;
  return LART == o.LART && LD == o.LD && LDM == o.LDM && DASH == o.DASH;
}
// The same one-time shift as in ldkram::renumber(): LD 3 becomes 5, and the flag set at the end
// stops a second run.
void linienkram::renumber() {
  if (flags & ldkram::kConverted) return;
  if (LD >= 1 && LD <= 5) LD = int16_t(LD + 2);
  SetBit(flags, ldkram::kConverted, true);
}
ldkram linienkram::to_ldkram() const {
  ldkram t;
  // init() switches the converted flag on and nothing below copies this record's own, so the
  // extracted thickness counts as converted.
  t.init();
  t.CH = CH;
  t.set_by_class(flags & ldkram::kByClass);
  t.LD = LD, t.LDM = LDM, t.ENA_CL = ENA_CL;
  return t;
}
lartkram linienkram::to_lartkram() const {
  lartkram t;
  t.init();
  t.LART = LART, t.CH = CH, t.BYCL = BYCL, t.ENA_CL = ENA_CL, t.DASH = DASH;
  return t;
}
// Takes the thickness half only: LART, DASH, BYCL and the converted flag of the line are kept. CH
// and ENA_CL are shared by both halves and so change for the line type too.
void linienkram::take_ldkram(ldkram t) {
  LD = t.LD, LDM = t.LDM, CH = t.CH, ENA_CL = t.ENA_CL;
  SetBit(flags, ldkram::kByClass, t.by_class());
}
void linienkram::from_host_style(int32_t style) {
  // The sign is dropped, so a host style of -3 and one of 3 both give LART 3.
  LART = int16_t(std::abs(style));
  DASH = 1;
}
void linienkram::set_from_host(CallBackBlock* cb, int16_t weight, int32_t style) {
  // Zero is stored directly as LD 0. Searching for it would match the first zero entry, and in a
  // table that couldn't be read that is entry 1, which would give LD 1.
  if (weight == 0) {
    LD = 0, LDM = -9876;
  } else {
    ldkram t;
    t.init();
    t.set_from_weight(cb, weight);
    LD = t.LD, LDM = t.LDM;
  }
  LART = 2;
  // A negative host style is a dash number with its sign turned: -4 becomes LART 4 with DASH on.
  // Style 2 becomes LART 0, and other values keep the LART 2 set above. DASH is not cleared on
  // those two ways.
  if (style < 0)
    LART = int16_t(-style), DASH = 1;
  else if (style == 2)
    LART = 0;
}
// The way back to the host: LART 0 gives style 2 and LART 4 gives style -4. A table thickness is
// resolved to its weight first, as the host is handed a weight and not an index.
void linienkram::host_values(CallBackBlock* cb, int16_t& weight, int32_t& style) const {
  weight = LDM < 0 ? int16_t(kx_table_weight_mils(cb, LD)) : LDM;
  style = LART <= 0 ? 2 : -LART;
}
void linienkram::dump(char* buffer, size_t size) const {
  char a[128], b[128];
  to_ldkram().dump(a, sizeof a);
  to_lartkram().dump(b, sizeof b);
  std::snprintf(buffer, size, "LDK:<%s>,LAK:<%s>", a, b);
}
void linienkram::swap_bytes() {
  static const kx_swap_field f[] = {{0, 2, 3}};
  kx_swap_record(*this, f);
}

// ---- musterkram9_tag ----
void musterkram9_tag::init() {
  // The length byte name[0] stays 0 while the rest is blanked below, so the name reads as empty
  // although its buffer holds spaces.
  std::memset(this, 0, sizeof *this);
  UseCl = 0, EnabCl = 1, IsFP = 1, CH = 0, IsHatchDummy = 0, Pat8 = 1;
  std::memset(name + 1, ' ', 255);
  // 7 has the three kind switches on (bits 0 to 2). Kind 4 is the plain pattern, for which Pat8
  // counts and the name doesn't.
  Flags = 7, FuellArt = 4;
}
void musterkram9_tag::init_class() {
  init();
  EnabCl = 1, IsFP = 1, CH = 1;
}
// Blanks the bytes 70 to 254 of the name buffer. The insertion parameters share this buffer with
// the name, so the bytes below 70 must stay untouched.
void musterkram9_tag::clear_insertion_text() { std::memset(name + 70, ' ', 185); }
void musterkram9_tag::set_all_kinds(bool on) {
  // Works on a local copy because the packed field can't be bound to the reference kx_set_flags()
  // takes.
  int32_t word = Flags;
  for (int i = 0; i < 3; ++i) kx_set_flags(word, int32_t(1) << i, on);
  Flags = word;
}
void musterkram9_tag::clear_all_kinds(bool off) { set_all_kinds(!off); }
KX_WORD_SWITCH(musterkram9_tag, enab_hatch, set_enab_hatch, Flags, kEnabHatch)
KX_WORD_SWITCH(musterkram9_tag, enab_gradient, set_enab_gradient, Flags, kEnabGradient)
KX_WORD_SWITCH(musterkram9_tag, enab_image, set_enab_image, Flags, kEnabImage)
int32_t musterkram9_tag::to_flags() const {
  int32_t w = 0;
  // The position is the bit number, as in from_flags(): init() gives EnabCl + IsFP = 2+4 = 6, and
  // init_class() adds CH for 14. The kind switches live in Flags and are not part of this word.
  const uint8_t bits[5] = {UseCl, EnabCl, IsFP, CH, IsHatchDummy};
  for (int i = 0; i < 5; ++i)
    if (bits[i]) w |= int32_t(1) << i;
  return w;
}
void musterkram9_tag::from_flags(int32_t word) {
  UseCl = B(Bit(word, 0)), EnabCl = B(Bit(word, 1)), IsFP = B(Bit(word, 2)), CH = B(Bit(word, 3));
  IsHatchDummy = B(Bit(word, 4));
}
void musterkram9_tag::get_name(TXString& out) const { PascalGet(name, kMaxName, out); }
void musterkram9_tag::set_name(const TXString& text) {
  std::string s = Narrow(text, kMaxName);
  name[0] = uint8_t(s.size());
  // Blanking before the copy removes the rest of a longer earlier name. It also wipes insertion
  // text lying within the first kMaxName bytes, so the name has to be set before the insertion
  // parameters.
  std::memset(name + 1, ' ', kMaxName);
  std::memcpy(name + 1, s.data(), s.size());
}
// Kinds 1 to 3 refer to a named resource. While the class decides (UseCl and EnabCl both on), this
// and is_plain_pattern() both answer false, so one is not simply the opposite of the other.
bool musterkram9_tag::is_resource_fill() const {
  if (UseCl && EnabCl) return false;
  return FuellArt >= 1 && FuellArt <= 3;
}
bool musterkram9_tag::is_plain_pattern() const {
  if (UseCl && EnabCl) return false;
  return !(FuellArt >= 1 && FuellArt <= 3);
}
// Packs two meanings into one number: a plain pattern is returned as Pat8, and a resource as its
// negated name index, so index 12 gives -12. 0 is the answer for a resource whose name is empty or
// can't be found.
int32_t musterkram9_tag::host_pattern(CallBackBlock*) const {
  if (UseCl || !(FuellArt >= 1 && FuellArt <= 3)) return Pat8;
  TXString n;
  get_name(n);
  int32_t index = 0;
  if (n.IsEmpty() || !gSDK || !gSDK->GetIndexByName(n, index) || index <= 0) return 0;
  return -index;
}
// Reading has a side effect: a set IsHatchDummy answers kind 1 once and is cleared, and the next
// call returns FuellArt.
int32_t musterkram9_tag::take_kind() {
  if (IsHatchDummy) {
    IsHatchDummy = 0;
    return 1;
  }
  return FuellArt;
}
void musterkram9_tag::set_kind(int32_t kind) {
  // A kind outside 1 to 4 is ignored, leaving IsHatchDummy as it was too.
  if (kind < 1 || kind > 4) return;
  IsHatchDummy = 0;
  FuellArt = kind;
}
bool musterkram9_tag::check_resource(CallBackBlock*) const {
  // With nothing to look up the check passes: the class decides, the kind is a plain pattern, or
  // the record is switched off.
  if (UseCl || !(FuellArt >= 1 && FuellArt <= 3) || !CH) return true;
  TXString n;
  get_name(n);
  int32_t index = 0;
  if (n.IsEmpty() || !gSDK || !gSDK->GetIndexByName(n, index) || index <= 0) return false;
  KDObjectHandle h = gSDK->GetNamedObject(n);
  if (!h) return false;
  // Indexed by FuellArt, which the first test has limited to 1 to 3; entry 0 is a filler.
  // Comparing the type makes a name that belongs to another sort of object count as missing.
  static const int16_t types[] = {0, 66, 119, 120};  // hatch, image, gradient
  return gSDK->GetObjectType(h) == types[FuellArt];
}
void musterkram9_tag::mark_missing_name(CallBackBlock* cb, TXString& out) const {
  get_name(out);
  // A name that fails the check is shown between question marks, so "Brick" becomes "? Brick ?".
  if (!check_resource(cb)) out = TXString("? ") + out + TXString(" ?");
}
// The menu order is not the order of the kinds: hatch 1 is item 4, image 2 is item 7 and gradient
// 3 is item 6. Kind 4 splits by Pat8 into items 1 (0), 2 (1) and 3 (other values). The class comes
// first and hides the kind.
int32_t musterkram9_tag::menu_index() const {
  if (UseCl) return 8;
  switch (FuellArt) {
    case 1: return 4;
    case 2: return 7;
    case 3: return 6;
    case 4: return Pat8 == 0 ? 1 : (Pat8 == 1 ? 2 : 3);
    default: return 2;
  }
}
void musterkram9_tag::menu_text(CallBackBlock* cb, TXString& out) const {
  out.Clear();
  kx_get_fill_style_text(Cb(cb), int16_t(menu_index()), out);
}

namespace {
// The insertion text starts at byte 70 of the name buffer. The reader looks for separators up to
// byte 254, while the writer stops at 252.
constexpr size_t kInsertionStart = 70, kInsertionEnd = 254, kInsertionLimit = 252;
}  // namespace

// Reads back what set_verlauf_einfuegeparameter() wrote: nine fields between ten stars, four
// integers and then five reals. It applies to images and gradients (kinds 2 and 3); other kinds
// return false.
bool musterkram9_tag::get_verlauf_einfuegeparameter(CallBackBlock*, verlauf14* v) const {
  if (!v) {
    kx_debug_output(TXString("musterkram9_tag::get_verlauf_einfuegeparameter: v NULL\n"));
    return false;
  }
  // Reset before the checks, so a caller that gets false finds defaults in v and not its earlier
  // contents.
  v->init();
  if (FuellArt != 2 && FuellArt != 3) return false;
  if (name[kInsertionStart] != '*') return false;
  // The order of these two lists is the order of the fields in the text and must match the format
  // string of the writer.
  int32_t* ints[4] = {&v->flags, &v->word2, &v->word3, &v->geometry};
  double* reals[5] = {&v->x, &v->y, &v->i_length, &v->j_length, &v->angle};
  size_t start = kInsertionStart;
  int fields = 0;
  for (size_t pos = kInsertionStart + 1; pos <= kInsertionEnd; ++pos) {
    if (name[pos] != '*') continue;
    // The field is what lies between the two stars. For "*3*0*" the first star is at 70 and the
    // next at 72, so the length is 72-70-1 = 1 and flags becomes 3.
    std::string field(reinterpret_cast<const char*>(name + start + 1), pos - start - 1);
    if (field.size() > kInsertionLimit) {
      field.resize(kInsertionLimit);
      kx_debug_output(TXString("get_verlauf_einfuegeparameter: count3 zu gross\n"));
    }
    // An empty field keeps the default that v->init() gave it.
    if (!field.empty()) {
      if (fields < 4)
        *ints[fields] = int32_t(std::atoi(field.c_str()));
      else
        *reals[fields - 4] = std::atof(field.c_str());
    }
    // The star that closes one field opens the next, so there is no separate search for a start.
    start = pos;
    // The ninth field completes the set, and text behind it is ignored. The kind isn't stored in
    // the text and comes from the pattern record.
    if (++fields == 9) {
      v->kind = int16_t(FuellArt);
      return true;
    }
  }
  // The text ended early. Fields already read are dropped again, so v is either complete or back
  // at its defaults.
  v->init();
  return false;
}

void musterkram9_tag::set_verlauf_einfuegeparameter(CallBackBlock* cb, verlauf14* v) {
  // Without a host nothing is written: the module's stored one does not
  // stand in here.
  if (!v || !cb) return;
  // The caller's v is converted in place for writing, so its mode is remembered here and put back
  // at the end, on the failure path as well.
  const bool metre = v->is_metre_mode();
  // The stored lengths are always in metre mode.
  v->to_metre_mode(cb);
  char text[1200];
  // Ten stars enclose the nine fields. The closing star is needed, because the reader takes a
  // field when it meets the star behind it.
  std::snprintf(text, sizeof text, "*%d*%d*%d*%d*%.13f*%.13f*%.13f*%.13f*%.10f*", v->flags, v->word2, v->word3,
                v->geometry, v->x, v->y, v->i_length, v->j_length, v->angle);
  const size_t n = std::strlen(text);
  // Up to 252-70 = 182 characters fit. A longer text is reported and not written, which leaves the
  // earlier insertion text in place.
  if (kInsertionStart + n > kInsertionLimit) {
    kx_debug_output(TXString("!!!!!!FEHLER: musterkram9_tag::set_verlauf_einfuegeparameter failed\n"));
  } else {
    // Blank the area first: otherwise the tail of a longer earlier text would remain behind the
    // new one.
    clear_insertion_text();
    std::memcpy(name + kInsertionStart, text, n);
  }
  v->set_metre_mode(cb, metre);
}

void musterkram9_tag::dump(char* buffer, size_t size) const {
  if (!buffer || !size) return;
  TXString n;
  get_name(n);
  std::snprintf(buffer, size,
                "Pat8=%d,Hatch=<%s>,CH=%d,IsHatchDummy=%d,UseCl=%d,EnabCl=%d,EnabHatch=%d,EnabGradient=%d,"
                "EnabImage=%d,IsFP=%d,FuellArt=%d,Flags=%d",
                Pat8, n.GetStdString().c_str(), B(CH), B(IsHatchDummy), B(UseCl), B(EnabCl), B(Bit(Flags, 0)),
                B(Bit(Flags, 1)), B(Bit(Flags, 2)), B(IsFP), FuellArt, Flags);
}

void musterkram9_tag::swap_bytes() {
  // The first integer sits at byte 6, off a four-byte boundary, which the byte-wise swap doesn't
  // mind. The name is text and isn't listed.
  static const kx_swap_field f[] = {{6, 4, 1}, {266, 4, 4}};
  kx_swap_record(*this, f);
}

// ---- composite records ----
void attrkram9::init() {
  // Fill defaults plus is_pen, not init_pen(): uo1 therefore stays 0 here and is switched on by
  // init_used().
  pen.init_fill();
  pen.is_pen = 1;
  fill.init_fill();
  pattern.init();
  thickness.init();
}
// The variant with its parts switched on: the pattern and the thickness have CH at 0 after init()
// and need it set here.
void attrkram9::init_used() {
  init();
  pen.FGC = pen.BGC = fill.FGC = fill.BGC = 1;
  pen.uo1 = 1;
  pattern.CH = 1;
  thickness.CH = 1;
}
void attrkram9::swap_bytes() {
  pen.swap_bytes();
  fill.swap_bytes();
  pattern.swap_bytes();
  thickness.swap_bytes();
}
void attrkram10::init() {
  pen.init_fill();
  pen.is_pen = 1;
  fill.init_fill();
  pattern.init();
  line.init();
  // The line starts switched on even in the plain defaults, while the pattern stays off until
  // init_used().
  line.CH = 1;
  std::memset(values, 0, sizeof values);
}
void attrkram10::init_used() {
  init();
  pen.FGC = pen.BGC = fill.FGC = fill.BGC = 1;
  pen.uo1 = 1;
  pattern.CH = 1;
  line.CH = 1;
}
void attrkram10::dump_frame(const TXString& name) const {
  const std::string n = name.GetStdString();
  kx_debug_output(TXString(("##>" + n + ": Attrkram10>##\n").c_str()));
  kx_debug_output(TXString(("##<" + n + ": Attrkram10 ENDE<##\n").c_str()));
}
void attrkram10::swap_bytes() {
  pen.swap_bytes();
  fill.swap_bytes();
  pattern.swap_bytes();
  line.swap_bytes();
  // The parts have swapped themselves through their own tables; this table covers the five
  // integers behind them, at offsets counted from the start of the whole record. Listing a part's
  // fields here as well would swap them back.
  static const kx_swap_field f[] = {{314, 4, 5}};
  kx_swap_record(*this, f);
}

// ---- class records ----
void kk::init() { std::memset(this, 0, sizeof *this); }
void kk::get_name(TXString& out) const { PascalGet(name, 255, out); }
void kk::set_name(const TXString& text) {
  std::string s = Narrow(text, 255);
  // Clears the whole buffer first so that no bytes of a longer earlier name stay behind the new
  // one.
  std::memset(name, 0, sizeof name);
  name[0] = uint8_t(s.size());
  std::memcpy(name + 1, s.data(), s.size());
}
// The name is empty after init(), so with the SDK present resolve_name() fills in the name of the
// none class.
void kk::init_resolved(CallBackBlock* cb) {
  init();
  resolve_name(cb);
}
void kk::init_use_class() {
  init();
  flags = kx_class_use | kx_class_active_chosen | kx_class_active_offered | kx_class_create;
}
void kk::init_as_object() {
  init();
  flags = kx_class_use | kx_class_active_offered | kx_class_as_object_offered | kx_class_as_object_chosen |
          kx_class_create;
}
// Replaces "the active class" by a fixed one: if the active choice is both offered and chosen,
// text becomes the class name. The two active bits are cleared either way, so a second call
// changes no name. A record without the use bit is left alone.
void kk::fix_active_class(const TXString& text) {
  if (!kx_has_flag(flags, kx_class_use)) return;
  int32_t word = flags;
  if (kx_has_flag(word, kx_class_active_chosen) && kx_has_flag(word, kx_class_active_offered)) {
    kx_set_flags(word, kx_class_active_chosen, false);
    kx_set_flags(word, kx_class_active_offered, false);
    flags = word;
    set_name(text);
    return;
  }
  kx_set_flags(word, kx_class_active_chosen, false);
  kx_set_flags(word, kx_class_active_offered, false);
  flags = word;
}
// Three answers: -1 if the active class isn't offered, 1 if "as object" is offered too, and 0
// otherwise. init_use_class() leads to 0 here and -1 from as_object_query(); init_as_object()
// leads to 1 and 0.
int32_t kk::active_query() const {
  if (!kx_has_flag(flags, kx_class_active_offered)) return -1;
  return kx_has_flag(flags, kx_class_as_object_offered) ? 1 : 0;
}
int32_t kk::as_object_query() const { return kx_has_flag(flags, kx_class_as_object_offered) ? 0 : -1; }
// Compares by effect first: two unused records are equal, and so are two that both follow the
// active class or both follow the object, whatever name they still carry. Beyond these cases the
// name, flags, both values and the pairs must agree.
bool kk::equal(const kk& o) const {
  const bool used = kx_has_flag(flags, kx_class_use), otherUsed = kx_has_flag(o.flags, kx_class_use);
  if (used != otherUsed) return false;
  if (!used) return true;
  const auto both = [](int32_t w, int32_t a, int32_t b) { return kx_has_flag(w, a) && kx_has_flag(w, b); };
  if (both(flags, kx_class_active_chosen, kx_class_active_offered) &&
      both(o.flags, kx_class_active_chosen, kx_class_active_offered))
    return true;
  if (both(flags, kx_class_as_object_offered, kx_class_as_object_chosen) &&
      both(o.flags, kx_class_as_object_offered, kx_class_as_object_chosen))
    return true;
  TXString a, b;
  get_name(a), o.get_name(b);
  return a.Equal(b) && flags == o.flags && value1 == o.value1 && value2 == o.value2 &&
         std::memcmp(pairs, o.pairs, sizeof pairs) == 0;
}
// Makes sure that the record names a class. A valid existing class is kept, an unknown name is
// kept if the create bit is set, and otherwise the none class takes its place. Without the SDK
// nothing changes.
void kk::resolve_name(CallBackBlock*) {
  TXString n;
  get_name(n);
  if (!gSDK) return;
  const int32_t index = n.IsEmpty() ? -1 : gSDK->GetClassIndexByName(n);
  if (index >= 0 && gSDK->IsValidClass(index)) return;
  if (kx_has_flag(flags, kx_class_create) && !n.IsEmpty()) return;
  TXString none;
  gSDK->GetClassName(gSDK->GetNoneClass(), none);
  set_name(none);
}
int32_t kk::class_index(CallBackBlock* cb) const {
  // "As object" and "active class" name no fixed class, so the stored name is ignored and -1
  // returned.
  if (kx_has_flag(flags, kx_class_as_object_chosen) || kx_has_flag(flags, kx_class_active_chosen)) return -1;
  TXString n;
  get_name(n);
  return JD_FindClassIndex(Cb(cb), n);
}
int32_t kk::class_index_or_active(CallBackBlock* cb) const {
  // A null host answers 0; the module's stored one does not stand in.
  CallBackBlock* c = cb;
  if (!c) return 0;
  // A used, named and valid class wins. An unused record, an empty name and a class that isn't
  // found all end at the active class below.
  if (kx_has_flag(flags, kx_class_use)) {
    TXString n;
    get_name(n);
    const int32_t index = n.IsEmpty() ? -1 : JD_FindClassIndex(c, n);
    if (index >= 0 && JD_IsValidClassIndex(c, index)) return index;
  }
  return JD_GetActiveClass(c);
}
void kk::dump(char* buffer, size_t size) const {
  if (!buffer || !size) return;
  TXString n;
  get_name(n);
  const auto yes = [&](int32_t bit) { return char(kx_yes_no_letter(kx_has_flag(flags, bit))); };
  std::snprintf(buffer, size, "KK:<%s>,CH=%d, flags = %d, %d, %d; Aktive = %c (%c), WieObjekt = %c (%c)",
                n.GetStdString().c_str(), kx_has_flag(flags, kx_class_use) ? 1 : 0, flags, value1, value2,
                yes(kx_class_active_chosen), yes(kx_class_active_offered), yes(kx_class_as_object_chosen),
                yes(kx_class_as_object_offered));
}
void kk::swap_bytes() {
  static const kx_swap_field f[] = {{256, 4, 3}};
  kx_swap_record(*this, f);
}

void kk9::init() {
  std::memset(this, 0, sizeof *this);
  // The memset has already cleared the rest, the name's closing zero included; the two pair values
  // are the exception and start at 32.
  pair[0] = pair[1] = 32;
}
bool kk9::from_kk(const kk& source) {
  init();
  flags = source.flags, value1 = source.value1, value2 = source.value2;
  pair[0] = source.pairs[0], pair[1] = source.pairs[1];
  // The short record needs room for a closing zero, so 119 characters are the longest name it
  // takes. From 120 on the result is false, with the flags and values already copied and the name
  // left empty.
  if (source.name[0] >= 120) return false;
  std::memcpy(name, source.name + 1, source.name[0]);
  name[source.name[0]] = 0;
  return true;
}
// Turns the zero-ended name back into a length-prefixed one. target isn't initialised here: apart
// from the name, what isn't assigned keeps its earlier value.
bool kk9::to_kk(kk& target) const {
  target.flags = flags, target.value1 = value1, target.value2 = value2;
  target.pairs[0] = pair[0], target.pairs[1] = pair[1];
  // strnlen() stops at the end of the field if the stored name has no closing zero.
  size_t n = strnlen(name, sizeof name);
  std::memset(target.name, 0, sizeof target.name);
  target.name[0] = uint8_t(n);
  std::memcpy(target.name + 1, name, n);
  return true;
}
void kk9::swap_bytes() {
  static const kx_swap_field f[] = {{120, 4, 3}};
  kx_swap_record(*this, f);
}

// ---- arrowheads ----
void pfeilartkram::init() {
  std::memset(this, 0, sizeof *this);
  EC = 1;
}
void pfeilartkram::swap_bytes() {
  static const kx_swap_field f[] = {{0, 2, 4}};
  kx_swap_record(*this, f);
}
void pfeilgroessekram::init() {
  std::memset(this, 0, sizeof *this);
  EC = 1;
}
void pfeilgroessekram::swap_bytes() {
  static const kx_swap_field f[] = {{0, 8, 1}, {8, 2, 4}};
  kx_swap_record(*this, f);
}
void pfeilkram::init() {
  std::memset(this, 0, sizeof *this);
  size.init();
  type.init();
  value3 = 45.0;
}
void pfeilkram::swap_bytes() {
  size.swap_bytes();
  type.swap_bytes();
  // size and type swap themselves above; this table covers what follows them, one real at 152 and
  // two words at 160 and 162.
  static const kx_swap_field f[] = {{152, 8, 1}, {160, 2, 2}};
  kx_swap_record(*this, f);
}
void pfeilartkram::dump(char* buffer, size_t size) const {
  if (buffer && size)
    std::snprintf(buffer, size, "Art = %d, Check = %d, EC = %d, UC = %d", int(Art), B(Check), B(EC), B(UC));
}
// Returns the host's unit value and works it out when needed: a negative size_units means not
// known yet, and the millimetres are then converted and the result stored in the record. If these
// are negative as well, the answer is -9876, which the apply methods take as "don't write".
int16_t pfeilgroessekram::host_size() {
  if (size_units >= 0) return size_units;
  const double mm = size_mm;
  if (mm < 0) return -9876;
  size_units = kx_arrow_mm_to_units(mm);
  return size_units;
}
void pfeilgroessekram::dump(char* buffer, size_t size) const {
  const double mm = size_mm;
  if (buffer && size)
    std::snprintf(buffer, size, "Groesse[mm,KD] = [%.3f,%d], Check = %d, EC = %d, UC = %d", mm, int(size_units),
                  B(Check), B(EC), B(UC));
}
namespace {
// The host's arrowhead settings of an object or of the document defaults.
struct ArrowSettings {
  int16_t style = 0, size = 0, value3 = 0;
  bool first = false, second = false;
};
// The host sets style, size, third value and end flags together, so the parts read the whole
// group, change their own field and write the group back. The zero defaults stand for what the
// host doesn't fill.
ArrowSettings ReadArrows(CallBackBlock* cb, KDObjectHandle h) {
  ArrowSettings a;
  JD_GetArrowHeads(Cb(cb), h, &a.style, &a.size, &a.value3, &a.first, &a.second);
  return a;
}
void WriteArrows(CallBackBlock* cb, KDObjectHandle h, const ArrowSettings& a) {
  JD_SetArrowHeads(Cb(cb), h, a.style, a.size, a.value3, a.first, a.second);
}
// Type 86 objects are left out by the apply methods. A null handle, meaning the document defaults,
// is not parametric.
bool ArrowTargetIsParametric(KDObjectHandle h) { return h && gSDK && gSDK->GetObjectType(h) == 86; }
bool ArrowByClass(CallBackBlock* cb, KDObjectHandle h) {
  return h ? JD_GetArrowHeadsByClass(Cb(cb), h) : JD_GetDefaultArrowHeadsByClass(Cb(cb));
}
// Step 3 and 4 of applying one part: its own value, or the class's.
template <class SetValue>
void ApplyArrowPart(CallBackBlock* cb, KDObjectHandle h, bool byClass, const bool* flags, SetValue&& setValue) {
  // The group is read from the host just before writing, so the fields that this part doesn't own
  // go back unchanged: the style part keeps the size and the other way round.
  const ArrowSettings kept = ReadArrows(cb, h);
  ArrowSettings a = ReadArrows(cb, h);
  // Without flags the ends that show an arrowhead stay as they are.
  a.first = flags ? flags[0] : kept.first;
  a.second = flags ? flags[1] : kept.second;
  if (!byClass) {
    // setValue may refuse, as the size part does for a negative unit value; then nothing is
    // written, the end flags included.
    if (setValue(a)) WriteArrows(cb, h, a);
    return;
  }
  if (h) {
    // setValue isn't called on this way: the write carries the end flags with the style and size
    // just read, and the by-class switch follows it.
    WriteArrows(cb, h, a);
    JD_SetArrowHeadsByClass(Cb(cb), h);
  } else {
    // For the document defaults the by-class switch is all that is set; the end flags aren't
    // written.
    JD_SetDefaultArrowHeadsByClass(Cb(cb));
  }
}
template <class Apply>
void ArrowTree(KDObjectHandle h, Apply&& apply) {
  if (!h || !gSDK) return;
  // Depth first: the members are handled before the object that holds them. Objects of type 0 are
  // passed over, though their members are still visited.
  for (KDObjectHandle m = kx_first_member(h); m; m = kx_next_object(m)) ArrowTree(m, apply);
  if (gSDK->GetObjectType(h) != 0) apply(h);
}
// Shared start of the two equal() methods. decided = true means that the switches alone settle the
// answer; false means that both parts are on with values of their own, and the caller must compare
// these.
bool ArrowSwitchesEqual(int16_t check, int16_t uc, int16_t ec, int16_t oCheck, int16_t oUc, int16_t oEc,
                        bool& decided) {
  decided = true;
  if (B(check) != B(oCheck)) return false;
  if (!check) return true;
  if (B(uc) != B(oUc) || B(ec) != B(oEc)) return false;
  // With both following the class the stored values have no effect, so they needn't match.
  if (uc && ec) return true;
  decided = false;
  return true;
}
}  // namespace

bool pfeilartkram::equal(const pfeilartkram& o) const {
  bool decided = false;
  const bool same = ArrowSwitchesEqual(Check, UC, EC, o.Check, o.UC, o.EC, decided);
  return decided ? same : Art == o.Art;
}
void pfeilartkram::copy_to(pfeilartkram* target) const {
  if (!target) return;
  target->init();
  std::memcpy(target, this, sizeof *this);
}
void pfeilartkram::read(CallBackBlock* cb, KDObjectHandle h) {
  Art = ReadArrows(cb, h).style;
  // UC is refreshed only while EC is on; otherwise it keeps its earlier value.
  if (EC) UC = int16_t(ArrowByClass(cb, h) ? 1 : 0);
}
// Finds a class's arrowhead style by creating a line in that class, reading it and deleting it
// again. An invalid index falls back to the active class.
void pfeilartkram::read_from_class(CallBackBlock* cb, int32_t classIndex) {
  const int32_t active = JD_GetActiveClass(Cb(cb));
  if (classIndex < 0 || !JD_IsValidClassIndex(Cb(cb), classIndex)) classIndex = active;
  // read() may overwrite UC with the state of the temporary line, so the record's own value is
  // kept and put back at the end.
  const int16_t uc = UC;
  // The class must be active before the line is created. The earlier active class is restored
  // below even if no line could be made.
  JD_SetActiveClass(Cb(cb), classIndex);
  if (KDObjectHandle line = JD_CreateLine(Cb(cb), WorldPt{0, 0}, WorldPt{200000, 100000})) {
    read(cb, line);
    JD_DeleteObject(Cb(cb), line, true);
  }
  JD_SetActiveClass(Cb(cb), active);
  UC = uc;
}
void pfeilartkram::apply(CallBackBlock* cb, KDObjectHandle h) const {
  if (!Check || ArrowTargetIsParametric(h)) return;
  const int16_t art = Art;
  // The lambda returns true through its comma expression: a style is written whatever its number,
  // unlike a size.
  ApplyArrowPart(cb, h, UC != 0, nullptr, [art](ArrowSettings& a) { return a.style = art, true; });
}
void pfeilartkram::apply_with_flags(CallBackBlock* cb, bool first, bool second, KDObjectHandle h) const {
  if (!Check || ArrowTargetIsParametric(h)) return;
  const int16_t art = Art;
  const bool flags[2] = {first, second};
  ApplyArrowPart(cb, h, UC != 0, flags, [art](ArrowSettings& a) { return a.style = art, true; });
}
void pfeilartkram::apply_tree(CallBackBlock* cb, KDObjectHandle h) const {
  ArrowTree(h, [&](KDObjectHandle o) { apply(cb, o); });
}

int32_t pfeilgroessekram::points() const { return kx_mils_to_points(int32_t(kx_mm_to_mils(mm()))); }
bool pfeilgroessekram::equal(const pfeilgroessekram& o) const {
  bool decided = false;
  const bool same = ArrowSwitchesEqual(Check, UC, EC, o.Check, o.UC, o.EC, decided);
  if (decided) return same;
  // Local copies of the packed reals. The millimetres may differ by less than 1e-10, but the unit
  // values must agree exactly.
  const double a = size_mm, b = o.size_mm;
  return size_units == o.size_units && std::fabs(a - b) < 1e-10;
}
void pfeilgroessekram::copy_to(pfeilgroessekram* target) const {
  if (!target) return;
  target->init();
  std::memcpy(target, this, sizeof *this);
}
void pfeilgroessekram::read(CallBackBlock* cb, KDObjectHandle h) {
  // A switched-off size isn't read, while pfeilartkram::read() takes the style regardless of
  // Check.
  if (!Check) return;
  const int16_t units = ReadArrows(cb, h).size;
  size_units = units;
  size_mm = kx_arrow_units_to_mm(units);
  if (EC) UC = int16_t(ArrowByClass(cb, h) ? 1 : 0);
}
// Asks the host for the class's values directly, without a temporary line, and keeps the size.
// Check, UC and EC stay unchanged.
void pfeilgroessekram::read_from_class(CallBackBlock* cb, int32_t classIndex) {
  int16_t style = 0, units = 0, third = 0;
  JD_GetClassArrowHeads(Cb(cb), classIndex, &style, &units, &third);
  size_units = units;
  size_mm = kx_arrow_units_to_mm(units);
}
void pfeilgroessekram::apply(CallBackBlock* cb, KDObjectHandle h) {
  if (!Check || ArrowTargetIsParametric(h)) return;
  // May store the converted units in the record, which is why this method isn't const. A result
  // below 0 makes the lambda return false, so an unknown size is not written.
  const int16_t units = host_size();
  ApplyArrowPart(cb, h, UC != 0, nullptr, [units](ArrowSettings& a) { return a.size = units, units >= 0; });
}
void pfeilgroessekram::apply_with_flags(CallBackBlock* cb, bool first, bool second, KDObjectHandle h) {
  if (!Check || ArrowTargetIsParametric(h)) return;
  const int16_t units = host_size();
  const bool flags[2] = {first, second};
  ApplyArrowPart(cb, h, UC != 0, flags, [units](ArrowSettings& a) { return a.size = units, units >= 0; });
}
void pfeilgroessekram::apply_tree(CallBackBlock* cb, KDObjectHandle h) {
  ArrowTree(h, [&](KDObjectHandle o) { apply(cb, o); });
}

bool pfeilkram::equal(const pfeilkram& o) const {
  if (B(shown1) != B(o.shown1) || B(shown2) != B(o.shown2)) return false;
  if (size.Check && !size.equal(o.size)) return false;
  if (type.Check && !type.equal(o.type)) return false;
  const double a = value3, b = o.value3;
  return std::fabs(a - b) < 1e-10;
}
void pfeilkram::copy_to(pfeilkram* target) const {
  if (!target) return;
  target->init();
  std::memcpy(target, this, sizeof *this);
}
void pfeilkram::read(CallBackBlock* cb, KDObjectHandle h) {
  type.read(cb, h);
  size.read(cb, h);
  const ArrowSettings a = ReadArrows(cb, h);
  value3 = a.value3;
  // The end flags mean something for the document defaults and for object types with marker bits;
  // for other types both shown fields become 0 whatever the host reported.
  const bool flags = !h || (gSDK && kx_type_has_marker_bits(gSDK->GetObjectType(h)));
  shown1 = int16_t(flags && a.first ? 1 : 0);
  shown2 = int16_t(flags && a.second ? 1 : 0);
}
void pfeilkram::apply(CallBackBlock* cb, KDObjectHandle h) {
  if (ArrowTargetIsParametric(h)) return;
  if (type.Check) type.apply(cb, h);
  if (size.Check) size.apply(cb, h);
  // Read again after the type and size were applied: this last write sends the whole group, and
  // older settings would undo both.
  ArrowSettings a = ReadArrows(cb, h);
  const double third = value3;
  // Rounds to the nearest whole number, so 22.4 gives 22 and 44.5 gives 45.
  a.value3 = int16_t(std::floor(third + 0.5));
  a.first = shown1 != 0, a.second = shown2 != 0;
  WriteArrows(cb, h, a);
}
void pfeilkram::apply_tree(CallBackBlock* cb, KDObjectHandle h) {
  ArrowTree(h, [&](KDObjectHandle o) { apply(cb, o); });
}

int16_t kx_arrow_mm_to_units(double mm) {
  // The factors come to 16384 units for 25.4 mm: 1 mm gives 645.04, rounded to 645.
  double units = mm / 0.3528 * 0.013889763779528 * 16384;
  double r = std::floor(units + 0.5);
  // Large sizes are held at the top of int16_t: 60 mm would be about 38702 and becomes 32767.
  // Negative input isn't limited here; host_size() sorts it out beforehand.
  return r > 32767 ? int16_t(32767) : int16_t(r);
}
double kx_arrow_units_to_mm(int16_t a, int16_t b) {
  // Widened to 32 bits first, as the difference of two int16_t values may not fit one. 645 units
  // give 645*2/32767*25.4, about 0.99997 mm, so a round trip comes close to the starting value but
  // not exactly to it.
  return std::fabs(double(int32_t(a) - int32_t(b))) * 2 / 32767 * 25.4;
}
double kx_arrow_units_to_mm(int16_t units) { return kx_arrow_units_to_mm(units, int16_t(0)); }

// ---- textures ----
void txtk::init() {
  std::memset(this, 0, sizeof *this);
  Modus = 7, E = 1;
}
void txtk::swap_bytes() {
  static const kx_swap_field f[] = {{0, 4, 3}, {12, 2, 7}, {386, 2, 3}};
  kx_swap_record(*this, f);
}
void texturekram_b::init() {
  std::memset(this, 0, sizeof *this);
  Modus = 7, CH = 1, E = 1;
}
void texturekram_b::init_enabled() {
  init();
  ENAC = 1;
}
void texturekram_k::init() {
  std::memset(this, 0, sizeof *this);
  Modus = 7, CH = 1, E = 1;
}
void texturekram_k::set_name(const TXString& name) {
  std::string n = name.GetStdString();
  // A name must leave room for its closing zero. One that doesn't is cut to 37 bytes, while
  // shorter names are stored whole.
  if (n.size() >= sizeof cs2) n.resize(37);
  std::memset(cs2, 0, sizeof cs2);
  std::memcpy(cs2, n.data(), n.size());
}
// One letter for each switch that is on, in a fixed order: init() gives "XE" and init_enabled()
// gives "XeE". Upper and lower case E are different switches.
void texturekram_b::flags_to_letters(char* out, size_t size) const {
  std::string s;
  const uint8_t bits[7] = {CH, UseC, ENAC, E, part_use[0], part_use[1], part_use[2]};
  const char letters[7] = {'X', 'u', 'e', 'E', '1', '2', '3'};
  for (int i = 0; i < 7; ++i)
    if (bits[i]) s += letters[i];
  std::snprintf(out, size, "%s", s.c_str());
}
// The reverse of flags_to_letters(). The order of the letters doesn't matter, unknown ones are
// skipped, and a null text leaves all seven switches off.
void texturekram_b::flags_from_letters(const char* text) {
  CH = UseC = ENAC = E = part_use[0] = part_use[1] = part_use[2] = 0;
  for (const char* p = text; p && *p; ++p) switch (*p) {
      case 'X': CH = 1; break;
      case 'u': UseC = 1; break;
      case 'e': ENAC = 1; break;
      case 'E': E = 1; break;
      case '1': part_use[0] = 1; break;
      case '2': part_use[1] = 1; break;
      case '3': part_use[2] = 1; break;
      default: break;
    }
}
void texturekram_b::set_use_class(bool on) { UseC = part_use[0] = part_use[1] = part_use[2] = B(on); }
void texturekram_b::names_from(const TXString& whole, const TXString& first, const TXString& second,
                               const TXString& third) {
  char* fields[4] = {cs2, names[0], names[1], names[2]};
  const TXString* texts[4] = {&whole, &first, &second, &third};
  for (int i = 0; i < 4; ++i) {
    std::memset(fields[i], 0, 90);
    const std::string n = texts[i]->GetStdString();
    // A name of more than 88 bytes isn't cut: its field stays empty.
    if (n.size() <= 88) std::memcpy(fields[i], n.data(), n.size());
  }
}
namespace {
// Turns a three-part texture into a single one by moving the chosen part into slot 0. With from =
// 2 the index, name and switch of the third part take the first place and count becomes 1. Other
// counts are left alone, and so is cs2.
void KeepPart(texturekram_b& t, int from) {
  if (t.count != 3) return;
  int32_t index;
  // Goes through a local integer with memcpy, so the index fields need no particular alignment.
  std::memcpy(&index, &t.index[from], 4);
  std::memcpy(&t.index[0], &index, 4);
  std::memcpy(t.names[0], t.names[from], 90);
  t.part_use[0] = t.part_use[from];
  t.count = 1;
}
constexpr const char* kDialogTexts = "RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings";
TXString NoTextureText(CallBackBlock* cb) {
  TXString t;
  kx_get_string_nr(Cb(cb), t, TXString(kDialogTexts), 15);
  return t;
}
// A texture resource (host type 97) of that name in the document.
bool TextureExists(const TXString& name) {
  int32_t index = 0;
  if (name.IsEmpty() || !gSDK || !gSDK->GetIndexByName(name, index) || index <= 0) return false;
  KDObjectHandle h = gSDK->GetNamedObject(name);
  return h && gSDK->GetObjectType(h) == 97;
}
std::string Field(const char* f) { return std::string(f, strnlen(f, 90)); }
}  // namespace
void texturekram_b::keep_third_part() { KeepPart(*this, 2); }
void texturekram_b::keep_second_part() { KeepPart(*this, 1); }
void texturekram_b::single_part() {
  // Part 0 becomes the one that counts; the entries of the other two stay stored.
  if (count == 3) count = 1;
}
// Tells which parts a selector addresses, 7 meaning all parts present. For a three-part wall
// texture 1 is the first, 2 the third and 3 the second, so 2 and 3 are not in slot order. 4 and 5
// belong to two-part textures and 6 to a single one.
void texturekram_b::parts_for(int32_t selector, bool& first, bool& second, bool& third) const {
  first = second = third = false;
  if (!CH || count < 1) return;
  if (is_wall_texture() && count == 3) {
    first = selector == 1 || selector == 7;
    third = selector == 2 || selector == 7;
    second = selector == 3 || selector == 7;
  } else if (is_two_part_texture() && count == 2) {
    first = selector == 4 || selector == 7;
    second = selector == 5 || selector == 7;
  } else if ((!is_wall_texture() && !is_two_part_texture()) || count == 1) {
    // A wall or two-part texture reduced to one part is addressed like a plain one, with selector
    // 6.
    first = selector == 6 || selector == 7;
  }
}
bool texturekram_b::check_resource(CallBackBlock* cb) const {
  if (!CH || UseC) return true;
  int32_t first;
  std::memcpy(&first, &index[0], 4);
  const TXString name(Field(cs2).c_str());
  // "No texture" is a valid choice and has no resource behind it. It takes both index 0 and the
  // matching text; a name with index 0 but another text is still looked up.
  if (first == 0 && name == NoTextureText(cb)) return true;
  return TextureExists(name);
}
void texturekram_b::mark_missing_name(CallBackBlock* cb, TXString& out) const {
  int32_t first;
  std::memcpy(&first, &index[0], 4);
  // Index 0 alone decides here: the "no texture" text is returned without question marks, whatever
  // name is stored.
  if (first == 0) {
    out = NoTextureText(cb);
    return;
  }
  out = TXString(Field(cs2).c_str());
  if (!TextureExists(out)) out = TXString("? ") + out + TXString(" ?");
}
void texturekram_b::dump(char* buffer, size_t size) const {
  if (!buffer || !size) return;
  int32_t i[3];
  std::memcpy(i, index, sizeof i);
  const int16_t n = count, tolo = TOLO, mode = Modus;
  std::snprintf(buffer, size,
                "CH = %d, cs2= <%s>, (%d <%s>, %d <%s>, %d <%s>), TOLO = %d, #Textures = %d, Modus = %d, ENAC = %d, "
                "UseC = %d (%d,%d,%d)",
                B(CH), Field(cs2).c_str(), i[0], Field(names[0]).c_str(), i[1], Field(names[1]).c_str(), i[2],
                Field(names[2]).c_str(), int(tolo), int(n), int(mode), B(ENAC), B(UseC), B(part_use[0]),
                B(part_use[1]), B(part_use[2]));
}
void kx_texture_name_by_index(int32_t index, char* out, size_t size) {
  if (!out || !size) return;
  // Ends the text at once; if there is no SDK, the name stays empty and so does the result.
  out[0] = 0;
  TXString name;
  if (gSDK) gSDK->GetNameByIndex(index, name);
  std::string n = name.GetStdString();
  if (n.size() > 255) n.resize(255);
  std::snprintf(out, size, "%s", n.c_str());
}

namespace {
void CopyName(char* to, const char* from) {
  // Copies 89 bytes at most and adds a zero, so a field of 90 bytes ends properly even when the
  // source has no closing zero.
  size_t n = strnlen(from, 89);
  std::memcpy(to, from, n);
  to[n] = 0;
}
}  // namespace
bool txtk::to_texturekram_b(texturekram_b* o) const {
  if (!o) return false;
  std::memcpy(o->index, index, sizeof o->index);
  o->count = count, o->TOLO = TOLO, o->Modus = Modus;
  // The switches are folded to 0 or 1 on the way, here and in from_texturekram_b(), so they don't
  // come back with other non-zero values.
  o->CH = B(CH), o->UseC = B(UseC), o->ENAC = B(ENAC), o->E = B(E);
  CopyName(o->cs2, cs2);
  for (int i = 0; i < 3; ++i) CopyName(o->names[i], names[i]), o->part_use[i] = B(part_use[i]);
  return true;
}
bool txtk::from_texturekram_b(const texturekram_b* s) {
  if (!s) return false;
  std::memcpy(index, s->index, sizeof index);
  count = s->count, TOLO = s->TOLO, Modus = s->Modus;
  CH = B(s->CH), UseC = B(s->UseC), ENAC = B(s->ENAC), E = B(s->E);
  CopyName(cs2, s->cs2);
  for (int i = 0; i < 3; ++i) CopyName(names[i], s->names[i]), part_use[i] = B(s->part_use[i]);
  return true;
}
void texturekram_b::names_to(TXString& whole, TXString& first, TXString& second, TXString& third) const {
  const auto text = [](const char* field) { return TXString(std::string(field, strnlen(field, 90)).c_str()); };
  whole = text(cs2), first = text(names[0]), second = text(names[1]), third = text(names[2]);
}
// Fills length-prefixed buffers, each of which must hold 256 bytes. A null pointer skips that
// part, and parts beyond count come back as empty names.
void texturekram_b::part_names(uint8_t* first, uint8_t* second, uint8_t* third) const {
  uint8_t* out[3] = {first, second, third};
  for (int i = 0; i < 3; ++i) {
    if (!out[i]) continue;
    std::memset(out[i], 0, 256);
    if (i >= count) continue;
    const size_t n = strnlen(names[i], 90);
    out[i][0] = uint8_t(n);
    std::memcpy(out[i] + 1, names[i], n);
  }
}
void texturekram_b::name_to_string(TXString& out) const {
  out = TXString(std::string(cs2, strnlen(cs2, sizeof cs2)).c_str());
}

// ---- fonts ----
void schriftartkram::init() {
  std::memset(this, 0, sizeof *this);
  use = 0, index = -1;
  TXString n;
  kx_default_font_name(n);
  std::string s = Narrow(n, 255);
  name[0] = uint8_t(s.size());
  std::memcpy(name + 1, s.data(), s.size());
}
void schriftstilkram::init() { use = 0, style = 0; }
void schriftgroessekram_tag::init() {
  // Points are the starting mode with 12 pt. The -9876 in the other two sizes means unknown, and
  // normalise() works them out from the points.
  wc = -9876.0, pt = 12, mm_value = -9876.0, mode = 2, use = 0;
}
void fontkram::init() {
  face.init();
  style.init();
  size.init();
}
void fontkram::swap_bytes() {
  // One flat table covers the three nested parts, with offsets from the start of the font record.
  // The order of the entries doesn't matter, as long as no byte is listed twice.
  static const kx_swap_field f[] = {{0, 4, 2}, {264, 4, 1}, {290, 4, 1}, {268, 2, 1}, {278, 2, 1},
                                    {288, 2, 1}, {270, 8, 1}, {280, 8, 1}};
  kx_swap_record(*this, f);
}

int32_t schriftartkram::resolve(CallBackBlock*) {
  TXString n;
  PascalGet(name, 255, n);
  // An unused face or an empty name gets the default font written into the record, not just
  // returned. use itself stays as it was.
  if (!use || n.IsEmpty()) {
    kx_default_font_name(n);
    std::string s = Narrow(n, 255);
    std::memset(name, 0, sizeof name);
    name[0] = uint8_t(s.size());
    std::memcpy(name + 1, s.data(), s.size());
  }
  index = -1;
  index = kx_font_index_by_name(n);
  return index;
}
int32_t schriftartkram::check(CallBackBlock* cb) {
  TXString n;
  PascalGet(name, 255, n);
  // A font that isn't installed has its name wiped, which makes resolve() put in the default font.
  if (!n.IsEmpty() && kx_font_index_by_name(n) < 0) std::memset(name, 0, sizeof name);
  return resolve(cb);
}
void schriftartkram::dump(CallBackBlock* cb, char* buffer, size_t size) {
  if (!buffer || !size) return;
  // Writing the text can change the record: an unknown font is replaced by the default one before
  // it is printed.
  check(cb);
  TXString n;
  PascalGet(name, 255, n);
  std::snprintf(buffer, size, "SA (%c) = <%s>", use ? 'J' : 'N', n.GetStdString().c_str());
}
bool schriftartkram::equal(const schriftartkram& o) const {
  if ((use != 0) != (o.use != 0)) return false;
  if (!use) return true;
  TXString a, b;
  PascalGet(name, 255, a);
  PascalGet(o.name, 255, b);
  return a.Equal(b);
}
// A known index is returned without a lookup. One looked up here isn't stored, as the method is
// const; resolve() does that.
int32_t schriftartkram::font_index(CallBackBlock*) const {
  if (index >= 0) return index;
  TXString n;
  PascalGet(name, 255, n);
  return kx_font_index_by_name(n);
}
bool schriftstilkram::equal(const schriftstilkram& o) const {
  if ((use != 0) != (o.use != 0)) return false;
  return !use || style == o.style;
}
void schriftstilkram::dump(char* buffer, size_t size) const {
  if (buffer && size) std::snprintf(buffer, size, "Stil (%c) = <%d>", use ? 'J' : 'N', int(style));
}

namespace {
bool ValidSize(double v) { return v > 0; }
}  // namespace

// Derives the other two sizes from the one named by unit: 1 is millimetres, 2 points, 3 world
// units. The source value itself isn't changed, and another unit leaves all three as they are.
void schriftgroessekram_tag::convert_from(CallBackBlock* cb, int16_t unit) {
  double w = wc, m = mm_value;
  int16_t p = pt;
  if (unit == 1) {
    w = kx_mm_to_world(cb, m);
    p = int16_t(kx_mm_to_points(cb, m));
  } else if (unit == 3) {
    m = kx_world_to_mm(cb, w);
    // Points are reached by way of the millimetres just computed, so the order of these two lines
    // matters.
    p = int16_t(kx_mm_to_points(cb, m));
  } else if (unit == 2) {
    w = kx_points_to_world(cb, p);
    m = kx_points_to_mm(cb, p);
  }
  wc = w, mm_value = m, pt = p;
}
// Brings the three sizes into agreement. If none is positive the record stays as it is; if all
// are, the one named by mode overrules the others. The mode itself isn't changed.
void schriftgroessekram_tag::normalise(CallBackBlock* cb) {
  const bool vw = ValidSize(wc), vm = ValidSize(mm_value), vp = pt >= 1;
  if (!vw && !vm && !vp) return;
  const int16_t m = mode;
  if (vw && vm && vp) return convert_from(cb, m);
  const auto valid = [&](int16_t unit) { return unit == 1 ? vm : (unit == 2 ? vp : vw); };
  // The mode's own size first, then the others in the mode's order.
  static const int16_t orders[3][3] = {{1, 3, 2}, {2, 3, 1}, {3, 1, 2}};
  // An unknown mode uses the middle row, points first. For example, mode 3 with wc -9876 and 5 mm
  // tries 3, finds it invalid, and takes the millimetres next.
  const int16_t* order = orders[m >= 1 && m <= 3 ? m - 1 : 1];
  for (int i = 0; i < 3; ++i)
    if (valid(order[i])) return convert_from(cb, order[i]);
}
void schriftgroessekram_tag::dump(CallBackBlock* cb, char* buffer, size_t size) {
  if (!buffer || !size) return;
  // Fills in missing sizes before printing, so a dump can change the record.
  normalise(cb);
  const char* modeText = mode == 1 ? "mm" : (mode == 2 ? "pt" : (mode == 3 ? "wc" : ""));
  const double m = mm_value, w = wc;
  std::snprintf(buffer, size, "SG (%c) = %d Pt (%.8f mm, %.10f WC, Modus = %s)", use ? 'J' : 'N', int(pt), m, w,
                modeText);
}
bool schriftgroessekram_tag::equal(const schriftgroessekram_tag& o) const {
  if ((use != 0) != (o.use != 0)) return false;
  if (!use) return true;
  // Just the size named by the mode is compared, so 12 pt and the same height given in millimetres
  // count as different.
  if (mode != o.mode) return false;
  switch (mode) {
    // By value: the record is packed, its reals may sit off their alignment.
    case 1: return kx_is_equal(+mm_value, +o.mm_value);
    case 2: return pt == o.pt;
    case 3: return kx_is_equal(+wc, +o.wc);
    default: return true;
  }
}
double schriftgroessekram_tag::mm(CallBackBlock* cb) {
  // A negative value means not worked out yet; normalise() then stores all the sizes it can
  // derive. world() and points() do the same for theirs.
  if (mm_value < 0) normalise(cb);
  return mm_value;
}
double schriftgroessekram_tag::world(CallBackBlock* cb) {
  if (wc < 0) normalise(cb);
  return wc;
}
int16_t schriftgroessekram_tag::points(CallBackBlock* cb) {
  if (pt < 0) normalise(cb);
  return pt;
}
void schriftgroessekram_tag::scale(CallBackBlock* cb, double factor) {
  // The factor is applied to the millimetres, so these must be known first.
  if (!ValidSize(mm_value)) normalise(cb);
  const int16_t kept = mode;
  mode = 1;
  // With the other two marked unknown and the mode at millimetres, normalise() has to derive them
  // from the scaled value: 4 mm with a factor of 1.5 becomes 6 mm, and points and world units
  // follow. The caller's mode is put back afterwards.
  wc = -9876.0, pt = -9876;
  mm_value *= factor;
  normalise(cb);
  mode = kept;
}
void schriftgroessekram_tag::log(CallBackBlock* cb, const TXString& name) {
  char text[200];
  dump(cb, text, sizeof text);
  kx_debug_output(TXString((">schriftgroessekram_tag " + name.GetStdString() + ">\n" + text +
                            "\n<schriftgroessekram_tag<\n").c_str()));
}
void fontkram::init_used() {
  init();
  face.use = 1, style.use = 1, size.use = 1;
}
bool fontkram::equal(const fontkram& o) const {
  return face.equal(o.face) && style.equal(o.style) && size.equal(o.size);
}
// Only face and size have something to settle; the style needs no lookup.
void fontkram::resolve(CallBackBlock* cb) {
  face.resolve(cb);
  size.normalise(cb);
}
void fontkram::log(CallBackBlock* cb, const TXString& name) {
  char text[600];
  dump(cb, text, sizeof text);
  kx_debug_output(TXString((">fontkram " + name.GetStdString() + ">\n" + text + "\n<fontkram<\n").c_str()));
}
void fontkram::dump(CallBackBlock* cb, char* buffer, size_t size) {
  if (!buffer || !size) return;
  char a[300], g[200], t[64];
  face.dump(cb, a, sizeof a);
  // this-> is needed, because the parameter size hides the member of that name. Both this dump and
  // that of the face may change the record.
  this->size.dump(cb, g, sizeof g);
  style.dump(t, sizeof t);
  std::snprintf(buffer, size, "%s %s %s", a, g, t);
}

// ---- the standard cluster ----
void standardcluster_tag::init() {
  std::memset(this, 0, sizeof *this);
  color.init_fill();
  color.uo1 = 1;
  // The line is held as raw bytes, so its defaults are made in a real linienkram and copied in.
  linienkram l;
  l.init();
  set_line(l);
  klasse.init();
}
void standardcluster_tag::init_all() {
  init();
  linienkram l;
  get_line(l);
  l.LART = 0;
  set_line(l);
}
void standardcluster_tag::init_used() {
  init();
  color.FGC = color.BGC = 1;
  linienkram l;
  get_line(l);
  l.CH = 1;
  set_line(l);
  klasse.init();
  klasse.flags = 61;
}
void standardcluster_tag::set_used(bool on) {
  color.FGC = color.BGC = B(on);
  linienkram l;
  // line has to be taken out, changed and stored: without set_line() the change would be lost with
  // the local copy. The other methods here follow the same pattern.
  get_line(l);
  l.CH = B(on);
  set_line(l);
  int32_t word = klasse.flags;
  kx_set_bit(word, 0, on);  // the use bit; a negative word keeps its other bits
  klasse.flags = word;
}
// One part is enough: the class's use bit, the line's CH, or the colour with both FGC and BGC on.
bool standardcluster_tag::is_used() const {
  linienkram l;
  get_line(l);
  return kx_has_flag(klasse.flags, kx_class_use) || l.CH || (color.FGC && color.BGC);
}
bool standardcluster_tag::line_by_class(CallBackBlock*) const {
  linienkram l;
  get_line(l);
  // The line counts as by class if ENA_CL allows it and either the line type or the thickness
  // follows the class.
  return l.ENA_CL && (l.BYCL || (l.flags & ldkram::kByClass));
}
// 4 is by class, 1 no line, 3 dashed and 2 solid. The order of the tests matters: a by-class line
// is reported as 4 even when its own weight is 0, and a dashed line without weight as 1.
int32_t standardcluster_tag::line_kind(CallBackBlock* cb) const {
  if (line_by_class(cb)) return 4;
  linienkram l;
  get_line(l);
  if (l.to_ldkram().weight(cb) <= 0) return 1;
  if (l.DASH && l.LART > 0) return 3;
  return 2;
}
void standardcluster_tag::set_line_kind(CallBackBlock* cb, int32_t kind) {
  linienkram l;
  get_line(l);
  switch (kind) {
    case 1:
      l.LD = 0, l.LDM = -9876, l.LART = 0, l.BYCL = 0;
      break;
    case 2:
      l.LART = 0;
      // A solid line needs one source for its thickness: a table index wins, then a direct weight,
      // and failing both it gets index 1. With LD 0 and LDM 10 the result is LD -9876 and LDM 10.
      if (l.LD > 0)
        l.LDM = -9876;
      else if (l.LDM > 0)
        l.LD = -9876;
      else
        l.LD = 1, l.LDM = -9876;
      l.BYCL = 0;
      break;
    case 3:
      // line_kind() reports a dashed line only for LART above 0, so a solid type is raised to 1.
      if (l.LART == 0) l.LART = 1;
      l.DASH = 1, l.BYCL = 0;
      break;
    case 4:
      l.ENA_CL = 1, l.BYCL = 1;
      SetBit(l.flags, ldkram::kByClass, true);
      color.en_c = 1, color.use_c = 1;
      // Stores and leaves here, since the steps after the switch take the by-class settings away
      // again. An unknown kind also leaves, with nothing changed.
      set_line(l);
      return;
    default:
      return;
  }
  // The cases above have cleared BYCL; the thickness and the colour must let go of the class as
  // well, or line_by_class() would still answer true.
  SetBit(l.flags, ldkram::kByClass, false);
  color.use_c = 0;
  // A dashed line needs a thickness; the weight is read with the line as it
  // now is.
  if (kind == 3 && l.to_ldkram().weight(cb) <= 0) l.LD = 1;
  set_line(l);
}
void standardcluster_tag::host_values(CallBackBlock* cb, int32_t& style, int16_t& weight) const {
  linienkram l;
  get_line(l);
  l.host_values(cb, weight, style);
}
void standardcluster_tag::set_from_host(CallBackBlock* cb, int32_t style, int16_t weight) {
  linienkram l;
  get_line(l);
  l.set_from_host(cb, weight, style);
  set_line(l);
}
void standardcluster_tag::get_line(linienkram& out) const {
  // The raw field holds the leading bytes of a linienkram; padding isn't left to them and is set
  // to 0, so the copy has no undefined byte there.
  std::memcpy(&out, line, sizeof line);
  out.padding = 0;
}
void standardcluster_tag::set_line(const linienkram& l) { std::memcpy(line, &l, sizeof line); }
void standardcluster_tag::swap_bytes() {
  color.swap_bytes();
  // These are the three words of the embedded line, which linienkram::swap_bytes() lists at offset
  // 0. The colour and the class swap themselves.
  static const kx_swap_field f[] = {{10, 2, 3}};
  kx_swap_record(*this, f);
  klasse.swap_bytes();
}

// ---- sketch style, text layout, thickness table, older gradient ----
void skizzenstilkram::init() {
  std::memset(this, 0, sizeof *this);
  flags = 3;
}
void skizzenstilkram::swap_bytes() {
  static const kx_swap_field f[] = {{256, 4, 5}};
  kx_swap_record(*this, f);
}
void text_adj_kram::init() { alignment = 1, value2 = 0, value3 = 0; }
void text_adj_kram::swap_bytes() {
  static const kx_swap_field f[] = {{0, 2, 2}, {4, 4, 1}};
  kx_swap_record(*this, f);
}
void text_zabst_kram::init() {
  std::memset(this, 0, sizeof *this);
  kind = 1, spacing = -9876.0, unit = 1;
}
void text_zabst_kram::swap_bytes() {
  static const kx_swap_field f[] = {{0, 2, 2}, {8, 8, 1}, {16, 2, 1}, {20, 4, 1}};
  kx_swap_record(*this, f);
}
void liniendickentabelle::init() {
  std::memset(this, 0, sizeof *this);
  version = 10;
}
void liniendickentabelle::swap_bytes() {
  // The last entry covers a hundred 16-bit values from byte 28 up to byte 227.
  static const kx_swap_field f[] = {{0, 2, 1}, {4, 4, 1}, {8, 2, 1}, {12, 4, 4}, {28, 2, 100}};
  kx_swap_record(*this, f);
}
void verlaufkram::init() {
  std::memset(this, 0, sizeof *this);
  // ints[2] starts at 1 because to_verlauf14() hands it on as the geometry.
  kind = -23, ints[2] = 1;
}
// The switches use verlauf14's own flag masks, which is why to_verlauf14() can copy the flag word
// unchanged.
KX_WORD_SWITCH(verlaufkram, is_repeat, set_repeat, flags, verlauf14::kRepeat)
KX_WORD_SWITCH(verlaufkram, is_mirror, set_mirror, flags, verlauf14::kMirror)
KX_WORD_SWITCH(verlaufkram, is_flip, set_flip, flags, verlauf14::kFlip)
KX_WORD_SWITCH(verlaufkram, is_keep_ratio, set_keep_ratio, flags, verlauf14::kKeepRatio)
KX_WORD_SWITCH(verlaufkram, is_valid, set_valid, flags, verlauf14::kValid)
void verlaufkram::swap_bytes() {
  static const kx_swap_field f[] = {{0, 4, 2}, {264, 2, 1}, {268, 4, 14}, {328, 8, 15}};
  kx_swap_record(*this, f);
}
void verlaufkram::dump() const {
  verlaufkram c;
  // Reads from a local copy. The name is printed with its length byte as the precision, as it
  // needs no closing zero.
  std::memcpy(&c, this, sizeof c);
  char line[400];
  // The three lines go between the trace marks of the gradient's name.
  std::snprintf(line, sizeof line, "%.*s: Verlauf: ", int(c.name[0]), reinterpret_cast<const char*>(c.name + 1));
  // The mark gets a string of its own because line is reused below, and kx_trace_end() must be
  // given the same text as kx_trace_begin().
  const TXString trace(line);
  kx_trace_begin(trace, 4);
  std::snprintf(line, sizeof line, "verlaufkram: <%.*s>, kind %d\n", int(c.name[0]), reinterpret_cast<const char*>(c.name + 1),
                int(c.kind));
  kx_debug_output(TXString(line));
  std::snprintf(line, sizeof line, "flags %d, %d, %d, %d\n", int(c.flags), int(c.ints[0]), int(c.ints[1]),
                int(c.ints[2]));
  kx_debug_output(TXString(line));
  std::snprintf(line, sizeof line, "%f, %f, %f, %f, %f\n", c.reals[0], c.reals[1], c.reals[2], c.reals[3], c.reals[4]);
  kx_debug_output(TXString(line));
  kx_trace_end(trace, 4);
}
void verlaufkram::to_verlauf14(verlauf14* out) const {
  if (!out) return;
  // Fields that have no counterpart in this record keep the defaults set here.
  out->init();
  verlaufkram c;
  std::memcpy(&c, this, sizeof c);
  out->index = c.lead1;
  out->fill_index = c.lead2;
  TXString n;
  PascalGet(c.name, 255, n);
  out->name = n;
  out->kind = c.kind;
  out->flags = c.flags;
  out->word2 = c.ints[0];
  out->word3 = c.ints[1];
  out->geometry = c.ints[2];
  // Positions and lengths go over as stored, without regard to the units flag, so a caller that
  // needs a certain unit calls set_units_scaled() first.
  out->x = c.reals[0], out->y = c.reals[1], out->i_length = c.reals[2], out->j_length = c.reals[3];
  out->angle = c.reals[4];
}
void verlaufkram::set_units_scaled(CallBackBlock*, bool on) {
  // The flag tells which unit the values are in; without this test a repeated call would scale
  // them twice.
  if (units_scaled() == on) return;
  double r[4];
  // Four reals are scaled: the two positions and the two lengths. The fifth is the angle, which
  // has no length unit.
  std::memcpy(r, reals, sizeof r);
  for (double& v : r)
    if (v != -9876.0) v = on ? v * 0.001 : v * 1000.0;
  std::memcpy(reals, r, sizeof r);
  flags = on ? (flags | 32) : (flags & ~32);
}
