// Exports a project as a package: the archive of its parts' files at the chosen path, and
// beside it the stage data file with everything else the viewer needs.
#pragma once
#include <cstdint>
#include <string>

#include "package/project_snapshot.h"
#include "package/stage_data_file.h"

namespace package {

// The longest path the export makes under its folder: "/stage00/fashion31".
constexpr size_t kLongestExportSuffix = 18;
// The name of the export's work folder beside the package, before its unique letters; what it
// makes beside the package while it runs is named after that folder.
constexpr const char* kExportFolderPrefix = ".sorvane-export-";

// Gathers a copy of every part's file, with its last-write time, in a new folder of its own
// beside `packagePath`, fills `data` (cleared first by the caller) and writes it as the stage
// data file, packs the folder into the archive and deletes the folder. A folder of the
// package's name is left alone; what killed exports left beside the package is removed first,
// while what running ones hold stays. True when both files are written. False with `error`
// holding the path concerned and the system's text for what failed; nothing the export made is
// then left behind, and both files of an older package at the path stay as they were. A path
// whose derived paths would not fit 255 bytes in Shift-JIS, and one with the stage data file's
// extension in any case, are refused before anything is made, the latter with a text that says
// why. The project holds screen coordinates; the stage data file keeps them relative to the
// canvas, whose left edge on the screen is `canvasLeft`.
bool ExportPackage(const std::string& packagePath, const ProjectSnapshot& project, int32_t canvasLeft,
                   StageDataFile& data, std::string& error);

}  // namespace package
