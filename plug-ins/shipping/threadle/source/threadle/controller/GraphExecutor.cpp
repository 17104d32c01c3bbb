// The program of a network: imports and mode lines, one class per node in
// visit order, then the try block with one call block per node between the
// view saving and the view restoring lines; run once in the host's engine
// with the run contexts installed.
#include <map>
#include <utility>

#include "ISDK.h"
#include "ModuleLink.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/data/ExceptionLogger.h"
#include "threadle/data/ModuleStrings.h"
#include "threadle/data/PyExecuteScript.h"
#include "threadle/data/RunContexts.h"
#include "threadle/data/ScriptText.h"

namespace Threadle::Controller {

// EmitNodeCall puts this text on the right of a Python assignment, so what comes back has to stand
// there as an expression by itself.
TXString ParameterValueText(const YDVariant& value) {
  // A text goes into the program as a literal of its own: whatever the
  // document holds stays data.
  if (value.GetType() == 6) return PythonStringLiteral(value.GetAsString());
  return value.GetAsString();
}

// Two texts grow side by side: fHeader takes the imports, the mode lines and the node classes,
// fBody takes the try block. Each visited node adds to both, and FinishProgram joins them, so
// every class is defined before the first call runs.
CGraphExecutor::CGraphExecutor(int32_t mode, KDObjectHandle handle) : fMode(mode) {
  fHeader = "import Threadle \nimport math \nimport operator \n";
  switch (mode) {
    case kExecute: fHeader += "Threadle.execution_mode = Threadle.ExecutionType.Execute \n"; break;
    case kPIOExecute:
      fHeader += "Threadle.execution_mode = Threadle.ExecutionType.PIOExecute \n";
      fHeader += "Threadle.parametric_handle = ";
      // The handle travels as a plain decimal integer. This is the one mode that uses it, which is
      // why an export can pass null.
      fHeader += TXString(std::to_string(uint64_t(reinterpret_cast<uintptr_t>(handle))).c_str());
      fHeader += " \n";
      break;
    case kExport: fHeader += "Threadle.execution_mode = Threadle.ExecutionType.Export \n"; break;
    default: break;
  }
  fBody = "try: \n";
  fBody += "\txAngleR, yAngleR, zAngleR, offsetPt = ys.GetView()\n";
  fBody += "\tproj = ys.GetProjection(ys.ActLayer())\n";
  fBody += "\trMode = ys.GetLayerRenderMode(ys.ActLayer())\n";
  // Under projection 6, which MoveControlPoint treats as perspective, the view stays as it is
  // during the run; under any other it is zeroed first. FinishProgram writes the matching restore
  // lines from the same Python variables.
  fBody += "\tif proj != 6:\n";
  fBody += "\t\tys.SetView(0, 0, 0, 0, 0, 0)\n";
  fChartRun = false;
}

// The chart flag is sticky: one chart node, or one node with NumCharts above 0, makes the whole
// program a chart run, and Run then picks its port-size callback accordingly.
void CGraphExecutor::Visit(CNodeParam* node) {
  if (!node) return;
  if (!fChartRun && (node->IsChartNode() || node->GetParamLong(TXString("NumCharts")) > 0)) fChartRun = true;
  VisitNode(nullptr, node);
}

void CGraphExecutor::VisitNode(void*, CNodeParam* node) {
  if (!node) return;
  // The execution object is built afresh from the handle, so its MethodName starts out empty.
  CNodeParamExecution execution(node->GetHandle());
  // A button's run calls its method in place of the run function.
  if (auto* asked = dynamic_cast<CNodeParamExecution*>(node)) execution.MethodName = asked->MethodName;
  EmitNodeClass(execution);
  EmitNodeCall(execution);
}


void CGraphExecutor::EmitNodeClass(CNodeParamExecution& node) {
  TXString script;
  node.RefreshCommandRecord(true);
  node.GetNodeScript(script);
  const TXString name = node.GetUniqueName();
  fHeader += "###################### ";
  fHeader += name;
  fHeader += " ######################### \n";
  fHeader += "class ";
  fHeader += name;
  fHeader += ": \n";
  fHeader += "\tHandle = ys.Thrdl_GetNodeHandle(";
  fHeader << int64_t(node.GetNodeID());
  fHeader += ")\n";
  // The script sits in the class body, so its first line needs a tab unless it brings one. The
  // range starts after an added tab and thus covers the script's own text alone.
  if (script.IsEmpty() || script[size_t(0)] != u'\t') fHeader += "\t";
  const int64_t start = int64_t(fHeader.GetLength());
  fHeader += script;
  const int64_t end = int64_t(fHeader.GetLength());
  // Offsets into fHeader stay valid because later nodes only append to it. Kind 0 marks class
  // text, kind 1 the call text measured in fBody.
  fCodeMap.AddNodeCodeRange(start, end, 0, node.GetHandle());
  fCodeMap.programText = fHeader;
  fHeader += "\n";
}

// Values are assigned before the call so that it sees the document's current ones: a control x
// holding 5 on node N gives "N.Params.x.value = 5". The recorded range covers just the call, not
// these assignments.
void CGraphExecutor::EmitNodeCall(CNodeParamExecution& node) {
  fBody += "################################################# \n";
  const TXString name = node.GetUniqueName();
  for (const Data::SOIPControl& c : node.GetControls()) {
    fBody += "\t";
    fBody += name;
    fBody += ".Params.";
    fBody += c.varName;
    fBody += ".value = ";
    fBody += ParameterValueText(c.value);
    fBody += " \n";
  }
  const int64_t start = int64_t(fBody.GetLength());
  if (!node.MethodName.IsEmpty())
    fBody += node.EmitMethodCall(1, false);
  else
    fBody += node.EmitRunCall(1, false, false);
  const int64_t end = int64_t(fBody.GetLength());
  fCodeMap.AddNodeCodeRange(start, end, 1, node.GetHandle());
}

// Call once, after the last Visit and before the program is shown, exported or run; a second call
// would append the body again.
void CGraphExecutor::FinishProgram() {
  fBody += "\tys.SetView(xAngleR, yAngleR, zAngleR, offsetPt[0], offsetPt[1], offsetPt[2])\n";
  fBody += "\tif proj == 6:\n";
  fBody += "\t\tys.Projection(6, rMode, 0, 0, 0, 0, 0)\n";
  fBody += "\t\tys.SetLayerRenderMode(ys.ActLayer(), rMode, True, True)\n";
  // A ThreadleError ends the program quietly; any other Python exception still leaves it as an
  // error.
  fBody += "except Threadle.ThreadleError: \n";
  fBody += "\t";
  fBody += "pass \n";
  // Call ranges were counted from the start of fBody. They are shifted here, once the last class
  // is in and before the body lengthens fHeader.
  fCodeMap.ShiftCallRanges(int64_t(fHeader.GetLength()));
  fHeader += "\n";
  fHeader += fBody;
  fCodeMap.programText = fHeader;
}

// The user sees the program before it runs and may change it; the
// edited text is what runs.
void CGraphExecutor::ShowInScriptEditor() {
  Data::EditInScriptEditor(fHeader, LocalizedNodeString("ScriptEditorSourceName"));
}

// Picks the callbacks for the kind of run, executes the program while they are registered, then
// saves debug values and resets touched nodes. Answers false when the engine left an error text,
// even in a quiet run that reports nothing.
bool CGraphExecutor::Run(bool debug, bool quiet) {
  std::vector<KDObjectHandle> collected;
  DebugValueMap debugValues;
  TXString working("False");
  Data::PortValueSizeCallback sizes;
  Data::DebugCacheCallback values;
  auto collect = [&collected](KDObjectHandle h) {
    for (KDObjectHandle c : collected)
      if (c == h) return;
    collected.push_back(h);
  };
  if (debug) {
    sizes = [&collect](KDObjectHandle h, bool input, int32_t port, int32_t count) {
      // A node is collected for the later reset only when SetPortValueSize answers true.
      Data::CNodeDataAccessorContext scope;
      CNodeParam node(h);
      if (port >= 0 && node.GetDefinition().SetPortValueSize(input, size_t(port), count)) collect(h);
    };
    values = [&debugValues](KDObjectHandle h, int32_t port, const TXString& text) {
      Data::CNodeDataAccessorContext scope;
      const int32_t id = Data::CNodeDataAccessorContext::GetNodeID(h);
      // A port may report several times in one run; its texts are kept in order of arrival.
      debugValues[{id, int16_t(port)}].push_back(text);
    };
    // Leaves word for a later plain run that sizes from a debug run are still stored.
    SetThreadleSetting("DebugDirty", TXString("True"));
  } else if (fChartRun) {
    // Chart runs store sizes but collect no nodes, and they leave DebugDirty as it was for the
    // next plain run.
    sizes = [](KDObjectHandle h, bool input, int32_t port, int32_t count) {
      Data::CNodeDataAccessorContext scope;
      CNodeParam node(h);
      if (port >= 0) node.GetDefinition().SetPortValueSize(input, size_t(port), count);
    };
  } else {
    working = GetThreadleSetting("DebugDirty", "");
    if (working.EqualNoCase(TXString("True"))) {
      // The first plain run after a debug run overwrites each reported port's size with -1,
      // whatever the count. The setting then turns False, while the local copy stays "True" so
      // that the resets below still happen.
      sizes = [&collect](KDObjectHandle h, bool input, int32_t port, int32_t) {
        Data::CNodeDataAccessorContext scope;
        CNodeParam node(h);
        if (port >= 0 && node.GetDefinition().SetPortValueSize(input, size_t(port), -1)) collect(h);
      };
      SetThreadleSetting("DebugDirty", TXString("False"));
    }
  }
  bool result = true;
  {
    Data::CPortValueListSizeRegisterContext sizeContext(sizes);
    Data::CDebugCasheRegisterContext valueContext(values);
    Data::CExceptionRegisterContext exceptionContext(
        [this](const TXString& text, const std::vector<Data::SExceptLine>& lines) {
          // The lines must be in the map before ParseScriptError reads it, and the map is emptied
          // only afterwards.
          fCodeMap.SetExceptionLines(lines);
          ParseScriptError(fCodeMap, text);
          fCodeMap.Clear();
        });
    Data::CPyExecuteScript bridge;
    bridge.Execute(fHeader);
    // Taken before ClearErrorText, which would otherwise make a failed run look like a success.
    result = bridge.GetErrorText().IsEmpty();
    if (!result && !quiet) {
      ParseScriptError(fCodeMap, bridge.GetErrorText());
      bridge.ClearErrorText();
      fCodeMap.Clear();
    }
    if (!bridge.GetOutputText().IsEmpty() && !quiet) {
      ShowScriptWarnings(bridge.GetOutputText());
      bridge.ClearOutputText();
      fCodeMap.Clear();
    }
  }
  // Resets wait until the run contexts are gone, and the debug values are saved ahead of them.
  if (debug || working.EqualNoCase(TXString("True"))) {
    if (!debugValues.empty()) SaveDebugValues(debugValues);
    for (KDObjectHandle h : collected)
      if (gSDK) gSDK->ResetObject(h);
  }
  return result;
}

}  // namespace Threadle::Controller
