// The errno that stands for an exception, so that a failure thrown is reported as a system
// error is.
#pragma once

namespace sys {

// Called from a catch handler. ENOMEM for std::bad_alloc (memory exhausted); the errno of a
// std::system_error's code (a thread the system refused: EAGAIN); EOVERFLOW (a value too large)
// for std::length_error, a text that does not fit; and ENOTRECOVERABLE (the program cannot go
// on) for any other exception, as for a system error whose code names no errno.
int ErrorOfCurrentException();

}  // namespace sys
