// The host's script editor, which the host may not offer: a text handed to
// it comes back edited when the user changed it, and it keeps its own list
// of the folders Python searches.
// Slot numbers are part of the boundary: the placeholder keeps them.
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "HostServices.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "YDMacros.h"

namespace Yardlow::Scripting {

// What the editor is handed: the kind of text (2: a Python program), the
// text itself (the edited text comes back in it), the source name the
// editor shows, and flags the callers set to 1; the other fields stay zero.
struct ScriptEditRequest {
  int32_t kind = 0;
  TXString text;
  bool flag = false;
  TXString sourceName;
  int32_t line = 0;
  int32_t column = 0;
  int32_t reserved = 0;
  bool lastFlag = false;
};

// Slots: 3 edit a text, 4 unused, 5 read the search folders, 6 store them.
class YD_EXPORT_TYPE IScriptEditor : public IYDUnknown {
 public:
  // Shows the request's text to the user; changed comes back true, with the
  // edited text in the request, when the user changed it. 0 on success.
  virtual Yardlow::Filing::YDError EditScript(ScriptEditRequest& request, void* context, bool& changed) = 0;
  virtual Yardlow::Filing::YDError Unused4() = 0;
  virtual Yardlow::Filing::YDError GetSearchFolders(TXStringArray& folders) = 0;
  virtual Yardlow::Filing::YDError SetSearchFolders(const TXStringArray& folders) = 0;
};

}  // namespace Yardlow::Scripting
