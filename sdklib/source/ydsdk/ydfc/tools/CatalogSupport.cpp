// The catalogue of a plug-in object style and its catalogue folder.
#include "ydfc/tools/CatalogSupport.h"

#include "HostServices.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDSymbolDefObj.h"
#include "ydfc/tools/DataSerializerSimple.h"
#include "ydfc/tools/StyleSupport.h"
#include "ydfc/ui/YDControls.h"

namespace YDFC::Tools {

using YDObjects::YDParametricObj;
using Path = YDDataSerializerSimple::Path;

namespace {

// Load and Save must agree on these numbers: 0 holds the catalogue name, 1 to 3 the lists in the
// order controlled, fallback display, display, and 4 the option flag.
Path Group(int16_t n) { return Path{n, -1}; }

// Reads positions from 0 up to the first one that is missing or holds an empty text, so the
// entries must be stored without gaps and none may be empty.
void ReadList(YDDataSerializerSimple& stored, int16_t group, TXStringArray& list) {
  list.Clear();
  for (size_t position = 0; stored.HasValue(Group(group), position); ++position) {
    TXString text = stored.GetText(Group(group), position, TXString());
    if (text.IsEmpty()) break;
    list.Append(text);
  }
}

void WriteList(YDDataSerializerSimple& stored, int16_t group, const TXStringArray& list) {
  for (size_t i = 0; i < list.GetSize(); ++i) stored.SetText(Group(group), i, list.GetAt(i));
}

// Only minus signs, commas and blanks: no entry is named.
bool NamesNothing(const TXString& text) {
  // An empty text also passes, as does "-, -", which is what two parameters set to "-" give in
  // GetDisplayText.
  for (size_t i = 0; i < text.GetLength(); ++i) {
    char16_t c = text.GetAt(i);
    if (c != u'-' && c != u',' && c != u' ') return false;
  }
  return true;
}

}  // namespace

// Catalogue data belongs to the style: a parametric object leads to its plug-in style, while a
// symbol definition is taken as the style itself. Null means there is nowhere to load from or save
// to.
KDObjectHandle YDCatalogSupport::StyleOf(KDObjectHandle handle) {
  if (!handle) return nullptr;
  if (YDParametricObj::IsParametricObject(handle)) {
    KDObjectHandle style = nullptr;
    if (gSDK) gSDK->GetPluginStyle(handle, style);
    return style;
  }
  if (YDObjects::YDSymbolDefObj::IsSymbolDefObject(handle)) return handle;
  return nullptr;
}

bool YDCatalogSupport::Load(KDObjectHandle handle) {
  // The handle is kept even when loading fails, since Save and GetDisplayText work from it later;
  // the other fields change only once the stored record has been read.
  fHandle = handle;
  KDObjectHandle style = StyleOf(handle);
  if (!style) return false;
  YDDataSerializerSimple stored(style, kStyleCatalogTag);
  if (!stored.Load()) return false;
  fCatalogName = stored.GetText(Group(0), 0, TXString());
  ReadList(stored, 1, fControlled);
  ReadList(stored, 2, fFallbackDisplay);
  ReadList(stored, 3, fDisplay);
  fOptionFlag = stored.HasValue(Group(4), 0) && stored.GetBool(Group(4), 0, false) ? 1 : 0;
  return true;
}

bool YDCatalogSupport::Save() {
  KDObjectHandle style = StyleOf(fHandle);
  if (!style) return false;
  YDDataSerializerSimple stored(style, kStyleCatalogTag);
  // The record is built anew from the fields, so that no entry of a list that has grown shorter
  // stays behind for ReadList to pick up.
  stored.Clear();
  stored.SetText(Group(0), 0, fCatalogName);
  WriteList(stored, 1, fControlled);
  WriteList(stored, 2, fFallbackDisplay);
  WriteList(stored, 3, fDisplay);
  stored.SetBool(Group(4), 0, fOptionFlag);
  return stored.Save(false);
}

// Empties only the fields in memory; the handle and the option flag stay, and the style's record
// changes only when Save is called.
bool YDCatalogSupport::Clear() {
  fCatalogName.Clear();
  fControlled.Clear();
  fFallbackDisplay.Clear();
  fDisplay.Clear();
  return true;
}

bool YDCatalogSupport::ControlsParam(const TXString& name) const { return fControlled.Find(name, true) >= 0; }

TXString YDCatalogSupport::GetDisplayText(KDObjectHandle object) const {
  TXString text;
  KDObjectHandle h = object ? object : fHandle;
  if (h && YDParametricObj::IsParametricObject(h)) {
    // The fallback list counts only while the display list is empty; the two are never mixed.
    // Later empty values are skipped with their comma, so "A", "" and "B" give "A, B".
    const TXStringArray& list = fDisplay.GetSize() ? fDisplay : fFallbackDisplay;
    YDParametricObj parametric(h);
    for (size_t i = 0; i < list.GetSize(); ++i) {
      TXString value = parametric.GetParamString(list.GetAt(i));
      if (i == 0) {
        text = value;
      } else if (!value.IsEmpty()) {
        text += ", ";
        text += value;
      }
    }
  }
  if (text.IsEmpty() || NamesNothing(text)) {
    TXResourceString none(kSelectCatalogStrings, "NoCatalogItem", 2);
    text = none.GetText();
  }
  return text;
}

// Only names present as both XML and TXT are offered, yet the result counts the XML files: with
// A.xml, B.xml and A.txt the popup gets A and the result is 2. Without a popup the files are still
// counted.
int64_t YDCatalogSupport::FillCatalogPopup(KDObjectHandle style, YDUI::YDPullDownMenuCtrl* popup) {
  if (!style || !gSDK) return 0;
  int32_t folder = kCatalogFolderSpec;
  TXString subFolder;
  gSDK->GetCatalogFolder(style, folder, subFolder);
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IApplicationFolders, &out) != 0 || !out) return 0;
  auto* folders = static_cast<Yardlow::Filing::IApplicationFolders*>(out);
  TXStringArray xml(0), txt(0);
  CatalogFolderContentListener listener(&xml, &txt);
  folders->EnumerateFolder(folder, subFolder, true, &listener);
  // The interface was obtained as a raw pointer, so it has to be released by hand; a return added
  // above this line must release it too.
  folders->Release();
  for (size_t i = 0; i < xml.GetSize(); ++i)
    if (txt.Find(xml.GetAt(i), true) >= 0 && popup) popup->AddItem(xml.GetAt(i), -1, 0);
  if (xml.GetSize() > 0 && !fCatalogName.IsEmpty() && popup) popup->SelectItemByText(fCatalogName);
  return int64_t(xml.GetSize());
}

int32_t CatalogFolderContentListener::OnFolder(Yardlow::Filing::IFolderIdentifier*, intptr_t, intptr_t) { return 0; }

// Names are kept without their extension so that FillCatalogPopup can pair Doors.xml with
// Doors.txt, and the extension is put in upper case so that its spelling on disk does not matter.
int32_t CatalogFolderContentListener::OnFile(Yardlow::Filing::IFileIdentifier* file, intptr_t, intptr_t) {
  if (!file) return 0;
  TXString extension, name;
  file->GetFileExtension(extension);
  file->GetFileNameWithoutExtension(name);
  extension.MakeUpper();
  if (extension == "XML" && fXML) fXML->Append(name);
  if (extension == "TXT" && fTXT) fTXT->Append(name);
  return 0;
}

}  // namespace YDFC::Tools
