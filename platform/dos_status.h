// The outcome of every platform service, in the DOS error codes TUVO tells
// apart: a service either succeeds or answers one of these statuses, and a
// service that yields a value returns it in a Result.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>

namespace tuvo::platform {

enum class [[nodiscard]] DosStatus : std::uint8_t{
    ok = 0,
    other = 2,               // file not found, in use, or refused for another reason (X38)
    path_not_found = 3,      // a directory of the path does not exist
    access_denied = 5,       // exists already, read-only, not empty, no permission
    current_directory = 16,  // a drive's current directory (or root) cannot be removed
    not_same_device = 17,    // a rename between two drives
    disk_full = 39,          // a write found no room
};

// The DOS status for an errno value left by a failed host call.
DosStatus status_from_errno(int error);

// The status of the host call that just failed (reads errno).
DosStatus status_from_last_error();

// A value, or the status that explains why there is none.
template <class T>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    Result(DosStatus status) : status_(status == DosStatus::ok ? DosStatus::other : status) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    DosStatus status() const { return value_ ? DosStatus::ok : status_; }

    T& value() & { return value_.value(); }
    const T& value() const& { return value_.value(); }
    T&& value() && { return std::move(value_).value(); }
    T* operator->() { return &value_.value(); }
    const T* operator->() const { return &value_.value(); }
    T& operator*() & { return value_.value(); }
    const T& operator*() const& { return value_.value(); }

  private:
    std::optional<T> value_;
    DosStatus status_ = DosStatus::other;
};

}  // namespace tuvo::platform
