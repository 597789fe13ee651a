#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/input/TouchKit.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

void registerEngineComponents(ComponentRegistry& r) {
    r.add<AudioSource>();
    r.add<Animation>();
    r.add<Camera>();
    r.add<Renderer>();
    r.add<ScreenPicture>();
    r.add<UiImage>();
    r.add<TouchPad>();
    r.add<Joystick>();
    r.add<LookPad>();
}

}  // namespace engine
