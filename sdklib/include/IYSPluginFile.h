// The host's reader of script plug-in files (menu commands ".ysm", tools
// ".yst", objects ".yso"): Load reads one file, then the operations answer
// what it declares. A counted host service {A9A7F031-...}.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostFiling.h"
#include "HostServices.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "TXStringArray.h"

namespace Yardlow {

// A script tool's settings as one record: flag bytes 0 to 6, the message at
// 12 as a length byte and up to 255 bytes of UTF-8, the numbers from 268.
struct YSPluginToolInfo {
  uint8_t pickAndUpdate = 0;
  uint8_t needsScreenPlane = 0;
  uint8_t needs3DProjection = 0;
  uint8_t use2DCursor = 0;
  uint8_t constrainCursor = 0;
  uint8_t needPerspective = 0;
  uint8_t showScreenHints = 0;
  uint8_t reserved[5] = {};
  uint8_t message[256] = {};
  int16_t waitMoveDistance = 0;
  int16_t reserved2 = 0;
  int32_t constraintFlags = 0;
  int16_t barDisplay = 0;
  int16_t minCompatibleVersion = 0;
};
static_assert(offsetof(YSPluginToolInfo, message) == 12 && offsetof(YSPluginToolInfo, waitMoveDistance) == 268 &&
                  offsetof(YSPluginToolInfo, constraintFlags) == 272 && offsetof(YSPluginToolInfo, barDisplay) == 276 &&
                  offsetof(YSPluginToolInfo, minCompatibleVersion) == 278 && sizeof(YSPluginToolInfo) == 280,
              "script tool record layout");

// The icon of a script plug-in: its standard and its double-resolution image.
// With null buffers GetImages gives the two byte sizes (0 for a missing
// image); with buffers of those sizes it fills them. 0 on success.
class YD_EXPORT_TYPE IYSPluginIcon : public IYDUnknown {
 public:
  virtual int32_t GetImages(void* standard, size_t& standardSize, void* highResolution, size_t& highResolutionSize) = 0;
};

class YD_EXPORT_TYPE IYSPluginFile : public IYDUnknown {
 public:
  // 0 when the file is a readable script plug-in; what the operations below
  // answer is then that file's.
  virtual int32_t Load(Filing::IFileIdentifier* file) = 0;
  virtual void GetUniversalName(TXString& out) = 0;
  virtual void GetLocalizedName(TXString& out) = 0;
  virtual void GetCategory(TXString& out) = 0;
  virtual void GetHelpText(TXString& out) = 0;
  virtual void GetContextualHelpID(TXString& out) = 0;
  virtual void GetMenuNeedsFlags(int16_t& needs, int16_t& needsNot) = 0;
  // The object's sub-type: 0 point, 10 linear, 20 rectangular, 30 2D path,
  // 40 3D path.
  virtual int32_t GetObjectKind() = 0;
  virtual bool GetResetOnMove() = 0;
  virtual bool GetResetOnRotate() = 0;
  virtual void GetWallInsertFlags(bool& onEdge, bool& noBreak, bool& halfBreak, bool& hideCaps) = 0;
  virtual void GetToolInfo(YSPluginToolInfo& out) = 0;
  // A new counted icon object, null when the plug-in declares no icon.
  virtual int32_t GetIcon(IYSPluginIcon** out) = 0;
  // The string tables of the loaded file, each a name, a 16-bit ID and its
  // texts; changed in memory and written back by Save (0 on success).
  virtual int32_t GetTableCount() { return 0; }
  virtual bool GetTable(int32_t index, TXString& name, int16_t& id, TXStringArray& texts) { return false; }
  virtual void SetTableName(int32_t index, const TXString& name) {}
  virtual void SetTableStrings(int32_t index, const TXStringArray& texts) {}
  virtual void AddTable(const TXString& name, int16_t id, const TXStringArray& texts) {}
  virtual int32_t Save() { return 1; }
  // The load under the name the string-table editors give it.
  int32_t Open(Filing::IFileIdentifier* file) { return Load(file); }
};

// The same service as the layout exports know it: the editor of a script
// plug-in file's string tables.
using IPluginFileEditor = IYSPluginFile;

}  // namespace Yardlow

inline constexpr YDIID IID_IPluginFileEditor = IID_IYSPluginFile;
