#pragma once
// A variant of null, bool, numbers, text, vectors and ordered maps, as property lists hold them.

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Int, Float, Double, String, Vector, Map };

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(v) {}
    Value(float v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(ValueVector v) : data_(std::move(v)) {}
    Value(ValueMap v) : data_(std::move(v)) {}

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }

    // Never throw: a value of another type converts, containers read as 0/false/"".
    bool asBool() const;
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    // Copies; empty when the value is not of that type.
    ValueVector asVector() const;
    ValueMap asMap() const;

    const ValueVector* vector() const { return std::get_if<ValueVector>(&data_); }
    const ValueMap* map() const { return std::get_if<ValueMap>(&data_); }
    ValueVector* vector() { return std::get_if<ValueVector>(&data_); }
    ValueMap* map() { return std::get_if<ValueMap>(&data_); }

    bool operator==(const Value& o) const { return data_ == o.data_; }

private:
    std::variant<std::monostate, bool, int, float, double, std::string, ValueVector, ValueMap> data_;
};

}  // namespace engine
