/*
 * Drives a mouse tool with two modes held in one flag: placing a copy of a library node, or
 * showing the values that left a node's output port. Setup builds the mode bar, and later mode
 * changes flip the flag, open the preferences or take a fresh outline of the chosen node. In
 * insert mode that stored outline is redrawn at the cursor, and a click duplicates the library
 * node into the current container. In debug mode each hover event works out which node and port
 * own the wire under the cursor, and the click relies on that result, so hovering must come before
 * clicking.
 */
#include "threadle/ExtObjThreadleNodeTool.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>

#include "HostRoutines.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXStringArray.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/controller/NodeParam.h"
#include "threadle/controller/NodeRegeneration.h"
#include "threadle/data/ExceptionLogger.h"
#include "threadle/data/ModuleStrings.h"
#include "threadle/data/NodeDataAccessor.h"
#include "threadle/data/RunContexts.h"
#include "threadle/data/ScriptText.h"
#include "threadle/ui/DlgDebugValue.h"
#include "threadle/ui/DlgToolDialogs.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Threadle {

using namespace YDFC::ExtensionSupport;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;

namespace {

// The values are matched to the fields by position, so adding or dropping one shifts everything
// after it. Most texts go in as a pair, "Threadle" followed by the key of the string.
const ToolDefinitionByName kDefinition{
    0,
    "ThrreadleNode",
    {1, 1, 0, 1, 1, 0, 1, 1},
    "Threadle",
    "tool_message",
    0,
    0,
    1,
    900,
    "Threadle",
    "tool_title",
    "Threadle",
    "tool_category",
    "Threadle",
    "tool_help",
    21,
    0,
    0,
    "",
    "Threadle/Images/ExtObjThreadleNodeTool.png",
    nullptr,
};

constexpr int16_t kUndoMode = 21;
constexpr int16_t kSymbolDefinitionType = 16;
constexpr int16_t kPolygonType = 5;
constexpr int16_t kPolylineType = 21;
constexpr int32_t kNodeResourceType = 527;
constexpr int16_t kPickToleranceVariable = 1009;
constexpr int16_t kPickToleranceRequest = 5579;

void ModeTexts(bool debug) {
  if (debug)
    gSDK->SetToolHelpText(ThreadleString("tool_message_debug_desc"), ThreadleString("tool_message_debug"));
  else
    gSDK->SetToolHelpText(ThreadleString("tool_message_insert_desc"), ThreadleString("tool_message_insert"));
}

// The node object a library resource holds: the first member of a symbol
// definition, when it is a node.
KDObjectHandle NodeOfResource(KDObjectHandle resource) {
  // Null covers a missing resource, another object type and a definition whose first member is no
  // node. Callers read it as nothing to outline or place.
  if (!resource || gSDK->GetObjectType(resource) != kSymbolDefinitionType) return nullptr;
  KDObjectHandle first = gSDK->GetFirstMemberObject(resource);
  return first && IsNodeObject(first) ? first : nullptr;
}

YDTransformMatrix MatrixOf(KDObjectHandle h) {
  YDTransformMatrix m;
  YDFC::YDObjects::YDObject(h).GetEntityMatrix(m);
  return m;
}

}  // namespace

// Gives an empty list for null or for an object that is no node. The size is computed before the
// outline is asked for, on the same regeneration object, and the polygons are returned by value,
// so they outlive the node they came from.
std::vector<YDPolygon2D> NodeOutlinePolygons(KDObjectHandle node) {
  std::vector<YDPolygon2D> out;
  if (!node || !IsNodeObject(node)) return out;
  Data::CNodeDataAccessorContext accessor;
  Controller::CNodeParamRegeneration regen(node);
  regen.ComputeNodeSize();
  regen.GetOutlinePolygons(out);
  return out;
}

CExtObjThreadleNodeTool::CExtObjThreadleNodeTool(CallBackBlock* block)
    : YDExtensionTool(block, kDefinition), fName("Threadle") {}

