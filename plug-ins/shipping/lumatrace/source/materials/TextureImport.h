// The ZMD texture import: every standard material of a chosen ZMD file
// becomes a texture of the host document, handed to the host as a material
// stream with the bitmap files its bitmap shaders use.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "IProgressServices.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"

namespace Tessera {
class BaseList2D;
}  // namespace Tessera

namespace Lumatrace {

inline constexpr YDIID kZMDTextureImportClassID = YDIID::FromString("{B92E0307-7B02-4CF4-82DF-FD5FF59E8BDF}");

// What the import gathers for one material.
struct TextureInfo {
  TextureInfo() = default;
  TextureInfo(const TextureInfo&) = delete;
  TextureInfo& operator=(const TextureInfo&) = delete;
  virtual ~TextureInfo();
  TXString name;
  uint8_t* stream = nullptr;
  uint64_t streamLength = 0;
  std::vector<TXString> bitmapNames;
  std::vector<std::pair<uint8_t*, uint64_t>> bitmapContents;
};

struct NoCaseLess {
  bool operator()(const TXString& a, const TXString& b) const { return a.CompareNoCase(b) < 0; }
};
using TextureMap = std::map<TXString, TextureInfo, NoCaseLess>;

// Where a bitmap file was found and the bare name it is handed over under.
struct BitmapRecord {
  std::string source, target;
};

// The material name with the characters a resource name cannot hold as "_".
TXString CleanMaterialName(const TXString& name);
bool LoadZMDMaterials(const TXString& path, TextureMap& map);
// The bitmap shaders of the list from `shader` on (children first) point at
// new bare names; `records` collects one record per distinct source file.
bool CollectMaterialBitmaps(const std::string& sceneFolder, const std::string& name,
                            std::vector<BitmapRecord>& records, Tessera::BaseList2D* shader);
KDObjectHandle CreateTextureFromInfo(const TextureInfo& info);
// The whole import through the host's file chooser; true when at least one
// entry was handled.
bool RunZMDTextureImport();

class CExtMenuZMDTextureImport : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtMenuZMDTextureImport(CallBackBlock* block);
  const TXString& GetUniversalName() override { return fName; }
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fName{"ImportZMDTextures"};
};

class CExtMenuZMDTextureImport_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  explicit CExtMenuZMDTextureImport_EventSink(IYDUnknown* owner) : YDMenu_EventSink(owner) {}
  void DoInterface() override { OnMenuCommand(); }
  void OnMenuCommand();
};

}  // namespace Lumatrace
