// The custom-unit list: the 32 stamp units of a document kept together,
// with the order in which its stores are tried on loading (the session's
// data cache, the record format "KX_CustomUnits", the drawing header, the
// KX settings file and the custom-units text file) and where it is written
// back. Also the raw block the data cache keeps and the typed value table
// of the document tag and the settings file.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxerror.h"
#include "kx/kxstampunit.h"

struct CallBackBlock;
class ft12;
class ft12_io;
class kx_file_id;

inline constexpr int32_t kx_custom_units_capacity = 33;
inline constexpr int32_t kx_custom_units_version = 5;
// The block handed to the data cache: header, 33 entries of 62 bytes, two
// spare bytes and the list's error.
inline constexpr int32_t kx_custom_units_entry_size = 62;
inline constexpr int32_t kx_custom_units_block_size = 2132;
inline constexpr int32_t kx_custom_units_cache_id = 5;
inline constexpr const char* kKXCustomUnitsFormat = "KX_CustomUnits";
inline constexpr OSType kKXCustomUnitsTag =
    OSType('K') << 24 | OSType('X') << 16 | OSType('s') << 8 | OSType('u');
// Text 40 of the settings-file list names both files of the list.
inline constexpr int16_t kx_custom_units_file_number = 40;
inline constexpr const char* kKXCustomUnitsFileEnd = "+++Dateiende+++";
inline constexpr const char* kKXStampUnitStart = ">>Stempeleinheit:>>";
inline constexpr const char* kKXStampUnitEnd = "<<Stempeleinheit<<";

class kxse_array {
 public:
  kxse_array();
  void init();

  int32_t version() const { return m_version; }
  void set_version(int32_t v) { m_version = v; }
  int32_t count() const { return m_anz; }
  kxse& at(int32_t i) { return m_entries[i]; }
  const kxse& at(int32_t i) const { return m_entries[i]; }
  const kxerror& error() const { return m_error; }

  // The first of the entries in use with that kind; null when none.
  kxse* find(int32_t kind);
  // Entries 1 to 32 without a kind get their position as kind.
  void repair_kinds(CallBackBlock* doc, int32_t unused = 0);
  // Appends an entry with its defaults for every kind 1 to 32 the list
  // lacks, while there is room. Loading repairs the kinds after each one it
  // adds, so that a repaired entry can stand for a later kind.
  void add_missing_kinds(bool repairEach = false);
  void mark_spaced_kinds(int32_t tableVersion);

  // ---- loading (the out flag tells whether the units file failed to open) ----
  kxerror load_cached(CallBackBlock* doc, bool& unitsFileFailed, int32_t kind = -1);
  kxerror load(CallBackBlock* doc, bool& unitsFileFailed, int32_t kind = -1);
  kxerror load_from_files(CallBackBlock* doc, bool& unitsFileFailed, int32_t kind = -1);
  kxerror load_settings_file(CallBackBlock* doc, bool& unitsFileFailed, int32_t kind = -1);
  kxerror load_units_file(CallBackBlock* doc, bool& unitsFileFailed, int32_t kind = -1);

  // ---- the typed value table ----
  kxerror read_tag(CallBackBlock* doc, KDObjectHandle object);
  kxerror write_tag(CallBackBlock* doc, KDObjectHandle object) const;
  kxerror from_table(CallBackBlock* doc, ft12& table);
  kxerror to_table(CallBackBlock* doc, ft12& table) const;
  kxerror transfer(CallBackBlock* doc, ft12& table, ft12_io& cursor, int16_t version);

  // ---- the data cache's block ----
  void to_block(uint8_t* block) const;
  // False, the list untouched, unless size is exactly the block size.
  bool from_block(const void* block, int32_t size);

  // ---- saving ----
  void save(CallBackBlock* doc);
  void save_to_document(CallBackBlock* doc);
  void save_settings_file(CallBackBlock* doc) const;

  // ---- the custom-units text file ----
  void write_file(kx_file_id* file, kxerror& err) const;
  void read_file(kx_file_id* file, kxerror& err);
  void read_key_line(const TXString& line, kxerror& err, bool& headerFound);

 private:
  int32_t m_version;
  int32_t m_flags;
  int32_t m_anz;
  kxse m_entries[kx_custom_units_capacity];
  kxerror m_error;
};

// Texts of a length (metres) or an area (square metres) in the stamp unit
// of a value kind 1 to 32; the document's own formatting otherwise.
kxerror get_sondereinheiten_meter_cs(CallBackBlock* doc, int32_t kind, double metres, TXString& out);
kxerror get_sondereinheiten_meter_parts(CallBackBlock* doc, int32_t kind, double metres, se_string& out);
kxerror get_sondereinheiten_quadratmeter_cs(CallBackBlock* doc, int32_t kind, double squareMetres, TXString& out);
