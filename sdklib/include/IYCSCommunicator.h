// The cloud communicator of the cloud client module: other modules start
// the desktop cloud application, ask for its storages, login and Dropbox
// state, publish documents, ask for relative paths, synchronisation state
// and shareable links, and start jobs through it. Results are 0 for
// success, 1 when the application does not run or the request failed, and
// the codes named at each operation.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "YDTypes.h"

namespace Yardlow::Extension {

inline constexpr YDIID IID_IYCSCommunicator = YDIID::FromString("{523AB992-63DD-427C-BC3C-FF42AD6A518D}");

class YD_EXPORT_TYPE IYCSCommunicator : public IYDUnknown {
 public:
  virtual int32_t LaunchSkyport() = 0;
  virtual int32_t GetStorages(TXString& s3, TXString& dropbox) = 0;
  virtual int32_t PublishFiles(const TXString& publishYdx, const TXString& outputDirectory,
                               const TXString& publishJson, const TXString& storageType,
                               const bool& deleteTaskFiles, const TXString& currentFile,
                               const TXString& logFile) = 0;
  virtual int32_t CreateJSONFile(const TXStringArray& files, const TXStringArray& refFiles,
                                 const TXStringArray& refMissingFiles, const TXString& path) = 0;
  // 15 when the application reports the last path as having invalid
  // characters.
  virtual int32_t GetRelativePaths(const TXStringArray& localPaths, const TXString& storageType,
                                   TXStringArray& relativePaths, TXStringArray& invalidPaths) = 0;
  virtual int32_t ShowLoginDialog() = 0;
  virtual int32_t IsLoggedIn(bool& value) = 0;
  virtual int32_t IsSkyportRunning(bool& value) = 0;
  virtual int32_t IsDropboxRunning(bool& value) = 0;
  virtual int32_t IntegrateDropbox() = 0;
  virtual int32_t GetDropboxAccessType(TXString& type) = 0;
  virtual int32_t InvalidateState() = 0;
  virtual int32_t ShowStatusDialog() = 0;
  virtual int32_t GetSyncStatus(const TXStringArray& files, const TXStringArray& unused,
                                TXStringArray& statuses) = 0;
  virtual int32_t SynchronizeFiles(const TXStringArray& files) = 0;
  virtual int32_t IsSkyportResponding(bool& value) = 0;
  // 2 while the link is pending or the file is unknown, 51 for a bad path.
  virtual int32_t GetShareableLink(const TXString& localPath, const TXString& storageType, TXString& link) = 0;
  virtual int32_t GeneratePanorama(const TXString& ydxFilePath, const TXString& resultFilePath,
                                   const TXString& storageType, uint32_t renderMode, int32_t renderStyle,
                                   uint32_t resolutionWidth, bool deleteSource) = 0;
  virtual int32_t StartGenericJob(const TXString& operation, const TXString& sourceFiles,
                                  const TXString& refFiles, const TXString& resultFilePath,
                                  const TXString& storageType, const TXString& options,
                                  const TXString& workspaceName, bool deleteSource) = 0;
  // 3 when nobody is signed in to the application afterwards.
  virtual int32_t EnsureLoggedIn() = 0;
};

}  // namespace Yardlow::Extension
