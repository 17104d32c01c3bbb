// The custom-unit list of a document: its defaults, the look-up of one kind,
// the stores tried in order on loading and written on saving, the data
// cache's raw block, the typed value table and the custom-units text file.
#include "kx/kxcustomunits.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "IKXDataCache.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxdebug.h"
#include "kx/kxfileid.h"
#include "kx/kxmembers.h"
#include "kx/kxnumeric.h"
#include "kx/kxpreffiles.h"
#include "kx/kxrecords.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstrings.h"
#include "kx/kxvaluetable.h"

namespace {

// The units file's location code, as the 16-bit subfolder the settings-file
// layer receives.
constexpr int16_t kUnitsFileLocation = int16_t(uint16_t(55660));

// Kinds that receive the kUnitSpace flag when they are read from older data that does not carry
// it.
bool SpacedKind(int32_t kind) { return kind == 21 || kind == 22 || kind == 23 || kind == 24 || kind == 26; }

// The file name comes from the string resources, so it can be empty; load_units_file handles that
// case.
TXString FileName(CallBackBlock* doc) {
  TXString name;
  kx_get_string_or_empty_nr(doc, name, TXString(kKXSettingsFiles), kx_custom_units_file_number);
  return name;
}

kxerror TagError(int16_t number) { return kxerror(TXString(kKXTagErrors), number); }

// Little-endian fields of the cache block.
void Put32(uint8_t* p, int32_t v) {
  // Shifting an unsigned copy keeps negative values well defined, and writing byte by byte gives
  // the same block whatever the host's byte order.
  const uint32_t u = uint32_t(v);
  for (int i = 0; i < 4; ++i) p[i] = uint8_t(u >> (8 * i));
}
int32_t Get32(const uint8_t* p) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= uint32_t(p[i]) << (8 * i);
  return int32_t(u);
}
void PutReal(uint8_t* p, double v) {
  uint64_t u;
  // The bit pattern is copied unchanged, so the value comes back exactly.
  std::memcpy(&u, &v, 8);
  for (int i = 0; i < 8; ++i) p[i] = uint8_t(u >> (8 * i));
}
double GetReal(const uint8_t* p) {
  uint64_t u = 0;
  for (int i = 0; i < 8; ++i) u |= uint64_t(p[i]) << (8 * i);
  double v;
  std::memcpy(&v, &u, 8);
  return v;
}

// The order of this table is the layout of an entry's first 48 bytes in the cache block: word i
// lies at byte 4 * i, with m_code last at 44. to_block and from_block share it, so reordering it
// would give blocks already in the cache another meaning. The index must lie within 0 to 11.
int32_t* EntryWords(kxse& e, int i) {
  int32_t* words[12] = {&e.m_anz_nk_ind, &e.m_nullen_ind, &e.m_version_external, &e.m_version_zf,
                        &e.m_flags,      &e.m_unused4,    &e.m_unused5,          &e.m_unused6,
                        &e.m_unused7,    &e.m_unused8,    &e.m_unused9,          &e.m_code};
  return words[i];
}

// The list's error object lies at the end of the cache block.
constexpr size_t kErrorOffset = 2060;
// The error object is copied into the block as raw memory, which is valid only while it is
// trivially copyable. Its size is part of the layout: 2060 + 72 = 2132 bytes, so a new member in
// kxerror must fail here rather than shift the block.
static_assert(sizeof(kxerror) == 72 && std::is_trivially_copyable_v<kxerror>);
static_assert(kErrorOffset + sizeof(kxerror) == size_t(kx_custom_units_block_size));

// The session's data cache, when the environment offers one.
IKXDataCache* QueryCache() {
  void* p = nullptr;
  // A failed query and a null pointer both mean that there is no cache. On success the caller has
  // to call Release, as load_cached and save do.
  if (JD_YDQueryInterface(IID_IKXDataCache, &p) != 0 || !p) return nullptr;
  return static_cast<IKXDataCache*>(p);
}

}  // namespace

// ---- the list ----

kxse_array::kxse_array() : m_version(kx_custom_units_version), m_flags(0), m_anz(kx_custom_units_capacity) {
  m_error.clear();
  init();
}

