// A stated maximum for what one libcurl transfer takes in: the answer goes to
// a buffer or a file through a write call-back that stops the transfer at the
// cap, and the maximum-file-size option refuses an answer whose announced
// length is already beyond it. A file answer is either written under a
// temporary name beside its target and renamed over it only when the caller
// commits it, so a transfer cut short (by the cap, the server or the network)
// leaves no half-written file behind and an older file whole (ToFile), or
// written straight into its file, which is deleted and made anew first, for
// callers whose file is a plain download target rewritten on every pass
// (RewriteFile).
//
// Every module that transfers with libcurl attaches one of these sinks; it
// is the one place where answer sizes are counted.
#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace YDFC::Transfer {

class CCappedSink {
 public:
  explicit CCappedSink(uint64_t maxBytes) : fCap(maxBytes) {}
  ~CCappedSink();
  CCappedSink(const CCappedSink&) = delete;
  CCappedSink& operator=(const CCappedSink&) = delete;

  // Where the answer goes (the last call wins). ToFile makes the temporary
  // file beside target (mode 0600) and answers false when it cannot.
  void ToBuffer(std::vector<char>* buffer);
  void ToText(std::string* text);
  bool ToFile(const std::string& target);
  // Deletes target and opens it empty for raw bytes, which go straight into
  // it; false when it cannot be made. A commit closes it where it is, and
  // without one it is closed and left as far as it was written.
  bool RewriteFile(const std::string& target);

  // Sets the write call-back, its data and the maximum file size.
  void Attach(CURL* curl);

  // Back to nothing received, for a repeated request (a redirect followed by
  // hand, a repeat with a token): the file is emptied, a buffer cut back to
  // where it stood when it was given.
  void Restart();

  // True when this transfer's answer was refused because of the cap.
  bool StoppedByCap(CURLcode code) const;

  // A file answer: closed and renamed over its target; false (and nothing
  // kept) when that fails. Without a commit the temporary file is removed.
  // A file rewritten in place is only closed; false when its bytes did not
  // all reach the disk.
  bool Commit();
  void Discard();

  // Pushes what was written so far into the temporary file, so that it can
  // be read before the commit.
  void Flush();
  // The temporary file while the answer is being written (empty otherwise,
  // and for a file rewritten in place).
  const std::string& PartialPath() const { return fPartial; }
  uint64_t Received() const { return fReceived; }
  uint64_t Cap() const { return fCap; }

  static size_t Write(char* data, size_t size, size_t count, void* sink);

 private:
  uint64_t fCap;
  uint64_t fReceived = 0;
  bool fOverCap = false;
  std::vector<char>* fBuffer = nullptr;
  size_t fBufferStart = 0;
  std::string* fText = nullptr;
  size_t fTextStart = 0;
  FILE* fFile = nullptr;
  bool fInPlace = false;
  std::string fTarget, fPartial;
};

// The text of an alert or log line for an answer refused at the cap.
std::string CapRefusalText(uint64_t maxBytes);

}  // namespace YDFC::Transfer
