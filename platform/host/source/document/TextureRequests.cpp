// Host requests around texture creation: 5572 before textures are made or
// changed in bulk, 3009 after one is made (input: its handle; output: a
// 32-bit number, 1 when the texture joined the document's resources). And
// the node-information display (ISDK::ShowNodeInformation), shown as an
// information alert: one line per node type with its count of objects.
#include <cstring>
#include <map>

#include "ISDK.h"
#include "ydhost/Document.h"
#include "ydhost/Resources.h"
#include "ydhost/UI.h"

namespace ydhost {
namespace {

constexpr short kTextureBatchRequest = 5572;
constexpr short kTextureMadeRequest = 3009;

struct TextureRequests {
  int batches = 0;
  std::vector<ObjectId> made;
};

void InstallTextureRequests(Host& host) {
  host.Requests()[kTextureBatchRequest] = [&host](void*, void*) {
    ++PartStateOf<TextureRequests>(host, "document.texture requests").batches;
    return true;
  };
  host.Requests()[kTextureMadeRequest] = [&host](void* in, void* out) {
    if (!in) return false;
    KDObjectHandle texture = static_cast<KDObjectHandle>(in);
    const bool valid = host.Doc().IsValid(texture);
    if (valid) PartStateOf<TextureRequests>(host, "document.texture requests").made.push_back(Document::IdOf(texture));
    if (out) {
      int32_t result = valid ? 1 : 0;
      std::memcpy(out, &result, sizeof result);
    }
    return valid;
  };
  host.SDK().On<YDFC::SDKOps::ShowNodeInformation>([&host]() {
    const Document& doc = host.Doc();
    std::map<std::string, size_t> counts;
    for (size_t id = 1; id < doc.SlotCount(); ++id)
      if (const Object* o = doc.Find(ObjectId(id))) ++counts[NodeTypeName(o->type)];
    std::u16string text = u"Nodes of the active document:";
    for (const auto& [name, count] : counts) text += FromUtf8("\n" + name + ": " + std::to_string(count));
    UIModel::Of(host).Alert(UIAlert{"inform", {text, u"Node Information"}, 0});
  });
}
HostPart partTextureRequests("texture requests and node information", &InstallTextureRequests);

}  // namespace
}  // namespace ydhost
