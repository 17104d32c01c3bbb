// The typed value table: life cycle, format flags, access by index, growth,
// the packed string store and the record arrays.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxattrwalk.h"
#include "kx/kxdebug.h"
#include "kx/kxklassenkram.h"
#include "kx/kxnametable.h"
#include "kx/kxattr14.h"
#include "kx/kxobjattr14.h"
#include "kx/kxnumeric.h"
#include "kx/kxtexture14.h"
#include "kx/kxvaluetable.h"

#include <new>

#include "kx/kxcoord.h"
#include "kx/kxpsarray.h"

namespace {

// Ties each array number to its element size in bytes, the letter array_erweitern looks it up by,
// and the number of elements added per growth. The step counts elements, so the one-byte string
// array grows by 2000 bytes while the 334-byte records grow by ten at a time.
struct ArrayInfo {
  size_t size;
  char code;
  int32_t step;
};
// Element size, growth code and growth step, in the stored order.
constexpr ArrayInfo kInfo[ft12::kArrayCount] = {
    {8, 'f', 100},   {2, 'F', 100},   {2, 'b', 100},   {4, 'L', 100},  {1, 's', 2000}, {8, 'a', 20},
    {12, 'g', 10},   {10, 'c', 20},   {282, 'm', 10},  {294, 'o', 10}, {310, '9', 10}, {334, 'X', 10},
    {134, 'k', 10},  {392, 't', 10},  {228, 'p', 10},  {80, 'y', 10}};
// Elements are addressed by the size in the table when filling and by sizeof of the record type
// when reading and writing, so the two must agree. These two records are checked at compile time.
static_assert(sizeof(farbkram) == 10 && sizeof(pfeilgroessekram) == 80);

// The format must take exactly one int argument. Longer output is cut to the 200-byte buffer,
// terminator included.
void Trace(const char* format, int32_t index) {
  char text[200];
  std::snprintf(text, sizeof text, format, index);
  kx_debug_trace(TXString(text));
}

// Gives null both for a zero size and when the SDK pointer is not set, so callers need only one
// null check for every kind of failure.
void* Allocate(size_t bytes) { return gSDK && bytes ? gSDK->AllocateMemory(bytes) : nullptr; }
void Free(void* block) {
  if (block && gSDK) gSDK->FreeMemory(block);
}

}  // namespace

// Array numbers out of range give 0 here and in growth_code instead of reading past the table.
size_t ft12::element_size(int a) { return a >= 0 && a < kArrayCount ? kInfo[a].size : 0; }
char ft12::growth_code(int a) { return a >= 0 && a < kArrayCount ? kInfo[a].code : 0; }

// Maps an array number to its descriptor member. The list must keep the same order as kInfo, or an
// array would be grown and filled with another one's element size. There is no range check, so
// callers test the number first.
ft12_array ft12::*ft12::array_member(int a) {
  static ft12_array ft12::*const kMembers[kArrayCount] = {
      &ft12::m_f64,         &ft12::m_si16,      &ft12::m_boolean,    &ft12::m_si32,    &ft12::m_cs,
      &ft12::m_ldkram,      &ft12::m_linienkram, &ft12::m_farbkram,  &ft12::m_musterkram, &ft12::m_fk,
      &ft12::m_attrkram9,   &ft12::m_attrkram10, &ft12::m_kk9,       &ft12::m_txtk,    &ft12::m_pfeilkram,
      &ft12::m_pfeilgroessekram};
  return kMembers[a];
}

ft12::ft12(KDObjectHandle owner) {
  set_apply_classes_off(0);
  init(owner);
}
ft12::~ft12() { free_arrays(); }

// Sets every field without releasing anything: descriptors and name list pointers are simply
// overwritten. A table that already holds blocks has to go through free_arrays first, or they are
// lost.
void ft12::init(KDObjectHandle owner) {
  m_owner = owner;
  m_tag = 0;
  m_version = kft12_current_version;
  m_file_version = -1;
  m_reserved16 = 0;
  m_apply_classes_off = 0;
  m_keep_attributes = 0;
  m_io_target = nullptr;
  // Reads m_version, so it must come after the version has been set above.
  set_format_from_version();
  m_alloc_arrays = 0;
  m_cut_long_strings = 0;
  clear_array_descriptors();
  m_text_read = m_text_write = m_tag_read = m_tag_write = m_prepared = 0;
  m_has_named_resources = 0;
  m_named_objects.reset();
  reset_accessory_index();
  forget_owned_objects();
}

// Releases what the table owns and leaves the descriptors empty, so a second call finds only null
// pointers and does no harm.
void ft12::free_arrays() {
  m_named_objects.reset_entries();
  delete_owned_objects();
  free_array_blocks();
}

// Frees the element blocks and the two side tables of the packed strings. The name lists are left
// alone; delete_owned_objects handles those.
void ft12::free_array_blocks() {
  for (int i = 0; i < kArrayCount; ++i) Free(array(i).data);
  Free(m_cs_len);
  Free(m_cs_offset);
  clear_array_descriptors();
}

// Forgets the blocks without freeing them. Counts and capacities are zeroed together with the
// pointers, because the accessors take a capacity above zero as the promise of a block.
void ft12::clear_array_descriptors() {
  for (int i = 0; i < kArrayCount; ++i) array(i) = ft12_array{};
  m_max_cs = m_max_len_cs = 0;
  m_cs_used = m_cs_capacity = 0;
  m_cs_len = nullptr;
  m_cs_count = m_cs_len_capacity = 0;
  m_cs_offset = nullptr;
  m_cs_offset_used = m_cs_offset_capacity = 0;
}

