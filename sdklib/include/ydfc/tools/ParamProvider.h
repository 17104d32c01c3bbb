// Uniform access to the named, ordered values of three kinds of host data:
// a parametric object's parameters, a record format's field defaults and a
// record's field values. Editing code written against CParamProviderAbstract
// works on any of them. Providers keep nothing of their own: every operation
// goes at once to the wrapped object wrapper. Positions are 0-based.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "TXString.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"

namespace YDFC::Tools {

using ParamChoiceList = YDObjects::ChoiceList;

class CParamProviderAbstract {
 public:
  virtual ~CParamProviderAbstract() = default;

  virtual KDObjectHandle GetObjectHandle() const = 0;
  virtual int32_t GetParamLongByIndex(int index) = 0;
  virtual int32_t GetParamLong(const TXString& name) = 0;
  virtual void SetParamLongByIndex(int index, int32_t value) = 0;
  virtual void SetParamLong(const TXString& name, int32_t value) = 0;
  virtual bool GetParamBoolByIndex(int index) = 0;
  virtual bool GetParamBool(const TXString& name) = 0;
  virtual void SetParamBoolByIndex(int index, bool value) = 0;
  virtual void SetParamBool(const TXString& name, bool value) = 0;
  virtual double GetParamRealByIndex(int index) = 0;
  virtual double GetParamReal(const TXString& name) = 0;
  virtual void SetParamRealByIndex(int index, double value) = 0;
  virtual void SetParamReal(const TXString& name, double value) = 0;
  virtual TXString GetParamTextValueByIndex(int index) = 0;
  virtual TXString GetParamTextValue(const TXString& name) = 0;
  virtual void SetParamTextValueByIndex(int index, const TXString& text) = 0;
  virtual void SetParamTextValue(const TXString& name, const TXString& text) = 0;
  virtual Math::YDPoint2D GetParamPointByIndex(int indexX, int indexY) = 0;
  virtual Math::YDPoint2D GetParamPoint(const TXString& nameX) = 0;
  virtual void SetParamPointByIndex(int indexX, int indexY, const Math::YDPoint2D& point) = 0;
  virtual void SetParamPoint(const TXString& nameX, const Math::YDPoint2D& point) = 0;
  // The value as text, formatted; and from text, parsed.
  virtual TXString GetParamString(const TXString& name) = 0;
  virtual void SetParamString(const TXString& name, const TXString& text) = 0;
  virtual int32_t GetParamCount() = 0;
  virtual int32_t GetParamTypeByIndex(int index) = 0;
  virtual int32_t GetParamType(const TXString& name) = 0;
  virtual int32_t GetParamIndex(const TXString& name) = 0;
  virtual TXString GetParamName(int index) = 0;
  virtual int32_t GetParamChoiceCountByIndex(int index) = 0;
  virtual int32_t GetParamChoiceCount(const TXString& name) = 0;
  virtual void GetParamChoiceByIndex(int index, int choice, TXString& key, TXString& text) = 0;
  virtual void GetParamChoice(const TXString& name, int choice, TXString& key, TXString& text) = 0;
  virtual void GetParamChoicesByIndex(int index, ParamChoiceList& out) = 0;
  virtual void GetParamChoices(const TXString& name, ParamChoiceList& out) = 0;
  // The host record item's own update and data-write operations on one
  // field; the field is written back only when both the read and the
  // operation succeed. The data is the host's and passes through.
  virtual void UpdateParamItemByIndex(int index) = 0;
  virtual void UpdateParamItem(const TXString& name) = 0;
  virtual void WriteParamDataByIndex(int index, void* data, bool flag) = 0;
  virtual void WriteParamData(const TXString& name, void* data, bool flag) = 0;
  // The universal values of a pop-up parameter's choices, from the
  // parameters provider of the plug-in that defines the object.
  virtual bool GetParamUniversalChoices(int index, std::vector<TXString>& out) = 0;

