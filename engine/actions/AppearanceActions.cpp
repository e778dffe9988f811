/*
 * Drives the visibility, opacity and colour of a node over time. Each start() reads the node's
 * present value; fades and tints then compute every frame from that stored value and t, so
 * rounding errors don't add up from frame to frame. Each update() checks the target, which is null
 * before start() and after stop().
 */
#include "engine/actions/AppearanceActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// NaN (a time fraction gone bad) reads 0 rather than reaching an undefined conversion.
uint8_t channel(float v) { return v == v ? static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f)) : 0; }

// From 200 to 100 at t = 0.25 gives 175; fractions are cut off, so 127.5 becomes 127.
uint8_t lerpChannel(uint8_t from, float to, float t) { return channel(from + (to - from) * t); }

}  // namespace

// --- Blink ---

Blink* Blink::create(float duration, int times) { return engine::create<Blink>(duration, times); }

bool Blink::init(float duration, int times) {
    times_ = times;
    return initWithDuration(duration);
}

void Blink::start(Node* target) {
    IntervalAction::start(target);
    if (target) originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    Node* n = target();
    if (!n) return;
    float x = t * static_cast<float>(times_);
    // With times_ = 2, t = 0.3 gives x = 0.6 and shows the node, while t = 0.5 gives x = 1 and
    // hides it. At t = 1 a whole number of blinks ends hidden, until stop() restores the
    // visibility.
    n->setVisible(x - std::floor(x) >= 0.5f);
}

void Blink::stop() {
    // Must come before the base stop(), which clears the target.
    if (Node* n = target()) n->setVisible(originalVisible_);
    IntervalAction::stop();
}

Blink* Blink::clone() const { return clonedFrom(create(duration(), times_)); }

// --- fades ---

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return engine::create<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    if (target) from_ = target->opacity();
}

void FadeTo::update(float t) {
    if (Node* n = target()) n->setOpacity(lerpChannel(from_, to_, t));
}

FadeTo* FadeTo::clone() const { return clonedFrom(create(duration(), to_)); }
// The opacity to go back to is known only once start() has run, so no fixed opposite exists.
FadeTo* FadeTo::reverse() const { return noReverse(); }

FadeIn* FadeIn::create(float duration) { return engine::create<FadeIn>(duration); }
FadeIn* FadeIn::clone() const { return clonedFrom(create(duration())); }
// Carries over the duration but not the tag, which only clone() copies.
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration()); }

FadeOut* FadeOut::create(float duration) { return engine::create<FadeOut>(duration); }
FadeOut* FadeOut::clone() const { return clonedFrom(create(duration())); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration()); }

// --- tints ---

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return engine::create<TintTo>(duration, r, g, b);
}

bool TintTo::init(float duration, uint8_t r, uint8_t g, uint8_t b) {
    to_ = Color3B(r, g, b);
    return initWithDuration(duration);
}

void TintTo::start(Node* target) {
    IntervalAction::start(target);
    if (target) from_ = target->color();
}

void TintTo::update(float t) {
    if (Node* n = target())
        n->setColor(Color3B(lerpChannel(from_.r, to_.r, t), lerpChannel(from_.g, to_.g, t),
                            lerpChannel(from_.b, to_.b, t)));
}

TintTo* TintTo::clone() const { return clonedFrom(create(duration(), to_.r, to_.g, to_.b)); }

// Subtracts the target colour: the reverse of TintTo(200, 100, 50) is TintBy(-200, -100, -50).
IntervalAction* TintTo::reverse() const {
    return TintBy::create(duration(), static_cast<int16_t>(-to_.r), static_cast<int16_t>(-to_.g),
                          static_cast<int16_t>(-to_.b));
}

TintBy* TintBy::create(float duration, int16_t dr, int16_t dg, int16_t db) {
    return engine::create<TintBy>(duration, dr, dg, db);
}

bool TintBy::init(float duration, int16_t dr, int16_t dg, int16_t db) {
    dr_ = dr;
    dg_ = dg;
    db_ = db;
    return initWithDuration(duration);
}

void TintBy::start(Node* target) {
    IntervalAction::start(target);
    if (target) from_ = target->color();
}

void TintBy::update(float t) {
    // Red 200 with dr_ = 100 gives 250 at t = 0.5 and 255 at t = 1, where 300 is clamped.
    if (Node* n = target())
        n->setColor(Color3B(channel(from_.r + dr_ * t), channel(from_.g + dg_ * t), channel(from_.b + db_ * t)));
}

TintBy* TintBy::clone() const { return clonedFrom(create(duration(), dr_, dg_, db_)); }

TintBy* TintBy::reverse() const {
    return create(duration(), static_cast<int16_t>(-dr_), static_cast<int16_t>(-dg_), static_cast<int16_t>(-db_));
}

}  // namespace engine
