#pragma once
// Errors that leave a lobby handler and reach the application's error box. Their texts are the
// ones users of the lobby know.

#include <stdexcept>
#include <string>
#include <string_view>

namespace hangarnet {

// A field that must be a decimal integer and is not.
class ConvertError : public std::runtime_error {
  public:
    explicit ConvertError(std::string_view field)
        : std::runtime_error("'" + std::string(field) + "' is not a valid integer value") {}
};

// A compressed lobby frame that zlib could not inflate, or that broke one of the reader's caps.
class InflateError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An inflation stopped at its cap.
class InflateLimitError : public InflateError {
  public:
    using InflateError::InflateError;
};

}  // namespace hangarnet
