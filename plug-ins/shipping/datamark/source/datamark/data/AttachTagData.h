// Completing an object for a new tag: what the tag's fields need of it that
// it lacks (records, an IFC entity, property sets), reduced by what the
// active tag style already carries onto every new tag, asked about where the
// change reaches (a symbol instance or all of them; overwriting a parametric
// object's other entity), and then attached. Nothing changes before the last
// question was answered.
#pragma once

#include "HostTypes.h"
#include "TXString.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/data/ObjDatamark.h"

namespace Datamark::Data {

class CAttachTagData {
 public:
  CAttachTagData(KDObjectHandle object, const TXString& pioName, const Utilities::NameSet& formats,
                 const TXString& entity, const Utilities::NameSet& propertySets, bool entityFlag);

  // True when the object is complete or was completed; false when the user
  // cancelled a question (nothing was changed then).
  bool Run(KDObjectHandle style);

  const Utilities::NameSet& PlannedRecords() const { return fPlannedRecords; }
  const Utilities::NameSet& PlannedPropertySets() const { return fPlannedSets; }
  const TXString& PlannedEntity() const { return fPlannedEntity; }
  // The bulleted list of the plan (or of a part of it) that the questions show.
  TXString DataList(const TXString& entity, const Utilities::NameSet& sets, const Utilities::NameSet& records) const;

 private:
  bool NothingPlanned() const { return fPlannedEntity.IsEmpty() && fPlannedSets.empty() && fPlannedRecords.empty(); }
  void PlanForParametric();
  void PlanForSymbol();
  void PlanMissingRecords();
  void PlanIFCData(bool parametric);
  void ReduceByStyle(KDObjectHandle style);
  bool AskSymbolScope();
  bool AskIFCOverwrite();
  void Apply(KDObjectHandle h, bool allowReplace);
  void AttachRecords(KDObjectHandle h);
  bool AssignEntity(KDObjectHandle h, bool allowReplace);
  void AttachPropertySets(KDObjectHandle h);

  KDObjectHandle fObject = nullptr;
  TXString fNeededName;
  const Utilities::NameSet& fNeededFormats;
  TXString fNeededEntity;
  const Utilities::NameSet& fNeededSets;
  bool fEntityFlag = false;

  Utilities::NameSet fPlannedRecords;
  Utilities::NameSet fPlannedSets;
  TXString fPlannedEntity;
};

// Completes the association's object for the tag data of the active style
// (the style itself, or null); false when the user cancelled.
bool AttachTagDataToObject(const CAssociatedObj& association, const CTagData& data, KDObjectHandle style);

}  // namespace Datamark::Data
