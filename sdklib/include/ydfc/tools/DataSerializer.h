// The data serializer: a tree of groups of typed values, its compact binary
// form, its XML and saved-settings forms and raw files holding the binary
// form. The binary form is stored in documents and files, so every reader
// of it takes bytes from outside: lengths are checked against the bytes
// there are, nesting is bounded, and a bad buffer answers false.
//
// Binary form of a group: id (16 bits), total length (32 bits), value
// entries (a 32-bit length L > 0 and L bytes), a 32-bit 0, then the
// sub-group records. Header fields are little-endian unless the context says
// otherwise.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "HostFiling.h"
#include "TXString.h"
#include "YCOMPtr.h"

namespace YDFC::Tools {

// Settings shared by a serializer, its groups and its values.
class YDDataSerializerContext {
 public:
  virtual ~YDDataSerializerContext() = default;
  // 1: stored numbers are in machine order; 0: reversed; -1: the next
  // multi-byte field read decides.
  int32_t byteOrder = 1;
  // Texts as MacRoman bytes and a zero byte instead of UTF-16 with a mark.
  bool narrowText = false;
  // With byte order 0, new integers, ids and lengths are written reversed.
  bool preserveByteOrder = false;
};

// Byte-order readings of stored fields (the state decides, and -1 is
// settled by the reading whose value is smaller) and writings (reversed only
// when the context preserves a reversed order).
namespace ByteOrderValue {
uint8_t ReadU8(const void* stored);
int8_t ReadI8(const void* stored);
uint16_t ReadU16(YDDataSerializerContext* context, const void* stored);
int16_t ReadI16(YDDataSerializerContext* context, const void* stored);
uint32_t ReadU32(YDDataSerializerContext* context, const void* stored);
int32_t ReadI32(YDDataSerializerContext* context, const void* stored);
uint16_t WriteU16(const YDDataSerializerContext* context, uint16_t value);
uint32_t WriteU32(const YDDataSerializerContext* context, uint32_t value);
uint16_t Reverse16(uint16_t value);
uint32_t Reverse32(uint32_t value);
double ReverseDouble(double value);
}  // namespace ByteOrderValue

// One number formatted with a printf format (through CFormatString).
void FormatOneNumber(TXString& out, const char* format, uint16_t value);
void FormatOneNumber(TXString& out, const char* format, uint64_t value);

class YDDataSerializer {
 public:
  static constexpr uint16_t kRootID = 0;
  // Deeper nesting of the binary form is refused.
  static constexpr size_t kMaxDepth = 64;
  static constexpr size_t kAppend = size_t(-1);

  class CGroup;
  class CValue {
   public:
    enum Type : int32_t { kRaw = 0, kInteger = 1, kReal = 2, kText = 3 };

    explicit CValue(YDDataSerializerContext* context);
    CValue(YDDataSerializerContext* context, int8_t value);
    CValue(YDDataSerializerContext* context, bool value);
    CValue(YDDataSerializerContext* context, int16_t value);
    CValue(YDDataSerializerContext* context, uint16_t value);
    CValue(YDDataSerializerContext* context, int32_t value);
    CValue(YDDataSerializerContext* context, uint32_t value);
    CValue(YDDataSerializerContext* context, double value);
    CValue(YDDataSerializerContext* context, const void* bytes, size_t count);
    CValue(YDDataSerializerContext* context, const TXString& text);
    // An enumeration: UTF-8 labels ending with a null pointer; the value is
    // the label's text when index names one, else the index (32 bits).
    CValue(YDDataSerializerContext* context, uint32_t index, const char* firstLabel, ...);
    CValue(const CValue& other);
    virtual ~CValue();
    // Data, type and number; not the text mark, the name or the labels.
    CValue& operator=(const CValue& other);

