// The symbol lists the furniture draws its handles and legs from: symbol
// definitions of the document, or of the furniture library's subfolder,
// imported into the module's own symbol folder.
#pragma once

#include "TXString.h"
#include "TXStringArray.h"
#include "YDTypes.h"
#include "ydfc/tools/ResourceList.h"

namespace Shelving {

class YDSymbolsResourceList {
 public:
  // listID: the string list naming the target folder (item 1); subfolder:
  // the item of list 11009 naming the library subfolder.
  YDSymbolsResourceList(int16_t listID, int16_t subfolderItem) : fListID(listID), fSubfolderItem(subfolderItem) {}
  static YDSymbolsResourceList Handles() { return YDSymbolsResourceList(11013, 2); }
  static YDSymbolsResourceList Legs() { return YDSymbolsResourceList(11012, 3); }

  // The library path: item 1 of list 11009, a backslash, the subfolder item.
  TXString GetLibraryPath() const;
  TXString GetTargetFolderName() const;
  int64_t BuildLibraryList();
  int64_t GetCount() const { return fList.GetCount(); }
  // The 0-based entry of that name, or -1.
  int64_t IndexOf(const TXString& name) const;
  // Imports the named entry (when the document lacks it) into the target
  // folder; answers the document's symbol definition or null.
  KDObjectHandle ImportByName(const TXString& name);
  void ImportAll(const TXStringArray& names);
  // Named symbol definitions of the document go into the target folder.
  void MoveSymbolsIntoFolder(const TXStringArray& names);

 private:
  KDObjectHandle TargetFolder(bool create);
  int16_t fListID;
  int16_t fSubfolderItem;
  YDFC::Tools::YDResourceList fList;
};

}  // namespace Shelving
