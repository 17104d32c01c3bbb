// The cloud communicator service (YCSCommunicator.h).
#include "YCSCommunicator.h"

#include <fstream>
#include <string>

#include "HostChoosers.h"
#include "HostServices.h"
#include "IHostCloudServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Preparation.h"
#include "TXResourceString.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace YCSClientModule {

using namespace Yardlow::Filing;

namespace {

// The name serves twice: LaunchSkyport opens the folder of this name, and YCSFolderListener
// requires it as the beginning of the program's file name. Changing it changes both searches.
const TXString kInstallFolder("Yardlow Cloud Services");
// Category and key of the setting that LaunchSkyport reads before it asks the user and writes
// after the user has chosen; both sides must use the same pair.
const TXString kSettingCategory("YardlowCloudServices");
const TXString kSettingKey("SkyportApplicationPath");

std::string Utf8(const TXString& text) { return text.GetStdString(kTXEncodingUTF8); }

// With skipEmpty the array can be shorter than list; without it each entry keeps its position. An
// empty list gives [] and not null, because the array kind is set at the start.
Json::Value StringArray(const TXStringArray& list, bool skipEmpty) {
  Json::Value array(Json::arrayValue);
  for (const TXString& s : list)
    if (!skipEmpty || !s.IsEmpty()) array.append(Utf8(s));
  return array;
}

// A null params leaves the member out of the request, while an empty object would be sent as it
// is. FillEnvelope has to run before SendRequest, which takes the request as const. The very first
// call of Preparation() constructs the client and so sends a request of its own ahead of this one.
Json::Value Request(const char* method, Json::Value params = Json::Value()) {
  Json::Value request;
  if (!params.isNull()) {
    request = Json::Value(Json::objectValue);
    request["params"] = params;
  }
  Preparation().FillEnvelope(request, TXString(method));
  return Preparation().SendRequest(request);
}

// Nothing comes back from SendNotification, so the operations built on this cannot tell their
// callers whether the application received the message.
void Notify(const char* method, Json::Value params = Json::Value()) {
  Json::Value request;
  if (!params.isNull()) {
    request = Json::Value(Json::objectValue);
    request["params"] = params;
  }
  Preparation().SendNotification(request, TXString(method));
}

// The id must belong to interface T, since the cast to void** hides a mismatch from the compiler.
// A pointer that is not null has to be given back through Drop.
template <class T>
T* Query(const YDIID& id) {
  T* out = nullptr;
  if (JD_YDQueryInterface(id, reinterpret_cast<void**>(&out)) != 0) return nullptr;
  return out;
}

// Clears the caller's pointer after the release, so a second Drop does nothing. Null is accepted,
// which lets callers drop what a failed Query left.
template <class T>
void Drop(T*& p) {
  if (p) p->Release();
  p = nullptr;
}

}  // namespace

// Lengths are checked before Left and Right cut the name. The folder's name has 22 characters:
// "yardlow cloud services desktop.EXE" matches by its first 22 and last 3, while "readme.txt" is
// too short and answers 0. A match leaves its name in the listener and answers 1.
int32_t YCSFolderListener::VisitFile(IFileIdentifier* file, intptr_t, intptr_t) {
  TXString fileName;
  if (!file || file->GetFileName(fileName) != kFilingOK) return 0;
  size_t n = kInstallFolder.GetLength();
  if (fileName.GetLength() >= n && fileName.GetLength() >= 3 && fileName.Left(n) == kInstallFolder &&
      fileName.Right(3) == TXString("exe")) {
    name = fileName;
    return 1;
  }
  return 0;
}