    void SetInt8(int8_t value);
    void SetUInt8(uint8_t value);
    void SetInt16(int16_t value);
    void SetUInt16(uint16_t value);
    void SetInt32(int32_t value);
    void SetUInt32(uint32_t value);
    void SetDouble(double value);
    void SetBytes(const void* bytes, size_t count);
    void SetText(const TXString& text);
    void ReplaceData(const void* bytes, size_t count);
    // Numbers, hexadecimal bytes ("0x..") or text, from their text form.
    void ParseText(const TXString& text);
    // ParseText, then every reading goes through the text form.
    void SetFromText(const TXString& text);

    void SetName(const TXString& name) { fName = name; }
    const TXString& GetName() const { return fName; }
    YDDataSerializerContext* GetContext() const { return fContext; }
    size_t GetSize() const { return fData.size(); }
    const uint8_t* GetData() const { return fData.data(); }
    Type GetType() const { return fType; }
    bool IsFromText() const { return fFromText; }
    void AddLabels(const char* firstLabel, ...);
    void AddLabel(const char* label);
    const std::vector<TXString>& GetLabels() const { return fLabels; }
    void ResetByteOrder();
    // Copies the bytes when they fit the capacity; else nothing.
    bool CopyData(void* target, size_t capacity) const;

    // Readings decided by the data's size (or through the text form).
    int32_t GetInt() const;
    int8_t GetInt8() const { return int8_t(GetInt()); }
    int16_t GetInt16() const { return int16_t(GetInt()); }
    int32_t GetInt32() const { return GetInt(); }
    uint32_t GetUInt() const;
    uint8_t GetUInt8() const { return uint8_t(GetUInt()); }
    uint16_t GetUInt16() const { return uint16_t(GetUInt()); }
    uint32_t GetUInt32() const { return GetUInt(); }
    double GetDouble() const;
    TXString GetText() const;
    // The index of an enumeration read back: a number is the index itself
    // (four bytes without a type are one: the binary form keeps none); a
    // text is its position among the labels ignoring case, 0 when absent.
    uint32_t GetEnumIndex() const;
    // The text form by type.
    TXString ToText() const;

   private:
    friend class CGroup;
    void SetRawData(const void* bytes, size_t count);
    TXString DecodeText() const;

    YDDataSerializerContext* fContext;
    TXString fName;
    bool fFromText = false;
    std::vector<uint8_t> fData;
    std::vector<TXString> fLabels;
    Type fType = kRaw;
    int32_t fInteger = 0;
    double fReal = 0;
  };

  class CGroup {
   public:
    CGroup(YDDataSerializerContext* context, uint16_t id, const char* name);
    CGroup(const CGroup&) = delete;
    CGroup& operator=(const CGroup&) = delete;
    virtual ~CGroup();

    void Clear();
    YDDataSerializerContext* GetContext() const { return fContext; }
    uint16_t GetID() const { return fID; }
    const TXString& GetName() const { return fName; }
    bool HasID(uint16_t id) const { return fID == id; }
    void ResetByteOrder();

    CGroup* AddGroup(uint16_t id, const char* name = nullptr);
    CGroup* FindGroup(uint16_t id, const char* name = nullptr) const;
    // Two accounts name this and AddValue below: the georeferencing's calls
    // them GetGroups and SetValue; the serializer's own, FindGroups and
    // AddValue. The serializer's names hold; they do the same.
    void FindGroups(std::vector<CGroup*>& out, uint16_t id, const char* name = nullptr) const;
    size_t GetGroupCount() const { return fGroups.size(); }
    CGroup* GetGroupAt(size_t index) const { return index < fGroups.size() ? fGroups[index].get() : nullptr; }

    // kAppend appends; a position past the end leaves empty positions before.
    void AddValue(const CValue& value, size_t index = kAppend, const char* name = nullptr);
    CValue* FindValue(size_t index, const char* name = nullptr) const;
    bool HasValue(size_t index, const char* name = nullptr) const { return FindValue(index, name) != nullptr; }
    // A 32-bit integer 0 when there is no such value.
    void GetValue(CValue& out, size_t index, const char* name = nullptr) const;
    bool ConvertValueToText(size_t index, const char* name = nullptr);
    // Positions, empty ones included.
    size_t GetValueCount() const { return fValues.size(); }
    CValue* GetValueAt(size_t index) const { return index < fValues.size() ? fValues[index].get() : nullptr; }

