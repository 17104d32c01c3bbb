// The model of one analysed interface header of the SDK: the distinct types
// its methods use and its classes with their pure virtual methods.
#pragma once

#include <cstdint>
#include <vector>

#include "TXString.h"

namespace SDKFR::Data {

enum EPassing : int32_t { kByValue = 0, kByRef = 1, kByPointer = 2 };

struct SSDKType {
  TXString fName;
  bool fIsConst = false;
  bool fIsUnsigned = false;
  EPassing fPassing = kByValue;

  TXString GetTypeText() const;
  // Types the wiki documents get a link to their page.
  TXString GetWikiTypeText() const;
};

struct SSDKParam {
  int64_t fTypeIndex = -1;
  TXString fName;
  TXString fDefault;
  int64_t fArrayCount = 0;
};

struct SSDKMethod {
  TXString fName;
  uint64_t fReturnType = 0;
  std::vector<SSDKParam> fParams;
};

struct SSDKClass {
  std::vector<TXString> fNamespaces;
  TXString fName;
  TXString fBase;
  std::vector<SSDKMethod> fMethods;
};

class CSDKDefinition {
 public:
  CSDKDefinition();
  virtual ~CSDKDefinition() = default;

  uint64_t AddType(const TXString& text);
  const SSDKType& GetType(uint64_t index) const { return fTypes[index]; }
  size_t GetTypeCount() const { return fTypes.size(); }
  uint64_t GetFirstTypeIndex() const { return 0; }
  bool GetNextTypeIndex(uint64_t& cursor) const { return ++cursor < fTypes.size(); }

  void AddClass(const SSDKClass& c) { fClasses.push_back(c); }
  size_t GetClassCount() const { return fClasses.size(); }
  const SSDKClass& GetClass(size_t index) const { return fClasses[index]; }

 private:
  std::vector<SSDKType> fTypes;
  std::vector<SSDKClass> fClasses;
};

}  // namespace SDKFR::Data
