// The vocabulary every part of the Dialog Builder shares: the definitions of
// the control and link object types with their parameter and choice tables,
// the numeric codes of the choice-valued parameters and the escaping of
// delimiters in packed list texts.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "ydfc/pluginsupport/YDExtensionParametric.h"

namespace DialogBuilder::Controls {

inline const char* const kControlObjectName = "DialogBuilderControl";
inline const char* const kLinkObjectName = "Dialog Builder Link";

// Parameter indexes other code addresses by number.
constexpr int64_t kParamUUID = 0;
constexpr int64_t kParamType = 2;
constexpr int64_t kLinkParentObj = 0;
constexpr int64_t kLinkRelatedObj = 1;
constexpr int64_t kLinkParentMode = 2;

const YDFC::ExtensionSupport::SParametricDefinition& ControlObjectDefinition();
const YDFC::ExtensionSupport::SParamDefinition* ControlObjectParams();
const YDFC::ExtensionSupport::SChoiceDefinition* ControlObjectChoices();
const YDFC::ExtensionSupport::SParametricDefinition& LinkObjectDefinition();
const YDFC::ExtensionSupport::SParamDefinition* LinkObjectParams();

// The 47 control kinds of choice list 128, in list order.
const char* const* ControlKinds(size_t& count);

int32_t ParseBindMode(const TXString& text);
TXString BindModeName(int32_t code);
int32_t ParseAlignEdge(const TXString& text);
TXString AlignEdgeName(int32_t code);
int32_t ParseAlignMode(const TXString& text);
TXString AlignModeName(int32_t code);
int32_t ParseEditRealType(const TXString& text);
TXString EditRealTypeName(int32_t code);
int32_t ParseRenderMode(const TXString& text);
TXString RenderModeName(int32_t code);
int32_t ParseViewMode(const TXString& text);
TXString ViewModeName(int32_t code);
int32_t ParsePopupResourceType(const TXString& text);
TXString PopupResourceTypeName(int32_t code);

TXString EscapeListText(const TXString& text);
TXString UnescapeListText(const TXString& text);

}  // namespace DialogBuilder::Controls
