// Wide-interface operations that callers reach under a second name, or with
// a form that carries a value more: each runs the host's implementation of
// the first one, looked up when it is called, so a part that replaces that
// implementation later (an edited group, a tool session) is honoured.
#include <type_traits>
#include <utility>

#include "ISDK.h"
#include "document/Routines.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

namespace Op = YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;

template <class Fn>
struct Forwarder;
template <class R, class... A>
struct Forwarder<R (*)(A...)> {
  template <class Old>
  static std::function<R(A...)> To() {
    return [](A... args) -> R {
      const auto* old = Host::Current() ? Host::Current()->SDK().Get<Old>() : nullptr;
      if (!old) return R();
      return (*old)(args...);
    };
  }
};

// New runs what Old runs, the arguments as they are.
template <class New, class Old>
void Same(SDKHandlers& sdk) {
  sdk.On<New>(Forwarder<typename New::Fn>::template To<Old>());
}

template <class Routine>
typename Routine::Fn RoutineOf() {
  return Host::Current() ? Host::Current()->Routines().Get<Routine>() : nullptr;
}

// Wide-interface operations that run a numbered host routine: the routine
// is looked up when called, so a part that wraps it (undo, update reports)
// is honoured; without the routine each answers its empty value.
template <class Routine, class... A>
auto CallRoutine(A&&... args) {
  using R = decltype(std::declval<typename Routine::Fn>()(std::forward<A>(args)...));
  auto fn = RoutineOf<Routine>();
  if constexpr (std::is_void_v<R>) {
    if (fn) fn(std::forward<A>(args)...);
  } else {
    return fn ? fn(std::forward<A>(args)...) : R();
  }
}

