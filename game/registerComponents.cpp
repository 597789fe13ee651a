/*
 * Hands the component types to the engine's registry, one add call per concrete class, in a single
 * unconditional pass. The types travel as template arguments, so each class must be fully declared
 * by one of the headers above. One header may supply several entries: the hide buttons' header
 * gives six, the bed views' header three. Headers that hold only free functions or constants, such
 * as those for posture and the look control lookup, have no entry because they declare no
 * component.
 */
#include "game/registerComponents.h"

#include "game/audio/AreaSoundTriggers.h"
#include "game/audio/FadeNightSound.h"
#include "game/audio/Music.h"
#include "game/audio/OneShotSounds.h"
#include "game/audio/backgroundSound.h"
#include "game/audio/soundEffects.h"
#include "game/days/CheckExitDoor.h"
#include "game/days/SoundEffectsPlayerInBed.h"
#include "game/days/VexmorGoneText.h"
#include "game/days/startNewDay.h"
#include "game/enemy/AnimationSpeed.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/enemy/EnemyEye.h"
#include "game/enemy/VexmorFootstep.h"
#include "game/enemy/VexmorSounds.h"
#include "game/world/BastuTrigger.h"
#include "game/enemy/BearTrap.h"
#include "game/enemy/EnemyAIVexmor.h"
#include "game/enemy/RagdollFade.h"
#include "game/world/SaunaSteamTriggers.h"
#include "game/world/furnitureControlls.h"
#include "game/world/stopVexmor.h"
#include "game/world/vexmorClosePrisondoor.h"
#include "game/frame/ButtonClicks.h"
#include "game/frame/InGameOptionButtons.h"
#include "game/frame/SurviveSceneLoads.h"
#include "game/player/CameraFollowExample.h"
#include "game/player/FPSControllerNEW.h"
#include "game/player/Footsteps.h"
#include "game/player/InputController.h"
#include "game/player/pushRigidbody.h"
#include "game/days/DestroyTimers.h"
#include "game/days/endDay.h"
#include "game/days/playerCaught.h"
#include "game/days/playerCaughtUnderBed.h"
#include "game/days/playerDead.h"
#include "game/days/startEndScene.h"
#include "game/days/resetDay.h"
#include "game/days/vexmorRestart.h"
#include "game/player/HideButtons.h"
// hearing and noise sources
#include "game/world/HandObjectFalls.h"
#include "game/world/KartongMakeSound.h"
#include "game/enemy/VexmorHear.h"
#include "game/world/cameraSeeTrigger.h"
#include "game/world/klockaTrigger.h"
#include "game/world/noiceObjectFalls.h"
#include "game/world/objectFallFloor.h"
#include "game/world/objectsFallFloorTavla.h"
#include "game/items/handObjectMoves.h"
#include "game/items/objectIsMoving.h"
// scares
#include "game/world/FallenBody.h"
#include "game/world/InvinsibleObj.h"
#include "game/world/Bats.h"
#include "game/world/WaterMovement.h"
#include "game/world/carbumberTrigger.h"
#include "game/world/disableKinematic.h"
#include "game/world/manikinMove.h"
#include "game/world/Apparition.h"
// mechanisms
#include "game/world/FloatingMessage.h"
#include "game/world/bomDestroyTrigger.h"
#include "game/world/camLampBlink.h"
#include "game/world/giljotinTrigger.h"
#include "game/world/moveTunnellock.h"
#include "game/world/SlidingTiles.h"
#include "game/world/teddyInVagga.h"
#include "game/world/tryckplatta.h"
// crouch and crawl, traps and falls
#include "game/menus/clickBeartrapMenu.h"
#include "game/player/BearTrapRelease.h"
#include "game/player/CrawlPassages.h"
#include "game/player/Falls.h"
#include "game/player/playerCrawl.h"
#include "game/player/playerFallingSound.h"
#include "game/player/playerInBeartrap.h"
// the front door: menus, options, consent and ads
#include "game/ads/AdMAnagerRemote.h"
#include "game/menus/Consent.h"
#include "game/menus/DifficultyOptions.h"
#include "game/menus/FetchAds.h"
#include "game/menus/MenuButtons.h"
#include "game/menus/OptionToggles.h"
#include "game/menus/Popup.h"
#include "game/menus/SceneEntryResets.h"
#include "game/menus/SensitivitySlider.h"
#include "game/menus/UiButton.h"
#include "game/menus/fadeText.h"
// hands and hiding places
#include "game/items/ActionButtons.h"
#include "game/items/RandomPlaces.h"
#include "game/items/pickUp.h"
#include "game/items/tavelbitTrigger.h"
#include "game/items/teddyFalls.h"
#include "game/player/HidingVolumes.h"
#include "game/player/bedEyes.h"
#include "game/player/bedTrigger.h"
// doors and the door action
#include "game/items/SeeDooropener.h"
#include "game/items/pressOpenDoor.h"
#include "game/player/gardeTrigger.h"
#include "game/world/DoorKinds.h"
#include "game/world/PlayerWindowController.h"
#include "game/world/destroyCarDoor.h"
#include "game/world/doorSlide.h"
#include "game/world/openDoors.h"
#include "game/world/openSecretDoorTrigger.h"
#include "game/world/prisonDoorOpenClose.h"
#include "game/world/sprintScript.h"
// weapons, screw plates, plank hole, well
#include "game/items/Crossbow.h"
#include "game/items/Shotgun.h"
#include "game/items/rivNerTavla.h"
#include "game/world/PlankHole.h"
#include "game/world/Well.h"
#include "game/world/ScrewPlates.h"

