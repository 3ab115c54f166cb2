#pragma once
// Objects, components and their ownership, as the class library has them. Toolkit-free.
//
// A component is created with an owner and lives in the owner's component list until the
// owner is destroyed, which destroys its components last to first. A component without an
// owner is held by a TOwned pointer. Create() and New() are the only ways to make one, so
// that AfterConstruction runs once the most derived constructor has finished, and
// BeforeDestruction runs while the whole object still exists.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // Runs after the most derived constructor has returned.
  virtual void AfterConstruction() {}
  // Runs before the most derived destructor starts.
  virtual void BeforeDestruction() {}
};

struct TObjectDeleter {
  void operator()(TObject* Object) const;
};
template <class T>
using TOwned = std::unique_ptr<T, TObjectDeleter>;

// An event handler; called with the component that fires it.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Binds a method of an object as an event handler, as the window definition does by name.
template <class T>
TNotifyEvent Bind(T* Object, void (T::*Method)(TObject*)) {
  return [Object, Method](TObject* Sender) { (Object->*Method)(Sender); };
}

class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* AOwner) : FOwner(AOwner) {}
  ~TComponent() override;

  TComponent* Owner() const { return FOwner; }
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent* Components(int Index) const;

  // Tells the component that its stored properties are all in place.
  virtual void Loaded() {}

  // Takes an owned component out of the list; the caller destroys it by dropping the result.
  TOwned<TComponent> RemoveComponent(TComponent* AComponent);
  void InsertComponent(TOwned<TComponent> AComponent);

  std::string Name;

 protected:
  // Destroys the owned components, last created first.
  void DestroyComponents();

 private:
  TComponent* FOwner;
  std::vector<TOwned<TComponent>> FComponents;
};

// Constructs T, then runs its AfterConstruction. The caller owns the result.
template <class T, class... Args>
TOwned<T> New(Args&&... args) {
  TOwned<T> object(std::make_unique<T>(std::forward<Args>(args)...).release());
  object->AfterConstruction();
  return object;
}

// Constructs T with AOwner as its owner, which keeps it until it is destroyed itself.
template <class T, class... Args>
T* Create(TComponent* AOwner, Args&&... args) {
  TOwned<T> object = New<T>(AOwner, std::forward<Args>(args)...);
  T* raw = object.get();
  AOwner->InsertComponent(TOwned<TComponent>(object.release()));
  return raw;
}
