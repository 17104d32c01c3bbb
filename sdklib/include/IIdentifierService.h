// The host's identifier service: item identifiers of built-in workspace
// items, the stored form of universal names, the extension identifiers the
// workspace merge leaves out, and the update announcements of menu commands.
// One interface carries every operation that modules ask of it.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "TXString.h"
#include "YDTypes.h"

namespace Yardlow::Workspaces {

// Kinds of workspace items for GetItemIdentifier.
enum EWorkspaceItemKind : int32_t {
  kWorkspaceItemMenuItem = 0,
  kWorkspaceItemMenuChunk = 1,
  kWorkspaceItemMenu = 2,
  kWorkspaceItemToolSet = 3,
  kWorkspaceItemTool = 4,
  kWorkspaceItemPalette = 5,
};

struct SExcludedExtension {
  YDIID classID;
  int32_t flags = 0;
};

class YD_EXPORT_TYPE IIdentifierService : public IYDUnknown {
 public:
  // A universal name translated in place to the name the host knows now.
  virtual uint32_t TranslateItemName(TXString& name) = 0;                                        // 3
  virtual uint32_t GetItemIdentifier(int32_t kind, const TXString& name, TXString& identifier) = 0;  // 4
  virtual uint32_t GetItemTitle(const TXString& identifier, TXString& title) = 0;                // 5
  // Made fit to name an element ("_x20" for a blank, "_x2d" for a leading
  // hyphen, "_xHH" for other characters an element name cannot hold).
  virtual uint32_t ToStoredName(TXString& name) = 0;                                             // 6
  virtual uint32_t FromStoredName(TXString& name) = 0;                                           // 7
  virtual uint32_t GetExcludedExtensionCount(int64_t& count) = 0;                                // 8
  virtual uint32_t GetExcludedExtension(int64_t index, SExcludedExtension& entry) = 0;           // 9
  virtual uint32_t Register(const int64_t* value, const YDIID* extensionClassID, int32_t a, int32_t b, int32_t c) = 0;  // 10
  virtual uint32_t RunCheck(int64_t* value) = 0;                                                 // 11
};

}  // namespace Yardlow::Workspaces
