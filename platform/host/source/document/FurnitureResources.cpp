// The resource-list texts and line-type operations the furniture records
// use, over the host's own resource lists and line types: the text of an
// entry is the name its resource bears in the document, a line-type
// reference of -k names the line type of index k (0 draws solid), and a
// line type's definition is its flag with the lengths between the end
// positions the host keeps.
#include <cmath>
#include <vector>

#include "ISDK.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

using namespace routines;
using namespace YDFC::SDKOps;

constexpr int16_t kLineTypeNode = 96;
constexpr int32_t kMaxDefinitionSegments = 32;

Object* LineTypeOf(int32_t reference) {
  if (reference == 0) return nullptr;
  Object* o = Doc().Find(ObjectId(std::abs(reference)));
  return o && o->type == kLineTypeNode ? o : nullptr;
}

void InstallFurnitureResources(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<GetResourceListItemText>([&host](int32_t listID, int32_t index, TXString& out) {
    if (const auto* name = host.SDK().Get<GetResourceListItemObjectName>()) (*name)(listID, index, out);
  });
  sdk.On<AddObjectToResourceList>([&host](int32_t listID, KDObjectHandle object) -> int32_t {
    const auto* add = host.SDK().Get<AddResourceToList>();
    return add && Obj(object) ? (*add)(listID, object) : 0;
  });
  sdk.On<GetNameByIndex>([](int32_t index, TXString& out) {
    const Object* o = nullptr;
    if (Object* cls = Doc().ClassAt(index)) o = cls;
    else if (index > 0) o = Doc().Find(ObjectId(index));
    SetText(out, o ? o->name : std::u16string());
  });
  sdk.On<GetSolidLineType>([]() -> int32_t { return 0; });
  sdk.On<GetLineTypeDefinition>([&host](int32_t reference, uint8_t& flag, int32_t& count, double* lengths,
                                        int32_t capacity) {
    const auto* data = host.SDK().Get<GetLineTypeData>();
    if (!data || !LineTypeOf(reference)) return false;
    uint8_t n = 0, f = 0;
    double positions[kMaxDefinitionSegments] = {};
    if (!(*data)(std::abs(reference), f, n, positions, kMaxDefinitionSegments)) return false;
    flag = f;
    count = std::min<int32_t>(n, lengths ? capacity : 0);
    double start = 0;
    for (int32_t i = 0; i < count; ++i) {
      lengths[i] = positions[i] - start;
      start = positions[i];
    }
    return true;
  });
  // The host keeps one line type per dash definition: an equal one already
  // in the document is answered instead of a second copy.
  sdk.On<CreateLineTypeFromDefinition>([&host](uint8_t flag, int32_t count, const double* lengths) -> int32_t {
    const auto* dash = host.SDK().Get<GetDashLineType>();
    if (!dash || !lengths || count <= 0 || count > kMaxDefinitionSegments) return 0;
    return (*dash)(lengths, int16_t(count), flag);
  });
  sdk.On<SetLineTypeName>([](int32_t reference, const TXString& name) {
    Object* o = LineTypeOf(reference);
    return o && !name.IsEmpty() && Doc().SetName(o->id, Text(name));
  });
  sdk.On<IsLineTypeReusable>([](int32_t) { return true; });
}

HostPart partFurnitureResources("furniture resources", &InstallFurnitureResources, 2);

}  // namespace
}  // namespace ydhost
