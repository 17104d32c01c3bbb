// The catalogue tool: a point tool whose mode bar browses the catalogue,
// shows and checks placed products and edits the user settings, and whose
// completed click places a catalogue object of the downloaded product.
#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjexaExtensions.h"
#include "ObjexaProvider.h"
#include "TXGenericArray.h"
#include "TXResourceString.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/pluginsupport/ToolProviders.h"
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"

using namespace YDFC::ExtensionSupport;

namespace Objexa {

namespace {

const char* const kStrings = "ExtToolObjexa";
const ToolDefinitionByName kDefinition = {
    0,  "Objexa", {1, 0, 0, 0, 0, 0, 0, 0}, kStrings, "tool_message", 0, 0, 1, 900, kStrings, "tool_title",
    kStrings, "tool_category", kStrings, "tool_help", 22, 0, 0, "", "Objexa/PNG/ExtToolObjexa.png", ""};

// The provider's BuildManufacturerImages opens its undo event with this same number.
constexpr int16_t kUndoMode = 21;
constexpr int16_t kSymbolDefinition = 16;

TXString ToolString(const char* key) { return TXModuleStringResource(kStrings, key, 0); }

// The sink ties the mode bar to the click through fSymbol: a mode-bar import stores the symbol's
// name there, RefreshPreview shows it, and OnComplete builds the placed object from it. The
// provider is a member, so its settings and product data last as long as the sink.
class CToolObjexa_EventSink : public YDToolDefaultPoint_EventSink {
 public:
  explicit CToolObjexa_EventSink(IYDUnknown* owner) : YDToolDefaultPoint_EventSink(owner, TXString("Objexa")) {}
  // The body runs before the members are destroyed, so fProvider is still usable here. With an
  // empty manufacturer list the call requests the list first, because the icon paths are derived
  // from the names.
  ~CToolObjexa_EventSink() override { fProvider.DeleteManufacturerIcons(); }

  // The default point tool shows none of its own mode-bar groups: the
  // tool's mode bar is its own five buttons. The settings and the featured
  // manufacturers' icons are fetched once, when the sink is made.
  void SetToolName(const TXString& name) override {
    DefaultToolModeBarData data = *GetModeBarData();
    // The entry numbers count from one and the array from zero, so entry 1 clears groups[0] and
    // entry 11 clears groups[10]. Entries 2, 4 and 7 keep what the default data holds.
    for (int entry : {1, 3, 5, 6, 8, 9, 10, 11}) data.groups[entry - 1] = -1;
    data.value = 0;
    SetModeBarData(data);
    fProvider.LoadSettings();
    // BuildManufacturerImages, called from OnSetup, imports these files from disk and skips a
    // manufacturer whose file is missing.
    fProvider.DownloadManufacturerIcons();
    YDToolDefaultPoint_EventSink::SetToolName(name);
  }

