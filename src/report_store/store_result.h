#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace report_store {

// Why an operation of the report store did not happen: one readable line, naming the file when a
// file was the cause.
struct StoreError {
    QString message;
};

// Nothing to return but success.
struct StoreDone {};

// The value an operation of the report store gives, or its StoreError: the one way the store reports
// a failure to the code above it.
template <class T>
class StoreResult {
public:
    StoreResult(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    StoreResult(StoreError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }
    T& operator*() { return std::get<0>(state_); }
    const T& operator*() const { return std::get<0>(state_); }
    T* operator->() { return &std::get<0>(state_); }
    const T* operator->() const { return &std::get<0>(state_); }
    // The failure; empty text for a result that holds its value.
    QString errorText() const { return ok() ? QString() : std::get<1>(state_).message; }

    // True for a result that holds a value equal to `value`.
    friend bool operator==(const StoreResult& result, const T& value) { return result.ok() && *result == value; }

private:
    std::variant<T, StoreError> state_;
};

using StoreStatus = StoreResult<StoreDone>;

// Runs `work`, turning what it throws into the store's error: the one seam where the exceptions of
// the files below (recordset, SQLite, containers) become StoreError.
template <class Work>
auto storeCall(Work&& work) -> StoreResult<decltype(work())>
{
    try {
        return work();
    } catch (const std::exception& failure) {
        return StoreError{QString::fromUtf8(failure.what())};
    }
}

} // namespace report_store