   private:
    YDDataSerializerContext* fContext;
    uint16_t fID;
    TXString fName;
    std::vector<std::unique_ptr<CValue>> fValues;
    std::vector<std::unique_ptr<CGroup>> fGroups;
  };

  // The writer walks the tree through this: it starts in the group written.
  class IWriteContext {
   public:
    virtual ~IWriteContext() = default;
    virtual bool EnterGroup(unsigned index) = 0;
    virtual void LeaveGroup() = 0;
    virtual uint16_t GetGroupID() = 0;
    virtual bool EnterValue(unsigned index) = 0;
    virtual void LeaveValue() = 0;
    virtual uint32_t GetValueSize() = 0;
    virtual void CopyValueData(void* target, size_t count) = 0;
  };
  // The parser reports what it reads through this; names are null.
  class IReadContext {
   public:
    virtual ~IReadContext() = default;
    virtual void BeginGroup(uint16_t id, const char* name) = 0;
    virtual void EndGroup(uint16_t id, const char* name) = 0;
    // false stops the parse.
    virtual bool AddValue(YDDataSerializerContext* context, const void* data, size_t size, size_t index,
                          const char* name) = 0;
  };

  explicit YDDataSerializer(const char* rootName = nullptr);
  YDDataSerializer(const YDDataSerializer&) = delete;
  YDDataSerializer& operator=(const YDDataSerializer&) = delete;
  virtual ~YDDataSerializer();

  YDDataSerializerContext& GetContext() { return fContext; }
  CGroup* GetRoot() const { return fRoot.get(); }
  void ResetByteOrder() { fContext.byteOrder = -1; }
  void SetNarrowText() { fContext.narrowText = true; }
  void SetPreserveByteOrder() { fContext.preserveByteOrder = true; }

  CGroup* AddGroup(uint16_t id, const char* name = nullptr) { return fRoot->AddGroup(id, name); }
  CGroup* FindGroup(uint16_t id, const char* name = nullptr) const { return fRoot->FindGroup(id, name); }
  void FindGroups(std::vector<CGroup*>& out, uint16_t id, const char* name = nullptr) const {
    fRoot->FindGroups(out, id, name);
  }
  size_t GetGroupCount() const { return fRoot ? fRoot->GetGroupCount() : 0; }
  CGroup* GetGroupAt(size_t index) const { return fRoot->GetGroupAt(index); }
  // Empties the tree below the root: its values and groups go, the root
  // keeps its id and name.
  void Clear() {
    if (fRoot) fRoot->Clear();
  }

  // The binary form.
  // Two accounts differ on the byte order of the written form: one has
  // multi-byte numbers written most significant byte first; the serializer's
  // own account writes them in the machine's order, little-endian, and that
  // one defines it. Records stored from this form (a georeference's
  // attached data among them) take the serializer's encoding as it is.
  size_t GetSerializedSize() const;
  void WriteTo(void* buffer) const;
  bool ReadFrom(const void* data, size_t size);
  size_t GetSerializedSize(IWriteContext& context) const;
  void WriteTo(IWriteContext& context, void* buffer) const;
  bool ReadFrom(IReadContext& context, const void* data, size_t size);

  // The group record at the writer's position; with no target only counts.
  static size_t WriteGroup(IWriteContext& context, uint8_t* target, const YDDataSerializerContext& settings);
  static bool ReadGroup(IReadContext& context, YDDataSerializerContext* settings, const uint8_t* data,
                        size_t available, size_t depth = 0);