// The same target member holds a file here and an object handle in the tag variants, so the marks
// set alongside it tell which kind it is.
void ft12::prepare_for_text_read(kx_file_id* source) {
  m_io_target = source;
  m_text_read = 1, m_text_write = m_tag_read = m_tag_write = 0, m_prepared = 1;
}
void ft12::prepare_for_text_write(kx_file_id* target) {
  m_io_target = target;
  m_text_write = 1, m_text_read = m_tag_read = m_tag_write = 0, m_prepared = 1;
}
void ft12::prepare_for_tag_read(KDObjectHandle source) {
  m_io_target = source;
  m_tag_read = 1, m_text_read = m_tag_write = 0, m_prepared = 1;
}
void ft12::prepare_for_tag_write(KDObjectHandle target) {
  m_io_target = target;
  m_tag_write = 1, m_text_read = m_text_write = m_tag_read = 0, m_prepared = 1;
}
// Drops the direction marks only; m_io_target keeps its last value.
void ft12::clear_io_marks() { m_text_read = m_text_write = m_tag_read = m_tag_write = m_prepared = 0; }

// The packed store counts its strings itself, while the fixed-width form uses the array's used
// count.
int32_t ft12::string_count() const { return m_packed ? m_cs_count : array(kCS).used; }

// Derives the format switches from m_version alone, so it has to run again whenever the version
// changes. Nearly all switches are thresholds that stay on for later versions. With version 6, for
// example, the strings are packed and kk9 and txtk are superseded, but attrkram9 and the arrow
// records are still in use.
void ft12::set_format_from_version() {
  const int32_t v = m_version;
  auto at = [v](int32_t from) -> uint8_t { return v >= from ? 1 : 0; };
  m_accessory_group = 0;
  m_packed = m_dynamic = m_no_kk9 = at(5);
  m_no_txtk = at(6);
  m_no_attrkram9 = m_no_attrkram10 = m_no_musterkram = m_no_farbkram = m_no_linienkram = m_no_ldkram = m_no_fk =
      at(7);
  m_no_pfeilkram = m_no_pfeilgroessekram = at(8);
  m_coord_units = at(3);
  m_arrows14 = at(9);
  // The one switch that is not a threshold: it holds for version 11 alone, and from 12 on the
  // colour-by-name switch takes over.
  m_colour_rgb_only = v == 11 ? 1 : 0;
  m_text_escapes = m_colour_by_name = at(12);
  m_colour_document_index = at(999);
  m_pattern_flags_v20 = m_flag_words_whole = at(20);
  m_arrow_thickness_f64 = at(25);
  m_texture_extra = at(26);
  m_class_kind = at(27);
  m_error_params = at(30);
  m_named_resources = at(35);
  m_line_type_2014 = at(40);
  m_line_type_ref = at(41);
  m_line_type_name = at(42);
  m_error_names = at(45);
  m_opacity_split = at(46);
  m_long_strings = m_long_names = m_utf8_text = at(47);
  // From version 5 on the arrays start empty and grow on demand. While this flag is 0, init_array,
  // init_cs_array and read_array return at once, so a caller that wants fixed allocation must
  // raise it after this call. Older versions keep the flag as it was.
  if (v >= 5) m_alloc_arrays = 0;
}

// Returns the address of the switch that retires a record array, or null for arrays that have
// none. Callers must therefore test the pointer before the value, as resolve_attributes does.
const uint8_t* ft12::superseded_flag(int a) const {
  switch (a) {
    case kLdkram: return &m_no_ldkram;
    case kLinienkram: return &m_no_linienkram;
    case kFarbkram: return &m_no_farbkram;
    case kMusterkram: return &m_no_musterkram;
    case kFk: return &m_no_fk;
    case kAttrkram9: return &m_no_attrkram9;
    case kAttrkram10: return &m_no_attrkram10;
    case kKk9: return &m_no_kk9;
    case kTxtk: return &m_no_txtk;
    case kPfeilkram: return &m_no_pfeilkram;
    case kPfeilgroessekram: return &m_no_pfeilgroessekram;
    default: return nullptr;
  }
}

// ---- new entries ----
void ft12::fill_new(int a, int32_t from, int32_t to) { fill_defaults(a, array(a).data, from, to); }

namespace {
// T must be exactly as wide as the array's element, since the position is computed from sizeof(T).
// Copying bytes avoids any demand on the alignment of the block.
template <class T>
void FillPlain(uint8_t* base, int32_t from, int32_t to, T value) {
  for (int32_t i = from; i < to; ++i) std::memcpy(base + size_t(i) * sizeof(T), &value, sizeof(T));
}
}  // namespace

