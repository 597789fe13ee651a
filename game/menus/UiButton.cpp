#include "game/menus/UiButton.h"

#include "game/frame/ByTypeName.h"
#include "game/frame/TouchButton.h"

void UiButton::update() {
    // One call per tap: a second finger lifting with the first is the same press.
    if (touchButton::touchesOn(*this, engine::TouchPhase::Ended) > 0)
        byTypeName::call(target.get(), component.c_str(), method.c_str());
}
