#include "threadle/controller/ContentTools.h"

#include <functional>
#include <string>
#include <vector>

#include "HostChoosers.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "YCOMPtr.h"
#include "threadle/controller/NodeParam.h"
#include "threadle/controller/ReferencedFiles.h"
#include "threadle/data/HostQuery.h"
#include "threadle/data/ModuleStrings.h"
#include "threadle/data/NodeDataAccessor.h"
#include "threadle/data/ScriptText.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Threadle::Tools {

using namespace Yardlow::Filing;

namespace {

constexpr int32_t kLibraryFolder = 191;
constexpr int32_t kLogFolder = 14;
constexpr int16_t kSymbolDefinitionType = 16;

bool HasExtension(IFileIdentifier* file, const char* extension) {
  TXString found;
  return file && file->GetFileExtension(found) == 0 && found.EqualNoCase(TXString(extension));
}

// The full path of the library folder of the default content; empty when
// the host has none.
TXString LibraryFolderPath() {
  YCOMPtr<IFolderIdentifier> folder = QueryHost<IFolderIdentifier>(IID_IFolderIdentifier);
  TXString path;
  if (!folder || folder->SetBySpecifier(kLibraryFolder, false, TXString()) != 0 || folder->GetFullPath(path) != 0)
    return TXString();
  return path;
}

YCOMPtr<IFolderIdentifier> FolderAt(const TXString& path) {
  YCOMPtr<IFolderIdentifier> folder = QueryHost<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!folder || folder->Set(NormalizeFolderPath(path)) != 0) return YCOMPtr<IFolderIdentifier>();
  return folder;
}

// The members of the active document's symbol-definition container, in order.
std::vector<KDObjectHandle> ContainerMembers() {
  std::vector<KDObjectHandle> out;
  if (KDObjectHandle container = gSDK->GetSymbolDefinitionContainer())
    for (KDObjectHandle h = gSDK->GetFirstMemberObject(container); h; h = gSDK->GetNextObject(h)) out.push_back(h);
  return out;
}

// One entry of the strings file. The key and every value are escaped alike:
// a quotation mark or a line break left in a name would end its entry early
// and leave the whole file unreadable to the string loader, which gives the
// escapes back.
TXString Quoted(const TXString& key, const TXString& value) {
  TXString line("\"");
  line += EscapeDescription(key);
  line += "\" = \"";
  line += EscapeDescription(value);
  line += "\";\n";
  return line;
}

// Files met by an enumeration, each handed to a function that answers
// whether to go on.
class FileListener final : public IFolderContentListener {
 public:
  explicit FileListener(std::function<bool(IFileIdentifier*)> onFile) : fOnFile(std::move(onFile)) {}
  int32_t OnFolder(IFolderIdentifier*, intptr_t, intptr_t) override { return 0; }
  int32_t OnFile(IFileIdentifier* file, intptr_t, intptr_t) override { return fOnFile(file) ? 0 : 2; }

 private:
  std::function<bool(IFileIdentifier*)> fOnFile;
};

// The document of a file opened as the active one; the one active before
// comes back when it is closed.
bool OpenDocument(IFileIdentifier* file, bool showDialogs) { return gSDK->OpenDocumentPath(file, showDialogs); }
void SaveAndClose(IFileIdentifier* file) {
  gSDK->SaveDocumentAs(file);
  gSDK->CloseDocument();
}

}  // namespace

bool NoCaseLess::operator()(const TXString& a, const TXString& b) const { return a.CompareNoCase(b) < 0; }

TXString EscapeDescription(const TXString& text) {
  TXString out = text;
  out.Replace(TXString("\r"), TXString("\\r"));
  out.Replace(TXString("\n"), TXString("\\n"));
  out.Replace(TXString("\t"), TXString("\\t"));
  out.Replace(TXString("\""), TXString("\\\""));
  return out;
}

TXString NormalizeFolderPath(const TXString& path) {
  TXString out = path;
  if (!out.IsEmpty() && out.GetLast() == u'\\') out.DeleteLast();
  out.Replace(TXString("\\"), TXString("\\\\"));
  return out;
}

