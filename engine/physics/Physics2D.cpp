/*
 * Answers 2D point queries and turns overlaps between shapes into enter and exit calls on their
 * objects' components. A fixed step tests all pairs of registered colliders and compares them with
 * touching_, the pairs known from before; new pairs enter, missing ones exit, and the rest stay
 * silent. Handlers run after the comparison is finished, since they may add or remove shapes.
 * Removing a collider ends its pairs at once, without waiting for a step.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"

namespace tv {

namespace {
bool InMask(const Collider2D* c, int mask) { return (mask >> (c->gameObject->layer() & 31)) & 1; }
bool Alive(const GameObject* g) { return g && g->activeInHierarchy() && !g->IsDestroying(); }
}  // namespace

Collider2D* Physics2D::OverlapPoint(const Vector2& p, int layerMask) {
  for (Collider2D* c : Get().colliders_)
    if (InMask(c, layerMask) && c->OverlapPoint(p)) return c;
  return nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Vector2& p, int layerMask) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : Get().colliders_)
    if (InMask(c, layerMask) && c->OverlapPoint(p)) out.push_back(c);
  return out;
}

// Sequence numbers are not reused: a collider added again gets a new one and goes to the end of
// the query order.
void Physics2D::Add(Collider2D* c) {
  if (std::find(colliders_.begin(), colliders_.end(), c) != colliders_.end()) return;
  c->seq2d_ = ++seq_;
  colliders_.push_back(c);
}

void Physics2D::Remove(Collider2D* c) {
  std::erase(colliders_, c);
  // The other side hears the end of the contact at once. Ended first, told after: a handler may
  // remove another shape, and with it entries of the map.
  std::vector<std::pair<Ref<Collider2D>, bool>> ended;
  for (auto it = touching_.begin(); it != touching_.end();) {
    PairState& ps = it->second;
    if (ps.a.get() == c || ps.b.get() == c) {
      ended.emplace_back(ps.a.get() == c ? ps.b : ps.a, ps.trigger);
      it = touching_.erase(it);
    } else {
      ++it;
    }
  }
  // Only the remaining side is told; the removed collider gets no exit call of its own.
  for (auto& [other, trig] : ended)
    if (Collider2D* o = other.get()) Deliver(o, c, trig, false);
}

// Works on a copied list of handles because a handler may add or destroy components. Alive is
// asked again before each call, so hiding the object stops the remaining handlers.
void Physics2D::Deliver(Collider2D* self, Collider2D* other, bool trigger, bool enter) {
  if (!self || !other || !Alive(self->gameObject)) return;
  std::vector<Ref<Component>> comps;
  for (auto& c : self->gameObject->components()) comps.emplace_back(c.get());
  for (auto& r : comps) {
    auto* h = dynamic_cast<IContact2DHandler*>(r.get());
    if (!h || !Alive(self->gameObject)) continue;
    if (trigger)
      enter ? h->OnTriggerEnter2D(other) : h->OnTriggerExit2D(other);
    else
      enter ? h->OnCollisionEnter2D(other) : h->OnCollisionExit2D(other);
  }
}

void Physics2D::FixedStep() {
  using Key = std::pair<uint64_t, uint64_t>;
  std::vector<std::pair<Key, PairState>> enters;
  std::vector<std::pair<Ref<Collider2D>, Ref<Collider2D>>> exits;
  std::map<Key, PairState> now;
  const size_t n = colliders_.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      Collider2D* a = colliders_[i];
      Collider2D* b = colliders_[j];
      if (a->gameObject == b->gameObject || !a->Overlaps(*b)) continue;
      // The lower number goes first, so shapes 3 and 7 have the key (3, 7) whichever was found
      // first.
      if (a->seq2d_ > b->seq2d_) std::swap(a, b);
      const auto key = std::make_pair(a->seq2d_, b->seq2d_);
      const PairState ps{a, b, a->isTrigger || b->isTrigger};
      if (touching_.count(key))
        now[key] = ps;
      else
        enters.emplace_back(key, ps);
    }
  for (auto& [key, ps] : touching_)
    if (!now.count(key)) exits.emplace_back(ps.a, ps.b);
  // From here touching_ holds just the continuing pairs; new ones join one by one below, right
  // before their enter calls.
  touching_ = std::move(now);
  // A pair counts as touching from its enter on, so a shape an earlier handler hid neither enters
  // late nor hears an exit it never had the enter for.
  auto registered = [this](const Ref<Collider2D>& c) {
    return c && std::find(colliders_.begin(), colliders_.end(), c.get()) != colliders_.end();
  };
  for (auto& [key, ps] : enters) {
    if (!registered(ps.a) || !registered(ps.b)) continue;
    touching_[key] = ps;
    const bool trig = ps.a->isTrigger || ps.b->isTrigger;
    Deliver(ps.a.get(), ps.b.get(), trig, true);
    Deliver(ps.b.get(), ps.a.get(), trig, true);
  }
  for (auto& [a, b] : exits) {
    // If either shape is gone the flag is false, which has no effect because Deliver returns on a
    // null side.
    const bool trig = a && b && (a->isTrigger || b->isTrigger);
    Deliver(a.get(), b.get(), trig, false);
    Deliver(b.get(), a.get(), trig, false);
  }
}

}  // namespace tv