// Fills the half-open range from..to with each array's undefined or initial value. The block is
// passed in rather than taken from the descriptor, so a buffer that is not yet attached to the
// table can be filled too. An empty range or a null block is ignored.
void ft12::fill_defaults(int a, void* block, int32_t from, int32_t to) {
  auto* base = static_cast<uint8_t*>(block);
  if (!base || a < 0 || a >= kArrayCount || from >= to) return;
  // Plain arrays in one pass each (every growth and every read of a tag
  // fills whole arrays); each record through its own initialisation.
  switch (a) {
    // -9876 marks a number as undefined. The getters hand out the same value on failure, so an
    // unset element and a missing one look alike to a caller who checks only the value.
    case kF64: FillPlain(base, from, to, -9876.0); return;
    case kSI16: FillPlain(base, from, to, int16_t(-9876)); return;
    case kSI32: FillPlain(base, from, to, int32_t(-9876)); return;
    // Booleans are two bytes wide, so the element size matters here: growing from 50 to 150
    // elements clears bytes 100 to 299.
    case kBoolean:
    case kCS: std::memset(base + size_t(from) * kInfo[a].size, 0, size_t(to - from) * kInfo[a].size); return;
    default: break;
  }
  for (int32_t i = from; i < to; ++i) {
    uint8_t* p = base + size_t(i) * kInfo[a].size;
    switch (a) {
      case kLdkram: reinterpret_cast<ldkram*>(p)->init(); break;
      case kLinienkram: reinterpret_cast<linienkram*>(p)->init(); break;
      case kFarbkram: reinterpret_cast<farbkram*>(p)->init_fill(); break;
      case kMusterkram: reinterpret_cast<musterkram9_tag*>(p)->init(); break;
      case kFk: reinterpret_cast<fontkram*>(p)->init(); break;
      case kAttrkram9: reinterpret_cast<attrkram9*>(p)->init(); break;
      case kAttrkram10: reinterpret_cast<attrkram10*>(p)->init(); break;
      case kKk9: reinterpret_cast<kk9*>(p)->init(); break;
      case kTxtk: reinterpret_cast<txtk*>(p)->init(); break;
      case kPfeilkram: reinterpret_cast<pfeilkram*>(p)->init(); break;
      case kPfeilgroessekram: reinterpret_cast<pfeilgroessekram*>(p)->init(); break;
      default: break;
    }
  }
}

// Enlarges one array by increment elements, chosen by its letter: '>' is the packed length table,
// '<' the packed offset table, 'w' a second letter for the doubles, and the rest come from kInfo.
// The caller passes the matching capacity variable and element size; neither is checked against
// the letter.
bool ft12::array_erweitern(char code, int32_t* capacity, int32_t increment, size_t elementSize) {
  if (increment <= 0) {
    kx_debug_trace(TXString("ft12::array_erweitern: increment <=0\n"));
    return false;
  }
  if (!capacity || *capacity < 0) {
    kx_debug_trace(TXString("ft12::array_erweitern: anz_items < 0\n"));
    return false;
  }
  // Computed in 64 bits so that the limits below can be tested before anything is narrowed to the
  // 32-bit capacity.
  const int64_t newCount = int64_t(*capacity) + increment;
  const int64_t newBytes = newCount * int64_t(elementSize);
  const int64_t oldBytes = int64_t(*capacity) * int64_t(elementSize);
  // The increment is positive by now, so the product is zero only when the element size is zero.
  if (newBytes == 0) {
    kx_debug_trace(TXString("ft12::array_erweitern: Neue groesse NULL...\n"));
    return false;
  }
  // A count or byte size past the 32-bit range would wrap the capacity and
  // hand out a block smaller than the count says.
  if (newCount > INT32_MAX || newBytes > (int64_t(1) << 31)) return false;
  void** block = nullptr;
  // This local name hides the member function array(), which is why the accessor is called through
  // this-> below.
  int array = -1;
  if (code == '>') {
    block = reinterpret_cast<void**>(&m_cs_len);
  } else if (code == '<') {
    block = reinterpret_cast<void**>(&m_cs_offset);
  } else {
    for (int a = 0; a < kArrayCount; ++a)
      if (kInfo[a].code == code || (code == 'w' && a == kF64)) array = a;
    if (array >= 0) block = &this->array(array).data;
  }
  if (!block) {
    kx_debug_trace(TXString("ft12::array_erweitern: falscher code...\n"));
    return false;
  }
  // The new block is obtained before the old one is touched, so a failed allocation leaves data
  // and capacity as they were.
  void* fresh = Allocate(size_t(newBytes));
  if (!fresh) return false;
  int32_t oldCount = *capacity;
  // Growth moves the data. Pointers into the old block, such as those packed_bytes returns, are
  // invalid afterwards.
  if (*block) {
    std::memcpy(fresh, *block, size_t(oldBytes));
    Free(*block);
    *capacity += increment;
  } else {
    // Without an old block nothing was copied, so the filling below has to start at element 0
    // whatever capacity was recorded before.
    oldCount = 0;
    *capacity = increment;
  }
  *block = fresh;
  if (array >= 0) {
    // The packed store's bytes and every plain or record array.
    if (array == kCS)
      std::memset(static_cast<uint8_t*>(fresh) + size_t(oldCount), 0, size_t(*capacity - oldCount));
    else
      fill_new(array, oldCount, *capacity);
  } else if (code == '>') {
    // Zero lengths make new entries count as empty strings.
    for (int32_t i = oldCount; i < *capacity; ++i) m_cs_len[i] = 0;
  } else {
    // The negative marker lets packed_bytes tell an entry that was never written from an empty
    // string at a real offset.
    for (int32_t i = oldCount; i < *capacity; ++i) m_cs_offset[i] = -9876;
  }
  return true;
}

// Adds one step to an array. In packed form the string array's capacity is a byte count kept in
// m_cs_capacity, so that variable is the one enlarged.
bool ft12::grow(int a, int32_t step) {
  int32_t* cap = a == kCS && m_packed ? &m_cs_capacity : &array(a).capacity;
  bool ok = array_erweitern(kInfo[a].code, cap, step, kInfo[a].size);
  // The packed capacity exists twice; the descriptor copy is brought into line here after every
  // growth.
  if (ok && a == kCS && m_packed) array(kCS).capacity = m_cs_capacity;
  return ok;
}

// ---- plain values ----
namespace {
template <class T>
bool GetPlain(const ft12_array& a, int32_t index, T& out, T undefined) {
  // The bound is the capacity, not the used count, so reading an allocated but never written
  // element succeeds and yields its fill value.
  if (index >= 0 && index < a.capacity && a.data) {
    std::memcpy(&out, static_cast<const uint8_t*>(a.data) + size_t(index) * sizeof(T), sizeof(T));
    return true;
  }
  out = undefined;
  return false;
}
}  // namespace

