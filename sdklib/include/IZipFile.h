// The host's archive service {3D7D62FB-4D99-40F2-8E87-9994DF64ED5D}: a zip
// archive read entry by entry, each entry written to a file the caller
// names. A fresh object per query; the caller releases it.
#pragma once

#include <cstdint>

#include "HostServices.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "YDMacros.h"

namespace Yardlow::Filing {
class IFileIdentifier;
}

class YD_EXPORT_TYPE IZipFile : public IYDUnknown {
 public:
  // Operations in the host's slot order (0 to 2 are the counted base's);
  // the slots the host keeps for operations not offered here answer 1.
  // Opens the archive for reading (writing is not offered); 0 on success.
  virtual int32_t OpenRead(Yardlow::Filing::IFileIdentifier* archive) = 0;  // 3
  virtual int32_t Unused4() { return 1; }                                  // 4
  virtual int32_t Unused5() { return 1; }                                  // 5
  virtual int32_t Close() = 0;                                             // 6
  // The unpacked size of an entry as the archive declares it; 0 on success.
  virtual int32_t GetEntrySize(const TXString& name, uint64_t& size) = 0;  // 7
  virtual int32_t Unused8() { return 1; }                                  // 8
  // The name of the next entry in the archive's order (the first after
  // opening); non-zero when there is none left. Names are the archive's, in
  // UTF-8 or its old code page; a NUL in a stored name ends it.
  virtual int32_t GetNextEntryName(TXString& name) = 0;  // 9
  virtual int32_t Unused10() { return 1; }               // 10
  // Writes the entry's bytes to the file (replacing it); an entry whose name
  // ends in a separator makes the folder instead. Never more bytes than the
  // archive declares for the entry, and the entry's check sum must match:
  // a damaged entry leaves no file. 0 on success.
  virtual int32_t ExtractEntry(const TXString& name, Yardlow::Filing::IFileIdentifier* target) = 0;  // 11
};
