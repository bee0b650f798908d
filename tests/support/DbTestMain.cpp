#include <QCoreApplication>
#include <QLocale>
#include <gtest/gtest.h>

// The database tests run without a window system.
int main(int argc, char** argv)
{
    // The tests read and write text in UTF-8 whatever the caller's locale.
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
    // Regional forms are fixed, so dates, times and money read the same everywhere.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
