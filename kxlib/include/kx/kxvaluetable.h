// The typed value table in which a KX plug-in object keeps its settings:
// sixteen typed arrays (reals, 16- and 32-bit integers, booleans, strings
// and the fixed attribute records) addressed by index, in host memory. An
// object never addresses them itself: it walks its fields in a fixed order
// through the cursor ft12_io, which hands out the next index of each type,
// so the order of the calls is the storage layout. A table is stored with
// its object as a compact tag (big-endian, under a four-character tag) or
// as settings text.
//
// Accessors answer booleans; their messages go to the KX debug output,
// which drops them. Errors that a caller must see travel in kxerror.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxattrrecords.h"
#include "kx/kxerror.h"
#include "kx/kxnametable.h"

struct CallBackBlock;
class kx_file_id;
class farbkram14;
class ldkram14;
class linienkram14;
class musterkram14;
class klassenkram14;
class attrkram14;
class texturekram14;
class fontkram14;
class kx_ps_array;
class zubehoerliste;
class kx_zubehoer_satz;

// The string file of the table, cursor and tag errors.
inline constexpr const char* kKXTagErrors = "RUZovededIzedodizu1/Strings/14571 kKXTagErrors.ydstrings";
// The longest text a table stores whole (its field holds one more byte, the
// terminating zero); a longer one fails with the tag errors' entry 26
// unless the table cuts long strings.
inline constexpr int32_t kKXLongestStoredText = 14998;
// The format version of tables written now.
inline constexpr int32_t kft12_current_version = 60;

// A small pair of an index (-1: none) and a name.
struct kx_index_name {
  int16_t index = -1;
  TXString name;
  void clear() {
    index = -1;
    name = TXString();
  }
};

// One typed array: a host memory block, the used count and the capacity.
struct ft12_array {
  void* data = nullptr;
  int32_t used = 0;
  int32_t capacity = 0;
};

class ft12 {
 public:
  // The sixteen arrays in their stored order.
  enum Array : int {
    kF64,
    kSI16,
    kBoolean,
    kSI32,
    kCS,
    kLdkram,
    kLinienkram,
    kFarbkram,
    kMusterkram,
    kFk,
    kAttrkram9,
    kAttrkram10,
    kKk9,
    kTxtk,
    kPfeilkram,
    kPfeilgroessekram,
    kArrayCount
  };
  static size_t element_size(int array);
  // The growth code of an array ('f', 'F', 'b', 'L', 's', 'a', ...).
  static char growth_code(int array);

  explicit ft12(KDObjectHandle owner = nullptr);
  ~ft12();
  ft12(const ft12&) = delete;
  ft12& operator=(const ft12&) = delete;

  // ---- life cycle ----
  // A table without arrays at the current version and format.
  void init(KDObjectHandle owner);
  void free_arrays();
  void clear_array_descriptors();
  void set_owner(KDObjectHandle owner) { m_owner = owner; }
  void prepare_for_text_read(kx_file_id* source);
  void prepare_for_text_write(kx_file_id* target);
  void prepare_for_tag_read(KDObjectHandle source);
  void prepare_for_tag_write(KDObjectHandle target);
  void clear_io_marks();
  void clear_text_marks() { m_text_read = m_text_write = 0; }
  void clear_tag_read_mark() { m_tag_read = 0; }
  void set_keep_attributes(uint8_t on) { m_keep_attributes = on; }
  void set_cut_long_strings(uint8_t on) { m_cut_long_strings = on; }
  void set_apply_classes_off(uint8_t on) { m_apply_classes_off = on; }
  int32_t string_count() const;
  // Every format flag from m_version.
  void set_format_from_version();

  // ---- plain values by index ----
  bool get_f64(int32_t index, double& out) const;
  bool set_f64(int32_t index, const double& value);
  bool get_short(int32_t index, int16_t& out) const;
  bool set_sint16(int32_t index, const int16_t& value);
  bool set_boolean(int32_t index, const uint8_t& value);
  bool get_long(int32_t index, int32_t& out) const;
  bool set_long(int32_t index, const int32_t& value);
  // A length stored in metres, given and read in millimetres.
  bool get_coord(int32_t index, double& out) const;
  bool set_coord(int32_t index, const double& mm);

  // ---- strings (narrow, at most 255 bytes; dst holds 256) ----
  bool get_cs(int32_t index, char* dst) const;
  bool set_cs(int32_t index, const char* s);
  bool get_cs_gepackt(int32_t index, char* dst) const;
  bool set_cs_gepackt(int32_t index, const char* s);
  bool get_cs_pstr(int32_t index, unsigned char* dst) const;
  bool set_cs_pstr(int32_t index, const unsigned char* ps);
  kxerror build_cs_offsets();
  bool strings_from_tag() const;

