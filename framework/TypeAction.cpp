/*
 * Writes a growing prefix of the text into the target, its length worked out afresh from elapsed
 * time, so a long frame skips letters instead of lagging. Reaching the full length goes through
 * stop, which sets the flag that isDone reports and start clears for another run.
 */
#include "framework/TypeAction.h"

#include <cmath>

#include "core/LogOnce.h"
#include "engine/base/Create.h"
#include "engine/text/TextProtocol.h"
#include "engine/ui/Text.h"

namespace game {

bool TypeAction::init(const std::string& text, float charDelay) {
    text_ = text;
    charDelay_ = charDelay;
    // Written as a negation so that a NaN delay lands here too.
    if (!(charDelay > 0)) {
        if (!text.empty()) log_once("TypeAction: delay per letter %g is not above 0; the text shows at once", charDelay);
        return initWithDuration(0);
    }
    return initWithDuration(static_cast<float>(text.size()) * charDelay);
}

void TypeAction::setString(const std::string& text) {
    engine::Node* node = this->target();
    if (auto* widget = dynamic_cast<engine::ui::Text*>(node)) widget->setString(text);
    else if (auto* label = dynamic_cast<engine::TextProtocol*>(node)) label->setString(text);
}

void TypeAction::start(engine::Node* target) {
    engine::IntervalAction::start(target);
    finished_ = false;
    setString(std::string());
}

void TypeAction::update(float) {
    if (finished_ || !this->target()) return;
    // With a delay of 0.1, 0.25 seconds elapsed gives floor(2.5), so 2 bytes show.
    const double shown = charDelay_ > 0 ? std::floor(elapsed() / charDelay_) : static_cast<double>(text_.size());
    if (shown >= static_cast<double>(text_.size())) {
        stop();
        return;
    }
    setString(text_.substr(0, static_cast<size_t>(shown)));
}

void TypeAction::stop() {
    // Only the first stop writes, so a repeated one cannot overwrite text the label was given
    // since.
    if (!finished_ && this->target()) setString(text_);
    finished_ = true;
    engine::IntervalAction::stop();
}

bool TypeAction::isDone() const { return finished_ || engine::IntervalAction::isDone(); }

TypeAction* TypeAction::clone() const { return clonedFrom(engine::create<TypeAction>(text_, charDelay_)); }

TypeAction* TypeAction::reverse() const { return noReverse(); }

}  // namespace game
