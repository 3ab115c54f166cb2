/*
 * Looks resources up in the embedded table, or in a test table set through an atomic pointer. A
 * handle is the table entry's own address, so loading returns it unchanged and locking yields the
 * entry's bytes.
 */
#include "winapi/Resources.h"

#include <atomic>
#include <cstring>
#include <string_view>

#include "winapi/LocalPath.h"

namespace {

std::atomic<const TResourceTable*> gTable{nullptr};

// Numbered types become the names the table uses; any other number gives an empty name, which
// FindResourceA treats as not found.
std::string_view TypeName(LPCSTR Type) {
  if (!IS_INTRESOURCE(Type)) return Type;
  switch (reinterpret_cast<std::uintptr_t>(Type)) {
    case 2:
      return "BITMAP";
    case 3:
      return "ICON";
    case 10:
      return "RCDATA";
    case 14:
      return "GROUP_ICON";
  }
  return {};
}

}  // namespace

static const TResourceTable* ActiveResourceTable() {
  const TResourceTable* table = gTable.load();
  return table ? table : &EmbeddedResources();
}

void SetResourceTable(const TResourceTable* Table) {
  gTable.store(Table);
}

HRSRC FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType) {
  // Only the program's own module, or null standing for it, holds resources.
  if (hModule != nullptr && hModule != HInstance()) return nullptr;
  if (lpName == nullptr || lpType == nullptr) return nullptr;
  const std::string_view type = TypeName(lpType);
  if (type.empty()) return nullptr;
  const TResourceTable& table = *ActiveResourceTable();
  for (std::size_t i = 0; i < table.Count; ++i) {
    const TResource& r = table.Entries[i];
    if (!SameTextAscii(r.Type, type)) continue;
    if (IS_INTRESOURCE(lpName)) {
      // A number matches only entries that have no name.
      if (r.Name == nullptr && r.Id == reinterpret_cast<std::uintptr_t>(lpName)) return &r;
    } else if (r.Name != nullptr && SameTextAscii(r.Name, lpName)) {
      return &r;
    }
  }
  return nullptr;
}

DWORD SizeofResource(HMODULE, HRSRC hResInfo) {
  return hResInfo ? static_cast<DWORD>(hResInfo->Size) : 0;
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo) {
  return hResInfo;
}

const void* LockResource(HGLOBAL hResData) {
  return hResData ? hResData->Data : nullptr;
}