  // ---- records by index (stored form; class and texture records widened) ----
  bool get_ldkram_record(int32_t index, ldkram& out) const;
  bool set_ldkram_record(int32_t index, const ldkram& r);
  bool get_linienkram_record(int32_t index, linienkram& out) const;
  bool set_linienkram_record(int32_t index, const linienkram& r);
  bool get_farbkram_record(int32_t index, farbkram& out) const;
  bool set_farbkram_record(int32_t index, const farbkram& r);
  bool get_musterkram_record(int32_t index, musterkram9_tag& out) const;
  bool set_musterkram_record(int32_t index, const musterkram9_tag& r);
  bool get_fk_record(int32_t index, fontkram& out) const;
  bool set_fk_record(int32_t index, const fontkram& r);
  bool get_attrkram9_record(int32_t index, attrkram9& out) const;
  bool set_attrkram9_record(int32_t index, const attrkram9& r);
  bool get_attrkram10_record(int32_t index, attrkram10& out) const;
  bool set_attrkram10_record(int32_t index, const attrkram10& r);
  bool get_kk9_record(int32_t index, kk& out) const;
  bool set_kk9_record(int32_t index, const kk& r);
  bool get_txtk_record(int32_t index, texturekram_b& out) const;
  bool set_txtk_record(int32_t index, const texturekram_b& r);
  bool get_pfeilkram(int32_t index, pfeilkram& out) const;
  bool set_pfeilkram(int32_t index, const pfeilkram& r);
  // ---- records by index as attribute classes (converted through their
  // import and export; a getter that fails leaves the class's defaults) ----
  bool get_farbkram(int32_t index, farbkram14& out) const;
  bool set_farbkram(int32_t index, const farbkram14& v);
  bool get_ldkram(int32_t index, ldkram14& out) const;
  bool set_ldkram(int32_t index, const ldkram14& v);
  bool get_linienkram(int32_t index, linienkram14& out) const;
  bool set_linienkram(int32_t index, const linienkram14& v);
  bool get_musterkram(int32_t index, musterkram14& out) const;
  bool set_musterkram(int32_t index, const musterkram14& v);
  bool get_kk9(int32_t index, klassenkram14& out) const;
  bool set_kk9(int32_t index, const klassenkram14& v);
  bool get_fk(int32_t index, fontkram14& out) const;
  bool set_fk(int32_t index, const fontkram14& v);
  bool get_txtk(int32_t index, texturekram14& out) const;
  bool set_txtk(int32_t index, const texturekram14& v);
  bool get_attrkram9(int32_t index, attrkram14& out) const;
  bool set_attrkram9(int32_t index, const attrkram14& v);
  bool get_attrkram10(int32_t index, attrkram14& out) const;
  bool set_attrkram10(int32_t index, const attrkram14& v);
  // Each stored fill record (also those of the general attribute sets)
  // resolved against the document (missing resources imported where they
  // can be), every fill kind allowed.
  void resolve_pattern_attributes(CallBackBlock* cb);
  // Brings the stored records up to the document: fills first, then font
  // records completed (default face, font index, missing sizes), texture
  // names resolved (missing ones imported where they can be), class records
  // of kind none or dimension lose their name, thickness indices renumbered
  // once.
  void resolve_attributes(CallBackBlock* cb);

