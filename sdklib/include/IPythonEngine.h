// The host's Python engine and the two host services the visual-scripting
// module asks beside it: the node service (node identifiers and handles,
// group editing, type changes) and the path resolver of missing folders.
// Slot numbers are part of the boundary: the placeholders keep them.
#pragma once

#include <cstdint>
#include <vector>

#include "HostFiling.h"
#include "HostServices.h"
#include "HostTypes.h"
#include "IPythonLogger.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/tools/YDVariant.h"


namespace Yardlow::Scripting {

using Yardlow::Filing::YDError;


// Slots: 0 destructor, 1 AddRef, 2 Release, 3 run a text, 4 and 5 text
// variables in and out, 6 the checked run, 7 a call-back function, 16 script,
// 17 search folder, 22 run with a logger. A run may start another one from
// inside (a script function that runs a script): each run keeps its own
// program and logger.
class YD_EXPORT_TYPE IPythonEngine : public IYDUnknown {
 public:
  // Runs a text in the engine's main scope (flags: the host's; 0 is the
  // plain run); 0 when it ran. Output goes nowhere.
  virtual int32_t RunScriptText(const TXString& text, int32_t flags) = 0;
  // A text variable that the next program run finds in its main scope.
  // Variables are kept only until that run ends, then forgotten.
  virtual YDError SetStringVariable(const TXString& name, const TXString& value) = 0;
  // A variable the last run left in its main scope: its kind (a YDVariant
  // type code: 1 an integer, 3 a real, 5 a boolean as "1" or "0", 6 a text;
  // other values come as their text) and its text form. Non-zero when the
  // run left no such variable. Callers read it with GetVariable below.
  virtual YDError GetVariableValue(const TXString& name, int32_t& kind, TXString& text) = 0;
  // Runs the script set last, its output going nowhere: 0 when it ran to
  // its end without an exception (SystemExit with 0 or None included).
  virtual YDError Run() = 0;
  // Calls a function that a running program handed to a plug-in routine as
  // a call-back argument (code 37), with an argument block of the plug-in
  // library layout: records 0, 1, ... up to the first untyped one are its
  // arguments. An answer of a number goes into record 11 as that record is
  // typed; a tuple's first item is the answer and the items after it
  // replace the arguments in order (a var argument written back). 0 when
  // the function ran; non-zero for a reference the engine did not hand out
  // or whose call has ended, and for a function that raised (its error goes
  // to the program's error stream).
  virtual YDError CallFunction(void* function, void* argBlock) = 0;
  virtual YDError Unused8() = 0;
  virtual YDError Unused9() = 0;
  virtual YDError Unused10() = 0;
  virtual YDError Unused11() = 0;
  virtual YDError Unused12() = 0;
  virtual YDError Unused13() = 0;
  virtual YDError Unused14() = 0;
  virtual YDError Unused15() = 0;
  // The script the next run takes, whichever run it is (the two numbers
  // are 0); 0 when accepted.
  virtual YDError SetScript(const TXString& script, int32_t first, int32_t second) = 0;
  // A folder searched by imports; a folder already searched is not added again.
  virtual YDError AddSearchFolder(const TXString& folder) = 0;
  virtual YDError Unused18() = 0;
  virtual YDError Unused19() = 0;
  virtual YDError Unused20() = 0;
  virtual YDError Unused21() = 0;
  // Runs the script set last; every write of the program to its output or
  // error stream goes to the logger as one piece. 0 when it ran (also when
  // the program failed: the failure is in the error pieces).
  virtual YDError Run(IPythonLogger* logger) = 0;

  // A variable the last run left, as a typed value. The value is made here,
  // in the caller's module, because a variant's buffers come from its own
  // module's allocator. `out` is left alone when there is no such variable.
  YDError GetVariable(const TXString& name, YDVariant& out) {
    int32_t kind = YDVariant::kText;
    TXString text;
    const YDError err = GetVariableValue(name, kind, text);
    if (err != 0) return err;
    switch (kind) {
      case YDVariant::kSigned: out = int32_t(text.atoi()); break;
      case YDVariant::kReal: out = double(text.atof()); break;
      case YDVariant::kBool: out = text.atoi() != 0; break;
      default: out = text; break;
    }
    return 0;
  }
};

// Slots: 3 identifier of a node, 4 node of an identifier, 5 objects at a
// point, 6 enter a group, 7 change the parametric type, 22 and 23 hand-over.
class YD_EXPORT_TYPE IScriptNodeService : public IYDUnknown {
 public:
  virtual int32_t GetNodeID(KDObjectHandle node) = 0;
  virtual KDObjectHandle GetNodeHandle(int32_t id) = 0;
  virtual void GetObjectsAt(const WorldPt& point, std::vector<KDObjectHandle>& out) = 0;
  virtual bool EnterGroup(KDObjectHandle group) = 0;
  virtual bool ChangeParametricType(KDObjectHandle object, const TXString& universalName) = 0;
  virtual void Unused8() = 0;
  virtual void Unused9() = 0;
  virtual void Unused10() = 0;
  virtual void Unused11() = 0;
  virtual void Unused12() = 0;
  virtual void Unused13() = 0;
  virtual void Unused14() = 0;
  virtual void Unused15() = 0;
  virtual void Unused16() = 0;
  virtual void Unused17() = 0;
  virtual void Unused18() = 0;
  virtual void Unused19() = 0;
  virtual void Unused20() = 0;
  virtual void Unused21() = 0;
  virtual void HandOverGroup(KDObjectHandle group) = 0;
  virtual void HandOver(intptr_t first, intptr_t second, intptr_t third) = 0;
};
// The same service under the name the visual-scripting module gives it (its
// identifier keeps the name IID_IScriptNodeService: the tag tool's
// IPickService is another service).
using IPickService = IScriptNodeService;

// Slot 3: makes a folder identifier that names a folder missing on disk name
// the folder the host uses in its place. Slot 4 (the same service as the
// host's file access check): 0 when the file may be used.
class YD_EXPORT_TYPE IPathResolver : public IYDUnknown {
 public:
  virtual YDError Resolve(Yardlow::Filing::IFolderIdentifier* folder) = 0;
  virtual YDError CheckFile(Yardlow::Filing::IFileIdentifier* file) = 0;
};
// The same service under the name the shared script functions give it.
using IFolderPathResolver = IPathResolver;

}  // namespace Yardlow::Scripting
