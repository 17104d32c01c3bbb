// What the file routines of the KX library share: the host objects they ask
// for, the errors of string file 14508 and the host's path texts.
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "kx/kxerror.h"

namespace kxfiles {

inline YCOMPtr<Yardlow::Filing::IFileIdentifier> NewFileId() {
  return QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
}
inline YCOMPtr<Yardlow::Filing::IFolderIdentifier> NewFolderId() {
  return QueryHostInterface<Yardlow::Filing::IFolderIdentifier>(IID_IFolderIdentifier);
}
inline YCOMPtr<Yardlow::Filing::IApplicationFolders> AppFolders() {
  return QueryHostInterface<Yardlow::Filing::IApplicationFolders>(IID_IApplicationFolders);
}

// A host result code as its name in a parameter.
struct CodeName {
  int32_t code;
};

inline void AddParam(kxerror& e, const char* text) { e.add_param(TXString(text)); }
inline void AddParam(kxerror& e, const TXString& text) { e.add_param(text); }
inline void AddParam(kxerror& e, int32_t value) { e.add_param(value); }
inline void AddParam(kxerror& e, CodeName code) { e.add_ycom_error_param(code.code); }

// Error number of string file 14508 with its parameters.
template <class... P>
kxerror FileError(int16_t number, const P&... params) {
  kxerror e;
  e.set(kKXFileErrors, number);
  (AddParam(e, params), ...);
  return e;
}
// Appends error number of string file 14508 after a reset of the code, so
// that the parameters collected before stay in front.
template <class... P>
void SetFileError(kxerror& e, int16_t number, const P&... params) {
  e.set(kKXFileErrors, number);
  (AddParam(e, params), ...);
}

// The host's path texts in the KX form: every '/' becomes '\'.
inline void FromHostPath(TXString& text) {
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (text.GetAt(i) == u'/') text.SetAt(i, u'\\');
}

}  // namespace kxfiles
