// What the object-info panes of the point objects (point of connection,
// system component, valve) share: the symbol pop-up over the kind's saved
// configurations, the catalogue buttons, and saving a placed object as a
// configuration that the kind's tool and pop-up offer again.
#pragma once

#include <vector>

#include <memory>

#include "IDataCatalog.h"
#include "IYDUnknown.h"
#include "ObjectProviders.h"
#include "data/IrrigationUnits.h"
#include "data/ShapePaneWidgets.h"
#include "tools/ResourceContent.h"
#include "tools/StoredParamProvider.h"

namespace Irrigation::Extensions {

// Unit kinds of the panes' value rows, and the group of catalogue fields
// that give way to read-only twins while the data are a catalogue entry's.
inline constexpr int32_t kUnitSize = 4, kUnitFlow = 6, kUnitPressure = 7, kUnitVelocity = 8;
inline constexpr uint64_t kCatalogueGroup = 1;

struct SPointPaneKind {
  const char* strings;     // the kind's string table ("ExtPOC")
  const char* objectName;  // the parametric format ("IrrigationPOC")
  int16_t kind;            // irrigation kind code (531)
  int32_t resourceList;    // host resource list of the symbol pop-up (287)
  // What "SaveButton" does: the kind's own save, else the shared one with
  // the kind's strings and code.
  void (*save)(KDObjectHandle) = nullptr;
  // Whether the pane holds the module's units and settings while it lives
  // (a kind whose rows show no values in the user's units needs none).
  bool holdsUnits = true;
};

class CPointObjShapePane;

// The rows of a pane, added in order with their labels from the pane's
// string table; the symbol pop-up lists the resources of the pane's content.
class CShapePaneRows {
 public:
  CShapePaneRows(CPointObjShapePane& pane, int32_t codeRef, IExtendedProps* props);
  // Rows of a pane of its own: its container and string table (no symbol
  // pop-up without a content). Object property 81 of the type becomes 2.
  CShapePaneRows(Data::CShapePaneWidgetContainer& widgets, const char* strings, Tools::CResourceContent* content,
                 int32_t codeRef, IExtendedProps* props);
  void Add(const char* name, Data::CAbstractShapePaneWidgetBase* widget, int32_t level, uint64_t group = 0);
  // The host's own row of a parameter.
  void Param(const char* name, int32_t level);
  // A catalogue field with its read-only twin.
  void Data(const char* name, const char* param, const char* label);
  // A value in the user's units; in group 1 with a read-only twin.
  void Value(const char* name, const char* param, const char* label, int32_t unitKind, int32_t type,
             uint64_t group = 0);
  // A read-only result, "Calculating..." while a calculation is pending.
  void Result(const char* name, const char* param, const char* label, int32_t unitKind);
  void Button(const char* name, const char* label, int32_t level);
  void Divider(const char* name, const TXString& label);
  void Divider(const char* name);
  // A warning row of two warning kinds.
  void Warning(const char* name, int32_t first, int32_t second);
  // "Info Display" and "Generic Error".
  void DisplayAndWarning();
  // "Info Display" alone, the switch between designed and calculated values.
  void DisplayInDrawing(int32_t level);
  // The check box that attaches a tag label to the object.
  void AttachTag(int32_t level);
  void SymbolPopup(int32_t level);
  // A choice of the pop-up row added last.
  void Choice(const char* key, const TXString& text);
  // The row added last shown as a warning.
  void MarkLastAsWarning() { fRow.SetFlag4(true); }

 private:
  TXString Label(const char* key) const;

  Data::CShapePaneWidgetContainer& fWidgets;
  const char* fStrings;
  Tools::CResourceContent* fContent;
  Data::CWidgetsEditProvider fProvider;
  Data::CWidgetsEditProvider::CWidget fRow;
};

// A row shown or hidden, by its name in the container.
void ShowPaneRow(const Data::CShapePaneWidgetContainer& container, Data::IWidgetProvider* widgets, const char* name,
                 bool visible);
// The object shown is a type's defaults (a record format).
bool ShowsTypeDefaults(KDObjectHandle object);

class CPointObjShapePane : public YCOMImpl<Yardlow::Extension::IProviderShapePane> {
 public:
  CPointObjShapePane(IYDUnknown* extension, const SPointPaneKind& kind);

  void Activate(KDObjectHandle object, const uint8_t*) override { fObject = object; }
  void Deactivate() override { fObject = nullptr; }
  // The symbol pop-up shows the object's "Symbol Name"; everything else
  // goes to the rows.
  bool OnWidgetEvent(const Yardlow::Extension::ShapePaneWidgetEvent& event) override;
  // The symbol pop-up, the save button and the catalogue buttons, then the
  // rows write what was edited.
  bool OnWidgetChange(const Yardlow::Extension::ShapePaneWidgetChange& change, bool& regenerate,
                      bool& rebuild) override;

