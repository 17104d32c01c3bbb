/*
 * Gives a catalogue object its IFC data through the host's IFC service, whose reference is held
 * for the provider's lifetime. ApplyIFCData is the entry that checks for the service; the two
 * steps it calls use fIFC unchecked, so a direct caller needs a provider that obtained it. The
 * property set is defined first, then the object's entity is chosen from its classification
 * parameter.
 */
#include "ObjexaIFC.h"

#include "HostServices.h"
#include "IIFCSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Objexa {

namespace {
const char* const kPset = "Objexa_Pset_XA";
// Each row is a property name and its IFC value type, added to the set in this order.
const char* const kProperties[][2] = {
    {"XA_prodfam", "IfcText"}, {"XA_prodgroup", "IfcText"}, {"XA_mancont", "IfcText"},
    {"XA_designcont", "IfcText"}, {"XA_publisdat", "IfcText"}, {"XA_edinum", "IfcInteger"},
    {"XA_width", "IfcReal"}, {"XA_height", "IfcReal"}, {"XA_depth", "IfcReal"},
    {"XA_weight", "IfcReal"}, {"XA_productguid", "IfcText"}, {"XA_xaqrurl", "IfcText"},
    {"XA_prodaturl", "IfcText"}, {"XA_montins", "IfcText"}, {"XA_prodcert", "IfcText"},
    {"XA_techcert", "IfcText"}, {"XA_youtube", "IfcText"}, {"XA_ean", "IfcText"},
    {"XA_mainmat", "IfcText"}, {"XA_secmat", "IfcText"}, {"XA_xacat", "IfcText"},
    {"XA_ifcclas", "IfcText"}, {"XA_unspc", "IfcText"}, {"XA_uniclass_1_4_code", "IfcText"},
    {"XA_uniclass_1_4_desc", "IfcText"}, {"XA_uniclass_2_0_code", "IfcText"}, {"XA_uniclass_2_0_desc", "IfcText"},
    {"XA_nbs_code", "IfcText"}, {"XA_nbs_desc", "IfcText"}, {"XA_cobie_type_cat", "IfcText"},
    {"XA_europe", "IfcText"}, {"XA_northamerica", "IfcText"}, {"XA_southamerica", "IfcText"},
    {"XA_middleeast", "IfcText"}, {"XA_asia", "IfcText"}, {"XA_oceania", "IfcText"},
    {"XA_africa", "IfcText"}, {"XA_antarctica", "IfcText"},
};
// Stops the build when a row is added or lost without this count being changed too.
static_assert(sizeof(kProperties) / sizeof(kProperties[0]) == 38);
}  // namespace

CObjexaIFCprovider::CObjexaIFCprovider() {
  void* raw = nullptr;
  if (JD_YDQueryInterface(IID_IIFCSupport, &raw) == 0 && raw) fIFC = static_cast<IIFCSupport*>(raw);
}

CObjexaIFCprovider::~CObjexaIFCprovider() {
  if (fIFC) fIFC->Release();
  fIFC = nullptr;
}

TXString CObjexaIFCprovider::EntityFor(const TXString& classification) {
  return TXString(classification.EqualNoCase(TXString("Furniture")) ? "IfcFurnishingElement"
                                                                     : "IfcBuildingElementProxy");
}

void CObjexaIFCprovider::ApplyIFCData(KDObjectHandle object) {
  if (!fIFC) return;
  DefineProductPset();
  AssignIFCEntity(object);
}

void CObjexaIFCprovider::DefineProductPset() {
  const TXString set(kPset);
  bool custom = false;
  // A return code of 0 is taken to mean the set is already there, which keeps repeated calls from
  // defining it again.
  if (fIFC->IFC_IsCustomPset(set, custom) == 0) return;
  fIFC->IFC_CreateCustomPset(set);
  for (const auto& p : kProperties) fIFC->IFC_AddCustomPsetProp(set, TXString(p[0]), TXString(p[1]));
  fIFC->IFC_FinishCustomPset(set);
}

void CObjexaIFCprovider::AssignIFCEntity(KDObjectHandle object) {
  YDFC::YDObjects::YDParametricObj o(object);
  const TXString wanted = EntityFor(o.GetParamTextValue(TXString("IFCClassification")));
  TXString current;
  // A failed query counts as having no entity, so the assignment below still goes ahead.
  if (fIFC->IFC_GetIFCEntity(object, current) != 0) current = TXString();
  if (current.EqualNoCase(wanted)) return;
  const TXString named = TXString("HRX_") + wanted;
  // Must be looked up before the entity is set, since that call may create the named object. For
  // the classification "furniture" the name is "HRX_IfcFurnishingElement". Only an object that was
  // absent before and present afterwards is recorded for undo as new.
  const bool existed = gSDK->GetNamedObject(named) != nullptr;
  fIFC->IFC_SetIFCEntity(object, wanted);
  if (!existed)
    if (KDObjectHandle made = gSDK->GetNamedObject(named)) gSDK->RecordNewObjectForUndo(made);
}

}  // namespace Objexa
