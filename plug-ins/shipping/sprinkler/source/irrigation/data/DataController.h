// The record of an irrigation controller: named access to its parameters and
// its bridge to the controller catalogue.
#pragma once

#include "data/CatalogRecords.h"

namespace Irrigation::Data {

// Moves an irrigation controller's values between its parameters and the controller catalogue,
// looking the catalogue up anew on each call, so no catalogue or row is kept between calls.
class CDataController : public Tools::CStoredParamProvider {
 public:
  explicit CDataController(KDObjectHandle object) : CStoredParamProvider(object) {}
  ~CDataController() override = default;

  // The Data:: prefix is needed here and below, because the member of the same name hides the free
  // function.
  void ReadCatalogValues(CatalogRow& row) { Data::ReadCatalogValues(GetCatalog(kCatalogController), row, *this); }
  void WriteCatalogValues(const CatalogRow& row) {
    Data::WriteCatalogValues(GetCatalog(kCatalogController), row, *this);
  }
  // Reads the source through a temporary record into one row, then writes that row here; without a
  // controller catalogue nothing changes.
  void CopyCatalogValuesFrom(KDObjectHandle source) {
    if (!GetCatalog(kCatalogController)) return;
    CDataController from(source);
    CatalogRow row;
    from.ReadCatalogValues(row);
    WriteCatalogValues(row);
  }
  KDObjectHandle ImportSymbol(const TXString& name, const TXString& folder) {
    ICatalog* catalog = GetCatalog(kCatalogController);
    return catalog ? catalog->ImportSymbol(name, folder) : nullptr;
  }
  void UpgradeParameters() { SetLong("__Version", 1); }
};

}  // namespace Irrigation::Data
