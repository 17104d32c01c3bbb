// A few values stored with a host object in one attached data record of a
// tag, in the serializer's binary form. Values are addressed by a path of two
// group ids and a position. After Load every access uses the tree; without
// it each reading scans the record for the one value it needs.
#pragma once

#include <cstdint>
#include <vector>

#include "YDTypes.h"
#include "ydfc/tools/DataSerializer.h"

namespace YDFC::Tools {

class YDDataSerializerSimple {
 public:
  // The host's header before the tree in the record.
  static constexpr size_t kRecordHeader = 84;

  // A sub-group of the root, and one of its sub-groups or -1 for the first
  // group itself; a first id of -1 addresses nothing.
  struct Path {
    int16_t first = -1;
    int16_t second = -1;
  };

  // Looks for one value of the binary form without building a tree.
  class CLocalReader : public YDDataSerializer::IReadContext {
   public:
    CLocalReader(const Path* path, size_t position);
    ~CLocalReader() override;
    void BeginGroup(uint16_t id, const char* name) override;
    void EndGroup(uint16_t id, const char* name) override;
    bool AddValue(YDDataSerializerContext* context, const void* data, size_t size, size_t index,
                  const char* name) override;
    const YDDataSerializer::CValue* Found() const { return fFound; }

   private:
    const Path* fPath;
    size_t fWanted;
    YDDataSerializer::CValue* fFound = nullptr;
    uint16_t fIDs[5] = {};
    size_t fDepth = 0;
  };

  YDDataSerializerSimple();
  YDDataSerializerSimple(KDObjectHandle object, int32_t tag);
  YDDataSerializerSimple(const YDDataSerializerSimple& other);
  YDDataSerializerSimple& operator=(const YDDataSerializerSimple&) = delete;
  virtual ~YDDataSerializerSimple();

  bool Load();
  bool Save(bool withUndo);
  void Clear();
  bool IsLoaded() const { return fLoaded; }
  YDDataSerializer& GetSerializer() { return fSerializer; }

  bool HasValue(const Path& path, size_t position);

  bool GetBool(const Path& path, size_t position, bool defaultValue);
  // (A pointer, as a bool reference would not tell the two forms apart.)
  bool GetBool(const Path& path, size_t position, bool* out);
  int8_t GetInt8(const Path& path, size_t position, int8_t defaultValue);
  bool GetInt8(const Path& path, size_t position, int8_t& out);
  uint8_t GetUInt8(const Path& path, size_t position, uint8_t defaultValue);
  bool GetUInt8(const Path& path, size_t position, uint8_t& out);
  int16_t GetInt16(const Path& path, size_t position, int16_t defaultValue);
  bool GetInt16(const Path& path, size_t position, int16_t& out);
  uint16_t GetUInt16(const Path& path, size_t position, uint16_t defaultValue);
  bool GetUInt16(const Path& path, size_t position, uint16_t& out);
  int32_t GetInt32(const Path& path, size_t position, int32_t defaultValue);
  bool GetInt32(const Path& path, size_t position, int32_t& out);
  uint32_t GetUInt32(const Path& path, size_t position, uint32_t defaultValue);
  bool GetUInt32(const Path& path, size_t position, uint32_t& out);
  uint64_t GetBytes8(const Path& path, size_t position, uint64_t defaultValue);
  bool GetBytes8(const Path& path, size_t position, uint64_t& out);
  double GetDouble(const Path& path, size_t position, double defaultValue);
  bool GetDouble(const Path& path, size_t position, double& out);
  TXString GetText(const Path& path, size_t position, const TXString& defaultValue);
  bool GetText(const Path& path, size_t position, TXString& out);
  bool GetBytes(const Path& path, size_t position, std::vector<uint8_t>& out);

  void SetBool(const Path& path, size_t position, uint8_t value);
  void SetInt8(const Path& path, size_t position, int8_t value);
  void SetUInt8(const Path& path, size_t position, uint8_t value);
  void SetInt16(const Path& path, size_t position, int16_t value);
  void SetUInt16(const Path& path, size_t position, uint16_t value);
  void SetInt32(const Path& path, size_t position, int32_t value);
  void SetUInt32(const Path& path, size_t position, uint32_t value);
  void SetBytes8(const Path& path, size_t position, uint64_t value);
  void SetDouble(const Path& path, size_t position, double value);
  void SetText(const Path& path, size_t position, const TXString& value);
  void SetBytes(const Path& path, size_t position, const std::vector<uint8_t>& value);

  bool ConvertText(const Path& path, size_t position);
  size_t GetGroupCount() const;
  size_t GetGroupCount(const Path& path) const;
  void ClearGroup(const Path& path);
  YDDataSerializer::CGroup* FindGroup(const Path& path) const;
  YDDataSerializer::CGroup* GetOrCreateGroup(const Path& path);
  void ReadRecord(YDDataSerializer::IReadContext& context);

 private:
  // The value at the path: from the tree when loaded, else scanned from the
  // record, of the given size (0: any). Null when there is none.
  template <class Use>
  bool Read(const Path& path, size_t position, size_t size, Use use);
  void Store(const Path& path, size_t position, const YDDataSerializer::CValue& value);

  KDObjectHandle fObject = nullptr;
  int32_t fTag = 0;
  YDDataSerializer fSerializer;
  bool fLoaded = false;
};

}  // namespace YDFC::Tools