void InstallRoutineOperations(SDKHandlers& sdk) {
  sdk.On<Op::CreateLayer>([](const TXString& name, int16_t kind) { return CallRoutine<Info::CreateLayer>(name, kind); });
  sdk.On<Op::SetActiveLayer>([](KDObjectHandle layer) { CallRoutine<Info::SetActiveLayer>(layer); });
  sdk.On<Op::SetLayerScale>([](KDObjectHandle layer, double scale) { CallRoutine<Info::SetLayerScale>(layer, scale); });
  sdk.On<Op::GetObjectClass>([](KDObjectHandle h) { return CallRoutine<Info::GetObjectClass>(h); });
  sdk.On<Op::IsValidClass>([](int32_t index) { return CallRoutine<Info::IsValidClassIndex>(index); });
  sdk.On<Op::GetNoneClassIndex>([]() -> int32_t {
    auto get = RoutineOf<Info::GetNoneClassIndex>();
    return get ? get() : -1;
  });
  sdk.On<Op::GetFillColorByClass>([](KDObjectHandle h) { return CallRoutine<Info::GetFillColorByClass>(h); });
  sdk.On<Op::GetClassColors>(
      [](int32_t index, ColorRecord& out) { CallRoutine<Info::GetClassColors>(index, &out); });
  sdk.On<Op::ColorIndexToRGB>([](int16_t index, RGBColor& out) { CallRoutine<Info::ColorIndexToRGB>(index, &out); });
  sdk.On<Op::Create3DPolygon>([]() { return CallRoutine<Info::Create3DPolygon>(); });
  sdk.On<Op::CreateWall>([](const WorldPt& start, const WorldPt& end, double thickness) {
    return CallRoutine<Info::CreateWall>(start, end, &thickness);
  });
  // The routine takes the point on the arc last.
  sdk.On<Op::CreateRoundWall>(
      [](const WorldPt& start, const WorldPt& pointOnArc, const WorldPt& end, double thickness) {
        return CallRoutine<Info::CreateRoundWall>(start, end, pointOnArc, &thickness);
      });
  sdk.On<Op::CreateArcByBox>([](const WorldRect& box, double start, double sweep) {
    return CallRoutine<Info::CreateArc>(box, start, sweep);
  });
  sdk.On<Op::CreateText_2>([](const TXString& text, const WorldPt& at, bool flag, double angle) {
    return CallRoutine<Info::CreateText>(text, at, flag, &angle);
  });
  sdk.On<Op::AddWallBreak>([](KDObjectHandle wall, double offset, int16_t kind, void* data) {
    auto add = RoutineOf<Info::AddWallBreak>();
    return add && add(wall, &offset, kind, data) >= 0;
  });
  sdk.On<Op::SetComponentFillColors>([](KDObjectHandle h, int16_t component, int16_t fore, int16_t back) {
    return CallRoutine<Info::SetComponentFillColors>(h, component, fore, back);
  });
  sdk.On<Op::SetComponentName>([](KDObjectHandle h, int16_t component, const TXString& name) {
    return CallRoutine<Info::SetComponentName>(h, component, name);
  });
  sdk.On<Op::GetNumberOfComponents>([](KDObjectHandle h) -> int16_t {
    int16_t count = 0;
    auto get = RoutineOf<Info::GetNumberOfComponents>();
    return get && get(h, &count) ? count : 0;
  });
  sdk.On<Op::GetHostArea>([](KDObjectHandle h) {
    double area = 0;
    CallRoutine<Info::Routine282>(h, &area);
    return area;
  });
  sdk.On<Op::GetArcSweep>([](KDObjectHandle arc) {
    double start = 0, sweep = 0, rx = 0, ry = 0;
    WorldPt centre{0, 0};
    CallRoutine<Info::GetArcInfo>(arc, &start, &sweep, &centre, &rx, &ry);
    return sweep;
  });
  sdk.On<Op::GetClassIndexByName>([](const TXString& name) -> int32_t {
    auto find = RoutineOf<Info::FindClassIndex>();
    return find ? find(name) : -1;
  });
  // The host's class names are one per index, whatever the option asks.
  sdk.On<Op::GetClassNameByIndex>(
      [](int32_t index, TXString& out, bool) { CallRoutine<Info::GetClassName>(index, out); });
  sdk.On<Op::IsClassUsable>([](int32_t index) { return CallRoutine<Info::IsValidClassIndex>(index); });
  sdk.On<Op::AddSolids>([](KDObjectHandle a, KDObjectHandle b, KDObjectHandle& result) {
    result = nullptr;
    return CallRoutine<Info::AddSolid>(a, b, &result);
  });
  sdk.On<Op::EndPreviousUndoEvent>([]() { CallRoutine<Info::EndPreviousUndoEvent>(); });
  sdk.On<Op::SetObjectTypeProperty>([](int32_t type, int32_t property, bool value) {
    return CallRoutine<Info::SetObjectTypeProperty>(type, property, value);
  });
  sdk.On<Op::SetObjectTypePropertyChar>([](int32_t type, int32_t property, char value) {
    return CallRoutine<Info::SetObjectTypePropertyChar>(type, property, value);
  });
  sdk.On<Op::SetTextVerticalAlignment>(
      [](KDObjectHandle text, int16_t alignment) { CallRoutine<Info::SetTextVerticalAlignment>(text, alignment); });
  sdk.On<Op::SetTextHorizontalAlignment>(
      [](KDObjectHandle text, int16_t alignment) { CallRoutine<Info::SetTextJustification>(text, alignment); });
  sdk.On<Op::CreateSymbolInstanceByName>([](const TXString& name, const WorldPt& at, double rotation) {
    return CallRoutine<Info::Routine107>(name, at, rotation);
  });
  sdk.On<Op::SetControlBool>(
      [](int32_t dialog, int32_t item, bool value) { CallRoutine<Info::SetBooleanItem>(dialog, item, value); });
  sdk.On<Op::GetControlBool>([](int32_t dialog, int32_t item) {
    bool value = false;
    CallRoutine<Info::GetBooleanItem>(dialog, item, &value);
    return value;
  });
  sdk.On<Op::SelectTabPane>(
      [](int32_t dialog, int32_t control, int32_t pane) { CallRoutine<Info::SelectTabPane>(dialog, control, pane); });
  sdk.On<Op::GetSelectedTabPane>([](int32_t dialog, int32_t control) -> int32_t {
    auto get = RoutineOf<Info::GetSelectedTabPane>();
    return get ? get(dialog, control) : -1;
  });
  sdk.On<Op::SelectSwapPane>(
      [](int32_t dialog, int32_t control, int32_t pane) { CallRoutine<Info::SelectSwapPane>(dialog, control, pane); });
  sdk.On<Op::UndoAndDiscardEvent>([]() { CallRoutine<Info::UndoAndDiscardEvent>(); });
}

