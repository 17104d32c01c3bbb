#pragma once
// The archive driver: a scene written as a Brol archive (a zip of the scene
// streams and their images) at a path or an HTTP(S) address, and read back
// into providers for the host's import handler.

#include <cstdint>
#include <istream>
#include <string>

#include "common/SceneExchange.h"
#include "Unpacking.h"

namespace Quorv {

// Result codes of the archive operations.
enum BrolResult : int32_t {
    kBrolDone = 0,
    kBrolUploadFailed = 1,
    kBrolDownloadFailed = 2,
    kBrolNotAZip = 3,
    kBrolBadJson = 5,
    kBrolCustomTooLarge = 6,
    kBrolEntryNotAdded = 7,
    kBrolTooLarge = 8,  // import: an entry or the archive is beyond its cap
};

class IBrol {
public:
    virtual ~IBrol() = default;
    virtual int32_t Export(const std::string& target, ISceneSource* source) = 0;
    virtual int32_t Import(const std::string& target, ISceneImportHandler* handler) = 0;
    virtual int32_t Import(const std::string& target, ISceneImportHandler* handler, int32_t objectLimit) = 0;
    virtual int32_t ImportCustomStreams(const std::string& target, ISceneImportHandler* handler,
                                        int32_t customLimit) = 0;
};

class Brol : public IBrol {
public:
    int32_t Export(const std::string& target, ISceneSource* source) override;
    int32_t Import(const std::string& target, ISceneImportHandler* handler) override;
    int32_t Import(const std::string& target, ISceneImportHandler* handler, int32_t objectLimit) override;
    int32_t ImportCustomStreams(const std::string& target, ISceneImportHandler* handler,
                                int32_t customLimit) override;

    // The steps, open to tests.
    enum class TargetKind { Web, Path, Unusable };
    static TargetKind KindOf(const std::string& target);
    static std::string FolderPart(const std::string& target);
    static std::string ArchiveFolder(const std::string& target);
    // The folder of a web export's custom files: the user's home folder.
    static std::string HomeFolder();
    static int32_t BuildArchive(const std::string& path, ISceneSource* source);
    // fresh: a new archive even where a file stands (else entries are
    // appended to an existing archive at the path).
    static int32_t BuildArchiveAt(const std::string& path, ISceneSource* source, const std::string& customFolder,
                                  bool fresh);
    // A web export's upload of the archive built at `archive`, whose build
    // answered `buildCode`: the build's code once the upload succeeded, 1
    // when it failed. An archive that cannot be opened, or a transfer that
    // cannot be made, sends nothing and answers the build's code, or 1 where
    // the build had answered 0. `kept` tells whether the archive is to stay.
    static int32_t Upload(const std::string& archive, const std::string& target, int32_t buildCode, bool& kept);
    // The caps come from the settings, or are given.
    static int32_t ReadArchive(const std::string& path, ISceneImportHandler* handler, int32_t objectLimit,
                               int32_t customLimit);
    static int32_t ReadArchive(const std::string& path, ISceneImportHandler* handler, int32_t objectLimit,
                               int32_t customLimit, const ArchiveCaps& caps);

    // The custom stream records of a stream, at most customLimit (negative:
    // all); 6 when a record cannot be held in memory.
    static int32_t ReadCustomStreams(std::istream& stream, ISceneImportHandler* handler, int32_t customLimit);

private:
    int32_t ImportWith(const std::string& target, ISceneImportHandler* handler, int32_t objectLimit,
                       int32_t customLimit);
    static int32_t Download(const std::string& target, ISceneImportHandler* handler, int32_t objectLimit,
                            int32_t customLimit, const ArchiveCaps& caps);
};

// Transfer time-outs in seconds (saved settings "Sceneexchange" /
// "ConnectTimeout" and "TransferTimeout"; 0 means none).
struct TransferTimeouts {
    long connect = 30;
    long transfer = 300;
};
TransferTimeouts ReadTransferTimeouts();

}  // namespace Quorv
