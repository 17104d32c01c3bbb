// The compact tag of a typed value table: an attached-data record of the
// object under a four-character tag, the host's 84-byte header, a 200-byte
// big-endian header of counts, then the arrays back to back. The reader
// checks every count against the record's real size before it allocates or
// copies anything, so a damaged or cut record gives an error, never a read
// past its end.
#include <algorithm>
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxifc.h"
#include "kx/kxvaluetable.h"

namespace {

constexpr size_t kHostHeader = 84;
constexpr size_t kHeader = 200;
// The error of a record shorter than its header says, or with a count that
// cannot be.
constexpr int16_t kDamagedRecord = 30;
// Blocks written before this format version predate the IFC data objects carry.
constexpr int32_t kFirstVersionWithIfcData = 48;

int32_t Swap32(int32_t v) {
  uint32_t u = uint32_t(v);
  u = (u >> 24) | ((u >> 8) & 0xFF00) | ((u << 8) & 0xFF0000) | (u << 24);
  return int32_t(u);
}

uint8_t* RecordBytes(KDObjectHandle record) { return record ? *reinterpret_cast<uint8_t**>(record) : nullptr; }

size_t RecordSize(KDObjectHandle record) {
  size_t bytes = 0;
  if (record) JD_GetHandleSize(gHostCallBack, reinterpret_cast<JDHandle>(record), &bytes);
  return bytes;
}

// The header count of array a: used counts in the growing layout,
// capacities in the fixed one.
int32_t HeaderCount(const ft12& t, int a) {
  return t.m_dynamic && t.m_version > 2 ? t.array(a).used : t.array(a).capacity;
}

// Reverses the byte order of n entries of array a at p: every number of a
// plain array, each record through its own routine; booleans and string
// bytes stay as they are. The compact tag holds big-endian entries.
template <class R>
void SwapRecords(uint8_t* p, int32_t n) {
  for (int32_t i = 0; i < n; ++i) reinterpret_cast<R*>(p + size_t(i) * sizeof(R))->swap_bytes();
}
// Numbers of type U at p, which may stand unaligned.
template <class U>
void SwapNumbers(uint8_t* p, int32_t n) {
  for (int32_t i = 0; i < n; ++i) {
    U v;
    std::memcpy(&v, p + size_t(i) * sizeof(U), sizeof(U));
    if constexpr (sizeof(U) == 8)
      v = __builtin_bswap64(v);
    else if constexpr (sizeof(U) == 4)
      v = __builtin_bswap32(v);
    else
      v = __builtin_bswap16(v);
    std::memcpy(p + size_t(i) * sizeof(U), &v, sizeof(U));
  }
}
void SwapEntries(int a, uint8_t* p, int32_t n) {
  if (!p || n <= 0) return;
  switch (a) {
    case ft12::kF64: SwapNumbers<uint64_t>(p, n); break;
    case ft12::kSI16: SwapNumbers<uint16_t>(p, n); break;
    case ft12::kSI32: SwapNumbers<uint32_t>(p, n); break;
    case ft12::kLdkram: SwapRecords<ldkram>(p, n); break;
    case ft12::kLinienkram: SwapRecords<linienkram>(p, n); break;
    case ft12::kFarbkram: SwapRecords<farbkram>(p, n); break;
    case ft12::kMusterkram: SwapRecords<musterkram9_tag>(p, n); break;
    case ft12::kFk: SwapRecords<fontkram>(p, n); break;
    case ft12::kAttrkram9: SwapRecords<attrkram9>(p, n); break;
    case ft12::kAttrkram10: SwapRecords<attrkram10>(p, n); break;
    case ft12::kKk9: SwapRecords<kk9>(p, n); break;
    case ft12::kTxtk: SwapRecords<txtk>(p, n); break;
    case ft12::kPfeilkram: SwapRecords<pfeilkram>(p, n); break;
    case ft12::kPfeilgroessekram: SwapRecords<pfeilgroessekram>(p, n); break;
    default: break;  // booleans (held little-endian) and string bytes
  }
}

}  // namespace

void kx_block_move(kxerror& error, uint8_t* buffer, size_t& position, void* data, size_t length,
                   uint8_t direction) {
  if (error.failed() || !buffer || !data) return;
  if (direction == 1)
    std::memcpy(data, buffer + position, length);
  else
    std::memcpy(buffer + position, data, length);
  position += length;
}

