#include "threadle/controller/ReferencedFiles.h"

#include <string>

#include "ISDK.h"
#include "ModuleLink.h"
#include "YCOMPtr.h"
#include "threadle/controller/CommandRecords.h"
#include "threadle/data/HostQuery.h"
#include "threadle/data/ModuleStrings.h"
#include "threadle/data/PyExecuteScript.h"
#include "threadle/data/ScriptText.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Threadle {

using namespace Yardlow::Filing;

namespace {

YCOMPtr<IFileIdentifier> FileNamed(const TXString& path) {
  YCOMPtr<IFileIdentifier> file = QueryHost<IFileIdentifier>(IID_IFileIdentifier);
  if (file && file->Set(ResolveLibraryPathAlias(path)) != 0) file.Reset();
  return file;
}

bool Exists(IFileIdentifier* file) {
  bool exists = false;
  return file->ExistsOnDisk(exists) == 0 && exists;
}

void Inform(const char* key) {
  gSDK->ShowAlert(ThreadleString(key), TXString(), false, TXString(), TXString(), TXString());
}

// A question with OK and Cancel; true for OK.
bool AskOK(const char* key) {
  return gSDK->ShowAlertQuestion(ThreadleString(key), TXString(), 1, ThreadleString("OKText"),
                                 ThreadleString("CancelText"), TXString(), TXString(), TXString(), TXString(),
                                 TXString()) != 0;
}

// Whether the node's script is to go into the file; the host may answer
// from the user's remembered choice.
bool AskWrite() {
  return gSDK->ShowAlertQuestion(ThreadleString("RefFileInformation"), TXString(), 1, ThreadleString("YesText"),
                                 ThreadleString("NoText"), TXString(), TXString(), TXString("Threadle"),
                                 TXString("RefFileInfoAlert"), ThreadleString("ReffileSuppressDlg")) != 0;
}

// Line ends become "\r\n" once: a script that has them already keeps them.
// Turning every "\n" into "\r\n" again would give a script checked a second
// time (an edited script is stored as checked) "\r\r\n" line ends, which
// corrupts them and makes it differ from its own file.
void UseFileLineEnds(TXString& script) {
  script.Replace(TXString("\r\n"), TXString("\n"));
  script.Replace(TXString("\n"), TXString("\r\n"));
}

bool WriteOrTell(IFileIdentifier* file, const TXString& script) {
  file->AddRef();
  if (WriteTextFile(file, script)) return true;
  AskOK("AlertCouldnotbeWritten");
  return false;
}

}  // namespace

// Through the host's standard file: open, the whole text, close. The raw
// file service is not used here: the standard file reads the whole text in
// one call. A referenced file is outside input that becomes a
// node's script, is stored in the document and run: a text over the
// module's file limit is refused (emptied, false) rather than taken whole
// into the drawing.
bool ReadTextFile(IFileIdentifier* file, TXString& text) {
  text.Clear();
  if (!file) return false;
  YCOMPtr<IStdFile> in = QueryHost<IStdFile>(IID_IStdFile);
  bool read = false;
  if (in && in->OpenRead(file, true) == 0) {
    read = in->ReadText(text) == 0;
    read = in->Close() == 0 && read;
  }
  file->Release();
  if (read && size_t(text.GetLength()) <= kMaxTextFile) return true;
  text.Clear();
  return false;
}

// Through the host's standard file: open for writing, the text as it
// stands, close; true only when all three succeed.
bool WriteTextFile(IFileIdentifier* file, const TXString& text) {
  if (!file) return false;
  YCOMPtr<IStdFile> out = QueryHost<IStdFile>(IID_IStdFile);
  bool written = false;
  if (out && out->OpenWrite(file, false, true) == 0) {
    written = out->WriteString(text, 0) == 0;
    written = out->Close() == 0 && written;
  }
  file->Release();
  return written;
}