  // ---- allocation and growth ----
  // Allocates n entries (copied from data, else the array's new-entry value)
  // while m_alloc_arrays is set; out of memory: *err = onFailure.
  void init_array(int array, const void* data, int32_t n, kxerror onFailure, kxerror* err);
  void init_cs_array(int32_t n, int16_t maxLen, kxerror onFailure, kxerror* err);
  // The arrays a KX object's record starts with: reals 80, 16-bit 50,
  // 32-bit 20, 7 texts of at most 150 units, fonts 2, colours 15, patterns
  // 25, lines 8, attribute records 6, classes 16, arrows 1, textures 6. The
  // first failure is onFailure in the answer.
  kxerror init_object_record_arrays(const kxerror& onFailure);
  // Copies the first n entries (at most the capacity) out.
  void read_array(int array, void* dst, int32_t n, kxerror onFailure, kxerror* err) const;
  // The same per array, under the names the record readers and writers use.
  void init_f64_array(const void* d, int32_t n, kxerror f, kxerror* e) { init_array(kF64, d, n, std::move(f), e); }
  void init_short_array(const void* d, int32_t n, kxerror f, kxerror* e) { init_array(kSI16, d, n, std::move(f), e); }
  void init_boolean_array(const void* d, int32_t n, kxerror f, kxerror* e) { init_array(kBoolean, d, n, std::move(f), e); }
  void init_long_array(const void* d, int32_t n, kxerror f, kxerror* e) { init_array(kSI32, d, n, std::move(f), e); }
  void init_array_5(const void* d, int32_t n, kxerror f, kxerror* e) { init_array(kLdkram, d, n, std::move(f), e); }
  void init_array_6(const void* d, int32_t n, kxerror f, kxerror* e) { init_array(kLinienkram, d, n, std::move(f), e); }
  void init_farbkram_array(const void* d, int32_t n, kxerror f, kxerror* e) { init_array(kFarbkram, d, n, std::move(f), e); }
  void init_musterkram_array(const void* d, int32_t n, kxerror f, kxerror* e) { init_array(kMusterkram, d, n, std::move(f), e); }
  void init_fk_array(const void* d, int32_t n, kxerror f, kxerror* e) { init_array(kFk, d, n, std::move(f), e); }
  void init_attrkram9_array(const void* d, int32_t n, kxerror f, kxerror* e) { init_array(kAttrkram9, d, n, std::move(f), e); }
  void init_attrkram10_array(const void* d, int32_t n, kxerror f, kxerror* e) { init_array(kAttrkram10, d, n, std::move(f), e); }
  void init_kk9_array(const void* d, int32_t n, kxerror f, kxerror* e) { init_array(kKk9, d, n, std::move(f), e); }
  void init_txtk_array(const void* d, int32_t n, kxerror f, kxerror* e) { init_array(kTxtk, d, n, std::move(f), e); }
  void init_pfeilkram_array(const void* d, int32_t n, kxerror f, kxerror* e) { init_array(kPfeilkram, d, n, std::move(f), e); }
  void init_array_15(const void* d, int32_t n, kxerror f, kxerror* e) { init_array(kPfeilgroessekram, d, n, std::move(f), e); }
  void read_f64_array(void* d, int32_t n, kxerror f, kxerror* e) const { read_array(kF64, d, n, std::move(f), e); }
  void read_short_array(void* d, int32_t n, kxerror f, kxerror* e) const { read_array(kSI16, d, n, std::move(f), e); }
  void read_boolean_array(void* d, int32_t n, kxerror f, kxerror* e) const { read_array(kBoolean, d, n, std::move(f), e); }
  void read_long_array(void* d, int32_t n, kxerror f, kxerror* e) const { read_array(kSI32, d, n, std::move(f), e); }
  void read_array_5(void* d, int32_t n, kxerror f, kxerror* e) const { read_array(kLdkram, d, n, std::move(f), e); }
  void read_array_6(void* d, int32_t n, kxerror f, kxerror* e) const { read_array(kLinienkram, d, n, std::move(f), e); }
  void read_farbkram_array(void* d, int32_t n, kxerror f, kxerror* e) const { read_array(kFarbkram, d, n, std::move(f), e); }
  void read_musterkram_array(void* d, int32_t n, kxerror f, kxerror* e) const { read_array(kMusterkram, d, n, std::move(f), e); }
  void read_fk_array(void* d, int32_t n, kxerror f, kxerror* e) const { read_array(kFk, d, n, std::move(f), e); }
  void read_attrkram9_array(void* d, int32_t n, kxerror f, kxerror* e) const { read_array(kAttrkram9, d, n, std::move(f), e); }
  void read_attrkram10_array(void* d, int32_t n, kxerror f, kxerror* e) const { read_array(kAttrkram10, d, n, std::move(f), e); }
  void read_kk9_array(void* d, int32_t n, kxerror f, kxerror* e) const { read_array(kKk9, d, n, std::move(f), e); }
  void read_txtk_array(void* d, int32_t n, kxerror f, kxerror* e) const { read_array(kTxtk, d, n, std::move(f), e); }
  void read_pfeilkram_array(void* d, int32_t n, kxerror f, kxerror* e) const { read_array(kPfeilkram, d, n, std::move(f), e); }
  void read_array_15(void* d, int32_t n, kxerror f, kxerror* e) const { read_array(kPfeilgroessekram, d, n, std::move(f), e); }
  // Grows the array of the code by increment entries of elementSize bytes.
  bool array_erweitern(char code, int32_t* capacity, int32_t increment, size_t elementSize);

  // ---- the compact tag ----
  kxerror read_tag(KDObjectHandle object, int32_t tag);
  kxerror write_tag(KDObjectHandle object, int32_t tag, bool storeNamedObjects = false);
  // The same, the error also handed to the caller's error object.
  kxerror read_tag(kxerror& out, KDObjectHandle object, int32_t tag) { return out = read_tag(object, tag); }
  kxerror write_tag(kxerror& out, KDObjectHandle object, int32_t tag, bool storeNamedObjects) {
    return out = write_tag(object, tag, storeNamedObjects);
  }
  // Bytes of the block without the host's 84-byte header.
  int64_t tag_block_size() const;
  // Reverses the byte order of every entry of every array up to its
  // capacity (numbers and records; booleans and string bytes stay), and of
  // the packed strings' lengths: the compact tag holds big-endian entries.
  void swap_arrays();
  // The header fields of the fixed layout (version, capacities, string
  // slots and their size) or of the growing one (version, used counts, the
  // packed store's bytes and strings, else the slots) in the other byte
  // order, in place.
  void swap_header_fixed();
  void swap_header_growing();
  // Every array's capacity set to its used count (the growing layout after
  // its header was read).
  void capacity_from_used();
  // All arrays at their header capacities (fromHeader) or the defaults.
  void allocate_arrays(kxerror& error, bool fromHeader);
  void allocate_default_arrays(kxerror& error) { allocate_arrays(error, false); }

  // ---- settings text ----
  void write_settings_text(kxerror& result, CallBackBlock* cb, kx_file_id* file);
  void read_settings_text(kxerror& result, CallBackBlock* cb, kx_file_id* file);
  void read_settings_line(CallBackBlock* cb, const TXString& line, int32_t section, kxerror& result);
  void prepare_old_text_format(CallBackBlock* cb, kxerror& result);

