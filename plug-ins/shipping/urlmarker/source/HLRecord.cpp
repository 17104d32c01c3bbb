// The button record, its stored form and its link dispatch.
#include "HLRecord.h"

#include <cstdlib>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "kx/kxalertshortcuts.h"
#include "kx/kxchoices.h"
#include "kx/kxfileid.h"
#include "kx/kxpreffiles.h"
#include "kx/kxrecords.h"
#include "kx/kxstringfiles.h"
#include "kx/kxstringvalues.h"
#include "kx/kxvaluetable.h"
#include "kx/kxfilepath.h"
#include "kx/kxpiotable.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObject.h"

namespace urlmarker {

void hl_set_alert(kxerror& error, int32_t n) {
  if (error.failed() || n < 1) return;
  if (n > 255) {
    if (gSDK) gSDK->SignalFailure(3);
    return;
  }
  error.set(TXString(kAlertFile), int16_t(n));
}

bool hl_is_alert(const kxerror& error, int32_t n) {
  return error.failed() && error.is_file(TXString(kAlertFile)) && error.get_index() == n;
}

void hl_show_error(const kxerror& error) {
  if (error.is_ok()) return;
  if (error.is_file(TXString(kAlertFile)))
    kx_show_alert_nr(gHostCallBack, kAlerts, int16_t(error.get_index()));
  else
    error.show(gHostCallBack);
}

namespace {

TXString ListText(int16_t list, int16_t index) {
  TXString s;
  kx_get_string_ids(gHostCallBack, s, list, index);
  return s;
}

// "/" read as "\" in a path field.
void Backslashes(TXString& s) { s.Replace(TXString("/"), TXString("\\")); }

}  // namespace

void SetDefaults(button_record& r) {
  r = button_record{};
  r.m_symbol_name = ListText(11018, 1);
  r.m_label = ListText(11016, 1);
  r.m_url = ListText(12006, 1);
  r.m_qrcode_text = ListText(12006, 1);
  r.m_qrcode_box_width_mm = kx_get_string_number(gHostCallBack, 11016, 2, 1.0, 500.0);
}

void LoadDefaults(button_record& r) {
  if (ReadDefaults(r, true).failed()) SetDefaults(r);
}

void Copy(button_record& target, const button_record& source) {
  const int16_t version = target.m_version, actual = target.m_actual_version;
  target = source;
  target.m_version = version;
  target.m_actual_version = actual;
}

void ResetError(button_record& r) { r.m_error.reset_code(); }

namespace {

// The entries in their stored order; `stored` is the version of the table.
void Transfer(button_record& r, ft12& t, ft12_io& io, int16_t stored, kxerror& e) {
  const auto key = [](const char* k) { return TXString(k); };
  io.transfer_string(r.m_label, t, key("Button: Beschriftung"), kTXEncodingUTF8, e);
  io.transfer_error(r.m_error, t, key("Button: Fehler"), e);
  io.transfer_string(r.m_symbol_name, t, key("Button: Symbol Name"), kTXEncodingUTF8, e);
  io.transfer_si16(r.m_function, t, key("Button: Typ"), e);
  io.transfer_si16(r.m_scale, t, key("Button: Skalieren"), e);
  io.transfer_f64(r.m_scale_factor, t, key("Button: Skalierfaktor"), e);
  io.transfer_si16(r.m_relative, t, key("Button: Relativ"), e);
  // The limited string transfer the KX library's callers name
  // transfer_string_limited is the cursor's own transfer_text_limited of the
  // KX value tables; the names differ and the value tables' holds: at most n
  // characters, a limit of 15000 or more refused on older tables.
  io.transfer_text_limited(r.m_document_path, 1000, t, key("Button: Datei Name"), e);
  // The file name goes through a 512-byte buffer; names stored whole by
  // earlier writers are read and cut to it.
  io.transfer_string_buffer(r.m_name, t, key("Button: m_name"), e);
  io.transfer_text_limited(r.m_ordnername, 1000, t, key("Button: m_ordnername"), e);
  // Records before version 6 hold the address as a plain string.
  if (stored < 6)
    io.transfer_string(r.m_url, t, key("Button: URL"), kTXEncodingUTF8, e);
  else
    io.transfer_text_limited(r.m_url, 1000, t, key("Button: URL"), e);
  io.transfer_text_limited(r.m_application, 1000, t, key("Button: Applikation"), e);
  if (stored >= 3) io.transfer_si16(r.m_count_ebene, t, key("Button: m_count_ebene"), e);
  if (stored >= 4) {
    io.transfer_string(r.m_saveview, t, key("Button: m_saveview"), kTXEncodingUTF8, e);
    io.transfer_string(r.m_sheetLayer, t, key("Button: m_sheetLayer"), kTXEncodingUTF8, e);
    io.transfer_string(r.m_app_Dateiname, t, key("Button: m_app_Dateiname"), kTXEncodingUTF8, e);
    io.transfer_string(r.m_ordner, t, key("Button: m_ordner"), kTXEncodingUTF8, e);
  }
  if (stored >= 7) {
    int32_t flag = int32_t(r.mFlag);
    io.transfer_si32(flag, t, key("Button: mFlag"), e);
    r.mFlag = uint32_t(flag);
  }
  if (stored >= 8) {
    io.transfer_cs(r.m_qrcode_text, t, key("Button: m_qrcode_text"), e);
    io.transfer_f64(r.m_qrcode_box_width_mm, t, key("Button: m_qrcode_box_width_mm"), e);
  }
}

kxerror SizeTable(ft12& t) {
  kxerror e, fail;
  hl_set_alert(fail, 2);
  t.init_array(ft12::kF64, nullptr, 8, fail, &e);
  t.init_array(ft12::kSI16, nullptr, 8, fail, &e);
  t.init_array(ft12::kSI32, nullptr, 4, fail, &e);
  t.init_cs_array(24, 255, fail, &e);
  return e;
}

kxerror LoadFromTable(button_record& r, ft12& t) {
  kxerror result;
  ft12_io io;
  io.set_read_mode();
  kxerror preset;
  hl_set_alert(preset, 6);
  io.set_preset_error(preset);
  int16_t stored = -1;
  kxerror versionRead;
  io.transfer_version(stored, t, versionRead);
  if (versionRead.failed()) stored = -1;
  if (stored > kRecordVersion) {
    hl_set_alert(result, 3);
    result.set_mark(true);
  } else if (stored < 1) {
    hl_set_alert(result, 4);
  } else {
    Transfer(r, t, io, stored, result);
    if (result.failed()) {
      SetDefaults(r);
    } else {
      // A sheet layer of an old record is named by its layer: take its title.
      if (stored < 5 && !r.m_sheetLayer.IsEmpty()) {
        KDObjectHandle layer = gSDK->GetLayerByName(r.m_sheetLayer);
        TaggedValueRecord v;
        v.type = kTaggedText;
        TXString title;
        if (layer && gSDK->GetObjectProperty(layer, 162, &v) && v.GetText(title)) r.m_sheetLayer = title;
      }
      for (TXString* s : {&r.m_document_path, &r.m_name, &r.m_ordnername, &r.m_ordner, &r.m_application,
                          &r.m_app_Dateiname})
        Backslashes(*s);
    }
  }
  r.m_actual_version = stored;
  r.m_version = kRecordVersion;
  io.apply_counts(&t);
  return result;
}

kxerror StoreToTable(button_record& r, ft12& t, int16_t version = kRecordVersion) {
  kxerror result;
  ft12_io io;
  io.set_write_mode();
  kxerror preset;
  hl_set_alert(preset, 6);
  io.set_preset_error(preset);
  r.m_version = kRecordVersion;
  io.transfer_version(version, t, result);
  if (result.is_ok()) Transfer(r, t, io, version, result);
  io.apply_counts(&t);
  return result;
}

}  // namespace

kxerror ReadFromObject(button_record& r, KDObjectHandle object) {
  kxerror result;
  if (!object) {
    hl_set_alert(result, 5);
    return result;
  }
  SetDefaults(r);
  ft12 t(object);
  result = t.read_tag(object, kButtonTag);
  if (result.is_ok()) return LoadFromTable(r, t);
  SetDefaults(r);
  return result;
}

kxerror WriteToObject(button_record& r, KDObjectHandle object, bool withParameters) {
  kxerror result;
  ft12 t(object);
  result = SizeTable(t);
  if (result.is_ok()) result = StoreToTable(r, t);
  if (result.is_ok()) result = t.write_tag(object, kButtonTag);
  if (result.is_ok() && withParameters) {
    parameter_values v;
    ComputeParameters(r, v);
    WriteParameters(v, object);
  }
  return result;
}

kxerror WriteToObjectAsVersion(button_record& r, KDObjectHandle object, int16_t version) {
  kxerror result;
  if (!object) {
    hl_set_alert(result, 5);
    return result;
  }
  ft12 t(object);
  result = SizeTable(t);
  if (result.is_ok()) result = StoreToTable(r, t, version);
  if (result.is_ok()) result = t.write_tag(object, kButtonTag);
  return result;
}

kxerror ReadFromTable(button_record& r, ft12& table) {
  SetDefaults(r);
  return LoadFromTable(r, table);
}

kxerror WriteToTable(button_record& r, ft12& table) {
  kxerror e = SizeTable(table);
  return e.is_ok() ? StoreToTable(r, table) : e;
}

kxerror Check(const button_record& r) {
  kxerror e;
  if (r.m_symbol_name.IsEmpty()) hl_set_alert(e, 14);
  if (r.m_function == kFunctionWebPage && r.m_url.IsEmpty()) hl_set_alert(e, 18);
  return e;
}

bool IsHyperlinkObject(KDObjectHandle object) {
  if (!object || YDFC::YDObjects::YDObject(object).GetType() != 86) return false;
  return gSDK && gSDK->FindAttachedData(object, kButtonTag) != nullptr;
}

TXString TargetText(const button_record& r) {
  switch (r.m_function) {
    case kFunctionWebPage: return r.m_url;
    case kFunctionApplication: return r.m_app_Dateiname;
    case kFunctionDocument: return r.m_name;
    case kFunctionFolder: return r.m_ordner;
    case kFunctionSavedView: return r.m_saveview;
    case kFunctionSheetLayer: return r.m_sheetLayer;
    case kFunctionQRCode: return r.m_qrcode_text;
    default: return TXString("??");
  }
}

TXString PathField(const button_record& r) {
  switch (r.m_function) {
    case kFunctionApplication: return r.m_application;
    case kFunctionDocument: return r.m_document_path;
    case kFunctionFolder: return r.m_ordnername;
    default: return TXString();
  }
}

kxerror PerformLink(button_record r, bool checkOnly) {
  switch (r.m_function) {
    case kFunctionApplication: return LaunchApplication(r, checkOnly);
    case kFunctionDocument: return OpenDocument(r, checkOnly);
    case kFunctionFolder: return OpenFolder(r, checkOnly);
    case kFunctionSavedView: return ActivateSavedView(r, checkOnly);
    case kFunctionSheetLayer: return ActivateSheetLayer(r, checkOnly);
    case kFunctionWebPage:
    case kFunctionQRCode:
      return checkOnly ? kxerror() : OpenWebLink(r);
    default:
      return kxerror();
  }
}


// A text that holds no web address gets "http://" in front; one that holds
// "http://" or "https://" anywhere is handed over as it is (schemes compared
// without case, as addresses treat them). The host's opener takes only web
// addresses, so a text that starts with any other scheme is refused there
// and answers alert 36.
kxerror OpenWebLink(const button_record& r) {
  kxerror e;
  TXString text = r.m_function == kFunctionWebPage ? r.m_url : r.m_qrcode_text;
  std::u16string lower = text.GetStdWString();
  for (char16_t& c : lower)
    if (c >= u'A' && c <= u'Z') c = char16_t(c - u'A' + u'a');
  if (lower.find(u"http://") == std::u16string::npos && lower.find(u"https://") == std::u16string::npos)
    text.Insert(0, TXString("http://"));
  if (!gSDK || !gSDK->OpenURL(text)) hl_set_alert(e, 36);
  return e;
}

// ---- document-relative paths ----

int32_t SplitPath(const TXString& path, TXString* components) {
  const std::u16string p = path.GetStdWString();
  int32_t n = 0;
  std::u16string current;
  for (char16_t c : p) {
    if (c != u'\\') {
      current += c;
      continue;
    }
    if (n >= kMaxPathComponents) return -1;
    if (components) components[n] = TXString(current);
    ++n;
    current.clear();
  }
  return n;
}

namespace {
// Whether there is an active drawing; its path in out, empty while the
// drawing has never been saved.
bool ActiveDrawingPath(TXString& out) {
  out.Clear();
  if (!gSDK) return false;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (!file) return false;
  bool untitled = true;
  if (!gSDK->GetActiveDocument(file.Get(), untitled)) return false;
  if (untitled) return true;
  kx_file_path path;
  if (path.get_from_file(file.Get()).is_ok()) out = path.text();
  Backslashes(out);
  return true;
}
}  // namespace

bool DocumentPath(TXString& out) { return ActiveDrawingPath(out) && !out.IsEmpty(); }

bool IsDocumentOnDisk() {
  TXString path;
  if (!DocumentPath(path)) return false;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  bool exists = false;
  return file && file->Set(path) == 0 && file->ExistsOnDisk(exists) == 0 && exists;
}

TXString GetPathName(const TXString& path) {
  std::u16string p = path.GetStdWString();
  for (char16_t& c : p)
    if (c == u'/') c = u'\\';
  if (!p.empty() && p.back() == u'\\') p.pop_back();
  const size_t cut = p.rfind(u'\\');
  return TXString(cut == std::u16string::npos ? p : p.substr(cut + 1));
}

TXString MakeRelative(const TXString& target) {
  TXString t = target;
  Backslashes(t);
  TXString doc;
  std::u16string d;
  if (DocumentPath(doc)) {
    d = doc.GetStdWString();
    size_t cut = d.rfind(u'\\');
    d = cut == std::u16string::npos ? std::u16string() : d.substr(0, cut);
    cut = d.rfind(u'\\');
    d = cut == std::u16string::npos ? std::u16string() : d.substr(cut);
  }
  const std::u16string tt = t.GetStdWString();
  const size_t at = d.empty() ? std::u16string::npos : tt.find(d);
  if (at == std::u16string::npos) return t;
  // "..\" and the target's own text from there on, its "/" kept as they
  // were; the undoubling below takes the doubled backslash out again.
  std::u16string rel = u"..\\" + target.GetStdWString().substr(at);
  // One pass: each doubled backslash becomes one.
  for (size_t i = 0; (i = rel.find(u"\\\\", i)) != std::u16string::npos; ++i) rel.erase(i, 1);
  return TXString(rel);
}

namespace {
bool EqualNoCase(const TXString& a, const TXString& b) { return a.EqualNoCase(b); }
}  // namespace

kxerror CountLevels(button_record& r) {
  kxerror e;
  if (!r.m_relative || r.m_count_ebene != -1) return e;
  TXString s = PathField(r);
  const bool hadSlash = s.Find(char16_t(u'/')) >= 0;
  Backslashes(s);
  static TXString stored[kMaxPathComponents], drawing[kMaxPathComponents];
  const int32_t c = SplitPath(s, stored);
  // An unsaved drawing has an empty path: no components, the levels stay
  // as they are but for the "/" step.
  TXString doc;
  if (!ActiveDrawingPath(doc)) {
    hl_set_alert(e, 29);
    return e;
  }
  const int32_t docCount = SplitPath(doc, drawing);
  if (c < 0 || docCount < 0) {
    // More components than a path may have: refused, the levels stay uncounted.
    hl_set_alert(e, 29);
    return e;
  }
  const int32_t n = docCount - 1;
  for (int32_t i = n; i >= 0; --i) {
    r.m_count_ebene = 0;
    bool found = false;
    for (int32_t j = c - 1; j >= 0; --j) {
      if (EqualNoCase(drawing[i], stored[j])) {
        found = true;
        break;
      }
      ++r.m_count_ebene;
    }
    if (found) break;
  }
  if (hadSlash) ++r.m_count_ebene;
  return e;
}

namespace {
bool Exists(const TXString& path, bool folder) {
  if (folder) {
    YCOMPtr<Yardlow::Filing::IFolderIdentifier> f =
        QueryHostInterface<Yardlow::Filing::IFolderIdentifier>(IID_IFolderIdentifier);
    bool exists = false;
    return f && f->Set(path) == 0 && f->ExistsOnDisk(exists) == 0 && exists;
  }
  YCOMPtr<Yardlow::Filing::IFileIdentifier> f =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  bool exists = false;
  return f && f->Set(path) == 0 && f->ExistsOnDisk(exists) == 0 && exists;
}
}  // namespace

bool ResolveRelative(button_record r, TXString& out) {
  TXString doc;
  if (!DocumentPath(doc)) return false;
  const TXString fileName = GetPathName(doc);
  std::u16string b = doc.GetStdWString();
  const std::u16string f = fileName.GetStdWString();
  const size_t at = f.empty() ? std::u16string::npos : b.find(f);
  if (at == std::u16string::npos) return false;
  b.erase(at, f.size());
  for (int16_t i = 0; i < r.m_count_ebene; ++i) {
    const size_t cut = b.rfind(u'\\');
    if (cut != std::u16string::npos) b.erase(cut);
  }
  b += u'\\';
  TXString rt = PathField(r);
  Backslashes(rt);
  std::u16string rest = rt.GetStdWString();
  const bool folder = r.m_function == kFunctionFolder;
  for (;;) {
    const size_t slash = rest.find(u'\\');
    if (slash == std::u16string::npos) return false;
    rest.erase(0, slash + 1);
    const TXString candidate(b + rest);
    if (Exists(candidate, folder)) {
      out = candidate;
      return true;
    }
  }
}

// ---- link operations ----

namespace {

TXString LinkPath(const button_record& r) {
  TXString path;
  if (r.m_relative) {
    if (!ResolveRelative(r, path)) path.Clear();
  } else {
    path = PathField(r);
  }
  return path;
}

kxerror FileLink(const button_record& r, bool checkOnly, bool folder) {
  kxerror e;
  TXString path = LinkPath(r);
  if (folder && path.GetLength() > 0 && path[path.GetLength() - 1] == u'\\') path.Truncate(path.GetLength() - 1);
  kx_file_path kp;
  kp.set_text(path);
  YCOMPtr<Yardlow::Filing::IFileIdentifier> file =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  if (!file || kp.get_yd_file_identifier(gHostCallBack, file.Get()).failed()) {
    e.reset_code();
    hl_set_alert(e, 24);
    return e;
  }
  if (checkOnly) {
    bool exists = false;
    Yardlow::Filing::YDError code = 0;
    if (folder) {
      YCOMPtr<Yardlow::Filing::IFolderIdentifier> dir =
          QueryHostInterface<Yardlow::Filing::IFolderIdentifier>(IID_IFolderIdentifier);
      if (!dir || kp.get_yd_folder_identifier(gHostCallBack, dir.Get()).failed()) {
        hl_set_alert(e, 24);
        return e;
      }
      code = dir->ExistsOnDisk(exists);
    } else {
      code = file->ExistsOnDisk(exists);
    }
    if (!exists || code == 1) hl_set_alert(e, 24);
    return e;
  }
  // Followed on the user's request only; the host opens it in its program.
  if (file->OpenInDefaultApplication() == 1) hl_set_alert(e, 24);
  return e;
}

}  // namespace

kxerror LaunchApplication(button_record r, bool checkOnly) { return FileLink(r, checkOnly, false); }
kxerror OpenDocument(button_record r, bool checkOnly) { return FileLink(r, checkOnly, false); }
kxerror OpenFolder(button_record r, bool checkOnly) { return FileLink(r, checkOnly, true); }

kxerror ActivateSavedView(button_record r, bool checkOnly) {
  kxerror e;
  const int32_t count = gSDK ? gSDK->GetSavedViewCount() : 0;
  if (count < 1) {
    hl_set_alert(e, 49);
    return e;
  }
  bool found = false;
  for (int32_t i = 1; i <= count; ++i) {
    TXString name;
    if (gSDK->GetSavedViewName(i, name) && name.Equal(r.m_saveview)) found = true;
  }
  if (!found)
    hl_set_alert(e, 49);
  else if (!checkOnly)
    gSDK->RestoreSavedView(r.m_saveview);
  return e;
}

kxerror ActivateSheetLayer(button_record r, bool checkOnly) {
  kxerror e;
  TXString name = r.m_sheetLayer;
  const int64_t cut = name.Find(TXString(" ["));
  if (cut >= 0) name.Truncate(size_t(cut));
  KDObjectHandle layer = gSDK->GetLayerByName(name);
  if (!layer) {
    hl_set_alert(e, 47);
    return e;
  }
  if (!checkOnly) YDFC::YDObjects::YDLayerObj(layer).MakeActive();
  return e;
}

bool LaunchObjectLink(CallBackBlock* doc, KDObjectHandle object, button_record* buffer, error_holder* holder) {
  if (!doc || !object || !buffer || !holder) return false;
  kxerror read = ReadFromObject(*buffer, object);
  if (read.failed()) holder->error = read;
  if (holder->error.failed()) {
    holder->error.show(gHostCallBack);
    holder->shown = true;
  }
  if (holder->error.is_ok() || IsHyperlinkObject(object)) {
    if (buffer->m_error.failed()) hl_show_error(buffer->m_error);
    ResetError(*buffer);
    kxerror link = PerformLink(*buffer, false);
    if (link.failed())
      hl_show_error(link);
    else
      gSDK->ResetObject(object);
  }
  return false;
}

// ---- the object's parameter values ----

void parameter_values::clear() {
  for (TXString& t : texts) t.Clear();
  flag = false;
}

namespace {

// The value list of the object's parameters: seven texts, the flag and a
// ninth value left unset.
constexpr int16_t kParameterValueCount = 9;

// Choice i (1-based) of the object type's pop-up parameter (4 the
// functions, 6 the path modes), as its parameters provider lists it, so
// that the palette and the record compare the same texts.
TXString Choice(int32_t parameter, int16_t i) {
  TXString text;
  // The module's list of KX services calls this kx_get_popup_choice_text; the
  // KX library's own text names it kx_choice_text_by_name. The two texts
  // differ and the library's defines it, so its name holds.
  kx_choice_text_by_name(TXString("urlmarker"), parameter, i, text);
  return text;
}

TXString& TargetField(button_record& r) {
  switch (r.m_function) {
    case kFunctionApplication: return r.m_application;
    case kFunctionDocument: return r.m_document_path;
    case kFunctionFolder: return r.m_ordnername;
    case kFunctionSavedView: return r.m_saveview;
    case kFunctionSheetLayer: return r.m_sheetLayer;
    case kFunctionQRCode: return r.m_qrcode_text;
    default: return r.m_url;
  }
}

}  // namespace

void ComputeParameters(const button_record& r, parameter_values& v) {
  v.texts[0] = ListText(11013, r.m_function);
  v.texts[1] = TargetText(r);
  v.texts[2] = ListText(11000, PerformLink(r, true).is_ok() ? 8 : 7);
  v.texts[3] = r.m_label;
  v.texts[4] = Choice(4, r.m_function);
  button_record copy = r;
  v.texts[5] = TargetField(copy);
  v.texts[6] = Choice(6, int16_t(r.m_relative + 1));
  v.flag = int32_t(r.mFlag) >= 0 && (r.mFlag & 1);
}

void ApplyParameters(const parameter_values& v, button_record& r) {
  r.m_label = v.texts[3];
  for (int16_t i = 1; i <= 6; ++i)
    if (Choice(4, i).Equal(v.texts[4])) {
      r.m_function = i;
      break;
    }
  if (r.m_function == kFunctionApplication || r.m_function == kFunctionDocument || r.m_function == kFunctionFolder) {
    // The path as typed; its name is the last component of the path.
    kx_file_path typed;
    typed.set_text(v.texts[5]);
    TXString path, name;
    typed.get_text(path);
    typed.get_file_name(name);
    TargetField(r) = path;
    if (r.m_function == kFunctionApplication) r.m_app_Dateiname = name;
    if (r.m_function == kFunctionDocument) r.m_name = name;
    if (r.m_function == kFunctionFolder) r.m_ordner = name;
  } else {
    TargetField(r) = v.texts[5];
  }
  for (int16_t i = 1; i <= 2; ++i)
    if (Choice(6, i).Equal(v.texts[6])) {
      r.m_relative = int16_t(i - 1);
      break;
    }
  if (int32_t(r.mFlag) < 0) r.mFlag = 0;
  r.mFlag = v.flag ? (r.mFlag | 1u) : (r.mFlag & ~1u);
}

// The object's parametric record as a value list in field order: the seven
// texts in fields 1 to 7, the flag in field 8, every value taken over.
bool WriteParameters(const parameter_values& v, KDObjectHandle object) {
  KDObjectHandle record = nullptr, format = nullptr;
  if (!kx_find_parametric_record(gHostCallBack, object, record, format)) return false;
  db_wert_arr list;
  list.clear();
  list.set_size(kParameterValueCount);
  for (int16_t i = 0; i < kParameterValueCount; ++i) list.set_item_flag(i, true);
  for (int16_t i = 0; i < 7; ++i) list.set_text(i, v.texts[i]);
  list.set_bool(7, v.flag);
  // The module's list of KX services names this write
  // db_wert_arr::write_flagged_to_object and the read below
  // db_wert_arr::get_from_record_format; the KX library's own text names
  // them db_wert_arr::write_to_record and db_wert_arr::read_from_record (only
  // the changed, active fields are written). The two texts differ and the
  // library's defines them.
  db_wert_arr::write_to_record(gHostCallBack, record, &list);
  return true;
}

bool ReadEditables(parameter_values& v, KDObjectHandle object) {
  KDObjectHandle record = nullptr, format = nullptr;
  if (!kx_find_parametric_record(gHostCallBack, object, record, format)) return false;
  db_wert_arr list;
  if (!db_wert_arr::read_from_record(gHostCallBack, record, &list)) return false;
  for (int16_t i = 3; i < 7; ++i) list.get_text(i, v.texts[i]);
  list.get_bool(7, v.flag);
  return true;
}

// ---- the defaults file (entry 73 of the KX settings files) ----

kxerror ReadDefaults(button_record& r, bool search) {
  kxerror result;
  TXString name;
  kx_get_settings_file_name(gHostCallBack, name,
                            TXString("RUZovededIzedodizu1/Strings/14509 kKXPlugInSettingsFiles.ydstrings"), 73);
  if (name.IsEmpty()) {
    hl_set_alert(result, 8);
    SetDefaults(r);
    return result;
  }
  kx_file_id f;
  result = kx_open_pref_file_read_nr(gHostCallBack, 73, &f, search);
  if (result.failed()) {
    SetDefaults(r);
    return result;
  }
  ft12 t;
  t.prepare_for_text_read(&f);
  result = SizeTable(t);
  if (result.is_ok()) t.read_settings_text(result, gHostCallBack, &f);
  f.close();
  if (result.is_ok()) result = ReadFromTable(r, t);
  if (result.failed()) SetDefaults(r);
  return result;
}

kxerror WriteDefaults(button_record& r) {
  kxerror result;
  TXString name;
  kx_get_settings_file_name(gHostCallBack, name,
                            TXString("RUZovededIzedodizu1/Strings/14509 kKXPlugInSettingsFiles.ydstrings"), 73);
  if (name.IsEmpty()) {
    hl_set_alert(result, 8);
    return result;
  }
  kx_file_id f;
  result = kx_open_pref_file_write_nr(gHostCallBack, 73, &f);
  if (result.failed()) return result;
  ft12 t;
  t.prepare_for_text_write(&f);
  result = WriteToTable(r, t);
  if (result.is_ok()) {
    t.m_file_version = kRecordVersion;
    gSDK->BeginUndoEvent(21);
    t.write_settings_text(result, gHostCallBack, &f);
    gSDK->EndUndoEvent();
  }
  f.close();
  return result;
}

}  // namespace urlmarker
