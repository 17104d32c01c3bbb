// The argument block of script functions and of named plug-in library
// routines: eleven typed argument records and the result record, 96 bytes
// each. The block crosses modules through the host, so its layout is fixed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"
#include "IYDUnknown.h"
#include "TXString.h"

namespace YDFC::ExtensionSupport {

// Type codes of the records; the same codes type the parameters of a
// script-function definition table.
enum PluginLibraryArgType : int16_t {
  kArgUntyped = 0,
  kArgShort = 1,
  kArgShortOut = 2,
  kArgLong = 3,
  kArgLongOut = 4,
  kArgReal = 5,
  kArgRealOut = 6,
  kArgReal7 = 7,
  kArgReal8 = 8,
  kArgPoint = 9,
  kArgPointOut = 11,
  kArgPoint3D = 12,
  kArgPoint3DOut = 13,
  kArgVector = 14,
  kArgVectorOut = 15,
  kArgBool = 16,
  kArgBoolOut = 17,
  kArgString = 18,
  kArgStringOut = 19,
  kArgWordOut = 21,
  kArgText = 22,
  kArgTextOut = 23,
  kArgHandle = 25,
  kArgHandleOut = 26,
  kArgPointer = 36,
  kArgCallback = 37,
  kArgPointer38 = 38,
  kArgShortKept = 40,
  kArgLongKept = 41,
  kArgBoolKept = 42,
  kArgRealKept = 43,
  kArgHandleKept = 44,
  kArgStringKept = 45,
  kArgPointKept = 47,
  kArgDataRecord = 49,
};

// The block descriptor of code 49.
struct PluginLibraryDataRecord {
  uint16_t word;
  int32_t first;
  int32_t second;
  void* pointer1;
  void* pointer2;
};
static_assert(offsetof(PluginLibraryDataRecord, first) == 4 && offsetof(PluginLibraryDataRecord, second) == 8 &&
              offsetof(PluginLibraryDataRecord, pointer1) == 16 && offsetof(PluginLibraryDataRecord, pointer2) == 24);

union PluginLibraryValue {
  int16_t shortValue;
  int32_t longValue;
  double real;
  WorldPt point;
  WorldPt3 point3;
  bool boolean;
  uint16_t word;
  KDObjectHandle handle;
  void* pointer;
  PluginLibraryDataRecord data;
  uint8_t bytes[32] = {};
};
static_assert(sizeof(PluginLibraryValue) == 32);

struct PluginLibraryValueRecord {
  int16_t type = kArgUntyped;
  uint8_t padding[6] = {};
  PluginLibraryValue value{};
  TXString text;
};
static_assert(sizeof(TXString) == 56, "a TXString fills the 56-byte text slot of an argument record");
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(PluginLibraryValueRecord, value) == 8 && offsetof(PluginLibraryValueRecord, text) == 40 &&
                  sizeof(PluginLibraryValueRecord) == 96,
              "argument record layout");
#pragma GCC diagnostic pop

inline constexpr int kPluginLibraryArgCount = 11;
inline constexpr int kPluginLibraryRecordCount = 12;
inline constexpr size_t kPluginLibraryBlockSize = 1152;
static_assert(sizeof(PluginLibraryValueRecord) * kPluginLibraryRecordCount == kPluginLibraryBlockSize);

// A view of one record with typed accessors. A setter keeps the codes listed
// for its kind (an output declared by the caller stays an output); the Ref
// accessors mark an untyped record with the output code and answer the value
// area, through which the routine writes.
// Two accounts name the accessors: the georeferencing's script functions
// call them GetArgShort, GetArgReal, GetArgBoolean, GetArgPoint2D,
// SetArgReal, SetArgBoolean, SetArgPoint2D (the writable point that marks an
// untyped record 11), GetArgHandle and SetArgDynString (code 23); the
// argument table's own account, which owns them, names them GetShort,
// GetReal, GetBool, GetPoint, SetReal, SetBool, RefPoint, GetHandle and
// SetTextOut. The owner's names hold; each does what both accounts say.
class YDPluginLibraryArgument {
 public:
  YDPluginLibraryArgument() = default;
  explicit YDPluginLibraryArgument(PluginLibraryValueRecord* record) : fRecord(record) {}
  virtual ~YDPluginLibraryArgument() = default;

  void SetRecord(PluginLibraryValueRecord* record) { fRecord = record; }
  PluginLibraryValueRecord* GetRecord() const { return fRecord; }
  int16_t GetType() const { return fRecord->type; }

