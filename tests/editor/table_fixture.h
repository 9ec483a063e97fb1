// The creator's Table, initialised on the headless kit, with the file chooser answered by the
// test (scripted_chooser.h).
#pragma once
#include <memory>

#include "editor/table.h"
#include "editor_fixture.h"
#include "scripted_chooser.h"

class TableScreenTest : public EditorScreenTest {
 protected:
  void SetUp() override {
    EditorScreenTest::SetUp();
    if (HasFatalFailure()) {
      return;
    }
    Answers().clear();
    sys::SetScriptedFileChooser(Answer);
    table_ = std::make_unique<editor::Table>(nullptr);
    table_->Initialize();
  }

  void TearDown() override {
    table_->Finalize();
    table_.reset();
    sys::SetScriptedFileChooser(nullptr);
    EditorScreenTest::TearDown();
  }

  std::unique_ptr<editor::Table> table_;
};