  // ---- names of resources the stored settings refer to (list 8) ----
  std::vector<TXString> stored_names() const { return accessory_names(8); }
  // Every list that exists emptied.
  void clear_name_lists();
  // The name lists owned by the table: each that exists is cleared, its
  // error marked as none and the list destroyed (as free_arrays does); or
  // all forgotten without destroying anything, m_has_named_resources
  // cleared (as init does, on a table that holds none).
  void delete_owned_objects();
  void forget_owned_objects();

  // ---- accessories: the resources the attributes passing through use ----
  // Lists 0..5 hold texture, hatch, image-fill, gradient, tile and line-type
  // names, 6 symbol definitions and 7 classes, 8 the names of resources
  // referenced by name; each without duplicates in the order first met,
  // created on first use.
  static constexpr int32_t kAccessoryLists = 9;
  void export_zubehoer_ps(kxerror& result, int32_t kind, const TXString& name);
  void add_symbol_name(const TXString& name);
  void add_class_name(const TXString& name);
  void add_resource_name(const TXString& name);
  // The names of a list (none for a list not made yet).
  std::vector<TXString> accessory_names(int32_t list) const;
  bool holds_name(int32_t list, const TXString& name) const;
  // The list, made when missing and `create` asks for it; null when it
  // could not be made.
  kx_ps_array* name_list(int32_t list, bool create);
  // A pattern's hatch, image, gradient or tile, a line's line type, a
  // texture's name, a general attribute set's pattern: nothing for what
  // follows its class, for solid lines and for a texture that is none.
  void add_pattern_accessory(const musterkram14& pattern, kxerror& result);
  void add_line_accessory(const linienkram14& line, kxerror& result);
  void add_texture_accessory(const texturekram14& texture, kxerror& result);
  void add_attribute_accessory(const attrkram14& set, kxerror& result);
  // A named class goes to list 7 while the table is written to a settings
  // text.
  void add_class_accessory(CallBackBlock* cb, const klassenkram14& value, kxerror& result);
  // The bookkeeping of an attribute that has just passed the cursor: it is
  // brought up to this document (resolved, with import of missing resources
  // when import_missing() says so; kept as stored with m_keep_attributes),
  // its thickness renumbered once, then its resources noted as above.
  void note_pattern(CallBackBlock* cb, musterkram14& pattern, kxerror& result);
  void note_texture(CallBackBlock* cb, texturekram14& texture, kxerror& result);
  void note_ldkram(ldkram14& thickness);
  void note_line(linienkram14& line, kxerror& result);
  void note_class(CallBackBlock* cb, klassenkram14& value, kxerror& result);
  void note_attribute(CallBackBlock* cb, attrkram14& set, kxerror& result);

  // ---- accessories beside a settings file ----
  // Writing a settings text first exports the resources of lists 0 to 7 as
  // carrier symbols into the settings location (the settings file's
  // folder); reading one first imports from the resources of that folder
  // what the document lacks. Both only for a table prepared for that file;
  // their results do not stop the text.
  void zubehoer_speichern(kxerror& result);
  void zubehoer_laden(kxerror& result);
  void export_definition(KDObjectHandle definition, const TXString& name, kxerror& result);
  // The missing entries of the six accessory lists, or of one, imported.
  void import_accessory_lists(kxerror& result, kx_zubehoer_satz& lists);
  void import_accessory_list(kxerror& result, zubehoerliste& list);
  // The settings file a table prepared for settings text reads or writes
  // (null otherwise), and its folder.
  const kx_file_id* settings_file() const;
  TXString settings_path() const;
  // A name of an instance among the owner's objects becomes the name of
  // its definition.
  void definition_name(TXString& name) const;
  // Writing a tag: symbol instances of the plug-in object's profile group
  // that the stored names do not name are deleted, every symbol definition
  // they name is placed there.
  void sync_profile_group_symbols(kxerror& result, KDObjectHandle pio);
  // The symbol-placing objects of a plug-in object's profile group, at most
  // 10, depth first through its member groups, each with its symbol's name
  // and its definition's name.
  struct placed_symbol {
    KDObjectHandle object = nullptr;
    TXString symbol, definition;
  };
  static void collect_profile_group_symbols(KDObjectHandle pio, std::vector<placed_symbol>& out);
  static void collect_group_symbols(KDObjectHandle group, std::vector<placed_symbol>& out);

