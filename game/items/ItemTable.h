/*
 * Fixes the names and order by which the hands find items, captions, hints and clips. Each enum
 * numbers the slots of an array in pickUp, and the name array beside it gives, slot for slot, the
 * field name pickUp::describe registers. kItems goes further and joins an item's tag to its hand
 * model, template, held flag, caption and sound, so a tag found by the look ray leads through one
 * index to all the rest. Enum and table are tied by position alone, so an entry added, moved or
 * removed in one has to change at the same place in the other.
 */
#pragma once
#include <array>
#include <cstddef>

/// Everything the hands can hold, as the scene and the other parts of the
/// house name it. The arrow and the cartridge are not here: they load a
/// weapon instead of being held.
namespace items {

/// Captions, in the order of pickUp::captions.
enum Caption : int {
    hangLockKeyText,
    padlockCodeText,
    hammerText,
    safeKeyText,
    AvbitarTongText,
    HusnyckelText,
    CrossbowText,
    TranquilizerDartText,
    weaponKeyText,
    screwdriverText,
    plankText,
    batteryText,
    tavelbitText,
    playhouseKeyText,
    melonText,
    teddyText,
    cogwheelText,
    winchhandleText,
    PartOfShotgunText,
    ShotgunText,
    AmmoText,
    carKeyText,
    // Comes to 22, the number of captions above it, and sizes kCaptionNames. New captions go
    // before it.
    kCaptionCount,
    // Lies outside the array on purpose, so it has to be tested for before a caption is used as an
    // index, as pickUp::showTakeButton does.
    kNoCaption = -1
};
// The enum sizes this array, so one name too many fails to compile, but one too few compiles and
// leaves a null pointer at the end.
inline constexpr std::array<const char*, kCaptionCount> kCaptionNames = {
    "hangLockKeyText", "padlockCodeText", "hammerText",           "safeKeyText",       "AvbitarTongText",
    "HusnyckelText",   "CrossbowText",    "TranquilizerDartText", "weaponKeyText",     "screwdriverText",
    "plankText",       "batteryText",     "tavelbitText",         "playhouseKeyText",  "melonText",
    "teddyText",       "cogwheelText",    "winchhandleText",      "PartOfShotgunText", "ShotgunText",
    "AmmoText",        "carKeyText"};

/// Hints: the first kHintListCount hide each other when one is shown; the
/// rest go only when the hint timer runs out.
enum Hint : int {
    NeedhangLockKeyText,
    NeedpadlockCodeText,
    NeedhammerText,
    NeedsafeKeyText,
    NeedAvbitarTongText,
    NeedHusnyckelText,
    NeedCrossbowText,
    NeedweaponKeyText,
    NeedscrewdriverText,
    NeedbatteryText,
    NeedplayhouseKeyText,
    cutThingsHereText,
    NeedWinchhandleText,
    missinTavelbitarText,
    SomethingMissingHereText,
    NeedShotgunText,
    ShotgunLoadedText,
    NeedcarKeyText,
    NeedFindSwitchText,
    somethingInsideMelonText,
    CantopenDoorYetText,
    // Comes to 21: the 18 hints that hide each other and the three after them.
    kHintCount
};
// The position of NeedFindSwitchText, 18, is also the number of hints before it. A new hint placed
// above that entry joins the group whose members hide each other; one placed below it stays out.
inline constexpr int kHintListCount = NeedFindSwitchText;
inline constexpr std::array<const char*, kHintCount> kHintNames = {
    "NeedhangLockKeyText", "NeedpadlockCodeText",  "NeedhammerText",           "NeedsafeKeyText",
    "NeedAvbitarTongText", "NeedHusnyckelText",    "NeedCrossbowText",         "NeedweaponKeyText",
    "NeedscrewdriverText", "NeedbatteryText",      "NeedplayhouseKeyText",     "cutThingsHereText",
    "NeedWinchhandleText", "missinTavelbitarText", "SomethingMissingHereText", "NeedShotgunText",
    "ShotgunLoadedText",   "NeedcarKeyText",       "NeedFindSwitchText",       "somethingInsideMelonText",
    "CantopenDoorYetText"};

/// The clips played on the hands' own audio source.
enum Sound : int {
    plockaUppObject,
    plockaUppNyckel,
    plockaUppCrossbow,
    pickUpTeddy,
    klippKabel,
    taBortPlanka,
    doorLocked,
    safeDoordoorLocked,
    safeDoorOpen,
    vapenDoorOpen,
    hitCam,
    placeBattery,
    placebrunnsvev,
    placeMelon,
    drarIspak,
    // Has to stay last, since it sizes kSoundNames and is no clip itself.
    kSoundCount
};
inline constexpr std::array<const char*, kSoundCount> kSoundNames = {
    "plockaUppObject", "plockaUppNyckel", "plockaUppCrossbow",  "pickUpTeddy",  "klippKabel",
    "taBortPlanka",    "doorLocked",      "safeDoordoorLocked", "safeDoorOpen", "vapenDoorOpen",
    "hitCam",          "placeBattery",    "placebrunnsvev",     "placeMelon",   "drarIspak"};

/// Held items, in the order of pickUp::items.
enum Item : int {
    // The order also decides a search: pickUp::heldItem goes up from here and returns the first
    // item whose flag is set.
    Avbitare,
    Hammare,
    Vas,
    Vas2,
    SafeKey,
    ExitKey,
    HanglockKey,
    PadlockCode,
    Armborst,
    WeaponKey,
    Screwdriver,
    Planka,
    Battery,
    Tb1,
    Tb2,
    Tb3,
    Tb4,
    PlayhouseKey,
    Melon,
    Teddy,
    Kugg1,
    Kugg2,
    Message,
    Brunnsvev,
    OldShotgun,
    GunDel1,
    GunDel2,
    GunDel3,
    CarKey,
    // Doubles as the answer "nothing held" from pickUp::heldItem, so a result has to be compared
    // with it before it is used as an index.
    kItemCount
};

// One row per Item. The tag is compared with objects in the world, while hand, templ and held are
// only names for describe; the values behind them live in pickUp::items at the same index.
struct ItemRow {
    // Has to differ from row to row, because the lookup stops at the first match.
    const char* tag;    ///< the pick-up tag of the item and of its copies
    const char* hand;   ///< field of the hand model
    const char* templ;  ///< field of the item template
    const char* held;   ///< field of the held flag
    // Rows may share one: the four tb items all show tavelbitText, the three gunDel parts
    // PartOfShotgunText.
    int caption;        ///< a Caption, or kNoCaption
    Sound sound;        ///< played when it is taken
};

// Row number equals Item value: Armborst is 8, and the ninth row carries the tag "armborst". The
// compiler does not check this, and two swapped rows would give each item the other's tag, caption
// and sound.
inline constexpr std::array<ItemRow, kItemCount> kItems = {{
    {"avbitare", "avbitare", "newAvbitare", "haveAvbitare", AvbitarTongText, plockaUppObject},
    {"hammer", "hammare", "newHammare", "haveHammare", hammerText, plockaUppObject},
    {"vas", "vas", "newvas", "havevas", kNoCaption, plockaUppObject},
    {"vas2", "vas2", "newvas2", "havevas2", kNoCaption, plockaUppObject},
    {"safekey", "safeKey", "newsafeKey", "havesafeKey", safeKeyText, plockaUppNyckel},
    {"exitkey", "exitKey", "newexitKey", "haveexitKey", HusnyckelText, plockaUppNyckel},
    {"hanglockkey", "hanglockKey", "newhanglockKey", "havehanglockKey", hangLockKeyText, plockaUppNyckel},
    {"dpadlockCode", "padlockCode", "newpadlockCode", "havepadlockCode", padlockCodeText, plockaUppObject},
    {"armborst", "armborst", "newarmborst", "havearmborst", CrossbowText, plockaUppCrossbow},
    {"weaponkey", "weaponKey", "newweaponKey", "haveweaponKey", weaponKeyText, plockaUppObject},
    {"screwdriver", "screwdriver", "newscrewdriver", "havescrewdriver", screwdriverText, plockaUppObject},
    {"plankawalk", "planka", "newplanka", "haveplanka", plankText, plockaUppObject},
    {"battery", "battery", "newbattery", "havebattery", batteryText, plockaUppObject},
    {"tb1", "tb1", "newtb1", "havetb1", tavelbitText, plockaUppObject},
    {"tb2", "tb2", "newtb2", "havetb2", tavelbitText, plockaUppObject},
    {"tb3", "tb3", "newtb3", "havetb3", tavelbitText, plockaUppObject},
    {"tb4", "tb4", "newtb4", "havetb4", tavelbitText, plockaUppObject},
    {"playhousekey", "playhouseKey", "newplayhouseKey", "haveplayhouseKey", playhouseKeyText, plockaUppNyckel},
    {"melon", "melon", "newmelon", "havemelon", melonText, plockaUppObject},
    {"teddy", "teddy", "newteddy", "haveteddy", teddyText, pickUpTeddy},
    {"kugg1", "kugg1", "newkugg1", "havekugg1", cogwheelText, plockaUppObject},
    {"kugg2", "kugg2", "newkugg2", "havekugg2", cogwheelText, plockaUppObject},
    {"message", "message", "newmessage", "havemessage", kNoCaption, plockaUppObject},
    {"brunnsvevpickup", "brunnsvev", "newbrunnsvev", "havebrunnsvev", winchhandleText, plockaUppObject},
    {"shotgun", "oldShotgun", "newoldShotgun", "haveoldShotgun", ShotgunText, plockaUppObject},
    {"shotgunp1", "gunDel1", "newgunDel1", "havegunDel1", PartOfShotgunText, plockaUppObject},
    {"shotgunp2", "gunDel2", "newgunDel2", "havegunDel2", PartOfShotgunText, plockaUppObject},
    {"shotgunp3", "gunDel3", "newgunDel3", "havegunDel3", PartOfShotgunText, plockaUppObject},
    {"carkey", "carKey", "newcarKey", "havecarKey", carKeyText, plockaUppObject},
}};

}  // namespace items
