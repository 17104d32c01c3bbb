// Root interface of every object the host sees, and the counting templates.
#pragma once

#include <atomic>
#include <cstdint>

#include "YDTypes.h"

#define YD_EXPORT_TYPE __attribute__((visibility("default")))

// Slot order: destructor, AddRef, Release.
class YD_EXPORT_TYPE IYDUnknown {
 public:
  virtual ~IYDUnknown() = default;
  virtual uint32_t AddRef() = 0;
  virtual uint32_t Release() = 0;
};

void NotifyReleased(IYDUnknown* object);

namespace YDFC::Detail {
// The shared counting of both templates. A release below zero is reset to
// zero; Release never deletes the object.
inline uint32_t CountUp(std::atomic<int32_t>& count) { return uint32_t(count.fetch_add(1) + 1); }
inline int32_t CountDown(std::atomic<int32_t>& count) {
  int32_t now = count.fetch_sub(1) - 1;
  if (now < 0) {
    count.store(0);
    return -1;
  }
  return now;
}
}  // namespace YDFC::Detail

// Count for one interface of an event sink or provider. The owner given at
// construction is held counted and released when the count reaches zero; the
// object itself is deleted by its owner.
template <class Interface>
class YCOMImpl : public Interface {
 public:
  explicit YCOMImpl(IYDUnknown* owner = nullptr) : fOwner(owner) {
    if (fOwner) fOwner->AddRef();
  }
  uint32_t AddRef() override { return YDFC::Detail::CountUp(fRefCount); }
  // Two accounts differ on what the count reaching zero does: the account of
  // the object-model wrappers has the object deleted then; the SDK's own
  // account of the counting template says Release never deletes the object,
  // and the host deletes a service object itself with the delete action (-5)
  // of the entry call. The SDK's account defines the template: Release
  // releases the owner at zero and leaves the deleting to the owner or host.
  uint32_t Release() override {
    int32_t now = YDFC::Detail::CountDown(fRefCount);
    if (now > 0) return uint32_t(now);
    if (now == 0) ReleaseOwner();
    return 0;
  }
  virtual void ReleaseOwner() {
    if (fOwner) {
      IYDUnknown* owner = fOwner;
      fOwner = nullptr;
      owner->Release();
    }
  }
  int32_t GetRefCount() const { return fRefCount.load(); }
  IYDUnknown* GetOwner() const { return fOwner; }

 protected:
  std::atomic<int32_t> fRefCount{0};
  IYDUnknown* fOwner;
};

namespace YDFC::Detail {
// The release hook of an extension count: the virtual that follows the
// interface's own operations. Its name depends on the kind of extension (the
// tool and parametric bases call theirs ReleaseSinks, see
// ExtensionInterfaces.h); its default releases the owner.
template <class Interface, class Count>
class ImmediateHook : public Interface {
 public:
  virtual void ReleaseOwner() { static_cast<Count*>(this)->DropOwner(); }

 protected:
  void RunReleaseHook() { ReleaseOwner(); }
};
}  // namespace YDFC::Detail

// Count for an extension object: at zero it runs the class's release hook and
// tells the host through the release notice; the host deletes the object
// later through the module entry.
template <class Interface>
class YCOMImmediateImpl : public YDFC::Detail::ImmediateHook<Interface, YCOMImmediateImpl<Interface>> {
  friend class YDFC::Detail::ImmediateHook<Interface, YCOMImmediateImpl<Interface>>;

 public:
  YCOMImmediateImpl() = default;
  uint32_t AddRef() override { return YDFC::Detail::CountUp(fRefCount); }
  uint32_t Release() override {
    int32_t now = YDFC::Detail::CountDown(fRefCount);
    if (now > 0) return uint32_t(now);
    if (now == 0) {
      this->RunReleaseHook();
      DropOwner();  // also where a class's own hook does not
      NotifyReleased(this);
    }
    return 0;
  }
  int32_t GetRefCount() const { return fRefCount.load(); }

 protected:
  void DropOwner() {
    if (IYDUnknown* owner = fOwner) {
      fOwner = nullptr;
      owner->Release();
    }
  }
  std::atomic<int32_t> fRefCount{0};
  IYDUnknown* fOwner = nullptr;
};
