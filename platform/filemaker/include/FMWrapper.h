// The database program's plug-in interface as fmbridge sees it: the call
// record handed to the plug-in's entry point and the FM_* calls of the
// program's wrapper library. Objects are opaque; every call takes the error
// record last, in which the program reports a failure (1 lack of memory,
// 2 anything else) instead of answering it.
#pragma once

#include <cstddef>
#include <cstdint>

#define FMX_API extern "C" __attribute__((visibility("default")))

struct FMText;
struct FMData;
struct FMDataVect;
struct FMRowVect;
struct FMExprEnv;
struct FMQuadChar;
struct FMBinaryData;
struct FMLocale;
struct FMFixPt;

struct FMErr {
  int32_t code = 0;
};

using fmx_int16 = int16_t;
using fmx_int32 = int32_t;
using fmx_uint32 = uint32_t;
using FMX_Err = int16_t;

// Call kinds of the entry point.
inline constexpr uint8_t kFMXT_Init = 0;
inline constexpr uint8_t kFMXT_Shutdown = 4;
inline constexpr uint8_t kFMXT_GetString = 7;

// Native value types.
inline constexpr int32_t kFMNative_Text = 1;
inline constexpr int32_t kFMNative_Number = 2;
inline constexpr int32_t kFMNative_Container = 6;
inline constexpr int32_t kFMNative_Boolean = 7;

// Text encodings.
inline constexpr int32_t kFMEncoding_Native = 0;
inline constexpr int32_t kFMEncoding_UTF8 = 1;

// The call record. Its layout is the 32-bit one of the program: the slots
// that hold addresses (instance handle, result, environment call-back) are
// 32 bits there and pointer-wide in a 64-bit build, so the record has one
// checked layout per width.
#if UINTPTR_MAX == 0xFFFFFFFFu
using FMX_Slot = int32_t;
#else
using FMX_Slot = intptr_t;
#endif
using FMX_EnvCallback = void (*)(FMExprEnv* environment);

struct FMX_ExternCallStruct {
  uint16_t extnVersion;      // interface version
  uint8_t reserved1[7];
  uint8_t whichCall;         // call kind
  uint8_t reserved2;
  uint8_t parm1;             // get string: string id
  uint8_t reserved3[4];
  uint32_t parm3;            // get string: buffer size in 16-bit characters
  FMX_Slot instanceID;       // the plug-in module
  FMX_Slot result;           // init: the answer; get string: buffer address
  FMX_Slot reserved4[12];
  FMX_EnvCallback cEnvironment;  // fills a new expression environment
};
#if UINTPTR_MAX == 0xFFFFFFFFu
static_assert(offsetof(FMX_ExternCallStruct, whichCall) == 9 && offsetof(FMX_ExternCallStruct, parm1) == 11);
static_assert(offsetof(FMX_ExternCallStruct, parm3) == 16 && offsetof(FMX_ExternCallStruct, instanceID) == 20);
static_assert(offsetof(FMX_ExternCallStruct, result) == 24 && offsetof(FMX_ExternCallStruct, cEnvironment) == 76);
static_assert(sizeof(FMX_ExternCallStruct) == 80);
#else
static_assert(offsetof(FMX_ExternCallStruct, whichCall) == 9 && offsetof(FMX_ExternCallStruct, parm1) == 11);
static_assert(offsetof(FMX_ExternCallStruct, parm3) == 16 && offsetof(FMX_ExternCallStruct, instanceID) == 24);
static_assert(offsetof(FMX_ExternCallStruct, result) == 32 && offsetof(FMX_ExternCallStruct, cEnvironment) == 136);
static_assert(sizeof(FMX_ExternCallStruct) == 144);
#endif

using FMX_ExternCallProcPtr = void (*)(FMX_ExternCallStruct* record);
using FMX_ExtPluginType = FMX_Err (*)(int16_t functionId, const FMExprEnv* environment, const FMDataVect* arguments,
                                      FMData* result);

// Four-character codes.
FMX_API FMQuadChar* FM_QuadChar_Constructor1(FMErr* err);
FMX_API FMQuadChar* FM_QuadChar_Constructor2(char c0, char c1, char c2, char c3, FMErr* err);
FMX_API uint32_t FM_QuadChar_GetMacType(const FMQuadChar* code, FMErr* err);
FMX_API void FM_QuadChar_Delete(FMQuadChar* code, FMErr* err);

// Texts (16-bit characters inside).
FMX_API FMText* FM_Text_Constructor1(FMErr* err);
FMX_API void FM_Text_Assign(FMText* text, const char* bytes, int32_t encoding, FMErr* err);
FMX_API void FM_Text_AssignUnicode(FMText* text, const uint16_t* units, FMErr* err);
FMX_API uint32_t FM_Text_GetSize(const FMText* text, FMErr* err);
// Writes the characters [position, position + size) in the encoding, cut to
// fit bufferSize with a terminating zero byte.
FMX_API void FM_Text_GetBytes(const FMText* text, char* buffer, uint32_t bufferSize, uint32_t position, uint32_t size,
                              int32_t encoding, FMErr* err);
