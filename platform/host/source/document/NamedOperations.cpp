// Wide-interface operations that callers reach under a second name, or with
// a form that carries a value more: each runs the host's implementation of
// the first one, looked up when it is called, so a part that replaces that
// implementation later (an edited group, a tool session) is honoured.
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "ISDK.h"
#include "document/Routines.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

namespace Op = YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;

// Declared without a body, so only the specialisation below can be used. An operation whose Fn is
// not a plain function pointer stops the build here instead of getting a forwarder of the wrong
// shape.
template <class Fn>
struct Forwarder;
// Splits a function pointer type into its result R and its parameters A, so that the forwarder
// gets exactly the signature of the new name. The old operation's signature need not be identical:
// it is enough that the arguments convert to its parameters and its result converts to R.
template <class R, class... A>
struct Forwarder<R (*)(A...)> {
  template <class Old>
  static std::function<R(A...)> To() {
    // The parameters have the types of A, so a reference parameter stays a reference and an output
    // the old operation writes reaches the caller's variable. Nothing is captured: the handler
    // holds neither a host nor an implementation, and finds both afresh on each call.
    return [](A... args) -> R {
      const auto* old = Host::Current() ? Host::Current()->SDK().Get<Old>() : nullptr;
      // R() is the empty answer: a null handle, 0 or false, and for a void operation simply
      // nothing. Output parameters are not touched on this path, so they keep what the caller put
      // there.
      if (!old) return R();
      return (*old)(args...);
    };
  }
};

// New runs what Old runs, the arguments as they are.
template <class New, class Old>
void Same(SDKHandlers& sdk) {
  // Old is only named here and not looked up, so it may be registered after New. A name may also
  // stand on another forwarded name, in which case each step does its own lookup. New and Old must
  // not lead back to each other, or the call would not end.
  sdk.On<New>(Forwarder<typename New::Fn>::template To<Old>());
}

// Gives null both without a current host and without the routine, so callers need just one test
// before they call. The result is meant for immediate use: keeping it would miss a wrapper
// installed afterwards.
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
  // Fetched once into a local, so that the test and the call below use the same function. R was
  // worked out from the call expression itself, which means an argument that does not fit the
  // routine is reported when this is compiled.
  auto fn = RoutineOf<Routine>();
  if constexpr (std::is_void_v<R>) {
    if (fn) fn(std::forward<A>(args)...);
  } else {
    // The value-initialised R cannot be told from a real answer of 0, false or null. Handlers that
    // need another value for an absent routine, such as -1 for an index, therefore call RoutineOf
    // and choose the fallback themselves.
    return fn ? fn(std::forward<A>(args)...) : R();
  }
}

