// The errno that stands for an exception, so that a failure thrown is reported as a system
// error is.
#pragma once

namespace sys {

// Called from a catch handler: ENOMEM for std::bad_alloc (memory exhausted), EOVERFLOW (a value
// too large, such as a text that does not fit) for anything else.
int ErrorOfCurrentException();

}  // namespace sys
