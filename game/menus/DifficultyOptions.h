#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/DropDown.h"
#include "engine/ui/Text.h"

/// The four-entry difficulty drop-down (Extreme, Hard, Normal, Easy): it
/// shows the stored difficulty and stores the one picked.
class dropDownOptions : public engine::Behaviour {
public:
    engine::Ref<engine::DropDown> dropdownOptions;
    bool easyModeOn = false, normalModeOn = false, hardModeOn = false, extremeModeOn = false;
    engine::ObjectRef grayedBock, originalBock, twoLocksgrayedBock, twoLocksoriginalBock;

    const char* typeName() const override { return "dropDownOptions"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void diffOptions();
};

/// A three-entry drop-down whose pick shows a description of that difficulty.
/// It stores nothing.
class dropDownScrpt : public engine::Behaviour {
public:
    engine::Ref<engine::DropDown> dropdown;
    engine::Ref<engine::Text> selectedText;
    std::vector<std::string> names{"Normal", "Hard", "Easy"};
    std::vector<std::string> difficulty{
        "Diffuclty: Normal  *Opportunity to get a bonus day.",
        "Diffuclty: Hard *vexmor moves a bit faster.",
        "Diffuclty: Easy *vexmor moves a bit slower.",
    };

    const char* typeName() const override { return "dropDownScrpt"; }
    void describe(engine::Fields& f) override;
    void created() override { difficultyList(); }
    void difficultyList();
    void indexChanged(int index);
};

/// Shows the label of the stored difficulty, and greys the fog and two-locks
/// marks when Extreme was picked (they have no effect there).
class DiffEasyTextCheck : public engine::Behaviour {
public:
    engine::ObjectRef diffNormalText, diffEasyText, diffHardText, diffExtremeText;
    engine::ObjectRef originalBock, grayedBock, originalTwoLocksBock, grayedtwoExtraLocks;

    const char* typeName() const override { return "DiffEasyTextCheck"; }
    void describe(engine::Fields& f) override;
    void created() override;
    void update() override;
};
