#include "menus/SplashScene.h"

#include "engine/Director.h"
#include "engine/Scene.h"

using namespace engine;

SplashScene* SplashScene::create() {
    return makeAutoreleased<SplashScene>();
}

Scene* SplashScene::scene(Node* node) {
    Scene* scene = Scene::create();
    if (scene && node)
        scene->addChild(node);
    return scene;
}

void SplashScene::menuCloseCallback(Ref* /*sender*/) {
    Director::getInstance()->end();
}
