// libFuzzer target: a KX settings file of any bytes, read by every reader
// of the library's file kinds (typed key-value lines, integer lists,
// parameter sets, settings stores, the CodeRef file, the custom-unit list)
// and as a typed length; its lines as typed saved settings.
// Any content must give values or a KX error, never a crash.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "FuzzResources.h"
#include "ModuleLink.h"
#include "kx/kxaccessories.h"
#include "kx/kxcustomunits.h"
#include "kx/kxtextstyle.h"
#include "kx/kxfileid.h"
#include "kx/kxlinefields.h"
#include "kx/kxnumberformat.h"
#include "kx/kxnumbering.h"
#include "kx/kxstampunit.h"
#include "kx/kxpreffiles.h"
#include "kx/kxpsarray.h"
#include "kx/kxsavedsettings.h"
#include "kx/kxsettingsformat.h"
#include "kx/kxsettingsstore.h"
#include "kx/kxstrings.h"
#include "kx/kxvalueformat.h"
#include "ydhost/Files.h"
#include "ydhost/Host.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "kxfuzz"; }

namespace {

int FuzzModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

struct Session {
  std::unique_ptr<ydhost::Host> host = std::make_unique<ydhost::Host>(YdFuzzResourceDir());
  ydhost::Module* module = host->Attach("kxfuzz", &FuzzModuleMain, &plugin_module_ver, &plugin_module_deinit);
};

void Put(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

void ReadKeyValues(CallBackBlock* cb) {
  kx_file_id file;
  if (kx_open_pref_file_read(cb, 1, TXString("fuzz"), &file, false).failed()) return;
  bool atEnd = false;
  TXString line, key, value, text;
  int16_t s16 = 0;
  int32_t s32 = 0, row[8] = {};
  uint8_t byte = 0, flags[8] = {};
  double real = 0;
  for (int lines = 0; !atEnd && lines < 100000; ++lines) {
    if (kx_read_line(&file, line, atEnd).failed()) break;
    kx_trim_blanks(line);
    if (!kx_split_key_value(line, u'=', key, value)) continue;
    kx_read_extversion(key, value, s32) || kx_read_key_int(key, "S", value, s16) ||
        kx_read_key2_short(key, "Schriftgroesse", "Schriftgr??e", value, s16) ||
        kx_read_key_ulong(key, "L", value, s32) || kx_read_key_byte(key, "B", value, byte) ||
        kx_read_key_bool(key, "F", value, byte) || kx_read_key_bool_or_number(key, "G", value, byte) ||
        kx_read_key_double(key, "R", value, real) || kx_read_key2_double_int(key, "I", "?", value, real) ||
        kx_read_key_bool_array(key, "A", value, flags, 8) || kx_read_key_int_array(key, "N", value, row, 8) ||
        kx_read_key_quoted(key, "Q", value, text) || kx_read_key_string(key, "T", value, text);
    kx_decode_blanks(text);
  }
  file.close();
}

// The value readers: number-format sections (both forms), and each line
// split into fields, read as a numbering value and as a stamp-unit length.
void ReadValues(CallBackBlock* cb) {
  kx_file_id file;
  if (kx_open_pref_file_read(cb, 1, TXString("fuzz"), &file, false).failed()) return;
  kx_zahlenformat format;
  kxerror error;
  format.read(&file, error);
  file.close();
  if (kx_open_pref_file_read(cb, 1, TXString("fuzz"), &file, false).failed()) return;
  kx_zahlenformat_alt alt;
  kxerror altError;
  alt.read(&file, altError);
  file.close();
  if (kx_open_pref_file_read(cb, 1, TXString("fuzz"), &file, false).failed()) return;
  bool atEnd = false;
  TXString line, text;
  const kxse unit;
  for (int lines = 0; !atEnd && lines < 100000; ++lines) {
    if (kx_read_line(&file, line, atEnd).failed()) break;
    kx_line_fields fields;
    fields.split(line);
    double real = 0;
    int32_t integer = 0;
    bool yes = false;
    for (int16_t i = -1; i <= fields.field_count(); ++i) {
      fields.field_text(line, i, text);
      fields.field_real(line, i, real);
      fields.field_int(line, i, integer);
      fields.field_bool(line, i, yes);
    }
    kx_nummerierung numbering;
    numbering.set_from_text(line);
    numbering.format(text);
    unit.parse_length(line);
  }
  file.close();
}

// The custom-unit list's readers: its text file and a single stamp-unit
// section, its settings text (a value table), and the bytes as the data
// cache's block; and the text-style attribute's section.
void ReadCustomUnits(CallBackBlock* cb, const uint8_t* data, size_t size) {
  kx_file_id file;
  if (kx_open_pref_file_read(cb, 1, TXString("fuzz"), &file, false).is_ok()) {
    kxse_array list;
    kxerror error;
    list.read_file(&file, error);
    file.close();
    for (int32_t kind = 0; kind <= 34; ++kind) list.find(kind);
  }
  if (kx_open_pref_file_read(cb, 1, TXString("fuzz"), &file, false).is_ok()) {
    kxse unit;
    kxerror error;
    unit.read(&file, error);
    file.close();
  }
  if (kx_open_pref_file_read(cb, 1, TXString("fuzz"), &file, false).is_ok()) {
    kx_text_style style;
    kxerror error;
    style.read_text(cb, &file, error);
    file.close();
  }
  kxse_array stored;
  bool failed = false;
  stored.load_settings_file(cb, failed);
  stored.load_units_file(cb, failed);
  kxse_array cached;
  cached.from_block(data, int32_t(size > 4096 ? 4096 : size));
  if (size >= size_t(kx_custom_units_block_size)) {
    cached.from_block(data, kx_custom_units_block_size);
    cached.add_missing_kinds();
    cached.repair_kinds(cb);
  }
}

}  // namespace

// The typed saved settings: each line of the input a stored value of an
// array ("vNum", "v0", "v1", ...), the whole input a flag text, every one
// read with each kind's reader.
void ReadSavedSettings(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TXString category("KXFuzz");
  size_t start = 0;
  for (int i = -1; i < 16 && start <= text.size(); ++i) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const TXString name(i < 0 ? std::string("vNum").c_str() : ("v" + std::to_string(i)).c_str());
    kx_set_saved_setting_string(category, name, TXString(text.substr(start, end - start).c_str()));
    start = end + 1;
  }
  kx_set_saved_setting_string(category, TXString("b"), TXString(text.c_str()));
  int16_t shorts[16] = {};
  int32_t ints[16] = {}, count = 0, i32 = 0;
  double reals[16] = {}, real = 0;
  bool flags[16] = {}, flag = false;
  int16_t s16 = 0;
  kx_get_saved_setting_short_array(category, TXString("v"), 16, shorts, count);
  kx_get_saved_setting_int_array(category, TXString("v"), 16, ints, count);
  kx_get_saved_setting_double_array(category, TXString("v"), 16, reals, count);
  kx_get_saved_setting_boolean_array(category, TXString("b"), 16, flags, count);
  kx_get_saved_setting_double(category, TXString("b"), real);
  kx_get_saved_setting_int(category, TXString("b"), i32);
  kx_get_saved_setting_short(category, TXString("b"), s16);
  kx_get_saved_setting_bool(category, TXString("b"), flag);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Session session;
  // The host is set up once; its call log would grow by every call of every
  // input, and that growth alone makes libFuzzer run a full leak check after
  // each input.
  session.host->Log().Clear();
  ydhost::ModuleScope scope(*session.host, session.module);
  gHostCallBack = &session.module->block;
  const std::filesystem::path pref = ydhost::StandardFolder(*session.host, 15, true, u"") / "KX Extensions";
  Put(pref / "Railings" / "fuzz.txt", data, size);
  Put(pref / "KX Dialog Settings.txt", data, size);
  Put(pref / "Parameter Sets" / "KX Parameter Sets.txt", data, size);
  Put(pref / "Store" / "Store.txt", data, size);
  Put(pref / "KX Railings.txt", data, size);
  Put(pref / "KX Custom Units.txt", data, size);

  ReadKeyValues(gHostCallBack);
  ReadValues(gHostCallBack);
  ReadCustomUnits(gHostCallBack, data, size);
  ReadSavedSettings(data, size);

  kxerror error;
  int32_t version = 0, values[16] = {}, count = 16;
  kx_read_int_list_file(error, gHostCallBack, -1, 2, version, values, count);

  kx_ps_array sets;
  sets.read_file(gHostCallBack, 2, 3);

  kx_settings_store store;
  store.set_in_kx_pref_folder(-1, TXString("Store"));
  kx_file_id file;
  if (store.open_read(0, -1, false, &file).is_ok()) file.close();

  kx_coderef_datei coderef;
  coderef.read(error, 131);

  // The bytes as a typed length, through the host's dimension parser.
  double metres = 0;
  kx_parse_dimension(gHostCallBack, TXString(std::string(reinterpret_cast<const char*>(data), size)), metres);
  return 0;
}
