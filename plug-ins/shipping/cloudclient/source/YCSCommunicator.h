// The cloud communicator service that other modules ask the host for: each
// operation is one request or notification to the desktop cloud
// application, or a question of the connection state, through gPreparation.
#pragma once

#include "HostFiling.h"
#include "IYCSCommunicator.h"
#include "IYDUnknown.h"

namespace YCSClientModule {

// Finds the desktop application's program in its install folder: the first
// file whose name begins with the folder's name and ends with "exe" (case
// ignored).
class YCSFolderListener : public Yardlow::Filing::IFolderContentListener {
 public:
  // The host's walk calls OnFolder and OnFile; they are the listener's
  // VisitFolder and VisitFile.
  int32_t OnFolder(Yardlow::Filing::IFolderIdentifier* folder, intptr_t a, intptr_t b) override {
    return VisitFolder(folder, a, b);
  }
  int32_t OnFile(Yardlow::Filing::IFileIdentifier* file, intptr_t a, intptr_t b) override {
    return VisitFile(file, a, b);
  }
  int32_t VisitFolder(Yardlow::Filing::IFolderIdentifier*, intptr_t, intptr_t) { return 0; }
  int32_t VisitFile(Yardlow::Filing::IFileIdentifier* file, intptr_t, intptr_t);
  TXString name;
};

class CYCSCommunicator : public YCOMImmediateImpl<Yardlow::Extension::IYCSCommunicator> {
 public:
  int32_t LaunchSkyport() override;
  int32_t GetStorages(TXString& s3, TXString& dropbox) override;
  int32_t PublishFiles(const TXString& publishYdx, const TXString& outputDirectory, const TXString& publishJson,
                       const TXString& storageType, const bool& deleteTaskFiles, const TXString& currentFile,
                       const TXString& logFile) override;
  int32_t CreateJSONFile(const TXStringArray& files, const TXStringArray& refFiles,
                         const TXStringArray& refMissingFiles, const TXString& path) override;
  int32_t GetRelativePaths(const TXStringArray& localPaths, const TXString& storageType, TXStringArray& relativePaths,
                           TXStringArray& invalidPaths) override;
  int32_t ShowLoginDialog() override;
  int32_t IsLoggedIn(bool& value) override;
  int32_t IsSkyportRunning(bool& value) override;
  int32_t IsDropboxRunning(bool& value) override;
  int32_t IntegrateDropbox() override;
  int32_t GetDropboxAccessType(TXString& type) override;
  int32_t InvalidateState() override;
  int32_t ShowStatusDialog() override;
  int32_t GetSyncStatus(const TXStringArray& files, const TXStringArray& unused, TXStringArray& statuses) override;
  int32_t SynchronizeFiles(const TXStringArray& files) override;
  int32_t IsSkyportResponding(bool& value) override;
  int32_t GetShareableLink(const TXString& localPath, const TXString& storageType, TXString& link) override;
  int32_t GeneratePanorama(const TXString& ydxFilePath, const TXString& resultFilePath, const TXString& storageType,
                           uint32_t renderMode, int32_t renderStyle, uint32_t resolutionWidth,
                           bool deleteSource) override;
  int32_t StartGenericJob(const TXString& operation, const TXString& sourceFiles, const TXString& refFiles,
                          const TXString& resultFilePath, const TXString& storageType, const TXString& options,
                          const TXString& workspaceName, bool deleteSource) override;
  int32_t EnsureLoggedIn() override;
};

}  // namespace YCSClientModule
