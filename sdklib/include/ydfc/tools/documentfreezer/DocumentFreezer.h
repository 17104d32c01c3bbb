// The document freezer: a snapshot of the active document (its resource
// folders, attached data and layers, and the objects in them) written as a
// flat stream of typed values framed by open and close tags, and the
// comparison that walks the document again and checks it against such a
// snapshot, value by value, reporting the first difference.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"

namespace Yardlow::Filing {
class IFileIdentifier;
class IStdFile;
}  // namespace Yardlow::Filing

namespace YDFC::Tools {

// Where the comparison's findings go; a null asserter keeps it silent.
class IDocumentFreezerAsserter {
 public:
  virtual ~IDocumentFreezerAsserter() = default;
  virtual void ReportFailure(const TXString& message, const char* sourceFile, int line) = 0;
  virtual void ReportMessage(const TXString& message, const char* sourceFile, int line) = 0;
};

class CDocumentFreezer {
 public:
  virtual ~CDocumentFreezer() = default;
  // Mode 1 writes a full snapshot (header value 0); another mode writes only
  // its value as the header.
  void Freeze(Yardlow::Filing::IFileIdentifier* file, int mode);
  // True when every record compared matched and the snapshot holds no record
  // the document lacks. outLevel receives the header value.
  bool Assert(Yardlow::Filing::IFileIdentifier* file, int& outLevel, IDocumentFreezerAsserter* asserter);
};

}  // namespace YDFC::Tools
