// A hand-written reader of one interface header of the SDK: namespace
// blocks, "using namespace", classes with at most one public base and their
// pure virtual methods; everything else is skipped token by token.
#pragma once

#include <cstdint>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "sdkreference/SDKDefinition.h"

namespace SDKFR::Data {

class CSDKFileAnalyser {
 public:
  // Takes over the caller's reference to the file.
  CSDKFileAnalyser(Yardlow::Filing::IFileIdentifier* file, CSDKDefinition* definition);
  virtual ~CSDKFileAnalyser() = default;

  // True when the whole header was read; a syntax failure shows the host's
  // error alert with the line it was found on.
  bool Analyse();
  // The failure of the last Analyse, for callers that want it without the alert.
  const TXString& GetFailure() const { return fFailure; }
  uint64_t GetLineNumber() const { return fLineNumber; }

  // A header is any file the user points the reader at, so the reader bounds
  // what it builds from it: a line is split into a list of tokens, each a
  // text of its own (several times the line's bytes), so a line longer than
  // any header holds is refused before it is split; every token read goes
  // into the classes, methods and parameters the analysis keeps, so a file
  // of more tokens than any header holds is refused rather than let grow
  // until the host runs out of memory; nesting is read by recursion and
  // would overflow the stack.
  static constexpr size_t kMaxTokens = 1u << 20;
  static constexpr size_t kMaxNesting = 64;
  static constexpr size_t kMaxLineLength = 1u << 16;

 private:
  struct Failure {
    const char* message;
  };

  void ParseScope(std::vector<TXString> namespaces);
  void ParseClass(std::vector<TXString> namespaces);
  SSDKMethod ParseMethod();
  TXString ReadRawToken();
  TXString ReadToken();
  // A token that must be there: the end of the file inside a construct ends
  // the analysis as a failure.
  TXString Next();
  void SkipUntil(const char* token);
  void SplitLine(const TXString& line);

  CSDKDefinition* fDefinition;
  YCOMPtr<Yardlow::Filing::IFileIdentifier> fFile;
  YCOMPtr<Yardlow::Filing::IStdFile> fStdFile;
  uint64_t fLineNumber = 0;
  uint64_t fTokenIndex = 0;
  std::vector<TXString> fLineTokens;
  size_t fTokensRead = 0;
  size_t fDepth = 0;
  bool fAtEnd = false;
  TXString fFailure;
};

}  // namespace SDKFR::Data