int64_t ft12::tag_block_size() const {
  int64_t bytes = kHeader;
  for (int a = 0; a < kArrayCount; ++a) {
    if (a == kCS) continue;
    bytes += int64_t(std::max(HeaderCount(*this, a), 0)) * int64_t(element_size(a));
  }
  if (m_dynamic && m_packed)
    bytes += int64_t(m_cs_used) + 2 * int64_t(m_cs_count);
  else
    bytes += int64_t(m_max_cs) * int64_t(m_max_len_cs);
  return bytes;
}

void ft12::swap_arrays() {
  for (int a = 0; a < kArrayCount; ++a) SwapEntries(a, static_cast<uint8_t*>(array(a).data), array(a).capacity);
  if (m_cs_len) SwapEntries(kSI16, reinterpret_cast<uint8_t*>(m_cs_len), m_cs_len_capacity);
}

void ft12::swap_header_fixed() {
  m_version = Swap32(m_version);
  for (int a = 0; a < kArrayCount; ++a)
    if (a != kCS) array(a).capacity = Swap32(array(a).capacity);
  m_max_cs = Swap32(m_max_cs), m_max_len_cs = Swap32(m_max_len_cs);
}

void ft12::swap_header_growing() {
  m_version = Swap32(m_version);
  for (int a = 0; a < kArrayCount; ++a)
    if (a != kCS) array(a).used = Swap32(array(a).used);
  if (m_packed)
    m_cs_used = Swap32(m_cs_used), m_cs_count = Swap32(m_cs_count);
  else
    m_max_cs = Swap32(m_max_cs), m_max_len_cs = Swap32(m_max_len_cs);
}

void ft12::capacity_from_used() {
  for (int a = 0; a < kArrayCount; ++a)
    if (a != kCS) array(a).capacity = array(a).used;
}

void ft12::allocate_arrays(kxerror& error, bool fromHeader) {
  const uint8_t before = m_alloc_arrays;
  m_alloc_arrays = 1;
  kxerror onFailure(TXString(kKXTagErrors), int16_t(7));
  for (int a = 0; a < kArrayCount; ++a) {
    if (a == kCS) continue;
    int32_t n = array(a).capacity;
    if (!fromHeader && m_dynamic) n = a <= kSI32 ? 100 : 10;
    array(a).capacity = 0;
    array(a).data = nullptr;
    if (n > 0) init_array(a, nullptr, n, onFailure, &error);
  }
  if (m_packed && m_dynamic) {
    const int32_t lenCap = std::max({50, m_cs_count, m_cs_len_capacity});
    const int32_t bytes = fromHeader ? std::max(m_cs_used, m_cs_capacity) + 10 : 0;
    const int32_t textCap = bytes >= 3000 ? bytes : 3000;
    m_cs_len = static_cast<int16_t*>(gSDK ? gSDK->AllocateMemory(size_t(lenCap) * 2) : nullptr);
    m_cs_offset = static_cast<int32_t*>(gSDK ? gSDK->AllocateMemory(50 * 4) : nullptr);
    array(kCS).data = gSDK ? gSDK->AllocateMemory(size_t(textCap)) : nullptr;
    if (!m_cs_len || !m_cs_offset || !array(kCS).data) {
      if (error.is_ok()) error = onFailure;
    } else {
      std::memset(m_cs_len, 0, size_t(lenCap) * 2);
      for (int i = 0; i < 50; ++i) m_cs_offset[i] = -1;
      std::memset(array(kCS).data, 0, size_t(textCap));
    }
    m_cs_len_capacity = m_cs_len ? lenCap : 0;
    m_cs_offset_capacity = m_cs_offset ? 50 : 0;
    m_cs_capacity = array(kCS).data ? textCap : 0;
    array(kCS).capacity = m_cs_capacity;
    array(kCS).used = m_cs_used;
  } else if (m_max_cs > 0 && m_max_len_cs > 0) {
    const int32_t slots = m_max_cs;
    const int16_t len = int16_t(std::min(m_max_len_cs, 32767));
    array(kCS).capacity = 0;
    array(kCS).data = nullptr;
    init_cs_array(slots, len, onFailure, &error);
  }
  m_alloc_arrays = before;
}

