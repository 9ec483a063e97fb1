// The shipped frame loop (Application with the creator's traits) carries real mouse input
// to the creator's panels: a move and a click reach a menu tab, then a box of its page.
#include <SDL.h>
#include <gtest/gtest.h>

#include "editor_test_program.h"
#include "frame/app_state.h"
#include "frame/application.h"
#include "kit/testing.h"
#include "package/creator_settings.h"

namespace {

struct TimedEvent {
  Uint32 atMilliseconds;
  SDL_Event event;
};

SDL_Event Motion(int x, int y) {
  SDL_Event event = {};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = x;
  event.motion.y = y;
  return event;
}

SDL_Event Button(int x, int y, bool down) {
  SDL_Event event = {};
  event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.button.x = x;
  event.button.y = y;
  return event;
}

SDL_Event Key(SDL_Scancode scancode, bool down) {
  SDL_Event event = {};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = scancode;
  return event;
}

// Handed to the loop from SDL's timer thread, a few frames apart, as a user's input comes.
Uint32 PushTimed(Uint32, void* param) {
  SDL_PushEvent(&static_cast<TimedEvent*>(param)->event);
  return 0;
}

TEST(CreatorLoop, MouseMoveAndClickReachTheMenuAndThePageInTheShippedLoop) {
  kit::testing::UseHeadlessDrivers();
  editor_test::InstallCreatorForTests();
  frame::Application application;
  auto& settings = frame::AppState::Instance().Settings<package::CreatorSettings>();
  ASSERT_EQ(settings.confirmOverwrite, 1);
  // "ｺﾝﾌｨｸﾞ" in the command column, then "上書き保存時に確認する" on its page, then Escape.
  static TimedEvent events[] = {
      {300, Motion(60, 324)},           {400, Button(60, 324, true)},
      {500, Button(60, 324, false)},    {600, Motion(246, 646)},
      {700, Button(246, 646, true)},    {800, Button(246, 646, false)},
      {900, Key(SDL_SCANCODE_ESCAPE, true)}, {1000, Key(SDL_SCANCODE_ESCAPE, false)},
  };
  for (TimedEvent& timed : events) {
    ASSERT_NE(SDL_AddTimer(timed.atMilliseconds, PushTimed, &timed), 0);
  }
  application.RunMainLoop();
  EXPECT_EQ(settings.confirmOverwrite, 0);
  EXPECT_GE(application.frames.frameCounter, 30);  // the loop ran until Escape
}

}  // namespace
