// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed answers of the verbs. Texts are shown exactly as they stand;
// `tooheavy` and `toobig` are only ever written joined to
// `youmustdropsomething`.
#pragma once

#include <string_view>

namespace adv {

// The answer Offer gives when nothing was chosen from the lists of the location and what is
// carried or worn: open, close, lock, unlock, read, examine, and push, pull or turn.
inline constexpr std::string_view thereisnothing = "...wonder what...";
// The answer when the carried list offers nothing: drink, light, extinguish, and eat and play
// through ChooseHeld.
inline constexpr std::string_view youholdnothing = "You hold nothing...";
inline constexpr std::string_view youwearnothing = "You wear only the necessary items...";
// Given for an object without the flag a verb needs, and by TurnKey when the chosen key is not the
// one the object names.
inline constexpr std::string_view youcannot = "You can't...";
inline constexpr std::string_view noneed = "You don't need to.";
inline constexpr std::string_view foolish = "It would be very foolish...";
// TurnKey's answer when nothing was chosen from the carried list as the key.
inline constexpr std::string_view withwhat = "With what?";
inline constexpr std::string_view nobodythere = "There is nobody...";
// Talk's answer when no creature is in the room; nothing is offered then.
inline constexpr std::string_view nobodyhears = "Nobody hears you...";
inline constexpr std::string_view alreadyhave = "You already have ";
inline constexpr std::string_view spilled = " spills all over you...";
inline constexpr std::string_view tooheavy = "Too heavy. ";
inline constexpr std::string_view toobig = "Too big. ";
inline constexpr std::string_view youmustdropsomething = "You must drop something...";
inline constexpr std::string_view orputit = "or put something into something else...";
inline constexpr std::string_view mustopenfirst = "You must open it first...";
inline constexpr std::string_view mustclosefirst = "You must close it first...";
inline constexpr std::string_view mustunlockfirst = "You must unlock first...";
inline constexpr std::string_view nofit = "There isn't enough room...";
inline constexpr std::string_view catchfire = "Too dangerous!";
// Starts with a space because Open writes it straight after the object's Subject, giving "The box
// contains nothing..." when ListContents wrote no line.
inline constexpr std::string_view isempty = " contains nothing...";
inline constexpr std::string_view notreadable = "Nothing is written...";
// ReadIt's answer for a readable object that has no TEXT section.
inline constexpr std::string_view lettersdimmed = "The writing seems dimmed...";
inline constexpr std::string_view seeyourself = "You see your own reflection...";
// Also begins with a space: Talk joins it to the creature's Subject when no TALK section answers.
inline constexpr std::string_view notanswer = " does not answer...";
inline constexpr std::string_view iskilled = " disappears!";
inline constexpr std::string_view attackfailed = " avoids the blow!";
inline constexpr std::string_view nothinghappens = "Nothing happens...";
inline constexpr std::string_view nomoreshots = "You have no more shots...";

// Carrying limits (inclusive) of weight and size.
inline constexpr int maxcarried = 100;

}  // namespace adv
