// The textures of object parts as references (a texture's index, 0 for none
// or a negative code for a part that follows its object's class) and the
// textures of classes: what the KX texture attribute reads and writes. The
// references live where the object wrappers keep a part's texture, so the
// dump shows them with the object.
#include "document/Routines.h"
#include "document/WrapperHelpers.h"
#include "ISDK.h"

namespace ydhost {
namespace {
using namespace routines;
using namespace wrappers;
using namespace YDFC::SDKOps;

constexpr OSType kClassTextureTag = MakeOSType("ydCT");
constexpr int16_t kPrimary = 3, kSecondary = 1, kTertiary = 2;

int32_t StoredRef(KDObjectHandle h, int16_t part) {
  auto* get = Host::Current()->SDK().Get<GetObjectTexturePart>();
  return get ? (*get)(h, part) : 0;
}
int32_t ClassTexture(int32_t classIndex) {
  const Object* c = Doc().ClassAt(classIndex);
  return c ? TaggedOr(*c, kClassTextureTag, 1, int32_t(0)) : 0;
}
int32_t Resolved(KDObjectHandle h, int16_t part) {
  const int32_t r = StoredRef(h, part);
  if (r >= 0) return r;
  const Object* o = Obj(h);
  return o ? ClassTexture(o->classIndex) : 0;
}

void InstallKxTextures(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<GetTextureRef>([](KDObjectHandle h, int16_t part, bool resolveClass) -> int32_t {
    if (!Obj(h)) return 0;
    return resolveClass ? Resolved(h, part) : StoredRef(h, part);
  });
  sdk.On<SetTextureRef>([](KDObjectHandle h, int16_t part, int32_t reference) {
    if (!Obj(h)) return;
    if (auto* set = Host::Current()->SDK().Get<SetObjectTextureRef>()) (*set)(h, reference, part);
  });
  sdk.On<GetObjectTextures>([](KDObjectHandle h, int32_t& primary, int32_t& secondary, int32_t& tertiary) {
    primary = secondary = tertiary = 0;
    if (!Obj(h)) return;
    primary = Resolved(h, kPrimary), secondary = Resolved(h, kSecondary), tertiary = Resolved(h, kTertiary);
  });
  sdk.On<InitTexturePart>([](KDObjectHandle h, int16_t part) {
    // A part is drawn with its mapping's defaults until one is applied:
    // there is nothing to reset.
    (void)h, (void)part;
  });
  sdk.On<GetClassTexture>([](int32_t classIndex) -> int32_t { return ClassTexture(classIndex); });
  sdk.On<SetClassTexture>([](int32_t classIndex, int32_t texture) {
    if (const Object* c = Doc().ClassAt(classIndex)) WriteTagged(Doc(), c->id, kClassTextureTag, 1, texture);
  });
}

// After the object wrappers, whose part textures it uses.
HostPart partKxTextures("KX textures", &InstallKxTextures, 2);

}  // namespace
}  // namespace ydhost
