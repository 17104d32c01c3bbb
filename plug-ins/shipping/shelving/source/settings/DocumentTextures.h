// The names of the textures defined in the active document, for the
// material dialogs' texture pull-downs.
#pragma once

#include <set>

#include "TXString.h"

namespace Shelving {

// Names ordered without case: names differing only in case appear once.
struct TextureNameLess {
  bool operator()(const TXString& a, const TXString& b) const;
};
using TextureNameSet = std::set<TXString, TextureNameLess>;

class ITextures {
 public:
  virtual ~ITextures() = default;
  virtual TextureNameSet GetTextureNames() = 0;
};

// Answers from the document's texture resources.
class YDTextures : public ITextures {
 public:
  TextureNameSet GetTextureNames() override;
};

}  // namespace Shelving
