/*
 * The program's one module handle: a static byte's fixed address.
 */
#include "winapi/Windows.h"

HINSTANCE HInstance() {
  static char module;
  return &module;
}
