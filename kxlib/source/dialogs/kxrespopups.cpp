#include "kx/kxrespopups.h"

#include <new>
#include "kx/kxlmdialog.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxerror.h"
#include "kx/kxfilepath.h"
#include "kx/kxhoststate.h"
#include "kx/kxstringfiles.h"

namespace {
constexpr const char* kErrors = "RUZovededIzedodizu1/Strings/14560 kKXErrors.ydstrings";
}

zubehoer_popup_info::zubehoer_popup_info() { reset(); }

zubehoer_popup_info::~zubehoer_popup_info() { free(); }

// The slots are emptied: a reset pop-up starts with fresh items.
void zubehoer_popup_info::reset() {
  for (auto& item : m_it) item.reset();
  list_id = -9876;
  list_count = 0;
  m_anz_menu_items = 0;
  error_shown = false;
}

void zubehoer_popup_info::free() {
  for (auto& item : m_it) item.reset();
  release_list();
  reset();
}

void zubehoer_popup_info::release_list() {
  if (list_id != -9876 && gSDK) gSDK->DeleteResourceList(list_id);
  list_id = -9876;
  list_count = 0;
}

void zubehoer_popup_info::build_list(int16_t objectType, int32_t folderKind, const TXString& subfolder) {
  release_list();
  if (!gSDK) return;
  int32_t count = 0;
  const int32_t id = gSDK->BuildResourceList(objectType, folderKind, subfolder, count);
  if (id >= 0 && count >= 1) {
    list_id = id;
    list_count = count;
    return;
  }
  if (id != -9876) gSDK->DeleteResourceList(id);
  list_id = -9876;
  list_count = 0;
}

zubehoer_popup_item* zubehoer_popup_info::add_item() {
  kxerror error;
  zubehoer_popup_item* item = nullptr;
  if (m_anz_menu_items > kKXPopupItems - 1) {
    error.set(TXString(kErrors), 60);
    error.add_param(kKXPopupItems);
  } else {
    auto& slot = m_it[size_t(m_anz_menu_items)];
    if (!slot) slot.reset(new (std::nothrow) zubehoer_popup_item());
    item = slot.get();
  }
  if (!item && !error.failed()) {
    error.set_kx_error_5(TXString("zubehoer_popup_info::add_item()"), TXString("m_it[m_anz_menu_items]"));
  } else if (item) {
    // The text stays until the caller writes the entry's own.
    item->kind = 0;
    item->list_index = -1;
    item->value = 0;
    ++m_anz_menu_items;
  }
  if (error.failed() && !error_shown) {
    error.show(gHostCallBack);
    error_shown = true;
  }
  return item;
}

namespace {
// An added entry of the kind with its data (nothing when none was added).
zubehoer_popup_item* Set(zubehoer_popup_item* item, int16_t kind, const TXString& text, int32_t listIndex,
                         int32_t value) {
  if (!item) return nullptr;
  item->kind = kind;
  item->list_index = listIndex;
  item->value = value;
  item->text = text;
  return item;
}
}  // namespace

zubehoer_popup_item* zubehoer_popup_info::add_resource(const TXString& name, int32_t index) {
  return Set(add_item(), 3, name, -1, index);
}

zubehoer_popup_item* zubehoer_popup_info::add_text(const TXString& text) { return Set(add_item(), 2, text, -1, 0); }

zubehoer_popup_item* zubehoer_popup_info::add_list_entry(int32_t listIndex) {
  TXString name;
  if (gSDK && has_list()) gSDK->GetResourceListItemName(list_id, listIndex, name);
  return Set(add_item(), 1, name, listIndex, 0);
}

zubehoer_popup_item* zubehoer_popup_info::item_at(int32_t i) const {
  return i >= 0 && i < m_anz_menu_items && i < kKXPopupItems ? m_it[size_t(i)].get() : nullptr;
}

void zubehoer_popup_info::entry_text(int32_t n, TXString& out) const {
  out.Clear();
  const zubehoer_popup_item* item = item_at(n - 1);
  if (item && (item->kind == 1 || item->kind == 3)) out = item->text;
}

int32_t zubehoer_popup_info::find_entry(const TXString& name) const {
  for (int32_t i = 0; i < m_anz_menu_items && i < kKXPopupItems; ++i) {
    const zubehoer_popup_item* item = m_it[size_t(i)].get();
    if (item && (item->kind == 1 || item->kind == 3) && item->text.Equal(name)) return i + 1;
  }
  return -1;
}

KDObjectHandle zubehoer_popup_info::import_entry(int32_t n) {
  const zubehoer_popup_item* item = item_at(n - 1);
  if (!item || item->kind != 1 || !has_list() || !gSDK) return nullptr;
  if (KDObjectHandle present = gSDK->GetNamedObject(item->text)) return present;
  return kx_import_resource_from_list(list_id, item->list_index, 0, TXString());
}

void kx_resource_display_name(const TXString& name, TXString& out) {
  out = name.IsEmpty() ? TXString("???") : name;
}