  bool OnSetup(bool restore, IToolModeBarInitProvider* provider) override {
    const bool base = YDToolDefaultPoint_EventSink::OnSetup(restore, provider);
    if (provider && base) {
      provider->AddButton(TXString("Objexa/PNG/Browse_Download_Mode.png"), TXString(), 0);
      TXStringArray info, settings;
      info.Append(TXString("Objexa/PNG/Get_Info_Mode.png"));
      info.Append(TXString("Objexa/PNG/Update_Selected_Mode.png"));
      // The order of the Add calls fixes the numbers OnModeChanged tests: the single button is
      // group 0, this pair group 1 and the next pair group 2.
      provider->AddRadioGroup(int16_t(fGroupOne), info, 0);
      provider->SetGroupChoice(1, -1);
      settings.Append(TXString("Objexa/PNG/Quillbox_Mode.png"));
      settings.Append(TXString("Objexa/PNG/User_Settings_Mode.png"));
      provider->AddRadioGroup(int16_t(fGroupTwo), settings, 0);
      provider->SetGroupChoice(2, -1);
      // The rows follow the order in which the buttons were added above; moving a button means
      // moving its row, or the help texts land on the wrong buttons.
      const char* const help[5][2] = {{"tool_browse_download_name", "tool_browse_download_help"},
                                      {"tool_get_info_name", "tool_get_info_help"},
                                      {"tool_update_selected_name", "tool_update_selected_help"},
                                      {"tool_Quillbox_name", "tool_Quillbox_help"},
                                      {"tool_user_settings_name", "tool_user_settings_help"}};
      TXGenericArray<Yardlow::SModeBarButtonHelp> entries;
      for (int i = 0; i < 5; ++i) {
        Yardlow::SModeBarButtonHelp entry;
        entry.name = ToolString(help[i][0]);
        entry.help = ToolString(help[i][1]);
        entry.kind = i == 0 ? 1 : 0;
        entries.Append(entry);  // an entry that finds no room is left out
      }
      // The count comes from the array rather than a fixed 5, so it stays right when an Append
      // found no room.
      gSDK->SetModeBarHelpTexts(entries.GetData(), int32_t(entries.GetSize()));
    }
    fProvider.LoadSettings();
    fProvider.BuildManufacturerImages(fImages);
    // The preview is made again at each setup from the name kept in fSymbol; an empty name or one
    // no longer found clears it.
    RefreshPreview();
    // A document made with catalogue objects of an older data version.
    if (KDObjectHandle format = JD_GetNamedObject(gHostCallBack, TXString("Objexa"))) {
      // The version and product name are read from the record format itself, not from a placed
      // object. A version of 2299 with a product name leads to the update; 2300, or an empty
      // product name, does not.
      YDFC::YDObjects::YDRecordFormatObj f(format, YDFC::YDObjects::kRecordKindOrdinary);
      const int32_t version = f.GetFieldLong(TXString("__Version"));
      const TXString product = f.GetFieldTextValue(TXString("ProductName"));
      // The name and the changed flag go by reference, so the provider can alter the values that
      // OnOtherEvent maintains.
      if (version < 2300 && !product.IsEmpty()) fProvider.UpdatePlacedObjects(fDocumentName, fDocumentChanged);
    }
    return base;
  }

  void OnModeChanged(size_t group, size_t value, size_t high) override {
    YDToolDefaultPoint_EventSink::OnModeChanged(group, value, high);
    if (group == 0) {
      if (fProvider.BrowseCatalogue()) {
        // The result replaces the earlier symbol name even when it is empty, in which case the
        // preview disappears and a click places nothing.
        fSymbol = fProvider.ImportDownloadedProduct();
        RefreshPreview();
      }
    } else if (group == 1) {
      fGroupOne = int32_t(value);
      // When ShowProductInfo returns false, the else branch is tested but does not match value 0,
      // so the current symbol stays.
      if (value == 0 && fProvider.ShowProductInfo()) {
        fSymbol = fProvider.ImportDownloadedProduct();
        RefreshPreview();
      } else if (value == 1) {
        fProvider.CheckSelectedForUpdates();
      }
      // The group's buttons act as push buttons: none stays chosen.
      YDFC::ExtensionSupport::CModeBarProvider().SetGroupChoice(1, -1);
    } else if (group == 2) {
      fGroupTwo = int32_t(value);
      if (value == 0) fProvider.OpenMailPage();
      else if (value == 1) fProvider.EditUserSettings();
      YDFC::ExtensionSupport::CModeBarProvider().SetGroupChoice(2, -1);
    }
  }

