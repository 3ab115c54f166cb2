/*
 * Keeps each component's owned children in a vector of TOwned pointers. InsertComponent and
 * RemoveComponent move ownership in and out, and the destructor empties the list. The deleter runs
 * BeforeDestruction before delete.
 */
#include "vcl/Classes.h"

#include <algorithm>

#include "vcl/Exception.h"

void TObjectDeleter::operator()(TObject* Object) const {
  if (Object == nullptr) return;
  // BeforeDestruction is called before delete, so the most derived overrides still run.
  Object->BeforeDestruction();
  std::default_delete<TObject>()(Object);
}

TComponent::~TComponent() {
  DestroyComponents();
}

TComponent* TComponent::Components(int Index) const {
  if (Index < 0 || Index >= ComponentCount()) RaiseListIndexError(Index);
  return FComponents[static_cast<std::size_t>(Index)].get();
}

void TComponent::InsertComponent(TOwned<TComponent> AComponent) {
  AComponent->FOwner = this;
  FComponents.push_back(std::move(AComponent));
}

TOwned<TComponent> TComponent::RemoveComponent(TComponent* AComponent) {
  auto it = std::find_if(FComponents.begin(), FComponents.end(),
                         [AComponent](const auto& c) { return c.get() == AComponent; });
  // If the component is not owned here, nothing changes and null comes back.
  if (it == FComponents.end()) return nullptr;
  TOwned<TComponent> removed = std::move(*it);
  FComponents.erase(it);
  removed->FOwner = nullptr;
  return removed;
}

void TComponent::DestroyComponents() {
  // One at a time from the end: a component's destructor may remove others from this list.
  while (!FComponents.empty()) {
    TOwned<TComponent> last = std::move(FComponents.back());
    FComponents.pop_back();
    // When last goes out of scope here, the component is destroyed; by then the list no longer
    // holds it.
    last->FOwner = nullptr;
  }
}
