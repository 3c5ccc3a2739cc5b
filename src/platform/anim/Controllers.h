// Ready-made controllers for the humanoid rig.
//
// Third-person character (the player): states "Grounded" (idle, walk and run by "Forward" and
// "Turn"), "Crouching", "Airborne" (by "Jump" and "JumpLeg") and "Landing"; the bools "Death",
// "MissionCompleteCJ", "Talk01" and "dance_1" … "dance_3" play falling dead, the mission-complete
// dance, talking and the three dances from any state.
//
// Pedestrian: the same locomotion plus the bools it raises briefly: "hello_anim01" (greeting),
// "talk_no_anim" (refusal), "angry1_anim", "angry2_anim", "drink", "phone_look" (held while
// the phone is out), "podbor" (picking up), "padenie" (falling down and getting up),
// "talk_anim01" … "talk_anim08" (talking until "talk_stop"), "Washing" (sweeping with a broom)
// and "Talking03" (talking while it is set).
#pragma once

#include "platform/anim/AnimatorController.h"

namespace anim
{

ControllerPtr ThirdPersonController();
ControllerPtr PedestrianController();
// One looping motion with the third-person parameters, for scripted poses ("MissionComplete",
// "Dance1", "Talk3" …), so that the character's own parameter writes still land.
ControllerPtr PoseController(const std::string& motion);
// A pickup's idle: turning 90 degrees a second and bobbing (root motion, so keep it on).
ControllerPtr SpinController();

} // namespace anim