  int16_t GetShort() const { return fRecord->value.shortValue; }
  void SetShort(int16_t v);
  int16_t* RefShort();
  // Code 3: the 32-bit value; code 1: the 16-bit value with its sign; else 0.
  int32_t GetLong() const;
  void SetLong(int32_t v);
  int32_t* RefLong();
  double GetReal() const { return fRecord->value.real; }
  void SetReal(double v);
  double* RefReal();
  double GetReal7() const { return fRecord->value.real; }
  void SetReal7(double v);
  double GetReal8() const { return fRecord->value.real; }
  void SetReal8(double v);
  WorldPt GetPoint() const { return fRecord->value.point; }
  void SetPoint(const WorldPt& v);
  WorldPt* RefPoint();
  WorldPt3 GetPoint3D() const { return fRecord->value.point3; }
  void SetPoint3D(const WorldPt3& v);
  WorldPt3* RefPoint3D();
  WorldPt3 GetVector() const { return fRecord->value.point3; }
  void SetVector(const WorldPt3& v);
  WorldPt3* RefVector();
  bool GetBool() const { return fRecord->value.boolean; }
  void SetBool(bool v);
  bool* RefBool();
  // Codes 18 and 19 only; an empty text for any other code or no record.
  TXString GetString() const;
  void SetString(const TXString& v);
  uint16_t GetWord() const { return fRecord->value.word; }
  uint16_t* RefWord();
  TXString GetText();
  void SetText(const TXString& v);
  void SetTextOut(const TXString& v);
  KDObjectHandle GetHandle() const { return fRecord->value.handle; }
  void SetHandle(KDObjectHandle v);
  KDObjectHandle* RefHandle();
  void* GetPointer() const { return fRecord->value.pointer; }
  void SetPointer(void* v);
  void* TakePointer();
  void* TakeCallback();
  void SetPointer38(void* v);
  void* GetValueAddress() const { return &fRecord->value; }
  // Code 49 only: the first pointer, the second through the out-pointer.
  void* GetDataRecordPointers(void** second) const;
  uint16_t GetDataRecordWord() const;
  int32_t GetDataRecordFirst() const;
  int32_t GetDataRecordSecond() const;

 private:
  bool Holds(int16_t code) const { return fRecord->type == code; }
  void SetTypeUnless(int16_t code, int16_t keep1, int16_t keep2);
  void MarkUntyped(int16_t code);
  bool HoldsData() const { return fRecord && fRecord->type == kArgDataRecord; }

  PluginLibraryValueRecord* fRecord = nullptr;
};

// Eleven argument views and the result view, over records of its own or over
// a block it is given (borrowed: every value written lands in that block).
class YDPluginLibraryArgTable {
 public:
  YDPluginLibraryArgTable();
  explicit YDPluginLibraryArgTable(void* block);
  YDPluginLibraryArgTable(const YDPluginLibraryArgTable&) = delete;
  YDPluginLibraryArgTable& operator=(const YDPluginLibraryArgTable&) = delete;
  virtual ~YDPluginLibraryArgTable() = default;

  // index 0 to 10; not checked.
  YDPluginLibraryArgument& GetArgument(int index) { return fArguments[index]; }
  YDPluginLibraryArgument& GetResult() { return fResult; }
  // What a caller hands to the host.
  void* GetData() const { return fBlock; }

 private:
  void Bind(PluginLibraryValueRecord* block);

  PluginLibraryValueRecord fOwn[kPluginLibraryRecordCount];
  PluginLibraryValueRecord* fBlock = nullptr;
  YDPluginLibraryArgument fArguments[kPluginLibraryArgCount];
  YDPluginLibraryArgument fResult;
};

// The base of a module's routine object: Execute receives every call of the
// library's functions with the function's index and the call's table. A
// routine set may also serve as a factory of its module's providers; the
// base registers, makes and releases none.
class YDPluginLibraryRoutine {
 public:
  virtual ~YDPluginLibraryRoutine() = default;
  virtual void Reserved1() {}
  virtual int32_t Reserved2() { return 0; }
  virtual void Execute(int32_t functionIndex, YDPluginLibraryArgTable& table) = 0;
  // Registers the set's providers with the module information; 0.
  virtual int32_t RegisterProviders(void* moduleInfo) { return 0; }
  // A new provider of the class into `out`; the base makes none and answers
  // null, so a caller's unset pointer is never read as a provider.
  virtual void CreateProvider(const YDIID& classID, IYDUnknown** out) {
    if (out) *out = nullptr;
  }
  // Deletes a provider this set made for that class.
  virtual void ReleaseProvider(const YDIID& classID, IYDUnknown* provider) {}
};

}  // namespace YDFC::ExtensionSupport

// The base-edition build knows the same classes under this namespace.
namespace YDFC::PluginSupport {
using ExtensionSupport::YDPluginLibraryArgTable;
using ExtensionSupport::YDPluginLibraryArgument;
}  // namespace YDFC::PluginSupport