// Tries the install folder, then the saved path, then the user's choice, each later way running
// while found is still false. All three put their result into the one file object that is launched
// at the end. The answer is 0 in every case, a cancelled dialog included, so a caller has to ask
// for the state again.
int32_t CYCSCommunicator::LaunchSkyport() {
  IFolderIdentifier* folder = Query<IFolderIdentifier>(IID_IFolderIdentifier);
  IFileIdentifier* file = Query<IFileIdentifier>(IID_IFileIdentifier);
  bool found = false;
  if (folder && folder->Set(1, false, kInstallFolder) == kFilingOK) {
    YCSFolderListener listener;
    folder->EnumerateContent(&listener, false);
    if (!listener.name.IsEmpty() && file && file->SetByFolder(folder, listener.name) == kFilingOK) {
      bool exists = false;
      found = file->ExistsOnDisk(exists) == kFilingOK && exists;
    }
  }
  // The saved path counts when Set accepts it and the file exists; the path of a program removed
  // since then leads on to the dialog.
  if (!found && file && gSDK) {
    TXString saved;
    gSDK->GetSavedSetting(kSettingCategory, kSettingKey, saved);
    if (!saved.IsEmpty() && file->Set(saved) == kFilingOK) {
      bool exists = false;
      found = file->ExistsOnDisk(exists) == kFilingOK && exists;
    }
  }
  if (!found) {
    // Ask the user where the application is.
    IFileChooserDialog* chooser = Query<IFileChooserDialog>(IID_IFileChooserDialog);
    // ok carries the first failure through the chain: && skips the calls after it, so a null
    // chooser is not touched and a dialog that could not be set up is not shown.
    bool ok = chooser != nullptr;
    ok = ok && chooser->SetTitle(TXModuleStringResource("YCSCommunicator", "RunSkyportDialogTitle", 2)) == 0;
    ok = ok && chooser->AddFilter(TXString("exe"), TXModuleStringResource("YCSCommunicator", "RunSkyportFilterLabel", 2)) == 0;
    // The one filter just added (the host counts its filters from 1).
    ok = ok && chooser->SelectFilter(1) == 0;
    if (ok) {
      IFolderIdentifier* start = Query<IFolderIdentifier>(IID_IFolderIdentifier);
      IApplicationFolders* folders = Query<IApplicationFolders>(IID_IApplicationFolders);
      // Without a start folder the dialog is not run at all. Both objects are dropped whichever
      // part failed.
      ok = start && folders && folders->GetBaseFolder(start, false) == 0 && chooser->SetDefaultFolder(start) == 0;
      Drop(folders);
      Drop(start);
    }
    int32_t count = 0;
    if (ok && chooser->RunDialog() == 0 && chooser->GetSelectedCount(count) == 0 && count == 1 && file) {
      // A confirmed choice of one file is taken as it stands: the file handed
      // back is stored and started whatever the two calls answer.
      TXString path;
      chooser->GetSelectedFile(0, file);
      file->GetFullPath(path);
      if (gSDK) gSDK->SetSavedSetting(kSettingCategory, kSettingKey, path);
      found = true;
    }
    Drop(chooser);
  }
  // Each branch that sets found has tested file first, so file is not null here. The launch has to
  // come before the reference is dropped.
  if (found) file->LaunchApplication();
  Drop(file);
  Drop(folder);
  return 0;
}

// Where s3 falls back to the empty text, a dropbox member that is no text becomes "noIntegration";
// an empty dropbox text stays empty. Member returns references, so reply stays in a local until
// both are read.
int32_t CYCSCommunicator::GetStorages(TXString& s3, TXString& dropbox) {
  Json::Value reply = Request("getStorages");
  const Json::Value& result = Member(reply, "result");
  s3 = TextOf(Member(result, "s3"));
  const Json::Value& d = Member(result, "dropbox");
  dropbox = d.isString() ? TextOf(d) : TXString("noIntegration");
  return 0;
}

int32_t CYCSCommunicator::PublishFiles(const TXString& publishYdx, const TXString& outputDirectory,
                                       const TXString& publishJson, const TXString& storageType,
                                       const bool& deleteTaskFiles, const TXString& currentFile,
                                       const TXString& logFile) {
  Json::Value params(Json::objectValue);
  params["publishYdx"] = Utf8(publishYdx);
  params["outputDirectory"] = Utf8(outputDirectory);
  params["publishJson"] = Utf8(publishJson);
  params["storageType"] = Utf8(storageType);
  params["deleteTaskFiles"] = deleteTaskFiles;
  params["currentFile"] = Utf8(currentFile);
  params["logFile"] = Utf8(logFile);
  Notify("publishFiles", params);
  return 0;
}

