// The call block of one node in the network program: the guard on blocked
// inputs, the iteration over input values, the call of the node's run
// function, the merge of its outputs into downstream inputs, the blocked
// state, the value notifications and the grouping of created objects.
// Port, parameter and method names reach the text as identifiers only:
// they are read from the document's port store and records, not from the
// node's script, and a stored name holding a line break, a quote or an
// operator would add statements of its own to the program or break the
// whole program. A name the script gave is an identifier already and goes
// through unchanged.
#include "ISDK.h"
#include "ModuleLink.h"
#include "threadle/controller/NetworkRun.h"
#include "threadle/data/ExceptionLogger.h"
#include "threadle/data/ScriptText.h"

namespace Threadle::Controller {

namespace {

// Leading tabs for one line of the program. Depth is syntax in the generated text, so a line
// belongs to the guard, loop or branch whose depth it was given. Zero gives an empty string.
TXString T(int k) {
  TXString t;
  for (int i = 0; i < k; ++i) t += "\t";
  return t;
}

TXString Ident(const TXString& name) { return MakeValidIdentifier(name); }

TXString Num(int64_t v) {
  TXString t;
  t << v;
  return t;
}

// Puts a number into the numbered names of the emitted loop: "out%dblocked" with 0 becomes
// "out0blocked".
TXString Indexed(const char* pattern, size_t i) {
  // pattern holds one "%d"
  TXString t(pattern);
  t.Replace(TXString("%d"), Num(int64_t(i)));
  return t;
}

// Spaces become underscores before the identifier check, so "Wall Height" is passed on as
// "Wall_Height". Both lifted emitters spell a control's parameter through here, which keeps the
// copy in and the copy back on the same parameter.
TXString Underscored(const TXString& name) {
  TXString t = name;
  t.Replace(TXString(" "), TXString("_"));
  return Ident(t);
}

// Starts with # and is therefore a comment in the generated program, so it can stand at column
// zero after indented lines without ending their block.
const TXString kSeparator(
    "#########################################################################\n");

}  // namespace

// Name of the wrapper parameter that stands for one control of this node. The control's variable
// name is added only when there are several, since the node's unique name is enough for one. The
// emitters that read and write self.Params build the name here, so a parameter stored under
// another spelling would not be found.
TXString CNodeParamExecution::GetLiftedParamName(const Data::SOIPControl& param) {
  TXString name = GetUniqueName();
  if (GetControls().size() > 1) {
    name += "_";
    name += param.varName;
  }
  name = NormalizeName(name);
  name += "_Lifted";
  return Ident(name);
}

// The readable counterpart of the lifted name: it goes through no identifier check, falls back
// from the node's name to its type, and shows underscores as spaces.
TXString CNodeParamExecution::GetLiftedParamDisplayName(const Data::SOIPControl& param) {
  TXString name = GetParamString(TXString("NodeName"));
  if (name.IsEmpty()) name = GetParamString(TXString("NodeType"));
  if (GetControls().size() > 1) {
    name += " ";
    name += param.text;
  }
  name.Replace(TXString("_"), TXString(" "));
  return name;
}

TXString CNodeParamExecution::GetWrapperPortName(const TXString& suffix) {
  TXString name = GetParamString(TXString("NodeName"));
  if (name.IsEmpty()) name = GetUniqueName();
  if (!suffix.IsEmpty()) {
    name += "_";
    name += suffix;
  }
  name.Replace(TXString(" "), TXString("_"));
  return NormalizeName(name);
}

// Emits the lines that carry each output along its links into the downstream inputs. The caller
// chooses the depth: the lines must sit in the branch where the node ran, or, with blocked set, in
// the branch where it did not. With blocked set, each port gives at least one line even without
// links, so the text is empty only for a node without outputs.
TXString CNodeParamExecution::EmitOutputPropagation(int k, bool blocked) {
  TXString text;
  const TXString N = GetUniqueName();
  for (const Data::SOutputPort& port : GetOutputPorts()) {
    const TXString E = N + TXString(".Params.") + Ident(port.name);
    if (blocked) text += T(k) + E + TXString(".blocked = True\n");
    for (const Data::SOutputLink& link : port.links) {
      KDObjectHandle target = Data::CNodeDataAccessorContext::GetNodeHandle(link.targetNodeID);
      // A link can name a node that is gone or an object that is not a node; it is skipped, as is
      // a link whose input index lies outside the target's ports, because that index is used to
      // read the port's name below.
      if (!target || !IsNodeObject(target)) continue;
      CNodeParam downstream(target);
      if (link.targetInput < 0 || size_t(link.targetInput) >= downstream.GetInputPorts().size()) continue;
      const TXString H = downstream.GetUniqueName() + TXString(".Params.") +
                         Ident(downstream.GetInputPorts()[size_t(link.targetInput)].name);
      // The output is merged into what the input already holds instead of replacing it, since
      // several links may end in the same input.
      text += T(k) + H + TXString(".value = ") + TXString("Threadle.OutputMerge( ") + H + TXString(".value, ") + E +
              TXString(" )\n");
      if (blocked) {
        text += T(k) + H + TXString(".blocked = True\n");
        const TXString linked = downstream.GetParamString(TXString("LinkedObj"));
        if (!linked.IsEmpty() && gSDK) {
          // This deletion happens while the text is being built, not when the program runs.
          // Calling with blocked set therefore changes the document as well as returning text.
          if (KDObjectHandle object = gSDK->GetNamedObject(linked)) {
            gSDK->DeleteObject(object, gSDK->RecordObjectBeforeDelete(object));
          }
        }
      } else {
        // Joined with or, so an input fed by several links stays blocked once one of them was,
        // whatever the later links bring.
        text += T(k) + H + TXString(".blocked = ") + H + TXString(".blocked or ") + E + TXString(".blocked\n");
      }
    }
  }
  return text;
}

TXString CNodeParamExecution::EmitLiftedParams(int k, bool lifted) {
  TXString text;
  if (!lifted) return text;
  const TXString N = GetUniqueName();
  for (const Data::SOIPControl& p : GetControls())
    text += T(k) + N + TXString(".Params.") + Underscored(p.varName) + TXString(".value = self.Params.") +
            GetLiftedParamName(p) + TXString(".value \n");
  return text;
}

// The guard on blocked inputs and the connected inputs marked; answers the
// depth of the lines inside the guard.
int CNodeParamExecution::EmitBlockedGuard(TXString& text, int k0) {
  const TXString N = GetUniqueName();
  const auto& inputs = GetInputPorts();
  int k = k0;
  // With inputs a and b at depth 1 this writes one line, "if not N.Params.a.blocked and not
  // N.Params.b.blocked:", and answers 2. Without inputs no if is written and the depth stays k0,
  // so callers may add an else only when there are inputs.
  if (!inputs.empty()) {
    text += T(k0) + TXString("if");
    for (size_t i = 0; i < inputs.size(); ++i) {
      if (i > 0) text += " and";
      text += TXString(" not ") + N + TXString(".Params.") + Ident(inputs[i].name) + TXString(".blocked");
    }
    text += ":\n";
    k = k0 + 1;
  }
  for (const auto& p : inputs)
    if (!p.links.empty()) text += T(k) + N + TXString(".Params.") + Ident(p.name) + TXString(".SetConnected( True )\n");
  return k;
}

// Builds the node's whole block. Lines at depth k are inside the guard and run only when no input
// is blocked; lines at k0 run either way. Lifted parameters are copied in only for a node without
// inputs.
TXString CNodeParamExecution::EmitRunCall(int k0, bool lifted, bool inWrapper) {
  TXString text;
  const TXString N = GetUniqueName();
  const auto& inputs = GetInputPorts();
  const auto& outputs = GetOutputPorts();
  const size_t n = inputs.size();
  const int k = EmitBlockedGuard(text, k0);
  const TXString D = T(k);
  for (const auto& p : outputs)
    if (!p.links.empty()) text += D + N + TXString(".Params.") + Ident(p.name) + TXString(".SetConnected( True )\n");
  if (!inWrapper) {
    // The same condition is written again around EndGroup below. The two must stay alike, or the
    // program would open a group it never closes, or close one it never opened.
    text += D + TXString("if Threadle.execution_mode != Threadle.ExecutionType.PIOExecute and ") + N +
            TXString(".Params.this.nodeLinksObjects: \n");
    text += D + TXString("\t") + TXString("ys.BeginGroup()\n");
  }
  // initFunc runs once before the iteration and finalFunc once after it, not once per value, and
  // both fall between BeginGroup and EndGroup.
  text += D + TXString("if ") + N + TXString(".Params.this.initFunc:\n");
  text += D + TXString("\t") + N + TXString(".Params.this.initFunc(") + N + TXString(")\n");
  if (n > 0) {
    text += D + TXString("maxPCnt = 0") + TXString("\n");
    // Each input passes the running maximum on, so maxPCnt ends as the count for the longest one.
    // At 0, or when the node absorbs lists, RunNode is called once with the inputs as they are;
    // otherwise it is called once per value.
    for (const auto& p : inputs)
      text += D + TXString("maxPCnt = ") + N + TXString(".Params.") + Ident(p.name) + TXString(".MaxLen( maxPCnt ) \n");
    text += D + TXString("if ") + N + TXString(".Params.this.nodeListAbsorb or maxPCnt == 0: \n");
    text += D + TXString("\ttry:\n");
    text += D + TXString("\t\t") + N + TXString(".RunNode(") + N + TXString(") \n");
    text += D + TXString("\texcept:\n");
    text += D + TXString("\t\tThreadle.ReportException()\n");
    text += EmitOutputPropagation(k + 1, false);
    text += D + TXString("else: \n");
    for (size_t i = 0; i < n; ++i)
      text += D + Indexed("\tp%dList = ", i) + N + TXString(".Params.") + Ident(inputs[i].name) +
              TXString(".ExtendList( maxPCnt ) \n");
    // Accumulators for the passes: each pass merges the port into out0, out1 and so on, and ors
    // its blocked flag, so one blocked pass marks the whole output blocked.
    for (size_t i = 0; i < outputs.size(); ++i) {
      text += D + TXString("\t") + Indexed("out%d", i) + TXString(" = None") + TXString("\n");
      text += D + TXString("\t") + Indexed("out%dblocked", i) + TXString(" = False") + TXString("\n");
    }
    text += D + TXString("\tfor ");
    for (size_t i = 0; i < n; ++i) {
      if (i > 0) text += ", ";
      text += Indexed("p%d", i);
    }
    // One input loops over its list directly, as "for p0 in p0List"; a zip of one list would hand
    // p0 a tuple of one element. Several inputs go through zip, which ends at the shortest list,
    // hence ExtendList( maxPCnt ) on each beforehand.
    if (n == 1) {
      text += " in p0List:\n";
    } else {
      text += " in zip(";
      for (size_t i = 0; i < n; ++i) {
        if (i > 0) text += ", ";
        text += Indexed("p%dList", i);
      }
      text += "): \n";
    }
    for (size_t i = 0; i < n; ++i)
      text += D + TXString("\t\t") + N + TXString(".Params.") + Ident(inputs[i].name) + TXString(".value") +
              Indexed(" = p%d \n", i);
    // The try is inside the loop, so a failing pass is reported and the remaining values are still
    // run.
    text += D + TXString("\t\ttry:\n");
    text += D + TXString("\t\t\t") + N + TXString(".RunNode(") + N + TXString(") \n");
    text += D + TXString("\t\texcept:\n");
    text += D + TXString("\t\t\tThreadle.ReportException()\n");
    for (size_t i = 0; i < outputs.size(); ++i) {
      const TXString O = N + TXString(".Params.") + Ident(outputs[i].name);
      text += D + TXString("\t\t") + Indexed("out%d", i) + TXString(" = ") + TXString("Threadle.OutputMerge( ") +
              Indexed("out%d", i) + TXString(", ") + O + TXString(" ) \n");
      text += D + TXString("\t\t") + Indexed("out%dblocked", i) + TXString(" = ") + Indexed("out%dblocked", i) +
              TXString(" or ") + O + TXString(".blocked\n");
    }
    bool anyConnected = false;
    // Until here the port holds the last pass only. The merged result is written back before
    // propagation, so downstream inputs receive all passes in one merge.
    for (size_t i = 0; i < outputs.size(); ++i) {
      const TXString O = N + TXString(".Params.") + Ident(outputs[i].name);
      text += D + TXString("\t") + O + TXString(".SetValue( ") + Indexed("out%d", i) + TXString(" )\n");
      text += D + TXString("\t") + O + TXString(".blocked = ") + Indexed("out%dblocked", i) + TXString("\n");
      anyConnected = anyConnected || !outputs[i].links.empty();
    }
    if (anyConnected) text += EmitOutputPropagation(k + 1, false);
  } else {
    text += EmitLiftedParams(k, lifted && !GetControls().empty());
    text += D + N + TXString(".RunNode(") + N + TXString(") \n");
    text += EmitOutputPropagation(k, false);
  }
  text += D + TXString("if ") + N + TXString(".Params.this.finalFunc:\n");
  text += D + TXString("\t") + N + TXString(".Params.this.finalFunc(") + N + TXString(")\n");
  if (!inWrapper) {
    text += D + TXString("if Threadle.execution_mode != Threadle.ExecutionType.PIOExecute and ") + N +
            TXString(".Params.this.nodeLinksObjects: \n");
    // LNewObj is asked only after EndGroup has closed the group, and an export run skips the link.
    text += D + TXString("\t") + TXString("ys.EndGroup()\n");
    text += D + TXString("\t") + TXString("if Threadle.execution_mode != Threadle.ExecutionType.Export:\n");
    text += D + TXString("\t") + TXString("\t") + TXString("ys.Threadle_LinkObject(") + N +
            TXString(".Handle, ys.LNewObj())\n");
  }
  if (n > 0) {
    // This else pairs with the guard's if, so it is written at k0 and only when there are inputs.
    // Empty text must not get an else, because a branch without a body is a syntax error in the
    // program.
    const TXString blockedText = EmitOutputPropagation(k0 + 1, true);
    if (!blockedText.IsEmpty()) text += T(k0) + TXString("else:\n") + blockedText;
  }
  KDObjectHandle debugNode = nullptr;
  int64_t debugPort = -1;
  const bool hasTarget = GetDebugTarget(debugNode, debugPort);
  const bool debugRun =
      GetDebugLevel() >= 1 && !GetParamBool(TXString("ParametricWrapper")) && IsLastRunCached();
  for (size_t i = 0; i < outputs.size(); ++i) {
    const TXString O = N + TXString(".Params.") + Ident(outputs[i].name);
    const TXString args = N + TXString(", ") + Num(int64_t(i)) + TXString(", ") + O + TXString(" ) \n");
    // Written at k0, outside the guard, so a blocked node reports its outputs too.
    // NotifyDebugValue goes to the one port chosen as debug target, NotifyDebugValue2 to each
    // output of a debug run.
    text += T(k0) + TXString("Threadle.NotifyForOutValue( ") + args;
    if (debugRun) text += T(k0) + TXString("Threadle.NotifyDebugValue2( ") + args;
    if (hasTarget && debugNode == GetHandle() && debugPort == int64_t(i))
      text += T(k0) + TXString("Threadle.NotifyDebugValue( ") + args;
  }
  text += kSeparator;
  return text;
}

// Calls the method in MethodName once behind the same guard, without iterating over values.
// Outputs are carried downstream only in the blocked branch.
TXString CNodeParamExecution::EmitMethodCall(int k0, bool lifted) {
  TXString text;
  const TXString N = GetUniqueName();
  const auto& inputs = GetInputPorts();
  const size_t n = inputs.size();
  const int k = EmitBlockedGuard(text, k0);
  const TXString D = T(k);
  text += EmitLiftedParams(k, lifted && !GetControls().empty());
  text += D + N + TXString(".") + Ident(MethodName) + TXString("(") + N + TXString(") \n");
  if (n > 0) {
    const TXString blockedText = EmitOutputPropagation(k0 + 1, true);
    if (!blockedText.IsEmpty()) text += T(k0) + TXString("else:\n") + blockedText;
  }
  text += kSeparator;
  return text;
}

// Calls a method with no guard, with the lifted values copied in before and back after. The return
// lines are gathered in the same loop but appended after the call, so that changes the method
// makes to its parameters reach the wrapper through SetValue.
TXString CNodeParamExecution::EmitLiftedMethodCall(int k, bool lifted, const TXString& method) {
  TXString text, back;
  const TXString N = GetUniqueName();
  if (lifted && !GetControls().empty()) {
    for (const Data::SOIPControl& p : GetControls()) {
      const TXString P = Underscored(p.varName), L = GetLiftedParamName(p);
      text += T(k) + N + TXString(".Params.") + P + TXString(".value = self.Params.") + L + TXString(".value \n");
      back += T(k) + TXString("self.Params.") + L + TXString(".SetValue(") + N + TXString(".Params.") + P +
              TXString(".value) \n");
    }
  }
  text += T(k) + N + TXString(".") + Ident(method) + TXString("(") + N + TXString(") \n");
  text += back;
  text += kSeparator;
  return text;
}

}  // namespace Threadle::Controller
