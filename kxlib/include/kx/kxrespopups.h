// Resource pop-ups of KX dialogs: the entry table of one pop-up (document
// resources by host index, library entries of a host resource list that are
// imported only when chosen, plain text lines; at most 5000 entries, the
// overflow reported once), and the chosen value of a resource-name pop-up.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "HostTypes.h"
#include "IResourceManagerContent.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "ydfc/tools/ResourceListCategorized.h"
#include "kx/kxattrwalk.h"
#include "kx/kxerror.h"

inline constexpr int32_t kKXPopupItems = 5000;

struct zubehoer_popup_item {
  int16_t kind = 0;  // 1 library entry, 2 text line, 3 document resource
  int32_t list_index = -1;
  int32_t value = 0;
  TXString text;
};

class zubehoer_popup_info {
 public:
  zubehoer_popup_info();
  ~zubehoer_popup_info();
  zubehoer_popup_info(const zubehoer_popup_info&) = delete;
  zubehoer_popup_info& operator=(const zubehoer_popup_info&) = delete;

  void reset();
  void forget_list() {
    list_id = -9876;
    list_count = 0;
  }
  void free();
  void release_list();
  bool has_list() const { return list_id != -9876; }
  void build_list(int16_t objectType, int32_t folderKind, const TXString& subfolder);
  zubehoer_popup_item* add_item();
  zubehoer_popup_item* add_resource(const TXString& name, int32_t index);
  zubehoer_popup_item* add_text(const TXString& text);
  zubehoer_popup_item* add_list_entry(int32_t listIndex);
  void clear() { m_anz_menu_items = 0; }
  zubehoer_popup_item* item_at(int32_t i) const;
  void entry_text(int32_t n, TXString& out) const;
  int32_t find_entry(const TXString& name) const;
  // Imports a library entry the document does not have yet; the document
  // object, or null.
  KDObjectHandle import_entry(int32_t n);
  int32_t count() const { return m_anz_menu_items; }

  int32_t list_id = -9876;
  int32_t list_count = 0;
  bool error_shown = false;

 private:
  std::array<std::unique_ptr<zubehoer_popup_item>, kKXPopupItems> m_it;
  int32_t m_anz_menu_items = 0;
};

struct kx_resource_choice {
  TXString name;
  int32_t bits = 0;
  int32_t folder = -1;

  // Bits 1 and 2 are bit numbers of the option word (values 2 and 4), as
  // the flag-word helpers count them.
  void reset() { *this = kx_resource_choice(); }
  bool is_chosen() const { return (bit1() && bit2()) || !name.IsEmpty(); }
  bool bit1() const { return kx_test_bit(bits, 1); }
  void set_bit1(bool on) { kx_set_bit(bits, 1, on); }
  bool bit2() const { return kx_test_bit(bits, 2); }
  void set_bit2(bool on) { kx_set_bit(bits, 2, on); }
};

// The shown name of a resource-name pop-up entry ("???" for none).
void kx_resource_display_name(const TXString& name, TXString& out);

class kx_lm_dlg;

// The record of a dialog's resource-name pop-up group: which name array
// (document or library) each control entry comes from, and a small cache
// of the display names of the library folders the names are decorated with.
inline constexpr int32_t kKXResourcePopupEntries = 500;
inline constexpr int16_t kKXResourceFolderCache = 20;

class kx_resource_popup_info {
 public:
  kx_resource_popup_info() { reset(); }

  void reset();
  void clear_entries();
  // Appends the text to the pop-up control with the indices of its name in
  // the document and the library array (-1 for none); nothing without a
  // dialog, when add is false, for an empty text or past 500 entries.
  void add_entry(kx_lm_dlg* dialog, bool add, const TXString& text, int32_t documentIndex, int32_t libraryIndex);
  // The display name of a host library folder (cached; empty on failure,
  // for codes of 0 or less and once the cache is full).
  void folder_name(int32_t folderCode, TXString& out);
  static void display_name(const TXString& name, TXString& out) { kx_resource_display_name(name, out); }
  int32_t document_index(int32_t entry) const;  // 0-based control entry, -1 for none
  int32_t library_index(int32_t entry) const;
  // The current choice as the caller exchanges it, and back.
  void get_choice(kx_resource_choice& out) const {
    out.name = chosen_name;
    out.bits = option_bits;
    out.folder = folder_code;
  }
  void set_choice(const kx_resource_choice& choice) {
    chosen_name = choice.name;
    option_bits = choice.bits;
    folder_code = choice.folder;
  }