TXString FileSafeName(const TXString& name) {
  static const std::u16string kUnsafe = u"/\\:*?\"<>|";
  TXString out;
  for (size_t i = 0; i < name.GetLength(); ++i) {
    const char16_t c = name[i];
    out += c < 32 || kUnsafe.find(c) != std::u16string::npos ? u'_' : c;
  }
  // No name of dots alone (the folder itself or its parent) and no hidden
  // file.
  while (!out.IsEmpty() && out[size_t(0)] == u'.') out.Delete(0);
  out.TrimRight();
  return out.IsEmpty() ? TXString("Node") : out;
}

void CContentFilesUpdater::UpdateDefaultContent() { UpdateContent(LibraryFolderPath()); }

void CContentFilesUpdater::UpdateContent(const TXString& folderPath) {
  const TXString readOnlyAlert = ThreadleString("DefaultContentReadOnly");
  fLocalizedText.Clear();
  fSourceFiles.clear();
  fSourceNames.clear();
  TXString path = folderPath.IsEmpty() ? LibraryFolderPath() : folderPath;
  if (path.IsEmpty()) return;
  YCOMPtr<IFolderIdentifier> folder = FolderAt(path);
  if (!folder) return;
  bool stopped = false;
  FileListener listener([&](IFileIdentifier* file) {
    if (!HasExtension(file, "ydx")) return true;
    SFileAttributes attributes;
    if (file->GetAttributes(attributes) == 0 && attributes.readOnly) {
      stopped = true;
      return false;
    }
    UpdateDocument(file);
    return true;
  });
  folder->EnumerateContents(&listener, false);
  if (stopped) {
    gSDK->ShowAlert(readOnlyAlert, TXString(), true, TXString(), TXString(), TXString());
    return;
  }
  WriteLocalizedFile();
}

void CContentFilesUpdater::WriteLocalizedFile() {
  YCOMPtr<IFileChooserDialog> chooser = QueryHost<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return;
  chooser->SetTitle(TXString("Threadle Localized Documentation"));
  chooser->SetDefaultFileName(TXString("LocalizedNodeStrings"));
  chooser->ClearFilters();
  chooser->AddFilter(TXString("ydstrings"), TXString("ydstrings format"));
  int32_t count = 0;
  if (chooser->RunSaveDialog() != 0 || chooser->GetSelectedFileCount(count) != 0 || count < 1) return;
  IFileIdentifier* chosen = nullptr;
  if (chooser->GetSelectedFileName(0, &chosen) != 0 || !chosen) return;
  YCOMPtr<IFileIdentifier> file;
  file.Attach(chosen);
  YCOMPtr<IStdFile> out = QueryHost<IStdFile>(IID_IStdFile);
  if (!out || out->OpenNewWrite(file.Get()) != 0) return;
  out->WriteUTF8Marker();
  out->WriteString(fLocalizedText, 0);
  out->Close();
}

void CContentFilesUpdater::Log(const TXString& text, bool fresh) {
  YCOMPtr<IApplicationFolders> folders = QueryHost<IApplicationFolders>(IID_IApplicationFolders);
  YCOMPtr<IFolderIdentifier> root = QueryHost<IFolderIdentifier>(IID_IFolderIdentifier);
  TXString path;
  if (!folders || !root || folders->GetStandardFolderInUserRoot(kLogFolder, root.Get()) != 0 ||
      root->GetFullPath(path) != 0)
    return;
  path += ThreadleString("Threadle Folder");
  // The module's own folder below the standard one is made when missing:
  // nothing else makes it, so in a fresh user folder every line of every
  // run would be lost and the update would leave no record at all.
  YCOMPtr<IFolderIdentifier> logFolder = FolderAt(path);
  bool exists = false;
  if (logFolder && logFolder->ExistsOnDisk(exists) == 0 && !exists) logFolder->CreateOnDisk();
  path += "\\ThreadleContentUpdateLog.txt";
  // The host's text-file service writes the line as it is. A wide stream
  // through its default narrow conversion drops the line at the first
  // character outside plain ASCII, so a path with an accented folder name
  // would vanish from the log.
  YCOMPtr<IFileIdentifier> file = QueryHost<IFileIdentifier>(IID_IFileIdentifier);
  YCOMPtr<IStdFile> out = QueryHost<IStdFile>(IID_IStdFile);
  if (!file || !out || file->Set(path) != 0) return;
  const YDError opened = fresh ? out->OpenNewWrite(file.Get()) : out->OpenWrite(file.Get(), true, false);
  if (opened != 0) return;
  TXString line = text;
  line += "\n";
  out->WriteString(line, 0);
  out->Close();
}

