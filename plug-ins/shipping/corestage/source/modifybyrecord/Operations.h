// Modify by Record's operations: one object per operation type, created by
// the dialog for the type chosen. An operation owns its pane's controls
// (borrowed from the dialog), keeps its parameters in the working saved set
// and applies itself to every collected object by the value of the chosen
// field. The dialog may be null (no controls): the parameters then come only
// from the store, which is how the command applies a saved set unattended.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <vector>

#include "HostTypes.h"
#include "IResourceManagerContent.h"
#include "YCOMPtr.h"
#include "modifybyrecord/SavedSets.h"

namespace YDFC::YDUI {
class YDDialog;
class YDDialogEventArgs;
class YDPullDownMenuCtrl;
class YDEditRealCtrl;
class YDEditIntegerCtrl;
class YDListBrowserCtrl;
}  // namespace YDFC::YDUI

namespace ModifyByRecord::Data {

class CSelectionContext;

// Where a collected object lies: the offset of the symbol instances it was
// found in (vertical first, like a host point) and whether it lies inside a
// symbol definition.
struct SObjectPlacement {
  double offsetY = 0;
  double offsetX = 0;
  bool inSymbol = false;
};

// A group, wall or symbol instance that held collected objects.
struct SContainerEntry {
  KDObjectHandle container = nullptr;
  bool changed = false;
};

// The colour attribute a colour operation sets.
enum EApplyTo : int32_t { kFillBack = 0, kFillFore = 1, kPenBack = 2, kPenFore = 3 };

// Operation types as the dialog and the saved sets number them.
enum EOperationType : int32_t {
  kColorGradient = 0,
  kColorRanges = 1,
  kColorValue = 2,
  kResize = 3,
  kExtrude = 4,
  kElevate = 5,
};

class COperation {
 public:
  COperation(YDFC::YDUI::YDDialog* dialog, CSavedSetData* store) : fDialog(dialog), fStore(store) {}
  virtual ~COperation() = default;
  COperation(const COperation&) = delete;
  COperation& operator=(const COperation&) = delete;

  virtual void LoadSettings(bool interactive) = 0;
  virtual void Reserved1() {}
  virtual void StoreSettings() = 0;
  virtual void SetTarget(CSelectionContext& context, const SRecordChoice& record, const TXString& fieldName) {}
  virtual void UpdateControls() {}
  virtual bool IsReady() { return true; }
  virtual void OnControlEvent(int32_t controlID, YDFC::YDUI::YDDialogEventArgs* event) {}
  virtual bool Reserved2() { return false; }
  virtual bool Reserved3() { return false; }
  virtual bool ApplyToValue(KDObjectHandle object, const SObjectPlacement& placement, const TXString& valueText) {
    return false;
  }
  virtual bool ApplyToRecord(KDObjectHandle object, const SObjectPlacement& placement, KDObjectHandle record,
                             const TXString& fieldName) {
    return false;
  }
  virtual void Finish(std::vector<SContainerEntry>& containers) {}

  bool IsChanged() const { return fChanged; }

  // Sets one colour attribute of an object (apply-to 0..3) in the open undo
  // event; any other value sets nothing. The object is reset in every case.
  static void SetObjectColor(KDObjectHandle object, int32_t applyTo, const YDFC::Tools::CRGBColor& color);

 protected:
  int32_t DialogID() const;
  // An "ApplyTo" value of the section; beyond 3 it reads as 0.
  int32_t ReadApplyTo(const char* section) const;

  YDFC::YDUI::YDDialog* fDialog;
  CSavedSetData* fStore;
  bool fChanged = false;
};

// Colour by the field value's position within [lower, upper] along a
// gradient resource chosen in the pop-up.
class COperationColorGradient : public COperation {
 public:
  COperationColorGradient(YDFC::YDUI::YDDialog* dialog, CSavedSetData* store, int32_t applyToID, int32_t lowerID,
                          int32_t upperID, int32_t gradientID);
  ~COperationColorGradient() override;

  void LoadSettings(bool interactive) override;
  void StoreSettings() override;
  void UpdateControls() override;
  void OnControlEvent(int32_t controlID, YDFC::YDUI::YDDialogEventArgs* event) override;
  bool ApplyToValue(KDObjectHandle object, const SObjectPlacement& placement, const TXString& valueText) override;
  bool ApplyToRecord(KDObjectHandle object, const SObjectPlacement& placement, KDObjectHandle record,
                     const TXString& fieldName) override;

  bool ApplyNumber(KDObjectHandle object, double x);
  bool MatchesStoredDefinition(KDObjectHandle gradient) const;
  KDObjectHandle CreateGradientFromStoredDefinition(TXString& name);
  // The gradient the pop-up shows, null when none.
  KDObjectHandle SelectedGradient();

  int32_t GetApplyTo() const { return fApplyTo; }
  double GetLowerBound() const { return fLowerBound; }
  double GetUpperBound() const { return fUpperBound; }

