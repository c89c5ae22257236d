#pragma once
// The reading-package sound: time.wav of the shop folder, played through Qt
// Multimedia. Without the file, or on a station without a sound device, it
// stays silent and nothing else changes. Tests put a player of their own in
// its place.

#include <functional>

namespace TimeSound {

// Plays the sound once; false when there is no time.wav to play.
bool play();

// Replaces the player (tests); an empty function puts the real one back.
void setPlayer(std::function<bool()> player);

}  // namespace TimeSound
