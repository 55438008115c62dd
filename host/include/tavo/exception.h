#ifndef TAVO_EXCEPTION_H_
#define TAVO_EXCEPTION_H_

#include <exception>
#include <string>

#include "tavo/export.h"

namespace tavo {
namespace exception {

class TAVO_HOST_API TavoException : public std::exception {
 public:
  explicit TavoException(std::string message);
  ~TavoException() override;
  const char* what() const noexcept override;
  const std::string& getMessage() const { return message_; }

 private:
  std::string message_;
};

// A text that does not match the format it is read with.
class TAVO_HOST_API TavoInvalidFormatException : public TavoException {
 public:
  explicit TavoInvalidFormatException(std::string message);
  ~TavoInvalidFormatException() override;
};

}  // namespace exception
}  // namespace tavo

#endif  // TAVO_EXCEPTION_H_
