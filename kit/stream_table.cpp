/*
 * Keeps one process-wide table with the installed stream set, the registered archive set and its
 * hooks, an archive on/off switch and the folder recorded at start. The default set is the archive
 * set while archive reading is on and one is registered; otherwise it is the plain file set.
 * Registering an archive or switching archive reading replaces the installed set only when it
 * equalled the old default, so a caller's own set survives both. StartStreams runs the archive
 * initializer, installs the default set and records the folder; EndStreams goes back to that
 * folder before the archive terminator runs.
 */
#include "kit/kit.h"

#include "kit/internal/stream_table.h"

namespace kit {
namespace {

struct StreamTable {
  StreamFunctions installed;
  bool noArchive = false;
  ArchiveStreamSet archive{nullptr, nullptr, nullptr};
  char startDirectory[kDirectoryBufferSize] = {};
};

StreamTable& Table() {
  // Built on first use with the plain file set installed and no archive registered.
  static StreamTable table{PlainFileSet()};
  return table;
}

const StreamFunctions& DefaultSet(const StreamTable& table) {
  if (!table.noArchive && table.archive.set != nullptr) {
    return *table.archive.set;
  }
  return PlainFileSet();
}

// IdleCheck is left out of the comparison, as the archive layer's rule for the default set says.
bool SameSet(const StreamFunctions& a, const StreamFunctions& b) {
  return a.Open == b.Open && a.Close == b.Close && a.Tell == b.Tell && a.Seek == b.Seek &&
         a.Read == b.Read && a.Eof == b.Eof && a.ChangeDirectory == b.ChangeDirectory &&
         a.GetDirectory == b.GetDirectory && a.FindFirst == b.FindFirst &&
         a.FindNext == b.FindNext && a.FindClose == b.FindClose;
}

bool HoldsDefaultSet(const StreamTable& table) {
  return SameSet(table.installed, DefaultSet(table));
}

}  // namespace

const StreamFunctions& CurrentStreamFunctions() {
  return Table().installed;
}

void SetStreamFunctions(const StreamFunctions* set) {
  StreamTable& table = Table();
  table.installed = set != nullptr ? *set : DefaultSet(table);
}

void RegisterArchiveStreamSet(const ArchiveStreamSet& archive) {
  StreamTable& table = Table();
  // Checked before the archive changes, because afterwards DefaultSet would already answer with
  // the new set.
  bool wasDefault = HoldsDefaultSet(table);
  table.archive = archive;
  if (wasDefault) {
    table.installed = DefaultSet(table);
  }
}

int SetUseArchive(bool on) {
  StreamTable& table = Table();
  bool noArchive = !on;
  // Asking for the state already in force returns 0 and leaves the installed set alone.
  if (noArchive == table.noArchive) {
    return 0;
  }
  bool wasDefault = HoldsDefaultSet(table);
  table.noArchive = noArchive;
  if (wasDefault) {
    table.installed = DefaultSet(table);
  }
  return 0;
}

void StartStreams() {
  StreamTable& table = Table();
  if (table.archive.set != nullptr && table.archive.initialize != nullptr) {
    table.archive.initialize();
  }
  table.installed = DefaultSet(table);
  // Ending the kit puts the process back into the folder it started in.
  if (table.installed.GetDirectory(table.startDirectory) != 0) {
    // An empty buffer means no folder was recorded, so EndStreams does not change folder.
    table.startDirectory[0] = '\0';
  }
}

void EndStreams() {
  StreamTable& table = Table();
  if (table.startDirectory[0] != '\0') {
    table.installed.ChangeDirectory(table.startDirectory);
    // Cleared so that a second EndStreams does not change folder again.
    table.startDirectory[0] = '\0';
  }
  // Runs after the folder change, which goes through the installed set and so may still need the
  // archive layer.
  if (table.archive.set != nullptr && table.archive.terminate != nullptr) {
    table.archive.terminate();
  }
}

}  // namespace kit
