// Every text field of every record file, whatever bytes a damaged file puts there: a text ends at
// its terminator or at the field's end, never in the field after it; a name shows its valid
// characters with a mark for each byte that is not Shift-JIS, while a damaged path names no file:
// the folder of the settings is then none, a part's source path shows its marks (and one for a
// missing terminator), which no file name takes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "package/creator_settings.h"
#include "package/record_fields.h"
#include "package/stage_data_file.h"
#include "package/work_file.h"
#include "system/text.h"

namespace {

using sys::kTextFieldSize;
using package::PartSnapshot;
using package::ProjectSnapshot;

constexpr char kText = 'a';
constexpr char kNext = 'b';  // what the bytes after the field hold
constexpr size_t kNextBytes = 4;
const std::string kMark(sys::kReplacementMark);

std::string Field(const std::string& text) {
  return text + std::string(kTextFieldSize - text.size(), '\0');
}

// What a field holds, and what a name, a path and a part's source path read from it are.
struct Content {
  const char* what;
  std::string field;
  std::string name;
  std::string path;
  std::string sourcePath;
};

const Content kContents[] = {
    {"no terminator", std::string(kTextFieldSize, kText), std::string(255, kText), "",
     std::string(255, kText) + kMark},
    {"no terminator, a character cut by the field's end", std::string(254, kText) + "\x82" + kText,
     std::string(254, kText) + kMark, "", std::string(254, kText) + kMark + kMark},
    {"255 bytes and the terminator", Field(std::string(255, kText)), std::string(255, kText),
     std::string(255, kText), std::string(255, kText)},
    {"a byte that does not begin a character", Field("ab\x81 c\xFF"), "ab" + kMark + " c" + kMark, "",
     "ab" + kMark + " c" + kMark},
    {"Shift-JIS", Field("/\x96\x58\x8E\x71"), "/帽子", "/帽子", "/帽子"},
};

enum class TextKind { kName, kPath, kSourcePath };

std::string Expected(const Content& content, TextKind kind) {
  switch (kind) {
    case TextKind::kName:
      return content.name;
    case TextKind::kPath:
      return content.path;
    case TextKind::kSourcePath:
      return content.sourcePath;
  }
  return "";
}

// One text field of one record: puts the field's bytes (and kNext after them) into a record
// that is otherwise whole, and answers what the record's reader makes of it.
struct FieldCase {
  const char* field;
  TextKind kind;
  std::function<std::string(const std::string& bytes)> read;
};

void PutField(void* record, const char* field, const std::string& bytes) {
  size_t at = static_cast<size_t>(field - static_cast<const char*>(record));
  char* base = static_cast<char*>(record);
  std::memcpy(base + at, bytes.data(), kTextFieldSize);
  std::memset(base + at + kTextFieldSize, kNext, kNextBytes);
}

PartSnapshot Part(const std::string& path) {
  PartSnapshot part;
  part.path = path;
  part.name = "name";
  return part;
}

// A work file of one stage with one part of each kind, the field overwritten, read by the creator.
FieldCase Work(const char* field, TextKind kind, char* (*at)(package::WorkFile&),
               std::string (*take)(const ProjectSnapshot&)) {
  return {field, kind, [at, take](const std::string& bytes) {
            ProjectSnapshot project;
            project.stages.resize(1);
            package::StageSnapshot& stage = project.stages[0];
            stage.figurePath = "/figure.png";
            stage.backgroundPath = "/back.png";
            stage.bgmPath = "/bgm.ogg";
            stage.fashionItems = {Part("/hat.png")};
            PartSnapshot defaultFace;
            defaultFace.isDefault = 1;
            stage.faces = {defaultFace, Part("/face.png")};
            stage.words = {Part("/word.png")};
            auto file = std::make_unique<package::WorkFile>();
            std::memset(file.get(), 0, sizeof *file);
            package::ClearWorkFile(*file);
            package::FillWorkFile(project, *file);
            PutField(file.get(), at(*file), bytes);
            ProjectSnapshot back;
            EXPECT_TRUE(package::ReadWorkFile(*file, back));
            return take(back);
          }};
}

// A stage data file, its name read as the viewer reads the name of a used entry.
FieldCase StageData(const char* field, char* (*at)(package::StageDataFile&)) {
  return {field, TextKind::kName, [at](const std::string& bytes) {
            auto file = std::make_unique<package::StageDataFile>();
            package::ClearStageData(*file);
            char* name = at(*file);
            PutField(file.get(), name, bytes);
            return package::NameText(*reinterpret_cast<char(*)[kTextFieldSize]>(name));
          }};
}

const package::StageSnapshot& First(const ProjectSnapshot& project) {
  return project.stages.at(0);
}

TEST(RecordTextFields, EveryFieldIsReadWithinItself) {
  const FieldCase cases[] = {
      {"setting.dat lastFolder", TextKind::kPath,
       [](const std::string& bytes) {
         package::CreatorSettings settings{};
         settings.SetDefaults();
         PutField(&settings, settings.lastFolder, bytes);
         return settings.LastFolder();
       }},
      Work("work figurePath", TextKind::kSourcePath, [](package::WorkFile& f) { return f.stages[0].figurePath; },
           [](const ProjectSnapshot& p) { return First(p).figurePath.value_or("none"); }),
      Work("work backgroundPath", TextKind::kSourcePath,
           [](package::WorkFile& f) { return f.stages[0].backgroundPath; },
           [](const ProjectSnapshot& p) { return First(p).backgroundPath.value_or("none"); }),
      Work("work bgmPath", TextKind::kSourcePath, [](package::WorkFile& f) { return f.stages[0].bgmPath; },
           [](const ProjectSnapshot& p) { return First(p).bgmPath.value_or("none"); }),
      Work("work fashion path", TextKind::kSourcePath, [](package::WorkFile& f) { return f.stages[0].fashion[0].path; },
           [](const ProjectSnapshot& p) { return First(p).fashionItems.at(0).path; }),
      Work("work fashion name", TextKind::kName, [](package::WorkFile& f) { return f.stages[0].fashion[0].name; },
           [](const ProjectSnapshot& p) { return First(p).fashionItems.at(0).name; }),
      Work("work default face name", TextKind::kName, [](package::WorkFile& f) { return f.stages[0].faces[0].name; },
           [](const ProjectSnapshot& p) { return First(p).faces.at(0).name; }),
      Work("work face path", TextKind::kSourcePath, [](package::WorkFile& f) { return f.stages[0].faces[1].path; },
           [](const ProjectSnapshot& p) { return First(p).faces.at(1).path; }),
      Work("work face name", TextKind::kName, [](package::WorkFile& f) { return f.stages[0].faces[1].name; },
           [](const ProjectSnapshot& p) { return First(p).faces.at(1).name; }),
      Work("work word path", TextKind::kSourcePath, [](package::WorkFile& f) { return f.stages[0].words[0].path; },
           [](const ProjectSnapshot& p) { return First(p).words.at(0).path; }),
      Work("work word name", TextKind::kName, [](package::WorkFile& f) { return f.stages[0].words[0].name; },
           [](const ProjectSnapshot& p) { return First(p).words.at(0).name; }),
      StageData("stage data fashion name", [](package::StageDataFile& f) { return f.stages[0].fashionItems[0].name; }),
      StageData("stage data face name", [](package::StageDataFile& f) { return f.stages[0].faces[0].name; }),
      StageData("stage data word name", [](package::StageDataFile& f) { return f.stages[0].words[0].name; }),
  };
  for (const FieldCase& c : cases) {
    for (const Content& content : kContents) {
      EXPECT_EQ(c.read(content.field), Expected(content, c.kind))
          << c.field << ", " << content.what;
    }
  }
}

// A name read with marks is saved with them (each as one byte that is not Shift-JIS), so both
// programs show the same name after a save and the name never outgrows its field.
TEST(RecordTextFields, ANameWithMarksIsSavedAndReadBackTheSame) {
  for (const Content& content : kContents) {
    char field[kTextFieldSize];
    std::memset(field, kNext, sizeof field);
    ASSERT_TRUE(package::SetNameText(field, content.name)) << content.what;
    EXPECT_EQ(package::NameText(field), content.name) << content.what;
  }
  char field[kTextFieldSize];
  ASSERT_TRUE(package::SetNameText(field, "ab" + kMark + " c"));
  EXPECT_EQ(std::string(field, 6), std::string("ab\xFF c\0", 6));
  std::string marks;
  for (int i = 0; i < 255; ++i) {
    marks += kMark;
  }
  ASSERT_TRUE(package::SetNameText(field, marks));
  EXPECT_EQ(std::string(field, sizeof field), std::string(255, package::kMarkByte) + '\0');
  EXPECT_FALSE(package::SetNameText(field, marks + "a"));
}

}  // namespace
