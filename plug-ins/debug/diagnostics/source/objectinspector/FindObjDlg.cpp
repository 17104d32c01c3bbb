// The find dialog.
#include "objectinspector/FindObjDlg.h"

#include <cstdio>
#include <cstdlib>

#include "ISDK.h"
#include "ModuleLink.h"
#include "objectinspector/Utils.h"
#include "ydfc/ui/YDControls.h"

namespace DebugListView::UI {

namespace {
enum : TControlID {
  kTypeRadio = 4,
  kTypeMenu = 5,
  kNameRadio = 6,
  kNameEdit = 7,
  kIndexRadio = 8,
  kIndexEdit = 9,
  kHandleRadio = 10,
  kHandleEdit = 11,
  kUuidRadio = 12,
  kUuidEdit = 13,
};
constexpr int kNodeTypeLimit = 256;
constexpr int16_t kLayout = 24003;
}  // namespace

CFindObjDlg::CFindObjDlg(const SFindParams& p) {
  switch (p.mode) {
    case kFindByType: fByType = true; break;
    case kFindByName: fByName = true; break;
    case kFindByIndex: fByIndex = true; break;
    case kFindByUuid: fByUuid = true; break;
    default: fByHandle = true; break;
  }
  fNodeType = p.nodeType;
  fName = p.name;
  char text[40];
  std::snprintf(text, sizeof text, "%d", p.internalIndex);
  fIndexText = TXString(text);
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p.handle)));
  fHandleText = TXString(text);
  fUuidText = p.uuid;
}

bool CFindObjDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(kLayout); }

void CFindObjDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kTypeMenu);
  if (!menu) return;
  for (int t = 0; t < kNodeTypeLimit; ++t) {
    const TXString name = Data::CUtils::Instance().GetNodeTypeName(int16_t(t));
    if (name.IsEmpty()) break;
    char item[96];
    std::snprintf(item, sizeof item, "(%d) %s", t, name.GetCharPtr());
    menu->AddItem(TXString(item), -1, 0);
  }
}

void CFindObjDlg::OnDDXInitialize() {
  AddDDX_RadioButton(kTypeRadio, &fByType);
  AddDDX_RadioButton(kNameRadio, &fByName);
  AddDDX_RadioButton(kIndexRadio, &fByIndex);
  AddDDX_RadioButton(kHandleRadio, &fByHandle);
  AddDDX_RadioButton(kUuidRadio, &fByUuid);
  AddDDX_PulldownMenu(kTypeMenu, &fNodeType);
  AddDDX_EditText(kNameEdit, &fName);
  AddDDX_EditText(kIndexEdit, &fIndexText);
  AddDDX_EditText(kHandleEdit, &fHandleText);
  AddDDX_EditText(kUuidEdit, &fUuidText);
}

void CFindObjDlg::OnUpdateUI() {
  EnableControl(kTypeMenu, fByType);
  EnableControl(kNameEdit, fByName);
  EnableControl(kIndexEdit, fByIndex);
  EnableControl(kHandleEdit, fByHandle);
  EnableControl(kUuidEdit, fByUuid);
}

void CFindObjDlg::GetParams(SFindParams& p) const {
  p.selectedObject = gSDK ? gSDK->GetFirstSelectedObject() : nullptr;
  if (fByType) {
    p.mode = kFindByType;
    p.nodeType = fNodeType;
  } else if (fByName) {
    p.mode = kFindByName;
    p.name = fName;
  } else if (fByIndex) {
    p.mode = kFindByIndex;
    p.internalIndex = int32_t(uint32_t(uint64_t(ParseNumber(fIndexText))));
  } else if (fByUuid) {
    p.mode = kFindByUuid;
    p.uuid = fUuidText;
  } else {
    p.mode = kFindByHandle;
    p.handle = reinterpret_cast<KDObjectHandle>(uintptr_t(ParseNumber(fHandleText)));
  }
}

int64_t CFindObjDlg::ParseNumber(const TXString& text) {
  const std::string narrow = text.GetStdString();
  const int64_t v = int64_t(int32_t(std::atoi(narrow.c_str())));
  char decimal[16];
  std::snprintf(decimal, sizeof decimal, "%d", int32_t(v));
  if (text == TXString(decimal)) return v;
  if (narrow.size() >= 3 && narrow[0] == '0' && (narrow[1] == 'x' || narrow[1] == 'X')) {
    uint64_t result = 0;
    for (size_t i = 2; i < narrow.size(); ++i) {
      const char c = narrow[i];
      int digit;
      if (c >= '0' && c <= '9')
        digit = c - '0';
      else if (c >= 'a' && c <= 'f')
        digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F')
        digit = c - 'A' + 10;
      else
        break;
      result = result * 16 + uint64_t(digit);
    }
    return int64_t(result);
  }
  return v;
}

void CFindObjDlg::InitEventHandlers() {
  YDFC::YDUI::TEventDispatchMap<CFindObjDlg>* map = nullptr;
  YDFC::YDUI::MakeEventDispatchMap<CFindObjDlg>(EventMapSlot(), map);
}

void CFindObjDlg::DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  InitEventHandlers();
  YDFC::YDUI::DispatchMappedEvent<CFindObjDlg>(this, EventMapSlot(), id, eventArgs);
}

void CFindObjDlg::DispatchListBrowserEvent(TControlID id, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) {
  InitEventHandlers();
  YDFC::YDUI::DispatchMappedListBrowserEvent<CFindObjDlg>(this, EventMapSlot(), id, eventArgs);
}

}  // namespace DebugListView::UI
