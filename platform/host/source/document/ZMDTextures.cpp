// What a texture import asks of the host: images made from file bytes (held
// outside the document until it is handed one), naming a texture with the
// name-in-use answer, request 6000 filling a texture from a ZMD material
// stream and the bitmaps it names, the texture's completion and the notice
// that resources changed. The host keeps the material stream with the
// texture (a renderer reads it back), takes each bitmap as an image resource
// of its name and gives the texture a colour record showing the first one.
#include <unistd.h>

#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "ISDK.h"
#include "IZentrikRender.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Meshes.h"
#include "ydhost/Resources.h"
#include "ydhost/ZMDTextures.h"

namespace ydhost {

namespace {
using namespace routines;

constexpr int32_t kColourFamily = 1, kColourImage = 41, kColourPlain = 40;

ZMDTextureState& State() { return PartStateOf<ZMDTextureState>(*Host::Current(), "document.zmdtextures"); }

// The size of a picture given as file bytes, read the way files are (the
// whole picture decoded, so damaged bytes are refused).
bool ImageOfBytes(const uint8_t* bytes, int32_t count, ImageInfo& info) {
  if (!bytes || count <= 0) return false;
  std::error_code ec;
  // A file of our own (made exclusively), so no other file is written.
  std::string name = (std::filesystem::temp_directory_path(ec) / "ydhost-image-XXXXXX").string();
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  bool written = true;
  for (int32_t done = 0; written && done < count;) {
    const ssize_t n = ::write(fd, bytes + done, size_t(count - done));
    written = n > 0;
    if (written) done += int32_t(n);
  }
  ::close(fd);
  const bool ok = written && ReadImageFile(name, info);
  std::filesystem::remove(name, ec);
  info.file.clear();  // the bytes came from no file of the user's
  return ok;
}

KDObjectHandle CreateImageFromFileBytes(const uint8_t* bytes, int32_t count) {
  ImageInfo info;
  if (!ImageOfBytes(bytes, count, info)) return nullptr;
  KDObjectHandle image = NewImageResource(Doc(), info);
  Doc().Unlink(Document::IdOf(image));
  return image;
}

void AddImageToDocument(KDObjectHandle image) {
  Object* o = ObjOf(image, {kImageNode});
  if (!o || o->links.list != ListKind::None) return;
  Doc().LinkAtEnd(o->id, 0, ListKind::Resources);
}

bool SetObjectName(KDObjectHandle object, const TXString& name) {
  Object* o = Obj(object);
  return o && Doc().SetName(o->id, Text(name));
}

bool FillTexture(void* in, void*) {
  const auto* request = static_cast<const Zentrik::ZMDTextureRequest*>(in);
  Object* texture = request ? ObjOf(request->texture, {kTextureNode}) : nullptr;
  if (!texture || !request->stream || request->streamLength == 0) return false;
  const ObjectId textureId = texture->id;
  TaggedItem& stream = Change(texture).tagged[kZMDMaterialTag].items[1];
  stream.dataType = 1;
  stream.bytes.assign(request->stream, request->stream + request->streamLength);
  ZMDTextureState::Fill fill;
  fill.texture = textureId;
  ObjectId firstImage = 0;
  SDKHandlers& sdk = Host::Current()->SDK();
  for (size_t i = 0; i < request->bitmapNames.size() && i < request->bitmapContents.size(); ++i) {
    const auto& [bytes, size] = request->bitmapContents[i];
    if (!bytes || size == 0 || size > uint64_t(INT32_MAX)) continue;
    KDObjectHandle image = CreateImageFromFileBytes(bytes, int32_t(size));
    if (!image) continue;  // not a picture the host reads
    AddImageToDocument(image);
    const ObjectId id = Document::IdOf(image);
    const std::u16string name = Text(request->bitmapNames[i]);
    Doc().SetName(id, Doc().FindNamed(name) ? Doc().FreeNameLike(name) : name);
    fill.images.push_back(id);
    if (!firstImage) firstImage = id;
  }
  using namespace YDFC::SDKOps;
  if (firstImage) {
    KDObjectHandle record = (*sdk.Get<CreateShaderRecord>())(H(textureId), kColourFamily, kColourImage);
    KDObjectHandle bitmap = record ? (*sdk.Get<CreateTextureBitmap>())(H(firstImage)) : nullptr;
    if (bitmap) (*sdk.Get<AttachAuxObject>())(bitmap, record);
  } else {
    (*sdk.Get<CreateShaderRecord>())(H(textureId), kColourFamily, kColourPlain);
  }
  State().fills.push_back(fill);
  return true;
}

void InstallZMDTextures(Host& host) {
  SDKHandlers& sdk = host.SDK();
  using namespace YDFC::SDKOps;
  sdk.On<YDFC::SDKOps::CreateImageFromFileBytes>(&CreateImageFromFileBytes);
  sdk.On<YDFC::SDKOps::AddImageToDocument>(&AddImageToDocument);
  sdk.On<YDFC::SDKOps::SetObjectName>(&SetObjectName);
  sdk.On<CompleteTexture>([](int32_t index) { State().completed.push_back(index); });
  sdk.On<ResourcesChanged>([](bool changed) {
    if (changed) ++State().resourcesChanged;
  });
  host.Requests()[6000] = &FillTexture;
}
// After the document textures, whose records it makes.
HostPart partZMDTextures("zmd textures", &InstallZMDTextures, 3);

}  // namespace

const ZMDTextureState& ZMDTextures(Host& host) { return PartStateOf<ZMDTextureState>(host, "document.zmdtextures"); }

}  // namespace ydhost