void InstallNamedOperations(Host& host) {
  SDKHandlers& sdk = host.SDK();
  Same<Op::GetActiveContainer, Op::GetCurrentContainer>(sdk);
  sdk.On<Op::CreateOval>([](const WorldRect& box) -> KDObjectHandle {
    auto oval = RoutineOf<Info::CreateOval>();
    return oval ? oval(box) : nullptr;
  });
  sdk.On<Op::CreateRectangle>([](const WorldPt& a, const WorldPt& b) -> KDObjectHandle {
    const auto* make = Host::Current()->SDK().Get<Op::CreateRectangleFromBox>();
    if (!make) return nullptr;
    WorldRect box;
    box.left = std::min(a.x, b.x), box.right = std::max(a.x, b.x);
    box.top = std::max(a.y, b.y), box.bottom = std::min(a.y, b.y);
    return (*make)(box);
  });
  sdk.On<Op::GetCustomObjectProfileGroup>([](KDObjectHandle object) -> KDObjectHandle {
    auto get = RoutineOf<Info::GetCustomObjectProfileGroup>();
    return get ? get(object, 0) : nullptr;
  });
  sdk.On<Op::GetCustomObjectPath>([](KDObjectHandle object) -> KDObjectHandle {
    auto get = RoutineOf<Info::GetCustomObjectPath>();
    return get ? get(object) : nullptr;
  });
  sdk.On<Op::SetCustomObjectPath>([](KDObjectHandle object, KDObjectHandle path) {
    auto set = RoutineOf<Info::SetCustomObjectPath>();
    return set && set(object, path);
  });
  sdk.On<Op::GetLayerScale>([](KDObjectHandle layer, double& scale) {
    if (auto get = RoutineOf<Info::GetLayerScale>()) get(layer, &scale);
  });
  sdk.On<Op::GetTextVerticalAlignment>([](KDObjectHandle text, int16_t& out) {
    if (auto get = RoutineOf<Info::Routine491>()) get(text, &out);
  });
  Same<Op::CreateControlPoints, Op::CreateCustomControlPoints>(sdk);
  Same<Op::GetControlPoint, Op::GetCustomControlPoint>(sdk);
  Same<Op::SetObjectControlPoint, Op::SetControlPoint>(sdk);
  Same<Op::ClearHighlights, Op::ClearHighlight>(sdk);
  Same<Op::RecordObjectMove, Op::RecordObjectOffset>(sdk);
  Same<Op::SetLayerProjection, Op::SetLayerView>(sdk);
  Same<Op::GetResourceListName, Op::GetResourceListItemName>(sdk);
  Same<Op::SetResourcePopupContent, Op::AttachResourceContent>(sdk);
  sdk.On<Op::ExportResourceToFile_3>([](KDObjectHandle definition, const TXString& folderName,
                                        Yardlow::Filing::IFileIdentifier* file, Yardlow::ImportResourceCallback callBack,
                                        void* context) {
    const auto* exportTo = Host::Current()->SDK().Get<Op::ExportSymbolToFile>();
    return exportTo && (*exportTo)(definition, folderName, file, false, callBack, context);
  });
  sdk.On<Op::SetTextStyleRef_2>([](KDObjectHandle text, int32_t, int32_t, int32_t styleRef) {
    // The host's texts carry one style: a run sets it for the whole text.
    if (const auto* set = Host::Current()->SDK().Get<Op::SetTextStyleRef>()) (*set)(text, styleRef);
  });
  Same<Op::SetFillOrigin, Op::SetFillMappingPoint1>(sdk);
  Same<Op::SetFillAxisEnd, Op::SetFillMappingPoint2>(sdk);
  sdk.On<Op::UpdateToolFeedback_2>([](KDObjectHandle, int16_t mode) {
    if (const auto* update = Host::Current()->SDK().Get<Op::UpdateToolFeedback>()) (*update)(mode);
  });
  Same<Op::GetToolStateFlag, Op::GetHostStateFlag>(sdk);
  Same<Op::SetToolStateFlag, Op::SetHostStateFlag>(sdk);
  Same<Op::GetToolPreview, Op::GetToolFeedbackObjects>(sdk);
  Same<Op::RunMenuCommandByName, Op::RunCommandByName>(sdk);
  Same<Op::ActivateLayer, Op::SetActiveLayer>(sdk);
  Same<Op::GetObjectPoint, Op::Get2DPoint>(sdk);
  Same<Op::SetComponentFill, Op::SetComponentFillColors>(sdk);
  Same<Op::GetResourceListEntryName, Op::GetResourceListItemName>(sdk);
  Same<Op::GetResourceListItemFolder, Op::GetResourceListItemFolderName>(sdk);
  Same<Op::GetContainerMatrix, Op::GetLayerMatrix>(sdk);
  Same<Op::SetContainerMatrix, Op::SetLayerMatrix>(sdk);
  Same<Op::SetObjectStyle, Op::SetWallStyle>(sdk);
  Same<Op::GetSymbolLibrary, Op::GetSymbolLibraryRoot>(sdk);
  Same<Op::OffsetPolyline, Op::OffsetObject>(sdk);
  Same<Op::SetModeBarValue, Op::SetModeGroupValue>(sdk);
  Same<Op::SetControlPointVisible, Op::SetControlPointVisibility>(sdk);
  // The record format of a plug-in object kind is the format of its name.
  sdk.On<Op::GetParametricFormat>([](const TXString& universalName) -> KDObjectHandle {
    const auto* named = Host::Current()->SDK().Get<Op::GetNamedObject>();
    const auto* type = Host::Current()->SDK().Get<Op::GetObjectType>();
    KDObjectHandle h = named ? (*named)(universalName) : nullptr;
    return h && type && (*type)(h) == 47 ? h : nullptr;
  });
  // A copy goes into the container of the object it copies.
  sdk.On<Op::InsertDuplicate>([](KDObjectHandle copy, KDObjectHandle original) {
    SDKHandlers& ops = Host::Current()->SDK();
    const auto* parent = ops.Get<Op::GetParentObject>();
    const auto* add = ops.Get<Op::AddObjectToContainer>();
    if (!copy || !original || !parent || !add) return;
    KDObjectHandle container = (*parent)(original);
    if (container && (*parent)(copy) != container) (*add)(copy, container);
  });
  Same<Op::GetHostVolume, Op::GetObjectVolume>(sdk);
  Same<Op::GetCurveSegmentCount, Op::GetNurbsPieceCount>(sdk);
  Same<Op::GetCurveSegmentVertexCount, Op::GetNurbsVertexCount>(sdk);
  Same<Op::GetCurveLength, Op::GetNurbsLengthBetween>(sdk);
  sdk.On<Op::GetCurveParameterRange>(
      [](KDObjectHandle curve, int32_t lastSegment, int32_t lastVertex, double& first, double& last) {
        const auto* value = Host::Current()->SDK().Get<Op::GetNurbsVertexValue>();
        return value && (*value)(curve, 0, 0, first) && (*value)(curve, lastSegment, lastVertex, last);
      });
  Same<Op::CreateArcInBox, Op::CreateArcByBox>(sdk);
  Same<Op::SetTextureMapping, Op::ApplyTextureMapping>(sdk);
  Same<Op::SetToolByID, Op::SelectToolByGUID>(sdk);
  Same<Op::GetDefaultToolStatus, Op::DefaultToolStatus>(sdk);
  Same<Op::GetNumToolPoints, Op::GetToolPointCount>(sdk);
  Same<Op::DrawToolFeedback, Op::DrawDefaultToolFeedback>(sdk);
  Same<Op::DrawToolFeedbackPlanar, Op::DrawDefaultToolFeedback3D>(sdk);
  InstallRoutineOperations(sdk);
  sdk.On<Op::GetWorkingPlaneRef>([]() -> int32_t {
    const auto* get = Host::Current()->SDK().Get<Op::GetWorkingPlane>();
    WorkingPlaneRecord plane{};
    return get && (*get)(plane) ? int32_t(plane.planarRef) : 0;
  });
}

HostPart partNamedOperations("operations under their second names", &InstallNamedOperations, 9);

}  // namespace
}  // namespace ydhost