// On failure out receives -9876 as well, so it is always set. The short and long getters work the
// same way.
bool ft12::get_f64(int32_t index, double& out) const {
  if (GetPlain(array(kF64), index, out, -9876.0)) return true;
  Trace("ft12: get_f64 failed (%d)\n", index);
  return false;
}
bool ft12::get_short(int32_t index, int16_t& out) const {
  if (GetPlain(array(kSI16), index, out, int16_t(-9876))) return true;
  Trace("ft12: get_short failed (%d)\n", index);
  return false;
}
bool ft12::get_long(int32_t index, int32_t& out) const {
  if (GetPlain(array(kSI32), index, out, int32_t(-9876))) return true;
  Trace("ft12: get_long failed (%d)\n", index);
  return false;
}

namespace {
template <class T>
void Put(ft12_array& a, int32_t index, T value) {
  // Unchecked: the caller has already made sure that the index lies inside the block.
  std::memcpy(static_cast<uint8_t*>(a.data) + size_t(index) * sizeof(T), &value, sizeof(T));
}
}  // namespace

// One rule for every setter: in range store; beyond the capacity grow by the
// step while the table is dynamic; negative indices never grow.
#define FT12_SET_PLAIN(ARRAY, TYPE, VALUE, FIXED_MSG, DYN_MSG)                  \
  ft12_array& a = array(ARRAY);                                             \
  if (index >= 0 && index < a.capacity) {                                      \
    if (!a.data) return true;                                                  \
    Put<TYPE>(a, index, VALUE);                                                \
    return true;                                                               \
  }                                                                            \
  if (index < 0 || !m_dynamic) {                                               \
    if (FIXED_MSG) Trace(FIXED_MSG, index);                                    \
    return false;                                                              \
  }                                                                            \
  if (!grow(ARRAY, kInfo[ARRAY].step) || index >= a.capacity || !a.data) {     \
    Trace(DYN_MSG, index);                                                     \
    return false;                                                              \
  }                                                                            \
  Put<TYPE>(a, index, VALUE);                                                  \
  return true;

// An index past the end gets a single growth step, not as many as it would need. With a capacity
// of 80, index 150 fits after growing to 180, while index 200 still fails, although the array
// stays enlarged.
bool ft12::set_f64(int32_t index, const double& value) {
  FT12_SET_PLAIN(kF64, double, value, "ft12: set_f64 failed (%d)\n", "ft12: set_f64 failed dyn (%d)\n")
}
bool ft12::set_sint16(int32_t index, const int16_t& value) {
  if (index >= 0 && index < array(kSI16).capacity && !array(kSI16).data) {
    kx_debug_trace(TXString("ft12::set_sint16: BUG: m_si16 NULL\n"));
    return true;
  }
  FT12_SET_PLAIN(kSI16, int16_t, value, "ft12: set_short failed (%d)\n", "ft12: set_si16 failed dyn (%d)\n")
}
bool ft12::set_boolean(int32_t index, const uint8_t& value) {
  // Any non-zero input is stored as 1, widened to the two bytes a boolean element occupies.
  const int16_t v = value ? 1 : 0;
  FT12_SET_PLAIN(kBoolean, int16_t, v, static_cast<const char*>(nullptr), "ft12: set_boolean failed dyn (%d)\n")
}
bool ft12::set_long(int32_t index, const int32_t& value) {
  FT12_SET_PLAIN(kSI32, int32_t, value, "ft12: set_long failed (%d)\n", "ft12: set_si32 failed dyn (%d)\n")
}
#undef FT12_SET_PLAIN

// Reads the stored number as metres and converts it to the document's millimetres. False means no
// usable length: the index is out of range, the element is undefined, or the conversion itself
// gives the marker. In the first two cases out holds -9876.
bool ft12::get_coord(int32_t index, double& out) const {
  out = -9876.0;
  double metres;
  if (!get_f64(index, metres)) return false;
  // The undefined marker stays undefined rather than becoming a length.
  if (metres == -9876.0) return false;
  KXXCoord length;
  length.set_metres(metres);
  out = length.to_document_mm(gHostCallBack);
  return out != -9876.0;
}
// Storing goes through set_f64, so the same growth and range rules apply to lengths as to plain
// doubles.
bool ft12::set_coord(int32_t index, const double& mm) {
  KXXCoord length;
  length.set_from_document_mm(gHostCallBack, mm);
  return set_f64(index, length.get_value());
}

// ---- strings ----
bool ft12::get_cs(int32_t index, char* dst) const {
  // The destination must hold 256 bytes: up to 255 characters and the terminator. It is emptied
  // before any lookup, so it is a valid string even when the call fails.
  if (!dst) return false;
  dst[0] = 0;
  if (m_packed) return get_cs_gepackt(index, dst);
  const auto* block = static_cast<const char*>(array(kCS).data);
  if (!block || index < 0 || index >= m_max_cs) {
    char text[200];
    std::snprintf(text, sizeof text, "ft12: get_cs failed (%d); m_cs = %d, m_max_cs = %d, m_max_len_cs\n", index,
                  block ? 1 : 0, m_max_cs);
    kx_debug_trace(TXString(text));
    return false;
  }
  if (m_max_len_cs <= 0) return false;
  // Unpacked strings sit in slots of equal width. With a width of 150, string 3 begins at byte
  // 450.
  const char* slot = block + size_t(index) * size_t(m_max_len_cs);
  // A text may fill its slot without a terminator, so the scan is bounded by the slot width and by
  // the 255 characters the caller's buffer takes.
  int32_t n = 0;
  while (n < m_max_len_cs && n < 255 && slot[n]) ++n;
  std::memcpy(dst, slot, size_t(n));
  dst[n] = 0;
  return true;
}

