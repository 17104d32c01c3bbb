// The hyperlink's button record: what the button shows, which link it
// follows and the target of each link function; its stored form (tag
// 'KXbu', a typed value table read by stored version 1 to 8), its check and
// the dispatch of its link. Also the document-relative paths, the link
// operations and the object's parameter values, which all work on it.
#pragma once

#include <cstdint>
#include <string>

#include "HostTypes.h"
#include "TXString.h"
#include "kx/kxerror.h"

class ft12;

namespace urlmarker {

inline constexpr int16_t kRecordVersion = 8;
inline constexpr int32_t kButtonTag = 0x4B586275;  // 'KXbu'
inline constexpr int16_t kAlerts = 11010;
inline constexpr const char* kAlertFile = "urlmarker/Strings/11010 Text-Alarmstrings.ydstrings";
inline constexpr int32_t kMaxPathComponents = 200;

enum LinkFunction : int16_t {
  kFunctionWebPage = 1,
  kFunctionApplication = 2,
  kFunctionDocument = 3,
  kFunctionFolder = 4,
  kFunctionSavedView = 5,
  kFunctionSheetLayer = 6,
  kFunctionQRCode = 7,
};

struct button_record {
  int16_t m_version = kRecordVersion;
  int16_t m_actual_version = -1;
  kxerror m_error;
  TXString m_symbol_name;
  int16_t m_function = 1;
  int16_t m_scale = 1;
  double m_scale_factor = 1.0;
  TXString m_label;
  int16_t m_relative = 0;
  TXString m_document_path;
  TXString m_name;
  TXString m_ordnername;
  TXString m_ordner;
  TXString m_url;
  TXString m_application;
  TXString m_app_Dateiname;
  TXString m_saveview;
  TXString m_sheetLayer;
  TXString m_qrcode_text;
  double m_qrcode_box_width_mm = 1.0;
  int16_t m_count_ebene = -1;
  uint32_t mFlag = 0;
};

// Alert n of the module's list on an error that holds none yet; numbers
// above 255 belong to no list and are signalled to the host.
void hl_set_alert(kxerror& error, int32_t n);
// Shows an error: an alert of the module's list by its number, any other
// error through the KX display; nothing when there is none.
void hl_show_error(const kxerror& error);
bool hl_is_alert(const kxerror& error, int32_t n);

void SetDefaults(button_record& r);
void LoadDefaults(button_record& r);
void Copy(button_record& target, const button_record& source);
void ResetError(button_record& r);
kxerror ReadFromObject(button_record& r, KDObjectHandle object);
kxerror WriteToObject(button_record& r, KDObjectHandle object, bool withParameters);
// The record in the stored layout of an older version (1 to 8), as older
// modules wrote it: for reading such records back and for test inputs.
kxerror WriteToObjectAsVersion(button_record& r, KDObjectHandle object, int16_t version);
kxerror ReadFromTable(button_record& r, ft12& table);
kxerror WriteToTable(button_record& r, ft12& table);
kxerror Check(const button_record& r);
bool IsHyperlinkObject(KDObjectHandle object);
kxerror PerformLink(button_record r, bool checkOnly);
kxerror OpenWebLink(const button_record& r);
// The text of a record's target by function; "??" for an unknown function.
TXString TargetText(const button_record& r);
// The path field of functions 2 to 4 (empty for the others).
TXString PathField(const button_record& r);

// Old records (below version 4): the symbol rescaled, the functions
// renumbered, the name fields filled from the paths.
void UpgradeOldRecord(button_record& r, KDObjectHandle object);

// ---- document-relative paths ----
// The components of a path before its last "\" (at most 200): the number of
// "\" found, or -1 for a path of more components than the array holds.
int32_t SplitPath(const TXString& path, TXString* components);
TXString MakeRelative(const TXString& target);
kxerror CountLevels(button_record& r);
bool ResolveRelative(button_record r, TXString& out);
bool IsDocumentOnDisk();
TXString GetPathName(const TXString& path);
// The active document's full path in "\" form; false without one and for
// a drawing that was never saved.
bool DocumentPath(TXString& out);

// ---- link operations (functions 2 to 6) ----
kxerror LaunchApplication(button_record r, bool checkOnly);
kxerror OpenDocument(button_record r, bool checkOnly);
kxerror OpenFolder(button_record r, bool checkOnly);
kxerror ActivateSavedView(button_record r, bool checkOnly);
kxerror ActivateSheetLayer(button_record r, bool checkOnly);

struct error_holder {
  TXString text;
  kxerror error;
  bool shown = false;
};
// The user follows one object's link: false always; its effect is what was
// shown and done.
bool LaunchObjectLink(CallBackBlock* doc, KDObjectHandle object, button_record* buffer, error_holder* holder);

// ---- the object's parameter values ----
struct parameter_values {
  TXString texts[7];
  bool flag = false;
  void clear();
};
void ComputeParameters(const button_record& r, parameter_values& v);
void ApplyParameters(const parameter_values& v, button_record& r);
bool WriteParameters(const parameter_values& v, KDObjectHandle object);
bool ReadEditables(parameter_values& v, KDObjectHandle object);

// ---- the defaults file ----
kxerror ReadDefaults(button_record& r, bool search);
kxerror WriteDefaults(button_record& r);

}  // namespace urlmarker
