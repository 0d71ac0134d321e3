// The command the autostart entry runs, for a program in a folder of its own and for an installed one.
#include "app/controllers/autostart_command.h"

#include <gtest/gtest.h>

namespace {

using quillet::controllers::autostart_command;

TEST(AutostartCommand, IsTheQuotedNativePathThenMinUnlessTheQuilletCommandIsThisProgram) {
    struct Case {
        const char* path;
        const char* path_command;
        const char* command;
    };
#if defined(Q_OS_WIN)
    const Case cases[] = {
        {"C:/Apps/quillet.exe", "", "\"C:\\Apps\\quillet.exe\" /min"},
        {"C:/Program Files/Мышь/quillet.exe", "", "\"C:\\Program Files\\Мышь\\quillet.exe\" /min"},
    };
#else
    const Case cases[] = {
        {"/opt/quillet/quillet", "", "\"/opt/quillet/quillet\" /min"},
        {"/home/user/My Apps/Мышь/quillet", "", "\"/home/user/My Apps/Мышь/quillet\" /min"},
        {"/usr/lib/quillet/quillet", "/usr/lib/quillet/quillet", "quillet /min"},
        // A build folder's copy while a package is installed too: the command would start the other one.
        {"/home/user/src/build/program/quillet", "/usr/lib/quillet/quillet",
         "\"/home/user/src/build/program/quillet\" /min"},
    };
#endif
    for (const Case& c : cases) {
        EXPECT_EQ(autostart_command(QString::fromUtf8(c.path), QString::fromUtf8(c.path_command)).toStdString(),
                  c.command);
    }
}

} // namespace