  // Exchange between a dialog variable and a parameter: toVariable reads
  // the parameter; otherwise the variable is written only when it differs
  // from previous, the value the caller last read.
  void ExchangeBool(bool toVariable, bool& variable, bool previous, const TXString& name);
  void ExchangeBoolByIndex(bool toVariable, bool& variable, bool previous, int index);
  void ExchangeLong(bool toVariable, int32_t& variable, int32_t previous, const TXString& name);
  void ExchangeLongByIndex(bool toVariable, int32_t& variable, int32_t previous, int index);
  void ExchangeLong(bool toVariable, uint32_t& variable, uint32_t previous, const TXString& name);
  void ExchangeLongByIndex(bool toVariable, uint32_t& variable, uint32_t previous, int index);
  void ExchangeReal(bool toVariable, double& variable, double previous, const TXString& name);
  void ExchangeRealByIndex(bool toVariable, double& variable, double previous, int index);
  // A change of letter case alone is not written.
  void ExchangeText(bool toVariable, TXString& variable, const TXString& previous, const TXString& name);
  void ExchangeTextByIndex(bool toVariable, TXString& variable, const TXString& previous, int index);
  void ExchangePoint(bool toVariable, Math::YDPoint2D& variable, const Math::YDPoint2D& previous,
                     const TXString& nameX, const TXString& nameY);
  void ExchangePointByIndex(bool toVariable, Math::YDPoint2D& variable, const Math::YDPoint2D& previous,
                            int indexX, int indexY);
  // The parameter holds the host's 16-bit stored form of the value.
  void ExchangeConvertedLongByIndex(bool toVariable, int32_t& variable, int32_t previous, int index);

  // Choices by universal value: the position of the first equal to the text
  // (case ignored), or the default; the value at a position, or at the
  // fallback, or empty.
  int FindChoiceIndex(int index, const TXString& text, int defaultPosition);
  TXString GetChoiceValue(int index, unsigned choice, unsigned fallback);
  // Over a null-terminated list of a plug-in's fixed universal names (UTF-8).
  static int FindInNameList(const char* const* names, const TXString& text, int defaultPosition);
  static TXString GetFromNameList(const char* const* names, unsigned position, unsigned fallback);
};

// The operations every provider overrides, declared once.
#define YD_PARAM_PROVIDER_OVERRIDES \
  int32_t GetParamLongByIndex(int index) override; \
  int32_t GetParamLong(const TXString& name) override; \
  void SetParamLongByIndex(int index, int32_t value) override; \
  void SetParamLong(const TXString& name, int32_t value) override; \
  bool GetParamBoolByIndex(int index) override; \
  bool GetParamBool(const TXString& name) override; \
  void SetParamBoolByIndex(int index, bool value) override; \
  void SetParamBool(const TXString& name, bool value) override; \
  double GetParamRealByIndex(int index) override; \
  double GetParamReal(const TXString& name) override; \
  void SetParamRealByIndex(int index, double value) override; \
  void SetParamReal(const TXString& name, double value) override; \
  TXString GetParamTextValueByIndex(int index) override; \
  TXString GetParamTextValue(const TXString& name) override; \
  void SetParamTextValueByIndex(int index, const TXString& text) override; \
  void SetParamTextValue(const TXString& name, const TXString& text) override; \
  Math::YDPoint2D GetParamPointByIndex(int indexX, int indexY) override; \
  Math::YDPoint2D GetParamPoint(const TXString& nameX) override; \
  void SetParamPointByIndex(int indexX, int indexY, const Math::YDPoint2D& point) override; \
  void SetParamPoint(const TXString& nameX, const Math::YDPoint2D& point) override; \
  TXString GetParamString(const TXString& name) override; \
  void SetParamString(const TXString& name, const TXString& text) override; \
  int32_t GetParamCount() override; \
  int32_t GetParamTypeByIndex(int index) override; \
  int32_t GetParamType(const TXString& name) override; \
  int32_t GetParamIndex(const TXString& name) override; \
  TXString GetParamName(int index) override; \
  int32_t GetParamChoiceCountByIndex(int index) override; \
  int32_t GetParamChoiceCount(const TXString& name) override; \
  void GetParamChoiceByIndex(int index, int choice, TXString& key, TXString& text) override; \
  void GetParamChoice(const TXString& name, int choice, TXString& key, TXString& text) override; \
  void GetParamChoicesByIndex(int index, ParamChoiceList& out) override; \
  void GetParamChoices(const TXString& name, ParamChoiceList& out) override; \
  void UpdateParamItemByIndex(int index) override; \
  void UpdateParamItem(const TXString& name) override; \
  void WriteParamDataByIndex(int index, void* data, bool flag) override; \
  void WriteParamData(const TXString& name, void* data, bool flag) override; \
  bool GetParamUniversalChoices(int index, std::vector<TXString>& out) override;

namespace detail {
struct ObjectParamAccess;
template <class Wrapper>
struct FieldParamAccess;

// The operations of a concrete provider, once for the three wrappers; the
// access type maps each onto its wrapper's names.
template <class Wrapper, class Access>
class TParamProvider : public CParamProviderAbstract {
 public:
  explicit TParamProvider(const Wrapper& wrapper) : fWrapper(wrapper) {}

