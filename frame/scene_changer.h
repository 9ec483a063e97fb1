// The numbers that name scenes and the interface through which a scene asks for another.
#pragma once
#include <cstdint>

namespace frame {

using SceneId = int32_t;
constexpr SceneId kSceneTable = 0;  // any id other than kSceneNone means the Table
constexpr SceneId kSceneNone = 99;
constexpr SceneId kNoSceneChange = -2;

class IFSceneChanger {
 public:
  virtual ~IFSceneChanger() = 0;
  virtual void ChangeScene(SceneId id) = 0;
};

inline IFSceneChanger::~IFSceneChanger() {}

}  // namespace frame