// Empty entries are left out of the three arrays, and an existing file is replaced. An empty path
// or a file that cannot be opened ends the call with 0 as well.
int32_t CYCSCommunicator::CreateJSONFile(const TXStringArray& files, const TXStringArray& refFiles,
                                         const TXStringArray& refMissingFiles, const TXString& path) {
  if (path.IsEmpty()) return 0;
  Json::Value root(Json::objectValue);
  root["files"] = StringArray(files, true);
  root["refFile"] = StringArray(refFiles, true);
  root["refMissingFile"] = StringArray(refMissingFiles, true);
  std::ofstream out(Utf8(path), std::ios::binary | std::ios::trunc);
  if (!out) return 0;
  Json::StyledStreamWriter writer("\t");
  writer.write(out, root);
  return 0;
}

// Paths equal but for case are sent once, in their first spelling: "A", "a", "B" go out as
// ["A","B"]. The outputs are still filled per entry of localPaths, looked up by the caller's own
// spelling, so both grow by the same count and stay parallel to the input. They are appended to,
// not cleared.
int32_t CYCSCommunicator::GetRelativePaths(const TXStringArray& localPaths, const TXString& storageType,
                                           TXStringArray& relativePaths, TXStringArray& invalidPaths) {
  if (!Preparation().IsRunning()) return 1;
  TXStringArray unique;
  for (const TXString& p : localPaths)
    if (unique.Find(p, true) < 0) unique.Append(p);
  Json::Value params(Json::objectValue);
  params["localPaths"] = StringArray(unique, false);
  params["storageType"] = Utf8(storageType);
  Json::Value reply = Request("getRelativePaths", params);
  const Json::Value& result = Member(reply, "result");
  const Json::Value& relative = Member(result, "relative_paths");
  const Json::Value& invalid = Member(result, "invalid_paths");
  // Overwritten on each pass, so after the loop it holds the reason of the last path alone; that
  // one decides between 15 and 0.
  std::string lastReason;
  for (const TXString& p : localPaths) {
    std::string key = Utf8(p);
    relativePaths.Append(TextOf(Member(relative, key.c_str())));
    const Json::Value& bad = Member(invalid, key.c_str());
    invalidPaths.Append(bad.isNull() ? TXString() : p);
    lastReason = bad.isString() ? bad.asString() : std::string();
  }
  return !localPaths.IsEmpty() && lastReason == "Invalid characters" ? 15 : 0;
}

int32_t CYCSCommunicator::ShowLoginDialog() {
  if (!Preparation().IsRunning()) return 1;
  Notify("showLoginDialog");
  return 0;
}

// After three or more time-outs the count starts again at 0 before the refresh, so the question is
// put afresh and a new time-out counts as the first.
int32_t CYCSCommunicator::IsLoggedIn(bool& value) {
  CPreparation& p = Preparation();
  if (p.GetNotRespondingCount() > 2) p.SetNotRespondingCount(0);
  p.Refresh();
  value = p.IsLoggedIn();
  return 0;
}

int32_t CYCSCommunicator::IsSkyportRunning(bool& value) {
  value = Preparation().IsRunning();
  return 0;
}

int32_t CYCSCommunicator::IsDropboxRunning(bool& value) {
  // The temporary reply lives until the end of this statement, and BoolOf has made its own value
  // by then. Do not keep the reference Member returns here in a variable.
  value = BoolOf(Member(Request("isDropboxRunning"), "result"));
  return 0;
}

int32_t CYCSCommunicator::IntegrateDropbox() {
  if (!Preparation().IsRunning()) return 1;
  Notify("integrateDropbox");
  return 0;
}

int32_t CYCSCommunicator::GetDropboxAccessType(TXString& type) {
  type = TextOf(Member(Request("getDropboxAccessType"), "result"));
  return 0;
}

int32_t CYCSCommunicator::InvalidateState() {
  Preparation().Invalidate();
  return 0;
}

int32_t CYCSCommunicator::ShowStatusDialog() {
  Notify("showStatusDialog");
  return 0;
}

// An element that is no text becomes an empty status, which keeps the later ones in position:
// ["synced",3,"pending"] gives three entries. A result that is no array adds nothing and still
// answers 0.
int32_t CYCSCommunicator::GetSyncStatus(const TXStringArray& files, const TXStringArray&, TXStringArray& statuses) {
  if (!Preparation().IsRunning()) return 1;
  Json::Value params(Json::objectValue);
  params["files"] = StringArray(files, false);
  Json::Value reply = Request("getSyncStatus", params);
  const Json::Value& result = Member(reply, "result");
  if (result.isArray())
    for (const Json::Value& v : result) statuses.Append(TextOf(v));
  return 0;
}