Yardlow::Extension::IToolEventSink* CExtObjThreadleNodeTool::CreateEventSink(IYDUnknown* owner) {
  // The non-throwing new gives null when memory runs out, and that null is passed on to the
  // caller, hence the test before the name is set.
  auto* sink = new (std::nothrow) CThreadleNodeTool_EventSink(owner);
  if (sink) sink->SetUniversalName(fName);
  return sink;
}

CThreadleNodeTool_EventSink::CThreadleNodeTool_EventSink(IYDUnknown* owner) : YDTool_EventSink(owner) {
  // Without the host's content the pop-up stays empty and insert clicks do nothing.
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IResourceManagerContent, &out) == 0 && out)
    fContent.Attach(static_cast<Yardlow::IResourceManagerContent*>(out));
}

CThreadleNodeTool_EventSink::~CThreadleNodeTool_EventSink() = default;

void CThreadleNodeTool_EventSink::SetModeTexts() { ModeTexts(fDebugMode); }

bool CThreadleNodeTool_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  YDTool_EventSink::OnSetup(restore, provider);
  fDebugMode = GetDebugLevel() > 0;
  // The order of the three groups added here matters: OnModeChanged takes 0 as the resource
  // pop-up, 1 as the insert and debug pair and 2 as the options button.
  provider->AddResourcePopup(ThreadleString("tool_popup_title"), nullptr, 0);
  TXStringArray modes;
  modes.Append(TXString("Yardlow/ModeViewBar/SymbolsObjectPlugIn_Mode6.png"));
  modes.Append(TXString("Threadle/Images/ToolModeDebug.png"));
  provider->AddRadioGroup(int16_t(fDebugMode ? 1 : 0), modes, 0);
  SetModeTexts();
  TXStringArray options;
  options.Append(TXString("Yardlow/Images/Standard Images/5010_Options_ModeBarButton.png"));
  provider->AddRadioGroup(1, options, 0);

  const Yardlow::SModeBarButtonHelp help[] = {
      {ThreadleString("tool_mode_nodeSelect_type"), ThreadleString("tool_mode_nodeSelect_help"), 5},
      {ThreadleString("tool_mode_placement_type"), ThreadleString("tool_mode_placement_help"), 5},
      {ThreadleString("tool_mode_debug_type"), ThreadleString("tool_mode_debug_help"), 5},
  };
  gSDK->SetModeBarHelpTexts(help, 3);

  if (fContent) {
    fContent->SetResourceType(kNodeResourceType);
    fContent->SetTitle(ThreadleString("tool_SelectResValue"));
    provider->SetResourceContent(0, fContent.Get());
  }
  // The local starts with the current tolerance and is copied back only when the host answers, so
  // a refusal leaves the field unchanged. The request after it gets the same field through both
  // pointers.
  double tolerance = fPickTolerance;
  if (gSDK->GetHostVariable(kPickToleranceVariable, &tolerance)) fPickTolerance = tolerance;
  gSDK->HostRequest(kPickToleranceRequest, &fPickTolerance, &fPickTolerance);
  if (fDebugMode) provider->SetGroupValue(0, 0);
  return true;
}

void CThreadleNodeTool_EventSink::OnGetCursor(TXString& cursorSpec) {
  cursorSpec = TXString(fDebugMode ? "Yardlow/Cursors/HandIndicating.png" : "Yardlow/Cursors/WinArrow.png");
}

int32_t CThreadleNodeTool_EventSink::OnGetStatus(IToolStatusProvider* provider) {
  return gSDK->DefaultToolStatus(provider);
}

bool CThreadleNodeTool_EventSink::OnUpdateModeBar(IToolModeBarProvider* provider, int32_t, int32_t) {
  provider->SetGroupValue(0, fDebugMode ? 0 : 1);
  return true;
}

