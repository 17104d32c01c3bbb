// The two marker tools. The section-elevation marker tool is the host's
// polygon tool, whose drawing and completion the host's section-marker
// requests take over in the constrained mode; the interior-elevation marker
// tool is the host's point tool, completed by the host's request 3485.
#include <iterator>
#include <new>
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "RecordHandlers.h"
#include "Sectionmark.h"
#include "TXResourceString.h"
#include "TXStringArray.h"

using namespace YDFC::ExtensionSupport;

namespace SectionmarkModule {
namespace {

// These names serve twice: as the string file in the tool definitions and as the file argument of
// ToolString. Both uses have to name the same resource.
const char* const kSectionTool = "SectionElevationMarkerTool";
const char* const kInteriorTool = "InteriorElevationMarkerTool";

// Message, title, category and help are given as pairs of string file and key, so the definition
// itself holds no localized text.
const SToolDefinitionKeyed kSectionToolDefinition = {
    0, "Section Elevation Marker", {1, 0, 0, 0, 0, 0, 0, 1}, kSectionTool, "tool_message", 0, 128, 1, 500,
    kSectionTool, "tool_title", kSectionTool, "tool_category", kSectionTool, "tool_help", 24, 0, 0, " ",
    "Sectionmark/Images/SectionElevationMarker.png", "Yardlow/Cursors/SmallCrosshair.png"};

// The category pair is null here, unlike in the section tool's definition.
const SToolDefinitionKeyed kInteriorToolDefinition = {
    0, "InteriorElevationMarker", {1, 0, 0, 0, 0, 0, 0, 1}, kInteriorTool, "tool_message", 0, 128, 1, 500,
    kInteriorTool, "tool_title", nullptr, nullptr, kInteriorTool, "tool_help", 14, 0, 0, " ",
    "YDEdifex/Door/ToolIcon.png", "Yardlow/Cursors/SmallCrosshair.png"};

constexpr int16_t kConstrainedDraw = 3487, kConstrainedComplete = 3488, kPlaceInterior = 3485;
constexpr int16_t kUndoMode = 21;
constexpr int16_t kRecordNode = 48;

TXString ToolString(const char* file, const std::string& key) { return TXModuleStringResource(file, key.c_str(), 0); }

// The defaults the interior tool hands from the new type to the old one:
// the field of each, and how the value is carried.
enum class Kind { Boolean, Real, Formatted };
struct Exchange {
  int16_t from;  // "HRX_ArchInteriorElevation"
  int16_t to;    // "Interior-Elevation Marker"
  Kind kind;
};
// Field numbers count from 1. The four sides go from 1, 2, 3, 4 to 3, 5, 7, 9, the marker size
// from 5 to 1, and the marker style stays at 16. The left numbers follow the row order of
// kInteriorParams, so a change there has to be repeated here.
constexpr Exchange kExchange[] = {{1, 3, Kind::Boolean}, {2, 5, Kind::Boolean}, {3, 7, Kind::Boolean},
                                  {4, 9, Kind::Boolean}, {5, 1, Kind::Real},    {16, 16, Kind::Formatted}};

// A value read from a default record.
struct Value {
  // Stays false until a value was really obtained. Write skips such a value, so a failed read
  // leaves the target field as it was instead of setting it to false, 0 or an empty text. Only the
  // member that fits the Kind is filled.
  bool read = false;
  bool flag = false;
  double real = 0;
  TXString text;
};

// The default record of a type (its format's first attached record).
KDObjectHandle DefaultRecord(const char* type) {
  // The 0 leaves out the preferences that the section tool's Options button asks for with 1. A
  // type that can't be defined gives null, which Read and Write both accept.
  KDObjectHandle format = gSDK->DefineCustomObject(TXString(type), 0);
  return format ? gSDK->FindAuxObjectOfType(format, kRecordNode) : nullptr;
}

Value Read(KDObjectHandle record, int16_t field, Kind kind) {
  Value v;
  if (!record) return v;
  TRecordHandler r(record);
  // The item takes the field's own type, so the stored value is fetched in its native form and
  // converted only in the switch below.
  TRecordItem item(r.GetFieldType(field), false, false);
  if (!r.GetFieldValue(field, item)) return v;
  // The result of the conversion becomes the read flag: a field that doesn't yield the wanted kind
  // counts as not read.
  switch (kind) {
    case Kind::Boolean: v.read = item.GetValue(v.flag); break;
    case Kind::Real: v.read = item.GetValue(v.real); break;
    case Kind::Formatted: v.read = item.GetFormattedValue(v.text); break;
  }
  return v;
}

// Written only into a field that can be read.
void Write(KDObjectHandle record, int16_t field, Kind kind, const Value& v) {
  // Covers a missing record and a value that Read could not get; in both cases nothing is changed.
  if (!record || !v.read) return;
  TRecordHandler r(record);
  TRecordItem item(r.GetFieldType(field), false, false);
  if (!r.GetFieldValue(field, item)) return;
  bool set = false;
  switch (kind) {
    case Kind::Boolean: set = item.SetValue(v.flag); break;
    case Kind::Real: set = item.SetValue(v.real); break;
    case Kind::Formatted: set = item.SetFormattedValue(v.text); break;
  }
  // The record is touched only once the item has accepted the new value, so a refused conversion
  // keeps the old default.
  if (set) r.SetFieldValue(field, item);
}

}  // namespace

// ---------------------------------------------------------------------------
// Section-elevation marker tool.

CToolSectionElevationMarker_EventSink::CToolSectionElevationMarker_EventSink(IYDUnknown* owner)
    : YDToolDefault2DPoly_EventSink(owner, TXString("Section-Elevation Marker")) {}

// The string keys follow from the mode: mode 1 shows strings "1" and "3", mode 2 shows "2" and
// "4". Keys "5" and "6" are the button helps set in OnSetup.
void CToolSectionElevationMarker_EventSink::ShowModeHelp() {
  gSDK->SetToolHelpText(ToolString(kSectionTool, std::to_string(fMode)), ToolString(kSectionTool, std::to_string(fMode + 2)));
}

bool CToolSectionElevationMarker_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  const bool answer = YDToolDefault2DPoly_EventSink::OnSetup(restore, provider);
  TXStringArray images;
  images.Append(TXString("Sectionmark/Images/ConstrainedSectionmark.png"));
  images.Append(TXString("Sectionmark/Images/UnconstrainedSectionmark.png"));
  // The group shows fMode, which setup does not reset, so a tool put down in the unconstrained
  // mode comes back in it. The images stand in mode order: the first is mode 1, the second mode 2.
  gSDK->AddModeBarRadioGroup(fMode, images, 0);
  Yardlow::SModeBarButtonHelp help[2];
  help[0].name = ToolString(kSectionTool, "1");
  help[0].help = ToolString(kSectionTool, "5");
  help[0].kind = 0;
  help[1].name = ToolString(kSectionTool, "2");
  help[1].help = ToolString(kSectionTool, "6");
  help[1].kind = 0;
  gSDK->SetModeBarHelpTexts(help, 2);
  // Added after the radio group, which makes it group 1 in OnModeChanged, with the radio group as
  // group 0. Swapping the two calls would swap their meaning there.
  gSDK->AddModeBarButton(TXString("Yardlow/ModeViewBar/Options.png"), TXString(), 0);
  ShowModeHelp();
  return answer;
}

