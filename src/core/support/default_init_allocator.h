#pragma once
// An allocator whose value-less construct leaves bytes uninitialised, so a pixel
// buffer that is about to be filled from a file is not zeroed first.
#include <memory>
#include <utility>

namespace zil {

template <typename T, typename Base = std::allocator<T>>
class DefaultInitAllocator : public Base {
  using Traits = std::allocator_traits<Base>;

 public:
  template <typename U>
  struct rebind {
    using other = DefaultInitAllocator<U, typename Traits::template rebind_alloc<U>>;
  };

  using Base::Base;

  template <typename U>
  void construct(U* ptr) noexcept(std::is_nothrow_default_constructible_v<U>) {
    ::new (static_cast<void*>(ptr)) U;
  }
  template <typename U, typename... Args>
  void construct(U* ptr, Args&&... args) {
    Traits::construct(static_cast<Base&>(*this), ptr, std::forward<Args>(args)...);
  }
};

}  // namespace zil
