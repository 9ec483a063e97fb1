#include "system/exception_error.h"

#include <cerrno>
#include <new>

namespace sys {

int ErrorOfCurrentException() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return ENOMEM;
  } catch (...) {
    return EOVERFLOW;
  }
}

}  // namespace sys
