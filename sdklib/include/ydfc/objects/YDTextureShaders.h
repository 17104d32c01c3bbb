// Texture shader records and their classes. A texture holds one record per
// shader kind (1 colour, 2 reflectivity, 3 transparency, 4 bump); the record
// names its type within the kind (fields 1 and 2) and holds the type's
// parameters from field 4 on. Every class wraps a record of one kind and type
// and is generated from TextureShaders.def: constructors, CreateShader,
// GetShader, IsShader and one getter and setter per parameter. A wrapper
// never owns its record.
#pragma once

#include <cstdint>

#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDTextureObj.h"
#include "ydfc/tools/StringConv.h"

namespace YDFC::YDObjects {

using Tools::CRGBColor;

class YDTextureShaderBase : public YDObject {
 public:
  YDTextureShaderBase() = default;
  explicit YDTextureShaderBase(KDObjectHandle record) : YDObject(record) {}
  YDTextureShaderBase(const YDTextureShaderBase& other) : YDObject(other.GetHandle()) {}
  YDTextureShaderBase& operator=(const YDTextureShaderBase& other) {
    fHandle = other.GetHandle();
    return *this;
  }
  ~YDTextureShaderBase() override { fHandle = nullptr; }

  bool GetKindAndType(int32_t& kind, int32_t& type) const { return GetKindAndType(fHandle, kind, type); }
  static bool GetKindAndType(KDObjectHandle record, int32_t& kind, int32_t& type);

  int32_t GetFieldInt(int16_t field) const;
  void SetFieldInt(int16_t field, int32_t value);
  double GetFieldReal(int16_t field) const;
  void SetFieldReal(int16_t field, double value);
  double GetFieldRealKind7(int16_t field) const;
  void SetFieldRealKind7(int16_t field, double value);
  bool GetFieldBool(int16_t field) const;
  void SetFieldBool(int16_t field, bool value);
  // Fields field, field + 1 and field + 2: red, green, blue (low 8 bits).
  CRGBColor GetFieldColor(int16_t field) const;
  void SetFieldColor(int16_t field, const CRGBColor& color);

 protected:
  // The texture's record of the kind when it is of the type, else a new one.
  static KDObjectHandle FindOrCreate(KDObjectHandle texture, int32_t kind, int32_t type);
  static KDObjectHandle CreateRecord(KDObjectHandle texture, int32_t kind, int32_t type);
  // The texture's record of the kind when it is of the type, else null.
  static KDObjectHandle FindRecord(KDObjectHandle texture, int32_t kind, int32_t type);
  static bool IsShaderOf(KDObjectHandle record, int32_t kind, int32_t type);
  // The image of the record's texture bitmap; null when there is none.
  KDObjectHandle GetRecordImage() const;
  // Replaces the record's texture bitmap by one made from the image, which
  // then belongs to the bitmap (the caller's handle becomes null).
  void SetRecordImage(KDObjectHandle& image);
  // Adds a texture bitmap made from the source beside the present one.
  void AttachRecordImageFrom(KDObjectHandle source);

 private:
  void AttachBitmap(KDObjectHandle bitmap);
};

#define YD_SHADER_CLASS(name, kind, type)                                                                  \
  class name : public YDTextureShaderBase {                                                                \
   public:                                                                                                 \
    static constexpr int32_t kKind = kind;                                                                 \
    static constexpr int32_t kType = type;                                                                 \
    name() = default;                                                                                      \
    explicit name(KDObjectHandle record) : YDTextureShaderBase(record) {}                                 \
    explicit name(const YDTextureObj& texture) : YDTextureShaderBase(FindOrCreate(texture.GetHandle(), kKind, kType)) {} \
    name(const name& other) = default;                                                                     \
    name& operator=(const name& other) = default;                                                          \
    ~name() override = default;                                                                            \
    static bool CreateShader(KDObjectHandle texture, name& out) {                                          \
      out = name(CreateRecord(texture, kKind, kType));                                                     \
      return true;                                                                                         \
    }                                                                                                      \
    static bool CreateShader(const YDTextureObj& texture, name& out) { return CreateShader(texture.GetHandle(), out); } \
    static bool GetShader(KDObjectHandle texture, name& out) {                                             \
      KDObjectHandle record = FindRecord(texture, kKind, kType);                                           \
      if (!record) return false;                                                                           \
      out = name(record);                                                                                  \
      return true;                                                                                         \
    }                                                                                                      \
    static bool GetShader(const YDTextureObj& texture, name& out) { return GetShader(texture.GetHandle(), out); } \
    static bool IsShader(KDObjectHandle record) { return IsShaderOf(record, kKind, kType); }
#define YD_SHADER_PARAM_Int(n)                              \
  int32_t GetInt##n() const { return GetFieldInt(n); }      \
  void SetInt##n(int32_t value) { SetFieldInt(n, value); }
#define YD_SHADER_PARAM_Real(n)                             \
  double GetReal##n() const { return GetFieldReal(n); }     \
  void SetReal##n(double value) { SetFieldReal(n, value); }
#define YD_SHADER_PARAM_Bool(n)                             \
  bool GetBool##n() const { return GetFieldBool(n); }       \
  void SetBool##n(bool value) { SetFieldBool(n, value); }
#define YD_SHADER_PARAM_Color(n)                                 \
  CRGBColor GetColor##n() const { return GetFieldColor(n); }     \
  void SetColor##n(const CRGBColor& value) { SetFieldColor(n, value); }
#define YD_SHADER_PARAM(name, kind, field) YD_SHADER_PARAM_##kind(field)
#define YD_SHADER_IMAGE(name)                                \
  KDObjectHandle GetImage() const { return GetRecordImage(); } \
  void SetImage(KDObjectHandle& image) { SetRecordImage(image); }
#define YD_SHADER_IMAGE_SOURCE(name) \
  void AttachImageFrom(KDObjectHandle source) { AttachRecordImageFrom(source); }
#define YD_SHADER_END(name) \
  }                         \
  ;
#include "ydfc/objects/TextureShaders.def"
#undef YD_SHADER_CLASS
#undef YD_SHADER_PARAM
#undef YD_SHADER_PARAM_Int
#undef YD_SHADER_PARAM_Real
#undef YD_SHADER_PARAM_Bool
#undef YD_SHADER_PARAM_Color
#undef YD_SHADER_IMAGE
#undef YD_SHADER_IMAGE_SOURCE
#undef YD_SHADER_END

}  // namespace YDFC::YDObjects
