// The result of an operation that can fail: its value, or the error that says
// why there is none. Platform services fail with a DosStatus; the layers above
// fail with the message they show (Result in command/vocabulary/messages.h).
#pragma once

#include <optional>
#include <type_traits>
#include <utility>

#include "platform/dos_status.h"

namespace tuvo::platform {

template <class T, class Error = DosStatus>
class [[nodiscard]] Result {
  public:
    Result(T value) : value_(std::move(value)) {}
    // A failure; a DosStatus of ok is no failure to report and becomes other.
    Result(Error error) : error_(std::move(error)) {
        if constexpr (std::is_same_v<Error, DosStatus>) {
            if (error_ == DosStatus::ok) error_ = DosStatus::other;
        }
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // The error; only when !ok().
    const Error& error() const { return error_; }
    // The status of a platform service: ok when it succeeded.
    DosStatus status() const requires std::is_same_v<Error, DosStatus> {
        return value_ ? DosStatus::ok : error_;
    }

    T& value() & { return value_.value(); }
    const T& value() const& { return value_.value(); }
    T&& value() && { return std::move(value_).value(); }
    T* operator->() { return &value_.value(); }
    const T* operator->() const { return &value_.value(); }
    T& operator*() & { return value_.value(); }
    const T& operator*() const& { return value_.value(); }
    // The value, or the fallback when there is none.
    T value_or(T fallback) const& { return value_.value_or(std::move(fallback)); }

  private:
    std::optional<T> value_;
    Error error_{};
};

}  // namespace tuvo::platform
