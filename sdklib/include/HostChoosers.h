// The host's file and folder choosers (services/choosers.def holds their
// identifiers). Each query gives a new counted chooser; it is set up, run
// once and asked for what the user chose. Results are host error codes
// (HostFiling.h), 0 on success; the runs answer 0 when the user confirmed.
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "TXStringArray.h"

namespace Yardlow::Filing {

class YD_EXPORT_TYPE IFileChooserDialog : public IYDUnknown {
 public:
  virtual YDError SetTitle(const TXString& title) = 0;
  virtual YDError SetDefaultFileName(const TXString& name) = 0;
  virtual YDError SetDefaultFolder(IFolderIdentifier* folder) = 0;
  // Two switches whose meaning is the host's.
  virtual YDError SetFirstSwitch(bool on) = 0;
  virtual YDError SetSecondSwitch(bool on) = 0;
  virtual YDError GetSelectedFileCount(int32_t& count) = 0;
  // A new counted identifier of the chosen file at the index.
  virtual YDError GetSelectedFileName(int32_t index, IFileIdentifier** out) = 0;
  // Points the caller's identifier at the chosen file at the index.
  virtual YDError GetSelectedFile(int32_t index, IFileIdentifier* inOut) { return kFilingUnavailable; }
  virtual YDError ClearFilters() = 0;
  virtual YDError AddAllFilesFilter() = 0;
  // type: an extension such as "txt"; label: what the user sees.
  virtual YDError AddFilter(const TXString& type, const TXString& label) = 0;
  // The same one filter under the names the diagnostics' commands call it by.
  YDError AddSingleFilter(const TXString& type, const TXString& label) { return AddFilter(type, label); }
  YDError AddFilterExtensions(const TXString& types, const TXString& label) { return AddFilter(types, label); }
  virtual YDError RunOpenDialog() = 0;
  virtual YDError RunSaveDialog() = 0;
  // The open dialog and the count of its chosen files under the names the
  // cloud client calls them by.
  YDError RunDialog() { return RunOpenDialog(); }
  YDError GetSelectedCount(int32_t& count) { return GetSelectedFileCount(count); }
  // Closes the list of filters; and whether the open dialog hands out more
  // than one file.
  virtual YDError EndFilters() { return kFilingOK; }
  virtual YDError SetMultipleSelection(bool on) { return kFilingOK; }
  // The same switch under the name the building-model import calls it by.
  YDError SetSelectMultipleFiles(bool on) { return SetMultipleSelection(on); }
  // The extension a chosen name without one receives ("xml", no dot), and the filter shown
  // first (counted from 1 in the order they were added; 0 leaves the first one shown).
  virtual YDError SetDefaultExtension(const TXString& extension) { return kFilingOK; }
  virtual YDError SelectFilter(int32_t index) { return kFilingOK; }
  // A line of text shown above the chooser's list, apart from its title.
  virtual YDError SetPrompt(const TXString& prompt) { return kFilingOK; }
  // A file type the chooser offers besides its filters: a four-character
  // code, the first character in the highest byte ("TEXT", "RFA ").
  virtual YDError AddFileType(uint32_t type) { return kFilingOK; }
  // One filter of several extensions (joined by ";" into one filter), and
  // the end of the filters, under the names the layout exports give them.
  YDError AddFilterList(const TXStringArray& extensions, const TXString& description) {
    TXString joined;
    for (size_t i = 0; i < extensions.GetSize(); ++i) {
      if (i) joined += ";";
      joined += extensions[i];
    }
    return AddFilter(joined, description);
  }
  YDError FinishFilters() { return EndFilters(); }
};

class YD_EXPORT_TYPE IFolderChooserDialog : public IYDUnknown {
 public:
  virtual YDError SetTitle(const TXString& title) = 0;
  virtual YDError SetPrompt(const TXString& prompt) = 0;
  // Points the caller's identifier at the chosen folder.
  virtual YDError GetSelectedPath(IFolderIdentifier* inOut) = 0;
  virtual YDError Run() = 0;
  // The folder the chooser opens at.
  virtual YDError SetStartFolder(IFolderIdentifier* folder) { return kFilingOK; }
  // The start folder and the run under the names some callers give them.
  YDError SetDefaultFolder(IFolderIdentifier* folder) { return SetStartFolder(folder); }
  YDError RunDialog() { return Run(); }
  // The prompt and the chosen folder under the names the diagnostics give
  // them.
  YDError SetDescription(const TXString& text) { return SetPrompt(text); }
  YDError GetSelectedFolder(IFolderIdentifier* inOut) { return GetSelectedPath(inOut); }
};

}  // namespace Yardlow::Filing
