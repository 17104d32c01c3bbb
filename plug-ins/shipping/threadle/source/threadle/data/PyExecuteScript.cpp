#include "threadle/data/PyExecuteScript.h"

#include "HostFiling.h"
#include "HostServices.h"
#include "IPythonEngine.h"
#include "IScriptEditor.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "threadle/data/ExceptionLogger.h"
#include "threadle/data/HostQuery.h"

namespace Threadle {

namespace {

using namespace Yardlow::Filing;

// Kept for the life of the module: the holder is a static of the module, so
// the module's unload releases the engine.
struct CachedEngine {
  Yardlow::Scripting::IPythonEngine* engine = nullptr;
  ~CachedEngine() {
    if (engine) engine->Release();
  }
};
CachedEngine gCachedEngine;
Yardlow::Scripting::IPythonEngine*& gEngine = gCachedEngine.engine;
constexpr const char* kPythonHomeName = "Python35";

}  // namespace
TXString& ModuleFilePath() {
  static TXString path;
  return path;
}
TXString& ModuleFolderPath() {
  static TXString path;
  return path;
}

namespace {
TXString FullPathOf(IFolderIdentifier* folder) {
  TXString path;
  if (folder) folder->GetFullPath(path);
  return path;
}

}  // namespace

const TXString& GetThreadleModuleFolder() { return ModuleFolderPath(); }

void InstallThreadleModule() {
  YCOMPtr<IFileIdentifier> file = QueryHost<IFileIdentifier>(IID_IFileIdentifier);
  if (!file) return;
  if (ModuleFilePath().IsEmpty()) {
    if (file->SetInStandardFolder(2, true, TXString("Threadle/Threadle.py")) != 0) return;
    file->GetFileFullPath(ModuleFilePath());
    IFolderIdentifier* folder = nullptr;
    if (file->GetFolder(&folder) == 0 && folder) {
      ModuleFolderPath() = FullPathOf(folder);
      folder->CreateOnDisk();
      folder->Release();
    }
  } else if (file->Set(ModuleFilePath()) != 0) {
    return;
  }
  // Written anew from the running module's resource; a file that cannot be
  // opened is left as it is.
  TXResourceString resource("Threadle/Scripts/Threadle.py");
  YCOMPtr<IRawOSFile> raw = QueryHost<IRawOSFile>(IID_IRawOSFile);
  if (raw && raw->Open(file.Get(), false, true, false, true) == 0) {
    if (const char* bytes = resource.GetData()) raw->Write(0, resource.GetSize(), bytes);
    raw->Close();
  }
  // The editor's scripts import the package too.
  if (YCOMPtr<Yardlow::Scripting::IScriptEditor> editor =
          QueryHost<Yardlow::Scripting::IScriptEditor>(IID_IScriptEditor)) {
    TXStringArray folders;
    if (!ModuleFolderPath().IsEmpty() && editor->GetSearchFolders(folders) == 0) {
      bool listed = false;
      for (size_t i = 0; i < folders.GetSize() && !listed; ++i) listed = folders[i].EqualNoCase(ModuleFolderPath());
      if (!listed) {
        folders.Append(ModuleFolderPath());
        editor->SetSearchFolders(folders);
      }
    }
  }
}

bool ReadFileWhole(IFileIdentifier* file, std::string& bytes) {
  bytes.clear();
  YCOMPtr<IRawOSFile> raw = QueryHost<IRawOSFile>(IID_IRawOSFile);
  if (!file || !raw || raw->Open(file, true, false, false, false) != 0) return false;
  uint64_t size = 0;
  bool read = raw->GetFileSize(size) == 0 && size <= kMaxTextFile;
  if (read && size > 0) {
    bytes.resize(size_t(size));
    uint64_t count = size;
    read = raw->Read(0, count, bytes.data()) == 0 && count == size;
  }
  const bool closed = raw->Close() == 0;
  if (!read || !closed) bytes.clear();
  return read && closed;
}

UserOriginScope::UserOriginScope() {
  if (!gSDK) return;
  WorldPt origin;
  origin.x = fX;
  origin.y = fY;
  gSDK->GetUserOrigin(origin);
  fX = origin.x;
  fY = origin.y;
  gSDK->SetUserOrigin(WorldPt{});
}

UserOriginScope::~UserOriginScope() {
  if (!gSDK) return;
  WorldPt origin;
  origin.x = fX;
  origin.y = fY;
  gSDK->SetUserOrigin(origin);
}

namespace Data {

bool EditInScriptEditor(TXString& text, const TXString& sourceName) {
  YCOMPtr<Yardlow::Scripting::IScriptEditor> editor =
      QueryHost<Yardlow::Scripting::IScriptEditor>(IID_IScriptEditor);
  if (!editor) return false;
  Yardlow::Scripting::ScriptEditRequest request;
  request.kind = 2;
  request.text = text;
  request.flag = true;
  request.sourceName = sourceName;
  request.lastFlag = true;
  bool changed = false;
  if (editor->EditScript(request, nullptr, changed) != 0) changed = false;
  if (changed) text = request.text;
  return changed;
}

void ReleaseCachedEngine() {
  if (gEngine) gEngine->Release();
  gEngine = nullptr;
  // The paths name folders of the host that goes away with the module.
  ModuleFilePath() = TXString();
  ModuleFolderPath() = TXString();
}

void CPyExecuteScript::Execute(const TXString& program) {
  CThreadleExceptionLogger logger;
  // Held for the run, released with the logger at its end.
  YCOMPtr<Yardlow::Scripting::IScriptEditor> editor =
      QueryHost<Yardlow::Scripting::IScriptEditor>(IID_IScriptEditor);
  const bool haveEditor = bool(editor);
  if (!gEngine) {
    void* out = nullptr;
    if (JD_YDQueryInterface(IID_IPythonEngine, &out) == 0) gEngine = static_cast<Yardlow::Scripting::IPythonEngine*>(out);
  }
  if (!gEngine) return;
  InstallThreadleModule();
  gEngine->SetScript(program, 0, 0);
  gEngine->AddSearchFolder(ModuleFolderPath());
  // With the host's script editor its own list of folders governs, which
  // the module's folder has joined.
  if (!haveEditor) SetUpSearchPaths();
  {
    UserOriginScope origin;
    gEngine->Run(&logger);
  }
  logger.GetErrorText(fError);
  logger.GetOutputText(fOutput);
}

void CPyExecuteScript::SetUpSearchPaths() {
  if (fSearchPaths.IsEmpty()) {
    auto folder = [](int32_t kind, bool user, TXString& out) {
      YCOMPtr<IFolderIdentifier> f = QueryHost<IFolderIdentifier>(IID_IFolderIdentifier);
      if (!f || f->SetStandardFolder(kind, user) != 0) return false;
      return f->GetFullPath(out) == 0;
    };
    // The user root (standard folder 0 of the user's tree); the identifier
    // is cleared once its path is read.
    TXString userRoot;
    if (YCOMPtr<IApplicationFolders> folders = QueryHost<IApplicationFolders>(IID_IApplicationFolders)) {
      YCOMPtr<IFolderIdentifier> f = QueryHost<IFolderIdentifier>(IID_IFolderIdentifier);
      if (f && folders->GetStandardFolderInUserRoot(0, f.Get()) == 0) {
        f->GetFullPath(userRoot);
        f->Clear();
      }
    }
    // The Python home below the application's folder; a home that is not on
    // disk goes to the host's path resolver first, which may know where it
    // lies instead.
    TXString home;
    bool haveHome = false;
    YCOMPtr<IFolderIdentifier> base = QueryHost<IFolderIdentifier>(IID_IFolderIdentifier);
    if (base && base->SetStandardFolder(1, false) == 0) {
      fSearchPaths.Clear();
      YCOMPtr<IFolderIdentifier> python = QueryHost<IFolderIdentifier>(IID_IFolderIdentifier);
      bool exists = false;
      if (python && python->SetFromParent(base.Get(), TXString(kPythonHomeName)) == 0 &&
          python->ExistsOnDisk(exists) == 0) {
        if (!exists)
          if (YCOMPtr<Yardlow::Scripting::IPathResolver> resolver =
                  QueryHost<Yardlow::Scripting::IPathResolver>(IID_IPathResolver))
            resolver->Resolve(python.Get());
        haveHome = python->GetFullPath(home) == 0;
      }
    }
    if (haveHome) {
      fSearchPaths.Append(home + TXString("DLLs"));
      fSearchPaths.Append(home + TXString("Lib"));
      fSearchPaths.Append(home + TXString("Lib\\tkinter"));
      fSearchPaths.Append(home + TXString("Lib\\site-packages"));
      if (!userRoot.IsEmpty()) fSearchPaths.Append(userRoot + TXString("Python Externals"));
      fSearchPaths.Append(home + TXString("Libs"));
      fSearchPaths.Append(home + TXString("Scripts"));
      fSearchPaths.Append(home);
    }
    TXString path;
    if (folder(2, false, path)) fSearchPaths.Append(path);
    if (folder(2, true, path)) fSearchPaths.Append(path);
  }
  if (gEngine)
    for (size_t i = 0; i < fSearchPaths.GetSize(); ++i) gEngine->AddSearchFolder(fSearchPaths[i]);
}

}  // namespace Data
}  // namespace Threadle