// Null is treated as an empty string. The packed form appends and can grow; the fixed form writes
// into an existing slot and never grows.
bool ft12::set_cs(int32_t index, const char* s) {
  if (!s) s = "";
  if (m_packed) {
    bool ok = set_cs_gepackt(index, s);
    return ok;
  }
  auto* block = static_cast<char*>(array(kCS).data);
  const size_t len = std::strlen(s);
  // A text too long for its slot is refused, not cut. The terminator needs room too, so a width of
  // 150 accepts at most 149 characters.
  if (!block || index < 0 || index >= m_max_cs || int64_t(len) >= m_max_len_cs) {
    Trace("ft12: set_cs failed (%d)\n", index);
    return false;
  }
  const size_t n = std::min<size_t>(len + 1, 255);
  std::memcpy(block + size_t(index) * size_t(m_max_len_cs), s, n);
  return true;
}

namespace {
// Gives the length up to the first NUL, or n when there is none. The five bytes a, b, NUL, c, d
// count as 2.
size_t BytesBeforeNul(const char* s, size_t n) {
  const void* nul = std::memchr(s, 0, n);
  return nul ? size_t(static_cast<const char*>(nul) - s) : n;
}
}  // namespace

// The stored bytes of packed string index (at most 255), or null.
const char* ft12::packed_bytes(int32_t index, size_t& n) const {
  n = 0;
  if (!m_packed) return nullptr;
  // The count and both side tables are checked separately because they grow independently of each
  // other.
  if (index < 0 || index >= m_cs_count || index >= m_cs_len_capacity || index >= m_cs_offset_capacity) return nullptr;
  if (!m_cs_len || !m_cs_offset || !array(kCS).data) return nullptr;
  const int32_t off = m_cs_offset[index];
  const int32_t len = m_cs_len[index];
  // Catches the -9876 of entries that were skipped when later strings were appended.
  if (off < 0) return nullptr;
  const char* bytes = static_cast<const char*>(array(kCS).data) + off;
  // An empty string returns a non-null pointer with n left at 0, so callers can tell it from a
  // missing one.
  if (len <= 0) return bytes;
  // Rejects an entry that reaches past the store. Offset 1990 with length 20 in a 2000-byte store
  // gives null; the sum is taken in 64 bits so it cannot wrap.
  if (int64_t(off) + len > m_cs_capacity) return nullptr;
  n = std::min<size_t>(size_t(len), 255);
  return bytes;
}

bool ft12::get_cs_gepackt(int32_t index, char* dst) const {
  if (!dst || !m_packed) return false;
  dst[0] = 0;
  size_t n = 0;
  const char* bytes = packed_bytes(index, n);
  if (!bytes) return false;
  // n is at most 255, so the destination needs 256 bytes including the terminator added here.
  std::memcpy(dst, bytes, n);
  dst[n] = 0;
  return true;
}

bool ft12::set_cs_gepackt(int32_t index, const char* s) {
  if (!s) s = "";
  return append_packed(index, s, std::strlen(s));
}

// Puts a string at the end of the byte store and records its offset and length under index. The
// length is explicit and no terminator is stored, so s need not end in NUL. Strings are expected
// in rising index order, as the store has no way to change the size of an earlier one.
bool ft12::append_packed(int32_t index, const char* s, size_t length) {
  if (!m_packed) return false;
  if (index < 0) return false;
  // The side tables gain 50 entries once per call. Starting from nothing, index 49 is accepted and
  // index 50 is refused. The element sizes 4 and 2 match the offset and length types.
  if (index >= m_cs_offset_capacity &&
      (!array_erweitern('<', &m_cs_offset_capacity, 50, 4) || index >= m_cs_offset_capacity))
    return false;
  if (index >= m_cs_len_capacity && (!array_erweitern('>', &m_cs_len_capacity, 50, 2) || index >= m_cs_len_capacity))
    return false;
  // A length is stored in 16 bits: a longer text is cut rather than stored
  // with a length that wraps. The block grows by 2000 bytes until the text
  // fits: one step alone would leave a text of more than about 2000 bytes
  // running past the block's end.
  const int32_t len = int32_t(std::min<size_t>(length, 32767));
  // At least ten bytes stay free behind the text. With 1980 bytes used and a capacity of 2000, a
  // text of 10 still fits, while one of 11 makes the store grow to 4000.
  while (int64_t(m_cs_used) + len + 9 >= m_cs_capacity)
    if (!grow(kCS, 2000)) return false;
  if (!array(kCS).data) return false;
  if (index < m_cs_count) {
    kx_debug_trace(TXString("!!!!!ft12::set_cs_gepackt: Spezialfall nyi\n"));
    return false;
  }
  // Offset and length are written only after every check that can fail, so a refused string leaves
  // no half-made entry.
  m_cs_offset[index] = m_cs_used;
  m_cs_len[index] = int16_t(len);
  std::memcpy(static_cast<char*>(array(kCS).data) + m_cs_used, s, size_t(len));
  m_cs_used += len;
  // An index beyond the current count raises the count past the gap. The skipped entries keep
  // their negative offset and read as missing.
  m_cs_count = std::max(m_cs_count, index + 1);
  return true;
}

