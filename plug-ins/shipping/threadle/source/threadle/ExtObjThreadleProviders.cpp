// The providers the node extensions hand the host: the align box of a
// network node.
#include <algorithm>

#include "IProviderAlignObject.h"
#include "threadle/ExtObjThreadle.h"
#include "threadle/controller/NodeParam.h"

namespace Threadle {

namespace {

using namespace Yardlow::Extension;

constexpr int16_t kNetworkNodeTypeID = 527;

// A network node aligns by its box (origin, "NodeWidth", "NodeHeight");
// object nodes and other objects are not answered (1).
class CExtObjThreadleNode_AlignObject final : public YCOMImpl<IProviderAlignObject> {
 public:
  explicit CExtObjThreadleNode_AlignObject(IYDUnknown* extension) : YCOMImpl<IProviderAlignObject>(extension) {}
  int32_t GetAlignRect(KDObjectHandle object, WorldRect& out) override {
    if (!YDFC::YDObjects::YDParametricObj::HasObjectProperty1165(object, kNetworkNodeTypeID)) return 1;
    Data::CNodeDataAccessorContext scope;
    Controller::CNodeParam node(object);
    const YDFC::Math::YDRectangle2D box = node.GetObjectBounds();
    const auto a = box.GetTopLeft(), b = box.GetBottomRight();
    out.left = std::min(a.x, b.x);
    out.right = std::max(a.x, b.x);
    out.top = std::max(a.y, b.y);
    out.bottom = std::min(a.y, b.y);
    return 0;
  }
};

}  // namespace

void CExtObjThreadleBase::CreateProvider() {
  const YDIID& iid = GetRequestedProviderID();
  if (iid == IID_IProviderAlignObject) SetProducedProvider(new CExtObjThreadleNode_AlignObject(this));
}

}  // namespace Threadle
