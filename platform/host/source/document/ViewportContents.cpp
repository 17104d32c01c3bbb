// What a viewport shows of the model beside its view: a crop object whose
// outline clips the view (an auxiliary object of the viewport), the
// visibility of classes in that viewport and the state of model layers in
// it. The viewport keeps them in its own tagged data, so undo and copies
// carry them; a class or layer the viewport was never told about shows as
// it does in the document (visibility 0, state 0).
#include <cstring>
#include <ostream>

#include "ISDK.h"
#include "document/Routines.h"
#include "document/WrapperHelpers.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;

// Answers the crop, class and layer queries on a viewport from three tags in its tagged data, and
// gives a session command that fills them. A value sits under a tag and an item number: the crop
// object's id under item 1, a class visibility under the class index, a layer state under the
// layer's object id. The SDK handlers and the command meet only in this stored data, so tag, key
// and value type must agree on both sides. The handlers here only read the layer state; the SDK
// call that sets it is in ViewportForwards.cpp and uses the same tag.
constexpr int16_t kViewportContentType = 122;
constexpr int16_t kModelLayerKind = 1;
constexpr OSType kCropTag = MakeOSType("ydVX");
constexpr OSType kClassTag = MakeOSType("ydVC");
constexpr OSType kLayerStateTag = MakeOSType("ydVL");
constexpr int32_t kCropItem = 1;

Object* Viewport(KDObjectHandle h) { return ObjOf(h, {kViewportContentType}); }

// A layer node without a layer record counts as a model layer, so it passes the kind check of the
// layer-state query.
int16_t LayerKind(const Object& layer) { return layer.layer ? int16_t(layer.layer->layerType) : kModelLayerKind; }

void InstallViewportContents(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::GetViewportCropObject>([](KDObjectHandle viewport, KDObjectHandle& crop) {
    crop = nullptr;
    const Object* vp = Viewport(viewport);
    ObjectId id = 0;
    // The stored id can outlive the object it names, so it is looked up before a handle is made of
    // it. A crop object that is gone gives false and null, the same answer as no crop at all.
    if (!vp || !wrappers::ReadTagged(*vp, kCropTag, kCropItem, id) || !Doc().Find(id)) return false;
    crop = H(id);
    return true;
  });
  sdk.On<YDFC::SDKOps::GetViewportClassVisibility>([](KDObjectHandle viewport, int32_t classIndex,
                                                        int16_t& visibility) {
    const Object* vp = Viewport(viewport);
    if (!vp || !Doc().ClassAt(classIndex)) return false;
    int16_t stored = 0;
    // Nothing stored is a success with 0, so a caller cannot tell it from a stored 0; false is
    // kept for a bad viewport or class.
    visibility = wrappers::ReadTagged(*vp, kClassTag, classIndex, stored) ? stored : 0;
    return true;
  });
  sdk.On<YDFC::SDKOps::SetViewportClassVisibility>([](KDObjectHandle viewport, int32_t classIndex,
                                                        int16_t visibility) {
    const Object* vp = Viewport(viewport);
    if (!vp || !Doc().ClassAt(classIndex)) return false;
    wrappers::WriteTagged(Doc(), vp->id, kClassTag, classIndex, visibility);
    return true;
  });
  sdk.On<YDFC::SDKOps::GetViewportLayerState>([](KDObjectHandle viewport, KDObjectHandle layer, int16_t& state) {
    const Object* vp = Viewport(viewport);
    const Object* l = ObjOf(layer, {kLayerNode});
    // A layer of another kind gives false and leaves state untouched, while a model layer with
    // nothing stored gives true and 0.
    if (!vp || !l || LayerKind(*l) != kModelLayerKind) return false;
    int16_t stored = 0;
    state = wrappers::ReadTagged(*vp, kLayerStateTag, int32_t(l->id), stored) ? stored : 0;
    return true;
  });
}

HostPart partViewportContents("viewport contents", &InstallViewportContents);

// ---------------------------------------------------------------------------
// Session commands.

KDObjectHandle Labelled(Session& s, const std::string& label) { return LabelledObject(s, label); }

// viewport-show <viewport> crop <object> | class <name> <visibility> |
//   layer <layer name> <state>
int CmdViewportShow(Session& s, const std::vector<std::string>& args) {
  const char* usage =
      "usage: viewport-show <viewport> crop <object> | class <name> <visibility> | layer <layer name> <state>";
  const Object* vp = args.size() >= 3 ? Viewport(Labelled(s, args[0])) : nullptr;
  if (!vp) {
    s.Fail(usage);
    return 1;
  }
  // The branches below write by this id, and vp is not read again once the document starts to
  // change.
  const ObjectId id = vp->id;
  Document& doc = s.host.Doc();
  int32_t value = 0;
  if (args[1] == "crop" && args.size() == 3) {
    const Object* crop = doc.Get(Labelled(s, args[2]));
    // A viewport cannot crop itself: it would be linked into its own auxiliary list.
    if (!crop || crop->id == id) {
      s.Fail(usage);
      return 1;
    }
    const ObjectId cropId = crop->id;
    // The change is recorded while the object is still in its old list. It then leaves that list
    // before it joins the viewport's auxiliary one, so it moves rather than standing in both.
    doc.RecordChange(cropId);
    doc.Unlink(cropId);
    doc.LinkAtEnd(cropId, id, ListKind::Aux);
    wrappers::WriteTagged(doc, id, kCropTag, kCropItem, cropId);
    s.out << "viewport " << args[0] << " cropped by " << cropId << "\n";
    return 0;
  }
  if (args[1] == "class" && args.size() == 4 && ParseInteger(args[3], value)) {
    const int32_t index = doc.ClassIndexOf(FromUtf8(args[2]));
    if (index <= 0) {
      s.Fail("viewport-show: no class " + args[2]);
      return 1;
    }
    wrappers::WriteTagged(doc, id, kClassTag, index, int16_t(value));
    s.out << "viewport " << args[0] << " class " << args[2] << " visibility " << value << "\n";
    return 0;
  }
  if (args[1] == "layer" && args.size() == 4 && ParseInteger(args[3], value)) {
    const std::u16string wanted = FromUtf8(args[2]);
    for (ObjectId l = 1; l < doc.SlotCount(); ++l) {
      const Object* o = doc.Find(l);
      // Slots are scanned by rising id and may be empty. The first layer of that name wins: if
      // layers 4 and 9 share it, the state goes to 4.
      if (!o || o->type != kLayerNode || o->name != wanted) continue;
      wrappers::WriteTagged(doc, id, kLayerStateTag, int32_t(l), int16_t(value));
      s.out << "viewport " << args[0] << " layer " << args[2] << " state " << value << "\n";
      return 0;
    }
    s.Fail("viewport-show: no layer " + args[2]);
    return 1;
  }
  // Reached by an unknown keyword, a wrong argument count or a value that is not an integer; an
  // unknown class or layer name has its own message above.
  s.Fail(usage);
  return 1;
}

SessionCommand viewportShowCmd("viewport-show", "viewport-show <viewport> crop|class|layer ...", &CmdViewportShow);

}  // namespace
}  // namespace ydhost