  void OnComplete() override {
    gSDK->BeginUndoEvent(kUndoMode);
    KDObjectHandle definition = gSDK->GetNamedObject(fSymbol);
    // The name is looked up afresh at each click, since the definition may have been deleted or
    // renamed since the import. Without a match the undo event is still closed below.
    if (definition && gSDK->GetObjectType(definition) == kSymbolDefinition) {
      const YDFC::Math::YDPoint3D p0 = GetToolPoint3D(0, false);
      YDFC::Math::YDPoint3D p1 = p0;
      GetCurrentToolPoint3D(p1);
      const double rotation =
          YDFC::Math::MathUtils::DirectionAngle360(YDFC::Math::YDPoint2D(p0.x, p0.y), YDFC::Math::YDPoint2D(p1.x, p1.y));
      YDFC::YDObjects::YDParametricObj object(TXString("Objexa"), YDFC::Math::YDPoint2D(p0.x, p0.y), rotation);
      KDObjectHandle o = object.GetHandle();
      if (o) {
        // The object was created from a 2D point, so its height is set here. Only the translation
        // row is replaced, which keeps the rotation: a click at (100, 50, 30) writes exactly those
        // three values into row 3.
        TransformMatrix m{};
        JD_GetEntityMatrix(gHostCallBack, o, &m);
        m.mat[3][0] = p0.x;
        m.mat[3][1] = p0.y;
        m.mat[3][2] = p0.z;
        JD_SetEntityMatrix(gHostCallBack, o, m);
        object.SetParamString(TXString("__SymbolName"), fSymbol);
        KDObjectHandle from = gSDK->GetFirstMemberObject(definition);
        // If the first member has type 86, its own members are copied instead, and whatever
        // follows it in the definition is not.
        if (from && gSDK->GetObjectType(from) == 86) from = gSDK->GetFirstMemberObject(from);
        // The sources are gathered before any is duplicated, so the walk along the object list
        // cannot run into the new copies.
        std::vector<KDObjectHandle> sources;
        for (KDObjectHandle s = from; s && gSDK->GetObjectType(s) != 0; s = gSDK->GetNextObject(s)) sources.push_back(s);
        for (KDObjectHandle s : sources)
          if (KDObjectHandle copy = gSDK->DuplicateObject(s)) {
            gSDK->SetPlanarRef(copy, 0);
            gSDK->AddObjectToContainer(copy, o);
          }
        fProvider.WriteProductParameters(o);
        fProvider.AttachHiddenRecord(o, TXString("__HRX_Hidden_BIM_Data"));
        fProvider.AttachConfigurationRecord(o, TXString("BIM_Data"));
        fProvider.ApplyIfcData(o);
        // Emptied only after the records and IFC data have been applied, so these entries do not
        // carry over to the next placement.
        fProvider.ClearConfigurationRecords();
        // The reset comes last, when the symbol name, the copied geometry and the records are all
        // in place.
        object.ResetObject();
      }
    }
    gSDK->EndUndoEvent();
  }

  // Notes a change of the active document (temporary documents aside).
  int32_t OnOtherEvent(Yardlow::Extension::ToolMessage*) override {
    const TXString name = ActiveDocumentName();
    // The comparison ignores case, so "Plan" and "PLAN" count as one document. fDocumentName
    // starts empty, so the first named document also sets the flag.
    if (!name.IsEmpty() && !name.EqualNoCase(fDocumentName) && name.Find(TXString("-YDTMP")) < 0) {
      fDocumentName = name;
      fDocumentChanged = true;
    }
    return 0;
  }

  const TXString& SymbolName() const { return fSymbol; }

 private:
  // The default tool shows an instance of the product's symbol at the
  // origin (a symbol holding nothing but one symbol shows that one); with
  // no such symbol, nothing.
  void RefreshPreview() {
    KDObjectHandle definition = fSymbol.IsEmpty() ? nullptr : gSDK->GetNamedObject(fSymbol);
    KDObjectHandle preview = nullptr;
    if (definition && gSDK->GetObjectType(definition) == kSymbolDefinition) {
      KDObjectHandle first = gSDK->GetFirstMemberObject(definition);
      // Only one level is unwrapped, and only when the inner symbol has no sibling; otherwise the
      // outer definition is shown.
      if (first && gSDK->GetObjectType(first) == kSymbolDefinition && !gSDK->GetNextObject(first)) definition = first;
      TXString name;
      gSDK->GetObjectName(definition, name);
      preview = JD_PlaceSymbolByName(gHostCallBack, name, WorldPt{0, 0}, 0);
    }
    // The update message carries the instance (none clears the preview).
    Yardlow::Extension::ToolDefaultPreviewUpdateMessage update;
    update.fPreview = reinterpret_cast<int64_t>(preview);
    Call(&update);
  }

  int32_t fGroupOne = 0, fGroupTwo = 0;
  CObjexaProvider fProvider;
  // Held as a name rather than a handle, so each use looks the definition up again and checks its
  // type.
  TXString fSymbol;
  YDFC::Tools::YDResourceList fImages;
  TXString fDocumentName;
  bool fDocumentChanged = false;
};

}  // namespace

CExtToolObjexa::CExtToolObjexa(CallBackBlock* block) : YDExtensionTool(block, kDefinition) {}
CExtToolObjexa::~CExtToolObjexa() = default;

const TXString& CExtToolObjexa::GetUniversalName() {
  fName = TXString("ObjexaTool");
  return fName;
}

// Returns null when memory runs out, because of the nothrow form, instead of throwing into the
// host.
Yardlow::Extension::IToolEventSink* CExtToolObjexa::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CToolObjexa_EventSink(owner);
}

}  // namespace Objexa
