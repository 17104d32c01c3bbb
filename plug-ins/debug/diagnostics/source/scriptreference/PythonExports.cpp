// Text exports for tools outside the host: the Python stub module "ys.py",
// the "StandardMethodDefs.def" list and the Python function list
// "python.out".
#include "CFormatString.h"
#include "HostChoosers.h"
#include "HostQuery.h"
#include "TXResourceString.h"
#include "scriptreference/PyExporter.h"
#include "scriptreference/ScriptTypes.h"
#include "scriptreference/YSExport.h"

namespace YSFR::Data {

using namespace Yardlow::Filing;

namespace {

bool IsRoutine(const CItemData& item) { return item.GetImplemented() && (item.GetType() == 0 || item.GetType() == 1); }

// Runs the chooser (open or save form); false when the user cancels. A
// prompt is shown above the chooser's list when one is given. `file` is the
// chosen file, null when none can be taken.
bool ChooseFile(const TXString& title, const TXString& defaultName, bool save, YCOMPtr<IFileIdentifier>& file,
                const TXString& prompt = TXString()) {
  file = nullptr;
  auto chooser = QueryHostInterface<IFileChooserDialog>(IID_IFileChooserDialog);
  if (!chooser) return false;
  chooser->SetTitle(title);
  if (!prompt.IsEmpty()) chooser->SetPrompt(prompt);
  chooser->SetDefaultFileName(defaultName);
  chooser->EndFilters();
  if ((save ? chooser->RunSaveDialog() : chooser->RunOpenDialog()) != 0) return false;
  IFileIdentifier* chosen = nullptr;
  if (chooser->GetSelectedFileName(0, &chosen) == 0 && chosen) file.Attach(chosen);  // handed out counted
  return true;
}

std::vector<TXString> SplitLines(const TXString& text) { return SplitParts(text, TXString("\n")); }

}  // namespace

void CYSExport::UpdatePythonStubFile(CItemsProvider& database) {
  const TXString ask("Select the ys.py file to update");
  YCOMPtr<IFileIdentifier> file;
  if (!ChooseFile(ask, TXString("ys.py"), false, file, ask)) return;
  // Only a cancel stops: a file that cannot be taken or opened gets none of
  // the lines, and the database is still sorted.
  CStdFileWrapper writer;
  IFileIdentifier* id = file.Detach();
  writer.Open(id, 0);
  database.Sort(kSortByName);
  WriteFileHeader(writer, Banner(), true);
  writer.WriteLines({TXString(), TXString("# This file contains definitions for functions inside ys module"),
                     TXString("# Here all the functions are empty because this file is used just to provide help"),
                     TXString("# All the functions are implemented inside yardlow"), TXString("#"),
                     TXString("# This file must be used as help tool from the IDE so it can report information about "
                              "the functions"),
                     TXString(), TXString()});
  for (size_t i = 0; i < database.GetItemsCount(); ++i) {
    const CItemData& item = database.GetItem(i);
    if (!IsRoutine(item) || item.GetLowLevel()) continue;
    TXString description = ExpandDocLinks(database, item, item.GetDescription(), false, false);
    description.Replace(TXString("<BR>"), TXString("\n"));
    description.Replace(TXString("\r"), TXString());
    CPyExporter(item).WriteStubEntry(writer, SplitLines(description));
  }
  writer.Close();
}

void CYSExport::ExportStandardMethodDefs(CItemsProvider& database, ProgressRef) {
  YCOMPtr<IFileIdentifier> file;
  if (!ChooseFile(TXIndexedResourceString(11001, 25, 0).GetText(), TXString("StandardMethodDefs.def"), true, file) ||
      !file)
    return;
  CStdFileWrapper writer;
  IFileIdentifier* id = file.Detach();
  if (writer.Open(id, 0) != 0) return;
  CItemsProvider copy(database);
  copy.Sort(kSortByName);
  for (size_t i = 0; i < copy.GetItemsCount(); ++i) {
    const CItemData& item = copy.GetItem(i);
    if (!IsRoutine(item)) continue;
    writer.WriteLine(TXString("#") + item.GetName());
    TXString signature("@");
    if (item.GetParamCount() > 0) signature += TXString("(") + GetParamDeclaration(item) + TXString(")");
    if (item.GetType() == 1) signature += TXString(" : ") + item.GetReturnType();
    writer.WriteLine(signature);
    TXString description = ExpandDocLinks(copy, item, item.GetOwnDescription(), false, true);
    description.Replace(TXString("<BR>"), TXString());
    for (TXString part : SplitLines(description)) {
      part.Replace(TXString("\n"), TXString(" "));
      part.Replace(TXString("\r"), TXString(" "));
      part.Trim();
      if (part.IsEmpty()) continue;
      for (size_t at = 0; at < part.GetLength(); at += 100) {
        TXString piece = part.Mid(at, 100);
        piece.TrimRight();
        writer.WriteLine(TXString("%") + piece);
      }
    }
  }
  writer.Close();
}

void CYSExport::ExportPythonOut(CItemsProvider& database) {
  fMessages.clear();
  try {
    CItemsProvider copy(database);
    WritePythonOutFile(copy);
  } catch (...) {
  }
}

void CYSExport::WritePythonOutFile(CItemsProvider& database) {
  database.Sort(kSortByCategoryAndName);
  auto folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
  auto file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  if (!folder || !file || folder->SetBySpecifier(2, true, TXString()) != 0 ||
      file->SetInFolder(folder.Get(), TXString("python.out")) != 0)
    return;
  CStdFileWrapper writer;
  IFileIdentifier* id = file.Get();
  id->AddRef();
  writer.Open(id, 0);
  TXString text;
  for (size_t i = 0; i < database.GetItemsCount(); ++i) {
    const CItemData& item = database.GetItem(i);
    if (!IsRoutine(item)) continue;
    TXString result;
    const TXString arguments = GetCallSignature(item, result);
    text += TXString("YS:") + item.GetName() + TXString("\tdef ys.") + item.GetName() + TXString("(") + arguments +
            TXString("):<br>    return ") + (result.IsEmpty() ? TXString("None") : result) + TXString("\n");
  }
  writer.WriteLine(text);
  writer.Close();
  // The export ends with the folder's argument-less operation that follows
  // its delete. The folder interface's own layout keeps one operation
  // between the delete and the copy (which takes a destination): that is
  // the refresh, so the host sees the new file.
  folder->Refresh();
}

}  // namespace YSFR::Data