 private:
  YDFC::YDUI::YDPullDownMenuCtrl* fApplyToControl = nullptr;
  YDFC::YDUI::YDEditRealCtrl* fLowerControl = nullptr;
  YDFC::YDUI::YDEditRealCtrl* fUpperControl = nullptr;
  int32_t fGradientPopup;
  YCOMPtr<Yardlow::IResourceManagerContent> fContent;
  // The items of the resource list the operation fills, and that list's
  // id (0: none held).
  std::vector<TXString> fItems;
  int32_t fResourceList = 0;
  int32_t fApplyTo = 0;
  double fLowerBound = 0;
  double fUpperBound = 100;
};

// One range of the colour-ranges operation; an open end ignores its number,
// which keeps the last value it had.
struct SColorRange {
  YDFC::Tools::CRGBColor color;
  bool openBelow = true;
  double lower = 0;
  bool openAbove = true;
  double upper = 0;
};

// One distinct value of the colour-value operation.
struct SColorValueEntry {
  TXString value;
  bool apply = false;
  YDFC::Tools::CRGBColor color;
};

// Colour by the first range, in list order, that holds the field value.
class COperationColorRanges : public COperation {
 public:
  COperationColorRanges(YDFC::YDUI::YDDialog* dialog, CSavedSetData* store, int32_t applyToID, int32_t listID,
                        int32_t addID, int32_t editID, int32_t deleteID);

  void LoadSettings(bool interactive) override;
  void StoreSettings() override;
  void UpdateControls() override;
  bool IsReady() override;
  void OnControlEvent(int32_t controlID, YDFC::YDUI::YDDialogEventArgs* event) override;
  bool ApplyToValue(KDObjectHandle object, const SObjectPlacement& placement, const TXString& valueText) override;
  bool ApplyToRecord(KDObjectHandle object, const SObjectPlacement& placement, KDObjectHandle record,
                     const TXString& fieldName) override;

  bool ApplyNumber(KDObjectHandle object, double v);
  // The range order: open below first, then ascending lower bounds.
  static void SortRanges(std::vector<SColorRange>& ranges);
  // The index of the first range holding v (both ends inclusive within
  // 1e-7), -1 when none does.
  static int32_t MatchRange(const std::vector<SColorRange>& ranges, double v);

  int32_t GetApplyTo() const { return fApplyTo; }
  std::vector<SColorRange>& Ranges() { return fRanges; }

 private:
  void OnAdd();
  void OnEdit();
  void OnDelete();

  YDFC::YDUI::YDPullDownMenuCtrl* fApplyToControl = nullptr;
  YDFC::YDUI::YDListBrowserCtrl* fList = nullptr;
  int32_t fListID, fAddID, fEditID, fDeleteID;
  int32_t fApplyTo = 0;
  std::vector<SColorRange> fRanges;
  SColorRange fNextRange;
};

// Colour by the colour given to each distinct value of the field.
class COperationColorValue : public COperation {
 public:
  // Rows beyond this are not listed (the list's rows are 16-bit).
  static constexpr size_t kMaxRows = 32767;

  COperationColorValue(YDFC::YDUI::YDDialog* dialog, CSavedSetData* store, int32_t applyToID, int32_t listID,
                       int32_t editID);

  void LoadSettings(bool interactive) override;
  void StoreSettings() override;
  void SetTarget(CSelectionContext& context, const SRecordChoice& record, const TXString& fieldName) override;
  void UpdateControls() override;
  bool IsReady() override;
  void OnControlEvent(int32_t controlID, YDFC::YDUI::YDDialogEventArgs* event) override;
  bool ApplyToValue(KDObjectHandle object, const SObjectPlacement& placement, const TXString& valueText) override;
  bool ApplyToRecord(KDObjectHandle object, const SObjectPlacement& placement, KDObjectHandle record,
                     const TXString& fieldName) override;

  // Numbers numerically, texts (and values near 0) alphabetically.
  static bool ValueBefore(const SColorValueEntry& a, const SColorValueEntry& b);

  int32_t GetApplyTo() const { return fApplyTo; }
  std::vector<SColorValueEntry>& Entries() {
    fLookupStale = true;
    return fEntries;
  }

 private:
  TXString KeyPrefix(const TXString& value) const;
  // The first entry marked to apply whose text equals the value ignoring
  // case, -1 when none.
  int64_t FindEntry(const TXString& value);
  void OnEdit();
  void ShowApply(int16_t row);