void CThreadleNodeTool_EventSink::OnModeChanged(size_t group, size_t, size_t) {
  switch (group) {
    // The chosen index is not looked at: each event for this group flips the mode, then brings the
    // help texts, the stored setting and the mode bar into line with it.
    case 1:
      fDebugMode = !fDebugMode;
      SetModeTexts();
      SetThreadleSetting("DebugLevel", TXString(fDebugMode ? "1" : "0"));
      UpdateModeBar(0, 0);
      break;
    case 2: {
      UI::CDlgPreferences dialog;
      // A dialog result other than 1 leaves the stored setting as it was.
      if (dialog.Run(TXString("ThreadleToolPreferences")) == 1)
        SetThreadleSetting("LastRunCashed", TXString(dialog.GetUseCachedRun() ? "true" : "false"));
      break;
    }
    case 0:
      if (!fDebugMode) TakeOutline();
      break;
    default:
      break;
  }
}

// The chosen node's outline; whatever had to be brought in for it is taken
// back out.
void CThreadleNodeTool_EventSink::TakeOutline() {
  // Cleared before anything can fail, so a choice that yields no node leaves no outline of the
  // previous one at the cursor.
  fNodeOutline.clear();
  if (!fContent) return;
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kUndoMode);
  // The polygons must be taken before the undo below, which may remove the very node they are read
  // from.
  if (KDObjectHandle node = NodeOfResource(fContent->GetSelectedResource(2))) fNodeOutline = NodeOutlinePolygons(node);
  gSDK->UndoAndDiscardEvent();
}

void CThreadleNodeTool_EventSink::OnDraw(IToolDrawProvider*) {
  // The flag is put back at the end of the method, so the code between must not return early; the
  // loop skips a missing line with continue for that reason.
  const bool saved = gSDK->GetToolStateFlag();
  gSDK->SetToolStateFlag(false);
  Yardlow::Extension::IToolPreview* preview = nullptr;
  if (gSDK->GetToolPreview(&preview) && preview) {
    preview->Clear();
    WorldPt cursor;
    cursor.x = cursor.y = 1e100;
    gSDK->GetCursorPoint(cursor);
    if (!fDebugMode && !fHoveredNode) {
      for (size_t i = 0; i < fNodeOutline.size(); ++i) {
        KDObjectHandle line = preview->GetObject(kPolylineType, int32_t(i));
        if (!line) continue;
        // A copy is moved, since the stored outline must stay in node coordinates for the next
        // draw. With the cursor at (10, 5), a vertex at (2, 1) is drawn at (12, 6); moving the
        // stored one would add up the shifts.
        YDPolygon2D moved = fNodeOutline[i];
        moved.TransformBy2D(YDTransformMatrix(YDFC::Math::YDPoint3D(cursor.x, cursor.y, 0)));
        YDFC::YDObjects::YDPolygon2DObj polyline(line);
        polyline.SetPolygon(moved);
        // The shared writer gives a radius vertex radius 0; the outline's
        // rounded corners keep their own radius.
        for (size_t v = 0; v < moved.GetVertexCount() && v < 32767; ++v) {
          if (moved.GetVertexType(v) != YDFC::Math::kVertexRadius) continue;
          const YDFC::Math::YDPoint2D& p = moved.GetVertexAt(v);
          WorldPt at;
          at.x = p.x;
          at.y = p.y;
          // The vertex number passed is one above the index, as a 16-bit value. The loop's limit
          // makes 32766 the last index, so the number reaches at most 32767, the largest int16_t.
          JD_SetPolyVertex(gHostCallBack, line, int16_t(v + 1), at, YDFC::Math::kVertexRadius, moved.GetArcRadius(v),
                           false);
        }
        polyline.SetVerticesVisible(moved);
      }
    }
    preview->Release();
  }
  gSDK->SetToolStateFlag(saved);
}

