// A value or the message that says why there is none (Result), and the same
// without a value for operations that only succeed or fail (Status): how the
// libraries report failures without printing and without exceptions.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace common {

// What a failure means to the user, where a tool's exit status depends on it.
enum class FailureKind {
    data,   // the files cannot be read or written as asked: the usual kind
    usage,  // the command line asks for what only the record shows impossible
};

template <typename T>
struct [[nodiscard]] Result {
    std::optional<T> value;
    std::string error;                     // meaningful only when value is empty
    FailureKind kind = FailureKind::data;  // likewise

    explicit operator bool() const { return value.has_value(); }
    T& operator*() { return *value; }
    const T& operator*() const { return *value; }
    T* operator->() { return &*value; }
    const T* operator->() const { return &*value; }
};

struct [[nodiscard]] Status {
    bool failed = false;
    std::string error;                     // meaningful only when failed
    FailureKind kind = FailureKind::data;  // likewise

    explicit operator bool() const { return !failed; }
};

template <typename T>
Result<T> success(T value) {
    return Result<T>{std::optional<T>(std::move(value)), std::string(), FailureKind::data};
}

inline Status success() { return Status{}; }

// Usable for any Result<T> and for Status: `return failure("100.hea:2: bad gain");`
struct Failure {
    std::string message;
    FailureKind kind = FailureKind::data;

    template <typename T>
    operator Result<T>() const {  // NOLINT(google-explicit-constructor)
        return Result<T>{std::nullopt, message, kind};
    }
    operator Status() const {  // NOLINT(google-explicit-constructor)
        return Status{true, message, kind};
    }
};

inline Failure failure(std::string message, FailureKind kind = FailureKind::data) {
    return Failure{std::move(message), kind};
}

// A failure passed on as it is, its kind included: `return failureOf(opened);`
template <typename T>
Failure failureOf(const Result<T>& failed) {
    return Failure{failed.error, failed.kind};
}

inline Failure failureOf(const Status& failed) { return Failure{failed.error, failed.kind}; }

}  // namespace common
