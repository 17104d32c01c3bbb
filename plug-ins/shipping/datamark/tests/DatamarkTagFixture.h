// Tags that datamark.so places in the host for the tests: a room with a
// "Room" record, tags on it from the tool in single-object mode, texts in a
// tag's layout linked to formulas.
#pragma once

#include <string>
#include <vector>

#include "DatamarkTestHost.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "datamark/extensions/ExtObjDatamark.h"
#include "datamark/utilities/ProfileGroupChecker.h"
#include "datamark/interfaces/DatamarkText.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/tools/StyleSupport.h"

class TagLayoutTest : public DatamarkHostTest {
 protected:
  void SetUp() override {
    DatamarkHostTest::SetUp();
    std::string error;
    datamark = host->Load(std::string(YD_PLUGIN_DIR) + "/datamark.so", &error);
    ASSERT_NE(datamark, nullptr) << error;
    Session("rect room 0 0 4000 2500");
    Session("record room Room Name text Kitchen");
  }
  // A tag placed by the tool at (x, 3000) on the object clicked at the
  // target point (the room by default).
  KDObjectHandle Tag(const std::string& label, int x, int targetX = 2000, int targetY = 1250) {
    const std::string target = std::to_string(targetX) + " " + std::to_string(targetY);
    for (std::string line : {std::string("tool {95AF9142-6FA6-4F73-BEC5-250607BD044C}"), std::string("tool-mode 2 2"),
                             "tool-hover " + std::to_string(x) + " 3000", "tool-click " + std::to_string(x) + " 3000",
                             "tool-hover " + target, "tool-click " + target, "tool-complete as " + label,
                             std::string("tool-end")})
      Session(line);
    return Labelled(label);
  }
  // A tag that tags nothing (a label) at (x, x).
  KDObjectHandle Label(const std::string& label, int x) {
    const std::string a = std::to_string(x), b = std::to_string(x + 10);
    for (std::string line : {std::string("tool {95AF9142-6FA6-4F73-BEC5-250607BD044C}"), std::string("tool-mode 2 1"),
                             "tool-hover " + a + " " + a, "tool-click " + a + " " + a, "tool-hover " + b + " " + b,
                             "tool-click " + b + " " + b, "tool-complete as " + label, std::string("tool-end")})
      Session(line);
    return Labelled(label);
  }
  // Whether the style sets the layout of its tags ("__Edit Tag Layout").
  static void SetLayoutByStyle(KDObjectHandle style, int16_t setting = 1) {
    YDFC::Tools::YDStyleSupport s;
    ASSERT_TRUE(s.LoadFromStyle(style));
    ASSERT_TRUE(s.SetParamSetting(TXString("__Edit Tag Layout"), setting));
    ASSERT_TRUE(s.SaveToStyle());
  }
  // A text in the tag's layout, linked to a formula.
  KDObjectHandle LayoutText(const std::string& tag, const std::string& label, const std::string& formula) {
    // "Edit Tag Layout" follows "Edit Tag Data" once the tag has data to edit.
    const std::string item = Datamark::Utilities::CProfileGroupChecker(Labelled(tag)).HasEditableField() ? " 1" : " 0";
    for (std::string line : {"context-menu " + tag + item, std::string("edit-group"), "text " + label + " 0 0 X",
                             "text-link " + label + " \"" + formula + "\"", std::string("exit-group")})
      Session(line);
    return Labelled(label);
  }
  static std::vector<KDObjectHandle> Texts(KDObjectHandle tag) {
    std::vector<KDObjectHandle> out;
    KDObjectHandle group = JD_GetCustomObjectProfileGroup(gHostCallBack, tag);
    for (KDObjectHandle m = group ? gSDK->GetFirstMemberObject(group) : nullptr; m; m = gSDK->GetNextObject(m))
      if (YDFC::YDObjects::YDObject(m).GetType() == 10) out.push_back(m);
    return out;
  }
  static std::string Formula(KDObjectHandle text) {
    return Utf8(Datamark::Interfaces::CDatamarkText(text).GetFormula());
  }
  // The object moves into the viewport's annotations, which the user edits.
  void EditAnnotationsOf(const std::string& label, const std::string& viewport) {
    Session("annotate " + label + " " + viewport);
    KDObjectHandle annotations = gSDK->GetParentObject(Labelled(label));
    host->SDK().On<YDFC::SDKOps::GetCurrentContainer>([annotations]() { return annotations; });
  }
  // One of a viewport's yes-or-no properties, as the host stores it.
  void SetViewportBool(const std::string& viewport, int16_t property, bool value) {
    TaggedValueRecord r;
    r.value[0] = value ? 1 : 0;
    r.type = kTaggedBool;
    ASSERT_TRUE(gSDK->SetObjectProperty(Labelled(viewport), property, &r));
  }

  ydhost::Module* datamark = nullptr;
};
