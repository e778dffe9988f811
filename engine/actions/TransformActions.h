#pragma once
// Timed changes of a node's position, scale, rotation and skew, and jumps.
//
// Positions go through the virtual Node::setPosition, so game overrides see every write. Scales use
// the direct setScaleX/setScaleY. The By forms of moves and jumps add their increment to the current
// position, so they compose with other moves running on the same node.

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

class MoveBy : public IntervalAction {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void start(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;  // MoveBy(-delta)

private:
    Vec2 delta_;
    float previous_ = 0;
};

class MoveTo : public IntervalAction {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void start(Node* target) override;
    void update(float t) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override;  // none

private:
    Vec2 end_, start_;
};

class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void start(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;
    ScaleTo* reverse() const override;  // none

private:
    float endX_ = 1, endY_ = 1, startX_ = 1, startY_ = 1;
};

// Ends at start x factor.
class ScaleBy : public IntervalAction {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    void start(Node* target) override;
    void update(float t) override;
    ScaleBy* clone() const override;
    ScaleBy* reverse() const override;  // ScaleBy(1 / factor)

private:
    float factorX_ = 1, factorY_ = 1, startX_ = 1, startY_ = 1;
};

// Takes the shortest way: the difference to the current angle is normalised to (-180, 180].
class RotateTo : public IntervalAction {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void start(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;
    IntervalAction* reverse() const override;  // RotateBy(-degrees)

private:
    float end_ = 0, start_ = 0, diff_ = 0;
};

class RotateBy : public IntervalAction {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void start(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;  // RotateBy(-degrees)

private:
    float delta_ = 0, start_ = 0;
};

// Like RotateTo, per axis.
class SkewTo : public IntervalAction {
public:
    static SkewTo* create(float duration, float skewX, float skewY);
    bool init(float duration, float skewX, float skewY);
    void start(Node* target) override;
    void update(float t) override;
    SkewTo* clone() const override;
    IntervalAction* reverse() const override;  // SkewBy(-skew)

private:
    float endX_ = 0, endY_ = 0, startX_ = 0, startY_ = 0, diffX_ = 0, diffY_ = 0;
};

class SkewBy : public IntervalAction {
public:
    static SkewBy* create(float duration, float deltaX, float deltaY);
    bool init(float duration, float deltaX, float deltaY);
    void start(Node* target) override;
    void update(float t) override;
    SkewBy* clone() const override;
    SkewBy* reverse() const override;  // SkewBy(-delta)

private:
    float deltaX_ = 0, deltaY_ = 0, startX_ = 0, startY_ = 0;
};

// Moves by delta while hopping: y offset = height * 4 * f * (1 - f) with f = frac(t * jumps).
class JumpBy : public IntervalAction {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    bool init(float duration, const Vec2& delta, float height, int jumps);
    void start(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;  // JumpBy(-delta)

private:
    Vec2 offsetAt(float t) const;
    Vec2 delta_;
    float height_ = 0;
    int jumps_ = 1;
    float previous_ = 0;
};

class JumpTo : public IntervalAction {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool init(float duration, const Vec2& position, float height, int jumps);
    void start(Node* target) override;
    void update(float t) override;
    JumpTo* clone() const override;
    IntervalAction* reverse() const override;  // JumpBy(-position)

private:
    Vec2 end_, start_;
    float height_ = 0;
    int jumps_ = 1;
};

namespace detail {
// The hop of a jump at normalised time t.
float jumpHeight(float t, float height, int jumps);
// An angle difference normalised to (-180, 180].
float shortestDegrees(float diff);
}  // namespace detail

}  // namespace engine