  // ---- named resources of a compact tag ----
  // Classes, textures, fills and line types that the attributes name are
  // recorded by their index while a table with an owner is written, stored
  // with the owner beside the tag and collected again when it is read, so a
  // stored index finds the resource under its present name.
  kx_named_objects& named_objects() { return m_named_objects; }
  const kx_named_objects& named_objects() const { return m_named_objects; }
  bool tag_resources_enabled(const kxerror& result) const;
  static bool is_named_fill_position(const musterkram14& pattern);
  static bool is_named_line_type(const linienkram14& line);
  void record_class(const klassenkram14& value, kxerror& result);
  void restore_class(klassenkram14& value, int32_t stored, kxerror& result);
  void record_texture(const texturekram14& value, kxerror& result);
  void restore_texture(texturekram14& value, int32_t stored, kxerror& result);
  void record_pattern(const musterkram14& value, kxerror& result);
  void restore_pattern(musterkram14& value, int32_t stored, kxerror& result);
  void record_line_type(const linienkram14& value, kxerror& result);
  void restore_line_type(linienkram14& value, int32_t stored, kxerror& result);
  // Writing a tag. `context` is the flag the tag writer hands on: the value
  // tables' own list of what they use calls it the creation's context, the
  // name table that creates the objects takes it as its undo switch, and
  // the name table's own form holds.
  void store_named_objects(kxerror& result, KDObjectHandle owner, bool context);
  void collect_named_objects(kxerror& result, KDObjectHandle owner);
  // Removes the first group of the owner's profile group that carries the
  // accessory group's data.
  void remove_accessory_group(KDObjectHandle owner);
  // ---- the carrier group of accessories (switched off: m_accessory_group) ----
  // While a tag is written with the carrier group on, the resources the
  // attributes name are noted by index and kind (1 texture, 2 class, 3 fill
  // resource, 4 line type), at most 1000, each once; the index table goes
  // with the owner as tagged data 'KX3k', one tiny object per entry in a
  // group ('KXz=') in the owner's profile group.
  struct accessory_entry {
    int32_t index = 0;
    int16_t kind = -1;
  };
  static constexpr int32_t kMaxAccessoryEntries = 1000;
  // 1000 entries of index 0 and kind -1, none counted.
  void reset_accessory_index();
  void register_accessory(kxerror& result, const TXString& name, int16_t kind);
  std::vector<accessory_entry> accessory_index() const;
  void write_accessory_index(kxerror& result);
  void store_accessory_group(kxerror& result, KDObjectHandle owner);
  // Whether missing resources may be imported while resolving.
  uint8_t import_missing() const { return m_apply_classes_off ? 0 : m_tag_read; }
  uint8_t get_apply_classes_off() const { return m_apply_classes_off; }

  // The array of that number (kF64 ... kPfeilgroessekram).
  ft12_array& array(int a) { return this->*array_member(a); }
  const ft12_array& array(int a) const { return this->*array_member(a); }

  // ---- members ----
  int32_t m_tag = 0;
  int32_t m_version = kft12_current_version;
  int32_t m_file_version = -1;
  int16_t m_reserved16 = 0;
  uint8_t m_apply_classes_off = 0;
  uint8_t m_keep_attributes = 0;
  KDObjectHandle m_owner = nullptr;
  // Whether the last read through the codec replaced the table's arrays by
  // the block's: only those are swapped back after a refused block.
  bool m_codec_took_arrays = false;
  void* m_io_target = nullptr;

 private:
  // The nine name lists, made on first use.
  kx_ps_array* m_zubehoer_strings[kAccessoryLists] = {};

 public:
  uint8_t m_has_named_resources = 0;
  kx_named_objects m_named_objects;
  // The accessory index table: resource index and kind of each entry.
  int32_t m_accessory_values[kMaxAccessoryEntries] = {};
  int16_t m_accessory_kinds[kMaxAccessoryEntries] = {};
  int32_t m_accessory_count = 0;
  uint8_t m_text_read = 0, m_text_write = 0, m_tag_read = 0, m_tag_write = 0, m_prepared = 0;

  // The sixteen arrays, in their stored order.
  ft12_array m_f64, m_si16, m_boolean, m_si32, m_cs, m_ldkram, m_linienkram, m_farbkram, m_musterkram, m_fk,
      m_attrkram9, m_attrkram10, m_kk9, m_txtk, m_pfeilkram, m_pfeilgroessekram;
  int32_t m_max_cs = 0;      // fixed string slots
  int32_t m_max_len_cs = 0;  // bytes per slot
  // The packed store: bytes used and allocated (the m_cs block), the
  // strings' lengths and their start offsets.
  int32_t m_cs_used = 0;
  int32_t m_cs_capacity = 0;
  int16_t* m_cs_len = nullptr;
  int32_t m_cs_count = 0;
  int32_t m_cs_len_capacity = 0;

  uint8_t m_packed = 1;
  uint8_t m_dynamic = 1;
  uint8_t m_reserved_bytes[2] = {0, 0};  // always 0
  uint8_t m_no_kk9 = 1, m_no_txtk = 1, m_no_attrkram9 = 1, m_no_attrkram10 = 1, m_no_musterkram = 1,
          m_no_farbkram = 1, m_no_linienkram = 1, m_no_ldkram = 1, m_no_fk = 1, m_no_pfeilkram = 1,
          m_no_pfeilgroessekram = 1;
  uint8_t m_alloc_arrays = 0;
  // Format flags, derived from the version.
  uint8_t m_coord_units = 1, m_arrows14 = 1, m_colour_rgb_only = 0, m_text_escapes = 1, m_colour_by_name = 1,
          m_colour_document_index = 0, m_pattern_flags_v20 = 1, m_flag_words_whole = 1, m_arrow_thickness_f64 = 1,
          m_texture_extra = 1, m_class_kind = 1, m_error_params = 1, m_named_resources = 1, m_line_type_2014 = 1,
          m_line_type_ref = 1, m_line_type_name = 1, m_error_names = 1, m_opacity_split = 1, m_long_strings = 1,
          m_long_names = 1, m_utf8_text = 1;
  // The carrier group of accessories is switched off: nothing sets it.
  uint8_t m_accessory_group = 0;
  uint8_t m_reserved_flags[2] = {0, 0};  // unused
  int32_t m_reserved32 = 0;  // never read
  uint8_t m_cut_long_strings = 0;
  // The start offsets of the packed strings.
  int32_t* m_cs_offset = nullptr;
  int32_t m_cs_offset_used = 0;
  int32_t m_cs_offset_capacity = 0;

