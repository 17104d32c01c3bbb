// Host state, resource imports, tool help, language and version texts.
#include "kx/kxhoststate.h"

#include "HostRoutines.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Win32Text.h"
#include "kx/kxaccessories.h"
#include "kx/kxfilepath.h"
#include "kx/kxnumeric.h"
#include "kx/kxstringfiles.h"
#include "ydfc/tools/NumberUtils.h"

namespace {

CallBackBlock* Cb() { return gHostCallBack; }

const char* const kLanguages[] = {"ENG", "DEU", "FRA", "SPA", "ITA", "NLD", "JPN", "POR", "NOR", "ZHO", "POL"};
constexpr int32_t kLanguageCount = 11;
constexpr int16_t kImportRequest = 2022;
constexpr int16_t kVersionList = 22334;
constexpr int16_t kReplacementFolder = 14;

// Found once; while unknown it is asked again.
int32_t gLanguage = -1;

TXString IndexedText(int16_t list, int16_t index) {
  TXString out;
  GetIndexedResourceString(Cb(), list, index, out, 1, 1);
  return out;
}

void CodesInto(const int16_t* table, int16_t n, int16_t capacity, int16_t* codes, int16_t& count) {
  count = 0;
  if (!codes) return;
  for (int16_t i = 0; i < n && count < capacity; ++i) codes[count++] = table[i];
}

const int16_t kCodes[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 19, 20, 22, 23, 24, 27, 28, 33};
const int16_t kFullCodes[] = {3,  4,  5,  6,  7,  8,  9,  10, 11, 13, 14, 15, 16, 17, 19, 20,
                              22, 23, 24, 27, 28, 33, 29, 30, 31, 1,  2,  18, 32};

int32_t PointCount() { return gSDK ? gSDK->GetToolPointCount() : -1; }

void SetHelp(const TXString& mode, const TXString& description) {
  if (gSDK) gSDK->SetToolHelpText(mode, description);
}

TXString ListText(int16_t list, int16_t entry) {
  TXString out;
  if (list > 0) kx_get_string_ids(Cb(), out, list, int16_t(entry + 1));
  return out;
}

TXString FileText(const TXString& file, int16_t entry) {
  TXString out;
  if (!file.IsEmpty()) kx_get_string_nr(Cb(), out, file, int16_t(entry + 1));
  return out;
}

// Of three choices by the point count: the second for one point, the third
// (else the second) for more, the first otherwise; a choice counts when
// given.
template <class T, class Given>
const T& ByPoints(const T& first, const T& second, const T& third, Given given) {
  const int32_t n = PointCount();
  if (n == 1 && given(second)) return second;
  if (n >= 2) {
    if (given(third)) return third;
    if (given(second)) return second;
  }
  return first;
}

TXString OrUnknown(const TXString& text) { return text.IsEmpty() ? TXString("???") : text; }

}  // namespace

int32_t kx_detect_language() {
  if (!gSDK) return -1;
  TXString code, second;
  gSDK->GetHostLanguage(code, second);
  for (int32_t i = 0; i < kLanguageCount; ++i)
    if (code.Equal(TXString(kLanguages[i]))) return i + 1;
  return -1;
}

int32_t kx_get_language() {
  if (gLanguage < 0) gLanguage = kx_detect_language();
  return gLanguage;
}

void kx_forget_language() { gLanguage = -1; }

bool kx_is_japanese() { return kx_get_language() == 7; }
bool kx_is_chinese() { return kx_get_language() == 10; }
bool kx_is_japanese_or_chinese() {
  const int32_t l = kx_get_language();
  return l == 10 || l == 7;
}

void kx_get_language_code(int32_t language, TXString& out) {
  if (language >= 1 && language <= kLanguageCount) {
    out = TXString(kLanguages[language - 1]);
    return;
  }
  out = TXString("Unknown language ");
  out << int(language);
}

bool kx_is_ansi_western() { return GetACP() == 1252; }

bool kx_begin_resource_import() {
  JD_HostRequest(Cb(), kImportRequest, nullptr, nullptr);
  return true;
}

void kx_end_resource_import(bool flag) {
  uint8_t on = 1;
  JD_HostRequest(Cb(), kImportRequest, flag ? &on : nullptr, nullptr);
}