// Writes a length byte followed by the characters, so the destination needs up to 256 bytes. On
// failure the length byte is 0.
bool ft12::get_cs_pstr(int32_t index, unsigned char* dst) const {
  if (!dst) return false;
  if (m_packed) {
    // The packed bytes straight into the length-prefixed form, up to a NUL
    // as the text form would end there.
    size_t n = 0;
    const char* bytes = packed_bytes(index, n);
    n = bytes ? BytesBeforeNul(bytes, n) : 0;
    dst[0] = uint8_t(n);
    if (n) std::memcpy(dst + 1, bytes, n);
    return bytes != nullptr;
  }
  // The fixed-width form takes the detour through a terminated string; 256 bytes hold the longest
  // text get_cs delivers.
  char c[256];
  bool ok = get_cs(index, c);
  if (!ok) c[0] = 0;
  size_t n = std::strlen(c);
  dst[0] = uint8_t(n);
  std::memcpy(dst + 1, c, n);
  return ok;
}
bool ft12::set_cs_pstr(int32_t index, const unsigned char* ps) {
  // The count comes from a single byte, so it never exceeds 255 and the 256-byte buffer below
  // always has room for the terminator. A null pointer means an empty string.
  size_t n = ps ? ps[0] : 0;
  if (m_packed) {
    const char* bytes = n ? reinterpret_cast<const char*>(ps + 1) : "";
    return append_packed(index, bytes, BytesBeforeNul(bytes, n));
  }
  char c[256];
  if (n) std::memcpy(c, ps + 1, n);
  c[n] = 0;
  return set_cs(index, c);
}

// Recomputes the offsets from the lengths, relying on the strings lying back to back in index
// order. Lengths 5, 0 and 3 give offsets 0, 5 and 5. Without both side tables, or in the unpacked
// form, it returns an error-free result and changes nothing.
kxerror ft12::build_cs_offsets() {
  kxerror result;
  if (!m_packed || !m_cs_offset || !m_cs_len) return result;
  m_cs_offset_used = 0;
  int32_t sum = 0;
  for (int32_t i = 0; i < m_cs_count; ++i) {
    // Growing replaces m_cs_offset, so the member is read afresh on each pass instead of being
    // kept in a local pointer.
    if (m_cs_offset_used >= m_cs_offset_capacity && !array_erweitern('<', &m_cs_offset_capacity, 100, 4)) {
      result.set(kKXTagErrors, 7);
      break;
    }
    m_cs_offset[m_cs_offset_used++] = sum;
    // A negative length (a damaged block) would move every later string in
    // front of the store; it counts as empty.
    sum += i < m_cs_len_capacity ? std::max<int32_t>(m_cs_len[i], 0) : 0;
  }
  return result;
}

bool ft12::strings_from_tag() const { return m_utf8_text || !m_text_read; }

// ---- allocation ----
void ft12::init_array(int a, const void* data, int32_t n, kxerror onFailure, kxerror* err) {
  // Does nothing once err already holds a failure, so a caller can chain many calls and test the
  // error once at the end. Strings are excluded because their block size depends on the format;
  // init_cs_array handles them. The descriptor is overwritten without freeing, so it must be empty
  // beforehand.
  if (a < 0 || a >= kArrayCount || a == kCS || (err && err->failed()) || n <= 0 || !m_alloc_arrays) return;
  void* block = Allocate(size_t(n) * kInfo[a].size);
  array(a).data = block;
  if (!block) {
    array(a).capacity = 0;
    if (err) *err = onFailure;
    return;
  }
  array(a).capacity = n;
  // Given data must supply n full elements; without it the elements get their undefined or initial
  // values.
  if (data)
    std::memcpy(block, data, size_t(n) * kInfo[a].size);
  else
    fill_new(a, 0, n);
}

void ft12::init_cs_array(int32_t n, int16_t maxLen, kxerror onFailure, kxerror* err) {
  if ((err && err->failed()) || n <= 0 || maxLen <= 0 || !m_alloc_arrays) return;
  // The packed store starts with 2000 bytes whatever n and maxLen say; the fixed form reserves a
  // full slot for each string.
  const size_t bytes = m_packed ? 2000 : size_t(n) * size_t(maxLen);
  void* block = Allocate(bytes);
  array(kCS).data = block;
  if (!block) {
    array(kCS).capacity = 0;
    if (err) *err = onFailure;
    return;
  }
  std::memset(block, 0, bytes);
  // These limits must be set before the loop below, since set_cs checks index and length against
  // them in the fixed form.
  m_max_cs = n, m_max_len_cs = maxLen;
  if (m_packed) m_cs_capacity = 2000;
  // The descriptor's capacity counts bytes when packed and strings otherwise.
  array(kCS).capacity = m_packed ? 2000 : n;
  for (int32_t i = 0; i < n; ++i) set_cs(i, "");
}

void ft12::read_array(int a, void* dst, int32_t n, kxerror onFailure, kxerror* err) const {
  if (a < 0 || a >= kArrayCount || (err && err->failed()) || n <= 0 || !m_alloc_arrays) return;
  // A missing block is reported as the caller's error, even when no destination was given.
  if (!array(a).data) {
    if (err) *err = onFailure;
    return;
  }
  if (!dst) return;
  // Copies no more than the array holds. If n is larger than the capacity, the rest of dst stays
  // untouched and no error is set.
  std::memcpy(dst, array(a).data, size_t(std::min(n, array(a).capacity)) * kInfo[a].size);
}

// ---- records ----
template <class R>
bool ft12::get_record(int a, int32_t index, R& out, bool) const {
  // Copies the record out by sizeof(R), so R must be the type that belongs to array a. On failure
  // out is left unchanged and the callers initialise it themselves.
  const ft12_array& arr = array(a);
  if (index < 0 || index >= arr.capacity || !arr.data) return false;
  std::memcpy(&out, static_cast<const uint8_t*>(arr.data) + size_t(index) * sizeof(R), sizeof(R));
  return true;
}
template <class R>
bool ft12::set_record(int a, int32_t index, const R& r) {
  // The reference stays valid across grow, which changes the descriptor's contents but not its
  // place. The data pointer is therefore read only after growing.
  ft12_array& arr = array(a);
  if (index < 0) return false;
  if (index >= arr.capacity) {
    // As with the plain setters, one growth step is tried, and a fixed table refuses the index
    // outright.
    if (!m_dynamic || !grow(a, kInfo[a].step) || index >= arr.capacity) return false;
  }
  if (!arr.data) return false;
  std::memcpy(static_cast<uint8_t*>(arr.data) + size_t(index) * sizeof(R), &r, sizeof(R));
  return true;
}