// The position of the first occurrence of what at or after position, or
// 0xFFFFFFFF.
FMX_API uint32_t FM_Text_Find(const FMText* text, const FMText* what, uint32_t position, FMErr* err);
FMX_API void FM_Text_DeleteText(FMText* text, uint32_t position, uint32_t size, FMErr* err);
FMX_API void FM_Text_Delete(FMText* text, FMErr* err);

FMX_API FMLocale* FM_Locale_Constructor1(int32_t type, FMErr* err);
FMX_API void FM_Locale_Delete(FMLocale* locale, FMErr* err);

FMX_API FMFixPt* FM_FixPt_Constructor1(int32_t value, int32_t precision, FMErr* err);
FMX_API void FM_FixPt_AssignInt(FMFixPt* number, int32_t value, FMErr* err);
FMX_API void FM_FixPt_Delete(FMFixPt* number, FMErr* err);

// Values.
FMX_API FMData* FM_Data_Constructor1(FMErr* err);
FMX_API int32_t FM_Data_GetNativeType(const FMData* value, FMErr* err);
FMX_API const FMText* FM_Data_GetAsText(const FMData* value, FMErr* err);
FMX_API FMX_Err FM_Data_SetAsText(FMData* value, const FMText* text, const FMLocale* locale, int32_t nativeType,
                                  FMErr* err);
FMX_API FMX_Err FM_Data_SetAsNumber(FMData* value, const FMFixPt* number, int32_t nativeType, FMErr* err);
FMX_API const FMBinaryData* FM_Data_GetBinaryData(const FMData* value, FMErr* err);
FMX_API FMX_Err FM_Data_SetBinaryData(FMData* value, const FMBinaryData* data, bool forceBinary, FMErr* err);
FMX_API void FM_Data_Delete(FMData* value, FMErr* err);

// Argument and parameter lists; result rows.
FMX_API FMDataVect* FM_DataVect_Constructor1(FMErr* err);
FMX_API uint32_t FM_DataVect_Size(const FMDataVect* list, FMErr* err);
FMX_API const FMData* FM_DataVect_At(const FMDataVect* list, uint32_t index, FMErr* err);
FMX_API const FMText* FM_DataVect_AtAsText(const FMDataVect* list, uint32_t index, FMErr* err);
FMX_API void FM_DataVect_PushBack(FMDataVect* list, const FMData* value, FMErr* err);
FMX_API void FM_DataVect_Delete(FMDataVect* list, FMErr* err);
FMX_API FMRowVect* FM_RowVect_Constructor1(FMErr* err);
FMX_API uint32_t FM_RowVect_Size(const FMRowVect* rows, FMErr* err);
FMX_API const FMDataVect* FM_RowVect_At(const FMRowVect* rows, uint32_t index, FMErr* err);
FMX_API void FM_RowVect_Delete(FMRowVect* rows, FMErr* err);

// Container data: typed streams.
FMX_API FMBinaryData* FM_BinaryData_Constructor1(FMErr* err);
FMX_API int32_t FM_BinaryData_GetCount(const FMBinaryData* data, FMErr* err);
FMX_API void FM_BinaryData_GetType(const FMBinaryData* data, int32_t index, FMQuadChar* type, FMErr* err);
FMX_API uint32_t FM_BinaryData_GetSize(const FMBinaryData* data, int32_t index, FMErr* err);
FMX_API FMX_Err FM_BinaryData_GetData(const FMBinaryData* data, int32_t index, uint32_t offset, uint32_t amount,
                                      void* buffer, FMErr* err);
FMX_API FMX_Err FM_BinaryData_Add(FMBinaryData* data, const FMQuadChar* type, uint32_t amount, const void* buffer,
                                  FMErr* err);
FMX_API FMX_Err FM_BinaryData_AddFNAMData(FMBinaryData* data, const FMText* name, FMErr* err);
FMX_API FMX_Err FM_BinaryData_AddSIZEData(FMBinaryData* data, int16_t width, int16_t height, FMErr* err);
FMX_API void FM_BinaryData_Delete(FMBinaryData* data, FMErr* err);

// Expression environments: functions and SQL on the current file.
FMX_API FMExprEnv* FM_ExprEnv_Constructor1(FMErr* err);
FMX_API FMX_Err FM_ExprEnv_ExecuteFileSQL(const FMExprEnv* environment, const FMText* expression,
                                          const FMText* fileName, const FMDataVect* parameters, FMRowVect* result,
                                          FMErr* err);
FMX_API FMX_Err FM_ExprEnv_RegisterExternalFunction(const FMQuadChar* pluginId, int16_t functionId,
                                                    const FMText* name, const FMText* prototype, int16_t minArgs,
                                                    int16_t maxArgs, uint32_t flags, FMX_ExtPluginType function,
                                                    FMErr* err);
FMX_API FMX_Err FM_ExprEnv_UnRegisterExternalFunction(const FMQuadChar* pluginId, int16_t functionId, FMErr* err);
FMX_API void FM_ExprEnv_Delete(FMExprEnv* environment, FMErr* err);