void CThreadleNodeTool_EventSink::OnEvent101() {
  // World length of the page length asked for below; it is the base length for the marker offset
  // used when matching a wire to its link.
  double b = 0;
  gSDK->PageToWorldLength(0.3936, b);
  gSDK->DefaultToolGetCursor();
  // Reset before the mode test, so moving off a wire or being in insert mode leaves no old node
  // for OnComplete to act on.
  fHoveredNode = nullptr;
  fHoveredPort = -1;
  if (!fDebugMode) return;
  Data::CNodeDataAccessorContext accessor;
  KDObjectHandle node = nullptr;
  int16_t partCode = 0;
  int32_t extra = 0;
  gSDK->GetObjectUnderCursor(node, partCode, extra);
  YDPoint2D at;
  if (!node || !GetCurrentToolPoint2D(at) || !IsNodeObject(node)) return;
  const YDTransformMatrix matrix = MatrixOf(node);
  // The members are compared in the node's own coordinates, so the cursor point is brought into
  // them here; the wire found is taken back out with the same matrix for the highlight.
  const YDPoint2D local = matrix.InverseTransformPoint2D(at);
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(node); m; m = gSDK->GetNextObject(m)) {
    // A wire is an open polygon with at least one vertex.
    const int16_t type = gSDK->GetObjectType(m);
    if (type != kPolygonType && type != kPolylineType) continue;
    YDFC::YDObjects::YDPolygon2DObj wireObject(m);
    if (wireObject.IsClosed() || wireObject.GetVertexCount() == 0) continue;
    YDPolygon2D wire, flat;
    wireObject.GetPolygon(wire);
    // Both the hit test and the search for the wire's last point work on this flattened form.
    wire.FlattenCurves(flat, false, 8, 0.5, 5, nullptr, 0);
    if (flat.GetVertexCount() == 0 || !flat.IsPointOnBoundary(local, fPickTolerance)) continue;
    // A wire stops at the input marker's edge, 0.15 of the base length left
    // of the end its link keeps.
    const YDPoint2D last = flat.GetVertexAt(flat.GetVertexCount() - 1);
    // With a base length of 2, a wire ending at (9.7, 4) gives (10, 4), which is then compared
    // with the link ends using 0.1 as the tolerance.
    const YDPoint2D end(last.x + 0.15 * b, last.y);
    Controller::CNodeParamRegeneration regen(node);
    regen.Regenerate(false, false);
    auto& outputs = regen.GetOutputPorts();
    // The break below leaves just the inner loop; the test on fHoveredPort ends the outer one, so
    // the first matching port wins.
    for (size_t p = 0; p < outputs.size() && fHoveredPort < 0; ++p)
      for (const Data::SOutputLink& link : outputs[p].links) {
        if (end.IsNear(YDPoint2D(link.endX, link.endY), 0.1)) {
          fHoveredPort = int64_t(p);
          fHoveredNode = node;
          break;
        }
      }
    if (fHoveredPort >= 0) {
      flat.TransformBy2D(matrix);
      KDObjectHandle highlight = gSDK->GetToolFeedbackPolygon();
      if (highlight) YDFC::YDObjects::YDPolygon2DObj(highlight).SetPolygon(flat);
      gSDK->UpdateToolFeedback(highlight, 0);
    }
    // The first wire near the cursor ends the search, even when no link matched it; the hovered
    // node then stays null.
    return;
  }
}

void CThreadleNodeTool_EventSink::OnComplete() {
  // A hover is recorded in debug mode alone, so a debug click away from any wire does nothing.
  if (fHoveredNode)
    DebugClick();
  else if (!fDebugMode)
    InsertClick();
}