// Resets the list to its defaults, with one entry per place: place 0 gets kind 1, place 1 kind 2,
// and so on. The load paths rely on this to avoid leaving a half-read list behind.
void kxse_array::init() {
  m_version = kx_custom_units_version;
  m_flags = 0;
  m_anz = kx_custom_units_capacity;
  for (int32_t i = 0; i < kx_custom_units_capacity; ++i) {
    m_entries[i].reset();
    // The kind must be set before apply_kind_defaults, which gets no argument and can only go by
    // the entry itself.
    m_entries[i].m_stempelart = i + 1;
    m_entries[i].apply_kind_defaults();
  }
  m_error.reset_code();
}

// Returns the first entry of that kind, or null. The pointer leads into this list, so it must not
// outlive the list. Both bounds are tested, as m_anz can be read from outside.
kxse* kxse_array::find(int32_t kind) {
  for (int32_t i = 0; i < m_anz && i < kx_custom_units_capacity; ++i)
    if (m_entries[i].m_stempelart == kind) return &m_entries[i];
  return nullptr;
}

void kxse_array::repair_kinds(CallBackBlock*, int32_t) {
  for (int32_t i = 1; i <= 32; ++i)
    if (m_entries[i].m_stempelart <= 0) m_entries[i].m_stempelart = i;
}

// Appends a default entry for each of the kinds 1 to 32 that the list lacks, as long as places are
// free. A list read with fewer entries is completed this way; one that already fills its places is
// left alone.
void kxse_array::add_missing_kinds(bool repairEach) {
  for (int32_t kind = 1; kind <= 32; ++kind) {
    if (find(kind) || m_anz >= kx_custom_units_capacity) continue;
    kxse added;
    added.reset();
    added.reset();
    added.m_stempelart = kind;
    added.apply_kind_defaults();
    m_entries[m_anz++] = added;
    if (repairEach) repair_kinds(nullptr);
  }
}

void kxse_array::mark_spaced_kinds(int32_t tableVersion) {
  // Tables from version 4 on carry the flag themselves, so a cleared flag there must be kept. A
  // version that could not be read is still -1 and passes as old.
  if (tableVersion >= 4) return;
  for (int32_t i = 0; i < m_anz; ++i)
    if (SpacedKind(m_entries[i].m_stempelart)) kx_set_flags(m_entries[i].m_flags, kx_zahlenformat::kUnitSpace, true);
}

// ---- loading ----

kxerror kxse_array::load_cached(CallBackBlock* doc, bool& unitsFileFailed, int32_t kind) {
  unitsFileFailed = false;
  IKXDataCache* cache = QueryCache();
  if (cache) {
    // A cached block takes precedence over the document. GetData lends a pointer, so from_block
    // copies the contents before Release is called.
    m_error.reset_code();
    const void* block = nullptr;
    int32_t size = 0;
    const bool held = cache->GetData(kx_custom_units_cache_id, &block, &size) && from_block(block, size);
    cache->Release();
    // A block that was taken over counts as success, even if the error stored in it, now in
    // m_error, records an earlier failure. A missing or unsuitable block falls through to load.
    if (held) return kxerror();
  }
  return load(doc, unitsFileFailed, kind);
}

// Fills the list from the document's tag and, if that fails, from the files. With neither a record
// format nor a drawing header, nothing is read: the list keeps its entries and the result is
// success.
kxerror kxse_array::load(CallBackBlock* doc, bool& unitsFileFailed, int32_t kind) {
  kxerror result;
  unitsFileFailed = false;
  KDObjectHandle h = kx_find_record_format(doc, TXString(kKXCustomUnitsFormat));
  // The drawing header is the second place to look; save_to_document removes the tag there once
  // the record format holds it.
  if (!h && gSDK) h = gSDK->GetDrawingHeader();
  if (h) {
    result = read_tag(doc, h);
    if (result.failed())
      result = load_from_files(doc, unitsFileFailed, kind);
    else
      repair_kinds(doc);
  }
  // Runs after a failure too, so that callers find entries for the kinds while the error still
  // reaches them through the result and m_error.
  add_missing_kinds(true);
  m_version = kx_custom_units_version;
  m_error = result;
  return result;
}

// The typed settings file is tried first, the key-and-value text file second. The second result
// replaces the first, so the settings file's error is lost once the units file has been tried.
kxerror kxse_array::load_from_files(CallBackBlock* doc, bool& unitsFileFailed, int32_t kind) {
  kxerror result = load_settings_file(doc, unitsFileFailed, kind);
  if (result.failed()) result = load_units_file(doc, unitsFileFailed, kind);
  return result;
}

