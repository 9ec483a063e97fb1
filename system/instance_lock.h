#pragma once
#include <string>

namespace sys {

// Takes a per-user lock named after `name` for the life of the process.
// False when another running process holds it.
bool AcquireInstanceLock(const std::string& name);

}  // namespace sys
