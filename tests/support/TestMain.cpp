#include "core/Passwords.h"
#include "platform/Application.h"

#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The tests read and write text in UTF-8 whatever the caller's locale.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Regional forms are fixed, so dates, times and money read the same everywhere.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    platform::Application app(argc, argv);
    // Passwords are hashed at the least cost the library allows, so tests
    // that add users stay quick; the program itself hashes at a sound cost.
    core::passwords::setCost(core::passwords::Cost::cheapest());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