kxerror kxse_array::load_settings_file(CallBackBlock* doc, bool& unitsFileFailed, int32_t) {
  unitsFileFailed = false;
  ft12 table;
  kx_file_id file;
  kxerror result = kx_open_pref_file_read(doc, -1, FileName(doc), &file);
  // A file that cannot be opened ends here: the list keeps what it holds.
  if (!result.is_ok()) return result;
  table.read_settings_text(result, doc, &file);
  file.close();
  if (result.is_ok()) result = from_table(doc, table);
  // A table that fails halfway would leave a mixture of read and old entries, so the whole list
  // returns to its defaults.
  if (result.is_ok())
    repair_kinds(doc);
  else
    init();
  return result;
}

kxerror kxse_array::load_units_file(CallBackBlock* doc, bool& unitsFileFailed, int32_t) {
  unitsFileFailed = false;
  init();
  const TXString name = FileName(doc);
  // Without a file name the defaults set just above are the result, and this counts as success.
  if (name.IsEmpty()) {
    kx_debug_trace(TXString("KXSE-Dateiname nicht gefunden!\n"));
    return kxerror();
  }
  // Raised before the open and lowered after it, so the flag comes back true only when the file
  // could not be opened, not when its contents were faulty.
  unitsFileFailed = true;
  kx_file_id file;
  kxerror result = kx_open_pref_file_read(doc, kUnitsFileLocation, name, &file);
  if (result.failed()) return result;
  unitsFileFailed = false;
  read_file(&file, result);
  kx_datei_schliessen(&file);
  if (result.is_ok()) repair_kinds(doc);
  return result;
}

// ---- the typed value table ----

kxerror kxse_array::read_tag(CallBackBlock* doc, KDObjectHandle object) {
  // Starting from defaults means that a missing tag leaves a usable list.
  init();
  ft12 table(object);
  kxerror result = table.read_tag(object, int32_t(kKXCustomUnitsTag));
  if (result.is_ok()) result = from_table(doc, table);
  return result;
}

kxerror kxse_array::write_tag(CallBackBlock* doc, KDObjectHandle object) const {
  ft12 table(object);
  kxerror result = to_table(doc, table);
  if (result.is_ok()) result = table.write_tag(object, int32_t(kKXCustomUnitsTag));
  return result;
}

// Reads the version first, since it decides which fields transfer expects. Versions up to 5 are
// accepted, and a failure on the way to the version restores the defaults.
kxerror kxse_array::from_table(CallBackBlock* doc, ft12& table) {
  kxerror result;
  ft12_io cursor;
  cursor.set_read_mode();
  cursor.set_preset_error(TagError(9));
  int32_t v = -1;
  cursor.transfer_si32(v, table, TXString("kxse_array: version"), result);
  // A table of version 6 or higher has an unknown layout. It is refused before any field of the
  // list is touched.
  if (v >= 6) {
    result = TagError(1);
    result.set_mark(true);
    return result;
  }
  if (result.is_ok())
    result = transfer(doc, table, cursor, int16_t(v));
  else
    init();
  mark_spaced_kinds(v);
  // The older layout has been converted while reading, so from here on the list counts as current.
  m_version = kx_custom_units_version;
  cursor.apply_counts(&table);
  return result;
}

kxerror kxse_array::to_table(CallBackBlock* doc, ft12& table) const {
  kxerror result;
  ft12_io cursor;
  cursor.set_write_mode();
  cursor.set_preset_error(TagError(9));
  int32_t v = m_version;
  cursor.transfer_si32(v, table, TXString("kxse_array: version"), result);
  // The writing cursor only reads the list's fields.
  result = const_cast<kxse_array*>(this)->transfer(doc, table, cursor, kx_custom_units_version);
  cursor.apply_counts(&table);
  return result;
}

