#include "Brol.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <new>
#include <sstream>

#include "ExchangeOptions.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Readers.h"
#include "TXResourceString.h"
#include "TXString.h"
#include "Unpacking.h"
#include "Writers.h"
#include "ydfc/transfer/CappedTransfer.h"

namespace Quorv {

namespace {

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string ReadFile(const std::string& path, bool& opened)
{
    std::ifstream file(DiskPath(path), std::ios::binary);
    opened = bool(file);
    if (!opened) return {};
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The upload's read call-back over the open archive; it notes when the
// transfer has read the archive to its end.
struct UploadSource {
    FILE* file = nullptr;
    bool ended = false;
};

size_t ReadFromFile(char* buffer, size_t size, size_t count, void* data)
{
    auto* source = static_cast<UploadSource*>(data);
    const size_t read = std::fread(buffer, size, count, source->file);
    if (read == 0 && std::feof(source->file)) source->ended = true;
    return read;
}

// What every transfer sets: only HTTP and HTTPS, also after a redirect, with
// certificates verified and the time-outs of the settings.
void CommonOptions(CURL* curl, const std::string& url)
{
    const TransferTimeouts timeouts = ReadTransferTimeouts();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeouts.connect);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeouts.transfer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

zip_fileinfo EntryInfo()
{
    zip_fileinfo info{};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    info.tmz_date.tm_sec = uInt(local.tm_sec);
    info.tmz_date.tm_min = uInt(local.tm_min);
    info.tmz_date.tm_hour = uInt(local.tm_hour);
    info.tmz_date.tm_mday = uInt(local.tm_mday);
    info.tmz_date.tm_mon = uInt(local.tm_mon);
    info.tmz_date.tm_year = uInt(local.tm_year + 1900);
    return info;
}

bool ReadU64(std::istream& s, uint64_t& value)
{
    unsigned char b[8];
    if (!s.read(reinterpret_cast<char*>(b), 8)) return false;
    value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | b[i];
    return true;
}

// Reads a JSON stream's file and hands each element of its array to the
// reader; 5 when it does not parse or a member has the wrong type. A file
// that does not open is skipped. When `stream` is given it becomes a stream
// over the file's text before the first element is handed on, so that the
// records can name the stream they came from.
template <class Each>
int32_t ReadJsonStream(const std::string& file, Each each, std::istringstream* stream = nullptr)
{
    bool opened = false;
    const std::string text = ReadFile(file, opened);
    if (!opened) return kBrolDone;
    if (stream) stream->str(text);
    Json::Value root;
    if (!ParseJson(text, root)) return kBrolBadJson;
    if (!root.isArray()) return kBrolDone;
    try {
        for (const Json::Value& record : root)
            if (!each(record)) break;
    } catch (const Json::Exception&) {
        return kBrolBadJson;
    }
    return kBrolDone;
}

}  // namespace

TransferTimeouts ReadTransferTimeouts()
{
    TransferTimeouts timeouts;
    if (!gSDK) return timeouts;
    auto read = [](const char* name, long& value) {
        TXString text;
        if (!gSDK->GetSavedSetting(TXString("Sceneexchange"), TXString(name), text)) return;
        const std::string digits = text.GetStdString();
        char* end = nullptr;
        long parsed = std::strtol(digits.c_str(), &end, 10);
        if (end != digits.c_str() && *end == '\0' && parsed >= 0) value = parsed;
    };
    read("ConnectTimeout", timeouts.connect);
    read("TransferTimeout", timeouts.transfer);
    return timeouts;
}

Brol::TargetKind Brol::KindOf(const std::string& target)
{
    if (Contains(target, "http://") || Contains(target, "https://")) return TargetKind::Web;
    struct stat info;
    if (::stat(DiskPath(FolderPart(target)).c_str(), &info) != 0) return TargetKind::Path;
    return S_ISDIR(info.st_mode) ? TargetKind::Path : TargetKind::Unusable;
}

std::string Brol::FolderPart(const std::string& target)
{
    size_t at = target.rfind('/');
    if (at == std::string::npos) at = target.rfind('\\');
    return at == std::string::npos ? target : target.substr(0, at);
}

std::string Brol::ArchiveFolder(const std::string& target)
{
    size_t at = target.rfind('/');
    if (at == std::string::npos) at = target.rfind('\\');
    return at == std::string::npos ? std::string() : target.substr(0, at + 1);
}

std::string Brol::HomeFolder()
{
    const char* home = std::getenv("HOME");
    std::string folder = home && *home ? home : std::string();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

int32_t Brol::BuildArchive(const std::string& path, ISceneSource* source)
{
    return BuildArchiveAt(path, source, ArchiveFolder(path), false);
}

int32_t Brol::BuildArchiveAt(const std::string& path, ISceneSource* source, const std::string& customFolder,
                             bool fresh)
{
    // The streams and images are written in a folder of this export's own,
    // never beside the target, where files of the same names may be the
    // user's. Custom files are the host's, in the archive folder.
    WorkFolder work;
    if (!work.Made()) return kBrolEntryNotAdded;
    const std::string folder = work.Path();
    EntryTable entries;
    for (const char* name : kStreamNames) entries[name] = folder + name;
    {
        ObjectWriter objects(folder + ".ydscene", folder + ".ydmaterials", folder, entries);
        CameraWriter cameras(folder + ".ydcameras");
        CustomStreamWriter custom(folder + ".ydcustom");
        BackgroundWriter background(folder, entries);
        CustomFileWriter files(customFolder, entries);
        if (source) {
            source->WriteObjects(&objects);
            source->WriteCameras(&cameras);
            source->WriteCustomStreams(&custom);
            source->WriteBackground(&background);
            source->WriteCustomFiles(&files);
        }
    }

    int32_t code = kBrolDone;
    const std::string disk = DiskPath(path);
    struct stat info;
    const bool exists = !fresh && ::stat(disk.c_str(), &info) == 0;
    // An archive that cannot be made (a target in a folder that does not
    // exist) adds no entry: 7, not done, for nothing was written.
    zipFile archive = zipOpen64(disk.c_str(), exists ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
    const char* comment = VersionComment();
    for (const auto& [name, file] : entries) {
        bool opened = false;
        std::string data = ReadFile(file, opened);
        if (!opened) {
            // A stream the writers could not create is an entry missing from
            // the archive: the export did not do its job.
            if (IsStreamEntry(name)) code = kBrolEntryNotAdded;
            continue;
        }
        data.push_back('\0');
        zip_fileinfo entryInfo = EntryInfo();
        bool added = archive &&
                     zipOpenNewFileInZip64(archive, name.c_str(), &entryInfo, nullptr, 0, nullptr, 0, comment,
                                           Z_DEFLATED, 9, data.size() >= 0xFFFFFFFFu ? 1 : 0) == ZIP_OK;
        if (added) added = zipWriteInFileInZip(archive, data.data(), unsigned(data.size())) == ZIP_OK;
        if (archive && zipCloseFileInZip(archive) != ZIP_OK) added = false;
        if (!added) code = kBrolEntryNotAdded;
        std::remove(DiskPath(file).c_str());
    }
    if (archive && zipClose(archive, nullptr) != ZIP_OK) code = kBrolEntryNotAdded;
    return code;
}

int32_t Brol::Export(const std::string& target, ISceneSource* source)
{
    switch (KindOf(target)) {
    case TargetKind::Unusable:
        return kBrolDone;
    case TargetKind::Path:
        return BuildArchive(target, source);
    case TargetKind::Web:
        break;
    }
    // A web target's archive is made afresh in a private folder for this
    // export alone: nothing of an earlier export is ever sent again. It goes
    // once it was sent; after a failure it stays there.
    WorkFolder work;
    if (!work.Made()) return kBrolUploadFailed;
    const std::string temporary = work.Path() + "test.brol";
    // Custom files of a web export lie in the home folder; without one there
    // are none (they are looked for in the private folder, where none is).
    const std::string home = HomeFolder();
    const int32_t code = BuildArchiveAt(temporary, source, home.empty() ? work.Path() : home, true);
    bool kept = false;
    const int32_t answer = Upload(temporary, target, code, kept);
    if (kept) work.Keep();
    return answer;
}

int32_t Brol::Upload(const std::string& archive, const std::string& target, int32_t buildCode, bool& kept)
{
    kept = true;
    FILE* file = std::fopen(archive.c_str(), "rb");
    CURL* curl = file ? curl_easy_init() : nullptr;
    if (!file || !curl) {
        if (file) std::fclose(file);
        // Nothing was sent: a build that answered 0 must not make the export
        // look done.
        return buildCode != kBrolDone ? buildCode : kBrolUploadFailed;
    }
    CommonOptions(curl, target);
    // The archive's size is not announced beforehand.
    UploadSource upload{file};
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadFromFile);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    // The server's answer to an upload is not kept; it is capped all the same.
    std::string answer;
    YDFC::Transfer::CCappedSink sink(uint64_t(1) << 20);
    sink.ToText(&answer);
    sink.Attach(curl);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    std::fclose(file);
    // A server that refused the archive (status 400 or above) did not take it:
    // reported as done, the export would claim a failure as success. One that
    // took all of it and then answered beyond the cap took it all the same:
    // its answer is not kept in any case.
    const bool answered = result == CURLE_OK || (sink.StoppedByCap(result) && upload.ended && status >= 200);
    if (!answered || status >= 400) return kBrolUploadFailed;
    kept = false;
    return buildCode;
}

int32_t Brol::Import(const std::string& target, ISceneImportHandler* handler)
{
    return ImportWith(target, handler, -1, -1);
}

int32_t Brol::Import(const std::string& target, ISceneImportHandler* handler, int32_t objectLimit)
{
    return ImportWith(target, handler, objectLimit, -1);
}

int32_t Brol::ImportCustomStreams(const std::string& target, ISceneImportHandler* handler, int32_t customLimit)
{
    return ImportWith(target, handler, 0, customLimit);
}

int32_t Brol::ImportWith(const std::string& target, ISceneImportHandler* handler, int32_t objectLimit,
                         int32_t customLimit)
{
    const ArchiveCaps caps = ReadArchiveCaps();
    int32_t code = kBrolDone;
    switch (KindOf(target)) {
    case TargetKind::Unusable:
        return kBrolDone;
    case TargetKind::Path:
        code = ReadArchive(target, handler, objectLimit, customLimit, caps);
        break;
    case TargetKind::Web:
        code = Download(target, handler, objectLimit, customLimit, caps);
        break;
    }
    return code;
}

int32_t Brol::Download(const std::string& target, ISceneImportHandler* handler, int32_t objectLimit,
                       int32_t customLimit, const ArchiveCaps& caps)
{
    // The download lands in a private folder of its own and goes with it
    // after the reading; at most the archive cap is taken in.
    WorkFolder work;
    if (!work.Made()) return kBrolDownloadFailed;
    const std::string temporary = work.Path() + "test.brol";
    YDFC::Transfer::CCappedSink sink(caps.totalBytes);
    CURL* curl = sink.ToFile(temporary) ? curl_easy_init() : nullptr;
    if (!curl) return kBrolDownloadFailed;
    CommonOptions(curl, target);
    sink.Attach(curl);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (sink.StoppedByCap(result)) return kBrolTooLarge;
    if (result != CURLE_OK || !sink.Commit()) return kBrolDownloadFailed;
    return ReadArchive(temporary, handler, objectLimit, customLimit, caps);
}

int32_t Brol::ReadArchive(const std::string& path, ISceneImportHandler* handler, int32_t objectLimit,
                          int32_t customLimit)
{
    return ReadArchive(path, handler, objectLimit, customLimit, ReadArchiveCaps());
}

int32_t Brol::ReadArchive(const std::string& path, ISceneImportHandler* handler, int32_t objectLimit,
                          int32_t customLimit, const ArchiveCaps& caps)
{
    unzFile archive = unzOpen64(DiskPath(path).c_str());
    if (!archive) return kBrolNotAZip;
    struct Closer {
        unzFile archive;
        ~Closer() { unzClose(archive); }
    } closer{archive};
    // The streams are unpacked into a folder of this import's own, removed
    // when the reading ends; nothing lands beside the archive.
    WorkFolder work;
    if (!work.Made()) return kBrolNotAZip;
    const std::string folder = work.Path();
    Unpacker unpacker(archive, folder, caps);
    const bool customOnly = customLimit > 0;
    const bool cameras = objectLimit < 0;
    int32_t code = kBrolDone;
    // Where the other plain names stand, for the textures the materials name
    // (the last entry of a name wins, as a later export's files do).
    std::map<std::string, unz64_file_pos> others;

    for (int rc = unzGoToFirstFile(archive); rc == UNZ_OK; rc = unzGoToNextFile(archive)) {
        unz_file_info64 info{};
        if (unzGetCurrentFileInfo64(archive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) break;
        std::vector<char> nameBuffer(info.size_filename + 1, '\0');
        std::vector<char> commentBuffer(info.size_file_comment + 1, '\0');
        if (unzGetCurrentFileInfo64(archive, &info, nameBuffer.data(), uLong(nameBuffer.size()), nullptr, 0,
                                    commentBuffer.data(), uLong(commentBuffer.size())) != UNZ_OK)
            break;
        const std::string name(nameBuffer.data(), info.size_filename);
        const std::string comment(commentBuffer.data(), info.size_file_comment);
        // Only the format's own streams are extracted here, under their own
        // names; any other name (a ".bashrc" is none of the format's) waits
        // until a material names it as its texture.
        const bool stream = IsStreamEntry(name);
        Unpacker::Result extracted = Unpacker::Result::Written;
        if (customOnly && Contains(name, "ydcustom")) {
            if (stream) extracted = unpacker.ExtractCurrent(name);
            if (extracted == Unpacker::Result::TooLarge) return kBrolTooLarge;
            break;
        }
        const bool skipped = objectLimit >= 0 && (Contains(name, "ydcameras") || Contains(name, "ydcustom"));
        if (!skipped && stream) {
            extracted = unpacker.ExtractCurrent(name);
        } else if (!stream && IsPlainEntryName(name)) {
            unz64_file_pos at{};
            if (unzGetFilePos64(archive, &at) == UNZ_OK) others[name] = at;
        }
        if (extracted == Unpacker::Result::TooLarge) return kBrolTooLarge;
        Options().versionIndex = VersionFromComment(comment);
    }

    if (!customOnly) {
        MaterialMap materials;
        const std::string materialsFile = DiskPath(folder + ".ydmaterials");
        bool tooLarge = false;
        if (LayoutIndex() == 0) {
            std::ifstream stream(materialsFile, std::ios::binary);
            if (stream)
                while (ReadMaterialBinary(stream, materials)) {
                }
        } else {
            const int32_t read = ReadJsonStream(materialsFile, [&](const Json::Value& record) {
                // The texture this material names is unpacked for it, once.
                const Json::Value& texture = record.isObject() ? record["texName"] : Json::Value::nullSingleton();
                if (texture.isString()) {
                    const std::string name = texture.asString();
                    auto at = others.find(name);
                    if (at != others.end()) {
                        unz64_file_pos pos = at->second;
                        others.erase(at);
                        if (unzGoToFilePos64(archive, &pos) == UNZ_OK &&
                            unpacker.ExtractCurrent(name) == Unpacker::Result::TooLarge) {
                            tooLarge = true;
                            return false;
                        }
                    }
                }
                ReadMaterialJson(record, folder, materials);
                return true;
            });
            if (tooLarge) return kBrolTooLarge;
            if (read != kBrolDone) code = read;
        }
        SerializedMaterialProvider provider(std::move(materials));

        const std::string sceneFile = DiskPath(folder + ".ydscene");
        int32_t delivered = 0;
        auto more = [&] { return objectLimit < 0 || delivered < objectLimit; };
        if (LayoutIndex() == 2) {
            std::istringstream scene;
            const int32_t read = ReadJsonStream(
                sceneFile,
                [&](const Json::Value& record) {
                    if (!more()) return false;
                    std::unique_ptr<BrolObjectProvider> object = ReadObjectRecordJson(record, &provider, &scene);
                    if (handler) handler->AddObject(object.get());
                    ++delivered;
                    return true;
                },
                &scene);
            if (read != kBrolDone) code = read;
        } else {
            std::ifstream stream(sceneFile, std::ios::binary);
            while (stream && stream.good() && more()) {
                std::unique_ptr<BrolObjectProvider> object = ReadObjectRecordText(stream, &provider);
                if (stream.fail()) break;
                if (handler) handler->AddObject(object.get());
                ++delivered;
            }
        }
    }

    if (cameras || customOnly) {
        if (cameras) {
            const int32_t read = ReadJsonStream(DiskPath(folder + ".ydcameras"), [&](const Json::Value& record) {
                std::unique_ptr<BrolCameraProvider> camera = ReadCameraJson(record);
                if (handler) handler->AddCamera(camera.get());
                return true;
            });
            if (read != kBrolDone) code = read;
        }
        std::ifstream stream(DiskPath(folder + ".ydcustom"), std::ios::binary);
        if (stream) {
            const int32_t custom = ReadCustomStreams(stream, handler, customLimit);
            if (custom != kBrolDone) code = custom;
        }
    }
    return code;
}

int32_t Brol::ReadCustomStreams(std::istream& stream, ISceneImportHandler* handler, int32_t customLimit)
{
    stream.seekg(0, std::ios::end);
    const std::streamoff end = stream.tellg();
    if (end < 0) return kBrolDone;
    const uint64_t size = uint64_t(end);
    stream.seekg(0);
    int32_t read = 0;
    while (stream.good() && (customLimit < 0 || read < customLimit)) {
        // Every length is checked against what the file still holds before
        // anything is allocated for it.
        uint64_t nameLength = 0, dataSize = 0;
        if (!ReadU64(stream, nameLength)) break;
        uint64_t at = uint64_t(std::streamoff(stream.tellg()));
        if (nameLength > size - at) break;
        std::string name;
        try {
            name.resize(size_t(nameLength));
        } catch (const std::bad_alloc&) {
            return kBrolCustomTooLarge;
        }
        if (!stream.read(name.data(), std::streamsize(nameLength))) break;
        if (!ReadU64(stream, dataSize)) break;
        at = uint64_t(std::streamoff(stream.tellg()));
        if (dataSize > size - at) break;
        std::unique_ptr<char[]> data(new (std::nothrow) char[size_t(dataSize ? dataSize : 1)]);
        if (!data) return kBrolCustomTooLarge;
        if (!stream.read(data.get(), std::streamsize(dataSize))) break;
        CustomStream custom(name, dataSize, data.get());
        if (handler) handler->AddCustomStream(&custom);
        ++read;
    }
    return kBrolDone;
}

}  // namespace Quorv