KDObjectHandle kx_import_resource_from_list(int32_t list, int32_t index, int32_t mode, const TXString& name) {
  kx_begin_resource_import();
  KDObjectHandle imported = nullptr;
  if (gSDK) {
    if (mode >= 0 && mode <= 2) {
      kx_resource_conflict_env env;
      // The caller's name is the new name of the rule: with mode 2 a
      // conflicting entry is imported under it. The host offers the rule the
      // name in conflict.
      env.new_name = name;
      env.mode = mode;
      imported = gSDK->ImportResourceFromList(list, index, &kx_resource_conflict_rule, &env);
    } else {
      imported = gSDK->ImportResource(list, index);
    }
  }
  kx_end_resource_import(true);
  return imported;
}

int32_t kx_first_library_entry(int32_t list, int32_t count) {
  for (int32_t i = 1; i <= count && gSDK; ++i) {
    TXString name;
    gSDK->GetResourceListItemName(list, i, name);
    if (name == TXString("-") && !gSDK->GetResourceListItem(list, i)) return i + 1;
  }
  return 1;
}

bool kx_import_resource_file(KDObjectHandle object, const kx_file_path& path, bool flag) {
  if (!path.exists(Cb())) return false;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (!file || path.get_yd_file_identifier(Cb(), file.Get()).failed() || !object || !gSDK) return false;
  return gSDK->ImportFromFile(object, file.Get(), flag);
}

bool kx_export_resource_to_file(CallBackBlock* cb, KDObjectHandle resource, const kx_file_path& path, bool flag) {
  if (!resource || !gSDK || !(path.exists(cb) || path.folder_exists(cb))) return false;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (!file || path.get_yd_file_identifier(cb, file.Get()).failed()) return false;
  return gSDK->ExportResourceToFile(resource, file.Get(), flag) != 0;
}

KDObjectHandle kx_import_hatch(const TXString& name) {
  return kx_get_replacement_resource(Cb(), name, 66, kReplacementFolder);
}
KDObjectHandle kx_import_image_fill(const TXString& name) {
  return kx_get_replacement_resource(Cb(), name, 119, kReplacementFolder);
}
KDObjectHandle kx_import_gradient(const TXString& name) {
  return kx_get_replacement_resource(Cb(), name, 120, kReplacementFolder);
}
KDObjectHandle kx_import_tile(const TXString& name) {
  return kx_get_replacement_resource(Cb(), name, 108, kReplacementFolder);
}
// The texture attribute describes this import as
// kx_import_replacement_texture; the host-state services, which define the
// five imports above, name it kx_import_resource_97, and their name holds
// for every caller. Both give the "Replacement-Texture" of folder 14 under
// the wanted name.
KDObjectHandle kx_import_resource_97(const TXString& name) {
  return kx_get_replacement_resource(Cb(), name, 97, kReplacementFolder);
}

int16_t kx_find_resource_string(int16_t list, const TXString& text, int16_t fallback) {
  for (int16_t i = 1; i <= 60; ++i) {
    TXString entry;
    if (list >= 1) entry = IndexedText(list, i);
    if (entry.IsEmpty()) {
      TXString key;
      key << int(i);
      kx_string_not_found_text(TXString() << int(list), key, entry);
    }
    if (entry.Equal(text)) return i;
  }
  return fallback;
}

int16_t kx_fill_kind_to_style(int16_t kind) { return kind >= 1 && kind <= 5 ? int16_t(kind + 2) : kind; }

void kx_get_code_list(int16_t capacity, int16_t* codes, int16_t& count) {
  CodesInto(kCodes, int16_t(sizeof kCodes / sizeof kCodes[0]), capacity, codes, count);
}

void kx_get_full_code_list(int16_t capacity, int16_t* codes, int16_t& count) {
  CodesInto(kFullCodes, int16_t(sizeof kFullCodes / sizeof kFullCodes[0]), capacity, codes, count);
}

namespace {

// A one-byte switch preference: read, and its value.
bool Switch(int16_t preference, bool& on) {
  uint8_t v = 0;
  if (!JD_GetPreference(Cb(), preference, &v)) return false;
  on = v != 0;
  return true;
}

constexpr int16_t kDocumentIdRequest = 5582;

}  // namespace

bool kx_preference_164_off() {
  bool on = false;
  return !(Switch(164, on) && on);
}

bool kx_preference_173() {
  if (!Cb()) return true;
  bool on = false;
  return Switch(173, on) && on;
}

bool kx_preference_173_off() {
  if (!Cb()) return false;
  bool on = false;
  return !Switch(173, on) || !on;
}