void kx_resource_popup_info::reset() {
  chosen_name.Clear();
  option_bits = 0;
  folder_code = -1;
  control_id = -1;
  key = -1;
  enabled = 1;
  clear_entries();
  for (TXString& name : folder_names) name.Clear();
  folder_codes.fill(-1);
  cached_count = 0;
}

void kx_resource_popup_info::clear_entries() {
  entry_count = 0;
  entry_to_document.fill(-1);
  entry_to_library.fill(-1);
}

void kx_resource_popup_info::add_entry(kx_lm_dlg* dialog, bool add, const TXString& text, int32_t documentIndex,
                                       int32_t libraryIndex) {
  if (!dialog || !add || text.IsEmpty() || entry_count >= kKXResourcePopupEntries) return;
  entry_to_document[size_t(entry_count)] = documentIndex;
  entry_to_library[size_t(entry_count)] = libraryIndex;
  ++entry_count;
  kx_list_entry entry;
  entry.text = text;
  dialog->add_pulldown_entry(control_id, entry);
}

int32_t kx_resource_popup_info::document_index(int32_t entry) const {
  return entry >= 0 && entry < entry_count ? entry_to_document[size_t(entry)] : -1;
}

int32_t kx_resource_popup_info::library_index(int32_t entry) const {
  return entry >= 0 && entry < entry_count ? entry_to_library[size_t(entry)] : -1;
}

void kx_resource_popup_info::folder_name(int32_t folderCode, TXString& out) {
  out.Clear();
  if (folderCode <= 0) return;
  for (int16_t i = 0; i < cached_count; ++i)
    if (folder_codes[size_t(i)] == folderCode) {
      out = folder_names[size_t(i)];
      return;
    }
  if (cached_count >= kKXResourceFolderCache) return;
  kx_file_path folder;
  if (folder.get_from_standard_folder(gHostCallBack, 1, -1, folderCode).failed()) return;
  TXString name;
  if (!folder.get_file_name(name) || name.IsEmpty()) return;
  folder_names[size_t(cached_count)] = name;
  folder_codes[size_t(cached_count)] = folderCode;
  ++cached_count;
  out = name;
}

void kx_host_string(int32_t kind, TXString& out) {
  struct Label {
    const char* file;
    const char* key;
  };
  static const char* const kStyles = "Yardlow/Strings/PluginStyles.ydstrings";
  static const char* const kIFC = "IFCLibrary/Strings/11020 IFCDataDlg.ydstrings";
  static const Label kLabels[12] = {
      {"Yardlow/Strings/1192 Criteria category type pulldown strings.ydstrings", "18"},
      {"Yardlow/Strings/6003 Symbol Tool Messages.ydstrings", "ResourceThumbnailListLabelTemplate"},
      {"Yardlow/Strings/700 ObjInfo Palette.ydstrings", "326"},
      {kStyles, "StyleGroupAllByInstance"},
      {kStyles, "StyleGroupAllByStyle"},
      {kStyles, "StyleGroupMixed"},
      {kStyles, "StyleButtonHelp"},
      {kStyles, "StyleButtonByStyle"},
      {kStyles, "StyleButtonByInstance"},
      {kIFC, "97"},
      {kIFC, "98"},
      {kIFC, "99"},
  };
  const bool known = kind >= 0 && kind < 12;
  const TXString file(known ? kLabels[kind].file : "Unknown");
  const TXString key = known ? TXString(kLabels[kind].key) : TXString::FromInt64(kind);
  kx_load_string(gHostCallBack, out, file, key);
  if (out.IsEmpty()) kx_string_not_found_text(file, key, out);
}

// ---- the resource-manager content of a dialog item ----

namespace {
bool AcceptFirst(KDObjectHandle h, void* context) {
  return static_cast<kx_resource_manager_utils*>(context)->accept_content(h);
}
bool AcceptSecond(KDObjectHandle h, void* context) {
  return static_cast<kx_resource_manager_utils*>(context)->accept_content2(h);
}
}  // namespace

// ---- the categorised pop-up ----

namespace {
// The list whose operation is running: the filter asks it.
kx_resource_list_categorized* gCurrentList = nullptr;

class CurrentList {
 public:
  explicit CurrentList(kx_resource_list_categorized* list) : fPrevious(gCurrentList) { gCurrentList = list; }
  ~CurrentList() { gCurrentList = fPrevious; }
  CurrentList(const CurrentList&) = delete;
  CurrentList& operator=(const CurrentList&) = delete;

 private:
  kx_resource_list_categorized* fPrevious;
};

constexpr char kPlaceholderPrefix[] = "__kx_fake__";
}  // namespace

bool kx_resource_list_categorized::placeholder_filter(KDObjectHandle h) {
  if (!h || !gSDK) return false;
  TXString name;
  gSDK->GetObjectName(h, name);
  if (name.Left(11).Equal(TXString(kPlaceholderPrefix))) return false;
  return gCurrentList && gCurrentList->accept_resource(h);
}

