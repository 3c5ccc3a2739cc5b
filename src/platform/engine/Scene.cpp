/*
 * Keeps a scene's objects, components, routines, delayed calls and systems, and runs them phase by
 * phase. A component is listed on registration, woken at once or when the open batch closes, and
 * started by a later runStarts. Destroy requests only queue; runDestruction carries them out.
 * Callbacks can add to the lists being walked, so loops go by index or over a swapped-out copy,
 * and removal during a pass leaves a null or a mark that is cleared afterwards. Objects own their
 * components, while the scene's component lists hold plain pointers.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

#include <algorithm>

namespace engine
{

Scene::Scene(int buildIndex) : buildIndex_(buildIndex) {}

Scene::~Scene()
{
    // Set before the first callback: from here on destroy and reindex return at once, so an
    // OnDestroy that destroys other things queues nothing.
    tearingDown_ = true;
    // Every component hears OnDisable and OnDestroy while the scene and its systems still stand.
    for (size_t i = 0; i < components_.size(); ++i)
    {
        Component* c = components_[i];
        if (!c || !c->awoken_) continue;
        if (c->enabled_ && c->owner_->activeInHierarchy_) c->OnDisable();
        c->destroying_ = true;
        c->OnDestroy();
    }
    // Routines go first, while the components their locals may refer to still exist. Clearing
    // objects_ frees the components too, so the lists that point at them are emptied before it,
    // and the systems outlive them all.
    routines_.clear();
    routineWakes_.clear();
    invokes_.clear();
    components_.clear();
    for (auto& list : phaseLists_)
        list.clear();
    byName_.clear();
    byTag_.clear();
    objects_.clear();
    systemOrder_.clear();
    systems_.clear();
}

std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>>::iterator
Scene::addSystem(std::type_index type, std::unique_ptr<SceneSystem> s)
{
    auto it = systems_.emplace(type, std::move(s)).first;
    // The map owns the system and this list only points at it, which stays valid when the map
    // rehashes. The stable sort leaves systems of equal order() in the sequence they were added.
    // The type must not be in the map yet, or the system already there would be listed twice.
    systemOrder_.push_back(it->second.get());
    std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                     [](SceneSystem* a, SceneSystem* b) { return a->order() < b->order(); });
    return it;
}

GameObject* Scene::createObject(std::string name, Transform* parent)
{
    auto o = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = o.get();
    // Must be set before the two indexAdd calls, which sort by it. Serials rise with creation, and
    // 0 means that the object is in no index.
    raw->serial_ = nextSerial_++;
    indexAdd(byName_, *raw, raw->name());
    indexAdd(byTag_, *raw, raw->tag());
    objectIndex_[raw] = objects_.size();
    objects_.push_back(std::move(o));
    if (parent) raw->transform().setParent(parent, false);
    return raw;
}

GameObject* Scene::instantiate(const Template& t, const Vector3& position, const Quaternion& rotation,
                               Transform* parent)
{
    // The batch stays open until the root has its parent and its place, so Awake and OnEnable of
    // the new components already see both.
    beginBatch();
    GameObject* root = t ? t(*this) : nullptr;
    if (root)
    {
        if (parent) root->transform().setParent(parent, false);
        root->transform().setPositionAndRotation(position, rotation);
    }
    else
    {
        Debug::LogError("a template built nothing");
    }
    endBatch();
    return root;
}

void Scene::destroy(GameObject* object, float delaySeconds)
{
    if (!object || tearingDown_) return;
    // Without a delay the object vanishes from the find functions at once, although it lives until
    // runDestruction. With a delay it can still be found in the meantime.
    if (delaySeconds <= 0.0f) object->destroyed_ = true;
    const double due = Time::timeAsDouble() + std::max(0.0f, delaySeconds);
    // The earliest due time in the queue lets runDestruction return without walking it. With 5.0
    // queued and 3.0 added it becomes 3.0; when the queue is empty the old value is stale and is
    // replaced.
    nextDestroyDue_ = pendingDestroy_.empty() ? due : std::min(nextDestroyDue_, due);
    pendingDestroy_.push_back({Ref<Object>(object), true, due});
}

void Scene::destroy(Component* component)
{
    if (!component || tearingDown_) return;
    const double due = Time::timeAsDouble();
    nextDestroyDue_ = pendingDestroy_.empty() ? due : std::min(nextDestroyDue_, due);
    pendingDestroy_.push_back({Ref<Object>(component), false, due});
}

void Scene::indexAdd(Index& index, GameObject& o, const std::string& key)
{
    std::vector<GameObject*>& list = index[key];
    // creation order: a new object goes last, a renamed one back among its elders
    auto at = std::upper_bound(list.begin(), list.end(), o.serial_,
                               [](uint64_t serial, const GameObject* g) { return serial < g->serial_; });
    list.insert(at, &o);
}

void Scene::indexRemove(Index& index, GameObject& o, const std::string& key)
{
    auto it = index.find(key);
    if (it == index.end()) return;
    std::vector<GameObject*>& list = it->second;
    // Found by its place in creation order, as indexAdd put it there: the town's thousands of
    // "Untagged" are not walked for every walker that goes.
    auto at = std::lower_bound(list.begin(), list.end(), o.serial_,
                               [](const GameObject* g, uint64_t serial) { return g->serial_ < serial; });
    // An object that is not at its sorted place is looked for along the whole list, and one that
    // is not there at all leaves the list as it was.
    if (at != list.end() && *at == &o)
        list.erase(at);
    else
        list.erase(std::remove(list.begin(), list.end(), &o), list.end());
    // Names no longer in use leave no empty lists behind. The reference `list` is dead after this
    // erase.
    if (list.empty()) index.erase(it);
}

void Scene::reindex(Index& index, GameObject& o, const std::string& from, const std::string& to)
{
    if (o.serial_ == 0 || tearingDown_) return; // not (or no longer) listed
    indexRemove(index, o, from);
    indexAdd(index, o, to);
}

// Finds inactive objects as well, but none already marked destroyed. For "/Canvas/Panel/Title" the
// leading slash is dropped, "Canvas" is looked up in the name index, and "Panel/Title" is left to
// the transform's own find. Roots are tried before objects further down, each group in creation
// order.
GameObject* Scene::findAny(std::string_view path) const
{
    if (path.empty()) return nullptr;
    if (path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    auto named = byName_.find(first);
    if (named == byName_.end()) return nullptr;
    const std::vector<GameObject*>& list = named->second;
    for (GameObject* o : list)
    {
        if (o->destroyed_) continue;
        if (slash == std::string_view::npos) return o;
        if (o->transform().parent()) continue; // a path starts at a root
        if (Transform* t = o->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    // a path may also start below the roots ("Canvas/Panel" where Canvas is a child)
    if (slash != std::string_view::npos)
        for (GameObject* o : list)
            if (!o->destroyed_ && o->transform().parent())
                if (Transform* t = o->transform().find(path.substr(slash + 1))) return &t->gameObject();
    return nullptr;
}

GameObject* Scene::find(std::string_view path) const
{
    // A path is settled by findAny's first match, and the result is null if that one is inactive.
    // A plain name goes on past inactive objects to the first active one.
    if (path.find('/') != std::string_view::npos)
    {
        GameObject* o = findAny(path);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    auto named = byName_.find(path);
    if (named == byName_.end()) return nullptr;
    for (GameObject* o : named->second)
        if (!o->destroyed_ && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::findAllWithTag(std::string_view tag) const
{
    std::vector<GameObject*> out;
    auto tagged = byTag_.find(tag);
    if (tagged == byTag_.end()) return out;
    for (GameObject* o : tagged->second)
        if (!o->destroyed_ && o->activeInHierarchy()) out.push_back(o);
    return out;
}

GameObject* Scene::findWithTag(std::string_view tag) const
{
    auto tagged = byTag_.find(tag);
    if (tagged == byTag_.end()) return nullptr;
    for (GameObject* o : tagged->second)
        if (!o->destroyed_ && o->activeInHierarchy()) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::roots() const
{
    std::vector<GameObject*> out;
    // A slot can be null between destroyNow and the end of runDestruction, when OnDestroy
    // callbacks may still call this.
    for (const auto& o : objects_)
        if (o && !o->transform().parent()) out.push_back(o.get());
    return out;
}

void Scene::registerComponent(Component* c)
{
    // The component remembers its place in each list so that unlist can reach it without a search.
    // Bits 0, 1 and 2 of phases_ stand for FixedUpdate, Update and LateUpdate: a value of 5 puts
    // it in lists 0 and 2.
    c->slot_ = static_cast<uint32_t>(components_.size());
    components_.push_back(c);
    for (int k = 0; k < 3; ++k)
        if (c->phases_ & (1u << k))
        {
            c->phaseSlot_[k] = static_cast<uint32_t>(phaseLists_[k].size());
            phaseLists_[k].push_back(c);
        }
    if (batchDepth_ > 0)
        pendingAwake_.push_back(c);
    else if (c->owner_->activeInHierarchy())
        wake(c);
}

void Scene::wake(Component* c)
{
    // Awake and OnEnable may destroy the component or hide its object, so the reference is tested
    // again after each of them before c is used. The awoken_ flag goes up before Awake, so that a
    // nested activation does not wake it a second time.
    Ref<Component> ref(c);
    c->awoken_ = true;
    c->Awake();
    if (!ref || c->destroying_) return;
    if (c->enabled_ && c->owner_->activeInHierarchy()) c->OnEnable();
    if (ref) pendingStart_.push_back(ref);
}

void Scene::endBatch()
{
    // Batches nest, and only the outermost one wakes anything: closing an inner one takes the
    // depth from 2 to 1 and returns.
    if (--batchDepth_ > 0) return;
    std::vector<Ref<Component>> pending;
    // Swapped out first, because an Awake may open a batch of its own and fill pendingAwake_
    // again. Components on inactive objects are dropped here; onActivated wakes them when their
    // object is shown.
    pending.swap(pendingAwake_);
    for (auto& ref : pending)
        if (Component* c = ref.get(); c && !c->awoken_ && !c->destroying_ && c->owner_->activeInHierarchy())
            wake(c);
}

void Scene::onActivated(GameObject& o)
{
    if (batchDepth_ > 0) return; // the batch wakes them when it closes
    for (size_t i = 0; i < o.components_.size(); ++i)
    {
        Component* c = o.components_[i].get();
        // Tested for each component, since the callback of an earlier one may have hidden the
        // object again.
        if (c->destroying_ || !o.activeInHierarchy_) continue;
        if (!c->awoken_)
            wake(c);
        else if (c->enabled_)
        {
            c->OnEnable();
            // runStarts drops hidden components from its list, so one that has not started must be
            // queued again. A double entry does no harm, as started_ is checked before Start.
            if (!c->started_) pendingStart_.push_back(c);
        }
    }
}

void Scene::onDeactivated(GameObject& o)
{
    for (size_t i = 0; i < o.components_.size(); ++i)
    {
        Component* c = o.components_[i].get();
        // A component that never woke has heard no OnEnable, so it gets no OnDisable either.
        if (!c->awoken_ || c->destroying_) continue;
        // an inactive object runs no routines, as in any engine of this kind
        stopRoutines(c, nullptr);
        if (c->enabled_) c->OnDisable();
    }
}

void Scene::runStarts()
{
    while (!pendingStart_.empty())
    {
        // Start may wake further components, which go into the emptied pendingStart_ and are
        // handled by the next round of the loop. If the Start of A creates B, round one starts A,
        // round two starts B, and the list is then empty.
        std::vector<Ref<Component>> pending;
        pending.swap(pendingStart_);
        std::vector<Ref<Component>> waiting;
        for (auto& ref : pending)
        {
            Component* c = ref.get();
            if (!c || c->started_ || c->destroying_) continue;
            if (!c->enabled_ || !c->owner_->activeInHierarchy())
            {
                waiting.push_back(ref); // starts when it is next enabled
                continue;
            }
            // Raised before the call, so that a second entry for the same component, or a nested
            // runStarts, passes it by.
            c->started_ = true;
            c->Start();
        }
        // components that Start woke join this pass; the waiting ones are not retried until enabled
        if (pendingStart_.empty())
        {
            pendingStart_ = std::move(waiting);
            break;
        }
        pendingStart_.insert(pendingStart_.end(), waiting.begin(), waiting.end());
        // Another round is worth making only if some entry can start now. Without this test, a
        // list of nothing but disabled components would keep the loop going for ever.
        bool progress = false;
        for (auto& r : pendingStart_)
            if (Component* c = r.get(); c && !c->started_ && c->enabled_ && c->owner_->activeInHierarchy())
                progress = true;
        if (!progress) break;
    }
    // disabled ones re-enter through setEnabled, hidden ones when their object is shown again: the
    // list keeps nothing that would only be looked at again every frame
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(),
                                       [](const Ref<Component>& r)
                                       {
                                           Component* c = r.get();
                                           return !c || c->started_ || !c->enabled_ ||
                                                  !c->owner_->activeInHierarchy();
                                       }),
                        pendingStart_.end());
}

void Scene::runFixedUpdate()
{
    forEachLive(0, [](Component* c) { c->FixedUpdate(); });
}

void Scene::runFixedSystems(float dt)
{
    for (size_t i = 0; i < systemOrder_.size(); ++i)
        systemOrder_[i]->fixedStep(dt);
}

void Scene::runUpdate()
{
    forEachLive(1, [](Component* c) { c->Update(); });
}

void Scene::startRoutine(Component* owner, const std::string& name, Routine r)
{
    if (!r.valid()) return;
    // routines_ and routineWakes_ are parallel: index i means the same routine in both, so they
    // grow and shrink together. The unique_ptr keeps the Routine at one address when its first run
    // starts others and the vector reallocates.
    routines_.push_back({Ref<Component>(owner), name, std::make_unique<Routine>(std::move(r))});
    routineWakes_.emplace_back();
    // Runs at once up to its first wait, like any engine's routine start.
    Routine* routine = routines_.back().routine.get();
    routine->resume();
    // The routine may have started others: find its entry again.
    for (size_t i = routines_.size(); i-- > 0;)
        if (routines_[i].routine.get() == routine)
        {
            noteSuspended(i);
            break;
        }
}

// Copies the wait out of the coroutine, so that the frame pass can skip sleepers without visiting
// them. It has to follow each resume, or the pass would test an outdated wait.
void Scene::noteSuspended(size_t i)
{
    const Routine& r = *routines_[i].routine;
    RoutineWake& w = routineWakes_[i];
    const Routine::Wait wait = r.wait();
    w.wakeTime = wait.wakeTime;
    w.notBeforeFrame = wait.notBeforeFrame;
    w.conditional = wait.conditional;
    // Once set, `over` stays set: a routine that stopped itself and then reached another co_await
    // is suspended, not done, and must still not run again.
    w.over = w.over || r.done();
    routinesEnded_ = routinesEnded_ || w.over;
}

// Only marks the entries; a null name stops all of the owner's routines. The caller may be running
// inside one of them, so its frame can't be destroyed here. runRoutinesAndInvokes removes it
// later.
void Scene::stopRoutines(const Component* owner, const std::string* name)
{
    for (size_t i = 0; i < routines_.size(); ++i)
        if (const RoutineEntry& e = routines_[i]; e.owner.get() == owner && (!name || e.name == *name))
        {
            routineWakes_[i].over = true;
            routinesEnded_ = true;
        }
}

bool Scene::isRoutineRunning(const Component* owner, const std::string& name) const
{
    for (size_t i = 0; i < routines_.size(); ++i)
        if (const RoutineEntry& e = routines_[i];
            !routineWakes_[i].over && e.owner.get() == owner && e.name == name && !e.routine->done())
            return true;
    return false;
}

void Scene::runRoutinesAndInvokes()
{
    // Routines started during this pass wait for the next frame (their first run already happened).
    const long long frame = Time::frameCount();
    const double now = Time::timeAsDouble();
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i)
    {
        const RoutineWake& w = routineWakes_[i];
        if (w.over) continue;
        // still asleep by the wait it last gave (the same test as Routine::ready, on the copy): the
        // owner is looked at only when the routine is due, so a sleeping one costs no visit to it
        if (!w.conditional && (frame < w.notBeforeFrame || now + 1e-6 < w.wakeTime)) continue;
        Component* owner = routines_[i].owner.get();
        if (!owner || owner->destroying_)
        {
            routineWakes_[i].over = true; // its component is gone: it ends without running again
            routinesEnded_ = true;
            continue;
        }
        Routine* r = routines_[i].routine.get();
        // A conditional routine comes here each frame, because its predicate can be asked only
        // through the promise. For the others this repeats the time test on the original values.
        if (!r->readyAt(frame, now)) continue;
        r->resume(); // may push new entries: hold no reference into either list across this call
        noteSuspended(i);
    }
    // the ended ones leave the lists, in a second pass only on a frame where one ended
    size_t kept = 0;
    // Survivors move down in both lists and keep their order. With A, B (over) and C, A stays at
    // 0, C moves from 2 to 1, kept ends at 2 and the tail is erased.
    for (size_t i = 0; routinesEnded_ && i < routines_.size(); ++i)
    {
        if (routineWakes_[i].over) continue;
        if (kept != i)
        {
            routines_[kept] = std::move(routines_[i]);
            routineWakes_[kept] = routineWakes_[i];
        }
        ++kept;
    }
    if (routinesEnded_)
    {
        routines_.erase(routines_.begin() + static_cast<std::ptrdiff_t>(kept), routines_.end());
        routineWakes_.erase(routineWakes_.begin() + static_cast<std::ptrdiff_t>(kept), routineWakes_.end());
        routinesEnded_ = false;
    }

    if (invokes_.empty() || nextInvokeDue_ > now + 1e-6) return; // nothing due this frame
    // Calls added by the callbacks lie beyond m and wait for the next pass. Nothing shrinks the
    // list during the loop, since cancelInvokes only clears owners.
    const size_t m = invokes_.size();
    for (size_t i = 0; i < m; ++i)
    {
        if (invokes_[i].due > now + 1e-6) continue;
        Component* owner = invokes_[i].owner.get();
        // Copied, because the called method may add an invoke and so move the entries in memory.
        const std::string name = invokes_[i].name;
        // Rescheduled or ended before the call, so a method that cancels its own repeat is not
        // overruled. The next time counts from the old due time, not from now: due 1.0 with repeat
        // 0.5, run at 1.02, gives 1.5. An entry that has fallen several periods behind runs once
        // per pass until it catches up.
        if (invokes_[i].repeat > 0.0f)
            invokes_[i].due += invokes_[i].repeat;
        else
            invokes_[i].owner = nullptr; // done
        if (owner && !owner->destroying_) owner->CallBound(name, {}, "a delayed call");
    }
    // An empty owner marks a finished or cancelled call, and also one whose component has since
    // been destroyed.
    invokes_.erase(
        std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return !e.owner; }),
        invokes_.end());
    nextInvokeDue_ = 0.0;
    for (size_t i = 0; i < invokes_.size(); ++i)
        nextInvokeDue_ = i == 0 ? invokes_[i].due : std::min(nextInvokeDue_, invokes_[i].due);
}

// A negative delay counts as zero, and a repeat of zero or less makes a single call.
void Scene::addInvoke(Component* owner, const std::string& name, float delay, float repeat)
{
    const double due = Time::timeAsDouble() + std::max(0.0f, delay);
    nextInvokeDue_ = invokes_.empty() ? due : std::min(nextInvokeDue_, due);
    invokes_.push_back({Ref<Component>(owner), name, due, repeat});
}

void Scene::cancelInvokes(const Component* owner, const std::string* name)
{
    // Entries stay in place because this may be called from within the invoke loop. nextInvokeDue_
    // may then be too early, which costs one needless walk before it is worked out afresh.
    for (auto& e : invokes_)
        if (e.owner.get() == owner && (!name || e.name == *name)) e.owner = nullptr;
}

bool Scene::isInvoking(const Component* owner, const std::string& name) const
{
    for (const auto& e : invokes_)
        if (e.owner && e.owner.get() == owner && e.name == name) return true;
    return false;
}

void Scene::runAnimate(float dt)
{
    for (size_t i = 0; i < systemOrder_.size(); ++i)
        systemOrder_[i]->animate(dt);
}

void Scene::runOnAnimatorMove()
{
    // Reached through the animators; kept as a phase so the frame reads in order.
}

void Scene::runLateUpdate()
{
    forEachLive(2, [](Component* c) { c->LateUpdate(); });
    // Systems come after all LateUpdate calls, so they see what the components settled on for this
    // frame.
    for (size_t i = 0; i < systemOrder_.size(); ++i)
        systemOrder_[i]->lateFrame();
}

void Scene::runPausedUpdate()
{
    // Uses the ordinary Update list, so a component needs both the Update phase and
    // updatesWhilePaused_ to run here.
    forEachLive(1,
                [](Component* c)
                {
                    if (c->updatesWhilePaused_) c->Update();
                });
}

void Scene::runPausedLateFrame()
{
    forEachLive(2,
                [](Component* c)
                {
                    if (c->updatesWhilePaused_) c->LateUpdate();
                });
    for (size_t i = 0; i < systemOrder_.size(); ++i)
        systemOrder_[i]->pausedFrame();
}

void Scene::destroyComponentNow(Component* c)
{
    if (c->destroying_) return;
    // OnDisable and OnDestroy reach only a component that has woken. destroying_ is raised between
    // them, so a nested request made from OnDestroy returns at the top.
    if (c->awoken_ && c->enabled_ && c->owner_->activeInHierarchy()) c->OnDisable();
    c->destroying_ = true;
    if (c->awoken_) c->OnDestroy();
    // Must come before the erase below, which frees c: the scene's lists would otherwise keep a
    // dangling pointer.
    unlist(c);
    GameObject* owner = c->owner_;
    ++owner->componentsVersion_;
    auto& list = owner->components_;
    list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }),
               list.end()); // c is gone from here on
}

void Scene::destroyNow(GameObject* root)
{
    // Gathers the subtree level by level, and the vector grows while it is walked. For R with
    // children A and B, and C under A, the order is R, A, B, C. Callbacks run in that order for
    // the whole subtree before anything is freed, so an OnDestroy can still reach its relatives;
    // freeing then goes C, B, A, R.
    std::vector<GameObject*> subtree{root};
    for (size_t i = 0; i < subtree.size(); ++i)
        for (Transform* t : subtree[i]->transform().children())
            subtree.push_back(&t->gameObject());
    for (GameObject* o : subtree)
    {
        o->destroyed_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i)
        {
            Component* c = o->components_[i].get();
            if (c->destroying_) continue;
            if (c->awoken_ && c->enabled_ && o->activeInHierarchy()) c->OnDisable();
            c->destroying_ = true;
            if (c->awoken_) c->OnDestroy();
        }
    }
    // Takes the root out of its parent's children, since the parent lives on.
    root->transform().setParent(nullptr, false);
    // children first, so no transform outlives the one it points to
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
    {
        GameObject* o = *it;
        for (auto& c : o->components_)
            unlist(c.get());
        indexRemove(byName_, *o, o->name_);
        indexRemove(byTag_, *o, o->tag_);
        o->serial_ = 0;
        auto idx = objectIndex_.find(o);
        if (idx != objectIndex_.end())
        {
            // Leaves a gap instead of erasing, so the positions held in objectIndex_ stay right
            // for the remaining objects until runDestruction closes up the list.
            objects_[idx->second].reset();
            objectIndex_.erase(idx);
        }
    }
}

void Scene::runDestruction()
{
    if (pendingDestroy_.empty() || nextDestroyDue_ > Time::timeAsDouble() + 1e-6) return; // nothing due
    bool removed = false;
    // An OnDestroy may queue more work that is due at once, and each pass picks up what the last
    // one added. After 16 passes the rest stays queued for the next call, so a chain that keeps
    // feeding itself can't hang the frame.
    for (int pass = 0; pass < 16 && !pendingDestroy_.empty(); ++pass)
    {
        const double now = Time::timeAsDouble();
        std::vector<PendingDestroy> due;
        // Moves the due entries to the back, with both groups in request order. At time 2.0, due
        // times 1.5, 4.0, 2.0 become 4.0, then 1.5 and 2.0, and the last two are taken out.
        auto split = std::stable_partition(pendingDestroy_.begin(), pendingDestroy_.end(),
                                           [now](const PendingDestroy& p) { return p.due > now + 1e-6; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(pendingDestroy_.end()));
        pendingDestroy_.erase(split, pendingDestroy_.end());
        if (due.empty()) break;
        for (auto& p : due)
        {
            Object* target = p.target.get();
            // Empty when the target has already gone, for instance with its parent or through an
            // earlier request for the same object.
            if (!target) continue;
            if (p.isObject)
                destroyNow(static_cast<GameObject*>(target));
            else
                destroyComponentNow(static_cast<Component*>(target));
            removed = true;
        }
    }
    nextDestroyDue_ = 0.0;
    for (size_t i = 0; i < pendingDestroy_.size(); ++i)
        nextDestroyDue_ = i == 0 ? pendingDestroy_[i].due : std::min(nextDestroyDue_, pendingDestroy_[i].due);
    if (!removed) return;
    relist();
    // Only the objects after the first gap move up: the town's thousands before it keep their places.
    const auto gap = std::find(objects_.begin(), objects_.end(), nullptr);
    // With A, gap, B, C this is 1, and B and C are renumbered to 1 and 2. If only components went
    // there is no gap, so it equals the size and nothing moves.
    const size_t from = static_cast<size_t>(gap - objects_.begin());
    objects_.erase(std::remove(gap, objects_.end(), nullptr), objects_.end());
    for (size_t i = from; i < objects_.size(); ++i)
        objectIndex_[objects_[i].get()] = i;
}

void Scene::unlist(Component* c)
{
    // Nulled, not erased, so that the slots of all other components stay true until relist. The
    // comparison makes a second call for the same component harmless.
    if (c->slot_ < components_.size() && components_[c->slot_] == c) components_[c->slot_] = nullptr;
    for (int k = 0; k < 3; ++k)
        if (c->phases_ & (1u << k))
            if (std::vector<Component*>& list = phaseLists_[k];
                c->phaseSlot_[k] < list.size() && list[c->phaseSlot_[k]] == c)
                list[c->phaseSlot_[k]] = nullptr;
}

// Must run after unlist and before slots are next relied on as dense. Removal keeps the order, so
// components go on running in the order they were registered.
void Scene::relist()
{
    // each list closes up from its first gap; what lies before it keeps its slots
    const auto gap = std::find(components_.begin(), components_.end(), nullptr);
    const size_t from = static_cast<size_t>(gap - components_.begin());
    components_.erase(std::remove(gap, components_.end(), nullptr), components_.end());
    for (size_t i = from; i < components_.size(); ++i)
        components_[i]->slot_ = static_cast<uint32_t>(i);
    for (int k = 0; k < 3; ++k)
    {
        std::vector<Component*>& list = phaseLists_[k];
        const auto at = std::find(list.begin(), list.end(), nullptr);
        const size_t first = static_cast<size_t>(at - list.begin());
        list.erase(std::remove(at, list.end(), nullptr), list.end());
        for (size_t i = first; i < list.size(); ++i)
            list[i]->phaseSlot_[k] = static_cast<uint32_t>(i);
    }
}

void Scene::sendApplicationQuit()
{
    // Disabled components are told as well, as long as they have woken and their object is active.
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i];
            c && c->awoken_ && !c->destroying_ && c->owner_->activeInHierarchy())
            c->OnApplicationQuit();
}

} // namespace engine
