// Modify by Record's saved sets: one set holds everything the command's
// dialog shows (record, field, operation, search scope and every
// operation's parameters as text values by group and name). The module keeps
// two stores of sets, the application copy (read only) and the user copy
// (written back after every run), both kept in one XML file of the settings
// folder. The set with the empty name is the last run's settings.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "ydfc/tools/StringConv.h"

namespace ModifyByRecord::Data {

// Value names and group names compare exactly (letter case matters).
struct SExactLess {
  bool operator()(const TXString& a, const TXString& b) const { return a.Compare(b) < 0; }
};
using TValueGroup = std::map<TXString, TXString, SExactLess>;
using TValueGroups = std::map<TXString, TValueGroup, SExactLess>;
using TFieldPairs = std::vector<std::pair<TXString, TXString>>;

// One entry of the command's record list: a record format (no fields), an
// IFC entity (its attributes) or an IFC property set (its properties, with
// the owning entity as parent).
struct SRecordChoice {
  TXString name;
  TXString displayName;
  TXString ifcParentName;
  TFieldPairs fields;
};

struct SProcessOptions {
  int32_t applyTo = 0;  // 0 all objects, 1 only the selected ones
  bool searchInsideGroups = true;
  bool searchInsideSymbols = true;
};

class CSavedSetData {
 public:
  CSavedSetData() = default;
  CSavedSetData(const CSavedSetData&) = default;
  CSavedSetData& operator=(const CSavedSetData&) = default;
  virtual ~CSavedSetData() = default;

  bool GetValue(const TXString& group, const TXString& name, TXString& out) const;
  TXString GetString(const TXString& group, const TXString& name, const TXString& dflt) const;
  int32_t GetInt(const TXString& group, const TXString& name, int32_t dflt) const;
  double GetReal(const TXString& group, const TXString& name, double dflt) const;
  bool GetBool(const TXString& group, const TXString& name, bool dflt) const;
  YDFC::Tools::CRGBColor GetColor(const TXString& group, const TXString& name,
                                  const YDFC::Tools::CRGBColor& dflt) const;
  void SetString(const TXString& group, const TXString& name, const TXString& value);
  void SetInt(const TXString& group, const TXString& name, int32_t value);
  void SetReal(const TXString& group, const TXString& name, double value);
  void SetBool(const TXString& group, const TXString& name, bool value);
  void SetColor(const TXString& group, const TXString& name, const YDFC::Tools::CRGBColor& value);

  void SetRecord(const SRecordChoice& choice);
  void SetFieldName(const TXString& name) { fFieldName = name; }
  const TXString& GetFieldName() const { return fFieldName; }
  void SetOperationType(int32_t type) { fOperationType = type; }
  int32_t GetOperationType() const { return fOperationType; }
  void SetProcessOptions(const SProcessOptions& options) { fProcessOptions = options; }
  const SProcessOptions& GetProcessOptions() const { return fProcessOptions; }
  const TXString& GetRecordName() const { return fRecordName; }
  const TXString& GetRecordDisplayName() const { return fRecordDisplayName; }
  const TXString& GetIFCParentName() const { return fIFCParentName; }
  const TFieldPairs& GetRecordFields() const { return fRecordFields; }
  const TXString& GetName() const { return fName; }
  void SetName(const TXString& name) { fName = name; }
  bool GetSpecialRecordsVisible() const { return fSpecialRecordsVisible; }
  void SetSpecialRecordsVisible(bool visible) { fSpecialRecordsVisible = visible; }
  const TValueGroups& GetValues() const { return fValues; }

 private:
  friend bool ReadSavedSets(Yardlow::Filing::IXMLFile*, std::map<TXString, CSavedSetData>&, bool);
  TXString fName;
  TXString fRecordName;
  TXString fRecordDisplayName;
  TXString fIFCParentName;
  TFieldPairs fRecordFields;
  TXString fFieldName;
  bool fSpecialRecordsVisible = false;
  int32_t fOperationType = 0;
  SProcessOptions fProcessOptions;
  TValueGroups fValues;
};

// The module-wide stores (set names ignore letter case, TXString's order).
using TSavedSets = std::map<TXString, CSavedSetData>;

void LoadSavedSets();
void WriteUserSavedSets();
bool GetSavedSet(const TXString& name, CSavedSetData& out);
void StoreUserSavedSet(const TXString& name, const CSavedSetData& set);
bool SavedSetExists(const TXString& name);
bool DeleteUserSavedSet(const TXString& name);
void GetSavedSetNames(std::vector<TXString>& out);
void LoadLastUsedSettings(CSavedSetData& out);
void StoreLastUsedSettings(const CSavedSetData& set);

// The file's content: sets read from an opened XML document into a store
// (the user store goes through StoreUserSavedSet's rules, the application
// store keeps the later of two sets of one name); false when the document
// has no "SavedSets" root. And the document made of a store.
bool ReadSavedSets(Yardlow::Filing::IXMLFile* xml, TSavedSets& into, bool userCopy);
bool WriteSavedSets(Yardlow::Filing::IXMLFile* xml, const TSavedSets& sets);

// The stores themselves, for the command and its tests.
TSavedSets& ApplicationSavedSets();
TSavedSets& UserSavedSets();
// The file's name in the settings folder.
TXString SavedSetsFileName();

}  // namespace ModifyByRecord::Data