  const Wrapper& GetWrapper() const { return fWrapper; }

  KDObjectHandle GetObjectHandle() const override { return fWrapper.GetHandle(); }
  YD_PARAM_PROVIDER_OVERRIDES

 protected:
  Wrapper fWrapper;
};
}  // namespace detail

class CObjectParamProvider : public detail::TParamProvider<YDObjects::YDParametricObj, detail::ObjectParamAccess> {
 public:
  explicit CObjectParamProvider(KDObjectHandle object);
  explicit CObjectParamProvider(const YDObjects::YDObject& object);
};

class CFormatParamProvider
    : public detail::TParamProvider<YDObjects::YDRecordFormatObj, detail::FieldParamAccess<YDObjects::YDRecordFormatObj>> {
 public:
  explicit CFormatParamProvider(KDObjectHandle format);
  explicit CFormatParamProvider(const YDObjects::YDRecordFormatObj& format);
};

class CRecordParamProvider
    : public detail::TParamProvider<YDObjects::YDRecordObj, detail::FieldParamAccess<YDObjects::YDRecordObj>> {
 public:
  explicit CRecordParamProvider(KDObjectHandle record);
  explicit CRecordParamProvider(const YDObjects::YDRecordObj& record);
};

// Owns the concrete provider that a handle's kind selects, or none; without
// one every operation answers its neutral value.
class CGenericParamProvider : public CParamProviderAbstract {
 public:
  CGenericParamProvider() = default;
  explicit CGenericParamProvider(KDObjectHandle h);
  CGenericParamProvider(KDObjectHandle h, const TXString& formatName);
  CGenericParamProvider(KDObjectHandle h, KDObjectHandle format);
  ~CGenericParamProvider() override = default;
  CGenericParamProvider(const CGenericParamProvider&) = delete;
  CGenericParamProvider& operator=(const CGenericParamProvider&) = delete;

  // The same selection on a provider that holds none yet.
  void Bind(KDObjectHandle h);
  void Bind(KDObjectHandle h, const TXString& formatName);
  void Bind(KDObjectHandle h, KDObjectHandle format);
  static bool IsSupported(KDObjectHandle h);
  CParamProviderAbstract* GetProvider() const { return fProvider.get(); }

  KDObjectHandle GetObjectHandle() const override;
  YD_PARAM_PROVIDER_OVERRIDES

 private:
  std::unique_ptr<CParamProviderAbstract> fProvider;
};

}  // namespace YDFC::Tools

#undef YD_PARAM_PROVIDER_OVERRIDES