  // XML documents through the host's XML service; the file is a counted
  // reference the operation releases.
  void WriteXMLFile(YCOMPtr<Yardlow::Filing::IFileIdentifier> file);
  bool ReadXMLFile(YCOMPtr<Yardlow::Filing::IFileIdentifier> file);
  bool WriteXMLString(TXString& out) { return WriteXMLText(out, false); }
  bool ReadXMLString(const TXString& xml);
  // The same three in the form whose readings empty the tree first, so a
  // document that cannot be read leaves no tree behind, and whose writing
  // numbers the later siblings of a repeated group name (the second "Param"
  // is written as Param1, the third as Param2).
  bool ReadFromXMLFile(YCOMPtr<Yardlow::Filing::IFileIdentifier> file);
  bool ReadFromXMLText(const TXString& xml);
  bool WriteToXMLText(TXString& out) { return WriteXMLText(out, true); }
  // One saved setting per value, under the path of group names.
  void SaveToSettings();
  bool LoadFromSettings();
  // The binary form in a file of its own.
  void WriteRawFile(YCOMPtr<Yardlow::Filing::IFileIdentifier> file);
  bool ReadRawFile(YCOMPtr<Yardlow::Filing::IFileIdentifier> file);

  static void WriteGroupToXMLNode(const CGroup& group, Yardlow::Filing::IXMLFileNode* node) {
    WriteGroupToXMLNode(group, node, false);
  }
  // With numbered, a repeated sub-group name is written with the count of
  // its earlier namesakes appended.
  static void WriteGroupToXMLNode(const CGroup& group, Yardlow::Filing::IXMLFileNode* node, bool numbered);
  void ReadGroupFromXMLNode(CGroup& group, Yardlow::Filing::IXMLFileNode* node, size_t depth = 0);

 private:
  bool ReadXML(const YCOMPtr<Yardlow::Filing::IXMLFile>& xml);
  bool WriteXMLText(TXString& out, bool numbered);

  YDDataSerializerContext fContext;
  std::unique_ptr<CGroup> fRoot;
};

// Writes a group through the tree in memory.
class CWriteFromMemoryContext : public YDDataSerializer::IWriteContext {
 public:
  explicit CWriteFromMemoryContext(const YDDataSerializer::CGroup* group);
  bool EnterGroup(unsigned index) override;
  void LeaveGroup() override;
  uint16_t GetGroupID() override;
  bool EnterValue(unsigned index) override;
  void LeaveValue() override;
  uint32_t GetValueSize() override;
  void CopyValueData(void* target, size_t count) override;

 private:
  std::vector<const YDDataSerializer::CGroup*> fGroups;
  std::vector<const YDDataSerializer::CValue*> fValues;
};

// Fills a tree: the first group read is the root itself.
class CReadFromMemoryContext : public YDDataSerializer::IReadContext {
 public:
  explicit CReadFromMemoryContext(YDDataSerializer::CGroup* root);
  void BeginGroup(uint16_t id, const char* name) override;
  void EndGroup(uint16_t id, const char* name) override;
  bool AddValue(YDDataSerializerContext* context, const void* data, size_t size, size_t index,
                const char* name) override;

 private:
  YDDataSerializer::CGroup* fRoot;
  std::vector<YDDataSerializer::CGroup*> fStack;
};

// A text as the XML service's byte buffer: read from the target text (UTF-8),
// written by appending to the object's own text.
class CDataSerializerString : public Yardlow::Filing::IXMLFileIOBuffer {
 public:
  CDataSerializerString();
  explicit CDataSerializerString(TXString& target);
  Yardlow::Filing::YDError GetDataSize(size_t& size) override;
  Yardlow::Filing::YDError GetData(void* target, size_t count) override;
  Yardlow::Filing::YDError SetData(const void* source, size_t count) override;
  const TXString& GetText() const { return fOwn; }

 private:
  TXString* fTarget;
  TXString fOwn;
};

}  // namespace YDFC::Tools
