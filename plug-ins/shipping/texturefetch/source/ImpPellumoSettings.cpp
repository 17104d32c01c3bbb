// The texture import's two settings (what a package becomes, whether the
// download dialog closes after an import): their dialog, reached through the
// download dialog's settings button, and the KX plug-in settings file that
// keeps them between runs (entry 143 of the KX settings files).
#include <memory>

#include "ISDK.h"
#include "ImpPellumo.h"
#include "ModuleLink.h"
#include "kx/kxfileid.h"
#include "kx/kxlmdialog.h"
#include "kx/kxnumeric.h"
#include "kx/kxpreffiles.h"
#include "kx/kxstringfiles.h"
#include "kx/kxvaluetable.h"

namespace TextureFetch {
namespace {

constexpr int16_t kSettingsEntry = 143;
constexpr int32_t kVersion = 1;
constexpr int16_t kErrorList = 11480;
constexpr int32_t kFirstModeButton = 5, kLastModeButton = 7, kCloseBox = 8;
const char* const kFlagsKey = "import Pellumo: flags";
const char* const kModeKey = "import Pellumo: m_radio_import_lu_image_or_both";

kxerror Error(int16_t n) {
  kxerror e;
  e.set(int32_t(kErrorList), n);
  return e;
}

bool SettingsFileNamed() {
  TXString name;
  kx_get_settings_file_name(gHostCallBack, name,
                            TXString("RUZovededIzedodizu1/Strings/14509 kKXPlugInSettingsFiles.ydstrings"), kSettingsEntry);
  return !name.IsEmpty();
}

class Pellumo_dlg_settings : public kx_lm_dlg {
 public:
  int32_t m_group = -1;
  kx_import_record m_record;

 protected:
  bool on_setup() override {
    kx_lm_dlg::on_setup();
    m_group = add_radio_group(kFirstModeButton, kLastModeButton, m_record.mode);
    select_radio(m_record.mode);
    set_item_bool(kCloseBox, m_record.flags >= 0 && (m_record.flags & kCloseAfterImport));
    set_help_id(TXString("KXImportPellumoSettingsDialogHelpID"), true);
    return true;
  }
  bool on_ok(kx_dlg_event&) override {
    m_record.mode = get_radio_group_selection(m_group);
    kx_set_flags(m_record.flags, kCloseAfterImport, get_item_bool(kCloseBox));
    return true;
  }
  bool on_item_event(kx_dlg_event&) override { return true; }
};

}  // namespace

kxerror LoadSettings(kx_import_record& record, int32_t) {
  record.reset();
  if (!SettingsFileNamed()) return Error(5);
  kx_file_id file;
  kxerror result = kx_open_pref_file_read_nr(gHostCallBack, kSettingsEntry, &file, true);
  if (result.failed()) return Error(4);
  ft12 table;
  table.prepare_for_text_read(&file);
  // A store that cannot be made is its own error; a file that cannot be
  // read has no section.
  result = table.init_object_record_arrays(Error(1));
  if (result.failed()) {
    file.close();
    return result;
  }
  table.read_settings_text(result, gHostCallBack, &file);
  file.close();
  if (result.failed()) {
    record.reset();
    return Error(4);
  }
  ft12_io io;
  io.set_read_mode();
  io.set_preset_error(Error(4));
  int16_t stored = -1;
  kxerror read;
  io.transfer_version(stored, table, read);
  if (read.failed()) return Error(4);
  if (stored <= 0) return Error(3);
  if (stored >= 2) {
    // A file of a newer version: the two keys are still read.
    result = Error(2);
    result.add_param(int32_t(kVersion));
  }
  uint32_t flags = uint32_t(record.flags);
  int32_t mode = record.mode;
  io.transfer_u32_text(flags, table, TXString(kFlagsKey), read);
  io.transfer_si32(mode, table, TXString(kModeKey), read);
  if (read.failed()) {
    record.reset();
    return read;
  }
  record.flags = int32_t(flags);
  record.mode = mode;
  record.version = kVersion;
  return result;
}

kxerror SaveSettings(kx_import_record& record) {
  if (!SettingsFileNamed()) return Error(5);
  kx_file_id file;
  kxerror result = kx_open_pref_file_write_nr(gHostCallBack, kSettingsEntry, &file);
  if (result.failed()) return result;
  ft12 table;
  table.prepare_for_text_write(&file);
  result = table.init_object_record_arrays(Error(1));
  if (result.is_ok()) {
    ft12_io io;
    io.set_write_mode();
    io.set_preset_error(Error(4));
    int16_t version = int16_t(record.version);
    uint32_t flags = uint32_t(record.flags);
    int32_t mode = record.mode;
    io.transfer_version(version, table, result);
    io.transfer_u32_text(flags, table, TXString(kFlagsKey), result);
    io.transfer_si32(mode, table, TXString(kModeKey), result);
    io.apply_counts(&table);
    // A key that cannot be written sends the record back to the defaults;
    // the file is written all the same, and the key's failure is what the
    // caller is told.
    const kxerror keys = result;
    if (keys.failed()) record.reset();
    table.m_file_version = kVersion;
    table.write_settings_text(result, gHostCallBack, &file);
    if (keys.failed()) result = keys;
  }
  file.close();
  return result;
}

bool SettingsDialog(kx_import_record& record) {
  auto dialog = std::make_unique<Pellumo_dlg_settings>();
  dialog->m_record.copy_from(record);
  kx_dlg_def def;
  def.set_layout(11400);
  def.set_text_table(11401);
  def.set_help_table(11400);
  def.set_title_index(3);
  def.set_help_id(TXString("KXImportPellumoSettingsDialogHelpID"));
  // Where the dialog keeps its place and size.
  def.set_settings_category(TXString("Import_Pellumo"));
  def.set_settings_name(TXString("Import_Pellumo_settings"));
  dialog->set_definition(def);
  if (dialog->run() != 1) return false;
  record.copy_from(dialog->m_record);
  return true;
}

}  // namespace TextureFetch
