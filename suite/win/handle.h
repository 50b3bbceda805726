#pragma once

// The owner of one Windows handle, closed by the function it is made for:
// Handle<HKEY, &::RegCloseKey>, Handle<HICON, &::DestroyIcon>, ... One
// owner at a time: it moves, it does not copy.

#include <windows.h>

#include <type_traits>
#include <utility>

namespace suite {

template <class H, auto CloseFn> class Handle {
  public:
    Handle() = default;
    explicit Handle(H handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other)
            Reset(std::exchange(other.handle_, nullptr));
        return *this;
    }
    ~Handle() { Reset(); }

    H Get() const { return handle_; }
    explicit operator bool() const { return Valid(handle_); }
    // Closes the handle held and takes this one.
    void Reset(H handle = nullptr) {
        if (Valid(handle_))
            CloseFn(handle_);
        handle_ = handle;
    }
    // Gives the handle up to a caller that closes it.
    H Release() { return std::exchange(handle_, nullptr); }
    // For a function that writes the handle it opens: closes the one held.
    H* Out() {
        Reset();
        return &handle_;
    }

  private:
    // A kernel handle is missing as null or as INVALID_HANDLE_VALUE (what
    // CreateFile gives); every other kind is missing as null only.
    static bool Valid(H handle) {
        if constexpr (std::is_same_v<H, HANDLE>)
            return handle != nullptr && handle != INVALID_HANDLE_VALUE;
        else
            return handle != nullptr;
    }

    H handle_ = nullptr;
};

using KernelHandle = Handle<HANDLE, &::CloseHandle>;
using RegistryKey = Handle<HKEY, &::RegCloseKey>;
using Icon = Handle<HICON, &::DestroyIcon>;
using Menu = Handle<HMENU, &::DestroyMenu>;
// A font, brush, bitmap or pen.
template <class H> using GdiObject = Handle<H, &::DeleteObject>;

} // namespace suite
