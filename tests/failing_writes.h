// Writes to a file that fail while a test asks for it, standing in for a disk that has no room
// or fails half-way. A file is told by its device and inode, so a link or a new name does not
// hide it; every other file is written as usual.
#pragma once
#include <sys/types.h>

#include <string>

// Setting room aside for the file fails with `error`: ENOSPC for a full disk, EOPNOTSUPP for a
// file system that cannot set room aside.
void FailRoomFor(const std::string& path, int error);
// Once `after` more bytes have gone into the file, the next `count` writes into it fail with
// `error`, each after writing the first half of its bytes, as a disk that fails half-way leaves
// them.
void FailWritesTo(const std::string& path, int error, int count, off_t after = 0);
void StopFailingWrites();
