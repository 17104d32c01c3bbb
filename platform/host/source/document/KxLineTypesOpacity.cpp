// Line-type resources (type 96) with their dash data, the document's default
// opacity with its by-class switches, the opacity of classes and their line
// style: what the KX attribute classes read and write. A line type's data is
// a flag byte and the end positions of its segments, cumulative from 0; a
// line style of -k draws with the line type of index k.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/Routines.h"
#include "document/WrapperHelpers.h"
#include "ISDK.h"
#include "text/HostText.h"

namespace ydhost {
namespace {
using namespace routines;
using namespace wrappers;
using namespace YDFC::SDKOps;

constexpr int16_t kLineTypeNode = 96;
constexpr OSType kLineTypeTag = MakeOSType("ydLT");
constexpr OSType kOpacityTag = MakeOSType("ydOP");
constexpr int32_t kMaxSegments = 32;


struct LineTypeData {
  uint8_t flag = 0;
  uint8_t count = 0;
  double positions[kMaxSegments] = {};
};
struct OpacityValues {
  int16_t fill = 100, pen = 100;
};
struct DefaultOpacity {
  OpacityValues values;
  bool fillByClass = false, penByClass = false;
};
DefaultOpacity& Defaults() { return PartStateOf<DefaultOpacity>(*Host::Current(), "kx.default-opacity"); }

Object* LineType(int32_t index) {
  Object* o = Doc().Find(ObjectId(std::abs(index)));
  return o && o->type == kLineTypeNode && o->links.list == ListKind::Resources ? o : nullptr;
}

std::vector<ObjectId> LineTypes() {
  std::vector<ObjectId> out;
  for (ObjectId id : Doc().ListOf(0, ListKind::Resources))
    if (const Object* o = Doc().Find(id); o && o->type == kLineTypeNode) out.push_back(id);
  return out;
}

bool SameData(const LineTypeData& d, const double* sequence, int16_t count, uint8_t flag) {
  if (d.flag != flag || d.count != count) return false;
  double end = 0;
  for (int16_t i = 0; i < count; ++i) {
    end += sequence[i];
    if (std::fabs(d.positions[i] - end) > 1e-10) return false;
  }
  return true;
}

void InstallKxLineTypesOpacity(Host& host) {
  auto& sdk = host.SDK();
  sdk.On<CollectLineTypes>([](int32_t* indices, int32_t capacity) -> int32_t {
    int32_t n = 0;
    for (ObjectId id : LineTypes()) {
      if (indices && n < capacity) indices[n] = int32_t(id);
      ++n;
    }
    return n;
  });
  sdk.On<GetLineTypeData>([](int32_t index, uint8_t& flag, uint8_t& count, double* positions, int32_t capacity) {
    const Object* o = LineType(index);
    LineTypeData d;
    if (!o || !ReadTagged(*o, kLineTypeTag, 1, d) || !positions || capacity < d.count) return false;
    flag = d.flag, count = d.count;
    for (int i = 0; i < d.count; ++i) positions[i] = d.positions[i];
    return true;
  });
  // The line type of the dash sequence, added to the document when it has
  // none with the same data.
  sdk.On<GetDashLineType>([](const double* sequence, int16_t count, uint8_t flag) -> int32_t {
    if (!sequence || count <= 0 || count > kMaxSegments) return 0;
    for (ObjectId id : LineTypes()) {
      LineTypeData d;
      if (ReadTagged(*Doc().Find(id), kLineTypeTag, 1, d) && SameData(d, sequence, count, flag)) return -int32_t(id);
    }
    LineTypeData d;
    d.flag = flag, d.count = uint8_t(count);
    double end = 0;
    for (int16_t i = 0; i < count; ++i) d.positions[i] = end += sequence[i];
    Object& lt = Doc().NewResource(kLineTypeNode, Doc().FreeNameLike(u"Line Type"));
    WriteTagged(Doc(), lt.id, kLineTypeTag, 1, d);
    return -int32_t(lt.id);
  });
  sdk.On<GetLineTypeName>([](int32_t lineType, TXString& name) {
    const Object* o = LineType(lineType);
    if (!o) return false;
    SetText(name, o->name);
    return true;
  });
  sdk.On<GetDefaultOpacity>([](int16_t& fill, int16_t& pen) {
    fill = Defaults().values.fill, pen = Defaults().values.pen;
  });
  sdk.On<SetDefaultOpacity>([](int16_t fill, int16_t pen) { Defaults().values = OpacityValues{fill, pen}; });
  // The defaults' by-class switches and a class's opacity, pen first; a
  // class's percentages as bytes.
  sdk.On<GetDefaultOpacityByClass>([](bool& pen, bool& fill) {
    pen = Defaults().penByClass, fill = Defaults().fillByClass;
  });
  sdk.On<SetDefaultOpacityByClass>([](bool pen, bool fill) {
    Defaults().penByClass = pen, Defaults().fillByClass = fill;
  });
  sdk.On<GetClassOpacity>([](int32_t classIndex, uint8_t& pen, uint8_t& fill) {
    const Object* c = Doc().ClassAt(classIndex);
    if (!c) return;
    OpacityValues v = TaggedOr(*c, kOpacityTag, 1, OpacityValues{});
    pen = uint8_t(std::clamp<int>(v.pen, 0, 255)), fill = uint8_t(std::clamp<int>(v.fill, 0, 255));
  });
  sdk.On<SetClassOpacity>([](int32_t classIndex, int16_t fill, int16_t pen) {
    if (const Object* c = Doc().ClassAt(classIndex)) WriteTagged(Doc(), c->id, kOpacityTag, 1, OpacityValues{fill, pen});
  });
  sdk.On<GetClassLineStyle>([](int32_t classIndex) -> int32_t {
    const Object* c = Doc().ClassAt(classIndex);
    return c && c->classData ? c->classData->attrs.lineType : 0;
  });
}

HostPart partKxLineTypesOpacity("KX line types and opacity", &InstallKxLineTypesOpacity);

}  // namespace
}  // namespace ydhost
