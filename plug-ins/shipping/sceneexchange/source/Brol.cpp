#include "Brol.h"

#include <curl/curl.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <new>
#include <sstream>

#include "ExchangeOptions.h"
#include "ModuleLink.h"
#include "ISDK.h"
#include "TXString.h"
#include "Readers.h"
#include "Writers.h"

namespace Quorv {

namespace {

const char* const kStreamNames[4] = {".ydscene", ".ydmaterials", ".ydcameras", ".ydcustom"};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

std::string ReadFile(const std::string& path, bool& opened)
{
    std::ifstream file(DiskPath(path), std::ios::binary);
    opened = bool(file);
    if (!opened) return {};
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

size_t ReadFromFile(char* buffer, size_t size, size_t count, void* file)
{
    return std::fread(buffer, size, count, static_cast<FILE*>(file));
}

size_t WriteToFile(char* buffer, size_t size, size_t count, void* file)
{
    return std::fwrite(buffer, size, count, static_cast<FILE*>(file));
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

// Extracts the current entry to a file; the one zero byte every entry ends
// with is not written, so the file is the one that was packed.
void ExtractCurrent(unzFile archive, const std::string& path)
{
    if (unzOpenCurrentFile(archive) != UNZ_OK) return;
    std::ofstream out(DiskPath(path), std::ios::binary | std::ios::trunc);
    if (out) {
        char buffer[65536];
        bool pending = false;
        char last = 0;
        for (;;) {
            int n = unzReadCurrentFile(archive, buffer, sizeof buffer);
            if (n <= 0) break;
            if (pending) out.put(last);
            out.write(buffer, n - 1);
            last = buffer[n - 1];
            pending = true;
        }
        if (pending && last != 0) out.put(last);
    }
    unzCloseCurrentFile(archive);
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
// that does not open is skipped.
template <class Each>
int32_t ReadJsonStream(const std::string& file, Each each)
{
    bool opened = false;
    const std::string text = ReadFile(file, opened);
    if (!opened) return kBrolDone;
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

std::string Brol::TemporaryArchive()
{
    const char* home = std::getenv("HOME");
    std::string folder = home && *home ? home : std::filesystem::temp_directory_path().string();
    if (folder.back() != '/') folder += '/';
    return folder + "test.brol";
}

int32_t Brol::BuildArchive(const std::string& path, ISceneSource* source)
{
    const std::string folder = ArchiveFolder(path);
    EntryTable entries;
    for (const char* name : kStreamNames) entries[name] = folder + name;
    {
        ObjectWriter objects(folder + ".ydscene", folder + ".ydmaterials", folder, entries);
        CameraWriter cameras(folder + ".ydcameras");
        CustomStreamWriter custom(folder + ".ydcustom");
        BackgroundWriter background(folder, entries);
        CustomFileWriter files(folder, entries);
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
    const bool exists = ::stat(disk.c_str(), &info) == 0;
    zipFile archive = zipOpen64(disk.c_str(), exists ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
    const char* comment = VersionComment();
    for (const auto& [name, file] : entries) {
        bool opened = false;
        std::string data = ReadFile(file, opened);
        if (!opened) {
            // A stream the writers could not create is an entry missing from
            // the archive: the export did not do its job.
            bool stream = false;
            for (const char* s : kStreamNames) stream = stream || name == s;
            if (stream) code = kBrolEntryNotAdded;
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
    const std::string temporary = TemporaryArchive();
    const int32_t code = BuildArchive(temporary, source);
    FILE* file = std::fopen(temporary.c_str(), "rb");
    CURL* curl = file ? curl_easy_init() : nullptr;
    if (!file || !curl) {
        if (file) std::fclose(file);
        return code;
    }
    CommonOptions(curl, target);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadFromFile);
    curl_easy_setopt(curl, CURLOPT_READDATA, file);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    const CURLcode result = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    std::fclose(file);
    // A server that refused the archive (status 400 or above) did not take it:
    // the upload failed and the archive stays for another try.
    if (result != CURLE_OK || status >= 400) return kBrolUploadFailed;
    std::remove(temporary.c_str());
    return code;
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
    switch (KindOf(target)) {
    case TargetKind::Unusable:
        return kBrolDone;
    case TargetKind::Path:
        return ReadArchive(target, handler, objectLimit, customLimit);
    case TargetKind::Web:
        break;
    }
    const std::string temporary = TemporaryArchive();
    FILE* file = std::fopen(temporary.c_str(), "wb");
    CURL* curl = file ? curl_easy_init() : nullptr;
    if (!file || !curl) {
        if (file) std::fclose(file);
        return kBrolDownloadFailed;
    }
    CommonOptions(curl, target);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, file);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    const CURLcode result = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    std::fclose(file);
    if (result != CURLE_OK) return kBrolDownloadFailed;
    const int32_t code = ReadArchive(temporary, handler, objectLimit, customLimit);
    std::remove(temporary.c_str());
    return code;
}

int32_t Brol::ReadArchive(const std::string& path, ISceneImportHandler* handler, int32_t objectLimit,
                          int32_t customLimit)
{
    unzFile archive = unzOpen64(DiskPath(path).c_str());
    if (!archive) return kBrolNotAZip;
    const std::string folder = ArchiveFolder(path);
    const bool customOnly = customLimit > 0;
    const bool cameras = objectLimit < 0;
    int32_t code = kBrolDone;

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
        // Entries are extracted under their own name into the archive folder
        // and nowhere else: a name with a folder part, "..", a drive or an
        // absolute path is not extracted.
        const bool plain = IsPlainEntryName(name);
        if (customOnly && Contains(name, "ydcustom")) {
            if (plain) ExtractCurrent(archive, folder + name);
            break;
        }
        const bool skipped = objectLimit >= 0 && (Contains(name, "ydcameras") || Contains(name, "ydcustom"));
        if (!skipped && plain) ExtractCurrent(archive, folder + name);
        Options().versionIndex = VersionFromComment(comment);
    }
    unzClose(archive);

    if (!customOnly) {
        MaterialMap materials;
        const std::string materialsFile = DiskPath(folder + ".ydmaterials");
        if (LayoutIndex() == 0) {
            std::ifstream stream(materialsFile, std::ios::binary);
            if (stream)
                while (ReadMaterialBinary(stream, materials)) {
                }
        } else {
            const int32_t read = ReadJsonStream(materialsFile, [&](const Json::Value& record) {
                ReadMaterialJson(record, folder, materials);
                return true;
            });
            if (read != kBrolDone) code = read;
        }
        SerializedMaterialProvider provider(std::move(materials));

        const std::string sceneFile = DiskPath(folder + ".ydscene");
        int32_t delivered = 0;
        auto more = [&] { return objectLimit < 0 || delivered < objectLimit; };
        if (LayoutIndex() == 2) {
            std::istringstream none;
            const int32_t read = ReadJsonStream(sceneFile, [&](const Json::Value& record) {
                if (!more()) return false;
                std::unique_ptr<BrolObjectProvider> object = ReadObjectRecordJson(record, &provider, &none);
                if (handler) handler->AddObject(object.get());
                ++delivered;
                return true;
            });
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
