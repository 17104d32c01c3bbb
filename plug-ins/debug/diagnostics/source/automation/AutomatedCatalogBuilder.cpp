/*
 * Polls a text file of words and values and sends the host one catalogue request for each accepted
 * "build_catalog", writing the outcome beside the libraries. The poll stores folder and library
 * type in members as their words come, and BuildCatalog works from those members, so both must be
 * set before the build word. They outlive a poll, as does the command file's identifier, which the
 * destructor releases. A break in the reading loop ends that poll and leaves the remaining lines
 * unread.
 */
#include "automation/AutomatedCatalogBuilder.h"

#include <cstdlib>

#include "HostCatalogRequest.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"

namespace Automation {

using Yardlow::Filing::IFileIdentifier;
using Yardlow::Filing::IFolderIdentifier;
using Yardlow::Filing::IStdFile;

namespace {
constexpr int32_t kApplicationFolder = 1;
void ExitProcess(int code) { std::exit(code); }
CAutomatedCatalogBuilder::ExitFunction gExit = &ExitProcess;
}  // namespace

// Null restores ExitProcess, so gExit can be called without a test.
void CAutomatedCatalogBuilder::SetExitFunction(ExitFunction function) { gExit = function ? function : &ExitProcess; }

// On false, code is left as the caller set it.
bool LibraryGroupOf(const TXString& type, int16_t& code) {
  if (type == "DefaultContent") {
    code = Yardlow::kLibraryGroupDefaultContent;
  } else if (type == "PackageContent") {
    code = Yardlow::kLibraryGroupPackageContent;
  } else if (type == "TellisContent") {
    code = Yardlow::kLibraryGroupTellisContent;
  } else {
    return false;
  }
  return true;
}

CAutomatedCatalogBuilder::~CAutomatedCatalogBuilder() {
  if (fCommandFile) fCommandFile->Release();
}

void CAutomatedCatalogBuilder::BuildFunctions() {
  AddFunction("This is a feature that listens for a command file 'CatalogBuildInfo.txt' in the application folder.",
              [this] { PollBuildInfoFile(); });
}

void CAutomatedCatalogBuilder::PollBuildInfoFile() {
  if (!fCommandFile) {
    YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
    if (!file) return;
    file->SetInStandardFolder(kApplicationFolder, false, TXString("CatalogBuildInfo.txt"));
    // Detach hands the reference to the raw member, so the identifier lasts until the builder is
    // destroyed and later polls skip the lookup.
    fCommandFile = file.Detach();
  }
  bool exists = false;
  if (fCommandFile->ExistsOnDisk(exists) != 0 || !exists) return;
  YCOMPtr<IStdFile> reader = QueryHostInterface<IStdFile>(IID_IStdFile);
  if (!reader || reader->OpenRead(fCommandFile, false) != 0) return;
  TXString line;
  TXString value;
  while (reader->ReadStringLine(line) == 0) {
    if (line == "libraries_dir") {
      // The value line is consumed here and so is not taken for a command word. At the end of the
      // file the earlier folder stays and is checked again.
      if (reader->ReadStringLine(value) == 0) fLibrariesFolder = value;
      YCOMPtr<IFolderIdentifier> folder = QueryHostInterface<IFolderIdentifier>(IID_IFolderIdentifier);
      if (!folder) break;
      bool there = false;
      if (folder->Set(fLibrariesFolder) != 0 || folder->ExistsOnDisk(there) != 0 || !there) break;
    } else if (line == "library_type") {
      if (reader->ReadStringLine(value) == 0) fLibraryType = value;
      int16_t code = 0;
      if (!LibraryGroupOf(fLibraryType, code)) break;
    } else if (line == "build_catalog") {
      if (!BuildCatalog()) break;
    }
  }
  reader->Close();
}

bool CAutomatedCatalogBuilder::BuildCatalog() {
  int16_t code = 0;
  if (!LibraryGroupOf(fLibraryType, code)) return false;
  if (fLibrariesFolder.IsEmpty()) return false;
  Yardlow::CatalogBuildRequest request;
  request.libraryGroup = code;
  request.rootFolder = fLibrariesFolder;
  // Only 1 counts as success, so a request that leaves result alone is reported as "Failure".
  int32_t result = 0;
  // A step without a service the host should offer is left out, and the
  // poll ends.
  if (!gSDK) return false;
  gSDK->HostRequest(Yardlow::kBuildLibraryCatalogRequest, &request, &result);
  TXString status(result == 1 ? "Catalog ready" : "Failure");
  // A folder of C:\libs gives C:\libs\output.txt.
  TXString path = fLibrariesFolder;
  path += "\\";
  path += "output.txt";
  YCOMPtr<IFileIdentifier> file = QueryHostInterface<IFileIdentifier>(IID_IFileIdentifier);
  YCOMPtr<IStdFile> writer = QueryHostInterface<IStdFile>(IID_IStdFile);
  if (!file || !writer) return false;
  // A path the file cannot be pointed at is a result file that cannot be
  // opened for writing.
  if (file->Set(path) != 0 || writer->OpenWrite(file.Get(), false, false) != 0) {
    gExit(1);
    // Reached only when the exit function returns, as an observer may; true lets the poll read on.
    return true;
  }
  writer->WriteStringLine(status);
  writer->Close();
  return true;
}

}  // namespace Automation