// Generates a getter and a setter per record type. A failed get still leaves out in its initial
// state. A failed set picks its message by cause: the dyn text when a growing table could not
// reach the index, the other for negative indices and fixed tables. A null message keeps the
// failure silent.
#define FT12_RECORD(NAME, ARRAY, TYPE, INIT, GETMSG, SETMSG, DYNMSG)     \
  bool ft12::get_##NAME(int32_t index, TYPE& out) const {                 \
    if (get_record(ARRAY, index, out, true)) return true;                 \
    out.INIT();                                                           \
    if (GETMSG) Trace(GETMSG, index);                                     \
    return false;                                                         \
  }                                                                       \
  bool ft12::set_##NAME(int32_t index, const TYPE& r) {                   \
    if (set_record(ARRAY, index, r)) return true;                         \
    if (index >= 0 && index >= array(ARRAY).capacity && m_dynamic) {   \
      if (DYNMSG) Trace(DYNMSG, index);                                   \
    } else if (SETMSG) {                                                  \
      Trace(SETMSG, index);                                               \
    }                                                                     \
    return false;                                                         \
  }

// A named null pointer, so that the message tests inside the macro compile for the records that
// report nothing.
constexpr const char* kNoMsg = nullptr;
FT12_RECORD(ldkram_record, kLdkram, ldkram, init, kNoMsg, kNoMsg, kNoMsg)
FT12_RECORD(linienkram_record, kLinienkram, linienkram, init, kNoMsg, kNoMsg, kNoMsg)
FT12_RECORD(farbkram_record, kFarbkram, farbkram, init_fill, "ft12: get_farbkram failed (%d)\n",
            "ft12: set_farbkram failed (%d)\n", "ft12: set_farbkram failed dyn (%d)\n")
FT12_RECORD(musterkram_record, kMusterkram, musterkram9_tag, init, "ft12: get_musterkram failed (%d)\n",
            "ft12: set_musterkram failed (%d)\n", "ft12: set_musterkram failed dyn (%d)\n")
FT12_RECORD(fk_record, kFk, fontkram, init, "ft12: get_fk failed (%d)\n", "ft12: set_fk failed (%d)\n",
            "ft12: set_fontkram failed dyn (%d)\n")
FT12_RECORD(attrkram9_record, kAttrkram9, attrkram9, init, "ft12: get_attrkram9 failed (%d)\n",
            "ft12: set_attrkram9 failed (%d)\n", "ft12: set_attrkram9 failed dyn (%d)\n")
FT12_RECORD(attrkram10_record, kAttrkram10, attrkram10, init, "ft12: get_attrkram10 failed (%d)\n",
            "ft12: set_attrkram10 failed (%d)\n", "ft12: set_attrkram10 failed dyn (%d)\n")
FT12_RECORD(pfeilkram, kPfeilkram, pfeilkram, init, "ft12: get_pfeilkram failed (%d)\n",
            "ft12: set_pfeilkram failed (%d)\n", "ft12: set_pfeilkram failed dyn (%d)\n")
#undef FT12_RECORD

bool ft12::get_kk9_record(int32_t index, kk& out) const {
  kk9 r;
  // Initialised before the lookup, so the caller gets a defined record even when the index is
  // missing.
  out.init();
  if (!get_record(kKk9, index, r, true)) return false;
  return r.to_kk(out);
}
bool ft12::set_kk9_record(int32_t index, const kk& source) {
  // The table stores the kk9 form; callers see only kk, and the conversion happens in this pair of
  // methods.
  kk9 r;
  r.from_kk(source);
  if (set_record(kKk9, index, r)) return true;
  Trace(m_dynamic && index >= 0 ? "ft12: set_kk9 failed dyn (%d)\n" : "ft12: set_kk9 failed (%d)\n", index);
  return false;
}
bool ft12::get_txtk_record(int32_t index, texturekram_b& out) const {
  txtk r;
  out.init();
  if (!get_record(kTxtk, index, r, true)) {
    Trace("ft12: get_txtk failed (%d)\n", index);
    return false;
  }
  // The result is that of the conversion, so false can also mean that a record was found but could
  // not be converted.
  return r.to_texturekram_b(&out);
}
bool ft12::set_txtk_record(int32_t index, const texturekram_b& source) {
  txtk r;
  // Starts from the initial state, so fields the conversion does not set still hold defined values
  // when the record is copied into the table.
  r.init();
  r.from_texturekram_b(&source);
  if (set_record(kTxtk, index, r)) return true;
  Trace(m_dynamic && index >= 0 ? "ft12: set_texturekram failed dyn (%d)\n" : "ft12: set_txtk failed (%d)\n", index);
  return false;
}

