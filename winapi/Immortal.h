#pragma once
// Objects that outlive the program's static destructors; plain C++.

#include <new>

// The one T, made on first use and never destroyed: a worker may still use it (a sound device
// playing) while the program's statics are destroyed at exit.
template <class T>
T& Immortal() {
  alignas(T) static unsigned char storage[sizeof(T)];
  static T* object = ::new (storage) T();
  return *object;
}