bool ReadReferencedFile(const TXString& script, TXString& text,
                        const std::function<void(IFileIdentifier*)>& callback) {
  if (!HasCommandRecord(script)) return false;
  const std::vector<TXString> fields = SplitCommandRecord(script);
  if (fields.size() < 3) return false;
  YCOMPtr<IFileIdentifier> file = FileNamed(fields[2]);
  if (!file) return false;
  if (callback) {
    file->AddRef();
    callback(file.Get());
    file->Release();
  }
  if (Exists(file.Get())) {
    file->AddRef();
    ReadTextFile(file.Get(), text);
  }
  return !text.IsEmpty();
}

bool CheckReferencedFile(KDObjectHandle node, bool interactive, TXString& script, bool& readOnly, bool& differs) {
  readOnly = false;
  differs = true;
  if (!HasCommandRecord(script)) return true;
  const std::vector<TXString> fields = SplitCommandRecord(script);
  if (fields.size() < 3) return true;
  // A script copied from a node names no file: it is checked as one without
  // a record, and no question about a missing file is asked.
  if (fields[1].EqualNoCase(TXString("DOCUMENT")) || fields[1].EqualNoCase(TXString("FILE"))) return true;
  return CheckReferencedFileRecord(node, fields, script, interactive, readOnly, differs);
}

bool CheckReferencedFileRecord(KDObjectHandle node, const std::vector<TXString>& fields, TXString& script,
                               bool interactive, bool& readOnly, bool& differs) {
  const TXString kind = fields.size() > 1 ? fields[1] : TXString();
  readOnly = kind.EqualNoCase(TXString("READONLYREFFILE"));
  differs = false;
  const bool writable = kind.EqualNoCase(TXString("REFFILE"));
  if (!gSDK || fields.size() < 3) return false;
  YCOMPtr<IFileIdentifier> file = FileNamed(fields[2]);
  // Without the host's text-file service nothing can be read or written:
  // the check fails before any question.
  if (!file || !QueryHost<IStdFile>(IID_IStdFile)) return false;

  if (!Exists(file.Get())) {
    if (writable) {
      Inform("RefFileNotFound");
      if (!AskWrite()) return false;
      IFolderIdentifier* folder = nullptr;
      if (file->GetParentFolder(&folder) == 0 && folder) {
        bool exists = true;
        if (folder->ExistsOnDisk(exists) == 0 && !exists) folder->CreateOnDisk();
        folder->Release();
      }
      // The file takes the script with the line ends it keeps.
      UseFileLineEnds(script);
      differs = WriteOrTell(file.Get(), script);
      return differs;
    }
    if (!AskOK("RefFileNotFound")) return false;
    differs = readOnly = true;
    return true;
  }

  TXString text;
  file->AddRef();
  const bool read = ReadTextFile(file.Get(), text);
  // The file's own record kind, when it opens with one.
  const std::vector<TXString> own = SplitCommandRecord(text, text.GetLength());
  const TXString fileKind = own.size() >= 2 ? own[1] : kind;
  const bool fileWritable = fileKind.EqualNoCase(TXString("REFFILE"));
  const TXString nodeType = YDFC::YDObjects::YDParametricObj(node).GetParamString(TXString("NodeType"));
  const bool typeNamed = ResolveLibraryPathAlias(fields[2]).Find(nodeType + TXString(".py")) >= 0;

  UseFileLineEnds(script);
  UnindentScript(text);
  IndentScript(text);
  differs = !script.EqualNoCase(text);

  if (!interactive || (!writable && !readOnly)) return read;
  if (writable && differs) {
    if (!typeNamed) {
      if (!AskWrite()) return false;
      return WriteOrTell(file.Get(), script);
    }
    if (fileWritable) return WriteOrTell(file.Get(), script);
    const bool ok = AskOK("ReadOnlyReFFile");
    readOnly = differs = true;
    return ok;
  }
  if (readOnly && differs) {
    if (fileWritable) {
      const bool written = WriteOrTell(file.Get(), script);
      if (written) readOnly = differs = false;
      return written;
    }
    return AskOK("ReadOnlyReFFile");
  }
  return read;
}

}  // namespace Threadle
