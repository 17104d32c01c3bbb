/*
 * Unpacks archive entries into plain files in a private folder and bounds the disk space they may
 * take. Names are checked before they are joined to a folder, caps start from built-in defaults
 * that saved settings may replace, and ExtractCurrent streams the entry the archive is positioned
 * on to disk. The running total lives in the Unpacker, so one instance has to serve a whole
 * archive for the total cap to cover all its entries.
 */
#include "Unpacking.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXString.h"

namespace Quorv {

const char* const kStreamNames[4] = {".ydscene", ".ydmaterials", ".ydcameras", ".ydcustom"};

bool IsPlainEntryName(const std::string& name)
{
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name)
        if (c == '/' || c == '\\' || c == ':' || c == '\0') return false;
    return true;
}

std::string DiskPath(const std::string& path)
{
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

bool IsStreamEntry(const std::string& name)
{
    for (const char* s : kStreamNames)
        if (name == s) return true;
    return false;
}

WorkFolder::WorkFolder()
{
    std::error_code ec;
    std::string base = std::filesystem::temp_directory_path(ec).string();
    if (ec || base.empty()) base = "/tmp";
    if (base.back() != '/') base += '/';
    std::string name = base + "ydbrol-XXXXXX";
    // mkdtemp fills in the X characters in place. On failure fPath stays empty, which is what
    // Made() reports and what stops the destructor from removing anything.
    if (::mkdtemp(name.data())) fPath = name + "/";
}

WorkFolder::~WorkFolder()
{
    if (fPath.empty() || fKeep) return;
    std::error_code ec;
    std::filesystem::remove_all(fPath, ec);
}

ArchiveCaps ReadArchiveCaps()
{
    ArchiveCaps caps;
    if (!gSDK) return caps;
    auto read = [](const char* name, uint64_t& value) {
        TXString text;
        if (!gSDK->GetSavedSetting(TXString("Sceneexchange"), TXString(name), text)) return;
        const std::string digits = text.GetStdString();
        char* end = nullptr;
        const unsigned long long parsed = std::strtoull(digits.c_str(), &end, 10);
        // The whole text has to be a number: "1048576" is taken, while "12MB", "0" and an empty
        // text keep the default. strtoull would turn "-1" into a huge value, hence the look at the
        // first character.
        if (end != digits.c_str() && *end == '\0' && parsed > 0 && digits[0] != '-') value = parsed;
    };
    read("MaxEntryBytes", caps.entryBytes);
    read("MaxArchiveBytes", caps.totalBytes);
    return caps;
}

Unpacker::Result Unpacker::ExtractCurrent(const std::string& name)
{
    if (!IsPlainEntryName(name)) return Result::Failed;
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(fArchive, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return Result::Failed;
    // The declared size says nothing certain, but one beyond the cap needs
    // no inflating to be refused (the trailing zero byte is not kept).
    const uint64_t declared = info.uncompressed_size ? info.uncompressed_size - 1 : 0;
    // put() checks the room left before it writes, so fWritten cannot pass totalBytes and this
    // subtraction cannot wrap.
    if (declared > fCaps.entryBytes || declared > fCaps.totalBytes - fWritten) return Result::TooLarge;
    if (unzOpenCurrentFile(fArchive) != UNZ_OK) return Result::Failed;
    const std::string path = fFolder + name;
    // The folder is private and fresh: a link there is none of ours.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        unzCloseCurrentFile(fArchive);
        return Result::Failed;
    }
    Result result = Result::Written;
    uint64_t entry = 0;
    auto put = [&](const char* data, size_t n) {
        if (result != Result::Written || n == 0) return;
        if (n > fCaps.entryBytes - entry || n > fCaps.totalBytes - fWritten) {
            result = Result::TooLarge;
            return;
        }
        while (n > 0) {
            // write may take fewer bytes than asked for, so the loop goes on from where it stopped
            // and counts only what reached the file.
            const ssize_t w = ::write(fd, data, n);
            if (w <= 0) {
                result = Result::Failed;
                return;
            }
            data += w;
            n -= size_t(w);
            entry += uint64_t(w);
            fWritten += uint64_t(w);
        }
    };
    std::vector<char> buffer(65536);
    bool pending = false;
    char last = 0;
    for (;;) {
        const int n = unzReadCurrentFile(fArchive, buffer.data(), unsigned(buffer.size()));
        if (n <= 0) break;
        // The last byte of a chunk is held back until another chunk shows that it was not the
        // entry's last. An entry of 'a', 'b', 0 therefore writes "ab".
        if (pending) put(&last, 1);
        put(buffer.data(), size_t(n - 1));
        last = buffer[size_t(n - 1)];
        pending = true;
        if (result != Result::Written) break;
    }
    // A held-back byte other than zero is content and is still written.
    if (result == Result::Written && pending && last != 0) put(&last, 1);
    unzCloseCurrentFile(fArchive);
    ::close(fd);
    if (result == Result::TooLarge) ::unlink(path.c_str());
    return result;
}

}  // namespace Quorv
