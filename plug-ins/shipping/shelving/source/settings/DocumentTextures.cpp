#include "DocumentTextures.h"

#include "ISDK.h"
#include "ModuleLink.h"

namespace Shelving {

bool TextureNameLess::operator()(const TXString& a, const TXString& b) const {
  return a.CompareNoCase(b) < 0;
}

// The document header's attached resource lists (host type 57) hold the
// texture definitions (host type 97) as their members; the set keeps one
// entry per name.
TextureNameSet YDTextures::GetTextureNames() {
  constexpr int16_t kResourceListType = 57;
  constexpr int16_t kTextureType = 97;
  TextureNameSet names;
  KDObjectHandle header = gSDK->GetDrawingHeader();
  if (!header) return names;
  for (KDObjectHandle aux = gSDK->GetFirstAuxObject(header); aux; aux = gSDK->GetNextObject(aux)) {
    if (gSDK->GetObjectType(aux) != kResourceListType) continue;
    for (KDObjectHandle member = gSDK->GetFirstMemberObject(aux); member; member = gSDK->GetNextObject(member)) {
      if (gSDK->GetObjectType(member) != kTextureType) continue;
      TXString name;
      gSDK->GetObjectName(member, name);
      names.insert(name);
    }
  }
  return names;
}

}  // namespace Shelving
