// Services of companion modules that the furniture module calls: part
// naming, custom parts and their lists, record names, part-data tracking,
// the cabinet notification, job data, NC part data and view-dependent
// cabinets. Callers address each operation by its slot after the three
// counting operations (the number beside it); slots the furniture module
// never calls are reserved so that the ones it calls keep their places.
// Each service is asked for at each use and released after it; an absent
// one makes the step a no-op. Where two callers name one identifier with
// different operations, its interface carries all of them.
#pragma once

#include <cstdint>
#include <vector>

#include "IYDUnknown.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "YDTypes.h"

namespace Yardlow::Furniture {

#define YD_RESERVED_SLOT(n) \
  virtual void Reserved##n() {}

class YD_EXPORT_TYPE IPartNaming : public IYDUnknown {
 public:
  virtual uint32_t GetPartName(KDObjectHandle object, const void* partDescription, TXString& name) = 0;  // 3
  virtual uint32_t RenamePart(void* part, const void* partDescription, int32_t flags) = 0;             // 4
  YD_RESERVED_SLOT(5)
  virtual uint32_t SetPartObjectName(KDObjectHandle object, const TXString& name) = 0;  // 6
  virtual uint32_t GetUniqueName(KDObjectHandle object, TXString& name) = 0;          // 7
  virtual uint32_t FillUniqueNameData(const TXString& partName, void* partDataRecord) = 0;  // 8
};

class YD_EXPORT_TYPE ICustomParts : public IYDUnknown {
 public:
  virtual uint32_t AnnounceCopiedOrMoved(KDObjectHandle object) = 0;             // 3
  virtual uint32_t CustomPartCreated(KDObjectHandle part) = 0;                   // 4
  virtual uint32_t CustomPartMoved(KDObjectHandle part, const void* transform) = 0;  // 5
  virtual uint32_t Forward(void* a, void* b) = 0;                                // 6
  virtual uint32_t ObjectsDeleted(const void* wrappers) = 0;                     // 7
  virtual uint32_t EditBatch(bool open) = 0;                                     // 8
  virtual bool NamesNewParts() = 0;                                              // 9
  virtual uint32_t PartNamed(const void* part) = 0;                              // 10
  virtual uint32_t AttachedToSymbolDefinition(KDObjectHandle object) = 0;        // 11
  // While set, the service's object listeners ignore object changes.
  virtual uint32_t SetSuspended(bool suspended) = 0;                             // 12
};

class YD_EXPORT_TYPE ICustomPartLists : public IYDUnknown {
 public:
  virtual uint32_t PartsChanged(const void* parts) = 0;                       // 3
  virtual uint32_t PartsOfObject(void* parts) = 0;                             // 4
  virtual uint32_t PartsWithSlaves(void* parts, const void* slaves) = 0;       // 5
  virtual bool ClaimsObject(KDObjectHandle object, const void* cabinetParts) = 0;  // 6
};

class YD_EXPORT_TYPE ICustomPartAnnouncement : public IYDUnknown {
 public:
  virtual uint32_t Announce(KDObjectHandle object) = 0;  // 3
};

class YD_EXPORT_TYPE ICustomPartData : public IYDUnknown {
 public:
  virtual uint32_t TrackAgain(const void* parts) = 0;  // 3
  virtual uint32_t Refreshed(const void* parts) = 0;   // 4
};

class YD_EXPORT_TYPE IRecordNameStore : public IYDUnknown {
 public:
  // A name made from base that differs from every name in use (or empty).
  virtual uint32_t CreateUniqueName(const TXString& base, const TXStringArray& inUse, TXString& result) = 0;  // 3
  virtual uint32_t StoreName(const void* record, const TXString& name) = 0;           // 4
  virtual uint32_t UserNameReplacesStored(const TXString& name, bool& replaces) = 0;  // 5
};

// What slots 38 and 45 of the part-data tracking are given: the keys
// (identity texts) of the records, or one object whose records are meant.
class PartDataSubject {
 public:
  PartDataSubject(const TXStringArray& keys) : fKeys(&keys) {}  // NOLINT: either form is passed as it is
  PartDataSubject(KDObjectHandle object) : fObject(object) {}    // NOLINT
  // Null for the one-object form.
  const TXStringArray* Keys() const { return fKeys; }
  KDObjectHandle Object() const { return fObject; }

