#pragma once
// The action text language: one-line descriptions of engine actions, as screens write them in their
// "actions" elements and code passes them to xmlLoader::load_action.
//
//   Sequence[ScaleTo[0.2,1.1,1.1],DelayTime[1]]
//   RepeatForever[Sequence[MoveBy[1,100x-50],MoveBy[1,-100x50]]]
//   Animate[0.8,[folder:units/hero/,indexes:walk.png,1:8]]
//
// A text is a keyword and a bracketed argument list. All whitespace is dropped first, then macros
// are expanded. Arguments are cut at ',' outside brackets and at an 'x' that follows a digit; a
// number may be a sum (10+5) or a random range (0.5..1.5, drawn at each load); a nested action is a
// complete text itself. Missing numbers read as 0. An unknown keyword, a text without '[' and a
// wrapper (repeat, easing) around nothing or around an action without duration yield no action.
//
// Frame descriptions of Animate: an optional "folder:DIR," followed by either "frames:a.png,b.png"
// or "indexes:walk.png,1:8,10" (ranges run either way; indexes are zero-filled to the longest index
// written). Only frames of loaded sheets (ImageManager) are used; the delay per frame is the
// duration divided by the number of frames written, so the frames that exist keep their pace.
// Animations are cached by duration and description until the image manager unloads sheets.
//
// The language plugs itself into xmlLoader when the library loads.

#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"
#include "engine/sprites/Animation.h"

namespace game {

// The action of a text; empty when it yields none.
IntrusivePtr<engine::Action> parseActionText(const std::string& text);

// An animation over the named frames: each is a frame the image manager knows, else an image file
// shown whole; names that are neither are skipped. Every name counts in the delay, which is the
// duration divided by the number of names. Autoreleased.
engine::Animation* createAnimation(const std::vector<std::string>& frames, float duration);
// The frames prefix + name + suffix.
engine::Animation* createAnimation(const std::string& prefix, const std::vector<std::string>& names,
                                   const std::string& suffix, float duration);
// The frames prefix + index + suffix for index = first .. last (downwards when last < first), each
// index written by padFrameIndex. At most kMaxAnimationFrames of them.
engine::Animation* createAnimation(const std::string& prefix, int first, int last, const std::string& suffix,
                                   float duration);
// The index in decimal, zero-filled to the longer of the decimal texts of first and last.
std::string padFrameIndex(int first, int last, int index);

// Drops every cached animation (sheets were unloaded, or a test ends).
void clearAnimationCache();

// Nesting deeper than this yields nothing: a text comes from data and the parser recurses.
constexpr int kMaxActionNesting = 64;
// A frame list is cut here; "indexes:a.png,1:999999999" would otherwise build a billion names.
constexpr size_t kMaxAnimationFrames = 4096;

}  // namespace game
