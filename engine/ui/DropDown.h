#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/UiDraw.h"

namespace engine {

/// A drop-down list drawn with the game's own pictures. Closed, it shows the
/// chosen option in its box (the Graphic's rect, texture and plain colour).
/// A touch that begins on the box opens the list of options under it (above
/// it when there is no room below), one row per option; the next touch that
/// begins anywhere closes it, and picks the option it began on, if any.
class DropDown : public Graphic {
public:
    std::vector<std::string> options;
    int value = 0;          ///< index of the chosen option; the caption is empty when out of range
    bool expanded = false;  ///< the list is open
    Color textColor{0.1f, 0.1f, 0.1f, 1};
    float fontSize = 24;      ///< pixels of a 720-high screen, scaling like the inset [Limit: > 0]
    float itemHeight = 0;     ///< one row of the list, pixels of a 720-high screen; 0: as high as the box
    std::string listTexture;  ///< behind each row; empty: the colour alone
    Color listColor{0.9f, 0.9f, 0.9f, 1};
    Color selectedColor{0.7f, 0.75f, 0.9f, 1};  ///< the row of the chosen option

    const char* typeName() const override { return "DropDown"; }
    void describe(Fields& f) override;
    Color drawnColor() const override { return color; }
    void update() override;

    /// Chooses an option as a touch does: listeners hear of it when the value
    /// changes. An index out of range changes nothing.
    void select(int index);
    /// Calls `run` with the new index after each change of the value by
    /// touch or select(), while `owner`'s object exists.
    void onValueChanged(Behaviour& owner, std::function<void(int)> run);

    /// Row `index` of the open list, in pixels, origin bottom left.
    ScreenRect optionRect(int index, int screenWidth, int screenHeight) const;
    /// The option under a screen point, or -1.
    int optionAt(float px, float py, int screenWidth, int screenHeight) const;
    /// The box and its caption; with `list`, the open list's rows instead
    /// (nothing while closed): the renderer draws those over every picture.
    std::vector<UiDraw> draws(int screenWidth, int screenHeight, bool list) const;

private:
    struct Listener {
        ObjectRef owner;
        std::function<void(int)> run;
    };
    std::vector<Listener> m_listeners;
};

}  // namespace engine