void kx_resource_list_categorized::Setup(uint8_t options, uint8_t flag) {
  CurrentList current(this);
  AddCurrentDocumentCategory(int8_t(options), TXString(), TXString(), flag != 0);
}

void kx_resource_list_categorized::reset_options() {
  filled = false;
  category_options = 16;
  category_flag = 1;
}

bool kx_resource_list_categorized::init_list() {
  Setup(category_options, category_flag);
  CurrentList current(this);
  return SetFilter(&placeholder_filter);
}

void kx_resource_list_categorized::fill_popup(kx_lm_dlg* dialog, int32_t item, int32_t value) {
  if (!dialog || item <= 0) return;
  CurrentList current(this);
  // Forced: the entries follow the document on every fill.
  Refresh(value, true);
  if (!filled) {
    SendCategoryMenu(dialog->dialog_id(), item);
    filled = true;
  }
  FillImageItems(dialog->dialog_id(), item);
}

bool kx_resource_list_categorized::chosen_resource_name(kx_lm_dlg* dialog, int32_t item, const kx_dlg_event* event,
                                                        bool bringIn, TXString& name) {
  name.Clear();
  if (!dialog || item == 0 || !event) return false;
  item = item < 0 ? -item : item;
  if (event->item != item && event->item != -item) return false;
  CurrentList current(this);
  if (!OnImagePopupEvent(dialog->dialog_id(), event->item, event->data)) return false;
  const int32_t index = GetSelectedIndex();
  YDFC::Tools::YDResourceList& list = GetSelectedList();
  if (bringIn) {
    KDObjectHandle h = list.CallForResource(index);
    if (h && gSDK) gSDK->GetObjectName(h, name);
  } else {
    list.GetResourceText(index, name);
  }
  return true;
}

int32_t kx_resource_manager_utils::reset_content() {
  m_content = YCOMPtr<Yardlow::IResourceManagerContent>();
  m_shown = false;
  m_default_name.Clear();
  m_item = -1;
  return -1;
}

void kx_resource_manager_utils::init_content(kxerror& err, int32_t type, int16_t typeNumber,
                                             const TXString& typeName, const TXString& name, int32_t folderSpec,
                                             const TXString& folder) {
  err = kxerror();
  m_default_name = name;
  if (m_content) return;
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IResourceManagerContent, &out) != 0 || !out) {
    err.set(TXString(kErrors), 5);
    err.add_param(TXString("kx_resource_manager_utils::init_content"));
    err.add_param(TXString("m_resource_content_ptr"));
    return;
  }
  m_content.Attach(static_cast<Yardlow::IResourceManagerContent*>(out));
  if (typeNumber >= 1)
    m_content->SetResourceTypeNumber(typeNumber);
  else if (type > 0)
    m_content->SetResourceTypeCode(int16_t(type & 0xFF));
  else if (!typeName.IsEmpty())
    m_content->SetResourceTypeName(typeName);
  m_content->SetFilter(&AcceptFirst, this);
  m_content->SetSecondFilter(&AcceptSecond, this);
  m_content->SetName(name);
  if (folderSpec > 0) {
    if (folder.IsEmpty())
      m_content->SetCount(folderSpec);
    else
      m_content->SetFolderCount(folderSpec, folder);
  }
}

void kx_resource_manager_utils::attach_content(kx_lm_dlg* dialog, int32_t item, int32_t value) {
  if (!dialog || !m_content || item <= 0 || !gSDK) return;
  // The content is readied for the item before the host binds it there.
  m_content->Attach(value, item, value);
  gSDK->AttachResourceContent(dialog->dialog_id(), item, m_content.Get());
}

void kx_resource_manager_utils::show_content(int16_t item, int32_t value) {
  if (!m_content || item < 0 || !gSDK) return;
  m_item = item;
  gSDK->ShowResourceContent(item + 1, m_content.Get(), value);
  m_shown = true;
}

void kx_resource_manager_utils::update_content(int32_t value1, int32_t value2) {
  if (!m_content || m_item < 0 || !gSDK) return;
  gSDK->UpdateResourceContent(m_item + 1, value1, value2);
}

void kx_resource_manager_utils::selected_resource(bool bringIn, TXString& name, KDObjectHandle& h) {
  name.Clear();
  h = nullptr;
  if (!m_content || !gSDK) return;
  TXString n;
  m_content->GetSelectedName(n);
  h = n.IsEmpty() ? nullptr : gSDK->GetNamedObject(n);
  if (h) {
    name = n;
  } else if (bringIn) {
    h = m_content->BringInSelected(1);
    if (h) gSDK->GetObjectName(h, name);
  } else if (!n.Equal(m_default_name)) {
    name = n;
  }
}

void kx_resource_manager_utils::selected_resource2(bool bringIn, TXString& name, KDObjectHandle& h) {
  h = nullptr;
  name.Clear();
  if (!m_content || !gSDK) return;
  m_content->GetSelectedName(name);
  if (m_content->SelectedIsInDocument())
    h = gSDK->GetNamedObject(name);
  else if (bringIn)
    h = m_content->BringInSelected(3);
}
