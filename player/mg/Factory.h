#pragma once
// Makes metagame records by their type name, as the user file and the game data write it
// ("SystemMine", "ModelUser", ...). Every record class registers itself under its TYPE while the
// library loads (TDG_MG_REGISTER in its source file), so the table is complete before any use.

#include <map>
#include <memory>
#include <string>

#include "core/IntrusivePtr.h"
#include "core/LogOnce.h"

namespace game::mg {

class Factory {
public:
    class IBuilder {
    public:
        virtual ~IBuilder() = default;
        // A new object with one reference, owned by the caller.
        virtual void* build() = 0;
    };

    template <class T>
    class Builder : public IBuilder {
    public:
        void* build() override { return new T(); }
    };

    // Created on first use, also during static initialisation.
    static Factory& shared();

    // A name that is taken already is reported on standard output and gets the new builder.
    template <class T>
    void registrationCommand(const std::string& name) {
        registerBuilder(name, std::make_unique<Builder<T>>());
    }

    // Empty for a name without a builder. The name comes from data, so a name whose class is not T
    // also gives an empty pointer (logged once) instead of an object of the wrong class.
    template <class T>
    IntrusivePtr<T> build(const std::string& name) const {
        auto it = builders.find(name);
        if (it == builders.end()) return nullptr;
        auto* builder = dynamic_cast<Builder<T>*>(it->second.get());
        if (!builder) {
            log_once("mg::Factory: '%s' is not the class asked for; nothing built", name.c_str());
            return nullptr;
        }
        return IntrusivePtr<T>::adopt(static_cast<T*>(builder->build()));
    }

    bool isRegistered(const std::string& name) const { return builders.count(name) != 0; }

private:
    Factory() = default;
    void registerBuilder(const std::string& name, std::unique_ptr<IBuilder> builder);

    std::map<std::string, std::unique_ptr<IBuilder>> builders;
};

}  // namespace game::mg

// Registers Class under Class::TYPE while the library loads; written once in the class's source.
#define TDG_MG_REGISTER(Class)                                                                  \
    namespace {                                                                                 \
    [[maybe_unused]] const bool kMgRegistered##Class =                                          \
        (::game::mg::Factory::shared().registrationCommand<Class>(Class::TYPE), true);         \
    }
