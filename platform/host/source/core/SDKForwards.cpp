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

// Finds a numbered routine in the current host's table through its Info type. Info::Fn gives the
// result its full signature, so the compiler checks the arguments each forward passes. The result
// can be null, which is why the callers below test it before calling. A host must be current at
// that moment, since the pointer from Host::Current() is used at once.
template <class Info>
typename Info::Fn ForwardedRoutine() {
  return Host::Current()->Routines().Get<Info>();
}
// Finds the handler of another wide row and returns a pointer to it, null when the row has none.
// Calling through it goes straight to the handler and not through the HostSDK method, so the
// target row's own "isdk" record and Unimplemented report are not made: the log shows the name the
// module called. The callers use the pointer for one call and do not keep it, so a handler set
// later is picked up next time.
template <class Op>
const SDKHandlers::Handler<Op>* ForwardedRow() {
  return Host::Current()->SDK().Get<Op>();
}

// The host parameter serves only to reach the table being filled. The lambdas capture nothing and
// ask Host::Current() when they run, so the order of the registrations here does not matter, nor
// does a target have to exist yet. Because a forward counts as a handler, HostSDK finds one for
// these rows even when the target is absent; the fallback is then the value written in the lambda,
// with no Unimplemented report.
void InstallSDKForwards(Host& host) {
  SDKHandlers& sdk = host.SDK();

  // The common services of the KX library.
  sdk.On<DrawFeedbackLine>([](const WorldPt3& start, const WorldPt3& end) {
    // The routine takes a third argument the row does not have; it is fixed to true here.
    if (auto f = ForwardedRoutine<R::DrawLine3D>()) f(start, end, true);
  });
  // Row and routine share a name but are different types: the bare name is the tag from SDKOps,
  // the one with R:: is the routine's Info. Mixing them up would look in the wrong table.
  sdk.On<SetActiveClass>([](int32_t classIndex) {
    if (auto f = ForwardedRoutine<R::SetActiveClass>()) f(classIndex);
  });
  sdk.On<SetClassVisibility>([](int32_t classIndex, bool visible) {
    if (auto f = ForwardedRoutine<R::SetClassVisibility>()) f(classIndex, visible);
  });
  sdk.On<IsValidClassIndex>([](int32_t classIndex) {
    auto f = ForwardedRoutine<R::IsValidClassIndex>();
    // A missing routine makes every index invalid, so a caller that checks first goes no further.
    return f && f(classIndex);
  });
  sdk.On<CreateCustomObjectAtPoint>(
      [](const TXString& universalName, const WorldPt& location, bool flag) -> KDObjectHandle {
        auto f = ForwardedRoutine<R::CreateCustomObject>();
        // The routine wants a number between the location and the flag. The row offers none, so
        // 0.0 is passed and the flag moves to fourth place.
        return f ? f(universalName, location, 0.0, flag) : nullptr;
      });
  sdk.On<RemoveAuxObject>([](KDObjectHandle aux, KDObjectHandle owner) {
    if (auto f = ForwardedRoutine<R::RemoveAuxObject>()) f(aux, owner);
  });
  sdk.On<RGBToColorIndex>([](const RGBColor& rgb, int16_t& colorIndex) {
    // The row hands out a reference and the routine takes a pointer, so the routine writes
    // straight into the caller's variable. Without the routine colorIndex keeps what the caller
    // had in it, and nothing in the answer tells.
    if (auto f = ForwardedRoutine<R::RGBToColorIndex>()) f(rgb, &colorIndex);
  });
  sdk.On<GetObjectStyleIndex>([](KDObjectHandle object, int32_t& styleIndex) {
    const auto* same = ForwardedRow<GetPluginStyleIndex>();
    // False also covers a missing target row, and styleIndex is then left as it was. Callers
    // should read it only after true.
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
    // The empty value is -1 here, not the 0 that the numeric class rows below fall back to.
    return same ? (*same)() : -1;
  });
  sdk.On<YDFC::SDKOps::GetObjectTypeProperties>([](int16_t type) -> uint32_t {
    // GetTypeTraits further down reaches this same row, so a change to GetObjectTypeTraits shows
    // under both names.
    const auto* same = ForwardedRow<YDFC::SDKOps::GetObjectTypeTraits>();
    return same ? (*same)(type) : 0;
  });
  // The KX attribute classes' names for the by-class routines, the class
  // values and the text routines.
  sdk.On<YDFC::SDKOps::GetLineStyleByClass>([](KDObjectHandle h) {
    auto f = ForwardedRoutine<R::GetLineTypeByClass>();
    return f && f(h);
  });
  sdk.On<YDFC::SDKOps::GetDefaultLineStyleByClass>([]() {
    auto f = ForwardedRoutine<R::GetDefaultLineTypeByClass>();
    return f && f();
  });
  sdk.On<YDFC::SDKOps::GetFillByClass>([](KDObjectHandle h) {
    auto f = ForwardedRoutine<R::GetFillPatternByClass>();
    return f && f(h);
  });
  sdk.On<YDFC::SDKOps::GetDefaultFillByClass>([]() {
    auto f = ForwardedRoutine<R::GetDefaultFillPatternByClass>();
    return f && f();
  });
  sdk.On<YDFC::SDKOps::SetFillByClass>([](KDObjectHandle h) {
    if (auto f = ForwardedRoutine<R::SetFillPatternByClass>()) f(h);
  });
  sdk.On<YDFC::SDKOps::SetDefaultFillByClass>([]() {
    if (auto f = ForwardedRoutine<R::SetDefaultFillPatternByClass>()) f();
  });
  sdk.On<YDFC::SDKOps::GetDefaultArrowHeadsByClass>([]() {
    auto f = ForwardedRoutine<R::GetDefaultArrowHeadsByClass>();
    return f && f();
  });
  sdk.On<YDFC::SDKOps::SetDefaultArrowHeadsByClass>([]() {
    if (auto f = ForwardedRoutine<R::SetDefaultArrowHeadsByClass>()) f();
  });
  sdk.On<YDFC::SDKOps::GetClassFillPattern>([](int32_t classIndex) -> int32_t {
    auto f = ForwardedRoutine<R::GetClassFillPattern>();
    return f ? f(classIndex) : 0;
  });
  sdk.On<YDFC::SDKOps::GetClassLineWeight>([](int32_t classIndex) -> int16_t {
    auto f = ForwardedRoutine<R::GetClassLineWeight>();
    // The cast keeps both arms of the conditional 16 bits wide; a plain 0 would widen the result
    // to int before it is narrowed again for the return.
    return f ? f(classIndex) : int16_t(0);
  });
  sdk.On<YDFC::SDKOps::SetTextFont>([](KDObjectHandle text, int32_t first, int32_t count, int16_t font) {
    if (auto f = ForwardedRoutine<R::SetTextFont>()) f(text, first, count, font);
  });
  sdk.On<YDFC::SDKOps::GetTextCharStyle>([](KDObjectHandle text, int32_t charIndex, uint8_t& style) {
    if (auto f = ForwardedRoutine<R::GetTextStyle>()) f(text, charIndex, &style);
  });
  sdk.On<YDFC::SDKOps::GetTextAlignment>([](KDObjectHandle text, int16_t& alignment) {
    if (auto f = ForwardedRoutine<R::GetTextJustification>()) f(text, &alignment);
  });
  sdk.On<YDFC::SDKOps::SetTextAlignment>([](KDObjectHandle text, int16_t alignment) {
    // SetTextJustification below is a second row over this same routine, so the two must keep
    // passing the value unchanged to stay equal.
    if (auto f = ForwardedRoutine<R::SetTextJustification>()) f(text, alignment);
  });
  sdk.On<YDFC::SDKOps::GetGroupOwner>([](KDObjectHandle group) -> KDObjectHandle {
    auto f = ForwardedRoutine<R::GetGroupOwnerObject>();
    return f ? f(group) : nullptr;
  });
  sdk.On<YDFC::SDKOps::GetTypeTraits>([](int16_t type) -> uint32_t {
    const auto* same = ForwardedRow<YDFC::SDKOps::GetObjectTypeTraits>();
    return same ? (*same)(type) : 0;
  });
  // The object inspector's names of the node type and the visibility.
  sdk.On<YDFC::SDKOps::GetNodeType>([](KDObjectHandle h) -> int16_t {
    const auto* same = ForwardedRow<YDFC::SDKOps::GetObjectTypeCode>();
    return same ? (*same)(h) : int16_t(0);
  });
  sdk.On<YDFC::SDKOps::IsObjectVisible>([](KDObjectHandle h) {
    auto f = ForwardedRoutine<R::IsObjectVisible>();
    return f && f(h);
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
    // The two flags change places on the way: the row lists pen first. Both are bool, so the
    // compiler would not notice a wrong order. If the target reports fill true and pen false, the
    // caller gets penByClass false and fillByClass true.
    if (const auto* same = ForwardedRow<YDFC::SDKOps::GetOpacityFlags>()) (*same)(h, fillByClass, penByClass);
  });
  sdk.On<YDFC::SDKOps::SetObjectOpacityByClass>([](KDObjectHandle h, bool penByClass, bool fillByClass) {
    // Swapped in the same way as the getter: pen true, fill false goes out as (h, false, true).
    // The two must stay in step, or reading the flags and writing them back would exchange pen and
    // fill.
    if (const auto* same = ForwardedRow<YDFC::SDKOps::SetOpacityFlags>()) (*same)(h, fillByClass, penByClass);
  });
  sdk.On<YDFC::SDKOps::GetVersionNumbers>([](int16_t& number, uint8_t& major, uint8_t& minor,
                                               uint8_t& maintenance, TXString& text1, TXString& text2) {
    if (const auto* same = ForwardedRow<YDFC::SDKOps::GetProgramInfo>())
      (*same)(number, major, minor, maintenance, text1, text2);
  });

  // Arcs, solids, dialog sizes and the units record under the names the
  // KX library's builder, dialogs and unit codes give them.
  sdk.On<CreateArcInRect>([](const WorldRect& box, double start, double sweep) -> KDObjectHandle {
    auto f = ForwardedRoutine<R::CreateArc>();
    return f ? f(box, start, sweep) : nullptr;
  });
  sdk.On<UniteSolids>([](KDObjectHandle first, KDObjectHandle second, KDObjectHandle& result) -> int16_t {
    auto f = ForwardedRoutine<R::AddSolid>();
    // The new solid comes back through result and the return value is the routine's own code. When
    // the routine is missing the code is 0 and result is not written, so a caller should set
    // result before the call.
    return f ? f(first, second, &result) : int16_t(0);
  });
  sdk.On<SubtractSolids_3>([](KDObjectHandle first, KDObjectHandle second, KDObjectHandle& result) -> int16_t {
    auto f = ForwardedRoutine<R::Routine341>();
    return f ? f(first, second, &result) : int16_t(0);
  });
  sdk.On<GetLayoutDialogSize>([](int32_t dialog, int16_t* width, int16_t* height) {
    if (auto f = ForwardedRoutine<R::GetLayoutDialogSize>()) f(dialog, width, height);
  });
  sdk.On<GetUnitsRecord>([](HostUnitsRecord& units) {
    if (auto f = ForwardedRoutine<R::GetUnits>()) f(&units);
  });

  // The attribute groups' control forms.
  sdk.On<SetAttributeByClass_2>([](int32_t dialog, int32_t control) {
    // The row has no on/off argument; it can only pass true. Callers that need false have to use
    // SetAttributeByClass itself.
    if (const auto* same = ForwardedRow<SetAttributeByClass>()) (*same)(dialog, control, true);
  });
  sdk.On<GetLineAttributes>([](int32_t dialog, int32_t control, int16_t& weight, int32_t& style) {
    // The order turns here: the row lists weight before style, the target takes style before
    // weight. The variables differ in width, 16 bits for weight and 32 for style.
    if (const auto* same = ForwardedRow<GetLineAttributeChoice>()) (*same)(dialog, control, style, weight);
  });
  sdk.On<SetStaticText>([](int32_t dialog, int32_t control, const TXString& text) {
    if (auto f = ForwardedRoutine<R::SetItemText>()) f(dialog, control, text);
  });
  sdk.On<InsertChoice>([](int32_t dialog, int32_t control, const TXString& text, int16_t index) {
    if (auto f = ForwardedRoutine<R::InsertChoice>()) f(dialog, control, text, index);
  });

  // The symbol tools' and the KX library's names of other rows and of
  // numbered routines.
  sdk.On<PlaceSymbol>([](const TXString& name, const WorldPt& point, double angle) -> KDObjectHandle {
    auto f = ForwardedRoutine<R::PlaceSymbolByName>();
    return f ? f(name, point, angle) : nullptr;
  });
  // The symbol replacer puts the new symbol beside the object that followed
  // the replaced one, which is the replaced one's place: directly before it.
  sdk.On<InsertObjectBeside>([](KDObjectHandle newObject, KDObjectHandle reference) {
    // With A, B, C in a list and B being replaced, the reference is C, and inserting before C
    // leaves the new object between A and C once B is gone.
    if (const auto* same = ForwardedRow<InsertObjectBefore>()) (*same)(newObject, reference);
  });
  sdk.On<GetObjectPoint3D>([](KDObjectHandle h, WorldPt3& out) {
    if (auto f = ForwardedRoutine<R::GetLocus3DPosition>()) f(h, &out, true);
  });
  sdk.On<SetBreak>([](KDObjectHandle wall, int16_t index, double offset, int16_t kind, const void* data) {
    if (const auto* same = ForwardedRow<SetWallBreak>()) (*same)(wall, index, offset, kind, data);
  });
  sdk.On<DeleteBreak>([](KDObjectHandle wall, int16_t index) {
    if (auto f = ForwardedRoutine<R::DeleteWallBreak>()) f(wall, index);
  });
  sdk.On<SetTextSizeRange>([](KDObjectHandle text, int32_t first, int32_t count, double size) {
    if (const auto* same = ForwardedRow<SetTextSize>()) (*same)(text, first, count, size);
  });
  sdk.On<SetTextJustification>([](KDObjectHandle text, int16_t justification) {
    if (auto f = ForwardedRoutine<R::SetTextJustification>()) f(text, justification);
  });
  sdk.On<CreateEmptyPolygon>([]() -> KDObjectHandle {
    const auto* same = ForwardedRow<CreatePolygon>();
    return same ? (*same)() : nullptr;
  });
  sdk.On<CreateRectangleFromBounds>([](const WorldRect& bounds) -> KDObjectHandle {
    const auto* same = ForwardedRow<CreateRectangleFromBox>();
    return same ? (*same)(bounds) : nullptr;
  });
  sdk.On<CreateCustomObjectPath>([](const TXString& universalName, KDObjectHandle path) -> KDObjectHandle {
    auto define = ForwardedRoutine<R::DefineCustomObject>();
    auto create = ForwardedRoutine<R::Routine658>();
    // Both routines are looked up before either is called, so a host with only one of them does
    // nothing at all and does not leave a definition behind without its object.
    if (!define || !create) return nullptr;
    // The definition comes before the creation that uses the same universal name. Its result is
    // not looked at; the caller learns the outcome only from the handle returned below.
    define(universalName, 0);
    return create(universalName, path, nullptr, true);
  });
  sdk.On<SetLineEndpoints>([](KDObjectHandle line, const WorldPt& start, const WorldPt& end) {
    if (const auto* same = ForwardedRow<SetEndPoints>()) (*same)(line, start, end);
  });

  // List-browser columns by the dialogs' names of routines 917 and 915.
  sdk.On<GetListBrowserColumnCount>([](int32_t dialog, int32_t control) -> int16_t {
    auto f = ForwardedRoutine<R::GetListBrowserColumnCount>();
    // The routine's count is narrowed to the row's 16 bits, so it must not exceed 32767. The -1
    // keeps a missing routine apart from a browser with 0 columns.
    return f ? int16_t(f(dialog, control)) : int16_t(-1);
  });
  sdk.On<SetListBrowserColumnWidth>([](int32_t dialog, int32_t control, int16_t first, int16_t last, int16_t width) {
    if (auto f = ForwardedRoutine<R::SetListBrowserColumnWidth>()) f(dialog, control, first, last, width);
  });
  // A fitting's placed members, by the wide slot of routine 1458.
  sdk.On<PlaceFittingMembers>([](void* members, int32_t value) -> bool {
    auto f = ForwardedRoutine<R::Routine1458>();
    return f ? f(members, value) : false;
  });

  // The irrigation objects' count of a tagged-data array, its tag 16 bits.
  sdk.On<GetTaggedDataArrayCount>(
      [](KDObjectHandle h, OSType container, int32_t dataType, int16_t tag, int32_t& count) -> bool {
        const auto* same = ForwardedRow<GetTaggedDataCount>();
        // The 16-bit tag converts to the target's own parameter type in the call. A false answer
        // may mean the target row is absent, in which case count is untouched.
        return same && (*same)(h, container, dataType, tag, count);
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
    // The caller cannot choose the tool: the point tool and false are fixed, and only the message
    // and the state pointer are its own. toolState is passed on as a pointer to a pointer, so the
    // target can replace the caller's state.
    return same ? (*same)(Yardlow::Extension::kDefaultToolPoint, false, message, toolState) : 0;
  });
  sdk.On<DefaultToolEvent107>([](void* message, void** toolState) -> int32_t {
    const auto* same = ForwardedRow<CallDefaultTool>();
    // Makes exactly the call RunDefaultTool makes. The event in the row's name is not passed
    // separately, so the target has only the message to tell it by.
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
    // A missing row gives -1 here but 0 for the child count above, so a loop that runs up to the
    // count never gets as far as asking for a child.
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

// Constructing this static object is what hands the installer to the host, as with partLink and
// partSDK, which leave out the third argument. The lookups at call time let the forwards work
// whichever part fills in their targets.
HostPart partSDKForwards("sdk forwards", &InstallSDKForwards, 1);

}  // namespace
}  // namespace ydhost
