#pragma once
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

/// A line or paragraph of text in a screen rect (placed like any Graphic).
/// Lines break at '\n' and wrap at word boundaries to the rect's width; text
/// that does not fit below the rect's bottom still draws. UTF-8, Latin-1
/// letters (codepoints 32..255); others draw as '?'. The colour is plain
/// (alpha 0..1); the Graphic's texture is not used.
class Text : public Graphic {
public:
    enum class Align { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    std::string text;
    float fontSize = 28;  ///< line height in pixels of a 720-high screen, scaling like the inset [Limit: > 0]
    /// Where the lines sit in the rect: "upperLeft", "upperCenter",
    /// "upperRight", "middleLeft", ..., "lowerRight"; others read as upperLeft.
    std::string alignment = "upperLeft";

    Text() { color = {1, 1, 1, 1}; }
    const char* typeName() const override { return "Text"; }
    void describe(Fields& f) override;
    Color drawnColor() const override { return color; }

    Align horizontal() const;
    VerticalAlign vertical() const;
};

}  // namespace engine
