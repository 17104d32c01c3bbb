// Accessory lists: the host's resource lists of one object type from the
// document, a content folder or the default content, with importing by name
// and the clean-up that deletes what an import brought along unasked. Six of
// them cover the accessory kinds. The CodeRef file keeps a real "MG" and an
// integer "CodeRef" of a plug-in. Replacement resources and the name-conflict
// rule of resource imports sit beside them.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "TXStringArray.h"
#include "YDTypes.h"
#include "kx/kxerror.h"

struct CallBackBlock;
class kx_ps_array;

class zubehoerliste {
 public:
  zubehoerliste() { init(); }
  void init();

  void collect_from_default_content(kxerror& error, int16_t type);
  void collect_from_current_document(kxerror& error, int16_t type);
  void collect_from_yd_folder_and_subfolder(kxerror& error, int16_t type, int16_t folder, const TXString& subfolder);

  void release_list();
  void forget_list();
  bool has_list() const { return m_list != -9876; }
  int32_t count() const { return m_count; }
  int16_t object_type() const { return m_type; }
  int32_t list_id() const { return m_list; }

  // The host's internal index of entry i (1-based); -1 when there is none.
  int32_t entry_index(int32_t i) const;
  void import_all(kxerror& error);
  void import_by_name(kxerror& error, const TXString& name, int32_t* index);
  void names_into(kx_ps_array& out) const;
  // Deletes what this list holds beyond the earlier one, keep names spared.
  void remove_new(const zubehoerliste& earlier);
  void add_keep_name(const TXString& name);
  bool is_keep_name(const TXString& name) const;
  int32_t keep_name_count() const { return int32_t(m_keep.GetSize()); }

 private:
  void collect(kxerror& error, int16_t type, int16_t folder, const TXString& subfolder, const char* routine);
  KDObjectHandle import_entry(int32_t i);
  int16_t m_type;
  int32_t m_count;
  int32_t m_list;
  TXStringArray m_keep;
};

// How many line types (type 96) the default content offers.
int32_t kx_count_default_line_types();

// The six accessory kinds: object types 97, 66, 119, 120, 108 and 96.
class kx_zubehoer_satz {
 public:
  static constexpr int kKinds = 6;
  static const int16_t kTypes[kKinds];
  kx_zubehoer_satz() = default;
  ~kx_zubehoer_satz() { release_all(); }
  kx_zubehoer_satz(const kx_zubehoer_satz&) = delete;
  kx_zubehoer_satz& operator=(const kx_zubehoer_satz&) = delete;

  void reset();
  void release_all();
  void collect_from_folder(kxerror& error, int16_t folder, const TXString& subfolder);
  void collect_from_document(kxerror& error) { collect_from_folder(error, 0, TXString()); }
  void remove_new_resources(const kx_zubehoer_satz& earlier);
  void note_imported(const TXString& name);
  zubehoerliste& list(int k) { return m_lists[k]; }

 private:
  zubehoerliste m_lists[kKinds];
};

// The CodeRef file: settings file of the given number in the plug-in
// settings-file list.
class kx_coderef_datei {
 public:
  kx_coderef_datei() { reset(); }
  void reset() {
    m_mg = 75.0;
    m_coderef = -1;
  }
  void read(kxerror& error, int32_t fileNumber);
  void write(kxerror& error, int32_t fileNumber) const;
  // With MG above 0: MG becomes property 16 of the plug-in object type of
  // the code reference; then the plug-in objects of the KX object id (above
  // 0) are selected again so the host redraws them.
  void apply(kxerror& error, int32_t kxObjectId) const;
  double m_mg;
  int32_t m_coderef;
};

// The rule a resource import follows on a name conflict; its answers are
// the host's name call-back codes: mode 0 answers 0 (the document's resource
// takes the entry's content) while the document holds the name, else 1;
// mode 1 answers 1 (the document's resource is kept); mode 2 answers 2 (the
// entry comes in under the new name, when one is given); other modes are
// answered as they are (the import is cancelled).
struct kx_resource_conflict_env {
  TXString new_name;
  int32_t mode = 0;
  TXString name;  // the name in conflict
};
int32_t kx_resource_conflict_rule(TXString& name, const kx_resource_conflict_env* rule);
// The same as the host's import call-back; the context is the environment.
int32_t kx_resource_conflict_callback(int32_t question, void* context);

// A copy of the document's "Replacement-<kind>" resource of the type (66
// hatch, 97 texture, 108 tile, 119 image, 120 gradient), or that resource
// imported from the plug-in components folder of the folder specifier, named
// as given; null when none was obtained.
KDObjectHandle kx_get_replacement_resource(CallBackBlock* cb, const TXString& name, int16_t type, int16_t folder);
