// A value or the message that says why there is none: how the record library
// reports failures without printing and without exceptions.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace record {

template <typename T>
struct Result {
    std::optional<T> value;
    std::string error;  // meaningful only when value is empty

    explicit operator bool() const { return value.has_value(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
};

template <typename T>
Result<T> success(T value) {
    return Result<T>{std::optional<T>(std::move(value)), std::string()};
}

// Usable for any Result<T>: `return failure("100.hea:2: bad gain");`
struct Failure {
    std::string message;
    template <typename T>
    operator Result<T>() const {  // NOLINT(google-explicit-constructor)
        return Result<T>{std::nullopt, message};
    }
};

inline Failure failure(std::string message) { return Failure{std::move(message)}; }

}  // namespace record
