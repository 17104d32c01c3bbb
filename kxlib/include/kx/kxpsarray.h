// Lists of named entries: parameter sets, files and folders found in the KX
// preference folders, names offered by pop-ups. Each entry keeps its name,
// where it was found (location code and workgroup), its kind (0 a plain
// name, 2 a folder, 3 a file), a flag word and values of the caller.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "YDTypes.h"
#include "kx/kxarray.h"
#include "kx/kxerror.h"

struct CallBackBlock;
class kx_file_id;
class kx_file_path;
class kx_settings_location;

struct kx_ps {
  TXString m_name;
  int32_t m_location = 0;
  int32_t m_workgroup = 0;
  int16_t m_kind = 0;
  int32_t m_flags = 0;
  int32_t m_value1 = 0;
  int32_t m_value2 = 0;
  int32_t m_reserved[3] = {0, 0, 0};
  int64_t m_extra = 0;
  int16_t m_short1 = -1;
  int16_t m_short2 = -1;

  kx_ps() = default;
  explicit kx_ps(const TXString& name) : m_name(name) {}

  const TXString& get_name() const { return m_name; }
  void set_name(const TXString& name) { m_name = name; }
  bool is_marked() const;
  void set_marked(bool on);
  void set_kind_name() { m_kind = 0; }
  void set_kind_folder() { m_kind = 2; }
  void set_kind_file() { m_kind = 3; }
  bool is_folder() const { return m_kind == 2; }
  bool is_file() const { return m_kind == 3; }
};

// Picks the name operation kx_ps_array adds after the template's eighteen,
// which has the key-text slot's name and arguments.
struct kx_ps_entry_slot {};
inline constexpr kx_ps_entry_slot kx_ps_entry{};

class kx_ps_array : public kxarray<kx_ps> {
 public:
  static constexpr int16_t kPlainName = 0;
  static constexpr int16_t kFolder = 2;
  static constexpr int16_t kFile = 3;

  kx_ps_array() { clear_search(); }

  void spare1() override {}
  int compare(const kx_ps* a, const kx_ps* b) override;
  // The list's key text of an entry: its name, through the added get_name.
  TXString& get_name(int index, TXString& name) override;
  // The entry's name; the empty text for an index outside the list.
  virtual TXString& get_name(int index, TXString& name, kx_ps_entry_slot);
  // An index past the end grows the list with new entries up to it.
  virtual bool set_name(int index, const TXString& name);
  virtual void insert_with_name(int index, const TXString& name);

  void reset();
  void clear_search();
  void remove_all();

  int find(const TXString& name);
  // Both names without a final ".txt" or ".TXT".
  int find_ignoring_txt(const TXString& name);
  // No duplicates, except the separator "-".
  void add_name(const TXString& name);
  void add_name_with_value(const TXString& name, int32_t value);
  void remove_name(const TXString& name);
  void append_from(const kxarray<kx_ps>* other);
  void assign_from(const kx_ps_array* other);
  void assign_from_base(const kxarray<kx_ps>* other);

  bool is_marked(int index);
  void set_marked(int index, bool on);
  int32_t get_location(int index);
  int32_t get_workgroup(int index);
  int32_t get_value1(int index);
  int32_t get_value2(int index);
  void set_location(int index, int32_t value);
  void set_workgroup(int index, int32_t value);
  void set_value1(int index, int32_t value);
  void set_value2(int index, int32_t value);
  void get_location_of(int index, int32_t& location, int32_t& workgroup);
  void set_location_of(int index, int32_t location, int32_t workgroup);
  bool is_folder(int index);
  bool is_file(int index);
  bool is_folder(const TXString& name);
  bool is_file(const TXString& name);
  void get_location_label(CallBackBlock* module, int index, TXString& out);
  void sort_by_name() { sort(); }
  // The sorted names of the symbol definitions placed in the document.
  void collect_symbol_names();

  // ---- parameter sets across the preference folders ----
  void collect(CallBackBlock* module, bool folders, bool files, bool fourSubfolders, int32_t folderCode,
               const TXString& sub1, const TXString& sub2, const TXString& sub3, const TXString& sub4);
  void collect_in_subfolders(CallBackBlock* module, bool folders, bool files, int32_t standardFolder,
                             const TXString& sub1, const TXString& sub2, const TXString& sub3, const TXString& sub4);
  void collect_in_kx_folder(CallBackBlock* module, bool folders, bool files, int32_t subfolder);
  void collect_for_settings(bool folders, bool files, const kx_settings_location* location);
  // Set names come from users: a name that would leave its folder (a path
  // separator, "." or "..") or is empty is refused.
  kxerror get_file_path_read(CallBackBlock* module, const TXString& name, kx_file_path* path);
  kxerror get_file_path_write(CallBackBlock* module, const TXString& name, kx_file_path* path);
  kxerror delete_entry(CallBackBlock* module, const TXString& name);
  kxerror delete_folder_entry(CallBackBlock* module, const TXString& name);
  kxerror rename_entry(CallBackBlock* module, const TXString& name, const TXString& newName);
  kxerror rename_folder_entry(CallBackBlock* module, const TXString& name, const TXString& newName);
  kxerror duplicate_entry(CallBackBlock* module, const TXString& name, const TXString& newName);
  kxerror duplicate_folder_entry(CallBackBlock* module, const TXString& name, const TXString& newName);
  bool check_changeable(CallBackBlock* module, const TXString& name, bool flag);

  // ---- parameter-set files ----
  kxerror read_file(CallBackBlock* module, int16_t subfolder, int32_t fileNumber);
  kxerror read_open_file(CallBackBlock* module, kx_file_id* file);
  kxerror write_file(CallBackBlock* module, int16_t subfolder, int32_t fileNumber);
  kxerror write_open_file(CallBackBlock* module, kx_file_id* file);

  int32_t folder_code() const { return m_folder_code; }
  bool four_subfolder_mode() const { return m_four_subfolders; }

 private:
  void parse_line(const TXString& line, kxerror& error);
  // Adds the symbol names of the object and of everything inside it.
  void visit_symbols(KDObjectHandle object);
  kxerror entry_path(CallBackBlock* module, int32_t location, int32_t workgroup, const TXString& name,
                     kx_file_path* path);

  int32_t m_folder_code = -1;
  TXString m_subfolder[4];
  bool m_four_subfolders = false;
  kx_ps m_scratch[3];
  TXString m_scratch_text[3];
};

// The end marker of parameter-set files.
inline constexpr const char* kKXParameterSetEnd = "<!!KX_PSA_EOF!!>";

// Entries of found files get kind 3, of found folders kind 2; both lists are
// appended to the target (files first) and emptied.
void kx_merge_found_entries(CallBackBlock* module, kx_ps_array* files, kx_ps_array* folders, kx_ps_array* target);
// A parameter-set name that stays inside its folder; the refusal names the
// rule the name broke (string file 14508).
bool kx_set_name_stays_in_folder(const TXString& name, kxerror& error);
