// The module's one catalogue of projections, ellipsoids and the user's
// custom coordinate systems (two copies of "GeoRefProjections.xml": the
// application's and the user's, which alone is written), and the holder of
// the NTv2 grid settings ("FileNTV2Settings.xml"). Projections are parsed on
// first request by name and kept.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "YCOMPtr.h"
#include "Data/GeoRefData.h"

namespace Data {

struct ParamUIValue {
  int32_t kind = 0;  // 0 double, 1 angle, 2 pop-up, 3 text
  TXString localizedName;
  TXString helpText;
  TXString param;
  std::vector<TXString> items;
};

struct ProjectionParam {
  TXString name;
  bool enabled = true;
  TXString value;
  std::vector<ParamUIValue> uiValues;
};

struct ProjectionEntry {
  TXString name;
  TXString localizedName;
  std::map<TXString, ProjectionParam, NoCaseLess> params;
  int32_t editBoxUI = 0;
};

class IProjectionListener {
 public:
  virtual ~IProjectionListener() = default;
  virtual void OnDelimiter(const TXString& groupName) = 0;
  virtual void OnProjection(const TXString& name, const TXString& localizedName) = 0;
};

class IEllipsoidListener {
 public:
  virtual ~IEllipsoidListener() = default;
  virtual void OnDelimiter() = 0;
  virtual void OnEllipsoid(const TXString& name, const TXString& localizedName) = 0;
};

struct NTv2SourceCRS {
  TXString gridPath;
  TXString sourceName;
  TXString description;
  std::map<int64_t, TXString> targets;
};
struct NTv2GridFile {
  TXString fileName;
  std::map<int64_t, NTv2SourceCRS> sources;
};
using NTv2Settings = std::map<TXString, std::vector<NTv2GridFile>, NoCaseLess>;

class CGeoRefProjectionRepository {
 public:
  static CGeoRefProjectionRepository& Instance();
  // Drops the instance (its documents are the current host's); the next
  // Instance reads the files again.
  static void Discard();
  virtual ~CGeoRefProjectionRepository();

  void ListProjections(IProjectionListener* listener);
  void ListEllipsoids(IEllipsoidListener* listener);
  // The widest value label of the standard projections' parameter UIs as
  // the host measures it for a dialog, for edit-box UIs and for all others
  // (both at least 5); false when no label was measured.
  bool GetMaxValueLabelWidths(uint64_t& otherWidth, uint64_t& editBoxWidth);
  bool GetLocalizedName(const TXString& name, TXString& out);
  int32_t IsEditBoxUI(const TXString& name);
  bool GetParamUI(const TXString& projection, const TXString& param, TXString& value,
                  std::vector<ParamUIValue>& values);
  bool IsParamEnabled(const TXString& projection, const TXString& param, bool& enabled);
  bool GetParams(const TXString& projection, std::vector<TXString>& names, std::vector<TXString>& values);
  bool AddCustomProjection(const TXString& name, const TXString& wkt);
  bool RemoveCustomProjection(const TXString& name);
  bool FindProjection(const TXString& name, IProjectionListener* listener);

  void LoadNTv2Settings();
  void ReloadNTv2Settings();
  void GetNTv2Settings(NTv2Settings& out) const;
  // Merges the settings into the user's copy (never removing an element)
  // and writes it; nothing is written without a readable user copy.
  void SaveNTv2Settings(const NTv2Settings& settings);
  bool FindGridForSourceCRS(int64_t code, TXString& state, TXString& file) const;

 private:
  CGeoRefProjectionRepository();
  bool ReadProjections(Yardlow::Filing::IXMLFile* document, const TXString& sought, IProjectionListener* listener,
                       bool separatorPending);
  void ReadEllipsoids(Yardlow::Filing::IXMLFile* document, IEllipsoidListener* listener, bool separatorPending);
  const ProjectionEntry* Find(const TXString& name);

  YCOMPtr<Yardlow::Filing::IXMLFile> fPrimary;
  YCOMPtr<Yardlow::Filing::IXMLFile> fUser;
  std::map<TXString, ProjectionEntry, NoCaseLess> fCache;
  NTv2Settings fNTv2;
};

}  // namespace Data
