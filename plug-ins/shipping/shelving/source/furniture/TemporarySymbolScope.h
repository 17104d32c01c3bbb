// Placeholder symbol definitions and symbol folders the settings dialog
// needs while it is open; Cleanup removes what it made (with undo), and
// only folders left empty.
#pragma once

#include <vector>

#include "HostTypes.h"
#include "TXString.h"
#include "TXStringArray.h"

namespace Shelving {

class TemporarySymbolScope {
 public:
  // A definition of that name when the document has none, moved into the
  // folder (made inside the module's temporary root folder when neither it
  // nor a candidate exists). The handle is kept, null when nothing was made.
  void CreatePlaceholderSymbol(const TXString& name, const TXString& folder, const TXStringArray& candidates);
  // Makes the folder inside the temporary root unless it or a candidate is
  // a symbol folder already; answers the folder to use, null when none.
  KDObjectHandle EnsureFolder(const TXString& folder, const TXStringArray& candidates);
  void Cleanup();
  const std::vector<KDObjectHandle>& GetCreatedSymbols() const { return fSymbols; }
  const TXStringArray& GetCreatedFolders() const { return fFolders; }

 private:
  std::vector<KDObjectHandle> fSymbols;
  TXStringArray fFolders;
};

// Deletes the symbol folder of that name when it holds nothing (or only
// nothing of weight); anything else of that name stays.
void DeleteFolderIfRemovable(const TXString& name);
// A folder holds nothing of weight when its first member is none, the end
// of the host's list (type 0) or an object of host type 90.
bool FolderHoldsNothing(KDObjectHandle folder);

}  // namespace Shelving
