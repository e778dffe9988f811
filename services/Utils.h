#pragma once
// What the game asks of the device and the installed application.

#include <string>

namespace game {

class Utils {
public:
    // The application's version name, from the Java side (the build's version without one).
    static std::string getAppVersion();
    // The application's integer version code, from the Java side. A process without a Java side (the
    // desktop host without --jvm, the tests) has the build's version code instead.
    static int getAppVersionCode();
    // Opens the game's page in the store (the Java side's openStorePage); without a Java side it is
    // logged and nothing opens.
    static void showAppInStore();
    // Opens a mail to support with the text (the path of a file to attach) through the Java side;
    // without one it is only logged.
    static void sendMailToSupport(const std::string& text);
};

}  // namespace game
