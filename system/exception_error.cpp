#include "system/exception_error.h"

#include <cerrno>
#include <new>
#include <stdexcept>
#include <system_error>

namespace sys {
namespace {

// The errno that a system error's code stands for, 0 when it stands for none.
int ErrnoOf(const std::error_code& code) {
  const std::error_condition condition = code.default_error_condition();
  return condition.category() == std::generic_category() ? condition.value() : 0;
}

}  // namespace

int ErrorOfCurrentException() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  } catch (const std::system_error& error) {
    const int errnoValue = ErrnoOf(error.code());
    return errnoValue != 0 ? errnoValue : ENOTRECOVERABLE;
  } catch (const std::length_error&) {
    return EOVERFLOW;
  } catch (...) {
    return ENOTRECOVERABLE;
  }
}

}  // namespace sys
