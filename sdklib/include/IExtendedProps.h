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

class YD_EXPORT_TYPE IExtendedProps : public IYDUnknown {
 public:
  // The code reference of a plug-in object, or of a parametric format.
  virtual int32_t GetCodeRefID(KDObjectHandle object, int32_t& codeRef) = 0;
  virtual int32_t GetExtensionIDForCodeRef(int32_t codeRef, int16_t& id) = 0;
  // Borrowed: the host keeps the extension.
  virtual Yardlow::Extension::IExtension* GetExtensionByID(int16_t id) = 0;
  // A counted interface of the extension that defines the format (an event
  // sink or provider by its interface identifier); null when there is none.
  virtual IYDUnknown* QueryFormatExtensionInterface(KDObjectHandle format, const YDIID& iid) = 0;
  // The object-info widget list of a code reference, or of the context the
  // host handed a widget message; borrowed, null when there is none.
  virtual int32_t GetWidgetProvider(int32_t codeRef, int32_t second, YDFC::ExtensionSupport::IWidgetProvider** out) = 0;
  virtual int32_t GetWidgetProviderFor(void* context, YDFC::ExtensionSupport::IWidgetProvider** out) = 0;
  // Numbered properties of a plug-in object type addressed by its code
  // reference, as reals or yes/no values; 0 on success. The getters stand
  // before, the setters after the one-byte setters of an object type.
  virtual int32_t GetObjectProperty(int32_t codeRef, int32_t property, double& value) = 0;
  virtual int32_t GetObjectProperty(int32_t codeRef, int32_t property, bool& value) = 0;
  // Numbered properties of an object type (by its code reference), set
  // while the host initialises it: a small number, and a yes/no value, each
  // one byte; 0 on success. Plug-ins call them as operations 11 and 12.
  virtual int32_t SetObjectTypePropertyChar(int32_t objectType, int32_t property, uint8_t value) = 0;
  virtual int32_t SetObjectTypeProperty(int32_t objectType, int32_t property, bool value) = 0;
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
  virtual Yardlow::Extension::IExtension* GetObjectExtension(const TXString& universalName) = 0;
  virtual int32_t setObjectProperty(int32_t codeRef, int32_t property, double value) = 0;
  virtual int32_t setObjectProperty(int32_t codeRef, int32_t property, bool value) = 0;
  // The byte-valued form: a small number of an object type, through the
  // one-byte setter.
  int32_t setObjectProperty(int32_t objectType, int32_t property, uint8_t value) {
    return SetObjectTypePropertyChar(objectType, property, value);
  }
  // The type index of the plug-in object type of a universal name (case
  // ignored); 0 on success, the index left as it was for an unknown name.
  virtual int32_t GetObjectTypeIndex(const TXString& universalName, int32_t& index) = 0;
  // Delivers a parametric message to the event sink of the plug-in that
  // defines the object's kind; the sink's answer goes to result. 0 when it
  // was delivered.
  virtual int32_t SendParametricMessage(KDObjectHandle object, Yardlow::Extension::ParametricMessage* message,
                                        int32_t& result) {
    (void)object, (void)message, (void)result;
    return 1;
  }
  // A numbered property of an object read as a signed byte (the first byte
  // of its value); 0 when the object has the property.
  virtual int32_t GetObjectProperty(KDObjectHandle object, int32_t property, int8_t& value) = 0;
};
