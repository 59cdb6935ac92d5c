// Handle objects: engine objects shared by several owners and passed around as
// opaque handles.
//
// A handle is the object's own address. A new object has no reference; its creator
// turns it into a handle with HandleFromObject (the first reference), every further
// owner adds one with HandleAddRef, and the HandleRelease that drops the last one
// deletes the object. Counts are plain integers: one thread at a time handles the
// references of an object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

class CHandleObject {
public:
  CHandleObject() = default;
  CHandleObject(const CHandleObject&) = delete;
  CHandleObject& operator=(const CHandleObject&) = delete;
  // HandleRelease deletes through this destructor.
  virtual ~CHandleObject() = default;
  // A name for reports (a texture gives its file name); null here.
  virtual const char* GetName() { return nullptr; }

  // Allocated and freed through the base library, tagged with the type name.
  static void* operator new(size_t bytes);
  static void operator delete(void* ptr);

  int32_t m_refcount = 0;
};

// The generic handle; typed handles (Base.h) convert to and from it without
// changing the address.
typedef struct HOBJECT__* HOBJECT;

// Adds the first (or a further) reference and returns the object as a handle.
// A null object is fatal ("ptr").
HOBJECT HandleFromObject(CHandleObject* object);
// Adds a reference; null gives null and changes nothing.
HOBJECT HandleAddRef(HOBJECT handle);
// Drops a reference and deletes the object with the last one; the handle is stale
// afterwards. A null handle is fatal ("handle"), and so is a count that is not
// positive ("m_refcount > 0").
void HandleRelease(HOBJECT handle);
// The object behind a handle (the same address).
CHandleObject* HandleGetObject(HOBJECT handle);

// Typed forms: H is one of the handle types of Base.h (a pointer to an opaque struct).
template <class H>
inline H HandleFromObject(CHandleObject* object) {
  static_assert(std::is_pointer<H>::value, "H must be a handle type");
  return reinterpret_cast<H>(HandleFromObject(object));
}
template <class H>
inline H HandleAddRef(H handle) {
  static_assert(std::is_pointer<H>::value, "H must be a handle type");
  return reinterpret_cast<H>(HandleAddRef(reinterpret_cast<HOBJECT>(handle)));
}
template <class H>
inline void HandleRelease(H handle) {
  static_assert(std::is_pointer<H>::value, "H must be a handle type");
  HandleRelease(reinterpret_cast<HOBJECT>(handle));
}
template <class H>
inline CHandleObject* HandleGetObject(H handle) {
  static_assert(std::is_pointer<H>::value, "H must be a handle type");
  return HandleGetObject(reinterpret_cast<HOBJECT>(handle));
}