void CContentFilesUpdater::CollectSources() {
  YCOMPtr<IFolderIdentifier> library = QueryHost<IFolderIdentifier>(IID_IFolderIdentifier);
  if (!library || library->SetBySpecifier(kLibraryFolder, false, TXString()) != 0) return;
  FileListener listener([this](IFileIdentifier* file) {
    TXString full, name;
    if (file->GetFileFullPath(full) != 0 || file->GetFileName(name) != 0) return true;
    fSourceFiles.insert(full);
    fSourceNames[name] = full;
    return true;
  });
  library->EnumerateContents(&listener, true);
}

void CContentFilesUpdater::UpdateDocument(IFileIdentifier* file) {
  // The nodes of a run that called the update are not this document's, even
  // where their handles are the same.
  Data::CNodeDataAccessorSuspension otherDocument;
  // A document that does not open is left alone: saving and closing would
  // act on the document that was active before.
  if (!OpenDocument(file, true)) return;
  if (KDObjectHandle container = gSDK->GetSymbolDefinitionContainer()) {
    CollectSources();
    TXString title = ThreadleString("ContentUpdateTitleLogMessage");
    title += ThreadleString("ContentUpdateLogDateTime");
    TXString now;
    title += gSDK->GetDateTimeString(now, 2, true);
    Log(title, true);
    gSDK->ForEachObjectIn(container, [this](KDObjectHandle object) { UpdateNode(object); });
    gSDK->ForEachObjectIn(container, [](KDObjectHandle object) {
      if (gSDK->GetObjectType(object) != kSymbolDefinitionType) return;
      gSDK->ResetObject(object);
      gSDK->RefreshResource(gSDK->GetObjectInternalIndex(object));
    });
  }
  SaveAndClose(file);
}

void CContentFilesUpdater::UpdateNode(KDObjectHandle object) {
  TXString script;
  if (!GetNodeScript(object, script) || script.IsEmpty()) return;
  YDFC::YDObjects::YDParametricObj(object).SetParamLong(TXString("__version"), 2500);
  if (script.Find(TXString("#COMMAND;")) >= 0) {
    TXString text, named;
    ReadReferencedFile(script, text, [&](IFileIdentifier* file) {
      TXString full, name;
      if (file->GetFileFullPath(full) != 0) return;
      named = full;
      if (fSourceFiles.count(full) || file->GetFileName(name) != 0) return;
      auto source = fSourceNames.find(name);
      if (source != fSourceNames.end()) file->Set(source->second);
    });
    if (!text.IsEmpty() && !text.Equal(script)) {
      SetNodeScript(object, text);
      {
        Data::CNodeDataAccessorContext scope;
        Controller::CNodeParam(object).SaveDataPorts();
      }
      Log(named, false);
    }
  }
  Data::CNodeDataAccessorContext scope;
  Data::SNodeData fallback(nullptr);
  Data::CNodeDefinition& definition = Data::CNodeDataAccessorContext::GetNodeDefinition(fallback, object);
  definition.WriteAll();
  definition.RefreshKeepingValues();
  Controller::CNodeParam(object).SaveDataPorts();
  gSDK->ResetObject(object);
  AddLocalizedLines(object);
}

void CContentFilesUpdater::AddLocalizedLines(KDObjectHandle node) {
  Data::SNodeData fallback(nullptr);
  const Data::CNodeDefinition& definition = Data::CNodeDataAccessorContext::GetNodeDefinition(fallback, node);
  const TXString& name = definition.GetNodeType();
  auto key = [&name](const char* part, const TXString& item) {
    TXString k = name;
    k += part;
    k += item;
    k += ".Description";
    return k;
  };
  fLocalizedText += Quoted(name + TXString(".Name"), definition.GetNodeLocalizedType());
  fLocalizedText += Quoted(name + TXString(".Description"), definition.GetNodeHelp());
  for (const Data::SPortDefinition& port : definition.GetInputPorts())
    fLocalizedText += Quoted(key(".PortIn.", port.name), port.description);
  for (const Data::SPortDefinition& port : definition.GetOutputPorts())
    fLocalizedText += Quoted(key(".PortOut.", port.name), port.description);
  for (const Data::SOIPControl& control : definition.GetControls())
    fLocalizedText += Quoted(key(".OIP.", control.varName), control.description);
}

