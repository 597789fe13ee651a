/*
 * Keeps the picked difficulty in the settings and shows it in menus. dropDownOptions turns a list
 * entry into the stored number DiffData and sets fogOnExtreme with it. DiffEasyTextCheck reads
 * both back: the marks once when it is created, the labels again in each update. The two classes
 * share no pointers, so the keys and the numbers 0 to 3 are their whole contract. dropDownScrpt
 * stands apart and just shows a text for the entry picked in its own list.
 */
#include "game/menus/DifficultyOptions.h"

#include "engine/core/World.h"
#include "engine/platform/SettingsStore.h"
#include "game/frame/Switch.h"

void dropDownOptions::describe(engine::Fields& f) {
    f("dropdownOptions", dropdownOptions);
    f("easyModeOn", easyModeOn);
    f("normalModeOn", normalModeOn);
    f("hardModeOn", hardModeOn);
    f("extremeModeOn", extremeModeOn);
    f("grayedBock", grayedBock);
    f("originalBock", originalBock);
    f("twoLocksgrayedBock", twoLocksgrayedBock);
    f("twoLocksoriginalBock", twoLocksoriginalBock);
    f.method("diffOptions", [this] { diffOptions(); });
}

void dropDownOptions::created() {
    auto* list = dropdownOptions.get();
    if (!list) return;
    // Stored difficulty -> entry; other values leave the scene's entry.
    constexpr int kEntryOf[] = {2, 3, 1, 0};
    int stored = world().settings().getInt("DiffData");
    if (stored >= 0 && stored <= 3) list->value = kEntryOf[stored];
    // The handler ignores the index it is given, because diffOptions reads list->value itself and
    // so also works when called by name without an argument.
    list->onValueChanged(*this, [this](int) { diffOptions(); });
}

void dropDownOptions::diffOptions() {
    auto* list = dropdownOptions.get();
    // Out-of-range entries return before the table lookup, leaving flags, marks and settings as
    // they were.
    if (!list || list->value < 0 || list->value > 3) return;
    const int entry = list->value;
    // Inverse of kEntryOf in created, so change both together: stored 3 selects entry 0, and entry
    // 0 stores 3 again.
    constexpr int kDifficultyOf[] = {3, 2, 0, 1};
    extremeModeOn = entry == 0;
    hardModeOn = entry == 1;
    normalModeOn = entry == 2;
    easyModeOn = entry == 3;
    engine::SettingsStore& s = world().settings();
    s.setInt("DiffData", kDifficultyOf[entry]);
    setActive(grayedBock, extremeModeOn);
    setActive(originalBock, !extremeModeOn);
    setActive(twoLocksgrayedBock, extremeModeOn);
    setActive(twoLocksoriginalBock, !extremeModeOn);
    s.setInt("fogOnExtreme", extremeModeOn ? 1 : 0);
}

void dropDownScrpt::describe(engine::Fields& f) {
    f("dropdown", dropdown);
    f("selectedText", selectedText);
    f("names", names);
    f("difficulty", difficulty);
}

void dropDownScrpt::difficultyList() {
    auto* list = dropdown.get();
    if (!list) return;
    // The names are appended to what the list already holds, so a second call would add them
    // twice.
    list->options.insert(list->options.end(), names.begin(), names.end());
    list->onValueChanged(*this, [this](int index) { indexChanged(index); });
}

void dropDownScrpt::indexChanged(int index) {
    // difficulty runs parallel to names: index 1 is "Hard" and picks the second text. With three
    // texts, index 3 is ignored.
    if (index < 0 || index >= static_cast<int>(difficulty.size())) return;
    if (auto* t = selectedText.get()) t->text = difficulty[static_cast<std::size_t>(index)];
}

void DiffEasyTextCheck::describe(engine::Fields& f) {
    f("diffNormalText", diffNormalText);
    f("diffEasyText", diffEasyText);
    f("diffHardText", diffHardText);
    f("diffExtremeText", diffExtremeText);
    f("originalBock", originalBock);
    f("grayedBock", grayedBock);
    f("originalTwoLocksBock", originalTwoLocksBock);
    f("grayedtwoExtraLocks", grayedtwoExtraLocks);
}

void DiffEasyTextCheck::created() {
    bool extreme = world().settings().getInt("fogOnExtreme") == 1;
    setActive(originalBock, !extreme);
    setActive(grayedBock, extreme);
    setActive(originalTwoLocksBock, !extreme);
    setActive(grayedtwoExtraLocks, extreme);
}

void DiffEasyTextCheck::update() {
    // Labels in the order of the stored values: Normal, Easy, Hard, Extreme.
    const engine::ObjectRef* labels[] = {&diffNormalText, &diffEasyText, &diffHardText, &diffExtremeText};
    int stored = world().settings().getInt("DiffData");
    if (stored < 0 || stored > 3) return;
    // One label is on and three are off: stored 2 shows diffHardText. A value outside 0 to 3 has
    // already returned and leaves the labels alone.
    for (int i = 0; i < 4; ++i) setActive(*labels[i], i == stored);
}