// One routine serves both directions, the cursor deciding whether fields are read or written. The
// order of the calls is therefore the stored format, and a change to it affects reading and
// writing alike.
kxerror kxse_array::transfer(CallBackBlock* doc, ft12& table, ft12_io& cursor, int16_t version) {
  kxerror result;
  cursor.transfer_si32(m_flags, table, TXString("kxse_array: m_flags"), result);
  cursor.transfer_si32(m_anz, table, TXString("kxse_array: m_anz"), result);
  if (cursor.reading()) {
    // A stored count outside the list's places would index past its end.
    if (m_anz > kx_custom_units_capacity) m_anz = kx_custom_units_capacity;
    if (m_anz < 0) m_anz = 0;
  }
  // The first entry that fails ends the loop; the entries behind it are not touched.
  for (int32_t i = 0; i < m_anz && result.is_ok(); ++i) result = m_entries[i].transfer(doc, table, cursor, version);
  return result;
}

kxerror kxse::transfer(CallBackBlock*, ft12& table, ft12_io& cursor, int16_t version) {
  kxerror result;
  const bool reading = cursor.reading();
  cursor.transfer_si32(m_code, table, TXString("kxse: m_code"), result);
  // Tables before version 5 hold three mark texts at this point. They are read and dropped only to
  // bring the cursor to the next field; writing leaves them out.
  if (reading && version < 5) {
    TXString mark;
    cursor.transfer_cs(mark, table, TXString("kxse: m_unit_mark_mac"), result);
    cursor.transfer_cs(mark, table, TXString("kxse: m_square_unit_mark_mac"), result);
    cursor.transfer_cs(mark, table, TXString("kxse: m_cubic_unit_mark_mac"), result);
  }
  cursor.transfer_si32(m_stempelart, table, TXString("kxse: m_stempelart"), result);
  // The truth value is stored as a 32-bit 0 or 1. On reading, any other non-zero number becomes 1,
  // and a failed read leaves the present setting alone.
  int32_t show = m_show_unit ? 1 : 0;
  cursor.transfer_si32(show, table, TXString("kxse: m_einheit_anzeigen"), result);
  if (reading && result.is_ok()) m_show_unit = show != 0 ? 1 : 0;
  cursor.transfer_si32(m_anz_nk_ind, table, TXString("kxse: m_anz_nk_ind"), result);
  cursor.transfer_si32(m_nullen_ind, table, TXString("kxse: m_nullen_ind"), result);
  cursor.transfer_si32(m_version_external, table, TXString("kxse: m_version_external"), result);
  cursor.transfer_si32(m_version_zf, table, TXString("kxse: m_version_zf"), result);
  cursor.transfer_si32(m_flags, table, TXString("kxse: m_flags"), result);
  // The number stored here before version 2 is read to keep the cursor in step, but its content is
  // not used as flags.
  if (reading && version < 2) m_flags = 0;
  int32_t* spare[6] = {&m_unused4, &m_unused5, &m_unused6, &m_unused7, &m_unused8, &m_unused9};
  // The six spare words hold their places in the layout and are carried through unchanged.
  for (int32_t* w : spare) cursor.transfer_si32(*w, table, TXString("kxse: m_unused"), result);
  // The percentage exists from version 3 on. For older tables nothing is read, and the entry keeps
  // the value it had.
  if (!reading || version > 2)
    cursor.transfer_f64(m_groesse_sia_hochgestellt_prozent, table, TXString("kxse: m_groesse_sia_hochgestellt_prozent"),
                        result);
  return result;
}

// ---- the data cache's block ----

void kxse_array::to_block(uint8_t* block) const {
  // Zeroing first gives the bytes no field covers a fixed content, such as byte 49 of an entry
  // between the show flag at 48 and the kind at 50.
  std::memset(block, 0, kx_custom_units_block_size);
  Put32(block, m_version);
  Put32(block + 4, m_flags);
  Put32(block + 8, m_anz);
  // All places are written, not only the first m_anz, so from_block can restore the full array.
  for (int32_t i = 0; i < kx_custom_units_capacity; ++i) {
    uint8_t* p = block + 12 + i * kx_custom_units_entry_size;
    // EntryWords hands out writable pointers, so this const method works on a copy of the entry.
    kxse e = m_entries[i];
    for (int w = 0; w < 12; ++w) Put32(p + 4 * w, *EntryWords(e, w));
    p[48] = e.m_show_unit;
    Put32(p + 50, e.m_stempelart);
    PutReal(p + 54, e.m_groesse_sia_hochgestellt_prozent);
  }
  std::memcpy(block + kErrorOffset, &m_error, sizeof(kxerror));
}