// Registers the operations that end in a numbered routine. Some names set up by
// InstallNamedOperations before it calls this function, for example ActivateLayer and
// SetComponentFill, forward to operations registered here. That works because the forwarders
// search only when they are called.
void InstallRoutineOperations(SDKHandlers& sdk) {
  sdk.On<Op::CreateLayer>([](const TXString& name, int16_t kind) { return CallRoutine<Info::CreateLayer>(name, kind); });
  // A design layer at a drawing scale: the layer is made as kind 1 and
  // takes the scale; a taken name answers null as routine 886 does.
  sdk.On<Op::CreateLayer_2>([](const TXString& name, double scale) -> KDObjectHandle {
    KDObjectHandle layer = CallRoutine<Info::CreateLayer>(name, int16_t(1));
    // Runs only for a layer that was really made, so after a refused name no scale is set on a
    // null handle. The creation and the scale are two separate routine calls, and a wrapper of
    // either one sees its own call.
    if (layer) CallRoutine<Info::SetLayerScale>(layer, scale);
    return layer;
  });
  sdk.On<Op::SetActiveLayer>([](KDObjectHandle layer) { CallRoutine<Info::SetActiveLayer>(layer); });
  sdk.On<Op::SetLayerScale>([](KDObjectHandle layer, double scale) { CallRoutine<Info::SetLayerScale>(layer, scale); });
  sdk.On<Op::GetObjectClass>([](KDObjectHandle h) { return CallRoutine<Info::GetObjectClass>(h); });
  sdk.On<Op::IsValidClass>([](int32_t index) { return CallRoutine<Info::IsValidClassIndex>(index); });
  sdk.On<Op::GetNoneClassIndex>([]() -> int32_t {
    auto get = RoutineOf<Info::GetNoneClassIndex>();
    // Looked up by hand because CallRoutine would answer 0 without the routine, and a caller could
    // take 0 for a class index. The answer -1 keeps the two cases apart.
    return get ? get() : -1;
  });
  sdk.On<Op::GetFillColorByClass>([](KDObjectHandle h) { return CallRoutine<Info::GetFillColorByClass>(h); });
  sdk.On<Op::GetClassColors>(
      [](int32_t index, ColorRecord& out) { CallRoutine<Info::GetClassColors>(index, &out); });
  sdk.On<Op::ColorIndexToRGB>([](int16_t index, RGBColor& out) { CallRoutine<Info::ColorIndexToRGB>(index, &out); });
  sdk.On<Op::Create3DPolygon>([]() { return CallRoutine<Info::Create3DPolygon>(); });
  sdk.On<Op::CreateWall>([](const WorldPt& start, const WorldPt& end, double thickness) {
    // The routine takes the thickness by pointer and gets the address of this handler's own copy.
    // The pointer is good only during the call, and a value the routine might write there does not
    // reach the caller.
    return CallRoutine<Info::CreateWall>(start, end, &thickness);
  });
  // The routine takes the point on the arc last.
  sdk.On<Op::CreateRoundWall>(
      [](const WorldPt& start, const WorldPt& pointOnArc, const WorldPt& end, double thickness) {
        return CallRoutine<Info::CreateRoundWall>(start, end, pointOnArc, &thickness);
      });
  sdk.On<Op::CreateArcByBox>([](const WorldRect& box, double start, double sweep) {
    // Calls the shared arc function directly, where the neighbouring handlers look up a routine.
    // CreateArcInBox forwards to this operation, so it ends in the same function.
    return routines::CreateArcAsGiven(box, start, sweep);
  });
  sdk.On<Op::CreateText_2>([](const TXString& text, const WorldPt& at, bool flag, double angle) {
    return CallRoutine<Info::CreateText>(text, at, flag, &angle);
  });
  sdk.On<Op::AddWallBreak>([](KDObjectHandle wall, double offset, int16_t kind, void* data) {
    auto add = RoutineOf<Info::AddWallBreak>();
    // The routine answers a number and the operation a yes or no: 0 and above count as success,
    // negative numbers as failure. An answer of 0 therefore gives true and -1 gives false. Without
    // the routine the test stops at add and the answer is false.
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
    // The count is used only when the routine reports success. If it fails, the answer is 0 even
    // if it had already written something into count.
    return get && get(h, &count) ? count : 0;
  });
  sdk.On<Op::GetHostArea>([](KDObjectHandle h) {
    // Preset to 0 because the routine's own result is not looked at: if the routine is absent or
    // leaves the variable alone, the operation answers an area of 0.
    double area = 0;
    CallRoutine<Info::Routine282>(h, &area);
    return area;
  });
  sdk.On<Op::GetArcSweep>([](KDObjectHandle arc) {
    // The routine fills five outputs in one call, so each needs a variable although only the sweep
    // is handed back. The zero start values make the answer 0 when nothing is written.
    double start = 0, sweep = 0, rx = 0, ry = 0;
    WorldPt centre{0, 0};
    CallRoutine<Info::GetArcInfo>(arc, &start, &sweep, &centre, &rx, &ry);
    return sweep;
  });
  sdk.On<Op::GetClassIndexByName>([](const TXString& name) -> int32_t {
    auto find = RoutineOf<Info::FindClassIndex>();
    // An unknown answer has to differ from a valid index, so an absent routine gives -1 here and
    // not the 0 that CallRoutine would return.
    return find ? find(name) : -1;
  });
  // The host's class names are one per index, whatever the option asks.
  sdk.On<Op::GetClassNameByIndex>(
      [](int32_t index, TXString& out, bool) { CallRoutine<Info::GetClassName>(index, out); });
  sdk.On<Op::IsClassUsable>([](int32_t index) { return CallRoutine<Info::IsValidClassIndex>(index); });
  sdk.On<Op::AddSolids>([](KDObjectHandle a, KDObjectHandle b, KDObjectHandle& result) {
    // Cleared before the call so that a failed addition does not leave an old handle in the
    // caller's variable. The operands a and b are copies, so the caller may pass the same variable
    // as an operand and as the result.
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
    return CallRoutine<Info::PlaceSymbolByName>(name, at, rotation);
  });
  sdk.On<Op::SetControlBool>(
      [](int32_t dialog, int32_t item, bool value) { CallRoutine<Info::SetBooleanItem>(dialog, item, value); });
  sdk.On<Op::GetControlBool>([](int32_t dialog, int32_t item) {
    // The start value is the answer when the routine is absent or does not write to it, so such a
    // control reads as false.
    bool value = false;
    CallRoutine<Info::GetBooleanItem>(dialog, item, &value);
    return value;
  });
  sdk.On<Op::SelectTabPane>(
      [](int32_t dialog, int32_t control, int32_t pane) { CallRoutine<Info::SelectTabPane>(dialog, control, pane); });
  sdk.On<Op::GetSelectedTabPane>([](int32_t dialog, int32_t control) -> int32_t {
    auto get = RoutineOf<Info::GetSelectedTabPane>();
    // Pane numbers are plain integers, so 0 would look like a selected pane. Without the routine
    // the answer is -1.
    return get ? get(dialog, control) : -1;
  });
  sdk.On<Op::SelectSwapPane>(
      [](int32_t dialog, int32_t control, int32_t pane) { CallRoutine<Info::SelectSwapPane>(dialog, control, pane); });
  sdk.On<Op::UndoAndDiscardEvent>([]() { CallRoutine<Info::UndoAndDiscardEvent>(); });
}