  // The superseded flag of a record array (null for the plain arrays).
  const uint8_t* superseded_flag(int array) const;

 private:
  static ft12_array ft12::*array_member(int a);

 public:

 private:
  template <class R>
  bool get_record(int array, int32_t index, R& out, bool requireBlock) const;
  template <class R>
  bool set_record(int array, int32_t index, const R& r);
  bool grow(int array, int32_t step);
  // The packed store: a string's bytes in place, and appending one.
  const char* packed_bytes(int32_t index, size_t& n) const;
  bool append_packed(int32_t index, const char* s, size_t length);
  // The codec between the table and its stored block: direction 1 reads
  // the record into the table, 0 writes the table into the record. It moves
  // the arrays' bytes as they stand (the callers change their byte order
  // around it). Reading, a block older than the IFC data clears the IFC data
  // of the table's owner when the owner has no custom property sets. The
  // error is left in `error` and answered.
  kxerror tag_codec(kxerror& error, KDObjectHandle record, uint8_t direction);
  // The array blocks and the packed store's lengths and offsets alone.
  void free_array_blocks();
  void fill_new(int array, int32_t from, int32_t to);
  // Entries from..to-1 of a block of the array's entries as new entries.
  static void fill_defaults(int array, void* block, int32_t from, int32_t to);
  void record_entry(uint8_t kind, int32_t index, kxerror& result);
  bool read_attribute_section(CallBackBlock* cb, kx_file_id* file, int array, int32_t& counter,
                              kxerror& result);

  // Key, value and converted value of the settings-text line reader.
  TXString m_line_key, m_line_value, m_line_converted;
};

// ---- the ordered cursor ----
class ft12_io {
 public:
  // Counters in the cursor's own order.
  enum Counter : int {
    cF64,
    cBoolean,
    cSI16,
    cSI32,
    cCS,
    cFk,
    cAttrkram9,
    cAttrkram10,
    cTxtk,
    cKk9,
    cFarbkram,
    cMusterkram,
    cLinienkram,
    cLdkram,
    cPfeilkram,
    cPfeilgroessekram,
    cCount
  };

  ft12_io();
  void reset();
  void set_read_mode() { m_mode = 1; }
  void set_write_mode() { m_mode = 0; }
  bool reading() const { return m_mode == 1; }
  void set_preset_error(const kxerror& e) { m_preset = e; }
  const kxerror& preset_error() const { return m_preset; }
  int16_t data_version() const { return m_data_version; }
  void set_data_version(int16_t v) { m_data_version = v; }
  int32_t counter(int c) const { return m_counters[c]; }
  // Reserved queries of the cursor's interface, one per kind of value in the
  // counters' order: each answers 0, and nothing calls them.
  int32_t spare_f64() const { return 0; }
  int32_t spare_boolean() const { return 0; }
  int32_t spare_si16() const { return 0; }
  int32_t spare_si32() const { return 0; }
  int32_t spare_cs() const { return 0; }
  int32_t spare_fk() const { return 0; }
  int32_t spare_attrkram9() const { return 0; }
  int32_t spare_attrkram10() const { return 0; }
  int32_t spare_txtk() const { return 0; }
  int32_t spare_kk9() const { return 0; }
  int32_t spare_farbkram() const { return 0; }
  int32_t spare_musterkram() const { return 0; }
  int32_t spare_linienkram() const { return 0; }
  int32_t spare_ldkram() const { return 0; }
  int32_t spare_pfeilkram() const { return 0; }
  int32_t spare_pfeilgroessekram() const { return 0; }
  // Copies the counters into the table's used counts (records only where
  // the table stores that attribute as records).
  void apply_counts(ft12* table) const;

