#include "game/sceneRequirements.h"

namespace game {

SceneRequirements sceneRequirements(const std::string& scene) {
    SceneRequirements r;
    if (scene == "Scene") {
        // The day cycle, the player and the HUD.
        r.uniqueNames = {"GameController", "Player", "Main Camera", "PlayerInBed", "VexmorParent", "VexmorEyes",
                         "SoundEffects", "JoystickParent", "CrouchButtonParent", "AllBedButtons", "Teddy",
                         "TeddyPos", "PlacementGroups"};
        for (const char* group : {"OP1", "OP1_2", "OP1_5", "OP1_6", "OP1_7", "OP2", "OP2_3", "OP2_4", "OP3", "OP3_2",
                                  "OP3_3", "OP3_4", "OP3_5", "OP4", "OP4_2", "OP4_3", "OP4_4", "OP4_5", "OP5", "OP5_2",
                                  "OP5_3", "OP5_4"})
            r.uniqueNames.push_back(group);
        // The floor the footsteps read.
        r.tags = {"golv", "grus", "Player"};
        r.playerStart = "Player";
        for (int i = 1; i <= 16; ++i) r.waypoints.push_back("Nav" + std::to_string(i));
        r.uniqueNames.insert(r.uniqueNames.end(), r.waypoints.begin(), r.waypoints.end());
        r.uniqueNames.push_back("StairColliderC");
        r.names.push_back("Golv");
        r.tags.push_back("resetfloor");
        // What lets the bats under the collapsing floor out, and what breaks the sauna bar.
        for (const char* tag : {"floor", "bomdestroyer"}) r.tags.push_back(tag);
        // Where the end of a day puts the player and the enemy, and where she comes back after a knock-out.
        for (const char* marker : {"PlayerStartPos", "VexmorStartPos", "VexmorStartPos1", "VexmorStartPos2",
                                   "VexmorStartPos3", "VexmorStartPos4"})
            r.uniqueNames.push_back(marker);
        // The enemy's reactions: the planks she tears down, the rig a bear trap freezes, the furniture she tidies.
        for (const char* name : {"PlankaVind", "PlankaVind2", "PlankaVind3", "CameraShakeAnim", "PlayerHukarSigButton",
                                 "LitetBordVR", "LampaVR", "TavlaVR", "RumBVTavla", "RumBVLampa", "LjusstakeHall",
                                 "LjusstakeHall2", "LjusstakeCellar", "LitenTavla1", "LitenTavla2", "LitenTavla3",
                                 "TavlaSR1", "ChairSR1", "Galge", "LampaSR2", "LitetBordSR3", "TavlaSR3", "TavlaKitchen",
                                 "Tallrik1", "Tallrik2", "Tallrik3", "GallerDoor", "WoodenBox", "Pedistal", "ManikinDoll",
                                 "MetalCanOuthouse"})
            r.uniqueNames.push_back(name);
        // The prison door finds its bars, their sparkles and the camera lamp by name.
        for (const char* name : {"Sprint1", "Sprint2", "Sparkle1", "Sparkle2", "Kameralampa"})
            r.uniqueNames.push_back(name);
        // Hearing: the noise marker, and where lost items are put back.
        r.templates.push_back("TempNavObjects");
        r.uniqueNames.push_back("ObjectResetPoint");
        // The weapons: the flying arrow and the shot's noise.
        for (const char* templ : {"FlyingArrow", "GunNoise"}) r.templates.push_back(templ);
        // The under-bed views find their cameras by name; put-down items are copied from these templates.
        for (const char* cam : {"BedCam1", "BedCam2", "BedCam3"}) r.uniqueNames.push_back(cam);
        for (const char* item : {"Avbitare", "Hammare", "Vas", "Vas2", "SafeKey", "ExitKey", "HanglockKey",
                                 "PadlockCode", "Armborst", "Arrow", "WeaponKey", "Screwdriver", "Planka", "Battery",
                                 "Tb1", "Tb2", "Tb3", "Tb4", "PlayhouseKey", "Melon", "Teddy", "Kugg1", "Kugg2",
                                 "Message", "Brunnsvev", "OldShotgun", "GunDel1", "GunDel2", "GunDel3", "CarKey"})
            r.templates.push_back(item);
    }
    return r;
}

}  // namespace game
