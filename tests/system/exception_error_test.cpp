/*
 * Checks that sys::ErrorOfCurrentException, called inside a catch-all handler, maps the exception
 * in flight to an errno value. A std::system_error gives its own code, bad_alloc gives ENOMEM and
 * length_error gives EOVERFLOW. A stream failure, whose code is not from the generic or system
 * category, gets ENOTRECOVERABLE, and so does any other exception or non-class object.
 */
#include "system/exception_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <ios>
#include <new>
#include <stdexcept>
#include <system_error>

namespace {

// One row of the table: a label printed when the row fails, a callable that throws, and the errno
// expected for what it throws.
struct Thrown {
  const char* what;
  std::function<void()> raise;
  int error;
};

const Thrown kThrown[] = {
    {"memory exhausted", [] { throw std::bad_alloc(); }, ENOMEM},
    {"a thread refused", [] { throw std::system_error(EAGAIN, std::generic_category()); }, EAGAIN},
    {"a system call's code", [] { throw std::system_error(EACCES, std::system_category()); }, EACCES},
    {"a stream's failure, no errno", [] { throw std::ios_base::failure("read"); }, ENOTRECOVERABLE},
    {"a text that does not fit", [] { throw std::length_error("basic_string::append"); }, EOVERFLOW},
    {"another standard exception", [] { throw std::runtime_error("odd"); }, ENOTRECOVERABLE},
    {"not an exception class", [] { throw 7; }, ENOTRECOVERABLE},
};

TEST(ExceptionError, EachExceptionGivesTheErrnoThatFitsIt) {
  for (const Thrown& thrown : kThrown) {
    // Starts at 0, which no row expects, so a raise that throws nothing fails the check.
    int error = 0;
    try {
      thrown.raise();
    } catch (...) {
      error = sys::ErrorOfCurrentException();
    }
    EXPECT_EQ(error, thrown.error) << thrown.what;
  }
}

}  // namespace
