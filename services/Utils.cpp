/*
 * Answers version queries and passes store and mail requests to Java methods through JavaBind.
 * Every function asks the JavaBridge anew whether a Java side exists, so no answer is kept between
 * calls. Without one, the versions come from engine::Device and the two actions end after a log
 * line.
 */
#include "services/Utils.h"

#include "core/JavaBind.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/jni/JavaBridge.h"

namespace game {

namespace {

constexpr char kPackage[] = "com.vintaro.extensions";
constexpr char kClass[] = "Utils";
constexpr char kActivityPackage[] = "org.lanthorn.cpp";
constexpr char kActivityClass[] = "AppActivity";

}  // namespace

std::string Utils::getAppVersion() {
    if (!engine::JavaBridge::shared().available()) return engine::Device::shared().appVersion();
    return JavaBind(kPackage, kClass, "getVersionName", "").string_call();
}

int Utils::getAppVersionCode() {
    if (!engine::JavaBridge::shared().available()) return engine::Device::shared().appVersionCode();
    return JavaBind(kPackage, kClass, "getVersionCode", "").int_call();
}

void Utils::showAppInStore() {
    if (!engine::JavaBridge::shared().available()) {
        engine::logTag("utils", "no Java side: the store page is not opened");
        return;
    }
    JavaBind(kPackage, kClass, "openStorePage", "").call();
}

void Utils::sendMailToSupport(const std::string& text) {
    if (!engine::JavaBridge::shared().available()) {
        engine::logTag("utils", "no Java side: the support mail (%zu characters) is not sent", text.size());
        return;
    }
    // The "%s" describes the one text argument handed to call(); the bindings above take no
    // arguments and so pass an empty format.
    JavaBind(kActivityPackage, kActivityClass, "sendSupportMail", "%s").call(text);
}

}  // namespace game
