// One program run in the host's Python engine: the run-time package written
// beside the other search folders, the user origin at the document's own for
// the run, and the output and error texts the engine reported.
#pragma once

#include <string>

#include "HostFiling.h"
#include "TXString.h"
#include "TXStringArray.h"

namespace Threadle {

// A file read whole as bytes; files over kMaxTextFile bytes are refused.
inline constexpr uint64_t kMaxTextFile = 64u << 20;
bool ReadFileWhole(Yardlow::Filing::IFileIdentifier* file, std::string& bytes);

}  // namespace Threadle

namespace Threadle::Data {

class CPyExecuteScript {
 public:
  CPyExecuteScript() = default;
  virtual ~CPyExecuteScript() = default;
  CPyExecuteScript(const CPyExecuteScript&) = delete;
  CPyExecuteScript& operator=(const CPyExecuteScript&) = delete;

  // Without an engine nothing runs and both texts stay empty.
  void Execute(const TXString& program);
  void SetUpSearchPaths();
  const TXString& GetErrorText() const { return fError; }
  const TXString& GetOutputText() const { return fOutput; }
  void ClearErrorText() { fError.Clear(); }
  void ClearOutputText() { fOutput.Clear(); }
  const TXStringArray& GetSearchPaths() const { return fSearchPaths; }

 private:
  TXString fError;
  TXString fOutput;
  TXStringArray fSearchPaths;
};

// Hands a program to the host's script editor as a Python text (kind 2)
// under the source name; true, with the edited text in text, when the
// user changed it. A host without the editor changes nothing.
bool EditInScriptEditor(TXString& text, const TXString& sourceName);

// Releases the cached engine at once, as the module's unload does; for a
// module linked into its host, whose statics outlive the unload, the host
// calls it where it unloads the module.
void ReleaseCachedEngine();

}  // namespace Threadle::Data

namespace Threadle {

// Sets the user origin to (0,0) while it lives.
class UserOriginScope {
 public:
  UserOriginScope();
  ~UserOriginScope();
  UserOriginScope(const UserOriginScope&) = delete;
  UserOriginScope& operator=(const UserOriginScope&) = delete;

 private:
  double fX = 1e100, fY = 1e100;
};

// Writes "Threadle/Threadle.py" below the user's search folder from the
// module's resource.
void InstallThreadleModule();
const TXString& GetThreadleModuleFolder();

}  // namespace Threadle
