// Which document class a furniture object and its parts go into: an
// explicit class name, or a symbolic choice (1 the host's default class, 2
// the document's active class, 3 the third entry of the class list).
#pragma once

#include <memory>

#include "DataObject.h"

namespace Shelving {

inline constexpr uint32_t kClassModelTag = FourCC("RJCL");

class IYDClasses {
 public:
  virtual ~IYDClasses() = default;
  virtual TXString GetDefaultClassName() const = 0;
  virtual TXString GetActiveClassName() const = 0;
};
class YDClasses : public IYDClasses {
 public:
  TXString GetDefaultClassName() const override;
  TXString GetActiveClassName() const override;
};

class ClassModel : public YDNamedDataObject {
 public:
  explicit ClassModel(int32_t mode = 2) : YDNamedDataObject(kClassModelTag), fMode(mode) {}
  void WriteFields(YDDataObjectStreamer& s) override;
  void ReadFields(YDDataObjectReader& r) override;
  // A symbolic entry's text or the default class's name picks that choice;
  // an empty text the active class; any other text is stored.
  virtual void SetClassName(const TXString& name);
  virtual TXString GetClassName() const;
  virtual TXString GetFirstEntryText() const = 0;
  virtual void ApplyToObject(KDObjectHandle object) const;
  virtual std::unique_ptr<ClassModel> Clone() const = 0;
  int32_t GetMode() const { return fMode; }
  const TXString& GetStoredName() const { return fClassName; }
  // Every stored field of the other model into this one (a parked copy put
  // back).
  void CopyStoredFields(const ClassModel& other) {
    fClassName = other.fClassName;
    fMode = other.fMode;
  }

 protected:
  template <class T>
  std::unique_ptr<ClassModel> CloneAs() const {
    auto copy = std::make_unique<T>();
    // Every field of the stored data object (name, version, record size,
    // undo), then the class settings.
    static_cast<YDNamedDataObject&>(*copy) = static_cast<const YDNamedDataObject&>(*this);
    copy->fClassName = fClassName;
    copy->fMode = fMode;
    return copy;
  }
  TXString fClassName;
  int32_t fMode;
};

class TemplateClassModel : public ClassModel {
 public:
  TXString GetFirstEntryText() const override;
  std::unique_ptr<ClassModel> Clone() const override { return CloneAs<TemplateClassModel>(); }
};

class AttributesClassModel : public ClassModel {
 public:
  // Mode 3 (the class of the part), where the construction-group attributes
  // model expects the class model's default 2: this class is the attributes
  // class model, and it starts on the part's class.
  AttributesClassModel() : ClassModel(3) {}
  TXString GetFirstEntryText() const override { return TXString(); }
  std::unique_ptr<ClassModel> Clone() const override { return CloneAs<AttributesClassModel>(); }
};

// The furniture object's own class: taken from the object and written to it,
// never to the stream.
class FurnitureClassModel : public ClassModel {
 public:
  void WriteFields(YDDataObjectStreamer&) override {}
  void ReadFields(YDDataObjectReader&) override {}
  void SaveToObject(KDObjectHandle owner) override { ApplyToObject(owner); }
  bool LoadFromObject(KDObjectHandle owner) override;
  TXString GetFirstEntryText() const override { return TXString(); }
  std::unique_ptr<ClassModel> Clone() const override { return CloneAs<FurnitureClassModel>(); }
};

TXString DefaultClassName();
TXString ActiveClassName();
TXString ResolvedClassName(const ClassModel& model);
TXString ClassListText(int16_t index);

}  // namespace Shelving
