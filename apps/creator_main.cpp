// sorvane_create: the figure creator. It reads no command line.
#include "editor/creator_program.h"
#include "frame/application.h"

int main() {
  return frame::RunProgram(editor::CreatorProgram());
}