  // Also called transfer_short and transfer_long where the railing's,
  // grade's and plant's account speaks of them; the two texts differ, and
  // the value table's own routines name them transfer_si16 and
  // transfer_si32, which hold.
  void transfer_si16(int16_t& v, ft12& t, const TXString& key, kxerror& e);
  void transfer_si32(int32_t& v, ft12& t, const TXString& key, kxerror& e);
  void transfer_f64(double& v, ft12& t, const TXString& key, kxerror& e);
  void transfer_f64_pair(double& a, double& b, ft12& t, const TXString& key, kxerror& e);
  void transfer_boolean(uint8_t& v, ft12& t, const TXString& key, kxerror& e);
  void transfer_boolean(bool& v, ft12& t, const TXString& key, kxerror& e);
  void transfer_version(int16_t& v, ft12& t, kxerror& e);
  // A length-prefixed string in one slot.
  void transfer_cs_slot(unsigned char* ps, ft12& t, const TXString& key, kxerror& e);
  // A length-prefixed string over one or more slots (repeat keys).
  void transfer_pstring(unsigned char* ps, ft12& t, const TXString& key, TXStringEncoding enc, kxerror& e);
  void transfer_cstring(char* s, ft12& t, const TXString& key, kxerror& e);
  // A NUL-terminated text in a buffer of n bytes: a piece count, then pieces
  // of at most 200 bytes.
  void transfer_long_text(char* buffer, int32_t n, ft12& t, const TXString& key, TXStringEncoding enc, kxerror& e);
  void transfer_cs(TXString& text, ft12& t, const TXString& key, kxerror& e);
  void transfer_string(TXString& text, ft12& t, const TXString& key, TXStringEncoding enc, kxerror& e);
  void transfer_text(TXString& text, ft12& t, const TXString& key, kxerror& e);
  void transfer_text_limited(TXString& text, int32_t n, ft12& t, const TXString& key, kxerror& e);
  // A text through a buffer of kStringBufferBytes bytes: written as at most
  // 511 bytes of UTF-8 (cut at a character boundary) in the long form; read
  // from that long form whole and cut the same way, so that longer texts
  // stored through the long form stay readable; a table of the older layout
  // is read as the long form into the buffer itself.
  static constexpr int32_t kStringBufferBytes = 512;
  void transfer_string_buffer(TXString& text, ft12& t, const TXString& key, kxerror& e);
  void transfer_u64_text(uint64_t& v, ft12& t, const TXString& key, kxerror& e);
  void transfer_s64_text(int64_t& v, ft12& t, const TXString& key, kxerror& e);
  void transfer_u32_text(uint32_t& v, ft12& t, const TXString& key, kxerror& e);
  void transfer_resource_name(TXString& name, ft12& t, const TXString& key, bool recordForText, kxerror& e);
  // A kxerror value with its parameters.
  void transfer_error(kxerror& value, ft12& t, const TXString& key, kxerror& e);
  void transfer_error_params(kxerror& value, ft12& t, const TXString& key, kxerror& e);

  // One host colour-table index: tables written now hold the entry's four
  // colour components and its name (found again on reading); format 11
  // red, green and blue; older tables the index itself. A used colour
  // without an entry cannot be written (error 15 of the tag errors).
  void transfer_colour(int16_t& index, ft12& t, const TXString& key, bool used, kxerror& e);

  // The key-less forms pass an empty key.
  void transfer_si16(int16_t& v, ft12& t, kxerror& e) { transfer_si16(v, t, TXString(), e); }
  void transfer_si32(int32_t& v, ft12& t, kxerror& e) { transfer_si32(v, t, TXString(), e); }
  void transfer_f64(double& v, ft12& t, kxerror& e) { transfer_f64(v, t, TXString(), e); }
  void transfer_f64_pair(double& a, double& b, ft12& t, kxerror& e) { transfer_f64_pair(a, b, t, TXString(), e); }
  void transfer_boolean(uint8_t& v, ft12& t, kxerror& e) { transfer_boolean(v, t, TXString(), e); }
  void transfer_boolean(bool& v, ft12& t, kxerror& e) { transfer_boolean(v, t, TXString(), e); }
  void transfer_cs_slot(unsigned char* ps, ft12& t, kxerror& e) { transfer_cs_slot(ps, t, TXString(), e); }
  void transfer_pstring(unsigned char* ps, ft12& t, TXStringEncoding enc, kxerror& e) {
    transfer_pstring(ps, t, TXString(), enc, e);
  }
  void transfer_cstring(char* s, ft12& t, kxerror& e) { transfer_cstring(s, t, TXString(), e); }
  void transfer_long_text(char* buffer, int32_t n, ft12& t, TXStringEncoding enc, kxerror& e) {
    transfer_long_text(buffer, n, t, TXString(), enc, e);
  }
  void transfer_cs(TXString& text, ft12& t, kxerror& e) { transfer_cs(text, t, TXString(), e); }
  void transfer_string(TXString& text, ft12& t, TXStringEncoding enc, kxerror& e) {
    transfer_string(text, t, TXString(), enc, e);
  }
  void transfer_text(TXString& text, ft12& t, kxerror& e) { transfer_text(text, t, TXString(), e); }
  void transfer_text_limited(TXString& text, int32_t n, ft12& t, kxerror& e) {
    transfer_text_limited(text, n, t, TXString(), e);
  }
  void transfer_string_buffer(TXString& text, ft12& t, kxerror& e) { transfer_string_buffer(text, t, TXString(), e); }
  void transfer_u64_text(uint64_t& v, ft12& t, kxerror& e) { transfer_u64_text(v, t, TXString(), e); }
  void transfer_s64_text(int64_t& v, ft12& t, kxerror& e) { transfer_s64_text(v, t, TXString(), e); }
  void transfer_u32_text(uint32_t& v, ft12& t, kxerror& e) { transfer_u32_text(v, t, TXString(), e); }
  void transfer_resource_name(TXString& name, ft12& t, bool recordForText, kxerror& e) {
    transfer_resource_name(name, t, TXString(), recordForText, e);
  }
  void transfer_error(kxerror& value, ft12& t, kxerror& e) { transfer_error(value, t, TXString(), e); }
  void transfer_colour(int16_t& index, ft12& t, bool used, kxerror& e) { transfer_colour(index, t, TXString(), used, e); }

