#include "DialogPreferences.h"

#include "CFormatString.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace Shelving {

namespace {
// The stored text of a setting; false when the store has none (or there is
// no host to ask).
bool Read(const TXString& category, const TXString& name, TXString& text) {
  return gSDK && gSDK->GetSavedSetting(category, name, text);
}
void Write(const TXString& category, const TXString& name, const TXString& text) {
  if (gSDK) gSDK->SetSavedSetting(category, name, text);
}
}  // namespace

void DialogPreferences::GetInt(const TXString& name, int32_t& out) {
  TXString text;
  if (Read(fCategory, name, text)) out = text.atoi();
}

void DialogPreferences::SetInt(const TXString& name, int32_t value) {
  TXString text;
  text.itoa(int64_t(value));
  Write(fCategory, name, text);
}

void DialogPreferences::GetReal(const TXString& name, double& out) {
  TXString text;
  if (Read(fCategory, name, text)) out = text.atof();
}

void DialogPreferences::SetReal(const TXString& name, double value) {
  CFormatString format(TXString("%f"));
  format << value;
  Write(fCategory, name, format.Format());
}

void DialogPreferences::GetText(const TXString& name, TXString& out) {
  TXString text;
  if (Read(fCategory, name, text)) out = text;
}

void DialogPreferences::SetText(const TXString& name, const TXString& value) { Write(fCategory, name, value); }

IDialogPreferences* CreateDialogPreferences(const TXString& category) { return new DialogPreferences(category); }

IDialogPreferences* CreateDialogPreferences(const TXString& category, const TXString& section) {
  TXString joined = category;
  joined += TXString("/");
  joined += section;
  return new DialogPreferences(joined);
}

}  // namespace Shelving
