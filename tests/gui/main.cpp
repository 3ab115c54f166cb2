// The GUI suite: one application object for all tests, on Qt's offscreen platform.

#include <gtest/gtest.h>

#include "vcl/Forms.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  TApplication application;
  Application->Initialize();
  Application->SetTitle("Lumacrest");
  return RUN_ALL_TESTS();
}
