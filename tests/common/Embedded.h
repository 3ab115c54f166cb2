#pragma once
// The program's embedded resources, read and replaced by tests.

#include <string_view>
#include <utility>
#include <vector>

#include "winapi/Resources.h"

// The bytes of an embedded resource, found as the program finds it; empty when there is none.
inline std::string_view Embedded(const char* Name, LPCSTR Type = RT_RCDATA) {
  const HRSRC found = FindResourceA(nullptr, Name, Type);
  if (!found) return {};
  return {static_cast<const char*>(LockResource(LoadResource(nullptr, found))),
          SizeofResource(nullptr, found)};
}

// The embedded table's entries, to change and put in place with TScopedResources.
inline std::vector<TResource> EmbeddedEntries() {
  const TResourceTable& table = EmbeddedResources();
  return {table.Entries, table.Entries + table.Count};
}

// Puts Entries in place of the embedded resources for its lifetime. The data they point to
// must outlive it.
class TScopedResources {
 public:
  explicit TScopedResources(std::vector<TResource> Entries) : FEntries(std::move(Entries)) {
    FTable = {FEntries.data(), FEntries.size()};
    SetResourceTable(&FTable);
  }
  ~TScopedResources() { SetResourceTable(nullptr); }
  TScopedResources(const TScopedResources&) = delete;
  TScopedResources& operator=(const TScopedResources&) = delete;

 private:
  std::vector<TResource> FEntries;
  TResourceTable FTable{};
};
