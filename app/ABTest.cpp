/*
 * Fixes a variant of each A/B test and answers for the values it gives. generate() walks the tests
 * file, useVariant() gathers the chosen elements in chosenVariants, and initializeServices() hands
 * them by name to the text values or the health rates, which the XML filter, the hook and the
 * reports then read. Remote values collect in remoteValues and are laid over the same two services
 * when the finished signal comes. A later generate() wipes those overrides along with the earlier
 * variants.
 */
#include "app/ABTest.h"

#include <cmath>
#include <string_view>

#include "app/GameApplication.h"
#include "core/Constants.h"
#include "core/Convert.h"
#include "core/JsonHelper.h"
#include "core/LogOnce.h"
#include "core/ObServer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "framework/ParamCollection.h"
#include "framework/XmlLoader.h"
#include "player/UserData.h"
#include "services/Amplitude.h"
#include "services/Firebase.h"
#include "services/Utils.h"

namespace game {

namespace {

constexpr char kHpRate[] = "HPRate";
constexpr char kRetired[] = "non_actual";
constexpr char kConditionsAttribute[] = "abtests";
constexpr char kValuesAttribute[] = "abtest";
constexpr char kRemotePrefix[] = "ABTest";
// One-based indices with the mode's name after them, joined by "_" ("1_2" is the second level of the
// first place).
constexpr int kLevelTextType = LevelDescriptor::OneBased | LevelDescriptor::ModeLast;
constexpr char kLevelSeparator = '_';

bool isHpRateTest(const std::string& name) { return name.find(kHpRate) != std::string::npos; }

// Text and comments are nodes too, so only elements are counted. elementAt() must skip the same
// nodes, or a position below this count could miss its variant.
size_t countElements(const pugi::xml_node& node) {
    size_t n = 0;
    for (pugi::xml_node e = node.first_child(); e; e = e.next_sibling())
        if (e.type() == pugi::node_element) ++n;
    return n;
}

// The type test stands first in the condition, so index goes down only on elements: with the
// children a, a text and b, index 1 passes a, ignores the text and returns b. An index past the
// last element gives a null node.
pugi::xml_node elementAt(const pugi::xml_node& node, size_t index) {
    for (pugi::xml_node e = node.first_child(); e; e = e.next_sibling())
        if (e.type() == pugi::node_element && index-- == 0) return e;
    return pugi::xml_node();
}

// A factor of health: a finite number above 0.
bool usableRate(float rate) { return std::isfinite(rate) && rate > 0; }

}  // namespace

// --- the text values ---

void ABTestStringValue::initialize(const std::string& test, const pugi::xml_node& variant) {
    // An "android" attribute that is present but empty still wins, since the test is for its
    // presence. With neither attribute the text is empty, as pugixml reads an absent attribute as
    // "".
    const pugi::xml_attribute android = variant.attribute("android");
    values[test] = android ? android.value() : variant.attribute("value").value();
    ++generation_;
}

void ABTestStringValue::useFirebaseVariant(const std::string& name, const std::string& value) {
    values[name] = value;
    ++generation_;
}

std::string ABTestStringValue::getValue(const std::string& name) const {
    auto it = values.find(name);
    return it == values.end() ? std::string() : it->second;
}

// --- the health rates ---

void ABTestLevelHpRate::initialize(const std::string& test, const pugi::xml_node& variant) {
    const std::string text = variant.attribute("hp_rate").value();
    const float rate = strTo<float>(text);
    if (!usableRate(rate)) {
        log_once("A/B test %s: hp_rate '%s' is not a number above 0; the variant rates no level", test.c_str(),
                 text.c_str());
        return;
    }
    setRate(variant.attribute("begin").value(), variant.attribute("end").value(), rate);
    rateTexts[test] = text;
}

void ABTestLevelHpRate::useFirebaseVariant(const std::string& name, const std::string& value) {
    std::vector<std::string> parts;
    // "1_1:1_5:1.5" splits into two level texts and the rate. Unlike initialize(), an unusable
    // value is dropped here without a log line.
    split(parts, value, ':');
    if (parts.size() != 3) return;
    const float rate = strTo<float>(parts[2]);
    if (!usableRate(rate)) return;
    setRate(parts[0], parts[1], rate);
    rateTexts[name] = value;
}

void ABTestLevelHpRate::setRate(const std::string& beginText, const std::string& endText, float rate) {
    const LevelDescriptor begin(beginText, kLevelTextType, kLevelSeparator);
    const LevelDescriptor end(endText, kLevelTextType, kLevelSeparator);
    if (!(begin.isBefore(end) || begin == end)) return;
    // Each step goes back one level or up to the parent, and nothing comes before the first level,
    // so the walk ends; its length is counted first so that a range from data cannot fill memory.
    int levels = 0;
    for (LevelDescriptor d = end; begin.isBefore(d); d.previous()) {
        if (++levels > kMaxLevels) {
            log_once("A/B test: the level range %s..%s spans more than %d levels; it rates none", beginText.c_str(),
                     endText.c_str(), kMaxLevels);
            return;
        }
    }
    // From "1_3" back to "1_1" the loop rates 1_3 and 1_2 and stops on reaching begin, which the
    // line after it rates. Ranges that overlap overwrite each other level by level, so the last
    // one set wins.
    for (LevelDescriptor d = end; begin.isBefore(d); d.previous()) rates[d] = rate;
    rates[begin] = rate;
}

float ABTestLevelHpRate::getRate(const LevelDescriptor& level) const {
    auto it = rates.find(level);
    return it == rates.end() ? 1.0f : it->second;
}

// --- the tests ---

ABTest::ABTest() : subscriberId(allocateSubscriberId()) {
    // The record is emptied before the subscriptions below, so what onGotFirebaseConfig() appends
    // to it comes from this run alone.
    UserData::shared()->write_string(kRemoteConfigKey, "");
    firebase::remoteConfigSetValue.add(subscriberId, [this](const std::string& name, const std::string& value) {
        onGotFirebaseConfig(name, value);
    });
    firebase::remoteConfigFinished.add(subscriberId, [this] { onGotFirebaseConfigFinished(); });
}

// The subscriptions capture this, so they must go before the object does. The hook is cleared only
// while it is still this object, which leaves one installed later in place.
ABTest::~ABTest() {
    firebase::remoteConfigSetValue.remove(subscriberId);
    firebase::remoteConfigFinished.remove(subscriberId);
    xmlLoader::removePrepareXmlService(this);
    if (ABTestHook::installed() == this) ABTestHook::install(nullptr);
}

// Seeding comes first because generate() draws from that generator. created is set only once the
// variants are in place, so prepare() leaves alone a document loaded while they are still being
// fixed.
void ABTest::onCreate() {
    GameApplication::seedRandomGenerator();
    generate(false);
    created = true;
    ABTestHook::install(this);
}

void ABTest::generate(bool redraw) {
    retired.clear();
    variants.clear();
    const xmlLoader::Document doc = xmlLoader::loadDoc(kFile);
    const pugi::xml_node root = doc->document_element();
    UserData* store = UserData::shared();
    for (pugi::xml_node test = root.first_child(); test; test = test.next_sibling()) {
        if (test.type() != pugi::node_element) continue;
        if (std::string(test.name()) == kRetired) {
            for (pugi::xml_node name = test.first_child(); name; name = name.next_sibling())
                if (name.type() == pugi::node_element) retired.insert(name.name());
            continue;
        }
        const int index = redraw ? -1 : store->get<int>(storeKey(test.name()), -1);
        if (index == -1) selectVariant(test);
        else useVariant(test, index);
    }
    initializeServices();
    // The chosen nodes are bare handles into doc, which this function holds only until it returns,
    // so they go once the services have copied what they need. The single save then covers the
    // indices drawn above.
    chosenVariants.clear();
    store->savePlayer();
}

void ABTest::selectVariant(const pugi::xml_node& test) {
    const int n = static_cast<int>(countElements(test));
    const int draw = engine::Random::shared().crand();
    // A draw of 17 among 3 variants gives index 2. A test without variants stores the raw draw,
    // which avoids a division by zero and still serves later: useVariant() reduces it to the
    // number of variants found then.
    const int index = n == 0 ? draw : draw % n;
    useVariant(test, index);
    UserData::shared()->write<int>(storeKey(test.name()), index);
}

void ABTest::useVariant(const pugi::xml_node& test, int64_t index) {
    const int64_t n = static_cast<int64_t>(countElements(test));
    if (n == 0) return;
    // A stored index may be negative or from a time the test had more variants.
    const int64_t position = ((index % n) + n) % n;
    // With 3 variants, index 7 becomes position 1, and index -4 leaves the remainder -1 and
    // becomes position 2. The stored index is not rewritten; only variants holds the reduced one.
    chosenVariants[test.name()] = elementAt(test, static_cast<size_t>(position));
    variants[test.name()] = static_cast<int>(position);
}

IABTestService& ABTest::serviceFor(const std::string& name) {
    if (isHpRateTest(name)) return levelHpRate;
    return stringValue;
}

void ABTest::initializeServices() {
    levelHpRate.clear();
    stringValue.clear();
    // The map hands the variants over in name order, so where two health tests cover the same
    // level the later name decides its rate.
    for (const auto& [name, variant] : chosenVariants) serviceFor(name).initialize(name, variant);
}

std::string ABTest::getStringValue(const std::string& name) const { return stringValue.getValue(name); }

// --- filtering XML ---

bool ABTest::isCorrectXmlNode(const pugi::xml_node& element) const {
    const pugi::xml_attribute attribute = element.attribute(kValuesAttribute);
    if (!attribute) return true;
    const ParamCollection pairs(attribute.value());
    for (const auto& [test, value] : pairs.values())
        if (stringValue.getValue(test) != value) return false;
    return true;
}

bool ABTest::conditionHolds(const std::string& value, const std::string& condition) {
    std::string rest;
    if (condition.empty()) return value.empty();
    // The two-character operators must be tried before "<" and ">", or "<=3" would be read as "<"
    // with "=3" after it. Both sides are compared as integers, so "10" passes ">=9", which it
    // would fail as a text.
    if (startsWith(condition, "<=", rest)) return strTo<int>(value) <= strTo<int>(rest);
    if (startsWith(condition, ">=", rest)) return strTo<int>(value) >= strTo<int>(rest);
    if (condition[0] == '!') return value != condition.substr(1);
    if (condition[0] == '>') return strTo<int>(value) > strTo<int>(condition.substr(1));
    if (condition[0] == '<') return strTo<int>(value) < strTo<int>(condition.substr(1));
    return value == condition;
}

// Only what lies below root is examined; root's own "abtests" is neither tested nor removed.
void ABTest::prepare(pugi::xml_node root) {
    if (!created || !root) return;
    // Whether an element stays depends only on its own attribute and the values, so one pass over
    // each element's children removes the same elements as starting over after each removal. The
    // walk keeps its own stack: documents from outside may nest deeper than the call stack allows.
    std::vector<pugi::xml_node> pending{root};
    while (!pending.empty()) {
        pugi::xml_node node = pending.back();
        pending.pop_back();
        for (pugi::xml_node child = node.first_child(); child;) {
            // The next sibling is taken before a possible removal, since the handle of a removed
            // node can no longer be used to step on.
            pugi::xml_node next = child.next_sibling();
            if (child.type() == pugi::node_element) {
                // An element written with the attribute twice keeps only when both hold.
                bool holds = true;
                for (pugi::xml_attribute a = child.attribute(kConditionsAttribute); a && holds;
                     a = a.next_attribute()) {
                    if (std::string_view(a.name()) != kConditionsAttribute) continue;
                    const ParamCollection pairs(a.value());
                    for (const auto& [test, condition] : pairs.values())
                        holds = holds && conditionHolds(stringValue.getValue(test), condition);
                }
                if (!holds) {
                    node.remove_child(child);
                } else {
                    // remove_attribute() takes one match per call and returns false when none is
                    // left, so the loop clears repeated copies too. Only a kept child is queued; a
                    // removed one takes its whole subtree with it.
                    while (child.remove_attribute(kConditionsAttribute)) {
                    }
                    pending.push_back(child);
                }
            }
            child = next;
        }
    }
}

// --- reports ---

std::vector<std::string> ABTest::getValues() const {
    std::vector<std::string> lines;
    lines.push_back("A/B Test: " + remoteTest + ", Variant: " + remoteVariant + ", Parameter: " + remoteKey);
    for (const auto& [test, value] : stringValue.getValues())
        if (isActualTest(test)) lines.push_back(test + "_" + value);
    for (const auto& [test, rate] : levelHpRate.getRateTexts()) lines.push_back(test + "_" + rate);
    return lines;
}

void ABTest::sendToAmplitude() const {
    const std::vector<std::string> lines = getValues();
    for (size_t i = 1; i < lines.size(); ++i) {
        ParamCollection event;
        event.set(analytics::paramEventName, lines[i]);
        amplitude::logEvent(event);
    }
}

// --- the remote configuration ---

void ABTest::onGotFirebaseConfig(const std::string& name, const std::string& value) {
    // Reports of a=1 and then b=2 leave the record "a|1~b|2". If a name is reported again,
    // remoteValues keeps the latest value while the record lists both; getConfigByVersion() reads
    // only remoteValues.
    remoteValues[name] = value;
    UserData* store = UserData::shared();
    std::string record = store->get_string(kRemoteConfigKey);
    if (!record.empty()) record += "~";
    store->write_string(kRemoteConfigKey, record + name + "|" + value);
}

std::string ABTest::getConfigByVersion(Json::Value& config) {
    const int versionCode = Utils::getAppVersionCode();
    const std::string installSource = UserData::shared()->get_string("source_network");
    for (const auto& [key, value] : remoteValues) {
        std::string name;
        if (!startsWith(key, kRemotePrefix) || key.size() <= std::string(kRemotePrefix).size()) continue;
        // "ABTestShop12" becomes "Shop": the prefix goes, then the trailing digits, so several
        // numbered keys can describe one test. "ABTest12" leaves nothing and is passed over.
        name = key.substr(std::string(kRemotePrefix).size());
        while (!name.empty() && name.back() >= '0' && name.back() <= '9') name.pop_back();
        if (name.empty()) continue;
        const Json::Value json = JsonHelper::strToJson(value);
        // Each member is tested for its type first: a member of another type reads as absent.
        if (!json.isObject() || !json.isMember("variant") || !json.isMember("version") || !json.isMember("parameters"))
            continue;
        const Json::Value& version = json["version"];
        int number = 0;
        if (version.isInt()) number = version.asInt();
        else if (version.isString()) number = strTo<int>(version.asString());
        else continue;
        if (number != versionCode) continue;
        if (json.isMember("source") && json["source"].isString() && json["source"].asString() != installSource)
            continue;
        remoteKey = key;
        config = json;
        return name;
    }
    return std::string();
}

void ABTest::onGotFirebaseConfigFinished() {
    Json::Value config;
    const std::string name = getConfigByVersion(config);
    if (name.empty()) return;
    const Json::Value& variant = config["variant"];
    const std::string variantText = variant.isString() ? variant.asString() : std::string();
    if (variantText.empty()) return;
    remoteTest = name;
    remoteVariant = variantText;
    const Json::Value& parameters = config["parameters"];
    if (!parameters.isObject()) return;
    for (const std::string& parameter : parameters.getMemberNames()) {
        const Json::Value& member = parameters[parameter];
        std::string value;
        if (member.isString()) value = member.asString();
        else if (member.isObject()) value = JsonHelper::jsonToStr(member);
        // Going through serviceFor() lets one remote test mix texts and rates: "color" with "red"
        // sets a text, while "BossHPRate" with "1_1:1_5:1.5" rates a range of levels. An object
        // reaches the service as JSON text.
        serviceFor(parameter).useFirebaseVariant(parameter, value);
    }
    engine::logTag("game", "A/B test %s: the remote variant %s applies (%s)", remoteTest.c_str(), remoteVariant.c_str(),
                   remoteKey.c_str());
}

}  // namespace game
