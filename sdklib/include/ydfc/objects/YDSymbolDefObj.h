// Symbol definitions (host type 16).
#pragma once

#include "ydfc/objects/YDGroupObj.h"

namespace YDFC::YDObjects {

class YDSymbolDefObj : public YDGroupObj {
 public:
  // The definition of that name; one is created when the name denotes none.
  explicit YDSymbolDefObj(const TXString& name);
  explicit YDSymbolDefObj(KDObjectHandle definition) : YDGroupObj(definition) {}
  // Nothing is created: the other wrapper's handle is taken.
  explicit YDSymbolDefObj(const YDObject& other) : YDGroupObj(other.GetHandle()) {}
  YDSymbolDefObj(const YDSymbolDefObj& other) = default;
  YDSymbolDefObj& operator=(const YDObject& other) {
    fHandle = other.GetHandle();
    return *this;
  }
  YDSymbolDefObj& operator=(const YDSymbolDefObj& other) = default;
  ~YDSymbolDefObj() override = default;

  // A new group holding a duplicate of every member.
  YDGroupObj DuplicateAsGroup() const;
  int16_t GetVariable125() const;
  int16_t GetVariable126() const;
  bool SetVariable125(int16_t value);
  bool SetVariable126(int16_t value);
  bool GetVariable127() const;
  bool SetVariable127(bool value);
  int32_t GetDefNumber() const;
  bool IsDefNumberPositive() const { return GetDefNumber() > 0; }
  void Routine274();
  int16_t Routine312() const;
  bool Routine355() const;
  static KDObjectHandle Routine273();
  static bool IsSymbolDefObject(KDObjectHandle h);
  // The plug-in kind of a style definition (the type of the plug-in object
  // it holds); 0 when the definition is no plug-in style.
  int32_t GetPluginStyleKind() const;
  bool IsPluginStyle() const { return GetPluginStyleKind() > 0; }
  // Whether a symbol definition of that name is in the document (the
  // by-name IsSymbolObject of the definition wrapper to some callers).
  static bool IsSymbolDefName(const TXString& name);
};

}  // namespace YDFC::YDObjects
