#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

namespace Velmora::Serialization {

// A rejection: where in the input it happened and what was expected there.
// `offset` is a byte offset into the decoded buffer; for JSON input it is 0 and `path` names the place.
struct Error {
    std::size_t offset = 0;
    std::string message;
    std::string path; // JSON path such as "/entity/PlayerMovement/position/x"; empty for binary input

    std::string ToString() const {
        if (!path.empty()) return "at " + path + ": " + message;
        return "at byte " + std::to_string(offset) + ": " + message;
    }
};

// Either a value or an Error; nothing in the codec throws across its API.
template <class T> class Result {
public:
    Result(T value)
        : state_(std::in_place_index<0>, std::move(value)) {}
    Result(Error error)
        : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const Error& error() const { return std::get<1>(state_); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

private:
    std::variant<T, Error> state_;
};

struct Ok {};
using Status = Result<Ok>;

} // namespace Velmora::Serialization
