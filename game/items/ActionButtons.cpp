#include "game/items/ActionButtons.h"

#include "game/frame/ByTypeName.h"
#include "game/frame/TouchButton.h"

void RequestButton::update() {
    // Setting a flag already set changes nothing, so one touch is as good as two.
    if (touchButton::touchesOn(*this, m_phase) > 0) byTypeName::set(holder.get(), m_type, m_flag, "true");
}