kxerror ft12::tag_codec(kxerror& error, KDObjectHandle record, uint8_t direction) {
  error = kxerror();
  const bool toTable = direction == 1;
  const size_t recordBytes = RecordSize(record);
  const KDObjectHandle owner = toTable ? m_owner : nullptr;
  m_codec_took_arrays = false;
  uint8_t* bytes = RecordBytes(record);
  if (!bytes || recordBytes < kHostHeader + kHeader) {
    error.set(kKXTagErrors, kDamagedRecord);
    return error;
  }
  uint8_t* head = bytes + kHostHeader;
  auto put32 = [head](size_t at, int32_t v) {
    int32_t be = Swap32(v);
    std::memcpy(head + at, &be, 4);
  };
  auto get32 = [head](size_t at) {
    int32_t be;
    std::memcpy(&be, head + at, 4);
    return Swap32(be);
  };
  // Header offsets of the array counts (from the block's start).
  static constexpr size_t kCountAt[kArrayCount] = {4, 8, 12, 16, 0, 28, 32, 36, 40, 44, 48, 52, 56, 60, 64, 68};

  if (!toTable) {
    // The header fields of the table's layout in the block's byte order,
    // copied as they stand, then back in the table's own.
    const bool growing = m_dynamic != 0;
    // (A growing table of the first versions counts its capacities.)
    const bool usedCounts = m_version > 2;
    auto raw = [head](size_t at, int32_t v) { std::memcpy(head + at, &v, 4); };
    if (growing) swap_header_growing(); else swap_header_fixed();
    raw(0, m_version);
    for (int a = 0; a < kArrayCount; ++a) {
      if (a == kCS) continue;
      if (!growing)
        raw(kCountAt[a], array(a).capacity);
      else
        raw(kCountAt[a], usedCounts ? array(a).used : Swap32(array(a).capacity));
    }
    if (growing && m_packed)
      raw(20, m_cs_used), raw(24, m_cs_count);
    else
      raw(20, m_max_cs), raw(24, m_max_len_cs);
    if (growing) swap_header_growing(); else swap_header_fixed();
  } else {
    m_version = get32(0);
    set_format_from_version();
    if (m_version > kft12_current_version) {
      error.set(kKXTagErrors, 1);
      // Bit 1 of the error's kind word is its mark: the caller still uses
      // what it holds (the error's own operation names it set_mark).
      error.set_mark(true);
      return error;
    }
    if (owner && m_version < kFirstVersionWithIfcData) {
      kxerror ifc;
      bool failed = false;
      delete_ifc_data_if_object_has_no_custom_psets(ifc, owner, failed, false);
    }
    // Counts of the stored layout; each must be possible and the whole must
    // fit the record before anything is allocated.
    int64_t need = kHeader;
    int32_t counts[kArrayCount] = {};
    for (int a = 0; a < kArrayCount; ++a) {
      if (a == kCS) continue;
      counts[a] = get32(kCountAt[a]);
      if (counts[a] < 0) {
        error.set(kKXTagErrors, kDamagedRecord);
        return error;
      }
      need += int64_t(counts[a]) * int64_t(element_size(a));
    }
    const int32_t s1 = get32(20), s2 = get32(24);
    if (s1 < 0 || s2 < 0 || (!(m_dynamic && m_packed) && s2 > 32767)) {
      error.set(kKXTagErrors, kDamagedRecord);
      return error;
    }
    need += m_dynamic && m_packed ? int64_t(s1) + 2 * int64_t(s2) : int64_t(s1) * int64_t(s2);
    if (need > int64_t(recordBytes - kHostHeader)) {
      error.set(kKXTagErrors, kDamagedRecord);
      return error;
    }
    // The named objects collected before the codec stay.
    clear_name_lists();
    free_array_blocks();
    for (int a = 0; a < kArrayCount; ++a)
      if (a != kCS) array(a).used = counts[a];
    if (m_dynamic) {
      capacity_from_used();
    } else {
      for (int a = 0; a < kArrayCount; ++a)
        if (a != kCS) array(a).capacity = counts[a], array(a).used = 0;
    }
    if (m_dynamic && m_packed) {
      m_cs_used = s1, m_cs_count = s2, m_max_cs = 0, m_max_len_cs = 0;
    } else {
      m_max_cs = s1, m_max_len_cs = s2;
      array(kCS).used = m_dynamic ? s1 : 0;
    }
    m_codec_took_arrays = true;
    allocate_arrays(error, true);
    if (error.failed()) return error;
    if (!m_dynamic)
      for (int a = 0; a < kArrayCount; ++a) array(a).used = 0;
  }

  // The arrays from the block's byte 200 on, in the stored order, byte for
  // byte; each copy is checked against the record's end before it is made,
  // in both directions.
  size_t at = kHeader;
  bool overrun = false;
  auto move = [&](int array, void* data, int32_t entries, size_t elementBytes) {
    const size_t n = size_t(entries) * elementBytes;
    if (!n || !data || overrun) return;
    if (at + n + kHostHeader > recordBytes) {
      overrun = true;
      return;
    }
    uint8_t* to = toTable ? static_cast<uint8_t*>(data) : head + at;
    std::memcpy(to, toTable ? head + at : static_cast<const uint8_t*>(data), n);
    at += n;
  };
  for (int a = 0; a < kArrayCount; ++a) {
    if (a == kCS) {
      if (m_dynamic && m_packed) {
        if (m_cs_count > 0) move(kSI16, m_cs_len, m_cs_count, 2);
        if (m_cs_used > 0) move(kCS, array(kCS).data, m_cs_used, 1);
      } else if (m_max_cs > 0 && m_max_len_cs > 0) {
        move(kCS, array(kCS).data, 1, size_t(m_max_cs) * size_t(m_max_len_cs));
      }
      continue;
    }
    const int32_t n = toTable ? array(a).capacity : (m_dynamic ? HeaderCount(*this, a) : array(a).capacity);
    if (n <= 0) continue;
    if (toTable) {
      move(a, array(a).data, n, element_size(a));
      continue;
    }
    // A used count can pass what the array holds (a read walk that ran past
    // the stored values counts the value it missed): the block keeps the
    // place its header gives every entry, and an entry the array does not
    // hold is stored as a new entry of the array would be.
    const int32_t held = array(a).data ? std::min(n, array(a).capacity) : 0;
    move(a, array(a).data, held, element_size(a));
    const size_t missing = size_t(n - held) * element_size(a);
    if (!missing || overrun) continue;
    if (at + missing + kHostHeader > recordBytes) {
      overrun = true;
      continue;
    }
    fill_defaults(a, head + at, 0, n - held);
    SwapEntries(a, head + at, n - held);
    at += missing;
  }
  if (overrun) error.set(kKXTagErrors, kDamagedRecord);
  return error;
}