 protected:
  // The rows of a kind, added in order with their labels from the kind's
  // string table.
  using CRows = CShapePaneRows;
  friend class CShapePaneRows;

  // "Comment 0" (the one comment field of a catalogue group, "Comment 1")
  // and the four comment fields of the others.
  static void AddCommentRows(CRows& rows);
  // The catalogue of the shown object's group; null for a kind without one.
  virtual ICatalog* KindCatalog() { return nullptr; }
  TXString Label(const char* key) const;
  static TXString IrrigationLabel(const char* key);
  // The symbol definition of a name in the kind's symbol folder, for the
  // object given; null when the kind has none of that name.
  virtual KDObjectHandle FindKindSymbol(KDObjectHandle object, const TXString& name) = 0;
  // Gives one selected parametric object the symbol of the pop-up, as its
  // new profile group, and regenerates it.
  virtual void ReplaceSymbolOf(KDObjectHandle object, const TXString& name);
  // The option the host content is given for the shown object's symbol
  // before the pop-up shows it as its choice; 0 gives none.
  virtual int32_t SymbolItemOption() const { return 0; }
  // "PopupReplaceSymbol" and "SaveButton"; true when the change was one.
  bool OnSymbolOrSave(const Yardlow::Extension::ShapePaneWidgetChange& change);
  // "ButtonGetFromCatalog", "ButtonSaveInCatalog" and "ButtonEnableEditData"
  // over the catalogue of the shown object's group; true when the change
  // was one of them (a missing catalogue makes them do nothing).
  bool OnCatalogButton(const Yardlow::Extension::ShapePaneWidgetChange& change, ICatalog* catalog);
  // What a kind takes from an entry just chosen from its catalogue, before
  // the object is regenerated with it.
  virtual void OnCatalogEntryChosen(Tools::CStoredParamProvider& record) {}
  // The names that "ButtonEnableEditData" marks as no longer the
  // catalogue's.
  virtual std::vector<const char*> ModifiedNameFields() const { return {"Manufacturer", "Series", "Model"}; }
  // Whether an empty name field is marked too (it then holds the mark alone).
  virtual bool MarksEmptyNames() const { return false; }
  // Whether the rows of an object show and take value pairs (a first and a
  // second value in one text); no kind but the outlet's has them.
  virtual bool PairMode(KDObjectHandle object) const { return false; }
  bool Is(const Yardlow::Extension::ShapePaneWidgetChange& change, const char* name) const;
  void Show(Data::IWidgetProvider* widgets, const char* name, bool visible) const;
  // The type's defaults are shown (a record format).
  bool ShowsDefaults() const;
  // A placed object with at least one neighbour.
  bool IsConnected() const;
  // The rows every kind refreshes first.
  void UpdateRows(Data::IWidgetProvider* widgets);
  // What every kind sets last: the read-only twins of catalogue data that
  // carry a table, the save button of a placed object, then the choices of
  // the unit pop-ups.
  void FinishRows(Data::IWidgetProvider* widgets, bool table);
  // The choices of every unit pop-up, once the rows are shown or hidden.
  void FillUnitChoices(Data::IWidgetProvider* widgets);

  const SPointPaneKind& fKind;
  KDObjectHandle fObject = nullptr;
  std::shared_ptr<Tools::CResourceContent> fContent;
  Data::CShapePaneWidgetContainer fWidgets;
  // The module's units and settings, held while the pane lives; null when
  // the module runs without them or the kind holds none.
  Data::CUnitsServiceRef fUnits;
};

// A pane whose kind keeps its catalogue and its symbols in a record.
template <class Record>
class CRecordPointShapePane : public CPointObjShapePane {
 public:
  using CPointObjShapePane::CPointObjShapePane;

 protected:
  ICatalog* KindCatalog() override { return fObject ? Record(fObject).GetKindCatalog() : nullptr; }
  // FindSymbol is what the module's account of its services calls this; the
  // records' own accounts name it GetSymbolDefinition, and that name holds.
  KDObjectHandle FindKindSymbol(KDObjectHandle object, const TXString& name) override {
    return Record(object).GetSymbolDefinition(name);
  }
};

// Saves a placed object of the kind as a symbol definition holding a copy
// of it, under a name the user gives (made unique); nothing for any other
// object or when the user cancels. A point object's copy sits at the
// definition's origin; a pipe's keeps its place (atOrigin false).
void SavePointConfiguration(KDObjectHandle object, const char* strings, int16_t kind, bool atOrigin = true);
// The point kinds' saves: a source, a system component, a valve.
void SavePOCConfiguration(KDObjectHandle object);
void SaveSysCompConfiguration(KDObjectHandle object);
void SaveValveConfiguration(KDObjectHandle object);
// A pipe saved as a preset symbol, where it stands.
void SavePipeAsSymbol(KDObjectHandle pipe);
// An outlet saved as an outlet definition, at the definition's origin.
void SaveOutletAsSymbol(KDObjectHandle outlet);

}  // namespace Irrigation::Extensions
