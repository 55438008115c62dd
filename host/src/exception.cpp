/*
 * Exceptions that own their message text; the invalid-format one hands its text to the base, which
 * stores it.
 */
#include "tavo/exception.h"

#include <utility>

namespace tavo {
namespace exception {

TavoException::TavoException(std::string message) : message_(std::move(message)) {}
TavoException::~TavoException() = default;
// The pointer is valid only while this exception object lives.
const char* TavoException::what() const noexcept { return message_.c_str(); }

TavoInvalidFormatException::TavoInvalidFormatException(std::string message)
    : TavoException(std::move(message)) {}
TavoInvalidFormatException::~TavoInvalidFormatException() = default;

}  // namespace exception
}  // namespace tavo