kxerror ft12::write_tag(KDObjectHandle object, int32_t tag, bool storeNamedObjects) {
  kxerror error;
  m_tag = tag;
  m_owner = object;
  if (!object) {
    error.set(kKXTagErrors, 5);
    return error;
  }
  if (!m_prepared) m_text_read = m_text_write = m_tag_read = 0, m_tag_write = 1;
  const int64_t block = tag_block_size();
  KDObjectHandle record = gSDK->FindAttachedData(object, tag);
  // A copy of the previous record, kept so that a failed write leaves the
  // object its settings.
  KDObjectHandle kept = nullptr;
  if (record && (m_dynamic || RecordSize(record) != size_t(block) + kHostHeader)) {
    kept = gSDK->DuplicateObject(record);
    if (!kept) {
      error.set(kKXTagErrors, 6);
      return error;
    }
    gSDK->DeleteAuxObject(record, object);
    record = nullptr;
  }
  if (!record) record = gSDK->CreateAttachedData(object, tag, size_t(block) + kHostHeader);
  if (!record) {
    error.set(kKXTagErrors, 6);
  } else {
    swap_arrays();
    tag_codec(error, record, 0);
    // The resources the attributes name go with the object; their result
    // does not change the settings' own.
    kxerror named;
    store_named_objects(named, object, storeNamedObjects);
    if (m_accessory_group) {
      write_accessory_index(named);
      store_accessory_group(named, object);
    }
    if (m_has_named_resources && gSDK->GetObjectType(object) == 86) sync_profile_group_symbols(named, object);
    swap_arrays();
  }
  // The copy goes back also when no new record could be made: the old one
  // has left the object already, and its settings would be lost.
  if (kept && error.failed()) {
    if (record) gSDK->DeleteAuxObject(record, object);
    gSDK->AttachAuxObject(kept, object);
  } else if (kept) {
    gSDK->DeleteObject(kept, false);
  }
  clear_name_lists();
  return error;
}

kxerror ft12::read_tag(KDObjectHandle object, int32_t tag) {
  kxerror error;
  m_tag = tag;
  m_owner = object;
  if (!object) {
    error.set(kKXTagErrors, 3);
    return error;
  }
  if (!m_prepared) m_text_read = m_text_write = 0, m_tag_read = 1;
  KDObjectHandle record = gSDK->FindAttachedData(object, tag);
  if (!record) {
    error.set(kKXTagErrors, 4);
    return error;
  }
  {
    kxerror named;
    collect_named_objects(named, object);
  }
  // A refused block leaves the table's values as they were.
  tag_codec(error, record, 1);
  // Also after a failed read, but only over arrays the block replaced: a
  // block refused before its arrays leaves the table's own values, whose
  // bytes a swap would reverse.
  if (m_codec_took_arrays) swap_arrays();
  if (error.is_ok()) {
    error = build_cs_offsets();
    resolve_attributes(gHostCallBack);
  }
  return error;
}
