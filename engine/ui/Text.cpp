/*
 * Splits the alignment name into two independent halves: "lowerRight" ends in Right and starts
 * with lower. A half that matches nothing falls back to Left or Top by itself.
 */
#include "engine/ui/Text.h"

namespace engine {

void Text::describe(Fields& f) {
    Graphic::describe(f);
    f("text", text);
    f("fontSize", fontSize);
    f("alignment", alignment);
}

Text::Align Text::horizontal() const {
    if (alignment.ends_with("Center")) return Align::Center;
    if (alignment.ends_with("Right")) return Align::Right;
    return Align::Left;
}

Text::VerticalAlign Text::vertical() const {
    if (alignment.starts_with("middle")) return VerticalAlign::Middle;
    if (alignment.starts_with("lower")) return VerticalAlign::Bottom;
    return VerticalAlign::Top;
}

}  // namespace engine
