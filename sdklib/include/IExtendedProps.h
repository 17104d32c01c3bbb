// The host's extended-properties service {2257EB99-E08E-480C-88A7-D66B5E2FB386}:
// from a plug-in object to the extension of the plug-in that defines it.
// Answers of 0 mean success where an operation answers a code.
#pragma once

#include <cstdint>

#include "IYDUnknown.h"
#include "TXStringFwd.h"
#include "YDTypes.h"

namespace Yardlow::Extension {
class IExtension;
}
namespace Yardlow::Extension {
struct ParametricMessage;
}
namespace YDFC::ExtensionSupport {
class IWidgetProvider;
}

// Operations at slots the stand-in leaves to the host answer 1 and do
// nothing.
#define YD_EXTPROPS_UNUSED(n) \
  virtual int32_t Unused##n() { return 1; }

// Slots as the host counts them: 0 the destructor, 1 AddRef, 2 Release.
// Callers reach the object-to-extension chain at 4, 5 and 53, the one-byte
// setters of an object type at 11 and 12, the parametric message at 31, the
// widget list of a code reference at 50 and the type index at 55.
class YD_EXPORT_TYPE IExtendedProps : public IYDUnknown {
 public:
  YD_EXTPROPS_UNUSED(3)
  // The code reference of a plug-in object, or of a parametric format.
  virtual int32_t GetCodeRefID(KDObjectHandle object, int32_t& codeRef) = 0;  // 4
  virtual int32_t GetExtensionIDForCodeRef(int32_t codeRef, int16_t& id) = 0;  // 5
  // A counted interface of the extension that defines the format (an event
  // sink or provider by its interface identifier); null when there is none.
  virtual IYDUnknown* QueryFormatExtensionInterface(KDObjectHandle format, const YDIID& iid) = 0;  // 6
  YD_EXTPROPS_UNUSED(7)
  // The object-info widget list of the context the host handed a widget
  // message (of a code reference: slot 50); borrowed, null when none.
  virtual int32_t GetWidgetProviderFor(void* context, YDFC::ExtensionSupport::IWidgetProvider** out) = 0;  // 8
  // Numbered properties of a plug-in object type addressed by its code
  // reference, as reals or yes/no values; 0 on success. The getters stand
  // before, the setters after the one-byte setters of an object type.
  virtual int32_t GetObjectProperty(int32_t codeRef, int32_t property, double& value) = 0;  // 9
  virtual int32_t GetObjectProperty(int32_t codeRef, int32_t property, bool& value) = 0;  // 10
  // Numbered properties of an object type (by its code reference), set
  // while the host initialises it: a small number, and a yes/no value, each
  // one byte; 0 on success. Plug-ins call them as operations 11 and 12.
  virtual int32_t SetObjectTypePropertyChar(int32_t objectType, int32_t property, uint8_t value) = 0;  // 11
  virtual int32_t SetObjectTypeProperty(int32_t objectType, int32_t property, bool value) = 0;  // 12
  // A number handed to the yes/no setter would silently become true: small
  // numbers go through the one-byte setter.
  int32_t SetObjectTypeProperty(int32_t objectType, int32_t property, int value) = delete;
  // The irrigation objects' names of the two one-byte setters.
  int32_t SetObjectPropertyChar(int32_t objectType, int32_t property, uint8_t value) {
    return SetObjectTypePropertyChar(objectType, property, value);
  }
  int32_t SetObjectPropertyBool(int32_t objectType, int32_t property, bool value) {
    return SetObjectTypeProperty(objectType, property, value);
  }
  int32_t SetObjectPropertyBool(int32_t objectType, int32_t property, int value) = delete;
  // The extension of the plug-in that defines the plug-in object kind of a
  // universal name, counted (the caller releases it); null when none.
  virtual Yardlow::Extension::IExtension* GetObjectExtension(const TXString& universalName) = 0;  // 13
  virtual int32_t setObjectProperty(int32_t codeRef, int32_t property, double value) = 0;  // 14
  virtual int32_t setObjectProperty(int32_t codeRef, int32_t property, bool value) = 0;  // 15
  // The byte-valued form: a small number of an object type, through the
  // one-byte setter.
  int32_t setObjectProperty(int32_t objectType, int32_t property, uint8_t value) {
    return SetObjectTypePropertyChar(objectType, property, value);
  }
  // A numbered property of an object read as a signed byte (the first byte
  // of its value); 0 when the object has the property.
  virtual int32_t GetObjectProperty(KDObjectHandle object, int32_t property, int8_t& value) = 0;  // 16
  YD_EXTPROPS_UNUSED(17) YD_EXTPROPS_UNUSED(18) YD_EXTPROPS_UNUSED(19) YD_EXTPROPS_UNUSED(20) YD_EXTPROPS_UNUSED(21)
  YD_EXTPROPS_UNUSED(22) YD_EXTPROPS_UNUSED(23) YD_EXTPROPS_UNUSED(24) YD_EXTPROPS_UNUSED(25) YD_EXTPROPS_UNUSED(26)
  YD_EXTPROPS_UNUSED(27) YD_EXTPROPS_UNUSED(28) YD_EXTPROPS_UNUSED(29) YD_EXTPROPS_UNUSED(30)
  // Delivers a parametric message to the event sink of the plug-in that
  // defines the object's kind; the sink's answer goes to result. 0 when it
  // was delivered.
  virtual int32_t SendParametricMessage(KDObjectHandle object, Yardlow::Extension::ParametricMessage* message,
                                        int32_t& result) {  // 31
    (void)object, (void)message, (void)result;
    return 1;
  }
  YD_EXTPROPS_UNUSED(32) YD_EXTPROPS_UNUSED(33) YD_EXTPROPS_UNUSED(34) YD_EXTPROPS_UNUSED(35) YD_EXTPROPS_UNUSED(36)
  YD_EXTPROPS_UNUSED(37) YD_EXTPROPS_UNUSED(38) YD_EXTPROPS_UNUSED(39) YD_EXTPROPS_UNUSED(40) YD_EXTPROPS_UNUSED(41)
  YD_EXTPROPS_UNUSED(42) YD_EXTPROPS_UNUSED(43) YD_EXTPROPS_UNUSED(44) YD_EXTPROPS_UNUSED(45) YD_EXTPROPS_UNUSED(46)
  YD_EXTPROPS_UNUSED(47) YD_EXTPROPS_UNUSED(48) YD_EXTPROPS_UNUSED(49)
  // The object-info widget list of a code reference; borrowed, null when
  // there is none.
  virtual int32_t GetWidgetProvider(int32_t codeRef, int32_t second,
                                    YDFC::ExtensionSupport::IWidgetProvider** out) = 0;  // 50
  YD_EXTPROPS_UNUSED(51) YD_EXTPROPS_UNUSED(52)
  // Borrowed: the host keeps the extension.
  virtual Yardlow::Extension::IExtension* GetExtensionByID(int16_t id) = 0;  // 53
  YD_EXTPROPS_UNUSED(54)
  // The type index of the plug-in object type of a universal name (case
  // ignored); 0 on success, the index left as it was for an unknown name.
  virtual int32_t GetObjectTypeIndex(const TXString& universalName, int32_t& index) = 0;  // 55
};

#undef YD_EXTPROPS_UNUSED
