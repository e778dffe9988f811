/*
 * Each constructor reads the director's design size once, so Director::shared() must be usable
 * before any scene exists.
 */
#include "engine/scene/Scene.h"

#include "engine/base/Create.h"
#include "engine/scene/Director.h"

namespace engine {

Scene::Scene() { setContentSize(Director::shared().designSize()); }
Scene* Scene::create() { return engine::create<Scene>(); }

Layer::Layer() { setContentSize(Director::shared().designSize()); }
Layer* Layer::create() { return engine::create<Layer>(); }

}  // namespace engine