// Counterpart of to_block. A null pointer or another size is refused before any member changes, so
// the caller can go on with a different source.
bool kxse_array::from_block(const void* data, int32_t size) {
  if (!data || size != kx_custom_units_block_size) return false;
  const uint8_t* block = static_cast<const uint8_t*>(data);
  m_version = Get32(block);
  m_flags = Get32(block + 4);
  m_anz = Get32(block + 8);
  // The block may come from another holder of the cache: a count outside the
  // 33 places would make every later look-up index past the entries.
  if (m_anz < 0) m_anz = 0;
  if (m_anz > kx_custom_units_capacity) m_anz = kx_custom_units_capacity;
  for (int32_t i = 0; i < kx_custom_units_capacity; ++i) {
    const uint8_t* p = block + 12 + i * kx_custom_units_entry_size;
    kxse& e = m_entries[i];
    for (int w = 0; w < 12; ++w) *EntryWords(e, w) = Get32(p + 4 * w);
    e.m_show_unit = p[48];
    e.m_stempelart = Get32(p + 50);
    e.m_groesse_sia_hochgestellt_prozent = GetReal(p + 54);
  }
  // The error area as it lies in memory, its count held to the twelve
  // parameter places and its alert flag to a truth value, since the block may
  // come from another holder of the cache.
  uint8_t error[sizeof(kxerror)];
  std::memcpy(error, block + kErrorOffset, sizeof(kxerror));
  // The parameter part is reached through its accessor, so its offset within kxerror is taken from
  // the two addresses instead of being written down as a number.
  const size_t params = size_t(reinterpret_cast<const uint8_t*>(&m_error.params()) -
                               reinterpret_cast<const uint8_t*>(&m_error));
  uint8_t* count = error + params + offsetof(kxerror_params, m_count);
  int32_t n;
  // The count is copied out and back with memcpy, because a place in a byte array need not be
  // aligned for an int32_t.
  std::memcpy(&n, count, sizeof n);
  n = n < 0 ? 0 : (n > kxerror_params::kSlots ? kxerror_params::kSlots : n);
  std::memcpy(count, &n, sizeof n);
  uint8_t* flag = error + params + offsetof(kxerror_params, m_flag);
  *flag = *flag != 0;
  // The object is overwritten only now, after count and flag in the copy have been corrected.
  std::memcpy(static_cast<void*>(&m_error), error, sizeof(kxerror));
  return true;
}

// ---- saving ----

void kxse_array::save(CallBackBlock* doc) {
  // With a cache, only the block is stored and the method returns; record format and settings file
  // are written solely when there is none. load_cached looks in the same place first, so it finds
  // the new state.
  if (IKXDataCache* cache = QueryCache()) {
    uint8_t block[kx_custom_units_block_size];
    to_block(block);
    cache->SetData(kx_custom_units_cache_id, block, kx_custom_units_block_size);
    cache->Release();
    return;
  }
  save_to_document(doc);
}

void kxse_array::save_to_document(CallBackBlock* doc) {
  m_error.reset_code();
  // The settings file comes first, as the steps below can return early and would otherwise skip
  // it.
  save_settings_file(doc);
  bool existed = false;
  kxerror created = create_dummy_record_format(TXString(kKXCustomUnitsFormat), existed);
  if (created.failed()) {
    m_error = created;
    return;
  }
  KDObjectHandle h = kx_find_record_format(doc, TXString(kKXCustomUnitsFormat));
  // Without the format's object there is nothing to attach the tag to; m_error stays reset in this
  // case.
  if (!h) return;
  // The host must be told of the change before the tag is written, while the object still has its
  // old state.
  gSDK->RecordObjectBeforeChange(h);
  m_error = write_tag(doc, h);
  // The header's tag is removed only after the new one was written successfully; otherwise a
  // failed save could leave the document with no list at all.
  if (m_error.is_ok() && gSDK->GetDrawingHeader())
    kx_remove_attached_data(gSDK->GetDrawingHeader(), int32_t(kKXCustomUnitsTag));
}

void kxse_array::save_settings_file(CallBackBlock* doc) const {
  ft12 table;
  kx_file_id file;
  // If the file cannot be opened, saving goes on without it and no error is kept, as the method
  // returns nothing.
  if (kx_open_pref_file_write_nr(doc, kx_custom_units_file_number, &file).failed()) return;
  kxerror result = to_table(doc, table);
  // Set after to_table has filled the table and before the text is written.
  table.m_version = kx_custom_units_version;
  if (result.is_ok()) table.write_settings_text(result, doc, &file);
  file.close();
}

