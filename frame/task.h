// The four per-frame operations of anything the main loop runs.
#pragma once

namespace frame {

class Task {
 public:
  virtual ~Task() = default;
  virtual void Initialize() {}
  virtual void Finalize() {}
  virtual void Update() = 0;
  virtual void Draw() = 0;
};

}  // namespace frame
