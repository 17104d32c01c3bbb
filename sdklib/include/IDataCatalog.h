// The host's product catalogue service, queried by IID_IDataCatalog. A
// module describes each of its catalogues by a definition record, registers
// it, and the service writes the catalogue's handle into the record. The
// handles, schemas and contents belong to the service and live while it
// keeps the definitions registered; they are not counted.
//
// Catalogue files are tables of text fields, one row per line; the service
// reads them from the definition's folder under the file name that the
// module's catalogue resolver gives for the definition's key.
//
// The irrigation checks name these objects otherwise; the operations are the
// same:
//   ICatalog (a catalogue source)      GetSchema, GetContent, GetPerformanceCatalog
//                                      for GetData, GetFile, GetPerformanceData
//   ICatalogSchema (catalogue data)    FindColumn, ParseValuePair
//                                      for GetColumnIndex, ParseValue
//   ICatalogContent (catalogue file)   GetRows for GetLines
//   the performance catalogue          GetSchema, GetContent for GetData, GetFile
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "IYDUnknown.h"
#include "TXString.h"
#include "YDTypes.h"

namespace YDFC::Tools {
class CParamProviderAbstract;
}

class ICatalog;

// One catalogue definition; the service reads it and fills catalog.
struct SCatalogDef {
  ICatalog* catalog = nullptr;
  int32_t layout = 277;
  TXString key;
  SCatalogDef* performanceData = nullptr;
  TXString performanceParam;
  int32_t folder = 198;
  TXString symbolsFile;
  uint8_t flag = 1;
};

// The quantity of a column whose cells carry a unit.
enum ECatalogQuantity : int32_t {
  kCatalogPlain = 0,
  kCatalogPressure = 1,
  kCatalogFlow = 2,
  kCatalogDistance = 3,
  kCatalogSize = 4,
  kCatalogVelocity = 5,
};

// A catalogue column's description.
struct CatalogColumn {
  int64_t index = 0;
  TXString name;
  bool keyMark = false;         // the column names a record of the catalogue
  bool performanceKey = false;  // matches catalogue rows with performance rows
  bool optional = false;
  uint32_t kind = 2;
  int32_t quantity = kCatalogPlain;
  int32_t unit = 0;             // unit index within the quantity's group
  TXString parameter;           // the record parameter it fills; empty: none
};

using CatalogRow = std::vector<TXString>;
using CatalogCriteria = std::map<TXString, TXString>;  // column name -> text

class YD_EXPORT_TYPE ICatalogSchema {
 public:
  virtual ~ICatalogSchema() = default;
  virtual const std::vector<CatalogColumn>& GetColumns() = 0;
  // -1 when the catalogue has no such column (names ignore case).
  virtual int64_t FindColumn(const TXString& name) = 0;
  // A cell of a column as one value or a pair ("a-b" or "a x b"), in the
  // internal unit of the column's quantity.
  virtual bool ParseValuePair(const TXString& cell, int32_t flags, int64_t column, bool& isPair, double& first,
                              double& second) = 0;
};

class YD_EXPORT_TYPE ICatalogContent {
 public:
  virtual ~ICatalogContent() = default;
  virtual const std::vector<CatalogRow>& GetRows() = 0;
  // The full path of the file the rows were read from; empty when the
  // catalogue found no file.
  virtual void GetPath(TXString& path) = 0;
};

