// Meshes, textures and images of the host's document: what a mesh object
// (type 40) holds once its data interface committed it, the shader records of
// textures (type 97) and the images (type 14) read from files.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "TXString.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

enum : int16_t {
  kImageNode = 14,
  kMeshNode = 40,
  // The face a mesh's latest AddMeshFace answered; never linked into a list.
  kMeshFaceNode = 46,
  kTextureBitmapNode = 93,
  kTextureNode = 97,
  kImageObjectNode = 119,
};

struct MeshFace {
  uint64_t first = 0;  // into MeshData::indices
  uint32_t count = 0;
  uint64_t part = 3;
  bool hasColors = false;
  ColorRecord colors{};
};

struct MeshData {
  std::vector<WorldPt3> vertices;
  std::vector<WorldPt> uvs;        // empty, or one per vertex
  std::vector<WorldPt3> normals;   // empty, or one per vertex
  std::vector<uint64_t> indices;   // the faces' vertex indices in a row
  std::vector<MeshFace> faces;
  std::vector<int32_t> parts;      // texture internal index per part
  int16_t smoothing = 1;
  double creaseAngle = 50.0;
};

// The committed content of a mesh object; null for other objects.
YDHOST_API const MeshData* MeshOf(const Object& mesh);

// An image read from a file: its size and where it came from.
struct ImageInfo {
  uint32_t width = 0, height = 0;
  std::string format;  // "png", "jpeg"
  std::string file;    // the name of the file it was read from
};
YDHOST_API bool ImageOf(const Object& image, ImageInfo& out);
// A new image resource of that size, format and file name.
YDHOST_API KDObjectHandle NewImageResource(Document& doc, const ImageInfo& info);
// Reads the size of a PNG or JPEG file, decoding it whole so that a damaged
// file is refused; false when it is neither or cannot be read.
YDHOST_API bool ReadImageFile(const std::string& path, ImageInfo& out);

// The image file formats the host reads (the same for import and export):
// 0 on success.
YDHOST_API int32_t ImageFormatCount(bool forImport, int32_t& count);
YDHOST_API int32_t ImageFormatAt(bool forImport, int32_t index, int32_t& format);
YDHOST_API int32_t ImageFormatExtensions(int32_t format, TXString& extensions);

// The record format name of shader records of a kind and type.
YDHOST_API std::u16string ShaderFormatName(int32_t kind, int32_t type);
// The search tags of a texture or image resource (ISDK::SetResourceTags),
// kept as its tagged data 'ydRT', one item a tag.
inline constexpr OSType kResourceTagsTag = MakeOSType("ydRT");
YDHOST_API std::vector<std::string> ResourceTagsOf(const Object& resource);
// A texture's data block of kind 3 (ISDK::GetObjectDataBlock), 256 bytes,
// kept as its tagged data 'ydDB' item 3; zeros until it is set.
inline constexpr OSType kDataBlockTag = MakeOSType("ydDB");
inline constexpr int32_t kTextureDataBlockBytes = 256;
YDHOST_API std::vector<uint8_t> TextureDataBlockOf(const Object& texture);

// The edit permission service's answer (allowed unless set otherwise) and
// the layers it was asked for.
YDHOST_API void SetEditPermission(Host& host, bool allowed);
YDHOST_API const std::vector<ObjectId>& EditPermissionAsked(Host& host);
// The same service's answers for numbered operations and for changes of the
// document's settings (both allowed unless set otherwise), and the
// operations it was asked for, each with whether the asker wanted the user
// told of a refusal.
YDHOST_API void SetOperationPermission(Host& host, bool allowed);
YDHOST_API void SetDocumentSettingsPermission(Host& host, bool allowed);
YDHOST_API const std::vector<std::pair<int32_t, bool>>& OperationPermissionAsked(Host& host);
// The import scope: its answer to MayStart, its calls in order ("may-start
// 94", "begin", "end") and the scopes begun and not yet ended.
YDHOST_API void SetImportScopeAnswer(Host& host, bool mayStart);
YDHOST_API const std::vector<std::string>& ImportScopeCalls(Host& host);
YDHOST_API int ImportScopeDepth(Host& host);
// The building-model import's two host state flags (requests 21600/21601
// and 21292/21293).
YDHOST_API bool RevitProgressFlag(Host& host);
YDHOST_API bool RevitInstanceFlag(Host& host);
YDHOST_API void SetRevitProgressFlag(Host& host, bool on);

// What the importers told the host: resources changed, redraws, after-undo
// notifications.
struct ImportNotices {
  std::vector<int32_t> changedResources;  // ISDK::NotifyResourceChanged, ISDK::UpdateResource
  std::vector<ObjectId> refreshedResources;  // ISDK::RefreshResource
  int redraws = 0, afterUndo = 0;
};
YDHOST_API const ImportNotices& Notices(Host& host);

}  // namespace ydhost
