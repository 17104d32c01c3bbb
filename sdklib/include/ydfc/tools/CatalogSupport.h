// The catalogue of a plug-in object style: which parameters the catalogue
// sets and which ones name an entry, stored on the style under 'PSAC', and the
// catalogues of the style's catalogue folder (pairs of XML and TXT files of
// the same name) listed into a pull-down menu.
#pragma once

#include <cstdint>

#include "HostFiling.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "YDTypes.h"

namespace YDFC::YDUI {
class YDPullDownMenuCtrl;
}

namespace YDFC::Tools {

// The host's folder of catalogues, and the text shown for an object that
// names no catalogue entry.
inline constexpr int32_t kCatalogFolderSpec = 217;
inline constexpr const char* kSelectCatalogStrings = "Yardlow/Strings/SelectCatalog.ydstrings";

class YDCatalogSupport {
 public:
  YDCatalogSupport() : fControlled(0), fFallbackDisplay(0), fDisplay(0) {}
  virtual ~YDCatalogSupport() = default;

  bool Load(KDObjectHandle handle);
  bool Save();
  bool Clear();
  bool ControlsParam(const TXString& name) const;
  const TXString& GetCatalogName() const { return fCatalogName; }
  void SetCatalogName(const TXString& name) { fCatalogName = name; }
  uint8_t GetOptionFlag() const { return fOptionFlag; }
  void SetOptionFlag(uint8_t flag) { fOptionFlag = flag; }
  TXString GetDisplayText(KDObjectHandle object = nullptr) const;
  int64_t FillCatalogPopup(KDObjectHandle style, YDUI::YDPullDownMenuCtrl* popup);

  TXStringArray& ControlledParams() { return fControlled; }
  TXStringArray& FallbackDisplayParams() { return fFallbackDisplay; }
  TXStringArray& DisplayParams() { return fDisplay; }
  const TXStringArray& ControlledParams() const { return fControlled; }

  // The style of a handle: its plug-in style for a parametric object, the
  // handle itself for a symbol definition, else null.
  static KDObjectHandle StyleOf(KDObjectHandle handle);

 private:
  KDObjectHandle fHandle = nullptr;
  TXStringArray fControlled;
  TXStringArray fFallbackDisplay;
  TXStringArray fDisplay;
  TXString fCatalogName;
  uint8_t fOptionFlag = 0;
};

// Sorts the files of a catalogue folder by their extension.
class CatalogFolderContentListener : public Yardlow::Filing::IFolderContentListener {
 public:
  CatalogFolderContentListener(TXStringArray* xmlNames, TXStringArray* txtNames) : fXML(xmlNames), fTXT(txtNames) {}
  int32_t OnFolder(Yardlow::Filing::IFolderIdentifier* folder, intptr_t value1, intptr_t value2) override;
  int32_t OnFile(Yardlow::Filing::IFileIdentifier* file, intptr_t value1, intptr_t value2) override;

 private:
  TXStringArray* fXML;
  TXStringArray* fTXT;
};

}  // namespace YDFC::Tools
