// The attribute-transfer tool's working state (one per event sink) and the
// operations on it: initialisation from the preferences, pick-up from one
// object, put-down onto a target, release.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "Categories.h"
#include "HostTypes.h"
#include "IDTMSettings.h"
#include "OptionalValues.h"
#include "TaggedValueRecord.h"
#include "IComponentServices.h"

namespace Yardlow::Extension {
struct ToolMessage;
}

namespace Attrpicker {

// A dimension property as the host answered it: its type code and value.
struct PropertyValue {
  int32_t type = -1;
  double number = 0;
  TXString text;
};
inline bool SameValue(const PropertyValue& a, const PropertyValue& b) {
  return a.type == b.type && (a.type == 19 ? a.text.Compare(b.text) == 0 : a.number == b.number);
}

// The dimension properties the tool moves, in the order of its table.
inline constexpr size_t kDimensionPropertyCount = 30;

// What the tool keeps of a wall, slab or roof source.
struct StructurePick {
  uint8_t picked = 0;
  int32_t style = 0;                   // 0: unstyled
  KDObjectHandle componentData = nullptr;  // owned duplicate of the attached type-69 object
  std::vector<StructureComponent> components;  // the source's components in order, as the service gave them
  std::vector<KDObjectHandle> styleTargets;  // filled during one put-down
};

// A site-model settings block of the given index, its size written first.
inline std::vector<uint8_t> SizedSiteBlock(size_t index) {
  std::vector<uint8_t> block(size_t(kDTMSettingsBlockSizes[index]), 0);
  std::memcpy(block.data(), &kDTMSettingsBlockSizes[index], sizeof(int32_t));
  return block;
}

// The values of the last pick-up, each group with its picked flag.
struct PickedRecord {
  WorldPt clickPoint{1e100, 1e100};
  // Pen: kept until a later pick-up reads a new one (apply does not look at
  // the flag).
  uint8_t penPicked = 0;
  int32_t lineStyle = 0;
  int16_t lineWeight = 0;
  uint8_t lineStyleByClass = 0, lineWeightByClass = 0;
  // The dash of a dash style (object properties 1285 to 1288), read when
  // the source's line style is negative; a 1285 of 0 (or none read) gives
  // the target no dash.
  static constexpr int16_t kDashProperties[4] = {1285, 1286, 1287, 1288};
  TaggedValueRecord dash[4];
  uint8_t dashRead[4] = {};
  // Fill, kept the same way.
  uint8_t fillPicked = 0;
  int32_t fillPattern = 0;
  uint8_t fillByClass = 0;
  // The last pattern-like fill (fill kinds 4 to 7) picked up: its three
  // mapping points and its properties as the host answered them.
  WorldPt fillMapping[3] = {{1e100, 1e100}, {1e100, 1e100}, {1e100, 1e100}};
  static constexpr int16_t kFillProperties[11] = {697, 74, 70, 71, 72, 73, 75, 76, 77, 79, 78};
  TaggedValueRecord fillProperty[11];
  uint8_t fillPropertyRead[11] = {};
  // Colours: fill foreground, fill background, pen foreground, pen background.
  uint8_t colorsPicked = 0;
  ColorRecord colors;
  uint8_t fillColorsByClass = 0, penColorsByClass = 0;
  // Opacity.
  Optional<int16_t> fillOpacity, penOpacity;
  uint8_t fillOpacityByClass = 0, penOpacityByClass = 0;
  // Markers of line ends.
  uint8_t markersPicked = 0;
  uint8_t startMarker = 0, endMarker = 0;
  int32_t markerStyle = 0;
  double markerSize = 0;
  uint8_t markersByClass = 0;
  // Each end's own marker record and visibility, read when a marker
  // category is on at the pick-up.
  SMarkerStyle startRecord, endRecord;
  uint8_t startVisible = 0, endVisible = 0;
  // Text style (font index, size, style bits) and text layout.
  uint8_t textStylePicked = 0;
  int16_t font = 0;
  double textSize = 0;
  uint8_t textStyle = 0;
  uint8_t textLayoutPicked = 0;
  int16_t hAlign = 0, vAlign = 0, spacingKind = 0;
  double customSpacing = 0;
  float tracking = -1;
  std::vector<double> tabStops;
  // Dimension properties, each with its picked flag; the kind (property
  // 26) is always read.
  uint8_t dimensionPicked = 0, chainPicked = 0;
  int16_t dimensionKind = 0;
  Optional<PropertyValue> dimension[kDimensionPropertyCount];
  // Walls (with their thickness), slabs and roofs.
  StructurePick wall, slab, roof;
  double wallThickness = 0;
  // Attached records: detached duplicates with their format and its size
  // at the pick-up; the document they were picked in.
  struct Record {
    KDObjectHandle copy = nullptr, format = nullptr;
    size_t formatSize = 0;
  };
  std::vector<Record> records;
  KDObjectHandle recordsDocument = nullptr;
  // The parameters of a plug-in object source: a detached duplicate of its
  // parametric record (owned) with its format's size at the pick-up.
  Record parameters;
  // The five settings blocks of a site-model source, each made with its
  // size in its first 32 bits and the rest left for the host to fill;
  // picked only by the last pick-up from a site model.
  uint8_t siteSettingsPicked = 0;
  std::vector<uint8_t> siteSettings[5] = {SizedSiteBlock(0), SizedSiteBlock(1), SizedSiteBlock(2), SizedSiteBlock(3),
                                          SizedSiteBlock(4)};
  // The host's copy of a source viewport's settings (owned), with the
  // document it was made in.
  uint8_t viewportPicked = 0;
  KDObjectHandle viewportCopy = nullptr, viewportDocument = nullptr;
  // Label control points of an entertainment object: its universal name,
  // its points, or a lighting device's three label texts.
  TXString labelName;
  std::vector<WorldPt> labelPoints;
  TXString labelTexts[3];
  // Drop shadow: on or off, and the host's 40-byte record when the source
  // has one.
  uint8_t shadowPicked = 0, shadowOn = 0, shadowRecordPresent = 0;
  uint8_t shadowRecord[40] = {};
  // The source of image effects, when it has some.
  KDObjectHandle imageEffectsSource = nullptr;
  uint8_t hasImageEffects = 0;
  // Class name of the source.
  Optional<TXString> className;
  // The source as clicked, kept as a number and checked against the
  // pick-up's document before every use.
  uint64_t source = 0;
  KDObjectHandle sourceDocument = nullptr;
};

struct EyedropperState {
  CategorySelection current;  // what the transfer obeys
  CategorySelection dialog;   // as last made in the settings dialog
  PickedRecord picked;
  // Tool flags.
  uint8_t putDownAtStart = 0;
  uint8_t modifierHeld = 0;
  uint8_t modeBarBuilt = 0;
  uint8_t defaultsCaptured = 0;
  uint8_t soundOn = 0;
  uint8_t otherDocumentReported = 0;
  // Batch results of a put-down.
  int16_t lockedHit = 0;
  uint8_t slabThicknessAlert = 0, roofThicknessAlert = 0, styledObjectAlert = 0;
  // The id of the open settings dialog.
  int32_t dialogID = 0;
};

// Categories from "EyedropperPreferences" (defaults where missing), the set
// index and the mode from "eyedropperMode".
void InitEyedropperState(EyedropperState& state);
void ReleaseEyedropperState(EyedropperState& state);

// Frees the component-data duplicates the state owns.
void FreeStructurePicks(PickedRecord& p);

// A property as a 16-bit number (fallback when the host answers none).
int16_t Int16Property(KDObjectHandle h, int16_t property, int16_t fallback);
bool IsWallObject(KDObjectHandle h);
bool IsSlabObject(KDObjectHandle h);
bool IsRoofObject(KDObjectHandle h);
bool TakesMarkers(KDObjectHandle h);
bool TakesObjectColors(KDObjectHandle h);
// Every object takes opacity.
bool TakesOpacity(KDObjectHandle h);
bool IsTextObject(KDObjectHandle h);
// The start (atStart) or end marker of an object that takes markers.
bool GetLineMarker(KDObjectHandle h, SMarkerStyle& marker, bool& visible, bool atStart);
// The object's colours, when it takes colours.
bool GetObjectColorsChecked(KDObjectHandle h, ColorRecord& colors);
// The picked source when it is still in the document it was picked from;
// null otherwise.
KDObjectHandle ValidSource(EyedropperState& state);

void PickUpFromObject(KDObjectHandle source, EyedropperState& state);
void ApplyToObject(KDObjectHandle target, EyedropperState& state, bool chainMember);
void ApplyToChosenObject(KDObjectHandle target, EyedropperState& state);

// The groups of the transfer engine.
bool HasTextAttributes(KDObjectHandle h);
void PickUpDimension(KDObjectHandle source, EyedropperState& state);
void PickUpChainDimension(KDObjectHandle source, EyedropperState& state);
// A text's style at the point (the other kinds with text attributes: their
// font, size and style properties) and a text's layout.
bool GetTextStyle(KDObjectHandle h, const WorldPt& point, int16_t& font, double& size, uint8_t& style,
                  int16_t& colour);
bool GetTextLayout(KDObjectHandle h, int16_t& hAlign, int16_t& vAlign, int16_t& spacingKind, double& spacing,
                   float& tracking, std::vector<double>& tabs);
void PickUpText(KDObjectHandle source, EyedropperState& state);
void ApplyDimension(KDObjectHandle target, EyedropperState& state, bool chainMember);
void ApplyChainDimension(KDObjectHandle target, EyedropperState& state);
void ApplyText(KDObjectHandle target, EyedropperState& state);
void PickUpStructure(KDObjectHandle source, EyedropperState& state);
void ApplyStructure(KDObjectHandle target, EyedropperState& state);
// A wall's, slab's or roof's component list through the host's component
// service of its kind (for a slab, IComponentObject when it handles the
// slab, else ISlabComponents; both must be there). Default objects of the
// document go through the service of the kind they are the default of.
enum class StructureKind { Wall, Slab, Roof };
// The object's components in order; false (and none) without a service.
bool ReadComponents(StructureKind kind, KDObjectHandle object, std::vector<StructureComponent>& out);
// The object's list replaced, then the closing sequence: the list setting
// read and written back, and the commit.
bool ReplaceComponents(StructureKind kind, KDObjectHandle object, const std::vector<StructureComponent>& list);
// After a put-down: the one style request of the kind of the clicked
// object, then every style target list emptied.
void RunStyleRequests(KDObjectHandle clicked, EyedropperState& state);
void PickUpRecords(KDObjectHandle source, EyedropperState& state);
void ApplyRecords(KDObjectHandle target, EyedropperState& state);
void FreePickedRecords(PickedRecord& p);
// The record's parameters onto a plug-in object target of the same kind
// (its style's parameters and a stair's "UUID" kept); true when the record
// was attached, else it is still the caller's.
bool CopyParameterRecord(KDObjectHandle record, KDObjectHandle target);
// Attaches the record to the target in place of every record of its format
// the target carries (deleted with undo); nothing without record, target or
// format.
void AttachRecordReplacing(KDObjectHandle record, KDObjectHandle target);
// The target's own IFC records kept (detached copies) before the records
// step, and the IFC data given after it: the source's when IFC data are
// transferred, else the target's own.
std::vector<KDObjectHandle> KeepOwnIFCRecords(KDObjectHandle target);
void ApplyIFCData(KDObjectHandle target, const std::vector<KDObjectHandle>& ownIFC, EyedropperState& state);
// Tells a plug-in object target that it received attributes (code 51) with
// the source when it may have it.
void NotifyParametricTarget(KDObjectHandle target, EyedropperState& state);
// Whether a data visualisation governs the object's look.
bool IsDataVisualizedObject(const KDObjectHandle* h);
// The host's copy of a viewport's settings, made when the source is a
// viewport and a viewport category is on; true when the host made one.
bool PickUpViewport(KDObjectHandle source, const EyedropperState& state, KDObjectHandle& copy);
void ApplyViewport(KDObjectHandle target, EyedropperState& state);
void ReleaseViewport(PickedRecord& p);
void PickUpLabels(KDObjectHandle source, EyedropperState& state);
void ApplyLabels(KDObjectHandle target, EyedropperState& state);
void PickUpFromDefaults(EyedropperState* state);
void PutDownToDefaults(EyedropperState* state);

// The tool's event handler: the answer the sink returns to the host.
int32_t HandleToolEvent(Yardlow::Extension::ToolMessage* message, EyedropperState* state);
bool OpenSettingsDialog(EyedropperState* state);
void RunSettingsDialog(EyedropperState* state);

// The clip of a click: base 1004 (pick-up) or 1014 (put-down) plus the
// level of host volume v (0-255; 255 counts as 0), at most 9.
uint16_t SoundResourceFor(bool pickUp, uint8_t volume);
// Plays the "WAVE" resource of this library; nothing when it has none.
void PlayToolSound(uint16_t resourceId);

// Preferences as numbers in text form (host requests 3652 and 3653).
bool ReadPreferenceNumber(double& value, const TXString& category, const TXString& key);
bool ReadPreferenceFlag(bool& flag, const TXString& category, const TXString& key);
// Whether wall, slab and roof styles move (the style category's bit).
bool IsStyleTransferEnabled(const EyedropperState& state);
void WritePreferenceNumber(double value, const TXString& category, const TXString& key);
void WritePreferenceFlag(bool flag, const TXString& category, const TXString& key);
// The preferences of every category from the words.
void WriteCategoryPreferences(const CategorySelection& s);

}  // namespace Attrpicker
