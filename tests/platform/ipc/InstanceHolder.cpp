// A process that claims a name the way the converter does, for the tests:
//   instance_holder NAME hold   prints "claimed" or "busy"; a holder then prints each message
//                               it is handed, "code value text", and ends at code 99.
//   instance_holder NAME die    claims, then is killed, leaving its lock and socket behind.
#include <QCoreApplication>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/ipc/SingleInstance.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        return 2;
    }
    const QString name = QString::fromUtf8(argv[1]);
    const auto instance = platform::SingleInstance::claim(name, [](const platform::CopyData& m) {
        std::printf("%u %u %s\n", m.code, m.value, m.text.c_str());
        std::fflush(stdout);
        if (m.code == 99) {
            QCoreApplication::quit();
        }
    });
    std::printf("%s\n", instance ? "claimed" : "busy");
    std::fflush(stdout);
    if (!instance) {
        return 0;
    }
    if (std::strcmp(argv[2], "die") == 0) {
        std::raise(SIGKILL);
    }
    return QCoreApplication::exec();
}
