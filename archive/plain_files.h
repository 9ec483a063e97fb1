// The plain file set through which archive files, and paths that no archive covers, are opened.
#pragma once
#include <cstddef>
#include <cstdint>

#include "kit/kit.h"

namespace archive {

const kit::StreamFunctions& PlainFiles();

// Tests stand in a set of their own (nullptr restores the kit's), for example to open more
// files at once than the process may hold descriptors.
void SetPlainFilesForTest(const kit::StreamFunctions* set);

// Opens an existing file read-only and synchronously, as archives and entry streams need it.
kit::StreamHandle OpenPlainForReading(const char* path);

// Bytes placed in `buffer` from the file's position: never more than asked, 0 on failure.
size_t ReadPlainBytes(kit::StreamHandle file, void* buffer, size_t size);

}  // namespace archive