class YD_EXPORT_TYPE ICatalog {
 public:
  virtual ~ICatalog() = default;
  virtual ICatalog* GetPerformanceCatalog() = 0;
  virtual ICatalogSchema* GetSchema() = 0;
  virtual ICatalogContent* GetContent() = 0;
  // The registered definition the catalogue was made for (a performance
  // catalogue answers its catalogue's performance definition).
  virtual const SCatalogDef* GetDefinition() = 0;
  // Reads the catalogue's file when it has not been read yet.
  virtual void Load() = 0;
  // On a performance catalogue: its rows that belong to a row of the
  // catalogue it serves (the cells of the matching columns equal the
  // row's cells of the same column name); none when nothing matches.
  virtual void FindLines(std::vector<CatalogRow>& matches, const CatalogRow& catalogueRow) = 0;
  // The unit index in which a column states its values; 0 for a column the
  // catalogue lacks.
  virtual void GetPressureUnit(const TXString& column, int32_t& unit) = 0;
  virtual void GetFlowUnit(const TXString& column, int32_t& unit) = 0;
  virtual void GetDistanceUnit(const TXString& column, int32_t& unit) = 0;
  virtual void GetSizeUnit(const TXString& column, int32_t& unit) = 0;
  virtual void GetVelocityUnit(const TXString& column, int32_t& unit) = 0;
  // The catalogue-driven parameters of a record as one text per column, and
  // back; writing a row also writes the row's performance table (JSON text)
  // into the definition's performance parameter.
  virtual void ReadRecordValues(CatalogRow& values, YDFC::Tools::CParamProviderAbstract& record) = 0;
  virtual void WriteRecordValues(const CatalogRow& values, YDFC::Tools::CParamProviderAbstract& record) = 0;
  // Symbols: a definition of the document by name (null when none), and
  // the import of a symbol of the catalogue's symbol folder.
  virtual KDObjectHandle GetSymbolDefinition(const TXString& name, const TXString& folder) = 0;
  virtual KDObjectHandle GetArcSymbol(const TXString& name, int32_t arc) = 0;
  virtual KDObjectHandle ImportArcSymbol(const TXString& name, int32_t arc, bool flag, const TXString& folder) = 0;
  virtual KDObjectHandle ImportPatternSymbol(const TXString& name, const TXString& folder,
                                             const TXString& pattern) = 0;
  virtual KDObjectHandle ImportSymbol(const TXString& name, const TXString& folder) = 0;
  virtual bool AcceptsResource(void* item, const TXString& filter) = 0;
  // The host's choice of an entry for a record: the chosen row is written
  // into it (with its performance table); false when nothing was chosen.
  virtual bool PickIntoRecord(YDFC::Tools::CParamProviderAbstract& record) = 0;
  // Completes a record from the row that its key cells name; nothing when
  // no row has them.
  virtual void SyncRecord(YDFC::Tools::CParamProviderAbstract& record) = 0;
  // The record's catalogue values kept as a new entry, named by its key
  // cell (written out); false for an empty key or one the catalogue holds.
  virtual bool SaveToCatalog(YDFC::Tools::CParamProviderAbstract& record, TXString& key) = 0;
  // Releases a record from its entry: the data become the object's own to
  // edit, and the entry's performance table leaves the record; true when
  // that changed the record.
  virtual bool UnlockCatalogData(YDFC::Tools::CParamProviderAbstract& record) = 0;
};

using CatalogTextResolver = std::function<TXString(const TXString&)>;
// What a look-up of the module's string resources answers for a key it has
// no text for: the resources' own look-up mode, passed through as it is.
enum EEmptyHandling : int32_t {};
using CatalogInfoResolver = std::function<TXString(const TXString&, EEmptyHandling)>;

class YD_EXPORT_TYPE IDataCatalog : public IYDUnknown {
 public:
  // The service keeps copies; empty callables remove earlier ones.
  virtual void SetNameResolvers(const CatalogTextResolver* content, const CatalogTextResolver* catalog,
                                const CatalogInfoResolver* info) = 0;
  virtual void RegisterCatalog(SCatalogDef* definition) = 0;
  // The rows whose columns match every criterion (a "*" and "?" pattern,
  // ignoring case).
  virtual void FindRows(ICatalog* catalog, std::vector<CatalogRow>& rows, const CatalogCriteria& criteria) = 0;
  virtual bool ComparePattern(const TXString& text, const TXString& pattern) = 0;
  virtual void ResolveSymbolName(const TXString& name, TXString& resolved, TXString& extra) = 0;
  // The arc, in whole degrees as text, that the content's symbol of this
  // name is drawn for; empty when the content knows none.
  virtual void GetSymbolArc(const TXString& symbolName, TXString& arc) = 0;
};