  // Records, each in its own array (older tables).
  void transfer_farbkram(farbkram& r, ft12& t, kxerror& e);
  void transfer_ldkram(ldkram& r, ft12& t, kxerror& e);
  void transfer_linienkram(linienkram& r, ft12& t, kxerror& e);
  void transfer_musterkram(musterkram9_tag& r, ft12& t, kxerror& e);
  void transfer_kk9(kk& r, ft12& t, kxerror& e);
  void transfer_pfeilkram(pfeilkram& r, ft12& t, kxerror& e);
  void transfer_attrkram9(attrkram9& r, ft12& t, kxerror& e);
  void transfer_attrkram10(attrkram10& r, ft12& t, kxerror& e);
  void transfer_fk(fontkram& r, ft12& t, kxerror& e);
  void transfer_txtk(texturekram_b& r, ft12& t, kxerror& e);

  // Records as plain values (tables written now).
  void transfer_farbkram_fields(farbkram& r, ft12& t, const TXString& key, kxerror& e);
  void transfer_linienkram_fields(linienkram& r, ft12& t, const TXString& key, kxerror& e);
  void transfer_ldkram_fields(ldkram& r, ft12& t, const TXString& key, kxerror& e);
  void transfer_musterkram_fields(musterkram9_tag& r, ft12& t, const TXString& key, kxerror& e);
  void transfer_class_fields(kk& r, ft12& t, const TXString& key, kxerror& e);
  void transfer_attrkram10_fields(attrkram10& r, ft12& t, const TXString& key, kxerror& e);

 private:
  void fail(kxerror& e) { e = m_preset; }
  int32_t m_counters[cCount];
  uint8_t m_mode = 0;
  int16_t m_data_version = 0;
  kxerror m_preset;

  // Colour-table answers of this walk. Neither the host's colour table nor
  // its preferences change while one object's settings move, and a walk
  // asks for the same few colours over and over (every attribute set has a
  // pen and a fill): each is asked of the host once per walk.
  // Entries are filled before they are counted.
  struct colour_memo {
    int16_t index;  // the colour index (writing) or the index found (reading)
    uint8_t found;  // writing: the table has an entry for the index
    double c[4];
    unsigned char name[256];
  };
  static constexpr uint32_t kColourMemo = 4;
  const colour_memo& written_colour(int16_t index);
  const colour_memo& read_colour(const double* c, const unsigned char* name);
  colour_memo m_written[kColourMemo];
  colour_memo m_read[kColourMemo];
  uint32_t m_written_seen = 0;
  uint32_t m_read_seen = 0;
};

// Repeat keys of strings spread over fixed slots.
void kx_repeat_key_make(int32_t n, unsigned char* out);
int32_t kx_repeat_key_count(const unsigned char* ps, const ft12& table);
// Pieces of e bytes for a string of slot length m; count 1 when nothing is
// split.
void kx_pstring_split(const unsigned char* ps, int32_t slotLength, int32_t largest, unsigned char pieces[][256],
                      int32_t& count, const ft12& table);
int32_t kx_long_text_piece_count(const char* text);
void kx_long_text_piece(const char* text, int32_t piece, int32_t count, unsigned char* out);

// ---- the error list of an object's last recalculation ----
class kxerror_list {
 public:
  static constexpr int32_t kSlots = 5;
  kxerror_list();
  void clear();
  // Lets the five error slots go, each error reset; the marks and switches
  // stay.
  void destroy() {
    for (kxerror& e : m_errors) e.reset_code();
  }
  kxerror get(int32_t position) const;
  void set(int32_t position, const kxerror& error);
  uint8_t slot_enabled(int32_t position) const;
  void set_slot_enabled(int32_t position, uint8_t on);
  uint8_t slot_mark(int32_t position) const;
  void set_slot_mark(int32_t position, uint8_t on);
  uint8_t option() const { return m_option; }
  void set_option(uint8_t v) { m_option = v; }
  uint8_t active() const { return m_active; }
  void set_active(uint8_t v) { m_active = v; }
  int32_t count() const { return m_count; }

 private:
  int32_t m_count = 0;
  uint8_t m_option = 0;
  uint8_t m_active = 0;
  uint8_t m_marks[kSlots];
  uint8_t m_enabled[kSlots];
  kxerror m_errors[kSlots];
};

// Puts the carrier group into the plug-in object's profile group in place of
// an earlier one ('KXz='), or makes it the profile group when the object has
// none; done tells whether the object took it. A group not taken is deleted.
void gruppe_ft12_in_profile_group_kopieren(ft12& table, kxerror& result, KDObjectHandle pio, KDObjectHandle group,
                                           bool* done);

// Moves length bytes between data and buffer at position, the way given
// (1 from the buffer into data, 0 from data into the buffer), and advances
// the position; does nothing once the error holds one.
void kx_block_move(kxerror& error, uint8_t* buffer, size_t& position, void* data, size_t length, uint8_t direction);
