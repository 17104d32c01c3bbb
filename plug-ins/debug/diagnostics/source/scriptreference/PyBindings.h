// The writers of one wrapper of the host's Python module: one object per
// parameter (or result) that declares its local, fills it from the
// argument tuple, and turns outputs and results back into script objects.
#pragma once

#include <memory>

#include "TXString.h"
#include "scriptreference/ItemData.h"
#include "scriptreference/StdFileWrapper.h"

namespace YSFR::Data {

class CPyExportBase {
 public:
  CPyExportBase(size_t index, const CItemParam& param, int32_t direction);
  virtual ~CPyExportBase() = default;
  virtual void WriteDeclaration(bool asOutput, CStdFileWrapper& out) = 0;
  virtual void WriteOutputConversion(CStdFileWrapper& out) = 0;
  virtual TXString GetTypeName() = 0;
  virtual void WriteResult(CStdFileWrapper& out) = 0;
  virtual void WriteCleanup(CStdFileWrapper&) {}
  TXString GetLocalName() const { return fName; }
  int32_t GetDirection() const { return fDirection; }

 protected:
  // The parameter's name as it may stand inside the generated C literal.
  TXString P() const;
  size_t fIndex;
  const CItemParam& fParam;
  int32_t fDirection;
  TXString fName;
};

}  // namespace YSFR::Data