  YDFC::YDUI::YDPullDownMenuCtrl* fApplyToControl = nullptr;
  YDFC::YDUI::YDListBrowserCtrl* fList = nullptr;
  int32_t fListID, fEditID;
  int32_t fBlankImage = 0, fCheckImage = 0;
  int32_t fApplyTo = 0;
  SRecordChoice fRecord;
  std::vector<SColorValueEntry> fEntries;
  // The entries by value text, made again after the list changed order or
  // content: every object looks its value up once.
  std::map<TXString, size_t> fLookup;
  bool fLookupStale = true;
};

// The integer multiplier the three geometric operations each keep under
// their own section and key, shown in the control they share (56).
class CMultiplierParameter {
 public:
  CMultiplierParameter(YDFC::YDUI::YDDialog* dialog, int32_t controlID, const char* section, const char* key);
  void Load(const CSavedSetData& store);
  void Store(CSavedSetData& store) const;
  void Show() const;
  // Takes the control's value when the event is the multiplier's (0 reads
  // as 1); true when that changed the value.
  bool OnControlEvent(int32_t controlID);
  int32_t Get() const { return fValue; }

 private:
  YDFC::YDUI::YDEditIntegerCtrl* fControl = nullptr;
  int32_t fControlID;
  const char* fSection;
  const char* fKey;
  int32_t fValue = 1;
};

class COperationResize : public COperation {
 public:
  COperationResize(YDFC::YDUI::YDDialog* dialog, CSavedSetData* store, int32_t multiplierID);
  void LoadSettings(bool interactive) override;
  void StoreSettings() override;
  void UpdateControls() override;
  void OnControlEvent(int32_t controlID, YDFC::YDUI::YDDialogEventArgs* event) override;
  bool ApplyToValue(KDObjectHandle object, const SObjectPlacement& placement, const TXString& valueText) override;
  bool ApplyToRecord(KDObjectHandle object, const SObjectPlacement& placement, KDObjectHandle record,
                     const TXString& fieldName) override;
  int32_t GetMultiplier() const { return fMultiplier.Get(); }
  static void ScaleObject(KDObjectHandle object, double factor);

 private:
  bool ApplyFactor(KDObjectHandle object, double factor);
  CMultiplierParameter fMultiplier;
};

// Elevate and Extrude replace objects and delete the containers whose
// objects they replaced.
class COperationExtrude : public COperation {
 public:
  COperationExtrude(YDFC::YDUI::YDDialog* dialog, CSavedSetData* store, int32_t multiplierID);
  void LoadSettings(bool interactive) override;
  void StoreSettings() override;
  void UpdateControls() override;
  void OnControlEvent(int32_t controlID, YDFC::YDUI::YDDialogEventArgs* event) override;
  bool ApplyToValue(KDObjectHandle object, const SObjectPlacement& placement, const TXString& valueText) override;
  bool ApplyToRecord(KDObjectHandle object, const SObjectPlacement& placement, KDObjectHandle record,
                     const TXString& fieldName) override;
  void Finish(std::vector<SContainerEntry>& containers) override;
  virtual bool ApplyHeight(KDObjectHandle object, SObjectPlacement placement, const double& value);
  int32_t GetMultiplier() const { return fMultiplier.Get(); }

 private:
  CMultiplierParameter fMultiplier;
};

class COperationElevate : public COperation {
 public:
  COperationElevate(YDFC::YDUI::YDDialog* dialog, CSavedSetData* store, int32_t multiplierID);
  void LoadSettings(bool interactive) override;
  void StoreSettings() override;
  void UpdateControls() override;
  void OnControlEvent(int32_t controlID, YDFC::YDUI::YDDialogEventArgs* event) override;
  bool ApplyToValue(KDObjectHandle object, const SObjectPlacement& placement, const TXString& valueText) override;
  bool ApplyToRecord(KDObjectHandle object, const SObjectPlacement& placement, KDObjectHandle record,
                     const TXString& fieldName) override;
  void Finish(std::vector<SContainerEntry>& containers) override;
  virtual bool ApplyHeight(KDObjectHandle object, SObjectPlacement placement, const double& value);
  int32_t GetMultiplier() const { return fMultiplier.Get(); }

 private:
  CMultiplierParameter fMultiplier;
};

// The most numbered entries (gradient segments, colour ranges) read from a
// set's stored count: the count comes from a file, and the host numbers both
// in 16 bits, so a larger count would only build entries nobody can reach.
constexpr int32_t kMaxStoredEntries = 32767;

// A record field as a number, and as a length in document units.
double FieldValueAsNumber(KDObjectHandle record, const TXString& fieldName);
double FieldValueAsLength(KDObjectHandle record, const TXString& fieldName);
// A length given in inches-or-feet free numbers of a text, in document units.
double TextAsLength(const TXString& text);

// The gradient's start and end value of interval i (spots at fractions p0,
// p1 along [lower, upper]) and the blend percentage of t in it; an interval
// whose ends coincide gives 0 (its start colour), never a division by zero.
double GradientPercent(double start, double end, double t);

// The "apply to" pull-down's four choices (the attribute an operation
// colours), in their list order.
void FillApplyToMenu(YDFC::YDUI::YDPullDownMenuCtrl* menu);

}  // namespace ModifyByRecord::Data
