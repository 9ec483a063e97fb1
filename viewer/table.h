// The viewer's one scene: the start screen until a package is open, then the package.
#pragma once
#include <memory>
#include <string>

#include "frame/base_scene.h"
#include "frame/button.h"
#include "frame/check_box.h"
#include "package/stage_data_file.h"
#include "viewer/project.h"

namespace viewer {

class Table : public frame::BaseScene {
 public:
  explicit Table(frame::IFSceneChanger* changer);

  void Initialize() override;
  void Finalize() override;
  void Update() override;
  void Draw() override;

  // Reads the stage data file beside the package and loads every part through the folder the
  // package stands for; the last stage is current. A missing stage data file, or any exception
  // while loading (memory exhausted), ends the program.
  // A package whose paths would not fit, or that holds no stage, is reported and leaves the
  // start screen; false then.
  bool LoadPackage(const std::string& packagePath);

  std::unique_ptr<Project> project;  // null while the start screen is shown
  std::unique_ptr<frame::Button> openPackageButton;
  std::unique_ptr<frame::CheckBox> noBgmCheckBox;
  package::StageDataFile stageData;

 private:
  // F1 shows or hides the overlay, on the start screen too.
  static void HandleFunctionKeys();
  bool ReadPackage(const std::string& packagePath);  // LoadPackage less its catch
  void LoadStage(int slot, const std::string& stageFolder);
};

}  // namespace viewer
