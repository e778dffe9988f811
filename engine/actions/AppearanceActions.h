/*
 * Declares the actions that change how a node looks while they run. They follow the same course:
 * create() fixes the goal, the delta or the number of blinks, start() records what the node shows,
 * and update() sets the look for a time fraction. The fades to full and to zero opacity reuse
 * FadeTo and differ in their end value and reverse().
 */
#pragma once
// Timed changes of visibility, opacity and colour. Fades and tints start from the node's current value.

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

// visible = frac(t * times) >= 0.5. The visibility at start comes back on stop.
class Blink : public IntervalAction {
public:
    static Blink* create(float duration, int times);
    bool init(float duration, int times);
    void start(Node* target) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;
    // The reverse is a plain copy, so here it keeps the tag too.
    Blink* reverse() const override { return clone(); }

private:
    int times_ = 1;
    bool originalVisible_ = true;
};

class FadeTo : public IntervalAction {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void start(Node* target) override;
    void update(float t) override;
    FadeTo* clone() const override;
    FadeTo* reverse() const override;  // none

protected:
    // from_ is overwritten by each start(); 255 is only its value before that.
    uint8_t to_ = 255, from_ = 255;
};

// Fades from the present opacity, not from 0: a node already at 255 shows no change.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override;
    FadeTo* reverse() const override;  // FadeOut
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // FadeIn
};

class TintTo : public IntervalAction {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    bool init(float duration, uint8_t r, uint8_t g, uint8_t b);
    void start(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override;
    IntervalAction* reverse() const override;  // TintBy(-colour)

private:
    // to_ is set in init(), from_ in start().
    Color3B to_, from_;
};

// Each channel ends at start + delta, clamped to 0..255.
class TintBy : public IntervalAction {
public:
    static TintBy* create(float duration, int16_t dr, int16_t dg, int16_t db);
    bool init(float duration, int16_t dr, int16_t dg, int16_t db);
    void start(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override;
    TintBy* reverse() const override;  // TintBy(-delta)

private:
    // Signed 16 bits, as a useful delta runs from -255 to 255 and doesn't fit in a uint8_t.
    int16_t dr_ = 0, dg_ = 0, db_ = 0;
    Color3B from_;
};

}  // namespace engine
