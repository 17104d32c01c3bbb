// The host's wide interface. Its operations are rows of isdk/*.def:
//   YD_ISDK(slot, Name, Tag, Result, Default, (parameters), (argument names))
// slot is the wide-interface slot where one is known (0 otherwise); Tag is a
// unique identifier of the row (the Name, or Name_2 and so on for overloads);
// Default is the host stand-in's answer when it does not implement the
// operation (empty: the empty value of Result).
#pragma once

#include <functional>
#include <type_traits>

#include "HostCoverage.h"
#include "HostDocuments.h"
#include "HostResourceContent.h"
#include "HostResourceLists.h"
#include "HostRoutines.h"
#include "HostUnits.h"
#include "HostWalls.h"
#include "IMeshObjectData.h"
#include "IInteractiveDraw.h"
#include "IToolFeedbackObjects.h"
#include "IVertexListener.h"
#include "IYDUnknown.h"
#include "YDMacros.h"

class IToolOverlay;
// A traversal call-back that answers an integer: 0 to go on.
using YDObjectAnswerCallback = int32_t (*)(KDObjectHandle item, CallBackBlock* block, void* env);
// A whole-document walk's call-back: (object, env); its answer is not read.
using YDDocumentObjectCallback = bool (*)(KDObjectHandle item, void* env);
namespace YDFC::Math {
struct HostBox2D;
}
namespace YDFC::ExtensionSupport {
class IToolStatusProvider;
class IToolModeBarInitProvider;
}

class YD_EXPORT_TYPE ISDK : public IYDUnknown {
 public:
#define YD_ISDK(slot, name, tag, R, dflt, params, args) virtual R name params = 0;
#include "AllISDK.def"
#undef YD_ISDK
};

namespace YDFC::SDKOps {
enum class Index : int {
#define YD_ISDK(slot, name, tag, R, dflt, params, args) tag,
#include "AllISDK.def"
#undef YD_ISDK
  Count
};

#define YD_ISDK(slot, name, tag, R, dflt, params, args)                                                  \
  auto tag##_sig_ params->YDFC::Routines::Sig<R YD_DECLTYPES(args)>;                                     \
  struct tag {                                                                                           \
    static constexpr int wideSlot = slot;                                                                \
    static constexpr Index index = Index::tag;                                                           \
    static constexpr const char* opName = "ISDK::" #name;                                                  \
    using Fn = typename YDFC::Routines::ReturnOf<decltype(&tag##_sig_)>::type::Fn;                      \
  };
#include "AllISDK.def"
#undef YD_ISDK
}  // namespace YDFC::SDKOps
