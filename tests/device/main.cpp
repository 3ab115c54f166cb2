// The device suite: the players through the real SDL2 outputs, with SDL's disk driver writing
// every sample handed to the device to a file (SDL_AUDIODRIVER=disk, set by CTest). Each test
// names its own file before its device opens.

#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