// Uses host only to reach the tables it fills. The handlers capture nothing and go through
// Host::Current() when they run, so they act on the host that is current at that moment. Those
// that use Host::Current() without testing it, unlike Forwarder, RoutineOf and CallRoutine,
// require that there is one.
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
    // The two points may be any pair of opposite corners. The box wants left not above right and
    // top not below bottom, with y growing upwards. For a = (5, 1) and b = (2, 4) the result is
    // left 2, right 5, top 4 and bottom 1.
    box.left = std::min(a.x, b.x), box.right = std::max(a.x, b.x);
    box.top = std::max(a.y, b.y), box.bottom = std::min(a.y, b.y);
    return (*make)(box);
  });
  sdk.On<Op::GetCustomObjectProfileGroup>([](KDObjectHandle object) -> KDObjectHandle {
    auto get = RoutineOf<Info::GetCustomObjectProfileGroup>();
    // The routine takes one argument more than the operation, and this name fixes it at 0. Callers
    // that need another value have to use the routine itself.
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
    // Without the routine scale is not assigned, so the caller keeps its preset.
    // GetTextVerticalAlignment below treats its output the same way, and callers of both should
    // set a start value first.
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
    // The argument between the file and the callback is fixed at false, since this form has no
    // parameter for it. The callback and its context are passed on together and unchanged.
    return exportTo && (*exportTo)(definition, folderName, file, false, callBack, context);
  });
  sdk.On<Op::SetTextStyleRef_2>([](KDObjectHandle text, int32_t, int32_t, int32_t styleRef) {
    // The host's texts carry one style: a run sets it for the whole text.
    if (const auto* set = Host::Current()->SDK().Get<Op::SetTextStyleRef>()) (*set)(text, styleRef);
  });
  Same<Op::SetFillOrigin, Op::SetFillMappingPoint1>(sdk);
  Same<Op::SetFillAxisEnd, Op::SetFillMappingPoint2>(sdk);
  // The object handle is accepted but not used: the feedback operation that does the work is told
  // only the mode.
  sdk.On<Op::UpdateToolFeedback_2>([](KDObjectHandle, int16_t mode) {
    if (const auto* update = Host::Current()->SDK().Get<Op::UpdateToolFeedback>()) (*update)(mode);
  });
  Same<Op::GetToolStateFlag, Op::GetHostStateFlag>(sdk);
  Same<Op::GetRedrawState, Op::GetDrawingSwitch>(sdk);
  Same<Op::SetRedrawState, Op::SetDrawingSwitch>(sdk);
  Same<Op::SetToolStateFlag, Op::SetHostStateFlag>(sdk);
  Same<Op::GetToolPreview, Op::GetToolFeedbackObjects>(sdk);
  Same<Op::RunMenuCommandByName, Op::RunCommandByName>(sdk);
  // SetActiveLayer is itself a handler over a routine, so this call takes two lookups: first the
  // operation, then the routine. Replacing either one changes what ActivateLayer does.
  Same<Op::ActivateLayer, Op::SetActiveLayer>(sdk);
  Same<Op::GetObjectPoint, Op::Get2DPoint>(sdk);
  Same<Op::SetComponentFill, Op::SetComponentFillColors>(sdk);
  Same<Op::GetResourceListEntryName, Op::GetResourceListItemName>(sdk);
  Same<Op::GetResourceListItemFolder, Op::GetResourceListItemFolderName>(sdk);
  Same<Op::GetContainerMatrix, Op::GetLayerMatrix>(sdk);
  Same<Op::SetContainerMatrix, Op::SetLayerMatrix>(sdk);
  // GetContainerMatrix and this name both run GetLayerMatrix, so replacing that one operation
  // changes the answer under all three names.
  Same<Op::GetLayerPlaneMatrix, Op::GetLayerMatrix>(sdk);
  Same<Op::ParseArea, Op::ParseAreaText>(sdk);
  Same<Op::ParseVolume, Op::ParseVolumeText>(sdk);
  Same<Op::GetClassObjectByIndex, Op::GetObjectByIndex>(sdk);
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
    // The name lookup can find an object of another kind that bears the same name, so the handle
    // is returned only if its type is 47. The order of the tests matters: the type is asked only
    // for a handle that exists and when the type operation is there.
    return h && type && (*type)(h) == 47 ? h : nullptr;
  });
  // A copy goes into the container of the object it copies.
  sdk.On<Op::InsertDuplicate>([](KDObjectHandle copy, KDObjectHandle original) {
    SDKHandlers& ops = Host::Current()->SDK();
    const auto* parent = ops.Get<Op::GetParentObject>();
    const auto* add = ops.Get<Op::AddObjectToContainer>();
    // Both operations and both handles are checked before anything happens, so the call either has
    // all it needs or changes nothing.
    if (!copy || !original || !parent || !add) return;
    KDObjectHandle container = (*parent)(original);
    // A copy that already sits in the original's container is left alone, so it is not added there
    // a second time. An original without a container also leaves the copy where it is.
    if (container && (*parent)(copy) != container) (*add)(copy, container);
  });
  Same<Op::GetHostVolume, Op::GetObjectVolume>(sdk);
  Same<Op::GetCurveSegmentCount, Op::GetNurbsPieceCount>(sdk);
  Same<Op::GetCurveSegmentVertexCount, Op::GetNurbsVertexCount>(sdk);
  Same<Op::GetCurveLength, Op::GetNurbsLengthBetween>(sdk);
  sdk.On<Op::GetCurveParameterRange>(
      [](KDObjectHandle curve, int32_t lastSegment, int32_t lastVertex, double& first, double& last) {
        const auto* value = Host::Current()->SDK().Get<Op::GetNurbsVertexValue>();
        // The lower end is the value at segment 0, vertex 0, and the upper end the value at the
        // position the caller names: with lastSegment 2 and lastVertex 3 the reads are (0, 0) and
        // (2, 3). The second read is skipped if the first fails, so on a false answer the outputs
        // must not be used.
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
    // The record is zeroed before the call, and its planarRef is read only after a successful
    // answer. An absent operation and a failed one both give 0.
    return get && (*get)(plane) ? int32_t(plane.planarRef) : 0;
  });

  // The KX layout dialogs' and the railing's names: each runs the numbered
  // routine or the wide operation of the same job.
  sdk.On<Op::CreateStaticText>([](int32_t d, int32_t c, const TXString& text, int16_t width) {
    CallRoutine<Info::CreateStaticText>(d, c, text, width);
  });
  sdk.On<Op::CreateEditText>([](int32_t d, int32_t c, const TXString& text, int16_t width, int16_t lines) {
    CallRoutine<Info::CreateEditText>(d, c, text, width, lines);
  });
  sdk.On<Op::CreatePushButton>(
      [](int32_t d, int32_t c, const TXString& text) { CallRoutine<Info::CreatePushButton>(d, c, text); });
  sdk.On<Op::CreateRadioButton>(
      [](int32_t d, int32_t c, const TXString& text) { CallRoutine<Info::CreateRadioButton>(d, c, text); });
  sdk.On<Op::CreateCheckBoxGroupBox>([](int32_t d, int32_t c, const TXString& text, bool frame) {
    // The control number is narrowed to 16 bits for this routine, as it is for the radio button
    // group box, while CreateGroupBox passes it whole. Numbers for these two kinds of box must
    // therefore fit in int16_t.
    CallRoutine<Info::CreateCheckBoxGroupBox>(d, int16_t(c), text, frame);
  });
  sdk.On<Op::CreateGroupBox>([](int32_t d, int32_t c, const TXString& text, bool frame) {
    CallRoutine<Info::CreateGroupBox>(d, c, text, frame);
  });
  sdk.On<Op::CreateRadioButtonGroupBox>([](int32_t d, int32_t c, const TXString& text, bool frame) {
    CallRoutine<Info::CreateRadioButtonGroupBox>(d, int16_t(c), text, frame);
  });
  Same<Op::CreateImagePushButton, Op::CreateImageButton>(sdk);
  sdk.On<Op::CreateListBoxN>([](int32_t d, int32_t c, int16_t w, int16_t h, bool multiple) {
    CallRoutine<Info::CreateListBoxN>(d, c, w, h, multiple);
  });
  sdk.On<Op::CreateListBrowser>(
      [](int32_t d, int32_t c, int16_t w, int16_t h) { CallRoutine<Info::CreateListBrowser>(d, c, w, h); });
  sdk.On<Op::CreateSwapControl>([](int32_t d, int16_t c) { CallRoutine<Info::CreateSwapControl>(d, c); });
  sdk.On<Op::CreateSwapPane>([](int32_t d, int16_t swap, int16_t group) { CallRoutine<Info::Routine967>(d, swap, group); });
  Same<Op::CreateSymbolDisplayControl, Op::CreateSymbolDisplay>(sdk);
  sdk.On<Op::SetFirstLayoutControl>([](int32_t d, int32_t c) { return CallRoutine<Info::SetFirstLayoutItem>(d, c); });
  sdk.On<Op::SetFirstGroupControl>(
      [](int32_t d, int32_t group, int32_t c) { return CallRoutine<Info::SetFirstGroupItem>(d, group, c); });
  sdk.On<Op::ShowControl>([](int32_t d, int32_t c, bool show) { CallRoutine<Info::ShowItem>(d, c, show); });
  sdk.On<Op::InsertListBrowserColumn>([](int32_t d, int32_t c, int16_t column, const TXString& header, int16_t width) {
    return int16_t(CallRoutine<Info::InsertListBrowserColumn>(d, c, column, header, width));
  });
  sdk.On<Op::SetListBrowserColumnOption>([](int32_t d, int32_t c, int16_t column, int32_t value) {
    return CallRoutine<Info::Routine943>(d, c, column, int16_t(value));
  });
  sdk.On<Op::SetListBrowserColumnKind>(
      [](int32_t d, int32_t c, int16_t column, int16_t value) { return CallRoutine<Info::Routine945>(d, c, column, value); });
  sdk.On<Op::SetListBrowserColumnDisplayKind>(
      [](int32_t d, int32_t c, int16_t column, int16_t value) { return CallRoutine<Info::Routine931>(d, c, column, value); });
  // A failed insertion answers a negative row (bit 0x8000 set).
  sdk.On<Op::InsertListBrowserRow>([](int32_t d, int32_t c, int16_t row, const TXString& text) -> int16_t {
    const int32_t made = CallRoutine<Info::InsertListBrowserItem>(d, c, row, text);
    // The routine answers 32 bits and the operation 16, so the range is tested before the cast. A
    // plain cast would turn 65539 into row 3, which looks valid. Here 12 stays 12, while -5 and
    // 65539 both become -1.
    return made < 0 || made > INT16_MAX ? int16_t(-1) : int16_t(made);
  });
  sdk.On<Op::DeleteListBrowserRow>(
      [](int32_t d, int32_t c, int16_t row) { return CallRoutine<Info::DeleteListBrowserItem>(d, c, row); });
  sdk.On<Op::DeleteAllListBrowserRows>(
      [](int32_t d, int32_t c) { return CallRoutine<Info::DeleteAllListBrowserItems>(d, c); });
  sdk.On<Op::SetListBrowserCell>([](int32_t d, int32_t c, int16_t row, int16_t column, const TXString& text, int16_t image) {
    return CallRoutine<Info::SetListBrowserItemInfo>(d, c, row, column, text, image);
  });
  sdk.On<Op::GetListBrowserCell>([](int32_t d, int32_t c, int16_t row, int16_t column, TXString& text, int16_t& image) {
    // The text goes through as a reference and the image as a pointer, because the routine takes
    // them that way. Both lead to the caller's own variables.
    return CallRoutine<Info::GetListBrowserItemInfo>(d, c, row, column, text, &image);
  });
  sdk.On<Op::GetListBrowserCellDisplayKind>([](int32_t d, int32_t c, int32_t row, int32_t column, int32_t& kind) {
    return CallRoutine<Info::Routine1012>(d, c, row, column, &kind);
  });
  sdk.On<Op::SetListBrowserCellDisplayKind>([](int32_t d, int32_t c, int32_t row, int32_t column, int32_t kind) {
    return CallRoutine<Info::Routine1011>(d, c, row, column, kind);
  });
  sdk.On<Op::SetListBrowserCellLineStyle>(
      [](int32_t d, int32_t c, int32_t row, int32_t column, int32_t style, int16_t weight) {
        // The weight is widened to the routine's 32-bit parameter, and the routine's last argument
        // is fixed at 0 because this operation has no value for it.
        return CallRoutine<Info::Routine1001>(d, c, row, column, style, int32_t(weight), 0);
      });
  sdk.On<Op::SetListBrowserSelection>([](int32_t d, int32_t c, int16_t first, int16_t last, bool select) {
    return CallRoutine<Info::SetListBrowserSelection>(d, c, first, last, select);
  });
  sdk.On<Op::GetListBrowserSelectionCount>([](int32_t d, int32_t c) -> int16_t {
    // The selection is counted by asking about each row in turn, so the cost grows with the length
    // of the list and not with the number of selected rows. A list of 4 rows with rows 1 and 3
    // selected gives 2. A count of 0 or below skips the loop and gives 0.
    const int16_t rows = CallRoutine<Info::GetListBrowserItemCount>(d, c);
    int16_t selected = 0;
    for (int16_t r = 0; r < rows; ++r) selected += CallRoutine<Info::IsListBrowserItemSelected>(d, c, r) ? 1 : 0;
    return selected;
  });
  sdk.On<Op::CountChoices>([](int32_t d, int32_t c, int16_t& count) {
    // Set first, so that the caller reads 0 and not an old value when the routine is absent or
    // writes nothing. GetPullDownChoiceCount further down does the same under another name.
    count = 0;
    CallRoutine<Info::GetChoiceCount>(d, c, &count);
  });
  // Entries are appended: the image choice goes after the last one.
  Same<Op::AppendChoiceWithImage, Op::InsertChoiceWithImage>(sdk);
  sdk.On<Op::RemoveChoice>([](int32_t d, int32_t c, int16_t index) { CallRoutine<Info::DeleteChoice>(d, c, index); });
  Same<Op::ShowByClassChoice, Op::ShowClassChoice>(sdk);
  Same<Op::SetLineAttributesChoice, Op::SetLineAttributeChoice>(sdk);
  sdk.On<Op::GetPatternChoiceWithColors>([](int32_t d, int32_t c, int16_t& pattern, int16_t& fore, int16_t& back) {
    CallRoutine<Info::GetPatternChoice>(d, c, &pattern, &fore, &back);
  });
  sdk.On<Op::SetPatternChoiceWithColors>([](int32_t d, int32_t c, int16_t pattern, int16_t fore, int16_t back) {
    CallRoutine<Info::SetPatternChoice>(d, c, pattern, fore, back);
  });
  sdk.On<Op::GetClassFillColors>([](int32_t classIndex, int16_t& fore, int16_t& back) {
    const auto* colors = Host::Current()->SDK().Get<Op::GetClassColors>();
    ColorRecord c{};
    // Without the colour operation fore and back keep the caller's values. If the operation is
    // there but fills nothing in, the zeroed record is copied out and both become 0.
    if (!colors) return;
    (*colors)(classIndex, c);
    fore = int16_t(c.fillFore);
    back = int16_t(c.fillBack);
  });
  Same<Op::ClearImagePopup, Op::RemoveAllImagePopupItems>(sdk);
  Same<Op::ClearImagePopupAll, Op::RemoveAllImagePopupItems>(sdk);
  // A document resource by its index is entry index of list 0.
  sdk.On<Op::AddImagePopupResource>([](int32_t d, int32_t c, int32_t index) -> int32_t {
    const auto* add = Host::Current()->SDK().Get<Op::InsertImagePopupResource>();
    // Only the list number is supplied here. AddImagePopupListItem below reaches the same
    // operation with the list left to the caller. Without the operation the answer is 0.
    return add ? (*add)(d, c, 0, index) : 0;
  });
  Same<Op::AddImagePopupLabel, Op::InsertImagePopupSeparator>(sdk);
  Same<Op::AddImagePopupListItem, Op::InsertImagePopupResource>(sdk);
  Same<Op::CreateSymbolDefinitionEx, Op::CreateSymbolDefinition>(sdk);
  // Runs the same routine as Op::DefineCustomObject further down, but does not return its handle.
  // A caller that needs the definition should use that name.
  sdk.On<Op::DefineParametricObject>(
      [](const TXString& name, uint8_t prefWhen) { CallRoutine<Info::DefineCustomObject>(name, prefWhen); });
  Same<Op::CalcObjectArea, Op::GetObjectArea>(sdk);
  sdk.On<Op::Insert3DVertex>([](KDObjectHandle h, const WorldPt3& pt, int16_t before, bool recalc) {
    // The final true is fixed, because the operation has one parameter fewer than the routine. The
    // recalc choice is still the caller's.
    CallRoutine<Info::Insert3DPolyVertex>(h, pt, before, recalc, true);
  });
  sdk.On<Op::SetVertexVisibility>(
      [](KDObjectHandle h, int16_t index, bool visible) { CallRoutine<Info::SetPolyVertexVisible>(h, index, visible); });
  // The attribute-transfer tool's, the geometry kit's and the tools' own
  // names of operations and routines the host has under other names.
  Same<Op::FindNextAuxObjectOfType, Op::FindAuxObjectOfTypeFrom>(sdk);
  Same<Op::GetDefaultStartMarker, Op::GetDefaultBeginningMarker>(sdk);
  Same<Op::SetDefaultStartMarker, Op::SetDefaultBeginningMarker>(sdk);
  Same<Op::IsMarkerByClass, Op::IsMarkersByClass>(sdk);
  Same<Op::SetMarkerByClass, Op::SetMarkersByClass>(sdk);
  Same<Op::IsFillByClass, Op::IsFillPatternByClass>(sdk);
  Same<Op::GetFontName, Op::GetFontNameByIndex>(sdk);
  Same<Op::GetObjectStyleRef, Op::GetPluginStyleIndex>(sdk);
  Same<Op::GetOpacityByClass, Op::GetOpacityFlags>(sdk);
  Same<Op::SetOpacityByClass, Op::SetOpacityFlags>(sdk);
  Same<Op::CreateEmptyPoly, Op::CreatePolygon>(sdk);
  // Part of a chain: the routine Info::InstallCustomBar, set near the end of this function, runs
  // this operation, which in turn runs ActivateCustomBar. Releasing a bar goes the same way and
  // ends in DeleteCustomBar.
  Same<Op::InstallCustomBar, Op::ActivateCustomBar>(sdk);
  Same<Op::ReleaseCustomBar, Op::DeleteCustomBar>(sdk);
  Same<Op::GetCustomBarFieldInfo, Op::GetCustomBarItem>(sdk);
  Same<Op::SetCustomBarFieldValue, Op::SetCustomBarItemNumber>(sdk);
  sdk.On<Op::SetCustomBarFieldInfo>([](int64_t bar, uint16_t index, const SCustomBarItem& field) {
    const auto* set = Host::Current()->SDK().Get<Op::SetCustomBarItem>();
    // The older operation takes the field by address, so the reference is turned into a pointer to
    // the caller's record. The answer is false when that operation is absent.
    return set && (*set)(bar, index, &field);
  });
  sdk.On<Op::DetachAuxObject>(
      [](KDObjectHandle aux, KDObjectHandle owner) { CallRoutine<Info::DetachAuxObject>(aux, owner); });
  sdk.On<Op::GetStartMarker>([](KDObjectHandle h, SMarkerStyle& marker, bool& visible) {
    // The marker and its visibility are written through pointers to the caller's variables.
    // Nothing is preset here, so without the routine both keep their former values, and
    // GetEndMarker behaves alike.
    CallRoutine<Info::GetObjBeginningMarker>(h, &marker, &visible);
  });
  sdk.On<Op::GetEndMarker>([](KDObjectHandle h, SMarkerStyle& marker, bool& visible) {
    CallRoutine<Info::GetObjEndMarker>(h, &marker, &visible);
  });
  sdk.On<Op::SetStartMarker>([](KDObjectHandle h, const SMarkerStyle& marker, bool visible) {
    CallRoutine<Info::SetObjBeginningMarker>(h, marker, visible);
  });
  sdk.On<Op::SetEndMarker>([](KDObjectHandle h, const SMarkerStyle& marker, bool visible) {
    CallRoutine<Info::SetObjEndMarker>(h, marker, visible);
  });
  // The keys as the scripted user holds them: bit 0 the first, 1 the
  // second, 2 the third.
  sdk.On<Op::GetModifierKeyStates>([](bool& first, bool& second, bool& third) {
    const auto* keys = Host::Current()->SDK().Get<Op::GetModifierKeys>();
    const int32_t bits = keys ? (*keys)() : 0;
    // All three outputs are assigned on each call, so none keeps an old state. Bits of 5, for
    // instance, give first and third true and second false, and without the key operation all
    // three are false.
    first = (bits & 1) != 0, second = (bits & 2) != 0, third = (bits & 4) != 0;
  });
  sdk.On<Op::GetObjectStyle>([](KDObjectHandle h, KDObjectHandle& style) {
    style = nullptr;
    const auto* ref = Host::Current()->SDK().Get<Op::GetPluginStyleIndex>();
    const auto* byIndex = Host::Current()->SDK().Get<Op::GetObjectByIndex>();
    int32_t index = 0;
    // The tests run in order: both operations must exist before the index is asked for, and an
    // index of 0 or below counts as no style. In each of these cases style stays null, as set at
    // the top.
    if (!ref || !byIndex || !(*ref)(h, index) || index <= 0) return false;
    style = (*byIndex)(index);
    // An index that leads to no object also counts as failure, so a true answer guarantees that
    // style is not null.
    return style != nullptr;
  });
  sdk.On<Op::GetObjectVariable>([](KDObjectHandle h, int16_t selector, void* out) {
    return CallRoutine<Info::GetObjectVariable>(h, selector, out, true);
  });
  sdk.On<Op::GetPullDownChoiceCount>([](int32_t dialog, int32_t control, int16_t& count) {
    count = 0;
    CallRoutine<Info::GetChoiceCount>(dialog, control, &count);
  });
  sdk.On<Op::GetWallThickness>([](KDObjectHandle wall, double& thickness) {
    thickness = 0;
    CallRoutine<Info::GetWallThickness>(wall, &thickness);
  });
  // The routine wants an address, so it gets that of the handler's copy, which lives until the
  // call returns.
  sdk.On<Op::SetWallThickness>(
      [](KDObjectHandle wall, double thickness) { CallRoutine<Info::SetWallThickness>(wall, &thickness); });
  sdk.On<Op::SetWallUnstyled>([](KDObjectHandle wall) {
    if (const auto* clear = Host::Current()->SDK().Get<Op::ClearWallStyle>()) (*clear)(wall);
  });
  // A point of the plane mapped through the plane's matrix (origin + x U +
  // y V); the output keeps the caller's preset (the point at height 0) when
  // the plane has no matrix.
  sdk.On<Op::PlanePointToWorld3D>([](int32_t planarRef, const WorldPt& point, WorldPt3& out) {
    const auto* matrixOf = Host::Current()->SDK().Get<Op::GetPlanarRefMatrix>();
    TransformMatrix m{};
    // Leaves before out is touched, which is what keeps the caller's preset in place.
    if (!matrixOf || !(*matrixOf)(planarRef, m)) return;
    const auto& r = m.mat;
    // Row 3 of the matrix is the origin, row 0 is U and row 1 is V. Row 2 is not needed, as the
    // point has no height above the plane. With origin (10, 0, 5), U = (0, 1, 0) and V = (-1, 0,
    // 0), the point (2, 3) becomes (10 - 3, 0 + 2, 5) = (7, 2, 5).
    out = WorldPt3{r[3][0] + point.x * r[0][0] + point.y * r[1][0], r[3][1] + point.x * r[0][1] + point.y * r[1][1],
                   r[3][2] + point.x * r[0][2] + point.y * r[1][2]};
  });
  sdk.On<Op::SetVertexVisible>([](KDObjectHandle h, int16_t index, bool visible) {
    CallRoutine<Info::SetPolyVertexVisible>(h, index, visible);
  });
  // The stand-in's documents have one dimension standard: every style
  // formats as the document's lengths do.
  sdk.On<Op::FormatDimension_2>([](double value, int16_t, TXString& out) {
    if (const auto* format = Host::Current()->SDK().Get<Op::FormatDimension>()) (*format)(value, out);
  });
  // From here on some entries run the other way: a routine is filled in by calling an operation.
  // The operation behind such a routine needs an implementation of its own. If it were written as
  // a call of the same routine, the two would call each other without end.
  host.Routines().Set<Info::ConvertTo3DPolygons>([](KDObjectHandle h, bool flag) -> KDObjectHandle {
    const auto* convert = Host::Current()->SDK().Get<Op::ConvertTo3DPolygons>();
    return convert ? (*convert)(h, flag) : nullptr;
  });
  host.Routines().Set<Info::EndToolAction>([]() {
    if (const auto* cancel = Host::Current()->SDK().Get<Op::CancelToolAction>()) (*cancel)();
  });

  // The document-state routines of the purge command and the shared script
  // functions, and the version query under the cloud client's name: each
  // runs the wide-interface operation of the same meaning, looked up when
  // called.
  Same<Op::GetVersionInfo, Op::GetProgramInfo>(sdk);
  host.Routines().Set<Info::PurgeAllowed>([]() {
    const auto* allowed = Host::Current()->SDK().Get<Op::PurgeAllowed>();
    return allowed && (*allowed)();
  });
  host.Routines().Set<Info::GetCallbackInvalidation>([]() {
    const auto* get = Host::Current()->SDK().Get<Op::GetCallbackInvalidation>();
    return get && (*get)();
  });
  host.Routines().Set<Info::SetCallbackInvalidation>([](bool on) {
    if (const auto* set = Host::Current()->SDK().Get<Op::SetCallbackInvalidation>()) (*set)(on);
  });
  host.Routines().Set<Info::InvalidateArea>([](const WorldRect* area) {
    const auto* redraw = Host::Current()->SDK().Get<Op::RedrawRect>();
    // A null area does nothing here: it is not taken as a request to redraw everything. The
    // pointer must be tested because the operation takes a reference.
    if (area && redraw) (*redraw)(*area);
  });
  host.Routines().Set<Info::SaveDocumentToPath>([](const TXString& path) -> int16_t {
    const auto* save = Host::Current()->SDK().Get<Op::SaveDocumentToPath>();
    // Without a save operation the answer is -1 and not 0, so that the caller does not get the
    // same value as an ordinary zero result.
    return save ? (*save)(path) : int16_t(-1);
  });
  host.Routines().Set<Info::GetDocumentFilePath>([](TXString& path, void* scratch) {
    const auto* get = Host::Current()->SDK().Get<Op::GetDocumentFilePath>();
    return get && (*get)(path, scratch);
  });
  host.Routines().Set<Info::GetExecutingObject>([]() -> KDObjectHandle {
    const auto* get = Host::Current()->SDK().Get<Op::GetExecutingObject>();
    return get ? (*get)() : nullptr;
  });
  // The host's 3D scaling does not depend on the flag.
  host.Routines().Set<Info::ScaleObject3D>(
      [](KDObjectHandle h, const WorldPt3* centre, const double* scales, bool) {
        const auto* scale = Host::Current()->SDK().Get<Op::ScaleObject3D>();
        // The centre and the scales come as pointers and are read on the next line, so null in
        // either gives false first. The scales must point to three values, in the order x, y, z.
        if (!scale || !centre || !scales) return false;
        return (*scale)(h, *centre, WorldPt3{scales[0], scales[1], scales[2]});
      });
  host.Routines().Set<Info::GetSymbolDefinitionList>([]() -> KDObjectHandle {
    const auto* get = Host::Current()->SDK().Get<Op::GetSymbolDefinitionContainer>();
    return get ? (*get)() : nullptr;
  });
  host.Routines().Set<Info::GetClassTexture>([](int32_t classIndex) -> int32_t {
    const auto* get = Host::Current()->SDK().Get<Op::GetClassTexture>();
    return get ? (*get)(classIndex) : 0;
  });
  host.Routines().Set<Info::GetPartTexture>([](KDObjectHandle h, int16_t part, bool flag) -> int32_t {
    const auto* get = Host::Current()->SDK().Get<Op::GetTextureRef>();
    return get ? (*get)(h, part, flag) : 0;
  });
  // The object under the tool cursor at its own slot: the hit test with the
  // wall parts, looked up when called so the wall parts' wrapper is honoured.
  Same<Op::GetObjectUnderCursor_3, Op::GetObjectUnderCursorPart>(sdk);
  Same<Op::SetObjectByteAttribute, Op::SetObjectByteAttr>(sdk);
  // This name and SetObjectByteAttribute share one operation and add nothing to the arguments, so
  // the caller itself says which attribute is meant.
  Same<Op::SetObjectOpacity_2, Op::SetObjectByteAttr>(sdk);
  Same<Op::GetPreviousObject, Op::GetPrevObject>(sdk);
  Same<Op::ResetObjectPlane, Op::SetObjectPlanar>(sdk);
  Same<Op::MarkObjectModified, Op::MarkObjectChanged>(sdk);
  // Passes through Op::GetCustomObjectPath, which then looks up its routine. A replacement at
  // either level takes effect for this name too, and the setter below works likewise.
  Same<Op::GetObjectPathPolygon, Op::GetCustomObjectPath>(sdk);
  Same<Op::SetObjectPathPolygon, Op::SetCustomObjectPath>(sdk);
  Same<Op::SetCustomObjectGroup, Op::SetObjectProxyGroup>(sdk);
  Same<Op::GetParametricTypeFormat, Op::PrepareObjectKind>(sdk);
  // Non-zero when the user confirmed: the prepared type's format.
  sdk.On<Op::EditObjectDefaults>([](const TXString& universalName, bool flag) {
    const auto* prepare = Host::Current()->SDK().Get<Op::PrepareObjectKind>();
    // Reduces the handle to a yes or no: a format gives true, and null or an absent operation
    // gives false. GetParametricTypeFormat above runs the same operation and returns the handle
    // itself.
    return prepare && (*prepare)(universalName, flag) != nullptr;
  });
  // The second further value is not read here.
  sdk.On<Op::FormatNumber_2>([](int16_t style, int16_t precision, int16_t flags, int16_t, double value, TXString& out) {
    if (const auto* format = Host::Current()->SDK().Get<Op::FormatNumber>()) (*format)(style, precision, flags, value, out);
  });
  Same<Op::SetModeBarButtonHelpTexts, Op::SetModeBarHelpTexts>(sdk);
  // A pop-up group's choice is the group's text: read, and selected by it.
  Same<Op::SetModeBarPopupText, Op::SetModeBarText>(sdk);
  Same<Op::GetModeBarPopupText, Op::GetModeBarText>(sdk);
  Same<Op::ShowSwapPane, Op::SelectSwapPane>(sdk);
  Same<Op::GetViewKind, Op::GetViewProjection>(sdk);
  // The data tag's names of the layer projection, the viewport's class and
  // layer readings, the list option set before a refill and the dialog text
  // width.
  Same<Op::GetLayerViewProjection, Op::GetLayerProjection>(sdk);
  Same<Op::GetClassVisibilityInViewport, Op::GetViewportClassVisibility>(sdk);
  Same<Op::GetLayerVisibilityInViewport, Op::GetViewportLayerState>(sdk);
  Same<Op::SetListBrowserFlag563, Op::Slot563>(sdk);
  Same<Op::MeasureLayoutText, Op::GetTextWidthForDialog>(sdk);
  Same<Op::SetObjectProperty_2, Op::SetObjectTypeProperty>(sdk);

  // The tools' 3D feedback line and the parametric type's definition under
  // their callers' names run routines 875 and 372; a dash pattern given as
  // a list is the line type of the same sequence.
  sdk.On<Op::DrawLine3D>(
      [](const WorldPt3& start, const WorldPt3& end) { CallRoutine<Info::DrawLine3D>(start, end, true); });
  sdk.On<Op::DefineCustomObject>([](const TXString& universalName, uint8_t prefWhen) -> KDObjectHandle {
    return CallRoutine<Info::DefineCustomObject>(universalName, prefWhen);
  });
  sdk.On<Op::CreateDashedLineType>([](bool flag, const std::vector<double>& dashes) -> int32_t {
    const auto* dash = Host::Current()->SDK().Get<Op::GetDashLineType>();
    // The number of dashes travels as int16_t, so the size is tested before the cast: 40000
    // entries would turn into -25536. An empty list is refused as well, and each refusal answers
    // 0.
    if (!dash || dashes.empty() || dashes.size() > size_t(INT16_MAX)) return 0;
    // Passes the vector's own storage, which stays valid for the length of the call. A list of {6,
    // 3} with the flag set arrives as two values, the count 2 and the number 1.
    return (*dash)(dashes.data(), int16_t(dashes.size()), flag ? 1 : 0);
  });

  // The custom data bar under the routine names of the tools: each runs the
  // wide-interface operation of the same meaning, looked up when called.
  host.Routines().Set<Info::CreateCustomBar>([](int16_t fieldCount, int64_t* id) {
    const auto* create = Host::Current()->SDK().Get<Op::CreateCustomBar>();
    // The field count is tested before it becomes unsigned, since -1 would turn into 4294967295
    // fields. A null id is refused too, because the new bar could not be handed back. The
    // operation's non-zero answer becomes true.
    return create && id && fieldCount >= 0 && (*create)(uint32_t(fieldCount), id, nullptr) != 0;
  });
  host.Routines().Set<Info::ReleaseCustomBar>([](int64_t id) {
    if (const auto* release = Host::Current()->SDK().Get<Op::ReleaseCustomBar>()) (*release)(id);
  });
  host.Routines().Set<Info::InstallCustomBar>([](int64_t id) {
    if (const auto* install = Host::Current()->SDK().Get<Op::InstallCustomBar>()) (*install)(id);
  });
  host.Routines().Set<Info::SetCustomBarField>([](int64_t id, int16_t index, const SCustomBarItem& field) {
    // The operation takes an unsigned index, and -1 would become 65535 there. The routine returns
    // nothing, so a negative index is dropped without notice to the caller.
    if (index < 0) return;
    if (const auto* set = Host::Current()->SDK().Get<Op::SetCustomBarFieldInfo>()) (*set)(id, uint16_t(index), field);
  });
  host.Routines().Set<Info::GetCustomBarField>([](int64_t id, int16_t index, SCustomBarItem& field) {
    const auto* get = Host::Current()->SDK().Get<Op::GetCustomBarFieldInfo>();
    // The index is tested before the cast and before the operation runs, so a negative one gives
    // false and leaves field as it was.
    return index >= 0 && get && (*get)(id, uint16_t(index), field);
  });
  host.Routines().Set<Info::SetCustomBarFieldValue>([](int64_t id, int16_t index, const double* length) {
    const auto* set = Host::Current()->SDK().Get<Op::SetCustomBarFieldValue>();
    // The length is handed on as the pointer it came as and is not read here. The index is tested
    // for the same reason as in SetCustomBarField.
    if (index >= 0 && set) (*set)(id, uint16_t(index), length);
  });
  host.Routines().Set<Info::SetCustomBarFieldAngle>([](int64_t id, int16_t index, const double* degrees) {
    // Angles go to a different operation from lengths, so the two routines are not interchangeable
    // although their parameters have the same types.
    const auto* set = Host::Current()->SDK().Get<Op::SetCustomBarItemNumberAlt>();
    if (index >= 0 && set) (*set)(id, uint16_t(index), degrees);
  });
  // A wall's four heights and a break deleted by its index, under the names
  // the wall fitting and the roof commands give them.
  Same<Op::GetWallHeights, Op::GetWallHeightValues>(sdk);
  Same<Op::DeleteWallBreak, Op::DeleteBreak>(sdk);
}

// Hands the installer over by address and does not run it on this line. The function is local to
// this unnamed namespace and is mentioned nowhere else in it, so without this object none of the
// names above would be registered.
HostPart partNamedOperations("operations under their second names", &InstallNamedOperations, 9);

}  // namespace
}  // namespace ydhost
