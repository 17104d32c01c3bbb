// Wide-interface rows that are another row's operation, or a numbered
// routine's, under the name some callers give it. Each looks up what it
// forwards to when it is called, so a part that wraps the other row or the
// routine later is reached the same way; a host without it answers the
// row's empty value.
#include "ISDK.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

using namespace YDFC::SDKOps;
namespace R = YDFC::Routines::Info;

template <class Info>
typename Info::Fn ForwardedRoutine() {
  return Host::Current()->Routines().Get<Info>();
}
template <class Op>
const SDKHandlers::Handler<Op>* ForwardedRow() {
  return Host::Current()->SDK().Get<Op>();
}

void InstallSDKForwards(Host& host) {
  SDKHandlers& sdk = host.SDK();

  // The common services of the KX library.
  sdk.On<DrawFeedbackLine>([](const WorldPt3& start, const WorldPt3& end) {
    if (auto f = ForwardedRoutine<R::DrawLine3D>()) f(start, end, true);
  });
  sdk.On<SetActiveClass>([](int32_t classIndex) {
    if (auto f = ForwardedRoutine<R::SetActiveClass>()) f(classIndex);
  });
  sdk.On<SetClassVisibility>([](int32_t classIndex, bool visible) {
    if (auto f = ForwardedRoutine<R::SetClassVisibility>()) f(classIndex, visible);
  });
  sdk.On<IsValidClassIndex>([](int32_t classIndex) {
    auto f = ForwardedRoutine<R::IsValidClassIndex>();
    return f && f(classIndex);
  });
  sdk.On<CreateCustomObjectAtPoint>(
      [](const TXString& universalName, const WorldPt& location, bool flag) -> KDObjectHandle {
        auto f = ForwardedRoutine<R::CreateCustomObject>();
        return f ? f(universalName, location, 0.0, flag) : nullptr;
      });
  sdk.On<RemoveAuxObject>([](KDObjectHandle aux, KDObjectHandle owner) {
    if (auto f = ForwardedRoutine<R::RemoveAuxObject>()) f(aux, owner);
  });
  sdk.On<RGBToColorIndex>([](const RGBColor& rgb, int16_t& colorIndex) {
    if (auto f = ForwardedRoutine<R::RGBToColorIndex>()) f(rgb, &colorIndex);
  });
  sdk.On<GetObjectStyleIndex>([](KDObjectHandle object, int32_t& styleIndex) {
    const auto* same = ForwardedRow<GetPluginStyleIndex>();
    return same && (*same)(object, styleIndex);
  });
  sdk.On<ImportResource>([](int32_t listID, int32_t index) -> KDObjectHandle {
    const auto* same = ForwardedRow<ImportResourceListItem>();
    return same ? (*same)(listID, index) : nullptr;
  });

  // Classes, stories and object types under the names the KX attribute
  // classes and height references give them.
  sdk.On<YDFC::SDKOps::DeleteClass>([](const TXString& name) {
    if (auto f = ForwardedRoutine<R::DeleteClass>()) f(name);
  });
  sdk.On<YDFC::SDKOps::GetNoneClass>([]() -> int32_t {
    const auto* same = ForwardedRow<YDFC::SDKOps::GetNoneClassIndex>();
    return same ? (*same)() : -1;
  });
  sdk.On<YDFC::SDKOps::GetObjectTypeProperties>([](int16_t type) -> uint32_t {
    const auto* same = ForwardedRow<YDFC::SDKOps::GetObjectTypeTraits>();
    return same ? (*same)(type) : 0;
  });
  sdk.On<YDFC::SDKOps::GetDefaultFillColorByClass>([]() {
    auto f = ForwardedRoutine<R::GetDefaultFillColorByClass>();
    return f && f();
  });
  sdk.On<YDFC::SDKOps::GetStoryOfLayer>([](KDObjectHandle layer) -> KDObjectHandle {
    const auto* same = ForwardedRow<YDFC::SDKOps::GetLayerStory>();
    return same ? (*same)(layer) : nullptr;
  });
  // The opacity flags hold fill first, pen second.
  sdk.On<YDFC::SDKOps::GetObjectOpacityByClass>([](KDObjectHandle h, bool& penByClass, bool& fillByClass) {
    if (const auto* same = ForwardedRow<YDFC::SDKOps::GetOpacityFlags>()) (*same)(h, fillByClass, penByClass);
  });
  sdk.On<YDFC::SDKOps::SetObjectOpacityByClass>([](KDObjectHandle h, bool penByClass, bool fillByClass) {
    if (const auto* same = ForwardedRow<YDFC::SDKOps::SetOpacityFlags>()) (*same)(h, fillByClass, penByClass);
  });
  sdk.On<YDFC::SDKOps::GetVersionNumbers>([](int16_t& number, uint8_t& major, uint8_t& minor,
                                               uint8_t& maintenance, TXString& text1, TXString& text2) {
    if (const auto* same = ForwardedRow<YDFC::SDKOps::GetProgramInfo>())
      (*same)(number, major, minor, maintenance, text1, text2);
  });

  // The furniture objects' entity matrix.
  sdk.On<YDFC::SDKOps::SetEntityMatrix>([](KDObjectHandle h, const TransformMatrix& m) {
    if (auto f = ForwardedRoutine<R::SetEntityMatrix>()) f(h, m, true);
  });

  // The slope plan's 3D locus.
  sdk.On<CreateLocus3D>([](const WorldPt3& point) -> KDObjectHandle {
    auto f = ForwardedRoutine<R::CreateLocus3D>();
    return f ? f(point, true) : nullptr;
  });

  // The plant tool: its default tool is the host's point tool.
  sdk.On<RunDefaultTool>([](void* message, void** toolState) -> int32_t {
    const auto* same = ForwardedRow<CallDefaultTool>();
    return same ? (*same)(Yardlow::Extension::kDefaultToolPoint, false, message, toolState) : 0;
  });
  sdk.On<DefaultToolEvent107>([](void* message, void** toolState) -> int32_t {
    const auto* same = ForwardedRow<CallDefaultTool>();
    return same ? (*same)(Yardlow::Extension::kDefaultToolPoint, false, message, toolState) : 0;
  });
  sdk.On<GetPluginObjectFormat>([](const TXString& universalName) -> KDObjectHandle {
    const auto* same = ForwardedRow<GetParametricFormat>();
    return same ? (*same)(universalName) : nullptr;
  });
  sdk.On<CreateExtrudeAlongPath>([](KDObjectHandle path, KDObjectHandle profile, bool flag1, double scale, bool flag2,
                                    bool final) -> KDObjectHandle {
    const auto* same = ForwardedRow<ExtrudeAlongPath>();
    return same ? (*same)(path, profile, flag1, scale, flag2, final) : nullptr;
  });

  // The diagnostics' tree control and texture mappings.
  sdk.On<DeleteAllTreeControlItems>([](int32_t dialog, int32_t control) -> int32_t {
    const auto* same = ForwardedRow<RemoveAllTreeControlItems>();
    return same ? (*same)(dialog, control) : 0;
  });
  sdk.On<GetTreeControlItemChildCount>([](int32_t dialog, int32_t control, int32_t item) -> int32_t {
    const auto* same = ForwardedRow<GetTreeControlChildCount>();
    return same ? (*same)(dialog, control, item) : 0;
  });
  sdk.On<GetTreeControlItemChild>([](int32_t dialog, int32_t control, int32_t item, int32_t index) -> int32_t {
    const auto* same = ForwardedRow<GetTreeControlChild>();
    return same ? (*same)(dialog, control, item, index) : -1;
  });
  sdk.On<GetTextureMappingInfo>([](KDObjectHandle object, int16_t part, void* mapping) {
    const auto* same = ForwardedRow<GetTextureMapping>();
    return same && (*same)(object, part, mapping);
  });

  // The furniture dialogs' image control.
  sdk.On<CreateImageControl>([](int32_t dialog, int32_t control, int32_t width, int32_t height, const TXString& image) {
    if (const auto* same = ForwardedRow<CreatePictureControlFromImage>()) (*same)(dialog, control, width, height, image);
  });
}

HostPart partSDKForwards("sdk forwards", &InstallSDKForwards, 1);

}  // namespace
}  // namespace ydhost
