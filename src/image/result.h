// The one shape of an operation that can fail with a reason: a value, or why not.
//
//   Result<Image> r = LoadImage(...);
//   if (!r) return Fail("cannot open it: " + r.error());
//   Use(*r);
//
// The reason is text for the person who asked (UTF-8, in the interface language where the operation
// takes one). An empty reason is a refusal the user already answered (No to a question, a click on a
// slot that cannot change): nothing more to show. Plain C++, so every layer and the Windows build of the
// core share it; the Qt layers convert the text with ErrorText() and Fail(QString) of ui/result_text.h.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace zr {

struct Failure {
    std::string text;
};

inline Failure Fail(std::string text = {}) { return Failure{std::move(text)}; }
// A literal picks this one, not the QString overload of ui/result_text.h.
inline Failure Fail(const char* text) { return Failure{std::string(text)}; }

template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Failure failure) : state_(std::in_place_index<1>, std::move(failure)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Only on success.
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T&& operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    // Empty on success, and for a refusal already answered.
    const std::string& error() const { return ok() ? NoText() : std::get<1>(state_).text; }

private:
    static const std::string& NoText() {
        static const std::string none;
        return none;
    }
    std::variant<T, Failure> state_;
};

template <>
class [[nodiscard]] Result<void> {
public:
    Result() = default;
    Result(Failure failure) : failed_(true), error_(std::move(failure.text)) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }
    const std::string& error() const { return error_; }

private:
    bool failed_ = false;
    std::string error_;
};

// Success of an operation that has nothing to hand back.
inline Result<void> Ok() { return {}; }

} // namespace zr
