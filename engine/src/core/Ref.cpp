/*
 * Implements intrusive reference counting, where release() deletes the object as its count reaches
 * zero and autorelease() puts one release off until the pool's clear().
 */
#include "engine/Ref.h"

#include <algorithm>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() {
    ++mReferenceCount;
}

void Ref::release() {
    if (mReferenceCount == 0) {
        return;
    }
    if (--mReferenceCount == 0) {
        delete this;
    }
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance().addObject(this);
    return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return pool;
}

// Takes no reference of its own. clear() releases once per entry, so an object added twice is
// released twice.
void AutoreleasePool::addObject(Ref* object) {
    mObjects.push_back(object);
}

void AutoreleasePool::clear() {
    // Destructors may autorelease again; those objects wait for the next drain.
    std::vector<Ref*> draining;
    draining.swap(mObjects);
    for (Ref* object : draining) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(mObjects.begin(), mObjects.end(), object) != mObjects.end();
}

} // namespace engine
