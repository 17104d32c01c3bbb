// The catalogue neighbours of one outlet: every nozzle of its manufacturer
// and series, keyed by radius and arc (or strip width and length), for
// snapping dragged values to what the catalogue offers and finding the row
// of a chosen value.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "IDataCatalog.h"
#include "TXString.h"
#include "YDTypes.h"

namespace Irrigation::Data {

// Keeps the catalogue rows, a map from key pairs to entries, and separate radius and arc lists
// side by side. The outlet comes in through Initialize, not the constructor. The snapping, finding
// and listing methods are const, so one filled context can serve many queries.
class CDataOutletSearchContext {
 public:
  // One side of a catalogue pair, holding one number or two. The order matters as well as
  // equality: std::map sorts KeyPair through operator< and takes two keys as the same when neither
  // is less.
  struct SSearchKey {
    bool isPair = false;
    double first = 0;
    double second = 0;
    bool isStrip = false;
    // Fills both numbers with the value, so Single(90) gives first 90, second 90 and isPair false.
    static SSearchKey Single(double v, bool strip = false) { return {false, v, v, strip}; }
    bool operator<(const SSearchKey& other) const;
    bool operator==(const SSearchKey& other) const;
  };
  struct SEntry {
    // Starts at -1 because 0 is a valid row index.
    int64_t row = -1;
    bool matchesCurrent = false;
    int32_t stripKind = 0;
  };
  using KeyPair = std::pair<SSearchKey, SSearchKey>;
  using ListCallback = std::function<void(const TXString&, const SSearchKey&)>;

  CDataOutletSearchContext();
  virtual ~CDataOutletSearchContext() = default;

  bool Initialize(KDObjectHandle outlet);
  bool HasStripKeys() const { return fHasStrips; }
  bool HasArcKeys() const { return fHasArcs; }
  double SnapRadius(double value, const SSearchKey* arc) const;
  double SnapArc(double value, const SSearchKey* radius) const;
  double SnapStripWidth(double value, int32_t kind, const double* length) const;
  double SnapStripLength(double value, int32_t kind, const double* width) const;
  const CatalogRow* FindRow(const SSearchKey& radius, const SSearchKey& arc) const;
  const CatalogRow* FindRowByRadius(const SSearchKey& radius, double arc) const;
  const CatalogRow* FindRowByArc(const SSearchKey& arc, double radius) const;
  void ListRadii(const SSearchKey* arc, const ListCallback& callback) const;
  void ListArcs(const SSearchKey* radius, const ListCallback& callback) const;
  void ListStripPatterns(const SSearchKey* radius, const ListCallback& callback) const;

 private:
  // Points at a pair and an entry without owning them, so both must outlive the list.
  struct SListed {
    SSearchKey key;
    const KeyPair* pair;
    const SEntry* entry;
  };
  static bool Passes(const SSearchKey& key, const SSearchKey* filter);
  double Snap(const std::vector<SListed>& list, bool radiusList, double value, const SSearchKey* filter) const;
  double SnapStrip(double value, int32_t kind, const double* other, bool width) const;
  const CatalogRow* RowOf(const SEntry& entry) const;

  std::vector<CatalogRow> fRows;
  bool fHasStrips = false;
  bool fHasArcs = false;
  // Holds one entry for a pair of keys; equal pairs share it.
  std::map<KeyPair, SEntry> fKeys;
  std::vector<SListed> fRadii;
  std::vector<SListed> fArcs;
  TXString fStripNames[5];
};

}  // namespace Irrigation::Data