  TXString chosen_name;
  int32_t option_bits = 0;
  int32_t folder_code = -1;
  int32_t control_id = -1;
  int32_t key = -1;
  int16_t enabled = 1;
  int32_t entry_count = 0;
  std::array<int32_t, kKXResourcePopupEntries> entry_to_document{};
  std::array<int32_t, kKXResourcePopupEntries> entry_to_library{};
  std::array<TXString, kKXResourceFolderCache> folder_names;
  std::array<int32_t, kKXResourceFolderCache> folder_codes{};
  int16_t cached_count = 0;
};

// One of the twelve fixed label texts of the host's own string files (style
// groups and buttons, IFC data, thumbnails); the not-found text when the
// host has none.
void kx_host_string(int32_t kind, TXString& out);

class kx_lm_dlg;
struct kx_dlg_event;

// A categorised resource pop-up of a KX dialog on the SDK's categorised
// list. It never lists the library's placeholder resources (named
// "__kx_fake__..."); every other resource is listed only when
// accept_resource answers true (nothing here: a list showing KX resources
// overrides it).
class kx_resource_list_categorized : public YDFC::Tools::YDResourceListCategorized {
 public:
  kx_resource_list_categorized() = default;
  ~kx_resource_list_categorized() override = default;

  // The document category of the options' object type (flag: one category
  // per resource folder), default texts.
  virtual void Setup(uint8_t options, uint8_t flag);
  virtual void on_resource_hook() {}
  virtual bool accept_resource(KDObjectHandle) { return false; }

  void reset_options();
  // Sets the categories up and installs the placeholder filter on every
  // category; the answer of that installation.
  bool init_list();
  // Rebuilds the categories, sends the category menu the first time and
  // the entries every time.
  void fill_popup(kx_lm_dlg* dialog, int32_t item, int32_t value);
  // An event of the pop-up (control item or -item): the chosen entry's
  // name, its resource brought into the document when bringIn; true
  // whenever the pop-up accepted the event (an empty name without a choice).
  bool chosen_resource_name(kx_lm_dlg* dialog, int32_t item, const kx_dlg_event* event, bool bringIn,
                            TXString& name);
  // The placeholder filter, through the list whose operation is running.
  static bool placeholder_filter(KDObjectHandle h);

  bool filled = false;
  uint8_t category_options = 16;
  uint8_t category_flag = 1;
};

// Drives the host's resource-manager content for one dialog item: the
// resources of a type (by object type, kind code or plug-in name) from the
// document and a library folder, filtered by the two accept operations; a
// chosen library resource is brought in on request. A selection equal to
// the default name counts as none.
class kx_resource_manager_utils {
 public:
  kx_resource_manager_utils() = default;
  virtual ~kx_resource_manager_utils() { reset_content(); }
  kx_resource_manager_utils(const kx_resource_manager_utils&) = delete;
  kx_resource_manager_utils& operator=(const kx_resource_manager_utils&) = delete;

  virtual bool accept_content(KDObjectHandle h) { return h != nullptr; }
  virtual bool accept_content2(KDObjectHandle h) { return h != nullptr; }

  int32_t reset_content();
  // type: an object type code; typeNumber (>= 1) wins, then type (> 0),
  // then the plug-in's universal name. folderSpec > 0 adds that library
  // folder (with the sub-folder when one is given).
  void init_content(kxerror& err, int32_t type, int16_t typeNumber, const TXString& typeName, const TXString& name,
                    int32_t folderSpec, const TXString& folder);
  // Binds the content to the dialog's pop-up item (from 1), readied for it
  // with the value; nothing without a dialog, a content or a positive item.
  // Neither the item kept for the refreshes nor the shown flag change.
  void attach_content(kx_lm_dlg* dialog, int32_t item, int32_t value);
  // Shows the content in the zero-based item (value goes to the host as
  // given: the dialog's id); the item is kept for the refreshes.
  void show_content(int16_t item, int32_t value);
  // Asks the host to refresh the item the content is shown in.
  void update_content(int32_t value1, int32_t value2);
  void update_content2(int32_t value1, int32_t value2) { update_content(value1, value2); }
  bool is_shown() const { return m_shown; }
  int16_t item() const { return m_item; }
  void selected_resource(bool bringIn, TXString& name, KDObjectHandle& h);
  void selected_resource2(bool bringIn, TXString& name, KDObjectHandle& h);
  Yardlow::IResourceManagerContent* content() const { return m_content.Get(); }

 private:
  YCOMPtr<Yardlow::IResourceManagerContent> m_content;
  bool m_shown = false;
  TXString m_default_name;
  int16_t m_item = -1;
};
