// Tag labels on the data side: the view of a tagged object (its anchor point
// and the provider through which a label reads its values), the field
// assignments of a label or a tag symbol and their 'TgLb' record, the label's
// own view with the way back to what it tags, and the translator of older
// 'TgLb' records.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>

#include "IIrrigationUnits.h"
#include "data/DocumentData.h"
#include "IYDUnknown.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "TXString.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/DataSerializerTranslate.h"

namespace Irrigation::Data {

class CIrrigationUnitsImpl;

inline constexpr YDIID IID_IProviderTagLabel = YDIID::FromString("{427B9DEC-01CD-431A-8A77-5AA487E4855A}");
inline constexpr YDIID kDatamarkLabelTranslateClass = YDIID::FromString("{F912B6A8-918D-406C-AD7D-142500566DA4}");
inline constexpr int32_t kTagLabelRecordTag = 1416055906;  // 'TgLb'
inline constexpr const char* kTagLabelName = "Tag Label";
inline constexpr int16_t kParametricObjectType = 86;

// What a tagged object offers a label.
class IProviderTagLabel : public Yardlow::Extension::IEventSink {
 public:
  virtual void SetObject(KDObjectHandle h) = 0;
  virtual uint8_t GetObjectType() = 0;
  virtual void GetUniversalName(TXString& out) = 0;
  virtual size_t GetParamCount() = 0;
  virtual void GetParamName(TXString& out, size_t index) = 0;
  virtual void GetParamLocalizedName(TXString& out, size_t index) = 0;
  virtual void GetParamValueText(TXString& out, const TXString& paramName, bool withUnit) = 0;
};

// Shows or hides the unit names of the host's length, area and volume texts
// while it lives, then puts the setting back as it found it.
class CUnitMarkScope {
 public:
  explicit CUnitMarkScope(bool withUnit);
  ~CUnitMarkScope();
  CUnitMarkScope(const CUnitMarkScope&) = delete;
  CUnitMarkScope& operator=(const CUnitMarkScope&) = delete;

 private:
  uint8_t fSaved = 1;
};

// The host's text of a measure of a field type: lengths and coordinates,
// angles, areas and volumes. False for any other type.
bool IsMeasureField(int32_t fieldType);
bool MeasureFieldText(int32_t fieldType, double value, TXString& out);

// Ties a label to the object it tags through the host, and unties it.
void AddTagLabelAssociation(KDObjectHandle tagged, KDObjectHandle label);
void RemoveTagLabelAssociation(KDObjectHandle tagged, KDObjectHandle label);

// The symbol instance that draws a label: its profile group when that is an
// instance itself, else the first instance the group holds; null for none.
KDObjectHandle GetTagLabelSymbolInstance(KDObjectHandle label);

class CObjTagLabelAssoc {
 public:
  // Serves every plug-in object: its listed parameters, with irrigation
  // quantities in the user's units.
  class CProvider_ParametricNode : public YCOMImpl<IProviderTagLabel> {
   public:
    CProvider_ParametricNode();
    ~CProvider_ParametricNode() override;
    void SetObject(KDObjectHandle h) override;
    uint8_t GetObjectType() override { return kParametricObjectType; }
    void GetUniversalName(TXString& out) override;
    size_t GetParamCount() override;
    void GetParamName(TXString& out, size_t index) override;
    void GetParamLocalizedName(TXString& out, size_t index) override;
    void GetParamValueText(TXString& out, const TXString& paramName, bool withUnit) override;
    bool IsListedParam(size_t i) const;

   private:
    // The index of the n-th listed parameter, or -1.
    int64_t ListedIndex(size_t n) const;
    std::shared_ptr<YDFC::YDObjects::YDParametricObj> fObject;
    Yardlow::Extension::IIrrigationUnits* fUnits = nullptr;  // counted
  };

  explicit CObjTagLabelAssoc(KDObjectHandle object) : fObject(object) {}
  virtual ~CObjTagLabelAssoc();
  CObjTagLabelAssoc(const CObjTagLabelAssoc&) = delete;
  CObjTagLabelAssoc& operator=(const CObjTagLabelAssoc&) = delete;

  bool IsValid() const { return fObject != nullptr; }
  KDObjectHandle GetObject() const { return fObject; }
  YDFC::Math::YDPoint3D GetAnchorPoint() const;
  YDFC::Math::YDPoint3D CarryPointOut(const YDFC::Math::YDPoint3D& p) const;
  IProviderTagLabel* GetProvider();

 private:
  void CreateProvider();
  KDObjectHandle fObject;
  CProvider_ParametricNode* fOwnProvider = nullptr;
  IProviderTagLabel* fProvider = nullptr;
};

class CDataParamAssociation {
 public:
  enum EValueType : int32_t { kAssocObjParam = 0, kAssocObjRecFld = 1, kCustomValue = 2 };
  struct SEntry {
    EValueType valueType = kCustomValue;
    TXString paramName, recordName, customValue;
    bool showUnits = true;
    bool writeToRecord = false;
    TXString writeRecordName, writeFieldName;
  };
  struct TObjectKey {
    int8_t objectType = 0;
    TXString universalName;
    bool operator<(const TObjectKey& o) const;
  };
  using FieldMap = std::map<uint32_t, SEntry>;

  explicit CDataParamAssociation(KDObjectHandle object);
  virtual ~CDataParamAssociation() = default;

  void Save();
  FieldMap& GetFields() { return fFields; }
  void ClearFields() { fFields.clear(); }
  FieldMap& GetDefaults(const TObjectKey& key) { return fDefaults[key]; }
  void ClearDefaults(const TObjectKey& key) { fDefaults[key].clear(); }
  const std::map<TObjectKey, FieldMap>& AllDefaults() const { return fDefaults; }

  static bool HasStoredData(KDObjectHandle object);
  static bool HasDefaultsFor(KDObjectHandle object, const TObjectKey& key);
  // The key of an object: its provider's type and name, or its host type.
  static TObjectKey KeyOf(KDObjectHandle object);

 private:
  KDObjectHandle fAssocObject;
  FieldMap fFields;
  std::map<TObjectKey, FieldMap> fDefaults;
};

class CDatamarkLabel : public YDFC::YDObjects::YDParametricObj, public CDataParamAssociation {
 public:
  explicit CDatamarkLabel(KDObjectHandle label)
      : YDParametricObj(label), CDataParamAssociation(label) {}
  ~CDatamarkLabel() override = default;
  // The object the label tags, or null; its anchor in world coordinates or
  // in the label's own.
  KDObjectHandle GetTaggedObject(YDFC::Math::YDPoint3D* anchor, bool inLabelCoordinates);
};

// Counted as any SDK object: its last release only lets go of its owner;
// the host deletes it through the module entry.
class CDatamarkLabelTranslate : public YCOMImpl<YDFC::Tools::IDataSerializerTranslate> {
 public:
  CDatamarkLabelTranslate() = default;
  explicit CDatamarkLabelTranslate(CallBackBlock*) {}
  void GetTranslatedTags(std::vector<int32_t>& tags) override;
  int32_t GetTranslationMode(int32_t tag) override { return 1; }
  void TranslateData(int32_t tag, YDFC::Tools::YDDataSerializerSimple& data) override;
  // As the document translator: what the host hands through is emptied.
  bool PassDataThrough(YDFC::Tools::DataPair& pair) override { return EmptyPassedData(pair); }
  bool PassTreeThrough(YDFC::Tools::DataPair& pair) override { return EmptyPassedData(pair); }
};

}  // namespace Irrigation::Data
