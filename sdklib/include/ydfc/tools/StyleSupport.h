// The per-style bookkeeping of plug-in object styles. A style is a symbol
// definition holding one parametric object; each of its parameters is set by
// instance (0) or by style (1), and may be controlled by the style's
// catalogue. The settings are stored on the style symbol under the tag 'PSMP',
// linked parameters under 'PSEL'.
#pragma once

#include <cstdint>
#include <map>

#include "TXString.h"
#include "YDTypes.h"

namespace YDFC::Tools {

// A four-character tag of attached data.
constexpr int32_t StyleTag(const char (&t)[5]) {
  return (int32_t(uint8_t(t[0])) << 24) | (int32_t(uint8_t(t[1])) << 16) | (int32_t(uint8_t(t[2])) << 8) |
         int32_t(uint8_t(t[3]));
}
inline constexpr int32_t kStyleParamsTag = StyleTag("PSMP");
inline constexpr int32_t kStyleLinkedTag = StyleTag("PSEL");
inline constexpr int32_t kStyleCatalogTag = StyleTag("PSAC");
// The host object property that tells a catalogue-driven style.
inline constexpr int16_t kCatalogDrivenProperty = 63;

class YDStyleSupport {
 public:
  struct SParamEntry {
    TXString name;
    int64_t position = 0;
    int16_t setting = 0;
    bool mark = false;
  };
  struct SLinkedEntry {
    TXString name;
    int64_t position = 0;
    int16_t setting = 0;
    TXString linked;
  };
  // Names compare ignoring case.
  using ParamMap = std::map<TXString, SParamEntry>;
  using LinkedMap = std::map<TXString, SLinkedEntry>;

  YDStyleSupport() = default;
  virtual ~YDStyleSupport() = default;

  bool LoadFromStyle(KDObjectHandle style);
  bool LoadFromObject(KDObjectHandle object);
  bool SaveToStyle();
  void Reset();
  void Clear();

  TXString GetStyleName() const;
  bool SetStyleName(const TXString& name);
  int32_t QueryStyleValue() const;

  bool AddParam(const TXString& name, int16_t setting);
  bool RemoveParam(const TXString& name);
  bool HasParam(const TXString& name) const;
  bool GetParamSetting(const TXString& name, int16_t& setting) const;
  bool SetParamSetting(const TXString& name, int16_t setting);
  bool SetAllSettings(int16_t setting);
  bool IsParamMarked(const TXString& name) const;
  // 1-based positions of the style object's parameters; 0 answers false.
  bool GetParamSettingByIndex(int64_t position, int16_t& setting) const;
  bool SetParamSettingByIndex(int64_t position, int16_t setting);
  bool IsParamMarkedByIndex(int64_t position) const;

  KDObjectHandle GetStyle() const { return fStyle; }
  KDObjectHandle GetStyleObject() const { return fStyleObject; }
  bool FindStyleObject();

  bool AddLinkedParam(const TXString& name, int16_t setting, const TXString& linked);
  bool GetLinkedParam(const TXString& name, int16_t& setting, TXString& linked) const;
  bool GetLinkedParamByIndex(int64_t position, int16_t& setting, TXString& linked) const;
  bool RemoveLinkedParam(const TXString& name);
  bool HasLinkedParam(const TXString& name) const;
  void LoadLinkedParams();
  void LoadCatalogMarks();

  const ParamMap& GetParams() const { return fParams; }
  const LinkedMap& GetLinkedParams() const { return fLinked; }
  bool IsCatalogLoaded() const { return fCatalogLoaded; }
  uint8_t GetCatalogOptionFlag() const { return fCatalogOption; }

 private:
  TXString NameAt(int64_t position) const;

  ParamMap fParams;
  KDObjectHandle fStyle = nullptr;
  KDObjectHandle fStyleObject = nullptr;
  LinkedMap fLinked;
  bool fCatalogLoaded = false;
  uint8_t fCatalogOption = 0;
};

}  // namespace YDFC::Tools
