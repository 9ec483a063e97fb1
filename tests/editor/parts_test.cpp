// The parts of a stage: loading and placing, the default faces of the figure command,
// replacing, appending and deleting with their selections, names, and files that do not load.
#include "editor/parts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "editor/stage.h"
#include "editor_fixture.h"
#include "kit/testing/kit_testing.h"
#include "tests/loading_exception.h"
#include "tests/samples/picture_files.h"

namespace {

using editor::Stage;

// The one colour every picture in this file is drawn in; the tests here look only at sizes,
// places, paths and counts, never at pixels.
const kit::Colour kGrey = kit::GetColour(90, 90, 90);

class PartsTest : public EditorScreenTest {
 protected:
  // Writes a solid grey picture of the given size through Picture and returns its path; the 20x10
  // default matters only where a test checks sizes.
  std::string Grey(const std::string& name, int width = 20, int height = 10) const {
    return Picture(name, width, height, kGrey);
  }
};

using PartsDeathTest = PartsTest;

// As the viewer's package loading: the system's text and status 1, whichever loader it was.
TEST_F(PartsDeathTest, MemoryExhaustedWhileAPartLoadsEndsTheProgram) {
  // One good file serves all five loaders, so the only thing that can go wrong is the allocation
  // failure raised by the stream functions installed below.
  const std::string path = Grey("good.png");
  const std::function<void(Stage&)> loads[] = {
      [&path](Stage& s) { s.SetFigure(path, true); }, [&path](Stage& s) { s.SetBgm(path); },
      [&path](Stage& s) { s.AddFashionItem(path, package::kCategoryTops); },
      [&path](Stage& s) { s.AddFace(path); }, [&path](Stage& s) { s.AddWord(path); }};
  for (const auto& load : loads) {
    // EXPECT_EXIT runs the braced statement in a child process, so the recorder and stream
    // functions set inside it reach neither the parent nor the next loader's run; each loader gets
    // a fresh Stage and must end with status 1 and the error text on stderr.
    EXPECT_EXIT(
        {
          sys::SetMessageBoxRecorder(PrintBox);
          kit::SetStreamFunctions(&ThrowingStreamSet<std::bad_alloc>());
          Stage stage;
          load(stage);
        },
        ::testing::ExitedWithCode(1), "\\[ERROR\\] Cannot allocate memory#");
  }
}

TEST_F(PartsTest, APictureIsCentredOnTheCanvasCentre) {
  struct Case {
    int width, height;
    int x, y;
  };
  // The expected place is 624 - width/2 and 300 - height/2 with integer division, (624,300) being
  // the canvas centre: 200x100 gives (524,250), 201x100 rounds the half width down to 100 and
  // lands on the same place, 801x3 gives (224,299) and 1x1 sits on the centre itself.
  const Case cases[] = {
      {200, 100, 524, 250}, {201, 100, 524, 250}, {801, 3, 224, 299}, {1, 1, 624, 300}, {3, 5, 623, 298},
  };
  for (const Case& c : cases) {
    Stage stage;
    const std::string path = Grey("p.png", c.width, c.height);
    // With false no default face is added, so faces[0] below is the picture face added next and
    // not a face without a picture.
    stage.SetFigure(path, false);
    stage.AddFashionItem(path, package::kCategoryTops);
    stage.AddFace(path);
    stage.AddWord(path);
    // The four kinds of part are placed by the same rule, so each is checked for place, size and
    // no drag in progress.
    const editor::CanvasPicture* parts[] = {stage.figure.get(), stage.fashionItems[0].get(),
                                            stage.faces[0].get(), stage.words[0].get()};
    for (const editor::CanvasPicture* part : parts) {
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(part->x, c.x) << c.width << "x" << c.height;
      EXPECT_EQ(part->y, c.y) << c.width << "x" << c.height;
      EXPECT_EQ(part->width, c.width);
      EXPECT_EQ(part->height, c.height);
      EXPECT_EQ(part->dragging, 0);
    }
  }
}

TEST_F(PartsTest, ALoadedPartKeepsItsPathAndIsNamedByItsFileTitle) {
  Stage stage;
  // A Japanese file name checks that the part's name is the whole file name, extension included,
  // with the folder left off.
  const std::string path = Grey("赤い帽子.png");
  stage.AddFashionItem(path, package::kCategoryAccessory);
  stage.SetBgm(Sound("夜の歌.wav"));
  const editor::FashionItem& item = *stage.fashionItems[0];
  // GetPath gives back the path exactly as it was passed, while the name keeps only the file's
  // title.
  EXPECT_EQ(editor::GetPath(item), path);
  EXPECT_EQ(item.GetName(), "赤い帽子.png");
  EXPECT_EQ(item.category, package::kCategoryAccessory);
  EXPECT_EQ(item.visible, 1);
  EXPECT_EQ(stage.bgm->GetName(), "夜の歌.wav");
  EXPECT_EQ(editor::GetPath(*stage.bgm), Path("夜の歌.wav"));
}

TEST_F(PartsTest, LoadingAndAddingTheDefaultFaceMarkTheWork) {
  const std::function<void(Stage&)> loads[] = {
      [this](Stage& s) { s.SetFigure(Grey("f.png"), false); },
      [this](Stage& s) { s.SetBackground(Grey("b.png")); },
      [this](Stage& s) { s.SetBgm(Sound("m.wav")); },
      [this](Stage& s) { s.AddFashionItem(Grey("i.png"), package::kCategoryHead); },
      [this](Stage& s) { s.AddFace(Grey("c.png")); },
      [this](Stage& s) { s.AddWord(Grey("w.png")); },
  };
  for (const auto& load : loads) {
    Stage stage;
    // Modified() returns the flag by reference, so it is cleared through the same accessor that is
    // read afterwards; each loader starts on a fresh stage and must leave the flag at exactly 1.
    Modified() = 0;
    load(stage);
    EXPECT_EQ(Modified(), 1);
  }
  Stage stage;
  Modified() = 0;
  // The default face loads no file, yet adding it still counts as a change to the work.
  stage.AddDefaultFace();
  EXPECT_EQ(Modified(), 1);
  const editor::Face& face = *stage.faces[0];
  EXPECT_EQ(face.isDefault, 1);
  EXPECT_EQ(face.name, "デフォルト");
  EXPECT_EQ(face.path, "none");
  EXPECT_EQ(face.picture, -1);
  EXPECT_EQ(face.x, 0);
  EXPECT_EQ(face.width, 0);
  EXPECT_EQ(face.visible, 1);
}

TEST_F(PartsTest, TheFigureCommandAddsADefaultFaceOnlyToAStageWithoutOne) {
  const std::string figure = Grey("figure.png");
  Stage stage;
  // Three loads with the command on leave a single default face, selected at index 0: the command
  // adds one only while the stage has none.
  for (int load = 0; load < 3; ++load) {
    stage.SetFigure(figure, true);
  }
  ASSERT_EQ(stage.faceCount, 1);
  EXPECT_EQ(stage.faces[0]->isDefault, 1);
  EXPECT_EQ(stage.selFace, 0);

  // Picture faces alone, as a work file may list them: the command adds the default face after them.
  Stage pictures;
  pictures.AddFace(Grey("face.png"));
  // With the command off, loading the figure leaves the picture face alone in the list.
  pictures.SetFigure(figure, false);
  EXPECT_EQ(pictures.faceCount, 1) << "a work file lists its faces itself";
  // The command now finds picture faces but no default face, so it appends one at index 1 and
  // selects it.
  pictures.SetFigure(figure, true);
  ASSERT_EQ(pictures.faceCount, 2);
  EXPECT_EQ(pictures.faces[1]->isDefault, 1);
  EXPECT_EQ(pictures.selFace, 1);

  Stage full;
  // Every face slot is filled first; the figure must still load, with 8 faces and the last one,
  // index 7, selected.
  while (full.faceCount < package::kFaceSlots) {
    full.AddFace(Grey("face.png"));
  }
  full.SetFigure(figure, true);
  ASSERT_NE(full.figure, nullptr);
  EXPECT_EQ(full.faceCount, 8);
  EXPECT_EQ(full.selFace, 7);
}

TEST_F(PartsTest, AReplacementTakesTheSlotOnlyOnceItsFileHasLoaded) {
  Stage stage;
  // Taken after the Stage is built, so only the pictures loaded below are counted.
  const int pictures = kit::testing::LivePictureCount();
  stage.SetBackground(Grey("old.png", 30, 30));
  stage.SetBackground(Grey("new.png", 40, 40));
  // Two loads leave only one more live picture than before: the old background's picture is given
  // back when the new one takes the slot.
  EXPECT_EQ(kit::testing::LivePictureCount(), pictures + 1);
  ASSERT_NE(stage.background, nullptr);
  EXPECT_EQ(stage.background->path, Path("new.png"));

  const editor::Background* kept = stage.background.get();
  // The missing file does not load, so the slot keeps the earlier part at the same address and no
  // picture is added or released.
  stage.SetBackground(Path("missing.png"));
  EXPECT_EQ(stage.background.get(), kept) << "a failed replacement keeps the part";
  EXPECT_EQ(kit::testing::LivePictureCount(), pictures + 1);

  stage.SetBgm(Sound("a.wav"));
  stage.SetBgm(Sound("b.wav"));
  // Music follows the same rule: the second sound replaces the first, and a missing file leaves
  // b.wav in place with one live sound.
  EXPECT_EQ(kit::testing::LiveSoundCount(), 1);
  EXPECT_EQ(stage.bgm->name, "b.wav");
  stage.SetBgm(Path("missing.wav"));
  ASSERT_NE(stage.bgm, nullptr);
  EXPECT_EQ(stage.bgm->name, "b.wav");
  EXPECT_EQ(kit::testing::LiveSoundCount(), 1);
}

// Every way a chosen file can fail: the box with its path, the slot or list as empty as before,
// no handle kept, and the modified flag only from the release of a failed item.
TEST_F(PartsTest, AFileThatDoesNotLoadIsReportedAndLeavesTheSlotEmpty) {
  // The good picture's bytes are read once so that cut.png can hold their first half, a file that
  // starts right and then stops.
  const std::string png = ReadBytes(Grey("good.png", 50, 50));
  WriteBytes(Path("text.png"), "not a picture");
  WriteBytes(Path("empty.png"), "");
  WriteBytes(Path("cut.png"), png.substr(0, png.size() / 2));
  WriteBytes(Path("huge.png"), samples::GreyPng(10000, 10000));  // a few bytes, huge decoded
  WriteBytes(Path("text.wav"), "not a sound");
  // A folder with a picture's name exists but cannot be read as one; mkdir must succeed, or this
  // case would test a missing file instead.
  ASSERT_EQ(mkdir(Path("folder.png").c_str(), 0700), 0);
  // Loadable files that no record field can hold: Shift-JIS has no emoji, would bring a wave
  // dash back as a full-width tilde, and a path over 255 bytes.
  WriteBytes(Path("\xF0\x9F\x98\x80.png"), png);
  WriteBytes(Path("a〜b.png"), png);
  // With a folder path of F bytes the name gets 251 - F letters plus ".png", so the full path is F
  // + 1 + (251 - F) + 4 = 256 bytes, one over the limit, as the assert checks.
  const std::string longName = std::string(255 - folder_.size() - 1 - 4 + 1, 'a') + ".png";
  WriteBytes(Path(longName), png);
  ASSERT_EQ(Path(longName).size(), 256u);
  // One letter fewer than longName gives a 255-byte path that must load, which places the limit
  // exactly between the two.
  const std::string fitting = std::string(longName.size() - 1 - 4, 'b') + ".png";
  WriteBytes(Path(fitting), png);

  struct Case {
    const char* what;
    std::function<void(Stage&, const std::string&)> load;
    std::function<bool(const Stage&)> empty;
    // The flag expected after a failure: 0 for the single-slot figure and background, 1 for the
    // list parts, whose failed item is released and that release marks the work.
    int modified;
  };
  const Case kinds[] = {
      {"figure", [](Stage& s, const std::string& p) { s.SetFigure(p, true); },
       [](const Stage& s) { return s.figure == nullptr && s.faceCount == 0; }, 0},
      {"background", [](Stage& s, const std::string& p) { s.SetBackground(p); },
       [](const Stage& s) { return s.background == nullptr; }, 0},
      {"fashion item", [](Stage& s, const std::string& p) { s.AddFashionItem(p, package::kCategoryItem); },
       [](const Stage& s) { return s.fashionCount == 0 && s.selFashion == -1 && s.fashionItems[0] == nullptr; }, 1},
      {"face", [](Stage& s, const std::string& p) { s.AddFace(p); },
       [](const Stage& s) { return s.faceCount == 0 && s.selFace == -1 && s.faces[0] == nullptr; }, 1},
      {"word", [](Stage& s, const std::string& p) { s.AddWord(p); },
       [](const Stage& s) { return s.wordCount == 0 && s.selWord == -1 && s.words[0] == nullptr; }, 1},
  };
  const std::string badPictures[] = {"missing.png", "text.png", "empty.png", "cut.png", "folder.png",
                                     "huge.png", "\xF0\x9F\x98\x80.png", "a〜b.png", longName};
  for (const Case& kind : kinds) {
    for (const std::string& name : badPictures) {
      Stage stage;
      Boxes().clear();
      Modified() = 0;
      kind.load(stage, Path(name));
      // Exactly one box per failure, with the text ReadErrorText gives for that same path; a
      // second box or another text fails here.
      EXPECT_EQ(Boxes(), std::vector<std::string>{ReadErrorText(Path(name))}) << kind.what << " " << name;
      EXPECT_TRUE(kind.empty(stage)) << kind.what << " " << name;
      EXPECT_EQ(Modified(), kind.modified) << kind.what << " " << name;
      // Each case starts on a fresh stage, and no picture may stay alive after any of these
      // failures.
      EXPECT_EQ(kit::testing::LivePictureCount(), 0) << kind.what << " " << name;
    }
    Stage stage;
    // Each kind must still take the 255-byte path, so the failure of longName comes from its one
    // extra byte.
    kind.load(stage, Path(fitting));
    EXPECT_FALSE(kind.empty(stage)) << kind.what << ": a path of 255 bytes fits";
  }
  // Music is checked with its own missing and non-sound files plus the empty file and the folder
  // from above; none of these failures marks the work.
  for (const char* name : {"missing.wav", "text.wav", "empty.png", "folder.png"}) {
    Stage stage;
    Boxes().clear();
    Modified() = 0;
    stage.SetBgm(Path(name));
    EXPECT_EQ(Boxes(), std::vector<std::string>{ReadErrorText(Path(name))}) << name;
    EXPECT_EQ(stage.bgm, nullptr) << name;
    EXPECT_EQ(Modified(), 0) << name;
    EXPECT_EQ(kit::testing::LiveSoundCount(), 0) << name;
  }
}

// Answers every pixel-page request, whatever its size, with ENOMEM.
int NoMemory(size_t /*bytes*/) {
  return ENOMEM;
}

// No memory for a picture's pixels: the box and no part, as for a damaged file, and the work goes
// on: what the stage held stays, and the same file loads once there is memory again.
TEST_F(PartsTest, APictureTheSystemHasNoMemoryForIsReportedAndTheWorkGoesOn) {
  Stage stage;
  stage.SetFigure(Grey("figure.png", 40, 30), false);
  ASSERT_NE(stage.figure, nullptr);
  // Counted with the figure already loaded, so a failed face must leave the live count exactly
  // here.
  const int pictures = kit::testing::LivePictureCount();
  const std::string face = Grey("face.png");
  Boxes().clear();
  kit::testing::SetPixelPagesAnswer(NoMemory);
  stage.AddFace(face);
  // The answer is restored right after the one load, so only that load meets the shortage and the
  // second AddFace below gets its memory.
  kit::testing::SetPixelPagesAnswer(nullptr);
  EXPECT_EQ(Boxes(), std::vector<std::string>{ReadErrorText(face)});
  EXPECT_EQ(stage.faceCount, 0);
  EXPECT_EQ(kit::testing::LivePictureCount(), pictures);
  ASSERT_NE(stage.figure, nullptr);
  EXPECT_EQ(stage.figure->width, 40);
  stage.AddFace(face);
  EXPECT_EQ(stage.faceCount, 1);
  // The successful retry adds no box, so the count stays at the one from the failure.
  EXPECT_EQ(Boxes().size(), 1u);
}

TEST_F(PartsTest, AppendingSelectsTheNewLastPart) {
  Stage stage;
  const std::string path = Grey("w.png");
  // Each append puts the new word last and selects it: index i after the (i+1)th add.
  for (int i = 0; i < 3; ++i) {
    stage.AddWord(path);
    EXPECT_EQ(stage.wordCount, i + 1);
    EXPECT_EQ(stage.selWord, i);
  }
  // A failed append changes neither the count nor the selection, and slot 3 stays empty.
  stage.AddWord(Path("missing.png"));
  EXPECT_EQ(stage.wordCount, 3);
  EXPECT_EQ(stage.selWord, 2);
  EXPECT_EQ(stage.words[3], nullptr);
}

TEST_F(PartsTest, DeletingTheSelectedPartClosesTheGapAndMovesTheSelection) {
  struct Case {
    int parts;
    int selected;
    std::vector<std::string> left;
    int selectedAfter;
  };
  const Case cases[] = {
      {3, 2, {"0", "1"}, 1},
      {3, 0, {"1", "2"}, 0},
      {3, 1, {"0", "2"}, 1},
      {1, 0, {}, -1},
  };
  const std::string path = Grey("part.png");
  // The three lists share one rule; each is run through it.
  struct List {
    const char* what;
    std::function<void(Stage&)> add;
    std::function<void(Stage&)> remove;
    std::function<std::vector<editor::Item*>(Stage&)> items;
    std::function<int32_t&(Stage&)> selection;
  };
  const List lists[] = {
      {"fashion", [&](Stage& s) { s.AddFashionItem(path, package::kCategoryLegs); },
       [](Stage& s) { s.DeleteSelectedFashionItem(); },
       [](Stage& s) { std::vector<editor::Item*> v; for (auto& p : s.fashionItems) v.push_back(p.get()); return v; },
       [](Stage& s) -> int32_t& { return s.selFashion; }},
      {"face", [&](Stage& s) { s.AddFace(path); }, [](Stage& s) { s.DeleteSelectedFace(); },
       [](Stage& s) { std::vector<editor::Item*> v; for (auto& p : s.faces) v.push_back(p.get()); return v; },
       [](Stage& s) -> int32_t& { return s.selFace; }},
      {"word", [&](Stage& s) { s.AddWord(path); }, [](Stage& s) { s.DeleteSelectedWord(); },
       [](Stage& s) { std::vector<editor::Item*> v; for (auto& p : s.words) v.push_back(p.get()); return v; },
       [](Stage& s) -> int32_t& { return s.selWord; }},
  };
  for (const List& list : lists) {
    for (const Case& c : cases) {
      Stage stage;
      for (int i = 0; i < c.parts; ++i) {
        list.add(stage);
        // Naming each part after its index lets the check read the order left after deletion from
        // the names alone.
        list.items(stage)[static_cast<size_t>(i)]->name = std::to_string(i);
      }
      // The selection is set directly, since appending always selects the last part.
      list.selection(stage) = c.selected;
      Modified() = 0;
      list.remove(stage);
      std::vector<std::string> left;
      std::vector<editor::Item*> items = list.items(stage);
      // The walk stops at the first empty slot, so left holds only the packed front of the list.
      for (size_t i = 0; i < items.size() && items[i] != nullptr; ++i) {
        left.push_back(items[i]->name);
      }
      EXPECT_EQ(left, c.left) << list.what << " deleting " << c.selected << " of " << c.parts;
      // The empty slots must number exactly the list's size minus the parts left, so no slot
      // beyond the packed front still holds a part.
      EXPECT_EQ(static_cast<int>(std::count(items.begin(), items.end(), nullptr)),
                static_cast<int>(items.size() - c.left.size()))
          << list.what << ": a part left behind the packed list";
      // The selection stays on the same index when a later part moves into it, steps back one when
      // the last part goes, and becomes -1 when none remain.
      EXPECT_EQ(list.selection(stage), c.selectedAfter) << list.what << " deleting " << c.selected;
      EXPECT_EQ(Modified(), 1) << list.what;
    }
  }
}

TEST_F(PartsTest, DeletingGivesThePictureBack) {
  Stage stage;
  stage.AddFashionItem(Grey("a.png"), package::kCategoryHead);
  stage.AddFashionItem(Grey("b.png"), package::kCategoryHead);
  const int pictures = kit::testing::LivePictureCount();
  // The selected item is b.png, the last one added; deleting it must give back exactly one
  // picture.
  stage.DeleteSelectedFashionItem();
  EXPECT_EQ(kit::testing::LivePictureCount(), pictures - 1);
}

TEST_F(PartsTest, RenamingMarksTheWorkEvenToTheSameName) {
  Stage stage;
  stage.AddDefaultFace();
  editor::Face& face = *stage.faces[0];
  Modified() = 0;
  // Setting the name the face already has still sets the flag.
  face.SetName("デフォルト");
  EXPECT_EQ(Modified(), 1);
  face.SetName("笑顔 100%");
  // Spaces and a percent sign come back unchanged.
  EXPECT_EQ(face.GetName(), "笑顔 100%");
}

TEST_F(PartsTest, ReleasingTheFigureBackgroundAndMusicLeavesTheFlagAlone) {
  {
    Stage stage;
    stage.SetFigure(Grey("f.png"), false);
    stage.SetBackground(Grey("b.png"));
    stage.SetBgm(Sound("m.wav"));
    stage.SetFigure(Grey("g.png"), false);
    // The flag is cleared just before the stage leaves scope, so only its destruction could set
    // it; releasing figure, background and music, like the figure replaced above, does not.
    Modified() = 0;
  }
  EXPECT_EQ(Modified(), 0);
  {
    Stage stage;
    stage.AddDefaultFace();
    Modified() = 0;
  }
  // A stage holding only the default face sets the flag when it is destroyed.
  EXPECT_EQ(Modified(), 1) << "every face, word and fashion item marks its release";
}

}  // namespace