// ---- the custom-units text file ----

void kxse_array::write_file(kx_file_id* file, kxerror& err) const {
  if (err.failed()) return;
  kx_write_extversion(file, m_version, err);
  kx_write_key_double(file, double(m_anz), TXString("Anzahl"), err);
  // Sections for all places follow, whatever count was written above.
  for (int32_t i = 0; i < kx_custom_units_capacity; ++i) m_entries[i].write(file, err);
  kx_datei_schreiben(file, TXString(kKXCustomUnitsFileEnd));
}

// Handles the lines outside the unit sections. A line without "=" is an error, while an unknown
// key is ignored. A count of 40 is held to the capacity and a negative one to 0, since m_anz
// bounds later loops over the entries.
void kxse_array::read_key_line(const TXString& line, kxerror& err, bool& headerFound) {
  TXString key, value;
  if (!kx_split_key_value(line, u'=', key, value)) {
    err.set_file_error_69(line);
    return;
  }
  int32_t number = 0;
  if (kx_read_key_ulong(key, TXString("Anzahl"), value, number)) {
    m_anz = number < 0 ? 0 : number > kx_custom_units_capacity ? kx_custom_units_capacity : number;
  } else if (kx_read_extversion(key, value, number)) {
    m_version = number;
    headerFound = true;
  }
}

void kxse_array::read_file(kx_file_id* file, kxerror& err) {
  if (err.failed()) return;
  // Places for which the file has no section keep these defaults.
  init();
  int32_t position = 0;
  bool headerFound = false;
  bool atEnd = false;
  while (!atEnd && err.is_ok()) {
    TXString line;
    kxerror lineError = kx_read_line(file, line, atEnd);
    if (lineError.failed()) {
      if (err.is_ok()) err = lineError;
      break;
    }
    kx_trim_blanks(line);
    if (line == kKXCustomUnitsFileEnd) break;
    if (atEnd && line.IsEmpty()) break;
    if (line == kKXStampUnitStart) {
      kxse unit;
      unit.reset();
      // The entry reads on to its own end line. atEnd is passed through so that this loop also
      // stops when the file ends inside a section.
      unit.read_section_body(file, err, atEnd);
      // Sections fill the places in file order, whatever kind they name. Those beyond the capacity
      // are still read, so their lines are not mistaken for list keys, but they are dropped.
      if (position < kx_custom_units_capacity) m_entries[position++] = unit;
      continue;
    }
    read_key_line(line, err, headerFound);
  }
  // A file without a version line is treated as the older form: its unit codes are converted and
  // the spaced kinds receive their flag.
  if (!headerFound) {
    for (int32_t i = 0; i < m_anz; ++i) {
      m_entries[i].upgrade_code();
      if (SpacedKind(m_entries[i].m_stempelart))
        kx_set_flags(m_entries[i].m_flags, kx_zahlenformat::kUnitSpace, true);
    }
    m_version = kx_custom_units_version;
  }
}

// Writes one section between its start and end lines. The spare words are not part of the text
// form, so they do not survive a trip through this file.
void kxse::write(kx_file_id* file, kxerror& err) const {
  if (err.failed()) return;
  kx_datei_schreiben(file, TXString(kKXStampUnitStart));
  kx_write_key_int32(file, m_version_external, TXString("Version"), err);
  kx_write_key_int32(file, m_version_zf, TXString("VersionZF"), err);
  kx_write_key_int32(file, m_code, TXString("Code Einheit"), err);
  kx_write_key_int32(file, m_anz_nk_ind, TXString("Wert NK-Stellen"), err);
  kx_write_key_int32(file, m_nullen_ind, TXString("Wert Nullen"), err);
  kx_write_key_char(file, m_show_unit != 0, TXString("Einheit anzeigen"), err);
  kx_write_key_int32(file, m_stempelart, TXString("Stempelart"), err);
  kx_write_key_int32(file, m_flags, TXString("Flags"), err);
  kx_write_key_double(file, m_groesse_sia_hochgestellt_prozent, TXString("ProzentHochgestellt"), err);
  kx_datei_schreiben(file, TXString(kKXStampUnitEnd));
}