void CToolSectionElevationMarker_EventSink::OnModeChanged(size_t group, size_t low, size_t high) {
  if (group == 0) {
    // Choices arrive counted from 0 while modes count from 1, so the second button, low = 1, gives
    // mode 2. The change is handled here alone and doesn't reach the default tool.
    fMode = int16_t(low + 1);
    ShowModeHelp();
    return;
  }
  // Groups the tool does not have are dropped without reaching the default tool.
  if (group != 1) return;
  // Options: the preferences of the marker type, in an undo event named
  // when the user confirms them.
  TXString undoName = TXIndexedResourceString(2103, 84, 1);
  // The tool's title is appended to the general text, giving a name such as "Preferences: Section
  // Elevation Marker".
  undoName += ToolString(kSectionTool, "tool_title");
  gSDK->BeginUndoEvent(kUndoMode);
  // With 1 the host runs the type's preferences first.
  if (gSDK->DefineCustomObject(TXString("Section-Elevation Marker"), 1)) gSDK->NameUndoEvent(undoName);
  // Runs whether or not the type was defined, so the event begun above is closed on both paths.
  gSDK->EndUndoEvent();
  YDToolDefault2DPoly_EventSink::OnModeChanged(group, low, high);
}

void CToolSectionElevationMarker_EventSink::OnDraw(IToolDrawProvider* provider) {
  // Drawing, event 101 and completion all test the same mode, so what the host previews the host
  // also completes, and the default polygon tool keeps the whole of the other mode.
  if (fMode == 1)
    gSDK->HostRequest(kConstrainedDraw, nullptr, nullptr);
  else
    YDToolDefault2DPoly_EventSink::OnDraw(provider);
}

void CToolSectionElevationMarker_EventSink::OnEvent101() {
  // In the constrained mode the default handling of this event is left out, so it does not run
  // beside the host's own drawing.
  if (fMode != 1) DoDefault();
}

void CToolSectionElevationMarker_EventSink::OnComplete() {
  if (fMode == 1)
    gSDK->HostRequest(kConstrainedComplete, nullptr, nullptr);
  else
    YDToolDefault2DPoly_EventSink::OnComplete();
}

