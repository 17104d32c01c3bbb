// Texture resources (host type 97): created and named, their size and aspect
// ratio, applied to objects, and the internal index by which meshes and
// objects refer to them. Their shaders are reached through the shader
// classes (YDTextureShaders.h).
#pragma once

#include "ydfc/objects/YDObject.h"

namespace YDFC::YDObjects {

enum : int16_t { kTypeImage = 14, kTypeMesh = 40, kTypeTextureBitmap = 93, kTypeTexture = 97, kTypeImageObject = 119 };

class YDTextureObj : public YDObject {
 public:
  // A new texture given that name (whatever name the host settles on).
  explicit YDTextureObj(const TXString& name);
  explicit YDTextureObj(KDObjectHandle texture) : YDObject(texture) {}
  YDTextureObj(const YDTextureObj& other) : YDObject(other.GetHandle()) {}
  YDTextureObj& operator=(const YDTextureObj& other) {
    fHandle = other.GetHandle();
    return *this;
  }
  ~YDTextureObj() override { fHandle = nullptr; }

  int32_t GetTextureIndex() const;
  TXString GetName() const;
  bool SetName(const TXString& name);
  // Property 510; 0 when the host answers no real.
  double GetSize() const;
  bool SetSize(double size);
  // Height over width of the texture's image object; 1 when there is none.
  double GetAspectRatio() const;
  void ApplyTo(KDObjectHandle object, int16_t part) const;
  // Tells the host that the texture's shaders were made or edited.
  void NotifyChanged() const;

  static bool IsTextureObject(KDObjectHandle h);
  static bool IsTextureIndex(int32_t internalIndex);

  enum : int16_t { kPropSize = 510, kPropImageWidth = 534, kPropImageHeight = 535 };
};

}  // namespace YDFC::YDObjects