void CThreadleNodeTool_EventSink::DebugClick() {
  // This context and the report below are locals of the whole method, so that they are alive
  // during either of the runs started further down.
  Data::CNodeDebugContext debug(fHoveredNode, fHoveredPort);
  // The run reports the hovered port's values as they leave it: they are
  // shown there and then, each report in its own dialog.
  Data::CDebugReportRegisterContext report(
      [](KDObjectHandle, int32_t, const std::vector<TXString>& lines, bool blocked) {
        // A port the run blocked has no values to show: the user is told why.
        if (blocked) {
          gSDK->ShowAlert(ThreadleString("DebugBlockedValueReport"), TXString(), false, TXString(), TXString(),
                          TXString());
          return;
        }
        if (lines.empty()) return;
        UI::CDlgDebugValue(lines).Run();
      });
  Data::CNodeDataAccessorContext accessor;
  if (Controller::IsEditingWrappedNetwork()) {
    gSDK->ShowAlert(ThreadleString("NoRunInWrapperGrpMssg"), TXString(), false, TXString(), TXString(), TXString());
  } else if (IsLastRunCached()) {
    // Values are filed by node ID and port index: port 1 of node 12 is looked up as {12, 1}.
    const std::pair<int32_t, int16_t> key{Controller::CNodeParam(fHoveredNode).GetNodeID(), int16_t(fHoveredPort)};
    fDebugValues.clear();
    LoadDebugValues(fDebugValues);
    // No stored values at all means there is nothing to look up yet, so the network is run once
    // and the values are loaded again.
    if (fDebugValues.empty()) {
      Controller::CNodeParamExecution::RunNetwork(fHoveredNode, true, false);
      LoadDebugValues(fDebugValues);
    }
    auto it = fDebugValues.find(key);
    if (it != fDebugValues.end() && !it->second.empty()) UI::CDlgDebugValue(it->second).Run();
  } else {
    // Without caching, the values in memory and the stored ones are both dropped before the run,
    // and the dialogs come from the report callback above.
    fDebugValues.clear();
    ClearDebugValues();
    Controller::CNodeParamExecution::RunNetwork(fHoveredNode, true, false);
  }
  gSDK->DefaultToolGetCursor();
}

void CThreadleNodeTool_EventSink::InsertClick() {
  if (!fContent) return;
  TXString chosen;
  fContent->GetSelectedName(chosen);
  // All the early exits lie before the undo event is opened, so each event begun below is also
  // ended.
  if (chosen.IsEmpty()) return;
  gSDK->DefaultToolGetCursor();
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kUndoMode);
  gSDK->DeselectAllObjects();
  KDObjectHandle resource = fContent->GetSelectedResource(3);
  if (KDObjectHandle source = NodeOfResource(resource)) {
    KDObjectHandle copy = gSDK->DuplicateObject(source);
    if (copy) {
      double scale = 0;  // preset as the host's layer scale asks
      gSDK->GetLayerScale(gSDK->GetActiveLayer(), scale);
      gSDK->AddObjectToContainer(copy, gSDK->GetCurrentContainer());
      gSDK->RecordNewObjectForUndo(copy);
      gSDK->SetObjectSelected(copy, true);
      YDFC::YDObjects::YDParametricObj placed(copy);
      placed.SetParamReal(TXString("__CurrentScale"), scale);
      const YDPoint2D at = GetToolPoint2D(0, true);
      YDTransformMatrix matrix = MatrixOf(copy);
      // Where the copy's own origin lies now; the move is the difference to the click. With the
      // origin at (10, 5) and a click at (50, 20), the copy moves by (40, 15).
      const YDPoint2D origin = matrix.TransformPoint2D(YDPoint2D(0, 0));
      gSDK->MoveObject3D(copy, at.x - origin.x, at.y - origin.y, 0);
    }
  }
  // A resource that is not local to the document is removed again, after the duplicate is made
  // because the source node lives inside it. It is recorded for undo as the argument is evaluated,
  // before the deletion itself.
  if (resource && !fContent->IsSelectedLocal()) {
    gSDK->DeleteObject(resource, gSDK->RecordObjectBeforeDelete(resource));
  }
  gSDK->EndUndoEvent();
}

}  // namespace Threadle
