// The base of every parametric-object extension: definition tables, the
// localized names and choice texts they refer to, the parameters provider and
// the hand-out of the event sink and further providers.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "IYDUnknown.h"
#include "TXString.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"

namespace YDFC::ExtensionSupport {

// Orders identifiers as two 64-bit halves, the way every identifier-keyed map
// of the extension support compares them.
struct IIDHalvesLess {
  bool operator()(const YDIID& a, const YDIID& b) const;
};

// Definition records of the plug-in: texts as named references (a string file
// and a key) or as numeric ones (a string list and an index).
struct ParametricDefinitionByName {
  const char* file;
  const char* key;
  int32_t objectKind;
  bool resetOnMove;
  bool resetOnRotate;
  bool wallInsertFirst;
  bool wallInsertNoBreak;
  bool wallInsertHalfBreak;
  bool wallInsertHideCaps;
};

struct ParametricDefinitionByIndex {
  int16_t list;
  int16_t index;
  int32_t objectKind;
  bool resetOnMove;
  bool resetOnRotate;
  bool wallInsertFirst;
  bool wallInsertNoBreak;
  bool wallInsertHalfBreak;
  bool wallInsertHideCaps;
};

// Parameter tables end with an entry whose universal name is empty. A default
// text whose first unit is 2 (or 1) followed by a non-zero unit refers to a
// string: "file,key" (or "list,index") from the third unit on.
struct ParamEntryByName {
  TXString universalName;
  const char* file;
  const char* key;
  TXString defaultImperial;
  TXString defaultMetric;
  int32_t fieldType;
  int16_t choiceListID;  // 0 or less: no choices
};

struct ParamEntryByIndex {
  TXString universalName;
  int16_t list;
  int16_t index;
  TXString defaultImperial;
  TXString defaultMetric;
  int32_t fieldType;
  int16_t choiceListID;
};

// Choice tables end with an entry whose list id is 0; the entries of one list
// stand next to each other.
struct ChoiceEntryByName {
  int16_t choiceListID;
  TXString universalName;
  const char* file;
  const char* key;
};

struct ChoiceEntryByIndex {
  int16_t choiceListID;
  TXString universalName;
  int16_t list;
  int16_t index;
};

// The names the object plug-ins give the numeric records.
using SParametricDefinition = ParametricDefinitionByIndex;
using SParamDefinition = ParamEntryByIndex;
using SChoiceDefinition = ChoiceEntryByIndex;
// The names the georeferencing objects give the four row kinds.
using SParamTableRow = ParamEntryByName;
using SChoiceTableRow = ChoiceEntryByName;
using SIndexedParamTableRow = ParamEntryByIndex;
using SIndexedChoiceTableRow = ChoiceEntryByIndex;

class YD_EXPORT_TYPE YDExtensionParametric : public YCOMImmediateImpl<Yardlow::Extension::IExtensionParametric> {
 public:
  // The tables are referenced, not copied: they must outlive the extension.
  YDExtensionParametric(CallBackBlock* callBack, const ParametricDefinitionByName& definition,
                        const ParamEntryByName* params, const ChoiceEntryByName* choices);
  YDExtensionParametric(CallBackBlock* callBack, const ParametricDefinitionByIndex& definition,
                        const ParamEntryByIndex* params, const ChoiceEntryByIndex* choices);
  ~YDExtensionParametric() override;

  Yardlow::Extension::IEventSink* GetEventSink(const YDIID& iid) override;
  const TXString& GetLocalizedName() override { return fLocalizedName; }
  int32_t GetObjectKind() override { return fObjectKind; }
  void GetResetFlags(bool& onMove, bool& onRotate) override;
  void GetWallInsertFlags(bool& first, bool& noBreak, bool& halfBreak, bool& hideCaps) override;

  // Deletes the event sink, the parameters provider and every further provider.
  void ReleaseSinks() override;
  // Named tables only; an empty text answers true and changes nothing.
  virtual bool SetParamDisplayNameByName(const TXString& universalName, const TXString& displayName);
  // Numeric tables only.
  virtual void SetParamDisplayName(size_t index, const TXString& displayName);
  virtual void LoadParamStrings(int16_t listID);
  virtual bool SetChoiceDisplayNameByName(const TXString& universalName, const TXString& displayName);
  virtual void LoadChoiceStrings(int16_t listID);
  // An empty text keeps the name and answers true.
  virtual bool SetLocalizedName(const TXString& name);
  // A subclass may answer a parameter's default itself; paramEntry points to
  // the ParamEntryByName or ParamEntryByIndex of the table in use.
  virtual bool OverrideParamDefault(bool metric, const void* paramEntry, TXString& out) { return false; }
  virtual Yardlow::Extension::IParametricEventSink* CreateEventSink(IYDUnknown* owner) = 0;
  // Called for an identifier without a provider yet: read it with
  // GetRequestedProviderID and hand the new provider to SetProducedProvider.
  virtual void CreateProvider() {}

  size_t GetParameterCount() const { return fParamCount; }
  CallBackBlock* GetCallBack() const { return fCallBack; }

 protected:
  const YDIID& GetRequestedProviderID() const { return fRequestedID; }
  void SetProducedProvider(Yardlow::Extension::IEventSink* provider) { fProducedProvider = provider; }
  Yardlow::Extension::IEventSink* GetProducedProvider() const { return fProducedProvider; }

 private:
  class CParametersProvider;
  friend class CParametersProvider;
  using IndexRef = std::pair<int16_t, int16_t>;
  using NamedRef = std::pair<std::string, std::string>;

  const TXString& ParamDisplayText(size_t index) const;
  const TXString& ChoiceDisplayText(const void* choice) const;
  void ResolveDefault(const TXString& text, TXString& out) const;

  CallBackBlock* fCallBack;
  int32_t fObjectKind;
  bool fFlags[6];
  TXString fLocalizedName;
  std::map<IndexRef, TXString> fIndexedStrings;
  std::map<NamedRef, TXString> fNamedStrings;
  size_t fParamCount = 0;
  const ParamEntryByName* fParamsByName = nullptr;
  const ParamEntryByIndex* fParamsByIndex = nullptr;
  const ChoiceEntryByName* fChoicesByName = nullptr;
  const ChoiceEntryByIndex* fChoicesByIndex = nullptr;
  std::map<int16_t, const ChoiceEntryByName*> fFirstChoiceByName;
  std::map<int16_t, const ChoiceEntryByIndex*> fFirstChoiceByIndex;
  TXString fEmptyText;
  CParametersProvider* fParamsProvider = nullptr;
  Yardlow::Extension::IParametricEventSink* fEventSink = nullptr;
  std::map<YDIID, Yardlow::Extension::IEventSink*, IIDHalvesLess> fProviders;
  YDIID fRequestedID{};
  Yardlow::Extension::IEventSink* fProducedProvider = nullptr;
};

}  // namespace YDFC::ExtensionSupport