bool kx_get_reference_point(WorldPt& point) {
  double x = -9876.0, y = -9876.0;
  if (!JD_GetPreference(Cb(), 6702, &x)) x = -9876.0;
  if (!JD_GetPreference(Cb(), 6703, &y)) y = -9876.0;
  if (kx_is_defined(x) && kx_is_defined(y)) {
    point.x = x;
    point.y = y;
    return false;
  }
  return gSDK && gSDK->GetReferencePoint(point);
}

WorldPt kx_get_reference_point() {
  WorldPt p;
  kx_get_reference_point(p);
  return p;
}

bool kx_get_document_id(TXString& out) {
  out.Clear();
  JD_HostRequest(Cb(), kDocumentIdRequest, nullptr, &out);
  if (!out.IsEmpty()) return false;
  YDFC::Tools::YDUUID uuid;
  YDFC::Tools::NewUUID(uuid);
  out = YDFC::Tools::UUIDToText(uuid, true);
  return JD_HostRequest(Cb(), kDocumentIdRequest, &out, nullptr);
}

bool kx_document_id_differs(const TXString& id) {
  TXString current;
  kx_get_document_id(current);
  return !current.Equal(id);
}

bool kx_is_class_index_valid(int32_t index) { return index >= 0 && gSDK && gSDK->IsValidClassIndex(index); }

void kx_get_preset_class_name(TXString& out) {
  out.Clear();
  if (gSDK) gSDK->GetClassName(gSDK->GetPresetClassA(), out);
}
void kx_get_preset_class_name_b(TXString& out) {
  out.Clear();
  if (gSDK) gSDK->GetClassName(gSDK->GetPresetClassB(), out);
}

void kx_set_active_layer_if_other(KDObjectHandle layer) {
  if (layer && layer != JD_GetActiveLayer(Cb())) JD_SetActiveLayer(Cb(), layer);
}

void kx_set_tool_help(int16_t modeList, int16_t firstList, int16_t laterList, int16_t entry) {
  const int16_t description = PointCount() >= 1 && laterList > 0 ? laterList : firstList;
  SetHelp(ListText(modeList, entry), ListText(description, entry));
}

void kx_set_tool_help_3(int16_t modeList, int16_t list0, int16_t list1, int16_t list2, int16_t entry) {
  const int16_t d = ByPoints(list0, list1, list2, [](int16_t c) { return c > 0; });
  SetHelp(ListText(modeList, entry), ListText(d, entry));
}

void kx_set_tool_help_by_name(const TXString& modeFile, const TXString& firstFile, const TXString& laterFile,
                              int16_t entry) {
  const TXString& d = PointCount() >= 1 && !laterFile.IsEmpty() ? laterFile : firstFile;
  SetHelp(FileText(modeFile, entry), FileText(d, entry));
}

void kx_set_tool_help_by_name_3(const TXString& modeFile, const TXString& file0, const TXString& file1,
                                const TXString& file2, int16_t entry) {
  const TXString& d = ByPoints(file0, file1, file2, [](const TXString& f) { return !f.IsEmpty(); });
  SetHelp(FileText(modeFile, entry), FileText(d, entry));
}

void kx_get_version_info_text(TXString& out) {
  const TXString s("     ");
  out = TXString("Plug-In Version Information: ");
  out += s;
  out += s;
  out += TXString("Version number: ") + OrUnknown(IndexedText(kVersionList, 1)) + TXString(", Build ") +
         IndexedText(kVersionList, 7) + TXString("/") + IndexedText(kVersionList, 8) + s;
  const TXString date = IndexedText(kVersionList, 2), time = IndexedText(kVersionList, 3);
  if (!date.IsEmpty() && !time.IsEmpty()) out += TXString("Build Time (script): ") + date + TXString(", ") + time + s;
  out += TXString("Build Time (compiler): ") + TXString(__DATE__) + TXString(", ") + TXString(__TIME__) + s;
  out += TXString("Configuration: ") + OrUnknown(IndexedText(kVersionList, 4)) + s;
  out += TXString("OS at build time: ") + OrUnknown(IndexedText(kVersionList, 5)) + s;
  out += TXString("Built by: ") + OrUnknown(IndexedText(kVersionList, 6)) + s;
}

void kx_show_version_info() {
  TXString text;
  kx_get_version_info_text(text);
  if (gSDK) gSDK->ShowAlert(text, TXString(), false, TXString(), TXString(), TXString());
}
