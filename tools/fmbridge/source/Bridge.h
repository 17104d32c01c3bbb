// fmbridge's parts: the calls of the database program's interface made
// safe (a failure reported in the error record becomes an FMError), the
// shared paths, the exchange pass, image transfer and the strings file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "FMWrapper.h"

namespace fmbridge {

struct FMError {
  int32_t code;
};

// Calls an FM_* function with a fresh error record and throws FMError when
// the program reported a failure in it.
template <typename R, typename... A, typename... P>
R Fm(R (*function)(A...), P&&... args) {
  FMErr err;
  if constexpr (std::is_void_v<R>) {
    function(std::forward<P>(args)..., &err);
    if (err.code) throw FMError{err.code};
  } else {
    R r = function(std::forward<P>(args)..., &err);
    if (err.code) throw FMError{err.code};
    return r;
  }
}

// Owns one object of the program's interface and deletes it on every way out.
template <typename T, void (*Delete)(T*, FMErr*)>
class Own {
 public:
  explicit Own(T* p = nullptr) : p_(p) {}
  ~Own() {
    FMErr err;
    if (p_) Delete(p_, &err);
  }
  Own(const Own&) = delete;
  Own& operator=(const Own&) = delete;
  T* get() const { return p_; }
  operator T*() const { return p_; }

 private:
  T* p_;
};
using OwnText = Own<FMText, FM_Text_Delete>;
using OwnData = Own<FMData, FM_Data_Delete>;
using OwnDataVect = Own<FMDataVect, FM_DataVect_Delete>;
using OwnRowVect = Own<FMRowVect, FM_RowVect_Delete>;
using OwnEnv = Own<FMExprEnv, FM_ExprEnv_Delete>;
using OwnQuad = Own<FMQuadChar, FM_QuadChar_Delete>;
using OwnBinary = Own<FMBinaryData, FM_BinaryData_Delete>;
using OwnLocale = Own<FMLocale, FM_Locale_Delete>;
using OwnFixPt = Own<FMFixPt, FM_FixPt_Delete>;

// The call record of the latest entry call (null before the first).
FMX_ExternCallStruct* CallRecord();
void SetCallRecord(FMX_ExternCallStruct* record);

// Paths. Folders end with a separator.
// The exchange folder: a folder of this user's own under the temporary
// folder, made on first use with access for the user alone. Empty when it
// cannot be made or is not safe (not a folder of this user, or open to
// others), and then no exchange file is read or written.
const std::string& CommFolder();
// Checks (and makes, when missing) one exchange folder; answers whether it
// can be used.
bool PrepareExchangeFolder(const std::string& folder);
std::string ModuleFolder();
std::string InCommFolder(const std::string& name);  // folder + name; empty without folder
const std::string& CommInFilePath();
const std::string& CommOutFilePath();
const std::string& FocusNotifyFilePath();
// Whether a name given from outside stays inside its folder: not empty, not
// absolute, no ".." component (and, when oneLevel, no separator at all).
bool IsContainedName(const std::string& name, bool oneLevel);
std::string CatalogFolderResult(const std::string& moduleFolder);

// The host's window.
bool MatchHostWindow(const char* title);
bool ActivateHostWindow();

// The module's string resources, read as the system call reads them (the
// table is compiled in; instance names the module and is not needed).
int LoadStringW(void* instance, uint32_t id, char16_t* buffer, int capacity);

// The exchange pass.
struct ImageParameter {
  std::string path;
  std::string name;
  int32_t size = 0;
  int32_t width = 0;
  int32_t height = 0;
};

struct ExchangeContext {
  int16_t error = -1;
  uint32_t rowCount = 0;
  std::vector<std::string> values;
  std::vector<ImageParameter> imageParameters;
};

// Output of a pass: items, each followed by one CR.
class ItemWriter {
 public:
  explicit ItemWriter(FILE* out) : out_(out) {}
  void Item(const std::string& bytes);

 private:
  FILE* out_;
};

// The request bytes as the platform's text mode delivers them: a CR LF pair
// becomes one LF and a byte 1A ends the input.
std::string TextModeBytes(const std::string& raw);
// Reads the next line of input at position at; false when no byte is left.
bool ReadExchangeLine(const std::string& input, size_t& at, std::string& line);
void TrimLine(std::string& line);
// Parses an image-parameter line; false when its file value is refused.
bool ParseImageParameter(const std::string& line, ImageParameter& out);

// Runs statements; the pass calls it per statement line. The default runs
// them through the program's SQL call.
using StatementRunner = void (*)(ItemWriter& out, const std::string& line, ExchangeContext& context);
void ExecuteStatement(ItemWriter& out, const std::string& line, ExchangeContext& context);
// Runs the request lines of one pass (after the byte-order mark).
void RunRequestLines(const std::string& text, ItemWriter& out, StatementRunner run);
void RunExchangePass();

// Images.
FMX_Err AddImageParameter(FILE* file, int32_t size, int32_t width, int32_t height, const std::string& name,
                          FMDataVect* parameters);
void WriteContainerImages(const FMData* value, const std::string& key, uint32_t n);

// The strings file.
std::string StringsFilePath();
std::string LookUpLocString(const std::string& path, const std::string& language, const std::string& key);

// Text helpers.
std::string TextToUtf8(const FMText* text);

}  // namespace fmbridge
