// Host services of the product catalogue client: the modal web dialog, whose
// page links start downloads that the module's handlers take over; the JSON
// reader; and the importers of the model formats products come in (each
// leaves what it imported selected in the active layer).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "HostTypes.h"
#include "IYDUnknown.h"
#include "TXString.h"
#include "YDMacros.h"

namespace Yardlow::Filing {
class IFileIdentifier;
}

namespace Yardlow::UI {

// What a handler answers the web dialog: 0 go on (a download: accepted),
// 1 handled or refused (a progress report: the user cancelled), 2 done (a
// navigation: the page is finished; a progress report: the transfer ended).
enum EEventResult : int32_t { kEventContinue = 0, kEventHandled = 1, kEventDone = 2 };

class YD_EXPORT_TYPE IWebDialog : public IYDUnknown {
 public:
  using AddressHandler = std::function<int32_t(const TXString& address, bool flag)>;
  using DownloadStartHandler =
      std::function<int32_t(const TXString& source, const TXString& suggestedName, TXString& targetPath)>;
  // The progress of a transfer: started is set on its first report,
  // completed on the last one of a transfer that arrived whole, and
  // brokenOff on the last one of a transfer that ended without arriving
  // (cancelled or failed).
  using DownloadProgressHandler =
      std::function<int32_t(const TXString& name, bool started, bool completed, bool brokenOff, int32_t percentage)>;

  using ButtonHandler = std::function<int32_t(int32_t button)>;

  // Operations in the host's slot order (0 to 2 are the counted base's);
  // the slots the host keeps for operations not offered here do nothing.
  // Runs the dialog until the user closes it; the handlers are called meanwhile.
  virtual int32_t RunModal(const TXString& helpName) = 0;                    // 3
  virtual void SetRequestedURL(const TXString& address) = 0;                 // 4
  virtual void LoadURL(const TXString& address, bool newHistory) = 0;        // 5
  virtual void GetPosition(int16_t& x, int16_t& y) = 0;                      // 6
  virtual void SetPosition(int16_t x, int16_t y) = 0;                        // 7
  // The dialog's title and the text shown above the page (flag: the host's).
  virtual void SetTitle(const TXString& title) = 0;                          // 8
  virtual void GetSize(int16_t& width, int16_t& height) = 0;                 // 9
  virtual void SetSize(int16_t width, int16_t height) = 0;                   // 10
  virtual void SetPresentationSwitches(bool a, bool b, bool c, bool d) = 0;  // 11
  // A numbered option of the dialog switched on or off (the host's meaning).
  virtual void SetOption(int32_t option, bool on) = 0;                       // 12
  virtual void Unused13() {}                                                 // 13
  virtual void SetText(const TXString& text, bool flag) = 0;                 // 14
  virtual void Unused15() {}                                                 // 15
  virtual void Unused16() {}                                                 // 16
  virtual void Unused17() {}                                                 // 17
  // A button of the dialog's own beside the page; pressing it calls the
  // handler with the button's number (its answer 2 closes the dialog).
  virtual void AddButton(int32_t button, ButtonHandler handler, const TXString& text, bool flag) = 0;  // 18
  virtual void Unused19() {}  // 19
  virtual void Unused20() {}  // 20
  // The display switches of their own slots are the options of the same
  // numbers.
  virtual void SetSwitch21(bool on) { SetOption(21, on); }  // 21
  virtual void Unused22() {}                                // 22
  virtual void SetSwitch23(bool on) { SetOption(23, on); }  // 23
  virtual void SetSwitch24(bool on) { SetOption(24, on); }  // 24
  virtual void SetSwitch25(bool on) { SetOption(25, on); }  // 25
  virtual void Unused26() {}                                // 26
  virtual void Unused27() {}                                // 27
  virtual void Unused28() {}                                // 28
  virtual void SetAddressHandler(AddressHandler handler) = 0;                                          // 29
  virtual void SetExternalAddressHandler(AddressHandler handler) = 0;                                  // 30
  virtual void SetDownloadHandlers(DownloadStartHandler start, DownloadProgressHandler progress) = 0;  // 31
};

}  // namespace Yardlow::UI

// One value of a parsed JSON text; it lives as long as the reader that made it.
class IJSONValue;
using JSONMembers = std::map<std::string, IJSONValue*>;  // member names in UTF-8

class YD_EXPORT_TYPE IJSONValue {
 public:
  virtual ~IJSONValue() = default;
  // 0 null, 1 integer, 2 real, 3 string, 4 boolean, 5 array, 6 object.
  virtual int32_t GetKind() = 0;
  virtual void GetString(TXString& out, const TXString& defaultValue) = 0;
  virtual double GetReal(double defaultValue) = 0;
  // The default when the value is no integer.
  virtual int64_t GetInteger(int64_t defaultValue) = 0;
  // False when the value is no object.
  virtual bool GetMembers(JSONMembers& out) = 0;
};

class YD_EXPORT_TYPE IJSONReader : public IYDUnknown {
 public:
  // The members of the text's top object; 0 on success.
  virtual int32_t ParseObject(const TXString& text, JSONMembers& out) = 0;
};

// The 3DS importer's option record (136 bytes) and its result record.
struct S3DSImportOptions {
  int32_t size = 136;
  uint8_t importMeshes = 1;
  int32_t reserved1 = 0;
  uint8_t flags1[4] = {0, 1, 1, 0};
  uint8_t flags2[2] = {1, 1};
  uint8_t flag3 = 0;
  int32_t reserved2 = 0;
  TXString prefix;
  double scale[3] = {1.0, 1.0, 1.0};
  double offset[3] = {0.0, 0.0, 0.0};
  uint8_t flag4 = 0;
};
static_assert(sizeof(S3DSImportOptions) == 136, "the 3DS option record is 136 bytes");
struct S3DSImportResult {
  int64_t objects = 0;
  int64_t faces = 0;
};

class YD_EXPORT_TYPE I3DSImport : public IYDUnknown {
 public:
  virtual int32_t SetOptions(const S3DSImportOptions& options) = 0;
  // 0 on success; the imported objects are left selected.
  virtual int32_t Import(Yardlow::Filing::IFileIdentifier* file, S3DSImportResult& result) = 0;
};

// The DWG/DXF importer: the file becomes one symbol definition, whose name
// it answers; 0 on success.
class YD_EXPORT_TYPE IDWGImport : public IYDUnknown {
 public:
  virtual int32_t Import(Yardlow::Filing::IFileIdentifier* file, bool asSymbol, const TXString& title,
                         TXString& symbolName) = 0;
  virtual void GetFitToNominalSize(uint8_t& fit) = 0;
};

// The SketchUp option record and importer.
struct SSKPImportOptions {
  int16_t version = 0;
  double scale[3] = {2.54, 2.54, 2.54};
  uint8_t flags[4] = {1, 0, 1, 1};
};
class YD_EXPORT_TYPE ISKPImport : public IYDUnknown {
 public:
  virtual int32_t Import(Yardlow::Filing::IFileIdentifier* file, const SSKPImportOptions& options) = 0;
};
