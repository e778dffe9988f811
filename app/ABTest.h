#pragma once
// A/B tests: every player is given one variant of each test declared in "ini/ab_tests.xml", drawn
// once and then kept in the player's store under "ab_test_" + the test's name. A variant either gives
// a text value under the test's name (screens switch features by it) or, for tests whose name holds
// "HPRate", a factor of the creeps' health on a range of levels. The remote configuration may
// override the values of one test for the current run.
//
// The same object filters the XML the node framework loads: as a prepare service it removes the
// elements whose "abtests" conditions fail, and as the player model's A/B hook it answers whether an
// element's plain "abtest" values hold. Mind the two attributes: "abtest" (plain equality, asked by
// whoever reads the element) and "abtests" (with comparison operators, applied to every loaded file).
//
// "ini/ab_tests.xml": the root's children are the tests, named by their elements; a test's child
// elements are its variants in document order. A child "non_actual" lists retired tests by its
// children's names. Variant attributes: "value" and "android" (a text; "android" wins), "begin",
// "end" (level texts, one-based indices joined by "_") and "hp_rate" for HPRate tests.
//
// Engine thread only.

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <json/value.h>
#include <pugixml.hpp>

#include "core/Singlton.h"
#include "framework/PrepareXmlService.h"
#include "player/ABTestHook.h"
#include "player/LevelDescriptor.h"

namespace game {

class IABTestService {
public:
    virtual ~IABTestService() = default;
    virtual void initialize(const std::string& test, const pugi::xml_node& variant) = 0;
    virtual void useFirebaseVariant(const std::string& name, const std::string& value) = 0;
};

class ABTestStringValue : public IABTestService {
public:
    // The variant's "android" attribute when it has one, else its "value".
    void initialize(const std::string& test, const pugi::xml_node& variant) override;
    void useFirebaseVariant(const std::string& name, const std::string& value) override;
    // Empty when no test gives the name a value.
    std::string getValue(const std::string& name) const;
    const std::map<std::string, std::string>& getValues() const { return values; }
    void clear() {
        values.clear();
        ++generation_;
    }
    // Changes with every change of the values.
    uint64_t generation() const { return generation_; }

private:
    std::map<std::string, std::string> values;
    uint64_t generation_ = 0;
};

class ABTestLevelHpRate : public IABTestService {
public:
    // "begin", "end" and "hp_rate"; a rate that is not a number above 0 is logged and not used.
    void initialize(const std::string& test, const pugi::xml_node& variant) override;
    // "begin:end:rate", used when it has exactly three parts and the rate reads above 0.
    void useFirebaseVariant(const std::string& name, const std::string& value) override;
    // Every level from begin to end, both included, gets the rate; nothing when begin comes after
    // end, lies at another depth or in another mode. A range of more than kMaxLevels levels is data
    // gone wrong: it is logged and sets nothing.
    void setRate(const std::string& begin, const std::string& end, float rate);
    // 1 for a level no test rates.
    float getRate(const LevelDescriptor& level) const;
    // The rate as given, by test name.
    const std::map<std::string, std::string>& getRateTexts() const { return rateTexts; }
    void clear() {
        rates.clear();
        rateTexts.clear();
    }

    static constexpr int kMaxLevels = 10000;

private:
    std::map<LevelDescriptor, float> rates;
    std::map<std::string, std::string> rateTexts;
};

class ABTest : public Singlton<ABTest>, public PrepareXmlService, public ABTestHook {
public:
    static constexpr char kFile[] = "ini/ab_tests.xml";
    static constexpr char kRemoteConfigKey[] = "remote_config";

    // Empties the stored record of remote values and listens to the remote configuration.
    ABTest();
    ~ABTest() override;

    // Seeds the random generator as the launch does, fixes the variants (generate(false)), then
    // answers the loader and the player model's A/B hook.
    void onCreate() override;

    // Reads the tests and fixes a variant of each: the stored one, else (or with redraw always) a
    // fresh draw, which is stored. Then the services take the variants' values in place of any they
    // held (a redraw leaves nothing of the earlier variants) and the player's state is saved. A
    // missing or broken file is logged and leaves no test.
    void generate(bool redraw);
    // generate(true): every variant drawn anew.
    void regenerate() { generate(true); }

    ABTestLevelHpRate& getLevelHpRate() { return levelHpRate; }
    ABTestStringValue& getStringValue() { return stringValue; }
    // The hook's form: the text value of the name.
    std::string getStringValue(const std::string& name) const override;
    // The hook's form: the health rate of the level.
    float getLevelHpRate(const LevelDescriptor& level) const override { return levelHpRate.getRate(level); }

    // False when any pair of the element's "abtest" attribute ("test:value,...") differs from the
    // test's value.
    bool isCorrectXmlNode(const pugi::xml_node& element) const override;
    // Removes, in the whole tree below the element, every element whose "abtests" conditions fail,
    // and the attribute from those whose conditions hold. Nothing before onCreate has finished.
    void prepare(pugi::xml_node root) override;
    // Changes whenever prepare() could give another result: at onCreate and with every change of the
    // text values.
    uint64_t generation() const override { return stringValue.generation() * 2 + (created ? 1 : 0); }
    // One "abtests" condition against a test's value: empty (the value is empty), "<=", ">=", ">",
    // "<" with a number (the value read as a number), "!" with a text (differs), else equality.
    static bool conditionHolds(const std::string& value, const std::string& condition);

    bool isActualTest(const std::string& name) const { return retired.count(name) == 0; }

    // For the developer display: the remote test, then test_value of every current text test, then
    // test_rate of every HPRate test.
    std::vector<std::string> getValues() const;
    // One product-analytics event per entry of getValues but the first.
    void sendToAmplitude() const;

    // The remote configuration's reports.
    void onGotFirebaseConfig(const std::string& name, const std::string& value);
    void onGotFirebaseConfigFinished();

    // The variant index each test uses (the stored index taken modulo the test's variants).
    const std::map<std::string, int>& getVariants() const { return variants; }
    const std::string& getRemoteTest() const { return remoteTest; }
    const std::string& getRemoteVariant() const { return remoteVariant; }
    const std::string& getRemoteKey() const { return remoteKey; }

    static std::string storeKey(const std::string& test) { return "ab_test_" + test; }

private:
    friend class Singlton<ABTest>;

    void selectVariant(const pugi::xml_node& test);
    void useVariant(const pugi::xml_node& test, int64_t index);
    void initializeServices();
    IABTestService& serviceFor(const std::string& name);
    // The first remote value, in key order, that is an A/B configuration for this build and install
    // source: its test name (empty when none), with its JSON object in config.
    std::string getConfigByVersion(Json::Value& config);

    bool created = false;
    std::map<std::string, pugi::xml_node> chosenVariants;
    std::set<std::string> retired;
    ABTestLevelHpRate levelHpRate;
    ABTestStringValue stringValue;
    std::string remoteTest;
    std::string remoteVariant;
    std::string remoteKey;
    std::map<std::string, std::string> remoteValues;
    std::map<std::string, int> variants;
    int32_t subscriberId;
};

}  // namespace game