void CScriptExporter::ExportFolder(const TXString& folderPath) {
  YCOMPtr<IFolderIdentifier> folder = FolderAt(folderPath);
  if (folderPath.IsEmpty() || !folder) return;
  FileListener listener([this](IFileIdentifier* file) {
    if (HasExtension(file, "ydx")) ExportDocument(file);
    return true;
  });
  folder->EnumerateContents(&listener, false);
}

void CScriptExporter::ExportDocument(IFileIdentifier* file) {
  const TXString library = LibraryFolderPath();
  IFolderIdentifier* parent = nullptr;
  TXString documentFolder, documentName;
  if (file->GetFolder(&parent) != 0 || !parent) return;
  parent->GetFullPath(documentFolder);
  parent->Release();
  if (file->GetFileNameWithoutExtension(documentName) != 0 || documentName.IsEmpty()) return;
  if (!documentFolder.IsEmpty() && documentFolder.GetLast() != u'/' && documentFolder.GetLast() != u'\\')
    documentFolder += "\\";
  Data::CNodeDataAccessorSuspension otherDocument;
  // A document that does not open is left alone: the walk below would
  // rewrite the nodes of the document that was active before and save them
  // under this file.
  if (!OpenDocument(file, false)) return;
  documentName = FileSafeName(documentName);
  TXString sourceFolderPath = documentFolder;
  sourceFolderPath += documentName;
  if (YCOMPtr<IFolderIdentifier> sources = FolderAt(sourceFolderPath)) {
    bool exists = false;
    if (sources->ExistsOnDisk(exists) == 0 && !exists) sources->CreateOnDisk();
  }
  documentName += "\\";
  // The path below the library folder, with backslashes.
  TXString below = documentFolder.EqualNoCase(library) || documentFolder.GetLength() < library.GetLength()
                       ? TXString()
                       : documentFolder.Mid(library.GetLength());
  below.Replace(TXString("/"), TXString("\\"));
  for (KDObjectHandle member : ContainerMembers()) {
    KDObjectHandle node = JD_FirstMemberObject(gHostCallBack, member);
    if (!IsNodeObject(node)) continue;
    TXString nodeName;
    {
      Data::CNodeDataAccessorContext scope;
      Data::SNodeData fallback(nullptr);
      nodeName = FileSafeName(Data::CNodeDataAccessorContext::GetNodeDefinition(fallback, node).GetNodeType());
    }
    nodeName += ".py";
    TXString header("#COMMAND;READONLYREFFILE;[YDLibDef]/");
    header += below;
    header += documentName;
    header += nodeName;
    header += ";\r\n";
    IndentScript(header);
    while (!header.IsEmpty() && (header.GetLast() == u' ' || header.GetLast() == u'\t')) header.DeleteLast();
    TXString script;
    GetNodeScript(node, script);
    if (script.Find(TXString("#COMMAND")) >= 0) {
      const int64_t end = script.Find(TXString("\r\n"));
      if (end >= 0) script.Delete(0, size_t(end) + 2);
    }
    TXString replaced = header;
    replaced += script;
    SetNodeScript(node, replaced);
    TXString sourcePath = sourceFolderPath;
    sourcePath += "\\";
    sourcePath += nodeName;
    // Written whole; the result is not checked (a source that could not be
    // written is made again by the next export).
    YCOMPtr<IFileIdentifier> source = QueryHost<IFileIdentifier>(IID_IFileIdentifier);
    if (source && source->Set(sourcePath) == 0) {
      source->AddRef();
      WriteTextFile(source.Get(), replaced);
    }
  }
  SaveAndClose(file);
}

}  // namespace Threadle::Tools
