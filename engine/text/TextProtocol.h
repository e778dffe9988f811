#pragma once
// Anything that shows a string: count-up and typing actions find it with dynamic_cast.

#include <string>

namespace engine {

class TextProtocol {
public:
    virtual ~TextProtocol() = default;
    virtual std::string string() const = 0;
    virtual void setString(const std::string& text) = 0;
};

}  // namespace engine