void ft12::resolve_attributes(CallBackBlock* cb) {
  // Fill resources first: their names decide the pattern values.
  resolve_pattern_attributes(cb);
  // Number of records to visit: none for an array without a block or one the format has
  // superseded. A growing table has spare elements behind the used ones, so only the used count
  // applies there; a fixed table is walked over its whole capacity.
  auto count = [this](int a) -> int32_t {
    const ft12_array& arr = array(a);
    const uint8_t* no = superseded_flag(a);
    if (!arr.data || (no && *no)) return 0;
    return m_dynamic ? arr.used : arr.capacity;
  };
  // Each loop reads a record into a local copy, resolves it and writes it back, because the
  // getters hand out copies and not references into the block.
  for (int32_t i = 0, n = count(kFk); i < n; ++i) {
    fontkram r;
    get_fk_record(i, r);
    r.resolve(cb);
    set_fk_record(i, r);
  }
  for (int32_t i = 0, n = count(kTxtk); i < n; ++i) {
    texturekram14 t;
    get_txtk(i, t);
    t.resolve(cb, true);
    set_txtk(i, t);
  }
  for (int32_t i = 0, n = count(kKk9); i < n; ++i) {
    // The none and dimension classes carry no name; a named class the
    // document lacks stays only when the record asks to create it.
    kk r;
    get_kk9_record(i, r);
    // The tag record is imported into the class for resolving and exported into the same record,
    // which is then stored.
    klassenkram14 k;
    k.import_tag(&r);
    // Kinds 1 and 2 are the classes without a name, so there is nothing to look up for them.
    if (k.kind() != 1 && k.kind() != 2) k.resolve(cb);
    k.export_tag(&r);
    set_kk9_record(i, r);
  }
  // Lines, thicknesses and general sets go through their classes, so that
  // what the classes' import and export make of a record is done as well.
  for (int32_t i = 0, n = count(kLinienkram); i < n; ++i) {
    linienkram14 l;
    get_linienkram(i, l);
    // Lines and thicknesses need no callback block here: they are only converted, not looked up in
    // the document.
    l.ensure_converted();
    set_linienkram(i, l);
  }
  for (int32_t i = 0, n = count(kLdkram); i < n; ++i) {
    ldkram14 d;
    get_ldkram(i, d);
    d.ensure_converted();
    set_ldkram(i, d);
  }
  // Both attribute arrays are handled through the same class; only their getters and setters
  // differ.
  for (int32_t i = 0, n = count(kAttrkram9); i < n; ++i) {
    attrkram14 a;
    get_attrkram9(i, a);
    a.resolve(cb, true);
    set_attrkram9(i, a);
  }
  for (int32_t i = 0, n = count(kAttrkram10); i < n; ++i) {
    attrkram14 a;
    get_attrkram10(i, a);
    a.resolve(cb, true);
    set_attrkram10(i, a);
  }
}

// ---- names ----
kx_ps_array* ft12::name_list(int32_t list, bool create) {
  // Returns null for a bad list number, for a list not yet made when create is false, and when
  // memory runs out.
  if (list < 0 || list >= kAccessoryLists) return nullptr;
  // A reference to the slot, so that a list created below is kept in the table, which then owns it
  // until delete_owned_objects.
  kx_ps_array*& l = m_zubehoer_strings[list];
  if (!l && create) {
    l = new (std::nothrow) kx_ps_array;
    if (l) l->reset();
  }
  return l;
}
// Returns copies, so the result stays usable after the lists are cleared. An unknown or missing
// list gives an empty vector.
std::vector<TXString> ft12::accessory_names(int32_t list) const {
  std::vector<TXString> out;
  kx_ps_array* l = list >= 0 && list < kAccessoryLists ? m_zubehoer_strings[list] : nullptr;
  for (int i = 0; l && i < l->size(); ++i) {
    TXString name;
    out.push_back(l->get_name(i, name));
  }
  return out;
}
// An empty name is never reported as held, even if a list contains one.
bool ft12::holds_name(int32_t list, const TXString& name) const {
  kx_ps_array* l = list >= 0 && list < kAccessoryLists ? m_zubehoer_strings[list] : nullptr;
  return l && !name.IsEmpty() && l->find(name) >= 0;
}
// Empties the lists but keeps the objects for reuse, unlike delete_owned_objects.
void ft12::clear_name_lists() {
  for (kx_ps_array* l : m_zubehoer_strings)
    if (l) l->remove_all();
}
// The loop takes each slot by reference so that it can be set to null after the delete; a repeated
// call then skips it.
void ft12::delete_owned_objects() {
  for (kx_ps_array*& l : m_zubehoer_strings) {
    if (!l) continue;
    l->remove_all();
    l->list_error().reset_code();
    delete l;
    l = nullptr;
  }
}
// Drops the pointers without deleting. It suits a table whose slots hold nothing it owns, as
// during init; on a filled table the lists would be lost.
void ft12::forget_owned_objects() {
  for (kx_ps_array*& l : m_zubehoer_strings) l = nullptr;
  m_has_named_resources = 0;
}

// Allocates the fixed set of arrays for an object record, each filled with its initial values. The
// first failure is kept in e and turns the remaining calls into no-ops. Arrays made before it stay
// attached and are released by free_array_blocks. With m_alloc_arrays at 0 nothing is allocated
// and the result carries no error.
kxerror ft12::init_object_record_arrays(const kxerror& fail) {
  kxerror e;
  init_array(kF64, nullptr, 80, fail, &e);
  init_array(kSI16, nullptr, 50, fail, &e);
  init_array(kSI32, nullptr, 20, fail, &e);
  // In the fixed-width form this makes 7 slots of 150 bytes, 1050 bytes in all, each taking up to
  // 149 characters.
  init_cs_array(7, 150, fail, &e);
  init_array(kFk, nullptr, 2, fail, &e);
  init_array(kFarbkram, nullptr, 15, fail, &e);
  init_array(kMusterkram, nullptr, 25, fail, &e);
  init_array(kLinienkram, nullptr, 8, fail, &e);
  init_array(kAttrkram10, nullptr, 6, fail, &e);
  init_array(kKk9, nullptr, 16, fail, &e);
  init_array(kPfeilkram, nullptr, 1, fail, &e);
  init_array(kTxtk, nullptr, 6, fail, &e);
  return e;
}
