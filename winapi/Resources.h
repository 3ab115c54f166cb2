#pragma once
// Embedded resources stand-in: files of resources/ compiled into the executable as byte arrays
// at build time, found by type and by name (without regard to case) or by number.

#include <cstddef>
#include <cstdint>

#include "winapi/Windows.h"

// One resource: a type name ("WAVE", "RCDATA", "BITMAP", ...), then a name, or a number
// (1..65535) when Name is null.
struct TResource {
  const char* Type;
  const char* Name;
  WORD Id;
  const unsigned char* Data;
  std::size_t Size;
};

struct TResourceTable {
  const TResource* Entries;
  std::size_t Count;
};

// A number in the place of a name or a type: the pointer's value, upper bits zero.
inline LPCSTR MAKEINTRESOURCEA(WORD Id) {
  return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(Id));
}
inline bool IS_INTRESOURCE(LPCSTR Name) {
  return (reinterpret_cast<std::uintptr_t>(Name) >> 16) == 0;
}

// Types given by number; FindResourceA takes them as their names.
inline const LPCSTR RT_BITMAP = MAKEINTRESOURCEA(2);
inline const LPCSTR RT_ICON = MAKEINTRESOURCEA(3);
inline const LPCSTR RT_RCDATA = MAKEINTRESOURCEA(10);
inline const LPCSTR RT_GROUP_ICON = MAKEINTRESOURCEA(14);

using HRSRC = const TResource*;
using HGLOBAL = const TResource*;

// The resource of type lpType (a name, or an RT_ number) named lpName (a name, matched without
// regard to case, or MAKEINTRESOURCEA of its number) in module hModule (HInstance(), or null for
// the program's own); null when there is none. A number 0 finds nothing.
HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
// Its size in bytes; 0 for null.
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
// Its bytes, read-only (they are part of the executable); null for null.
const void* LockResource(HGLOBAL hResData);

// The table the build made from resources/ (resources/embedded.txt lists it).
const TResourceTable& EmbeddedResources();
// For tests: looks resources up in Table instead of the embedded ones; null puts those back.
// Set it while no sound plays.
void SetResourceTable(const TResourceTable* Table);
