#include "DocumentTextures.h"

#include "ISDK.h"
#include "ModuleLink.h"

namespace Shelving {

bool TextureNameLess::operator()(const TXString& a, const TXString& b) const {
  return a.CompareNoCase(b) < 0;
}

// The host's resource list of the document (the header's resource folders)
// holds its texture definitions, host type 97.
TextureNameSet YDTextures::GetTextureNames() {
  constexpr int16_t kTextureType = 97;
  TextureNameSet names;
  int32_t count = 0;
  int32_t list = gSDK->BuildResourceList(kTextureType, 0, TXString(), count);
  if (list == 0) return names;
  // The host's list positions count from 1.
  for (int32_t i = 1; i <= count; ++i) {
    TXString name;
    gSDK->GetResourceListItemName(list, i, name);
    if (!name.IsEmpty()) names.insert(name);
  }
  gSDK->DeleteResourceList(list);
  return names;
}

}  // namespace Shelving