 private:
  const TXStringArray* fKeys = nullptr;
  KDObjectHandle fObject = nullptr;
};

class YD_EXPORT_TYPE IPartDataTracking : public IYDUnknown {
 public:
  YD_RESERVED_SLOT(3) YD_RESERVED_SLOT(4) YD_RESERVED_SLOT(5) YD_RESERVED_SLOT(6) YD_RESERVED_SLOT(7)
  YD_RESERVED_SLOT(8) YD_RESERVED_SLOT(9) YD_RESERVED_SLOT(10) YD_RESERVED_SLOT(11) YD_RESERVED_SLOT(12)
  YD_RESERVED_SLOT(13) YD_RESERVED_SLOT(14) YD_RESERVED_SLOT(15) YD_RESERVED_SLOT(16) YD_RESERVED_SLOT(17)
  YD_RESERVED_SLOT(18) YD_RESERVED_SLOT(19) YD_RESERVED_SLOT(20) YD_RESERVED_SLOT(21) YD_RESERVED_SLOT(22)
  YD_RESERVED_SLOT(23) YD_RESERVED_SLOT(24) YD_RESERVED_SLOT(25) YD_RESERVED_SLOT(26) YD_RESERVED_SLOT(27)
  virtual uint32_t OpenRecords(const TXStringArray& keys, JDHandle values) = 0;                          // 28
  virtual uint32_t SetText(const TXString& key, int32_t zero, const TXString& field, const TXString& v) = 0;  // 29
  virtual uint32_t SetReal(const TXString& key, int32_t zero, const TXString& field, double v) = 0;        // 30
  virtual uint32_t SetInteger(const TXString& key, int32_t zero, const TXString& field, int32_t v) = 0;    // 31
  YD_RESERVED_SLOT(32) YD_RESERVED_SLOT(33) YD_RESERVED_SLOT(34) YD_RESERVED_SLOT(35)
  virtual uint32_t RemoveRecords(const TXStringArray& keys) = 0;  // 36
  virtual uint32_t CloseRecords() = 0;                            // 37
  virtual uint32_t RemoveDeleted(const PartDataSubject& subject) = 0;  // 38
  YD_RESERVED_SLOT(39) YD_RESERVED_SLOT(40) YD_RESERVED_SLOT(41) YD_RESERVED_SLOT(42) YD_RESERVED_SLOT(43)
  YD_RESERVED_SLOT(44)
  virtual uint32_t Recalculating(const PartDataSubject& subject) = 0;  // 45
};

class YD_EXPORT_TYPE ICabinetNotification : public IYDUnknown {
 public:
  YD_RESERVED_SLOT(3)
  virtual uint32_t RegisterListener(void* listener) = 0;  // 4
  YD_RESERVED_SLOT(5) YD_RESERVED_SLOT(6) YD_RESERVED_SLOT(7)
  virtual uint32_t ObjectChanged() = 0;    // 8
  virtual uint32_t BatchStarts() = 0;      // 9
  virtual uint32_t RecordsUpdated() = 0;   // 10
  YD_RESERVED_SLOT(11)
  virtual bool TrackingActive() = 0;       // 12
};

class YD_EXPORT_TYPE IJobData : public IYDUnknown {
 public:
  virtual TXString ProjectIdentifier(KDObjectHandle object) = 0;  // 3
  virtual TXString SecondStatus(KDObjectHandle object) = 0;       // 4
  virtual TXString PositionNumber(KDObjectHandle object) = 0;     // 5
  virtual TXString FourthStatus(KDObjectHandle object) = 0;       // 6
};

class YD_EXPORT_TYPE INCPartData : public IYDUnknown {
 public:
  virtual uint32_t ReportPart(KDObjectHandle part, const void* partDataRecord) = 0;  // 3
};

class YD_EXPORT_TYPE IViewDependentCabinets : public IYDUnknown {
 public:
  virtual uint32_t CabinetWithViewDimensions(KDObjectHandle object) = 0;  // 3
};

// The host's textures: whether a resource of a kind (2: texture) exists.
class YD_EXPORT_TYPE ITextureService : public IYDUnknown {
 public:
  YD_RESERVED_SLOT(3)
  virtual int32_t ResourceExists(int32_t kind, const TXString& name) = 0;  // 4
};

// The material module's catalogue: a board, covering, finishing or edge
// material by name, with its thickness and texture (out-arguments filled
// only for a material it knows), and the thickness of a covering by name (0
// for a covering it does not know).
class YD_EXPORT_TYPE IMaterialCatalogue : public IYDUnknown {
 public:
  virtual uint32_t LookUpBoard(const TXString& name, double& thickness, TXString& textureName) = 0;     // 3
  virtual uint32_t LookUpCovering(const TXString& name, double& thickness, TXString& textureName) = 0;  // 4
  virtual uint32_t LookUpFinishing(const TXString& name, TXString& textureName) = 0;                    // 5
  virtual uint32_t LookUpEdge(const TXString& name, double& thickness, TXString& textureName) = 0;      // 6
  virtual double GetCoveringThickness(const TXString& coveringName) = 0;                                // 7
  virtual uint32_t IsBoardKnown(const TXString& name, bool& known) = 0;                                 // 8
  virtual uint32_t IsCoveringKnown(const TXString& name, bool& known) = 0;                              // 9
  virtual uint32_t IsFinishingKnown(const TXString& name, bool& known) = 0;                             // 10
  virtual uint32_t IsEdgeKnown(const TXString& name, bool& known) = 0;                                  // 11
};

// The material module's picker: the user chooses a material of one kind;
// 0 when a material was chosen and the out-arguments hold it.
class YD_EXPORT_TYPE IMaterialPicker : public IYDUnknown {
 public:
  virtual int32_t PickBoard(TXString& name, double& thickness, TXString& textureName) = 0;      // 3
  virtual int32_t PickCovering(TXString& name, double& thickness, TXString& textureName) = 0;   // 4
  virtual int32_t PickFinishing(TXString& name, double& thickness, TXString& textureName) = 0;  // 5
  virtual int32_t PickEdge(TXString& name, double& thickness, TXString& textureName) = 0;       // 6
};

// The host's texture chooser: an empty name means nothing was chosen.
class YD_EXPORT_TYPE ITextureChooser : public IYDUnknown {
 public:
  virtual uint32_t ChooseTexture(TXString& textureName) = 0;  // 3
};

// The material module's store of the material a furniture part object
// carries. The details are the furniture module's own material record
// (passed through untouched); a read answers 0 when it filled them.
class YD_EXPORT_TYPE IPartMaterial : public IYDUnknown {
 public:
  virtual uint32_t RemoveMaterial(KDObjectHandle object) = 0;                                    // 3
  virtual bool HasMaterial(KDObjectHandle object) = 0;                                           // 4
  virtual uint32_t WriteMaterial(KDObjectHandle object, double a, double b, const void* details) = 0;  // 5
  virtual uint32_t ReadMaterial(KDObjectHandle object, double& a, double& b, void* details) = 0;        // 6
};

// The linked-object service of the shape panes: the furniture asks whether
// it is present (the pane's second button is shown only then) and which
// object it links to a shown object (null for none).
class YD_EXPORT_TYPE ILinkedObjectService : public IYDUnknown {
 public:
  virtual KDObjectHandle GetLinkedObject(KDObjectHandle object) = 0;  // 3
};

// The host's usage events: an event name without blanks.
class YD_EXPORT_TYPE IUsageEvents : public IYDUnknown {
 public:
  virtual uint32_t ReportEvent(const TXString& eventName) = 0;  // 3
};

// The integration told before a placed furniture is edited in its dialog.
class YD_EXPORT_TYPE IFurnitureIntegration : public IYDUnknown {
 public:
  virtual uint32_t BeginEdit(KDObjectHandle object) = 0;  // 3
};

// The texts of a cabinet's custom parts: one text per part, and the
// cabinet's tracking texts handed to each of its parts.
class YD_EXPORT_TYPE ICustomPartDataTexts : public IYDUnknown {
 public:
  virtual uint32_t GetPartText(KDObjectHandle part, TXString& text) = 0;                 // 3
  virtual uint32_t TrackingTextsOfPart(KDObjectHandle part, const TXStringArray& texts) = 0;  // 4
};

#undef YD_RESERVED_SLOT

// The host's related-objects service: the objects it relates to a custom
// part, appended to the list.
class YD_EXPORT_TYPE IRelatedObjects : public IYDUnknown {
 public:
  virtual void Reserved3() {}  // 3
  virtual uint32_t GetRelatedObjects(std::vector<KDObjectHandle>& related, KDObjectHandle part) = 0;  // 4
};

}  // namespace Yardlow::Furniture
