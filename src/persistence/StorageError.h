// StorageError: a failure of the storage layer (a file that cannot be read or written, a preferences
// store that refused a write), carrying the platform's error code (an errno value, 0 when none).
#pragma once
#include <stdexcept>
#include <string>

namespace Tavik {

class StorageError : public std::runtime_error {
public:
    StorageError(const std::string& what, int code) : std::runtime_error(what), errorCode(code) {}
    int Code() const { return errorCode; }

private:
    int errorCode;
};

}  // namespace Tavik
