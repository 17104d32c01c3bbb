// The parameters of a furniture object by name, or the defaults of its
// record format before one exists, behind one interface.
#pragma once

#include <cstdint>
#include <memory>

#include "HostTypes.h"
#include "TXString.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"

namespace Shelving {

class IParametricParamProvider {
 public:
  virtual ~IParametricParamProvider() = default;
  virtual bool GetBool(const TXString& name) = 0;
  virtual double GetReal(const TXString& name) = 0;
  virtual int32_t GetLong(const TXString& name) = 0;
  virtual TXString GetText(const TXString& name) = 0;
  virtual int64_t GetCount() = 0;
};

// Sends every call to the record format when it holds one, else to the
// parametric object. Made from a null handle it holds neither: reads answer
// false, 0 or an empty text and writes do nothing.
class RJParametricParamProvider : public IParametricParamProvider {
 public:
  explicit RJParametricParamProvider(KDObjectHandle object);
  explicit RJParametricParamProvider(const TXString& formatName);
  // The object when it is a parametric object whose parameter record can be
  // reached, else the named format.
  RJParametricParamProvider(KDObjectHandle object, const TXString& formatName);
  ~RJParametricParamProvider() override = default;

  bool GetBool(const TXString& name) override;
  double GetReal(const TXString& name) override;
  int32_t GetLong(const TXString& name) override;
  TXString GetText(const TXString& name) override;
  int64_t GetCount() override;
  void SetBool(const TXString& name, bool value);
  void SetReal(const TXString& name, double value);
  void SetLong(const TXString& name, int32_t value);
  void SetText(const TXString& name, const TXString& value);
  void SetText(const TXString& name, const char* value) { SetText(name, TXString(value)); }

  bool HoldsObject() const { return fParametric != nullptr; }
  bool HoldsFormat() const { return fFormat != nullptr; }

 private:
  std::unique_ptr<YDFC::YDObjects::YDParametricObj> fParametric;
  std::unique_ptr<YDFC::YDObjects::YDRecordFormatObj> fFormat;
};

}  // namespace Shelving