int32_t CYCSCommunicator::SynchronizeFiles(const TXStringArray& files) {
  Json::Value params(Json::objectValue);
  params["files"] = StringArray(files, false);
  Notify("synchronizeFiles", params);
  return 0;
}

// Reads the stored flag without a refresh, so it tells how the last exchange went.
int32_t CYCSCommunicator::IsSkyportResponding(bool& value) {
  value = Preparation().IsResponding();
  return 0;
}

// A link member settles the answer before error is looked at. Answers are 0 with a link, 2 for
// "NOTFOUND" or "PENDING", 51 for "BADPATH" and 1 for the rest, a missing result included. link is
// written on 0 only.
int32_t CYCSCommunicator::GetShareableLink(const TXString& localPath, const TXString& storageType, TXString& link) {
  Json::Value params(Json::objectValue);
  params["localPath"] = Utf8(localPath);
  params["storageType"] = Utf8(storageType);
  Json::Value reply = Request("getShareableLink", params);
  const Json::Value& result = Member(reply, "result");
  if (result.isNull()) return 1;
  const Json::Value& l = Member(result, "link");
  if (!l.isNull()) {
    link = TextOf(l);
    return 0;
  }
  const Json::Value& error = Member(result, "error");
  if (!error.isString()) return 1;
  std::string e = error.asString();
  if (e == "NOTFOUND" || e == "PENDING") return 2;
  if (e == "BADPATH") return 51;
  return 1;
}

int32_t CYCSCommunicator::GeneratePanorama(const TXString& ydxFilePath, const TXString& resultFilePath,
                                           const TXString& storageType, uint32_t renderMode, int32_t renderStyle,
                                           uint32_t resolutionWidth, bool deleteSource) {
  Json::Value params(Json::objectValue);
  params["ydxFilePath"] = Utf8(ydxFilePath);
  params["resultFilePath"] = Utf8(resultFilePath);
  params["storageType"] = Utf8(storageType);
  // The explicit types pick the signed or unsigned JSON number, so a renderStyle of -1 goes out as
  // -1.
  params["renderMode"] = Json::UInt(renderMode);
  params["renderStyle"] = Json::Int(renderStyle);
  params["resolutionWidth"] = Json::UInt(resolutionWidth);
  params["deleteSource"] = deleteSource;
  Notify("generatePanorama", params);
  return 0;
}

int32_t CYCSCommunicator::StartGenericJob(const TXString& operation, const TXString& sourceFiles,
                                          const TXString& refFiles, const TXString& resultFilePath,
                                          const TXString& storageType, const TXString& options,
                                          const TXString& workspaceName, bool deleteSource) {
  Json::Value params(Json::objectValue);
  params["operation"] = Utf8(operation);
  params["sourceFiles"] = Utf8(sourceFiles);
  params["refFiles"] = Utf8(refFiles);
  params["resultFilePath"] = Utf8(resultFilePath);
  params["storageType"] = Utf8(storageType);
  params["options"] = Utf8(options);
  params["workspaceName"] = Utf8(workspaceName);
  params["deleteSource"] = deleteSource;
  Notify("startGenericJob", params);
  return 0;
}

// The host account comes first: if it is still signed out after one SignIn, the answer is 1 and
// the application is not asked. Otherwise 0 means the application reports a sign-in, and 3 that it
// does not, even after a launch.
int32_t CYCSCommunicator::EnsureLoggedIn() {
  IHostCloudSignIn* signIn = Query<IHostCloudSignIn>(IID_IHostCloudSignIn);
  if (!signIn) return 1;
  int32_t result = 3;
  signIn->Refresh();
  if (!signIn->IsSignedIn()) signIn->SignIn();
  if (!signIn->IsSignedIn()) {
    result = 1;
  } else {
    bool value = false;
    IsLoggedIn(value);
    if (value) {
      result = 0;
    } else {
      // IsLoggedIn has just refreshed the state these two read. An application that timed out is
      // not responding and is not launched a second time; one that is simply absent is. The
      // sign-in is then asked again in either case.
      bool responding = false, running = false;
      IsSkyportResponding(responding);
      IsSkyportRunning(running);
      if (responding && !running) LaunchSkyport();
      IsLoggedIn(value);
      result = value ? 0 : 3;
    }
  }
  Drop(signIn);
  return result;
}

}  // namespace YCSClientModule