void kxse::read_key_line(const TXString& line, kxerror& err) {
  TXString key, value;
  if (!kx_split_key_value(line, u'=', key, value)) {
    err.set_file_error_69(line);
    return;
  }
  // Each reader reports whether the key was its own, so the chain stops at the first match.
  if (kx_read_key_ulong(key, TXString("Code Einheit"), value, m_code) ||
      kx_read_key_ulong(key, TXString("Wert NK-Stellen"), value, m_anz_nk_ind) ||
      kx_read_key_ulong(key, TXString("Wert Nullen"), value, m_nullen_ind))
    return;
  if (kx_string_equal(key, TXString("Einheit anzeigen"))) {
    // The stamp-unit section's own rule: J, Y, j and y switch the mark on and
    // anything else, "N" and "0" included, switches it off. The settings-line
    // reader `kx_read_key_bool` leaves its flag unchanged for "0", so the
    // section's description of its key wins over that reader here and the
    // key is read in place.
    const char16_t c = value.IsEmpty() ? char16_t(0) : value.GetAt(size_t(0));
    m_show_unit = (c == u'J' || c == u'Y' || c == u'j' || c == u'y') ? 1 : 0;
    return;
  }
  // The chain is evaluated only for its side effects. A key that none of the readers knows is
  // passed over without an error.
  kx_read_key_ulong(key, TXString("Version"), value, m_version_external) ||
      kx_read_key_ulong(key, TXString("VersionZF"), value, m_version_zf) ||
      kx_read_key_ulong(key, TXString("Stempelart"), value, m_stempelart) ||
      kx_read_key_double(key, TXString("ProzentHochgestellt"), value, m_groesse_sia_hochgestellt_prozent) ||
      kx_read_key_ulong(key, TXString("Flags"), value, m_flags);
}

void kxse::read(kx_file_id* file, kxerror& err) {
  bool atEnd = false;
  read_section_body(file, err, atEnd);
}

// The section's lines up to its end line; atEnd tells the file's reader
// whether the file ended with them.
void kxse::read_section_body(kx_file_id* file, kxerror& err, bool& atEnd) {
  // Keys missing from the section keep the values set by reset.
  reset();
  atEnd = false;
  while (!atEnd && err.is_ok()) {
    TXString line;
    kxerror lineError = kx_read_line(file, line, atEnd);
    if (lineError.failed()) {
      if (err.is_ok()) err = lineError;
      // A failed read is reported as the end of the file, so the outer reader stops too.
      atEnd = true;
      break;
    }
    kx_trim_blanks(line);
    if (line == kKXStampUnitEnd) break;
    if (atEnd && line.IsEmpty()) break;
    read_key_line(line, err);
  }
  // Runs however the loop ended, so an incomplete section is checked as well.
  check_version();
}

// ---- the unit of one kind ----

kxerror kxse::get(CallBackBlock* doc, int16_t kind) {
  kxerror result;
  // For a kind outside 1 to 32, such as 40, the entry still receives the document's length unit,
  // and the error names the kind and both limits.
  if (kind < 1 || kind > 32) {
    from_document_units(doc, kClassLength);
    result.set(kKXFileErrors, 66);
    result.add_param(int32_t(kind));
    result.add_param(int32_t(1));
    result.add_param(int32_t(32));
    return result;
  }
  // The list is built anew for each call and lives only here, which is why the entry found is
  // copied into this object below.
  kxse_array list;
  bool unitsFileFailed = false;
  kxerror loaded = list.load_cached(doc, unitsFileFailed, kind);
  if (loaded.is_ok()) {
    if (const kxse* found = list.find(kind)) {
      *this = *found;
      return result;
    }
    // The list was loaded but lacks the kind: this object stays unchanged and only the error tells
    // the caller.
    result.set(kKXErrors, 28);
    result.add_param("kxse::get");
    result.add_param("seee");
    result.add_param("NULL");
    return result;
  }
  // After a failed load the document's own units stand in. Area kinds take the area class, kinds
  // 23 and 30 the volume class, and the rest the length class.
  const int32_t unitClass = kx_is_area_kind(kind) ? kClassArea : (kind == 23 || kind == 30) ? kClassVolume : kClassLength;
  from_document_units(doc, unitClass);
  // The kind is set after the document units and before the defaults, which depend on it. The load
  // error is still returned, although the entry has been filled.
  m_stempelart = kind;
  apply_kind_defaults();
  return loaded;
}
