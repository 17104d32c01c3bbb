// The GL driver's texts as the machine reports them. The only GL here is
// Mesa's software renderer; the stand-in answers glGetString with the
// driver's own texts, except that the version text loses the renderer's name
// while the switch is on, as a hardware driver's text has none. The host's
// 3D view and the tests of the advanced path switch it on.
#pragma once

#include <atomic>

namespace YDGLDriver {

// On: the version text is reported without "Mesa"; off: as the driver gives it.
std::atomic<bool>& ReportAsHardware();

// Sets the switch for a scope and puts the earlier value back.
class ReportedAsHardware {
 public:
  explicit ReportedAsHardware(bool on) : fSaved(ReportAsHardware().exchange(on)) {}
  ~ReportedAsHardware() { ReportAsHardware() = fSaved; }
  ReportedAsHardware(const ReportedAsHardware&) = delete;
  ReportedAsHardware& operator=(const ReportedAsHardware&) = delete;

 private:
  bool fSaved;
};

}  // namespace YDGLDriver