// The default polygon tool's first group is the tool's own radio group.
void CToolSectionElevationMarker_EventSink::SetToolName(const TXString& name) {
  DefaultToolModeBarData data = *GetModeBarData();
  // Taking the default group away leaves the radio group from OnSetup as group 0, which
  // OnModeChanged relies on. The change is made on a copy and stored before the base class handles
  // the name.
  data.groups[0] = -1;
  SetModeBarData(data);
  YDToolDefault2DPoly_EventSink::SetToolName(name);
}

CExtToolSectionElevationMarker::CExtToolSectionElevationMarker(CallBackBlock* block)
    : YDExtensionTool(block, kSectionToolDefinition) {
  SetTitle(ToolString(kSectionTool, "tool_title"));
}
const TXString& CExtToolSectionElevationMarker::GetUniversalName() {
  fUniversalName = TXString("Section Elevation Marker Tool");
  return fUniversalName;
}
Yardlow::Extension::IToolEventSink* CExtToolSectionElevationMarker::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CToolSectionElevationMarker_EventSink(owner);
}

// ---------------------------------------------------------------------------
// Interior-elevation marker tool.

CToolInteriorElevationMarker_EventSink::CToolInteriorElevationMarker_EventSink(IYDUnknown* owner)
    : YDToolDefaultPoint_EventSink(owner, TXString("Interior-Elevation Marker")) {}

bool CToolInteriorElevationMarker_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  const bool answer = YDToolDefaultPoint_EventSink::OnSetup(restore, provider);
  gSDK->SetToolHelpText(TXString("Sample Mode Text"), TXString("Sample Description Text"));
  SetToolMessage(ToolString(kInteriorTool, "tool_help"));
  return answer;
}

void CToolInteriorElevationMarker_EventSink::OnSetDown(bool restore, IToolModeBarInitProvider* provider) {
  // A set-down with restore set is only an interruption, so the exchange isn't repeated when the
  // tool resumes. After a real one the next activation copies the defaults again, which picks up
  // changes made in between.
  if (!restore) fExchange = true;
  YDToolDefaultPoint_EventSink::OnSetDown(restore, provider);
}

// The first draw runs in three steps: copy the new type's defaults over the old type's, let the
// point tool draw, then write the saved values back. Each change of the record sits in an undo
// event of its own that is discarded, and later draws go straight to the point tool.
void CToolInteriorElevationMarker_EventSink::OnDraw(IToolDrawProvider* provider) {
  if (!fExchange) return YDToolDefaultPoint_EventSink::OnDraw(provider);
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kUndoMode);
  // Cleared before the work starts, so a further draw takes the short way at the top.
  fExchange = false;
  KDObjectHandle from = DefaultRecord("HRX_ArchInteriorElevation");
  KDObjectHandle to = DefaultRecord("Interior-Elevation Marker");
  Value saved[std::size(kExchange)];
  // All old values are saved before the loop below writes the first new one. Slot i of saved
  // belongs to row i of kExchange, and the loop that restores them relies on that.
  for (size_t i = 0; i < std::size(kExchange); ++i) saved[i] = Read(to, kExchange[i].to, kExchange[i].kind);
  for (const Exchange& e : kExchange) Write(to, e.to, e.kind, Read(from, e.from, e.kind));
  gSDK->UndoAndDiscardEvent();
  // The preview is drawn from the copied defaults.
  YDToolDefaultPoint_EventSink::OnDraw(provider);
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kUndoMode);
  // The record is looked up again instead of reusing the handle from before the discarded event
  // and the drawing.
  to = DefaultRecord("Interior-Elevation Marker");
  // Fields that could not be read at the start are skipped here, since their saved value is marked
  // as not read.
  for (size_t i = 0; i < std::size(kExchange); ++i) Write(to, kExchange[i].to, kExchange[i].kind, saved[i]);
  gSDK->UndoAndDiscardEvent();
}

// The point tool's own completion is not called, so the host's request alone places the marker.
void CToolInteriorElevationMarker_EventSink::OnComplete() { gSDK->HostRequest(kPlaceInterior, nullptr, nullptr); }

void CToolInteriorElevationMarker_EventSink::SetToolName(const TXString& name) {
  const DefaultToolModeBarData data = *GetModeBarData();
  SetModeBarData(data);
  YDToolDefaultPoint_EventSink::SetToolName(name);
}

CExtToolInteriorElevationMarker::CExtToolInteriorElevationMarker(CallBackBlock* block)
    : YDExtensionTool(block, kInteriorToolDefinition) {
  SetTitle(ToolString(kInteriorTool, "tool_title"));
}
const TXString& CExtToolInteriorElevationMarker::GetUniversalName() {
  fUniversalName = TXString("Interior Elevation Marker Tool");
  return fUniversalName;
}
Yardlow::Extension::IToolEventSink* CExtToolInteriorElevationMarker::CreateEventSink(IYDUnknown* owner) {
  // A new sink starts with the exchange pending, so its first draw borrows the defaults.
  return new (std::nothrow) CToolInteriorElevationMarker_EventSink(owner);
}

}  // namespace SectionmarkModule
