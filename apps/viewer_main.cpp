// sorvane: the figure viewer. It reads no command line.
#include "frame/application.h"
#include "viewer/viewer_program.h"

int main() {
  return frame::RunProgram(viewer::ViewerProgram());
}