namespace game {

// A new component needs both its header above and its own line here. A missing header stops the
// build, but a missing line still compiles, so check this list first when a new class seems
// unknown to the engine. The calls return nothing that is used and none depends on a condition, so
// the same set is registered on every run. The groups are for the reader and have no effect on the
// calls.
void registerComponents(engine::ComponentRegistry& r) {
    // frame
    r.add<BetweenScenesValues>();
    r.add<gameOverScenes>();
    r.add<ButtonClicks>();
    r.add<soundEffectsMenu>();
    r.add<clickOptionButtonIG>();
    r.add<closeOptionMenuIG>();
    // days
    r.add<startNewDay>();
    r.add<SoundEffectsPlayerInBed>();
    r.add<VexmorGoneText>();
    // audio
    r.add<soundEffects>();
    r.add<backgroundSound>();
    r.add<FadeNightSound>();
    r.add<fadecrickers>();
    r.add<fadeMusic>();
    r.add<fadeUpDownTeddyMusic>();
    r.add<stopMusik>();
    r.add<PlayMusic>();
    r.add<soundEffectsBeds>();
    r.add<endSound>();
    r.add<klockaRinger>();
    r.add<onlySound>();
    r.add<ragdollFallSound>();
    r.add<playSkiva>();
    r.add<generatorSound>();
    r.add<StopAllSound>();
    r.add<fadeBGsounds>();
    r.add<fadeBGsoundsBR>();
    r.add<TriggerNightSoundHigh>();
    r.add<TriggerNightSoundLow>();
    r.add<triggerForestSound>();
    // player
    r.add<CameraFollowExample>();
    r.add<Footsteps>();
    // Works together with Footsteps: it looks that component up on footstepScriptHolder every
    // frame and does nothing when the holder has none.
    r.add<InputController>();
    // Its forward, backward and sidestep speeds and its playerCrouch flag are written from outside
    // by playerCrawl, so a change to those members affects the crouch button too.
    r.add<FPSControllerNEW>();
    // Acts only from the controller's hit callback and keeps no state besides pushPower.
    r.add<pushRigidbody>();
    // enemy
    r.add<EnemyAIVexmor>();
    r.add<VexmorSounds>();
    r.add<VexmorFootstep>();
    r.add<AnimationSpeed>();
    r.add<EnemyEye>();
    r.add<vexmorSeePlayerTrigger>();
    // capture, end of day and the reset between days
    r.add<playerCaught>();
    r.add<endDay>();
    r.add<playerCaughtUnderBed>();
    r.add<resetDay>();
    r.add<vexmorRestart>();
    r.add<destroyTempNav>();
    r.add<destroyObjects>();
    r.add<destroyInSeconds>();
    // The six hide buttons are listed one by one because their common base, HideButton, has a
    // protected constructor and no type name of its own. Each subclass adds just a constructor and
    // a typeName(). Code that must handle any of them, such as bedTrigger and leaveHidingPlace(),
    // asks for the base class instead, so another hiding place needs a subclass and a line here
    // but no change there.
    r.add<bedButton>();
    r.add<bedButton2>();
    r.add<bedButton3>();
    r.add<coffinButton>();
    r.add<coffinButtonBackyard>();
    r.add<insideCarButton>();
    // the exit door and the endings
    r.add<CheckExitDoor>();
    r.add<playerDead>();
    r.add<startEndScene>();
    r.add<playEndMusic>();
    r.add<StartTrailer>();
    // enemy: reactions, sauna, traps, tidy-up
    r.add<RagdollFade>();
    r.add<BastuTrigger>();
    r.add<TriggerBastuOn>();
    r.add<TriggerBastuOff>();
    r.add<vexmorClosePrisondoor>();
    r.add<stopVexmor>();
    r.add<BearTrap>();
    r.add<furnitureControlls>();
    // hearing and noise sources
    r.add<objectFallFloor>();
    r.add<ObjectFallFloorDestroys>();
    r.add<ObjectFallFloorMultiple>();
    r.add<ljusstakeFallFloar>();
    r.add<objectsFallFloorTavla>();
    r.add<noiceObjectFalls>();
    r.add<HandObjectFalls>();
    r.add<arrowFalls>();
    r.add<KartongMakeSound>();
    r.add<PlanksMakesSound>();
    r.add<VexmorHear>();
    r.add<klockaTrigger>();
    r.add<cameraSeeTrigger>();
    r.add<boxFall>();
    r.add<objectIsMoving>();
    r.add<handObjectMoves>();
    // scares
    r.add<manikinMove>();
    r.add<quennithAppear>();
    r.add<deactivateQuennith>();
    r.add<resetFloorTrigger>();
    r.add<TriggerBats>();
    r.add<destroyBats>();
    r.add<carbumberTrigger>();
    r.add<disableKinematic>();
    r.add<adForceToBody>();
    r.add<spawnRagdoll>();
    r.add<InvinsibleObj>();
    r.add<WaterMovement>();
    // mechanisms
    r.add<movePlatta>();
    r.add<plattaflyttas>();
    // The four triggers are separate classes, and add takes one type at a time, so each has its
    // own line.
    r.add<TriggerU>();
    r.add<TriggerH>();
    r.add<TriggerN>();
    r.add<TriggerV>();
    r.add<tryckplatta>();
    r.add<giljotinTrigger>();
    r.add<moveTunnellock>();
    r.add<bomDestroyTrigger>();
    r.add<camLampBlink>();
    r.add<NeedToGetOuttrigger>();
    r.add<TextInactivate>();
    r.add<teddyInVagga>();
    // weapons, screw plates, plank hole, well
    r.add<skruvplatta>();
    r.add<skruvplattaOutside>();
    r.add<placePlanka>();
    r.add<plankaHitSpot>();
    r.add<vevaBrunnsVev>();
    r.add<playerVevar>();
    r.add<vevarBrunnLjud>();
    r.add<stopRopeTrigger>();
    r.add<ShootArrow>();
    r.add<arrowHit>();
    r.add<shootGun>();
    r.add<DeliverShotgunParts>();
    r.add<rivNerTavla>();
    // crouch and crawl, traps and falls
    r.add<playerCrawl>();
    r.add<hideCrouchButton>();
    r.add<crawlHoleTrigger>();
    r.add<crawlVentilTrumma>();
    r.add<seeBearTrap>();
    r.add<removeBeartrap>();
    // Reacts to playerStuck() and playerHit(), which describe() also exposes by name; those names
    // must stay in step with whatever calls them.
    r.add<playerInBeartrap>();
    r.add<triggerFallFloor>();
    r.add<stratFallTimer>();
    // Looks for an audio source on its own object, not on a holder as the hide and crouch buttons
    // do with their sounds. Without one, the falling flags still change but nothing is heard.
    r.add<playerFallingSound>();
    r.add<playerLandBR>();
    r.add<playerResetFloor>();
    r.add<clickBeartrapMenu>();
    // the front door: menus, options, consent and ads
    r.add<PressOptionButton>();
    r.add<CloseOptionButton>();
    r.add<fadeText>();
    r.add<fadeText1>();
    r.add<LoDscript>();
    r.add<FetchAds>();
    r.add<mScrpt>();
    r.add<LoadVideos>();
    // A different class from BackToMenu further down: the names differ only in the case of the
    // first letter, so take care when searching or renaming.
    r.add<backToMenu>();
    r.add<PlayVideoAds>();
    r.add<DestroyInMainScene>();
    r.add<SlowMotion>();
    r.add<ClickPlayButton>();
    r.add<ClickContinueButton>();
    r.add<ClickBackButton>();
    r.add<ClickOptionButton>();
    r.add<ClickCloseButton>();
    r.add<ClickMoregamesButton>();
    r.add<clickQuitButton>();
    r.add<QuitApp>();
    r.add<pressHelpButton>();
    r.add<pressBackButtonHelpmenu>();
    r.add<PressCloseButton>();
    r.add<clickMoreInfo>();
    r.add<BackToMenu>();
    r.add<dropDownOptions>();
    r.add<dropDownScrpt>();
    r.add<DiffEasyTextCheck>();
    r.add<FogOnOff>();
    r.add<LocksOnOff>();
    r.add<ClickOnOffMusic>();
    r.add<SensitivitySlider>();
    r.add<clickPrivacyOption>();
    r.add<CheckingGDPR>();
    r.add<GDPRPopup>();
    r.add<Popup>();
    r.add<UiButton>();
    r.add<AdMAnagerRemote>();
    r.add<AdsBanner>();
    // hands and hiding places
    r.add<pickUp>();
    r.add<tavelbitTrigger>();
    r.add<teddyFalls>();
    r.add<SeeObjects>();
    r.add<dropObjects>();
    r.add<placePlankaHole>();
    r.add<shootArrowButton>();
    r.add<shootGunButton>();
    r.add<RandomKeyPlace>();
    r.add<RandomDunkPlace>();
    r.add<RandomKofotPlace>();
    // Goes with the bed buttons registered under the day's end: it switches one on and off, and
    // reads its PlayerHiding before hiding it.
    r.add<bedTrigger>();
    // The three bed views share all their behaviour through BedView and differ in starting yaw and
    // camera name: -90 with BedCam1, -90 with BedCam2 and 270 with BedCam3. The last yaw is the
    // same heading as the others, since 270 - 360 = -90. Renaming one of those cameras in the
    // scene leaves its view without a look control to switch off.
    r.add<bedEyes>();
    r.add<bedEyes2>();
    r.add<bedEyes3>();
    // Built as a hole, so it sets playerInHole as well as playerHiding.
    r.add<hideTrigger>();
    // Despite its name it moves no door: it is the same volume as hideTrigger without the hole
    // flag.
    r.add<closePrisonDoorSimple>();
    // doors and the door action
    r.add<OpenCloseDoors>();
    r.add<OpenCloseDoorVind>();
    r.add<OpenCloseSmallDoors>();
    r.add<openCloseBaklucka>();
    r.add<openCloseMotorhuv>();
    r.add<OpenCloseGarde1>();
    r.add<OpenCloseKitchenDoor1>();
    r.add<OpenCloseKitchenDoor2>();
    r.add<OpenCloseKyl>();
    r.add<OpenCloseLoda1>();
    r.add<OpenCloseLoda2>();
    r.add<openCloseVitrindoorL>();
    r.add<openCloseVitrindoorR>();
    r.add<openCloseVitrindoorVRL>();
    r.add<openCloseVitrindoorVRR>();
    r.add<prisonDoorOpenClose>();
    r.add<sprintScript>();
    r.add<doorSlide>();
    r.add<PlayerWindowController>();
    r.add<CanJumpIn>();
    r.add<CanJumpOut>();
    r.add<openSecretDoorTrigger>();
    r.add<destroyCarDoor>();
    r.add<openDoors>();
    r.add<pressOpenDoor>();
    r.add<SeeDooropener>();
    // Writes the same playerHiding flag as hideTrigger and closePrisonDoorSimple. The flag is a
    // plain bool, not a count, so where two such volumes overlap, leaving one clears it while the
    // player is still inside the other. Keep them apart when placing them.
    r.add<gardeTrigger>();
}

}  // namespace game
