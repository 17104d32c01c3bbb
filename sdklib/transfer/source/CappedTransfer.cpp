/*
 * Counts the bytes of a libcurl transfer against a cap and passes them to one destination: a
 * vector, a string or a file. Choosing a destination first drops the previous one through Discard;
 * Attach then registers Write, which curl calls for each piece that arrives. A file answer is
 * finished by Commit, and whatever is still open at destruction goes through Discard.
 */
#include "ydfc/transfer/CappedTransfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>

namespace YDFC::Transfer {

CCappedSink::~CCappedSink() { Discard(); }

void CCappedSink::ToBuffer(std::vector<char>* buffer) {
  Discard();
  fText = nullptr;
  fBuffer = buffer;
  fBufferStart = buffer ? buffer->size() : 0;
}

void CCappedSink::ToText(std::string* text) {
  Discard();
  fBuffer = nullptr;
  fText = text;
  fTextStart = text ? text->size() : 0;
}

bool CCappedSink::ToFile(const std::string& target) {
  Discard();
  fBuffer = nullptr;
  fText = nullptr;
  if (target.empty()) return false;
  // The temporary name sits in the target's own directory, so the rename in Commit stays within
  // one file system. mkstemp replaces the six X characters in place, hence the writable string.
  std::string name = target + ".partXXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  fFile = ::fdopen(fd, "wb+");
  if (!fFile) {
    ::close(fd);
    ::unlink(name.c_str());
    return false;
  }
  fTarget = target;
  fPartial = name;
  fInPlace = false;
  fReceived = 0;
  fOverCap = false;
  return true;
}

bool CCappedSink::RewriteFile(const std::string& target) {
  Discard();
  fBuffer = nullptr;
  fText = nullptr;
  if (target.empty()) return false;
  std::remove(target.c_str());
  fFile = std::fopen(target.c_str(), "wb");
  if (!fFile) return false;
  fTarget = target;
  fInPlace = true;
  fReceived = 0;
  fOverCap = false;
  return true;
}

void CCappedSink::Attach(CURL* curl) {
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &CCappedSink::Write);
  // curl keeps this pointer, so the sink must stay alive and in place while the handle can still
  // transfer.
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
  // curl_off_t is signed: a larger cap would turn negative, so it is held to the largest value the
  // option can take.
  const uint64_t most = uint64_t(std::numeric_limits<curl_off_t>::max());
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(fCap < most ? fCap : most));
}

void CCappedSink::Restart() {
  fReceived = 0;
  fOverCap = false;
  if (fBuffer) fBuffer->resize(fBufferStart);
  if (fText) fText->resize(fTextStart);
  if (fFile) {
    // Flushing comes before truncating, as bytes still in the stdio buffer would otherwise reach
    // the file after it was emptied.
    std::fflush(fFile);
    if (::ftruncate(::fileno(fFile), 0) != 0) {
    }
    std::rewind(fFile);
  }
}

size_t CCappedSink::Write(char* data, size_t size, size_t count, void* user) {
  auto& sink = *static_cast<CCappedSink*>(user);
  const size_t n = size * count;
  // The bytes actually delivered are what counts, whatever the server said
  // the length would be: past the cap the transfer ends as a write error.
  if (n > sink.fCap - sink.fReceived) {
    // The received count never exceeds the cap, so the subtraction cannot wrap. With a cap of 10
    // and 8 received, a piece of 2 is taken and a piece of 3 is refused whole.
    sink.fOverCap = true;
    return 0;
  }
  sink.fReceived += n;
  if (sink.fBuffer) {
    sink.fBuffer->insert(sink.fBuffer->end(), data, data + n);
    return n;
  }
  if (sink.fText) {
    sink.fText->append(data, n);
    return n;
  }
  if (sink.fFile) return std::fwrite(data, 1, n, sink.fFile);
  // With no destination set, a non-empty piece ends the transfer as a write error.
  return 0;
}

bool CCappedSink::StoppedByCap(CURLcode code) const {
  // A full disk also ends in CURLE_WRITE_ERROR, so that code counts only together with the flag
  // set by Write.
  return code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && fOverCap);
}

void CCappedSink::Flush() {
  if (fFile) std::fflush(fFile);
}

bool CCappedSink::Commit() {
  if (!fFile) return false;
  // The data is synced before the rename, so the target's name does not pass to content that has
  // yet to reach the disk.
  const bool flushed = std::fflush(fFile) == 0 && ::fsync(::fileno(fFile)) == 0;
  const bool closed = std::fclose(fFile) == 0;
  fFile = nullptr;
  if (fInPlace) {
    fInPlace = false;
    return flushed && closed;
  }
  if (!flushed || !closed || std::rename(fPartial.c_str(), fTarget.c_str()) != 0) {
    ::unlink(fPartial.c_str());
    fPartial.clear();
    return false;
  }
  fPartial.clear();
  return true;
}

void CCappedSink::Discard() {
  if (fFile) {
    std::fclose(fFile);
    fFile = nullptr;
  }
  fInPlace = false;
  // The partial name is empty after a commit and for a file rewritten in place, so neither of
  // those is deleted here.
  if (!fPartial.empty()) ::unlink(fPartial.c_str());
  fPartial.clear();
}

std::string CapRefusalText(uint64_t maxBytes) {
  return "The answer is larger than the " + std::to_string(maxBytes) + " bytes a transfer may bring; nothing was kept.";
}

}  // namespace YDFC::Transfer
