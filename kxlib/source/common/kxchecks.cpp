// Refusals shown to the user.
#include "kx/kxchecks.h"

#include "ModuleLink.h"
#include "kx/kxerror.h"
#include "kx/kxstringfiles.h"

bool kx_report_file_problem(bool folder, int32_t kind, const TXString& name, bool variant) {
  if (kind != 1 && kind != 2) return true;
  TXString label;
  kx_get_string_nr(gHostCallBack, label, TXString(kKXMiscStrings), int16_t(kind == 1 ? 21 : 23));
  kxerror error;
  error.set(kKXErrors, int16_t(folder ? (variant ? 13 : 12) : (variant ? 2 : 1)));
  error.add_param(name);
  error.add_param(label);
  error.show(gHostCallBack);
  return false;
}
