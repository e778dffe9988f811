#pragma once
// The lengths of the game's sounds, for the silent audio backend: it has no decoder, so a sound ends
// by itself only when it was given a length. A data file lists them:
//
//   <durations>
//     <sound path="audio/sound/Click.mp3" seconds="0.2"/>
//   </durations>
//
// Paths are looked up on the search paths as the audio code looks them up; the backend keys the
// lengths by the full path found.

#include <string>

namespace tdghost {

inline constexpr char kSoundDurationsFile[] = "audio/durations.xml";

// Reads the file and gives every sound it lists its length; returns how many got one. A missing or
// malformed file is logged and gives none; the host goes on without lengths.
int loadSoundDurations(const std::string& file = kSoundDurationsFile);

// The same on the file's text; `source` names it in the log. An entry without a path, with a
// length that is not a finite number above 0, or naming a file found nowhere is logged and skipped.
int applySoundDurations(const std::string& text, const std::string& source);

}  // namespace tdghost
